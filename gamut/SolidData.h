#pragma once
#include <vector>

#include "gamut/BoxTree.h"
#include "gamut/ConeCrossing.h"
#include "gamut/DirectionGrid.h"
#include "gamut/GamutSolid.h"
#include "gamut/RayIntervals.h"

namespace quillon {

// What a solid holds: its volume, its outward surface, the triangles that rays can cross, the triangles of each
// lookup cell, the box tree of every triangle and the runs of the fixed rays.
struct GamutSolid::Data {
    double volume = 0.0;
    std::vector<CrossingTriangle> crossing;
    DirectionIndex lookup; // into crossing
    BoxTree tree;
    RayIntervals rays;
    TriangleSurface surface; // outward, positive weights only (Surface())
};

} // namespace quillon

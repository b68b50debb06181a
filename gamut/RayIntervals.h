#pragma once
#include <cstdint>
#include <vector>

#include "gamut/ConeCrossing.h"
#include "gamut/DirectionGrid.h"

namespace quillon {

// Where each of the fixed rays from the centre (kRays) runs inside a solid, and the volume
// those runs enclose: the ray integral that volumes and intersections share.
struct RayIntervals {
    struct Interval {
        double from, to; // distances from the centre along one ray
    };
    std::vector<std::uint32_t> rayStart; // kRays cells, CSR into intervals
    std::vector<Interval> intervals;
    double volume = 0.0;

    // The crossings of every ray with the triangles, innermost first, turned into intervals by
    // the winding number counted inwards from far away. boxes[i] is triangles[i]'s.
    void Trace(const std::vector<CrossingTriangle>& triangles, const std::vector<DirectionBox>& boxes);
};

// Volume both run sets enclose, integrated along the rays; symmetric bit for bit.
double SharedVolume(const RayIntervals& p, const RayIntervals& q);

} // namespace quillon

#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "gamut/GamutShape.h"
#include "gamut/TriangleSurface.h"

namespace quillon {

// The one walk of a shape's net that the viewport's strips, the glTF export and the gamut
// solid all take, so that what is drawn, exported and measured is the same surface.
//
// Vertex ids of a net of grid size n: 0 the top pole, 1 the bottom pole, 2 + band * n +
// sector a net point. Per sector c (c' = c + 1, wrapping), the strip runs top pole, [n-1][c],
// [n-1][c'], ..., [0][c], [0][c'], bottom pole, counter-clockwise seen from outside, and is cut
// into triangles the way a GL triangle strip is (odd triangles swap their first two corners),
// so all 2 n^2 triangles share one winding.
constexpr int kTopPoleVertex = 0;
constexpr int kBottomPoleVertex = 1;
constexpr int NetPointVertex(int n, int band, int sector) { return 2 + band * n + sector; }

// The point (a*, L*, b*) of vertex `id` of the shape's net.
const float (&NetVertex(const GamutShape& shape, int id))[3];

// Ids of sector c's strip: StripLength(n) of them.
constexpr std::size_t StripLength(int n) { return 2 * std::size_t(n) + 2; }
void SectorStrip(int n, int sector, std::span<int> ids);

// Corners of triangle i of a triangle strip, as positions in the strip.
constexpr std::array<std::size_t, 3> StripTriangle(std::size_t i)
{
    if (i % 2 == 0)
        return {i, i + 1, i + 2};
    return {i + 1, i, i + 2};
}
constexpr std::size_t StripTriangleCount(std::size_t stripLength) { return stripLength >= 3 ? stripLength - 2 : 0; }

// The closed net of a shape exactly as the viewport's strips draw it, in vertex ids.
struct ShapeNet : TriangleSurface {
    int gridSize = 0;
};

// False, with net emptied, for a grid size outside 3 ... 32 or a non-finite point.
bool MakeShapeNet(const GamutShape& shape, ShapeNet& net);

// Enclosed volume of the net (|SignedVolume|); 0 for an invalid net.
double NetVolume(const ShapeNet& net);

} // namespace quillon

#pragma once
#include <array>
#include <vector>

namespace quillon {

// A closed surface of triangles in (a*, L*, b*), the input of a gamut solid: every triangle
// counter-clockwise seen from outside (a surface wound the other way round throughout is
// taken as it is meant). A shape's net is one such surface; a finer boundary model may be
// another.
struct TriangleSurface {
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<int, 3>> triangles; // indices into vertices
    // How many times each triangle counts (a triangle standing for several coinciding ones);
    // empty: every triangle counts once.
    std::vector<int> weights;

    int WeightOf(std::size_t triangle) const { return weights.empty() ? 1 : weights[triangle]; }
};

// Enclosed volume in cubic CIELAB units (dE*ab^3) by the divergence theorem about the centre
// (L* 50, a* = b* = 0): positive when the triangles face outwards. Exact for the polyhedron
// whatever its shape.
double SignedVolume(const TriangleSurface& surface);

} // namespace quillon

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "gamut/Vector3.h"

namespace quillon {

// Squared distance from p to the nearest point of the segment ab.
double SegmentDistance2(const Vec3d& p, const Vec3d& a, const Vec3d& b);
// Squared distance from p to the nearest point of the triangle (a triangle without area:
// of its edges).
double TriangleDistance2(const Vec3d& p, const std::array<Vec3d, 3>& tri);

// The nearest point of a surface of triangles to a colour: a tree of boxes over the
// triangles, a ball round each, searched nearest child first.
class BoxTree {
public:
    using Corners = std::array<Vec3d, 3>;

    // Throws std::bad_alloc when memory runs out.
    void Build(std::vector<Corners> triangles);
    bool Empty() const { return m_nodes.empty(); }

    // Distance from p to the nearest point of the triangles when it is below `bound`,
    // otherwise `bound` itself. Far points are searched in coordinates scaled by a power of
    // two, so no squared distance overflows.
    double Nearest(const Vec3d& p, double bound) const;

    struct Node {
        double lo[3], hi[3];
        std::uint32_t first; // leaf: first triangle; inner: index of the left child
        std::uint32_t count; // leaf: triangles; inner: 0 (right child = left + 1)
    };
    // Centre and radius of a ball holding a triangle: lets the search skip most triangles of
    // a leaf with one distance.
    struct Ball {
        Vec3d centre;
        double radius;
    };

private:
    std::vector<Corners> m_triangles; // in the tree's leaf order
    std::vector<Ball> m_balls;        // a ball round each of them, same order
    std::vector<Node> m_nodes;
};

} // namespace quillon

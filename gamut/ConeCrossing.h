#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "gamut/Vector3.h"

namespace quillon {

// Where a ray from the centre meets a triangle. Coordinates are centred: a*, L* - 50, b*.

// Every ray is nudged by e * kNudge1 + e^2 * kNudge2 (e vanishingly small): a ray through a
// corner or along an edge then meets exactly one of the triangles there. This matters for
// neutral colours, whose ray runs straight through a pole shared by n triangles.
constexpr Vec3d kNudge1 = {0.2718281828459045, 0.3141592653589793, 0.5772156649015329};
constexpr Vec3d kNudge2 = {0.6931471805599453, -0.4142135623730950, 0.1234567890123457};

inline int NudgedSign(const Vec3d& ray, const Vec3d& edge)
{
    double q = Dot(ray, edge);
    if (q != 0.0)
        return SignOf(q);
    q = Dot(kNudge1, edge);
    if (q != 0.0)
        return SignOf(q);
    return SignOf(Dot(kNudge2, edge));
}

// A triangle seen from the centre: a ray w meets it when w lies in the cone of its corners,
// i.e. w . (p x q) has the sign of det = a . (b x c) for each edge p -> q.
struct CrossingTriangle {
    Vec3d corner[3];
    // corner[lower id] x corner[higher id] for edge k (corner k -> k + 1): computed the same
    // way by both triangles of an edge, so their tests agree exactly.
    Vec3d edge[3];
    Vec3d normal; // (b - a) x (c - a)
    double det;
    std::int8_t edgeFlip[3]; // +1 when this triangle runs edge k from lower to higher id
    std::int8_t detSign;
    std::int32_t sigma; // the triangle's weight, positive where a ray leaves the solid
};

// The crossing form of a triangle with centred corners and vertex ids; `outward` is +1 when
// the surface's triangles face outwards, -1 when they all face in. False for a triangle in a
// plane through the centre, which no ray meets (only grazes).
bool MakeCrossing(const std::array<Vec3d, 3>& corner, const std::array<int, 3>& ids, int outward, int weight,
                  CrossingTriangle& out);

// Whether the ray meets the triangle, and there at distance t in units of |ray|.
inline bool Meets(const CrossingTriangle& tri, const Vec3d& ray, double& t)
{
    for (int k = 0; k < 3; ++k)
        if (tri.edgeFlip[k] * NudgedSign(ray, tri.edge[k]) != tri.detSign)
            return false;
    t = tri.det / Dot(ray, tri.normal);
    return std::isfinite(t);
}

} // namespace quillon

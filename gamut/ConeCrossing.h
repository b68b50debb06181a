#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "gamut/Vector3.h"

namespace quillon {

// Where a ray from the centre meets a triangle. Coordinates are centred: a*, L* - 50, b*.

// Exact sign of w . (p x q) for doubles, as long as no product below underflows (rays are
// scaled to parts near 1 and rid of negligible ones, surfaces hold colours of sensible size,
// so none does): every product is split into two doubles without error and the 24 parts are
// summed exactly (Shewchuk's expansions), whose largest part carries the sign.
int ExactTripleSign(const Vec3d& w, const Vec3d& p, const Vec3d& q);

// Well above the 6.1 units of roundoff (2^-53) that the two roundings of each cross part and
// the dot product can add up to, relative to sum |w_k| (|p_i q_j| + |p_j q_i|).
constexpr double kTripleFilter = 1e-15;

// The sign for any w: the rounded value when it clears its own bound, else the exact sum.
int TripleSignOf(const Vec3d& w, const Vec3d& p, const Vec3d& q);

// Rays are given with no part above 2 in size (a unit vector, or a colour's offset scaled
// by a power of two): then one bound per edge covers the rounding of w . (p x q).
constexpr double kMaxRayPart = 2.0;

// p x q rounded, and the bound its dot product with a ray clears when its sign is sure.
struct EdgePlane {
    Vec3d cross;
    double bound;
};

EdgePlane PlaneOf(const Vec3d& p, const Vec3d& q);

inline int TripleSign(const Vec3d& w, const EdgePlane& plane, const Vec3d& p, const Vec3d& q)
{
    const double value = Dot(w, plane.cross);
    if (value > plane.bound)
        return 1;
    if (value < -plane.bound)
        return -1;
    return ExactTripleSign(w, p, q);
}

// A ray that lies exactly in the plane of an edge takes the side it would take if it were
// turned by e * kPerturbation[0] + e^2 * kPerturbation[1] + e^3 * kPerturbation[2], e
// vanishingly small (simulation of simplicity). The same symbolic ray for every edge, so a
// ray through a corner or along an edge meets exactly one of the triangles there; this
// matters for neutral colours, whose ray runs straight through a pole shared by n triangles.
// The three directions are independent: only an edge whose corners lie on one line through
// the centre gives 0 for all, and its triangles, lying in a plane through the centre, are
// met by no ray.
constexpr Vec3d kPerturbation[3] = {{0.2718281828459045, 0.3141592653589793, 0.5772156649015329},
                                    {0.6931471805599453, -0.4142135623730950, 0.1234567890123457},
                                    {-0.3010299956639812, 0.1618033988749895, 0.7071067811865476}};
// The centre has no direction of its own: its verdict is read along this ray.
constexpr Vec3d kCentreRay = kPerturbation[0];

// The side of the edge plane p x q the (perturbed) ray lies on.
int PerturbedSide(const Vec3d& p, const Vec3d& q);

inline int RaySide(const Vec3d& ray, const EdgePlane& plane, const Vec3d& p, const Vec3d& q)
{
    if (const int side = TripleSign(ray, plane, p, q))
        return side;
    return PerturbedSide(p, q);
}

// A triangle seen from the centre: a ray w meets it when w lies in the cone of its corners,
// i.e. w . (p x q) has the sign of det = a . (b x c) for each edge p -> q.
struct CrossingTriangle {
    Vec3d corner[3];
    // Edge k runs from corner k to k + 1; its plane is taken from the lower vertex id to the
    // higher, as the other triangle of the edge takes it, so both read the same numbers.
    EdgePlane edge[3];
    std::int8_t edgeFrom[3]; // corner of the lower id of edge k
    std::int8_t edgeFlip[3]; // +1 when this triangle runs edge k from lower to higher id
    Vec3d normal;            // (b - a) x (c - a)
    double normalLength2;    // normal . normal
    double det;
    std::int8_t detSign;     // exact
    std::int32_t sigma;      // the triangle's weight, positive where a ray leaves the solid
};

// The crossing form of a triangle with centred corners and vertex ids; `outward` is +1 when
// the surface's triangles face outwards, -1 when they all face in. False for a triangle in a
// plane through the centre (by the exact sign), which no ray meets (only grazes): with it
// every ray's verdict agrees with the edge tests.
bool MakeCrossing(const std::array<Vec3d, 3>& corner, const std::array<int, 3>& ids, int outward, int weight,
                  CrossingTriangle& out);

// Where along the ray (in units of its length) it meets the triangle: the plane's crossing.
// A ray nearly parallel to the plane (a triangle nearly in a plane through the centre) gets
// it kept within the triangle's own extent along the ray, where rounding could throw it.
inline double CrossingAt(const CrossingTriangle& tri, const Vec3d& ray)
{
    const double slope = Dot(ray, tri.normal);
    const double t = tri.det / slope;
    // The ray at more than a millionth of a radian from the plane: the quotient is sound.
    if (slope * slope > 1e-12 * tri.normalLength2 * Dot(ray, ray) && t > 0.0 && std::isfinite(t))
        return t;
    const double along = Dot(ray, ray);
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const Vec3d& c : tri.corner) {
        lo = std::min(lo, Dot(c, ray) / along);
        hi = std::max(hi, Dot(c, ray) / along);
    }
    if (std::isnan(t))
        return 0.5 * (lo + hi);
    return std::clamp(t, lo, hi);
}

// Whether the ray meets the triangle, and there at distance t in units of |ray|. The ray has
// no part above kMaxRayPart in size.
inline bool Meets(const CrossingTriangle& tri, const Vec3d& ray, double& t)
{
    for (int k = 0; k < 3; ++k) {
        const Vec3d& p = tri.corner[tri.edgeFrom[k]];
        const Vec3d& q = tri.corner[tri.edgeFrom[k] == k ? (k + 1) % 3 : k];
        if (tri.edgeFlip[k] * RaySide(ray, tri.edge[k], p, q) != tri.detSign)
            return false;
    }
    t = CrossingAt(tri, ray);
    return true;
}

} // namespace quillon

/*
 * Provides exact arithmetic for ray and triangle tests: error-free products and sums, expansions
 * that grow exactly, a triple-product sign that is filtered and then exact, and edge planes that
 * carry rounding bounds. It also provides symbolic perturbation for rays that lie in an edge
 * plane, and assembles a CrossingTriangle from centred corners and vertex ids.
 */
#include "gamut/ConeCrossing.h"

namespace quillon {
namespace {

struct TwoTerms {
    double hi, lo;
};

inline TwoTerms TwoProduct(double a, double b)
{
    // fma yields the exact rounding error of a * b, so hi + lo equals the product exactly.
    const double x = a * b;
    return {x, std::fma(a, b, -x)};
}

inline TwoTerms TwoSum(double a, double b)
{
    // Knuth's branch-free two-sum: hi + lo equals a + b exactly, whichever operand is larger.
    const double x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    return {x, (a - av) + (b - bv)};
}

// Adds b to a nonoverlapping expansion of increasing magnitude, dropping zero parts.
void GrowExpansion(double* e, int& length, double b)
{
    int out = 0;
    double q = b;
    for (int i = 0; i < length; ++i) {
        const TwoTerms sum = TwoSum(q, e[i]);
        q = sum.hi;
        // Dropping zero parts bounds the length by the number of values added.
        if (sum.lo != 0.0)
            e[out++] = sum.lo;
    }
    if (q != 0.0)
        e[out++] = q;
    length = out;
}

} // namespace

int ExactTripleSign(const Vec3d& w, const Vec3d& p, const Vec3d& q)
{
    // 24 parts: 3 components × 4 product parts × 2 (hi and lo).
    double e[24];
    int length = 0;
    for (int k = 0; k < 3; ++k) {
        // Component k of p x q is p[i] q[j] - p[j] q[i], with (i, j) the cyclic successors of k.
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        const TwoTerms first = TwoProduct(p[i], q[j]);
        const TwoTerms second = TwoProduct(p[j], q[i]);
        for (const double part : {first.hi, first.lo, -second.hi, -second.lo}) {
            const TwoTerms product = TwoProduct(w[k], part);
            GrowExpansion(e, length, product.lo);
            GrowExpansion(e, length, product.hi);
        }
    }
    // The parts do not overlap and grow in magnitude, so the last part's sign is the sum's sign;
    // no parts means exactly 0.
    return length == 0 ? 0 : SignOf(e[length - 1]);
}

int TripleSignOf(const Vec3d& w, const Vec3d& p, const Vec3d& q)
{
    const double value = Dot(w, Cross(p, q));
    double size = 0.0;
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        size += std::abs(w[k]) * (std::abs(p[i] * q[j]) + std::abs(p[j] * q[i]));
    }
    if (value > kTripleFilter * size)
        return 1;
    if (value < -kTripleFilter * size)
        return -1;
    return ExactTripleSign(w, p, q);
}

EdgePlane PlaneOf(const Vec3d& p, const Vec3d& q)
{
    EdgePlane plane{Cross(p, q), 0.0};
    double size = 0.0;
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        size += std::abs(p[i] * q[j]) + std::abs(p[j] * q[i]);
    }
    // Scaled by kMaxRayPart because each |w_k| ≤ 2 bounds sum |w_k| (...) by 2 × size.
    plane.bound = kTripleFilter * kMaxRayPart * size;
    return plane;
}

int PerturbedSide(const Vec3d& p, const Vec3d& q)
{
    // Tries the e, e², e³ terms in order; the first nonzero sign decides.
    for (const Vec3d& d : kPerturbation)
        if (const int side = ExactTripleSign(d, p, q))
            return side;
    return 0;
}

bool MakeCrossing(const std::array<Vec3d, 3>& corner, const std::array<int, 3>& ids, int outward, int weight,
                  CrossingTriangle& out)
{
    CrossingTriangle tri{};
    for (int k = 0; k < 3; ++k)
        tri.corner[k] = corner[k];
    tri.detSign = static_cast<std::int8_t>(TripleSignOf(tri.corner[0], tri.corner[1], tri.corner[2]));
    tri.det = Dot(tri.corner[0], Cross(tri.corner[1], tri.corner[2]));
    // Rejects a triangle whose plane passes through the centre, or whose det overflowed.
    if (tri.detSign == 0 || !std::isfinite(tri.det))
        return false;
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        // Orienting by vertex id gives both triangles on an edge the same corner order, and so
        // bit-identical planes.
        const bool forward = ids[k] < ids[next];
        tri.edgeFlip[k] = forward ? 1 : -1;
        tri.edgeFrom[k] = static_cast<std::int8_t>(forward ? k : next);
        tri.edge[k] = forward ? PlaneOf(tri.corner[k], tri.corner[next]) : PlaneOf(tri.corner[next], tri.corner[k]);
    }
    tri.normal = Cross(Sub(tri.corner[1], tri.corner[0]), Sub(tri.corner[2], tri.corner[0]));
    tri.normalLength2 = Dot(tri.normal, tri.normal);
    tri.sigma = tri.detSign * outward * weight;
    out = tri;
    return true;
}

} // namespace quillon

/*
 * Finds the distance from a point to the nearest of a set of triangles, up to a bound. Build
 * splits the triangles at the median along the axis where their centroids spread widest, down to
 * leaves of a few, and stores them in leaf order with an enclosing ball each. Nearest walks that
 * tree depth-first with a fixed stack, nearer child first, skipping any box or ball no closer than
 * the best squared distance found so far. Query points far from the origin are scaled by a power
 * of two so no square overflows. Nearest reads the nodes Build left, so Build comes first.
 */
#include "gamut/BoxTree.h"

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

// Nodes covering at most this many triangles become leaves.
constexpr std::uint32_t kLeafSize = 4;

// The centroid with the distance to its farthest corner: a ball that encloses the triangle, though
// not the smallest one.
BoxTree::Ball BallOf(const BoxTree::Corners& t)
{
    BoxTree::Ball ball;
    for (int k = 0; k < 3; ++k)
        ball.centre[k] = (t[0][k] + t[1][k] + t[2][k]) / 3.0;
    ball.radius = 0.0;
    for (const Vec3d& v : t)
        ball.radius = std::max(ball.radius, Length(Sub(v, ball.centre)));
    return ball;
}

// Fills the preassigned nodes[node] with the box of all corners in order[first, first + count); a
// leaf keeps that range, an interior node keeps its left child's index in first and count 0, with
// the right child at first + 1.
void BuildTree(const std::vector<BoxTree::Corners>& tris, std::vector<std::uint32_t>& order,
               std::vector<BoxTree::Node>& nodes, std::uint32_t node, std::uint32_t first, std::uint32_t count)
{
    BoxTree::Node box{};
    for (int k = 0; k < 3; ++k) {
        box.lo[k] = HUGE_VAL;
        box.hi[k] = -HUGE_VAL;
    }
    double centreLo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, centreHi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (std::uint32_t i = first; i < first + count; ++i) {
        const BoxTree::Corners& t = tris[order[i]];
        for (int k = 0; k < 3; ++k) {
            const double c = (t[0][k] + t[1][k] + t[2][k]) / 3.0;
            centreLo[k] = std::min(centreLo[k], c);
            centreHi[k] = std::max(centreHi[k], c);
            for (const Vec3d& v : t) {
                box.lo[k] = std::min(box.lo[k], v[k]);
                box.hi[k] = std::max(box.hi[k], v[k]);
            }
        }
    }
    if (count <= kLeafSize) {
        box.first = first;
        box.count = count;
        nodes[node] = box;
        return;
    }
    // Split along the axis where centroids spread most, not corners, so large triangles do not
    // steer the choice.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (centreHi[k] - centreLo[k] > centreHi[axis] - centreLo[axis])
            axis = k;
    const std::uint32_t half = count / 2;
    // The sum of corners is three times the centroid and sorts the same without the division.
    const auto centreOf = [&](std::uint32_t index) {
        const BoxTree::Corners& t = tris[index];
        return t[0][axis] + t[1][axis] + t[2][axis];
    };
    // Partial sort to the median: for count 9, half is 4, so 4 triangles go left and 5 right;
    // equal centres are ordered by index, so the split is the same on every build.
    std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                     [&](std::uint32_t x, std::uint32_t y) {
                         const double cx = centreOf(x), cy = centreOf(y);
                         return cx < cy || (cx == cy && x < y);
                     });
    // Both children are appended before recursing, so they are adjacent; nodes[node] is written by
    // index afterwards because the appends may reallocate.
    const std::uint32_t left = static_cast<std::uint32_t>(nodes.size());
    nodes.emplace_back();
    nodes.emplace_back();
    box.first = left;
    box.count = 0;
    nodes[node] = box;
    BuildTree(tris, order, nodes, left, first, half);
    BuildTree(tris, order, nodes, left + 1, first + half, count - half);
}

} // namespace

// Projects p onto the segment and clamps to its ends; a zero-length segment measures to a.
double SegmentDistance2(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    const Vec3d ab = Sub(b, a);
    const double len2 = Dot(ab, ab);
    double s = len2 > 0.0 ? Dot(Sub(p, a), ab) / len2 : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    const Vec3d d = Sub(p, Plus(a, Scaled(ab, s)));
    return Dot(d, d);
}

// Squared distance from p to the triangle (closest point by Voronoi regions, after Ericson's
// Real-Time Collision Detection, 5.1.5); a triangle without area falls back to its edges.
double TriangleDistance2(const Vec3d& p, const BoxTree::Corners& tri)
{
    const Vec3d& a = tri[0];
    const Vec3d& b = tri[1];
    const Vec3d& c = tri[2];
    const Vec3d ab = Sub(b, a), ac = Sub(c, a);
    const Vec3d n = Cross(ab, ac);
    const double scale = Dot(ab, ab) * Dot(ac, ac);
    // The test is relative to the squared edge lengths, so it does not depend on the triangle's
    // size; written as !(>) so a NaN also takes the edge path.
    if (!(Dot(n, n) > 1e-24 * scale))
        return std::min({SegmentDistance2(p, a, b), SegmentDistance2(p, b, c), SegmentDistance2(p, c, a)});
    const auto dist2 = [&p](const Vec3d& q) {
        const Vec3d d = Sub(p, q);
        return Dot(d, d);
    };
    const Vec3d ap = Sub(p, a);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    // Nearest point is vertex a: p lies behind both edges that leave a.
    if (d1 <= 0.0 && d2 <= 0.0)
        return dist2(a);
    const Vec3d bp = Sub(p, b);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return dist2(b);
    // Nearest point on edge ab, at parameter d1 / (d1 - d3).
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return dist2(Plus(a, Scaled(ab, d1 / (d1 - d3))));
    const Vec3d cp = Sub(p, c);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return dist2(c);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return dist2(Plus(a, Scaled(ac, d2 / (d2 - d6))));
    // Nearest point on edge bc; the remaining case is the face interior.
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0)
        return dist2(Plus(b, Scaled(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)))));
    // Over the face itself: the distance to its plane.
    const double plane = Dot(ap, n);
    // (ap · n)² / |n|² is the squared distance to the triangle's plane.
    return plane * plane / Dot(n, n);
}


// m_triangles and m_balls are stored in leaf order, so each leaf's range indexes them directly;
// the reserve is an estimate of the node count.
void BoxTree::Build(std::vector<Corners> triangles)
{
    m_nodes.clear();
    m_balls.clear();
    m_triangles.clear();
    std::vector<std::uint32_t> order(triangles.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    m_nodes.reserve(2 * triangles.size() / kLeafSize + 2);
    m_nodes.emplace_back();
    BuildTree(triangles, order, m_nodes, 0, 0, static_cast<std::uint32_t>(triangles.size()));
    m_triangles.resize(order.size());
    m_balls.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        m_triangles[i] = triangles[order[i]];
        m_balls[i] = BallOf(m_triangles[i]);
    }
}

// Squared distances stay far from overflow below this offset (a surface's own points are
// colours of sensible size).
constexpr double kUnscaledReach = 0x1p200;

// Returns the distance to the nearest triangle if it is less than bound, otherwise bound.
double BoxTree::Nearest(const Vec3d& at, double bound) const
{
    const double largest = std::max({std::abs(at[0]), std::abs(at[1]), std::abs(at[2])});
    // 1 for every colour of a sensible size, so those are searched exactly as they are given;
    // far ones in coordinates scaled by a power of two, so no squared distance overflows.
    const double scale = largest > kUnscaledReach ? std::ldexp(1.0, -std::ilogb(largest)) : 1.0;
    const Vec3d p = Scaled(at, scale);
    const auto scaled = [scale](const Vec3d& v) { return scale == 1.0 ? v : Scaled(v, scale); };
    const double reach = bound * scale;
    // Only triangles strictly nearer than the bound replace it.
    double best = reach * reach;
    // Nothing nearer than the bound: the bound itself, also when its square, scaled down,
    // underflows.
    bool found = false;
    const auto boxDistance2 = [&](const Node& node) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double d = std::max({node.lo[k] * scale - p[k], 0.0, p[k] - node.hi[k] * scale});
            sum += d * d;
        }
        return sum;
    };
    // Each interior node pops one entry and pushes two, so the stack holds about one entry per
    // tree level; median splits keep the depth near log2 of the leaf count.
    std::uint32_t stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = m_nodes[stack[--depth]];
        // A box no nearer than the best so far cannot hold a nearer triangle.
        if (boxDistance2(node) >= best)
            continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Ball& ball = m_balls[i];
                const double reachOfCentre = Length(Sub(p, scaled(ball.centre)));
                const double radius = ball.radius * scale;
                // Less the rounding of both lengths (and of the ball itself), which for a
                // huge triangle far exceeds any distance looked for.
                const double gap = reachOfCentre - radius - 1e-12 * (reachOfCentre + radius);
                // A gap of zero or less means p may lie inside the ball, so the triangle must be
                // measured.
                if (gap > 0.0 && gap * gap >= best)
                    continue;
                const Corners& t = m_triangles[i];
                // Corners are scaled into the same coordinates as p.
                const double d2 = TriangleDistance2(p, {scaled(t[0]), scaled(t[1]), scaled(t[2])});
                if (d2 < best) {
                    best = d2;
                    found = true;
                }
            }
            continue;
        }
        const std::uint32_t left = node.first, right = node.first + 1;
        const double dl = boxDistance2(m_nodes[left]), dr = boxDistance2(m_nodes[right]);
        // The nearer child is searched first, so it goes on the stack last.
        if (dl <= dr) {
            stack[depth++] = right;
            stack[depth++] = left;
        } else {
            stack[depth++] = left;
            stack[depth++] = right;
        }
    }
    // The square root is taken in scaled coordinates, then the scale is undone.
    return found ? std::sqrt(best) / scale : bound;
}

} // namespace quillon

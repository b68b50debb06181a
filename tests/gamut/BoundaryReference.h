/*
 * Gives tests exact references to check gamut boundary code against: double-vector helpers, the
 * closest point of a triangle, a box tree that finds the nearest of many triangles, and the
 * triangle list, TriangleSurface, winding number and volume of a BoundaryModel soup.
 * MatrixReference computes an RGB matrix/TRC profile's gamut from its colorants and tone curves,
 * mapping forward to Lab, testing colours through the inverse matrix and meshing the RGB cube's
 * six faces for volume. Its Distance finds the nearest mesh triangle per face through a
 * TriangleTree, turns the hit back into face coordinates by barycentric weights, then refines it
 * on the exact face.
 */
#pragma once
// Exact references for boundary models: the gamut of an RGB matrix/TRC profile computed from
// its colorant matrix and curves alone, nearest points on triangle sets, and the generalized
// winding number of a weighted triangle soup (solid angles, no ray code).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <lcms2.h>

#include "gamut/DeviceBoundary.h"
#include "gamut/TriangleSurface.h"

namespace quillon::testing {

using Vec3 = std::array<double, 3>;

inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Scale(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }

// Closest point of triangle abc to p with its barycentric weights (Ericson, Real-Time
// Collision Detection, 5.1.5).
struct Closest {
    // The weight of a is 1 - v - w, so the three weights give back the point as a weighted sum of
    // the corners.
    Vec3 point;
    double v = 0; // weight of b
    double w = 0; // weight of c
};

// Projects p onto the segment and clamps the parameter to [0, 1]; a zero-length segment yields a.
// The parameter comes back as v, the weight of b. Example: a = (0,0,0), b = (2,0,0), p = (3,1,0)
// gives t = 6 / 4 = 1.5, clamped to 1, so the point is b.
inline Closest ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b)
{
    const Vec3 ab = Sub(b, a);
    const double length2 = Dot(ab, ab);
    const double t = length2 > 0 ? std::clamp(Dot(Sub(p, a), ab) / length2, 0.0, 1.0) : 0.0;
    return {Add(a, Scale(ab, t)), t, 0};
}

// Tests p's Voronoi regions in turn: corner a, corner b, edge ab, corner c, edge ac, edge bc, and
// last the interior, returning at the first region that holds p.
inline Closest ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return {a, 0, 0};
    const Vec3 bp = Sub(p, b);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return {b, 1, 0};
    // vc is the unnormalised barycentric weight of c; when it is not positive and p projects
    // between a and b, the nearest point lies on edge ab.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const double v = d1 / (d1 - d3);
        return {Add(a, Scale(ab, v)), v, 0};
    }
    const Vec3 cp = Sub(p, c);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return {c, 0, 1};
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const double w = d2 / (d2 - d6);
        return {Add(a, Scale(ac, w)), 0, w};
    }
    const double va = d3 * d6 - d5 * d4;
    // Edge bc: w runs from b to c, so b keeps 1 - w and a gets nothing.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {Add(b, Scale(Sub(c, b), w)), 1 - w, w};
    }
    // va + vb + vc equals the squared length of ab x ac, so it is zero for collinear corners; the
    // negated test also sends a NaN sum to the edge fallback.
    const double sum = va + vb + vc;
    if (!(sum > 0)) { // degenerate: the nearest of its edges
        const Closest e[3] = {ClosestOnSegment(p, a, b), ClosestOnSegment(p, a, c), ClosestOnSegment(p, b, c)};
        // Maps each segment's parameter to triangle weights: on ab it weighs b, on ac it weighs c,
        // on bc it weighs c while b gets the rest.
        const Closest weighted[3] = {{e[0].point, e[0].v, 0}, {e[1].point, 0, e[1].v}, {e[2].point, 1 - e[2].v, e[2].v}};
        int best = 0;
        for (int i = 1; i < 3; ++i)
            if (Norm(Sub(e[i].point, p)) < Norm(Sub(e[best].point, p)))
                best = i;
        return weighted[best];
    }
    const double v = vb / sum, w = vc / sum;
    return {Add(a, Add(Scale(ab, v), Scale(ac, w))), v, w};
}

// Nearest point of a set of triangles, by a box tree.
class TriangleTree {
public:
    using Triangle = std::array<Vec3, 3>;
    // distance stays infinite when the tree holds no triangles; triangle indexes the list given to
    // the constructor.
    struct Hit {
        double distance = INFINITY;
        std::size_t triangle = 0;
        Closest closest;
    };

    TriangleTree() = default;
    // Only m_order is permuted by Build; the triangles stay in place so a hit's index matches the
    // caller's list.
    explicit TriangleTree(std::vector<Triangle> triangles) : m_triangles(std::move(triangles))
    {
        m_order.resize(m_triangles.size());
        std::iota(m_order.begin(), m_order.end(), std::size_t{0});
        if (!m_triangles.empty())
            Build(0, m_triangles.size());
    }

    std::size_t size() const { return m_triangles.size(); }
    const Triangle& triangle(std::size_t i) const { return m_triangles[i]; }

    // Depth-first search with an explicit stack, skipping every node whose box is no nearer than
    // the best hit so far; among equally near triangles the first one found is kept.
    Hit Nearest(const Vec3& p) const
    {
        Hit best;
        if (m_nodes.empty())
            return best;
        std::vector<std::uint32_t> stack = {0};
        while (!stack.empty()) {
            const Node& node = m_nodes[stack.back()];
            stack.pop_back();
            if (BoxDistance(node, p) >= best.distance)
                continue;
            if (node.count) {
                for (std::size_t i = node.first; i < node.first + node.count; ++i) {
                    const Triangle& t = m_triangles[m_order[i]];
                    const Closest c = ClosestOnTriangle(p, t[0], t[1], t[2]);
                    const double d = Norm(Sub(c.point, p));
                    if (d < best.distance)
                        best = {d, m_order[i], c};
                }
                continue;
            }
            // The farther child is pushed first so the nearer one is popped next, shrinking the
            // best distance early and pruning more of the other side.
            const bool leftFirst = BoxDistance(m_nodes[node.left], p) <= BoxDistance(m_nodes[node.right], p);
            stack.push_back(leftFirst ? node.right : node.left);
            stack.push_back(leftFirst ? node.left : node.right);
        }
        return best;
    }

private:
    // A leaf has count > 0 and covers m_order[first, first + count); an inner node has count 0 and
    // its children's indices in left and right.
    struct Node {
        Vec3 lo, hi;
        std::size_t first = 0, count = 0; // leaves
        std::uint32_t left = 0, right = 0;
    };

    // Euclidean distance from p to the box, zero inside it. Example: box [0,1]^3 and p = (2, 0.5,
    // -1) give per-axis gaps 1, 0, 1 and a distance of sqrt(2).
    static double BoxDistance(const Node& n, const Vec3& p)
    {
        double s = 0;
        for (int i = 0; i < 3; ++i) {
            const double d = std::max({n.lo[i] - p[i], 0.0, p[i] - n.hi[i]});
            s += d * d;
        }
        return std::sqrt(s);
    }

    // The node's slot is claimed before its children, so the root is node 0; the code writes
    // through m_nodes[id] after the recursive calls because emplace_back may reallocate and would
    // leave a held reference dangling.
    std::uint32_t Build(std::size_t first, std::size_t end)
    {
        const auto id = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.emplace_back();
        Vec3 lo = {INFINITY, INFINITY, INFINITY}, hi = {-INFINITY, -INFINITY, -INFINITY};
        Vec3 clo = lo, chi = hi;
        for (std::size_t i = first; i < end; ++i)
            for (const Vec3& v : m_triangles[m_order[i]])
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], v[k]);
                    hi[k] = std::max(hi[k], v[k]);
                }
        for (std::size_t i = first; i < end; ++i) {
            const Vec3 c = Centre(m_order[i]);
            for (int k = 0; k < 3; ++k) {
                clo[k] = std::min(clo[k], c[k]);
                chi[k] = std::max(chi[k], c[k]);
            }
        }
        m_nodes[id].lo = lo;
        m_nodes[id].hi = hi;
        // Ranges of four or fewer triangles become leaves.
        if (end - first <= 4) {
            m_nodes[id].first = first;
            m_nodes[id].count = end - first;
            return id;
        }
        // Splits along the axis on which the triangle centroids spread most, at the median found
        // by nth_element, so the two halves differ in size by at most one.
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (chi[k] - clo[k] > chi[axis] - clo[axis])
                axis = k;
        const std::size_t mid = (first + end) / 2;
        std::nth_element(m_order.begin() + first, m_order.begin() + mid, m_order.begin() + end,
                         [&](std::size_t x, std::size_t y) { return Centre(x)[axis] < Centre(y)[axis]; });
        const std::uint32_t left = Build(first, mid);
        const std::uint32_t right = Build(mid, end);
        m_nodes[id].left = left;
        m_nodes[id].right = right;
        return id;
    }

    Vec3 Centre(std::size_t i) const
    {
        const Triangle& t = m_triangles[i];
        return Scale(Add(Add(t[0], t[1]), t[2]), 1.0 / 3.0);
    }

    std::vector<Triangle> m_triangles;
    std::vector<std::size_t> m_order;
    std::vector<Node> m_nodes;
};

// Keeps the model's triangle order, so a TriangleTree hit indexes model.triangles directly.
inline std::vector<TriangleTree::Triangle> Triangles(const BoundaryModel& model)
{
    std::vector<TriangleTree::Triangle> out;
    out.reserve(model.triangles.size());
    for (const auto& t : model.triangles)
        out.push_back({model.vertices[t[0]], model.vertices[t[1]], model.vertices[t[2]]});
    return out;
}

// The soup as a solid's surface: vertices in (a*, L*, b*), the weights as they are.
inline TriangleSurface SurfaceOf(const BoundaryModel& model)
{
    TriangleSurface s;
    s.vertices.reserve(model.vertices.size());
    for (const auto& v : model.vertices)
        s.vertices.push_back({v[1], v[0], v[2]});
    s.triangles.reserve(model.triangles.size());
    for (const auto& t : model.triangles)
        s.triangles.push_back({int(t[0]), int(t[1]), int(t[2])});
    s.weights.assign(model.weights.begin(), model.weights.end());
    return s;
}

// Generalized winding number of the weighted soup at p: the weighted solid angles of its
// triangles over 4 pi (Van Oosterom and Strackee). About 1 per covering inside, 0 outside.
inline double WindingNumber(const BoundaryModel& model, const Vec3& p)
{
    double sum = 0;
    for (std::size_t i = 0; i < model.triangles.size(); ++i) {
        const auto& t = model.triangles[i];
        // Each triangle's signed solid angle seen from p is 2 atan2(a . (b x c), den); a closed
        // surface wound outward sums to 4 pi at an inside point, giving 1. If p sits on a corner,
        // num and den are both zero and atan2 adds nothing.
        const Vec3 a = Sub(model.vertices[t[0]], p), b = Sub(model.vertices[t[1]], p),
                   c = Sub(model.vertices[t[2]], p);
        const double la = Norm(a), lb = Norm(b), lc = Norm(c);
        const double num = Dot(a, Cross(b, c));
        const double den = la * lb * lc + Dot(a, b) * lc + Dot(b, c) * la + Dot(c, a) * lb;
        sum += model.weights[i] * 2 * std::atan2(num, den);
    }
    return sum / (4 * M_PI);
}

// Enclosed volume by the divergence theorem, weights counted (valid for one closed surface).
inline double SoupVolume(const BoundaryModel& model)
{
    if (model.vertices.empty())
        return 0;
    // Each triangle makes a signed tetrahedron with the first vertex, whose volume is a sixth of
    // the triple product; on a closed surface the choice of that vertex does not change the sum.
    const Vec3 o = model.vertices[0];
    double v = 0;
    for (std::size_t i = 0; i < model.triangles.size(); ++i) {
        const auto& t = model.triangles[i];
        v += model.weights[i] *
             Dot(Sub(model.vertices[t[0]], o), Cross(Sub(model.vertices[t[1]], o), Sub(model.vertices[t[2]], o)));
    }
    return v / 6;
}

// The gamut of an RGB matrix/TRC profile, relative colorimetric, from its colorant matrix
// and curves (read through LittleCMS, nothing else of it used): device -> XYZ = M T(rgb) ->
// D50 Lab. A colour is inside exactly when M^-1 XYZ lies within the curves' range on each
// channel, since monotone curves map [0, 1] onto that range.
class MatrixReference {
public:
    // Empty unless the profile is RGB with colorants and curves and no LUT for the relative
    // intent (LittleCMS would use the LUT instead).
    static std::optional<MatrixReference> Open(const std::string& path)
    {
        // The deleter closes the profile when the last copy goes, including on every early return
        // below; copies of the reference share the one profile.
        std::shared_ptr<void> profile(cmsOpenProfileFromFile(path.c_str(), "r"),
                                      [](void* p) { if (p) cmsCloseProfile(p); });
        auto* h = static_cast<cmsHPROFILE>(profile.get());
        if (!h || cmsGetColorSpace(h) != cmsSigRgbData || !cmsIsMatrixShaper(h) ||
            cmsIsCLUT(h, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT))
            return std::nullopt;
        MatrixReference r;
        r.m_profile = profile;
        const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
        const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
        for (int c = 0; c < 3; ++c) {
            // Colorant c becomes column c of m_m, so m_m times linear RGB gives XYZ; the tag
            // pointers belong to the open profile.
            const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(h, colorants[c]));
            r.m_curve[c] = static_cast<const cmsToneCurve*>(cmsReadTag(h, curves[c]));
            if (!xyz || !r.m_curve[c])
                return std::nullopt;
            r.m_m[0][c] = xyz->X;
            r.m_m[1][c] = xyz->Y;
            r.m_m[2][c] = xyz->Z;
            // min and max of the curve's ends give the range for increasing and decreasing curves
            // alike.
            const double t0 = cmsEvalToneCurveFloat(r.m_curve[c], 0.0f), t1 = cmsEvalToneCurveFloat(r.m_curve[c], 1.0f);
            r.m_lo[c] = std::min(t0, t1);
            r.m_hi[c] = std::max(t0, t1);
        }
        const auto& m = r.m_m;
        // Determinant by expansion along the first row; only an exactly zero one is rejected.
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        if (det == 0)
            return std::nullopt;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Cofactor (j, i) over det.
                const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
                r.m_inverse[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
            }
        return r;
    }

    // Channel values go through the tone curves in float precision, then the matrix, then XYZ to
    // Lab against the D50 white.
    Vec3 Lab(const Vec3& rgb) const
    {
        double linear[3];
        for (int c = 0; c < 3; ++c)
            linear[c] = cmsEvalToneCurveFloat(m_curve[c], static_cast<cmsFloat32Number>(rgb[c]));
        cmsCIEXYZ xyz;
        xyz.X = m_m[0][0] * linear[0] + m_m[0][1] * linear[1] + m_m[0][2] * linear[2];
        xyz.Y = m_m[1][0] * linear[0] + m_m[1][1] * linear[1] + m_m[1][2] * linear[2];
        xyz.Z = m_m[2][0] * linear[0] + m_m[2][1] * linear[1] + m_m[2][2] * linear[2];
        cmsCIELab lab;
        cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
        return {lab.L, lab.a, lab.b};
    }

    // Face f (0 ... 5): channel f / 2 held at f % 2, (u, v) the next two channels cyclically.
    static Vec3 FacePoint(int f, double u, double v)
    {
        // Example: f = 3 holds green at 1, with u the blue channel and v the red one.
        Vec3 rgb;
        rgb[f / 2] = f % 2;
        rgb[(f / 2 + 1) % 3] = u;
        rgb[(f / 2 + 2) % 3] = v;
        return rgb;
    }

    // Runs the forward path backwards through the inverse matrix; the 1e-12 slack on each channel
    // keeps points on the faces inside.
    bool Inside(const Vec3& lab) const
    {
        const cmsCIELab in = {lab[0], lab[1], lab[2]};
        cmsCIEXYZ xyz;
        cmsLab2XYZ(cmsD50_XYZ(), &xyz, &in);
        const double x[3] = {xyz.X, xyz.Y, xyz.Z};
        for (int c = 0; c < 3; ++c) {
            const double linear = m_inverse[c][0] * x[0] + m_inverse[c][1] * x[1] + m_inverse[c][2] * x[2];
            if (linear < m_lo[c] - 1e-12 || linear > m_hi[c] + 1e-12)
                return false;
        }
        return true;
    }

    // Divergence-theorem volume of the faces meshed n x n, in double.
    double MeshVolume(int n) const
    {
        // Offsets from the image of mid-grey keep the triple products small; each cell splits into
        // the same two triangles MeshVolume's sum and MakeFaceTrees use.
        const Vec3 o = Lab({0.5, 0.5, 0.5});
        double total = 0;
        std::vector<Vec3> row0(n + 1), row1(n + 1);
        for (int f = 0; f < 6; ++f) {
            double face = 0;
            for (int j = 0; j <= n; ++j)
                row0[j] = Sub(Lab(FacePoint(f, 0, double(j) / n)), o);
            for (int i = 1; i <= n; ++i) {
                for (int j = 0; j <= n; ++j)
                    row1[j] = Sub(Lab(FacePoint(f, double(i) / n, double(j) / n)), o);
                for (int j = 0; j < n; ++j) {
                    // (u, v) counter-clockwise: outward for the face at 1.
                    face += Dot(row0[j], Cross(row1[j], row1[j + 1])) + Dot(row0[j], Cross(row1[j + 1], row0[j + 1]));
                }
                // Swapping reuses both buffers: the row just computed becomes the base of the next
                // strip.
                std::swap(row0, row1);
            }
            // Faces held at 0 get a minus sign because the same (u, v) winding points inward
            // there; fabs then drops the overall orientation.
            total += (f % 2 ? 1 : -1) * face;
        }
        return std::fabs(total) / 6;
    }

    // The exact volume: meshes of n and 2n, the O(h^2) error removed (Richardson).
    double Volume(int n = 512) const
    {
        // Halving h divides an h^2 error by four, which the blend cancels: coarse = V + 4e and
        // fine = V + e give (4V + 4e - V - 4e) / 3 = V. With n = 512 this costs about 7.9 million
        // Lab evaluations.
        const double coarse = MeshVolume(n), fine = MeshVolume(2 * n);
        return (4 * fine - coarse) / 3;
    }

    // Distance from a Lab colour to the gamut's surface: nearest point of a fine mesh of
    // each face, then a pattern search on the face's exact image from there.
    double Distance(const Vec3& lab) const
    {
        // The face trees are built on the first call and reused afterwards.
        MakeFaceTrees();
        TriangleTree::Hit hits[6];
        double best = INFINITY;
        for (int f = 0; f < 6; ++f) {
            hits[f] = m_faces->tree[f].Nearest(lab);
            best = std::min(best, hits[f].distance);
        }
        double exact = INFINITY;
        for (int f = 0; f < 6; ++f) {
            // Only faces whose mesh hit lies within kMeshSlack of the best one are refined.
            if (hits[f].distance > best + kMeshSlack)
                continue;
            // Back to (u, v): the mesh keeps each triangle's corners in the same order as
            // m_faces->param.
            const auto& p = m_faces->param[f][hits[f].triangle];
            // The barycentric weights of the hit blend its corners' (u, v) values; w0 is the
            // weight of the first corner.
            const double w0 = 1 - hits[f].closest.v - hits[f].closest.w;
            double u = w0 * p[0][0] + hits[f].closest.v * p[1][0] + hits[f].closest.w * p[2][0];
            double v = w0 * p[0][1] + hits[f].closest.v * p[1][1] + hits[f].closest.w * p[2][1];
            exact = std::min(exact, Refine(f, u, v, lab));
        }
        return exact;
    }

private:
    // 128 cells a side: 32768 triangles and 16641 Lab evaluations per face.
    static constexpr int kMeshSize = 128;
    // A mesh this fine is within this of the surface on every fixture; candidates from
    // faces no nearer than this are not refined.
    static constexpr double kMeshSlack = 2.0;

    // Pattern search on the exact face: tries the eight neighbours at step h, clamped to the unit
    // square, moves to the nearest one that improves, and halves h when none does, stopping below
    // 1e-11. It starts one mesh cell wide and returns a local minimum.
    double Refine(int f, double u, double v, const Vec3& lab) const
    {
        auto at = [&](double x, double y) { return Norm(Sub(Lab(FacePoint(f, x, y)), lab)); };
        double best = at(u, v);
        for (double h = 1.0 / kMeshSize; h > 1e-11;) {
            double bu = u, bv = v;
            bool moved = false;
            for (int du = -1; du <= 1; ++du)
                for (int dv = -1; dv <= 1; ++dv) {
                    if (!du && !dv)
                        continue;
                    const double x = std::clamp(u + du * h, 0.0, 1.0), y = std::clamp(v + dv * h, 0.0, 1.0);
                    const double d = at(x, y);
                    if (d < best) {
                        best = d, bu = x, bv = y;
                        moved = true;
                    }
                }
            if (moved)
                u = bu, v = bv;
            else
                h /= 2;
        }
        return best;
    }

    // param[f][k] holds the (u, v) of triangle k's corners for face f, pushed in the same order as
    // the tree's triangles, so a hit's index finds them.
    struct FaceTrees {
        TriangleTree tree[6];
        std::vector<std::array<std::array<double, 2>, 3>> param[6];
    };

    void MakeFaceTrees() const
    {
        // m_faces is mutable, so this const method can build the trees on first use and later
        // calls return at once.
        if (m_faces)
            return;
        auto faces = std::make_shared<FaceTrees>();
        const int n = kMeshSize;
        for (int f = 0; f < 6; ++f) {
            std::vector<Vec3> grid((n + 1) * (n + 1));
            for (int i = 0; i <= n; ++i)
                for (int j = 0; j <= n; ++j)
                    grid[i * (n + 1) + j] = Lab(FacePoint(f, double(i) / n, double(j) / n));
            std::vector<TriangleTree::Triangle> triangles;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // Cell corners in (u, v) order; the triangles (0, 1, 2) and (0, 2, 3) match
                    // MeshVolume's split.
                    const int c[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                    for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                        TriangleTree::Triangle tri;
                        std::array<std::array<double, 2>, 3> uv;
                        for (int k = 0; k < 3; ++k) {
                            tri[k] = grid[c[t[k]][0] * (n + 1) + c[t[k]][1]];
                            uv[k] = {double(c[t[k]][0]) / n, double(c[t[k]][1]) / n};
                        }
                        triangles.push_back(tri);
                        faces->param[f].push_back(uv);
                    }
                }
            faces->tree[f] = TriangleTree(std::move(triangles));
        }
        m_faces = faces;
    }

    std::shared_ptr<void> m_profile; // keeps the curves alive
    const cmsToneCurve* m_curve[3] = {};
    // m_m maps linear RGB to XYZ; m_inverse maps back; m_lo and m_hi bound each curve's output.
    double m_m[3][3] = {};
    double m_inverse[3][3] = {};
    double m_lo[3] = {}, m_hi[3] = {};
    mutable std::shared_ptr<const FaceTrees> m_faces;
};

} // namespace quillon::testing

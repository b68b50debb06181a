#include "gamut/DeviceBoundary.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <span>
#include <system_error>
#include <vector>

#include "gamut/BoxTree.h"
#include "gamut/FlatTable.h"
#include "gamut/JobRunner.h"
#include "gamut/Vector3.h"

namespace quillon {
namespace {

using boundary::EdgeKey;
using boundary::EdgeKeyHash;
using boundary::FlatTable;

constexpr int kMaxChannels = 6;
// A triangle of depth d (d bisections of a unit square's half) has a long edge of
// sqrt(2) * 2^(-d / 2); 40 keeps the smallest far above double rounding.
constexpr int kDepthLimit = 40;
// Triangles that can share one edge: two inside a patch; one per 2-face along an edge of the
// cube (n - 1); on a crease at the ink limit, the patches below and above it and the caps of
// the n - 2 3-faces through it (n).
constexpr int kMaxShare = 8;
// An edge of a triangle: triangle index * 4 + edge number.
using EdgeRef = std::uint32_t;
constexpr std::size_t kMaxTriangles = std::size_t{1} << 29; // alive; slots stay below 2^30
// Colours per evaluation job.
constexpr std::size_t kBatch = 256;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// A piece whose image encloses less than this share of its patches' summed absolute volume
// terms is flat (or folded onto itself) and gives its patches no orientation.
constexpr double kFlatShare = 1e-2;

using Vec3 = Vec3d;

double DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) { return std::sqrt(SegmentDistance2(p, a, b)); }

double DistanceToTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    return std::sqrt(TriangleDistance2(p, {a, b, c}));
}

// A start vertex by the exact bits of its device coordinates: cube corners, points where the
// ink limit crosses an edge of the cube (each computed as the limit minus a whole number, the
// same way from every face through it) and the middles of start polygons.
struct PointKey {
    std::array<std::uint64_t, kMaxChannels> bits{};
    bool operator==(const PointKey&) const = default;
};

struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const noexcept
    {
        std::uint64_t h = 0x632BE59BD9B4E019ull;
        for (const std::uint64_t b : k.bits) {
            h ^= b + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xD6E8FEB86659FD93ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

// One triangle of a patch. Corners v[0], v[1], v[2] turn clockwise in the patch's plane (seen
// against its normal, below); edge k joins v[k] and v[k + 1], and edge 1 is always the
// longest, the one a split halves (the hypotenuse of the right triangles of a square).
// next[k] links the triangles on edge k into a ring: two inside a patch, one per patch along
// an edge of the cube or a crease, itself when alone.
struct Triangle {
    std::array<std::uint32_t, 3> v{};
    std::array<EdgeRef, 3> next{};
    std::uint32_t probe = kNone; // vertex at the long edge's middle, once made
    float error = 0.0f;          // split test; valid once probe is evaluated
    std::uint16_t patch = 0;
    std::uint8_t depth = 0; // bisections since the start polygon
    bool alive = true;
};

// A 2-face: channels u < v free, every other channel fixed at 0 or at 1 (bit c of ones).
struct Face {
    int u = 0;
    int v = 0;
    std::uint32_t ones = 0;
};

// A 3-face: channels free[0] < free[1] < free[2] free, the others fixed as in ones.
struct Solid {
    std::array<int, 3> free{};
    std::uint32_t ones = 0;
};

// The pieces of the surface that carry one weight each. Without an ink limit every 2-face is
// one Lower patch. With a limit, a 2-face through it is cut along its crease into the part
// within the limit (Lower) and the part beyond it (Upper, whose colours are those of the
// device values scaled back onto the limit); each 3-face through the limit gets a Cap, its
// section at the limit, which closes both its part within the limit and its part beyond.
// Those two parts are oriented apart: the part beyond folds back over the part within (both
// are lighter than the heaviest colours at the cap), so one orientation for both would cancel
// the colours they share.
// The normal of a 2-face's patches is e_u x e_v; a cap's is (1, 1, 1) in its free channels.
enum class PatchKind : std::uint8_t { Lower, Upper, Cap };

struct Patch {
    PatchKind kind = PatchKind::Lower;
    std::uint32_t cube = 0; // the 2-face (Lower, Upper) or the 3-face (Cap)
};

class Builder {
public:
    Builder(const DeviceLabEvaluator& evaluator, const BoundaryOptions& options)
        : m_evaluator(evaluator), m_options(options), m_channels(evaluator.channels()),
          m_limit(options.inkLimit > 0.0 && options.inkLimit < evaluator.channels() ? options.inkLimit : 0.0)
    {
    }

    BoundaryResult Run(BoundaryModel& model);

private:
    // The cube's faces and the patches on them.
    void ListCube();
    std::size_t FaceIndex(int u, int v, std::uint32_t ones) const;
    std::uint32_t AddPatch(PatchKind kind, std::uint32_t cube);
    void StartPatches();
    // Start triangles of a convex polygon, its corners counter-clockwise about the patch's
    // normal: the polygon itself when a triangle, else a fan about its middle.
    void AddPolygon(std::uint32_t patch, const std::vector<std::uint32_t>& corners);
    void AddStart(std::uint32_t patch, std::array<std::uint32_t, 3> clockwise);
    void LinkStart();

    // Vertices.
    std::size_t VertexCount() const { return m_coords.size() / static_cast<std::size_t>(m_channels); }
    std::uint32_t AddVertex(const double* coords);
    // The vertex at coords, made when missing; for the start, before the rings exist.
    std::uint32_t VertexAt(const double* coords);
    // The vertex at the middle of t's long edge: a probe of a triangle on that edge, or new.
    std::uint32_t EdgeMiddle(std::uint32_t t);
    void DeviceValue(const double* coords, double* device) const;
    // Evaluates the vertices made since the last call and the middles of the given
    // triangles (into centroidLab, 3 values each). False on a non-finite colour.
    bool Evaluate(std::span<const std::uint32_t> centroidsOf, std::vector<double>& centroidLab);
    Vec3 Lab(std::uint32_t vertex) const
    {
        return {m_lab[3 * vertex], m_lab[3 * vertex + 1], m_lab[3 * vertex + 2]};
    }

    // The mesh.
    EdgeRef& Next(EdgeRef r) { return m_triangles[r >> 2].next[r & 3]; }
    double Length2(std::uint32_t a, std::uint32_t b) const;
    // Turns the corners round (keeping the orientation) so that edge 1 is the longest; ties
    // go by the vertex numbers, so every triangle on an edge ranks it the same.
    void PutLongestEdgeFirst(Triangle& t) const;
    double LongEdge2(const Triangle& t) const { return Length2(t.v[1], t.v[2]); }
    std::uint32_t NewTriangle(const Triangle& triangle);
    void Replace(EdgeRef old, EdgeRef with);
    void Unlink(EdgeRef r);
    void Split(std::uint32_t t);
    // Splits every triangle whose long edge exceeds the start size.
    void RefineToStart();
    // Orientation of each piece and the weight of each patch; drops the patches whose
    // weights cancel.
    void Orient();
    // Probes and split tests for the triangles made since the last call. False on a
    // non-finite colour.
    bool Test();

    void Output(BoundaryModel& model) const;
    std::size_t WorkingBytes() const;

    const DeviceLabEvaluator& m_evaluator;
    const BoundaryOptions& m_options;
    const int m_channels;
    const double m_limit; // 0: none

    std::vector<Face> m_faces;
    std::vector<Solid> m_solids;
    std::vector<Patch> m_patches;
    std::vector<std::uint32_t> m_lowerOf, m_upperOf; // per 2-face, kNone when absent
    std::vector<std::uint32_t> m_capOf;              // per 3-face
    std::vector<int> m_weight;                       // per patch
    std::vector<bool> m_inFlatPiece;                 // per patch: bounds a skipped piece
    std::size_t m_pieces = 0;
    std::size_t m_piecesSkipped = 0;

    std::vector<double> m_coords; // m_channels device values per vertex, before the ink limit
    std::vector<double> m_lab;    // 3 per evaluated vertex
    std::size_t m_evaluated = 0;  // vertices with a Lab colour
    FlatTable<PointKey, char, PointKeyHash> m_startVertices; // in vertex order
    std::size_t m_evaluations = 0;

    std::vector<Triangle> m_triangles;
    std::size_t m_alive = 0;
    double m_startLength2 = 0; // squared long edge above which the start splits a triangle
    double m_leastLength2 = 0; // squared long edge of the deepest triangles, never split
    std::vector<std::uint32_t> m_created;    // made since the last test
    std::vector<std::uint32_t> m_dead;       // split in this pass
    std::vector<std::uint32_t> m_free;       // split in earlier passes: slots to reuse
    std::vector<std::uint32_t> m_candidates; // tested, over the tolerance, splittable
};

void Builder::ListCube()
{
    const int n = m_channels;
    auto onesOf = [n](std::uint32_t mask, std::uint32_t freeMask) {
        std::uint32_t ones = 0;
        int bit = 0;
        for (int c = 0; c < n; ++c)
            if (!((freeMask >> c) & 1u))
                ones |= ((mask >> bit++) & 1u) << c;
        return ones;
    };
    for (int u = 0; u < n; ++u)
        for (int v = u + 1; v < n; ++v)
            for (std::uint32_t mask = 0; mask < (1u << (n - 2)); ++mask)
                m_faces.push_back({u, v, onesOf(mask, (1u << u) | (1u << v))});
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (std::uint32_t mask = 0; mask < (1u << (n - 3)); ++mask)
                    m_solids.push_back({{a, b, c}, onesOf(mask, (1u << a) | (1u << b) | (1u << c))});
}

std::size_t Builder::FaceIndex(int u, int v, std::uint32_t ones) const
{
    std::size_t pair = 0;
    for (int a = 0; a < m_channels; ++a)
        for (int b = a + 1; b < m_channels; ++b, ++pair)
            if (a == u && b == v) {
                std::uint32_t mask = 0;
                int bit = 0;
                for (int c = 0; c < m_channels; ++c)
                    if (c != u && c != v)
                        mask |= ((ones >> c) & 1u) << bit++;
                return (pair << (m_channels - 2)) + mask;
            }
    return 0;
}

std::uint32_t Builder::AddPatch(PatchKind kind, std::uint32_t cube)
{
    m_patches.push_back({kind, cube});
    return static_cast<std::uint32_t>(m_patches.size() - 1);
}

std::uint32_t Builder::AddVertex(const double* coords)
{
    m_coords.insert(m_coords.end(), coords, coords + m_channels);
    return static_cast<std::uint32_t>(VertexCount() - 1);
}

std::uint32_t Builder::VertexAt(const double* coords)
{
    PointKey key;
    for (int c = 0; c < m_channels; ++c)
        std::memcpy(&key.bits[c], &coords[c], sizeof(double));
    const auto [index, added] = m_startVertices.Insert(key, 0);
    if (added)
        AddVertex(coords);
    return static_cast<std::uint32_t>(index);
}

// In a conforming mesh the middle of an edge is no vertex yet, and only the triangles on the
// edge (its ring) can have made it as their probe: no lookup by coordinates is needed.
std::uint32_t Builder::EdgeMiddle(std::uint32_t t)
{
    const EdgeRef self = (t << 2) | 1;
    EdgeRef r = self;
    do {
        if ((r & 3) == 1 && m_triangles[r >> 2].probe != kNone)
            return m_triangles[r >> 2].probe;
        r = Next(r);
    } while (r != self);
    const Triangle& triangle = m_triangles[t];
    double mid[kMaxChannels];
    for (int c = 0; c < m_channels; ++c)
        mid[c] = (m_coords[triangle.v[1] * m_channels + c] + m_coords[triangle.v[2] * m_channels + c]) / 2;
    return AddVertex(mid);
}

void Builder::DeviceValue(const double* coords, double* device) const
{
    double sum = 0.0;
    for (int c = 0; c < m_channels; ++c)
        sum += device[c] = coords[c];
    if (m_limit > 0.0 && sum > m_limit) {
        const double scale = m_limit / sum;
        for (int c = 0; c < m_channels; ++c)
            device[c] *= scale;
    }
}

bool Builder::Evaluate(std::span<const std::uint32_t> centroidsOf, std::vector<double>& centroidLab)
{
    const std::size_t vertices = VertexCount() - m_evaluated;
    const std::size_t count = vertices + centroidsOf.size();
    const auto n = static_cast<std::size_t>(m_channels);
    m_lab.resize(3 * VertexCount());
    centroidLab.resize(3 * centroidsOf.size());
    // Colour i: a pending vertex, then the centroids; its L*, a*, b* go straight to their place.
    auto device = [&](std::size_t i, double* out) {
        double coords[kMaxChannels];
        if (i < vertices) {
            for (std::size_t c = 0; c < n; ++c)
                coords[c] = m_coords[(m_evaluated + i) * n + c];
        } else {
            const Triangle& t = m_triangles[centroidsOf[i - vertices]];
            for (std::size_t c = 0; c < n; ++c)
                coords[c] = (m_coords[t.v[0] * n + c] + m_coords[t.v[1] * n + c] + m_coords[t.v[2] * n + c]) / 3.0;
        }
        DeviceValue(coords, out);
    };
    auto lab = [&](std::size_t i) {
        return i < vertices ? &m_lab[3 * (m_evaluated + i)] : &centroidLab[3 * (i - vertices)];
    };
    std::atomic<bool> finite{true};
    const std::size_t jobs = (count + kBatch - 1) / kBatch;
    RunJobs(jobs, m_options.threads, [&](std::size_t job) {
        const std::size_t first = job * kBatch, size = std::min(kBatch, count - first);
        double in[kBatch * kMaxChannels], out[kBatch * 3];
        for (std::size_t i = 0; i < size; ++i)
            device(first + i, in + i * n);
        m_evaluator.Evaluate(std::span<const double>(in, size * n), std::span<double>(out, size * 3));
        for (std::size_t i = 0; i < size; ++i) {
            double* to = lab(first + i);
            for (int k = 0; k < 3; ++k) {
                to[k] = out[3 * i + k];
                if (!std::isfinite(to[k]))
                    finite = false;
            }
        }
    });
    m_evaluations += count;
    m_evaluated += vertices;
    return finite;
}

double Builder::Length2(std::uint32_t a, std::uint32_t b) const
{
    double sum = 0.0;
    for (int c = 0; c < m_channels; ++c) {
        const double d = m_coords[a * m_channels + c] - m_coords[b * m_channels + c];
        sum += d * d;
    }
    return sum;
}

void Builder::PutLongestEdgeFirst(Triangle& t) const
{
    auto rank = [&](int k) {
        return std::pair(Length2(t.v[k], t.v[(k + 1) % 3]), EdgeKey(t.v[k], t.v[(k + 1) % 3]));
    };
    const auto e0 = rank(0), e1 = rank(1), e2 = rank(2);
    if (e0 > e1 && e0 > e2)
        t.v = {t.v[2], t.v[0], t.v[1]};
    else if (e2 > e1)
        t.v = {t.v[1], t.v[2], t.v[0]};
}

void Builder::AddStart(std::uint32_t patch, std::array<std::uint32_t, 3> clockwise)
{
    Triangle t;
    t.patch = static_cast<std::uint16_t>(patch);
    t.v = clockwise;
    PutLongestEdgeFirst(t);
    NewTriangle(t);
}

void Builder::AddPolygon(std::uint32_t patch, const std::vector<std::uint32_t>& corners)
{
    const std::size_t k = corners.size();
    if (k == 3) {
        AddStart(patch, {corners[0], corners[2], corners[1]});
        return;
    }
    double middle[kMaxChannels] = {};
    for (const std::uint32_t corner : corners)
        for (int c = 0; c < m_channels; ++c)
            middle[c] += m_coords[corner * m_channels + c] / double(k);
    const std::uint32_t centre = VertexAt(middle);
    for (std::size_t i = 0; i < k; ++i)
        AddStart(patch, {centre, corners[(i + 1) % k], corners[i]});
}

void Builder::StartPatches()
{
    const int n = m_channels;
    m_lowerOf.assign(m_faces.size(), kNone);
    m_upperOf.assign(m_faces.size(), kNone);
    m_capOf.assign(m_solids.size(), kNone);
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
        const Face& face = m_faces[f];
        const int ones = std::popcount(face.ones);
        // A device value at (u, v) of the face; a crease point's free coordinate is the limit
        // less the whole number of the others.
        auto at = [&](double u, double v) {
            double coords[kMaxChannels];
            for (int c = 0; c < n; ++c)
                coords[c] = (face.ones >> c) & 1u;
            coords[face.u] = u;
            coords[face.v] = v;
            return VertexAt(coords);
        };
        auto crease = [&](int whole) { return m_limit - double(whole); };
        const bool within = m_limit == 0.0 || ones < m_limit;
        const bool beyond = m_limit > 0.0 && ones + 2 > m_limit;
        const std::uint32_t c00 = at(0, 0), c10 = at(1, 0), c11 = at(1, 1), c01 = at(0, 1);
        if (within != beyond) {
            const std::uint32_t patch = AddPatch(within ? PatchKind::Lower : PatchKind::Upper, std::uint32_t(f));
            (within ? m_lowerOf : m_upperOf)[f] = patch;
            // Both halves of the square clockwise, every edge of the square a short edge.
            AddStart(patch, {c10, c00, c11});
            AddStart(patch, {c01, c11, c00});
            continue;
        }
        // The crease u + v = limit - ones cuts the square.
        const std::uint32_t lower = AddPatch(PatchKind::Lower, std::uint32_t(f));
        const std::uint32_t upper = AddPatch(PatchKind::Upper, std::uint32_t(f));
        m_lowerOf[f] = lower;
        m_upperOf[f] = upper;
        const double c = m_limit - ones;
        if (c <= 1.0) {
            const std::uint32_t p = c == 1.0 ? c10 : at(crease(ones), 0), q = c == 1.0 ? c01 : at(0, crease(ones));
            AddPolygon(lower, {c00, p, q});
            if (c == 1.0)
                AddPolygon(upper, {c10, c11, c01});
            else
                AddPolygon(upper, {p, c10, c11, c01, q});
        } else {
            const std::uint32_t p = at(1, crease(ones + 1)), q = at(crease(ones + 1), 1);
            AddPolygon(lower, {c00, c10, p, q, c01});
            AddPolygon(upper, {p, c11, q});
        }
    }
    for (std::size_t s = 0; s < m_solids.size(); ++s) {
        const Solid& solid = m_solids[s];
        const int ones = std::popcount(solid.ones);
        if (m_limit == 0.0 || !(ones < m_limit && m_limit < ones + 3))
            continue;
        // The section at the limit: where it crosses the 3-face's edges, counter-clockwise
        // about (1, 1, 1) (the basis (1, -1, 0), (1, 1, -2) of its plane turns that way).
        std::vector<std::pair<double, std::uint32_t>> around;
        std::vector<std::array<double, 3>> points;
        for (int axis = 0; axis < 3; ++axis)
            for (int others = 0; others < 4; ++others) {
                double coords[kMaxChannels];
                for (int c = 0; c < n; ++c)
                    coords[c] = (solid.ones >> c) & 1u;
                const int o1 = solid.free[(axis + 1) % 3], o2 = solid.free[(axis + 2) % 3];
                coords[o1] = others & 1;
                coords[o2] = others >> 1;
                const double x = m_limit - double(ones + (others & 1) + (others >> 1));
                if (x < 0.0 || x > 1.0)
                    continue;
                coords[solid.free[axis]] = x;
                const std::uint32_t vertex = VertexAt(coords);
                if (std::any_of(around.begin(), around.end(), [&](const auto& a) { return a.second == vertex; }))
                    continue;
                around.push_back({0.0, vertex});
                points.push_back({coords[solid.free[0]], coords[solid.free[1]], coords[solid.free[2]]});
            }
        if (around.size() < 3)
            continue;
        std::array<double, 3> centre{};
        for (const auto& p : points)
            for (int i = 0; i < 3; ++i)
                centre[i] += p[i] / double(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double x = points[i][0] - centre[0], y = points[i][1] - centre[1], z = points[i][2] - centre[2];
            around[i].first = std::atan2((x + y - 2 * z) / std::sqrt(6.0), (x - y) / std::sqrt(2.0));
        }
        std::sort(around.begin(), around.end());
        std::vector<std::uint32_t> corners;
        for (const auto& a : around)
            corners.push_back(a.second);
        const std::uint32_t cap = AddPatch(PatchKind::Cap, std::uint32_t(s));
        m_capOf[s] = cap;
        AddPolygon(cap, corners);
    }
}

void Builder::LinkStart()
{
    // Ring heads by edge, for the start only; later splits keep the rings themselves.
    FlatTable<std::uint64_t, EdgeRef, EdgeKeyHash> heads;
    for (std::uint32_t t = 0; t < m_triangles.size(); ++t)
        for (std::uint32_t k = 0; k < 3; ++k) {
            const Triangle& triangle = m_triangles[t];
            const EdgeRef self = (t << 2) | k;
            const auto [at, added] = heads.Insert(EdgeKey(triangle.v[k], triangle.v[(k + 1) % 3]), self);
            if (!added) {
                const EdgeRef head = heads[at];
                Next(self) = Next(head);
                Next(head) = self;
            }
        }
}

std::uint32_t Builder::NewTriangle(const Triangle& triangle)
{
    std::uint32_t t;
    if (!m_free.empty()) {
        t = m_free.back();
        m_free.pop_back();
        m_triangles[t] = triangle;
    } else {
        t = static_cast<std::uint32_t>(m_triangles.size());
        m_triangles.push_back(triangle);
    }
    Triangle& made = m_triangles[t];
    made.alive = true;
    made.probe = kNone;
    made.error = 0.0f;
    for (std::uint32_t k = 0; k < 3; ++k)
        made.next[k] = (t << 2) | k;
    ++m_alive;
    m_created.push_back(t);
    return t;
}

// Puts `with` in the ring of `old` in its place.
void Builder::Replace(EdgeRef old, EdgeRef with)
{
    if (Next(old) == old) {
        Next(with) = with;
        return;
    }
    EdgeRef before = old;
    while (Next(before) != old)
        before = Next(before);
    Next(before) = with;
    Next(with) = Next(old);
}

void Builder::Unlink(EdgeRef r)
{
    EdgeRef before = r;
    while (Next(before) != r)
        before = Next(before);
    Next(before) = Next(r);
    Next(r) = r;
}

// Longest-edge bisection (on the right triangles of a square, newest-vertex bisection):
// every triangle on the long edge must have it as its own long edge, so the triangles for
// which it is shorter are split first; then all of them are halved at its middle.
void Builder::Split(std::uint32_t t)
{
    const EdgeRef self = (t << 2) | 1;
    for (bool again = true; again;) {
        again = false;
        for (EdgeRef r = Next(self); r != self; r = Next(r))
            if ((r & 3) != 1) {
                Split(r >> 2);
                again = true;
                break;
            }
    }
    std::array<std::uint32_t, kMaxShare> ring;
    int count = 0;
    EdgeRef r = self;
    do {
        ring[count++] = r >> 2;
        r = Next(r);
    } while (r != self && count < kMaxShare);

    const std::uint32_t a = m_triangles[t].v[1];
    const std::uint32_t mid = EdgeMiddle(t);
    // The two halves of the long edge: from its end a, and from its other end.
    std::array<EdgeRef, kMaxShare> halfA, halfB;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t u = ring[i];
        const Triangle parent = m_triangles[u];
        Triangle child;
        child.patch = parent.patch;
        child.depth = static_cast<std::uint8_t>(parent.depth + 1);
        // Corner slots of the halves: (mid, apex, left) and (mid, right, apex), turned round
        // so that their own long edges come first; the edges are found again by their ends.
        std::uint32_t halves[2];
        const std::array<std::uint32_t, 3> corners[2] = {{mid, parent.v[0], parent.v[1]}, {mid, parent.v[2], parent.v[0]}};
        for (int h = 0; h < 2; ++h) {
            child.v = corners[h];
            PutLongestEdgeFirst(child);
            halves[h] = NewTriangle(child);
        }
        auto edgeOf = [&](std::uint32_t half, std::uint32_t x, std::uint32_t y) {
            const Triangle& c = m_triangles[half];
            for (std::uint32_t k = 0; k < 3; ++k)
                if (EdgeKey(c.v[k], c.v[(k + 1) % 3]) == EdgeKey(x, y))
                    return (half << 2) | k;
            return EdgeRef{kNone};
        };
        // The new edge from mid to the apex, shared by the two halves.
        const EdgeRef inner0 = edgeOf(halves[0], mid, parent.v[0]), inner1 = edgeOf(halves[1], mid, parent.v[0]);
        Next(inner0) = inner1;
        Next(inner1) = inner0;
        Replace((u << 2) | 0, edgeOf(halves[0], parent.v[0], parent.v[1]));
        Replace((u << 2) | 2, edgeOf(halves[1], parent.v[2], parent.v[0]));
        const EdgeRef leftHalf = edgeOf(halves[0], mid, parent.v[1]), rightHalf = edgeOf(halves[1], mid, parent.v[2]);
        halfA[i] = parent.v[1] == a ? leftHalf : rightHalf;
        halfB[i] = parent.v[1] == a ? rightHalf : leftHalf;
        m_triangles[u].alive = false;
        --m_alive;
        m_dead.push_back(u);
    }
    for (int i = 0; i < count; ++i) {
        Next(halfA[i]) = halfA[(i + 1) % count];
        Next(halfB[i]) = halfB[(i + 1) % count];
    }
}

void Builder::RefineToStart()
{
    for (bool again = true; again;) {
        again = false;
        const std::size_t slots = m_triangles.size();
        for (std::uint32_t t = 0; t < slots; ++t)
            if (m_triangles[t].alive && LongEdge2(m_triangles[t]) > m_startLength2) {
                Split(t);
                again = true;
            }
        m_free.insert(m_free.end(), m_dead.begin(), m_dead.end());
        m_dead.clear();
    }
    m_created.clear();
}

void Builder::Orient()
{
    m_weight.assign(m_patches.size(), 0);
    m_inFlatPiece.assign(m_patches.size(), false);
    std::vector<std::vector<std::uint32_t>> byPatch(m_patches.size());
    for (std::uint32_t t = 0; t < m_triangles.size(); ++t)
        if (m_triangles[t].alive)
            byPatch[m_triangles[t].patch].push_back(t);

    for (std::size_t s = 0; s < m_solids.size(); ++s) {
        const Solid& solid = m_solids[s];
        const int ones = std::popcount(solid.ones);
        for (const PatchKind kind : {PatchKind::Lower, PatchKind::Upper}) {
            if (kind == PatchKind::Lower ? !(m_limit == 0.0 || ones < m_limit) : !(m_limit > 0.0 && ones + 3 > m_limit))
                continue;
            // The piece's boundary: its 3-face's six 2-faces (the patch of this kind on each),
            // and the cap, outward for the part within the limit.
            std::vector<std::pair<std::uint32_t, int>> boundary;
            for (int p = 0; p < 3; ++p)
                for (std::uint32_t side = 0; side < 2; ++side) {
                    const auto [a, b, c] = solid.free;
                    const int k = solid.free[p];
                    const int u = p == 0 ? b : a, v = p == 2 ? b : c;
                    const std::size_t face = FaceIndex(u, v, solid.ones | (side << k));
                    const std::uint32_t patch = (kind == PatchKind::Lower ? m_lowerOf : m_upperOf)[face];
                    // The face's normal e_u x e_v against the outward (2 side - 1) e_k, in
                    // the 3-face's basis: (-1)^p.
                    if (patch != kNone)
                        boundary.push_back({patch, (side ? 1 : -1) * (p == 1 ? -1 : 1)});
                }
            if (m_capOf[s] != kNone)
                boundary.push_back({m_capOf[s], kind == PatchKind::Lower ? 1 : -1});
            ++m_pieces;
            // Volume terms about the middle of the piece's start corners: the surface is
            // closed, so the origin changes only the rounding.
            Vec3 origin{0, 0, 0};
            std::size_t corners = 0;
            for (const auto& [patch, sign] : boundary)
                for (const std::uint32_t t : byPatch[patch]) {
                    const Vec3 lab = Lab(m_triangles[t].v[0]);
                    for (int i = 0; i < 3; ++i)
                        origin[i] += lab[i];
                    ++corners;
                }
            for (double& o : origin)
                o /= double(std::max<std::size_t>(corners, 1));
            double volume = 0.0, scale = 0.0;
            for (const auto& [patch, sign] : boundary)
                for (const std::uint32_t t : byPatch[patch]) {
                    const Triangle& tri = m_triangles[t];
                    const Vec3 p0 = Sub(Lab(tri.v[0]), origin), p1 = Sub(Lab(tri.v[1]), origin),
                               p2 = Sub(Lab(tri.v[2]), origin);
                    const double term = Dot(p0, Cross(p2, p1)) / 6.0; // counter-clockwise: 0, 2, 1
                    volume += sign * term;
                    scale += std::fabs(term);
                }
            if (!(std::fabs(volume) > kFlatShare * scale)) {
                ++m_piecesSkipped;
                for (const auto& [patch, sign] : boundary)
                    m_inFlatPiece[patch] = true;
                continue;
            }
            const int orientation = volume > 0 ? 1 : -1;
            for (const auto& [patch, sign] : boundary)
                m_weight[patch] += orientation * sign;
        }
    }
    // A patch no piece orients still bounds a flat one: a sheet of colours the device makes,
    // kept with weight 0 so that their distances stay true. The rest of weight 0 is inside.
    for (std::uint32_t t = 0; t < m_triangles.size(); ++t) {
        Triangle& triangle = m_triangles[t];
        if (!triangle.alive || m_weight[triangle.patch] != 0 || m_inFlatPiece[triangle.patch])
            continue;
        for (std::uint32_t k = 0; k < 3; ++k)
            Unlink((t << 2) | k);
        triangle.alive = false;
        --m_alive;
        m_free.push_back(t);
    }
}

bool Builder::Test()
{
    std::vector<std::uint32_t> tested;
    for (const std::uint32_t t : m_created) {
        Triangle& triangle = m_triangles[t];
        if (!triangle.alive || !(LongEdge2(triangle) > m_leastLength2))
            continue;
        triangle.probe = EdgeMiddle(t);
        tested.push_back(t);
    }
    m_created.clear();
    std::vector<double> centroids;
    if (!Evaluate(tested, centroids))
        return false;
    for (std::size_t i = 0; i < tested.size(); ++i) {
        Triangle& t = m_triangles[tested[i]];
        const Vec3 v0 = Lab(t.v[0]), v1 = Lab(t.v[1]), v2 = Lab(t.v[2]), probe = Lab(t.probe);
        const Vec3 centre = {centroids[3 * i], centroids[3 * i + 1], centroids[3 * i + 2]};
        // Distances from the chord and from the triangle, not from the chord's midpoint: a
        // surface point may slide along the surface (dark colours of a linear curve crowd
        // towards black) without the surface leaving the triangle.
        const double edge = DistanceToSegment(probe, v1, v2);
        const double middle = DistanceToTriangle(centre, v0, v1, v2);
        t.error = static_cast<float>(std::max(edge, middle));
        if (t.error > m_options.tolerance)
            m_candidates.push_back(tested[i]);
    }
    return true;
}

void Builder::Output(BoundaryModel& model) const
{
    model.channels = m_channels;
    std::vector<std::uint32_t> renumber(VertexCount(), kNone);
    model.triangles.reserve(m_alive);
    model.weights.reserve(m_alive);
    int deepest = 0;
    for (const Triangle& t : m_triangles) {
        if (!t.alive)
            continue;
        std::array<std::uint32_t, 3> corners = {t.v[0], t.v[2], t.v[1]}; // counter-clockwise
        const int weight = m_weight[t.patch];
        if (weight < 0)
            std::swap(corners[1], corners[2]);
        for (std::uint32_t& corner : corners) {
            if (renumber[corner] == kNone) {
                renumber[corner] = static_cast<std::uint32_t>(model.vertices.size());
                model.vertices.push_back(Lab(corner));
                if (m_options.keepDevice) {
                    double device[kMaxChannels];
                    DeviceValue(&m_coords[corner * m_channels], device);
                    model.device.insert(model.device.end(), device, device + m_channels);
                }
            }
            corner = renumber[corner];
        }
        model.triangles.push_back(corners);
        model.weights.push_back(static_cast<std::int8_t>(std::abs(weight)));
        deepest = std::max<int>(deepest, t.depth);
    }
    model.stats.deepest = deepest;
}

std::size_t Builder::WorkingBytes() const
{
    return m_coords.capacity() * sizeof(double) + m_lab.capacity() * sizeof(double) + m_startVertices.bytes() +
           m_triangles.capacity() * sizeof(Triangle) +
           (m_created.capacity() + m_dead.capacity() + m_free.capacity() + m_candidates.capacity()) *
               sizeof(std::uint32_t);
}

BoundaryResult Builder::Run(BoundaryModel& model)
{
    // Long edge of a square's triangles after d bisections: sqrt(2) * 2^(-d/2); the slack
    // keeps rounding from deciding.
    auto length2 = [](int depth) { return 2.0 * std::ldexp(1.0, -depth) * 1.02; };
    m_startLength2 = length2(m_options.minDepth);
    m_leastLength2 = length2(m_options.maxDepth);

    ListCube();
    StartPatches();
    LinkStart();
    RefineToStart();
    std::vector<double> none;
    if (!Evaluate({}, none))
        return BoundaryResult::NonFiniteColour;
    Orient();
    m_startVertices = {};
    for (std::uint32_t t = 0; t < m_triangles.size(); ++t)
        if (m_triangles[t].alive)
            m_created.push_back(t);
    if (!Test())
        return BoundaryResult::NonFiniteColour;

    BoundaryStats& stats = model.stats;
    const std::size_t cap = std::min(m_options.maxTriangles, kMaxTriangles);
    std::vector<std::uint32_t> candidates;
    // Every candidate of a pass is split unless the cap ends the refinement, so the next
    // pass's candidates are among the triangles that pass made.
    while (!m_candidates.empty()) {
        candidates.swap(m_candidates);
        m_candidates.clear();
        // Worst first, so that a cap keeps the splits that matter most.
        std::sort(candidates.begin(), candidates.end(), [&](std::uint32_t x, std::uint32_t y) {
            const float ex = m_triangles[x].error, ey = m_triangles[y].error;
            return ex != ey ? ex > ey : x < y;
        });
        for (const std::uint32_t t : candidates) {
            if (m_alive >= cap) {
                stats.capped = true;
                break;
            }
            if (m_triangles[t].alive)
                Split(t);
        }
        ++stats.passes;
        if (!Test())
            return BoundaryResult::NonFiniteColour;
        // Slots freed in this pass are reused from the next one on: until then a candidate's
        // index still names the triangle it was sorted as.
        m_free.insert(m_free.end(), m_dead.begin(), m_dead.end());
        m_dead.clear();
        if (stats.capped)
            break;
    }

    std::size_t kept = 0;
    for (std::size_t p = 0; p < m_patches.size(); ++p)
        kept += m_weight[p] != 0 || m_inFlatPiece[p];
    stats.patches = m_patches.size();
    stats.patchesKept = kept;
    stats.pieces = m_pieces;
    stats.piecesSkipped = m_piecesSkipped;
    stats.evaluations = m_evaluations;
    stats.peakBytes = WorkingBytes();
    Output(model);
    return BoundaryResult::Ok;
}

bool ValidOptions(const BoundaryOptions& o)
{
    if (!std::isfinite(o.tolerance) || o.tolerance <= 0.0)
        return false;
    if (o.maxDepth > kDepthLimit || o.minDepth < 2 || o.minDepth > o.maxDepth)
        return false;
    if (!std::isfinite(o.inkLimit) || o.inkLimit < 0.0 || (o.inkLimit > 0.0 && o.inkLimit < 2.0))
        return false;
    return true;
}

} // namespace

// Measured with the exact double transforms. RGB matrix profiles at 0.02 dE end within
// 0.02 of the exact surface with 17,000 to 54,000 triangles; linear curves need depth 21.
// Ink profiles keep the same tolerance: at 0.05 FOGRA39 ends 0.05 to 0.06 off a finer model,
// beyond what a verdict may miss by, at 0.02 within 0.022 with 52,000 triangles. Their
// tables' kinks never flatten, so depth 16 bounds them: a kinked CMYK table needs 480,000
// triangles there and 1.7 million at depth 18, for 0.057 against 0.043 dE. Smooth tables
// stop by depth 16 anyway (FOGRA39: 51,800 triangles against 52,700 at depth 18).
BoundaryOptions DefaultBoundaryOptions(int channels)
{
    BoundaryOptions options;
    if (channels > 3)
        options.maxDepth = 16;
    return options;
}

std::size_t BoundaryModel::bytes() const
{
    return vertices.capacity() * sizeof(vertices[0]) + triangles.capacity() * sizeof(triangles[0]) +
           weights.capacity() * sizeof(weights[0]) + device.capacity() * sizeof(double);
}

BoundaryResult BuildDeviceBoundary(const DeviceLabEvaluator& evaluator, const BoundaryOptions& options,
                                   BoundaryModel& model)
{
    model = BoundaryModel();
    const int channels = evaluator.channels();
    if (channels != 3 && channels != 4 && channels != 6)
        return BoundaryResult::BadChannels;
    if (!ValidOptions(options))
        return BoundaryResult::BadOptions;
    BoundaryResult result;
    try {
        Builder builder(evaluator, options);
        result = builder.Run(model);
    } catch (const std::bad_alloc&) {
        result = BoundaryResult::OutOfMemory;
    }
    if (result != BoundaryResult::Ok)
        model = BoundaryModel();
    return result;
}

} // namespace quillon

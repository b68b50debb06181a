#include "gamut/DeviceBoundary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <span>
#include <system_error>
#include <thread>

namespace quillon {
namespace {

constexpr int kMaxChannels = 6;
// Device coordinates are integers over 2^kScaleBits. The long edge of a triangle of depth d
// has its midpoint on multiples of 2^-(d/2 + 1), so every split of depth up to 40 stays on
// this lattice, and six channels of 21 bits fit one 128-bit key.
constexpr int kScaleBits = 20;
constexpr std::uint32_t kOne = 1u << kScaleBits;
constexpr int kDepthLimit = 2 * kScaleBits;
// Triangles that can share one edge: two inside a face, one per 2-face along an edge of the
// cube (n - 1 of them).
constexpr int kMaxShare = kMaxChannels - 1;
// An edge of a triangle: triangle index * 4 + edge number.
using EdgeRef = std::uint32_t;
constexpr std::size_t kMaxTriangles = std::size_t{1} << 29; // alive; slots stay below 2^30
// Colours per evaluation job.
constexpr std::size_t kBatch = 256;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// A 3-face whose image encloses less than this share of its faces' summed absolute volume
// terms is flat (or folded onto itself) and gives its faces no orientation.
constexpr double kFlatShare = 1e-2;

using Vec3 = std::array<double, 3>;

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }

// Distance from p to the triangle abc (closest point by the regions of the triangle,
// Ericson, Real-Time Collision Detection, 5.1.5); a degenerate triangle gives the distance
// to its nearest edge or corner.
double DistanceToTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return Norm(ap);
    const Vec3 bp = Sub(p, b);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return Norm(bp);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const double v = d1 / (d1 - d3);
        return Norm(Sub(ap, {ab[0] * v, ab[1] * v, ab[2] * v}));
    }
    const Vec3 cp = Sub(p, c);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return Norm(cp);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const double w = d2 / (d2 - d6);
        return Norm(Sub(ap, {ac[0] * w, ac[1] * w, ac[2] * w}));
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        const Vec3 bc = Sub(c, b);
        return Norm(Sub(bp, {bc[0] * w, bc[1] * w, bc[2] * w}));
    }
    const double sum = va + vb + vc;
    if (!(sum > 0)) // degenerate: the nearest of its three edges
        return std::min({DistanceToTriangle(p, a, b, b), DistanceToTriangle(p, b, c, c),
                         DistanceToTriangle(p, c, a, a)});
    const double v = vb / sum, w = vc / sum;
    const Vec3 q = {a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w};
    return Norm(Sub(p, q));
}

unsigned ThreadCount(unsigned threads, std::size_t jobs)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs, 1)));
}

// Runs job(0 ... jobs - 1), each exactly once; each job writes only its own results.
template <typename Job>
void RunJobs(std::size_t jobs, unsigned threads, const Job& job)
{
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs; i = next++)
            job(i);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < ThreadCount(threads, jobs); ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // the caller's thread does the rest
        }
    }
    worker();
    for (std::thread& thread : pool)
        thread.join();
}

struct VertexKey {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    bool operator==(const VertexKey&) const = default;
};

struct VertexKeyHash {
    std::size_t operator()(const VertexKey& k) const noexcept
    {
        std::uint64_t h = k.lo * 0x9E3779B97F4A7C15ull ^ (k.hi + 0x632BE59BD9B4E019ull + (k.lo >> 29));
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }
};

// 21 bits a channel (0 ... 2^20 inclusive).
VertexKey MakeKey(const std::uint32_t* coords, int channels)
{
    VertexKey key;
    for (int i = 0; i < channels; ++i) {
        const int bit = 21 * i;
        const std::uint64_t c = coords[i];
        if (bit < 64) {
            key.lo |= c << bit;
            if (bit + 21 > 64)
                key.hi |= c >> (64 - bit);
        } else {
            key.hi |= c << (bit - 64);
        }
    }
    return key;
}

std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

struct EdgeKeyHash {
    std::size_t operator()(std::uint64_t k) const noexcept
    {
        k ^= k >> 33;
        k *= 0xFF51AFD7ED558CCDull;
        k ^= k >> 33;
        k *= 0xC4CEB9FE1A85EC53ull;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
};

// Insert-only hash table with linear probing, values in insertion order. The builder only
// ever adds vertices and edges (an edge no triangle uses any more keeps its slot), and node
// tables of the standard library cost more than the whole evaluation.
template <typename Key, typename Value, typename Hash>
class FlatTable {
public:
    std::size_t size() const { return m_values.size(); }
    Value& operator[](std::size_t index) { return m_values[index]; }

    // Index of key's value, added as `value` when missing; second is true when added.
    std::pair<std::size_t, bool> Insert(const Key& key, const Value& value)
    {
        if (2 * (m_values.size() + 1) > m_slots.size())
            Grow();
        std::size_t at = Hash{}(key) & m_mask;
        for (;; at = (at + 1) & m_mask) {
            const std::uint32_t slot = m_slots[at];
            if (slot == kNone)
                break;
            if (m_keys[slot] == key)
                return {slot, false};
        }
        m_slots[at] = static_cast<std::uint32_t>(m_values.size());
        m_keys.push_back(key);
        m_values.push_back(value);
        return {m_values.size() - 1, true};
    }

    // Index of key's value; kNone when missing.
    std::size_t Find(const Key& key) const
    {
        if (m_slots.empty())
            return kNone;
        for (std::size_t at = Hash{}(key) & m_mask;; at = (at + 1) & m_mask) {
            const std::uint32_t slot = m_slots[at];
            if (slot == kNone)
                return kNone;
            if (m_keys[slot] == key)
                return slot;
        }
    }

    std::size_t bytes() const
    {
        return m_slots.capacity() * sizeof(std::uint32_t) + m_keys.capacity() * sizeof(Key) +
               m_values.capacity() * sizeof(Value);
    }

private:
    void Grow()
    {
        const std::size_t slots = std::max<std::size_t>(1024, 2 * m_slots.size());
        m_slots.assign(slots, kNone);
        m_mask = slots - 1;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            std::size_t at = Hash{}(m_keys[i]) & m_mask;
            while (m_slots[at] != kNone)
                at = (at + 1) & m_mask;
            m_slots[at] = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<std::uint32_t> m_slots; // index into keys and values, kNone when free
    std::vector<Key> m_keys;
    std::vector<Value> m_values;
    std::size_t m_mask = 0;
};

// One triangle of a face. Corners apex, left, right (v[0], v[1], v[2]) turn clockwise in the
// face's (u, v) plane; edge k joins v[k] and v[k + 1], so edge 1, left-right, is the long
// edge (the hypotenuse) a split halves. next[k] links the triangles on edge k into a ring:
// two inside a face, one per kept face along an edge of the cube, itself when alone.
struct Triangle {
    std::array<std::uint32_t, 3> v{};
    std::array<EdgeRef, 3> next{};
    std::uint32_t probe = kNone; // vertex at the long edge's middle, once made
    float error = 0.0f;          // split test; valid once probe is evaluated
    std::uint16_t face = 0;
    std::uint8_t depth = 0;
    bool alive = true;
};

// A 2-face: channels u < v free, every other channel fixed at 0 or at 1 (bit c of ones).
struct Face {
    int u = 0;
    int v = 0;
    std::uint32_t ones = 0;
};

class Builder {
public:
    Builder(const DeviceLabEvaluator& evaluator, const BoundaryOptions& options)
        : m_evaluator(evaluator), m_options(options), m_channels(evaluator.channels())
    {
    }

    BoundaryResult Run(BoundaryModel& model);

private:
    // Faces and 3-faces of the cube.
    void ListFaces();
    std::size_t FaceIndex(int u, int v, std::uint32_t ones) const;

    // Vertices.
    std::size_t VertexCount() const { return m_coords.size() / static_cast<std::size_t>(m_channels); }
    std::uint32_t AddVertex(const std::uint32_t* coords);
    // The vertex at coords, made when missing; for the start, before the rings exist.
    std::uint32_t VertexAt(const std::uint32_t* coords);
    std::uint32_t Midpoint(std::uint32_t a, std::uint32_t b);
    // The vertex at the middle of t's long edge: a probe of a triangle on that edge, or new.
    std::uint32_t EdgeMiddle(std::uint32_t t);
    void DeviceValue(const double* lattice, double* device) const;
    // Evaluates the vertices made since the last call and the middles of the given
    // triangles (into centroidLab, 3 values each). False on a non-finite colour.
    bool Evaluate(std::span<const std::uint32_t> centroidsOf, std::vector<double>& centroidLab);
    Vec3 Lab(std::uint32_t vertex) const
    {
        return {m_lab[3 * vertex], m_lab[3 * vertex + 1], m_lab[3 * vertex + 2]};
    }

    // Uniform start: every face bisected minDepth times.
    void StartFaces(std::vector<std::vector<Triangle>>& perFace);
    // Orientation of each 3-face and the weight of each face.
    void Orient(const std::vector<std::vector<Triangle>>& perFace);
    // The kept faces' start triangles, with their edge rings.
    void StartMesh(const std::vector<std::vector<Triangle>>& perFace);

    // The conforming mesh of the kept faces.
    EdgeRef& Next(EdgeRef r) { return m_triangles[r >> 2].next[r & 3]; }
    std::uint32_t NewTriangle(const Triangle& triangle);
    void Replace(EdgeRef old, EdgeRef with);
    void Split(std::uint32_t t);
    // Probes and split tests for the triangles made since the last call. False on a
    // non-finite colour.
    bool Test();

    void Output(BoundaryModel& model) const;
    std::size_t WorkingBytes() const;

    const DeviceLabEvaluator& m_evaluator;
    const BoundaryOptions& m_options;
    const int m_channels;

    std::vector<Face> m_faces;
    std::vector<int> m_weight;       // per face
    std::vector<bool> m_inFlatSolid; // per face: lies in a skipped 3-face
    std::size_t m_solids = 0;
    std::size_t m_solidsSkipped = 0;

    std::vector<std::uint32_t> m_coords; // m_channels per vertex
    std::vector<double> m_lab;           // 3 per evaluated vertex
    std::size_t m_evaluated = 0;         // vertices with a Lab colour
    FlatTable<VertexKey, char, VertexKeyHash> m_vertexIndex; // the start's vertices, in order
    std::size_t m_evaluations = 0;

    std::vector<Triangle> m_triangles;
    std::size_t m_alive = 0;
    std::vector<std::uint32_t> m_created;    // made since the last test
    std::vector<std::uint32_t> m_dead;       // split in this pass
    std::vector<std::uint32_t> m_free;       // split in earlier passes: slots to reuse
    std::vector<std::uint32_t> m_candidates; // tested, over the tolerance, not at maxDepth
};

void Builder::ListFaces()
{
    const int others = m_channels - 2;
    for (int u = 0; u < m_channels; ++u)
        for (int v = u + 1; v < m_channels; ++v)
            for (std::uint32_t mask = 0; mask < (1u << others); ++mask) {
                Face face{u, v, 0};
                int bit = 0;
                for (int c = 0; c < m_channels; ++c)
                    if (c != u && c != v)
                        face.ones |= ((mask >> bit++) & 1u) << c;
                m_faces.push_back(face);
            }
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

std::uint32_t Builder::AddVertex(const std::uint32_t* coords)
{
    m_coords.insert(m_coords.end(), coords, coords + m_channels);
    return static_cast<std::uint32_t>(VertexCount() - 1);
}

std::uint32_t Builder::VertexAt(const std::uint32_t* coords)
{
    const auto [index, added] = m_vertexIndex.Insert(MakeKey(coords, m_channels), 0);
    if (added)
        AddVertex(coords);
    return static_cast<std::uint32_t>(index);
}

std::uint32_t Builder::Midpoint(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t mid[kMaxChannels];
    for (int c = 0; c < m_channels; ++c)
        mid[c] = (m_coords[a * m_channels + c] + m_coords[b * m_channels + c]) / 2;
    return VertexAt(mid);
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
    std::uint32_t mid[kMaxChannels];
    for (int c = 0; c < m_channels; ++c)
        mid[c] = (m_coords[triangle.v[1] * m_channels + c] + m_coords[triangle.v[2] * m_channels + c]) / 2;
    return AddVertex(mid);
}

// lattice: coordinates in units of 2^-20 (a centroid's need not be whole).
void Builder::DeviceValue(const double* lattice, double* device) const
{
    double sum = 0.0;
    for (int c = 0; c < m_channels; ++c) {
        device[c] = lattice[c] * (1.0 / kOne);
        sum += device[c];
    }
    if (m_options.inkLimit > 0.0 && sum > m_options.inkLimit) {
        const double scale = m_options.inkLimit / sum;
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
        double lattice[kMaxChannels];
        if (i < vertices) {
            for (std::size_t c = 0; c < n; ++c)
                lattice[c] = m_coords[(m_evaluated + i) * n + c];
        } else {
            const Triangle& t = m_triangles[centroidsOf[i - vertices]];
            for (std::size_t c = 0; c < n; ++c)
                lattice[c] = (double(m_coords[t.v[0] * n + c]) + m_coords[t.v[1] * n + c] + m_coords[t.v[2] * n + c]) / 3.0;
        }
        DeviceValue(lattice, out);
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

void Builder::StartFaces(std::vector<std::vector<Triangle>>& perFace)
{
    perFace.resize(m_faces.size());
    std::vector<Triangle> stack;
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
        const Face& face = m_faces[f];
        auto corner = [&](std::uint32_t u, std::uint32_t v) {
            std::uint32_t coords[kMaxChannels];
            for (int c = 0; c < m_channels; ++c)
                coords[c] = ((face.ones >> c) & 1u) ? kOne : 0u;
            coords[face.u] = u;
            coords[face.v] = v;
            return VertexAt(coords);
        };
        const std::uint32_t c00 = corner(0, 0), c10 = corner(kOne, 0), c11 = corner(kOne, kOne),
                            c01 = corner(0, kOne);
        // Split along the diagonal c00-c11: both halves clockwise, every edge of the
        // square a short edge.
        Triangle first;
        first.face = static_cast<std::uint16_t>(f);
        first.v = {c10, c00, c11};
        stack.push_back(first);
        first.v = {c01, c11, c00};
        stack.push_back(first);
        while (!stack.empty()) {
            const Triangle t = stack.back();
            stack.pop_back();
            if (t.depth >= m_options.minDepth) {
                perFace[f].push_back(t);
                continue;
            }
            const std::uint32_t m = Midpoint(t.v[1], t.v[2]);
            Triangle child = t;
            child.depth = static_cast<std::uint8_t>(t.depth + 1);
            child.v = {m, t.v[2], t.v[0]};
            stack.push_back(child);
            child.v = {m, t.v[0], t.v[1]};
            stack.push_back(child);
        }
    }
}

void Builder::Orient(const std::vector<std::vector<Triangle>>& perFace)
{
    m_weight.assign(m_faces.size(), 0);
    m_inFlatSolid.assign(m_faces.size(), false);
    const int n = m_channels;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c) {
                const int free[3] = {a, b, c};
                for (std::uint32_t mask = 0; mask < (1u << (n - 3)); ++mask) {
                    std::uint32_t ones = 0;
                    int bit = 0;
                    for (int ch = 0; ch < n; ++ch)
                        if (ch != a && ch != b && ch != c)
                            ones |= ((mask >> bit++) & 1u) << ch;
                    ++m_solids;
                    // Volume terms about the middle of the 3-face's corners: the surface is
                    // closed, so the origin changes only the rounding.
                    Vec3 origin{0, 0, 0};
                    for (std::uint32_t k = 0; k < 8; ++k) {
                        std::uint32_t coords[kMaxChannels];
                        for (int ch = 0; ch < n; ++ch)
                            coords[ch] = ((ones >> ch) & 1u) ? kOne : 0u;
                        for (int i = 0; i < 3; ++i)
                            coords[free[i]] = ((k >> i) & 1u) ? kOne : 0u;
                        const Vec3 lab = Lab(static_cast<std::uint32_t>(m_vertexIndex.Find(MakeKey(coords, n))));
                        for (int i = 0; i < 3; ++i)
                            origin[i] += lab[i] / 8.0;
                    }
                    std::size_t faceOf[6];
                    int sign[6];
                    double volume = 0.0, scale = 0.0;
                    for (int p = 0; p < 3; ++p)
                        for (std::uint32_t s = 0; s < 2; ++s) {
                            const int k = free[p];
                            const int u = p == 0 ? b : a, v = p == 2 ? b : c;
                            const int i = 2 * p + static_cast<int>(s);
                            faceOf[i] = FaceIndex(u, v, ones | (s << k));
                            // The face's (u, v) turn, counter-clockwise, with the normal
                            // (2s - 1) e_k gives the 3-face's orientation times (-1)^p.
                            sign[i] = (s ? 1 : -1) * (p == 1 ? -1 : 1);
                            for (const Triangle& t : perFace[faceOf[i]]) {
                                const Vec3 pa = Sub(Lab(t.v[0]), origin), pl = Sub(Lab(t.v[1]), origin),
                                           pr = Sub(Lab(t.v[2]), origin);
                                const double term = Dot(pa, Cross(pr, pl)) / 6.0;
                                volume += sign[i] * term;
                                scale += std::fabs(term);
                            }
                        }
                    if (!(std::fabs(volume) > kFlatShare * scale)) {
                        ++m_solidsSkipped;
                        for (const std::size_t f : faceOf)
                            m_inFlatSolid[f] = true;
                        continue;
                    }
                    const int orientation = volume > 0 ? 1 : -1;
                    for (int i = 0; i < 6; ++i)
                        m_weight[faceOf[i]] += orientation * sign[i];
                }
            }
}

void Builder::StartMesh(const std::vector<std::vector<Triangle>>& perFace)
{
    // Ring heads by edge, for the start only; later splits keep the rings themselves.
    FlatTable<std::uint64_t, EdgeRef, EdgeKeyHash> heads;
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
        // A face no 3-face orients still bounds a flat one: a sheet of colours the device
        // makes, kept with weight 0 so that their distances stay true.
        if (m_weight[f] == 0 && !m_inFlatSolid[f])
            continue;
        for (const Triangle& start : perFace[f]) {
            const std::uint32_t t = NewTriangle(start);
            for (std::uint32_t k = 0; k < 3; ++k) {
                const Triangle& triangle = m_triangles[t];
                const EdgeRef self = (t << 2) | k;
                const auto [at, added] =
                    heads.Insert(EdgeKey(triangle.v[k], triangle.v[(k + 1) % 3]), self);
                if (!added) {
                    const EdgeRef head = heads[at];
                    Next(self) = Next(head);
                    Next(head) = self;
                }
            }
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

// Newest-vertex bisection: every triangle on the long edge must have it as its own long
// edge, so coarser triangles on it are split first; then all of them are halved at its
// middle. Along an edge of the cube the ring holds one triangle of each kept face there.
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
        child.face = parent.face;
        child.depth = static_cast<std::uint8_t>(parent.depth + 1);
        child.v = {mid, parent.v[0], parent.v[1]}; // apex-left becomes its long edge
        const std::uint32_t first = NewTriangle(child);
        child.v = {mid, parent.v[2], parent.v[0]}; // right-apex becomes its long edge
        const std::uint32_t second = NewTriangle(child);
        // The new edge from mid to the apex, shared by the two halves.
        Next((first << 2) | 0) = (second << 2) | 2;
        Next((second << 2) | 2) = (first << 2) | 0;
        Replace((u << 2) | 0, (first << 2) | 1);
        Replace((u << 2) | 2, (second << 2) | 1);
        const EdgeRef leftHalf = (first << 2) | 2, rightHalf = (second << 2) | 0;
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

bool Builder::Test()
{
    std::vector<std::uint32_t> tested;
    for (const std::uint32_t t : m_created) {
        Triangle& triangle = m_triangles[t];
        if (!triangle.alive || triangle.depth >= m_options.maxDepth)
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
        const Vec3 apex = Lab(t.v[0]), left = Lab(t.v[1]), right = Lab(t.v[2]), probe = Lab(t.probe);
        const Vec3 centre = {centroids[3 * i], centroids[3 * i + 1], centroids[3 * i + 2]};
        // Distances from the chord and from the triangle, not from the chord's midpoint: a
        // surface point may slide along the surface (dark colours of a linear curve crowd
        // towards black) without the surface leaving the triangle.
        const double edge = DistanceToTriangle(probe, left, right, right);
        const double middle = DistanceToTriangle(centre, apex, left, right);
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
        std::array<std::uint32_t, 3> corners = {t.v[0], t.v[2], t.v[1]}; // counter-clockwise in (u, v)
        const int weight = m_weight[t.face];
        if (weight < 0)
            std::swap(corners[1], corners[2]);
        for (std::uint32_t& corner : corners) {
            if (renumber[corner] == kNone) {
                renumber[corner] = static_cast<std::uint32_t>(model.vertices.size());
                model.vertices.push_back(Lab(corner));
                if (m_options.keepDevice) {
                    double lattice[kMaxChannels], device[kMaxChannels];
                    for (int c = 0; c < m_channels; ++c)
                        lattice[c] = m_coords[corner * m_channels + c];
                    DeviceValue(lattice, device);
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
    return m_coords.capacity() * sizeof(std::uint32_t) + m_lab.capacity() * sizeof(double) +
           m_vertexIndex.bytes() + m_triangles.capacity() * sizeof(Triangle) +
           (m_created.capacity() + m_dead.capacity() + m_free.capacity() + m_candidates.capacity()) *
               sizeof(std::uint32_t);
}

BoundaryResult Builder::Run(BoundaryModel& model)
{
    ListFaces();
    std::vector<std::vector<Triangle>> perFace;
    StartFaces(perFace);
    std::vector<double> none;
    if (!Evaluate({}, none))
        return BoundaryResult::NonFiniteColour;
    Orient(perFace);
    StartMesh(perFace);
    perFace = {};
    m_vertexIndex = {};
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
    for (std::size_t f = 0; f < m_faces.size(); ++f)
        kept += m_weight[f] != 0 || m_inFlatSolid[f];
    stats.faces = m_faces.size();
    stats.facesKept = kept;
    stats.solids = m_solids;
    stats.solidsSkipped = m_solidsSkipped;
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

BoundaryOptions DefaultBoundaryOptions(int channels)
{
    BoundaryOptions options;
    if (channels == 4) {
        options.tolerance = 0.05;
        options.maxDepth = 20;
    } else if (channels == 6) {
        options.tolerance = 0.1;
        options.maxDepth = 18;
    }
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

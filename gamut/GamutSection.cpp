/*
 * Cuts a triangulated gamut solid by a plane of constant L*, or by the vertical plane through the
 * neutral axis at a hue, and returns the section as loops of (u, v) points with its signed area.
 * SectionIndex copies the solid's surface once and bins its triangles by L* range and by hue
 * modulo 180 degrees, so each cut visits only one bin's triangles, plus those at the axis for hue
 * cuts. Each cut runs a fresh Cutter through four steps in order. It turns each straddling
 * triangle into a weighted, oriented segment, splits segments where they cross, finds the winding
 * number on both sides of each run of pieces, and chains the pieces that have inside on one side
 * only into loops. Points are merged by exact bit pattern, so pieces from neighbouring triangles
 * join without tolerances. Running out of memory gives an empty index or an empty section.
 */
#include "gamut/GamutSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>
#include <numeric>
#include <unordered_map>

#include "gamut/Vector3.h"

namespace quillon {

// The solid's surface in double precision, with two CSR tables (start offsets, then item lists)
// that narrow each cut to the triangles a plane can meet; the constructor builds it once and
// Lightness and Hue only read it.
struct SectionIndex::Index {
    std::vector<Vec3d> vertices; // (a*, L*, b*)
    std::vector<std::array<std::uint32_t, 3>> triangles; // facing outwards
    std::vector<std::int32_t> weights;                    // positive

    // Triangles whose L* range meets each lightness bin.
    double lightLo = 0.0, lightHi = 0.0, lightStep = 1.0;
    // lightBins equal bins span lightLo ... lightHi; the triangles of bin k are
    // lightList[lightStart[k]] up to, not including, lightList[lightStart[k + 1]].
    int lightBins = 0;
    std::vector<std::uint32_t> lightStart, lightList;
    // Triangles whose hue range, taken modulo 180 degrees, meets each hue bin: the plane at
    // hue h holds h + 180 too.
    int hueBins = 0;
    // hueBins bins of pi / hueBins radians over [0, pi); a triangle is listed in each bin that its
    // angular span, widened by one bin on each side, touches.
    std::vector<std::uint32_t> hueStart, hueList;
    // Triangles the neutral axis meets (or nearly): a plane at any hue may cut them.
    std::vector<std::uint32_t> axis;
};

namespace {

constexpr double kPi = std::numbers::pi;

// A CSR table from (bin, item) pairs given twice by `each`: once to count, once to fill.
template <typename Each>
void FillBins(int bins, std::vector<std::uint32_t>& start, std::vector<std::uint32_t>& list, Each each)
{
    // Counts go one slot ahead, so the prefix sum leaves start[k] as the first index of bin k and
    // start.back() as the total. Example: pairs (0, a), (2, b), (0, c) over 3 bins count to 0, 2,
    // 0, 1, sum to 0, 2, 2, 3, and fill list as a, c, b.
    start.assign(std::size_t(bins) + 1, 0);
    each([&](int bin, std::uint32_t) { ++start[std::size_t(bin) + 1]; });
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    list.resize(start.back());
    // fill is each bin's next free slot; the second pass must yield the same pairs as the first,
    // or slots overrun or stay unset.
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    each([&](int bin, std::uint32_t item) { list[fill[std::size_t(bin)]++] = item; });
}

// A modulo that is never negative: i = -1 with n = 720 gives 719, so bins of negative angles land
// on their partners half a turn on.
int WrapBin(int i, int n) { return ((i % n) + n) % n; }

double WrapPi(double x) // into (-pi, pi]
{
    // Used on differences of two atan2 results, which lie within one turn of each other, so each
    // loop runs at most once.
    while (x > kPi)
        x -= 2.0 * kPi;
    while (x <= -kPi)
        x += 2.0 * kPi;
    return x;
}

struct PlanePoint {
    double s, u, v; // signed distance from the plane, section coordinates
};

// A directed piece of the section between two point ids; sigma is the summed weight of the
// triangles that gave it, kept positive by flipping the direction.
struct Segment {
    std::uint32_t from, to;
    std::int32_t sigma;
};

// The exact bit patterns of a point's coordinates, so only points computed identically are merged.
struct PointKey {
    std::uint64_t u, v;
    bool operator==(const PointKey&) const = default;
};

struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const
    {
        std::uint64_t h = k.u * 0x9E3779B97F4A7C15ull;
        h ^= (k.v + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
        return std::size_t(h ^ (h >> 31));
    }
};

std::uint64_t Bits(double x)
{
    x += 0.0; // -0 and +0 are one point
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

struct EdgeKeyHash {
    std::size_t operator()(std::uint64_t k) const { return std::size_t((k * 0x9E3779B97F4A7C15ull) >> 7); }
};

// Strictly opposite signs only: a zero on either side is no proper crossing, and the touching
// cases in SplitCrossings handle it.
bool Opposite(double x, double y) { return (x > 0.0 && y < 0.0) || (x < 0.0 && y > 0.0); }

// Twice the signed area of triangle a, b, c: positive when c lies left of the line from a to b,
// zero when the three are collinear.
double Orient(const SectionPoint& a, const SectionPoint& b, const SectionPoint& c)
{
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// The section from the triangles the plane may cut. `at` gives a vertex's PlanePoint.
class Cutter {
public:
    // The steps depend on this order: splitting needs all segments, classifying needs pieces that
    // meet only at their ends, and Outline reads the verdicts. A plane that no triangle straddles
    // gives an empty section.
    template <typename At, typename Candidates>
    GamutSection Run(const SectionIndex::Index& index, At at, Candidates candidates)
    {
        CollectSegments(index, at, candidates);
        if (m_segments.empty())
            return {};
        SplitCrossings();
        ClassifyRuns();
        return Outline();
    }

private:
    // Ids are handed out in order of first appearance; the stored coordinates get + 0.0 so that a
    // -0 is kept as +0, as its key already treats it.
    std::uint32_t PointId(double u, double v)
    {
        const PointKey key{Bits(u), Bits(v)};
        const auto [it, added] = m_ids.try_emplace(key, std::uint32_t(m_points.size()));
        if (added)
            m_points.push_back({u + 0.0, v + 0.0});
        return it->second;
    }

    // The plane's point on the edge from a vertex below to one above, computed from the
    // lower one whichever triangle asks, so that neighbours share it bit for bit.
    std::uint32_t EdgePoint(const PlanePoint& below, const PlanePoint& above)
    {
        // below.s is negative and above.s at least 0, so the divisor is negative and never zero,
        // and t lies in (0, 1]: below.s = -1 and above.s = 3 give t = 0.25.
        const double t = below.s / (below.s - above.s);
        return PointId(below.u + t * (above.u - below.u), below.v + t * (above.v - below.v));
    }

    template <typename At, typename Candidates>
    void CollectSegments(const SectionIndex::Index& index, At at, Candidates candidates)
    {
        // Coinciding segments are one, their weights summed (opposite ones cancel).
        std::unordered_map<std::uint64_t, std::int32_t, EdgeKeyHash> merged;
        candidates([&](std::uint32_t tri) {
            const auto& t = index.triangles[tri];
            const PlanePoint p[3] = {at(index.vertices[t[0]]), at(index.vertices[t[1]]), at(index.vertices[t[2]])};
            // A vertex exactly on the plane counts as above, so each triangle is either skipped or
            // has exactly one climbing and one falling edge.
            const bool above[3] = {p[0].s >= 0.0, p[1].s >= 0.0, p[2].s >= 0.0};
            if (above[0] == above[1] && above[1] == above[2])
                return;
            // Going round the triangle (counter-clockwise seen from outside), the segment runs
            // from where the edge climbs through the plane to where it comes back down: with
            // the plane's u x v pointing below it, the inside lies on the segment's left.
            std::uint32_t up = 0, down = 0;
            for (int k = 0; k < 3; ++k) {
                const int n = (k + 1) % 3;
                if (!above[k] && above[n])
                    up = EdgePoint(p[k], p[n]);
                else if (above[k] && !above[n])
                    down = EdgePoint(p[n], p[k]);
            }
            // Equal ends mean a zero-length segment: with one vertex at s = 0 and the other two
            // below, both edges meet the plane at that vertex (t = 1 on each).
            if (up == down)
                return;
            const std::int32_t w = index.weights[tri];
            // The key holds the smaller id in its high half and the direction in the weight's
            // sign, so a segment that two triangles give in opposite directions cancels out.
            if (up < down)
                merged[(std::uint64_t(up) << 32) | down] += w;
            else
                merged[(std::uint64_t(down) << 32) | up] -= w;
        });
        m_segments.reserve(merged.size());
        for (const auto& [key, sigma] : merged) {
            const auto lo = std::uint32_t(key >> 32), hi = std::uint32_t(key & 0xFFFFFFFFu);
            // Zero sums are dropped; a negative sum becomes the reversed segment with a positive
            // weight.
            if (sigma > 0)
                m_segments.push_back({lo, hi, sigma});
            else if (sigma < 0)
                m_segments.push_back({hi, lo, -sigma});
        }
        // The map's order is not the triangles': sort for results that do not depend on it.
        std::sort(m_segments.begin(), m_segments.end(), [](const Segment& a, const Segment& b) {
            return a.from < b.from || (a.from == b.from && a.to < b.to);
        });
    }

    // Segments of different surfaces of a union cross; each is cut where it does.
    void SplitCrossings()
    {
        // The bounding box and total length of all segments size a uniform grid for finding the
        // pairs that cross.
        double uLo = HUGE_VAL, uHi = -HUGE_VAL, vLo = HUGE_VAL, vHi = -HUGE_VAL, length = 0.0;
        for (const Segment& s : m_segments) {
            const SectionPoint &a = m_points[s.from], &b = m_points[s.to];
            uLo = std::min({uLo, a.u, b.u});
            uHi = std::max({uHi, a.u, b.u});
            vLo = std::min({vLo, a.v, b.v});
            vHi = std::max({vHi, a.v, b.v});
            length += std::hypot(b.u - a.u, b.v - a.v);
        }
        const double extent = std::max(uHi - uLo, vHi - vLo);
        // A cell spans twice the mean segment length, but at least 1/2048 of the larger side and
        // at least 1e-9, which bounds the grid and keeps the divisor from zero. Example: 100
        // segments of total length 50 in a box 80 wide give cells of max(1, 0.039, 1e-9) = 1.
        const double cell = std::max({2.0 * length / double(m_segments.size()), extent / 2048.0, 1e-9});
        const auto cellsU = std::uint64_t((uHi - uLo) / cell) + 1;
        const auto cellOf = [&](double x, double lo) { return std::uint64_t(std::max(0.0, (x - lo) / cell)); };

        struct Entry {
            std::uint64_t cell;
            std::uint32_t segment;
        };
        std::vector<Entry> entries;
        entries.reserve(m_segments.size() * 3);
        // Each segment is entered in every cell its bounding box covers, so any two segments that
        // meet share at least one cell.
        for (std::uint32_t i = 0; i < m_segments.size(); ++i) {
            const SectionPoint &a = m_points[m_segments[i].from], &b = m_points[m_segments[i].to];
            const std::uint64_t u0 = cellOf(std::min(a.u, b.u), uLo), u1 = cellOf(std::max(a.u, b.u), uLo);
            const std::uint64_t v0 = cellOf(std::min(a.v, b.v), vLo), v1 = cellOf(std::max(a.v, b.v), vLo);
            for (std::uint64_t cv = v0; cv <= v1; ++cv)
                for (std::uint64_t cu = u0; cu <= u1; ++cu)
                    entries.push_back({cv * cellsU + cu, i});
        }
        // Sorting by cell brings each cell's segments together, and within a cell they are then
        // tested all against all.
        std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
            return x.cell < y.cell || (x.cell == y.cell && x.segment < y.segment);
        });

        struct Split {
            std::uint32_t segment;
            double t;
            std::uint32_t point;
        };
        std::vector<Split> splits;
        for (std::size_t first = 0; first < entries.size();) {
            std::size_t last = first;
            while (last < entries.size() && entries[last].cell == entries[first].cell)
                ++last;
            for (std::size_t i = first; i < last; ++i)
                for (std::size_t j = i + 1; j < last; ++j) {
                    const Segment &p = m_segments[entries[i].segment], &q = m_segments[entries[j].segment];
                    // Segments that share an end point already meet there and need no cut.
                    if (p.from == q.from || p.from == q.to || p.to == q.from || p.to == q.to)
                        continue;
                    const SectionPoint &a = m_points[p.from], &b = m_points[p.to];
                    const SectionPoint &c = m_points[q.from], &d = m_points[q.to];
                    const double o1 = Orient(a, b, c), o2 = Orient(a, b, d);
                    const double o3 = Orient(c, d, a), o4 = Orient(c, d, b);
                    const std::uint64_t cell = entries[first].cell;
                    const auto here = [&](const SectionPoint& x) {
                        return cellOf(x.v, vLo) * cellsU + cellOf(x.u, uLo) == cell;
                    };
                    // A proper crossing: each segment's ends lie strictly on opposite sides of the
                    // other. tp and tq, the fractions along p and q where they meet, come from the
                    // ratios of the orientation values.
                    if (Opposite(o1, o2) && Opposite(o3, o4)) {
                        const double tp = o3 / (o3 - o4), tq = o1 / (o1 - o2);
                        const SectionPoint x{a.u + tp * (b.u - a.u), a.v + tp * (b.v - a.v)};
                        // Found once: in the cell that holds the crossing.
                        if (!here(x))
                            continue;
                        // Both segments are cut at one shared point id, whose position is taken
                        // from p's fraction.
                        const std::uint32_t point = PointId(x.u, x.v);
                        splits.push_back({entries[i].segment, tp, point});
                        splits.push_back({entries[j].segment, tq, point});
                        continue;
                    }
                    // An end of one lying on the other (a crossing through a corner, a
                    // T, segments along one line): the other is cut there.
                    const auto cutAt = [&](std::uint32_t segment, const SectionPoint& s0, const SectionPoint& s1,
                                           std::uint32_t point) {
                        const SectionPoint& x = m_points[point];
                        const double du = s1.u - s0.u, dv = s1.v - s0.v;
                        // t is the point's projection onto the segment's line; only interior
                        // points (0 < t < 1) cut it, so a collinear end lying beyond the segment
                        // does nothing.
                        const double t = ((x.u - s0.u) * du + (x.v - s0.v) * dv) / (du * du + dv * dv);
                        if (t > 0.0 && t < 1.0 && here(x))
                            splits.push_back({segment, t, point});
                    };
                    // A zero orientation, tested by exact equality, means that end of q lies on
                    // the line through p.
                    if (o1 == 0.0)
                        cutAt(entries[i].segment, a, b, q.from);
                    if (o2 == 0.0)
                        cutAt(entries[i].segment, a, b, q.to);
                    if (o3 == 0.0)
                        cutAt(entries[j].segment, c, d, p.from);
                    if (o4 == 0.0)
                        cutAt(entries[j].segment, c, d, p.to);
                }
            first = last;
        }

        // With no crossing and no touching, the segments are already the pieces.
        if (splits.empty()) {
            m_pieces = m_segments;
            return;
        }
        // Sorting by segment, then by t, lets each segment be cut from its start to its end in one
        // pass.
        std::sort(splits.begin(), splits.end(), [](const Split& x, const Split& y) {
            return x.segment < y.segment || (x.segment == y.segment && x.t < y.t);
        });
        m_pieces.reserve(m_segments.size() + splits.size());
        std::size_t k = 0;
        for (std::uint32_t i = 0; i < m_segments.size(); ++i) {
            const Segment& s = m_segments[i];
            std::uint32_t from = s.from;
            // The cursor k is shared across segments, as both lists run in segment order; a split
            // at the current start is skipped so that no zero-length piece arises.
            for (; k < splits.size() && splits[k].segment == i; ++k)
                if (splits[k].point != from) {
                    m_pieces.push_back({from, splits[k].point, s.sigma});
                    from = splits[k].point;
                }
            if (from != s.to)
                m_pieces.push_back({from, s.to, s.sigma});
        }
        // Pieces along one line now share their ends: coinciding ones are one.
        std::unordered_map<std::uint64_t, std::int32_t, EdgeKeyHash> merged;
        // The same key and sign scheme as CollectSegments, now over pieces whose ends are shared.
        for (const Segment& p : m_pieces) {
            if (p.from < p.to)
                merged[(std::uint64_t(p.from) << 32) | p.to] += p.sigma;
            else
                merged[(std::uint64_t(p.to) << 32) | p.from] -= p.sigma;
        }
        // Equal sizes mean no two pieces share a key, so nothing merged and the already sorted
        // pieces stand.
        if (merged.size() == m_pieces.size())
            return;
        m_pieces.clear();
        for (const auto& [key, sigma] : merged) {
            const auto lo = std::uint32_t(key >> 32), hi = std::uint32_t(key & 0xFFFFFFFFu);
            if (sigma > 0)
                m_pieces.push_back({lo, hi, sigma});
            else if (sigma < 0)
                m_pieces.push_back({hi, lo, -sigma});
        }
        std::sort(m_pieces.begin(), m_pieces.end(), [](const Segment& a, const Segment& b) {
            return a.from < b.from || (a.from == b.from && a.to < b.to);
        });
    }

    // The winding number beside each run of pieces between crossings: one ray per run.
    void ClassifyRuns()
    {
        const std::size_t n = m_pieces.size();
        // Runs: pieces joined at points where exactly two meet.
        std::vector<std::uint32_t> degree(m_points.size(), 0), first(m_points.size(), UINT32_MAX);
        for (const Segment& p : m_pieces)
            ++degree[p.from], ++degree[p.to];
        std::vector<std::uint32_t> parent(n);
        std::iota(parent.begin(), parent.end(), 0u);
        // Union-find with path halving; each run's set root is the one that is later classified.
        const auto find = [&](std::uint32_t x) {
            while (parent[x] != x)
                x = parent[x] = parent[parent[x]];
            return x;
        };
        for (std::uint32_t i = 0; i < n; ++i)
            for (std::uint32_t point : {m_pieces[i].from, m_pieces[i].to}) {
                if (degree[point] != 2)
                    continue;
                // The first piece reaching a degree-2 point is noted there, and the second piece
                // is joined to its set.
                if (first[point] == UINT32_MAX)
                    first[point] = i;
                else
                    parent[find(i)] = find(first[point]);
            }

        // Rows of pieces by v, for the horizontal rays.
        double vLo = HUGE_VAL, vHi = -HUGE_VAL;
        for (const SectionPoint& p : m_points)
            vLo = std::min(vLo, p.v), vHi = std::max(vHi, p.v);
        // Between 1 and 4096 rows (n / 4) of equal height in v. Each piece is listed in every row
        // its v range covers, so WindingRight finds every piece a horizontal ray at v0 can cross;
        // the 1e-12 floor keeps the step nonzero when all points share one v.
        const int rows = int(std::clamp<std::size_t>(n / 4, 1, 4096));
        const double rowStep = std::max((vHi - vLo) / rows, 1e-12);
        const auto rowOf = [&](double v) { return std::clamp(int((v - vLo) / rowStep), 0, rows - 1); };
        FillBins(rows, m_rowStart, m_rowList, [&](auto add) {
            for (std::uint32_t i = 0; i < n; ++i) {
                const double a = m_points[m_pieces[i].from].v, b = m_points[m_pieces[i].to].v;
                for (int r = rowOf(std::min(a, b)); r <= rowOf(std::max(a, b)); ++r)
                    add(r, i);
            }
        });

        // The steepest piece of each run carries its ray (horizontal ones take a vertical ray).
        std::vector<std::uint32_t> representative(n, UINT32_MAX);
        const auto steepness = [&](std::uint32_t i) {
            const SectionPoint &a = m_points[m_pieces[i].from], &b = m_points[m_pieces[i].to];
            return std::fabs(b.v - a.v);
        };
        // A run without a sloping piece keeps its first piece, as steepness 0 never strictly beats
        // it.
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t& r = representative[find(i)];
            if (r == UINT32_MAX || steepness(i) > steepness(r))
                r = i;
        }
        std::vector<std::int8_t> runKeep(n, 0);
        for (std::uint32_t root = 0; root < n; ++root) {
            if (parent[root] != root)
                continue;
            const std::uint32_t rep = representative[root];
            const Segment& s = m_pieces[rep];
            const SectionPoint &a = m_points[s.from], &b = m_points[s.to];
            // The ray starts at the representative's midpoint and skips the representative, so
            // beyond is the winding number of the region just across it on the +u (or +v) side.
            const double u0 = 0.5 * (a.u + b.u), v0 = 0.5 * (a.v + b.v);
            int left, right;
            if (b.v != a.v) {
                const int beyond = WindingRight(u0, v0, rep, rowOf(v0));
                // For a piece going towards +v, +u lies on its right, and crossing leftwards over
                // it adds its sigma. Example: beyond 0 and sigma 1 give left 1 and right 0, kept
                // as +1.
                left = b.v > a.v ? beyond + s.sigma : beyond;
                right = b.v > a.v ? beyond : beyond - s.sigma;
            } else {
                const int beyond = WindingAbove(u0, v0, rep);
                // For a horizontal piece going towards +u, +v lies on its left, so left = beyond
                // and the side below differs by sigma.
                left = b.u > a.u ? beyond : beyond + s.sigma;
                right = b.u > a.u ? beyond - s.sigma : beyond;
            }
            // +1: on the outline as it runs; -1: on it the other way round; 0: inside or
            // outside on both sides.
            runKeep[root] = (left > 0) == (right > 0) ? 0 : (left > 0 ? 1 : -1);
        }
        // Every piece of a run takes the run's verdict, as no crossing lies inside a run.
        m_keep.resize(n);
        for (std::uint32_t i = 0; i < n; ++i)
            m_keep[i] = runKeep[find(i)];
    }

    // Winding number at (u0, v0) from the pieces the ray towards +u crosses (half-open in v).
    int WindingRight(double u0, double v0, std::uint32_t skip, int row) const
    {
        // Only the row of v0 is scanned. A piece counts when v0 lies in its half-open v range, and
        // it adds sigma when it runs towards +v, so counter-clockwise loops wind positively.
        int w = 0;
        for (std::uint32_t k = m_rowStart[std::size_t(row)]; k < m_rowStart[std::size_t(row) + 1]; ++k) {
            const std::uint32_t i = m_rowList[k];
            if (i == skip)
                continue;
            const Segment& s = m_pieces[i];
            const SectionPoint &a = m_points[s.from], &b = m_points[s.to];
            if ((a.v > v0) == (b.v > v0))
                continue;
            const double u = a.u + (v0 - a.v) * (b.u - a.u) / (b.v - a.v);
            if (u > u0)
                w += b.v > a.v ? s.sigma : -s.sigma;
        }
        return w;
    }

    // The same along the ray towards +v, for a horizontal piece.
    int WindingAbove(double u0, double v0, std::uint32_t skip) const
    {
        // Every piece is scanned, as there are no column bins; a piece running towards -u that
        // crosses above adds sigma, the same sign as WindingRight for counter-clockwise loops.
        int w = 0;
        for (std::uint32_t i = 0; i < m_pieces.size(); ++i) {
            if (i == skip)
                continue;
            const Segment& s = m_pieces[i];
            const SectionPoint &a = m_points[s.from], &b = m_points[s.to];
            if ((a.u > u0) == (b.u > u0))
                continue;
            const double v = a.v + (u0 - a.u) * (b.v - a.v) / (b.u - a.u);
            if (v > v0)
                w += b.u < a.u ? s.sigma : -s.sigma;
        }
        return w;
    }

    GamutSection Outline()
    {
        GamutSection section;
        std::vector<Segment> kept;
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            if (m_keep[i] == 0)
                continue;
            Segment s = m_pieces[i];
            if (m_keep[i] < 0)
                std::swap(s.from, s.to);
            const SectionPoint &a = m_points[s.from], &b = m_points[s.to];
            // Shoelace sum over the kept pieces, each now directed with the inside on its left, so
            // the area is positive and does not depend on how the pieces chain into loops.
            section.area += a.u * b.v - b.u * a.v;
            kept.push_back(s);
        }
        section.area *= 0.5;
        // Loops: follow each outline piece to one that starts where it ends.
        std::vector<std::uint32_t> start(m_points.size() + 1, 0), next;
        for (const Segment& s : kept)
            ++start[s.from + 1];
        for (std::size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        std::vector<std::uint32_t> outgoing(kept.size());
        {
            std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
            for (std::uint32_t i = 0; i < kept.size(); ++i)
                outgoing[fill[kept[i].from]++] = i;
        }
        next.assign(start.begin(), start.end() - 1); // the first unused outgoing piece of a point
        std::vector<char> used(kept.size(), 0);
        // Each unused piece starts a loop that follows, from each end point, the first outgoing
        // piece not yet used; where several pieces leave one point, the lowest index goes first.
        for (std::uint32_t i = 0; i < kept.size(); ++i) {
            if (used[i])
                continue;
            std::vector<SectionPoint> loop;
            std::uint32_t piece = i;
            const std::uint32_t origin = kept[i].from;
            for (;;) {
                used[piece] = 1;
                // A closed loop stores each point once, with the closing edge implied; the walk
                // stops on coming back to the origin point.
                loop.push_back(m_points[kept[piece].from]);
                const std::uint32_t at = kept[piece].to;
                if (at == origin)
                    break;
                while (next[at] < start[at + 1] && used[outgoing[next[at]]])
                    ++next[at];
                if (next[at] == start[at + 1]) { // an open chain: end it here
                    loop.push_back(m_points[at]);
                    break;
                }
                piece = outgoing[next[at]];
            }
            section.loops.push_back(std::move(loop));
        }
        return section;
    }

    std::vector<SectionPoint> m_points;
    std::unordered_map<PointKey, std::uint32_t, PointKeyHash> m_ids;
    std::vector<Segment> m_segments, m_pieces;
    std::vector<std::uint32_t> m_rowStart, m_rowList;
    std::vector<std::int8_t> m_keep;
};

} // namespace

// With no surface or no triangle, m_index stays empty and every cut returns an empty section.
SectionIndex::SectionIndex(const GamutSolid& solid)
{
    const TriangleSurface* surface = solid.Surface();
    if (!surface || surface->triangles.empty())
        return;
    try {
        auto index = std::make_shared<Index>();
        index->vertices.reserve(surface->vertices.size());
        for (const auto& v : surface->vertices)
            index->vertices.push_back({v[0], v[1], v[2]});
        const std::size_t count = surface->triangles.size();
        index->triangles.reserve(count);
        index->weights.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& t = surface->triangles[i];
            index->triangles.push_back({std::uint32_t(t[0]), std::uint32_t(t[1]), std::uint32_t(t[2])});
            // Each triangle keeps the surface's weight, which the cutter sums on coinciding
            // segments.
            index->weights.push_back(surface->WeightOf(i));
        }
        const auto& vx = index->vertices;
        const auto& tris = index->triangles;

        // Lightness bins over the solid's L* range.
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const auto& v : vx)
            lo = std::min(lo, v[1]), hi = std::max(hi, v[1]);
        index->lightLo = lo;
        index->lightHi = hi;
        // count / 8 bins, from 16 to 4096: 1000 triangles give 125 bins. A flat solid (hi == lo)
        // gets step 1, but Lightness then rejects every L as outside (lo, hi].
        index->lightBins = int(std::clamp<std::size_t>(count / 8, 16, 4096));
        index->lightStep = hi > lo ? (hi - lo) / index->lightBins : 1.0;
        const auto lightBin = [&](double L) {
            return std::clamp(int((L - lo) / index->lightStep), 0, index->lightBins - 1);
        };
        FillBins(index->lightBins, index->lightStart, index->lightList, [&](auto add) {
            for (std::uint32_t i = 0; i < count; ++i) {
                const auto& t = tris[i];
                const double a = vx[t[0]][1], b = vx[t[1]][1], c = vx[t[2]][1];
                // Each triangle is listed in every bin from its lowest vertex's bin to its highest
                // vertex's bin.
                for (int bin = lightBin(std::min({a, b, c})); bin <= lightBin(std::max({a, b, c})); ++bin)
                    add(bin, i);
            }
        });

        // Hue bins over half a turn; a bin of margin on each side keeps rounding out of it.
        index->hueBins = 720;
        // 720 bins over pi make each bin a quarter of a degree.
        const double hueStep = kPi / index->hueBins;
        std::vector<std::array<int, 2>> hueRange(count, {0, -1}); // first bin, bins; -1: on the axis
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto& t = tris[i];
            bool onAxis = false;
            double angle[3];
            for (int k = 0; k < 3; ++k) {
                const Vec3d& v = vx[t[k]];
                // A vertex on the neutral axis has no hue, so a plane of any hue may cut its
                // triangle, which goes to the axis list.
                onAxis = onAxis || (v[0] == 0.0 && v[2] == 0.0);
                angle[k] = std::atan2(v[2], v[0]);
            }
            if (onAxis)
                continue;
            // Angles taken relative to vertex 0 and wrapped into (-pi, pi] give the triangle's
            // angular span [from, to] with no jump where atan2 wraps, on the negative a* axis.
            const double d1 = WrapPi(angle[1] - angle[0]), d2 = WrapPi(angle[2] - angle[0]);
            const double from = std::min({0.0, d1, d2}), to = std::max({0.0, d1, d2});
            if (to - from >= kPi - 1e-6)
                continue; // the triangle holds the axis: every plane through it
            // Bins may fall below 0 or past 720 here; WrapBin later folds them modulo 720, which
            // also puts a hue and the hue half a turn on in one bin. Example: an angle of -pi/2
            // falls in bin -360, which wraps to 360, the bin of +pi/2.
            const int first = int(std::floor((angle[0] + from) / hueStep)) - 1;
            const int last = int(std::floor((angle[0] + to) / hueStep)) + 1;
            // At most 720 bins, so no triangle is listed twice in one bin.
            hueRange[i] = {first, std::min(last - first + 1, index->hueBins)};
        }
        // Triangles skipped above still hold -1 as their bin count; they form the axis list and
        // never enter the hue table.
        for (std::uint32_t i = 0; i < count; ++i)
            if (hueRange[i][1] < 0)
                index->axis.push_back(i);
        FillBins(index->hueBins, index->hueStart, index->hueList, [&](auto add) {
            for (std::uint32_t i = 0; i < count; ++i)
                for (int k = 0; k < hueRange[i][1]; ++k)
                    add(WrapBin(hueRange[i][0] + k, index->hueBins), i);
        });
        m_index = std::move(index);
    } catch (const std::bad_alloc&) {
        // On running out of memory the index is left empty.
        m_index.reset();
    }
}

GamutSection SectionIndex::Lightness(double L) const
{
    // Only L in (lightLo, lightHi] is cut; at or below the lowest vertex, above the top, or not
    // finite, the section is empty.
    if (!m_index || !std::isfinite(L) || L <= m_index->lightLo || L > m_index->lightHi)
        return {};
    const Index& index = *m_index;
    // The same binning as the constructor's, so this bin holds every triangle whose L* range
    // covers L.
    const int bin = std::clamp(int((L - index.lightLo) / index.lightStep), 0, index.lightBins - 1);
    try {
        Cutter cutter;
        // s = L* - L with (u, v) = (a*, b*); in (a*, L*, b*) order, a* x b* points down L*, as the
        // orientation in CollectSegments wants.
        return cutter.Run(
            index, [L](const Vec3d& x) { return PlanePoint{x[1] - L, x[0], x[2]}; },
            [&](auto visit) {
                for (std::uint32_t k = index.lightStart[std::size_t(bin)]; k < index.lightStart[std::size_t(bin) + 1];
                     ++k)
                    visit(index.lightList[k]);
            });
    } catch (const std::bad_alloc&) {
        return {};
    }
}

GamutSection SectionIndex::Hue(double degrees) const
{
    if (!m_index || !std::isfinite(degrees))
        return {};
    const Index& index = *m_index;
    // half is the hue modulo 180 degrees, in [0, pi): 200 and 20 degrees both fall in bin 80,
    // since the plane through the axis holds both hues, and the section at 200 degrees is the one
    // at 20 mirrored in u.
    const double h = degrees * kPi / 180.0;
    const double sh = std::sin(h), ch = std::cos(h);
    double half = std::fmod(h, kPi);
    if (half < 0.0)
        half += kPi;
    // The clamp keeps a rounded quotient within the table.
    const int bin = std::clamp(int(half / (kPi / index.hueBins)), 0, index.hueBins - 1);
    try {
        Cutter cutter;
        // s = a sin h - b cos h: with u = (cos h, sin h) in (a*, b*) and v = L*, u x v points
        // to -s, as the segments' orientation wants.
        return cutter.Run(
            index,
            [sh, ch](const Vec3d& x) { return PlanePoint{x[0] * sh - x[2] * ch, x[0] * ch + x[2] * sh, x[1]}; },
            [&](auto visit) {
                for (std::uint32_t k = index.hueStart[std::size_t(bin)]; k < index.hueStart[std::size_t(bin) + 1]; ++k)
                    visit(index.hueList[k]);
                // Triangles at the axis may meet a plane of any hue, so every hue cut visits them;
                // they are in no hue bin, so none is visited twice.
                for (std::uint32_t tri : index.axis)
                    visit(tri);
            });
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Winding number by a ray towards +u, half-open in v, over every loop's edges, including the edge
// from its last point back to its first; a point counts as inside when the count is positive, so
// counter-clockwise loops enclose it.
bool SectionContains(const GamutSection& section, const SectionPoint& point)
{
    int winding = 0;
    for (const auto& loop : section.loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const SectionPoint& a = loop[i];
            const SectionPoint& b = loop[(i + 1) % loop.size()];
            if ((a.v > point.v) == (b.v > point.v))
                continue;
            const double u = a.u + (point.v - a.v) * (b.u - a.u) / (b.v - a.v);
            if (u > point.u)
                winding += b.v > a.v ? 1 : -1;
        }
    return winding > 0;
}

} // namespace quillon

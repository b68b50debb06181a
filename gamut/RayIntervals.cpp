/*
 * Traces the fixed rays through a solid's crossing triangles and stores, for each ray, the runs of
 * distance that lie inside it, along with the volume those runs enclose. Trace gathers every
 * ray–triangle hit from each triangle's direction box, buckets the hits by ray with a counting
 * sort, orders each bucket by distance, then walks it from the far end, adding up the winding
 * number. SharedVolume intersects two such run sets ray by ray with a two-pointer merge. Both
 * volumes use the ray integral of r squared, summed as differences of cubes.
 */
#include "gamut/RayIntervals.h"

#include <algorithm>

namespace quillon {
namespace {

// One crossing: the ray's index, the triangle's sigma that is added to the winding number when the
// crossing is passed inwards, and its distance t.
struct Record {
    std::uint32_t ray;
    std::int32_t sigma;
    double t;
};

} // namespace

void RayIntervals::Trace(const std::vector<CrossingTriangle>& triangles, const std::vector<DirectionBox>& boxes)
{
    const std::vector<Vec3d>& rays = RayDirections();
    std::vector<Record> records;
    // Room for about one and a quarter crossings per ray; push_back grows the vector beyond that.
    records.reserve(rays.size() + rays.size() / 4);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const CrossingTriangle& tri = triangles[i];
        ForCells(kRays, boxes[i], true, [&](int band, int sector) {
            // Rays are numbered band-major: band * sectors + sector.
            const std::uint32_t ray = std::uint32_t(band) * kRays.sectors + std::uint32_t(sector);
            double t;
            if (Meets(tri, rays[ray], t))
                records.push_back({ray, tri.sigma, t});
        });
    }
    // Counting sort by ray, then each ray's few crossings by distance.
    std::vector<std::uint32_t> start(rays.size() + 1, 0);
    for (const Record& r : records)
        ++start[r.ray + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<Record> sorted(records.size());
    {
        // fill is each ray's next free slot, so records keep their trace order within a ray.
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (const Record& r : records)
            sorted[fill[r.ray]++] = r;
    }
    rayStart.assign(rays.size() + 1, 0);
    intervals.clear();
    intervals.reserve(rays.size());
    std::vector<Interval> reversed;
    double sum = 0.0;
    for (std::size_t ray = 0; ray < rays.size(); ++ray) {
        const auto first = sorted.begin() + start[ray], last = sorted.begin() + start[ray + 1];
        std::sort(first, last, [](const Record& x, const Record& y) {
            // Equal distances are ordered by sigma, so the order of the walk does not depend on
            // trace order.
            return x.t < y.t || (x.t == y.t && x.sigma < y.sigma);
        });
        reversed.clear();
        int winding = 0;
        bool inside = false;
        double outer = 0.0;
        // Walks from the farthest crossing inwards, starting outside everything with winding 0.
        // Example: sigma +1 at t 3, then sigma -1 at t 1: at 3 the winding becomes 1 and outer is
        // 3; at 1 it drops to 0 and the run {1, 3} is recorded.
        for (auto it = last; it != first;) {
            --it;
            winding += it->sigma;
            const bool nowInside = winding > 0;
            if (nowInside && !inside)
                outer = it->t;
            else if (!nowInside && inside)
                reversed.push_back({it->t, outer});
            inside = nowInside;
        }
        // Still inside after the innermost crossing: the run reaches the centre, so it starts at
        // 0.
        if (inside)
            reversed.push_back({0.0, outer});
        // Runs were found far to near; reading them backwards stores them innermost first.
        for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
            intervals.push_back(*it);
            sum += it->to * it->to * it->to - it->from * it->from * it->from;
        }
        rayStart[ray + 1] = static_cast<std::uint32_t>(intervals.size());
    }
    // Each ray's share of the full sphere is 2 * kTwoPi / rays, and the integral of r² dr along a
    // run is (to³ - from³) / 3.
    volume = sum * (2.0 * kTwoPi / double(rays.size())) / 3.0;
}

double SharedVolume(const RayIntervals& p, const RayIntervals& q)
{
    // Both sets must come from the same fixed rays: the ray count and the loop bound are read from
    // p alone.
    const std::size_t rays = p.rayStart.size() - 1;
    double sum = 0.0;
    for (std::size_t ray = 0; ray < rays; ++ray) {
        std::uint32_t i = p.rayStart[ray], j = q.rayStart[ray];
        const std::uint32_t iEnd = p.rayStart[ray + 1], jEnd = q.rayStart[ray + 1];
        while (i < iEnd && j < jEnd) {
            const RayIntervals::Interval& x = p.intervals[i];
            const RayIntervals::Interval& y = q.intervals[j];
            // The runs within one ray are sorted and disjoint, so overlapping the current pair and
            // advancing whichever ends first finds every overlap exactly once.
            const double from = std::max(x.from, y.from), to = std::min(x.to, y.to);
            if (to > from)
                sum += to * to * to - from * from * from;
            // Ties advance the same side whichever solid comes first: the sum stays symmetric.
            if (x.to < y.to || (x.to == y.to && x.from <= y.from))
                ++i;
            else
                ++j;
        }
    }
    // The same scaling as the volume in Trace, so SharedVolume(p, p) equals p.volume.
    return sum * (2.0 * kTwoPi / double(rays)) / 3.0;
}


} // namespace quillon

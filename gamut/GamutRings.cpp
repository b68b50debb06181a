#include "gamut/GamutRings.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gamut/SolidData.h"

namespace quillon {
namespace {

// The cube-sum of the runs of one ray below L* = centre + rise: the part of each run [from,
// to] where centre + t z < level.
double BelowLevel(double from, double to, double z, double rise)
{
    if (z > 0.0)
        to = std::min(to, rise / z);
    else if (z < 0.0)
        from = std::max(from, rise / z);
    else if (rise <= 0.0)
        return 0.0;
    return to > from ? to * to * to - from * from * from : 0.0;
}

// Calls run(ray, from, to) for every run of `p` inside `q` too (q null: every run of p), in
// ray order and, within a ray, outwards: the order RayIntervals sums in.
template <typename Run> void ForRuns(const RayIntervals& p, const RayIntervals* q, Run run)
{
    const std::size_t rays = p.rayStart.size() - 1;
    for (std::size_t ray = 0; ray < rays; ++ray) {
        std::uint32_t i = p.rayStart[ray];
        const std::uint32_t iEnd = p.rayStart[ray + 1];
        if (!q) {
            for (; i < iEnd; ++i)
                run(ray, p.intervals[i].from, p.intervals[i].to);
            continue;
        }
        // As SharedVolume walks them.
        std::uint32_t j = q->rayStart[ray];
        const std::uint32_t jEnd = q->rayStart[ray + 1];
        while (i < iEnd && j < jEnd) {
            const RayIntervals::Interval& x = p.intervals[i];
            const RayIntervals::Interval& y = q->intervals[j];
            const double from = std::max(x.from, y.from), to = std::min(x.to, y.to);
            if (to > from)
                run(ray, from, to);
            if (x.to < y.to || (x.to == y.to && x.from <= y.from))
                ++i;
            else
                ++j;
        }
    }
}

GamutRings Rings(const GamutSolid& solid, const GamutSolid* reference)
{
    const GamutSolid::Data* p = solid.Internals();
    const GamutSolid::Data* q = reference ? reference->Internals() : nullptr;
    if (!p || (reference && !q))
        return {};
    GamutRings rings;
    try {
        rings.volume.assign(std::size_t(kRingLevels) * kRingSectors, 0.0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    const std::vector<Vec3d>& directions = RayDirections();
    const double cell = 2.0 * kTwoPi / double(directions.size()); // solid angle of a ray
    std::array<double, kRingLevels> sum{};
    ForRuns(p->rays, q ? &q->rays : nullptr, [&](std::size_t ray, double from, double to) {
        const double z = directions[ray][1];
        const std::size_t sector = ray % kRaySectors;
        for (int level = 0; level + 1 < kRingLevels; ++level) {
            const double part = BelowLevel(from, to, z, RingUpperLightness(level) - kCentreL);
            sum[std::size_t(level)] += part;
            rings.volume[std::size_t(level) * kRingSectors + sector] += part;
        }
        // The last level whole, summed as RayIntervals::Trace and SharedVolume sum.
        const double whole = to * to * to - from * from * from;
        sum[kRingLevels - 1] += whole;
        rings.volume[std::size_t(kRingLevels - 1) * kRingSectors + sector] += whole;
    });
    // The rays' sums are rescaled from the rays' volume to the surface's exact volume, so
    // that the outer ring shows the figure of the Volume column (they differ by ~0.01 %).
    const double scale = p->rays.volume > 0.0 ? p->volume / p->rays.volume : 1.0;
    for (int level = 0; level < kRingLevels; ++level)
        rings.total[std::size_t(level)] = sum[std::size_t(level)] * cell / 3.0 * scale;
    if (!q)
        rings.total[kRingLevels - 1] = p->volume;
    for (double& v : rings.volume)
        v = v * cell / 3.0 * scale;
    return rings;
}

} // namespace

double GamutRings::Radius(int level, int sector) const
{
    constexpr double dh = kTwoPi / kRingSectors;
    return std::sqrt(2.0 * std::max(0.0, Volume(level, sector)) / dh);
}

GamutRings ComputeRings(const GamutSolid& solid) { return Rings(solid, nullptr); }

GamutRings ComputeSharedRings(const GamutSolid& solid, const GamutSolid& reference)
{
    return Rings(solid, &reference);
}

} // namespace quillon

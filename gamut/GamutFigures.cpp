/*
 * Builds solids from shapes in parallel and fills, for a list of solids, their volumes and the
 * pairwise shared volumes and coverages. Each job writes only its own slots, so no two jobs write
 * the same entry.
 */
#include "gamut/GamutFigures.h"

#include <utility>

#include "gamut/JobRunner.h"
#include "gamut/SolidData.h"

namespace quillon {

double IntersectionVolume(const GamutSolid& a, const GamutSolid& b)
{
    const GamutSolid::Data* p = a.Internals();
    const GamutSolid::Data* q = b.Internals();
    if (!p || !q)
        return 0.0;
    return SharedVolume(p->rays, q->rays);
}

double CoveragePercent(const GamutSolid& a, const GamutSolid& b)
{
    const double own = a.RayVolume();
    // The negated test also sends a NaN volume to 0.
    if (!(own > 0.0))
        return 0.0;
    return IntersectionVolume(a, b) / own * 100.0;
}

std::vector<GamutSolid> MakeSolids(std::span<const GamutShape* const> shapes, unsigned threads)
{
    std::vector<GamutSolid> solids(shapes.size());
    RunJobs(shapes.size(), threads, [&](std::size_t i) {
        if (shapes[i])
            solids[i] = GamutSolid(*shapes[i]);
    });
    return solids;
}

GamutFigures ComputeFigures(std::span<const GamutSolid> solids, unsigned threads)
{
    GamutFigures figures;
    const std::size_t n = solids.size();
    figures.count = n;
    figures.volume.resize(n);
    figures.intersection.assign(n * n, 0.0);
    figures.coverage.assign(n * n, 0.0);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < n; ++i) {
        figures.volume[i] = solids[i].Volume();
        // The diagonal uses the same ray integral as the shared volumes, so a solid covers itself
        // at exactly 100.
        figures.intersection[i * n + i] = solids[i].RayVolume();
        for (std::size_t j = i + 1; j < n; ++j)
            pairs.emplace_back(i, j);
    }
    // Each unordered pair runs once, e.g. n = 3 gives (0,1), (0,2), (1,2); a job writes both
    // mirrored entries, which no other job touches.
    RunJobs(pairs.size(), threads, [&](std::size_t k) {
        const auto [i, j] = pairs[k];
        const double shared = IntersectionVolume(solids[i], solids[j]);
        figures.intersection[i * n + j] = shared;
        figures.intersection[j * n + i] = shared;
    });
    for (std::size_t i = 0; i < n; ++i) {
        const double own = figures.intersection[i * n + i];
        for (std::size_t j = 0; j < n; ++j)
            figures.coverage[i * n + j] = own > 0.0 ? figures.intersection[i * n + j] / own * 100.0 : 0.0;
    }
    return figures;
}

} // namespace quillon

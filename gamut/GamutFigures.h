#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "gamut/GamutShape.h"
#include "gamut/GamutSolid.h"

namespace quillon {

// Volume both solids enclose, integrated along the fixed rays from the centre.
// Symmetric bit for bit; 0 when either is invalid.
double IntersectionVolume(const GamutSolid& a, const GamutSolid& b);

// Share of a's volume inside b, in percent: IntersectionVolume(a, b) / a.RayVolume(), the
// same ray integral above and below, so a shape covers itself, and anything larger covers
// it, at exactly 100. 0 when a has no volume.
double CoveragePercent(const GamutSolid& a, const GamutSolid& b);

// Every figure for a list of solids (the view list's rows).
struct GamutFigures {
    std::size_t count = 0;
    std::vector<double> volume;       // exact, per solid
    std::vector<double> intersection; // count x count, row-major; diagonal = RayVolume
    std::vector<double> coverage;     // count x count percent: [i][j] = share of i inside j

    double Coverage(std::size_t i, std::size_t j) const { return coverage[i * count + j]; }
    double Intersection(std::size_t i, std::size_t j) const { return intersection[i * count + j]; }
};

// threads 0 = hardware concurrency; any thread count gives the same figures. Throws
// std::bad_alloc when memory runs out.
GamutFigures ComputeFigures(std::span<const GamutSolid> solids, unsigned threads = 0);

// One solid per shape (an empty one for a null shape), built on up to `threads` threads
// (0 = hardware concurrency); the same solids whatever the thread count. A solid that runs
// out of memory is empty; the list itself throws std::bad_alloc when it cannot be had.
std::vector<GamutSolid> MakeSolids(std::span<const GamutShape* const> shapes, unsigned threads = 0);

} // namespace quillon

#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "gamut/ConeCrossing.h"
#include "gamut/GamutSolid.h"
#include "gamut/Vector3.h"

namespace quillon {

// Directions seen from the centre: the fixed grids of rays and of lookup cells over the
// sphere, and the box of directions in which a triangle can be met.

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Hue angle of (a, b) in radians, [0, 2 pi).
double HueOf(double a, double b);

// Directions from the centre a triangle can be met in: hue (radians, hi - lo <= 2 pi,
// hi may pass 2 pi) and z = sin(elevation).
struct DirectionBox {
    double hueLo, hueHi;
    double zLo, zHi;
};

DirectionBox BoxOf(const CrossingTriangle& tri);

// A fixed grid of directions over the sphere: equal steps of z = sin(elevation) and of hue.
struct DirectionGrid {
    int bands;
    int sectors;
    double zStep() const { return 2.0 / bands; }
    double hueStep() const { return kTwoPi / sectors; }
    std::size_t cells() const { return std::size_t(bands) * std::size_t(sectors); }
};

// The rays of the volumes and intersections: one through the middle of each cell.
constexpr DirectionGrid kRays{kRayBands, kRaySectors};
// Coarser bins of triangles for single colour queries.
constexpr DirectionGrid kLookup{64, 128};

// Unit direction of each kRays cell, band-major.
const std::vector<Vec3d>& RayDirections();

inline int Wrap(int i, int n) { return ((i % n) + n) % n; }

// Calls visit(band, sector) for every cell of the grid whose middle lies in the box
// (centres = true) or which the box overlaps (centres = false).
template <typename Visit>
void ForCells(const DirectionGrid& grid, const DirectionBox& box, bool centres, Visit visit)
{
    const double offset = centres ? 0.5 : 0.0;
    int bandFirst, bandLast, sectorFirst, sectorLast;
    if (centres) {
        bandFirst = int(std::ceil((box.zLo + 1.0) / grid.zStep() - offset));
        bandLast = int(std::floor((box.zHi + 1.0) / grid.zStep() - offset));
        sectorFirst = int(std::ceil(box.hueLo / grid.hueStep() - offset));
        sectorLast = int(std::floor(box.hueHi / grid.hueStep() - offset));
    } else {
        bandFirst = int(std::floor((box.zLo + 1.0) / grid.zStep()));
        bandLast = int(std::floor((box.zHi + 1.0) / grid.zStep()));
        sectorFirst = int(std::floor(box.hueLo / grid.hueStep()));
        sectorLast = int(std::floor(box.hueHi / grid.hueStep()));
    }
    bandFirst = std::max(bandFirst, 0);
    bandLast = std::min(bandLast, grid.bands - 1);
    if (sectorLast - sectorFirst + 1 >= grid.sectors) {
        sectorFirst = 0;
        sectorLast = grid.sectors - 1;
    }
    for (int band = bandFirst; band <= bandLast; ++band)
        for (int s = sectorFirst; s <= sectorLast; ++s)
            visit(band, Wrap(s, grid.sectors));
}

// The triangles each kLookup cell may hold a crossing of, for single colour queries.
struct DirectionIndex {
    std::vector<std::uint32_t> start; // kLookup cells, CSR into triangles
    std::vector<std::uint32_t> triangles;

    void Build(const std::vector<DirectionBox>& boxes);
    // The cell a ray from the centre lies in; a ray along the L* axis has no hue and takes
    // the perturbation's (kPerturbation[0]), as its verdict does.
    static std::size_t CellOf(const Vec3d& ray);
};

} // namespace quillon

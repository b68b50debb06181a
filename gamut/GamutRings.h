#pragma once
#include <array>
#include <vector>

#include "gamut/GamutSolid.h"

namespace quillon {

// Gamut rings (Masaoka et al.; the display metrology method of the ICDM and IEC 62977-3-5):
// the CIELAB volume of a solid below each of L* = 10, 20, ..., 100, per hue sector, drawn as
// rings whose area in each sector equals that volume: r = sqrt(2 V / dh).
//
// The volumes are the ray integral that intersections use (GamutSolid::RayVolume,
// IntersectionVolume): each fixed ray from the centre carries its hue, and its runs inside
// are cut at the level. All are then scaled by Volume() / RayVolume(), so that the whole
// volume of a solid's own rings is Volume(), the figure the window and the tool print, and
// its shared rings are the coverage's share of it.

constexpr int kRingLevels = 10;      // upper L* of level k: 10 (k + 1)
constexpr int kRingSectors = kRaySectors; // hue sectors, the rays' own

struct GamutRings {
    // Cumulative volume (dE*ab cubed) below level k's L* in hue sector s, [k * kRingSectors +
    // s]; sector s spans hues s dh ... (s + 1) dh, dh = 360 / kRingSectors degrees.
    std::vector<double> volume;
    // Over all hues, per level: of a solid's own rings total.back() is Volume().
    std::array<double, kRingLevels> total{};

    bool Empty() const { return volume.empty(); }
    double Volume(int level, int sector) const { return volume[std::size_t(level) * kRingSectors + std::size_t(sector)]; }
    // The ring's radius in the sector, in C*RSS units (dE*ab).
    double Radius(int level, int sector) const;
};

constexpr double RingUpperLightness(int level) { return 10.0 * (level + 1); }

// The rings of a solid; empty for an empty solid (or when memory runs out).
GamutRings ComputeRings(const GamutSolid& solid);

// The rings of the part of `solid` that lies inside `reference` as well; empty when either is.
GamutRings ComputeSharedRings(const GamutSolid& solid, const GamutSolid& reference);

} // namespace quillon

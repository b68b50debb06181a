#pragma once
#include <array>
#include <span>
#include <vector>

#include "gamut/GamutSolid.h"
#include "profiles/Lab.h"

namespace quillon {

// The CIE 1931 chromaticity diagram (x, y) and the CIE 1976 UCS diagram (u', v') of gamut
// solids: each solid's colours projected onto the diagram (Lab -> D50 PCS XYZ -> x, y).

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

// A wavelength of the spectral locus: the chromaticity of the CIE 1931 2-degree standard
// observer's colour-matching functions there.
struct SpectralChromaticity {
    int nanometres;
    Chromaticity xy;
};

// 380 ... 700 nm in steps of 5 nm (the published table of the standard observer; beyond
// 700 nm the locus stays within 0.0001 of its end).
std::span<const SpectralChromaticity> SpectralLocus();

// D50, the PCS white: the chromaticity of every neutral colour.
constexpr Chromaticity kD50Chromaticity{0.9642 / (0.9642 + 1.0 + 0.8249), 1.0 / (0.9642 + 1.0 + 0.8249)};

// x, y of XYZ; nothing (false) for black, which has no chromaticity.
bool XyzChromaticity(const std::array<double, 3>& xyz, Chromaticity& out);
// x, y of a Lab colour (D50).
bool LabChromaticity(const Lab<double>& lab, Chromaticity& out);
// u' = 4x / (-2x + 12y + 3), v' = 9y / (-2x + 12y + 3).
Chromaticity ToUvPrime(const Chromaticity& xy);

// The region a solid's colours cover on the xy diagram, as its outline seen from the D50
// white: in each of kOutlineAngles directions, one an angle step apart, the farthest point of
// the projected surface (the exact outline of a region every ray from the white leaves once,
// which gamuts are), and between two directions the farthest corner where it lies beyond
// their chord (the primaries of a display).
constexpr int kOutlineAngles = 1440;

struct ChromaticityOutline {
    std::vector<Chromaticity> outline; // xy, counter-clockwise; empty for an empty solid
    Chromaticity white;                // of the solid's lightest colour
    double area = 0.0;                 // of the outline on the xy diagram
};

ChromaticityOutline ComputeChromaticityOutline(const GamutSolid& solid);

} // namespace quillon

/*
 * Maps colours to CIE xy chromaticity and traces the region a triangle surface covers on the xy
 * diagram. ComputeChromaticityOutline projects each vertex, measures its offset and angle from the
 * D50 white, and keeps the farthest edge crossing on each of kOutlineAngles rays from that white.
 * It also keeps the farthest vertex in each angular bin, inserting it between two rays when it
 * lies outside their chord. The polygon's area then comes from the shoelace sum, and running out
 * of memory yields an empty result.
 */
#include "gamut/Chromaticity.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace quillon {
namespace {

// CIE 1931 2-degree observer, chromaticity of the spectrum colours (CIE 15; Wyszecki and
// Stiles, table I(3.3.1)).
constexpr SpectralChromaticity kLocus[] = {
    {380, {0.1741, 0.0050}}, {385, {0.1740, 0.0050}}, {390, {0.1738, 0.0049}}, {395, {0.1736, 0.0049}},
    {400, {0.1733, 0.0048}}, {405, {0.1730, 0.0048}}, {410, {0.1726, 0.0048}}, {415, {0.1721, 0.0048}},
    {420, {0.1714, 0.0051}}, {425, {0.1703, 0.0058}}, {430, {0.1689, 0.0069}}, {435, {0.1669, 0.0086}},
    {440, {0.1644, 0.0109}}, {445, {0.1611, 0.0138}}, {450, {0.1566, 0.0177}}, {455, {0.1510, 0.0227}},
    {460, {0.1440, 0.0297}}, {465, {0.1355, 0.0399}}, {470, {0.1241, 0.0578}}, {475, {0.1096, 0.0868}},
    {480, {0.0913, 0.1327}}, {485, {0.0687, 0.2007}}, {490, {0.0454, 0.2950}}, {495, {0.0235, 0.4127}},
    {500, {0.0082, 0.5384}}, {505, {0.0039, 0.6548}}, {510, {0.0139, 0.7502}}, {515, {0.0389, 0.8120}},
    {520, {0.0743, 0.8338}}, {525, {0.1142, 0.8262}}, {530, {0.1547, 0.8059}}, {535, {0.1929, 0.7816}},
    {540, {0.2296, 0.7543}}, {545, {0.2658, 0.7243}}, {550, {0.3016, 0.6923}}, {555, {0.3373, 0.6589}},
    {560, {0.3731, 0.6245}}, {565, {0.4087, 0.5896}}, {570, {0.4441, 0.5547}}, {575, {0.4788, 0.5202}},
    {580, {0.5125, 0.4866}}, {585, {0.5448, 0.4544}}, {590, {0.5752, 0.4242}}, {595, {0.6029, 0.3965}},
    {600, {0.6270, 0.3725}}, {605, {0.6482, 0.3514}}, {610, {0.6658, 0.3340}}, {615, {0.6801, 0.3197}},
    {620, {0.6915, 0.3083}}, {625, {0.7006, 0.2993}}, {630, {0.7079, 0.2920}}, {635, {0.7140, 0.2859}},
    {640, {0.7190, 0.2809}}, {645, {0.7230, 0.2770}}, {650, {0.7260, 0.2740}}, {655, {0.7283, 0.2717}},
    {660, {0.7300, 0.2700}}, {665, {0.7311, 0.2689}}, {670, {0.7320, 0.2680}}, {675, {0.7327, 0.2673}},
    {680, {0.7334, 0.2666}}, {685, {0.7340, 0.2660}}, {690, {0.7344, 0.2656}}, {695, {0.7346, 0.2654}},
    {700, {0.7347, 0.2653}},
};

constexpr double kPi = std::numbers::pi;

} // namespace

std::span<const SpectralChromaticity> SpectralLocus() { return kLocus; }

bool XyzChromaticity(const std::array<double, 3>& xyz, Chromaticity& out)
{
    // x = X / sum and y = Y / sum, with sum = X + Y + Z.
    const double sum = xyz[0] + xyz[1] + xyz[2];
    // Below this the colour is black to every digit a diagram shows, and its direction noise.
    if (!(sum > 1e-9) || !std::isfinite(sum))
        return false;
    out = {xyz[0] / sum, xyz[1] / sum};
    return true;
}

bool LabChromaticity(const Lab<double>& lab, Chromaticity& out) { return XyzChromaticity(LabToXyzD50(lab), out); }

Chromaticity ToUvPrime(const Chromaticity& xy)
{
    // For the D50 white (x 0.3457, y 0.3585) d is about 6.611, giving u' 0.209 and v' 0.488.
    const double d = -2.0 * xy.x + 12.0 * xy.y + 3.0;
    return {4.0 * xy.x / d, 9.0 * xy.y / d};
}

ChromaticityOutline ComputeChromaticityOutline(const GamutSolid& solid)
{
    ChromaticityOutline result;
    const TriangleSurface* surface = solid.Surface();
    // No surface or no triangles: empty outline, area 0, white left at (0, 0).
    if (!surface || surface->triangles.empty())
        return result;
    try {
        const std::size_t n = surface->vertices.size();
        // Each vertex's place seen from the white: offset and angle; black has none.
        std::vector<Chromaticity> offset(n);
        std::vector<double> angle(n);
        std::vector<char> has(n, 0);
        double lightest = -HUGE_VAL;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& v = surface->vertices[i]; // (a*, L*, b*)
            Chromaticity xy;
            // Vertices are stored as (a*, L*, b*), so they are reordered into L*, a*, b*; a black
            // vertex keeps has = 0 and is left out of edges and corners.
            if (!LabChromaticity({v[1], v[0], v[2]}, xy))
                continue;
            // The white comes from the vertex with the largest L*; on a tie the first one is kept.
            if (v[1] > lightest) {
                lightest = v[1];
                result.white = xy;
            }
            offset[i] = {xy.x - kD50Chromaticity.x, xy.y - kD50Chromaticity.y};
            angle[i] = std::atan2(offset[i].y, offset[i].x);
            has[i] = 1;
        }
        // 2π / 1440 is a quarter of a degree per direction.
        const double step = 2.0 * kPi / kOutlineAngles;
        std::vector<double> reach(kOutlineAngles, 0.0);
        // The farthest vertex between each direction and the next: a corner (a primary) that
        // the directions step over.
        std::vector<std::size_t> corner(kOutlineAngles, n);
        std::vector<double> cornerReach(kOutlineAngles, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            if (!has[i])
                continue;
            // C++ % keeps the sign, so a negative angle gives a negative bin: an angle just below
            // 0 floors to -1, which becomes bin 1439.
            int bin = int(std::floor(angle[i] / step)) % kOutlineAngles;
            if (bin < 0)
                bin += kOutlineAngles;
            const double r = std::hypot(offset[i].x, offset[i].y);
            // Only a strictly farther vertex replaces the bin's corner; a bin with no vertex keeps
            // corner == n.
            if (r > cornerReach[std::size_t(bin)]) {
                cornerReach[std::size_t(bin)] = r;
                corner[std::size_t(bin)] = i;
            }
        }
        const auto edge = [&](std::size_t i, std::size_t j) {
            if (!has[i] || !has[j])
                return;
            double from = angle[i], span = angle[j] - angle[i];
            const Chromaticity *p = &offset[i], *q = &offset[j];
            // Brings span into (-π, π], so the edge is swept the short way round the white.
            while (span > kPi)
                span -= 2.0 * kPi;
            while (span <= -kPi)
                span += 2.0 * kPi;
            // Reorders the ends so that p to q turns counter-clockwise and span is non-negative.
            if (span < 0.0) {
                from = angle[j];
                span = -span;
                std::swap(p, q);
            }
            if (span >= kPi - 1e-9) // through the white: nothing it reaches lies farther out
                return;
            // Directions k step (k integer) within [from, from + span].
            const double firstK = std::ceil(from / step), lastK = std::floor((from + span) / step);
            const double cross = p->x * q->y - p->y * q->x;
            const double dx = q->x - p->x, dy = q->y - p->y;
            for (double k = firstK; k <= lastK; ++k) {
                const double phi = k * step;
                const double denominator = std::cos(phi) * dy - std::sin(phi) * dx;
                // The ray runs parallel to the edge and meets its line nowhere.
                if (denominator == 0.0)
                    continue;
                // Solves r (cos φ, sin φ) = p + s (q - p) for r. For example, p = (1, 0), q = (0,
                // 1) and φ = π/4 give cross 1, denominator √2 and r = 1/√2.
                const double r = cross / denominator;
                int bin = int(k) % kOutlineAngles;
                if (bin < 0)
                    bin += kOutlineAngles;
                // Keeps the maximum over all edges; a direction that no edge crosses keeps reach 0
                // and collapses onto the white.
                reach[std::size_t(bin)] = std::max(reach[std::size_t(bin)], r);
            }
        };
        // An edge shared by two triangles is swept twice; the maximum makes the repeat harmless.
        for (const auto& t : surface->triangles) {
            edge(std::size_t(t[0]), std::size_t(t[1]));
            edge(std::size_t(t[1]), std::size_t(t[2]));
            edge(std::size_t(t[2]), std::size_t(t[0]));
        }
        std::vector<Chromaticity> ray(kOutlineAngles);
        for (int k = 0; k < kOutlineAngles; ++k) {
            const double phi = k * step;
            ray[std::size_t(k)] = {reach[std::size_t(k)] * std::cos(phi), reach[std::size_t(k)] * std::sin(phi)};
        }
        // Each direction gives its ray point and, at most, one corner.
        result.outline.reserve(2 * kOutlineAngles);
        for (int k = 0; k < kOutlineAngles; ++k) {
            const Chromaticity& p = ray[std::size_t(k)];
            const Chromaticity& q = ray[std::size_t((k + 1) % kOutlineAngles)];
            result.outline.push_back({kD50Chromaticity.x + p.x, kD50Chromaticity.y + p.y});
            const std::size_t c = corner[std::size_t(k)];
            if (c == n)
                continue;
            const Chromaticity& x = offset[c];
            // A negative cross product puts the corner to the right of p to q, which for a
            // counter-clockwise walk is the side away from the white.
            if ((q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x) < 0.0) // beyond the chord
                result.outline.push_back({kD50Chromaticity.x + x.x, kD50Chromaticity.y + x.y});
        }
        for (std::size_t k = 0; k < result.outline.size(); ++k) {
            const Chromaticity& a = result.outline[k];
            const Chromaticity& b = result.outline[(k + 1) % result.outline.size()];
            // Shoelace sum over the closed polygon; it is positive for a counter-clockwise
            // outline.
            result.area += 0.5 * (a.x * b.y - b.x * a.y);
        }
    } catch (const std::bad_alloc&) {
        // Any allocation failure discards the partial result.
        return {};
    }
    return result;
}

} // namespace quillon

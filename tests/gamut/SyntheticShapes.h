#pragma once
#include <cmath>
#include <numbers>

#include <array>
#include <vector>

#include "gamut/GamutShape.h"
#include "gamut/TriangleSurface.h"

namespace quillon::synthetic {

// A shape whose net points lie on the sphere of radius `radius` about (L*, a*, b*) =
// (50 + lift, shiftA, 0), one point per bin in the middle of the bin's direction as seen
// from the builder's centre (50, 0, 0), which must lie inside the sphere.
inline GamutShape SphereShape(int n, double radius, double shiftA = 0.0, double lift = 0.0)
{
    const double c[3] = {shiftA, lift, 0.0}; // (a*, L* - 50, b*)
    const auto reach = [&](const double u[3]) {
        const double uc = u[0] * c[0] + u[1] * c[1] + u[2] * c[2];
        const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        return uc + std::sqrt(uc * uc - cc + radius * radius);
    };
    GamutShape shape{};
    shape.gridSize = static_cast<std::int16_t>(n);
    const double degree = std::numbers::pi / 180.0;
    for (int band = 0; band < n; ++band)
        for (int sector = 0; sector < n; ++sector) {
            const double elevation = (-90.0 + (band + 0.5) * 180.0 / n) * degree;
            const double hue = (sector + 0.5) * 360.0 / n * degree;
            const double u[3] = {std::cos(elevation) * std::cos(hue), std::sin(elevation),
                                 std::cos(elevation) * std::sin(hue)};
            const double t = reach(u);
            shape.points[band][sector][0] = float(t * u[0]);
            shape.points[band][sector][1] = float(50.0 + t * u[1]);
            shape.points[band][sector][2] = float(t * u[2]);
        }
    const double up[3] = {0.0, 1.0, 0.0}, down[3] = {0.0, -1.0, 0.0};
    shape.topPole[1] = float(50.0 + reach(up));
    shape.bottomPole[1] = float(50.0 - reach(down));
    return shape;
}

// Closed surfaces of known sections, as TriangleSurfaces in (a*, L*, b*), every triangle
// counter-clockwise seen from outside.

// The box lo ... hi (each (a*, L*, b*)), two triangles a face.
inline TriangleSurface BoxSurface(const std::array<double, 3>& lo, const std::array<double, 3>& hi)
{
    TriangleSurface s;
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back({(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]});
    // Each face as a quad, counter-clockwise seen from outside in this right-handed frame.
    const int quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : quads) {
        s.triangles.push_back({q[0], q[1], q[2]});
        s.triangles.push_back({q[0], q[2], q[3]});
    }
    return s;
}

// A cylinder about the vertical line through (a0, b0), L* from lo to hi, an n-gon in section.
inline TriangleSurface CylinderSurface(double a0, double b0, double radius, double lo, double hi, int n)
{
    TriangleSurface s;
    for (int k = 0; k < n; ++k) {
        const double t = 2.0 * std::numbers::pi * k / n;
        s.vertices.push_back({a0 + radius * std::cos(t), lo, b0 + radius * std::sin(t)});
        s.vertices.push_back({a0 + radius * std::cos(t), hi, b0 + radius * std::sin(t)});
    }
    const int bottom = int(s.vertices.size()), top = bottom + 1;
    s.vertices.push_back({a0, lo, b0});
    s.vertices.push_back({a0, hi, b0});
    for (int k = 0; k < n; ++k) {
        const int b0i = 2 * k, t0 = 2 * k + 1, b1 = 2 * ((k + 1) % n), t1 = b1 + 1;
        // Hue grows from +a* towards +b*: seen from outside that is clockwise about +L*.
        s.triangles.push_back({b0i, t0, t1});
        s.triangles.push_back({b0i, t1, b1});
        s.triangles.push_back({bottom, b0i, b1});
        s.triangles.push_back({top, t1, t0});
    }
    return s;
}

// A sphere of n sectors and n / 2 bands, corners on the true sphere.
inline TriangleSurface SphereSurface(const std::array<double, 3>& centre, double radius, int n)
{
    TriangleSurface s;
    const int bands = n / 2;
    s.vertices.push_back({centre[0], centre[1] - radius, centre[2]});
    for (int j = 1; j < bands; ++j) {
        const double e = -std::numbers::pi / 2 + std::numbers::pi * j / bands;
        for (int k = 0; k < n; ++k) {
            const double t = 2.0 * std::numbers::pi * k / n;
            s.vertices.push_back({centre[0] + radius * std::cos(e) * std::cos(t), centre[1] + radius * std::sin(e),
                                  centre[2] + radius * std::cos(e) * std::sin(t)});
        }
    }
    const int top = int(s.vertices.size());
    s.vertices.push_back({centre[0], centre[1] + radius, centre[2]});
    const auto at = [n](int band, int k) { return 1 + (band - 1) * n + ((k % n) + n) % n; };
    for (int k = 0; k < n; ++k) {
        s.triangles.push_back({0, at(1, k), at(1, k + 1)});
        s.triangles.push_back({top, at(bands - 1, k + 1), at(bands - 1, k)});
        for (int j = 1; j + 1 < bands; ++j) {
            s.triangles.push_back({at(j, k), at(j + 1, k + 1), at(j, k + 1)});
            s.triangles.push_back({at(j, k), at(j + 1, k), at(j + 1, k + 1)});
        }
    }
    return s;
}

// Several closed surfaces as one soup: their union is where the winding number is positive.
inline TriangleSurface Soup(const std::vector<TriangleSurface>& parts)
{
    TriangleSurface s;
    for (const TriangleSurface& p : parts) {
        const int offset = int(s.vertices.size());
        s.vertices.insert(s.vertices.end(), p.vertices.begin(), p.vertices.end());
        for (const auto& t : p.triangles)
            s.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
    }
    return s;
}

// The same surface facing inwards: inside a soup with it, a hole.
inline TriangleSurface Inverted(TriangleSurface s)
{
    for (auto& t : s.triangles)
        std::swap(t[1], t[2]);
    return s;
}

} // namespace quillon::synthetic

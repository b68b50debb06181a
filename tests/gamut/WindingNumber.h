#pragma once
#include <array>
#include <cstddef>
#include <cmath>
#include <numbers>

#include "gamut/TriangleSurface.h"
#include "profiles/Lab.h"

namespace quillon::synthetic {

// How many times a surface (a shape's net) winds round a point, counted without any ray: the
// solid angles of all its triangles seen from the point (Van Oosterom and Strackee's
// formula), summed and divided by 4 pi, in the surface's own orientation (positive where it
// encloses the point the way it encloses most of its volume). Near an integer except close
// to the surface itself.
inline double WindingNumber(const TriangleSurface& net, const Lab<double>& colour)
{
    using V = std::array<double, 3>;
    const V x = {colour.a, colour.L, colour.b};
    const auto sub = [](const V& p, const V& q) { return V{p[0] - q[0], p[1] - q[1], p[2] - q[2]}; };
    const auto dot = [](const V& p, const V& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; };
    const auto cross = [](const V& p, const V& q) {
        return V{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    };
    const V centre = {0.0, 50.0, 0.0};
    double angle = 0.0, signedVolume = 0.0;
    for (std::size_t i = 0; i < net.triangles.size(); ++i) {
        const auto& t = net.triangles[i];
        const double weight = net.WeightOf(i); // a weighted triangle counts that many times
        const V a = sub(net.vertices[t[0]], x), b = sub(net.vertices[t[1]], x), c = sub(net.vertices[t[2]], x);
        const double la = std::sqrt(dot(a, a)), lb = std::sqrt(dot(b, b)), lc = std::sqrt(dot(c, c));
        const double numerator = dot(a, cross(b, c));
        const double denominator = la * lb * lc + dot(a, b) * lc + dot(b, c) * la + dot(c, a) * lb;
        angle += weight * 2.0 * std::atan2(numerator, denominator);
        signedVolume += weight * dot(sub(net.vertices[t[0]], centre),
                            cross(sub(net.vertices[t[1]], centre), sub(net.vertices[t[2]], centre)));
    }
    const double winding = angle / (4.0 * std::numbers::pi);
    return signedVolume >= 0.0 ? winding : -winding;
}

} // namespace quillon::synthetic

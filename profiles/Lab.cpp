/*
 * Implements the Lab conversions with LittleCMS's D50 white and the CIELAB formulas. XyzToLab and
 * LabToRelativeXyz use LabF and FromF as the two directions of the CIELAB f function, mixing float
 * and double as the header prescribes. The LCh conversions go through atan2 and the tangent. They
 * narrow results with NarrowToFloat, so out-of-range values become infinities.
 */
#include "profiles/Lab.h"

#include <cfloat>
#include <numbers>

#include <lcms2.h>

namespace quillon {
namespace {

// XYZ -> Lab's f(t), as LittleCMS writes it.
inline float LabF(double t)
{
    constexpr double kLimit = (24.0 / 116.0) * (24.0 / 116.0) * (24.0 / 116.0);
    // Below (24/116)^3, the cube root is replaced by its linear segment.
    return static_cast<float>(t <= kLimit ? (841.0 / 108.0) * t + 16.0 / 116.0 : std::cbrt(t));
}

// The inverse of f for the viewport's colours, and its constants.
constexpr float kLightnessKnee = 8.000001f;
constexpr double kInv116Double = 0.008620689655172414;
constexpr float kInv116 = 0.00862069f;
constexpr float kInvKappa = 0.0011070564f;
constexpr float kKappa = 903.2963f;
constexpr float kEpsilon = 0.008856452f;

double FromF(float f)
{
    const double cube = double(f) * double(f) * double(f);
    if (cube > kEpsilon)
        return cube;
    // Below the threshold, f is undone along its linear segment: (116 f - 16) / kappa.
    return double((116.0f * f - 16.0f) * kInvKappa);
}

} // namespace

float NarrowToFloat(double value)
{
    if (std::isnan(value))
        return std::nanf("");
    if (value > double(FLT_MAX))
        return INFINITY;
    if (value < -double(FLT_MAX))
        return -INFINITY;
    return static_cast<float>(value);
}

Lch<double> LabToLch(const LabColor& lab)
{
    constexpr double kPi = std::numbers::pi;
    Lch<double> lch;
    lch.L = lab.L;
    lch.C = std::sqrt(double(lab.a) * lab.a + double(lab.b) * lab.b);
    const double h = std::atan2(double(lab.b), double(lab.a));
    // atan2 returns values in (-pi, pi], and negatives are folded up. For example, a* 0 and b* -1
    // give -90, which becomes 270; a* = b* = 0 gives 0, which becomes 360.
    lch.h = h > 0.0 ? h * 180.0 / kPi : 360.0 - std::fabs(h) * 180.0 / kPi;
    return lch;
}

LabColor LchToLab(const Lch<double>& lch)
{
    constexpr double kPi = std::numbers::pi;
    const double C = lch.C, h = lch.h;
    const double t = h * kPi / 180.0;
    const double tanT = std::tan(t);
    const double k = std::sqrt(tanT * tanT + 1.0);
    LabColor lab;
    lab.L = NarrowToFloat(lch.L);
    // k is 1 / |cos h|, so C / k is C |cos h|, with the sign chosen by quadrant. Example: C* 10
    // and h 135 give k = sqrt 2, a* about -7.07 and b* about +7.07.
    lab.a = NarrowToFloat((h <= 90.0 || h >= 270.0) ? C / k : -C / k);
    // The float a* can exceed C* by its rounding; a negative square would give NaN.
    const double rest = C * C - double(lab.a) * double(lab.a);
    const double b = std::sqrt(rest > 0.0 ? rest : 0.0);
    lab.b = NarrowToFloat(h <= 180.0 ? b : -b);
    return lab;
}

LabColor XyzToLab(const std::array<float, 3>& xyz)
{
    const float fx = LabF(xyz[0] / cmsD50X), fy = LabF(xyz[1] / cmsD50Y), fz = LabF(xyz[2] / cmsD50Z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

std::array<double, 3> LabToRelativeXyz(float L, float a, float b)
{
    double yr = 0.0;
    if (L > kLightnessKnee) {
        const double t = double(L + 16.0f) * kInv116Double;
        yr = t * t * t;
    } else {
        yr = double(L * kInvKappa);
    }
    const float fy = yr > kEpsilon ? (L + 16.0f) * kInv116 : (kKappa * float(yr) + 16.0f) * kInv116;
    const float fx = float(double(fy) + double(a) * 0.002);
    const float fz = float(double(fy) - double(b) * 0.005);
    return {FromF(fx), yr, FromF(fz)};
}

std::array<double, 3> LabToXyzD50(const Lab<double>& lab)
{
    const cmsCIELab in = {lab.L, lab.a, lab.b};
    cmsCIEXYZ xyz;
    cmsLab2XYZ(cmsD50_XYZ(), &xyz, &in);
    return {xyz.X, xyz.Y, xyz.Z};
}

} // namespace quillon

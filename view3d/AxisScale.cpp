#include "view3d/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

constexpr float kTickLength = 4.0f; // Lab units each side of an a* / b* axis
constexpr float kRulerTick = 5.0f;  // Lab units out from the L* ruler
constexpr float kHalfAxisEnd = 130.0f;

ScenePoint Lab(float L, float a, float b) { return LabToScene(L, a, b); }

} // namespace

int ScaleReach(float chroma)
{
    if (!std::isfinite(chroma) || chroma < 0.0f)
        chroma = 0.0f;
    // Past any Lab a display shows; keeps the tick count bounded for hostile shapes.
    constexpr float kMostReach = 1000.0f;
    chroma = std::min(chroma, kMostReach);
    const int steps = int(std::ceil(double(chroma) / kChromaStep));
    return std::max(kLeastChromaReach, steps * kChromaStep);
}

AxisScale MakeAxisScale(float chroma, const ViewCamera& camera, int width, int height)
{
    AxisScale scale;
    scale.reach = ScaleReach(chroma);
    const float r = float(scale.reach);

    // The ruler at the half-axis end the frame shows furthest left.
    const float ends[4][2] = {{-r, 0.0f}, {r, 0.0f}, {0.0f, -r}, {0.0f, r}};
    double leftmost = 0.0;
    for (int i = 0; i < 4; ++i) {
        const ScreenPoint p = camera.Project(Lab(50.0f, ends[i][0], ends[i][1]), width, height);
        if (i == 0 || p.x < leftmost) {
            leftmost = p.x;
            scale.rulerA = ends[i][0];
            scale.rulerB = ends[i][1];
        }
    }
    const float ua = scale.rulerA / r, ub = scale.rulerB / r; // outwards from the L* axis
    scale.segments.push_back({Lab(0.0f, scale.rulerA, scale.rulerB), Lab(100.0f, scale.rulerA, scale.rulerB)});
    for (int L = 0; L <= 100; L += kLightnessStep) {
        const ScenePoint at = Lab(float(L), scale.rulerA, scale.rulerB);
        const ScenePoint out =
            Lab(float(L), scale.rulerA + ua * kRulerTick, scale.rulerB + ub * kRulerTick);
        scale.segments.push_back({at, out});
        scale.numbers.push_back({ScaleAxis::Lightness, L, out, at});
    }

    // The half-axes at L* 0 reach 130; past that the scale carries them on.
    if (r > kHalfAxisEnd) {
        for (float sign : {-1.0f, 1.0f}) {
            scale.segments.push_back({Lab(0.0f, sign * kHalfAxisEnd, 0.0f), Lab(0.0f, sign * r, 0.0f)});
            scale.segments.push_back({Lab(0.0f, 0.0f, sign * kHalfAxisEnd), Lab(0.0f, 0.0f, sign * r)});
        }
    }
    for (int v = -scale.reach; v <= scale.reach; v += kChromaStep) {
        if (v == 0)
            continue; // the L* axis: both scales meet there
        const float f = float(v);
        scale.segments.push_back({Lab(0.0f, f, -kTickLength), Lab(0.0f, f, kTickLength)});
        scale.numbers.push_back({ScaleAxis::A, v, Lab(0.0f, f, -kTickLength), Lab(0.0f, f, 0.0f)});
        scale.segments.push_back({Lab(0.0f, -kTickLength, f), Lab(0.0f, kTickLength, f)});
        scale.numbers.push_back({ScaleAxis::B, v, Lab(0.0f, kTickLength, f), Lab(0.0f, 0.0f, f)});
    }
    return scale;
}

std::string ScaleNumberText(const ScaleNumber& number)
{
    const std::string digits = std::to_string(number.value < 0 ? -number.value : number.value);
    // U+2212 MINUS SIGN, as typeset numbers have it.
    return number.value < 0 ? "\xE2\x88\x92" + digits : digits;
}

} // namespace quillon

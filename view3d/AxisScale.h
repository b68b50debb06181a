#pragma once
#include <string>
#include <vector>

#include "view3d/SceneGeometry.h"
#include "view3d/ViewCamera.h"

namespace quillon {

// The scale of the axes, in scene coordinates: ticks and numbers every 10 L* on a ruler
// beside the shapes and every 50 a* / b* along the half-axes at L* 0, reaching as far out as
// the shapes do (at least 150, the half-axes' 130 rounded up).
constexpr int kLightnessStep = 10;
constexpr int kChromaStep = 50;
constexpr int kLeastChromaReach = 150;

struct ScaleSegment {
    ScenePoint from;
    ScenePoint to;
};

enum class ScaleAxis { Lightness, A, B };

// A number of the scale and the point it is written beside (the tick's outer end).
struct ScaleNumber {
    ScaleAxis axis = ScaleAxis::Lightness;
    int value = 0;
    ScenePoint at;
    ScenePoint tick; // where the tick meets its axis
};

struct AxisScale {
    int reach = kLeastChromaReach;     // a* / b* extent of the ticks, a multiple of 50
    float rulerA = 0.0f, rulerB = 0.0f; // where the L* ruler stands, in a* / b*
    std::vector<ScaleSegment> segments; // ruler, axis extensions past 130 and the ticks
    std::vector<ScaleNumber> numbers;
};

// The a* / b* extent for shapes reaching `chroma` (the largest |a*| or |b*|): a multiple of
// 50, at least 150. Non-finite or negative reaches count as 0.
int ScaleReach(float chroma);

// The scale for that reach, its L* ruler at the end of a half-axis (a* or b* = +-reach at
// L* 0 .. 100) that `camera` shows furthest left in a frame of width x height, so that the
// ruler stands beside the shapes rather than through them.
AxisScale MakeAxisScale(float chroma, const ViewCamera& camera, int width, int height);

// The text of a number: the value alone, a minus sign for negatives.
std::string ScaleNumberText(const ScaleNumber& number);

} // namespace quillon

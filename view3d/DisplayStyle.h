#pragma once
#include <cstdint>

namespace quillon {

// How a row's shape is drawn. Flat is the look the viewport has always had: every vertex in
// its own colour, unlit. Shaded lights the surface from the camera (brightness only, so
// natural colours keep their hue); Wireframe draws the net's meridians and rings instead
// of its surface.
enum class DisplayStyle : std::int8_t { Flat, Shaded, Wireframe };

constexpr int kDisplayStyleCount = 3;

constexpr bool ValidDisplayStyle(int value) { return value >= 0 && value < kDisplayStyleCount; }

} // namespace quillon

#pragma once
#include <array>
#include <cstdint>

#include "profiles/ProfileHandle.h"

namespace quillon {

// The colorants of an RGB matrix/TRC profile: the rXYZ, gXYZ and bXYZ tags, D50-adapted PCS
// XYZ (white Y = 1), read through LittleCMS.
struct ColorantPrimaries {
    std::array<std::array<double, 3>, 3> xyz{}; // red, green, blue
};

enum class PrimariesResult : std::int16_t {
    Ok = 0,
    NoProfile = -1,  // an empty handle, or one LittleCMS could not open
    NotMatrix = -2,  // not RGB, no colorant tags, or a LUT that transforms use instead
    BadColorant = -3 // a colorant that is not finite, or all three in one plane
};

PrimariesResult ReadColorantPrimaries(const ProfileHandle& profile, ColorantPrimaries& out);

} // namespace quillon

#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "profiles/Lab.h"

namespace quillon {

// Lab (D50) to 8-bit sRGB for showing colours on a screen: LittleCMS's built-in profiles,
// relative colorimetric, colours beyond sRGB clipped. Safe to use from one thread at a time.
class LabToSrgb {
public:
    LabToSrgb();
    ~LabToSrgb();
    LabToSrgb(const LabToSrgb&) = delete;
    LabToSrgb& operator=(const LabToSrgb&) = delete;

    bool Valid() const { return m_transform != nullptr; }
    // rgb receives three bytes per colour; count is the smaller of the two. Grey 128 when
    // the transform could not be made.
    void Convert(std::span<const Lab<double>> lab, std::span<std::uint8_t> rgb) const;

private:
    struct Deleter {
        void operator()(void* transform) const;
    };
    std::unique_ptr<void, Deleter> m_transform;
};

} // namespace quillon

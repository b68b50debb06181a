#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "profiles/ColourTransform.h"

namespace quillon {

// Device colours to CIELAB (D50) in double precision. Implementations are safe to call from
// several threads at once.
class DeviceLabEvaluator {
public:
    virtual ~DeviceLabEvaluator() = default;
    // Channels of one device colour: 3 (RGB), 4 (CMYK) or 6 (six colours).
    virtual int channels() const = 0;
    // device holds count * channels() values, each 0 ... 1 (ink spaces in coverage, not
    // percent); lab receives count * 3 values L*, a*, b*. count is the smaller of
    // device.size() / channels() and lab.size() / 3.
    virtual void Evaluate(std::span<const double> device, std::span<double> lab) const = 0;
};

enum class ExactTransformResult : std::int16_t {
    Ok = 0,
    NoProfile = -1,              // no open profile was given
    UnsupportedColourSpace = -2, // neither RGB, CMYK nor six colours
    Refused = -3,                // LittleCMS made no double transform for this intent
    BadIntent = -4,              // not one of the four intents
};

// The exact transform of a device profile: device (double, 0 ... 1) to D50 Lab (double)
// through LittleCMS's floating-point pipeline to its built-in v4 Lab profile, at one
// rendering intent. Nothing is resampled into a CLUT: matrix/TRC profiles are computed
// from their matrix and curves, LUT profiles from their own tables, so the result is the
// profile itself rather than the 16-bit transform's approximation of it.
class ExactLabTransform final : public DeviceLabEvaluator {
public:
    ExactLabTransform() = default;

    // deviceProfile is a cmsHPROFILE; it may be closed once this returns. On failure out
    // is left invalid.
    static ExactTransformResult Create(void* deviceProfile, RenderingIntent intent, ExactLabTransform& out);

    bool valid() const { return m_transform != nullptr; }
    RenderingIntent intent() const { return m_intent; }
    // 0 when invalid.
    int channels() const override { return m_channels; }
    // An invalid transform gives NaN for every value.
    void Evaluate(std::span<const double> device, std::span<double> lab) const override;

    // Double transforms open in this process; lets tests prove nothing is left open.
    static long OpenCount();

private:
    struct Deleter {
        void operator()(void* transform) const;
    };
    std::unique_ptr<void, Deleter> m_transform;
    RenderingIntent m_intent = RenderingIntent::RelativeColorimetric;
    int m_channels = 0;
    // LittleCMS reads floating-point ink values in percent: 100 for CMYK and six colours.
    double m_inputScale = 1.0;
};

} // namespace quillon

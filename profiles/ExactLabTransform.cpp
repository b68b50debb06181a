/*
 * Builds and runs a LittleCMS transform from a device profile to LittleCMS's built-in v4 Lab
 * profile, with doubles on both sides. Create picks the double input format from the profile's
 * colour space and makes the transform in the profile's own context. It also sets the channel
 * count and input scale that Evaluate relies on. Evaluate feeds colours through in chunks, scaling
 * ink values on the way. A process-wide counter rises when Create stores a transform and falls in
 * the deleter, so OpenCount reports the transforms still held.
 */
#include "profiles/ExactLabTransform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include <lcms2.h>

namespace quillon {
namespace {

// Only a successful Create raises it and only the deleter lowers it; unique_ptr does not call its
// deleter on null, so an invalid transform never lowers it.
std::atomic<long> g_openTransforms{0};

// Colours per LittleCMS call; the ink spaces are rescaled through a stack buffer this big.
constexpr std::size_t kChunk = 512;
constexpr int kMaxChannels = 6;

// On the raw 32-bit signature: a header may hold any value, most of which are not valid
// values of LittleCMS's enumeration.
bool DoubleInputFormat(std::uint32_t space, int& channels, cmsUInt32Number& format)
{
    switch (space) {
    case std::uint32_t{cmsSigRgbData}: channels = 3; format = TYPE_RGB_DBL; return true;
    case std::uint32_t{cmsSigCmykData}: channels = 4; format = TYPE_CMYK_DBL; return true;
    case std::uint32_t{cmsSig6colorData}:
        channels = 6;
        // FLOAT_SH(1) with BYTES_SH(0) is LittleCMS's double layout, as in TYPE_RGB_DBL; LittleCMS
        // has no predefined six-channel double type.
        format = FLOAT_SH(1) | COLORSPACE_SH(PT_MCH6) | CHANNELS_SH(6) | BYTES_SH(0);
        return true;
    default: return false;
    }
}

} // namespace

void ExactLabTransform::Deleter::operator()(void* transform) const
{
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform));
    --g_openTransforms;
}

long ExactLabTransform::OpenCount() { return g_openTransforms.load(); }

ExactTransformResult ExactLabTransform::Create(void* deviceProfile, RenderingIntent intent, ExactLabTransform& out)
{
    // Resetting first closes any transform out already held, and leaves out invalid on every early
    // return below.
    out = ExactLabTransform();
    if (!deviceProfile)
        return ExactTransformResult::NoProfile;
    const auto intentNumber = static_cast<std::uint32_t>(intent);
    if (intentNumber > 3)
        return ExactTransformResult::BadIntent;
    auto* profile = static_cast<cmsHPROFILE>(deviceProfile);
    int channels = 0;
    cmsUInt32Number format = 0;
    if (!DoubleInputFormat(static_cast<std::uint32_t>(cmsGetColorSpace(profile)), channels, format))
        return ExactTransformResult::UnsupportedColourSpace;
    cmsContext context = cmsGetProfileContextID(profile);
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context, nullptr);
    if (!lab)
        return ExactTransformResult::Refused;
    // NOCACHE: without the one-colour cache a transform may be shared by threads. Float
    // formats keep LittleCMS from resampling the pipeline into a 16-bit CLUT.
    cmsHTRANSFORM transform = cmsCreateTransformTHR(context, profile, format, lab, TYPE_Lab_DBL,
                                                    static_cast<cmsUInt32Number>(intentNumber), cmsFLAGS_NOCACHE);
    // The Lab profile is needed only while the transform is built, so it is closed whether or not
    // the transform was made.
    cmsCloseProfile(lab);
    if (!transform)
        return ExactTransformResult::Refused;
    ++g_openTransforms;
    out.m_transform.reset(transform);
    out.m_intent = intent;
    out.m_channels = channels;
    // Example: a CMYK coverage of 0.25 becomes 25 before LittleCMS reads it, while RGB values pass
    // unscaled.
    out.m_inputScale = channels == 3 ? 1.0 : 100.0;
    return ExactTransformResult::Ok;
}

void ExactLabTransform::Evaluate(std::span<const double> device, std::span<double> lab) const
{
    if (!m_transform) {
        // Every value of lab is filled, not only count colours, because an invalid transform has
        // no channel count to divide by.
        std::fill(lab.begin(), lab.end(), std::numeric_limits<double>::quiet_NaN());
        return;
    }
    const auto channels = static_cast<std::size_t>(m_channels);
    const std::size_t count = std::min(device.size() / channels, lab.size() / 3);
    // This buffer holds kChunk * kMaxChannels doubles, 24 KB on the stack, and is only written for
    // the ink spaces.
    double scaled[kChunk * kMaxChannels];
    for (std::size_t done = 0; done < count;) {
        // Example: 1000 colours run as one chunk of 512 and then one of 488.
        const std::size_t n = std::min(kChunk, count - done);
        const double* in = device.data() + done * channels;
        if (m_inputScale != 1.0) {
            for (std::size_t i = 0; i < n * channels; ++i)
                scaled[i] = in[i] * m_inputScale;
            in = scaled;
        }
        cmsDoTransform(m_transform.get(), in, lab.data() + done * 3, static_cast<cmsUInt32Number>(n));
        done += n;
    }
}

} // namespace quillon

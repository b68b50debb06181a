/*
 * Converts double Lab colours to 8-bit sRGB through one LittleCMS transform, made in the
 * constructor from a built-in v4 Lab D50 profile and the built-in sRGB profile. Convert encodes
 * each colour as 16-bit Lab words in a stack buffer and runs the transform chunk by chunk. Without
 * a transform it writes grey instead.
 */
#include "profiles/LabToSrgb.h"

#include <algorithm>

#include <lcms2.h>

namespace quillon {

void LabToSrgb::Deleter::operator()(void* transform) const
{
    if (transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform));
}

LabToSrgb::LabToSrgb()
{
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    if (lab && srgb)
        // 16-bit Lab in: LittleCMS optimises that into a table lookup, ten times faster than
        // doubles and far finer than 8-bit output shows.
        m_transform.reset(cmsCreateTransform(lab, TYPE_Lab_16, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOCACHE));
    // The transform does not keep the profiles, so both are closed whether or not the transform
    // was made.
    if (lab)
        cmsCloseProfile(lab);
    if (srgb)
        cmsCloseProfile(srgb);
}

LabToSrgb::~LabToSrgb() = default;

void LabToSrgb::Convert(std::span<const Lab<double>> lab, std::span<std::uint8_t> rgb) const
{
    const std::size_t count = std::min(lab.size(), rgb.size() / 3);
    if (!m_transform) {
        std::fill(rgb.begin(), rgb.begin() + std::ptrdiff_t(count * 3), std::uint8_t(128));
        return;
    }
    constexpr std::size_t kChunk = 4096;
    // The buffer holds 4096 colours of three words each, 24 KB on the stack per call.
    cmsUInt16Number words[kChunk * 3];
    for (std::size_t first = 0; first < count; first += kChunk) {
        const std::size_t n = std::min(kChunk, count - first);
        for (std::size_t i = 0; i < n; ++i) {
            const Lab<double>& c = lab[first + i];
            const cmsCIELab in = {c.L, c.a, c.b};
            cmsFloat2LabEncoded(&words[i * 3], &in); // clamps to the encoding's range
        }
        cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform.get()), words, rgb.data() + first * 3,
                       cmsUInt32Number(n));
    }
}

} // namespace quillon

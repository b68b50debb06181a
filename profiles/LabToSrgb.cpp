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
        m_transform.reset(cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOCACHE));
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
    static_assert(sizeof(Lab<double>) == 3 * sizeof(double));
    cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform.get()), lab.data(), rgb.data(), cmsUInt32Number(count));
}

} // namespace quillon

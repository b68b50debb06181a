#include "profiles/ColorantPrimaries.h"

#include <cmath>

#include <lcms2.h>

namespace quillon {

PrimariesResult ReadColorantPrimaries(const ProfileHandle& profile, ColorantPrimaries& out)
{
    auto* h = static_cast<cmsHPROFILE>(profile.get());
    if (!h)
        return PrimariesResult::NoProfile;
    // The colorants are what the gamut is made of only when no LUT is used for the relative
    // intent (LittleCMS prefers a LUT where there is one).
    if (cmsGetColorSpace(h) != cmsSigRgbData || !cmsIsMatrixShaper(h) ||
        cmsIsCLUT(h, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT))
        return PrimariesResult::NotMatrix;
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    ColorantPrimaries read;
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(h, tags[c]));
        if (!xyz)
            return PrimariesResult::NotMatrix;
        read.xyz[std::size_t(c)] = {xyz->X, xyz->Y, xyz->Z};
        for (double v : read.xyz[std::size_t(c)])
            if (!std::isfinite(v))
                return PrimariesResult::BadColorant;
    }
    const auto& m = read.xyz;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(std::fabs(det) > 1e-12))
        return PrimariesResult::BadColorant;
    out = read;
    return PrimariesResult::Ok;
}

} // namespace quillon

/*
 * Checks the Lab helpers: narrowing doubles to float, Lab to LCh and back with their hue and
 * quadrant rules, the named-colour scaling from 16-bit words to Lab, and LabToSrgb's conversion to
 * 8-bit sRGB with clipping.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "profiles/Lab.h"
#include "profiles/LabToSrgb.h"
#include "profiles/NamedColours.h"

namespace quillon {
namespace {

TEST(NarrowToFloat, KeepsOutOfRangeValuesDefined)
{
    // Values beyond float's range come out as signed infinity and NaN stays NaN, so the result is
    // defined for any double.
    EXPECT_EQ(NarrowToFloat(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(NarrowToFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(NarrowToFloat(std::nan(""))));
    EXPECT_EQ(NarrowToFloat(12.5), 12.5f);
}

TEST(LabToLch, HueLiesInZeroExclusiveTo360Inclusive)
{
    struct Case {
        float L, a, b;
        double C, h;
    };
    // Hue runs over (0, 360]: hue 0 is reported as 360, and a neutral colour with no chroma also
    // gets 360.
    const Case cases[] = {
        {50, 20, 0, 20, 360},      // hue 0 shows as 360
        {50, 0, 0, 0, 360},        // neutral
        {40, 0, 20, 20, 90},       {40, -20, 0, 20, 180},
        {40, 0, -20, 20, 270},     {40, 10, -10, std::sqrt(200.0), 315},
        {40, -10, -10, std::sqrt(200.0), 225},
    };
    for (const Case& c : cases) {
        const Lch<double> lch = LabToLch({c.L, c.a, c.b});
        EXPECT_DOUBLE_EQ(lch.L, c.L);
        EXPECT_NEAR(lch.C, c.C, 1e-9) << c.a << "," << c.b;
        EXPECT_NEAR(lch.h, c.h, 1e-9) << c.a << "," << c.b;
        EXPECT_GT(lch.h, 0.0);
        EXPECT_LE(lch.h, 360.0);
    }
}

TEST(LchToLab, FollowsTheQuadrantRules)
{
    struct Case {
        double h;
        float a, b;
        float tolerance;
    };
    const double C = 20.0;
    // The 300 row is C·cos h and C·sin h (10, -17.32). The -30 and 390 rows are not what reducing
    // modulo 360 would give: 390 gives b* -10, where 30 gives +10.
    const Case cases[] = {
        {0, 20, 0, 0},        {30, 17.320508f, 10, 1e-4f}, {-30, 17.320508f, 10, 1e-4f}, // not reduced
        {180, -20, 0, 0},     {270, 0, -20, 1e-4f},         {300, 10, -17.320508f, 1e-4f},
        {135, -14.142136f, 14.142136f, 1e-4f}, {225, -14.142136f, -14.142136f, 1e-4f},
        {390, 17.320508f, -10, 1e-4f}, // past 360: a* by the tangent, b* negative above 180
    };
    for (const Case& c : cases) {
        const LabColor lab = LchToLab({50, C, c.h});
        EXPECT_EQ(lab.L, 50.0f);
        EXPECT_NEAR(lab.a, c.a, c.tolerance) << c.h;
        EXPECT_NEAR(lab.b, c.b, c.tolerance) << c.h;
    }
    // cos of the double nearest π/2 is about 6e-17, so a* is about 1e-15: not zero even as a
    // float.
    const LabColor at90 = LchToLab({50, C, 90});
    EXPECT_NE(at90.a, 0.0f); // close to 0, not exactly
    EXPECT_NEAR(at90.a, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(at90.b, 20.0f);
}

TEST(LchToLab, RoundingOfTheFloatAStarNeverGivesNaN)
{
    // 20.1f is above 20.1, so C*^2 - a*^2 is slightly negative at h = 0.
    for (double C : {20.1, 0.1, 33.3, 77.7, 1e-30}) {
        // At h = 0, b* comes from C² minus the square of the float a*; the result stays
        // non-negative and small for every chroma listed.
        const LabColor lab = LchToLab({50, C, 0});
        EXPECT_FALSE(std::isnan(lab.b)) << C;
        EXPECT_GE(lab.b, 0.0f) << C; // b* from the float a*, as the rule says: tiny, never NaN
        EXPECT_LT(lab.b, 0.05f) << C;
    }
}

TEST(LchToLab, AnyInputGivesAValueWithoutCrashing)
{
    // Infinite, NaN and negative inputs in every combination; the test only requires that each
    // call returns.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    for (double L : {0.0, inf, nan})
        for (double C : {0.0, 1e300, -5.0, inf, nan})
            for (double h : {0.0, 90.0, -1e300, inf, nan}) {
                const LabColor lab = LchToLab({L, C, h});
                (void)lab;
            }
    SUCCEED();
}

// The one conversion the probe, its verdicts and quillon-gamut share.
TEST(NamedColourLab, UsesTheFactor256Over65535)
{
    struct Case {
        std::uint16_t L16, a16, b16;
        float L, a, b;
    };
    // a* and b* are word × 256 / 65535 − 128: 32768 gives 128.00195 − 128 = 0.0019531, and 32896
    // gives 0.5019608.
    const Case cases[] = {
        {65535, 32768, 32768, 100.0f, 0.0019531f, 0.0019531f},
        {0, 0, 65535, 0.0f, -128.0f, 128.0f},
        {32768, 32896, 32640, 50.000763f, 0.5019608f, -0.4980545f},
    };
    for (const Case& c : cases) {
        const LabColor lab = NamedColourLab(c.L16, c.a16, c.b16);
        EXPECT_NEAR(lab.L, c.L, 1e-5f);
        EXPECT_NEAR(lab.a, c.a, 1e-6f);
        EXPECT_NEAR(lab.b, c.b, 1e-6f);
    }
}

} // namespace
} // namespace quillon

TEST(LabToSrgb, WhiteBlackAndThePrimaries)
{
    const quillon::LabToSrgb toSrgb;
    ASSERT_TRUE(toSrgb.Valid());
    // D50 Lab of sRGB's white, black and red (relative colorimetric), and a colour beyond sRGB.
    const quillon::Lab<double> lab[] = {{100, 0, 0}, {0, 0, 0}, {54.29, 80.80, 69.89}, {50, -120, 0}};
    std::uint8_t rgb[4 * 3] = {};
    // Convert writes three bytes per Lab colour, in the order given.
    toSrgb.Convert(lab, rgb);
    const int expected[4][3] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 140, 120}};
    // Only the first three colours are compared here; red gets a tolerance of 8 because its Lab
    // values are rounded.
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rgb[i * 3 + c], expected[i][c], i == 2 ? 8 : 1) << i << " " << c; // red from rounded Lab
    // The strongly green colour lies outside sRGB; its red channel clips to 0 rather than wrapping
    // to a high byte.
    EXPECT_EQ(rgb[9], 0); // clipped, not wrapped
    EXPECT_GT(rgb[10], 100);
}

/*
 * Checks the two text helpers of the colour probe: ParseProbeNumber must read a number the way
 * strtod does in the C locale, and FormatProbeValue must write two decimals with a point. Neither
 * helper may follow the Qt default locale or the process LC_NUMERIC setting. Each case gives a
 * value for any input, including empty, malformed or overflowing text. Two tests set the Qt
 * default locale to French and set it back to another locale before they return.
 */
#include <cmath>
#include <limits>

#include <QLocale>
#include <gtest/gtest.h>

#include "ui/ColourProbe.h"

namespace quillon {
namespace {

TEST(ParseProbeNumber, ReadsLikeStrtodInTheCLocale)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Reading stops at the first character that cannot continue a number, so "12,5" gives 12 and
    // "12.5xyz" gives 12.5. Text that has no leading number, such as "abc" or "é3", gives 0, and
    // "0x10" is read as hexadecimal 16.
    const Case cases[] = {
        {"50", 50.0},       {"  12.5xyz", 12.5}, {"12,5", 12.0},  {"-30", -30.0},
        {"", 0.0},          {"abc", 0.0},        {"+7.25", 7.25}, {".5", 0.5},
        {"1e2", 100.0},     {"\t-0.125 ", -0.125}, {"0x10", 16.0}, {"é3", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseProbeNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ParseProbeNumber, IgnoresTheUserLocale)
{
    // The current default is kept so that the French default does not reach the tests that run
    // after this one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"); // may be missing; the reading must not care
    EXPECT_DOUBLE_EQ(ParseProbeNumber(QStringLiteral("12,5")), 12.0);
    EXPECT_DOUBLE_EQ(ParseProbeNumber(QStringLiteral("12.5")), 12.5);
    // Both settings are put back in this order, numeric locale first and then the saved Qt
    // default.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
}

TEST(ParseProbeNumber, AnyTextGivesANumber)
{
    EXPECT_TRUE(std::isnan(ParseProbeNumber(QStringLiteral("nan"))));
    EXPECT_EQ(ParseProbeNumber(QStringLiteral("inf")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseProbeNumber(QStringLiteral("1e400")), HUGE_VAL);
    EXPECT_EQ(ParseProbeNumber(QStringLiteral("-1e400")), -HUGE_VAL);
    // A run of 100000 sevens overflows a double, so the result is HUGE_VAL rather than a failure.
    EXPECT_EQ(ParseProbeNumber(QString(100000, u'7')), HUGE_VAL);
    // With "0." in front, the same digits stay within range and give 0.777…, which is within 1e-15
    // of 7/9.
    EXPECT_NEAR(ParseProbeNumber(QString(100000, u'7').prepend(QStringLiteral("0."))), 7.0 / 9.0, 1e-15);
    // Text with no digits, whether all spaces or all minus signs, reads as 0.
    EXPECT_DOUBLE_EQ(ParseProbeNumber(QString(200000, u' ')), 0.0);
    EXPECT_DOUBLE_EQ(ParseProbeNumber(QString(50000, u'-')), 0.0);
}

TEST(FormatProbeValue, TwoDecimalsWithAPoint)
{
    // Under this default a locale-aware formatter would write a comma, so the expected point shows
    // that the locale is ignored.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(FormatProbeValue(50.0), QStringLiteral("50.00"));
    EXPECT_EQ(FormatProbeValue(12.345f), QStringLiteral("12.35"));
    // A value that rounds to zero keeps its minus sign.
    EXPECT_EQ(FormatProbeValue(-0.001), QStringLiteral("-0.00"));
    EXPECT_EQ(FormatProbeValue(360.0), QStringLiteral("360.00"));
    // The default is reset to the C locale, not to the locale that was in force before the test.
    QLocale::setDefault(QLocale::c());
}

// A hue of 0 shows as 360 in the probe's field.
TEST(FormatProbeValue, HueZeroShowsAs360)
{
    // With a = 20 and b = 0 the colour lies on the positive a axis, so its hue is 0.
    EXPECT_EQ(FormatProbeValue(LabToLch({50, 20, 0}).h), QStringLiteral("360.00"));
}

} // namespace
} // namespace quillon

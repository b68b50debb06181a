/*
 * Tests the text helpers that turn gamut figures into on-screen strings. It checks whole, grouped
 * volumes and one-decimal coverages in English and French, empty text for values that are not
 * numbers, and that start-up installs the same default locale. It also checks that every figure
 * string id has a text in both languages, and how a table is copied as tab-separated lines. Each
 * check compares a helper's output with fixed expected text, so the expectations pin the exact
 * format.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <QLocale>
#include <gtest/gtest.h>

#include "app/Language.h"
#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/FiguresText.h"

namespace quillon {
namespace {

// French groups thousands with a space that never breaks a number across lines.
bool IsNoBreakSpace(QChar c)
{
    // Either no-break space is accepted, so the test does not depend on which one the French
    // locale uses.
    return c == QChar(0x00A0) || c == QChar(0x202F);
}

struct VolumeCase {
    double volume;
    const char* english;
    // Keeping digits and separator count apart lets one case match either French separator.
    const char* frenchDigits; // French without its group separators
    int frenchGroups;         // separators in the French text
};

TEST(FiguresText, VolumesAreWholeAndGroupedInEachLanguage)
{
    const QLocale english = LocaleOf(Language::English);
    const QLocale french = LocaleOf(Language::French);
    const VolumeCase cases[] = {
        {832061.4, "832,061", "832061", 1},
        {832061.5, "832,062", "832062", 1}, // half up, as quillon-gamut rounds
        {1210000.0, "1,210,000", "1210000", 2},
        {999.49, "999", "999", 0},
        {0.0, "0", "0", 0},
    };
    // Each French string is split into digits and separators. For example, 1210000.0 gives digits
    // "1210000" and 2 separators, and 999.49 rounds to "999" with none.
    for (const VolumeCase& c : cases) {
        EXPECT_EQ(VolumeText(c.volume, english).toStdString(), c.english) << c.volume;
        const QString fr = VolumeText(c.volume, french);
        QString digits;
        int groups = 0;
        for (QChar ch : fr) {
            if (IsNoBreakSpace(ch))
                ++groups;
            else
                digits += ch;
        }
        EXPECT_EQ(digits.toStdString(), c.frenchDigits) << c.volume;
        EXPECT_EQ(groups, c.frenchGroups) << c.volume;
    }
}

// Coverage keeps one decimal even at the extremes: 0.04 rounds to "0.0" and 100.0 keeps its ".0".
TEST(FiguresText, CoveragesHaveOneDecimalInEachLanguage)
{
    const QLocale english = LocaleOf(Language::English);
    const QLocale french = LocaleOf(Language::French);
    struct Case {
        double percent;
        const char* english;
        const char* french;
    } const cases[] = {
        {97.26, "97.3", "97,3"},
        {100.0, "100.0", "100,0"},
        {45.31, "45.3", "45,3"},
        {0.04, "0.0", "0,0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoverageText(c.percent, english).toStdString(), c.english) << c.percent;
        EXPECT_EQ(CoverageText(c.percent, french).toStdString(), c.french) << c.percent;
    }
}

TEST(FiguresText, ValuesThatAreNotNumbersShowNothing)
{
    const QLocale english = LocaleOf(Language::English);
    // 1e300 is finite, so the continue skips the coverage check for it. Only NaN and infinity
    // reach CoverageText, while all three must give an empty volume.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_TRUE(VolumeText(bad, english).isEmpty()) << bad;
        if (std::isfinite(bad))
            continue;
        EXPECT_TRUE(CoverageText(bad, english).isEmpty()) << bad;
    }
}

// The figures follow the same locale as every other number once start-up applied the language.
TEST(FiguresText, LocaleIsTheOneStartUpApplies)
{
    // English runs last, so the process is left on the English default locale after the loop.
    for (Language language : {Language::French, Language::English}) {
        ApplyLanguage(language);
        EXPECT_EQ(LocaleOf(language), QLocale()) << int(language);
    }
}

TEST(FiguresText, EveryIdHasATextInEachLanguage)
{
    for (Language language : {Language::English, Language::French}) {
        SetCurrentLanguage(language);
        // An empty text here would show a blank header, title, tip or button in that language.
        for (int id : {ids::kColumnVolume, ids::kCoverageTitle, ids::kCoverageExplanation, ids::kCoverageEmpty,
                       ids::kCoverageCellTip, ids::kCoverageButton})
            EXPECT_FALSE(LoadText(id).isEmpty()) << id << " language " << int(language);
    }
    // The loop ends on French, so English is put back for the tests that follow.
    SetCurrentLanguage(Language::English);
}

TEST(FiguresText, TablesCopyAsTabSeparatedLines)
{
    struct Case {
        const char* name;
        std::vector<std::vector<QString>> rows;
        const char* text;
    };
    // Each row becomes one line ending in a newline, cells join with tabs, and no rows give an
    // empty string.
    const Case cases[] = {
        {"none", {}, ""},
        {"a title row and a row", {{"Coverage (%)", "1  a.icc", "2  b.icc"}, {"1  a.icc", "\u2014", "97.3"}},
         "Coverage (%)\t1  a.icc\t2  b.icc\n1  a.icc\t\u2014\t97.3\n"},
        {"an empty cell keeps its place", {{"x", "", "y"}}, "x\t\ty\n"},
        {"tabs and line breaks inside a name cannot split it", {{"1  odd\tname\n.icc", "97,3"}},
         "1  odd name .icc\t97,3\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabSeparated(c.rows), QString::fromUtf8(c.text)) << c.name;
    // Index 0 is shown as row 1, with two spaces before the profile name, matching the table
    // headers above.
    EXPECT_EQ(CoverageRowName(0, QStringLiteral("sRGB.icc")), QStringLiteral("1  sRGB.icc"));
}

} // namespace
} // namespace quillon

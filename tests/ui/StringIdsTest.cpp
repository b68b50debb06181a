#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/Strings.h"
#include "ui/AddRefusals.h"
#include "ui/StringIds.h"

namespace quillon {
namespace {

// Every id the window fetches has its text in resources/strings.tsv, in both languages.
TEST(StringIds, EveryIdHasATextInEachLanguage)
{
    for (Language language : {Language::English, Language::French}) {
        SetCurrentLanguage(language);
        for (int id : ids::kAll)
            EXPECT_FALSE(LoadText(id).isEmpty()) << id << " language " << int(language);
    }
    SetCurrentLanguage(Language::English);
}

// Every reason the data side can give has its words, in both languages, and they differ.
TEST(StringIds, EveryProblemHasItsWords)
{
    EXPECT_EQ(ProblemTextId(ProfileProblem::None), 0);
    for (Language language : {Language::English, Language::French}) {
        SetCurrentLanguage(language);
        std::vector<QString> seen;
        for (int p = 1; p <= int(ProfileProblem::OutOfMemory); ++p) {
            const int id = ProblemTextId(ProfileProblem(p));
            EXPECT_NE(id, 0) << p;
            const QString text = LoadText(id);
            EXPECT_FALSE(text.isEmpty()) << p;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << p;
            seen.push_back(text);
        }
    }
    SetCurrentLanguage(Language::English);
}

} // namespace
} // namespace quillon

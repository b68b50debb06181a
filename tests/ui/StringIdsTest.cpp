#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/Strings.h"
#include "gamut/ProfileShape.h"

namespace quillon {
namespace {

// Every reason the data side can give has its words, in both languages, and they differ.
TEST(StringIds, EveryProblemHasItsWords)
{
    EXPECT_EQ(ReasonFor(ProfileProblem::None), 0);
    for (Language language : {Language::English, Language::French}) {
        SetCurrentLanguage(language);
        std::vector<QString> seen;
        for (int p = 1; p <= int(ProfileProblem::OutOfMemory); ++p) {
            const int id = ReasonFor(ProfileProblem(p));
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

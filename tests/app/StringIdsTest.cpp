#include <set>

#include <gtest/gtest.h>

#include "app/Strings.h"
#include "app/TextTable.h"
#include "resources/EnglishStrings.h"
#include "resources/Resources.h"
#include "resources/StringIds.h"

namespace quillon {
namespace {

// Every id any folder fetches has its text in resources/strings.tsv, in both languages.
TEST(StringIds, EveryIdHasATextInEachLanguage)
{
    for (Language language : {Language::English, Language::French}) {
        SetCurrentLanguage(language);
        for (int id : ids::kAll)
            EXPECT_FALSE(LoadText(id).isEmpty()) << id << " language " << int(language);
    }
    SetCurrentLanguage(Language::English);
}

// The table holds no text without a named id, and no id is named twice.
TEST(StringIds, TheTableAndTheIdsAgree)
{
    const std::set<int> named(std::begin(ids::kAll), std::end(ids::kAll));
    EXPECT_EQ(named.size(), std::size(ids::kAll));
    EnsureResources();
    std::set<int> listed;
    for (const TextRow& row : ParseTextTable(ReadResource(QStringLiteral(":/quillon/strings.tsv")))) {
        bool ok = false;
        const int id = row.key.toInt(&ok);
        ASSERT_TRUE(ok) << row.key.toStdString();
        listed.insert(id);
    }
    EXPECT_EQ(listed, named);
}

// The programs without Qt print the window's English texts, taken from the same table.
TEST(StringIds, GeneratedEnglishTextsAreTheTables)
{
    SetCurrentLanguage(Language::English);
    for (int id : ids::kAll)
        EXPECT_EQ(QString::fromUtf8(EnglishText(id)), LoadText(id)) << id;
    EXPECT_STREQ(EnglishText(9999), "");
}

} // namespace
} // namespace quillon

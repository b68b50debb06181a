#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/Language.h"
#include "app/Strings.h"

namespace quillon {
namespace {

struct FileDialogTexts {
    QString lookIn;
    QString cancel;
};

FileDialogTexts ShownFileDialogTexts()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogTexts texts;
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel")))
        texts.lookIn = label->text();
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            texts.cancel = cancel->text();
    return texts;
}

// Qt's own dialogs follow each change of language, as the start-up screen switches back and
// forth: French from Qt's translations (qt6-translations-l10n), English from Qt's sources.
TEST(LanguageTest, QtsOwnTextsFollowTheLanguage)
{
    struct Case {
        Language language;
        const char* lookIn;
        const char* cancel;
    };
    const Case cases[] = {
        {Language::French, "Voir dans :", "Annuler"},
        {Language::English, "Look in:", "Cancel"},
        {Language::French, "Voir dans :", "Annuler"},
        {Language::French, "Voir dans :", "Annuler"}, // applied again: still installed once
        {Language::English, "Look in:", "Cancel"},
    };
    for (const Case& c : cases) {
        ApplyLanguage(c.language);
        const FileDialogTexts texts = ShownFileDialogTexts();
        EXPECT_EQ(texts.lookIn, QString::fromUtf8(c.lookIn));
        EXPECT_EQ(texts.cancel, QString::fromUtf8(c.cancel));
        EXPECT_EQ(QLocale().decimalPoint(), c.language == Language::French ? "," : ".");
    }
}

} // namespace
} // namespace quillon

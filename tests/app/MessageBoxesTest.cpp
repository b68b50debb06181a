/*
 * Tests the message-box helpers in two ways. The first routes requests through a hook that records
 * each one and answers Yes without showing anything. The second shows real QMessageBox windows and
 * closes them from a zero-delay timer. The hook cases check caption and text per language, the
 * detail fields and an explicit caption id; the real cases check what Qt put on screen. Language,
 * hook and owner are process-wide, so each test sets them and puts them back.
 */
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/MessageBoxes.h"
#include "app/Strings.h"

namespace quillon {
namespace {

class MessageBoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every box call comes here instead of reaching the screen. The recorded request lets the
        // test read caption, text and details, and the Yes returned becomes QuestionBox's result.
        SetBoxHook([this](const BoxRequest& request) {
            seen.push_back(request);
            return QMessageBox::Yes;
        });
    }
    void TearDown() override
    {
        // An empty hook brings back real boxes, and English is restored, so later tests do not
        // inherit this fixture's state.
        SetBoxHook({});
        SetCurrentLanguage(Language::English);
    }
    std::vector<BoxRequest> seen;
};

TEST_F(MessageBoxesTest, CaptionsAndTextsFollowTheLanguage)
{
    struct Case {
        Language language;
        BoxKind kind;
        int textId;
        const char* caption;
        const char* text;
    };
    // The caption follows the kind, and Question boxes carry the warning caption. An id with no
    // text, 4242, still yields exactly one request, with an empty text.
    const Case cases[] = {
        {Language::English, BoxKind::Error, 1004, "Error", "Out of memory."},
        {Language::French, BoxKind::Error, 1004, "Erreur", "Manque de mémoire."},
        {Language::English, BoxKind::Warning, 1013, "Warning", "That profile is already in the view list."},
        {Language::French, BoxKind::Warning, 1013, "Avertissement", "Ce profil est déjà dans la liste de visionnement."},
        {Language::English, BoxKind::Question, 1030, "Warning", "Do you really wish to close the application?"},
        {Language::French, BoxKind::Question, 1030, "Avertissement", "Désirez-vous vraiment quitter l'application?"},
        {Language::French, BoxKind::Error, 1031, "Erreur", "Le profil NCP n'a pu être chargé en mérmoire."},
        {Language::English, BoxKind::Error, 4242, "Error", ""}, // unknown text: box still shown
    };
    for (const Case& c : cases) {
        seen.clear();
        SetCurrentLanguage(c.language);
        switch (c.kind) {
        case BoxKind::Error: ErrorBox(c.textId); break;
        case BoxKind::Warning: WarningBox(c.textId); break;
        case BoxKind::Question:
            EXPECT_EQ(QuestionBox(c.textId, QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
            break;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, c.kind);
        EXPECT_EQ(seen[0].textId, c.textId);
        EXPECT_EQ(seen[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(seen[0].text, QString::fromUtf8(c.text));
    }
}

TEST_F(MessageBoxesTest, DetailsGoWithTheSpecifiedText)
{
    WarningBox(1013, BoxDetails{QStringLiteral("/home/me/x.icc"), {}, {}});
    // The list of arguments fills the text: with 3 and 7, id 2100 reads "3 of the 7 files could
    // not be added to the view list." Informative and details pass through unchanged.
    ErrorBox(2100, BoxDetails{QStringLiteral("a\nb"), QStringLiteral("a\nb\nc"), {QStringLiteral("3"), QStringLiteral("7")}});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, BoxKind::Warning);
    EXPECT_EQ(seen[0].text, "That profile is already in the view list.");
    EXPECT_EQ(seen[0].informative, "/home/me/x.icc");
    EXPECT_EQ(seen[1].text, "3 of the 7 files could not be added to the view list.");
    EXPECT_EQ(seen[1].caption, "Error");
    EXPECT_EQ(seen[1].informative, "a\nb");
    EXPECT_EQ(seen[1].details, "a\nb\nc");
}

TEST_F(MessageBoxesTest, ExplicitCaptionIdWins)
{
    // The second number is a caption id. 1001 is kErrorCaption, so a warning box gets the Error
    // caption.
    WarningBox(1004, 1001);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Error");
}

// The real boxes: closed from a timer, the test reads what was on screen.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasOwner = false;
    QString yes, no;
    QString informative, details;
    Qt::TextFormat informativeFormat = Qt::AutoText;
};

// Arms a timer that records the next modal box and presses one of its buttons.
void ArmBoxCloser(ShownBox& shown, QMessageBox::StandardButton press)
{
    // The box call blocks in its own event loop, so a zero-delay timer fires only once the box is
    // up. shown is captured by reference and must outlive that call.
    QTimer::singleShot(0, [&shown, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = ShownBox{};
        shown.caption = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.hasOwner = box->parentWidget() != nullptr;
        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
            shown.yes = yes->text();
        if (QAbstractButton* no = box->button(QMessageBox::No))
            shown.no = no->text();
        shown.informative = box->informativeText();
        shown.details = box->detailedText();
        // The informative label is found by Qt's internal object name. If it is absent, the format
        // stays AutoText and the plain-text check fails.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            shown.informativeFormat = label->textFormat();
        // Clicking the chosen button closes the box and makes that button the value the box call
        // returns.
        box->button(press)->click();
    });
}

TEST(RealMessageBoxTest, EveryKindShowsTheStopSign)
{
    SetBoxHook({});
    SetCurrentLanguage(Language::French);
    QWidget owner;
    for (bool withOwner : {false, true}) {
        // The loop runs once without and once with an owner widget. hasOwner checks that the box
        // takes the owner as its parent only when one is set.
        SetBoxOwner(withOwner ? &owner : nullptr);
        ShownBox shown;
        ArmBoxCloser(shown, QMessageBox::Ok);
        WarningBox(1028);
        EXPECT_EQ(shown.caption, "Avertissement");
        EXPECT_EQ(shown.text, QString::fromUtf8("Vous devez choisir au moins un profil dans la liste."));
        EXPECT_EQ(shown.icon, QMessageBox::Critical);
        EXPECT_EQ(shown.hasOwner, withOwner);

        ArmBoxCloser(shown, QMessageBox::No);
        EXPECT_EQ(QuestionBox(1029, QMessageBox::Yes | QMessageBox::No), QMessageBox::No);
        EXPECT_EQ(shown.caption, "Avertissement");
        // Qt's standard labels would be English in a French session.
        EXPECT_EQ(shown.yes, "&Oui");
        EXPECT_EQ(shown.no, "&Non");
        EXPECT_EQ(shown.icon, QMessageBox::Critical);

        ArmBoxCloser(shown, QMessageBox::Ok);
        ErrorBox(1004);
        EXPECT_EQ(shown.caption, "Erreur");
        EXPECT_EQ(shown.icon, QMessageBox::Critical);
        EXPECT_TRUE(shown.informative.isEmpty());

        // The file and the reason under the specified text; a name that looks like markup
        // is shown as it is.
        ArmBoxCloser(shown, QMessageBox::Ok);
        // Markup in the informative text must show as typed, so the label has to be in plain-text
        // format.
        ErrorBox(1014, BoxDetails{QStringLiteral("/tmp/<b>bold</b>.icc\nRaison : pas un profil ICC."),
                                  QStringLiteral("all of it"), {}});
        EXPECT_EQ(shown.text, QString::fromUtf8("Le profil sélectionné n'a pu être chargé en mémoire."));
        EXPECT_EQ(shown.informative, QStringLiteral("/tmp/<b>bold</b>.icc\nRaison : pas un profil ICC."));
        EXPECT_EQ(shown.informativeFormat, Qt::PlainText);
        EXPECT_EQ(shown.details, QStringLiteral("all of it"));
        EXPECT_EQ(shown.icon, QMessageBox::Critical);
    }
    SetBoxOwner(nullptr);
    SetCurrentLanguage(Language::English);
}

} // namespace
} // namespace quillon

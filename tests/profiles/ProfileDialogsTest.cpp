/*
 * Drives the add-profile dialog and the profile-list building box through what a user sees: the
 * texts in English and French, what the combo lists each time the dialog is shown, what OK, Cancel
 * and Browse leave in the chosen record, and when a message box appears. The fixture routes every
 * message box through a hook that counts it and answers Ok at once, so a test can assert how many
 * boxes came up without a modal box ever blocking the run. Browse is driven through injected
 * choosers that return a path, or a list of paths, immediately. Each dialog lives on the stack
 * against a catalogue of fixture profiles and is closed by accept, reject or a button click.
 */
#include <cstring>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MessageBoxes.h"
#include "app/Strings.h"
#include "profiles/AddProfileDlg.h"
#include "profiles/BuildProfileListDlg.h"
#include "tests/profiles/Fixtures.h"
#include "tests/support/Waits.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Every test starts in English, with message boxes intercepted: the dialogs must show none.
class ProfileDialogs : public ::testing::Test {
protected:
    // Runs before every test, so the language and the hook are in place before any dialog is
    // built.
    void SetUp() override
    {
        SetCurrentLanguage(Language::English);
        // The hook answers Ok at once so no box waits for a user; boxes counts every request and
        // lastBox keeps the text id of the latest, which the path-length test compares with 2040.
        SetBoxHook([this](const BoxRequest& request) {
            ++boxes;
            lastBox = request.textId;
            return QMessageBox::Ok;
        });
    }
    // An empty function removes the hook, and English is restored so a test that switched to
    // French leaves nothing behind for the next.
    void TearDown() override
    {
        SetBoxHook({});
        SetCurrentLanguage(Language::English);
    }
    int boxes = 0;
    int lastBox = 0;
    ProfileCatalogue fixtures{FixtureServices()};
};

// Counts the list-building boxes still open among the top-level widgets; a result of 0 shows the
// box was closed once its list was built.
int OpenListBoxes()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<CBuildProfileListDlg*>(w) != nullptr;
    return n;
}

} // namespace

TEST_F(ProfileDialogs, ListBoxTextsPerLanguage)
{
    struct Case {
        Language language;
        ProfileListKind kind;
        const char* text;
    };
    const Case cases[] = {
        {Language::English, ProfileListKind::Device, "Building a list of available profiles..."},
        {Language::French, ProfileListKind::Device, "Création de la liste des profils disponibles..."},
        {Language::English, ProfileListKind::NamedColour, "Building the list of NCP profiles..."},
        {Language::French, ProfileListKind::NamedColour, "Création de la liste des profils NCP..."},
    };
    // These are the text ids each list kind maps to; the loop below shows what they load to in
    // each language.
    EXPECT_EQ(BuildingListText(ProfileListKind::Device), 1005);
    EXPECT_EQ(BuildingListText(ProfileListKind::NamedColour), 1011);
    for (const auto& c : cases) {
        SetCurrentLanguage(c.language);
        EXPECT_EQ(LoadText(BuildingListText(c.kind)), QString::fromUtf8(c.text));
        CBuildProfileListDlg box;
        // Whatever the current language, the box's own text stays the English template; only
        // LoadText follows the language.
        EXPECT_EQ(box.Text(), QString("Building a list of available profiles...")) << "template text";
    }
}

TEST_F(ProfileDialogs, BuildingAListLeavesNoBoxNorWaitCursor)
{
    // The list from the box-driven builder must match the catalogue's own list entry by entry, by
    // file name.
    const auto list = BuildProfileList(fixtures, ProfileListKind::NamedColour);
    const auto direct = fixtures.BuildList(ProfileListKind::NamedColour);
    ASSERT_EQ(list.size(), direct.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_STREQ(list[i].fileName, direct[i].fileName);
    QApplication::processEvents(); // deleteLater-free, but let any pending close finish
    EXPECT_EQ(OpenListBoxes(), 0);
    // No override cursor left means the wait cursor set while building was restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(boxes, 0);
}

TEST_F(ProfileDialogs, OpensWithTheSortedDeviceListAndNoSelection)
{
    CAddProfileDlg dialog(fixtures);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, quillon::testing::kWindowWaitMs));
    const auto expected = fixtures.BuildList(ProfileListKind::Device);
    // ListCount and the combo must both hold exactly the catalogue's device list, in the same
    // order.
    ASSERT_EQ(dialog.ListCount(), expected.size());
    ASSERT_EQ(dialog.ProfileCombo()->count(), int(expected.size()));
    for (int i = 0; i < dialog.ProfileCombo()->count(); ++i)
        EXPECT_EQ(dialog.ProfileCombo()->itemText(i).toStdString(), expected[std::size_t(i)].fileName);
    // -1 means no profile is preselected when the dialog opens.
    EXPECT_EQ(dialog.ProfileCombo()->currentIndex(), -1);
    EXPECT_EQ(dialog.windowTitle(), QString("Add A Profile To The View List"));
    EXPECT_EQ(OpenListBoxes(), 0);
    dialog.reject();
}

TEST_F(ProfileDialogs, OkWithoutSelectionStaysOpenThenOkHandsBackTheRecord)
{
    CAddProfileDlg dialog(fixtures);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, quillon::testing::kWindowWaitMs));
    auto* ok = dialog.findChild<QPushButton*>("okButton");
    ASSERT_NE(ok, nullptr);
    // With nothing selected, OK leaves the dialog open and the record's name empty.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_STREQ(dialog.ChosenProfile().fileName, "");

    // At least two entries are needed so that index 1 exists.
    ASSERT_GE(dialog.ProfileCombo()->count(), 2);
    dialog.ProfileCombo()->setCurrentIndex(1);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The record handed back is a copy of the dialog's own device entry at the chosen index: name,
    // class and colour space.
    const ProfileRecord& expected = dialog.DeviceProfiles()[1];
    EXPECT_STREQ(dialog.ChosenProfile().fileName, expected.fileName);
    EXPECT_EQ(dialog.ChosenProfile().profileClass, expected.profileClass);
    EXPECT_EQ(dialog.ChosenProfile().colourSpace, expected.colourSpace);
    EXPECT_EQ(boxes, 0);
}

TEST_F(ProfileDialogs, CancelLeavesTheChosenRecordUntouchedEvenWithASelection)
{
    CAddProfileDlg dialog(fixtures);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, quillon::testing::kWindowWaitMs));
    // A selection made before Cancel must still not reach the chosen record.
    dialog.ProfileCombo()->setCurrentIndex(0);
    QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_STREQ(dialog.ChosenProfile().fileName, "");
    // The record keeps its empty state: an empty name and a class of 0.
    EXPECT_EQ(dialog.ChosenProfile().profileClass, 0u);
}

TEST_F(ProfileDialogs, EachOpeningListsAfresh)
{
    // The process id in the folder name keeps runs in separate processes apart; remove_all first
    // clears anything a previous run left.
    const auto folder = std::filesystem::temp_directory_path() / ("quillon_add_dlg_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ProfileCatalogue catalogue(ColourServices({folder}));
    CAddProfileDlg dialog(catalogue);
    dialog.show();
    EXPECT_EQ(dialog.ProfileCombo()->count(), 0) << "an empty catalogue leaves the combo empty";
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "only Cancel closes it then";
    dialog.reject();

    // A profile added after the first showing must appear at the next one, so the list is built
    // when the dialog is shown, not when it is constructed.
    std::filesystem::copy_file(FixtureDir() / "rgb_printer.icc", folder / "new.icc");
    dialog.show();
    ASSERT_EQ(dialog.ProfileCombo()->count(), 1);
    EXPECT_EQ(dialog.ProfileCombo()->itemText(0), QString("new.icc"));
    // Re-listing also clears the selection again.
    EXPECT_EQ(dialog.ProfileCombo()->currentIndex(), -1);
    dialog.reject();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(boxes, 0);
}

TEST_F(ProfileDialogs, FrenchTexts)
{
    SetCurrentLanguage(Language::French);
    CAddProfileDlg dialog(fixtures);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Ajouter un profil à la liste"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("cancelButton")->text(), QString("Annuler"));
    // "OK" is the same word in both languages.
    EXPECT_EQ(dialog.findChild<QPushButton*>("okButton")->text(), QString("OK"));
}

// Browse... with a chooser that answers at once instead of the modal file dialog.
TEST_F(ProfileDialogs, BrowseHandsBackTheFullPathWithTheHeaderSignatures)
{
    struct Case {
        std::string path;
        bool accepted;
        std::uint32_t profileClass;
        std::uint32_t colourSpace;
    };
    const std::string missing = (FixtureDir() / "no_such_profile.icc").string();
    // Every path the chooser returns is accepted; only its header decides the class and colour
    // space, and a file that can't be read as a profile gets 0 for both.
    const Case cases[] = {
        {Fixture("rgb_printer.icc"), true, sig::Output, sig::Rgb},
        {Fixture("cmyk_scanner.icc"), true, sig::Input, sig::Cmyk},
        {Fixture("lab_abstract.icc"), true, sig::Abstract, sig::Lab},
        // Not for this dialog to judge: the load and build of the Add steps refuse them.
        {Fixture("device_link.icc"), true, sig::Link, sig::Rgb},
        {Fixture("grey_monitor.icc"), true, sig::Display, sig::Gray},
        {Fixture("not_a_profile.txt"), true, 0u, 0u},
        {Fixture("broken_zero_length.icc"), true, 0u, 0u},
        {missing, true, 0u, 0u},
        {FixtureDir().string(), true, 0u, 0u}, // a folder is never opened
        {"", false, 0u, 0u},                   // cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CAddProfileDlg dialog(fixtures);
        // The chooser returns the case's path at once, standing in for the user's pick.
        dialog.SetFileChooser([&](QWidget*) { return QString::fromStdString(c.path); });
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, quillon::testing::kWindowWaitMs));
        QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
        // An accepted pick closes the dialog; the empty path, meaning cancel, leaves it open.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(FileNameOf(dialog.ChosenProfile()), c.path);
            EXPECT_EQ(dialog.ChosenProfile().profileClass, c.profileClass);
            EXPECT_EQ(dialog.ChosenProfile().colourSpace, c.colourSpace);
        } else {
            // A cancelled Browse leaves the record empty, so the dialog must be closed by hand.
            EXPECT_STREQ(dialog.ChosenProfile().fileName, "");
            dialog.reject();
        }
    }
    EXPECT_EQ(boxes, 0);
}

TEST_F(ProfileDialogs, BrowseRefusesAPathTooLongForTheRecordWithABox)
{
    // 259 bytes still fit the 260-byte name field with its terminator; 260 do not.
    for (const std::size_t length : {std::size_t(259), std::size_t(260), std::size_t(4000)}) {
        // Builds a path of exactly length bytes: a leading slash, 'p' filler and an ".icc" tail,
        // e.g. 259 gives '/', 254 'p' and ".icc".
        std::string path(length, 'p');
        path.front() = '/';
        path.replace(length - 4, 4, ".icc");
        ASSERT_EQ(path.size(), length);
        // Counters are reset so each length is judged on its own box count.
        boxes = 0;
        lastBox = 0;
        CAddProfileDlg dialog(fixtures);
        dialog.SetFileChooser([&](QWidget*) { return QString::fromStdString(path); });
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
        // Only 259 passes; 260 and 4000 reach the else branch, which expects one box with text
        // 2040 and the dialog still open.
        if (length < std::size_t(ProfileRecord::kNameSize)) {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(FileNameOf(dialog.ChosenProfile()), path);
            EXPECT_EQ(boxes, 0);
        } else {
            EXPECT_TRUE(dialog.isVisible()) << length;
            EXPECT_STREQ(dialog.ChosenProfile().fileName, "") << "never a cut path";
            EXPECT_EQ(boxes, 1);
            EXPECT_EQ(lastBox, 2040);
            dialog.reject();
        }
    }
}

// Several files at once: their paths come back whole (as bytes), none judged here, and no
// record; the Add steps then take each as a dropped file.
TEST_F(ProfileDialogs, BrowseOfSeveralFilesHandsBackTheirPaths)
{
    // At 405 bytes this path would be refused for a single pick; in a multi-file pick it must come
    // back unchanged and without a box.
    const std::string tooLong = "/" + std::string(400, 'p') + ".icc";
    CAddProfileDlg dialog(fixtures);
    dialog.SetFilesChooser([&](QWidget*) {
        return QStringList{QString::fromStdString(Fixture("rgb_printer.icc")),
                           QString::fromStdString(Fixture("not_a_profile.txt")), QString::fromStdString(tooLong)};
    });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, quillon::testing::kWindowWaitMs));
    QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Paths come back in the chooser's order, including the text file and the over-long one.
    EXPECT_EQ(dialog.BrowsedFiles(),
              (std::vector<std::string>{Fixture("rgb_printer.icc"), Fixture("not_a_profile.txt"), tooLong}));
    EXPECT_STREQ(dialog.ChosenProfile().fileName, "");
    EXPECT_EQ(boxes, 0);

    // Chosen from the list afterwards: the record alone.
    dialog.show();
    dialog.ProfileCombo()->setCurrentIndex(0);
    // accept is called directly, not through the OK button, after index 0 is selected.
    dialog.accept();
    // A list choice after a multi-file Browse clears the browsed paths, so only one of the two
    // results is ever set.
    EXPECT_TRUE(dialog.BrowsedFiles().empty());
    EXPECT_STRNE(dialog.ChosenProfile().fileName, "");
}

TEST_F(ProfileDialogs, BrowseTextsInBothLanguages)
{
    struct Case {
        Language language;
        const char* button;
        const char* caption;
        const char* filter;
        const char* tooLong;
    };
    const Case cases[] = {
        {Language::English, "Browse...", "Open A Profile File", "ICC profiles (*.icc *.icm *.ICC *.ICM)",
         "The path of the chosen file is too long to be opened."},
        {Language::French, "Parcourir...", "Ouvrir un fichier de profil", "Profils ICC (*.icc *.icm *.ICC *.ICM)",
         "Le chemin du fichier choisi est trop long pour être ouvert."},
    };
    for (const auto& c : cases) {
        SetCurrentLanguage(c.language);
        CAddProfileDlg dialog(fixtures);
        EXPECT_EQ(dialog.findChild<QPushButton*>("browseButton")->text(), QString::fromUtf8(c.button));
        // 2041 is the Browse caption, 2042 the file filter and 2040 the too-long message; the
        // filter lists both letter cases of each extension.
        EXPECT_EQ(LoadText(2041), QString::fromUtf8(c.caption));
        EXPECT_EQ(LoadText(2042), QString::fromUtf8(c.filter));
        EXPECT_EQ(LoadText(2040), QString::fromUtf8(c.tooLong));
    }
}

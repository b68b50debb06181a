/*
 * Drives the main viewer window through UiFixture's scripted chooser and message-box answers. Each
 * test opens a fresh window with Open or OpenIn, adds fixture profiles, then reads back the list
 * columns, the dialog's slots, the viewport's visible shapes and the ordered message-box ids. The
 * parameterised AddRemoveTest runs a list of add, cancel and remove steps and compares all four
 * views of the result at once, so list, slots and drawing cannot drift apart. TakeBoxes drains the
 * recorded boxes, so each check sees only the boxes raised since the previous call.
 */
#include <filesystem>
#include <set>
#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTreeView>
#include <QTimer>

#include "tests/ui/UiFixture.h"
#include "app/AboutDlg.h"
#include "ui/BuildGamutShapeProgressDlg.h"
#include "resources/StringIds.h"
#include "view3d/C3DScrollView.h"
#include "view3d/ShapeMesh.h"

namespace quillon {
namespace {

using Names = std::vector<std::string>;
using Ids = std::vector<int>;

// One scripted step. The kind decides which fields are read: AddProfile reads name, class and
// colour space, Remove reads rows and answer, and Cancel reads none of them.
struct Action {
    enum Kind { AddProfile, Cancel, Remove } kind;
    std::string name;                     // AddProfile
    std::uint32_t profileClass = sig::Display;
    std::uint32_t colourSpace = sig::Rgb;
    // An empty list means Remove runs with nothing selected, which RemoveWithoutSelection expects
    // to raise kSelectProfileFirst.
    std::vector<int> rows = {};           // Remove: rows selected
    // The button every question box gets during this Remove step, including the removal
    // confirmation.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

// A Display-class RGB add. The remaining fields keep their defaults, so rows stays empty and
// answer stays Yes.
Action AddRgb(const std::string& name) { return {Action::AddProfile, name}; }
// Action is an aggregate, so the fields are given in declaration order. The name, class and colour
// space are unused filler for a Remove.
Action RemoveRows(std::vector<int> rows, QMessageBox::StandardButton answer = QMessageBox::Yes)
{
    return {Action::Remove, "", sig::Display, sig::Rgb, std::move(rows), answer};
}

// One parameter of AddRemoveTest. After all actions have run, the list's profile column must equal
// names and the recorded message boxes must equal boxes, in the same order.
struct Scenario {
    const char* title;
    std::vector<Action> actions;
    Names names;                     // column 1, in row order
    Ids boxes;                       // every message box, in order
    // When true the window opens on EmptyFolder, so every shape build fails for lack of GLP.icc.
    bool missingGlp = false;
};

// What the viewport draws, as "Export shapes..." writes it: each shape's profile name and the
// row whose solid colour its footprint has.
using Drawn = std::multiset<std::pair<std::string, int>>;
// Finds a shape's row by matching the colour of the last mesh run, its footprint, against
// kRowColours. A colour that matches no row leaves -1, which no expected pair holds, so a wrongly
// coloured shape fails the comparison.
Drawn DrawnShapes(const C3DScrollView& view)
{
    Drawn drawn;
    for (const GlbShape& shape : view.VisibleShapes()) {
        // This needs every visible shape's mesh to have at least one run, because back() is read
        // unconditionally.
        const MeshColour footprint = shape.mesh->runs.back().colour;
        int row = -1;
        for (int r = 0; r < kShapeCount; ++r)
            if (footprint.red == kRowColours[r].red && footprint.green == kRowColours[r].green &&
                footprint.blue == kRowColours[r].blue)
                row = r;
        // A multiset keeps equal pairs apart from each other, so two rows both named a.icc count
        // as (a.icc,0) and (a.icc,1).
        drawn.insert({shape.name, row});
    }
    return drawn;
}

// Every listed row's shape, in its own row's colour.
Drawn ListedShapes(const Names& names)
{
    // Pairs each name with its index. For example, {b,c,d} gives (b,0),(c,1),(d,2), which is what
    // RemoveFirstThenAdd expects once d fills the last row.
    Drawn drawn;
    for (std::size_t r = 0; r < names.size(); ++r)
        drawn.insert({names[r], int(r)});
    return drawn;
}

// Found by gtest through argument-dependent lookup, so failure messages print the scenario title
// instead of the struct's bytes.
void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.title;
}

class AddRemoveTest : public UiFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(AddRemoveTest, ListSlotsAndMessages)
{
    const Scenario& s = GetParam();
    // Scenarios marked missingGlp point the application folder at EmptyFolder.
    CViewerDlg& dlg = Open(s.missingGlp ? EmptyFolder() : QString());
    for (const Action& a : s.actions) {
        switch (a.kind) {
        case Action::AddProfile: Add(a.name, a.profileClass, a.colourSpace); break;
        // Queues an empty choice and clicks Add directly. The fixture's Add helper would queue a
        // record instead.
        case Action::Cancel:
            QueueChoice(std::nullopt);
            QTest::mouseClick(Child<QPushButton>("addButton"), Qt::LeftButton);
            break;
        case Action::Remove:
            // The answer must be set before ClickRemove, because the confirmation is asked during
            // the click.
            AnswerQuestions(a.answer);
            SelectRows(a.rows);
            ClickRemove();
            break;
        }
    }
    // The names are compared in row order, so a removal must close the gap rather than leave an
    // empty row.
    EXPECT_EQ(ListColumn(1), s.names);
    Names numbers;
    for (std::size_t i = 0; i < s.names.size(); ++i)
        numbers.push_back(std::to_string(i + 1));
    // Row numbers restart from 1 after removals. For example, RemoveRowsOneAndThreeOfFour expects
    // "1","2", not "2","4".
    EXPECT_EQ(ListColumn(0), numbers);
    // This is an ASSERT so that the loop below never indexes past names when the counts differ.
    ASSERT_EQ(dlg.SlotCount(), int(s.names.size()));
    for (int r = 0; r < dlg.SlotCount(); ++r)
        EXPECT_EQ(dlg.Slot(r).profile.fileName, s.names[r]);
    // Exactly the listed rows' shapes are drawn, each in its row's colour.
    EXPECT_EQ(DrawnShapes(*dlg.Viewport()), ListedShapes(s.names));
    // Checks every box in the order it was raised. A missing, extra or reordered box fails the
    // test.
    EXPECT_EQ(TakeBoxes(), s.boxes);
}

// For example, FailedBuildThenNextAddFillsTheSameRow: the grey profile raises two boxes and takes
// no row, so a.icc lands in row 0. DuplicateInOtherCase shows that names compare without case, and
// SameNameOtherClassIsNoDuplicate shows that a differing class lets the same name in twice.
const Scenario kScenarios[] = {
    {"AddThree", {AddRgb("a.icc"), AddRgb("b.icc"), AddRgb("c.icc")}, {"a.icc", "b.icc", "c.icc"}, {}},
    {"RemoveFirstThenAddDrawsTheThreeInTheirRows",
     {AddRgb("a.icc"), AddRgb("b.icc"), AddRgb("c.icc"), RemoveRows({0}), AddRgb("d.icc")},
     {"b.icc", "c.icc", "d.icc"}, {ids::kConfirmRemove}},
    {"RemoveRowsOneAndThreeOfFour",
     {AddRgb("a.icc"), AddRgb("b.icc"), AddRgb("c.icc"), AddRgb("d.icc"), RemoveRows({0, 2})},
     {"b.icc", "d.icc"}, {ids::kConfirmRemove}},
    {"RemoveAll", {AddRgb("a.icc"), AddRgb("b.icc"), RemoveRows({0, 1})}, {}, {ids::kConfirmRemove}},
    {"DuplicateInOtherCase", {AddRgb("a.icc"), AddRgb("A.ICC")}, {"a.icc"}, {ids::kAlreadyInList}},
    {"SameNameOtherClassIsNoDuplicate",
     {AddRgb("a.icc"), {Action::AddProfile, "a.icc", sig::Output, sig::Rgb}}, {"a.icc", "a.icc"}, {}},
    {"CancelChangesNothing", {AddRgb("a.icc"), {Action::Cancel, ""}}, {"a.icc"}, {}},
    {"FifthProfileRefused",
     {AddRgb("a.icc"), AddRgb("b.icc"), AddRgb("c.icc"), AddRgb("d.icc"), AddRgb("e.icc")},
     {"a.icc", "b.icc", "c.icc", "d.icc"}, {ids::kMaxProfilesReached}},
    {"MissingFileCannotBeLoaded", {AddRgb("nothere.icc")}, {}, {ids::kCannotLoadProfile}},
    {"FailedBuildThenNextAddFillsTheSameRow",
     {{Action::AddProfile, "grey_monitor.icc", sig::Display, sig::Gray}, AddRgb("a.icc")},
     {"a.icc"}, {ids::kUnsupportedColourSpace, ids::kCannotBuildShape}},
    {"MissingGlp", {AddRgb("a.icc")}, {}, {ids::kCannotLoadGlp, ids::kCannotBuildShape}, true},
    {"RemoveWithoutSelection", {AddRgb("a.icc"), RemoveRows({})}, {"a.icc"}, {ids::kSelectProfileFirst}},
    {"RemoveAnsweredNo", {AddRgb("a.icc"), RemoveRows({0}, QMessageBox::No)}, {"a.icc"}, {ids::kConfirmRemove}},
};

// Names each instance by its title, so the titles must stay valid gtest names made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Scenarios, AddRemoveTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.title); });

using ViewerDlgTest = UiFixture;

// The fifth click is refused before the chooser runs, so ChooserCalls stays at 4 and only
// kMaxProfilesReached is shown.
TEST_F(ViewerDlgTest, FifthAddDoesNotOpenTheDialog)
{
    Open();
    for (const char* name : {"a.icc", "b.icc", "c.icc", "d.icc"})
        Add(name);
    EXPECT_EQ(ChooserCalls(), 4);
    QTest::mouseClick(Child<QPushButton>("addButton"), Qt::LeftButton);
    EXPECT_EQ(ChooserCalls(), 4);
    EXPECT_EQ(TakeBoxes(), Ids{ids::kMaxProfilesReached});
}

// An application folder whose name is not UTF-8 (Latin-1 "café"): GLP.icc is found there
// and Add builds the shape.
TEST_F(ViewerDlgTest, AddWorksInANonUtf8ApplicationFolder)
{
    // The process id keeps concurrent runs apart. The trailing "/" is needed because GLP.icc is
    // appended to the string directly below.
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("quillon_caf\xe9_" + std::to_string(QCoreApplication::applicationPid())))
                                   .string() + "/";
    std::filesystem::create_directories(folder);
    // Overwriting keeps a file left behind by an earlier run from making copy_file throw.
    std::filesystem::copy_file(QUILLON_RUN_DIR "/GLP.icc", folder + "GLP.icc",
                               std::filesystem::copy_options::overwrite_existing);
    // OpenIn takes the raw byte string, so the Latin-1 byte reaches the window without being
    // converted to UTF-8.
    CViewerDlg& dlg = OpenIn(folder);
    Add("a.icc");
    EXPECT_EQ(TakeBoxes(), Ids{});
    EXPECT_EQ(dlg.SlotCount(), 1);
    // The window is destroyed before its application folder is deleted.
    m_dialog.reset();
    std::filesystem::remove_all(folder);
}

// A listed name holding a backslash is shown and exported by the same last part.
TEST_F(ViewerDlgTest, ANameWithABackslashIsShownAndExportedByItsLastPart)
{
    const std::string name = "back\\slash.icc";
    // ProfileFolder lives for the whole suite, so the copy is removed again at the end of this
    // test.
    const std::filesystem::path copy = std::filesystem::path(ProfileFolder().toStdString()) / name;
    std::filesystem::copy_file(QUILLON_FIXTURE_DIR "/rgb_display.icc", copy,
                               std::filesystem::copy_options::overwrite_existing);
    Open();
    Add(name);
    EXPECT_EQ(TakeBoxes(), Ids{});
    // Both the list and the drawn shape use only the part after the backslash.
    EXPECT_EQ(ListColumn(1), Names{"slash.icc"});
    EXPECT_EQ(DrawnShapes(*m_dialog->Viewport()), (Drawn{{"slash.icc", 0}}));
    m_dialog.reset();
    std::filesystem::remove(copy);
}

TEST_F(ViewerDlgTest, ListShowsLabelsOfClassAndColourSpace)
{
    Open();
    Add("a.icc");
    Add("cmyk_output.icc", sig::Output, sig::Cmyk);
    // Class and colour-space labels are derived from the signatures passed to Add, in row order.
    EXPECT_EQ(ListColumn(2), (Names{"Display", "Output"}));
    EXPECT_EQ(ListColumn(3), (Names{"RGB", "CMYK"}));
    auto* list = Child<QTreeView>("viewList");
    // This is an ASSERT so that the column loop below cannot run against a list with the wrong
    // layout.
    ASSERT_EQ(ListColumns(), 5); // the four profile columns, then the volume (GamutFiguresTest)
    const int widths[] = {30, 562, 80, 90};
    const char* titles[] = {"#", "Profile", "Class", "Color Space"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list->columnWidth(c), widths[c]);
        EXPECT_EQ(ListTitle(c).toStdString(), titles[c]);
    }
    // Slot(1) is the CMYK profile, whose shape uses grid size 24, while the RGB row in
    // NewRowShowsItsDefaults uses 32.
    EXPECT_EQ(m_dialog->Slot(1).shape.gridSize, 24);
}

TEST_F(ViewerDlgTest, FrenchTextsReachTheWindow)
{
    // The language is set before Open, so the window is built with French texts.
    SetCurrentLanguage(Language::French);
    Open();
    Add("cmyk_output.icc", sig::Output, sig::Cmyk);
    EXPECT_EQ(ListColumn(2), Names{"Sortie"});
    EXPECT_EQ(ListColumn(3), Names{"CMJN"});
    EXPECT_EQ(Child<QPushButton>("addButton")->text(), QStringLiteral("Ajouter"));
    EXPECT_EQ(ListTitle(3), QStringLiteral("Espace couleur"));
    // The window title is the same in both languages.
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Quillon"));
    ASSERT_NE(m_dialog->AboutAction(), nullptr);
    EXPECT_EQ(m_dialog->AboutAction()->text(), QStringLiteral("&À propos de Quillon..."));
}

TEST_F(ViewerDlgTest, AboutOpensWithoutTheLanguageSelector)
{
    SetCurrentLanguage(Language::French);
    Open();
    // Each flag starts at the opposite of its expected value, so a timer that never finds the box
    // fails all three checks.
    bool sawBox = false;
    bool selectorShown = true;
    int languageIndex = -1;
    // The box runs its own modal loop; close it from there once it is up.
    QTimer closer;
    // Polls every 5 ms. Ticks before the box is up find no CAboutDlg and do nothing.
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            sawBox = true;
            selectorShown = about->LanguageCombo()->isVisible();
            languageIndex = about->languageIndex;
            // Rejecting ends the box's modal loop, which lets trigger() below return.
            about->reject();
        }
    });
    closer.start();
    // Blocks inside the About box's modal loop until the timer rejects the box.
    m_dialog->AboutAction()->trigger();
    closer.stop();
    EXPECT_TRUE(sawBox);
    EXPECT_FALSE(selectorShown);
    // With French current, the box holds language index 1.
    EXPECT_EQ(languageIndex, 1);
    // Opening and cancelling the About box leaves the language unchanged.
    EXPECT_EQ(CurrentLanguage(), Language::French);
    EXPECT_TRUE(m_dialog->actions().contains(m_dialog->AboutAction())); // in the context menu
}

TEST_F(ViewerDlgTest, RowsEnableAsSlotsFill)
{
    Open();
    // For each of the four rows, its six controls must be enabled exactly when the row number is
    // at most used. For example, with used=2, rows 1 and 2 are on and rows 3 and 4 are off. The
    // row-number labels stay enabled throughout.
    const auto expectRows = [this](int used) {
        for (int r = 1; r <= 4; ++r) {
            const bool on = r <= used;
            const std::string n = std::to_string(r);
            for (const std::string& name : {"visible" + n, "naturalSwatch" + n, "solidSwatch" + n,
                                            "naturalRadio" + n, "solidRadio" + n, "opacity" + n})
                EXPECT_EQ(Child<QWidget>(name.c_str())->isEnabled(), on) << name << " with " << used;
            EXPECT_TRUE(Child<QLabel>(("rowNumber" + n).c_str())->isEnabled());
        }
    };
    expectRows(0);
    const char* names[] = {"a.icc", "b.icc", "c.icc", "d.icc"};
    for (int i = 0; i < 4; ++i) {
        Add(names[i]);
        expectRows(i + 1);
    }
    // Removing one of four rows turns off row 4's controls again.
    SelectRows({1});
    ClickRemove();
    expectRows(3);
}

TEST_F(ViewerDlgTest, NewRowShowsItsDefaults)
{
    Open();
    Add("a.icc");
    EXPECT_TRUE(Child<QCheckBox>("visible1")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("naturalRadio1")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("solidRadio1")->isChecked());
    EXPECT_EQ(Child<QSlider>("opacity1")->value(), 100);
    const ViewSlot& slot = m_dialog->Slot(0);
    EXPECT_TRUE(slot.visible);
    EXPECT_TRUE(slot.naturalColours);
    EXPECT_EQ(slot.opacity, 100);
    EXPECT_EQ(slot.shape.gridSize, 32);
    // The viewport's own copy of shape 0 must also be visible, not only the dialog's slot.
    EXPECT_EQ(m_dialog->Viewport()->Shape(0)->visible, 1);
}

TEST_F(ViewerDlgTest, EnterDoesNothingEscapeAsksAndNoKeepsTheWindow)
{
    Open();
    // Return, whether sent to the window or to the focused Add button, must neither close the
    // window nor open the chooser.
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    QTest::keyClick(Child<QPushButton>("addButton"), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(ChooserCalls(), 0);
    EXPECT_TRUE(TakeBoxes().empty());

    // Escape asks for kConfirmClose. Answering No keeps the window open.
    AnswerQuestions(QMessageBox::No);
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(TakeBoxes(), Ids{ids::kConfirmClose});

    // A close request goes through the same confirmation as Escape.
    m_dialog->close(); // the close box
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(TakeBoxes(), Ids{ids::kConfirmClose});

    AnswerQuestions(QMessageBox::Yes);
    m_dialog->close();
    EXPECT_FALSE(m_dialog->isVisible());
    // A confirmed close ends the dialog as Rejected.
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(TakeBoxes(), Ids{ids::kConfirmClose});
}

TEST_F(ViewerDlgTest, RemovedRowsRewriteTheControlsOfTheRest)
{
    Open();
    for (const char* name : {"a.icc", "b.icc", "c.icc", "d.icc"})
        Add(name);
    // Row 2 hidden, row 4 solid colour with opacity 40.
    QTest::mouseClick(Child<QCheckBox>("visible2"), Qt::LeftButton);
    // Row 4's opacity reaches its slot only on a mouse release. Because of that, the final value
    // is read back from the bar instead of assumed to be 40.
    QTest::mouseClick(Child<QRadioButton>("solidRadio4"), Qt::LeftButton);
    auto* bar4 = Child<QSlider>("opacity4");
    bar4->setValue(40);
    QTest::mouseRelease(bar4, Qt::LeftButton, {}, QPoint(1, bar4->height() / 2));
    bar4->setValue(40);
    // A click at the centre can move the value again, so opacity4 takes whatever the bar shows
    // afterwards.
    QTest::mouseClick(bar4, Qt::LeftButton, {}, bar4->rect().center());
    const int opacity4 = bar4->value();
    // This is an ASSERT so that a non-default opacity has really reached slot 4 before the
    // removal, which makes the later check prove the value moved up with its row.
    ASSERT_EQ(m_dialog->Slot(3).opacity, opacity4);

    // Removing rows 1 and 3 moves b into row 1 and d into row 2. Their controls must take on b's
    // hidden state and d's solid style and opacity.
    SelectRows({0, 2});
    ClickRemove();
    EXPECT_EQ(ListColumn(1), (Names{"b.icc", "d.icc"}));
    EXPECT_FALSE(Child<QCheckBox>("visible1")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("naturalRadio1")->isChecked());
    EXPECT_EQ(Child<QSlider>("opacity1")->value(), 100);
    EXPECT_TRUE(Child<QCheckBox>("visible2")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("solidRadio2")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("naturalRadio2")->isChecked());
    EXPECT_EQ(Child<QSlider>("opacity2")->value(), opacity4);
    // b, hidden, stays hidden in its new row; d is drawn in its new row's colour.
    EXPECT_EQ(DrawnShapes(*m_dialog->Viewport()), (Drawn{{"d.icc", 1}}));
}

TEST_F(ViewerDlgTest, ProgressBoxAdvancesDuringTheBuildAndEndsFull)
{
    Open();
    // One snapshot of the progress box, taken whenever the build lets events run.
    struct Sample {
        int position, maximum;
        bool visible;
        QString text;
        bool waitCursor;
    };
    std::vector<Sample> samples;
    // Timers still run while the build lets the box paint; user input does not.
    QTimer probe;
    // An interval of zero makes the probe fire on every pass through the event loop.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&samples] {
        // Searches all top-level widgets, so the box is found wherever it is parented.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<CBuildGamutShapeProgressDlg*>(w))
                samples.push_back({box->Position(), box->Maximum(), box->isVisible(), box->Text(),
                                   QApplication::overrideCursor() != nullptr &&
                                       QApplication::overrideCursor()->shape() == Qt::WaitCursor});
        }
    });
    probe.start();
    Add("a.icc");
    probe.stop();

    // This is an ASSERT because with no samples the loop below would pass without checking
    // anything.
    ASSERT_FALSE(samples.empty());
    int previous = 0;
    bool sawMiddle = false;
    for (const Sample& s : samples) {
        EXPECT_TRUE(s.visible);
        EXPECT_TRUE(s.waitCursor);
        // The box's maximum is 101 and the position must end exactly there.
        EXPECT_EQ(s.maximum, 101);
        EXPECT_EQ(s.text, QStringLiteral("Building gamut shape..."));
        EXPECT_GE(s.position, previous);
        previous = s.position;
        // Requires at least one sample strictly between 0 and 101, so a box that jumps straight to
        // full fails.
        sawMiddle = sawMiddle || (s.position > 0 && s.position < 101);
    }
    EXPECT_TRUE(sawMiddle);
    EXPECT_EQ(samples.back().position, 101);
    // Once Add returns, the wait cursor is gone and no progress box remains under the window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_dialog->findChildren<CBuildGamutShapeProgressDlg*>().size(), 0);
}

TEST_F(ViewerDlgTest, WindowGrowsTheViewportOnResize)
{
    Open();
    QWidget* viewport = m_dialog->Viewport();
    const QSize before = viewport->size();
    // The minimum size hint is at least 900 pixels wide.
    EXPECT_GE(m_dialog->minimumSizeHint().width(), 900);
    m_dialog->resize(m_dialog->width() + 200, m_dialog->height() + 150);
    QCoreApplication::sendPostedEvents(); // layout requests are posted events
    // The viewport must take more than 150 of the 200 added pixels of width and more than 100 of
    // the 150 added pixels of height.
    EXPECT_GT(viewport->width(), before.width() + 150);
    EXPECT_GT(viewport->height(), before.height() + 100);
}

} // namespace
} // namespace quillon

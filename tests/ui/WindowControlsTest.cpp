// The main window's keyboard, tooltips and the controls beyond the specified ones: the rows'
// display style and opacity value, the view's group, Delete in the list, the coverage
// table's place and copy.
#include <algorithm>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include "tests/ui/UiFixture.h"
#include "resources/StringIds.h"
#include "ui/FiguresText.h"
#include "ui/GamutFiguresPanel.h"
#include "ui/OpacityTrackBar.h"
#include "view3d/C3DScrollView.h"

namespace quillon {
namespace {

using Option = C3DScrollView::Option;

// Extends UiFixture with helpers for tests that need keyboard focus or the named-colour probe.
class WindowControlsTest : public UiFixture {
protected:
    // Key events and focus checks need an active window. EXPECT is used here because an ASSERT
    // cannot sit in a function that returns a reference.
    CViewerDlg& OpenActive()
    {
        CViewerDlg& window = Open();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }
    // Format index 2 switches the probe to named colours, and the fixture profile is then picked
    // by its text. A failed ASSERT returns only from this helper, and the calling test carries on.
    void ChooseNamedColours()
    {
        Choose(Child<QComboBox>("format"), 2);
        auto* profiles = Child<QComboBox>("ncpProfile");
        Choose(profiles, profiles->findText(QStringLiteral("named_rgb_n3.icc")));
        ASSERT_GT(Child<QComboBox>("ncpColour")->count(), 1);
    }
};

TEST_F(WindowControlsTest, FocusStartsOnAddAndAClickGivesTheViewTheKeys)
{
    CViewerDlg& window = OpenActive();
    // Right after opening, keyboard focus is on the Add button.
    EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>("addButton"));

    // Keys typed after a click in the view turn the scene; the named-colour combo that had
    // the focus keeps its colour.
    ChooseNamedColours();
    auto* colours = Child<QComboBox>("ncpColour");
    Choose(colours, 1);
    colours->setFocus();
    C3DScrollView* view = window.Viewport();
    // A click on the view's centre must move keyboard focus to the view.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    EXPECT_TRUE(view->hasFocus());
    // Keys go to whichever widget has focus, as a user's typing would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // The named-colour combo keeps index 1 while the arrow keys turn the camera to the absolute
    // angles below.
    EXPECT_EQ(colours->currentIndex(), 1);
    EXPECT_EQ(view->Camera().m_nRotX, 35);
    EXPECT_EQ(view->Camera().m_nRotY, 25);
}

TEST_F(WindowControlsTest, DeleteInTheListRemovesAsRemoveDoes)
{
    OpenActive();
    for (const char* name : {"a.icc", "b.icc", "c.icc"})
        Add(name);
    ASSERT_EQ(m_dialog->SlotCount(), 3);
    // Discards the boxes raised by the adds, so the checks below see only what Delete raises.
    TakeBoxes();
    auto* list = Child<QTreeView>("viewList");
    list->setFocus();

    // With nothing selected, Delete raises kSelectProfileFirst.
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(TakeBoxes(), std::vector<int>{ids::kSelectProfileFirst});

    SelectRows({0, 2});
    // Answering No to the confirmation leaves all three slots in place.
    AnswerQuestions(QMessageBox::No);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(TakeBoxes(), std::vector<int>{ids::kConfirmRemove});
    EXPECT_EQ(m_dialog->SlotCount(), 3);

    // Answering Yes removes rows 1 and 3 of a, b, c, leaving b alone in the list.
    AnswerQuestions(QMessageBox::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(TakeBoxes(), std::vector<int>{ids::kConfirmRemove});
    EXPECT_EQ(ListColumn(1), std::vector<std::string>{"b.icc"});

    // Delete in a probe field edits the field, it removes nothing.
    SelectRows({0});
    // With focus in a probe field, Delete is handled by the field itself: no box is raised and no
    // row is removed.
    auto* edit = Child<QLineEdit>("valueEdit1");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(m_dialog->SlotCount(), 1);
}

TEST_F(WindowControlsTest, SaveDialogsSuggestANameFromTheShapesShown)
{
    CViewerDlg& window = Open();
    C3DScrollView* view = window.Viewport();
    // With no shapes shown, the suggested name is plain "view".
    EXPECT_EQ(view->SuggestedName(), QStringLiteral("view"));
    Add("a.icc");
    Add("cmyk_output.icc", sig::Output, sig::Cmyk);
    // Visible shapes are joined with "_" after "view-", without their extensions, in row order.
    EXPECT_EQ(view->SuggestedName(), QStringLiteral("view-a_cmyk_output"));
    ClickCheckBox(Child<QCheckBox>("visible1"));
    EXPECT_EQ(view->SuggestedName(), QStringLiteral("view-cmyk_output"));
}

TEST_F(WindowControlsTest, EveryControlHasATooltipInBothLanguages)
{
    // Each pass opens its own window and resets m_dialog at the end, so the next Open builds the
    // window in the next language.
    for (const Language language : {Language::English, Language::French}) {
        SetCurrentLanguage(language);
        Open();
        Add("a.icc");
        // Opening the coverage figures creates their controls, so they are included in the tooltip
        // scan.
        GamutFiguresButton* coverage = Child<GamutFiguresButton>("coverageButton");
        coverage->OpenFigures();
        QStringList missing;
        QSet<QString> tips;
        std::vector<QWidget*> controls;
        // Counts buttons, combos, line edits, sliders other than scroll bars, the view list and
        // the viewport as controls.
        for (QWidget* w : m_dialog->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QLineEdit*>(w) ||
                                 (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w)) ||
                                 w->objectName() == "viewList" || w == m_dialog->Viewport();
            // Qt's own parts (a combo's line edit, the scroll areas' corners, a tab bar's
            // arrows) are not ours.
            if (!control || w->objectName().isEmpty() || w->objectName().startsWith("qt_") ||
                qobject_cast<QTabBar*>(w->parentWidget()))
                continue;
            // Collects the names of controls without a tooltip, so the failure message lists every
            // one of them at once.
            if (w->toolTip().isEmpty())
                missing << w->objectName();
            else
                tips.insert(w->toolTip());
        }
        EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
        // More than 25 distinct texts means the controls do not share a few generic tips.
        EXPECT_GT(tips.size(), 25);
        if (language == Language::French) {
            EXPECT_TRUE(tips.contains(LoadText(ids::kTipTopView)));
        }
        // The opacity slider's tooltip includes its current value, 100.
        EXPECT_TRUE(Child<QWidget>("opacity1")->toolTip().contains("100"));
        m_dialog.reset();
    }
    // Restores English so that later tests do not start in French.
    SetCurrentLanguage(Language::English);
}

TEST_F(WindowControlsTest, OpacityShowsItsValueAsItMovesAndAppliesAtTheRelease)
{
    Open();
    Add("a.icc");
    auto* bar = Child<COpacityTrackBar>("opacity1");
    auto* value = Child<QLabel>("opacityValue1");
    // The label shows the value followed by a space and "%".
    EXPECT_EQ(value->text(), QStringLiteral("100 %"));
    bar->setFocus();
    // PageDown moves the value. The label and tooltip follow at once, but the slot keeps 100 until
    // a release.
    QTest::keyClick(bar, Qt::Key_PageDown);
    EXPECT_EQ(value->text(), QString("%1 %").arg(bar->value()));
    EXPECT_TRUE(bar->toolTip().contains(QString::number(bar->value())));
    EXPECT_EQ(m_dialog->Slot(0).opacity, 100); // not yet applied
    // Emitting mouseReleased directly runs the same apply step as a real release.
    emit bar->mouseReleased();
    EXPECT_EQ(m_dialog->Slot(0).opacity, bar->value());
    // A removed row's controls show the row that moves up, value included.
    Add("b.icc");
    // After row 0 is removed, row 1's label shows b's opacity of 100.
    SelectRows({0});
    ClickRemove();
    EXPECT_EQ(value->text(), QStringLiteral("100 %"));
}

TEST_F(WindowControlsTest, StyleIsAChoiceOfEachRowAndNewRowsStartFlat)
{
    Open();
    Add("a.icc");
    Add("b.icc");
    C3DScrollView* view = m_dialog->Viewport();
    auto* style = Child<QComboBox>("style1");
    // Index 0 is Flat, 1 is Shaded and 2 is Wireframe, as the slot checks below confirm.
    ASSERT_EQ(style->count(), 3);
    EXPECT_EQ(style->itemText(1), QStringLiteral("Shaded"));
    EXPECT_EQ(m_dialog->Slot(0).style, DisplayStyle::Flat);
    // Changing one row's style recompiles exactly one shape, and the other row keeps Flat.
    const long compiles = view->ShapeCompiles();
    Choose(style, 2);
    EXPECT_EQ(m_dialog->Slot(0).style, DisplayStyle::Wireframe);
    EXPECT_EQ(m_dialog->Slot(1).style, DisplayStyle::Flat);
    EXPECT_EQ(view->ShapeCompiles(), compiles + 1);
    // The legend reports each shape's style, with the first entry matching row 1.
    const auto legend = view->Legend();
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0].style, DisplayStyle::Wireframe);

    // The style moves up with its row; the row added after takes the flat default.
    SelectRows({0});
    // b moves up and shows Flat. After b is set to Shaded, the newly added c starts Flat in row 2,
    // and row 3 stays disabled.
    ClickRemove();
    EXPECT_EQ(style->currentIndex(), 0);
    Choose(Child<QComboBox>("style1"), 1);
    Add("c.icc");
    EXPECT_EQ(m_dialog->Slot(0).style, DisplayStyle::Shaded);
    EXPECT_EQ(m_dialog->Slot(1).style, DisplayStyle::Flat);
    EXPECT_EQ(Child<QComboBox>("style2")->currentIndex(), 0);
    EXPECT_FALSE(Child<QComboBox>("style3")->isEnabled());
}

TEST_F(WindowControlsTest, ViewGroupAndTheViewsMenuAgree)
{
    Open();
    C3DScrollView* view = m_dialog->Viewport();
    struct Box {
        const char* name;
        Option option;
        bool startsOn;
    };
    // For each box: the starting state, then a click that flips the view option, then the
    // context-menu action that flips it back. The box must follow the action, not only the click.
    const Box boxes[] = {{"legendBox", Option::Legend, false},
                         {"scaleBox", Option::Scale, false},
                         {"outlinedPointBox", Option::OutlinedMarker, false},
                         {"orthographicBox", Option::Orthographic, false},
                         {"fitOnAddBox", Option::FitOnAdd, true}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* box = Child<QCheckBox>(b.name);
        EXPECT_EQ(box->isChecked(), b.startsOn);
        EXPECT_EQ(view->OptionOn(b.option), b.startsOn);
        ClickCheckBox(box);
        EXPECT_EQ(view->OptionOn(b.option), !b.startsOn);
        view->OptionAction(b.option)->trigger(); // the context menu's entry
        EXPECT_EQ(box->isChecked(), b.startsOn);
    }
    struct Button {
        const char* name;
        std::int16_t rotX, rotY;
    };
    // The camera angles each view button sets. Reset returns to 30, 30.
    const Button buttons[] = {{"frontViewButton", 0, 0}, {"sideViewButton", 0, -90}, {"topViewButton", 90, 0},
                              {"resetViewButton", 30, 30}};
    for (const Button& b : buttons) {
        QTest::mouseClick(Child<QPushButton>(b.name), Qt::LeftButton);
        EXPECT_EQ(view->Camera().m_nRotX, b.rotX) << b.name;
        EXPECT_EQ(view->Camera().m_nRotY, b.rotY) << b.name;
    }
    Add("a.icc");
    QTest::mouseClick(Child<QPushButton>("fitViewButton"), Qt::LeftButton);
    // Fitting after an add zooms in beyond 1.
    EXPECT_GT(view->Camera().m_dZoom, 1.0); // the fixture's gamut fills the frame
}

TEST_F(WindowControlsTest, CoverageOpensBesideTheWindowNamesTheRowsAndCopies)
{
    Open();
    // A fixed position and size for the main window make the placement below depend only on the
    // screen.
    m_dialog->move(0, 0);
    m_dialog->resize(900, 600);
    Add("a.icc");
    Add("cmyk_output.icc", sig::Output, sig::Cmyk);
    Add("six_colour.icc", sig::Output, sig::SixColour);
    auto* button = Child<GamutFiguresButton>("coverageButton");
    button->OpenFigures();
    QDialog* figures = button->FiguresWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(figures));
    const QRect screen = m_dialog->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(figures->frameGeometry())) << figures->frameGeometry().x();
    // Right of the main window; where the screen has no room for that, against its right
    // edge, covering as little of the main window as it can.
    const QRect main = m_dialog->frameGeometry();
    const int width = figures->frameGeometry().width();
    // For example, with a screen 1920 wide and the main window spanning 0..899: a 500-wide panel
    // goes to min(900,1420)=900, right beside the window, while a 1200-wide panel goes to
    // min(900,720)=720 and covers 180 pixels of the window.
    EXPECT_EQ(figures->frameGeometry().left(), std::min(main.right() + 1, screen.right() + 1 - width))
        << main.width() << " + " << width << " on " << screen.width();
    EXPECT_EQ(figures->frameGeometry().top(), m_dialog->frameGeometry().top());

    // The table has a header line plus one tab-separated line per row, so three profiles give four
    // lines.
    const QString text = button->Panel()->TableText();
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Coverage (%)\t1  a.icc\t2  cmyk_output.icc\t3  six_colour.icc"));
    for (int i = 1; i <= 3; ++i) {
        const QStringList cells = lines[i].split('\t');
        ASSERT_EQ(cells.size(), 4);
        // mid(3) skips the first three characters of the cell, and CoverageRowName must rebuild
        // the cell from the row index and the rest.
        EXPECT_EQ(cells[0], CoverageRowName(i - 1, cells[0].mid(3)));
        // The diagonal cell, a row against its own column, holds a fixed mark instead of a figure.
        EXPECT_EQ(cells[i], QStringLiteral("\u2014"));
    }
    // The clipboard is cleared before each copy, so text left over from earlier cannot satisfy the
    // check.
    QApplication::clipboard()->clear();
    QTest::mouseClick(Child<QPushButton>("copyCoverageButton"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    QApplication::clipboard()->clear();
    figures->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(figures));
    // Ctrl+C only copies once the figures window is active, which is why that is asserted first.
    QTest::keyClick(figures, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    // One row: nothing to copy.
    SelectRows({0, 1});
    // With one row left there is nothing to compare: the table text is empty and Copy is disabled.
    ClickRemove();
    EXPECT_TRUE(button->Panel()->TableText().isEmpty());
    EXPECT_FALSE(Child<QPushButton>("copyCoverageButton")->isEnabled());
}

} // namespace
} // namespace quillon

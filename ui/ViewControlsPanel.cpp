/*
 * Fills the view group box from two tables. Each preset button triggers one of the viewport's
 * command actions. The window's Top view button is moved into the grid. Each check box is bound
 * both ways to one of the viewport's option actions. The text and tooltip of each control are
 * copied from its action. Grid places follow table order, so reordering a table moves its
 * controls.
 */
#include "ui/ViewControlsPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

#include "app/Strings.h"
#include "resources/StringIds.h"
#include "view3d/C3DScrollView.h"

namespace quillon {
namespace {

using Option = C3DScrollView::Option;
using Command = C3DScrollView::Command;

struct OptionBox {
    Option option;
    const char* name;
};
// Order sets the place: boxes fill rows 2, 3 and 4, two per row.
constexpr OptionBox kOptionBoxes[] = {
    {Option::Legend, "legendBox"},         {Option::Scale, "scaleBox"},
    {Option::OutlinedMarker, "outlinedPointBox"}, {Option::Orthographic, "orthographicBox"},
    {Option::FitOnAdd, "fitOnAddBox"},
};

struct CommandButton {
    Command command;
    const char* name;
    int row, column;
};
// Row 0, column 2 is left free for the window's Top view button.
constexpr CommandButton kCommandButtons[] = {
    {Command::Front, "frontViewButton", 0, 0},
    {Command::Side, "sideViewButton", 0, 1},
    {Command::Reset, "resetViewButton", 1, 0},
    {Command::Fit, "fitViewButton", 1, 1},
};

} // namespace

ViewControlsPanel::ViewControlsPanel(C3DScrollView& view, QPushButton& topView, QWidget* parent)
    : QGroupBox(LoadText(ids::kViewGroup), parent)
{
    setObjectName(QStringLiteral("viewGroup"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("viewGrid"));
    for (const CommandButton& c : kCommandButtons) {
        QAction* action = view.CommandAction(c.command);
        auto* button = new QPushButton(action->text(), this);
        button->setObjectName(QString::fromLatin1(c.name));
        button->setToolTip(action->toolTip());
        button->setAutoDefault(false);
        // A click runs the same action the context menu uses, not a handler of its own.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        grid->addWidget(button, c.row, c.column);
    }
    // The window's own button keeps its handler; it takes its place among the presets.
    topView.setParent(this);
    // Clears any minimum size the button had, so the grid sizes it.
    topView.setMinimumSize(0, 0);
    grid->addWidget(&topView, 0, 2);
    // The check boxes below the buttons, two a row.
    int row = 2;
    int column = 0;
    for (const OptionBox& o : kOptionBoxes) {
        QAction* action = view.OptionAction(o.option);
        auto* box = new QCheckBox(action->text(), this);
        box->setObjectName(QString::fromLatin1(o.name));
        box->setToolTip(action->toolTip());
        // Copies the action's state before the connections, so the box starts in agreement with
        // it.
        box->setChecked(action->isChecked());
        connect(box, &QCheckBox::toggled, action, &QAction::setChecked);
        // There is no loop: setChecked with the value already set emits no further toggled signal.
        connect(action, &QAction::toggled, box, &QCheckBox::setChecked);
        // A box in column 1 spans columns 1 and 2. With five boxes the places are (2,0), (2,1 to
        // 2), (3,0), (3,1 to 2) and (4,0).
        grid->addWidget(box, row, column, 1, column == 0 ? 1 : 2);
        column = column == 0 ? 1 : 0;
        if (column == 0)
            ++row;
    }
}

} // namespace quillon

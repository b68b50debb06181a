// The view list's set-up; Add and Remove are in ViewList.cpp, the build in ViewListBuild.cpp.
#include "ui/ViewListPanel.h"

#include <algorithm>

#include <QKeyEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

#include "ui/ViewerEnvironment.h"
#include "ui_ViewListPanel.h"

namespace quillon {

namespace {

constexpr int kColumnWidths[RowModel::ColumnCount] = {30, 562, 80, 90, 110};

} // namespace

ViewListPanel::ViewListPanel(RowModel& rows, const ViewerEnvironment& env, QWidget* parent)
    : QWidget(parent), m_rows(rows), m_env(env), m_ui(std::make_unique<Ui::ViewListPanel>())
{
    m_ui->setupUi(this);
    // The caption, the list and the buttons take the window's room as one block.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QTreeView* list = m_ui->viewList;
    list->setModel(&m_rows);
    QHeaderView* header = list->header();
    for (int c = 0; c < RowModel::ColumnCount; ++c)
        header->resizeSection(c, kColumnWidths[c]);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // The whole header, volume included, stays in view without scrolling sideways.
    const int listWidth = header->length() + 2 * list->frameWidth();
    list->setMinimumWidth(std::max(list->minimumWidth(), listWidth));

    connect(m_ui->addButton, &QPushButton::clicked, this, &ViewListPanel::OnAdd);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &ViewListPanel::OnRemove);
    // Delete in the list does what Remove does, question included. Filtered from the list's
    // own keys rather than a shortcut, which the item view would take as its own key.
    list->installEventFilter(this);
}

bool ViewListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->viewList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            OnRemove();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton* ViewListPanel::AddButton() const { return m_ui->addButton; }

ViewListPanel::~ViewListPanel() = default;

void ViewListPanel::AddCommand(QWidget* command, Qt::Alignment alignment)
{
    m_ui->listButtons->addWidget(command, 0, alignment);
}

} // namespace quillon

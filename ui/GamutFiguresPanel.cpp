/*
 * Shows how far each listed row's gamut covers each other's as an n by n table, with a button and
 * the Copy shortcut that put it on the clipboard as tab-separated text. Refresh runs on each
 * change to the row model's list: it recomputes the figures from the model's solids, ShowTable
 * rebuilds the headers and cells, and FitPlace resizes the panel and its window.
 * GamutFiguresButton owns a non-modal dialog that holds the panel, created once under the main
 * window, and places it beside that window the first time it opens.
 */
#include "ui/GamutFiguresPanel.h"

#include <algorithm>
#include <exception>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gamut/GamutFigures.h"
#include "resources/StringIds.h"
#include "ui/FiguresText.h"
#include "ui/RowModel.h"

namespace quillon {

namespace {

constexpr int kCellWidth = 54;  // "100.0" and "—" with room to spare in either language
constexpr int kCellPadding = 6; // pixels above and below a line of text

QString RowNumber(int row)
{
    return QString::number(row + 1);
}

} // namespace

GamutFiguresPanel::GamutFiguresPanel(const RowModel& rows, QWidget* parent) : QWidget(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("gamutFigures"));
    auto* layout = new QVBoxLayout(this);

    auto* explanation = new QLabel(LoadText(ids::kCoverageExplanation), this);
    m_explanation = explanation;
    explanation->setObjectName(QStringLiteral("coverageExplanation"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    // The table is read-only and unselectable and has no scroll bars, so its fixed size follows
    // its contents exactly.
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("coverageTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setMinimumSectionSize(1);
    // Each row is the font's height plus 6 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + kCellPadding);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    m_empty = new QLabel(LoadText(ids::kCoverageEmpty), this);
    m_empty->setObjectName(QStringLiteral("coverageEmpty"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setEnabled(false);

    // The table's place is kept for four rows, so that the window keeps its size as
    // profiles come and go.
    auto* place = new QWidget(this);
    m_place = place;
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    placeLayout->addWidget(m_empty);
    placeLayout->addWidget(m_table, 0, Qt::AlignHCenter | Qt::AlignTop);
    placeLayout->addStretch(1);
    // The table is briefly given four rows and columns only to measure m_fourRows; ShowTable sets
    // the real counts.
    m_table->setRowCount(RowModel::kRows);
    m_table->setColumnCount(RowModel::kRows);
    m_fourRows = m_table->sizeHint();
    layout->addWidget(place, 0, Qt::AlignHCenter);

    m_copy = new QPushButton(LoadText(ids::kCopyButton), this);
    m_copy->setObjectName(QStringLiteral("copyCoverageButton"));
    m_copy->setToolTip(LoadText(ids::kTipCopy));
    m_copy->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    layout->addLayout(buttons);
    connect(m_copy, &QPushButton::clicked, this, &GamutFiguresPanel::CopyTable);
    auto* copyKey = new QAction(this);
    copyKey->setObjectName(QStringLiteral("copyCoverageAction"));
    copyKey->setShortcut(QKeySequence::Copy);
    // The shortcut works anywhere in the figures window, not only while the table has focus.
    copyKey->setShortcutContext(Qt::WindowShortcut);
    addAction(copyKey);
    connect(copyKey, &QAction::triggered, this, &GamutFiguresPanel::CopyTable);

    connect(&rows, &RowModel::listChanged, this, &GamutFiguresPanel::Refresh);
    // The table shows the rows already listed when the panel is built.
    Refresh();
}

void GamutFiguresPanel::FitPlace()
{
    // Four rows' height whatever is listed, so the window keeps its height as profiles come
    // and go; the width grows with the names and stays, so the window does not jump about.
    const int width = std::max({m_fourRows.width(), m_place->minimumWidth(),
                                m_table->isHidden() ? 0 : m_table->sizeHint().width()});
    // Only the width can grow; the height stays the one measured for four rows.
    m_place->setFixedSize(width, m_fourRows.height());
    m_explanation->setFixedWidth(width);
    // A fixed width leaves the wrapped text no room to grow downwards unless its height is set
    // from that width here.
    m_explanation->setMinimumHeight(m_explanation->heightForWidth(width)); // a fixed-size window asks no more
    // The window takes its new size now, not at some later event.
    if (layout())
        layout()->activate();
    // The enclosing window's layout is activated as well, since its fixed size constraint follows
    // the panel's new size.
    if (QWidget* top = window(); top != this && top->layout())
        top->layout()->activate();
}

QString GamutFiguresPanel::TableText() const
{
    const int n = m_table->rowCount();
    // Nothing is copied while the table is hidden or lists fewer than two rows.
    if (m_table->isHidden() || n < 2)
        return {};
    std::vector<std::vector<QString>> rows;
    // The first line has the title in the corner cell and then the rows' full names as column
    // heads, not the numbers the table's column headers show.
    std::vector<QString> head{LoadText(ids::kCoverageTitle)};
    for (int j = 0; j < n; ++j)
        head.push_back(m_table->verticalHeaderItem(j)->text());
    rows.push_back(std::move(head));
    for (int i = 0; i < n; ++i) {
        std::vector<QString> line{m_table->verticalHeaderItem(i)->text()};
        for (int j = 0; j < n; ++j) {
            const QTableWidgetItem* cell = m_table->item(i, j);
            // A cell that has no item is copied as an empty field.
            line.push_back(cell ? cell->text() : QString());
        }
        rows.push_back(std::move(line));
    }
    return TabSeparated(rows);
}

bool GamutFiguresPanel::CopyTable() const
{
    const QString text = TableText();
    // An empty table leaves the clipboard as it was and returns false.
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

void GamutFiguresPanel::Refresh()
{
    const std::vector<GamutSolid>& solids = m_rows.Solids();
    m_figures = {};
    // The figures are computed only when the model has a solid for each listed row; otherwise they
    // stay empty and the table is hidden.
    if (static_cast<int>(solids.size()) == m_rows.Count()) {
        try {
            m_figures = ComputeFigures(solids);
        } catch (const std::exception&) {
            // Any std::exception from the computation, running out of memory among them, leaves
            // the figures empty.
            m_figures = {}; // no figures rather than a handler that throws
        }
    }
    ShowTable();
}

void GamutFiguresPanel::ShowTable()
{
    // The table's size follows the figures' count, not the model's, so a failed computation shows
    // the empty-text label.
    const int n = static_cast<int>(m_figures.count);
    // A single shape covers only itself: the table starts with two.
    const bool shown = n >= 2;
    m_table->setVisible(shown);
    m_empty->setVisible(!shown);
    // Hidden, the table drops to 0 by 0, so no old cells stay behind for a later copy.
    m_table->setRowCount(shown ? n : 0);
    m_table->setColumnCount(shown ? n : 0);
    m_copy->setEnabled(shown);
    if (!shown) {
        m_table->updateGeometry();
        FitPlace();
        return;
    }

    // Numbers follow the program's current language rather than the system's locale.
    const QLocale locale = LocaleOf(CurrentLanguage());
    const std::vector<GamutSolid>& solids = m_rows.Solids();
    const QString tip = LoadText(ids::kCoverageCellTip);
    // The name is the profile column's display text in the row model.
    const auto name = [this](int row) { return m_rows.index(row, RowModel::ProfileColumn).data().toString(); };
    // Rows by number and profile; the columns by number, the profile in their tooltips.
    QStringList numbers, names;
    for (int r = 0; r < n; ++r) {
        numbers << RowNumber(r);
        names << CoverageRowName(r, name(r));
    }
    m_table->setHorizontalHeaderLabels(numbers);
    m_table->setVerticalHeaderLabels(names);
    for (int r = 0; r < n; ++r) {
        m_table->horizontalHeaderItem(r)->setToolTip(names[r]);
        m_table->verticalHeaderItem(r)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // When either shape is not valid, its cells stay empty and get no tooltip; the
            // diagonal shows a dash in every case.
            const bool known = solids[i].Valid() && solids[j].Valid();
            QString text;
            if (i == j)
                text = QStringLiteral("\u2014");
            else if (known)
                text = CoverageText(m_figures.Coverage(i, j), locale);
            auto* cell = new QTableWidgetItem(text);
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setFlags(Qt::ItemIsEnabled);
            if (i != j && known)
                cell->setToolTip(tip.arg(text, name(i), name(j)));
            m_table->setItem(i, j, cell); // the table owns it from here
        }
    }
    m_table->updateGeometry();
    FitPlace();
}

// The dialog is a child of the main window and lives as long as it; its layout's SetFixedSize
// makes the dialog take the panel's size.
GamutFiguresButton::GamutFiguresButton(const RowModel& rows, QWidget& window, QWidget* parent)
    : QPushButton(LoadText(ids::kCoverageButton), parent), m_window(window)
{
    setObjectName(QStringLiteral("coverageButton"));
    m_figuresWindow = new QDialog(&window);
    m_figuresWindow->setObjectName(QStringLiteral("coverageWindow"));
    m_figuresWindow->setWindowTitle(LoadText(ids::kCoverageTitle));
    m_figuresWindow->setModal(false);
    auto* layout = new QVBoxLayout(m_figuresWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new GamutFiguresPanel(rows, m_figuresWindow);
    layout->addWidget(m_panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(this, &QPushButton::clicked, this, &GamutFiguresButton::OpenFigures);
}

void GamutFiguresButton::OpenFigures()
{
    // The dialog is placed only the first time it opens; after that it stays wherever the user
    // left it.
    if (!m_placed) {
        // Beside the main window, right of it where the screen has room, else left of it,
        // else against the screen's right edge; its top level with the main window's; always
        // inside the screen.
        m_figuresWindow->adjustSize();
        const QRect main = m_window.frameGeometry();
        const QSize size = m_figuresWindow->frameGeometry().size();
        QPoint at(main.right() + 1, main.top());
        if (const QScreen* screen = m_window.screen()) {
            const QRect free = screen->availableGeometry();
            // Example on a 1920-pixel-wide screen: with the main window from 200 to 1700 and a
            // 400-pixel dialog, the right side overflows and the left side has no room, so x stays
            // at 1701 and is then clamped to 1520.
            if (main.right() + size.width() > free.right() && main.left() - size.width() >= free.left())
                at.setX(main.left() - size.width());
            // max keeps the clamp's upper bound from falling below its lower one when the dialog
            // is wider or taller than the screen, which std::clamp does not allow.
            at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
            at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
        }
        m_figuresWindow->move(at);
        m_placed = true;
    }
    // Raising and activating bring the dialog to the front even when it is already open behind
    // other windows.
    m_figuresWindow->show();
    m_figuresWindow->raise();
    m_figuresWindow->activateWindow();
}

} // namespace quillon

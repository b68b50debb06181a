#pragma once
#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "gamut/GamutFigures.h"

class QLabel;
class QTableWidget;

namespace quillon {

class RowModel;

// The coverage table of the listed rows (share of row i's volume inside row j's gamut) with
// its explanation; each row's volume is the row model's volume column. Refreshed from the
// rows' solids whenever the list changes, shown or not.
class GamutFiguresPanel : public QWidget {
    Q_OBJECT
public:
    GamutFiguresPanel(const RowModel& rows, QWidget* parent = nullptr);

    // The figures of the listed rows; empty when none could be computed.
    const GamutFigures& Figures() const { return m_figures; }

    // The table from the rows' current solids, in the current language's style.
    void Refresh();

    // The table as the window shows it, as tab-separated text: a first line of the column
    // names after the title, then one line per row, its name first. Empty without a table.
    QString TableText() const;
    // TableText to the clipboard (the Copy button and Ctrl+C); false when there is no table.
    bool CopyTable() const;

private:
    void ShowTable();
    // The place kept for the table: four rows high, as wide as the names need.
    void FitPlace();

    const RowModel& m_rows;
    QLabel* m_explanation = nullptr;
    QLabel* m_empty = nullptr;
    QTableWidget* m_table = nullptr;
    QWidget* m_place = nullptr;
    QPushButton* m_copy = nullptr;
    QSize m_fourRows;
    GamutFigures m_figures;
};

// The button below the colour probe that opens the coverage table in a window of its own:
// there is no room for the table beside the viewport at the main window's smallest size.
// The table's window is modeless and stays up to date while it is open.
class GamutFiguresButton : public QPushButton {
    Q_OBJECT
public:
    // The table's window is a child of `window`.
    GamutFiguresButton(const RowModel& rows, QWidget& window, QWidget* parent = nullptr);

    QDialog* FiguresWindow() const { return m_figuresWindow; }

    // Shows the table's window (the first time beside the main window, within the screen) and
    // brings it to the front.
    void OpenFigures();
    GamutFiguresPanel* Panel() const { return m_panel; }

private:
    QWidget& m_window;
    QDialog* m_figuresWindow = nullptr; // child of the window
    GamutFiguresPanel* m_panel = nullptr; // child of the figures window
    bool m_placed = false;
};

} // namespace quillon

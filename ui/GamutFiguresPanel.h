#pragma once
#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "gamut/GamutFigures.h"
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

private:
    void ShowTable();

    const RowModel& m_rows;
    QLabel* m_empty = nullptr;
    QTableWidget* m_table = nullptr;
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

    // Shows the table's window (below the button the first time) and brings it to the front.
    void OpenFigures();

private:
    QDialog* m_figuresWindow = nullptr; // child of the window
    bool m_placed = false;
};

} // namespace quillon

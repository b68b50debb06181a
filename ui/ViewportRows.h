#pragma once
#include <array>

#include <QObject>

#include "ui/RowModel.h"

namespace quillon {

class C3DScrollView;

// Keeps the 3D viewport in step with the rows: a row's visibility redraws, its colour mode
// or opacity recompiles its list, a removed row's entry is freed, and a shape whose row
// moved up takes the solid and footprint colour of its new row at once.
class ViewportRows : public QObject {
    Q_OBJECT
public:
    ViewportRows(const RowModel& rows, C3DScrollView& viewport, QObject* parent = nullptr);

private:
    void RowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void RowsGoing(int first, int last);
    void RowsAdded(int first, int last);
    void ListChanged();
    void Recompile(int row);

    const RowModel& m_rows;
    C3DScrollView& m_viewport;
    // The row each entry's list was compiled for (its solid colour), -1 for none.
    std::array<int, kShapeCount> m_compiledRow;
};

} // namespace quillon

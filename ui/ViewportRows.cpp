/*
 * Keeps the 3D viewport's shape entries in step with the row model through its signals. Each entry
 * remembers the row index its list was compiled for. Removal clears that record while the rows
 * still exist, insertion records it, and listChanged recompiles any row whose entry holds another
 * index, since a shape's solid colour follows its row. A role change either toggles visibility or
 * recompiles that one row.
 */
#include "ui/ViewportRows.h"

#include "view3d/C3DScrollView.h"

namespace quillon {

ViewportRows::ViewportRows(const RowModel& rows, C3DScrollView& viewport, QObject* parent)
    : QObject(parent), m_rows(rows), m_viewport(viewport)
{
    // Every entry starts as compiled for no row.
    m_compiledRow.fill(-1);
    connect(&rows, &RowModel::dataChanged, this, &ViewportRows::RowsChanged);
    // Hooked to the about-to-be-removed signal so each leaving row's shapeIndex can still be read
    // from the model.
    connect(&rows, &RowModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsGoing(first, last); });
    connect(&rows, &RowModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsAdded(first, last); });
    connect(&rows, &RowModel::listChanged, this, &ViewportRows::ListChanged);
}

void ViewportRows::RowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const ViewSlot& slot = m_rows.Slot(row);
        if (roles.contains(RowModel::VisibleRole))
            m_viewport.SetShapeVisible(slot.shapeIndex, slot.visible); // redraws; no recompile
        if (roles.contains(RowModel::NaturalColoursRole) || roles.contains(RowModel::OpacityRole) ||
            roles.contains(RowModel::StyleRole))
            Recompile(row);
    }
}

void ViewportRows::RowsGoing(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const std::int16_t entry = m_rows.Slot(row).shapeIndex;
        m_viewport.SetShapeInUse(entry, false);
        m_viewport.DeleteShapeList(entry);
        // Only an index within the array's kShapeCount entries is recorded; the viewport calls
        // above get the index as it is.
        if (entry >= 0 && entry < kShapeCount)
            m_compiledRow[std::size_t(entry)] = -1;
    }
}

void ViewportRows::RowsAdded(int first, int last)
{
    // The build compiled the new row's list for it.
    for (int row = first; row <= last; ++row) {
        const std::int16_t entry = m_rows.Slot(row).shapeIndex;
        if (entry >= 0 && entry < kShapeCount)
            m_compiledRow[std::size_t(entry)] = row;
    }
    m_viewport.FitAfterAdd();
}

void ViewportRows::ListChanged()
{
    for (int row = 0; row < m_rows.Count(); ++row) {
        const std::int16_t entry = m_rows.Slot(row).shapeIndex;
        // Example: removing row 0 of three moves the old row 1 to row 0. Its entry still records
        // 1, so it is recompiled for row 0, while rows that kept their index are skipped.
        if (entry >= 0 && entry < kShapeCount && m_compiledRow[std::size_t(entry)] != row)
            Recompile(row);
    }
    m_viewport.update();
}

void ViewportRows::Recompile(int row)
{
    const ViewSlot& slot = m_rows.Slot(row);
    m_viewport.DeleteShapeList(slot.shapeIndex);
    m_viewport.CompileShape(slot.shapeIndex, slot, static_cast<std::int16_t>(row));
    if (slot.shapeIndex >= 0 && slot.shapeIndex < kShapeCount)
        m_compiledRow[std::size_t(slot.shapeIndex)] = row;
}

} // namespace quillon

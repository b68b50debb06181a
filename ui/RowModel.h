#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <QAbstractTableModel>

#include "gamut/GamutSolid.h"
#include "profiles/ColourServices.h"
#include "profiles/ProfileRecord.h"
#include "view3d/ViewSlot.h"

namespace quillon {

// The rows of the view list: the slots behind them and the solid of each listed shape. The
// one place the rows live; the list shows them as a table, and the display parameters, the
// viewport, the probe and the figures (and any later view) read them and follow them through
// the model's signals: rowsInserted / rowsRemoved, dataChanged with the roles below, and
// listChanged once a change of rows is complete.
class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRows = kShapeCount;

    enum Column : int { NumberColumn, ProfileColumn, ClassColumn, ColourSpaceColumn, VolumeColumn, ColumnCount };
    enum Role : int {
        VisibleRole = Qt::UserRole + 1, // bool
        NaturalColoursRole,             // bool: own colours, or the row's solid colour
        OpacityRole,                    // int, percent
        ShapeRole,                      // the row's shape and solid were built anew
        StyleRole,                      // int: the row's DisplayStyle
    };

    // `services` resolve a listed name to the file it stands for (the profile's tooltip);
    // solids are built on `buildThreads` threads (0 = all cores).
    RowModel(const ColourServices& services, unsigned buildThreads, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    std::int16_t Count() const { return m_count; }
    // Slot `row` (0 ... 3); the one after the last row is the row being added.
    const ViewSlot& Slot(int row) const { return m_slots.at(std::size_t(row)); }
    // The listed slots, Count() of them, in row order.
    const ViewSlot* Slots() const { return m_slots.data(); }
    // The solid of each listed row, in row order; current before listChanged.
    const std::vector<GamutSolid>& Solids() const { return m_solids; }
    // A file name (no suffix) for what the shown rows picture: `stem`, then the visible rows'
    // profile names without their suffixes, "-" and "_" between; characters a file name
    // should not hold become "_".
    QString FileNameFor(const QString& stem) const;

    // Add: the slot after the last row takes the record and a row's defaults (shown, own
    // colours, opaque, flat) and the viewport entry; pendingPrepared. It stays outside the list,
    // so a build that fails leaves the list as it was.
    void PreparePending(const ProfileRecord& record, std::int16_t shapeIndex);
    // The slot the pending row's shape is built into; null when four rows are listed.
    ViewSlot* Pending();
    // The pending slot becomes the last row: rowsInserted, the solids, listChanged.
    void CommitPending();
    // Removes the rows (any order, duplicates ignored); the later rows move up whole. One
    // rowsAboutToBeRemoved / rowsRemoved per row, then the solids and listChanged once.
    void RemoveRows(std::vector<int> rows);

    // Each set is a change the views apply (a recompile for colour and opacity), even when
    // the value stays the same: a click on the chosen radio draws the shape again.
    void SetVisible(int row, bool visible);
    void SetNaturalColours(int row, bool natural);
    void SetOpacity(int row, int percent);
    void SetStyle(int row, DisplayStyle style);

signals:
    void pendingPrepared(int row);
    // Rows were added or removed; Solids() is current.
    void listChanged();

private:
    void RebuildSolids();
    void RowChanged(int row, int role);

    const ColourServices& m_services;
    unsigned m_buildThreads;
    std::array<ViewSlot, kRows> m_slots{};
    std::int16_t m_count = 0;
    std::vector<GamutSolid> m_solids;
};

} // namespace quillon

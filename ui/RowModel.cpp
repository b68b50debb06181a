/*
 * Holds up to kRows view slots in a fixed array: m_count marks how many are listed, and the slot
 * just past them serves as the pending row. Rows are added in two steps, PreparePending then
 * CommitPending, so a shape can be built into Pending() before it appears in the table. Each
 * commit or removal rebuilds every solid together and then emits listChanged. data() serves the
 * table text plus custom roles for each row's display settings, and each setter emits dataChanged
 * for its own role.
 */
#include "ui/RowModel.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "app/Strings.h"
#include "gamut/GamutFigures.h"
#include "resources/StringIds.h"
#include "ui/FiguresText.h"
#include "ui/ProfileLabels.h"
#include "ui/SlotList.h"

namespace quillon {
namespace {

constexpr int kFullOpacity = 100;

// Header title string id and alignment for each column, indexed by Column; the array is sized by
// ColumnCount.
struct ColumnSpec {
    int titleId; // 0: the fixed title "#"
    Qt::Alignment alignment;
};
constexpr ColumnSpec kColumns[RowModel::ColumnCount] = {
    {0, Qt::AlignCenter},
    {ids::kColumnProfile, Qt::AlignLeft | Qt::AlignVCenter},
    {ids::kColumnClass, Qt::AlignCenter},
    {ids::kColumnColourSpace, Qt::AlignCenter},
    {ids::kColumnVolume, Qt::AlignRight | Qt::AlignVCenter},
};

} // namespace

RowModel::RowModel(const ColourServices& services, unsigned buildThreads, QObject* parent)
    : QAbstractTableModel(parent), m_services(services), m_buildThreads(buildThreads)
{
}

int RowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count; }

int RowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    // Rows at or past m_count, including the pending slot, return no data.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_count)
        return {};
    const int row = index.row();
    const ViewSlot& slot = m_slots[std::size_t(row)];
    switch (role) {
    case VisibleRole: return slot.visible;
    case NaturalColoursRole: return slot.naturalColours;
    case OpacityRole: return int(slot.opacity);
    case StyleRole: return int(slot.style);
    case Qt::TextAlignmentRole:
        // The profile name keeps the view's own alignment.
        if (index.column() == ProfileColumn)
            return {};
        return int(kColumns[index.column()].alignment);
    case Qt::ToolTipRole: {
        if (index.column() != ProfileColumn)
            return {};
        // The whole path tells apart two files of one name.
        const std::string name = FileNameOf(slot.profile);
        const std::filesystem::path file = m_services.Resolve(name);
        // When Resolve gives an empty path, the stored name is shown instead.
        return file.empty() ? QString::fromUtf8(name.c_str()) : QFile::decodeName(file.c_str());
    }
    case Qt::DisplayRole: break;
    default: return {};
    }
    switch (index.column()) {
    case NumberColumn: return QString::asprintf("%d", row + 1);
    case ProfileColumn: return QString::fromUtf8(BareFileName(FileNameOf(slot.profile).c_str()));
    case ClassColumn: return LoadText(ClassLabel(slot.profile.profileClass));
    case ColourSpaceColumn: return LoadText(ColourSpaceLabel(slot.profile.colourSpace));
    case VolumeColumn: {
        // The volume is blank while m_solids is shorter than the list or when the row's solid is
        // not valid, as after a failed rebuild cleared m_solids.
        const bool known = std::size_t(row) < m_solids.size() && m_solids[std::size_t(row)].Valid();
        return known ? VolumeText(m_solids[std::size_t(row)].Volume(), LocaleOf(CurrentLanguage())) : QString();
    }
    default: return {};
    }
}

QString RowModel::FileNameFor(const QString& stem) const
{
    QString name = stem;
    QStringList shown;
    // Rows whose solid is made: the one being added is not shown yet.
    const int count = std::min<int>(m_count, int(m_solids.size()));
    for (int row = 0; row < count; ++row)
        if (Slot(row).visible)
            shown << QFileInfo(QString::fromUtf8(BareFileName(FileNameOf(Slot(row).profile).c_str()))).completeBaseName();
    if (!shown.isEmpty())
        name += QLatin1Char('-') + shown.join(QLatin1Char('_'));
    // Any character other than letters, digits, '-', '_' and '.' becomes '_': stem "gamut" with
    // visible "sRGB v4.icc" gives "gamut-sRGB_v4".
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')))
            c = QLatin1Char('_');
    return name;
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(kColumns[section].alignment);
    if (role != Qt::DisplayRole)
        return {};
    // A title id of 0 stands for the literal "#".
    return kColumns[section].titleId == 0 ? QStringLiteral("#") : LoadText(kColumns[section].titleId);
}

void RowModel::PreparePending(const ProfileRecord& record, std::int16_t shapeIndex)
{
    // With all kRows slots listed there is no pending slot, and the record is dropped.
    if (m_count >= kRows)
        return;
    ViewSlot& slot = m_slots[std::size_t(m_count)];
    slot.profile = record;
    // The last byte of the copied file name is set to zero so the name always ends within the
    // field.
    slot.profile.fileName[ProfileRecord::kNameSize - 1] = 0;
    slot.shapeIndex = shapeIndex;
    slot.visible = true;
    slot.opacity = kFullOpacity;
    slot.naturalColours = true;
    slot.style = DisplayStyle::Flat;
    emit pendingPrepared(m_count);
}

ViewSlot* RowModel::Pending() { return m_count < kRows ? &m_slots[std::size_t(m_count)] : nullptr; }

void RowModel::CommitPending()
{
    if (m_count >= kRows)
        return;
    // m_count grows between beginInsertRows and endInsertRows, so views see the row once it is
    // counted; the solids are then rebuilt for every listed shape.
    beginInsertRows(QModelIndex(), m_count, m_count);
    ++m_count;
    endInsertRows();
    RebuildSolids();
    emit listChanged();
}

void RowModel::RemoveRows(std::vector<int> rows)
{
    // Sorting and removing duplicates means each row goes once; out-of-range numbers are skipped
    // in the loop.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last, so that the rows still to go keep their numbers.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int row = *it;
        if (row < 0 || row >= m_count)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        RemoveSlotAt(m_slots.data(), m_count, row);
        endRemoveRows();
    }
    // The solids are rebuilt once, after all removals, not once per row.
    RebuildSolids();
    emit listChanged();
}

void RowModel::SetVisible(int row, bool visible)
{
    if (row < 0 || row >= m_count)
        return;
    m_slots[std::size_t(row)].visible = visible;
    RowChanged(row, VisibleRole);
}

void RowModel::SetNaturalColours(int row, bool natural)
{
    if (row < 0 || row >= m_count)
        return;
    m_slots[std::size_t(row)].naturalColours = natural;
    RowChanged(row, NaturalColoursRole);
}

void RowModel::SetOpacity(int row, int percent)
{
    if (row < 0 || row >= m_count)
        return;
    m_slots[std::size_t(row)].opacity = static_cast<std::int16_t>(percent);
    RowChanged(row, OpacityRole);
}

void RowModel::SetStyle(int row, DisplayStyle style)
{
    // An invalid style is ignored, just as an invalid row is.
    if (row < 0 || row >= m_count || !ValidDisplayStyle(int(style)))
        return;
    m_slots[std::size_t(row)].style = style;
    RowChanged(row, StyleRole);
}

void RowModel::RowChanged(int row, int role)
{
    // The signal covers the whole row but names only the changed role, so listeners can tell which
    // setting changed.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {role});
}

void RowModel::RebuildSolids()
{
    std::vector<const GamutShape*> shapes;
    // One pointer into the slot array per listed row, in row order; the pending slot is not
    // included.
    for (int r = 0; r < m_count; ++r)
        shapes.push_back(&m_slots[std::size_t(r)].shape);
    try {
        m_solids = MakeSolids(shapes, m_buildThreads);
    } catch (const std::exception&) {
        // No figures rather than a handler that throws; the shapes themselves are intact.
        m_solids.clear();
    }
    // Views learn of the new solids through ShapeRole, and the table refreshes its volume column
    // through DisplayRole.
    if (m_count > 0)
        emit dataChanged(index(0, 0), index(m_count - 1, ColumnCount - 1), {ShapeRole, Qt::DisplayRole});
}

} // namespace quillon

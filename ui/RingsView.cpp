/*
 * Draws gamut rings for each listed solid and, when a reference row is chosen, the rings of each
 * other solid's part inside that reference. RowsChanged recomputes every row's rings and one reach
 * shared by both axes, then refills the chooser and calls ComputeShared. SetReference and the
 * chooser change only the reference and the shared rings. Paint maps ring radii per hue sector
 * through a PlotFrame and draws fills by volume, then outlines and one legend note per row.
 * CsvText writes the same radii and volumes per sector and level, and a handler on the model keeps
 * the reference index in step with row removals.
 */
#include "ui/RingsView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/FiguresText.h"
#include "ui/RowModel.h"
#include "view3d/PlotScale.h"

namespace quillon {
namespace {

// Angular width of one hue sector in radians: sector s spans s·kSectorAngle to (s+1)·kSectorAngle,
// so the sectors cover the circle once.
constexpr double kSectorAngle = 2.0 * std::numbers::pi / kRingSectors;

// A ring as a closed path through the middle of each hue sector.
QPainterPath RingPath(const GamutRings& rings, int level, const PlotFrame& frame)
{
    QPainterPath path;
    for (int s = 0; s < kRingSectors; ++s) {
        // Each vertex sits at its sector's centre angle, s + 0.5 sectors, at the ring's radius for
        // that level and sector; closeSubpath joins the last sector back to the first.
        const double r = rings.Radius(level, s), h = (s + 0.5) * kSectorAngle;
        const QPointF p = frame.Map(r * std::cos(h), r * std::sin(h));
        if (s == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

RingsView::RingsView(const RowModel& rows, const ColourProbeState& probe, QWidget* parent)
    : PlotView(rows, probe, parent)
{
    setObjectName(QStringLiteral("ringsView"));
    auto* label = new QLabel(LoadText(ids::kRingsReference), this);
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("referenceChooser"));
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(m_chooser);
    m_chooser->setToolTip(LoadText(ids::kTipRingsReference));
    Controls()->addWidget(label);
    Controls()->addWidget(m_chooser);
    Controls()->addStretch(1);
    // Chooser item 0 is the no-reference entry, so item i stands for row i - 1 and item 0 for -1;
    // FillChooser and SetReference use the same +1 offset.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) { SetReference(index - 1); });
    // The reference follows its row up the list, and goes with it.
    connect(&rows, &RowModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        // When rows first..last go, a reference among them is cleared and one below them moves up
        // by the number removed: reference 3 with rows 1..2 removed becomes 1.
        if (m_reference >= first && m_reference <= last)
            m_reference = -1;
        else if (m_reference > last)
            m_reference -= last - first + 1;
    });
    // Fills m_own, m_reach, the chooser and m_shared before the first paint.
    RowsChanged();
}

void RingsView::FillChooser()
{
    // Signals are blocked while the items are rebuilt and the current index is restored from
    // m_reference.
    const QSignalBlocker block(m_chooser);
    m_chooser->clear();
    m_chooser->addItem(LoadText(ids::kRingsNoReference));
    for (int row = 0; row < int(m_own.size()); ++row)
        m_chooser->addItem(QString::number(row + 1) + QLatin1Char(' ') + RowName(row));
    m_chooser->setCurrentIndex(m_reference + 1);
}

void RingsView::SetReference(int row)
{
    // An out-of-range row, below -1 or at or past the number of rows, falls back to no reference
    // instead of being rejected.
    if (row < -1 || row >= int(m_own.size()))
        row = -1;
    m_reference = row;
    {
        const QSignalBlocker block(m_chooser);
        m_chooser->setCurrentIndex(row + 1);
    }
    // Only the shared rings depend on the reference; the own rings and the reach stay as
    // RowsChanged left them.
    ComputeShared();
    Redraw();
}

void RingsView::RowsChanged()
{
    const std::vector<GamutSolid>& solids = Rows().Solids();
    m_own.clear();
    for (const GamutSolid& solid : solids)
        m_own.push_back(ComputeRings(solid)); // a millisecond or two: no cache needed
    // The rows moved up or went: a reference that went is none.
    if (m_reference >= int(m_own.size()))
        m_reference = -1;
    // Reach is the largest outermost-level radius over every sector of every non-empty row.
    double reach = 0.0;
    for (const GamutRings& rings : m_own)
        for (int s = 0; !rings.Empty() && s < kRingSectors; ++s)
            reach = std::max(reach, rings.Radius(kRingLevels - 1, s));
    // The reach is padded by 4% and kept at 50 or more (a largest radius of 80 gives 83.2), then
    // rounded outward by RoundOut in steps of 25; the plot is symmetric, so only the upper bound
    // is kept.
    reach = std::max(reach * 1.04, 50.0);
    double lo = -reach, hi = reach;
    RoundOut(lo, hi, 25.0);
    m_reach = hi;
    // FillChooser runs after the reference check so the restored index names a listed row;
    // ComputeShared runs last because it reads both m_own and the reference.
    FillChooser();
    ComputeShared();
}

void RingsView::ComputeShared()
{
    const std::vector<GamutSolid>& solids = Rows().Solids();
    // One empty entry per row, so Paint and CsvText can index m_shared by row even with no
    // reference; the reference's own entry stays empty.
    m_shared.assign(m_own.size(), GamutRings());
    if (m_reference < 0 || m_reference >= int(solids.size()))
        return;
    // Every other row gets the rings of the part of its solid that lies inside the reference
    // solid.
    for (std::size_t row = 0; row < solids.size() && row < m_own.size(); ++row)
        if (int(row) != m_reference)
            m_shared[row] = ComputeSharedRings(solids[row], solids[std::size_t(m_reference)]);
}

PlotFrame RingsView::FrameFor(const QRectF& area) const
{
    // Both axes span -m_reach to m_reach, one range for every row.
    return PlotFrame::Fit(area, -m_reach, m_reach, -m_reach, m_reach, true);
}

void RingsView::Paint(QPainter& painter, const QRectF& area) const
{
    painter.fillRect(area, Qt::white);
    const PlotFrame frame = FrameFor(area);
    const double step = NiceStep(2 * m_reach, 8);
    DrawGrid(painter, frame, step, step, QStringLiteral("a* (C*RSS)"), QStringLiteral("b* (C*RSS)"));
    painter.save();
    painter.setClipRect(frame.pixels);
    // Circles of equal C*RSS, those the plot holds whole (an SVG drawing keeps no clipping).
    painter.setPen(QPen(QColor(225, 225, 225), 0, Qt::DotLine));
    const QPointF origin = frame.Map(0, 0);
    // Dotted circles at each tick radius up to m_reach, with the same pixel radius on both axes.
    for (double r : TicksOf(step, m_reach, step))
        painter.drawEllipse(origin, r * frame.Scale(), r * frame.Scale());

    // Fills first, the largest underneath, then every ring over them.
    const std::vector<int> rows = VisibleRows();
    // Rows are sorted by their outermost cumulative volume, largest first, so smaller fills land
    // on top. stable_sort keeps list order among equal volumes, and empty rings count as 0.
    std::vector<int> byVolume = rows;
    std::stable_sort(byVolume.begin(), byVolume.end(), [this](int x, int y) {
        const GamutRings &p = m_own[std::size_t(x)], &q = m_own[std::size_t(y)];
        return (p.Empty() ? 0.0 : p.total.back()) > (q.Empty() ? 0.0 : q.total.back());
    });
    for (int row : byVolume) {
        const GamutRings& rings = m_own[std::size_t(row)];
        if (rings.Empty())
            continue;
        const ViewSlot& slot = Rows().Slot(row);
        // A row not in its own colours gets a single translucent fill of its outer ring in the
        // row's colour.
        if (!slot.naturalColours) {
            painter.fillPath(RingPath(rings, kRingLevels - 1, frame), RowFill(row, 0.15));
            continue;
        }
        // Each band in the colour of its middle L* at each hue, as the method draws them.
        std::vector<Lab<double>> lab;
        lab.reserve(std::size_t(kRingLevels) * kRingSectors);
        for (int k = 0; k < kRingLevels; ++k)
            for (int s = 0; s < kRingSectors; ++s) {
                const double h = (s + 0.5) * kSectorAngle;
                // Each band's colour is taken 5 below its upper L*, at chroma 40 along the
                // sector's middle hue. If RingUpperLightness(k) is 20, the colour is L* 15, a*
                // 40·cos h, b* 40·sin h.
                lab.push_back({RingUpperLightness(k) - 5.0, 40.0 * std::cos(h), 40.0 * std::sin(h)});
            }
        std::vector<std::uint8_t> rgb(lab.size() * 3);
        // One batch conversion gives three sRGB bytes per Lab entry, in the same level-then-sector
        // order used to index rgb below.
        m_toSrgb.Convert(lab, rgb);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setOpacity(slot.opacity / 100.0);
        // Edge to edge: antialiased wedges would leave hairlines between them.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int k = 0; k < kRingLevels; ++k)
            for (int s = 0; s < kRingSectors; ++s) {
                const double h0 = s * kSectorAngle, h1 = (s + 1) * kSectorAngle;
                // Level k fills the band between level k-1's radius and its own in that sector,
                // with level 0 starting at the centre. A band whose outer radius is not greater
                // than its inner one, including a NaN radius, is skipped.
                const double inner = k == 0 ? 0.0 : rings.Radius(k - 1, s), outer = rings.Radius(k, s);
                if (!(outer > inner))
                    continue;
                const QPointF wedge[4] = {frame.Map(inner * std::cos(h0), inner * std::sin(h0)),
                                          frame.Map(outer * std::cos(h0), outer * std::sin(h0)),
                                          frame.Map(outer * std::cos(h1), outer * std::sin(h1)),
                                          frame.Map(inner * std::cos(h1), inner * std::sin(h1))};
                const std::uint8_t* c = &rgb[(std::size_t(k) * kRingSectors + std::size_t(s)) * 3];
                painter.setBrush(QColor(c[0], c[1], c[2]));
                painter.drawPolygon(wedge, 4);
            }
        painter.restore();
    }
    // One legend note per visible row, in the order of rows, with an empty string for empty rings
    // so the entries stay aligned with the legend.
    std::vector<QString> extra;
    for (int row : rows) {
        const GamutRings& rings = m_own[std::size_t(row)];
        if (rings.Empty()) {
            extra.emplace_back();
            continue;
        }
        QString note = VolumeText(rings.total.back(), LocaleOf(CurrentLanguage())) + QStringLiteral(" ΔE³");
        for (int k = 0; k < kRingLevels; ++k)
            painter.strokePath(RingPath(rings, k, frame), QPen(RowColour(row), k == kRingLevels - 1 ? 2.2 : 0.9));
        const GamutRings& shared = m_shared[std::size_t(row)];
        if (!shared.Empty()) {
            for (int k = 0; k < kRingLevels; ++k)
                painter.strokePath(RingPath(shared, k, frame),
                                   QPen(RowColour(row).darker(140), k == kRingLevels - 1 ? 2.0 : 1.0, Qt::DashLine));
            // Coverage is the shared total over the row's own total as a percent: 300000 shared of
            // 600000 own gives 50 %.
            note += QStringLiteral(", ") + LoadText(ids::kRingsShared).arg(m_reference + 1) + QStringLiteral(" ") +
                    CoverageText(shared.total.back() / rings.total.back() * 100.0, LocaleOf(CurrentLanguage())) +
                    QStringLiteral(" %");
        }
        extra.push_back(note);
    }
    // The clip is lifted before the legend and the caption, which is placed 24 px below the plot
    // area.
    painter.restore();
    DrawLegend(painter, frame.pixels, extra);
    painter.save();
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRectF(frame.pixels.left(), frame.pixels.bottom() + 24, frame.pixels.width(), 18),
                     Qt::AlignLeft, LoadText(ids::kRingsCaption));
    painter.restore();
    DrawEmptyNote(painter, frame.pixels);
}

QString RingsView::CsvText() const
{
    // Reference columns appear only when a reference is set; the reference row itself then gets
    // empty fields for them.
    const bool shared = m_reference >= 0;
    QString text = QStringLiteral("row,profile,hue_from,hue_to,upper_L*,volume_below,radius");
    if (shared)
        text += QStringLiteral(",reference,shared_volume_below,shared_radius");
    text += QLatin1Char('\n');
    const double sector = 360.0 / kRingSectors;
    for (int row : VisibleRows()) {
        const GamutRings& rings = m_own[std::size_t(row)];
        const GamutRings& inside = m_shared[std::size_t(row)];
        if (rings.Empty())
            continue;
        // Commas in profile names become underscores so that a name cannot split a CSV field.
        const QString name = RowName(row).replace(QLatin1Char(','), QLatin1Char('_'));
        // Lines run sector by sector, each sector listing all levels before the next one, with hue
        // bounds in degrees.
        for (int s = 0; s < kRingSectors; ++s)
            for (int k = 0; k < kRingLevels; ++k) {
                text += QString::number(row + 1) + QLatin1Char(',') + name + QLatin1Char(',') + Number(s * sector, 5) +
                        QLatin1Char(',') + Number((s + 1) * sector, 5) + QLatin1Char(',') +
                        QString::number(int(RingUpperLightness(k))) + QLatin1Char(',') + Number(rings.Volume(k, s), 3) +
                        QLatin1Char(',') + Number(rings.Radius(k, s), 4);
                if (shared) {
                    text += QLatin1Char(',') + QString::number(m_reference + 1) + QLatin1Char(',');
                    text += inside.Empty() ? QStringLiteral(",")
                                           : Number(inside.Volume(k, s), 3) + QLatin1Char(',') + Number(inside.Radius(k, s), 4);
                }
                text += QLatin1Char('\n');
            }
    }
    return text;
}

QString RingsView::DescribePoint(const QPointF& p, const QRectF& area) const
{
    const PlotFrame frame = FrameFor(area);
    if (!frame.pixels.contains(p))
        return {};
    const QPointF at = frame.Unmap(p);
    // atan2 gives -180..180 degrees; negative angles are shifted into 0..360 to match the sector
    // angles used for drawing.
    double hue = std::atan2(at.y(), at.x()) * 180.0 / std::numbers::pi;
    if (hue < 0)
        hue += 360.0;
    return QStringLiteral("h %1°   C*RSS %2").arg(Shown(hue, 1), Shown(std::hypot(at.x(), at.y()), 1));
}

QString RingsView::FileStem() const
{
    // The 1-based reference number goes into the stem: rings-ref2 when the reference is row index
    // 1.
    return m_reference >= 0 ? QStringLiteral("rings-ref%1").arg(m_reference + 1) : QStringLiteral("rings");
}

} // namespace quillon

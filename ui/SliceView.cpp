#include "ui/SliceView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>

#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/ColourProbeState.h"
#include "ui/FiguresText.h"
#include "ui/RowModel.h"
#include "view3d/PlotScale.h"

namespace quillon {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Upper bound of the slider and the field: L* runs 0..100, hue 0..360 degrees.
double Maximum(SectionPlane plane) { return plane == SectionPlane::Lightness ? 100.0 : 360.0; }

QPainterPath PathOf(const GamutSection& section, const PlotFrame& frame)
{
    QPainterPath path;
    // Nonzero winding fill: whether an inner loop leaves a hole depends on its direction relative
    // to the outer loop.
    path.setFillRule(Qt::WindingFill);
    for (const auto& loop : section.loops) {
        if (loop.empty())
            continue;
        path.moveTo(frame.Map(loop[0].u, loop[0].v));
        for (std::size_t i = 1; i < loop.size(); ++i)
            path.lineTo(frame.Map(loop[i].u, loop[i].v));
        path.closeSubpath();
    }
    return path;
}

} // namespace

SliceView::SliceView(SectionPlane plane, const RowModel& rows, const ColourProbeState& probe, QWidget* parent)
    : PlotView(rows, probe, parent), m_plane(plane), m_value(plane == SectionPlane::Lightness ? 50.0 : 30.0)
{
    const bool lightness = plane == SectionPlane::Lightness;
    setObjectName(lightness ? QStringLiteral("lightnessSliceView") : QStringLiteral("hueSliceView"));
    auto* label = new QLabel(LoadText(lightness ? ids::kSliceLightness : ids::kSliceHue), this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("sliceSlider"));
    // The slider works in tenths, 0..1000 for L* or 0..3600 for hue, matching the field's one
    // decimal.
    m_slider->setRange(0, int(Maximum(plane) * 10));
    m_slider->setPageStep(lightness ? 50 : 150);
    m_field = new QDoubleSpinBox(this);
    m_field->setObjectName(QStringLiteral("sliceField"));
    m_field->setRange(0.0, Maximum(plane));
    m_field->setDecimals(1);
    m_field->setSingleStep(lightness ? 1.0 : 5.0);
    // Without keyboard tracking the field reports a value only when editing ends, not on every
    // keystroke.
    m_field->setKeyboardTracking(false);
    label->setBuddy(m_field);
    const QString tip = LoadText(lightness ? ids::kTipSliceLightness : ids::kTipSliceHue);
    m_slider->setToolTip(tip);
    m_field->setToolTip(tip);
    Controls()->addWidget(label);
    Controls()->addWidget(m_slider, 1);
    Controls()->addWidget(m_field);
    // Both controls are set before they are connected, so this does not call SetValue.
    m_slider->setValue(int(std::lround(m_value * 10)));
    m_field->setValue(m_value);
    connect(m_slider, &QSlider::valueChanged, this, [this](int tenths) { SetValue(tenths / 10.0); });
    connect(m_field, &QDoubleSpinBox::valueChanged, this, [this](double value) { SetValue(value); });
    RowsChanged();
}

void SliceView::SetValue(double value)
{
    value = std::clamp(value, 0.0, Maximum(m_plane));
    if (value == m_value)
        return;
    m_value = value;
    {
        // Both controls are updated with their signals blocked so that neither calls SetValue
        // back; the slider gets the value times 10, rounded, so 12.34 becomes 123 tenths.
        const QSignalBlocker a(m_slider), b(m_field);
        m_slider->setValue(int(std::lround(value * 10)));
        m_field->setValue(value);
    }
    Recompute();
    Redraw();
}

void SliceView::RowsChanged()
{
    const std::vector<GamutSolid>& solids = Rows().Solids();
    // A solid that stayed (rows added or moved up) keeps its index: only new ones are binned.
    std::vector<SectionIndex> index;
    std::vector<GamutSolid> of;
    for (const GamutSolid& solid : solids) {
        // A solid is matched by its Internals(), and only a non-null match reuses the stored
        // index, so rows that moved up keep their binned index. Every other solid gets a new
        // SectionIndex.
        const auto kept = std::find_if(m_indexOf.begin(), m_indexOf.end(),
                                       [&](const GamutSolid& s) { return s.Internals() == solid.Internals(); });
        if (solid.Internals() && kept != m_indexOf.end())
            index.push_back(m_index[std::size_t(kept - m_indexOf.begin())]);
        else
            index.emplace_back(solid);
        of.push_back(solid);
    }
    m_index = std::move(index);
    // m_indexOf keeps copies of the solids so that the next call can compare against them.
    m_indexOf = std::move(of);
    // One range for every value of the slider: the largest chroma of any listed solid.
    double reach = 0.0;
    for (const GamutSolid& solid : solids)
        if (const TriangleSurface* surface = solid.Surface())
            for (const auto& v : surface->vertices)
                reach = std::max(reach, std::hypot(v[0], v[2]));
    // The reach is 4% over the largest chroma and at least 50, then rounded outward in steps of
    // 25; chroma 130 gives 135.2 before rounding.
    reach = std::max(reach * 1.04, 50.0);
    double lo = -reach, hi = reach;
    RoundOut(lo, hi, 25.0);
    m_reach = hi;
    Recompute();
}

void SliceView::Recompute()
{
    // One section per index, in row order, so m_sections[row] matches the row numbers that Paint
    // and CsvText use.
    m_sections.resize(m_index.size());
    for (std::size_t i = 0; i < m_index.size(); ++i)
        m_sections[i] = m_index[i].Section(m_plane, m_value);
}

PlotFrame SliceView::FrameFor(const QRectF& area) const
{
    if (m_plane == SectionPlane::Lightness)
        return PlotFrame::Fit(area, -m_reach, m_reach, -m_reach, m_reach, true);
    // C* spans several times L*'s range: one scale would leave a thin strip.
    return PlotFrame::Fit(area, -m_reach, m_reach, 0.0, 100.0, false);
}

Lab<double> SliceView::LabAt(double u, double v) const
{
    if (m_plane == SectionPlane::Lightness)
        return {m_value, u, v};
    // On a hue plane u is signed chroma along hue m_value and v is L*. u = -20 at 30 degrees gives
    // a* ≈ -17.3 and b* = -10, a point on the opposite hue, 210.
    return {v, u * std::cos(m_value * kDegree), u * std::sin(m_value * kDegree)};
}

const QImage& SliceView::PlaneColours() const
{
    // The cached image is reused while the value and reach are unchanged; this const method
    // refills the cache and its two keys when they change.
    if (m_coloursValue == m_value && m_coloursReach == m_reach && !m_colours.isNull())
        return m_colours;
    // One pixel every 1.5 dE, drawn smoothly scaled: a look, not a measurement.
    constexpr double kStep = 1.5;
    const double vLo = m_plane == SectionPlane::Lightness ? -m_reach : 0.0;
    const double vHi = m_plane == SectionPlane::Lightness ? m_reach : 100.0;
    // The image size follows from the 1.5 step: reach 100 gives ceil(200/1.5) = 134 columns, and
    // on a hue plane ceil(100/1.5) = 67 rows.
    const int w = int(std::ceil(2 * m_reach / kStep)), h = int(std::ceil((vHi - vLo) / kStep));
    std::vector<Lab<double>> lab(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            lab[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                LabAt(-m_reach + (x + 0.5) * 2 * m_reach / w, vHi - (y + 0.5) * (vHi - vLo) / h);
    std::vector<std::uint8_t> rgb(lab.size() * 3);
    m_toSrgb.Convert(lab, rgb);
    m_colours = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_colours.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* c = &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
            line[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    m_coloursValue = m_value;
    m_coloursReach = m_reach;
    return m_colours;
}

void SliceView::Paint(QPainter& painter, const QRectF& area) const
{
    painter.fillRect(area, Qt::white);
    const PlotFrame frame = FrameFor(area);
    const bool lightness = m_plane == SectionPlane::Lightness;
    const double step = NiceStep(2 * m_reach, 8);
    const QString xLabel = lightness ? QStringLiteral("a*")
                                     : LoadText(ids::kHueAxis).arg(Shown(m_value, 1), Shown(std::fmod(m_value + 180.0, 360.0), 1));
    // The vertical grid step equals the chroma step on a lightness plane and is 10 L* units on a
    // hue plane.
    DrawGrid(painter, frame, step, lightness ? step : 10.0, xLabel, lightness ? QStringLiteral("b*") : QStringLiteral("L*"));

    std::vector<QString> areas;
    const std::vector<int> rows = VisibleRows();
    painter.save();
    painter.setClipRect(frame.pixels);
    // Own colours are the plane's colours, the same for every shape: drawn once, within all
    // such sections; then the solid fills, then every outline over them.
    QPainterPath natural;
    natural.setFillRule(Qt::WindingFill);
    double naturalOpacity = 0.0;
    std::vector<QPainterPath> paths;
    for (int row : rows) {
        const GamutSection& section = m_sections[std::size_t(row)];
        // Area notes and paths are pushed in the same order, so areas[i] and paths[i] belong to
        // rows[i].
        areas.push_back(LoadText(ids::kSliceArea).arg(VolumeText(section.area, LocaleOf(CurrentLanguage()))));
        paths.push_back(PathOf(section, frame));
        const ViewSlot& slot = Rows().Slot(row);
        if (slot.naturalColours && !section.loops.empty()) {
            natural.addPath(paths.back());
            // The combined own-colour region takes the highest opacity among the rows that add to
            // it.
            naturalOpacity = std::max(naturalOpacity, slot.opacity / 100.0);
        }
    }
    if (!natural.isEmpty()) {
        // The image spans the plane's whole data range, mapped to pixels corner to corner.
        const QPointF topLeft = frame.Map(-m_reach, lightness ? m_reach : 100.0);
        const QPointF bottomRight = frame.Map(m_reach, lightness ? -m_reach : 0.0);
        DrawClippedImage(painter, frame.pixels, QRectF(topLeft, bottomRight), PlaneColours(), natural, naturalOpacity);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!Rows().Slot(rows[i]).naturalColours)
            painter.fillPath(paths[i], RowFill(rows[i], 0.45));
    for (std::size_t i = 0; i < rows.size(); ++i)
        painter.strokePath(paths[i], QPen(RowColour(rows[i]), 1.6));
    if (Probe().showPoint) {
        const double a = Probe().a, b = Probe().b, L = Probe().L;
        const double h = m_value * kDegree;
        const double off = lightness ? L - m_value : a * std::sin(h) - b * std::cos(h);
        // On a hue plane the probe's signed chroma along the hue is a·cos h + b·sin h, plotted
        // against its L*.
        const QPointF at = lightness ? frame.Map(a, b) : frame.Map(a * std::cos(h) + b * std::sin(h), L);
        if (std::fabs(off) <= kProbeNear && frame.pixels.contains(at))
            DrawProbeMark(painter, at);
    }
    painter.restore();
    DrawLegend(painter, frame.pixels, areas);
    DrawEmptyNote(painter, frame.pixels);
}

QString SliceView::CsvText() const
{
    const bool lightness = m_plane == SectionPlane::Lightness;
    QString text = lightness ? QStringLiteral("row,profile,L*,loop,point,a*,b*\n")
                             : QStringLiteral("row,profile,hue,loop,point,C*,L*\n");
    for (int row : VisibleRows()) {
        const GamutSection& section = m_sections[std::size_t(row)];
        // Each point's line starts with the row number, the profile name with commas made
        // underscores, and the plane value.
        const QString head = QString::number(row + 1) + QLatin1Char(',') + RowName(row).replace(QLatin1Char(','), QLatin1Char('_')) +
                             QLatin1Char(',') + Number(m_value, 1) + QLatin1Char(',');
        for (std::size_t loop = 0; loop < section.loops.size(); ++loop)
            for (std::size_t i = 0; i < section.loops[loop].size(); ++i) {
                const SectionPoint& p = section.loops[loop][i];
                // Loops and points are numbered from 1.
                text += head + QString::number(loop + 1) + QLatin1Char(',') + QString::number(i + 1) +
                        QLatin1Char(',') + Number(p.u, 4) + QLatin1Char(',') + Number(p.v, 4) + QLatin1Char('\n');
            }
    }
    return text;
}

QString SliceView::DescribePoint(const QPointF& p, const QRectF& area) const
{
    const PlotFrame frame = FrameFor(area);
    if (!frame.pixels.contains(p))
        return {};
    const QPointF at = frame.Unmap(p);
    const Lab<double> lab = LabAt(at.x(), at.y());
    QStringList inside;
    for (int row : VisibleRows())
        if (Rows().Solids()[std::size_t(row)].Classify(lab) == Verdict::Inside)
            inside << QString::number(row + 1);
    const QString where = m_plane == SectionPlane::Lightness
                              ? QStringLiteral("a* %1   b* %2").arg(Shown(lab.a, 1), Shown(lab.b, 1))
                              : QStringLiteral("C* %1   L* %2").arg(Shown(at.x(), 1), Shown(at.y(), 1));
    const QString verdict =
        inside.isEmpty() ? LoadText(ids::kHoverInsideNone) : LoadText(ids::kHoverInside).arg(inside.join(QStringLiteral(", ")));
    return where + QStringLiteral("   ") + verdict;
}

QString SliceView::FileStem() const
{
    // The stem names the plane and carries its value to one decimal.
    return m_plane == SectionPlane::Lightness ? QStringLiteral("ab-slice-L") + Number(m_value, 1)
                                              : QStringLiteral("LC-slice-h") + Number(m_value, 1);
}

} // namespace quillon

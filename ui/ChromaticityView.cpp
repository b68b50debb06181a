#include "ui/ChromaticityView.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include "app/Strings.h"
#include "profiles/ColourServices.h"
#include "resources/StringIds.h"
#include "ui/ColourProbeState.h"
#include "ui/RowModel.h"

namespace quillon {
namespace {

// The diagrams' ranges: the whole spectral locus with a margin.
constexpr double kXyRange[4] = {0.0, 0.8, 0.0, 0.9};
constexpr double kUvRange[4] = {0.0, 0.65, 0.0, 0.6};

// Wavelengths labelled along the locus.
constexpr int kLabelled[] = {460, 480, 490, 500, 510, 520, 540, 560, 580, 600, 620, 700};

// x, y of the point at u', v' (the inverse of ToUvPrime).
Chromaticity FromUvPrime(double u, double v)
{
    const double d = 6.0 * u - 16.0 * v + 12.0;
    return {9.0 * u / d, 4.0 * v / d};
}

} // namespace

ChromaticityView::ChromaticityView(const RowModel& rows, const ColourProbeState& probe, const ColourServices& services,
                                   QWidget* parent)
    : PlotView(rows, probe, parent), m_services(services)
{
    setObjectName(QStringLiteral("chromaticityView"));
    auto* label = new QLabel(LoadText(ids::kDiagramKind), this);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("diagramKind"));
    m_kind->addItem(LoadText(ids::kDiagramXy));
    m_kind->addItem(LoadText(ids::kDiagramUv));
    label->setBuddy(m_kind);
    m_kind->setToolTip(LoadText(ids::kTipDiagramKind));
    Controls()->addWidget(label);
    Controls()->addWidget(m_kind);
    Controls()->addStretch(1);
    connect(m_kind, &QComboBox::activated, this, [this](int index) { SetUvPrime(index == 1); });
    RowsChanged();
}

void ChromaticityView::SetUvPrime(bool uv)
{
    m_uv = uv;
    const QSignalBlocker block(m_kind);
    m_kind->setCurrentIndex(uv ? 1 : 0);
    Redraw();
}

void ChromaticityView::RowsChanged()
{
    const std::vector<GamutSolid>& solids = Rows().Solids();
    // A solid that stayed keeps its outline: only new ones are projected.
    std::vector<ChromaticityOutline> outlines;
    std::vector<GamutSolid> of;
    for (const GamutSolid& solid : solids) {
        const auto kept = std::find_if(m_outlineOf.begin(), m_outlineOf.end(),
                                       [&](const GamutSolid& s) { return s.Internals() == solid.Internals(); });
        if (solid.Internals() && kept != m_outlineOf.end())
            outlines.push_back(m_outlines[std::size_t(kept - m_outlineOf.begin())]);
        else
            outlines.push_back(ComputeChromaticityOutline(solid));
        of.push_back(solid);
    }
    m_outlines = std::move(outlines);
    m_outlineOf = std::move(of);
    m_primaries.clear();
    for (std::size_t row = 0; row < solids.size(); ++row) {
        ColorantPrimaries primaries;
        const ProfileHandle profile = m_services.OpenProfile(FileNameOf(Rows().Slot(int(row)).profile));
        if (ReadColorantPrimaries(profile, primaries) == PrimariesResult::Ok)
            m_primaries.emplace_back(primaries);
        else
            m_primaries.emplace_back();
    }
}

QPointF ChromaticityView::Place(const Chromaticity& xy) const
{
    if (!m_uv)
        return {xy.x, xy.y};
    const Chromaticity uv = ToUvPrime(xy);
    return {uv.x, uv.y};
}

PlotFrame ChromaticityView::FrameFor(const QRectF& area) const
{
    const double* r = m_uv ? kUvRange : kXyRange;
    return PlotFrame::Fit(area, r[0], r[1], r[2], r[3], true);
}

const QImage& ChromaticityView::DiagramColours() const
{
    if (!m_colours.isNull() && m_coloursUv == m_uv)
        return m_colours;
    // Each chromaticity at a lightness that keeps it displayable where it can be.
    const double* r = m_uv ? kUvRange : kXyRange;
    constexpr int kSize = 200;
    std::vector<Lab<double>> lab(std::size_t(kSize) * kSize);
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const double u = r[0] + (i + 0.5) * (r[1] - r[0]) / kSize, v = r[3] - (j + 0.5) * (r[3] - r[2]) / kSize;
            const Chromaticity xy = m_uv ? FromUvPrime(u, v) : Chromaticity{u, v};
            const double Y = 0.45, X = xy.y > 1e-6 ? xy.x * Y / xy.y : 0.0, Z = xy.y > 1e-6 ? (1 - xy.x - xy.y) * Y / xy.y : 0.0;
            const double fy = std::cbrt(Y), fx = std::cbrt(std::max(X / 0.9642, 1e-6)), fz = std::cbrt(std::max(Z / 0.8249, 1e-6));
            lab[std::size_t(j) * kSize + std::size_t(i)] = {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
        }
    std::vector<std::uint8_t> rgb(lab.size() * 3);
    m_toSrgb.Convert(lab, rgb);
    m_colours = QImage(kSize, kSize, QImage::Format_RGB32);
    for (int j = 0; j < kSize; ++j) {
        auto* line = reinterpret_cast<QRgb*>(m_colours.scanLine(j));
        for (int i = 0; i < kSize; ++i) {
            const std::uint8_t* c = &rgb[(std::size_t(j) * kSize + std::size_t(i)) * 3];
            line[i] = qRgb(c[0], c[1], c[2]);
        }
    }
    m_coloursUv = m_uv;
    return m_colours;
}

void ChromaticityView::Paint(QPainter& painter, const QRectF& area) const
{
    painter.fillRect(area, Qt::white);
    const PlotFrame frame = FrameFor(area);
    DrawGrid(painter, frame, 0.1, 0.1, m_uv ? QStringLiteral("u′") : QStringLiteral("x"),
             m_uv ? QStringLiteral("v′") : QStringLiteral("y"));
    const auto map = [&](const Chromaticity& xy) {
        const QPointF p = Place(xy);
        return frame.Map(p.x(), p.y());
    };
    painter.save();
    painter.setClipRect(frame.pixels);

    // The spectral locus, closed by the line of purples.
    QPolygonF locusPoints;
    for (const SpectralChromaticity& s : SpectralLocus())
        locusPoints << map(s.xy);
    QPainterPath locus;
    locus.addPolygon(locusPoints);
    locus.closeSubpath();
    painter.fillPath(locus, QColor(244, 244, 244));

    // Own colours are the diagram's, the same for every shape: drawn once within all such
    // outlines; then the solid fills, then outlines, white points and primaries.
    const std::vector<int> rows = VisibleRows();
    std::vector<QPainterPath> paths;
    QPainterPath natural;
    natural.setFillRule(Qt::WindingFill);
    double naturalOpacity = 0.0;
    for (int row : rows) {
        QPolygonF points;
        for (const Chromaticity& c : m_outlines[std::size_t(row)].outline)
            points << map(c);
        QPainterPath path;
        if (!points.isEmpty()) {
            path.addPolygon(points);
            path.closeSubpath();
        }
        paths.push_back(path);
        const ViewSlot& slot = Rows().Slot(row);
        if (slot.naturalColours && !path.isEmpty()) {
            natural.addPath(path);
            naturalOpacity = std::max(naturalOpacity, slot.opacity / 100.0);
        }
    }
    if (!natural.isEmpty())
        DrawClippedImage(painter, frame.pixels, frame.pixels, DiagramColours(), natural, naturalOpacity);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!Rows().Slot(rows[i]).naturalColours)
            painter.fillPath(paths[i], RowFill(rows[i], 0.3));
    // The locus and its wavelengths over the fills.
    painter.strokePath(locus, QPen(QColor(60, 60, 60), 1.2));
    painter.setPen(QColor(60, 60, 60));
    for (const SpectralChromaticity& s : SpectralLocus())
        if (std::find(std::begin(kLabelled), std::end(kLabelled), s.nanometres) != std::end(kLabelled)) {
            const QPointF p = map(s.xy);
            const QPointF out = p - map(kD50Chromaticity);
            const double length = std::hypot(out.x(), out.y());
            const QPointF tick = length > 0 ? out / length : QPointF();
            painter.drawLine(p, p + tick * 5);
            painter.drawText(p + tick * 9 + QPointF(tick.x() < 0 ? -26 : 0, 4), QString::number(s.nanometres));
        }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        const ChromaticityOutline& outline = m_outlines[std::size_t(row)];
        if (outline.outline.empty())
            continue;
        painter.strokePath(paths[i], QPen(RowColour(row), 1.6));
        // The white point: a ring; the primaries: squares joined by a dotted triangle.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(RowColour(row), 1.5));
        painter.drawEllipse(map(outline.white), 4, 4);
        if (const auto& primaries = m_primaries[std::size_t(row)]) {
            QPolygonF triangle;
            for (const auto& xyz : primaries->xyz) {
                Chromaticity c;
                if (XyzChromaticity(xyz, c))
                    triangle << map(c);
            }
            painter.setPen(QPen(RowColour(row), 1, Qt::DotLine));
            painter.drawPolygon(triangle);
            painter.setPen(QPen(RowColour(row), 1.2));
            for (const QPointF& p : triangle)
                painter.drawRect(QRectF(p - QPointF(3.5, 3.5), QSizeF(7, 7)));
        }
    }
    if (Probe().showPoint) {
        Chromaticity c;
        if (LabChromaticity({Probe().L, Probe().a, Probe().b}, c) && frame.pixels.contains(map(c)))
            DrawProbeMark(painter, map(c));
    }
    painter.restore();
    DrawLegend(painter, frame.pixels);
    painter.save();
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRectF(frame.pixels.left(), frame.pixels.bottom() + 24, frame.pixels.width(), 18), Qt::AlignLeft,
                     LoadText(ids::kDiagramCaption) + QStringLiteral("   ○ ") + LoadText(ids::kDiagramWhite) +
                         QStringLiteral("   □ ") + LoadText(ids::kDiagramPrimaries));
    painter.restore();
    DrawEmptyNote(painter, frame.pixels);
}

QString ChromaticityView::CsvText() const
{
    QString text = QStringLiteral("row,profile,kind,x,y,u',v'\n");
    const auto line = [&](int row, const QString& name, const char* kind, const Chromaticity& xy) {
        const Chromaticity uv = ToUvPrime(xy);
        text += QString::number(row + 1) + QLatin1Char(',') + name + QLatin1Char(',') + QLatin1String(kind) +
                QLatin1Char(',') + Number(xy.x, 6) + QLatin1Char(',') + Number(xy.y, 6) + QLatin1Char(',') +
                Number(uv.x, 6) + QLatin1Char(',') + Number(uv.y, 6) + QLatin1Char('\n');
    };
    for (int row : VisibleRows()) {
        const QString name = RowName(row).replace(QLatin1Char(','), QLatin1Char('_'));
        const ChromaticityOutline& outline = m_outlines[std::size_t(row)];
        if (outline.outline.empty())
            continue;
        line(row, name, "white", outline.white);
        if (const auto& primaries = m_primaries[std::size_t(row)]) {
            const char* kinds[3] = {"red", "green", "blue"};
            for (int c = 0; c < 3; ++c) {
                Chromaticity xy;
                if (XyzChromaticity(primaries->xyz[std::size_t(c)], xy))
                    line(row, name, kinds[c], xy);
            }
        }
        for (const Chromaticity& c : outline.outline)
            line(row, name, "outline", c);
    }
    return text;
}

QString ChromaticityView::DescribePoint(const QPointF& p, const QRectF& area) const
{
    const PlotFrame frame = FrameFor(area);
    if (!frame.pixels.contains(p))
        return {};
    const QPointF at = frame.Unmap(p);
    return m_uv ? QStringLiteral("u′ %1   v′ %2").arg(Shown(at.x(), 4), Shown(at.y(), 4))
                : QStringLiteral("x %1   y %2").arg(Shown(at.x(), 4), Shown(at.y(), 4));
}

QString ChromaticityView::FileStem() const { return m_uv ? QStringLiteral("uv-diagram") : QStringLiteral("xy-diagram"); }

} // namespace quillon

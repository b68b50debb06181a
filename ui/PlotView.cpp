/*
 * Shared ground for the flat plot views: number formatting for files and for the screen,
 * PlotFrame's mapping between data and pixels, and the PlotView base that lays out controls, a
 * canvas and a hover line. A subclass supplies Paint, CsvText, RowsChanged, DescribePoint and
 * FileStem; the canvas calls Paint and reports the mouse back through Hovered. Row model signals
 * lead to Refresh, which calls RowsChanged before Redraw so caches are rebuilt before the repaint,
 * or to Redraw alone. Exports run the same Paint into an image or an SVG generator and write the
 * bytes through QSaveFile.
 */
#include "ui/PlotView.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/MessageBoxes.h"
#include "app/SaveFolder.h"
#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/ColourProbeState.h"
#include "ui/RowModel.h"
#include "view3d/PlotScale.h"
#include "view3d/ShapeMesh.h"

namespace quillon {

QString Number(double value, int decimals)
{
    // Values that round to zero at this many decimals become exactly zero: with 2 decimals the
    // threshold is 0.005, so -0.004 prints "0.00".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0; // no "-0.0"
    return QString::number(value, 'f', decimals);
}

QString Shown(double value, int decimals)
{
    // The same zero rule as Number; the locale follows the current language, and group separators
    // are turned off so 1234.5 shows without a thousands mark.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    QLocale locale = LocaleOf(CurrentLanguage());
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

PlotFrame PlotFrame::Fit(const QRectF& area, double x0, double x1, double y0, double y1, bool sameScale)
{
    // Room for the tick labels at the left and below.
    const QRectF inner = area.adjusted(58, 14, -18, -44);
    PlotFrame f;
    f.x0 = x0, f.x1 = x1, f.y0 = y0, f.y1 = y1;
    f.pixels = inner;
    // With sameScale the plot shrinks to one scale on both axes and is centred: an area of 600x400
    // leaves an inner 524x342; x 0..100 and y 0..50 give scale min(5.24, 6.84) = 5.24, so a
    // 524x262 rectangle with its top at 54. An inner rectangle without positive size is kept as it
    // is.
    if (sameScale && inner.width() > 0 && inner.height() > 0) {
        const double scale = std::min(inner.width() / (x1 - x0), inner.height() / (y1 - y0));
        const double w = scale * (x1 - x0), h = scale * (y1 - y0);
        f.pixels = QRectF(inner.center().x() - w / 2, inner.center().y() - h / 2, w, h);
    }
    return f;
}

QPointF PlotFrame::Map(double x, double y) const
{
    // The y axis is flipped: y0 lands on the bottom edge and y1 on the top, since screen y grows
    // downward.
    return {pixels.left() + (x - x0) / (x1 - x0) * pixels.width(), pixels.bottom() - (y - y0) / (y1 - y0) * pixels.height()};
}

QPointF PlotFrame::Unmap(const QPointF& p) const
{
    // Inverts Map exactly, including the y flip, so Unmap(Map(x, y)) gives back (x, y).
    return {x0 + (p.x() - pixels.left()) / pixels.width() * (x1 - x0),
            y0 + (pixels.bottom() - p.y()) / pixels.height() * (y1 - y0)};
}

class PlotView::CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(PlotView& view) : QWidget(&view), m_view(view)
    {
        // Mouse tracking delivers moves with no button pressed, so the hover line follows the
        // pointer.
        setMouseTracking(true);
        setMinimumSize(320, 260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Qt does not clear the background before paintEvent, so Paint has to cover the whole
        // rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_view.Paint(painter, QRectF(rect()));
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_view.Hovered(event->position()); }
    // (-1, -1) marks the pointer as gone; Hovered clears the text for any negative x.
    void leaveEvent(QEvent*) override { m_view.Hovered(QPointF(-1, -1)); }

private:
    PlotView& m_view;
};

PlotView::PlotView(const RowModel& rows, const ColourProbeState& probe, QWidget* parent)
    : QWidget(parent), m_rows(rows), m_probe(probe)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_controls = new QHBoxLayout;
    layout->addLayout(m_controls);
    m_canvas = new CanvasWidget(*this);
    m_canvas->setObjectName(QStringLiteral("plotCanvas"));
    layout->addWidget(m_canvas, 1);
    m_hover = new QLabel(this);
    m_hover->setObjectName(QStringLiteral("hoverText"));
    layout->addWidget(m_hover);

    m_export = new QToolButton(this);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_export->setText(LoadText(ids::kExportView));
    m_export->setToolTip(LoadText(ids::kTipExportView));
    m_export->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_export);
    menu->addAction(LoadText(ids::kExportPng), this, &PlotView::ExportPng)->setObjectName(QStringLiteral("exportPng"));
    menu->addAction(LoadText(ids::kExportSvg), this, &PlotView::ExportSvg)->setObjectName(QStringLiteral("exportSvg"));
    menu->addAction(LoadText(ids::kExportCsv), this, &PlotView::ExportCsv)->setObjectName(QStringLiteral("exportCsv"));
    m_export->setMenu(menu);

    m_chooser = [](QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                   const QString& suggested) {
        // From the last folder saved to, else home: the working directory is the program's
        // data folder.
        QFileDialog dialog(parent, caption, SaveStartPath(suggested), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // A dialog with no selection gives an empty string through value(0), which the callers
        // treat as a cancel; only a chosen path updates the remembered folder.
        const QString chosen = dialog.selectedFiles().value(0);
        RememberSaveFolder(chosen);
        return chosen;
    };

    // A row's look redraws; its shape, or the list, recomputes first.
    connect(&rows, &RowModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // A shape change goes through Refresh so the subclass recomputes from the new
                // solids; any other role only repaints.
                if (roles.contains(RowModel::ShapeRole))
                    Refresh();
                else
                    Redraw();
            });
    connect(&rows, &RowModel::listChanged, this, &PlotView::Refresh);
    connect(&rows, &RowModel::modelReset, this, &PlotView::Refresh);
}

void PlotView::Refresh()
{
    // RowsChanged comes first so the repaint draws from caches that match the rows.
    RowsChanged();
    Redraw();
}

void PlotView::Redraw()
{
    // The export button ends the row of controls.
    if (m_controls->indexOf(m_export) != m_controls->count() - 1) {
        m_controls->removeWidget(m_export);
        m_controls->addWidget(m_export);
    }
    m_canvas->update();
}

void PlotView::ProbeChanged() { m_canvas->update(); }

QString PlotView::HoverText() const { return m_hover->text(); }

void PlotView::Hovered(const QPointF& p)
{
    m_hover->setText(p.x() < 0 ? QString() : DescribePoint(p, QRectF(m_canvas->rect())));
}

std::vector<int> PlotView::VisibleRows() const
{
    std::vector<int> rows;
    // Only rows that also have a solid are considered: a listed row past the end of Solids() is
    // left out.
    const int count = std::min<int>(m_rows.Count(), int(m_rows.Solids().size()));
    for (int row = 0; row < count; ++row)
        if (m_rows.Slot(row).visible)
            rows.push_back(row);
    return rows;
}

QColor PlotView::RowColour(int row)
{
    // The viewport's hues (red, blue, green, magenta) a shade darker, to read on white.
    const RowHue& hue = kRowHues[std::clamp(row, 0, kShapeCount - 1)];
    return QColor(hue.red ? 200 : 0, hue.green ? 150 : 0, hue.blue ? 220 : 0);
}

QString PlotView::RowName(int row) const
{
    return QString::fromLocal8Bit(BareFileName(m_rows.Slot(row).profile.fileName));
}

QColor PlotView::RowFill(int row, double scale) const
{
    QColor c = RowColour(row);
    // Opacity is a percentage scaled by the caller's factor: opacity 80 with scale 0.5 gives alpha
    // 0.4, clamped to 0..1.
    c.setAlphaF(float(std::clamp(m_rows.Slot(row).opacity / 100.0 * scale, 0.0, 1.0)));
    return c;
}

QString PlotView::SuggestedName() const { return m_rows.FileNameFor(FileStem()); }

namespace {

// The size of an export: the view as shown, but never a postage stamp.
QSize ExportSize(const QWidget* canvas)
{
    const QSize shown = canvas->size();
    // Both sides must reach the minimum: a canvas of 640x480 exports as shown, while 400x300 or
    // 1000x300 exports at 900x720.
    return shown.width() >= 480 && shown.height() >= 360 ? shown : QSize(900, 720);
}

template <typename WriteFn> bool WriteWhole(const QString& path, WriteFn write)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; after a failed
    // write cancelWriting discards it, so an existing file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool PlotView::WritePng(const QString& path) const
{
    const QSize size = ExportSize(m_canvas);
    QImage image(size, QImage::Format_RGB32);
    // RGB32 has no alpha, so the white fill is the background behind whatever Paint leaves
    // uncovered.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // The painter's scope has closed, so the image is complete before it is encoded.
    return WriteWhole(path, [&image](QSaveFile& file) { return QImageWriter(&file, "png").write(image); });
}

bool PlotView::WriteSvg(const QString& path) const
{
    const QSize size = ExportSize(m_canvas);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96); // what other programs take a pixel of an SVG to be
        svg.setTitle(SuggestedName());
        QPainter painter;
        // If painting cannot begin on the generator, no file is written and the export reports
        // failure.
        if (!painter.begin(&svg))
            return false;
        painter.setRenderHint(QPainter::Antialiasing);
        Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
    }
    const QByteArray bytes = buffer.data();
    return !bytes.isEmpty() &&
           WriteWhole(path, [&bytes](QSaveFile& file) { return file.write(bytes) == qint64(bytes.size()); });
}

bool PlotView::WriteCsv(const QString& path) const
{
    // The CSV goes out as UTF-8, and the write counts only when every byte was written.
    const QByteArray bytes = CsvText().toUtf8();
    return WriteWhole(path, [&bytes](QSaveFile& file) { return file.write(bytes) == qint64(bytes.size()); });
}

QString PlotView::AskPath(int captionId, int filterId, const char* suffix) const
{
    // With no chooser set the path is empty, which the Export methods treat as a cancel.
    if (!m_chooser)
        return {};
    QString caption = LoadText(captionId);
    // Any "..." in the loaded text is removed for the dialog's caption.
    caption.remove(QStringLiteral("..."));
    const QString ext = QString::fromLatin1(suffix);
    // The suggested name gets the suffix, so "name" and "png" give "name.png"; the const_cast only
    // lets this const method pass the view as the dialog's parent.
    return m_chooser(const_cast<PlotView*>(this), caption, LoadText(filterId), ext, SuggestedName() + QLatin1Char('.') + ext);
}

void PlotView::ExportPng()
{
    const QString path = AskPath(ids::kExportPng, ids::kPngFilter, "png");
    // An empty path means cancelled and shows nothing; only a failed write shows the error box,
    // PNG with its own message and SVG and CSV with a shared one.
    if (!path.isEmpty() && !WritePng(path))
        ErrorBox(ids::kCannotWritePicture);
}

void PlotView::ExportSvg()
{
    const QString path = AskPath(ids::kExportSvg, ids::kSvgFilter, "svg");
    if (!path.isEmpty() && !WriteSvg(path))
        ErrorBox(ids::kCannotWriteExport);
}

void PlotView::ExportCsv()
{
    const QString path = AskPath(ids::kExportCsv, ids::kCsvFilter, "csv");
    if (!path.isEmpty() && !WriteCsv(path))
        ErrorBox(ids::kCannotWriteExport);
}

void PlotView::DrawGrid(QPainter& painter, const PlotFrame& frame, double xStep, double yStep, const QString& xLabel,
                        const QString& yLabel)
{
    painter.save();
    const QPen grid(QColor(225, 225, 225), 0);
    const QPen axis(QColor(90, 90, 90), 0);
    const QFontMetricsF metrics(painter.font());
    // Decimals follow the step: 0.1 gives -log10 = 1 and one decimal, 0.05 gives 1.30 and two; the
    // small epsilon keeps an exact power of ten such as 0.1 from rounding up to two. Steps of 1 or
    // more show whole numbers.
    const int xDecimals = xStep < 1 ? int(std::ceil(-std::log10(xStep) - 1e-9)) : 0;
    const int yDecimals = yStep < 1 ? int(std::ceil(-std::log10(yStep) - 1e-9)) : 0;
    for (double x : TicksOf(frame.x0, frame.x1, xStep)) {
        const QPointF top = frame.Map(x, frame.y1), bottom = frame.Map(x, frame.y0);
        // The line at zero takes the darker axis pen, so the data axes stand out from the grid.
        painter.setPen(x == 0.0 ? axis : grid);
        painter.drawLine(top, bottom);
        painter.setPen(axis);
        painter.drawLine(bottom, bottom + QPointF(0, 4));
        const QString text = Shown(x, xDecimals);
        // Each label is centred under its 4-pixel tick.
        painter.drawText(QPointF(bottom.x() - metrics.horizontalAdvance(text) / 2, bottom.y() + 6 + metrics.ascent()),
                         text);
    }
    for (double y : TicksOf(frame.y0, frame.y1, yStep)) {
        const QPointF left = frame.Map(frame.x0, y), right = frame.Map(frame.x1, y);
        painter.setPen(y == 0.0 ? axis : grid);
        painter.drawLine(left, right);
        painter.setPen(axis);
        painter.drawLine(left, left - QPointF(4, 0));
        const QString text = Shown(y, yDecimals);
        // Labels end 7 pixels left of the frame, centred vertically on their line.
        painter.drawText(QPointF(left.x() - 7 - metrics.horizontalAdvance(text), left.y() + metrics.ascent() / 2 - 1),
                         text);
    }
    painter.setPen(axis);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.pixels);
    painter.drawText(QPointF(frame.pixels.right() - metrics.horizontalAdvance(xLabel),
                             frame.pixels.bottom() + 8 + 2 * metrics.height()),
                     xLabel);
    // The y label is drawn rotated a quarter turn anticlockwise, 44 pixels left of the plot and
    // centred on its height; restore undoes the transform.
    painter.translate(frame.pixels.left() - 44, frame.pixels.center().y() + metrics.horizontalAdvance(yLabel) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), yLabel);
    painter.restore();
}

void PlotView::DrawLegend(QPainter& painter, const QRectF& area, const std::vector<QString>& extra) const
{
    const std::vector<int> rows = VisibleRows();
    if (rows.empty())
        return;
    painter.save();
    const QFontMetricsF metrics(painter.font());
    QStringList lines;
    double width = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Entries show the row number counted from 1; extra is indexed by position among the
        // visible rows, not by row number, and a missing or empty entry adds nothing.
        QString line = QString::number(rows[i] + 1) + QLatin1Char(' ') + RowName(rows[i]);
        if (i < extra.size() && !extra[i].isEmpty())
            line += QStringLiteral("  ") + extra[i];
        lines << line;
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const double lineHeight = metrics.height() + 2;
    // The box is 34 pixels wider than the longest line: a 16-pixel swatch at 6, the text at 28,
    // and 6 pixels to spare.
    const QRectF box(area.left() + 8, area.top() + 8, width + 34, lineHeight * double(rows.size()) + 8);
    painter.setPen(QColor(180, 180, 180));
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = box.top() + 4 + lineHeight * double(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RowColour(rows[i]));
        painter.drawRect(QRectF(box.left() + 6, y + 3, 16, lineHeight - 8));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(box.left() + 28, y + metrics.ascent() + 1), lines[int(i)]);
    }
    painter.restore();
}

void PlotView::DrawEmptyNote(QPainter& painter, const QRectF& area) const
{
    // Only an empty list shows the note; listed rows that are all hidden leave the area blank.
    if (m_rows.Count() > 0)
        return;
    painter.save();
    painter.setPen(QColor(110, 110, 110));
    painter.drawText(area, Qt::AlignCenter, LoadText(ids::kFlatViewEmpty));
    painter.restore();
}

void PlotView::DrawClippedImage(QPainter& painter, const QRectF& frame, const QRectF& target, const QImage& image,
                                const QPainterPath& clip, double opacity)
{
    // The layer covers only the frame's pixels; translating by its top left lets target and clip
    // stay in the caller's coordinates.
    const QRect pixels = frame.toAlignedRect();
    if (pixels.isEmpty())
        return;
    QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(-QPointF(pixels.topLeft()));
        p.setClipPath(clip);
        p.drawImage(target, image);
    }
    painter.save();
    // The opacity is applied once, to the whole composed layer.
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(pixels.topLeft()), layer);
    painter.restore();
}

void PlotView::DrawProbeMark(QPainter& painter, const QPointF& at)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A wide white ring under the thin black one keeps the mark visible on dark and light fills
    // alike; the four arms leave a 3-pixel gap around the centre.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(at, 6, 6);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(at, 6, 6);
    painter.drawLine(at - QPointF(10, 0), at - QPointF(3, 0));
    painter.drawLine(at + QPointF(3, 0), at + QPointF(10, 0));
    painter.drawLine(at - QPointF(0, 10), at - QPointF(0, 3));
    painter.drawLine(at + QPointF(0, 3), at + QPointF(0, 10));
    painter.restore();
}

} // namespace quillon

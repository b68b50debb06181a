#pragma once
#include <functional>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPainter;
class QPainterPath;
class QImage;
class QToolButton;

namespace quillon {

class RowModel;
struct ColourProbeState;

// Where data coordinates fall on a painted area: a rectangle of the data mapped into the
// area less its margins, one scale on both axes when asked (sections, rings, diagrams).
struct PlotFrame {
    QRectF pixels;               // the plotting rectangle
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;

    static PlotFrame Fit(const QRectF& area, double x0, double x1, double y0, double y1, bool sameScale);
    QPointF Map(double x, double y) const;
    QPointF Unmap(const QPointF& p) const;
    double Scale() const { return pixels.width() / (x1 - x0); } // pixels per unit in x
};

// A flat view of the rows beside the 3D view: controls above, a picture painted from the
// rows' solids below, a line of text under it (the point under the mouse). It follows the
// rows through RowModel's signals and the probe through ProbeChanged; it exports what it
// shows as PNG and SVG and its data as CSV.
class PlotView : public QWidget {
    Q_OBJECT
public:
    PlotView(const RowModel& rows, const ColourProbeState& probe, QWidget* parent = nullptr);

    // Draws the view into any painter: the canvas, a picture, an SVG drawing.
    virtual void Paint(QPainter& painter, const QRectF& area) const = 0;
    // The view's data, one record a line, '.' decimals.
    virtual QString CsvText() const = 0;
    // The file name without suffix the exports suggest: the view and its setting, then the
    // shown profiles' names.
    QString SuggestedName() const;

    bool WritePng(const QString& path) const;
    bool WriteSvg(const QString& path) const;
    bool WriteCsv(const QString& path) const;
    // Asks for a file and writes it; an error box when the write fails.
    void ExportPng();
    void ExportSvg();
    void ExportCsv();

    // How export asks for a path (tests answer themselves): parent, caption, filter, suffix,
    // suggested name; an empty path cancels.
    using PathChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&, const QString&)>;
    void SetPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }

    // The probe moved or was shown or hidden.
    void ProbeChanged();
    QWidget* Canvas() const { return m_canvas; }
    QString HoverText() const;
    // Recomputes what depends on the rows' solids (a row added, removed, built anew).
    void Refresh();

protected:
    QHBoxLayout* Controls() const { return m_controls; }
    const RowModel& Rows() const { return m_rows; }
    const ColourProbeState& Probe() const { return m_probe; }
    // Listed rows whose shape is shown, in row order.
    std::vector<int> VisibleRows() const;
    static QColor RowColour(int row);
    QString RowName(int row) const;
    // A row's fill: its solid colour with alpha from its opacity.
    QColor RowFill(int row, double scale) const;

    // The view's caches of the rows' solids are out of date.
    virtual void RowsChanged() = 0;
    // The point under the mouse at canvas position p (the canvas's area is `area`); empty
    // text when it lies off the plot.
    virtual QString DescribePoint(const QPointF& p, const QRectF& area) const = 0;
    // The part of the file name naming the view and its setting ("ab-slice-L50").
    virtual QString FileStem() const = 0;

    // Shared drawing: grid and axes with ticks, a legend of the shown rows in the plot's top
    // left corner (extra: a text after each row's name).
    static void DrawGrid(QPainter& painter, const PlotFrame& frame, double xStep, double yStep, const QString& xLabel,
                         const QString& yLabel);
    void DrawLegend(QPainter& painter, const QRectF& area, const std::vector<QString>& extra = {}) const;
    void DrawEmptyNote(QPainter& painter, const QRectF& area) const;
    static void DrawProbeMark(QPainter& painter, const QPointF& at);
    // `image`, stretched over `target`, within `clip` only. Composed off screen and drawn as
    // one picture: an SVG drawing keeps no clipping.
    static void DrawClippedImage(QPainter& painter, const QRectF& frame, const QRectF& target, const QImage& image,
                                 const QPainterPath& clip, double opacity);

    void Redraw();

private:
    class CanvasWidget;
    friend class CanvasWidget;
    void Hovered(const QPointF& p);
    QString AskPath(int captionId, int filterId, const char* suffix) const;

    const RowModel& m_rows;
    const ColourProbeState& m_probe;
    QHBoxLayout* m_controls = nullptr;
    QWidget* m_canvas = nullptr;
    QLabel* m_hover = nullptr;
    QToolButton* m_export = nullptr;
    PathChooser m_chooser;
};

// Numbers in exports and file names: '.' decimals whatever the language.
QString Number(double value, int decimals);
// Numbers on the screen: in the language's style, without group separators.
QString Shown(double value, int decimals);

} // namespace quillon

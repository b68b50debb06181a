// What the viewport draws beyond the scene itself: its choices (legend, scale, outlined
// point, projection, fit on Add) and camera commands as actions, the overlays painted over
// the GL frame, and the frame rendered offscreen at a larger size.
#include <algorithm>
#include <cmath>

#include <QAction>
#include <QFontMetricsF>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include "app/Strings.h"
#include "resources/StringIds.h"
#include "view3d/AxisScale.h"
#include "view3d/C3DScrollView.h"
#include "view3d/ContextScope.h"
#include "view3d/DisplayListRange.h"
#include "view3d/GlyphBitmaps.h"
#include "view3d/SceneLists.h"

namespace quillon {
namespace {

// SetUpViewActions turns each index into Option(i), so these tables and kOptionStartsOn must list
// the options in the enum's order.
constexpr int kOptionTexts[C3DScrollView::kOptionCount] = {ids::kOptionLegend, ids::kOptionScale,
                                                           ids::kOptionOutlinedPoint, ids::kOptionOrthographic,
                                                           ids::kOptionFitOnAdd};
constexpr int kOptionTips[C3DScrollView::kOptionCount] = {ids::kTipLegend, ids::kTipScale, ids::kTipOutlinedPoint,
                                                          ids::kTipOrthographic, ids::kTipFitOnAdd};
constexpr const char* kOptionNames[C3DScrollView::kOptionCount] = {"legendAction", "scaleAction", "outlinedPointAction",
                                                                   "orthographicAction", "fitOnAddAction"};
// Fitting after an Add only ever zooms out, and only when a shape is cut: on from the start.
constexpr bool kOptionStartsOn[C3DScrollView::kOptionCount] = {false, false, false, false, true};

// Indexed by Command when the actions are connected to Front, Side, Top, Reset and Fit, so the
// order decides which text belongs to which slot.
constexpr int kCommandTexts[C3DScrollView::kCommandCount] = {ids::kCommandFront, ids::kCommandSide, ids::kCommandTop,
                                                             ids::kCommandReset, ids::kCommandFit};
constexpr int kCommandTips[C3DScrollView::kCommandCount] = {ids::kTipFront, ids::kTipSide, ids::kTipTopView,
                                                            ids::kTipReset, ids::kTipFit};
constexpr const char* kCommandNames[C3DScrollView::kCommandCount] = {"frontAction", "sideAction", "topAction",
                                                                     "resetAction", "fitAction"};
// Opaque grey, as RGBA for DrawSegments.
constexpr float kScaleColour[4] = {0.55f, 0.55f, 0.55f, 1.0f};

// Indexed by int(DisplayStyle) in the legend, so it follows the style enum's order.
constexpr int kStyleTexts[kDisplayStyleCount] = {ids::kStyleFlat, ids::kStyleShaded, ids::kStyleWireframe};

// Overlay sizes, in logical pixels.
constexpr double kLegendMargin = 8.0;
constexpr double kLegendPadding = 6.0;
constexpr double kSwatchSize = 12.0;
constexpr double kNumberPixelSize = 11.0;
constexpr double kRingLeastRadius = 7.0;
constexpr double kRingRoom = 3.0; // between the marker's tips and the ring
// A number shows when nothing lies in front of its tick's end by more than this much depth.
constexpr double kDepthSlack = 2e-4;

QAction* Separator(QWidget* parent)
{
    // Owned by parent through Qt's parent-child ownership, so it goes when the view does.
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    return separator;
}

// Text with a dark rim, readable over light and dark shapes alike. Drawn as glyphs (the
// painter's glyph cache) rather than as paths, whose fill may fall on other pixels from one
// frame to the next: a saved frame must match the one on the screen.
void RimmedText(QPainter& painter, const QPointF& at, const QString& text, const QColor& colour)
{
    painter.setPen(QColor(0, 0, 0));
    // Eight offsets of one pixel lay a black rim around the text before the coloured text goes on
    // top.
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1), QPointF(-1, -1),
                                 QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)})
        painter.drawText(at + offset, text);
    painter.setPen(colour);
    painter.drawText(at, text);
}

QColor RowColourOf(int row)
{
    // The clamp gives a row outside 0..3 the nearest of the four colours.
    const MeshColour& c = kRowColours[std::clamp(row, 0, kShapeCount - 1)];
    return QColor::fromRgbF(c.red, c.green, c.blue);
}

} // namespace

void C3DScrollView::SetUpViewActions()
{
    addAction(Separator(this));
    for (int i = 0; i < kOptionCount; ++i) {
        auto* action = new QAction(LoadText(kOptionTexts[i]), this);
        action->setObjectName(QString::fromLatin1(kOptionNames[i]));
        action->setCheckable(true);
        // Of the options, only Fit on Add starts checked.
        action->setChecked(kOptionStartsOn[i]);
        action->setToolTip(LoadText(kOptionTips[i]));
        const auto option = Option(i);
        // Every toggle repaints. The orthographic toggle also tells the camera and sets the
        // projection again for the widget's size, since the camera's projection changed.
        connect(action, &QAction::toggled, this, [this, option](bool on) {
            if (option == Option::Orthographic) {
                m_camera.SetOrthographic(on);
                SetProjection(width(), height());
            }
            update();
        });
        // Kept by index so that OptionAction and OptionOn can find it.
        m_optionActions[std::size_t(i)] = action;
        addAction(action);
    }
    addAction(Separator(this));
    for (int i = 0; i < kCommandCount; ++i) {
        auto* action = new QAction(LoadText(kCommandTexts[i]), this);
        action->setObjectName(QString::fromLatin1(kCommandNames[i]));
        action->setToolTip(LoadText(kCommandTips[i]));
        m_commandActions[std::size_t(i)] = action;
        addAction(action);
    }
    // Commands are connected after the loop because each goes to a slot of its own.
    connect(m_commandActions[std::size_t(Command::Front)], &QAction::triggered, this, &C3DScrollView::FrontView);
    connect(m_commandActions[std::size_t(Command::Side)], &QAction::triggered, this, &C3DScrollView::SideView);
    connect(m_commandActions[std::size_t(Command::Top)], &QAction::triggered, this, &C3DScrollView::TopView);
    connect(m_commandActions[std::size_t(Command::Reset)], &QAction::triggered, this, &C3DScrollView::ResetView);
    connect(m_commandActions[std::size_t(Command::Fit)], &QAction::triggered, this, &C3DScrollView::FitToView);
}

void C3DScrollView::SetOption(Option option, bool on)
{
    // Checking the action emits toggled when the state changes, so this runs the same handler as a
    // click.
    if (QAction* action = OptionAction(option))
        action->setChecked(on);
}

bool C3DScrollView::OptionOn(Option option) const
{
    const QAction* action = OptionAction(option);
    // With no action, before SetUpViewActions or for an option out of range, the option reads as
    // off.
    return action && action->isChecked();
}

QAction* C3DScrollView::OptionAction(Option option) const
{
    const int i = int(option);
    return i >= 0 && i < kOptionCount ? m_optionActions[std::size_t(i)] : nullptr;
}

QAction* C3DScrollView::CommandAction(Command command) const
{
    const int i = int(command);
    return i >= 0 && i < kCommandCount ? m_commandActions[std::size_t(i)] : nullptr;
}

float C3DScrollView::ShapesChromaReach() const
{
    float reach = 0.0f;
    for (const ShapeEntry& entry : m_shapes) {
        // Only in-use, visible entries with a list index in 0..3 count, and an entry with no built
        // mesh adds nothing, so no shapes give a reach of 0.
        if (!entry.inUse || !entry.visible || entry.listIndex < 0 || entry.listIndex >= kShapeCount)
            continue;
        if (const ShapeMesh* mesh = m_meshes[std::size_t(entry.listIndex)].get())
            reach = std::max(reach, mesh->chromaReach);
    }
    return reach;
}

void C3DScrollView::DrawScaleLines()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The frame size comes from the current GL viewport, so the segments follow whatever size the
    // last viewport was set to.
    const AxisScale scale = MakeAxisScale(ShapesChromaReach(), m_camera, viewport[2], viewport[3]);
    DrawSegments(scale.segments, kScaleColour);
}

void C3DScrollView::PaintFrame(int pixelWidth, int pixelHeight, double paintScale)
{
    // A non-positive scale falls back to 1, since the overlays divide by it.
    m_paintScale = paintScale > 0.0 ? paintScale : 1.0;
    RenderScene();
    // The marker needs all four probe pointers and a non-zero show flag.
    const bool marker = OptionOn(Option::OutlinedMarker) && m_pShowPoint && m_pProbeL && m_pProbeA && m_pProbeB &&
                        *m_pShowPoint != 0;
    // The painter runs only when some overlay is on.
    if (OptionOn(Option::Legend) || OptionOn(Option::Scale) || marker)
        PaintOverlays(pixelWidth, pixelHeight);
    // The screen shows the colour channels alone; the alpha the blending left behind would
    // make a saved or grabbed frame see-through where the screen is not.
    glDisable(GL_SCISSOR_TEST);
    // Only alpha is written: clearing it to 1 makes every pixel opaque while keeping the colours
    // drawn, and the mask is restored afterwards.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void C3DScrollView::PaintOverlays(int pixelWidth, int pixelHeight)
{
    // Project gives device pixels; dividing by s turns them into the painter's logical pixels
    // after painter.scale(s, s).
    const double s = m_paintScale;
    // The scale's numbers where their ticks are not hidden, read from the depth buffer
    // before the painter changes any state.
    struct Placed {
        QPointF at;
        QString text;
        ScaleAxis axis;
    };
    std::vector<Placed> numbers;
    if (OptionOn(Option::Scale)) {
        const AxisScale scale = MakeAxisScale(ShapesChromaReach(), m_camera, pixelWidth, pixelHeight);
        QFont font = this->font();
        font.setPixelSize(int(std::lround(kNumberPixelSize)));
        const QFontMetricsF metrics(font);
        // Fewer numbers where the ticks crowd together on the screen (an axis seen end on).
        const auto stride = [&](ScaleAxis axis, double room) {
            // The closest pair of neighbouring numbers on one axis, in logical pixels. It stays
            // 1e9 when no two numbers are one step apart, so every number may then show.
            double spacing = 1e9;
            const ScaleNumber* last = nullptr;
            for (const ScaleNumber& n : scale.numbers) {
                if (n.axis != axis)
                    continue;
                // Only numbers exactly one step apart on the same axis are measured as neighbours.
                if (last && last->value + (axis == ScaleAxis::Lightness ? kLightnessStep : kChromaStep) == n.value) {
                    const ScreenPoint a = m_camera.Project(last->tick, pixelWidth, pixelHeight);
                    const ScreenPoint b = m_camera.Project(n.tick, pixelWidth, pixelHeight);
                    spacing = std::min(spacing, std::hypot(a.x - b.x, a.y - b.y) / s);
                }
                last = &n;
            }
            // Takes the smallest k whose multiple of the spacing fills the room. Spacing 12 with
            // room 40 gives 5, since 12 * 2 = 24 falls short and 12 * 5 = 60 does not. Below a
            // tenth of the room the axis shows no numbers.
            for (int k : {1, 2, 5, 10})
                if (spacing * k >= room)
                    return k;
            return 0;
        };
        // L* numbers stack vertically and so need a line's height; a* and b* numbers sit side by
        // side and need the width of "−150" plus 4.
        const int strides[3] = {stride(ScaleAxis::Lightness, metrics.height()),
                                stride(ScaleAxis::A, metrics.horizontalAdvance(QStringLiteral("\u2212150")) + 4.0),
                                stride(ScaleAxis::B, metrics.horizontalAdvance(QStringLiteral("\u2212150")) + 4.0)};
        for (const ScaleNumber& n : scale.numbers) {
            const int k = strides[int(n.axis)];
            const int step = n.axis == ScaleAxis::Lightness ? kLightnessStep : kChromaStep;
            // Keeps every k-th multiple of the step; with k of 2, only even multiples of the step
            // show.
            if (k == 0 || (n.value / step) % k != 0)
                continue;
            const ScreenPoint p = m_camera.Project(n.at, pixelWidth, pixelHeight);
            const int px = int(std::floor(p.x)), py = int(std::floor(p.y));
            // Points outside the clipping planes or the frame are dropped before the depth read,
            // so the read stays inside the buffer.
            if (!p.inFront || px < 0 || py < 0 || px >= pixelWidth || py >= pixelHeight)
                continue;
            GLfloat depth = 1.0f;
            // GL rows count from the bottom, so pixel row py is GL row height - 1 - py.
            glReadPixels(px, pixelHeight - 1 - py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
            // A surface nearer than the tick's end by more than kDepthSlack hides the number; the
            // slack absorbs rounding between Project's depth and the stored one.
            if (double(depth) < p.depth - kDepthSlack)
                continue;
            numbers.push_back({QPointF(p.x / s, p.y / s), QString::fromStdString(ScaleNumberText(n)), n.axis});
        }
    }

    // The scene's culling and depth test would drop or hide the painter's shapes.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // Paints into the framebuffer currently bound, sized in device pixels.
    QOpenGLPaintDevice device(QSize(pixelWidth, pixelHeight));
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on, sizes are logical pixels; the scale makes them device-sized, so the overlays
    // grow with an enlarged render.
    painter.scale(s, s);

    if (!numbers.empty()) {
        QFont font = this->font();
        font.setPixelSize(int(std::lround(kNumberPixelSize)));
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        for (const Placed& n : numbers) {
            const double w = metrics.horizontalAdvance(n.text);
            // L* numbers left of the ruler (it stands at the leftmost half-axis end), the
            // others under their ticks.
            const QPointF at = n.axis == ScaleAxis::Lightness
                                   ? QPointF(n.at.x() - w - 2.0, n.at.y() + metrics.ascent() / 2.0 - 1.0)
                                   : QPointF(n.at.x() - w / 2.0, n.at.y() + metrics.ascent() + 2.0);
            RimmedText(painter, at, n.text, QColor(215, 215, 215));
        }
    }

    if (OptionOn(Option::OutlinedMarker) && m_pShowPoint && *m_pShowPoint != 0) {
        const ScenePoint probe = LabToScene(*m_pProbeL, *m_pProbeA, *m_pProbeB);
        const ScreenPoint p = m_camera.Project(probe, pixelWidth, pixelHeight);
        if (p.inFront) {
            const ScenePoint eye = m_camera.EyePoint(probe);
            // Half the marker's size in logical pixels: a fixed scene length times the zoom,
            // converted to pixels at the probe's depth and boosted by MarkerBoost.
            const double half = 0.048 * m_camera.m_dZoom * m_camera.PixelsPerUnit(-eye.z, pixelHeight) *
                                MarkerBoost(pixelHeight) / s;
            // The ring keeps kRingRoom outside the marker but never shrinks below
            // kRingLeastRadius: half 10 gives radius 13, and half 2 gives 7.
            const double radius = std::max(kRingLeastRadius, half + kRingRoom);
            const QPointF centre(p.x / s, p.y / s);
            painter.setBrush(Qt::NoBrush);
            // A wide black ring under a thin white one stays visible over both light and dark
            // shapes.
            painter.setPen(QPen(Qt::black, 3.0));
            painter.drawEllipse(centre, radius, radius);
            painter.setPen(QPen(Qt::white, 1.2));
            painter.drawEllipse(centre, radius, radius);
        }
    }

    if (OptionOn(Option::Legend)) {
        const std::vector<LegendEntry> lines = Legend();
        if (!lines.empty()) {
            const QFont font = this->font();
            painter.setFont(font);
            const QFontMetricsF metrics(font);
            // Each line is as tall as the text or the swatch, whichever is taller, plus 4.
            const double lineHeight = std::max(metrics.height(), kSwatchSize) + 4.0;
            std::vector<QString> texts;
            double widest = 0.0;
            for (const LegendEntry& line : lines) {
                // Rows are shown counting from 1.
                const QString text = QStringLiteral("%1  %2  \u2014  %3")
                                         .arg(line.row + 1)
                                         .arg(QString::fromStdString(line.name))
                                         .arg(LoadText(kStyleTexts[int(line.style)]));
                widest = std::max(widest, metrics.horizontalAdvance(text));
                texts.push_back(text);
            }
            // Width is padding, swatch, padding, text and padding; height is the lines plus one
            // padding, split half above and half below.
            const QRectF box(kLegendMargin, kLegendMargin, widest + kSwatchSize + 3.0 * kLegendPadding,
                             lineHeight * double(lines.size()) + kLegendPadding);
            painter.setPen(QPen(QColor(128, 128, 128), 1.0));
            // Black at alpha 170 of 255 lets the scene show through the box.
            painter.setBrush(QColor(0, 0, 0, 170));
            painter.drawRoundedRect(box, 3.0, 3.0);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const double top = box.top() + kLegendPadding / 2.0 + lineHeight * double(i);
                const QRectF swatch(box.left() + kLegendPadding, top + (lineHeight - kSwatchSize) / 2.0, kSwatchSize,
                                    kSwatchSize);
                painter.setPen(Qt::NoPen);
                if (lines[i].naturalColours) {
                    // The natural-colour swatch's three stripes: red, green, blue.
                    const double third = kSwatchSize / 3.0;
                    painter.setBrush(QColor(255, 0, 0));
                    painter.drawRect(QRectF(swatch.left(), swatch.top(), third, kSwatchSize));
                    painter.setBrush(QColor(0, 255, 0));
                    painter.drawRect(QRectF(swatch.left() + third, swatch.top(), third, kSwatchSize));
                    painter.setBrush(QColor(0, 0, 255));
                    painter.drawRect(QRectF(swatch.left() + 2 * third, swatch.top(), third, kSwatchSize));
                } else {
                    painter.setBrush(RowColourOf(lines[i].row));
                    painter.drawRect(swatch);
                }
                painter.setPen(QPen(QColor(160, 160, 160), 1.0));
                painter.setBrush(Qt::NoBrush);
                // The grey outline is drawn over both swatch kinds.
                painter.drawRect(swatch);
                painter.setPen(QColor(235, 235, 235));
                // Centres the baseline in the line: (lineHeight + ascent - descent) / 2 below the
                // line's top.
                painter.drawText(QPointF(swatch.right() + kLegendPadding,
                                         top + (lineHeight + metrics.ascent() - metrics.descent()) / 2.0),
                                 texts[i]);
            }
        }
    }
    // Ends painting before PaintFrame clears the alpha channel.
    painter.end();
}

QImage C3DScrollView::RenderImage(int scale)
{
    // Only scales 1 to 4 are accepted; a failed or invalid context gives a null image.
    if (m_contextFailed || !isValid() || scale < 1 || scale > 4)
        return {};
    if (scale == 1)
        return grabFramebuffer().convertToFormat(QImage::Format_RGB32);

    ContextScope scope(*this);
    // Everything below needs the scope to hold; when it converts to false, no image is made.
    if (!scope)
        return {};
    const qreal ratio = devicePixelRatioF();
    // Device pixels times the scale: a 400 x 300 widget at ratio 2 and scale 3 needs 2400 x 1800.
    const QSize pixels(int(width() * ratio) * scale, int(height() * ratio) * scale);
    GLint largestTexture = 0, largestViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
    // A size too large for a texture or a viewport in either direction gives a null image rather
    // than a partial one.
    if (pixels.isEmpty() || pixels.width() > std::min(largestTexture, largestViewport[0]) ||
        pixels.height() > std::min(largestTexture, largestViewport[1]))
        return {};

    QOpenGLFramebufferObjectFormat format;
    // The depth attachment serves the scene's depth test and the depth reads in PaintOverlays.
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject target(pixels, format);
    if (!target.isValid() || !target.bind())
        return {};

    // Labels drawn from glyphs as many times larger, for this frame only.
    QFont font = LabelFont();
    font.setPixelSize(font.pixelSize() * scale);
    DisplayListRange glyphs = CompileGlyphs(RasteriseGlyphs(font, kFirstGlyph, kGlyphCount));
    // Empty when compiling failed; the normal glyphs then stay in use.
    if (!glyphs.empty())
        SwapGlyphLists(glyphs);
    // Set for this frame only and put back to 1 once the image is read.
    m_renderScale = scale;
    ApplyProjection(pixels.width(), pixels.height());
    // The paint scale is ratio times scale, so the overlays grow with the frame as the labels do.
    PaintFrame(pixels.width(), pixels.height(), ratio * scale);
    // Waits for the drawing to finish before the pixels are read back.
    glFinish();
    QImage image = target.toImage();

    m_renderScale = 1;
    // The second swap puts the screen's glyphs back, leaving the large ones in glyphs.
    if (!glyphs.empty())
        SwapGlyphLists(glyphs);
    glyphs.Reset(); // the large glyphs, while their context is current
    // Rebinds the widget's default framebuffer so that later drawing goes to the screen again, not
    // to target.
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    // Restores the projection for the widget's own size.
    SetProjection(width(), height());
    // RGB32 drops the alpha channel.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace quillon

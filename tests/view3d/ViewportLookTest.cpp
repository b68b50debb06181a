// The viewport's choices beyond its specified look, read back as pixels: display styles,
// translucent and touching shapes, the legend, the axes' scale, the outlined point, the
// camera's keys, pan, projection and fit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "tests/view3d/SyntheticShapes.h"
#include "tests/view3d/ViewTestSupport.h"

using namespace quillon;
using namespace quillon::testing_view;
using testing_shapes::Prism;
using Option = C3DScrollView::Option;

namespace {

// Row 3's magenta at 0.8: red and blue equal, no green.
bool Magenta(QRgb p) { return qGreen(p) == 0 && qRed(p) > 0 && std::abs(qRed(p) - qBlue(p)) <= 1; }

std::unique_ptr<TestView> ViewWith(ViewSlot& slot, std::int16_t entry, std::int16_t row)
{
    auto view = ShownView();
    if (view && view->CompileShape(entry, slot, row))
        view->Shape(entry)->visible = 1;
    return view;
}

void Compile(TestView& view, ViewSlot& slot, std::int16_t entry, std::int16_t row)
{
    ASSERT_TRUE(view.CompileShape(entry, slot, row));
    view.Shape(entry)->visible = 1;
}

} // namespace

TEST(ViewportLook, StylesShadeTheSurfaceOrDrawItsLines)
{
    auto slot = Prism(8, 60, 20, 80);
    slot->naturalColours = false;
    auto view = ViewWith(*slot, 0, 3);
    ASSERT_TRUE(view);
    const QImage flat = view->grabFramebuffer();
    const int flatPixels = CountWhere(flat, [](QRgb p) { return Near(p, {204, 0, 204}, 1); });
    ASSERT_GT(flatPixels, 5000);

    slot->style = DisplayStyle::Shaded;
    ASSERT_TRUE(view->CompileShape(0, *slot, 3));
    const QImage shaded = view->grabFramebuffer();
    // Brightness changes from face to face, the hue never: red and blue stay equal.
    std::set<int> levels;
    int shadedPixels = 0, otherHue = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb f = flat.pixel(x, y), s = shaded.pixel(x, y);
            if (!Near(f, {204, 0, 204}, 1))
                continue;
            ++shadedPixels;
            if (!Magenta(s))
                ++otherHue;
            levels.insert(qRed(s) / 8);
            EXPECT_LE(qRed(s), 205);
            EXPECT_GE(qRed(s), int(0.3 * 204) - 2); // the ambient part at least
        }
    EXPECT_EQ(otherHue, 0);
    EXPECT_GE(levels.size(), 4u);
    EXPECT_EQ(shadedPixels, flatPixels);

    slot->style = DisplayStyle::Wireframe;
    ASSERT_TRUE(view->CompileShape(0, *slot, 3));
    const QImage wire = view->grabFramebuffer();
    const int wirePixels = CountWhere(wire, [](QRgb p) { return Near(p, {204, 0, 204}, 1); });
    EXPECT_GT(wirePixels, 300);
    EXPECT_LT(wirePixels, flatPixels / 2);
}

TEST(ViewportLook, ShadingNaturalColoursKeepsTheirHue)
{
    auto slot = testing_shapes::Ball(32, 45);
    auto view = ViewWith(*slot, 0, 0);
    ASSERT_TRUE(view);
    const QImage flat = view->grabFramebuffer();
    slot->style = DisplayStyle::Shaded;
    ASSERT_TRUE(view->CompileShape(0, *slot, 0));
    const QImage shaded = view->grabFramebuffer();
    int compared = 0, darker = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb f = flat.pixel(x, y), s = shaded.pixel(x, y);
            const int fs = qRed(f) + qGreen(f) + qBlue(f), ss = qRed(s) + qGreen(s) + qBlue(s);
            if (fs < 150 || ss < 150 || f == s)
                continue;
            ++compared;
            darker += ss < fs ? 1 : 0;
            // The same mixture of red, green and blue, only less or more of it.
            EXPECT_NEAR(double(qRed(s)) / ss, double(qRed(f)) / fs, 0.04) << x << "," << y;
            EXPECT_NEAR(double(qGreen(s)) / ss, double(qGreen(f)) / fs, 0.04) << x << "," << y;
        }
    EXPECT_GT(compared, 3000);
    EXPECT_GT(darker, compared / 2); // the light never adds to a colour, only takes away
}

// Two nets of one surface (the same prism of 32 sectors, its sectors half a step apart, the
// second a little inside) cross each other back and forth on their sides, as two profiles
// with the same primaries do: the inner one's edges stand out of the outer one's faces by a
// fifth of a Lab unit. The larger one shows there, in one piece, whether the other is
// translucent or opaque, drawn first or last.
TEST(ViewportLook, TouchingSurfacesShowTheLargerOneInOnePiece)
{
    struct Case {
        std::int16_t innerOpacity;
        float innerKey, outerKey;
    };
    const Case cases[] = {{30, 0, 1}, {30, 1, 0}, {100, 0, 1}, {100, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "inner opacity " << c.innerOpacity << " keys " << c.innerKey << "/"
                                        << c.outerKey);
        auto outer = Prism(32, 60, 20, 80, 0.0f);
        outer->naturalColours = false;
        auto inner = Prism(32, 59.9f, 20, 80, 360.0f / 64);
        inner->naturalColours = false;
        inner->opacity = c.innerOpacity;
        auto view = ShownView();
        ASSERT_TRUE(view);
        view->FrontView(); // the side at b* -60 faces the eye
        Compile(*view, *outer, 0, 1); // blue
        Compile(*view, *inner, 1, 0); // red
        view->Shape(0)->sortKey = c.outerKey;
        view->Shape(1)->sortKey = c.innerKey;
        const QImage image = view->grabFramebuffer();
        // Red showing through the blue side, where the inner edges stand out of it. Below the
        // middle: the "b-" label stands right of and above it.
        const Rgb through = c.innerOpacity == 100 ? Rgb{204, 0, 0} : Rgb{61, 0, 143};
        int blue = 0, tainted = 0;
        for (int y = kHeight / 2 + 3; y <= kHeight / 2 + 20; ++y)
            for (int x = kWidth / 2 - 20; x <= kWidth / 2 + 20; ++x) {
                const QRgb q = image.pixel(x, y);
                blue += Near(q, {0, 0, 204}, 1) ? 1 : 0;
                tainted += Near(q, through, 12) ? 1 : 0;
            }
        EXPECT_EQ(tainted, 0);
        EXPECT_EQ(blue, 18 * 41);
    }
}

TEST(ViewportLook, TranslucentShapesShowWhatLiesBehindThemWhateverTheirKeys)
{
    // A translucent blue prism round a translucent red one, each drawn first by its key in
    // turn: the red one always shows through the blue one.
    for (const bool outerFirst : {true, false}) {
        SCOPED_TRACE(outerFirst);
        auto outer = Prism(8, 70, 10, 90);
        outer->naturalColours = false;
        outer->opacity = 50;
        auto inner = Prism(8, 30, 30, 70);
        inner->naturalColours = false;
        inner->opacity = 50;
        auto view = ShownView();
        ASSERT_TRUE(view);
        Compile(*view, *outer, 0, 1);
        Compile(*view, *inner, 1, 0);
        view->Shape(0)->sortKey = outerFirst ? -10.0f : 10.0f;
        view->Shape(1)->sortKey = outerFirst ? 10.0f : -10.0f;
        // Red at half over black, then blue at half over that.
        EXPECT_TRUE(Near(view->grabFramebuffer().pixel(kWidth / 2, kHeight / 2), {51, 0, 102}, 2));
    }
    // An opaque shape inside a translucent one shows through it too.
    auto outer = Prism(8, 70, 10, 90);
    outer->naturalColours = false;
    outer->opacity = 50;
    auto inner = Prism(8, 30, 30, 70);
    inner->naturalColours = false;
    auto view = ShownView();
    ASSERT_TRUE(view);
    Compile(*view, *outer, 0, 1);
    Compile(*view, *inner, 1, 0);
    view->Shape(0)->sortKey = -10.0f;
    EXPECT_TRUE(Near(view->grabFramebuffer().pixel(kWidth / 2, kHeight / 2), {102, 0, 102}, 2));
}

TEST(ViewportLook, LegendNamesEachDrawnShapeWithItsColourAndStyle)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    auto a = Prism(4, 40, 20, 80);
    a->naturalColours = false;
    std::strcpy(a->profile.fileName, "/icc/solid.icc");
    auto b = Prism(4, 30, 30, 70);
    b->naturalColours = true;
    b->style = DisplayStyle::Wireframe;
    std::strcpy(b->profile.fileName, "natural.icc");
    auto hidden = Prism(4, 20, 30, 70);
    std::strcpy(hidden->profile.fileName, "hidden.icc");
    Compile(*view, *b, 0, 2);    // row 3 in entry 0
    Compile(*view, *a, 2, 0);    // row 1 in entry 2
    ASSERT_TRUE(view->CompileShape(1, *hidden, 1)); // listed, not shown

    const auto legend = view->Legend();
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0].row, 0);
    EXPECT_EQ(legend[0].name, "solid.icc");
    EXPECT_EQ(legend[0].style, DisplayStyle::Flat);
    EXPECT_FALSE(legend[0].naturalColours);
    EXPECT_EQ(legend[1].row, 2);
    EXPECT_EQ(legend[1].name, "natural.icc");
    EXPECT_EQ(legend[1].style, DisplayStyle::Wireframe);
    EXPECT_TRUE(legend[1].naturalColours);

    // The swatches in the top left corner: row 1's solid red, then the natural stripes.
    const auto corner = [](const QImage& image, Rgb c) { return CountNear(image, 0, 0, 0, 60, 0, 60, c, 1); };
    const QImage off = view->grabFramebuffer();
    EXPECT_EQ(corner(off, {204, 0, 0}), 0);
    view->SetOption(Option::Legend, true);
    EXPECT_TRUE(view->OptionAction(Option::Legend)->isChecked());
    const QImage on = view->grabFramebuffer();
    EXPECT_GT(corner(on, {204, 0, 0}), 60);
    for (Rgb stripe : {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}})
        EXPECT_GT(corner(on, stripe), 20);
    // Text beside them.
    EXPECT_GT(CountNear(on, 30, 0, 0, 150, 0, 50, {235, 235, 235}, 20), 40);
    view->SetOption(Option::Legend, false);
    EXPECT_EQ(view->grabFramebuffer(), off);
}

TEST(ViewportLook, ScaleDrawsTicksAndNumbersOnlyWhenChosen)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    const auto grey = [](QRgb p) { return Near(p, {140, 140, 140}, 1); };
    // The numbers' light grey, smoothed at their edges; the labels are white or coloured.
    const auto number = [](QRgb p) {
        return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 150 && qRed(p) <= 230;
    };
    const QImage off = view->grabFramebuffer();
    EXPECT_EQ(CountWhere(off, grey), 0);
    view->SetOption(Option::Scale, true);
    const QImage on = view->grabFramebuffer();
    EXPECT_GT(CountWhere(on, grey), 100);
    EXPECT_GT(CountWhere(on, number), 60);
    // The ruler at the a- end (the leftmost at the start), at L* 50.
    const Pixel ruler = Project(view->Camera(), -0.012 * 150, 0.0, 0.0);
    EXPECT_GT(CountNear(on, ruler.x, ruler.y, 2, 2, 2, 2, {140, 140, 140}, 1), 0);
    // A tick's number hidden by an opaque shape in front is left out: a* 100 (at this size
    // the a* numbers come every 100), written under its tick on the floor, inside a block
    // that stands on the floor.
    const Pixel tick = Project(view->Camera(), 0.012 * 100, -0.6, 0.012 * 4);
    const auto at100 = [&tick, &number](const QImage& image) {
        int count = 0;
        for (int y = int(tick.y); y <= int(tick.y) + 16; ++y)
            for (int x = int(tick.x) - 12; x <= int(tick.x) + 12; ++x)
                count += number(image.pixel(x, y)) ? 1 : 0;
        return count;
    };
    EXPECT_GT(at100(on), 5);
    auto block = Prism(4, 180, 0, 100, 45.0f);
    block->naturalColours = false;
    Compile(*view, *block, 0, 1);
    EXPECT_EQ(at100(view->grabFramebuffer()), 0);
}

TEST(ViewportLook, OutlinedPointIsAtLeastTenPixelsAndRinged)
{
    std::int32_t show = 1;
    float L = 50, a = 0, b = 0;
    auto view = ShownView();
    ASSERT_TRUE(view);
    view->SetProbeReferences(&show, &L, &a, &b);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(view.get(), Qt::Key_Minus);
    ASSERT_EQ(view->Camera().m_dZoom, ViewCamera::kMinZoom);
    const Pixel centre = Project(view->Camera(), 0, 0, 0);
    // The marker's colours (red, green, blue, white and their blends), within 6 pixels.
    const auto span = [&centre](const QImage& image) {
        int left = 1000, right = -1000;
        for (int y = int(centre.y) - 6; y <= int(centre.y) + 6; ++y)
            for (int x = int(centre.x) - 6; x <= int(centre.x) + 6; ++x)
                if (!IsBlack(image.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    const QImage plain = view->grabFramebuffer();
    EXPECT_LT(span(plain), 8); // about 4 pixels at half size
    view->SetOption(Option::OutlinedMarker, true);
    const QImage outlined = view->grabFramebuffer();
    EXPECT_GE(span(outlined), 10);
    // A white ring with black round it, at 7 pixels or more from the middle.
    int white = 0, black = 0;
    for (int y = int(centre.y) - 12; y <= int(centre.y) + 12; ++y)
        for (int x = int(centre.x) - 12; x <= int(centre.x) + 12; ++x) {
            const double r = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
            if (r < 6.5 || r > 9.5)
                continue;
            const QRgb p = outlined.pixel(x, y);
            white += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200 ? 1 : 0;
            black += IsBlack(p) ? 1 : 0;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 20);
    // Hidden: no ring either.
    show = 0;
    const QImage hidden = view->grabFramebuffer();
    view->SetOption(Option::OutlinedMarker, false);
    EXPECT_EQ(hidden, view->grabFramebuffer());
}

TEST(ViewportLook, ClickTakesTheFocusAndKeysMoveTheCamera)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->clearFocus();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(view->Camera().m_nRotY, 30); // a click alone turns nothing
    struct Case {
        Qt::Key key;
        std::int16_t rotX, rotY;
        double zoom;
    };
    const Case cases[] = {{Qt::Key_Left, 30, 25, 1.0},  {Qt::Key_Down, 35, 25, 1.0}, {Qt::Key_Plus, 35, 25, 1.1},
                          {Qt::Key_Minus, 35, 25, 1.0}, {Qt::Key_Equal, 35, 25, 1.1}, {Qt::Key_Home, 30, 30, 1.0}};
    for (const Case& c : cases) {
        QTest::keyClick(view.get(), c.key);
        EXPECT_EQ(view->Camera().m_nRotX, c.rotX) << c.key;
        EXPECT_EQ(view->Camera().m_nRotY, c.rotY) << c.key;
        EXPECT_DOUBLE_EQ(view->Camera().m_dZoom, c.zoom) << c.key;
    }
}

TEST(ViewportLook, ShiftDragAndMiddleDragMoveThePicture)
{
    auto slot = Prism(4, 40, 20, 80);
    auto view = ViewWith(*slot, 0, 0);
    ASSERT_TRUE(view);
    const auto drag = [&view](Qt::MouseButton button, Qt::KeyboardModifiers keys, int dx) {
        if (button == Qt::MiddleButton)
            QTest::mousePress(view.get(), button, keys, QPoint(100, 100));
        for (int x : {100, 100 + dx}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), QPointF(x, 100), Qt::NoButton, button, keys);
            QApplication::sendEvent(view.get(), &move);
        }
        QTest::mouseRelease(view.get(), button, keys, QPoint(100 + dx, 100));
    };
    // The middle of the scene follows the mouse, pixel for pixel.
    const auto middle = [&view] { return view->Camera().Project({0, 0, 0}, kWidth, kHeight).x; };
    const double before = middle();
    const QImage start = view->grabFramebuffer();
    drag(Qt::LeftButton, Qt::ShiftModifier, 30);
    EXPECT_EQ(view->Camera().m_nRotY, 30); // no turn
    EXPECT_NEAR(middle(), before + 30, 1e-6);
    EXPECT_EQ(view->grabFramebuffer().copy(0, 0, kWidth - 30, kHeight).convertToFormat(QImage::Format_RGB32).pixel(150, 150),
              start.pixel(120, 150));
    const auto moved = middle;
    drag(Qt::MiddleButton, Qt::NoModifier, -30);
    EXPECT_NEAR(moved(), before, 1e-6);
    EXPECT_EQ(view->Camera().m_nRotY, 30);
    // Without Shift the left drag turns, as it always has.
    drag(Qt::LeftButton, Qt::NoModifier, 30);
    EXPECT_EQ(view->Camera().m_nRotY, 60);
}

TEST(ViewportLook, OrthographicSwitchChangesTheProjectionBothWays)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    const auto matrix = [&view] {
        ContextScope scope(*view);
        std::array<double, 16> m{};
        glGetDoublev(GL_PROJECTION_MATRIX, m.data());
        return m;
    };
    EXPECT_DOUBLE_EQ(matrix()[11], -1.0); // perspective: w takes -z
    view->SetOption(Option::Orthographic, true);
    EXPECT_TRUE(view->Camera().m_orthographic);
    const auto ortho = matrix();
    EXPECT_DOUBLE_EQ(ortho[11], 0.0);
    EXPECT_NEAR(ortho[5], 1.0 / kCentrePlaneHalfHeight, 1e-6);
    // The camera's own projection of a point agrees with GL's.
    const ScenePoint p = LabToScene(70, 60, -40);
    GLdouble model[16], proj[16], wx, wy, wz;
    GLint viewport[4];
    {
        ContextScope scope(*view);
        view->RenderScene();
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    ASSERT_TRUE(gluProject(p.x, p.y, p.z, model, proj, viewport, &wx, &wy, &wz));
    const ScreenPoint s = view->Camera().Project(p, kWidth, kHeight);
    EXPECT_NEAR(s.x, wx, 1e-3);
    EXPECT_NEAR(s.y, kHeight - wy, 1e-3);
    EXPECT_NEAR(s.depth, wz, 1e-5);
    view->SetOption(Option::Orthographic, false);
    EXPECT_DOUBLE_EQ(matrix()[11], -1.0);
}

TEST(ViewportLook, FitBringsAWideShapeWholeIntoTheFrame)
{
    auto wide = Prism(16, 230, 5, 95);
    wide->naturalColours = false;
    auto view = ViewWith(*wide, 0, 0);
    ASSERT_TRUE(view);
    const auto inside = [&view](const ViewSlot& slot) {
        const GamutShape& s = slot.shape;
        for (int r = 0; r < s.gridSize; ++r)
            for (int c = 0; c < s.gridSize; ++c) {
                const float* p = s.points[r][c];
                if (!Project(view->Camera(), 0.012 * p[0], 0.012 * (p[1] - 50), -0.012 * p[2]).inside)
                    return false;
            }
        return true;
    };
    ASSERT_FALSE(inside(*wide));
    view->FitAfterAdd(); // on from the start
    EXPECT_TRUE(inside(*wide));
    const double fitted = view->Camera().m_dZoom;
    EXPECT_LT(fitted, 1.0);
    // After an Add of a small shape nothing changes: it never zooms in.
    auto small = Prism(4, 20, 40, 60);
    Compile(*view, *small, 1, 1);
    view->FitAfterAdd();
    EXPECT_EQ(view->Camera().m_dZoom, fitted);
    view->SetOption(Option::FitOnAdd, false);
    view->ResetView();
    view->FitAfterAdd();
    EXPECT_EQ(view->Camera().m_dZoom, 1.0);
    // Fit to view: the visible shapes as large as the frame holds them.
    view->Shape(0)->visible = 0;
    view->CommandAction(C3DScrollView::Command::Fit)->trigger();
    EXPECT_GT(view->Camera().m_dZoom, 2.0);
    EXPECT_TRUE(inside(*small));
}

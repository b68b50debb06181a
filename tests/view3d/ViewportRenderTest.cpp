/*
 * Each test shows a real view, compiles synthetic prisms into its shape entries and reads the
 * framebuffer back, checking pixel colours near points projected with the same camera the view
 * uses. Scene coordinates follow one rule throughout: x = 0.012 a*, y = 0.012 (L* - 50), z =
 * -0.012 b*, so L* 0 sits at y -0.6. The tests cover the empty scene's axes and labels, row
 * colours and alpha, culling of back faces, sort-key order, the inUse and visible gates, the probe
 * marker, the projection matrix, out-of-range arguments, a context that lacks the legacy
 * functions, the label glyphs and a context that is recreated.
 */
#include <array>
#include <cmath>

#include <QLabel>
#include <gtest/gtest.h>

#include "tests/view3d/SyntheticShapes.h"
#include "tests/view3d/ViewTestSupport.h"
#include "view3d/GlyphBitmaps.h"
#include "tests/support/Waits.h"

using namespace quillon;
using namespace quillon::testing_view;
using testing_shapes::Prism;

namespace {

// Shape colours over black, as grabFramebuffer reads them: 0.8 * alpha * 255.
int Blended(double channel, double alpha) { return int(std::lround(channel * alpha * 255.0)); }

} // namespace

// Each axis is checked by projecting the middle of its segment and looking for its colour in a
// small box around that pixel, so a point that is off by a pixel or two still passes.
TEST(Viewport, EmptySceneIsBlackWithTheEightHalfAxesAndSixLabels)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->ContextFailed());
    const QImage image = view->grabFramebuffer();
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));

    struct Axis {
        const char* name;
        double x, y, z; // the segment's middle
        Rgb colour;
    };
    // The y of -0.6 and 0.6 puts these half-axes at L* 0 and L* 100. The lower ones use the dimmer
    // 178 and the upper ones are lightened toward white.
    const Axis axes[] = {
        {"a- L0", -0.78, -0.6, 0, {0, 178, 0}},      {"a+ L0", 0.78, -0.6, 0, {178, 0, 0}},
        {"b+ L0", 0, -0.6, -0.78, {178, 178, 0}},    {"b- L0", 0, -0.6, 0.78, {0, 0, 178}},
        {"a- L100", -0.78, 0.6, 0, {127, 255, 127}}, {"a+ L100", 0.78, 0.6, 0, {255, 127, 127}},
        {"b+ L100", 0, 0.6, -0.78, {255, 255, 127}}, {"b- L100", 0, 0.6, 0.78, {127, 127, 255}},
    };
    for (const Axis& a : axes) {
        const Pixel p = Project(view->Camera(), a.x, a.y, a.z);
        ASSERT_TRUE(p.inside) << a.name;
        EXPECT_GT(CountNear(image, p.x, p.y, 2, 2, 2, 2, a.colour, 2), 0) << a.name;
    }

    struct Text {
        const char* text;
        double x, y, z;
        Rgb colour;
    };
    // The L* labels sit 0.72 above and below the middle, which is L* 110 and L* -10 under the
    // 0.012 scale. The a* and b* labels sit at 1.62, or 135 units.
    const Text labels[] = {
        {"L100", 0, 0.72, 0, {255, 255, 255}}, {"L0", 0, -0.72, 0, {76, 76, 76}},
        {"a+", 1.62, 0, 0, {255, 0, 0}},       {"a-", -1.62, 0, 0, {0, 255, 0}},
        {"b-", 0, 0, 1.62, {0, 0, 255}},       {"b+", 0, 0, -1.62, {255, 255, 0}},
    };
    for (const Text& t : labels) {
        const Pixel p = Project(view->Camera(), t.x, t.y, t.z);
        ASSERT_TRUE(p.inside) << t.text;
        // Glyphs grow right of and above the raster position (the baseline).
        EXPECT_GT(CountNear(image, p.x, p.y, 1, 60, 20, 6, t.colour, 1), 15) << t.text;
    }

    // The middle of the L* axis (nothing there: no vertical axis) and the corners.
    for (QPoint at : {QPoint(kWidth / 2, kHeight / 2), QPoint(0, 0), QPoint(kWidth - 1, kHeight - 1)})
        EXPECT_TRUE(IsBlack(image.pixel(at))) << at.x() << "," << at.y();
    // Axes and labels only: most of the frame stays black.
    EXPECT_GT(CountWhere(image, IsBlack), kWidth * kHeight * 9 / 10);
}

// The last case, at opacity 0, expects a black centre, because Blended gives 0 for every channel.
// Its footprint must still show at full colour.
TEST(Viewport, SolidShapeShowsItsRowColourWithItsAlphaAndAnOpaqueFootprint)
{
    struct Case {
        std::int16_t shapeIndex;
        std::int16_t row;
        std::int16_t opacity;
    };
    // Row colour follows the row argument, not the shape index.
    const Case cases[] = {{2, 2, 50}, {2, 2, 100}, {0, 2, 25}, {1, 1, 50}, {3, 0, 80}, {0, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << c.shapeIndex << " row " << c.row << " opacity " << c.opacity);
        auto view = ShownView();
        ASSERT_TRUE(view);
        auto slot = Prism(4, 60, 20, 80);
        slot->naturalColours = false;
        slot->opacity = c.opacity;
        slot->shapeIndex = c.shapeIndex;
        ASSERT_TRUE(view->CompileShape(c.shapeIndex, *slot, c.row));
        EXPECT_EQ(view->Shape(c.shapeIndex)->inUse, 1);
        EXPECT_EQ(view->Shape(c.shapeIndex)->listIndex, c.shapeIndex);
        view->Shape(c.shapeIndex)->visible = 1;
        const QImage image = view->grabFramebuffer();

        // A worked case: row 2 has green 0.8, so at opacity 50 the centre expected is Blended(0.8,
        // 0.5) = 102 green. At opacity 25 it is 51.
        const MeshColour& rc = kRowColours[c.row];
        const double alpha = c.opacity / 100.0;
        const Rgb surface{Blended(rc.red, alpha), Blended(rc.green, alpha), Blended(rc.blue, alpha)};
        EXPECT_TRUE(Near(image.pixel(kWidth / 2, kHeight / 2), surface, 2))
            << std::hex << image.pixel(kWidth / 2, kHeight / 2);

        // The footprint edge nearest the eye is not behind the shape.
        const double k = 0.012 * 60 * std::sqrt(0.5);
        // These four points lie on the floor plane's axes at k ≈ 0.509, which is 60 Lab units
        // times sqrt(0.5). Only one of them, the nearest, is tested, because the shape itself may
        // cover the others.
        const std::array<std::array<double, 2>, 4> edges = {{{0, -k}, {-k, 0}, {0, k}, {k, 0}}};
        Pixel nearest;
        // Starting far below any real depth means the first point always replaces it. After that,
        // a larger eyeZ counts as nearer the eye.
        nearest.eyeZ = -1e9;
        for (const auto& e : edges) {
            const Pixel p = Project(view->Camera(), e[0], -0.6, e[1]);
            if (p.eyeZ > nearest.eyeZ)
                nearest = p;
        }
        // The footprint is expected at alpha 1 whatever the shape's opacity, e.g. 204 for a row
        // channel of 0.8.
        const Rgb opaque{Blended(rc.red, 1), Blended(rc.green, 1), Blended(rc.blue, 1)};
        EXPECT_GT(CountNear(image, nearest.x, nearest.y, 2, 2, 2, 2, opaque, 2), 0);
    }
}

TEST(Viewport, OnlyTheOuterSurfaceIsDrawn)
{
    // At half opacity one layer reads 102; a back face under a front face would add up.
    const ViewCamera cameras[] = {{}, {10, 200, 1.0, kNoAnchor}, {-40, 135, 1.0, kNoAnchor}};
    for (const ViewCamera& camera : cameras) {
        auto view = ShownView();
        ASSERT_TRUE(view);
        // Drive the camera as a user would.
        QMouseEvent anchor(QEvent::MouseMove, QPointF(1000, 1000), QPointF(1000, 1000), Qt::NoButton,
                           Qt::LeftButton, Qt::NoModifier);
        // The first move only anchors the drag. It does not turn the camera, so the default 30,30
        // stays.
        QApplication::sendEvent(view.get(), &anchor);
        // Each pixel turns one degree: x moves rotY and y moves rotX. For the camera {-40, 135}
        // the move is dy -70 and dx 105 from the anchor.
        QMouseEvent turn(QEvent::MouseMove, QPointF(1000 + camera.m_nRotY - 30, 1000 + camera.m_nRotX - 30),
                         QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &turn);
        ASSERT_EQ(view->Camera().m_nRotX, camera.m_nRotX);
        ASSERT_EQ(view->Camera().m_nRotY, camera.m_nRotY);

        auto slot = Prism(8, 60, 20, 80, 0.0f);
        slot->opacity = 50;
        ASSERT_TRUE(view->CompileShape(0, *slot, 2));
        view->Shape(0)->visible = 1;
        const QImage image = view->grabFramebuffer();
        const int single = CountWhere(image, [](QRgb p) {
            return qRed(p) == 0 && qBlue(p) == 0 && std::abs(qGreen(p) - 102) <= 2;
        });
        // Two layers at half over black give 0.5 * 204 + 0.5 * 102 = 153. Any pixel at that level
        // would mean a back face was drawn under a front face.
        const int doubled = CountWhere(image, [](QRgb p) {
            return qRed(p) == 0 && qBlue(p) == 0 && std::abs(qGreen(p) - 153) <= 3;
        });
        SCOPED_TRACE(::testing::Message() << "rot " << camera.m_nRotX << "," << camera.m_nRotY);
        EXPECT_GT(single, 2000);
        EXPECT_EQ(doubled, 0);
    }
}

// The entry index doubles as the row here, so each of the four shapes has its own colour.
TEST(Viewport, ShapesAreDrawnInAscendingSortKeyWhateverTheirEntryOrder)
{
    // Four identical translucent shapes at the same depth: each one blends over the
    // ones drawn before it, so the centre pixel spells out the order.
    const std::array<std::array<float, 4>, 5> keyOrders = {{
        {1, 2, 3, 4}, {4, 3, 2, 1}, {2, 4, 1, 3}, {3, 1, 4, 2}, {-5, 10, 0, 7},
    }};
    for (const auto& keys : keyOrders) {
        auto view = ShownView();
        ASSERT_TRUE(view);
        auto slot = Prism(4, 60, 20, 80);
        slot->opacity = 50;
        for (std::int16_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(view->CompileShape(i, *slot, i));
            view->Shape(i)->visible = 1;
            view->Shape(i)->sortKey = keys[std::size_t(i)];
        }
        std::array<int, 4> order = {0, 1, 2, 3};
        // Here order lists the entry indices by rising key, which is the order the view is
        // expected to draw them in.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
        double r = 0, g = 0, b = 0;
        // Each draw keeps half of what lies beneath it. The last shape in the order therefore
        // weighs 1/2 and the first only 1/16. With keys {4, 3, 2, 1}, row 0 gets the half weight.
        for (int i : order) {
            const MeshColour& c = kRowColours[i];
            r = c.red * 0.5 + r * 0.5;
            g = c.green * 0.5 + g * 0.5;
            b = c.blue * 0.5 + b * 0.5;
        }
        const QImage image = view->grabFramebuffer();
        const QRgb centre = image.pixel(kWidth / 2, kHeight / 2);
        // The tolerance of 3 allows for rounding at each of the four blends.
        EXPECT_TRUE(Near(centre, {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))}, 3))
            << "keys " << keys[0] << " " << keys[1] << " " << keys[2] << " " << keys[3] << ": got " << qRed(centre)
            << "," << qGreen(centre) << "," << qBlue(centre);
    }
}

TEST(Viewport, EntryIsDrawnOnlyWhenInUseAndVisible)
{
    struct Case {
        std::int32_t inUse, visible;
        bool drawn;
    };
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {0, 0, false}};
    auto view = ShownView();
    ASSERT_TRUE(view);
    auto slot = Prism(4, 60, 20, 80);
    // The shape is compiled once. After that only the two flags change between cases, so only they
    // can explain a difference in the picture.
    ASSERT_TRUE(view->CompileShape(1, *slot, 1));
    for (const auto& c : cases) {
        view->Shape(1)->inUse = c.inUse;
        view->Shape(1)->visible = c.visible;
        const QImage image = view->grabFramebuffer();
        EXPECT_EQ(Near(image.pixel(kWidth / 2, kHeight / 2), {0, 0, 204}, 2), c.drawn)
            << "inUse " << c.inUse << " visible " << c.visible;
    }
    // Remove: the host clears inUse and deletes the list; nothing is left to draw.
    view->Shape(1)->inUse = 0;
    // The list is deleted after inUse has been cleared, in the same order the host uses for
    // Remove.
    view->DeleteShapeList(1);
    EXPECT_TRUE(IsBlack(view->grabFramebuffer().pixel(kWidth / 2, kHeight / 2)));
}

// The flag counts as set when it is non-zero, negative values included, and each of the four
// pointers must be non-null.
TEST(Viewport, ProbeMarkerNeedsAllFourReferencesAndANonZeroFlag)
{
    std::int32_t show = 1;
    float l = 50, a = 0, b = 0;
    struct Case {
        const std::int32_t* flag;
        const float *pl, *pa, *pb;
        std::int32_t flagValue;
        bool drawn;
    };
    const Case cases[] = {
        {&show, &l, &a, &b, 1, true},     {&show, &l, &a, &b, -7, true},   {&show, &l, &a, &b, 0, false},
        {nullptr, &l, &a, &b, 1, false},  {&show, nullptr, &a, &b, 1, false}, {&show, &l, nullptr, &b, 1, false},
        {&show, &l, &a, nullptr, 1, false},
    };
    auto view = ShownView();
    ASSERT_TRUE(view);
    for (const auto& c : cases) {
        show = c.flagValue;
        // Each call replaces all four references. A case with a null pointer therefore does not
        // inherit a pointer from the case before it.
        view->SetProbeReferences(c.flag, c.pl, c.pa, c.pb);
        const QImage image = view->grabFramebuffer();
        // The box reaches 3 pixels each way, which is 7 x 7 = 49 pixels. Fewer than 49 pure-black
        // pixels means the marker lit something.
        const int lit = CountNear(image, kWidth / 2, kHeight / 2, 3, 3, 3, 3, {0, 0, 0}, 0);
        EXPECT_EQ(lit < 49, c.drawn) << "case flag " << c.flagValue << " " << (c.flag != nullptr) << (c.pl != nullptr)
                                     << (c.pa != nullptr) << (c.pb != nullptr);
    }
}

TEST(Viewport, ProbeMarkerMovesWithTheProbeValuesWithoutRecompiling)
{
    std::int32_t show = 1;
    float l = 50, a = 0, b = 0;
    auto view = ShownView();
    ASSERT_TRUE(view);
    view->SetProbeReferences(&show, &l, &a, &b);
    struct Place {
        float l, a, b;
    };
    const Place places[] = {{50, 0, 0}, {50, 60, 0}, {80, -40, 30}, {20, 10, -70}};
    for (const Place& at : places) {
        // The view reads the values through the pointers when it paints. Changing them and calling
        // Invalidate is all it takes to move the marker; CompileShape is not needed.
        l = at.l, a = at.a, b = at.b; // the host changes its values and invalidates
        view->Invalidate();
        const QImage image = view->grabFramebuffer();
        // A worked case: the place {80, -40, 30} maps to scene (-0.48, 0.36, -0.36).
        const Pixel p = Project(view->Camera(), 0.012 * at.a, 0.012 * (at.l - 50), -0.012 * at.b);
        SCOPED_TRACE(::testing::Message() << "probe " << at.l << " " << at.a << " " << at.b);
        // The marker's corners are red, green, blue and white; its middle mixes them.
        EXPECT_LT(CountNear(image, p.x, p.y, 3, 3, 3, 3, {0, 0, 0}, 0), 49);
        for (const Place& other : places) {
            if (&other == &at)
                continue;
            const Pixel q = Project(view->Camera(), 0.012 * other.a, 0.012 * (other.l - 50), -0.012 * other.b);
            // A 5 x 5 box at every other place must be wholly black, which is 25 pixels.
            EXPECT_EQ(CountNear(image, q.x, q.y, 2, 2, 2, 2, {0, 0, 0}, 0), 25) << "old place still lit";
        }
    }
}

TEST(Viewport, ProjectionKeepsThirtyDegreesAndStaysFiniteAtZeroHeight)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    struct Case {
        int width, height;
        double aspect;
    };
    // Whenever width or height is zero, the expected aspect is 1.0, so m[0] equals f and no term
    // divides by zero.
    const Case cases[] = {{400, 300, 4.0 / 3.0}, {300, 600, 0.5}, {100, 0, 1.0}, {0, 0, 1.0}, {0, 50, 1.0}};
    // Here f = 1 / tan(15°) ≈ 3.732, the focal term of a 30° vertical field of view.
    const double f = 1.0 / std::tan(15.0 * M_PI / 180.0);
    for (const auto& c : cases) {
        ContextScope scope(*view);
        ASSERT_TRUE(scope);
        view->SetProjection(c.width, c.height);
        double m[16] = {};
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        for (double v : m)
            EXPECT_TRUE(std::isfinite(v)) << c.width << "x" << c.height;
        EXPECT_NEAR(m[5], f, 1e-5); // GL keeps matrices in single precision
        EXPECT_NEAR(m[0], f / c.aspect, 1e-5) << c.width << "x" << c.height;
        // SetProjection is expected to leave GL in projection-matrix mode when it returns.
        GLint matrixMode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        EXPECT_EQ(matrixMode, GL_PROJECTION);
    }
    // Changing the size and changing it back goes through the resize path twice, and the view must
    // still produce an image afterwards.
    view->resize(kWidth, kHeight + 1);
    view->resize(kWidth, kHeight);
    EXPECT_FALSE(view->grabFramebuffer().isNull());
}

// The view is never shown before CompileShape, yet the shape counts as in use at once. Once the
// window is exposed, the row 2 green of 204 is expected at the centre.
TEST(Viewport, ShapeCompiledBeforeTheContextExistsIsDrawnOnceItDoes)
{
    auto view = std::make_unique<TestView>();
    auto slot = Prism(4, 60, 20, 80);
    ASSERT_TRUE(view->CompileShape(0, *slot, 2));
    view->Shape(0)->visible = 1;
    EXPECT_EQ(view->Shape(0)->inUse, 1);
    view->resize(kWidth, kHeight);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), quillon::testing::kWindowWaitMs));
    EXPECT_TRUE(Near(view->grabFramebuffer().pixel(kWidth / 2, kHeight / 2), {0, 204, 0}, 2));
}

// The valid entries and rows are therefore 0 to 3. A grid size of 40 is also refused.
TEST(Viewport, CompileShapeRefusesIndicesRowsAndGridSizesOutOfRange)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    auto slot = Prism(4, 60, 20, 80);
    EXPECT_FALSE(view->CompileShape(4, *slot, 0));
    EXPECT_FALSE(view->CompileShape(-1, *slot, 0));
    EXPECT_FALSE(view->CompileShape(0, *slot, 4));
    slot->shape.gridSize = 40;
    EXPECT_FALSE(view->CompileShape(0, *slot, 0));
    // The refused compiles leave entry 0 unused, and Shape gives nullptr for any index outside 0
    // to 3.
    EXPECT_EQ(view->Shape(0)->inUse, 0);
    EXPECT_EQ(view->Shape(4), nullptr);
    EXPECT_EQ(view->Shape(-1), nullptr);
}

TEST(Viewport, RecompileStartsTheSortKeyAfresh)
{
    auto view = ShownView();
    ASSERT_TRUE(view);
    auto wide = Prism(4, 60, 20, 80, 90.0f);
    auto narrow = Prism(4, 10, 20, 80, 90.0f);
    ASSERT_TRUE(view->CompileShape(0, *wide, 0));
    // For these two prisms, the key after each compile equals the prism's second argument, 60 and
    // then 10. This shows the recompile replaces the key rather than keeping the old one.
    EXPECT_FLOAT_EQ(view->Shape(0)->sortKey, 60.0f);
    view->DeleteShapeList(0);
    ASSERT_TRUE(view->CompileShape(0, *narrow, 0));
    EXPECT_FLOAT_EQ(view->Shape(0)->sortKey, 10.0f);
}

TEST(Viewport, AContextWithoutTheLegacyFunctionsShowsAReadableErrorInstead)
{
    auto view = std::make_unique<TestView>();
    // A 3.3 core profile provides none of the fixed-function calls the view draws with.
    QSurfaceFormat core;
    core.setProfile(QSurfaceFormat::CoreProfile);
    core.setVersion(3, 3);
    view->setFormat(core);
    view->resize(kWidth, kHeight);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), quillon::testing::kWindowWaitMs));
    QApplication::processEvents();
    EXPECT_TRUE(view->ContextFailed());
    // The error is a child QLabel. It must be visible, mention OpenGL and cover more than half the
    // width.
    auto* label = view->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().contains("OpenGL"));
    EXPECT_GT(label->width(), kWidth / 2);
    // Everything else keeps working without drawing.
    auto slot = Prism(4, 60, 20, 80);
    // Compiling, changing the camera and repainting must all still work while nothing is drawn
    // with GL.
    EXPECT_TRUE(view->CompileShape(0, *slot, 0));
    view->TopView();
    view->repaint();
    const QImage shot = view->grab().toImage();
    // More than half of the grabbed widget is not black, because the label's page covers it.
    EXPECT_GT(CountWhere(shot, [](QRgb p) { return !IsBlack(p); }), kWidth * kHeight / 2); // the label's page
    view->SetContextErrorText("autre texte");
    EXPECT_EQ(view->ContextErrorText(), "autre texte");
}

TEST(GlyphBitmaps, NinetySixBoldSerifGlyphsOfAboutTwentyFourPixels)
{
    // The glyphs start at character 32 and there are 96 of them, so the glyph for ch sits at index
    // ch - 32. The space comes first and has no ink.
    const auto glyphs = RasteriseGlyphs(LabelFont(), 32, 96);
    ASSERT_EQ(glyphs.size(), 96u);
    const GlyphBitmap& space = glyphs[0];
    EXPECT_GT(space.advance, 0);
    EXPECT_TRUE(std::none_of(space.bits.begin(), space.bits.end(), [](auto b) { return b != 0; }));
    for (char ch : {'L', 'a', 'b', '0', '1', '+', '-'}) {
        const GlyphBitmap& g = glyphs[std::size_t(ch - 32)];
        SCOPED_TRACE(ch);
        EXPECT_GE(g.height, 20);
        EXPECT_LE(g.height, 36);
        // Each row of a glyph takes BytesPerRow bytes, so the bitmap holds exactly height rows.
        EXPECT_EQ(g.bits.size(), std::size_t(g.BytesPerRow() * g.height));
        int ink = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                ink += g.IsSet(x, y);
        EXPECT_GT(ink, 10);
    }
    // 'L' stands on the baseline: its bottom stroke is the row yOrigin up from the bottom.
    const GlyphBitmap& l = glyphs['L' - 32];
    int baselineInk = 0;
    for (int x = 0; x < l.width; ++x)
        baselineInk += l.IsSet(x, int(l.yOrigin));
    EXPECT_GT(baselineInk, 8);
}

TEST(Viewport, ShapesAndSceneSurviveTheContextBeingRecreatedInAnotherWindow)
{
    // The host is declared before the view, so it is destroyed after it.
    QWidget host; // outlives the view, which it will parent
    host.resize(kWidth, kHeight);
    auto view = ShownView();
    ASSERT_TRUE(view);
    auto slot = Prism(4, 60, 20, 80);
    ASSERT_TRUE(view->CompileShape(3, *slot, 1));
    view->Shape(3)->visible = 1;
    ASSERT_TRUE(Near(view->grabFramebuffer().pixel(kWidth / 2, kHeight / 2), {0, 0, 204}, 2));

    // After reparenting, the compiled shape in entry 3 must draw again as row 1 blue (204),
    // without any new call to CompileShape.
    view->setParent(&host); // Qt drops the old context and makes a new one here
    view->move(0, 0);
    view->show();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, quillon::testing::kWindowWaitMs));
    const QImage image = view->grabFramebuffer();
    EXPECT_TRUE(Near(image.pixel(kWidth / 2, kHeight / 2), {0, 0, 204}, 2));
    // At 1.3 on x, a+ at L* 0 lies past the prism's 60-unit radius, which is 0.72, so a red pixel
    // there must come from the axis.
    const Pixel a = Project(view->Camera(), 1.3, -0.6, 0); // a+ at L* 0, clear of the shape
    EXPECT_GT(CountNear(image, a.x, a.y, 2, 2, 2, 2, {178, 0, 0}, 2), 0) << "half-axes rebuilt";
    // Detaching turns the view back into a top-level window before its unique_ptr deletes it.
    view->setParent(nullptr);
}

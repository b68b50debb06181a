/*
 * Drives ViewCamera through tables of mouse, wheel and key events. After each event it checks the
 * angles, zoom, pan and drag anchor, and whether a redraw was asked for. Left drags rotate,
 * Control-drags zoom by one factor per message, and Shift-drags pan using the left drag's anchor:
 * the first move sets it and a left release clears it. The middle button pans from an anchor set
 * by its own press. Presets, Reset, Fit and FitIfCut are checked through Project, which maps scene
 * points to frame pixels.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

#include "view3d/SceneGeometry.h"
#include "view3d/ViewCamera.h"

using namespace quillon;

namespace {

// Which camera entry point a step calls; Top stands for TopView.
enum class Kind { Down, Up, Move, Top };

// One table row: the event to send, then the angles, zoom and redraw flag expected afterwards.
struct Step {
    Kind kind;
    bool left;
    bool control;
    std::int32_t x, y;
    // expected afterwards
    std::int16_t rotX, rotY;
    double zoom;
    bool redraw;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

constexpr bool L = true;  // left button held
constexpr bool C = true;  // control held
constexpr bool no = false;

// Down and Up carry zero expectations because the loop checks them against the angles and zoom the
// camera already had, expecting no redraw.
Step Down() { return {Kind::Down, L, no, 0, 0, 0, 0, 0, false}; }

// Frame width and height in pixels, for the fitting test.
struct FrameSize {
    int w, h;
};
Step Up() { return {Kind::Up, no, no, 0, 0, 0, 0, 0, false}; }

} // namespace

TEST(ViewCamera, MouseEventsTable)
{
    // Control-drag zoom factors per message: 1.05 in on an upward move and 1/1.1 out on a downward
    // one, so one step back does not undo one step in.
    const double in = 1.05;
    const double out = 0.9090909090909091;
    // Rotation trace: anchored at (100, 100), a move to (110, 95) adds the x change 10 to rotY (30
    // → 40) and the y change −5 to rotX (30 → 25). Angles stay 16-bit: rotY 400 plus 32368 is
    // 32768, stored as −32768. A drag from INT32_MIN to INT32_MAX is a change of −1 after 32-bit
    // wrapping, so rotY goes from 30 to 29.
    const std::vector<Scenario> scenarios = {
        {"click without moving changes nothing",
         {Down(), Up()}},
        {"first move only anchors, the second rotates by the pixel distance",
         {Down(), {Kind::Move, L, no, 100, 100, 30, 30, 1, false}, {Kind::Move, L, no, 110, 95, 25, 40, 1, true},
          {Kind::Move, L, no, 110, 95, 25, 40, 1, true}, Up()}},
        {"moves without the button do nothing and keep the anchor",
         {{Kind::Move, L, no, 10, 10, 30, 30, 1, false}, {Kind::Move, no, no, 500, 500, 30, 30, 1, false},
          {Kind::Move, L, no, 12, 10, 30, 32, 1, true}}},
        {"release clears the anchor: the next drag anchors anew",
         {{Kind::Move, L, no, 10, 10, 30, 30, 1, false}, {Kind::Move, L, no, 20, 10, 30, 40, 1, true}, Up(),
          {Kind::Move, L, no, 200, 200, 30, 40, 1, false}, {Kind::Move, L, no, 201, 200, 30, 41, 1, true}}},
        {"release outside the view leaves the anchor: the next drag jumps",
         {{Kind::Move, L, no, 10, 10, 30, 30, 1, false}, {Kind::Move, L, no, 20, 10, 30, 40, 1, true},
          {Kind::Move, L, no, 50, 30, 50, 70, 1, true}}},
        {"control: up zooms in, down zooms out, level does nothing, once per message",
         {{Kind::Move, L, C, 0, 100, 30, 30, 1, false}, {Kind::Move, L, C, 0, 99, 30, 30, in, true},
          {Kind::Move, L, C, 0, 10, 30, 30, in * in, true}, {Kind::Move, L, C, 300, 10, 30, 30, in * in, false},
          {Kind::Move, L, C, 300, 11, 30, 30, in * in * out, true}}},
        {"zooming out goes below the start, by the same factor",
         {{Kind::Move, L, C, 0, 0, 30, 30, 1, false}, {Kind::Move, L, C, 0, 5, 30, 30, out, true},
          {Kind::Move, L, C, 0, 6, 30, 30, out * out, true}}},
        {"control moves set the anchor for a following rotation",
         {{Kind::Move, L, C, 0, 0, 30, 30, 1, false}, {Kind::Move, L, C, 50, 0, 30, 30, 1, false},
          {Kind::Move, L, no, 51, 0, 30, 31, 1, true}}},
        {"angles are not reduced and wrap at 16 bits",
         {{Kind::Move, L, no, 0, 0, 30, 30, 1, false}, {Kind::Move, L, no, 370, 0, 30, 400, 1, true},
          {Kind::Move, L, no, 370 + 32368, 0, 30, -32768, 1, true},
          {Kind::Move, L, no, 370 + 32368, -100, -70, -32768, 1, true}}},
        {"extreme coordinates wrap instead of overflowing",
         {{Kind::Move, L, no, INT32_MIN, 0, 30, 30, 1, false},
          {Kind::Move, L, no, INT32_MAX, 0, 30, std::int16_t(30 + 0xFFFF), 1, true}}},
        {"top view keeps the zoom",
         {{Kind::Move, L, C, 0, 10, 30, 30, 1, false}, {Kind::Move, L, C, 0, 9, 30, 30, in, true},
          {Kind::Move, L, no, 40, 29, 50, 70, in, true}, {Kind::Top, no, no, 0, 0, 90, 0, in, true}}},
    };

    // Each scenario starts from a fresh camera at 30, 30 and zoom 1, so steps build on one another
    // only within a scenario.
    for (const auto& scenario : scenarios) {
        ViewCamera camera;
        int index = 0;
        for (const Step& s : scenario.steps) {
            SCOPED_TRACE(testing::Message() << scenario.name << ", step " << index++);
            // By default no change is expected; only Move and Top steps replace this with the
            // row's values.
            std::int16_t rotX = camera.m_nRotX, rotY = camera.m_nRotY;
            double zoom = camera.m_dZoom;
            bool redraw = false;
            switch (s.kind) {
            case Kind::Down: redraw = camera.OnLeftButtonDown(); break;
            case Kind::Up: redraw = camera.OnLeftButtonUp(); break;
            case Kind::Top: redraw = camera.TopView(); break;
            case Kind::Move:
                redraw = camera.OnMouseMove(s.left, s.control, s.x, s.y);
                rotX = s.rotX;
                rotY = s.rotY;
                zoom = s.zoom;
                break;
            }
            if (s.kind == Kind::Top) {
                rotX = s.rotX;
                rotY = s.rotY;
                zoom = s.zoom;
            }
            EXPECT_EQ(camera.m_nRotX, rotX);
            EXPECT_EQ(camera.m_nRotY, rotY);
            EXPECT_DOUBLE_EQ(camera.m_dZoom, zoom);
            EXPECT_EQ(redraw, s.redraw);
            // Every left release must drop the anchor, so the next drag starts by anchoring again.
            if (s.kind == Kind::Up) {
                EXPECT_EQ(camera.m_ptLastMouse, kNoAnchor);
            }
        }
    }
}

TEST(ViewCamera, ZoomStopsAtOneThousand)
{
    ViewCamera camera;
    // The first Control move only anchors at y 100000. Each of the 999 upward moves that follow
    // multiplies by 1.05, far past 1000, so the zoom is held there.
    camera.OnMouseMove(true, true, 0, 100000);
    for (int y = 99999; y > 99000; --y)
        camera.OnMouseMove(true, true, 0, y);
    EXPECT_EQ(camera.m_dZoom, 1000.0);
    // A jump to y 0 is still upward and reports a redraw even though the zoom cannot grow.
    EXPECT_TRUE(camera.OnMouseMove(true, true, 0, 0));
    EXPECT_EQ(camera.m_dZoom, 1000.0);
    camera.OnMouseMove(true, true, 0, 1);
    // A downward move from the ceiling divides by 1.1.
    EXPECT_DOUBLE_EQ(camera.m_dZoom, 1000.0 / 1.1);
}

TEST(ViewCamera, StartsAtThirtyThirtyAndZoomOne)
{
    const ViewCamera camera;
    EXPECT_EQ(camera.m_nRotX, 30);
    EXPECT_EQ(camera.m_nRotY, 30);
    EXPECT_EQ(camera.m_dZoom, 1.0);
    EXPECT_EQ(camera.m_ptLastMouse, kNoAnchor);
}

TEST(ViewCamera, ZoomOutStopsAtOneHalfAndStillRedraws)
{
    ViewCamera camera;
    // Anchor at y 0, then seven downward moves that each divide the zoom by 1.1.
    camera.OnMouseMove(true, true, 0, 0);
    for (int y = 1; y <= 7; ++y)
        camera.OnMouseMove(true, true, 0, y);
    EXPECT_DOUBLE_EQ(camera.m_dZoom, std::pow(1 / 1.1, 7)); // 0.513
    // An eighth step would give about 0.467, so the zoom stops at 0.5, yet a redraw is still
    // reported, as it is for further moves at the floor.
    EXPECT_TRUE(camera.OnMouseMove(true, true, 0, 8));
    EXPECT_EQ(camera.m_dZoom, 0.5);
    EXPECT_TRUE(camera.OnMouseMove(true, true, 0, 9));
    EXPECT_EQ(camera.m_dZoom, 0.5);
    camera.OnMouseMove(true, true, 0, 8);
    // Moving back up from 9 to 8 zooms in by the Control-drag factor 1.05, not the 1.1 that led
    // down.
    EXPECT_DOUBLE_EQ(camera.m_dZoom, 0.5 * 1.05);
}

// The wheel's notches (and + / -) share one factor, so a notch back undoes a notch forward;
// the Control-drag keeps its own pair (MouseEventsTable).
TEST(ViewCamera, WheelNotchBackUndoesANotchForward)
{
    // Wheel deltas count 120 per notch, and the remainder carries over between events. So 60 then
    // 60 completes a notch on the second event, while 60 then −120 leaves −60, short of a notch
    // either way.
    const double in = 1.1, out = 1 / 1.1;
    struct Case {
        const char* name;
        std::vector<int> deltas;
        double zoom;
        std::vector<bool> redraws;
    } cases[] = {
        {"one notch forward", {120}, in, {true}},
        {"one notch back", {-120}, out, {true}},
        {"two notches in one event", {240}, in * in, {true}},
        {"forward then back", {120, -120}, 1.0, {true, true}},
        {"five forward, five back", {120, 120, 120, 120, 120, -600}, 1.0, {true, true, true, true, true, true}},
        {"back then forward", {-120, 120}, 1.0, {true, true}},
        {"half notches add up", {60, 60, 60}, in, {false, true, false}},
        {"fine steps back add up", {-40, -40, -40}, out, {false, false, true}},
        {"a part notch then the other way", {60, -120}, 1.0, {false, false}},
        {"no delta", {0}, 1.0, {false}},
        {"back to the floor, redrawn there", {-120 * 8, -120}, 0.5, {true, true}},
        {"forward to the ceiling", {120 * 160, 120}, 1000.0, {true, true}},
        {"extreme deltas neither overflow nor hang", {INT32_MIN, INT32_MAX}, 1000.0, {true, true}},
    };
    // Each case uses a fresh camera. −120 × 8 divides by 1.1 eight times, to about 0.467, which is
    // below the 0.5 floor; a further notch at the floor still redraws.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCamera camera;
        for (std::size_t i = 0; i < c.deltas.size(); ++i)
            EXPECT_EQ(camera.OnWheel(c.deltas[i]), c.redraws[i]) << i;
        // The wheel changes only the zoom: angles stay at 30, 30 and no anchor is set.
        EXPECT_DOUBLE_EQ(camera.m_dZoom, c.zoom);
        EXPECT_EQ(camera.m_nRotX, 30);
        EXPECT_EQ(camera.m_nRotY, 30);
        EXPECT_EQ(camera.m_ptLastMouse, kNoAnchor);
    }
}

TEST(ViewCamera, PresetsSetTheAnglesAndKeepZoomAndPan)
{
    struct Case {
        const char* name;
        bool (ViewCamera::*preset)();
        std::int16_t rotX, rotY;
    };
    const Case cases[] = {{"top", &ViewCamera::TopView, 90, 0},
                          {"front: a* across", &ViewCamera::FrontView, 0, 0},
                          {"side: b* across", &ViewCamera::SideView, 0, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCamera camera;
        // Starting from angles 400 and −7, zoom 2.5 and pan 0.25 shows that a preset replaces both
        // angles but touches neither zoom nor pan.
        camera.m_nRotX = 400;
        camera.m_nRotY = -7;
        camera.m_dZoom = 2.5;
        camera.m_panX = 0.25;
        EXPECT_TRUE((camera.*c.preset)());
        EXPECT_EQ(camera.m_nRotX, c.rotX);
        EXPECT_EQ(camera.m_nRotY, c.rotY);
        EXPECT_EQ(camera.m_dZoom, 2.5);
        EXPECT_EQ(camera.m_panX, 0.25);
    }
    // Where the axes end up: +a* right in the front view, +b* right in the side view.
    ViewCamera camera;
    camera.FrontView();
    // A 400 × 300 frame is centred on (200, 150); a* 100 must land more than 50 pixels right of
    // it, while a b*-only point stays on the centre column.
    EXPECT_GT(camera.Project(LabToScene(50, 100, 0), 400, 300).x, 200.0 + 50);
    EXPECT_NEAR(camera.Project(LabToScene(50, 0, 100), 400, 300).x, 200.0, 1e-6);
    camera.SideView();
    // At rotY −90 the roles swap: b* goes right and a* stays on the centre column.
    EXPECT_GT(camera.Project(LabToScene(50, 0, 100), 400, 300).x, 200.0 + 50);
    EXPECT_NEAR(camera.Project(LabToScene(50, 100, 0), 400, 300).x, 200.0, 1e-4);
    // L* 100 lies above the centre, so its row must be smaller than 150 − 40.
    EXPECT_LT(camera.Project(LabToScene(100, 0, 0), 400, 300).y, 150.0 - 40); // L* up

    camera.m_dZoom = 3;
    camera.m_panY = -1;
    camera.SetOrthographic(true);
    // Reset returns to 30, 30, zoom 1 and zero pan from the zoom 3 and pan −1 set above.
    EXPECT_TRUE(camera.Reset());
    EXPECT_EQ(camera.m_nRotX, 30);
    EXPECT_EQ(camera.m_nRotY, 30);
    EXPECT_EQ(camera.m_dZoom, 1.0);
    EXPECT_EQ(camera.m_panX, 0.0);
    EXPECT_EQ(camera.m_panY, 0.0);
    EXPECT_TRUE(camera.m_orthographic); // the projection is a choice of its own
}

TEST(ViewCamera, KeysTurnZoomAndReset)
{
    using Key = ViewCamera::Key;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::int16_t rotX, rotY;
        double zoom;
    };
    // Each arrow key turns by 5: two Lefts and a Right leave rotY at 25, and two Downs and an Up
    // raise rotX to 35. Plus and minus use the wheel's 1.1, so they cancel, and twenty minus
    // presses reach kMinZoom.
    const Case cases[] = {
        {"left and right turn about the vertical", {Key::Left, Key::Left, Key::Right}, 30, 25, 1.0},
        {"up and down tilt", {Key::Down, Key::Down, Key::Up}, 35, 30, 1.0},
        {"plus zooms in, minus undoes it", {Key::ZoomIn, Key::ZoomIn, Key::ZoomOut}, 30, 30, 1.1},
        {"minus stops at the floor", std::vector<Key>(20, Key::ZoomOut), 30, 30, ViewCamera::kMinZoom},
        {"reset", {Key::Left, Key::ZoomIn, Key::Down, Key::Reset}, 30, 30, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCamera camera;
        for (Key key : c.keys)
            EXPECT_TRUE(camera.OnKey(key));
        EXPECT_EQ(camera.m_nRotX, c.rotX);
        EXPECT_EQ(camera.m_nRotY, c.rotY);
        EXPECT_DOUBLE_EQ(camera.m_dZoom, c.zoom);
    }
    ViewCamera wrapping;
    // 32765 + 5 = 32770, which wraps in 16 bits to 32770 − 65536 = −32766.
    wrapping.m_nRotY = 32765;
    wrapping.OnKey(Key::Right);
    EXPECT_EQ(wrapping.m_nRotY, -32766);
}

TEST(ViewCamera, ShiftDragAndMiddleDragPan)
{
    const double unit = 0.01; // scene units per pixel
    ViewCamera camera;
    // Shift-drag shares the left drag's anchor: the first move only anchors.
    EXPECT_FALSE(camera.OnShiftDrag(true, 100, 100, unit));
    EXPECT_TRUE(camera.OnShiftDrag(true, 110, 90, unit));
    EXPECT_NEAR(camera.m_panX, 0.1, 1e-12);
    EXPECT_NEAR(camera.m_panY, 0.1, 1e-12); // up the screen is up the scene
    // Unlike a rotation drag, a pan move to the same point reports no redraw.
    EXPECT_FALSE(camera.OnShiftDrag(true, 110, 90, unit));
    EXPECT_FALSE(camera.OnShiftDrag(false, 500, 500, unit)); // no button: nothing
    EXPECT_EQ(camera.m_nRotX, 30);
    EXPECT_EQ(camera.m_nRotY, 30);
    camera.OnLeftButtonUp();
    EXPECT_EQ(camera.m_ptLastMouse, kNoAnchor);

    // The middle button anchors on its press and forgets on its release.
    EXPECT_FALSE(camera.OnMiddleMove(0, 0, unit));
    camera.OnMiddleButtonDown(50, 50);
    // The middle drag adds to the pan already there: x gains −10 × 0.01, cancelling the earlier
    // 0.1, and y loses 20 × 0.01 from 0.1, giving −0.1.
    EXPECT_TRUE(camera.OnMiddleMove(40, 70, unit));
    EXPECT_NEAR(camera.m_panX, 0.0, 1e-12);
    EXPECT_NEAR(camera.m_panY, -0.1, 1e-12);
    camera.OnMiddleButtonUp();
    // After the middle release there is no anchor, so the move is ignored.
    EXPECT_FALSE(camera.OnMiddleMove(0, 0, unit));
    EXPECT_NEAR(camera.m_panX, 0.0, 1e-12);
    // The picture moves with the pan: a point's screen place shifts by the drag.
    ViewCamera still;
    const ScreenPoint before = still.Project({0, 0, 0}, 400, 300);
    // 2 × kCentrePlaneHalfHeight scene units span the 300 rows at the centre's depth, so this pan
    // is 20 pixels; horizontal pixels take the same scale.
    still.m_panX = 20 * 2 * kCentrePlaneHalfHeight / 300; // 20 pixels in the centre's plane
    EXPECT_NEAR(still.Project({0, 0, 0}, 400, 300).x, before.x + 20, 1e-6);
}

TEST(ViewCamera, FittingZoomFillsTheFrameWithinTheMargin)
{
    // A wide gamut's extremes and a small one, in both projections and several frames.
    const std::vector<ScenePoint> wide = {LabToScene(50, -213, 0), LabToScene(50, 200, 90),
                                          LabToScene(100, 0, 0), LabToScene(0, 0, -160)};
    const std::vector<ScenePoint> small = {LabToScene(60, 10, 10), LabToScene(40, -10, -10)};
    // Each combination starts panned at 0.3 to show that Fit recentres. The fitted zoom must keep
    // every projected point in front of the eye and, normalised to −1..1 across the frame, within
    // kFitMargin.
    for (const bool orthographic : {false, true})
        for (const auto& points : {wide, small})
            for (const FrameSize frame : {FrameSize{400, 300}, FrameSize{300, 600}, FrameSize{900, 400}}) {
                SCOPED_TRACE(testing::Message() << "orthographic " << orthographic << " " << frame.w << "x" << frame.h);
                ViewCamera camera;
                camera.m_panX = 0.3;
                camera.SetOrthographic(orthographic);
                EXPECT_TRUE(camera.Fit(points, double(frame.w) / frame.h));
                EXPECT_EQ(camera.m_panX, 0.0);
                // The wide gamut in a narrow frame would need less than the least zoom.
                if (camera.m_dZoom == ViewCamera::kMinZoom)
                    continue;
                // The largest normalised distance of any point from the frame centre, on either
                // axis.
                double widest = 0.0;
                for (const ScenePoint& p : points) {
                    const ScreenPoint s = camera.Project(p, frame.w, frame.h);
                    const double nx = std::abs(s.x / frame.w * 2 - 1), ny = std::abs(s.y / frame.h * 2 - 1);
                    EXPECT_LE(nx, ViewCamera::kFitMargin + 1e-6);
                    EXPECT_LE(ny, ViewCamera::kFitMargin + 1e-6);
                    EXPECT_TRUE(s.inFront);
                    widest = std::max({widest, nx, ny});
                }
                // Unless the zoom is capped at kMaxZoom, the fit is tight: the outermost point
                // sits on the margin.
                if (camera.m_dZoom < ViewCamera::kMaxZoom) {
                    EXPECT_NEAR(widest, ViewCamera::kFitMargin, 1e-4);
                }
            }
    ViewCamera none;
    // With no points there is nothing to bound, so the fitting zoom is the largest allowed.
    EXPECT_EQ(none.FittingZoom({}, 1.0), ViewCamera::kMaxZoom);
}

TEST(ViewCamera, FitIfCutOnlyEverZoomsOut)
{
    const std::vector<ScenePoint> inside = {LabToScene(50, 60, 60), LabToScene(50, -60, -60)};
    const std::vector<ScenePoint> wide = {LabToScene(50, -213, 0), LabToScene(50, 200, 90)};
    ViewCamera camera;
    // Points that already fit leave the camera alone and report no change.
    EXPECT_FALSE(camera.FitIfCut(inside, 4.0 / 3.0));
    EXPECT_EQ(camera.m_dZoom, 1.0);
    // At aspect 0.75 the wide gamut is cut at zoom 1, so the camera zooms out; the repeated call
    // then finds it fitting and does nothing.
    EXPECT_TRUE(camera.FitIfCut(wide, 0.75)); // a narrow frame cuts the wide gamut
    EXPECT_LT(camera.m_dZoom, 1.0);
    const double fitted = camera.m_dZoom;
    EXPECT_FALSE(camera.FitIfCut(wide, 0.75));
    EXPECT_EQ(camera.m_dZoom, fitted);
    // A pan that takes a shape out of the frame is undone, the zoom kept where it fits.
    camera.m_panX = 5.0;
    // A pan of 5 pushes the shape out. FitIfCut clears the pan and, because the shape then fits at
    // the current zoom, keeps that zoom rather than zooming in.
    EXPECT_TRUE(camera.FitIfCut(inside, 0.75));
    EXPECT_EQ(camera.m_panX, 0.0);
    EXPECT_EQ(camera.m_dZoom, fitted);
}

#pragma once
#include <cstdint>
#include <span>

#include "view3d/SceneGeometry.h"

namespace quillon {

struct MousePoint {
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool operator==(const MousePoint&) const = default;
};

// A scene point on the screen: x, y in pixels from the top left, the window depth the depth
// buffer holds for it (0 near .. 1 far), and whether it lies between the clipping planes.
struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
    bool inFront = false;
};

// (-1, -1): no drag anchor.
constexpr MousePoint kNoAnchor{-1, -1};

// The camera of the 3D view and its mouse state machine, free of Qt and OpenGL.
// Every handler answers whether the view must be redrawn.
struct ViewCamera {
    static constexpr std::int16_t kStartRotation = 30;
    static constexpr double kStartZoom = 1.0;
    static constexpr double kZoomInFactor = 1.05;
    static constexpr double kZoomOutFactor = 0.9090909090909091; // 1 / 1.1
    static constexpr double kMaxZoom = 1000.0;
    // Below the start: at 1.0 the frame holds about +-156 Lab units, and wide gamuts reach
    // a* -213.
    static constexpr double kMinZoom = 0.5;
    static constexpr int kWheelNotch = 120; // angle delta of one wheel notch (1/8 degree units)
    // One wheel notch or +/- key: forward multiplies, back divides by the same factor, so a
    // notch back undoes a notch forward (the drag keeps its own pair of factors).
    static constexpr double kWheelFactor = 1.1;
    static constexpr std::int16_t kKeyRotationStep = 5; // degrees per arrow key
    // Share of the half-frame a fitted shape may fill.
    static constexpr double kFitMargin = 0.9;

    std::int16_t m_nRotX = kStartRotation; // whole degrees, wraps at the 16-bit bounds
    std::int16_t m_nRotY = kStartRotation;
    double m_dZoom = kStartZoom;
    MousePoint m_ptLastMouse = kNoAnchor; // last position seen during a left drag
    int m_wheelRemainder = 0;             // part of a notch from fine-grained wheels
    // Shift of the picture in the plane of the scene's centre, in scene units (x right, y up),
    // applied after the rotations and the zoom.
    double m_panX = 0.0;
    double m_panY = 0.0;
    bool m_orthographic = false;          // parallel projection of the same size at the centre
    MousePoint m_panAnchor = kNoAnchor;   // last position seen during a middle-button drag

    // The button going down sets no anchor: the first move with the button held does.
    bool OnLeftButtonDown() { return false; }
    bool OnLeftButtonUp();
    // x, y in client pixels, y growing downwards.
    bool OnMouseMove(bool leftButton, bool control, std::int32_t x, std::int32_t y);
    // Mouse wheel, in angle-delta units (120 a notch, positive forward): each whole notch
    // forward is one zoom-in step, each one back one zoom-out step, as a Control-drag
    // message. Parts of a notch add up until they make one.
    bool OnWheel(int angleDelta);
    // Looks down the L* axis from L* 100; the zoom stays.
    bool TopView();

    // Further presets, the zoom and the pan staying: a* across the screen (+a* right, L* up,
    // seen from the -b* side), and b* across (+b* right, L* up, seen from the +a* side).
    bool FrontView();
    bool SideView();
    // The start: 30 / 30 degrees, zoom 1, no pan; the projection stays.
    bool Reset();

    // Shift-drag with the left button: pans by the movement since the left-drag anchor, which
    // it shares with rotation and zoom (the first move only anchors). unitsPerPixel is the
    // scene length of one pixel in the plane of the centre at the current zoom's scale 1.
    bool OnShiftDrag(bool leftButton, std::int32_t x, std::int32_t y, double unitsPerPixel);
    // Middle-button drag: pans, with an anchor of its own set by the press.
    bool OnMiddleButtonDown(std::int32_t x, std::int32_t y);
    bool OnMiddleButtonUp();
    bool OnMiddleMove(std::int32_t x, std::int32_t y, double unitsPerPixel);

    enum class Key { Left, Right, Up, Down, ZoomIn, ZoomOut, Reset };
    // Arrows turn by kKeyRotationStep as a drag of that many pixels would; + and - zoom as a
    // wheel notch; Reset as Reset().
    bool OnKey(Key key);

    bool SetOrthographic(bool on);

    // The largest zoom (within kMinZoom .. kMaxZoom) at which every point, turned by the
    // current rotation with no pan, lies within kFitMargin of the frame's half-width and
    // half-height and in front of the near plane. aspect = width / height. kMaxZoom for no
    // points.
    double FittingZoom(std::span<const ScenePoint> points, double aspect) const;
    // Takes that zoom and drops the pan; true when anything changed.
    bool Fit(std::span<const ScenePoint> points, double aspect);
    // Zooms out, dropping the pan, only when some point lies outside; never zooms in.
    bool FitIfCut(std::span<const ScenePoint> points, double aspect);

    // Where the view puts a scene point, before the projection: the rotations, the zoom, the
    // pan and the eye distance, in eye coordinates (the eye at the origin looking down -z).
    ScenePoint EyePoint(ScenePoint p) const;
    // The whole road to a frame of width x height pixels: EyePoint, then the projection
    // (perspective of 30 degrees, or the parallel one) and the viewport.
    ScreenPoint Project(ScenePoint p, int width, int height) const;
    // Pixels per scene unit at eye distance `depth` (the parallel projection: everywhere).
    double PixelsPerUnit(double depth, int height) const;

private:
    void ZoomSteps(std::int64_t notches);
};

} // namespace quillon

/*
 * Turns mouse, wheel and key input into the camera's rotation, zoom and pan. It also maps scene
 * points through the same turn, zoom, pan and eye distance to eye space and then to screen pixels.
 * Left drags share one anchor, m_ptLastMouse, between rotation, Control-zoom and Shift-pan, while
 * middle drags keep their own in m_panAnchor; each anchor is set by the first move or the press
 * and cleared on release. Turned, EyePoint and Project follow the order the model-view matrix
 * uses, so FittingZoom and FitIfCut judge points where they are drawn. Fit and FitIfCut both drop
 * the pan and answer whether the view changed.
 */
#include "view3d/ViewCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon {
namespace {

// 16-bit wrap: 32767 + 1 becomes -32768, as the angles have always behaved.
std::int16_t AddWrapped(std::int16_t angle, std::int64_t delta)
{
    // The sum is taken in 64 bits and then truncated through uint16, which keeps its low 16 bits:
    // 32760 + 10 = 32770, which as int16 is 32770 - 65536 = -32766.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(std::int64_t(angle) + delta));
}

} // namespace

bool ViewCamera::OnLeftButtonUp()
{
    // With no anchor, the next drag's first move only anchors, so a new drag never jumps the view
    // by the distance the mouse travelled between drags.
    m_ptLastMouse = kNoAnchor;
    return false;
}

bool ViewCamera::OnMouseMove(bool leftButton, bool control, std::int32_t x, std::int32_t y)
{
    if (!leftButton)
        return false;
    // The first move of a drag records where it starts and asks for no redraw, since a change
    // needs two positions.
    if (m_ptLastMouse == kNoAnchor) {
        m_ptLastMouse = {x, y};
        return false;
    }
    bool redraw = false;
    if (control) {
        // One factor per message however far the mouse went; sideways motion is ignored.
        if (y < m_ptLastMouse.y) {
            // Upward motion (smaller y) multiplies by 1.05 and stops at kMaxZoom; a zoom of 1.0
            // becomes 1.05.
            m_dZoom = std::min(m_dZoom * kZoomInFactor, kMaxZoom);
            redraw = true;
        } else if (y > m_ptLastMouse.y) {
            // Downward motion multiplies by 1/1.1, so 1.0 becomes about 0.909, and the zoom never
            // drops below kMinZoom.
            m_dZoom = std::max(m_dZoom * kZoomOutFactor, kMinZoom);
            redraw = true;
        }
    } else {
        // One degree per pixel: horizontal motion turns about Y and vertical motion about X, so a
        // move from x 100 to x 130 adds 30 to m_nRotY.
        m_nRotY = AddWrapped(m_nRotY, std::int64_t(x) - m_ptLastMouse.x);
        m_nRotX = AddWrapped(m_nRotX, std::int64_t(y) - m_ptLastMouse.y);
        redraw = true;
    }
    // The anchor follows every move, so each message adds only the motion since the previous one,
    // not the motion since the press.
    m_ptLastMouse = {x, y};
    return redraw;
}

bool ViewCamera::OnWheel(int angleDelta)
{
    // In 64 bits: a hostile delta near INT_MIN must not overflow the sum.
    std::int64_t total = std::int64_t(m_wheelRemainder) + angleDelta;
    // Integer division truncates toward zero, so the remainder keeps the sign of the total: 200
    // gives one notch and leaves 80, while -200 gives -1 and leaves -80.
    const std::int64_t notches = total / kWheelNotch;
    m_wheelRemainder = static_cast<int>(total - notches * kWheelNotch);
    if (notches == 0)
        return false;
    ZoomSteps(notches);
    return true;
}

void ViewCamera::ZoomSteps(std::int64_t notches)
{
    // Past 200 steps either way the zoom sits at its limit: no need to loop further.
    const std::int64_t steps = std::min<std::int64_t>(notches < 0 ? -notches : notches, 200);
    // Each step multiplies or divides by kWheelFactor and clamps, so two notches from 1.0 give
    // 1.21. A notch back undoes a notch forward unless a limit clamped in between.
    for (std::int64_t i = 0; i < steps; ++i)
        m_dZoom = notches > 0 ? std::min(m_dZoom * kWheelFactor, kMaxZoom) : std::max(m_dZoom / kWheelFactor, kMinZoom);
}

bool ViewCamera::TopView()
{
    m_nRotX = 90;
    m_nRotY = 0;
    return true;
}

bool ViewCamera::FrontView()
{
    m_nRotX = 0;
    m_nRotY = 0;
    return true;
}

bool ViewCamera::SideView()
{
    m_nRotX = 0;
    m_nRotY = -90;
    return true;
}

bool ViewCamera::Reset()
{
    // The projection and both drag anchors are left as they are.
    m_nRotX = kStartRotation;
    m_nRotY = kStartRotation;
    m_dZoom = kStartZoom;
    m_panX = 0.0;
    m_panY = 0.0;
    return true;
}

bool ViewCamera::OnShiftDrag(bool leftButton, std::int32_t x, std::int32_t y, double unitsPerPixel)
{
    if (!leftButton)
        return false;
    // Shares m_ptLastMouse with OnMouseMove, so pressing Shift in the middle of a drag carries on
    // from the last position seen instead of jumping.
    if (m_ptLastMouse == kNoAnchor) {
        m_ptLastMouse = {x, y};
        return false;
    }
    const bool moved = x != m_ptLastMouse.x || y != m_ptLastMouse.y;
    // Screen y grows downwards while m_panY grows upwards, hence the subtraction: dragging 10
    // pixels down at 0.02 units per pixel lowers the pan by 0.2.
    m_panX += double(std::int64_t(x) - m_ptLastMouse.x) * unitsPerPixel;
    m_panY -= double(std::int64_t(y) - m_ptLastMouse.y) * unitsPerPixel;
    m_ptLastMouse = {x, y};
    return moved;
}

bool ViewCamera::OnMiddleButtonDown(std::int32_t x, std::int32_t y)
{
    // Unlike the left button, the press itself anchors, so the first middle move already pans.
    m_panAnchor = {x, y};
    return false;
}

bool ViewCamera::OnMiddleButtonUp()
{
    m_panAnchor = kNoAnchor;
    return false;
}

bool ViewCamera::OnMiddleMove(std::int32_t x, std::int32_t y, double unitsPerPixel)
{
    // Moves with no press seen by OnMiddleButtonDown are ignored.
    if (m_panAnchor == kNoAnchor)
        return false;
    const bool moved = x != m_panAnchor.x || y != m_panAnchor.y;
    m_panX += double(std::int64_t(x) - m_panAnchor.x) * unitsPerPixel;
    m_panY -= double(std::int64_t(y) - m_panAnchor.y) * unitsPerPixel;
    m_panAnchor = {x, y};
    return moved;
}

bool ViewCamera::OnKey(Key key)
{
    switch (key) {
    // Arrow keys use the same 16-bit wrap as drags; Left subtracts kKeyRotationStep degrees from
    // m_nRotY.
    case Key::Left: m_nRotY = AddWrapped(m_nRotY, -kKeyRotationStep); return true;
    case Key::Right: m_nRotY = AddWrapped(m_nRotY, kKeyRotationStep); return true;
    case Key::Up: m_nRotX = AddWrapped(m_nRotX, -kKeyRotationStep); return true;
    case Key::Down: m_nRotX = AddWrapped(m_nRotX, kKeyRotationStep); return true;
    // One step of kWheelFactor, exactly like one wheel notch.
    case Key::ZoomIn: ZoomSteps(1); return true;
    case Key::ZoomOut: ZoomSteps(-1); return true;
    case Key::Reset: return Reset();
    }
    // Reached only for a value outside the listed keys.
    return false;
}

bool ViewCamera::SetOrthographic(bool on)
{
    // Repeating the current choice reports no change, so it causes no redraw.
    const bool changed = m_orthographic != on;
    m_orthographic = on;
    return changed;
}

namespace {

// Turned about X, then about Y, as the model-view matrix does.
ScenePoint Turned(const ViewCamera& camera, ScenePoint p)
{
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    const double rx = camera.m_nRotX * kRadians, ry = camera.m_nRotY * kRadians;
    // Rotation about X mixes y and z by rx, and rotation about Y then mixes x with the new z. With
    // rx 90 and ry 0, the point (0, 0, 1) goes to y -1, z 0.
    const double y1 = p.y * std::cos(rx) - p.z * std::sin(rx);
    const double z1 = p.y * std::sin(rx) + p.z * std::cos(rx);
    const double x2 = p.x * std::cos(ry) + z1 * std::sin(ry);
    const double z2 = -p.x * std::sin(ry) + z1 * std::cos(ry);
    return {float(x2), float(y1), float(z2)};
}

// Keeps fitted points this far beyond the near plane.
constexpr double kNearRoom = 1.02;

} // namespace

ScenePoint ViewCamera::EyePoint(ScenePoint p) const
{
    const ScenePoint t = Turned(*this, p);
    // The turned point is scaled by the zoom, shifted in x and y by the pan, and pushed
    // kEyeDistance along -z so that the scene's centre lies in front of the eye.
    return {float(t.x * m_dZoom + m_panX), float(t.y * m_dZoom + m_panY), float(t.z * m_dZoom - kEyeDistance)};
}

ScreenPoint ViewCamera::Project(ScenePoint p, int width, int height) const
{
    ScreenPoint out;
    // A frame of zero size gives a default ScreenPoint with inFront false.
    if (width <= 0 || height <= 0)
        return out;
    const ScenePoint e = EyePoint(p);
    // Distance in front of the eye, positive for points that can be seen.
    const double depth = -double(e.z);
    const double aspect = ProjectionAspect(width, height);
    double nx = 0.0, ny = 0.0, nz = 0.0;
    if (m_orthographic) {
        // At depth kEyeDistance the perspective branch gives ny = e.y / kCentrePlaneHalfHeight as
        // well, so the parallel view matches its size in the centre plane. nz maps near..far
        // linearly to -1..1.
        nx = e.x / (kCentrePlaneHalfHeight * aspect);
        ny = e.y / kCentrePlaneHalfHeight;
        nz = (2.0 * depth - (kFarPlane + kNearPlane)) / (kFarPlane - kNearPlane);
    } else {
        // Points at or behind the eye, or with a NaN depth, have no perspective image and come
        // back not in front.
        if (!(depth > 0.0))
            return out;
        const double f = kEyeDistance / kCentrePlaneHalfHeight;
        nx = f / aspect * e.x / depth;
        ny = f * e.y / depth;
        // The perspective depth mapping: depth kNearPlane gives -1 and kFarPlane gives +1.
        nz = (kFarPlane + kNearPlane) / (kFarPlane - kNearPlane) -
             2.0 * kFarPlane * kNearPlane / ((kFarPlane - kNearPlane) * depth);
    }
    // Normalised coordinates become pixels with y flipped, because rows grow downwards: ny of 1
    // lands on row 0.
    out.x = (nx + 1.0) * 0.5 * width;
    out.y = height - (ny + 1.0) * 0.5 * height;
    out.depth = 0.5 * nz + 0.5;
    // Only the clipping planes are tested; a point beside the frame can still be in front.
    out.inFront = depth >= kNearPlane && depth <= kFarPlane;
    return out;
}

double ViewCamera::PixelsPerUnit(double depth, int height) const
{
    if (height <= 0)
        return 0.0;
    if (m_orthographic)
        return height / (2.0 * kCentrePlaneHalfHeight);
    if (!(depth > 0.0))
        return 0.0;
    // At depth kEyeDistance this equals the parallel value, and it halves at twice that depth.
    return height * kEyeDistance / (2.0 * kCentrePlaneHalfHeight * depth);
}

double ViewCamera::FittingZoom(std::span<const ScenePoint> points, double aspect) const
{
    // A non-positive, NaN or infinite aspect falls back to kDegenerateAspect.
    if (!(aspect > 0.0) || !std::isfinite(aspect))
        aspect = kDegenerateAspect;
    const double m = kFitMargin;
    const double f = kEyeDistance / kCentrePlaneHalfHeight; // 1 / tan(15 degrees)
    // Every point can only lower the zoom from kMaxZoom, so an empty span yields kMaxZoom.
    double zoom = kMaxZoom;
    const auto limit = [&zoom](double bound) {
        // Negative or non-finite bounds are skipped rather than pulling the zoom to zero.
        if (std::isfinite(bound) && bound >= 0.0)
            zoom = std::min(zoom, bound);
    };
    for (const ScenePoint& p : points) {
        const ScenePoint t = Turned(*this, p);
        const double ax = std::abs(double(t.x)), ay = std::abs(double(t.y)), z = t.z;
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(z))
            continue;
        if (m_orthographic) {
            if (ax > 0.0)
                limit(m * kCentrePlaneHalfHeight * aspect / ax);
            if (ay > 0.0)
                limit(m * kCentrePlaneHalfHeight / ay);
            // The depth kEyeDistance - zoom * z must stay at least kNearRoom times the near plane.
            // The parallel branch bounds both signs of z.
            if (std::abs(z) > 0.0)
                limit((kEyeDistance - kNearRoom * kNearPlane) / std::abs(z));
        } else {
            // f / aspect * zoom * x <= m * (7 - zoom * z), and the same for y with f.
            const double across = ax * f / aspect + m * z;
            // When across is zero or less, the point lies far enough behind the centre to stay
            // inside at any zoom, so it sets no bound.
            if (across > 0.0)
                limit(m * kEyeDistance / across);
            const double up = ay * f + m * z;
            if (up > 0.0)
                limit(m * kEyeDistance / up);
            // Only points turned towards the eye (z > 0) reach the near plane as the zoom grows.
            if (z > 0.0)
                limit((kEyeDistance - kNearRoom * kNearPlane) / z);
        }
    }
    // The result stays within kMinZoom..kMaxZoom even when some point asks for less.
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

bool ViewCamera::Fit(std::span<const ScenePoint> points, double aspect)
{
    const double zoom = FittingZoom(points, aspect);
    // Dropping a pan alone also counts as a change.
    const bool changed = zoom != m_dZoom || m_panX != 0.0 || m_panY != 0.0;
    m_dZoom = zoom;
    m_panX = 0.0;
    m_panY = 0.0;
    return changed;
}

bool ViewCamera::FitIfCut(std::span<const ScenePoint> points, double aspect)
{
    // Cut where it stands now, pan included; fitted anew about the centre.
    bool cut = false;
    const double f = kEyeDistance / kCentrePlaneHalfHeight;
    if (!(aspect > 0.0) || !std::isfinite(aspect))
        aspect = kDegenerateAspect;
    for (const ScenePoint& p : points) {
        const ScenePoint e = EyePoint(p);
        const double depth = -double(e.z);
        // Non-finite points neither cut nor fit.
        if (!std::isfinite(depth))
            continue;
        double nx = 0.0, ny = 0.0;
        if (m_orthographic) {
            nx = e.x / (kCentrePlaneHalfHeight * aspect);
            ny = e.y / kCentrePlaneHalfHeight;
        } else if (depth > kNearPlane) {
            nx = f / aspect * e.x / depth;
            ny = f * e.y / depth;
        } else {
            cut = true;
            break;
        }
        // A point outside the normalised square or beyond the clipping planes means the shape is
        // cut.
        if (std::abs(nx) > 1.0 || std::abs(ny) > 1.0 || depth < kNearPlane || depth > kFarPlane) {
            cut = true;
            break;
        }
    }
    if (!cut)
        return false;
    // Taking the smaller zoom means this never zooms in: a fitting zoom of 2 at a current 1.5
    // keeps 1.5, yet the pan is still dropped.
    const double zoom = std::min(FittingZoom(points, aspect), m_dZoom);
    const bool changed = zoom != m_dZoom || m_panX != 0.0 || m_panY != 0.0;
    m_dZoom = zoom;
    m_panX = 0.0;
    m_panY = 0.0;
    return changed;
}

} // namespace quillon

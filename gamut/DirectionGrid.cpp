/*
 * Gives each triangle, its corners taken from the centre, a box of hue and z = sin(elevation) in
 * which a ray from the centre could meet it. DirectionIndex sorts triangle indices into the
 * kLookup cells their boxes overlap, so a query from CellOf walks one cell. RayDirections is the
 * finer fixed set of rays, one per kRays cell.
 */
#include "gamut/DirectionGrid.h"

namespace quillon {
namespace {

// Angular slack of a triangle's direction box: far above rounding, far below a ray spacing.
constexpr double kBoxMargin = 1e-9;

// Tests whether w lies in the cone the corners span from the centre: w must sit on the side
// detSign picks of each plane through the centre and an edge, with slack scaled by the three
// lengths.
bool ConeNearlyContains(const CrossingTriangle& tri, const Vec3d& w)
{
    for (int k = 0; k < 3; ++k) {
        const Vec3d& p = tri.corner[k];
        const Vec3d& q = tri.corner[(k + 1) % 3];
        const double e = Dot(w, Cross(p, q)) * tri.detSign;
        if (e < -1e-9 * Length(p) * Length(q) * Length(w))
            return false;
    }
    return true;
}

} // namespace

DirectionBox BoxOf(const CrossingTriangle& tri)
{
    Vec3d unit[3];
    DirectionBox box{0.0, kTwoPi, 1.0, -1.0};
    for (int k = 0; k < 3; ++k) {
        unit[k] = Scaled(tri.corner[k], 1.0 / Length(tri.corner[k]));
        box.zLo = std::min(box.zLo, unit[k][1]);
        box.zHi = std::max(box.zHi, unit[k][1]);
    }
    // An edge's arc may rise above (or sink below) both its ends: the great circle's highest
    // point counts when it lies on the arc.
    for (int k = 0; k < 3; ++k) {
        const Vec3d& p = unit[k];
        const Vec3d& q = unit[(k + 1) % 3];
        const Vec3d m = Cross(p, q);
        const double ml = Length(m);
        if (!(ml > 0.0))
            continue;
        const Vec3d mh = Scaled(m, 1.0 / ml);
        // The y axis less its part along the circle's normal gives the circle's highest point; it
        // is about zero for the horizontal circle, which rises nowhere.
        Vec3d top = {-mh[1] * mh[0], 1.0 - mh[1] * mh[1], -mh[1] * mh[2]};
        const double tl = Length(top);
        if (!(tl > 1e-12))
            continue;
        top = Scaled(top, 1.0 / tl);
        const Vec3d bottom = Scaled(top, -1.0);
        // The point counts only when it lies between p and q, that is, turning from p to it and
        // from it to q goes the way p to q does.
        if (Dot(Cross(p, top), m) >= 0.0 && Dot(Cross(top, q), m) >= 0.0)
            box.zHi = std::max(box.zHi, top[1]);
        if (Dot(Cross(p, bottom), m) >= 0.0 && Dot(Cross(bottom, q), m) >= 0.0)
            box.zLo = std::min(box.zLo, bottom[1]);
    }
    bool allHues = false;
    // A cone holding the axis reaches its pole and every hue there.
    if (ConeNearlyContains(tri, {0.0, 1.0, 0.0})) {
        box.zHi = 1.0;
        allHues = true;
    }
    if (ConeNearlyContains(tri, {0.0, -1.0, 0.0})) {
        box.zLo = -1.0;
        allHues = true;
    }
    box.zLo = std::max(-1.0, box.zLo - kBoxMargin);
    box.zHi = std::min(1.0, box.zHi + kBoxMargin);
    if (allHues)
        return box;

    // The cone's hues are those of its corners seen from above (a corner on the L* axis
    // adds none): the shortest arc holding them, unless they surround the axis.
    double hue[3];
    int count = 0;
    for (int k = 0; k < 3; ++k)
        if (tri.corner[k][0] != 0.0 || tri.corner[k][2] != 0.0)
            hue[count++] = HueOf(tri.corner[k][0], tri.corner[k][2]);
    if (count == 0)
        return box;
    // At most three: sorted by hand (std::sort on a short array trips a false bounds warning).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && hue[j] < hue[j - 1]; --j)
            std::swap(hue[j], hue[j - 1]);
    // The widest circular gap ends just before hue[after], where the shortest arc holding the hues
    // starts. E.g. hues 0.1, 0.5, 6.0 give gaps 0.4, 5.5 and 0.38, so the arc runs from 6.0 to 6.0
    // + 2π − 5.5 ≈ 6.78.
    double widestGap = -1.0;
    int after = 0;
    for (int i = 0; i < count; ++i) {
        const double next = i + 1 < count ? hue[i + 1] : hue[0] + kTwoPi;
        if (next - hue[i] > widestGap) {
            widestGap = next - hue[i];
            after = (i + 1) % count;
        }
    }
    // With no gap of half a turn the hues surround the axis, and all hues stay.
    if (count > 1 && widestGap < std::numbers::pi)
        return box;
    box.hueLo = hue[after] - kBoxMargin;
    box.hueHi = hue[after] + (count > 1 ? kTwoPi - widestGap : 0.0) + kBoxMargin;
    return box;
}


double HueOf(double a, double b)
{
    const double h = std::atan2(b, a);
    return h < 0.0 ? h + kTwoPi : h;
}

const std::vector<Vec3d>& RayDirections()
{
    // Built once on first use; equal z steps cut bands of equal area, so each ray stands for the
    // same solid angle.
    static const std::vector<Vec3d> rays = [] {
        std::vector<Vec3d> out(std::size_t(kRays.bands) * kRays.sectors);
        for (int band = 0; band < kRays.bands; ++band) {
            const double z = -1.0 + (band + 0.5) * kRays.zStep();
            const double rho = std::sqrt(std::max(0.0, 1.0 - z * z));
            for (int sector = 0; sector < kRays.sectors; ++sector) {
                const double hue = (sector + 0.5) * kRays.hueStep();
                out[std::size_t(band) * kRays.sectors + sector] = {rho * std::cos(hue), z, rho * std::sin(hue)};
            }
        }
        return out;
    }();
    return rays;
}

void DirectionIndex::Build(const std::vector<DirectionBox>& boxes)
{
    // Counting sort: it counts each cell one slot ahead, prefix sums turn the counts into starts
    // (counts 2, 0, 1 give 0, 2, 2, 3), and the fill then keeps each cell in index order.
    const std::size_t cells = kLookup.cells();
    start.assign(cells + 1, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        ForCells(kLookup, boxes[i], false,
                 [&](int band, int sector) { ++start[std::size_t(band) * kLookup.sectors + sector + 1]; });
    for (std::size_t c = 0; c < cells; ++c)
        start[c + 1] += start[c];
    triangles.resize(start.back());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        ForCells(kLookup, boxes[i], false, [&](int band, int sector) {
            triangles[fill[std::size_t(band) * kLookup.sectors + sector]++] = static_cast<std::uint32_t>(i);
        });
}

std::size_t DirectionIndex::CellOf(const Vec3d& ray)
{
    const bool onAxis = ray[0] == 0.0 && ray[2] == 0.0;
    const double hue = onAxis ? HueOf(kPerturbation[0][0], kPerturbation[0][2]) : HueOf(ray[0], ray[2]);
    const double z = ray[1] / Length(ray);
    // The clamps catch z = 1, which would give band = bands, and hues that round up to 2π.
    const int band = std::clamp(int(std::floor((z + 1.0) / kLookup.zStep())), 0, kLookup.bands - 1);
    const int sector = std::clamp(int(std::floor(hue / kLookup.hueStep())), 0, kLookup.sectors - 1);
    return std::size_t(band) * kLookup.sectors + sector;
}

} // namespace quillon

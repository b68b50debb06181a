// Plane sections, gamut rings and chromaticity outlines of synthetic solids of known shape.
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamut/Chromaticity.h"
#include "gamut/GamutFigures.h"
#include "gamut/GamutRings.h"
#include "gamut/GamutSection.h"
#include "gamut/GamutSolid.h"
#include "tests/gamut/SyntheticShapes.h"

using namespace quillon;
using namespace quillon::synthetic;

namespace {

constexpr double kPi = std::numbers::pi;

// Signed area of a closed loop by the shoelace sum over each edge, where the last point joins the
// first. It is positive when the loop runs counterclockwise and negative when it runs clockwise.
// The unit square (0,0), (1,0), (1,1), (0,1) sums 0 + 1 + 1 + 0 = 2, giving 1, and an empty loop
// gives 0.
double LoopArea(const std::vector<SectionPoint>& loop)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const SectionPoint& a = loop[i];
        const SectionPoint& b = loop[(i + 1) % loop.size()];
        sum += a.u * b.v - b.u * a.v;
    }
    return 0.5 * sum;
}

// Adds the signed loop areas, so a clockwise hole subtracts from its outer loop: 1600 outside and
// -400 for the hole give 1200.
double LoopsArea(const GamutSection& s)
{
    double sum = 0.0;
    for (const auto& loop : s.loops)
        sum += LoopArea(loop);
    return sum;
}

// Area of {inside} by counting a fine grid of the section's own containment test: checks
// that the loops bound what the area says.
double SampledArea(const GamutSection& s, double lo, double hi, double step)
{
    // Probes the centre of every step-by-step cell of the square [lo, hi]². With -100, 100 and 0.5
    // that is 400 × 400 probes, each worth 0.25 of area, and each true containment adds 1 to this
    // double.
    double count = 0;
    for (double u = lo + step / 2; u < hi; u += step)
        for (double v = lo + step / 2; v < hi; v += step)
            count += SectionContains(s, {u, v});
    return count * step * step;
}

// Corners are given as (a*, L*, b*): a* runs from -20 to 30, L* from 20 to 80 and b* from -10 to
// 40. A lightness section is therefore 50 × 50 = 2500, and L* spans 60.
const TriangleSurface kBox = BoxSurface({-20, 20, -10}, {30, 80, 40});

// One expected section: the plane kind and its L* or hue value, the area and loop count it must
// give, and the relative tolerance on that area.
struct SectionCase {
    const char* name;
    TriangleSurface surface;
    SectionPlane plane;
    double value;
    double area;
    std::size_t loops;
    double tolerance; // relative
};

TEST(GamutSection, KnownSectionsOfBoxesCylindersSpheresAndUnions)
{
    // Area of the 64-gon inscribed in a circle of radius R is n triangles of R² sin(2π/n) / 2
    // each. For R = 40 that is about 5018.5, against πR² ≈ 5026.5.
    const double n = 64, R = 40;
    const double cylinderArea = n / 2 * R * R * std::sin(2 * kPi / n);
    // As the cases use it, this is a 64-gon of radius R about the L* axis from L* 10 to 90. A hue
    // plane through two opposite corners cuts it 2R wide by 80 tall.
    const TriangleSurface cylinder = CylinderSurface(0, 0, R, 10, 90, 64);
    const TriangleSurface sphere = SphereSurface({10, 55, -5}, 35, 256);
    const TriangleSurface a = BoxSurface({-30, 20, -20}, {10, 80, 20});
    const TriangleSurface b = BoxSurface({-10, 30, -10}, {30, 90, 40});
    const TriangleSurface inner = BoxSurface({-10, 40, -5}, {10, 60, 15}); // one face on a's
    const TriangleSurface hole = BoxSurface({-20, 40, -5}, {0, 60, 15});
    TriangleSurface weighted = kBox;
    weighted.weights.assign(weighted.triangles.size(), 2);
    // Two spheres of radius 20 centred at a* = ±45 on b* = 0. The hue-0 plane also holds hue 180,
    // so it cuts each sphere through its equator and gives two separate loops.
    const TriangleSurface twoDiscs = Soup({SphereSurface({45, 50, 0}, 20, 256), SphereSurface({-45, 50, 0}, 20, 256)});
    const double disc = [] { // the 256-gon of the sphere's equator
        const double m = 256;
        return m / 2 * 20 * 20 * std::sin(2 * kPi / m);
    }();

    // A hue section cuts the whole plane through the L* axis, taking in hue h and h + 180, so 225
    // and 405 land on the plane of 45. On kBox the line a* = b* runs from -10 to 30, 40√2 long,
    // times 60 of L*.
    const SectionCase cases[] = {
        {"box middle", kBox, SectionPlane::Lightness, 50, 2500, 1, 1e-12},
        // A vertex at the plane's L* counts as above it: the section just below.
        {"box at its bottom face", kBox, SectionPlane::Lightness, 20, 0, 0, 0},
        {"box at its top face", kBox, SectionPlane::Lightness, 80, 2500, 1, 1e-12},
        {"below the box", kBox, SectionPlane::Lightness, 19.99, 0, 0, 0},
        {"above the box", kBox, SectionPlane::Lightness, 80.01, 0, 0, 0},
        {"box, hue 0", kBox, SectionPlane::Hue, 0, 50 * 60, 1, 1e-12},
        {"box, hue 90", kBox, SectionPlane::Hue, 90, 50 * 60, 1, 1e-12},
        {"box, hue 45", kBox, SectionPlane::Hue, 45, 40 * std::sqrt(2.0) * 60, 1, 1e-12},
        {"box, hue 225 is hue 45", kBox, SectionPlane::Hue, 225, 40 * std::sqrt(2.0) * 60, 1, 1e-12},
        {"box, hue 405 is hue 45", kBox, SectionPlane::Hue, 405, 40 * std::sqrt(2.0) * 60, 1, 1e-12},
        {"weighted box", weighted, SectionPlane::Lightness, 50, 2500, 1, 1e-12},
        {"box given twice", Soup({kBox, kBox}), SectionPlane::Lightness, 50, 2500, 1, 1e-12},
        {"box wound inwards", Inverted(kBox), SectionPlane::Lightness, 50, 2500, 1, 1e-12},
        {"cylinder across", cylinder, SectionPlane::Lightness, 37.5, cylinderArea, 1, 1e-12},
        {"cylinder along, through corners", cylinder, SectionPlane::Hue, 0, 2 * R * 80, 1, 1e-12},
        {"sphere, off the centre", sphere, SectionPlane::Lightness, 55 + 20, kPi * (35 * 35 - 20 * 20), 1, 1e-3},
        {"sphere, equator", sphere, SectionPlane::Lightness, 55, kPi * 35 * 35, 1, 1e-3},
        {"two discs at h and h + 180", twoDiscs, SectionPlane::Hue, 0, 2 * disc, 2, 1e-9},
        // Unions are counted once: overlapping boxes, a box inside another.
        {"overlapping boxes", Soup({a, b}), SectionPlane::Lightness, 50, 1600 + 2000 - 600, 1, 1e-12},
        {"overlapping boxes, hue 90", Soup({a, b}), SectionPlane::Hue, 90,
         /* b* ranges: a [-20, 20] x L [20, 80]; b [-10, 40] x L [30, 90] */ 40 * 60 + 50 * 60 - 30 * 50, 1, 1e-12},
        {"box within a box", Soup({a, inner}), SectionPlane::Lightness, 50, 1600, 1, 1e-12},
        {"a notch: the inner box turned inwards", Soup({a, Inverted(inner)}), SectionPlane::Lightness, 50,
         1600 - 400, 1, 1e-12},
        {"a hole", Soup({a, Inverted(hole)}), SectionPlane::Lightness, 50, 1600 - 400, 2, 1e-12},
    };
    // Each case builds the solid, indexes it and cuts one plane. A solid that is not Valid stops
    // that case before any area is read.
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GamutSolid solid(c.surface);
        ASSERT_TRUE(solid.Valid());
        const SectionIndex index(solid);
        const GamutSection s = index.Section(c.plane, c.value);
        // The 1e-9 absolute slack lets the empty cases pass on rounding, since their expected area
        // and tolerance are both zero.
        EXPECT_NEAR(s.area, c.area, c.area * c.tolerance + 1e-9);
        EXPECT_EQ(s.loops.size(), c.loops);
        // The loops are the outline the area comes from, the inside on their left.
        EXPECT_NEAR(LoopsArea(s), s.area, 1e-9 * (1 + s.area));
        // The grid count is skipped for empty sections. At a 0.5 step only cells along the
        // boundary can be miscounted, so 2 percent is allowed.
        if (c.area > 0) {
            EXPECT_NEAR(SampledArea(s, -100, 100, 0.5), c.area, 0.02 * c.area);
        }
    }
}

TEST(GamutSection, HolesRunClockwiseAndContainmentFollowsTheUnion)
{
    const TriangleSurface a = BoxSurface({-30, 20, -20}, {10, 80, 20});
    const TriangleSurface b = BoxSurface({-10, 30, -10}, {30, 90, 40});
    const TriangleSurface inner = BoxSurface({-20, 40, -5}, {0, 60, 15});
    // At L* 50, box a covers a* -30..10 by b* -20..20. The inverted inner box carves a* -20..0 by
    // b* -5..15 out of its middle, a 20 × 20 hole that must come back as a clockwise loop of
    // signed area -400.
    const GamutSection hole = SectionIndex(GamutSolid(Soup({a, Inverted(inner)}))).Lightness(50);
    ASSERT_EQ(hole.loops.size(), 2u);
    EXPECT_NEAR(std::min(LoopArea(hole.loops[0]), LoopArea(hole.loops[1])), -400, 1e-9);
    // Lightness sections use u = a* and v = b*. The point (-10, 5) sits in the hole, while (-25,
    // 5) lies in box a beside it.
    EXPECT_FALSE(SectionContains(hole, {-10, 5}));
    EXPECT_TRUE(SectionContains(hole, {-25, 5}));

    const GamutSolid both(Soup({a, b}));
    const GamutSection united = SectionIndex(both).Lightness(50);
    // The union's outline: eight corners, no inner edges of either box.
    ASSERT_EQ(united.loops.size(), 1u);
    std::size_t corners = 0;
    const auto& loop = united.loops[0];
    for (std::size_t i = 0; i < loop.size(); ++i) {
        // Cross product of the edges into and out of q. It is zero where q lies on a straight run,
        // so only real turns count. Two overlapping rectangles joined into one outline turn eight
        // times.
        const SectionPoint &p = loop[(i + loop.size() - 1) % loop.size()], &q = loop[i], &r = loop[(i + 1) % loop.size()];
        corners += std::fabs((q.u - p.u) * (r.v - q.v) - (q.v - p.v) * (r.u - q.u)) > 1e-9;
    }
    EXPECT_EQ(corners, 8u);
    // (0,0) lies in both boxes, (-25,-15) only in a and (25,35) only in b. The three outside
    // points sit in the notches of the union or beyond both boxes.
    for (const SectionPoint p : {SectionPoint{0, 0}, SectionPoint{-25, -15}, SectionPoint{25, 35}})
        EXPECT_TRUE(SectionContains(united, p)) << p.u << " " << p.v;
    for (const SectionPoint p : {SectionPoint{-25, 35}, SectionPoint{25, -15}, SectionPoint{0, 45}})
        EXPECT_FALSE(SectionContains(united, p)) << p.u << " " << p.v;
    // The solid's own verdicts agree inside the plane.
    for (const SectionPoint p : {SectionPoint{0, 0}, SectionPoint{-25, -15}, SectionPoint{25, 35}})
        EXPECT_EQ(both.Classify({50, p.u, p.v}), Verdict::Inside);
}

TEST(GamutSection, EmptySolidsAndValuesThatAreNoNumber)
{
    // A default solid yields an empty index whose sections have no loops. NaN and infinite values
    // give zero area.
    const SectionIndex empty{GamutSolid()};
    EXPECT_TRUE(empty.Empty());
    EXPECT_TRUE(empty.Lightness(50).loops.empty());
    EXPECT_TRUE(empty.Hue(30).loops.empty());
    const SectionIndex box{GamutSolid(kBox)};
    ASSERT_FALSE(box.Empty());
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(box.Lightness(bad).area, 0.0);
        EXPECT_EQ(box.Hue(bad).area, 0.0);
    }
}

// Volume of the sphere of radius R below the plane at height z above its centre.
double CapBelow(double R, double z)
{
    // h is the cap height from the sphere's bottom, clamped to [0, 2R] so planes outside the
    // sphere give 0 or the whole sphere. The cap volume is πh²(3R − h)/3; at z = 0, h = R gives
    // 2πR³/3, half the sphere.
    const double h = std::clamp(R + z, 0.0, 2 * R);
    return kPi * h * h * (3 * R - h) / 3;
}

TEST(GamutRings, SphereVolumesBelowEachLevelAndTheOuterRingIsTheVolume)
{
    const double R = 45;
    const GamutSolid sphere(SphereSurface({0, 52, 0}, R, 256));
    const GamutRings rings = ComputeRings(sphere);
    ASSERT_FALSE(rings.Empty());
    // The last level's running total must equal the solid's own volume exactly, not just closely.
    EXPECT_EQ(rings.total.back(), sphere.Volume()); // bit for bit
    const double whole = 4.0 / 3.0 * kPi * R * R * R;
    for (int k = 0; k < kRingLevels; ++k) {
        SCOPED_TRACE(k);
        // total[k] is the volume below the upper L* of level k. It is compared with the exact
        // spherical cap to within half a percent of the whole sphere, since the surface is a
        // tessellation.
        EXPECT_NEAR(rings.total[std::size_t(k)], CapBelow(R, RingUpperLightness(k) - 52), 0.005 * whole);
        double sum = 0;
        for (int s = 0; s < kRingSectors; ++s)
            sum += rings.Volume(k, s);
        // The sectors of a level must add up to its running total, and totals must not fall as the
        // level rises.
        EXPECT_NEAR(sum, rings.total[std::size_t(k)], 1e-9 * whole);
        if (k > 0) {
            EXPECT_GE(rings.total[std::size_t(k)], rings.total[std::size_t(k - 1)]);
        }
    }
    // About the axis every hue holds the same; the area of a ring is its volume.
    const double dh = 2 * kPi / kRingSectors;
    for (int s : {0, 37, 128, 255}) {
        EXPECT_NEAR(rings.Volume(kRingLevels - 1, s), whole / kRingSectors, 0.01 * whole / kRingSectors);
        const double r = rings.Radius(kRingLevels - 1, s);
        EXPECT_NEAR(r * r * dh / 2, rings.Volume(kRingLevels - 1, s), 1e-9 * whole);
    }
}

TEST(GamutRings, SharedRingsAreTheIntersection)
{
    // The small sphere lies inside the large one (centres 5 apart, 5 + 30 ≤ 60), so sharing with
    // either keeps its own volume. The side box spans a* 10..60, L* 30..70 and b* 10..50, so its
    // volume is 50 × 40 × 40 = 80000.
    const GamutSolid small(SphereSurface({0, 50, 0}, 30, 128));
    const GamutSolid large(SphereSurface({5, 50, 0}, 60, 128));
    const GamutSolid side(BoxSurface({10, 30, 10}, {60, 70, 50})); // hues 0 ... 90 only
    const GamutRings own = ComputeRings(small);
    const GamutRings withItself = ComputeSharedRings(small, small);
    const GamutRings withLarger = ComputeSharedRings(small, large);
    EXPECT_EQ(withItself.volume, own.volume);
    EXPECT_EQ(withLarger.volume, own.volume);
    const GamutRings sideWithSmall = ComputeSharedRings(side, small);
    // The shared part of the Volume column's figure: the coverage's share of it.
    const auto sharedOf = [](const GamutSolid& a, const GamutSolid& b) {
        // The coverage percent of a by b times a's volume is the volume of a lying in b. The
        // shared rings' last total must match this in either order of the pair.
        return CoveragePercent(a, b) / 100.0 * a.Volume();
    };
    EXPECT_NEAR(sideWithSmall.total.back(), sharedOf(side, small), 1e-9 * side.Volume());
    EXPECT_NEAR(ComputeSharedRings(small, side).total.back(), sharedOf(small, side), 1e-9 * small.Volume());
    const GamutRings sideRings = ComputeRings(side);
    EXPECT_NEAR(sideRings.total.back(), 50.0 * 40 * 40, 0.02 * 50 * 40 * 40);
    for (int s = 0; s < kRingSectors; ++s) {
        // Centre hue of sector s. Sectors whose centre is past 90.5 degrees lie beyond the box and
        // must be empty, and the shared rings must not exceed the box's own in any cell.
        const double hue = (s + 0.5) * 360.0 / kRingSectors;
        if (hue > 90.5) {
            EXPECT_EQ(sideRings.Volume(kRingLevels - 1, s), 0.0) << hue;
        }
        for (int k = 0; k < kRingLevels; ++k)
            EXPECT_LE(sideWithSmall.Volume(k, s), sideRings.Volume(k, s));
    }
    // A default solid on either side gives empty rings.
    EXPECT_TRUE(ComputeRings(GamutSolid()).Empty());
    EXPECT_TRUE(ComputeSharedRings(small, GamutSolid()).Empty());
}

TEST(Chromaticity, LocusWhiteAndConversions)
{
    const auto locus = SpectralLocus();
    // The locus has 65 points, the first at 380 nm and the last at 700 nm.
    ASSERT_EQ(locus.size(), 65u);
    EXPECT_EQ(locus.front().nanometres, 380);
    EXPECT_EQ(locus.back().nanometres, 700);
    // Every chromaticity sums to at most 1 and the locus turns one way round the white.
    double turned = 0;
    for (std::size_t i = 0; i < locus.size(); ++i) {
        EXPECT_LE(locus[i].xy.x + locus[i].xy.y, 1.0);
        const Chromaticity& p = locus[i].xy;
        const Chromaticity& q = locus[(i + 1) % locus.size()].xy;
        // cross is the z component of (p − white) × (q − white); a value at or below 1e-6 means
        // the step from p to q turns clockwise about the D50 white. The modulo closes the loop
        // with the edge from 700 nm back to 380 nm.
        const double cross = (p.x - kD50Chromaticity.x) * (q.y - kD50Chromaticity.y) -
                             (p.y - kD50Chromaticity.y) * (q.x - kD50Chromaticity.x);
        EXPECT_LE(cross, 1e-6) << locus[i].nanometres; // clockwise, from violet to red
        // atan2 of cross and dot gives the signed angle of each step. One clockwise turn round the
        // white sums to -2π.
        turned += std::atan2(cross, (p.x - kD50Chromaticity.x) * (q.x - kD50Chromaticity.x) +
                                        (p.y - kD50Chromaticity.y) * (q.y - kD50Chromaticity.y));
    }
    EXPECT_NEAR(turned, -2 * kPi, 1e-9);

    Chromaticity white;
    // Neutral Lab colours map to the D50 white at L* 100 and at L* 40 alike. L* = 0 has no
    // chromaticity and returns false.
    ASSERT_TRUE(LabChromaticity({100, 0, 0}, white));
    EXPECT_NEAR(white.x, 0.3457, 1e-4);
    EXPECT_NEAR(white.y, 0.3585, 1e-4);
    ASSERT_TRUE(LabChromaticity({40, 0, 0}, white));
    EXPECT_NEAR(white.x, kD50Chromaticity.x, 1e-12);
    Chromaticity none;
    EXPECT_FALSE(LabChromaticity({0, 0, 0}, none));
    // D65 in u'v' (CIE 15): 0.1978, 0.4683.
    const Chromaticity d65 = ToUvPrime({0.3127, 0.3290});
    EXPECT_NEAR(d65.x, 0.1978, 1e-4);
    EXPECT_NEAR(d65.y, 0.4683, 1e-4);
}

TEST(Chromaticity, OutlineOfANeutralSolidIsTheWhiteAndEmptyGivesNothing)
{
    // A default solid gives no outline.
    EXPECT_TRUE(ComputeChromaticityOutline(GamutSolid()).outline.empty());
    // A box about the neutral axis: colours of every hue, the white at its top.
    const ChromaticityOutline box = ComputeChromaticityOutline(GamutSolid(BoxSurface({-20, 10, -20}, {20, 90, 20})));
    // The outline needs at least kOutlineAngles points and must enclose a positive area.
    ASSERT_GE(box.outline.size(), std::size_t(kOutlineAngles));
    EXPECT_GT(box.area, 0.0);
    double nearest = 1;
    // The white must match, to 1e-12, the chromaticity of one of the four top corners at L* 90.
    for (double a : {-20.0, 20.0})
        for (double b : {-20.0, 20.0}) {
            Chromaticity corner;
            ASSERT_TRUE(LabChromaticity({90, a, b}, corner));
            nearest = std::min(nearest, std::hypot(box.white.x - corner.x, box.white.y - corner.y));
        }
    EXPECT_LT(nearest, 1e-12); // one of the top corners
    // The chromaticity of every colour on the box's faces lies within the outline.
    const auto inside = [&](const Chromaticity& c) {
        // Ray-crossing test towards +x: each edge that straddles c.y and crosses the ray right of
        // c adds +1 going up and -1 going down. A nonzero sum means c is enclosed, whichever way
        // the outline runs.
        int winding = 0;
        for (std::size_t i = 0; i < box.outline.size(); ++i) {
            const Chromaticity& p = box.outline[i];
            const Chromaticity& q = box.outline[(i + 1) % box.outline.size()];
            if ((p.y > c.y) == (q.y > c.y))
                continue;
            if (p.x + (c.y - p.y) * (q.x - p.x) / (q.y - p.y) > c.x)
                winding += q.y > p.y ? 1 : -1;
        }
        return winding != 0;
    };
    // Colours on the four side faces of the box, every 4 of L* and every 2 of a* or b*, must each
    // map inside the outline.
    for (double L = 10; L <= 90; L += 4)
        for (double t = -20; t <= 20; t += 2)
            for (const Lab<double> lab : {Lab<double>{L, t, -20}, Lab<double>{L, t, 20}, Lab<double>{L, -20, t},
                                          Lab<double>{L, 20, t}}) {
                Chromaticity c;
                ASSERT_TRUE(LabChromaticity(lab, c));
                // Pulled a hair towards the white: a colour on the outline itself may fall either way.
                const Chromaticity pulled{c.x + (kD50Chromaticity.x - c.x) * 1e-4, c.y + (kD50Chromaticity.y - c.y) * 1e-4};
                EXPECT_TRUE(inside(pulled)) << lab.L << " " << lab.a << " " << lab.b;
            }
}

} // namespace

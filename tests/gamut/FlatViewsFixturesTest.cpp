// Sections, rings and chromaticity outlines of generated matrix/TRC profiles against the
// exact gamut of their colorant matrix and curves (tests/gamut/BoundaryReference.h). The
// solids are built from the fine boundary model, as the rows' solids are.
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lcms2.h>

#include "gamut/Chromaticity.h"
#include "gamut/DeviceBoundary.h"
#include "gamut/GamutRings.h"
#include "gamut/GamutSection.h"
#include "gamut/GamutSolid.h"
#include "profiles/ColorantPrimaries.h"
#include "profiles/ColourServices.h"
#include "profiles/ExactLabTransform.h"
#include "tests/gamut/BoundaryReference.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// The fixture directory macro is a string literal joined with "/" at compile time.
std::string Fixture(const std::string& name) { return std::string(QUILLON_FIXTURE_DIR "/") + name; }

// reference stays empty and solid stays default when loading or building fails; the tests reject
// that through Valid().
struct Built {
    std::optional<MatrixReference> reference;
    GamutSolid solid;
    std::array<double, 3> lo{}, hi{}; // (L*, a*, b*) extent of the model
};

Built Build(const std::string& name)
{
    Built b;
    b.reference = MatrixReference::Open(Fixture(name));
    ExactLabTransform exact;
    if (cmsHPROFILE profile = cmsOpenProfileFromFile(Fixture(name).c_str(), "r")) {
        ExactLabTransform::Create(profile, RenderingIntent::RelativeColorimetric, exact);
        cmsCloseProfile(profile);
    }
    BoundaryModel model;
    // A failed transform or a non-Ok build returns b without extent or solid.
    if (!exact.valid() ||
        BuildDeviceBoundary(exact, DefaultBoundaryOptions(exact.channels()), model) != BoundaryResult::Ok)
        return b;
    // The extent starts at the first vertex and widens over all of them.
    b.lo = b.hi = model.vertices.front();
    for (const auto& v : model.vertices)
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::min(b.lo[k], v[k]);
            b.hi[k] = std::max(b.hi[k], v[k]);
        }
    b.solid = GamutSolid(SurfaceOf(model));
    return b;
}

// Exact section area by membership at the middle of every cell of a fine grid on the plane.
double ExactLightnessArea(const Built& b, double L, double step)
{
    double count = 0;
    // The grid covers the model's a*, b* extent padded by one unit on each side, sampling cell
    // centres. Each hit adds step², e.g. 0.16 for step 0.4.
    for (double a = b.lo[1] - 1 + step / 2; a < b.hi[1] + 1; a += step)
        for (double bb = b.lo[2] - 1 + step / 2; bb < b.hi[2] + 1; bb += step)
            count += b.reference->Inside({L, a, bb});
    return count * step * step;
}

double ExactHueArea(const Built& b, double degrees, double step)
{
    // reach is the largest |a*| or |b*| plus one. The signed chroma c runs from -reach to reach,
    // so the plane covers hue h and its opposite h + 180°.
    const double h = degrees * std::numbers::pi / 180, reach = std::max({-b.lo[1], b.hi[1], -b.lo[2], b.hi[2]}) + 1;
    double count = 0;
    for (double c = -reach + step / 2; c < reach; c += step)
        for (double L = step / 2; L < 100; L += step)
            count += b.reference->Inside({L, c * std::cos(h), c * std::sin(h)});
    return count * step * step;
}

const char* const kFixtures[] = {"srgb_like.icc", "adobe_rgb.icc", "prophoto.icc", "rec2020.icc", "linear_srgb.icc"};

TEST(FlatViewsOnMatrixProfiles, SliceAreasWithinOnePercentOfTheExactGamut)
{
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const Built b = Build(name);
        // Tolerances: 1 % of the sampled area, and a single outline loop per lightness section.
        ASSERT_TRUE(b.reference && b.solid.Valid());
        const SectionIndex index(b.solid);
        for (double L : {15.0, 50.0, 85.0}) {
            const double exact = ExactLightnessArea(b, L, 0.4);
            const GamutSection s = index.Lightness(L);
            EXPECT_NEAR(s.area / exact, 1.0, 0.01) << "L* " << L << ": " << s.area << " exact " << exact;
            EXPECT_EQ(s.loops.size(), 1u) << "L* " << L;
        }
        for (double h : {30.0, 160.0, 275.0}) {
            const double exact = ExactHueArea(b, h, 0.4);
            const GamutSection s = index.Hue(h);
            EXPECT_NEAR(s.area / exact, 1.0, 0.01) << "hue " << h << ": " << s.area << " exact " << exact;
        }
    }
}

TEST(FlatViewsOnMatrixProfiles, RingVolumesWithinHalfAPercentOfTheExactVolume)
{
    for (const char* name : {"srgb_like.icc", "prophoto.icc", "rec2020.icc"}) {
        SCOPED_TRACE(name);
        const Built b = Build(name);
        ASSERT_TRUE(b.reference && b.solid.Valid());
        const GamutRings rings = ComputeRings(b.solid);
        ASSERT_FALSE(rings.Empty());
        // Exact equality: the last ring's total is the solid's own volume.
        EXPECT_EQ(rings.total.back(), b.solid.Volume()); // the Volume column's figure
        // Exact volume below each level: membership at the middle of 0.5 x 1 x 1 cells.
        constexpr double dL = 0.5, dab = 1.0;
        std::vector<double> below(kRingLevels, 0.0);
        for (double L = dL / 2; L < 100; L += dL) {
            double layer = 0;
            for (double a = b.lo[1] - 1 + dab / 2; a < b.hi[1] + 1; a += dab)
                for (double bb = b.lo[2] - 1 + dab / 2; bb < b.hi[2] + 1; bb += dab)
                    layer += b.reference->Inside({L, a, bb});
            for (int k = 0; k < kRingLevels; ++k)
                if (L < RingUpperLightness(k))
                    below[std::size_t(k)] += layer * dL * dab * dab;
        }
        const double total = b.reference->Volume(128);
        // The grid total must match the reference volume within 0.2 % before the rings are judged.
        EXPECT_NEAR(below.back() / total, 1.0, 0.002);
        for (int k = 0; k < kRingLevels; ++k)
            EXPECT_NEAR(rings.total[std::size_t(k)], below[std::size_t(k)], 0.005 * total)
                << "below L* " << RingUpperLightness(k);
    }
}

TEST(FlatViewsOnMatrixProfiles, ChromaticityOutlineIsThePrimariesTriangle)
{
    const ColourServices services;
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const Built b = Build(name);
        ASSERT_TRUE(b.solid.Valid());
        const ProfileHandle handle = services.OpenProfile(Fixture(name));
        ColorantPrimaries primaries;
        ASSERT_EQ(ReadColorantPrimaries(handle, primaries), PrimariesResult::Ok);
        Chromaticity p[3];
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(XyzChromaticity(primaries.xyz[std::size_t(c)], p[c]));
        // Half the absolute cross product of two edges gives the area of the primaries' xy
        // triangle.
        const double triangle = 0.5 * std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x));
        const ChromaticityOutline outline = ComputeChromaticityOutline(b.solid);
        // The outline must enclose the triangle's area within 0.3 % and pass within 0.003 of each
        // primary.
        EXPECT_NEAR(outline.area / triangle, 1.0, 0.003);
        // Each primary is a corner of the outline.
        for (const Chromaticity& corner : p) {
            double nearest = 1;
            for (const Chromaticity& q : outline.outline)
                nearest = std::min(nearest, std::hypot(q.x - corner.x, q.y - corner.y));
            EXPECT_LT(nearest, 0.003);
        }
        // The outline's white must sit at the D50 chromaticity.
        EXPECT_NEAR(outline.white.x, kD50Chromaticity.x, 1e-3);
        EXPECT_NEAR(outline.white.y, kD50Chromaticity.y, 1e-3);
    }
}

// A CMYK soup is a union of overlapping closed surfaces: its sections must be the union's,
// which the solid's own verdicts (the winding along a ray from the centre) sample.
TEST(FlatViewsOnInkProfiles, SectionsOfTheUnionMatchTheSolidsVerdicts)
{
    for (const char* name : {"cmyk_output.icc", "six_colour.icc"}) {
        SCOPED_TRACE(name);
        const Built b = Build(name);
        ASSERT_TRUE(b.solid.Valid());
        const SectionIndex index(b.solid);
        // A square a*, b* grid of ±reach, sampled at cell centres, is counted with the solid's own
        // Classify verdicts rather than the reference.
        const double reach = std::max({-b.lo[1], b.hi[1], -b.lo[2], b.hi[2]}) + 1;
        constexpr double step = 0.75;
        for (double L : {30.0, 55.0, 80.0}) {
            double count = 0;
            for (double a = -reach + step / 2; a < reach; a += step)
                for (double bb = -reach + step / 2; bb < reach; bb += step)
                    count += b.solid.Classify({L, a, bb}) == Verdict::Inside;
            const GamutSection s = index.Lightness(L);
            // The section area must match the Inside count within 1 %, and at most two loops are
            // allowed.
            EXPECT_NEAR(s.area / (count * step * step), 1.0, 0.01) << "L* " << L;
            // One outline, not the overlapping pieces' own.
            EXPECT_LE(s.loops.size(), 2u) << "L* " << L;
        }
        for (double h : {60.0, 240.0}) {
            const double t = h * std::numbers::pi / 180;
            double count = 0;
            for (double c = -reach + step / 2; c < reach; c += step)
                for (double L = step / 2; L < 100; L += step)
                    count += b.solid.Classify({L, c * std::cos(t), c * std::sin(t)}) == Verdict::Inside;
            // The same count is made on the hue plane, using signed chroma so both opposite hues
            // are sampled.
            EXPECT_NEAR(index.Hue(h).area / (count * step * step), 1.0, 0.01) << "hue " << h;
        }
    }
}

TEST(ColorantPrimaries, OnlyMatrixProfilesHaveThem)
{
    const ColourServices services;
    ColorantPrimaries primaries;
    // An empty handle gives NoProfile; CMYK and grey profiles give NotMatrix.
    EXPECT_EQ(ReadColorantPrimaries(ProfileHandle(), primaries), PrimariesResult::NoProfile);
    EXPECT_EQ(ReadColorantPrimaries(services.OpenProfile(Fixture("cmyk_output.icc")), primaries),
              PrimariesResult::NotMatrix);
    EXPECT_EQ(ReadColorantPrimaries(services.OpenProfile(Fixture("grey_monitor.icc")), primaries),
              PrimariesResult::NotMatrix);
    ASSERT_EQ(ReadColorantPrimaries(services.OpenProfile(Fixture("srgb_like.icc")), primaries), PrimariesResult::Ok);
    // The three add up to the D50 white (the PCS's colorants are chromatically adapted).
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(primaries.xyz[0][std::size_t(k)] + primaries.xyz[1][std::size_t(k)] + primaries.xyz[2][std::size_t(k)],
                    (k == 0 ? 0.9642 : k == 1 ? 1.0 : 0.8249), 2e-3);
}

} // namespace

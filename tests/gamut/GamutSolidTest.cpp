#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gamut/GamutFigures.h"
#include "gamut/GamutSolid.h"
#include "tests/gamut/SyntheticShapes.h"
#include "tests/gamut/WindingNumber.h"

using namespace quillon;
using quillon::synthetic::SphereShape;

namespace {

double SphereVolume(double r) { return 4.0 / 3.0 * std::numbers::pi * r * r * r; }

Lab<double> Along(const float (&p)[3], double scale)
{
    // (a*, L*, b*) point -> the colour at `scale` times its distance from the centre.
    return {50.0 + (p[1] - 50.0) * scale, p[0] * scale, p[2] * scale};
}

TEST(ShapeNet, ClosedAndConsistentlyWound)
{
    for (int n : {3, 16, 24, 32}) {
        ShapeNet net;
        ASSERT_TRUE(MakeShapeNet(SphereShape(n, 40.0), net));
        ASSERT_EQ(net.triangles.size(), std::size_t(2 * n * n));
        // Every edge is run once each way: the surface is closed and one winding throughout.
        std::map<std::pair<int, int>, int> edges;
        for (const auto& t : net.triangles)
            for (int k = 0; k < 3; ++k)
                ++edges[{t[k], t[(k + 1) % 3]}];
        for (const auto& [edge, uses] : edges) {
            EXPECT_EQ(uses, 1) << n << ": " << edge.first << "->" << edge.second;
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << n << ": " << edge.first << "->" << edge.second;
        }
    }
}

// A solid made from any closed surface: the net given as plain triangles is the same solid
// as the shape's, and a triangle of weight k counts as k coinciding ones.
TEST(GamutSolid, AnyClosedSurfaceAndWeightedTriangles)
{
    const GamutShape shape = SphereShape(24, 35.0, 6.0, -4.0);
    ShapeNet net;
    ASSERT_TRUE(MakeShapeNet(shape, net));
    const TriangleSurface plain{net.vertices, net.triangles, {}};
    TriangleSurface doubled = plain;
    doubled.triangles.insert(doubled.triangles.end(), plain.triangles.begin(), plain.triangles.end());
    TriangleSurface weighted = plain;
    weighted.weights.assign(plain.triangles.size(), 2);
    // Reversed throughout, the surface is taken as meant.
    TriangleSurface inward = plain;
    for (auto& t : inward.triangles)
        std::swap(t[0], t[1]);

    const GamutSolid fromShape(shape), fromPlain(plain), fromDoubled(doubled), fromWeighted(weighted),
        fromInward(inward);
    for (const GamutSolid* solid : {&fromPlain, &fromDoubled, &fromWeighted, &fromInward})
        ASSERT_TRUE(solid->Valid());
    EXPECT_EQ(fromPlain.Volume(), fromShape.Volume());
    EXPECT_EQ(fromPlain.RayVolume(), fromShape.RayVolume());
    // The same sums in another order: equal to rounding.
    EXPECT_DOUBLE_EQ(fromInward.Volume(), fromShape.Volume());
    EXPECT_DOUBLE_EQ(fromInward.RayVolume(), fromShape.RayVolume());
    EXPECT_DOUBLE_EQ(fromWeighted.Volume(), fromDoubled.Volume());
    EXPECT_DOUBLE_EQ(fromWeighted.Volume(), 2.0 * fromShape.Volume());
    EXPECT_EQ(fromWeighted.RayVolume(), fromShape.RayVolume()); // inside is inside, whatever the count
    EXPECT_EQ(IntersectionVolume(fromWeighted, fromShape), IntersectionVolume(fromShape, fromShape));
    const Lab<double> colours[] = {{50, 0, 0}, {46, 6, 0}, {50, 60, 0}, {90, 0, 0}, {20, -20, 25}, {80, 10, 10}};
    for (const Lab<double>& c : colours) {
        const InsideResult expected = fromShape.Test(c);
        for (const GamutSolid* solid : {&fromPlain, &fromDoubled, &fromWeighted, &fromInward}) {
            const InsideResult got = solid->Test(c);
            EXPECT_EQ(got.verdict, expected.verdict) << c.L << " " << c.a << " " << c.b;
            EXPECT_NEAR(got.distance, expected.distance, 1e-9) << c.L << " " << c.a << " " << c.b;
        }
    }

    // Surfaces that are no surface give an empty solid.
    TriangleSurface outOfRange = plain;
    outOfRange.triangles[5][1] = int(plain.vertices.size());
    TriangleSurface negative = plain;
    negative.triangles[0][0] = -1;
    TriangleSurface notFinite = plain;
    notFinite.vertices[7][2] = std::numeric_limits<double>::infinity();
    TriangleSurface shortWeights = plain;
    shortWeights.weights.assign(3, 1);
    TriangleSurface empty;
    for (const TriangleSurface* bad : {&outOfRange, &negative, &notFinite, &shortWeights, &empty})
        EXPECT_FALSE(GamutSolid(*bad).Valid());
}

TEST(ShapeNet, RefusesBadGridSizesAndNonFinitePoints)
{
    ShapeNet net;
    for (int n : {-1, 0, 1, 2, 33}) {
        GamutShape shape = SphereShape(8, 30.0);
        shape.gridSize = static_cast<std::int16_t>(n);
        EXPECT_FALSE(MakeShapeNet(shape, net)) << n;
        EXPECT_TRUE(net.triangles.empty());
    }
    GamutShape shape = SphereShape(8, 30.0);
    shape.points[3][4][1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(MakeShapeNet(shape, net));
    const GamutSolid solid(shape);
    EXPECT_FALSE(solid.Valid());
    EXPECT_EQ(solid.Volume(), 0.0);
    EXPECT_EQ(solid.Test({50, 0, 0}).verdict, Verdict::NoVerdict);
}

// The net is a polyhedron inscribed in the sphere, so it falls short of the sphere's volume:
// the net's discretisation error. Measured for radius 40: n = 16 3.48 %, n = 24 1.56 %,
// n = 32 0.88 %, shrinking as 1/n^2. The lower bound is the sphere of radius R cos(d) that
// the net surely holds, d being the widest half-diagonal of a bin.
TEST(GamutSolid, SphereVolumeWithinDiscretisationError)
{
    const double radius = 40.0;
    double shortfall[33] = {};
    for (int n : {16, 24, 32}) {
        const GamutSolid solid(SphereShape(n, radius));
        ASSERT_TRUE(solid.Valid());
        const double ratio = solid.Volume() / SphereVolume(radius);
        const double halfDiagonal = std::hypot(360.0 / n, 180.0 / n) / 2.0 * std::numbers::pi / 180.0;
        EXPECT_LT(ratio, 1.0) << n;
        EXPECT_GT(ratio, std::pow(std::cos(halfDiagonal), 3)) << n;
        shortfall[n] = 1.0 - ratio;
        // The ray integral of the intersections agrees to well within 0.1 %.
        EXPECT_NEAR(solid.RayVolume() / solid.Volume(), 1.0, 0.001) << n;
    }
    EXPECT_NEAR(shortfall[16] / shortfall[32], 4.0, 0.5);
    EXPECT_NEAR(shortfall[32], 0.0088, 0.0005);
}

TEST(GamutSolid, CoverageOfItselfAndOfLargerShapesIsWhole)
{
    const GamutSolid small(SphereShape(32, 30.0));
    const GamutSolid large(SphereShape(32, 40.0));
    const GamutSolid shifted(SphereShape(24, 45.0, 8.0, -5.0)); // holds the small one too
    EXPECT_EQ(CoveragePercent(small, small), 100.0);
    EXPECT_EQ(CoveragePercent(large, large), 100.0);
    EXPECT_EQ(CoveragePercent(small, large), 100.0);
    EXPECT_EQ(CoveragePercent(small, shifted), 100.0);
    // Same net in two sizes: the share is the cube of the radii.
    EXPECT_NEAR(CoveragePercent(large, small), 100.0 * 27.0 / 64.0, 0.01);
}

TEST(GamutSolid, IntersectionIsSymmetricAndMatchesTheLens)
{
    // Two spheres of radius 30 whose centres are 20 apart along a*.
    const GamutSolid left(SphereShape(32, 30.0, -10.0));
    const GamutSolid right(SphereShape(32, 30.0, 10.0));
    const double shared = IntersectionVolume(left, right);
    EXPECT_EQ(shared, IntersectionVolume(right, left));
    const double r = 30.0, d = 20.0;
    const double lens = std::numbers::pi * (4 * r + d) * (2 * r - d) * (2 * r - d) / 12.0;
    EXPECT_NEAR(CoveragePercent(left, right), 100.0 * lens / SphereVolume(r), 1.0);
    EXPECT_NEAR(CoveragePercent(right, left), CoveragePercent(left, right), 0.01);
}

TEST(GamutSolid, FiguresDoNotDependOnThreads)
{
    const GamutShape shapes[] = {SphereShape(32, 30.0, -10.0), SphereShape(24, 42.0, 5.0, 3.0),
                                 SphereShape(16, 25.0), SphereShape(32, 35.0, 0.0, -7.0)};
    const GamutShape* list[] = {&shapes[0], &shapes[1], &shapes[2], &shapes[3]};
    const std::vector<GamutSolid> one = MakeSolids(list, 1);
    const std::vector<GamutSolid> many = MakeSolids(list, 4);
    const GamutFigures a = ComputeFigures(one, 1);
    const GamutFigures b = ComputeFigures(many, 3);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.intersection, b.intersection);
    EXPECT_EQ(a.coverage, b.coverage);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.Coverage(i, i), 100.0);
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_EQ(a.Intersection(i, j), a.Intersection(j, i));
    }
}

TEST(GamutSolid, PointsJustInsideAndJustOutsideTheSphere)
{
    const double radius = 40.0;
    const GamutShape shape = SphereShape(32, radius);
    const GamutSolid solid(shape);
    // Net points and both poles sit exactly on the sphere: r -/+ 0.01 along their rays.
    // The poles' rays run through a corner shared by 32 triangles.
    std::vector<const float(*)[3]> corners = {&shape.topPole, &shape.bottomPole};
    for (int band : {0, 7, 15, 16, 31})
        for (int sector : {0, 5, 31})
            corners.push_back(&shape.points[band][sector]);
    for (const auto* corner : corners) {
        const Lab<double> in = Along(*corner, (radius - 0.01) / radius);
        const Lab<double> out = Along(*corner, (radius + 0.01) / radius);
        EXPECT_EQ(solid.Test(in).verdict, Verdict::Inside) << in.L << " " << in.a << " " << in.b;
        const InsideResult outside = solid.Test(out);
        EXPECT_EQ(outside.verdict, Verdict::Outside) << out.L << " " << out.a << " " << out.b;
        // A corner of a net inscribed in a sphere is the nearest point to anything beyond it.
        EXPECT_NEAR(outside.distance, 0.01, 1e-5);
        // On the net itself (a black point on its pole): inside, as for any colour the
        // gamut reaches, never "outside by 0.00".
        const Lab<double> on = Along(*corner, 1.0);
        EXPECT_EQ(solid.Test(on).verdict, Verdict::Inside) << on.L << " " << on.a << " " << on.b;
        EXPECT_EQ(solid.Classify(on), Verdict::Inside);
    }
    EXPECT_EQ(solid.Classify({50, 0, 0}), Verdict::Inside);
    EXPECT_EQ(solid.Classify({50 + radius + 0.01, 0, 0}), Verdict::Outside);
    EXPECT_EQ(solid.Classify({50 - radius - 0.01, 0, 0}), Verdict::Outside);
}

TEST(GamutSolid, NearestPointBesideAFaceAndBesideACorner)
{
    const GamutShape shape = SphereShape(32, 40.0);
    const GamutSolid solid(shape);
    ShapeNet net;
    ASSERT_TRUE(MakeShapeNet(shape, net));
    // Faces of the middle bands and a pole fan: 1.5 out along the face's normal is 1.5 away.
    for (std::size_t index : {std::size_t(31), std::size_t(700), std::size_t(1500), std::size_t(64)}) {
        const auto& t = net.triangles[index];
        double centroid[3] = {}, e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            centroid[k] = (net.vertices[t[0]][k] + net.vertices[t[1]][k] + net.vertices[t[2]][k]) / 3.0;
            e1[k] = net.vertices[t[1]][k] - net.vertices[t[0]][k];
            e2[k] = net.vertices[t[2]][k] - net.vertices[t[0]][k];
        }
        double normal[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        // Outwards: away from the centre (50, 0, 0).
        const double outward = normal[0] * centroid[0] + normal[1] * (centroid[1] - 50.0) + normal[2] * centroid[2];
        const double sign = outward > 0 ? 1.0 : -1.0;
        const auto at = [&](double step) {
            return Lab<double>{centroid[1] + sign * step * normal[1] / length, centroid[0] + sign * step * normal[0] / length,
                            centroid[2] + sign * step * normal[2] / length};
        };
        const InsideResult beside = solid.Test(at(1.5));
        EXPECT_EQ(beside.verdict, Verdict::Outside) << index;
        EXPECT_NEAR(beside.distance, 1.5, 1e-6) << index;
        EXPECT_NEAR(solid.DistanceToNet(at(-0.5)), 0.5, 1e-6) << index;
        EXPECT_EQ(solid.Test(at(-0.5)).verdict, Verdict::Inside) << index;
        EXPECT_EQ(solid.Test(at(-0.5)).distance, 0.0) << index;
    }
    // Beyond the top pole, a corner where 32 triangles meet.
    const InsideResult above = solid.Test({50.0 + 40.0 + 3.0, 0.0, 0.0});
    EXPECT_EQ(above.verdict, Verdict::Outside);
    EXPECT_NEAR(above.distance, 3.0, 1e-5);
}

// A lumpy sphere: each net point's distance from the centre drawn from a fixed sequence, so
// the triangles round each corner have every shape and the rays through corners meet their
// edges at every angle.
GamutShape LumpyShape(int n, unsigned seed)
{
    GamutShape shape = SphereShape(n, 30.0);
    std::uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u; // Numerical Recipes' LCG: any fixed sequence will do
        return double(state >> 8) / double(1u << 24);
    };
    for (int band = 0; band < n; ++band)
        for (int sector = 0; sector < n; ++sector) {
            float(&p)[3] = shape.points[band][sector];
            const double f = 0.6 + 0.8 * next();
            p[0] = float(p[0] * f);
            p[1] = float(50.0 + (p[1] - 50.0) * f);
            p[2] = float(p[2] * f);
        }
    return shape;
}

// On the ray through a corner the ray meets the edges of a fan of triangles at once; a
// verdict must agree with the winding number counted without rays. Scales 0.5 and 2 put the
// colour exactly on the ray (the perturbation decides), the others a rounding off it.
TEST(GamutSolid, VerdictsOnRaysThroughCornersAgreeWithTheWindingNumber)
{
    for (const auto& [n, seed] : {std::pair{32, 1u}, std::pair{24, 2u}, std::pair{16, 3u}, std::pair{3, 4u}}) {
        const GamutShape shape = LumpyShape(n, seed);
        const GamutSolid solid(shape);
        ShapeNet net;
        ASSERT_TRUE(MakeShapeNet(shape, net));
        int disagreements = 0;
        for (const auto& corner : net.vertices)
            for (double scale : {0.5, 2.0, 0.9, 1.1, 0.999, 1.001}) {
                const Lab<double> c{50.0 + (corner[1] - 50.0) * scale, corner[0] * scale, corner[2] * scale};
                if (solid.DistanceToNet(c) < 0.01)
                    continue;
                const double winding = synthetic::WindingNumber(net, c);
                ASSERT_NEAR(winding, std::round(winding), 0.01) << n;
                if ((solid.Classify(c) == Verdict::Inside) != (std::lround(winding) > 0)) {
                    ++disagreements;
                    ADD_FAILURE() << "n " << n << ": L " << c.L << " a " << c.a << " b " << c.b << " winding " << winding;
                }
            }
        EXPECT_EQ(disagreements, 0) << n;
    }
}

// Colours a hair from the centre take the centre's verdict: their direction is rounding
// noise (a length that underflows, an elevation of 0 / 0).
TEST(GamutSolid, ColoursWithinABillionthOfTheCentreAreTheCentre)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    const Lab<double> colours[] = {
        {50.0, 1e-300, 0.0}, {50.0, 0.0, -1e-300}, {50.0, tiny, tiny}, {50.0 + 1e-12, 0.0, 0.0},
        {50.0 - 1e-10, 1e-10, -1e-10}, {50.0, 7e-10, 0.0}, {50.0, -1e-200, 1e-200},
    };
    // A sphere about the centre, and one off it (the centre near its lower side).
    const struct {
        const char* title;
        GamutShape shape;
    } shapes[] = {{"around the centre", SphereShape(32, 40.0)}, {"shifted", SphereShape(24, 30.0, 25.0, 10.0)}};
    for (const auto& s : shapes) {
        const GamutSolid solid(s.shape);
        const InsideResult centre = solid.Test({50.0, 0.0, 0.0});
        ASSERT_EQ(centre.verdict, Verdict::Inside) << s.title;
        for (const Lab<double>& c : colours) {
            const InsideResult result = solid.Test(c);
            EXPECT_EQ(result.verdict, centre.verdict) << s.title << " " << c.L << " " << c.a << " " << c.b;
            EXPECT_EQ(result.distance, centre.distance) << s.title << " " << c.a;
            EXPECT_EQ(solid.Classify(c), centre.verdict) << s.title << " " << c.a;
            EXPECT_NEAR(solid.DistanceToNet(c), solid.DistanceToNet({50.0, 0.0, 0.0}), 1e-9) << s.title;
        }
    }
}

// Far colours: squared distances would overflow a double; the distance comes out finite
// and right to the last digits shown. Past +-1e300 (where a distance could exceed the
// largest double) no verdict is given.
TEST(GamutSolid, FarColoursHaveFiniteDistances)
{
    const double radius = 40.0;
    const GamutSolid solid(SphereShape(32, radius));
    const double big = std::numeric_limits<double>::max();
    const Lab<double> far[] = {
        {50.0, 1e160, 0.0}, {50.0, -1e200, 1e200}, {1e300, 0.0, 0.0}, {-1e300, 1e300, -1e300},
        {50.0, 3e153, -3e153}, {50.0, 0.0, 1e300}, {1e30, 1e-300, 1e-300}, {50.0, 1e6, 1e6},
    };
    for (const Lab<double>& c : far) {
        const InsideResult result = solid.Test(c);
        // The sphere's inscribed net lies within 0.1 % of its radius of the sphere.
        const double span = std::max({std::abs(c.L - 50.0), std::abs(c.a), std::abs(c.b)});
        const double reach = span * std::hypot((c.L - 50.0) / span, c.a / span, c.b / span);
        EXPECT_EQ(result.verdict, Verdict::Outside) << c.L << " " << c.a << " " << c.b;
        EXPECT_TRUE(std::isfinite(result.distance)) << c.L << " " << c.a;
        EXPECT_NEAR(result.distance / (reach - radius), 1.0, 1e-3) << c.L << " " << c.a;
        EXPECT_NEAR(solid.DistanceToNet(c) / (reach - radius), 1.0, 1e-3) << c.L << " " << c.a;
    }
    for (const Lab<double>& c : {Lab<double>{big, 0.0, 0.0}, Lab<double>{50.0, -1.1e300, 0.0}, Lab<double>{50.0, 0.0, -big}}) {
        EXPECT_EQ(solid.Test(c).verdict, Verdict::NoVerdict) << c.L << " " << c.a << " " << c.b;
        EXPECT_EQ(solid.Classify(c), Verdict::NoVerdict) << c.a;
        EXPECT_EQ(solid.DistanceToNet(c), -1.0) << c.a;
    }
}

TEST(GamutSolid, NonFiniteColoursGetNoVerdict)
{
    const GamutSolid solid(SphereShape(16, 30.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Lab<double> colours[] = {{nan, 0, 0}, {50, inf, 0}, {50, 0, -inf}, {50, 0, 0}, {50, 100, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(solid.Test(colours[i]).verdict, Verdict::NoVerdict) << i;
        EXPECT_EQ(solid.DistanceToNet(colours[i]), -1.0) << i;
    }
    const NamedCount count = solid.CountInside(colours);
    EXPECT_EQ(count.total, 5u);
    EXPECT_EQ(count.inside, 1u);
    EXPECT_EQ(count.noVerdict, 3u);
    EXPECT_EQ(solid.CountInside(std::span<const Lab<double>>()).total, 0u);
    // An empty solid answers without verdicts and takes no volume.
    const GamutSolid empty;
    EXPECT_EQ(empty.Test({50, 0, 0}).verdict, Verdict::NoVerdict);
    EXPECT_EQ(CoveragePercent(empty, solid), 0.0);
    EXPECT_EQ(IntersectionVolume(solid, empty), 0.0);
}

} // namespace

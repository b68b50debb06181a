/*
 * Exercises BuildShapeMesh, which turns a ViewSlot's GamutShape into a ShapeMesh. The mesh has one
 * triangle strip per sector, running from the top pole down through every band to the bottom pole,
 * and a closing line-loop footprint in the L* 0 plane. The tests check vertex order and winding,
 * colour and opacity, the footprint, sort key, normals, volume and centre. They also check that
 * refused arguments leave the output untouched, and how WireframeRuns picks meridians and rings
 * from the strips. LabToScene and ProjectionAspect are checked first.
 */
#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "tests/view3d/SyntheticShapes.h"
#include "view3d/DisplayColour.h"
#include "view3d/SceneGeometry.h"
#include "view3d/ShapeMesh.h"

using namespace quillon;
using testing_shapes::Prism;

namespace {

// Shape points are stored as a*, L*, b*, so they are reordered into LabToScene's L*, a*, b*
// arguments before comparing.
void ExpectAt(const MeshVertex& v, const float (&lab)[3])
{
    const ScenePoint p = LabToScene(lab[1], lab[0], lab[2]);
    EXPECT_FLOAT_EQ(v.x, p.x);
    EXPECT_FLOAT_EQ(v.y, p.y);
    EXPECT_FLOAT_EQ(v.z, p.z);
}

// Cross product u × v, used to get a triangle's normal from two of its edges.
std::array<float, 3> Cross(std::array<float, 3> u, std::array<float, 3> v)
{
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

} // namespace

TEST(LabToScene, PlacesLabInTheScene)
{
    // L* 100, a* 50, b* 25: x is 50 × 0.012, y is (100 − 50) × 0.012 and z is −25 × 0.012, so L*
    // 50 sits at y 0 and b* grows towards −z.
    const ScenePoint p = LabToScene(100, 50, 25);
    EXPECT_FLOAT_EQ(p.x, 0.6f);
    EXPECT_FLOAT_EQ(p.y, 0.6f);
    EXPECT_FLOAT_EQ(p.z, -0.3f);
    EXPECT_FLOAT_EQ(LabToScene(0, 0, 0).y, -0.6f);
}

TEST(ProjectionAspect, ZeroOrNegativeSizesGetASquareAspect)
{
    EXPECT_DOUBLE_EQ(ProjectionAspect(400, 300), 4.0 / 3.0);
    // A zero or negative side would make the ratio zero, infinite or negative, so 1 is used
    // instead.
    EXPECT_DOUBLE_EQ(ProjectionAspect(100, 0), 1.0);
    EXPECT_DOUBLE_EQ(ProjectionAspect(0, 100), 1.0);
    EXPECT_DOUBLE_EQ(ProjectionAspect(-5, -5), 1.0);
}

TEST(ShapeMesh, StripsRunFromTopPoleThroughEveryBandToBottomPole)
{
    // Three sectors and three bands, indexed points[band][sector].
    auto slot = Prism(3, 40, 20, 80);
    ShapeMesh mesh;
    ASSERT_TRUE(BuildShapeMesh(*slot, 0, mesh));
    ASSERT_EQ(mesh.runs.size(), 4u); // three strips and the footprint
    const GamutShape& s = slot->shape;
    for (int c = 0; c < 3; ++c) {
        const MeshRun& strip = mesh.runs[std::size_t(c)];
        SCOPED_TRACE(c);
        EXPECT_EQ(strip.kind, MeshPrimitive::TriangleStrip);
        // Three bands give 2 × 3 + 2 = 8 vertices: the top pole, two per band and the bottom pole.
        ASSERT_EQ(strip.vertices.size(), 8u); // 2n + 2
        const int next = (c + 1) % 3;
        // Each strip zigzags between sector c and the next one, wrapping from sector 2 back to 0,
        // so neighbouring strips share a column of points.
        ExpectAt(strip.vertices[0], s.topPole);
        ExpectAt(strip.vertices[1], s.points[2][c]);
        ExpectAt(strip.vertices[2], s.points[2][next]);
        ExpectAt(strip.vertices[3], s.points[1][c]);
        ExpectAt(strip.vertices[4], s.points[1][next]);
        ExpectAt(strip.vertices[5], s.points[0][c]); // band 0 pairs come last
        ExpectAt(strip.vertices[6], s.points[0][next]);
        ExpectAt(strip.vertices[7], s.bottomPole);
    }
    // The footprint closes on itself, so it is a loop rather than a strip.
    EXPECT_EQ(mesh.runs.back().kind, MeshPrimitive::LineLoop);
}

TEST(ShapeMesh, EveryTriangleFacesOutwards)
{
    // The view culls back faces with counter-clockwise fronts: an inward triangle
    // would hide the outer surface.
    auto slot = Prism(8, 40, 20, 80, 0.0f);
    ShapeMesh mesh;
    ASSERT_TRUE(BuildShapeMesh(*slot, 0, mesh));
    int checked = 0;
    for (const MeshRun& run : mesh.runs) {
        if (run.kind != MeshPrimitive::TriangleStrip)
            continue;
        // A strip of k vertices holds k − 2 triangles; eight sectors and eight bands give 18
        // vertices per strip and 8 × 16 = 128 triangles in all.
        for (std::size_t i = 0; i + 2 < run.vertices.size(); ++i) {
            // A strip flips the order of every second triangle.
            const MeshVertex& a = run.vertices[i % 2 ? i + 1 : i];
            const MeshVertex& b = run.vertices[i % 2 ? i : i + 1];
            const MeshVertex& c = run.vertices[i + 2];
            const auto n = Cross({b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (length < 1e-6f)
                continue; // degenerate at a pole
            // Outwards is measured from the scene origin, which lies inside this prism because L*
            // 50 maps to y 0; a positive dot product with the centroid means the front faces out.
            const float cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3, cz = (a.z + b.z + c.z) / 3;
            EXPECT_GT(n[0] * cx + n[1] * cy + n[2] * cz, 0.0f) << "strip triangle " << i;
            ++checked;
        }
    }
    // Degenerate pole triangles are skipped, so this guards against skipping most of the 128.
    EXPECT_GT(checked, 100);
}

TEST(ShapeMesh, ColourModes)
{
    struct Case {
        bool natural;
        std::int16_t opacity;
        int row;
        float alpha;
    };
    // Opacity is a percentage turned into alpha and clamped: 50 gives 0.5, 250 gives 1 and −3
    // gives 0. The row picks the colour from kRowColours.
    const Case cases[] = {{false, 50, 2, 0.5f}, {false, 0, 1, 0.0f}, {false, 100, 3, 1.0f},
                          {true, 75, 0, 0.75f}, {false, 250, 0, 1.0f}, {false, -3, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "natural " << c.natural << " opacity " << c.opacity);
        auto slot = Prism(4, 40, 20, 80);
        slot->naturalColours = c.natural;
        slot->opacity = c.opacity;
        ShapeMesh mesh;
        ASSERT_TRUE(BuildShapeMesh(*slot, c.row, mesh));
        const MeshColour& rowColour = kRowColours[c.row];
        // The last run is the footprint, checked separately below.
        for (std::size_t i = 0; i + 1 < mesh.runs.size(); ++i) {
            const MeshRun& strip = mesh.runs[i];
            EXPECT_EQ(strip.perVertexColour, c.natural);
            if (!c.natural) {
                EXPECT_FLOAT_EQ(strip.colour.red, rowColour.red);
                EXPECT_FLOAT_EQ(strip.colour.green, rowColour.green);
                EXPECT_FLOAT_EQ(strip.colour.blue, rowColour.blue);
                EXPECT_FLOAT_EQ(strip.colour.alpha, c.alpha);
                continue;
            }
            // Strip c's second vertex is band n - 1, sector c.
            const float* p = slot->shape.points[3][i];
            // Points hold a*, L*, b*, so they are passed to LabToDisplayColour as L*, a*, b*.
            const DisplayColour want = LabToDisplayColour(p[1], p[0], p[2]);
            EXPECT_FLOAT_EQ(strip.vertices[1].colour.red, float(want.red));
            EXPECT_FLOAT_EQ(strip.vertices[1].colour.green, float(want.green));
            EXPECT_FLOAT_EQ(strip.vertices[1].colour.blue, float(want.blue));
            // Natural colours vary per vertex, but every vertex still carries the slot's opacity
            // as alpha.
            for (const MeshVertex& v : strip.vertices)
                EXPECT_FLOAT_EQ(v.colour.alpha, c.alpha);
        }
        // The footprint ignores natural colours and always takes the row colour.
        const MeshRun& footprint = mesh.runs.back();
        EXPECT_FALSE(footprint.perVertexColour);
        EXPECT_FLOAT_EQ(footprint.colour.red, rowColour.red);
        EXPECT_FLOAT_EQ(footprint.colour.green, rowColour.green);
        EXPECT_FLOAT_EQ(footprint.colour.blue, rowColour.blue);
        EXPECT_FLOAT_EQ(footprint.colour.alpha, 1.0f); // opaque whatever the opacity
    }
}

TEST(ShapeMesh, FootprintTakesEachSectorsHighestChromaPoint)
{
    // Hue 0 puts sector 0 along +a* with b* 0, so raising its first coordinate raises its chroma.
    auto slot = Prism(4, 40, 20, 80, 0.0f);
    GamutShape& s = slot->shape;
    // Sector 0: band 0 has the most chroma.
    s.points[0][0][0] = 70;
    // Sector 1: bands 2 and 1 tie at chroma 50; the higher band is met first and stays.
    s.points[2][1][0] = 30, s.points[2][1][2] = 40;
    s.points[1][1][0] = 40, s.points[1][1][2] = 30;
    // Sector 2: every point on the L* axis: no footprint vertex.
    for (int r = 0; r < 4; ++r)
        s.points[r][2][0] = s.points[r][2][2] = 0;
    ShapeMesh mesh;
    ASSERT_TRUE(BuildShapeMesh(*slot, 1, mesh));
    const MeshRun& footprint = mesh.runs.back();
    // Four sectors, but sector 2 has no point off the axis, so only three vertices remain.
    ASSERT_EQ(footprint.vertices.size(), 3u);
    const float k = kLabToSceneScale;
    // Sector 3 is untouched: all its bands share chroma 40, so the top band, met first, is the one
    // kept.
    const float expected[3][2] = {{70, 0}, {30, 40}, {s.points[3][3][0], s.points[3][3][2]}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(footprint.vertices[std::size_t(i)].x, k * expected[i][0]);
        // The footprint lies in the L* 0 plane, scene y −0.6, with b* mapped to −z.
        EXPECT_FLOAT_EQ(footprint.vertices[std::size_t(i)].y, -0.6f);
        EXPECT_FLOAT_EQ(footprint.vertices[std::size_t(i)].z, -k * expected[i][1]);
    }
}

TEST(ShapeMesh, SortKeyIsTheLargestBOfTheStripPointsAndNeverBelowZero)
{
    struct Case {
        float bOffset;
        float poleB;
        float key;
    };
    // Prism of chroma 40 from hue 90: its largest b* is 40 + offset; poles do not count.
    const Case cases[] = {{0, 0, 40}, {10, 500, 50}, {-100, 0, 0}};
    for (const auto& c : cases) {
        auto slot = Prism(4, 40, 20, 80, 90.0f, c.bOffset);
        slot->shape.topPole[2] = c.poleB;
        ShapeMesh mesh;
        ASSERT_TRUE(BuildShapeMesh(*slot, 0, mesh));
        EXPECT_FLOAT_EQ(mesh.sortKey, c.key) << c.bOffset;
    }
}

TEST(ShapeMesh, RefusesRowsAndGridSizesOutOfRange)
{
    struct Case {
        std::int16_t gridSize;
        int row;
        bool ok;
    };
    // Rows 0 to 3 and grid sizes 0 to 32 are accepted; row 4, negative rows, size 33 and size −1
    // are refused.
    const Case cases[] = {{4, -1, false}, {4, 4, false}, {33, 0, false}, {-1, 0, false},
                          {0, 0, true},   {32, 3, true}, {1, 0, true}};
    for (const auto& c : cases) {
        auto slot = Prism(4, 40, 20, 80);
        slot->shape.gridSize = c.gridSize;
        ShapeMesh mesh;
        mesh.sortKey = -7; // shows whether out was touched
        EXPECT_EQ(BuildShapeMesh(*slot, c.row, mesh), c.ok) << c.gridSize << " row " << c.row;
        // A refused build leaves the output exactly as it was: the sentinel sort key stays and no
        // runs are added.
        if (!c.ok) {
            EXPECT_EQ(mesh.sortKey, -7);
            EXPECT_TRUE(mesh.runs.empty());
        } else {
            // One strip per grid step plus the footprint, so a grid size of 0 still yields one
            // run.
            EXPECT_EQ(mesh.runs.size(), std::size_t(c.gridSize) + 1);
        }
    }
}

TEST(ShapeMesh, NormalsAreUnitAndPointOutwards)
{
    struct Case {
        const char* name;
        std::unique_ptr<ViewSlot> slot;
        double least; // the smallest cosine to the direction from the middle
    };
    // A ball's normals must lie almost along the direction from the centre (cosine above 0.99),
    // while a prism's flat sides need only reach 0.3.
    Case cases[] = {{"ball", testing_shapes::Ball(32, 40), 0.99},
                    {"cube-like prism", Prism(4, 60, 20, 80), 0.3},
                    {"prism of 32 sectors", Prism(32, 60, 20, 80), 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeMesh mesh;
        ASSERT_TRUE(BuildShapeMesh(*c.slot, 0, mesh));
        for (std::size_t i = 0; i + 1 < mesh.runs.size(); ++i)
            for (const MeshVertex& v : mesh.runs[i].vertices) {
                EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0, 1e-5);
                // Directions are taken from the mesh's own centre, not the scene origin.
                const double dx = v.x - mesh.centreX, dy = v.y - mesh.centreY, dz = v.z - mesh.centreZ;
                const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
                ASSERT_GT(length, 0.0);
                EXPECT_GT((v.nx * dx + v.ny * dy + v.nz * dz) / length, c.least);
            }
        // The footprint has no surface to take a normal from.
        for (const MeshVertex& v : mesh.runs.back().vertices)
            EXPECT_EQ(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 0.0f);
    }
}

TEST(ShapeMesh, VolumeMiddleAndReach)
{
    // A ball of radius 40 round L* 50, and a prism: a square of half-diagonal 60 from L* 20 to 80.
    ShapeMesh ball, prism;
    ASSERT_TRUE(BuildShapeMesh(*testing_shapes::Ball(32, 40), 0, ball));
    ASSERT_TRUE(BuildShapeMesh(*Prism(4, 60, 20, 80, 45.0f, 10.0f), 0, prism));
    // Radius 40 in Lab is 0.48 scene units at 0.012 per unit.
    const double r = 0.012 * 40;
    // The sphere's volume is 4/3 · π · 0.48³ ≈ 0.463; the mesh must be within 2% of it and
    // strictly below.
    EXPECT_NEAR(ball.volume, 4.0 / 3.0 * M_PI * r * r * r, 0.02 * ball.volume); // the net lies inside the sphere
    EXPECT_LT(ball.volume, 4.0 / 3.0 * M_PI * r * r * r);
    EXPECT_NEAR(ball.centreY, 0.0f, 1e-6);
    EXPECT_NEAR(ball.chromaReach, 40.0f, 0.5f);
    // Half-diagonal 60 gives a side of 60√2 ≈ 84.85 in Lab, and the height is 80 − 20 = 60, so the
    // volume is side² × 0.012 × 60.
    const double side = 0.012 * 60 * std::sqrt(2.0);
    EXPECT_NEAR(prism.volume, side * side * 0.012 * 60, 1e-6);
    EXPECT_NEAR(prism.centreZ, -0.012f * 10, 1e-6); // moved by b* 10 towards -z
    // The hue-45 corners sit at a* and b* of 60 × √0.5 ≈ 42.43. With the b* offset of 10, the
    // expected reach is 52.43, not the 67.4 distance of that corner from the L* axis.
    EXPECT_NEAR(prism.chromaReach, 60 * std::sqrt(0.5) + 10, 1e-4);
}

TEST(ShapeMesh, StyleRowAndOpacityTravelWithTheMesh)
{
    struct Case {
        DisplayStyle style, expected;
        std::int16_t opacity;
        bool translucent;
    };
    // An out-of-range style value falls back to Flat. Anything under 100 per cent opacity, even 99
    // or 0, counts as translucent.
    const Case cases[] = {{DisplayStyle::Flat, DisplayStyle::Flat, 100, false},
                          {DisplayStyle::Shaded, DisplayStyle::Shaded, 99, true},
                          {DisplayStyle::Wireframe, DisplayStyle::Wireframe, 0, true},
                          {DisplayStyle(7), DisplayStyle::Flat, 100, false}};
    for (const Case& c : cases) {
        auto slot = Prism(4, 40, 20, 80);
        slot->style = c.style;
        slot->opacity = c.opacity;
        ShapeMesh mesh;
        ASSERT_TRUE(BuildShapeMesh(*slot, 2, mesh));
        EXPECT_EQ(mesh.style, c.expected);
        EXPECT_EQ(mesh.row, 2);
        EXPECT_EQ(mesh.Translucent(), c.translucent) << c.opacity;
    }
}

TEST(ShapeMesh, WireframeTakesMeridiansAndRingsFromTheStrips)
{
    struct Case {
        int n;
        std::size_t meridians, rings;
    };
    // With 3, 4, 16 or 31 sectors, every sector gets a meridian and every band a ring; at 32 only
    // every second one does, giving 16 of each.
    const Case cases[] = {{3, 3, 3}, {4, 4, 4}, {16, 16, 16}, {31, 31, 31}, {32, 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n);
        auto slot = Prism(c.n, 40, 20, 80);
        slot->naturalColours = true;
        ShapeMesh mesh;
        ASSERT_TRUE(BuildShapeMesh(*slot, 0, mesh));
        const std::vector<MeshRun> lines = WireframeRuns(mesh);
        ASSERT_EQ(lines.size(), c.meridians + c.rings);
        // Stride is 1 except for 32 sectors, where it is 2: meridian m follows sector m × stride.
        const int stride = c.n / int(c.meridians);
        for (std::size_t m = 0; m < c.meridians; ++m) {
            const MeshRun& meridian = lines[m];
            EXPECT_EQ(meridian.kind, MeshPrimitive::LineStrip);
            // Top pole, one vertex per band from n − 1 down to 0, then the bottom pole: n + 2 in
            // all.
            ASSERT_EQ(meridian.vertices.size(), std::size_t(c.n) + 2);
            ExpectAt(meridian.vertices.front(), slot->shape.topPole);
            ExpectAt(meridian.vertices.back(), slot->shape.bottomPole);
            for (int band = c.n - 1; band >= 0; --band)
                ExpectAt(meridian.vertices[std::size_t(c.n - band)], slot->shape.points[band][int(m) * stride]);
            EXPECT_TRUE(meridian.perVertexColour);
        }
        // Rings follow the meridians in the output; for 32 sectors ring i is band (15 − i) × 2, so
        // band 30 comes first and band 0 last.
        for (std::size_t i = 0; i < c.rings; ++i) {
            const MeshRun& ring = lines[c.meridians + i];
            EXPECT_EQ(ring.kind, MeshPrimitive::LineLoop);
            ASSERT_EQ(ring.vertices.size(), std::size_t(c.n));
            // Every stride-th band from the top, ending with band 0.
            const int band = int(c.rings - 1 - i) * stride;
            for (int s = 0; s < c.n; ++s)
                ExpectAt(ring.vertices[std::size_t(s)], slot->shape.points[band][s]);
        }
    }
    ShapeMesh empty;
    // A prism with no sectors still builds, but yields no lines.
    ASSERT_TRUE(BuildShapeMesh(*Prism(0, 40, 20, 80), 0, empty));
    EXPECT_TRUE(WireframeRuns(empty).empty());
}

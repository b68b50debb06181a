/*
 * Checks that BuildDeviceBoundary turns a device-to-Lab evaluator into a weighted triangle soup:
 * vertices, index triples, one small signed weight per triangle, and stats. Matrix/TRC fixtures
 * are compared with MatrixReference's exact gamut by volume, by distance from the surface in both
 * directions, and by winding number at interior and pushed-out colours. Ink profiles are checked
 * for membership, ink limits, thread-count determinism and the triangle cap. Synthetic affine and
 * NaN evaluators cover mirrored, rank-deficient and failing inputs. Helpers open profiles into
 * ExactLabTransform, draw seeded device samples and count edges whose signed weights do not
 * cancel.
 */
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lcms2.h>

#include "gamut/DeviceBoundary.h"
#include "profiles/ExactLabTransform.h"
#include "tests/gamut/BoundaryReference.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// The fixture directory macro is a string literal, so it concatenates with "/" at compile time.
std::string Fixture(const std::string& name) { return std::string(QUILLON_FIXTURE_DIR "/") + name; }

ExactLabTransform Exact(const std::string& path, RenderingIntent intent = RenderingIntent::RelativeColorimetric)
{
    ExactLabTransform transform;
    // If the file cannot be opened, a default-constructed transform is returned; callers detect
    // this only through valid().
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    if (profile) {
        // Create's return value is ignored, so a failed creation also shows up only through
        // valid(). The profile handle is closed right after Create, while the transform is used
        // later.
        ExactLabTransform::Create(profile, intent, transform);
        cmsCloseProfile(profile);
    }
    return transform;
}

BoundaryModel Build(const DeviceLabEvaluator& e, BoundaryOptions options)
{
    BoundaryModel model;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function; on failure
    // the test goes on with whatever the model holds.
    EXPECT_EQ(BuildDeviceBoundary(e, options, model), BoundaryResult::Ok);
    return model;
}

Vec3 Evaluate(const DeviceLabEvaluator& e, const std::vector<double>& device)
{
    std::array<double, 3> lab{};
    e.Evaluate(device, lab);
    return lab;
}

// Random device colours at least `margin` inside the cube and, with a limit, inside it.
std::vector<std::vector<double>> InteriorColours(int channels, int count, double inkLimit = 0, double margin = 0.03)
{
    // A fixed seed makes the samples the same on every run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(margin, 1 - margin);
    std::vector<std::vector<double>> out;
    for (int i = 0; i < count; ++i) {
        std::vector<double> d(channels);
        double sum = 0;
        // Each channel is drawn in [margin, 1 - margin] and summed as it is drawn.
        for (double& v : d)
            sum += v = unit(rng);
        // Heavy samples are scaled to sit margin below the limit. Example: with 4 channels, limit
        // 2.6 and margin 0.03, a sum of 3.2 exceeds 2.57, so each channel is multiplied by
        // 2.57/3.2 and the sum becomes 2.57. Scaling can take single channels below margin.
        if (inkLimit > 0 && sum > inkLimit - margin)
            for (double& v : d)
                v *= (inkLimit - margin) / sum;
        out.push_back(d);
    }
    return out;
}

// Corners with one or two channels full (primaries and secondaries), never black.
std::vector<std::vector<double>> PrimariesAndSecondaries(int channels)
{
    std::vector<std::vector<double>> out;
    // With four channels the last one stays zero, so only the first three inks form corners; other
    // channel counts use every channel.
    const int inks = channels == 4 ? 3 : channels;
    // Starting the mask at 1 skips the all-zero corner, and the popcount test keeps single and
    // paired channels. That gives 6 corners for three channels and 21 for six. __builtin_popcount
    // is a GCC/Clang builtin.
    for (std::uint32_t mask = 1; mask < (1u << inks); ++mask)
        if (__builtin_popcount(mask) <= 2) {
            std::vector<double> d(channels, 0.0);
            for (int c = 0; c < inks; ++c)
                d[c] = (mask >> c) & 1;
            out.push_back(d);
        }
    return out;
}

Vec3 BeyondInChroma(const Vec3& lab, double distance)
{
    const double chroma = std::hypot(lab[1], lab[2]);
    // a* and b* are scaled by the same factor, so L* and hue stay fixed while chroma grows by
    // exactly distance. Example: chroma 50 and distance 1 give factor 1.02 and chroma 51.
    return {lab[0], lab[1] * (1 + distance / chroma), lab[2] * (1 + distance / chroma)};
}

// Inside: a positive winding number, or on a sheet of the soup (no volume to wind round).
bool InsideOrOn(const BoundaryModel& model, const TriangleTree& tree, const Vec3& lab)
{
    // The 0.5 threshold absorbs rounding in the winding sum. The 0.05 distance accepts points
    // lying on zero-weight sheets.
    return WindingNumber(model, lab) > 0.5 || tree.Nearest(lab).distance <= 0.05;
}

// Sum over the triangles of weight times each directed edge: zero on every edge exactly
// when the weighted soup is a closed chain (no cracks, orientations that agree).
std::size_t OpenEdges(const BoundaryModel& model)
{
    // Each undirected edge is keyed by (smaller, larger) vertex index. Walking a→b adds the
    // triangle's weight, and walking b→a subtracts it.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t i = 0; i < model.triangles.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            std::uint32_t a = model.triangles[i][k], b = model.triangles[i][(k + 1) % 3];
            int w = model.weights[i];
            if (a > b)
                std::swap(a, b), w = -w;
            // Example: two weight-1 triangles sharing edge 3–7, one walking 3→7 and the other 7→3,
            // add +1 and -1, so the edge sums to zero.
            edges[{a, b}] += w;
        }
    std::size_t open = 0;
    for (const auto& [edge, sum] : edges)
        open += sum != 0;
    return open;
}

// Matrix/TRC fixtures, including linear-curve ones, that MatrixReference can also open.
const char* const kMatrixFixtures[] = {"linear_srgb.icc", "linear_prophoto.icc", "srgb_like.icc", "rec2020.icc",
                                       "adobe_rgb.icc",   "prophoto.icc",        "wide_gamut_rgb.icc"};

TEST(DeviceBoundary, MatrixProfilesMatchTheExactGamut)
{
    for (const char* name : kMatrixFixtures) {
        SCOPED_TRACE(name);
        const auto reference = MatrixReference::Open(Fixture(name));
        const ExactLabTransform exact = Exact(Fixture(name));
        // Both the reference and the transform must load before any geometry is compared.
        ASSERT_TRUE(reference && exact.valid());
        const BoundaryModel model = Build(exact, DefaultBoundaryOptions(3));
        ASSERT_FALSE(model.triangles.empty());
        EXPECT_EQ(OpenEdges(model), 0u);

        // The soup's enclosed volume must be within 0.1 % of the reference volume.
        EXPECT_NEAR(SoupVolume(model) / reference->Volume(128), 1.0, 0.001);
        // Every vertex must keep L* within 0–100.
        for (const Vec3& v : model.vertices) {
            ASSERT_GE(v[0], 0.0);
            ASSERT_LE(v[0], 100.0);
        }

        std::mt19937 rng(5);
        std::uniform_real_distribution<double> unit(0, 1);
        std::uniform_int_distribution<std::size_t> pick(0, model.triangles.size() - 1);
        double toSurface = 0, fromSurface = 0;
        // Surface-to-reference direction: u and v are uniform in the unit square and folded into
        // the triangle when u + v > 1. Example: (0.7, 0.6) becomes (0.3, 0.4). The point a +
        // u(b-a) + v(c-a) is then measured against the exact surface.
        for (int i = 0; i < 400; ++i) {
            const auto& t = model.triangles[pick(rng)];
            double u = unit(rng), v = unit(rng);
            if (u + v > 1)
                u = 1 - u, v = 1 - v;
            const Vec3 &a = model.vertices[t[0]], &b = model.vertices[t[1]], &c = model.vertices[t[2]];
            toSurface = std::max(toSurface, reference->Distance(Add(a, Add(Scale(Sub(b, a), u), Scale(Sub(c, a), v)))));
        }
        // Reference-to-surface direction: random points on the six faces of the RGB cube are
        // mapped to Lab and their nearest triangle is found. Bounding both maxima rules out both a
        // bulging soup and a missing region.
        const TriangleTree tree(Triangles(model));
        for (int i = 0; i < 2000; ++i) {
            const Vec3 q = reference->Lab(MatrixReference::FacePoint(int(rng() % 6), unit(rng), unit(rng)));
            fromSurface = std::max(fromSurface, tree.Nearest(q).distance);
        }
        EXPECT_LE(toSurface, 0.05);
        EXPECT_LE(fromSurface, 0.05);

        // Interior colours must wind exactly once for a closed matrix gamut.
        for (const auto& d : InteriorColours(3, 150))
            EXPECT_NEAR(WindingNumber(model, Evaluate(exact, d)), 1.0, 1e-6);
        // Corners pushed one unit outward in chroma are first confirmed outside by the reference,
        // then must wind zero.
        for (const auto& d : PrimariesAndSecondaries(3)) {
            const Vec3 beyond = BeyondInChroma(Evaluate(exact, d), 1.0);
            ASSERT_FALSE(reference->Inside(beyond));
            EXPECT_NEAR(WindingNumber(model, beyond), 0.0, 1e-6);
        }
    }
}

// ExactLabTransform must reproduce the reference's matrix-and-curves Lab within 1e-4 for 200
// random RGB values per fixture.
TEST(DeviceBoundary, ExactTransformIsTheMatrixAndCurves)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const char* name : kMatrixFixtures) {
        const auto reference = MatrixReference::Open(Fixture(name));
        const ExactLabTransform exact = Exact(Fixture(name));
        ASSERT_TRUE(reference && exact.valid()) << name;
        for (int i = 0; i < 200; ++i) {
            const Vec3 rgb = {unit(rng), unit(rng), unit(rng)};
            const Vec3 lab = Evaluate(exact, {rgb[0], rgb[1], rgb[2]});
            EXPECT_LT(Norm(Sub(lab, reference->Lab(rgb))), 1e-4) << name;
        }
    }
}

TEST(DeviceBoundary, CmykSoupHoldsItsColoursAndNoMore)
{
    const ExactLabTransform exact = Exact(Fixture("cmyk_output.icc"));
    ASSERT_TRUE(exact.valid());
    const BoundaryModel model = Build(exact, DefaultBoundaryOptions(4));
    // Fixed counts of patches and pieces for this four-channel fixture.
    EXPECT_EQ(model.stats.patches, 24u);
    EXPECT_EQ(model.stats.pieces, 8u);
    EXPECT_EQ(OpenEdges(model), 0u);
    const TriangleTree tree(Triangles(model));
    for (const auto& d : InteriorColours(4, 150))
        EXPECT_GE(WindingNumber(model, Evaluate(exact, d)), 0.5);
    for (const auto& d : PrimariesAndSecondaries(4)) {
        const Vec3 beyond = BeyondInChroma(Evaluate(exact, d), 1.0);
        EXPECT_LT(WindingNumber(model, beyond), 0.5);
        // Pushed-out colours must also lie off every sheet, not merely have zero winding.
        EXPECT_GT(tree.Nearest(beyond).distance, 0.5);
    }
}

TEST(DeviceBoundary, InkLimitKeepsHeavierColoursOut)
{
    const ExactLabTransform exact = Exact(Fixture("cmyk_output.icc"));
    ASSERT_TRUE(exact.valid());
    // 300 %: the creases run along the squares' diagonals; 260 % cuts them anywhere.
    for (const double limit : {3.0, 2.6}) {
        SCOPED_TRACE(limit);
        BoundaryOptions options = DefaultBoundaryOptions(4);
        // keepDevice makes the model carry four device values per vertex, which the loop below
        // checks against the limit.
        options.inkLimit = limit;
        options.keepDevice = true;
        const BoundaryModel limited = Build(exact, options);
        EXPECT_EQ(OpenEdges(limited), 0u);
        ASSERT_EQ(limited.device.size(), 4 * limited.vertices.size());
        // Every vertex's ink total may exceed the limit only by rounding (1e-12).
        for (std::size_t v = 0; v < limited.vertices.size(); ++v)
            ASSERT_LE(limited.device[4 * v] + limited.device[4 * v + 1] + limited.device[4 * v + 2] +
                          limited.device[4 * v + 3],
                      limit + 1e-12);

        const TriangleTree tree(Triangles(limited));
        // Full black totals 4, above both limits. It must be outside and more than one unit from
        // every triangle.
        const Vec3 fullBlack = Evaluate(exact, {1, 1, 1, 1});
        EXPECT_LT(WindingNumber(limited, fullBlack), 0.5);
        EXPECT_GT(tree.Nearest(fullBlack).distance, 1.0);
        // At the limit the darkest colour is reached again.
        EXPECT_TRUE(InsideOrOn(limited, tree, Evaluate(exact, std::vector<double>(4, limit / 4))));
        // Samples are scaled below the limit and must be inside or on a sheet.
        for (const auto& d : InteriorColours(4, 150, limit))
            EXPECT_TRUE(InsideOrOn(limited, tree, Evaluate(exact, d)))
                << d[0] << " " << d[1] << " " << d[2] << " " << d[3];
    }
    // Without a limit, a heavy colour totalling 3.92 is inside, which shows the limit is what
    // excluded black above.
    const BoundaryModel unlimited = Build(exact, DefaultBoundaryOptions(4));
    EXPECT_GE(WindingNumber(unlimited, Evaluate(exact, {0.98, 0.98, 0.98, 0.98})), 0.5);
}

TEST(DeviceBoundary, SixColoursHoldTheirColours)
{
    const ExactLabTransform exact = Exact(QUILLON_FIXTURE_DIR "/six_colour.icc");
    ASSERT_TRUE(exact.valid());
    const BoundaryModel model = Build(exact, DefaultBoundaryOptions(6));
    // Fixed patch and piece counts for the six-channel fixture; membership is checked with
    // InsideOrOn, so sheets count.
    EXPECT_EQ(model.stats.patches, 240u);
    EXPECT_EQ(model.stats.pieces, 160u);
    EXPECT_EQ(OpenEdges(model), 0u);
    const TriangleTree tree(Triangles(model));
    for (const auto& d : InteriorColours(6, 100))
        EXPECT_TRUE(InsideOrOn(model, tree, Evaluate(exact, d)));
}

TEST(DeviceBoundary, AnyThreadCountGivesTheSameSoup)
{
    // Covers one three-channel and one four-channel profile; channels() picks the default options
    // for each.
    for (const char* name : {"srgb_like.icc", "cmyk_output.icc"}) {
        const ExactLabTransform exact = Exact(Fixture(name));
        ASSERT_TRUE(exact.valid()) << name;
        BoundaryOptions options = DefaultBoundaryOptions(exact.channels());
        options.threads = 1;
        const BoundaryModel one = Build(exact, options);
        // Vertices, triangles, weights and the evaluation count must match the single-threaded
        // build exactly, not just approximately.
        for (unsigned threads : {2u, 3u, 8u}) {
            options.threads = threads;
            const BoundaryModel many = Build(exact, options);
            EXPECT_EQ(many.vertices, one.vertices) << name << " on " << threads;
            EXPECT_EQ(many.triangles, one.triangles) << name << " on " << threads;
            EXPECT_EQ(many.weights, one.weights) << name << " on " << threads;
            EXPECT_EQ(many.stats.evaluations, one.stats.evaluations);
        }
    }
}

TEST(DeviceBoundary, CapStopsTheRefinementAndStaysClosed)
{
    const ExactLabTransform exact = Exact(Fixture("linear_prophoto.icc"));
    ASSERT_TRUE(exact.valid());
    BoundaryOptions options = DefaultBoundaryOptions(3);
    // The triangle count may pass the cap by fewer than 100 triangles, but the soup must still
    // close.
    options.maxTriangles = 6000;
    const BoundaryModel capped = Build(exact, options);
    EXPECT_TRUE(capped.stats.capped);
    EXPECT_GE(capped.triangles.size(), 6000u);
    EXPECT_LT(capped.triangles.size(), 6100u);
    EXPECT_EQ(OpenEdges(capped), 0u);
    // With default options the same profile finishes uncapped.
    EXPECT_FALSE(Build(exact, DefaultBoundaryOptions(3)).stats.capped);
}

// Device values mapped by a fixed matrix (plus an offset): every face is flat, so the
// uniform start is already exact.
class AffineEvaluator final : public DeviceLabEvaluator {
public:
    // Lab is (20, 0, 0) plus the sum of column[c] times device channel c. Colours are packed one
    // after another, and only as many as both spans hold are written. Example: columns {30,0,0},
    // {0,0,50}, {0,40,0} at (0.5, 0.5, 0.5) give (35, 20, 25).
    explicit AffineEvaluator(std::vector<std::array<double, 3>> columns) : m_columns(std::move(columns)) {}
    int channels() const override { return int(m_columns.size()); }
    void Evaluate(std::span<const double> device, std::span<double> lab) const override
    {
        const std::size_t n = m_columns.size();
        for (std::size_t i = 0; i < device.size() / n && i < lab.size() / 3; ++i)
            for (int k = 0; k < 3; ++k) {
                lab[3 * i + k] = k == 0 ? 20.0 : 0.0;
                for (std::size_t c = 0; c < n; ++c)
                    lab[3 * i + k] += m_columns[c][k] * device[n * i + c];
            }
    }

private:
    std::vector<std::array<double, 3>> m_columns;
};

TEST(DeviceBoundary, MirroredMapIsTurnedOutward)
{
    // Determinant -30 * 40 * 50: the device's outward faces come out inward.
    const AffineEvaluator mirrored({{30, 0, 0}, {0, 0, 50}, {0, 40, 0}});
    // The volume comes out positive (60000), so the inverted faces were turned outward. Zero
    // passes means no refinement was needed.
    const BoundaryModel model = Build(mirrored, DefaultBoundaryOptions(3));
    EXPECT_NEAR(SoupVolume(model), 30.0 * 40 * 50, 1e-6);
    EXPECT_NEAR(WindingNumber(model, Evaluate(mirrored, {0.5, 0.5, 0.5})), 1.0, 1e-9);
    EXPECT_EQ(model.stats.passes, 0);
}

TEST(DeviceBoundary, FourChannelLinearMapCoversItsZonotope)
{
    const AffineEvaluator linear({{40, 0, 0}, {0, 40, 0}, {0, 0, 40}, {-20, 25, 25}});
    const BoundaryModel model = Build(linear, DefaultBoundaryOptions(4));
    EXPECT_EQ(OpenEdges(model), 0u);
    // The interior of the four-column zonotope must be wound at least once.
    for (const auto& d : InteriorColours(4, 100))
        EXPECT_GE(WindingNumber(model, Evaluate(linear, d)), 0.999);
    // A device value beyond the cube in the first channel is expected to wind zero.
    EXPECT_NEAR(WindingNumber(model, Evaluate(linear, {1.2, 0.5, 0.5, 0})), 0.0, 1e-9);
}

TEST(DeviceBoundary, FlatMapLeavesSheetsOfWeightZero)
{
    // Blue does nothing: the cube's image is a parallelogram.
    const AffineEvaluator flat({{30, 0, 0}, {0, 40, 0}, {0, 0, 0}});
    const BoundaryModel model = Build(flat, DefaultBoundaryOptions(3));
    // The one rank-deficient piece is skipped from the weighted volume, but its triangles stay as
    // zero-weight sheets that still touch the image.
    EXPECT_EQ(model.stats.piecesSkipped, 1u);
    ASSERT_FALSE(model.triangles.empty());
    for (const std::int8_t w : model.weights)
        EXPECT_EQ(w, 0);
    const TriangleTree tree(Triangles(model));
    EXPECT_LT(tree.Nearest(Evaluate(flat, {0.3, 0.6, 0.5})).distance, 1e-9);
}

class NanEvaluator final : public DeviceLabEvaluator {
public:
    explicit NanEvaluator(int channels) : m_channels(channels) {}
    int channels() const override { return m_channels; }
    void Evaluate(std::span<const double> device, std::span<double> lab) const override
    {
        for (std::size_t i = 0; i < device.size() / m_channels && i < lab.size() / 3; ++i) {
            // L* is NaN whenever the first channel exceeds 0.7, otherwise 50. a* and b* are 100
            // times the second and third channels.
            lab[3 * i] = device[m_channels * i] > 0.7 ? NAN : 50.0;
            lab[3 * i + 1] = 100 * device[m_channels * i + 1];
            lab[3 * i + 2] = 100 * device[m_channels * i + 2];
        }
    }

private:
    int m_channels;
};

TEST(DeviceBoundary, FailuresLeaveTheModelEmpty)
{
    // Each option set breaks one rule: maxDepth 41, tolerance 0 or NaN, minDepth 1, minDepth above
    // maxDepth, or an ink limit of 1.5 or -1.
    BoundaryOptions tooDeep, noTolerance, nanTolerance, shallow, inverted, lowInk, negativeInk;
    tooDeep.maxDepth = 41;
    noTolerance.tolerance = 0;
    nanTolerance.tolerance = NAN;
    shallow.minDepth = 1;
    inverted.minDepth = 10, inverted.maxDepth = 9;
    lowInk.inkLimit = 1.5;
    negativeInk.inkLimit = -1;
    const NanEvaluator three(3), five(5), two(2);
    const struct {
        const DeviceLabEvaluator& evaluator;
        BoundaryOptions options;
        BoundaryResult expected;
    } cases[] = {
        {five, BoundaryOptions{}, BoundaryResult::BadChannels},
        {two, BoundaryOptions{}, BoundaryResult::BadChannels},
        {three, tooDeep, BoundaryResult::BadOptions},
        {three, noTolerance, BoundaryResult::BadOptions},
        {three, nanTolerance, BoundaryResult::BadOptions},
        {three, shallow, BoundaryResult::BadOptions},
        {three, inverted, BoundaryResult::BadOptions},
        {three, lowInk, BoundaryResult::BadOptions},
        {three, negativeInk, BoundaryResult::BadOptions},
        {three, BoundaryOptions{}, BoundaryResult::NonFiniteColour},
    };
    for (const auto& c : cases) {
        BoundaryModel model;
        // A dummy vertex is added first, so the check below proves that failure clears the model
        // rather than merely leaving it untouched.
        model.vertices.push_back({1, 2, 3});
        EXPECT_EQ(BuildDeviceBoundary(c.evaluator, c.options, model), c.expected);
        EXPECT_TRUE(model.vertices.empty() && model.triangles.empty() && model.weights.empty());
    }
    // An invalid transform is an evaluator of no channels.
    BoundaryModel model;
    EXPECT_EQ(BuildDeviceBoundary(ExactLabTransform(), BoundaryOptions{}, model), BoundaryResult::BadChannels);
}

} // namespace

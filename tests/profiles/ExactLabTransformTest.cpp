/*
 * Checks ExactLabTransform, which turns device values given as doubles in 0..1 into Lab for one
 * profile and rendering intent. Small helpers open a profile file through LittleCMS into a
 * ProfileHandle, build a transform with Create and read one colour back as a three-element Lab
 * array. The tests check four things: refusals come back as typed results and leave the transform
 * empty with no handle left open; results agree with the 16-bit ColourTransform to GLP.icc for
 * three, four and six channels; each intent gives its own colours; and batch and multi-threaded
 * evaluation give bit-identical results.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <lcms2.h>

#include "profiles/ColourTransform.h"
#include "profiles/ExactLabTransform.h"
#include "profiles/Lab.h"
#include "profiles/ProfileHandle.h"
#include "tests/profiles/Fixtures.h"

using namespace quillon;
using quillon::testing::Fixture;

namespace {

// cmsOpenProfileFromFile returns null when the file cannot be opened, and whatever it returns is
// handed to ProfileHandle::Adopt to own and close.
ProfileHandle Open(const std::string& path) { return ProfileHandle::Adopt(cmsOpenProfileFromFile(path.c_str(), "r")); }

// A failed Create is recorded as a non-fatal expectation tagged with the path, and the transform
// is returned anyway, so callers that need it check valid(). The profile handle closes when Make
// returns, so every test here uses transforms whose profile is already closed.
ExactLabTransform Make(const std::string& path, RenderingIntent intent = RenderingIntent::RelativeColorimetric)
{
    const ProfileHandle profile = Open(path);
    ExactLabTransform transform;
    EXPECT_EQ(ExactLabTransform::Create(profile.get(), intent, transform), ExactTransformResult::Ok) << path;
    return transform;
}

// Evaluates a single colour; the array starts at zero, so any value Evaluate writes, NaN included,
// is what the caller sees.
std::array<double, 3> LabOf(const ExactLabTransform& t, const std::vector<double>& device)
{
    std::array<double, 3> lab{};
    t.Evaluate(device, lab);
    return lab;
}

// Euclidean distance in Lab (the 1976 colour difference), using the three-argument std::hypot.
double Distance(const std::array<double, 3>& x, const std::array<double, 3>& y)
{
    return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

} // namespace

TEST(ExactLabTransform, RefusalsAreTyped)
{
    // Snapshot of open handles; comparing it at the end shows that no refusal path leaks a profile
    // or transform.
    const long before = ExactLabTransform::OpenCount();
    const struct {
        std::string path;
        ExactTransformResult expected;
    } cases[] = {
        {"", ExactTransformResult::NoProfile},
        {Fixture("grey_monitor.icc"), ExactTransformResult::UnsupportedColourSpace},
        {Fixture("lab_abstract.icc"), ExactTransformResult::UnsupportedColourSpace},
        {Fixture("device_link.icc"), ExactTransformResult::Refused},
        {Fixture("named_rgb_n3.icc"), ExactTransformResult::Refused},
    };
    for (const auto& c : cases) {
        // The empty path gives a default, null ProfileHandle, which is the NoProfile case.
        const ProfileHandle profile = c.path.empty() ? ProfileHandle() : Open(c.path);
        // Each case starts from a working transform, so the checks below show that a refused
        // Create clears the old state rather than keeping it.
        ExactLabTransform transform = Make(Fixture("srgb_like.icc"));
        EXPECT_EQ(ExactLabTransform::Create(profile.get(), RenderingIntent::RelativeColorimetric, transform), c.expected)
            << c.path;
        EXPECT_FALSE(transform.valid()) << c.path;
        EXPECT_EQ(transform.channels(), 0);
        // Evaluating an empty transform yields NaN in all three components, not zeros or stale
        // values.
        const auto lab = LabOf(transform, {0.5, 0.5, 0.5});
        EXPECT_TRUE(std::isnan(lab[0]) && std::isnan(lab[1]) && std::isnan(lab[2]));
    }
    const ProfileHandle srgb = Open(Fixture("srgb_like.icc"));
    ExactLabTransform transform;
    // 7 is not one of the named intents, so Create reports BadIntent instead of passing it on.
    EXPECT_EQ(ExactLabTransform::Create(srgb.get(), static_cast<RenderingIntent>(7), transform),
              ExactTransformResult::BadIntent);
    EXPECT_EQ(ExactLabTransform::OpenCount(), before);
}

// The 16-bit transform of the same profiles, to GLP.icc, is a different road to the same
// colours (within its CLUT's error): the device scaling of each channel count must agree.
TEST(ExactLabTransform, AgreesWithTheSixteenBitTransform)
{
    const ProfileHandle glp = Open(QUILLON_RUN_DIR "/GLP.icc");
    ASSERT_TRUE(glp.get());
    // Fixed seed, so every run draws the same hundred colours per profile.
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> word(0, 65535);
    for (const char* name : {"srgb_like.icc", "cmyk_intents.icc", "six_printer.icc"}) {
        const ProfileHandle device = Open(Fixture(name));
        const ColourTransform sixteen = CreateMultiProfileTransform(device.get(), glp.get());
        const ExactLabTransform exact = Make(Fixture(name));
        ASSERT_TRUE(sixteen.valid() && exact.valid()) << name;
        const int n = exact.channels();
        // The input type of the 16-bit transform decides how samples are drawn, so both transforms
        // see exactly the same quantised value.
        const DeviceColourType type = sixteen.inputType();
        for (int i = 0; i < 100; ++i) {
            std::vector<double> values(n);
            std::uint16_t words[6] = {};
            std::uint8_t bytes[6] = {};
            for (int c = 0; c < n; ++c) {
                if (type == DeviceColourType::SixChannel8) {
                    // Six-channel input is 8-bit, so the top byte of a random word is used: word
                    // 0xABCD gives byte 171 and the exact transform gets 171/255.
                    bytes[c] = static_cast<std::uint8_t>(word(rng) >> 8);
                    values[c] = bytes[c] / 255.0;
                } else {
                    words[c] = static_cast<std::uint16_t>(word(rng));
                    values[c] = words[c] / 65535.0;
                }
            }
            std::uint16_t out[3];
            ASSERT_TRUE(sixteen.Translate(type == DeviceColourType::SixChannel8 ? static_cast<const void*>(bytes)
                                                                                : static_cast<const void*>(words),
                                          1, type, out));
            // The output words are decoded with the same labwords functions used elsewhere, so the
            // comparison is in Lab units.
            const std::array<double, 3> fromWords = {labwords::TransformLightness(out[0]),
                                                     labwords::TransformOpponent(out[1]),
                                                     labwords::TransformOpponent(out[2])};
            // 1.5 allows for the 16-bit path's table interpolation; a wrong device scaling for a
            // channel count would show as a much larger difference.
            EXPECT_LT(Distance(LabOf(exact, values), fromWords), 1.5) << name;
        }
    }
}

TEST(ExactLabTransform, EachIntentReadsItsOwnTable)
{
    // For a CMYK profile, all zeros is unprinted paper and all ones is full ink.
    const std::vector<double> paper = {0, 0, 0, 0}, black = {1, 1, 1, 1};
    const ExactLabTransform relative = Make(Fixture("cmyk_intents.icc"));
    const ExactLabTransform perceptual = Make(Fixture("cmyk_intents.icc"), RenderingIntent::Perceptual);
    const ExactLabTransform saturation = Make(Fixture("cmyk_intents.icc"), RenderingIntent::Saturation);
    const ExactLabTransform absolute = Make(Fixture("cmyk_intents.icc"), RenderingIntent::AbsoluteColorimetric);
    EXPECT_EQ(perceptual.intent(), RenderingIntent::Perceptual);

    // Relative colorimetric maps the paper to white: L* 100 and near-zero chroma.
    EXPECT_NEAR(LabOf(relative, paper)[0], 100.0, 0.01);
    EXPECT_NEAR(std::hypot(LabOf(relative, paper)[1], LabOf(relative, paper)[2]), 0.0, 0.01);
    // Absolute: the paper's own colour (L* 94, a* 0.5, b* -2.5 in the fixture).
    const auto white = LabOf(absolute, paper);
    EXPECT_NEAR(white[0], 94.0, 0.05);
    EXPECT_NEAR(white[1], 0.5, 0.1);
    EXPECT_NEAR(white[2], -2.5, 0.1);
    // Perceptual lifts black; without a saturation table LittleCMS takes the perceptual one.
    EXPECT_GT(LabOf(perceptual, black)[0] - LabOf(relative, black)[0], 5.0);
    // Exact equality: the saturation transform must read the very same table as the perceptual
    // one.
    EXPECT_EQ(LabOf(saturation, black), LabOf(perceptual, black));
}

TEST(ExactLabTransform, BatchesAndThreadsChangeNoBit)
{
    const ExactLabTransform exact = Make(Fixture("cmyk_intents.icc"));
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0, 1);
    const std::size_t count = 1500; // more than one internal chunk
    std::vector<double> device(4 * count);
    for (double& d : device)
        d = unit(rng);
    std::vector<double> batch(3 * count);
    exact.Evaluate(device, batch);
    // A stride of 97 samples about sixteen colours spread across the chunks of the batch.
    for (std::size_t i = 0; i < count; i += 97) {
        const auto one = LabOf(exact, {device[4 * i], device[4 * i + 1], device[4 * i + 2], device[4 * i + 3]});
        // Exact comparison, not a tolerance: the single-colour path and the batch path must give
        // the same bits.
        EXPECT_EQ(one[0], batch[3 * i]);
        EXPECT_EQ(one[1], batch[3 * i + 1]);
        EXPECT_EQ(one[2], batch[3 * i + 2]);
    }
    std::vector<std::vector<double>> results(4, std::vector<double>(3 * count));
    std::vector<std::thread> threads;
    // Four threads share the one const transform and the same input, each writing only its own
    // result vector.
    for (auto& result : results)
        threads.emplace_back([&] { exact.Evaluate(device, result); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, batch);
}

// libFuzzer entry point: load a profile from memory, make its transform to Lab, sample its
// device space on a coarse plan (five levels a channel), bin, repair. The repaired shape must
// be finite where its samples are and stay within the samples' box; nothing may stay open.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <lcms2.h>

#include "gamut/GamutBuilder.h"
#include "gamut/GamutGrid.h"
#include "gamut/Sampling.h"
#include "profiles/ColourServices.h"
#include "profiles/ColourTransform.h"

namespace {

using namespace quillon;

// The levels are in the units LevelToByte and LevelToWord take; kLevelCount must equal the array's
// length because CoarseSamples indexes it by a remainder.
constexpr int kLevels[] = {0, 25, 50, 75, 100};
constexpr int kLevelCount = 5;

// Tries GLP.icc in QUILLON_RUN_DIR first and falls back to LittleCMS's built-in Lab v4 profile;
// the function-local static opens it on the first call only and keeps it for the whole run.
const ProfileHandle& LabProfile()
{
    static const ProfileHandle lab = [] {
        ProfileHandle glp = ProfileHandle::Adopt(cmsOpenProfileFromFile(QUILLON_RUN_DIR "/GLP.icc", "r"));
        return glp ? std::move(glp) : ProfileHandle::Adopt(cmsCreateLab4Profile(nullptr));
    }();
    return lab;
}

// Every combination of the coarse levels, packed as the transform takes them.
std::vector<std::uint8_t> CoarseSamples(const SamplingPlan& plan, std::size_t& count)
{
    // count becomes kLevelCount to the power of the channel count, e.g. 125 samples for three
    // channels and 625 for four; the caller sizes the Lab output from it.
    count = 1;
    for (int c = 0; c < plan.channels; ++c)
        count *= kLevelCount;
    std::vector<std::uint8_t> device(count * plan.bytesPerColour);
    for (std::size_t i = 0; i < count; ++i) {
        // Sample i is read as a base-5 number whose last digit picks the last channel's level:
        // with three channels, i = 7 gives channel 2 level 50 (digit 2), channel 1 level 25 and
        // channel 0 level 0.
        std::size_t rest = i;
        for (int c = plan.channels - 1; c >= 0; --c) {
            const int level = kLevels[rest % kLevelCount];
            rest /= kLevelCount;
            std::uint8_t* at = device.data() + i * plan.bytesPerColour;
            if (plan.eightBit) {
                at[c] = LevelToByte(level);
            } else {
                const std::uint16_t word = LevelToWord(level);
                // Sixteen-bit samples take two bytes per channel, copied in host byte order.
                std::memcpy(at + 2 * c, &word, 2);
            }
        }
    }
    return device;
}

bool Inside(float value, float low, float high)
{
    // A thousandth beyond the grid's own box tolerance around each limit.
    const float t = GamutGrid::kBoxTolerance + 1e-3f;
    return value >= low - t && value <= high + t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Calling it before the counts are read puts its handle, opened on the first input, into the
    // baseline instead of counting it as a leak.
    const ProfileHandle& lab = LabProfile(); // opened once and kept
    // These counts must come back unchanged once the block below has closed every profile and
    // transform it opened.
    const long profiles = ProfileHandle::OpenCount();
    const long transforms = ColourTransform::OpenCount();
    {
        ProfileHandle device = OpenProfileFromMemory(data, size);
        std::uint8_t header[ColourServices::kHeaderSize] = {};
        SamplingPlan plan;
        if (device && device.get() && GetColorProfileHeader(device, header)) {
            std::uint32_t space = 0;
            // Bytes 16 to 19 of an ICC header hold the data colour space signature, stored
            // big-endian.
            ReadBigEndian32(header, sizeof header, 16, space);
            const ColourTransform transform = CreateMultiProfileTransform(device.get(), lab.get());
            // A colour space PlanFor has no plan for ends this input without sampling.
            if (transform.valid() && PlanFor(space, plan)) {
                std::size_t count = 0;
                const std::vector<std::uint8_t> samples = CoarseSamples(plan, count);
                std::vector<std::uint16_t> words(count * 3);
                if (!transform.Translate(samples.data(), count, plan.type, words.data()))
                    std::abort(); // a valid transform of its own type translates
                auto grid = std::make_unique<GamutGrid>();
                grid->Reset(GridSizeFor(space), space);
                // The box starts inverted at plus and minus 1e9 so the first sample sets both
                // corners.
                LabColor low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
                for (std::size_t i = 0; i < count; ++i) {
                    const LabColor s = DecodeLab(words[3 * i], words[3 * i + 1], words[3 * i + 2]);
                    grid->AddSample(s.L, s.a, s.b);
                    low = {std::min(low.L, s.L), std::min(low.a, s.a), std::min(low.b, s.b)};
                    high = {std::max(high.L, s.L), std::max(high.a, s.a), std::max(high.b, s.b)};
                }
                // Repair runs only after every sample is binned; the repaired cells and poles are
                // what gets checked.
                grid->Repair();
                const int n = grid->gridSize;
                for (int band = 0; band < n; ++band)
                    for (int sector = 0; sector < n; ++sector) {
                        const GamutCell& cell = grid->cells[band][sector];
                        if (!Inside(cell.L, low.L, high.L) || !Inside(cell.a, low.a, high.a) ||
                            !Inside(cell.b, low.b, high.b))
                            std::abort();
                    }
                // The poles hold a, L, b in that order, as the index pairing below shows.
                for (const float* pole : {grid->topPole, grid->bottomPole})
                    if (!Inside(pole[1], low.L, high.L) || !Inside(pole[0], low.a, high.a) ||
                        !Inside(pole[2], low.b, high.b))
                        std::abort();
            }
        }
    }
    if (ProfileHandle::OpenCount() != profiles || ColourTransform::OpenCount() != transforms)
        std::abort();
    return 0;
}

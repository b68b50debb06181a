// quillon-figures-bench: what the figures and the colour verdicts cost for four shapes.
//   all figures for four shapes (solids from built shapes, volumes, every coverage): goal 50 ms
//   10,000 colours against four shapes: goal 100 ms
// Usage: quillon-figures-bench [PROFILE...] (default: four profiles Debian installs)
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gamut/GamutFigures.h"
#include "gamut/GamutSolid.h"
#include "gamut/ProfileShape.h"

using namespace quillon;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Wall time, and the processor time of all threads: on a machine shared with other work
// the wall time grows while the processor time stays what the work itself costs.
template <typename Work>
void Time(const char* what, int repeats, Work work)
{
    // Each repeat records one wall-clock and one processor-time sample in milliseconds.
    std::vector<double> wall, cpu;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        work();
        cpu.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        wall.push_back(Milliseconds(start, Clock::now()));
    }
    // Sorted, so front is the best and index size/2 the median (index 7 of 15); repeats must be at
    // least 1.
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-62s wall median %7.2f best %7.2f ms, cpu median %7.2f ms\n", what, wall[wall.size() / 2],
                wall.front(), cpu[cpu.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> paths(argv + 1, argv + argc);
    // Default profiles are taken only where they exist.
    if (paths.empty())
        for (const char* p : {"/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/ghostscript/a98.icc",
                              "/usr/share/color/icc/ghostscript/default_cmyk.icc",
                              "/usr/share/color/icc/ghostscript/ps_cmyk.icc"})
            if (std::filesystem::exists(p))
                paths.push_back(p);
    std::vector<GamutShape> shapes;
    for (const std::string& path : paths) {
        GamutShape shape{};
        // A profile that does not build is reported and skipped; the rest still run.
        if (BuildShapeFromProfileFile(path, shape) != ProfileShapeResult::Ok) {
            std::fprintf(stderr, "%s: cannot build\n", path.c_str());
            continue;
        }
        shapes.push_back(shape);
        std::printf("shape %zu: %s (n = %d)\n", shapes.size(), path.c_str(), shape.gridSize);
    }
    if (shapes.empty())
        return 1;
    // Pointers into shapes stay valid because the vector is not resized after this point.
    std::vector<const GamutShape*> list;
    for (const GamutShape& shape : shapes)
        list.push_back(&shape);
    std::printf("rays per solid: %d\n", kRayBands * kRaySectors);

    // This untimed call keeps filling the ray table out of the timed runs.
    MakeSolids(list); // first use fills the ray table
    // 1 means one thread, 0 every core, as the label says.
    for (unsigned threads : {1u, 0u}) {
        char label[96];
        std::snprintf(label, sizeof label, "figures for %zu shapes, %s", shapes.size(),
                      threads == 1 ? "1 thread" : "all cores");
        Time(label, 15, [&] {
            const std::vector<GamutSolid> solids = MakeSolids(list, threads);
            const GamutFigures figures = ComputeFigures(solids, threads);
            // Checking the count keeps the result in use and aborts if a shape went missing.
            if (figures.count != shapes.size())
                std::abort();
        });
    }

    const std::vector<GamutSolid> solids = MakeSolids(list);
    // A fixed seed, so every run tests the same colours.
    std::mt19937 random(20261210);
    // L* in [0, 100), a* and b* each in [-128, 128), so many colours lie outside any gamut.
    std::uniform_real_distribution<double> lightness(0.0, 100.0), chroma(-128.0, 128.0);
    std::vector<Lab<double>> colours(10000);
    for (Lab<double>& c : colours)
        c = {lightness(random), chroma(random), chroma(random)};
    std::size_t inside = 0;
    char label[96];
    std::snprintf(label, sizeof label, "10,000 colours x %zu shapes, inside counts", solids.size());
    Time(label, 15, [&] {
        // Reset on each repeat, so the total printed below is one pass's count.
        inside = 0;
        for (const GamutSolid& solid : solids)
            inside += solid.CountInside(colours).inside;
    });
    for (unsigned threads : {1u, 0u}) {
        std::snprintf(label, sizeof label, "10,000 colours x %zu shapes, verdicts and distances, %s", solids.size(),
                      threads == 1 ? "1 thread" : "all cores");
        Time(label, 15, [&] {
            for (const GamutSolid& solid : solids)
                if (solid.TestAll(colours, threads).size() != colours.size())
                    std::abort();
        });
    }
    // Inside verdicts out of all colour and shape pairs.
    std::printf("(%zu of %zu verdicts inside)\n", inside, colours.size() * solids.size());
    return 0;
}

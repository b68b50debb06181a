// quillon-flat-views-bench: what dragging the flat views' sliders costs, on the solids rows
// hold: the 32 x 32 net of the shape builder and the fine device-boundary model. For up to
// four profiles: the section index of each solid, an a*b* slice of all of them at every
// L* 0, 1, ..., 100, an L*C* slice at every hue 0, 5, ..., 355, their gamut rings, their rings
// shared with the first, their chromaticity outlines. Figures are milliseconds for all the
// profiles together: the mean and the worst over the sweep (each step the best of three).
//
// With --accuracy, for matrix/TRC profiles: slice areas and cumulative ring volumes of the
// fine model against the exact gamut of the colorant matrix and curves.
//
// Usage: quillon-flat-views-bench [--accuracy] [--tol dE] PROFILE...
// --tol: the fine model's tolerance (smaller: more triangles; the default is the model's own).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <lcms2.h>

#include "gamut/Chromaticity.h"
#include "gamut/DeviceBoundary.h"
#include "gamut/GamutRings.h"
#include "gamut/GamutSection.h"
#include "gamut/GamutSolid.h"
#include "gamut/ProfileShape.h"
#include "profiles/ExactLabTransform.h"
#include "tests/gamut/BoundaryReference.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Sweep {
    double mean = 0, worst = 0;
};

// Each step timed three times, the best kept: the machine is shared, and a redraw that another
// process delays says nothing about the computation.
template <typename Step> Sweep TimeSweep(int steps, Step step)
{
    Sweep s;
    for (int i = 0; i < steps; ++i) {
        double ms = 1e300;
        for (int run = 0; run < 3; ++run) {
            const auto start = Clock::now();
            step(i);
            ms = std::min(ms, Ms(Clock::now() - start));
        }
        s.mean += ms / steps;
        s.worst = std::max(s.worst, ms);
    }
    return s;
}

double g_tolerance = 0; // 0: the model's default

bool FineSolid(const std::string& path, GamutSolid& solid, std::size_t& triangles, double& buildMs)
{
    ExactLabTransform exact;
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!profile)
        return false;
    ExactLabTransform::Create(profile, RenderingIntent::RelativeColorimetric, exact);
    cmsCloseProfile(profile);
    if (!exact.valid())
        return false;
    BoundaryModel model;
    const auto start = Clock::now();
    BoundaryOptions options = DefaultBoundaryOptions(exact.channels());
    if (g_tolerance > 0)
        options.tolerance = g_tolerance;
    if (BuildDeviceBoundary(exact, options, model) != BoundaryResult::Ok)
        return false;
    triangles = model.triangles.size();
    solid = GamutSolid(SurfaceOf(model));
    buildMs = Ms(Clock::now() - start);
    return solid.Valid();
}

void Measure(const char* kind, const std::vector<GamutSolid>& solids)
{
    const auto start = Clock::now();
    std::vector<SectionIndex> index;
    for (const GamutSolid& s : solids)
        index.emplace_back(s);
    const double indexMs = Ms(Clock::now() - start);
    volatile double sink = 0;
    const Sweep lightness = TimeSweep(101, [&](int i) {
        for (const SectionIndex& x : index)
            sink = sink + x.Lightness(i).area;
    });
    const Sweep hue = TimeSweep(72, [&](int i) {
        for (const SectionIndex& x : index)
            sink = sink + x.Hue(5.0 * i).area;
    });
    const Sweep rings = TimeSweep(5, [&](int) {
        for (const GamutSolid& s : solids)
            sink = sink + ComputeRings(s).total.back();
    });
    const Sweep shared = TimeSweep(5, [&](int) {
        for (std::size_t i = 1; i < solids.size(); ++i)
            sink = sink + ComputeSharedRings(solids[i], solids[0]).total.back();
    });
    const Sweep outline = TimeSweep(3, [&](int) {
        for (const GamutSolid& s : solids)
            sink = sink + ComputeChromaticityOutline(s).area;
    });
    std::printf("%-5s %zu shapes: section index %.1f ms; a*b* slice %.2f ms (worst %.2f); L*C* slice %.2f ms "
                "(worst %.2f); rings %.2f ms; rings shared with the first %.2f ms; chromaticity outline %.1f ms\n",
                kind, solids.size(), indexMs, lightness.mean, lightness.worst, hue.mean, hue.worst, rings.mean,
                shared.mean, outline.mean);
}

void Accuracy(const std::string& path)
{
    const auto reference = MatrixReference::Open(path);
    GamutSolid solid;
    std::size_t triangles = 0;
    double buildMs = 0;
    if (!reference || !FineSolid(path, solid, triangles, buildMs)) {
        std::printf("%s: not a matrix/TRC profile with an exact reference\n", path.c_str());
        return;
    }
    const SectionIndex index(solid);
    double worstSlice = 0;
    constexpr double step = 0.25;
    for (double L : {10.0, 30.0, 50.0, 70.0, 90.0}) {
        double count = 0;
        for (double a = -200 + step / 2; a < 200; a += step)
            for (double b = -200 + step / 2; b < 200; b += step)
                count += reference->Inside({L, a, b});
        const double exact = count * step * step;
        worstSlice = std::max(worstSlice, std::fabs(index.Lightness(L).area / exact - 1));
    }
    const GamutRings rings = ComputeRings(solid);
    std::vector<double> below(kRingLevels, 0.0);
    for (double L = 0.25; L < 100; L += 0.5) {
        double layer = 0;
        for (double a = -200 + 0.5; a < 200; a += 1)
            for (double b = -200 + 0.5; b < 200; b += 1)
                layer += reference->Inside({L, a, b});
        for (int k = 0; k < kRingLevels; ++k)
            if (L < RingUpperLightness(k))
                below[std::size_t(k)] += layer * 0.5;
    }
    const double total = reference->Volume(128);
    double worstRing = 0;
    for (int k = 0; k < kRingLevels; ++k)
        worstRing = std::max(worstRing, std::fabs(rings.total[std::size_t(k)] - below[std::size_t(k)]) / total);
    std::printf("%s: %zu triangles; a*b* slice areas within %.3f %% of the exact gamut (L* 10 ... 90); "
                "cumulative ring volumes within %.3f %% of its volume; ray volume %.0f, exact %.0f (%+.3f %%)\n",
                path.c_str(), triangles, 100 * worstSlice, 100 * worstRing, rings.total.back(), total,
                100 * (rings.total.back() / total - 1));
}

} // namespace

int main(int argc, char** argv)
{
    bool accuracy = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--accuracy") == 0)
            accuracy = true;
        else if (std::strcmp(argv[i], "--tol") == 0 && i + 1 < argc)
            g_tolerance = std::atof(argv[++i]);
        else
            paths.push_back(argv[i]);
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: quillon-flat-views-bench [--accuracy] [--tol dE] PROFILE...\n");
        return 2;
    }
    if (accuracy) {
        for (const std::string& p : paths)
            Accuracy(p);
        return 0;
    }
    std::vector<GamutSolid> nets, fine;
    for (const std::string& p : paths) {
        GamutShape shape;
        if (BuildShapeFromProfileFile(p, shape, {}, 0) != ProfileShapeResult::Ok) {
            std::fprintf(stderr, "%s: cannot build its shape\n", p.c_str());
            return 1;
        }
        nets.emplace_back(shape);
        GamutSolid solid;
        std::size_t triangles = 0;
        double buildMs = 0;
        if (!FineSolid(p, solid, triangles, buildMs)) {
            std::fprintf(stderr, "%s: cannot build its boundary model\n", p.c_str());
            return 1;
        }
        std::printf("%s: fine model %zu triangles (built with its solid in %.0f ms)\n", p.c_str(), triangles, buildMs);
        fine.push_back(std::move(solid));
    }
    Measure("net", nets);
    Measure("fine", fine);
    return 0;
}

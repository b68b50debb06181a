// quillon-boundary-bench: the device-boundary model of each profile given, built on one
// thread and on all cores: its size, its evaluations, its build times and its worst
// deviation from the true surface, both ways (points of the model to the surface, points of
// the surface to the model). For RGB matrix/TRC profiles the surface is the exact one of the
// colorant matrix and curves; for other profiles it is a model four times finer.
//
// Usage: quillon-boundary-bench [--tol dE] [--min-depth D] [--max-depth D] [--cap TRIANGLES]
//                               [--ink-limit PERCENT] [--intent p|r|s|a] [--samples N]
//                               [--interior N] PROFILE...
// --samples: points each way for the deviations; --interior: device colours for the verdicts.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <lcms2.h>

#include "tests/gamut/BoundaryReference.h"
#include "gamut/DeviceBoundary.h"
#include "profiles/ExactLabTransform.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

struct Settings {
    std::optional<double> tolerance;
    std::optional<int> minDepth, maxDepth;
    std::optional<std::size_t> cap;
    double inkLimit = 0;
    RenderingIntent intent = RenderingIntent::RelativeColorimetric;
    int samples = 20000;
    int interior = 500;
};

BoundaryOptions OptionsFor(int channels, const Settings& s)
{
    BoundaryOptions o = DefaultBoundaryOptions(channels);
    if (s.tolerance)
        o.tolerance = *s.tolerance;
    if (s.minDepth)
        o.minDepth = *s.minDepth;
    if (s.maxDepth)
        o.maxDepth = *s.maxDepth;
    if (s.cap)
        o.maxTriangles = *s.cap;
    o.inkLimit = s.inkLimit;
    return o;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Best of a few builds (one when a build takes long), in wall-clock milliseconds; cpu gets
// the processor time of the best run (a fair figure for one thread on a busy machine).
double TimeBuild(const DeviceLabEvaluator& e, BoundaryOptions o, unsigned threads, BoundaryModel& model, double& cpu)
{
    o.threads = threads;
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        if (BuildDeviceBoundary(e, o, model) != BoundaryResult::Ok)
            return -1;
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        if (ms < best) {
            best = ms;
            cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        }
        if (ms > 300)
            break;
    }
    return best;
}

bool Same(const BoundaryModel& a, const BoundaryModel& b)
{
    return a.vertices == b.vertices && a.triangles == b.triangles && a.weights == b.weights;
}

// Points spread over the model: a random triangle, a random point in it.
std::vector<Vec3> ModelPoints(const BoundaryModel& m, int count, std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<std::size_t> pick(0, m.triangles.size() - 1);
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) {
        const auto& t = m.triangles[pick(rng)];
        double u = unit(rng), v = unit(rng);
        if (u + v > 1)
            u = 1 - u, v = 1 - v;
        const Vec3 &a = m.vertices[t[0]], &b = m.vertices[t[1]], &c = m.vertices[t[2]];
        out.push_back(Add(a, Add(Scale(Sub(b, a), u), Scale(Sub(c, a), v))));
    }
    return out;
}

int Run(const char* path, const Settings& s)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(path, "r");
    if (!profile) {
        std::printf("%s: cannot open\n", path);
        return 1;
    }
    ExactLabTransform exact;
    const ExactTransformResult made = ExactLabTransform::Create(profile, s.intent, exact);
    cmsCloseProfile(profile);
    if (made != ExactTransformResult::Ok) {
        std::printf("%s: no exact transform (%d)\n", path, int(made));
        return 1;
    }
    const BoundaryOptions options = OptionsFor(exact.channels(), s);
    BoundaryModel one, all;
    double cpu1 = 0, cpuAll = 0;
    const double ms1 = TimeBuild(exact, options, 1, one, cpu1);
    const double msAll = TimeBuild(exact, options, 0, all, cpuAll);
    if (ms1 < 0 || msAll < 0) {
        std::printf("%s: build failed\n", path);
        return 1;
    }

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const TriangleTree modelTree(Triangles(all));
    double toSurface = 0, fromSurface = 0;
    const char* against = "finer";
    const auto reference = s.intent == RenderingIntent::RelativeColorimetric ? MatrixReference::Open(path) : std::nullopt;
    if (reference) {
        against = "exact";
        for (const Vec3& p : ModelPoints(all, s.samples, rng))
            toSurface = std::max(toSurface, reference->Distance(p));
        for (int i = 0; i < s.samples; ++i) {
            const Vec3 q = reference->Lab(MatrixReference::FacePoint(int(rng() % 6), unit(rng), unit(rng)));
            fromSurface = std::max(fromSurface, modelTree.Nearest(q).distance);
        }
    } else {
        BoundaryOptions fine = options;
        fine.tolerance /= 4;
        fine.maxDepth = std::min(40, fine.maxDepth + 2);
        fine.maxTriangles *= 4;
        BoundaryModel dense;
        if (BuildDeviceBoundary(exact, fine, dense) != BoundaryResult::Ok) {
            std::printf("%s: finer build failed\n", path);
            return 1;
        }
        const TriangleTree denseTree(Triangles(dense));
        for (const Vec3& p : ModelPoints(all, s.samples, rng))
            toSurface = std::max(toSurface, denseTree.Nearest(p).distance);
        for (const Vec3& q : ModelPoints(dense, s.samples, rng))
            fromSurface = std::max(fromSurface, modelTree.Nearest(q).distance);
    }
    // Verdicts: device colours well inside the cube must be inside (or on the soup); 1 dE
    // beyond each corner with one or two inks (or lights), in chroma, must be outside. Six
    // colours have no such primaries: other inks reach past a pair's corner.
    const int n = all.channels;
    int missed = 0, leaked = 0, corners = 0;
    const int interior = s.interior;
    std::vector<double> device(n);
    std::vector<double> lab(3);
    for (int i = 0; i < interior; ++i) {
        double sum = 0;
        for (double& d : device)
            sum += d = 0.02 + 0.96 * unit(rng);
        if (options.inkLimit > 0 && sum > 0.98 * options.inkLimit)
            for (double& d : device)
                d *= 0.98 * options.inkLimit / sum;
        exact.Evaluate(device, lab);
        // On a sheet of no volume a colour has no winding number, only a distance of about 0.
        const Vec3 colour = {lab[0], lab[1], lab[2]};
        missed += WindingNumber(all, colour) < 0.5 && modelTree.Nearest(colour).distance > 0.05;
    }
    for (std::uint32_t mask = 1; n < 6 && mask < (1u << n); ++mask) {
        const int inks = __builtin_popcount(mask);
        if (inks > 2 || (n == 4 && (mask & 8)))
            continue; // black is no primary
        for (int c = 0; c < n; ++c)
            device[c] = (mask >> c) & 1;
        exact.Evaluate(device, lab);
        const double chroma = std::hypot(lab[1], lab[2]);
        if (chroma < 5)
            continue;
        ++corners;
        const Vec3 beyond = {lab[0], lab[1] * (1 + 1 / chroma), lab[2] * (1 + 1 / chroma)};
        leaked += WindingNumber(all, beyond) >= 0.5;
    }
    const char* name = std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : path;
    std::printf("%-22s %d %8zu %8zu %9zu %8.1f %7.1f %8.1f %7.4f %7.4f %-5s %2d/%-3zu %2d %s %9.1f %9.1f  %d/%d %d/%d\n", name,
                all.channels, all.triangles.size(), all.vertices.size(), all.stats.evaluations, ms1, cpu1, msAll, toSurface,
                fromSurface, against, int(all.stats.patchesKept), all.stats.patches, all.stats.deepest,
                all.stats.capped ? "capped" : Same(one, all) ? "same  " : "DIFFER", all.bytes() / 1e6,
                all.stats.peakBytes / 1e6, missed, interior, leaked, corners);
    return Same(one, all) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Settings s;
    std::vector<const char*> profiles;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--tol" && more)
            s.tolerance = std::atof(argv[++i]);
        else if (a == "--min-depth" && more)
            s.minDepth = std::atoi(argv[++i]);
        else if (a == "--max-depth" && more)
            s.maxDepth = std::atoi(argv[++i]);
        else if (a == "--cap" && more)
            s.cap = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--ink-limit" && more)
            s.inkLimit = std::atof(argv[++i]) / 100.0;
        else if (a == "--samples" && more)
            s.samples = std::atoi(argv[++i]);
        else if (a == "--interior" && more)
            s.interior = std::atoi(argv[++i]);
        else if (a == "--intent" && more) {
            const char c = argv[++i][0];
            s.intent = c == 'p' ? RenderingIntent::Perceptual
                     : c == 's' ? RenderingIntent::Saturation
                     : c == 'a' ? RenderingIntent::AbsoluteColorimetric
                                : RenderingIntent::RelativeColorimetric;
        } else
            profiles.push_back(argv[i]);
    }
    if (profiles.empty()) {
        std::fprintf(stderr, "usage: %s [options] PROFILE...\n", argv[0]);
        return 2;
    }
    std::printf("%-22s ch     tris    verts     evals   ms(1) cpu(1)  ms(all)  to-surf from-surf ref  faces dp threads   MB(out) MB(work) missed leaked\n",
                "profile");
    int failures = 0;
    for (const char* p : profiles)
        failures += Run(p, s);
    return failures ? 1 : 0;
}

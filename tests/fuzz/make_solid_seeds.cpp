// Writes the seed inputs of fuzz_solid_queries (layout in SolidFuzzInput.h) into a folder:
// star nets round and lumpy, raw nets, and colours at the ends of the double range and on
// the rays through corners. Usage: make_solid_seeds FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "tests/fuzz/SolidFuzzInput.h"

namespace {

using namespace quillon::fuzz_solid;
using Bytes = std::vector<std::uint8_t>;

template <typename T> void Put(Bytes& out, T value)
{
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

void Colour(Bytes& out, double L, double a, double b)
{
    out.push_back(std::uint8_t(QueryKind::Colour));
    Put(out, L);
    Put(out, a);
    Put(out, b);
}

void Corner(Bytes& out, std::uint16_t corner, std::uint8_t scaleIndex, double scale = 1.0)
{
    const std::size_t start = out.size();
    out.push_back(std::uint8_t(scale == 1.0 ? QueryKind::CornerRayAtScale : QueryKind::CornerRay));
    Put(out, corner);
    out.push_back(scaleIndex);
    out.resize(start + 9, 0);
    Put(out, scale);
    out.resize(start + kQueryBytes, 0);
}

// Queries every seed carries: the centre and colours a hair from it, far ones, and
// non-finite ones.
void EdgeColours(Bytes& out)
{
    const double inf = std::numeric_limits<double>::infinity();
    Colour(out, 50.0, 0.0, 0.0);
    Colour(out, 50.0, 1e-300, 0.0);
    Colour(out, 50.0, std::numeric_limits<double>::denorm_min(), -1e-310);
    Colour(out, 50.0, 1e160, 0.0);
    Colour(out, -1e300, 1e300, 1e300);
    Colour(out, 50.0, std::numeric_limits<double>::max(), 0.0);
    Colour(out, std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
    Colour(out, 50.0, 0.0, -inf);
}

Bytes Star(int n, unsigned seed)
{
    Bytes out = {0, std::uint8_t(n - 3)};
    std::uint32_t state = seed;
    for (int i = 0; i < n * n + 2; ++i) {
        state = state * 1664525u + 1013904223u; // any fixed sequence will do
        out.push_back(seed == 0 ? kFill : std::uint8_t(40 + (state >> 24) % 120));
    }
    return out;
}

Bytes Raw(int n, float radius, bool withNan)
{
    Bytes out = {1, std::uint8_t(n - 3)};
    const double degree = std::numbers::pi / 180.0;
    const auto point = [&](double elevation, double hue) {
        Put(out, float(radius * std::cos(elevation) * std::cos(hue)));
        Put(out, float(50.0 + radius * std::sin(elevation)));
        Put(out, float(radius * std::cos(elevation) * std::sin(hue)));
    };
    for (int band = 0; band < n; ++band)
        for (int sector = 0; sector < n; ++sector)
            point((-90.0 + (band + 0.5) * 180.0 / n) * degree, (sector + 0.5) * 360.0 / n * degree);
    point(90.0 * degree, 0.0);
    point(-90.0 * degree, 0.0);
    if (withNan)
        std::memcpy(out.data() + 2 + 12 * 5, "\xff\xff\xff\x7f", 4);
    return out;
}

bool Write(const std::string& folder, const char* name, const Bytes& bytes)
{
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_solid_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Seed {
        const char* name;
        Bytes bytes;
        int corners; // rays through this many corners, at each exact scale
    };
    Seed seeds[] = {
        {"round_star_32", Star(32, 0), 40},  {"lumpy_star_32", Star(32, 7), 24}, {"lumpy_star_24", Star(24, 3), 24},
        {"lumpy_star_3", Star(3, 5), 11},    {"raw_sphere_16", Raw(16, 45.0f, false), 8},
        {"raw_huge_8", Raw(8, 1e38f, false), 8}, {"raw_nan_8", Raw(8, 30.0f, true), 2},
    };
    bool ok = true;
    for (Seed& seed : seeds) {
        Bytes& out = seed.bytes;
        EdgeColours(out);
        // Both poles, then corners spread over the net.
        for (int k = 0; k < seed.corners && k < 15; ++k)
            Corner(out, std::uint16_t(k < 2 ? k : 2 + 37 * k), std::uint8_t(k % kScaleCount));
        Corner(out, 5, 0, 0.7071067811865476);
        ok = Write(folder, seed.name, out) && ok;
    }
    return ok ? 0 : 1;
}

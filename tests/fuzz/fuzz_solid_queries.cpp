// libFuzzer entry point: a gamut solid and colours tested against it (input layout in
// SolidFuzzInput.h): tiny, huge and non-finite colours, and colours on the rays through the
// net's corners, where a ray meets several triangles at once. Every colour within range
// must get a verdict and a finite distance; on a star net (a simple surface about the centre)
// an outside colour lies at least the on-net margin away, and the verdict must agree with the
// winding number counted without rays, away from the net.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "gamut/GamutSolid.h"
#include "tests/fuzz/SolidFuzzInput.h"
#include "tests/gamut/WindingNumber.h"

namespace {

using namespace quillon;
using namespace quillon::fuzz_solid;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : (++m_at, kFill); }
    template <typename T> T Raw()
    {
        std::uint8_t bytes[sizeof(T)];
        for (std::uint8_t& b : bytes)
            b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    std::size_t Left() const { return m_at < m_size ? m_size - m_at : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

GamutShape ShapeFrom(Reader& in, bool star)
{
    GamutShape shape{};
    const int n = 3 + in.Byte() % 30;
    shape.gridSize = static_cast<std::int16_t>(n);
    const double degree = std::numbers::pi / 180.0;
    const auto point = [&](float (&p)[3], double elevation, double hue) {
        if (!star) {
            for (float& v : p)
                v = in.Raw<float>();
            return;
        }
        const double r = 2.0 + in.Byte() / 2.0;
        p[0] = float(r * std::cos(elevation) * std::cos(hue));
        p[1] = float(50.0 + r * std::sin(elevation));
        p[2] = float(r * std::cos(elevation) * std::sin(hue));
    };
    for (int band = 0; band < n; ++band)
        for (int sector = 0; sector < n; ++sector)
            point(shape.points[band][sector], (-90.0 + (band + 0.5) * 180.0 / n) * degree,
                  (sector + 0.5) * 360.0 / n * degree);
    point(shape.topPole, 90.0 * degree, 0.0);
    point(shape.bottomPole, -90.0 * degree, 0.0);
    return shape;
}

bool InRange(const Lab<double>& c)
{
    return std::isfinite(c.L) && std::isfinite(c.a) && std::isfinite(c.b) && std::abs(c.L) <= kMaxLabComponent &&
           std::abs(c.a) <= kMaxLabComponent && std::abs(c.b) <= kMaxLabComponent;
}

void Check(const GamutSolid& solid, const ShapeNet& net, bool star, const Lab<double>& c)
{
    const InsideResult result = solid.Test(c);
    const double distance = solid.DistanceToNet(c);
    if (!InRange(c)) {
        if (result.verdict != Verdict::NoVerdict || distance != -1.0)
            std::abort();
        return;
    }
    if (result.verdict == Verdict::NoVerdict || solid.Classify(c) != result.verdict)
        std::abort();
    if (!std::isfinite(result.distance) || !std::isfinite(distance) || !(distance >= 0.0))
        std::abort();
    if (result.verdict == Verdict::Inside && result.distance != 0.0)
        std::abort();
    // Raw points may make triangles of any size and shape (1e38 long, a hair wide), where
    // nearest points are only as good as rounding lets them be: finite is all they promise.
    if (!star)
        return;
    // Outside: the nearest point, as the plain search finds it, at least the on-net margin.
    if (result.verdict == Verdict::Outside &&
        (!(result.distance >= 0.005) || std::abs(result.distance - distance) > 1e-9 * std::max(1.0, distance)))
        std::abort();
    if (distance < 0.01)
        return;
    const double span = std::max({std::abs(c.L - 50.0), std::abs(c.a), std::abs(c.b)});
    if (span > 1e6)
        return; // the solid angles lose their digits there
    const double winding = synthetic::WindingNumber(net, c);
    if (std::abs(winding - std::round(winding)) > 0.01)
        return;
    if ((result.verdict == Verdict::Inside) != (std::lround(winding) > 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const bool star = in.Byte() % 2 == 0;
    const GamutShape shape = ShapeFrom(in, star);
    const GamutSolid solid(shape);
    ShapeNet net;
    const bool netMade = MakeShapeNet(shape, net);
    if (solid.Valid() != netMade || (star && !solid.Valid()))
        std::abort();
    if (!solid.Valid())
        return 0;
    for (std::size_t q = 0; q < kMaxQueries && in.Left() >= kQueryBytes; ++q) {
        const auto kind = static_cast<QueryKind>(in.Byte() % 3);
        Lab<double> colour;
        if (kind == QueryKind::Colour) {
            colour.L = in.Raw<double>();
            colour.a = in.Raw<double>();
            colour.b = in.Raw<double>();
        } else {
            const std::uint16_t corner = in.Raw<std::uint16_t>();
            const std::uint8_t pick = in.Byte();
            for (int skip = 0; skip < 5; ++skip)
                in.Byte();
            double scale = in.Raw<double>();
            for (int skip = 0; skip < 8; ++skip)
                in.Byte();
            if (kind == QueryKind::CornerRayAtScale)
                scale = kScales[pick % kScaleCount];
            const auto& v = net.vertices[corner % net.vertices.size()];
            colour = {50.0 + (v[1] - 50.0) * scale, v[0] * scale, v[2] * scale};
        }
        Check(solid, net, star, colour);
    }
    return 0;
}

#include "gamut/GamutSolid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gamut/JobRunner.h"
#include "gamut/SolidData.h"

namespace quillon {
namespace {

Vec3d Centred(const std::array<double, 3>& alb) { return {alb[0], alb[1] - kCentreL, alb[2]}; }

bool InRange(const Lab<double>& c)
{
    return std::isfinite(c.L) && std::isfinite(c.a) && std::isfinite(c.b) && std::abs(c.L) <= kMaxLabComponent &&
           std::abs(c.a) <= kMaxLabComponent && std::abs(c.b) <= kMaxLabComponent;
}

bool Usable(const TriangleSurface& surface)
{
    if (surface.triangles.empty() || (!surface.weights.empty() && surface.weights.size() != surface.triangles.size()))
        return false;
    for (const auto& v : surface.vertices)
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
            return false;
    const auto vertices = static_cast<long long>(surface.vertices.size());
    for (const auto& t : surface.triangles)
        for (int id : t)
            if (id < 0 || id >= vertices)
                return false;
    return true;
}

// A colour seen from the centre: its offset as `scale` times `ray`, where ray's largest part
// lies in [1, 2) and scale is a power of two, so no length or product of the ray can
// overflow or underflow whatever the colour. Parts too small beside the largest to change
// any verdict are cleared (they would underflow the exact predicates). Within kCentreReach of
// the centre the colour is the centre itself (scale 0): there its direction is only rounding.
struct Direction {
    Vec3d ray;
    double scale = 0.0;
};

// Below this the direction of an offset from the centre says nothing.
constexpr double kCentreReach = 1e-9;
// 2^-500 of the largest part.
constexpr int kNegligibleExponent = -500;

Direction DirectionOf(const Lab<double>& colour)
{
    Direction d;
    const Vec3d x = {colour.a, colour.L - kCentreL, colour.b};
    const double largest = std::max({std::abs(x[0]), std::abs(x[1]), std::abs(x[2])});
    if (largest == 0.0) {
        d.ray = kCentreRay;
        return d;
    }
    const int exponent = std::ilogb(largest);
    for (int k = 0; k < 3; ++k) {
        const double part = std::scalbn(x[k], -exponent);
        d.ray[k] = std::abs(part) < std::ldexp(1.0, kNegligibleExponent) ? 0.0 : part;
    }
    d.scale = std::ldexp(1.0, exponent);
    if (Length(d.ray) * d.scale <= kCentreReach) {
        d.ray = kCentreRay;
        d.scale = 0.0;
    }
    return d;
}

Vec3d Offset(const Lab<double>& colour) { return {colour.a, colour.L - kCentreL, colour.b}; }

// Within this distance past the net along its ray a colour counts as on the net: below what
// two decimals show.
constexpr double kOnNet = 0.005;

// The verdict along the ray from the centre; outside, `exit` (when given) gets the distance
// from the colour back to where the ray last left the solid: a point of the net, so a bound
// on the nearest distance that lets the search skip most of the tree.
Verdict ClassifyIn(const GamutSolid::Data& data, const Lab<double>& colour, double* exit)
{
    if (!InRange(colour))
        return Verdict::NoVerdict;
    const Direction direction = DirectionOf(colour);
    const Vec3d& ray = direction.ray;
    const double reach = direction.scale; // the colour's distance in units of |ray|

    const std::size_t cell = DirectionIndex::CellOf(ray);
    int winding = 0;
    double lastBefore = -1.0;
    for (std::uint32_t i = data.lookup.start[cell]; i < data.lookup.start[cell + 1]; ++i) {
        const CrossingTriangle& tri = data.crossing[data.lookup.triangles[i]];
        double t;
        if (!Meets(tri, ray, t))
            continue;
        if (t >= reach)
            winding += tri.sigma;
        else
            lastBefore = std::max(lastBefore, t);
    }
    if (winding > 0)
        return Verdict::Inside;
    const double beyond = lastBefore >= 0.0 ? (reach - lastBefore) * Length(ray) : HUGE_VAL;
    // A colour on the net (a profile's black point on its bottom pole, say) belongs to the
    // gamut; rounding or a ray perturbed off a corner puts it just outside, by less than a
    // distance one can show. The search bounded by that distance costs little.
    if (beyond <= kOnNet || data.tree.Nearest(Offset(colour), kOnNet) < kOnNet)
        return Verdict::Inside;
    if (exit)
        *exit = beyond;
    return Verdict::Outside;
}

// The surface with every triangle facing outwards and weight 0 left out (a negative weight
// is the triangle turned round); weights stay empty when all that remain count once.
void OutwardSurface(const TriangleSurface& in, int outward, TriangleSurface& out)
{
    out.vertices = in.vertices;
    out.triangles.reserve(in.triangles.size());
    bool weighted = false;
    for (std::size_t i = 0; i < in.triangles.size(); ++i) {
        int weight = in.WeightOf(i) * outward;
        if (weight == 0)
            continue;
        auto t = in.triangles[i];
        if (weight < 0) {
            std::swap(t[1], t[2]);
            weight = -weight;
        }
        out.triangles.push_back(t);
        out.weights.push_back(weight);
        weighted = weighted || weight != 1;
    }
    if (!weighted)
        out.weights.clear();
    out.weights.shrink_to_fit();
}

template <typename T> NamedCount Count(const GamutSolid& solid, std::span<const Lab<T>> colours)
{
    NamedCount count;
    count.total = colours.size();
    for (const Lab<T>& colour : colours) {
        switch (solid.Classify({colour.L, colour.a, colour.b})) {
        case Verdict::Inside: ++count.inside; break;
        case Verdict::NoVerdict: ++count.noVerdict; break;
        case Verdict::Outside: break;
        }
    }
    return count;
}

} // namespace

GamutSolid::GamutSolid() = default;

GamutSolid::GamutSolid(const GamutShape& shape)
{
    ShapeNet net;
    // Out of memory leaves the solid empty (no verdicts) rather than throwing at the caller.
    try {
        if (MakeShapeNet(shape, net))
            Build(net);
    } catch (const std::bad_alloc&) {
        m_data.reset();
        m_result = SolidResult::OutOfMemory;
    }
}

GamutSolid::GamutSolid(const TriangleSurface& surface)
{
    try {
        if (Usable(surface))
            Build(surface);
    } catch (const std::bad_alloc&) {
        m_data.reset();
        m_result = SolidResult::OutOfMemory;
    }
}

void GamutSolid::Build(const TriangleSurface& surface)
{
    auto data = std::make_shared<Data>();
    const double signedVolume = SignedVolume(surface);
    data->volume = std::abs(signedVolume);
    const int outward = signedVolume >= 0.0 ? 1 : -1;

    std::vector<BoxTree::Corners> corners;
    corners.reserve(surface.triangles.size());
    data->crossing.reserve(surface.triangles.size());
    for (std::size_t i = 0; i < surface.triangles.size(); ++i) {
        const auto& t = surface.triangles[i];
        const BoxTree::Corners corner = {Centred(surface.vertices[t[0]]), Centred(surface.vertices[t[1]]),
                                         Centred(surface.vertices[t[2]])};
        corners.push_back(corner);
        const int weight = surface.WeightOf(i);
        CrossingTriangle tri;
        if (weight != 0 && MakeCrossing(corner, t, outward, weight, tri))
            data->crossing.push_back(tri);
    }
    data->tree.Build(std::move(corners));
    OutwardSurface(surface, outward, data->surface);

    std::vector<DirectionBox> boxes(data->crossing.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = BoxOf(data->crossing[i]);
    data->lookup.Build(boxes);
    data->rays.Trace(data->crossing, boxes);
    m_data = std::move(data);
    m_result = SolidResult::Ok;
}

bool GamutSolid::Valid() const { return m_data != nullptr; }

double GamutSolid::Volume() const { return m_data ? m_data->volume : 0.0; }

const TriangleSurface* GamutSolid::Surface() const { return m_data ? &m_data->surface : nullptr; }

double GamutSolid::RayVolume() const { return m_data ? m_data->rays.volume : 0.0; }

Verdict GamutSolid::Classify(const Lab<double>& colour) const
{
    return m_data ? ClassifyIn(*m_data, colour, nullptr) : Verdict::NoVerdict;
}

double GamutSolid::DistanceToNet(const Lab<double>& colour) const
{
    if (!m_data || !InRange(colour) || m_data->tree.Empty())
        return -1.0;
    return m_data->tree.Nearest(Offset(colour), HUGE_VAL);
}

InsideResult GamutSolid::Test(const Lab<double>& colour) const
{
    InsideResult result;
    if (!m_data)
        return result;
    double exit = HUGE_VAL;
    result.verdict = ClassifyIn(*m_data, colour, &exit);
    if (result.verdict == Verdict::Outside)
        result.distance = m_data->tree.Nearest(Offset(colour), exit);
    return result;
}

std::vector<InsideResult> GamutSolid::TestAll(std::span<const Lab<double>> colours, unsigned threads) const
{
    std::vector<InsideResult> results;
    try {
        results.resize(colours.size());
    } catch (const std::bad_alloc&) {
        return {};
    }
    constexpr std::size_t kBatch = 256;
    RunJobs((colours.size() + kBatch - 1) / kBatch, threads, [&](std::size_t batch) {
        const std::size_t end = std::min(colours.size(), (batch + 1) * kBatch);
        for (std::size_t i = batch * kBatch; i < end; ++i)
            results[i] = Test(colours[i]);
    });
    return results;
}

NamedCount GamutSolid::CountInside(std::span<const LabColor> colours) const { return Count(*this, colours); }

NamedCount GamutSolid::CountInside(std::span<const Lab<double>> colours) const { return Count(*this, colours); }

} // namespace quillon

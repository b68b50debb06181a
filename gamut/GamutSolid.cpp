#include "gamut/GamutSolid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gamut/JobRunner.h"
#include "gamut/SolidData.h"

namespace quillon {
namespace {

Vec3d Centred(const std::array<double, 3>& alb) { return {alb[0], alb[1] - kCentreL, alb[2]}; }

bool Finite(const Lab<double>& c) { return std::isfinite(c.L) && std::isfinite(c.a) && std::isfinite(c.b); }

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

// Within this distance past the net along its ray a colour counts as on the net: below what
// two decimals show.
constexpr double kOnNet = 0.005;

// The verdict along the ray from the centre; outside, `exit` (when given) gets the distance
// from the colour back to where the ray last left the solid: a point of the net, so a bound
// on the nearest distance that lets the search skip most of the tree.
Verdict ClassifyIn(const GamutSolid::Data& data, const Lab<double>& colour, double* exit)
{
    if (!Finite(colour))
        return Verdict::NoVerdict;
    const Vec3d x = {colour.a, colour.L - kCentreL, colour.b};
    // The centre itself: any ray tells, through all its crossings.
    const bool atCentre = x[0] == 0.0 && x[1] == 0.0 && x[2] == 0.0;
    const Vec3d ray = atCentre ? kNudge1 : x;
    const double reach = atCentre ? 0.0 : 1.0; // the colour's distance in units of |ray|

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
    const double beyond = lastBefore >= 0.0 ? (1.0 - lastBefore) * Length(x) : HUGE_VAL;
    // A colour on the net (a profile's black point on its bottom pole, say) belongs to the
    // gamut; rounding or a ray nudged off a corner puts it just outside, by less than a
    // distance one can show. The search bounded by that distance costs little.
    if (beyond <= kOnNet || data.tree.Nearest(x, kOnNet) < kOnNet)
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
    }
}

GamutSolid::GamutSolid(const TriangleSurface& surface)
{
    try {
        if (Usable(surface))
            Build(surface);
    } catch (const std::bad_alloc&) {
        m_data.reset();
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
    if (!m_data || !Finite(colour) || m_data->tree.Empty())
        return -1.0;
    return m_data->tree.Nearest({colour.a, colour.L - kCentreL, colour.b}, HUGE_VAL);
}

InsideResult GamutSolid::Test(const Lab<double>& colour) const
{
    InsideResult result;
    if (!m_data)
        return result;
    double exit = HUGE_VAL;
    result.verdict = ClassifyIn(*m_data, colour, &exit);
    if (result.verdict == Verdict::Outside)
        result.distance = m_data->tree.Nearest({colour.a, colour.L - kCentreL, colour.b}, exit);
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

/*
 * Turns a shape's grid of net points and its two poles into an indexed triangle surface, and
 * measures the volume a surface encloses. MakeShapeNet copies every vertex in id order, rejects
 * non-finite points, then cuts each sector's strip from SectorStrip into triangles with
 * StripTriangle. SignedVolume sums weighted tetrahedra about the Lab centre.
 */
#include "gamut/ShapeNet.h"

#include <cmath>
#include <vector>

#include "gamut/Vector3.h"
#include "profiles/Lab.h"

namespace quillon {

const float (&NetVertex(const GamutShape& shape, int id))[3]
{
    if (id == kTopPoleVertex)
        return shape.topPole;
    if (id == kBottomPoleVertex)
        return shape.bottomPole;
    const int n = shape.gridSize;
    // Net points start at id 2 and are laid out band-major. Example with n 4: id 13 gives 11 / 4 =
    // band 2 and 11 % 4 = sector 3.
    return shape.points[(id - 2) / n][(id - 2) % n];
}

void SectorStrip(int n, int sector, std::span<int> ids)
{
    const int next = sector + 1 == n ? 0 : sector + 1; // the last strip closes the ring
    std::size_t k = 0;
    ids[k++] = kTopPoleVertex;
    // Bands run from n-1 down to 0, and each band adds its point in this sector and in the next,
    // giving 2n + 2 ids in all.
    for (int band = n - 1; band >= 0; --band) {
        ids[k++] = NetPointVertex(n, band, sector);
        ids[k++] = NetPointVertex(n, band, next);
    }
    ids[k++] = kBottomPoleVertex;
}

bool MakeShapeNet(const GamutShape& shape, ShapeNet& net)
{
    // net is cleared first, so every false return leaves it empty; out is moved in only on
    // success.
    net = ShapeNet{};
    const int n = shape.gridSize;
    if (n < 3 || n > kMaxGridSize)
        return false;
    ShapeNet out;
    out.gridSize = n;
    // The last point's id plus one is n * n + 2 vertices, for example 11 when n is 3.
    const int count = NetPointVertex(n, n - 1, n - 1) + 1;
    out.vertices.reserve(std::size_t(count));
    for (int id = 0; id < count; ++id) {
        const float(&p)[3] = NetVertex(shape, id);
        out.vertices.push_back({double(p[0]), double(p[1]), double(p[2])});
    }
    for (const auto& v : out.vertices)
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
            return false;

    // n strips of 2n + 2 ids give 2n triangles each, 2n² in all.
    out.triangles.reserve(2 * std::size_t(n) * n);
    std::vector<int> strip(StripLength(n));
    for (int c = 0; c < n; ++c) {
        SectorStrip(n, c, strip);
        for (std::size_t i = 0; i < StripTriangleCount(strip.size()); ++i) {
            const auto corner = StripTriangle(i);
            out.triangles.push_back({strip[corner[0]], strip[corner[1]], strip[corner[2]]});
        }
    }
    net = std::move(out);
    return true;
}

double SignedVolume(const TriangleSurface& surface)
{
    const auto centred = [](const std::array<double, 3>& alb) -> Vec3d {
        return {alb[0], alb[1] - kCentreL, alb[2]};
    };
    double sum = 0.0;
    for (std::size_t i = 0; i < surface.triangles.size(); ++i) {
        const auto& t = surface.triangles[i];
        const Vec3d a = centred(surface.vertices[t[0]]), b = centred(surface.vertices[t[1]]),
                    c = centred(surface.vertices[t[2]]);
        // a · (b × c) is six times the signed volume of the tetrahedron with its apex at the
        // centre; the sum is divided by 6 once at the end.
        const double volume = Dot(a, Cross(b, c));
        const int weight = surface.WeightOf(i);
        sum += weight == 1 ? volume : weight * volume;
    }
    return sum / 6.0;
}

// The absolute value accepts a net wound either way round.
double NetVolume(const ShapeNet& net) { return std::abs(SignedVolume(net)); }

} // namespace quillon

#include "gamut/ConeCrossing.h"

namespace quillon {

bool MakeCrossing(const std::array<Vec3d, 3>& corner, const std::array<int, 3>& ids, int outward, int weight,
                  CrossingTriangle& out)
{
    CrossingTriangle tri{};
    for (int k = 0; k < 3; ++k)
        tri.corner[k] = corner[k];
    tri.det = Dot(tri.corner[0], Cross(tri.corner[1], tri.corner[2]));
    if (!(tri.det != 0.0) || !std::isfinite(tri.det))
        return false;
    for (int k = 0; k < 3; ++k) {
        const int from = ids[k], to = ids[(k + 1) % 3];
        const bool forward = from < to;
        tri.edgeFlip[k] = forward ? 1 : -1;
        tri.edge[k] = forward ? Cross(tri.corner[k], tri.corner[(k + 1) % 3]) : Cross(tri.corner[(k + 1) % 3], tri.corner[k]);
    }
    tri.normal = Cross(Sub(tri.corner[1], tri.corner[0]), Sub(tri.corner[2], tri.corner[0]));
    tri.detSign = static_cast<std::int8_t>(SignOf(tri.det));
    tri.sigma = tri.detSign * outward * weight;
    out = tri;
    return true;
}

} // namespace quillon

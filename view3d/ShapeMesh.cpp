/*
 * Turns one gamut shape's net into the mesh that the viewport compiles and the GLB export writes:
 * one triangle strip per sector with per-vertex normals, then a line loop through each sector's
 * most saturated point. BuildShapeMesh also fills the scene-space centre, chroma reach, sort key
 * and enclosed volume. WireframeRuns works later on a built mesh, relying on the strips' vertex
 * layout to pick meridians and rings.
 */
#include "view3d/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "gamut/ShapeNet.h"

#include "view3d/DisplayColour.h"
#include "view3d/SceneGeometry.h"

namespace quillon {
namespace {

// Shape points are (a*, L*, b*).
MeshVertex MakeVertex(const float (&point)[3], bool natural, const MeshColour& solid, float alpha)
{
    // Scene placement takes (L*, a*, b*), hence the reordering. Natural colours come from the same
    // Lab point, carrying the row's opacity.
    const ScenePoint p = LabToScene(point[1], point[0], point[2]);
    MeshVertex v{p.x, p.y, p.z, solid};
    if (natural) {
        const DisplayColour c = LabToDisplayColour(point[1], point[0], point[2]);
        v.colour = {float(c.red), float(c.green), float(c.blue), alpha};
    }
    return v;
}

struct Sum3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// Outward normals per net vertex: the faces round each vertex, weighted by their area (the
// cross product's length), in scene coordinates, where the strips are counter-clockwise seen
// from outside. A vertex whose faces all vanish (a pole repeated along a flat end) takes the
// direction from the middle of the shape.
std::vector<Sum3> NetNormals(const GamutShape& shape, int n, Sum3 middle)
{
    // One slot per net vertex id, sized from the id of the last row and column. Each id's scene
    // position is computed once and shared by all its faces.
    const std::size_t count = std::size_t(NetPointVertex(n, n - 1, n - 1)) + 1;
    std::vector<Sum3> normals(count);
    std::vector<ScenePoint> at(count);
    for (std::size_t id = 0; id < count; ++id) {
        const float(&p)[3] = NetVertex(shape, int(id));
        at[id] = LabToScene(p[1], p[0], p[2]);
    }
    std::vector<int> ids(StripLength(n));
    for (int c = 0; c < n; ++c) {
        SectorStrip(n, c, ids);
        for (std::size_t t = 0; t < StripTriangleCount(ids.size()); ++t) {
            const auto corner = StripTriangle(t);
            const ScenePoint& a = at[std::size_t(ids[corner[0]])];
            const ScenePoint& b = at[std::size_t(ids[corner[1]])];
            const ScenePoint& d = at[std::size_t(ids[corner[2]])];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
            const double vx = d.x - a.x, vy = d.y - a.y, vz = d.z - a.z;
            // Cross product of two edges: its direction is the face normal and its length is twice
            // the face area, so larger faces weigh more when added into each of the three corners.
            const Sum3 face{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
            for (std::size_t k : corner) {
                Sum3& sum = normals[std::size_t(ids[k])];
                sum.x += face.x;
                sum.y += face.y;
                sum.z += face.z;
            }
        }
    }
    for (std::size_t id = 0; id < count; ++id) {
        Sum3& v = normals[id];
        double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // Falls back first to the direction from the middle, then to straight up when the vertex
        // sits at the middle, so every normal ends finite and of unit length.
        if (!(length > 1e-12) || !std::isfinite(length)) {
            v = {at[id].x - middle.x, at[id].y - middle.y, at[id].z - middle.z};
            length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (!(length > 1e-12) || !std::isfinite(length)) {
                v = {0.0, 1.0, 0.0};
                length = 1.0;
            }
        }
        v = {v.x / length, v.y / length, v.z / length};
    }
    return normals;
}

struct SectorPeak {
    float chroma = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};

} // namespace

bool BuildShapeMesh(const ViewSlot& slot, int row, ShapeMesh& out)
{
    const GamutShape& shape = slot.shape;
    const int n = shape.gridSize;
    // Rejects rows outside the shape table and grid sizes beyond the fixed point array. n == 0
    // still succeeds, with no strips and an empty footprint.
    if (row < 0 || row >= kShapeCount || n < 0 || n > kMaxGridSize)
        return false;

    // Opacity is a percentage; anything outside 0..100 would only be clamped by OpenGL.
    const float alpha = float(std::clamp(double(slot.opacity) * 0.01, 0.0, 1.0));
    // Row colour with the slot's opacity: opacity 40 gives alpha 0.4, and 150 is held to 1.
    MeshColour solid = kRowColours[row];
    solid.alpha = alpha;
    const bool natural = slot.naturalColours;

    ShapeMesh mesh;
    // Room for n strips plus the footprint.
    mesh.runs.reserve(std::size_t(n) + 1);
    // A style value outside the enum falls back to Flat.
    mesh.style = ValidDisplayStyle(int(slot.style)) ? slot.style : DisplayStyle::Flat;
    mesh.row = row;
    mesh.naturalColours = natural;
    mesh.alpha = alpha;
    std::array<SectorPeak, kMaxGridSize> peaks{};

    std::vector<Sum3> normals;
    // With n == 0, normals stays empty, which is harmless because no strip is built.
    if (n > 0) {
        ScenePoint low = LabToScene(shape.topPole[1], shape.topPole[0], shape.topPole[2]), high = low;
        // Grows an axis-aligned box in scene space over both poles and every point. Chroma reach
        // tracks the largest |a*| or |b*| among points whose a* and b* are finite.
        const auto widen = [&low, &high, &mesh](const float(&p)[3]) {
            const ScenePoint s = LabToScene(p[1], p[0], p[2]);
            if (std::isfinite(p[0]) && std::isfinite(p[2]))
                mesh.chromaReach = std::max({mesh.chromaReach, std::abs(p[0]), std::abs(p[2])});
            low = {std::min(low.x, s.x), std::min(low.y, s.y), std::min(low.z, s.z)};
            high = {std::max(high.x, s.x), std::max(high.y, s.y), std::max(high.z, s.z)};
        };
        widen(shape.topPole);
        widen(shape.bottomPole);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                widen(shape.points[r][c]);
        // The box's middle becomes the shape's centre; NetNormals uses it as the fallback origin.
        mesh.centreX = 0.5f * (low.x + high.x);
        mesh.centreY = 0.5f * (low.y + high.y);
        mesh.centreZ = 0.5f * (low.z + high.z);
        normals = NetNormals(shape, n, {mesh.centreX, mesh.centreY, mesh.centreZ});
    }

    std::vector<int> ids(StripLength(n));
    // Sum of scalar triple products over all triangles. For a closed surface this is six times the
    // enclosed volume, with a sign that follows the winding.
    double sixVolume = 0.0;
    for (int c = 0; c < n; ++c) {
        SectorStrip(n, c, ids);
        MeshRun strip;
        strip.kind = MeshPrimitive::TriangleStrip;
        strip.perVertexColour = natural;
        strip.colour = solid;
        strip.vertices.reserve(ids.size());
        for (int id : ids) {
            MeshVertex v = MakeVertex(NetVertex(shape, id), natural, solid, alpha);
            const Sum3& normal = normals[std::size_t(id)];
            v.nx = float(normal.x);
            v.ny = float(normal.y);
            v.nz = float(normal.z);
            strip.vertices.push_back(v);
        }
        for (std::size_t t = 0; t < StripTriangleCount(strip.vertices.size()); ++t) {
            const auto corner = StripTriangle(t);
            const MeshVertex& a = strip.vertices[corner[0]];
            const MeshVertex& b = strip.vertices[corner[1]];
            const MeshVertex& d = strip.vertices[corner[2]];
            sixVolume += double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) -
                         double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
                         double(a.z) * (double(b.x) * d.y - double(b.y) * d.x);
        }
        // Also raises sortKey to the largest b* on the grid, and keeps each sector's point of
        // greatest chroma sqrt(a*^2 + b*^2); (30, 40) has chroma 50.
        for (int r = n - 1; r >= 0; --r) {
            const float(&point)[3] = shape.points[r][c];
            mesh.sortKey = std::max(mesh.sortKey, point[2]);
            // Strictly larger only, so among equal chromas the higher band stays.
            const float chroma = std::sqrt(point[0] * point[0] + point[2] * point[2]);
            if (chroma > peaks[c].chroma)
                peaks[c] = {chroma, point[0], point[2]};
        }
        mesh.runs.push_back(std::move(strip));
    }

    MeshRun footprint;
    footprint.kind = MeshPrimitive::LineLoop;
    footprint.colour = kRowColours[row]; // opaque whatever the colour mode
    for (int c = 0; c < n; ++c) {
        // A sector whose peak chroma is not above kFootprintMinChroma leaves no point, so the loop
        // can have fewer than n corners.
        if (peaks[c].chroma > kFootprintMinChroma)
            footprint.vertices.push_back(
                {kLabToSceneScale * peaks[c].a, kFootprintY, -kLabToSceneScale * peaks[c].b, footprint.colour});
    }
    mesh.runs.push_back(std::move(footprint));
    // abs makes the volume independent of strip winding; a non-finite sum reports 0.
    mesh.volume = std::isfinite(sixVolume) ? std::abs(sixVolume) / 6.0 : 0.0;

    out = std::move(mesh);
    return true;
}

std::vector<MeshRun> WireframeRuns(const ShapeMesh& mesh)
{
    // Only strips of at least four vertices count. That ensures bands >= 1 below, so bands - 1
    // cannot wrap around.
    std::vector<const MeshRun*> strips;
    for (const MeshRun& run : mesh.runs)
        if (run.kind == MeshPrimitive::TriangleStrip && run.vertices.size() >= 4)
            strips.push_back(&run);
    std::vector<MeshRun> lines;
    if (strips.empty())
        return lines;
    const MeshRun& first = *strips.front();
    // A strip holds the top pole, then two points per band from the highest down (its own
    // sector's first), then the bottom pole.
    const std::size_t bands = (first.vertices.size() - 2) / 2;
    // At most about 16 lines each way: a full net of 32 reads as a blur, four nets even more.
    const std::size_t stride = std::max<std::size_t>(1, strips.size() / kWireframeLines);
    // Meridians take every stride-th strip: top pole, that sector's own point in each band, then
    // bottom pole.
    for (std::size_t s = 0; s < strips.size(); s += stride) {
        const MeshRun* strip = strips[s];
        MeshRun meridian;
        meridian.kind = MeshPrimitive::LineStrip;
        meridian.perVertexColour = strip->perVertexColour;
        meridian.colour = strip->colour;
        meridian.vertices.push_back(strip->vertices.front());
        for (std::size_t band = 0; band < bands && 1 + 2 * band < strip->vertices.size(); ++band)
            meridian.vertices.push_back(strip->vertices[1 + 2 * band]);
        meridian.vertices.push_back(strip->vertices.back());
        lines.push_back(std::move(meridian));
    }
    // Rings start at (bands - 1) % stride so the lowest band is always drawn; with 10 bands and
    // stride 3 they are bands 0, 3, 6 and 9. Each ring takes its band's point from every strip,
    // not only the strided ones, and skips any strip too short to have it.
    for (std::size_t band = (bands - 1) % stride; band < bands; band += stride) {
        MeshRun ring;
        ring.kind = MeshPrimitive::LineLoop;
        ring.perVertexColour = first.perVertexColour;
        ring.colour = first.colour;
        for (const MeshRun* strip : strips)
            if (1 + 2 * band < strip->vertices.size())
                ring.vertices.push_back(strip->vertices[1 + 2 * band]);
        lines.push_back(std::move(ring));
    }
    return lines;
}

} // namespace quillon

/*
 * Packs shape meshes into one binary glTF (GLB) file held in memory. For each shape, Collect
 * flattens the mesh runs into a triangle surface with an index list plus a footprint outline.
 * Writer then appends each attribute block to one shared binary buffer and records a matching
 * bufferView and accessor as JSON text, handing back their indices for the mesh primitives. Once
 * every shape is in, Writer::Json builds the document around those fragments, and WriteShapesGlb
 * frames it and the buffer as the GLB's two chunks. Accessor and view indices only mean something
 * within the Writer that issued them.
 */
#include "view3d/GlbExport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamut/ShapeNet.h"
#include "view3d/SceneGeometry.h"

namespace quillon {
namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;  // "BIN\0"
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;
constexpr int kModeLineLoop = 2;
constexpr int kModeTriangles = 4;

// Writes little-endian whatever the host order, as GLB requires: 0x01020304 goes out as the bytes
// 04 03 02 01.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// memcpy reinterprets the float's bit pattern without aliasing trouble, then it is written as a
// little-endian 32-bit word.
void AppendFloat(std::vector<std::uint8_t>& out, float f)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    AppendU32(out, bits);
}

// Shortest text that reads back as the same float, so min/max match the data exactly.
std::string Number(float f)
{
    char text[32];
    // Tries 6 to 9 significant digits and stops at the first text that round-trips; 0.1f already
    // reads back at 6 digits as "0.1". Nine digits suffice for any finite float, so the last pass
    // always leaves a round-tripping text.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(f));
        if (std::strtof(text, nullptr) == f)
            break;
    }
    return text;
}

// JSON string body: quotes, backslashes and control characters escaped; bytes that are not
// well-formed UTF-8 replaced, since profile file names are arbitrary bytes.
std::string JsonString(const std::string& in)
{
    std::string out = "\"";
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    // Advances by one byte for ASCII and invalid bytes, or by the whole sequence for a valid
    // multi-byte character.
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else {
            // The lead byte gives the sequence length; bytes 0x80 to 0xC1 get 0 and are replaced,
            // since C0 and C1 could only start overlong two-byte forms.
            std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
            // A sequence cut short by the end of the string fails here, as does any follower byte
            // not of the form 10xxxxxx.
            bool ok = len != 0 && i + len <= n;
            for (std::size_t k = 1; ok && k < len; ++k)
                ok = (s[i + k] & 0xC0) == 0x80;
            if (ok && len == 3) // no overlongs, no surrogates
                ok = !(c == 0xE0 && s[i + 1] < 0xA0) && !(c == 0xED && s[i + 1] >= 0xA0);
            // F0 followed by a byte below 0x90 would be an overlong four-byte form, and F4
            // followed by 0x90 or above would pass U+10FFFF.
            if (ok && len == 4)
                ok = !(c == 0xF0 && s[i + 1] < 0x90) && !(c == 0xF4 && s[i + 1] >= 0x90);
            if (ok) {
                out.append(in, i, len);
                i += len;
            } else {
                // U+FFFD in UTF-8. Only the offending lead byte is consumed, so the bytes after it
                // are examined again on their own.
                out += "\xEF\xBF\xBD";
                ++i;
            }
        }
    }
    return out + "\"";
}

struct Attributes {
    std::vector<float> positions; // xyz
    std::vector<float> colours;   // rgba
};

bool Finite(const MeshVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void AddVertex(Attributes& a, const MeshVertex& v, const MeshRun& run)
{
    // Same choice EmitRun makes when drawing: the vertex's own colour only when the run is
    // per-vertex, otherwise the run's single colour.
    const MeshColour& c = run.perVertexColour ? v.colour : run.colour;
    a.positions.insert(a.positions.end(), {v.x, v.y, v.z});
    a.colours.insert(a.colours.end(), {c.red, c.green, c.blue, c.alpha});
}

bool SamePosition(const MeshVertex& a, const MeshVertex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// What one shape contributes to the file.
struct ShapeData {
    Attributes surface;
    std::vector<std::uint32_t> indices;
    Attributes footprint;
    bool translucent = false;
};

// Returns false as soon as any vertex of any run has a non-finite coordinate, leaving data half
// filled; the caller then abandons the whole export.
bool Collect(const ShapeMesh& mesh, ShapeData& data)
{
    for (const MeshRun& run : mesh.runs) {
        for (const MeshVertex& v : run.vertices)
            if (!Finite(v))
                return false;
        if (run.kind == MeshPrimitive::LineLoop) {
            // A loop of fewer than two points is left out.
            if (run.vertices.size() >= 2)
                for (const MeshVertex& v : run.vertices)
                    AddVertex(data.footprint, v, run);
            continue;
        }
        // Indices point into the shape's single surface vertex list, so each strip counts from
        // where the earlier strips ended: after two strips of 66 vertices, base is 132.
        const auto base = std::uint32_t(data.surface.positions.size() / 3);
        for (const MeshVertex& v : run.vertices) {
            AddVertex(data.surface, v, run);
            const MeshColour& c = run.perVertexColour ? v.colour : run.colour;
            // One translucent surface vertex is enough to put the whole surface under the blending
            // material.
            data.translucent = data.translucent || c.alpha < 1.0f;
        }
        // Cut as OpenGL cuts the strip, so every triangle faces as drawn.
        for (std::size_t i = 0; i < StripTriangleCount(run.vertices.size()); ++i) {
            const auto [a, b, c] = StripTriangle(i);
            const auto& va = run.vertices[a];
            const auto& vb = run.vertices[b];
            const auto& vc = run.vertices[c];
            // A triangle with two corners at the same place has no area, so it is dropped rather
            // than written.
            if (SamePosition(va, vb) || SamePosition(vb, vc) || SamePosition(va, vc))
                continue;
            data.indices.insert(data.indices.end(),
                                {base + std::uint32_t(a), base + std::uint32_t(b), base + std::uint32_t(c)});
        }
    }
    return true;
}

// Keeps the binary chunk and the JSON for its bufferViews and accessors side by side. Each Floats
// or Indices call adds one view at the buffer's current end, then the data, then one accessor on
// that view. Every value written is four bytes, so every view starts on a four-byte boundary and
// the buffer length stays a multiple of four.
class Writer {
public:
    // Returns the accessor index of a float attribute block.
    int Floats(const std::vector<float>& values, int components, bool withBounds)
    {
        const int view = View(values.size() * 4, kArrayBuffer);
        for (float f : values)
            AppendFloat(m_bin, f);
        // For xyz positions, 30 floats give 10 elements.
        const std::size_t count = values.size() / std::size_t(components);
        std::string accessor = "{\"bufferView\":" + std::to_string(view) + ",\"componentType\":" +
                               std::to_string(kFloat) + ",\"count\":" + std::to_string(count) +
                               ",\"type\":\"" + (components == 3 ? "VEC3" : "VEC4") + "\"";
        if (withBounds) {
            std::string min = "[", max = "[";
            for (int k = 0; k < components; ++k) {
                // Bounds start from the block's first element, so the block must not be empty.
                // Each component k is scanned with a step of components: x of xyz data sits at 0,
                // 3, 6 and so on.
                float lo = values[std::size_t(k)], hi = lo;
                for (std::size_t i = std::size_t(k); i < values.size(); i += std::size_t(components)) {
                    lo = std::min(lo, values[i]);
                    hi = std::max(hi, values[i]);
                }
                if (k) {
                    min += ',';
                    max += ',';
                }
                min += Number(lo);
                max += Number(hi);
            }
            accessor += ",\"min\":" + min + "],\"max\":" + max + "]";
        }
        return Accessor(accessor + "}");
    }

    int Indices(const std::vector<std::uint32_t>& values)
    {
        const int view = View(values.size() * 4, kElementArrayBuffer);
        for (std::uint32_t v : values)
            AppendU32(m_bin, v);
        return Accessor("{\"bufferView\":" + std::to_string(view) + ",\"componentType\":" +
                        std::to_string(kUnsignedInt) + ",\"count\":" + std::to_string(values.size()) +
                        ",\"type\":\"SCALAR\"}");
    }

    std::string Json(const std::string& meshes, const std::string& nodes, const std::string& sceneNodes) const
    {
        // The scale goes into the asset's extras so a reader can map scene units back to Lab; a* =
        // 120 sits at x = 1.44.
        const std::string scale = Number(kLabToSceneScale);
        return std::string("{\"asset\":{\"version\":\"2.0\",\"generator\":\"Quillon\",\"extras\":{") +
               "\"coordinates\":\"CIELAB scene: x = " + scale + " a*, y = " + scale + " (L* - 50), z = -" +
               scale + " b*\",\"labToSceneScale\":" + scale + "}}," +
               "\"extensionsUsed\":[\"KHR_materials_unlit\"]," +
               "\"scene\":0,\"scenes\":[{\"nodes\":[" + sceneNodes + "]}],\"nodes\":[" + nodes +
               "],\"meshes\":[" + meshes + "],\"materials\":[" + Material("OPAQUE") + "," + Material("BLEND") +
               "],\"accessors\":[" + m_accessors + "],\"bufferViews\":[" + m_views +
               "],\"buffers\":[{\"byteLength\":" + std::to_string(m_bin.size()) + "}]}";
    }

    const std::vector<std::uint8_t>& Bin() const { return m_bin; }

private:
    // Both materials are white, non-metallic and unlit, so the COLOR_0 vertex colours show as they
    // are. They differ only in alpha mode: index 0 is opaque and index 1 is blended.
    static std::string Material(const char* alphaMode)
    {
        return std::string("{\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,1,1,1],\"metallicFactor\":0,"
                           "\"roughnessFactor\":1},\"alphaMode\":\"") +
               alphaMode + "\",\"extensions\":{\"KHR_materials_unlit\":{}}}";
    }

    // The view covers the next bytes bytes of m_bin, so it must be recorded before those bytes are
    // appended.
    int View(std::size_t bytes, int target)
    {
        if (m_viewCount)
            m_views += ",";
        m_views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(m_bin.size()) +
                   ",\"byteLength\":" + std::to_string(bytes) + ",\"target\":" + std::to_string(target) + "}";
        return m_viewCount++;
    }

    // Returns the accessor's position in the array, which is how primitives refer to it.
    int Accessor(const std::string& json)
    {
        if (m_accessorCount)
            m_accessors += ",";
        m_accessors += json;
        return m_accessorCount++;
    }

    std::vector<std::uint8_t> m_bin;
    std::string m_views, m_accessors;
    int m_viewCount = 0, m_accessorCount = 0;
};

void AppendChunk(std::vector<std::uint8_t>& out, std::uint32_t type, const std::uint8_t* data, std::size_t size,
                 std::uint8_t pad)
{
    // The length field holds the padded size: 1001 bytes of JSON give 1004, with three pad bytes.
    // Callers pad JSON with spaces and binary data with zeros.
    const std::size_t padded = (size + 3) & ~std::size_t(3);
    AppendU32(out, std::uint32_t(padded));
    AppendU32(out, type);
    out.insert(out.end(), data, data + size);
    out.insert(out.end(), padded - size, pad);
}

} // namespace

// Assigns out only on success. On false (a non-finite vertex, or no shape with anything to draw)
// out keeps its earlier contents.
bool WriteShapesGlb(const std::vector<GlbShape>& shapes, std::vector<std::uint8_t>& out)
{
    Writer writer;
    std::string meshes, nodes, sceneNodes;
    int meshCount = 0;
    for (const GlbShape& shape : shapes) {
        // A shape without a mesh is skipped and takes no index.
        if (!shape.mesh)
            continue;
        ShapeData data;
        if (!Collect(*shape.mesh, data))
            return false;
        std::string primitives;
        // The surface is written only if some triangle survived. That also ensures positions are
        // non-empty when their bounds are taken.
        if (!data.indices.empty()) {
            const int position = writer.Floats(data.surface.positions, 3, true);
            const int colour = writer.Floats(data.surface.colours, 4, false);
            const int indices = writer.Indices(data.indices);
            primitives += "{\"attributes\":{\"POSITION\":" + std::to_string(position) + ",\"COLOR_0\":" +
                          std::to_string(colour) + "},\"indices\":" + std::to_string(indices) +
                          ",\"material\":" + (data.translucent ? "1" : "0") +
                          ",\"mode\":" + std::to_string(kModeTriangles) + "}";
        }
        // The footprint becomes a second, unindexed line-loop primitive of the same mesh, always
        // with the opaque material.
        if (!data.footprint.positions.empty()) {
            const int position = writer.Floats(data.footprint.positions, 3, true);
            const int colour = writer.Floats(data.footprint.colours, 4, false);
            primitives += std::string(primitives.empty() ? "" : ",") + "{\"attributes\":{\"POSITION\":" +
                          std::to_string(position) + ",\"COLOR_0\":" + std::to_string(colour) +
                          "},\"material\":0,\"mode\":" + std::to_string(kModeLineLoop) + "}";
        }
        // A shape with neither surface nor footprint gets no mesh and no node, so mesh, node and
        // scene indices all stay equal to meshCount.
        if (primitives.empty())
            continue;
        const std::string name = JsonString(shape.name);
        const std::string index = std::to_string(meshCount);
        meshes += std::string(meshCount ? "," : "") + "{\"name\":" + name + ",\"primitives\":[" + primitives + "]}";
        nodes += std::string(meshCount ? "," : "") + "{\"name\":" + name + ",\"mesh\":" + index + "}";
        sceneNodes += std::string(meshCount ? "," : "") + index;
        ++meshCount;
    }
    if (meshCount == 0)
        return false;

    const std::string json = writer.Json(meshes, nodes, sceneNodes);
    const std::vector<std::uint8_t>& bin = writer.Bin();
    std::vector<std::uint8_t> file;
    // 12-byte header, then each chunk's 8-byte header and body. The binary body needs no padding,
    // since everything in it is four-byte values.
    const std::size_t jsonPadded = (json.size() + 3) & ~std::size_t(3);
    const std::size_t total = 12 + 8 + jsonPadded + 8 + bin.size();
    file.reserve(total);
    AppendU32(file, kGlbMagic);
    // GLB container version 2.
    AppendU32(file, 2);
    AppendU32(file, std::uint32_t(total));
    AppendChunk(file, kJsonChunk, reinterpret_cast<const std::uint8_t*>(json.data()), json.size(), ' ');
    AppendChunk(file, kBinChunk, bin.data(), bin.size(), 0);
    out = std::move(file);
    return true;
}

} // namespace quillon

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gamut/GamutShape.h"
#include "gamut/ShapeNet.h"
#include "gamut/TriangleSurface.h"
#include "profiles/Lab.h"

namespace quillon {

// Colours with a part beyond +-1e300 get no verdict: their distance to any net could pass
// the largest double. Every other finite colour gets a verdict and a finite distance.
constexpr double kMaxLabComponent = 1e300;

enum class Verdict : std::uint8_t {
    Inside,
    Outside,
    NoVerdict, // a non-finite colour or one beyond kMaxLabComponent, or a shape without a usable net
};

struct InsideResult {
    Verdict verdict = Verdict::NoVerdict;
    double distance = 0.0; // dE*ab to the nearest point of the net; 0 when inside
};

struct NamedCount {
    std::size_t inside = 0;
    std::size_t total = 0;     // colours given, with or without a verdict
    std::size_t noVerdict = 0; // non-finite colours (neither inside nor outside)
};

// Why a solid is empty.
enum class SolidResult : std::uint8_t {
    Ok,
    NoNet,       // no shape or surface given, or one without a usable net (see MakeShapeNet)
    OutOfMemory, // its tables could not be allocated
};

// The solid a closed surface encloses, prepared once so that figures and colour tests are
// cheap: its triangles, a direction index from the centre (L* 50, a* = b* = 0), a box tree
// for nearest points, and where each of a fixed set of rays from the centre runs inside.
// Immutable once made; copies share the data; safe to query from several threads.
class GamutSolid {
public:
    GamutSolid(); // empty: no verdicts, volume 0
    // The solid of a built shape's net; empty for a shape without a usable net.
    explicit GamutSolid(const GamutShape& shape);
    // The solid of any closed surface; empty for one without triangles or with a vertex that
    // is not finite. Also empty when memory runs out.
    explicit GamutSolid(const TriangleSurface& surface);

    bool Valid() const;
    // Ok exactly when valid.
    SolidResult Result() const { return m_result; }

    // Exact volume of the surface (|SignedVolume|).
    double Volume() const;
    // The same solid's volume by the ray integral that intersections use.
    double RayVolume() const;

    // Inside or outside along the ray from the centre through the colour (a colour on the
    // net counts as inside); outside, the distance to the nearest point of the net.
    InsideResult Test(const Lab<double>& colour) const;
    // The same verdict without the distance.
    Verdict Classify(const Lab<double>& colour) const;
    // Distance from the colour to the nearest point of the net's triangles; -1 when invalid,
    // not finite or beyond kMaxLabComponent.
    double DistanceToNet(const Lab<double>& colour) const;

    // Test for many colours, in batches on up to `threads` threads (0 = hardware
    // concurrency); the same results whatever the thread count. Empty when out of memory.
    std::vector<InsideResult> TestAll(std::span<const Lab<double>> colours, unsigned threads = 0) const;

    // Colours of a library inside (no distances computed).
    NamedCount CountInside(std::span<const LabColor> colours) const;
    NamedCount CountInside(std::span<const Lab<double>> colours) const;

    // The boundary the solid was made from, every triangle facing outwards (a surface given
    // wound inwards is turned round) and counting its weight (triangles of weight 0 left out):
    // the winding number of these triangles is positive exactly inside. Null when empty.
    const TriangleSurface* Surface() const;

    struct Data;
    // The solid's data, for the figures; null when empty.
    const Data* Internals() const { return m_data.get(); }

private:
    void Build(const TriangleSurface& surface);
    std::shared_ptr<const Data> m_data;
    SolidResult m_result = SolidResult::NoNet;
};

// Rays of the figures: kRayBands equal-area bands of the sphere (by sin elevation) times
// kRaySectors equal hue sectors, one ray through the middle of each cell.
constexpr int kRayBands = 128;
constexpr int kRaySectors = 256;

} // namespace quillon

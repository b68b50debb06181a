#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "profiles/ExactLabTransform.h"

namespace quillon {

// The boundary of a device's gamut as a weighted triangle soup in CIELAB.
//
// Every 2-face of the device cube [0, 1]^n is triangulated and mapped to Lab. A gamut is the
// union of the images of the cube's 3-faces (for n > 3 every colour the device makes is also
// made on some 3-face), and each such image is enclosed by the images of that 3-face's six
// 2-faces. So each 3-face orients its 2-faces outward (turned round when its image has a
// negative volume), a 2-face's weight is the sum of the orientations its 3-faces give it, and
// faces whose weights cancel are interior and dropped. A colour is inside exactly when the
// soup's winding number there (crossings counted with their weights) is positive; its
// distance outside is the distance to the nearest triangle. For n = 3 the soup is one closed
// surface of weight 1.
//
// A 3-face whose image encloses about no volume (a profile that flattens part of its device
// space onto a sheet) orients nothing; its faces that nothing else orients stay in the soup
// with weight 0: they change no winding number, and the sheet's colours keep a distance of
// about 0. Where a 3-face's image folds over itself (the heaviest inks of some printer
// tables), its two layers cancel and a thin band of colours beside the fold has winding 0:
// about 0.1 % of the device colours of a FOGRA29 profile, none of FOGRA39's.
//
// A total-ink limit cuts the cube: a device value beyond it is scaled towards 0 onto it. Each
// 3-face through the limit becomes two pieces, the part within and the part beyond (scaled
// onto the limit), closed by the 3-face's section at the limit and oriented one by one: the
// part beyond folds back over the part within, and one orientation would cancel them.
//
// The patches are refined by conforming longest-edge bisection (newest-vertex bisection on
// the squares' right triangles) until the surface lies within the tolerance of its
// triangles. The triangles on an edge (two inside a patch, more along an edge of the cube or
// a crease at the limit) are linked in a ring and split together, so neighbouring patches
// share their vertices and the soup has no cracks.

struct BoundaryOptions {
    // Largest deviation, in dE*ab, the split test lets a triangle keep: the distance of the
    // colour at a triangle's middle (in device values) from the triangle, and of the colour
    // at its long edge's middle from that edge.
    double tolerance = 0.02;
    // Bisections of every face before the test applies (2^(minDepth + 1) triangles a face;
    // patches cut at an ink limit to triangles of the same size).
    int minDepth = 6;
    // Deepest bisection (triangles as small as a square's after this many); tabulated
    // curves have kinks that no depth makes flat. At most 40.
    int maxDepth = 22;
    // The refinement stops, worst triangles first, when the soup reaches this many triangles:
    // about 26 MB of model and 200 MB while building, 2.5 s of one core (measured on a
    // kinked CMYK table).
    std::size_t maxTriangles = 1'000'000;
    // Total-ink limit as the channel sum (3.0 = 300 %); a device value above it is scaled
    // towards 0 onto the limit. 0 = none; otherwise at least 2 (200 %).
    double inkLimit = 0.0;
    // Keep each vertex's device value (after the ink limit) in BoundaryModel::device.
    bool keepDevice = false;
    // Threads for the evaluations; 0 = hardware concurrency. Any count gives the same soup.
    unsigned threads = 0;
};

// Measured defaults for 3, 4 and 6 channels: tolerance 0.02 dE, depths 6 to 22 for RGB and
// 6 to 16 for ink spaces, at most a million triangles.
BoundaryOptions DefaultBoundaryOptions(int channels);

struct BoundaryStats {
    std::size_t evaluations = 0;   // device colours sent to the evaluator
    std::size_t patches = 0;       // surface patches: the 2-faces (6, 24, 240), cut at an ink limit
    std::size_t patchesKept = 0;   // with a non-zero weight, or sheets
    std::size_t pieces = 0;        // oriented solids: the 3-faces (1, 8, 160), cut at an ink limit
    std::size_t piecesSkipped = 0; // whose image encloses about no volume
    int passes = 0;                // refinement passes after the uniform start
    int deepest = 0;               // most bisections of a start triangle in the soup
    bool capped = false;           // maxTriangles ended the refinement early
    std::size_t peakBytes = 0;     // the builder's working memory at its largest (estimate)
};

struct BoundaryModel {
    int channels = 0;
    // L*, a*, b* of each vertex.
    std::vector<std::array<double, 3>> vertices;
    // Vertex indices; seen from outside, counter-clockwise.
    std::vector<std::array<std::uint32_t, 3>> triangles;
    // Weight of each triangle, 0 ... channels - 2 (0: a sheet of no volume, for distances).
    std::vector<std::int8_t> weights;
    // With keepDevice: channels values per vertex, the device colour it is the image of.
    std::vector<double> device;
    BoundaryStats stats;

    // Bytes the model holds.
    std::size_t bytes() const;
};

enum class BoundaryResult : std::int16_t {
    Ok = 0,
    BadChannels = -1,     // the evaluator has neither 3, 4 nor 6 channels
    BadOptions = -2,      // a tolerance or depth out of range, an ink limit below 200 %
    NonFiniteColour = -3, // the evaluator gave a non-finite L*, a* or b*
    OutOfMemory = -4,
};

// Builds the soup; on failure model is left empty.
BoundaryResult BuildDeviceBoundary(const DeviceLabEvaluator& evaluator, const BoundaryOptions& options,
                                   BoundaryModel& model);

} // namespace quillon

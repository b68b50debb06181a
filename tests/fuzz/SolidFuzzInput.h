#pragma once
// The input of the solid fuzz target, shared with the program that writes its seeds:
//   byte 0     even: a star about the centre, odd: raw float points
//   byte 1     grid size 3 + byte % 30
//   star       one byte per net point, then the top and bottom pole: distance 2 + byte / 2
//   raw        per net point, then the poles: three floats (a*, L*, b*) as stored in memory
//   then       colours, kQueryBytes each: byte 0 % 3 picks the kind
//                0  three doubles L*, a*, b* (bytes 1 ... 24)
//                1  the ray through net corner (u16 at byte 1) at the double scale at byte 9
//                2  the same at one of kScales (byte 3)
// Missing bytes read as 0x4c (a distance of 40), a short colour is dropped.
#include <cstddef>
#include <cstdint>

namespace quillon::fuzz_solid {

constexpr std::size_t kQueryBytes = 25;
constexpr std::size_t kMaxQueries = 24;
constexpr std::uint8_t kFill = 0x4c;
// Scales that put a colour exactly on the corner's ray, and far and near ones.
constexpr double kScales[] = {0.5, 2.0, 0.999, 1.001, 1e-12, 1e-300, 1e160, 1e300};
constexpr std::size_t kScaleCount = sizeof kScales / sizeof kScales[0];

enum class QueryKind : std::uint8_t { Colour = 0, CornerRay = 1, CornerRayAtScale = 2 };

} // namespace quillon::fuzz_solid

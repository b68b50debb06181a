#pragma once
#include <memory>
#include <vector>

#include "gamut/GamutSolid.h"

namespace quillon {

// Plane sections of a gamut solid: the a*b* plane at one L*, and the L*C* plane through the
// neutral axis at one hue (both half-planes, h and h + 180 degrees).
//
// A solid's surface is a weighted triangle soup whose inside is where its winding number is
// positive (one closed surface, or a union of overlapping ones). The triangles the plane cuts
// give oriented, weighted segments whose 2D winding number is the solid's; the section is the
// part of the plane where it is positive. Segments that cross are split where they cross, the
// winding on either side of each run between crossings is counted along a ray, and the runs
// with the inside on one side only are the section's outline. Its area is the shoelace sum
// of that outline: exact for the polyhedron, overlaps counted once.

struct SectionPoint {
    double u = 0.0;
    double v = 0.0;
};

struct GamutSection {
    // The outline, the inside on the left of each loop with u to the right and v up: outer
    // loops counter-clockwise, holes clockwise. A loop's last point joins its first.
    std::vector<std::vector<SectionPoint>> loops;
    double area = 0.0; // dE*ab squared
};

// Section coordinates: (a*, b*) for a lightness section; (C*, L*) for a hue section, C* positive
// towards the hue and negative towards the opposite one.
enum class SectionPlane { Lightness, Hue };

// A solid's triangles binned by L* and by hue, so that a section visits only the triangles
// its plane may cut: what dragging a slider needs. Immutable once made; copies share it; safe
// to query from several threads.
class SectionIndex {
public:
    SectionIndex() = default;
    // Empty for an empty solid, or when memory runs out.
    explicit SectionIndex(const GamutSolid& solid);

    bool Empty() const { return m_index == nullptr; }

    // The section at lightness L (a vertex at exactly L counts as above it).
    GamutSection Lightness(double L) const;
    // The section through the neutral axis at hue `degrees`.
    GamutSection Hue(double degrees) const;
    GamutSection Section(SectionPlane plane, double value) const
    {
        return plane == SectionPlane::Lightness ? Lightness(value) : Hue(value);
    }

    struct Index;

private:
    std::shared_ptr<const Index> m_index;
};

// Whether a point of a section lies inside: the winding number of its loops is positive (a
// point on the outline may fall either way).
bool SectionContains(const GamutSection& section, const SectionPoint& point);

} // namespace quillon

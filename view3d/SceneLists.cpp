#include "view3d/SceneLists.h"

namespace quillon {
namespace {

constexpr float kMarkerHalf = 0.024f;
constexpr float kAxisEnd = 1.56f; // a* or b* = +-130
constexpr float kAxisLow = -0.6f;  // L* 0
constexpr float kAxisHigh = 0.6f;  // L* 100

struct Vertex3 {
    float x, y, z;
};

struct Segment {
    Vertex3 from;
    Vertex3 to;
    float r, g, b;
};

constexpr float kMarkerColours[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};

constexpr Vertex3 kMarkerStrips[3][4] = {
    {{0, kMarkerHalf, 0}, {-kMarkerHalf, 0, 0}, {kMarkerHalf, 0, 0}, {0, -kMarkerHalf, 0}}, // z = 0
    {{0, kMarkerHalf, 0}, {0, 0, -kMarkerHalf}, {0, 0, kMarkerHalf}, {0, -kMarkerHalf, 0}}, // x = 0
    {{0, 0, -kMarkerHalf}, {kMarkerHalf, 0, 0}, {-kMarkerHalf, 0, 0}, {0, 0, kMarkerHalf}}, // y = 0
};

constexpr Segment kHalfAxes[8] = {
    {{-kAxisEnd, kAxisLow, 0}, {0, kAxisLow, 0}, 0.0f, 0.7f, 0.0f}, // a- at L* 0
    {{kAxisEnd, kAxisLow, 0}, {0, kAxisLow, 0}, 0.7f, 0.0f, 0.0f},  // a+
    {{0, kAxisLow, -kAxisEnd}, {0, kAxisLow, 0}, 0.7f, 0.7f, 0.0f}, // b+
    {{0, kAxisLow, kAxisEnd}, {0, kAxisLow, 0}, 0.0f, 0.0f, 0.7f},  // b-
    {{-kAxisEnd, kAxisHigh, 0}, {0, kAxisHigh, 0}, 0.5f, 1.0f, 0.5f}, // a- at L* 100
    {{kAxisEnd, kAxisHigh, 0}, {0, kAxisHigh, 0}, 1.0f, 0.5f, 0.5f},  // a+
    {{0, kAxisHigh, -kAxisEnd}, {0, kAxisHigh, 0}, 1.0f, 1.0f, 0.5f}, // b+
    {{0, kAxisHigh, kAxisEnd}, {0, kAxisHigh, 0}, 0.5f, 0.5f, 1.0f},  // b-
};

void SetColour(const MeshColour& c) { glColor4f(c.red, c.green, c.blue, c.alpha); }

} // namespace

void CompileProbeMarker(GLuint list)
{
    glNewList(list, GL_COMPILE);
    for (const auto& strip : kMarkerStrips) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < 4; ++i) {
            glColor4fv(kMarkerColours[i]);
            glVertex3f(strip[i].x, strip[i].y, strip[i].z);
        }
        glEnd();
    }
    glEndList();
}

void CompileHalfAxes(GLuint list)
{
    glNewList(list, GL_COMPILE);
    glBegin(GL_LINES);
    for (const Segment& s : kHalfAxes) {
        glColor4f(s.r, s.g, s.b, 1.0f);
        glVertex3f(s.from.x, s.from.y, s.from.z);
        glVertex3f(s.to.x, s.to.y, s.to.z);
    }
    glEnd();
    glEndList();
}

DisplayListRange CompileGlyphs(const std::vector<GlyphBitmap>& glyphs)
{
    if (glyphs.empty())
        return {};
    const GLuint base = glGenLists(GLsizei(glyphs.size()));
    if (base == 0)
        return {};
    DisplayListRange lists(base, GLsizei(glyphs.size()));
    // glBitmap copies the pixels when the list is compiled, under the unpack state of
    // that moment: rows are byte-packed.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphBitmap& g = glyphs[i];
        glNewList(base + GLuint(i), GL_COMPILE);
        glBitmap(g.width, g.height, g.xOrigin, g.yOrigin, g.advance, 0.0f, g.bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return lists;
}

namespace {

GLenum PrimitiveOf(MeshPrimitive kind)
{
    switch (kind) {
    case MeshPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case MeshPrimitive::LineLoop: return GL_LINE_LOOP;
    case MeshPrimitive::LineStrip: return GL_LINE_STRIP;
    }
    return GL_LINE_STRIP;
}

void EmitRun(const MeshRun& run, bool normals)
{
    glBegin(PrimitiveOf(run.kind));
    if (!run.perVertexColour)
        SetColour(run.colour);
    for (const MeshVertex& v : run.vertices) {
        if (run.perVertexColour)
            SetColour(v.colour);
        if (normals)
            glNormal3f(v.nx, v.ny, v.nz);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

} // namespace

void CompileShapeMesh(GLuint list, const ShapeMesh& mesh)
{
    glNewList(list, GL_COMPILE);
    const bool shaded = mesh.style == DisplayStyle::Shaded;
    if (mesh.style == DisplayStyle::Wireframe) {
        for (const MeshRun& run : WireframeRuns(mesh))
            EmitRun(run, false);
        for (const MeshRun& run : mesh.runs)
            if (run.kind != MeshPrimitive::TriangleStrip)
                EmitRun(run, false);
    } else {
        // The light (set up by the frame, fixed to the camera) shades the surface only; the
        // footprint keeps its flat colour.
        if (shaded)
            glEnable(GL_LIGHTING);
        bool lit = shaded;
        for (const MeshRun& run : mesh.runs) {
            if (lit && run.kind != MeshPrimitive::TriangleStrip) {
                glDisable(GL_LIGHTING);
                lit = false;
            }
            EmitRun(run, lit);
        }
        if (lit)
            glDisable(GL_LIGHTING);
    }
    glEndList();
}

void SetUpCameraLight()
{
    // A white light from slightly above and left of the eye, set with the model-view matrix
    // at identity so that it turns with the camera. Ambient and diffuse add up to 1 and
    // nothing is specular: a lit colour is the vertex colour times 0.3 .. 1, same hue.
    constexpr GLfloat kDirection[4] = {-0.35f, 0.45f, 1.0f, 0.0f};
    constexpr GLfloat kAmbient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    constexpr GLfloat kDiffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    constexpr GLfloat kNone[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, kDirection);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kNone);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kNone);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kNone);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNone);
    glEnable(GL_LIGHT0);
}

void DrawSegments(const std::vector<ScaleSegment>& segments, const float (&colour)[4])
{
    glColor4fv(colour);
    glBegin(GL_LINES);
    for (const ScaleSegment& s : segments) {
        glVertex3f(s.from.x, s.from.y, s.from.z);
        glVertex3f(s.to.x, s.to.y, s.to.z);
    }
    glEnd();
}

} // namespace quillon

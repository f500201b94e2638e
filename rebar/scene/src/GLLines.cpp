/*
 * Draws lines, arrows and selection markers and handles their streaming, extents and transforms.
 * Each draw sets GL state through scope objects, selects a material colour, and sends its points
 * through EmitScenePoint, which converts them to scene coordinates. Arrows and markers are sized
 * in pixels: EntityPixelSize scales both their drawing and their extents, so those extents follow
 * the owner's current pixel size.
 */
#include "GLLines.h"

#include <GL/gl.h>

#include <cmath>

#include "GLMaterial.h"
#include "GLScene.h"
#include "GLStream.h"
#include "DrawScopes.h"

GL_IMPLEMENT_CLASS(GLLine, GLEntity)
GL_IMPLEMENT_CLASS(GLArrow, GLEntity)
GL_IMPLEMENT_CLASS(GLSelectPoint, GLEntity)

namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

// Without an owner the factor is 1.0, so a pixel size is then taken directly as model units.
double EntityPixelSize(const GLEntity* entity) { return entity->getOwner() ? entity->getOwner()->getPixelSize() : 1.0; }

// Selection comes first because applyColor works on the selected index. Repeating the same index
// sends nothing to GL. A null library leaves the current colour in force.
void ApplyMaterialColor(GLMatLib* materials, int32_t index) {
    if (!materials) return;
    materials->select(index);
    materials->applyColor();
}

void EmitScenePoint(const GLEntity* entity, const GLVector& p) {
    const GLVector s = GLScene::toScenePoint(entity->getOwner(), p);
    glVertex3d(s.x, s.y, s.z);
}

// Saves the current width for the destructor to restore. Create it before glBegin: GL rejects
// width changes and state queries between glBegin and glEnd.
LineWidthScope::LineWidthScope(const GLEntity& e) {
    glGetFloatv(GL_LINE_WIDTH, &previous);
    glLineWidth(e.isSelected() ? e.getSelectedLineWidth() : e.getLineWidth());
}

LineWidthScope::~LineWidthScope() { glLineWidth(previous); }

// GLLine

void GLLine::draw(int pass, GLMatLib* materials) {
    UnlitScope unlit;
    LineWidthScope width(*this);
    glBegin(GL_LINES);
    // Other passes emit an empty primitive. The colour is set per vertex, so under smooth shading
    // the line blends from the start material to the end material.
    if (pass >= 0 && pass <= 3) {
        ApplyMaterialColor(materials, startMaterial);
        EmitScenePoint(this, start);
        ApplyMaterialColor(materials, endMaterial);
        EmitScenePoint(this, end);
    }
    glEnd();
}

// The order written here is the stream format, and read must follow it exactly.
bool GLLine::write(GLOstream& out) {
    start.write(out), end.write(out);
    out.write(startMaterial), out.write(endMaterial);
    return true;
}

bool GLLine::read(GLIstream& in) {
    start.read(in), end.read(in);
    in.read(startMaterial), in.read(endMaterial);
    return true;
}

GLExtents GLLine::getExtents() {
    GLExtents e;
    e.addPoint(start), e.addPoint(end);
    return e;
}

void GLLine::transform(const GLMatrix& m) {
    start.transformPoint(m);
    end.transformPoint(m);
}

// GLArrow

GLArrow::GLArrow(const GLVector& position, int32_t material, const double& size, const GLVector& axisX,
                 const GLVector& axisY, const GLVector& axisZ, const double& angle, bool tipAtPosition)
    : position(position), axisX(axisX), axisY(axisY), axisZ(axisZ), size(size), angle(angle), material(material),
      tipAtPosition(tipAtPosition) {}

// Builds the head in p[0..2] and the shaft in p[3..6], the ranges draw sends as triangle and quad.
// The head is a third of the length l, with half width h; the shaft's half width is a sixth of l.
// Size 12 at pixel size 0.5 gives l = 6, h = 2, w = 1: with the tip at position, the head spans x
// 0 to 2 and the shaft x 2 to 6, y -1 to 1.
void GLArrow::buildPoints(double pixelSize, GLVector p[7]) const {
    const double l = size * pixelSize, h = l / 3, w = l / 6;
    if (tipAtPosition) {
        p[0].set(0, 0, 0), p[1].set(h, h, 0), p[2].set(h, -h, 0);
        p[3].set(h, w, 0), p[4].set(h, -w, 0), p[5].set(l, -w, 0), p[6].set(l, w, 0);
    } else {
        // Here the shaft starts at position and the tip lies l further along x. p[1] and p[2]
        // change sides so that the head keeps its winding.
        p[0].set(l, 0, 0), p[1].set(l - h, -h, 0), p[2].set(l - h, h, 0);
        p[3].set(l - h, w, 0), p[4].set(l - h, -w, 0), p[5].set(0, -w, 0), p[6].set(0, w, 0);
    }
    GLMatrix m;
    // The rotation precedes the frame, so angle turns the arrow about position within its own xy
    // plane.
    m.setRotationZ(angle);
    m.multiply(FrameOf(position, axisX, axisY, axisZ));
    for (int i = 0; i < 7; ++i) p[i].transformPoint(m);
}

void GLArrow::draw(int, GLMatLib* materials) {
    if (isHidden()) return;
    FillScope fill;
    UnlitScope unlit;
    GLVector p[7];
    buildPoints(EntityPixelSize(this), p);
    glBegin(GL_TRIANGLES);
    ApplyMaterialColor(materials, material);
    for (int i = 0; i < 3; ++i) EmitScenePoint(this, p[i]);
    glEnd();
    glBegin(GL_QUADS);
    ApplyMaterialColor(materials, material);
    for (int i = 3; i < 7; ++i) EmitScenePoint(this, p[i]);
    glEnd();
}

// The axes are not in the stream, so an arrow that is read keeps the axes it already has.
bool GLArrow::write(GLOstream& out) {
    position.write(out);
    out.write(material), out.write(size), out.write(angle), out.write(uint8_t(tipAtPosition ? 1 : 0));
    return true;
}

bool GLArrow::read(GLIstream& in) {
    position.read(in);
    in.read(material), in.read(size), in.read(angle);
    // Starts from the present flag, so a read that stores nothing leaves it unchanged.
    uint8_t tip = tipAtPosition ? 1 : 0;
    in.read(tip);
    tipAtPosition = tip != 0;
    return true;
}

GLExtents GLArrow::getExtents() {
    GLExtents e;
    // Hidden or excluded arrows contribute no points.
    if (isHidden() || !inExtents) return e;
    GLVector p[7];
    buildPoints(EntityPixelSize(this), p);
    for (const GLVector& v : p) e.addPoint(v);
    return e;
}

void GLArrow::transform(const GLMatrix& m) {
    position.transformPoint(m);
    // Axes are directions, so translation is left out. Normalizing them keeps a scaling matrix
    // from changing the arrow's pixel-based size.
    for (GLVector* a : {&axisX, &axisY, &axisZ}) {
        a->transformVector(m);
        a->normalize();
    }
}

// GLSelectPoint

GLMatrix GLSelectPoint::frame() const { return FrameOf(position, axisX, axisY, axisZ); }

void GLSelectPoint::emit(const GLMatrix& f, double x, double y) const {
    GLVector p(x, y, 0);
    p.transformPoint(f);
    EmitScenePoint(this, p);
}

// Shapes 3 to 8 are regular polygons with that many corners, 500 is a triangle and 501 a 32-corner
// circle. Shapes 2, 502 and 503 are line figures, and other values give a diagonal cross.
void GLSelectPoint::draw(int, GLMatLib* materials) {
    UnlitScope unlit;
    const double l = size * EntityPixelSize(this), r = l / 2;
    const GLMatrix f = frame();
    const int corners = shape == 500 ? 3 : shape == 501 ? 32 : shape;
    if ((corners >= 3 && corners <= 8) || corners == 32) {
        // Corners lie at distance r, starting on the local x axis. Shape 4 with r = 5 gives (5,0),
        // (0,5), (-5,0), (0,-5): a square standing on one corner.
        auto polygon = [&](GLenum primitive) {
            glBegin(primitive);
            ApplyMaterialColor(materials, material);
            for (int i = 0; i < corners; ++i)
                emit(f, r * std::cos(kTwoPi * i / corners), r * std::sin(kTwoPi * i / corners));
            glEnd();
        };
        if (isSelected()) {
            polygon(GL_LINE_LOOP);
        } else {
            FillScope fill;
            polygon(GL_TRIANGLE_FAN);
        }
        return;
    }
    // Only line figures get here; a selected polygon's outline has already been drawn with the
    // line width then current.
    LineWidthScope width(*this);
    auto figure = [&](GLenum primitive, std::initializer_list<std::pair<double, double>> points) {
        glBegin(primitive);
        ApplyMaterialColor(materials, material);
        for (const auto& [x, y] : points) emit(f, x, y);
        glEnd();
    };
    switch (shape) {
    case 2:
        figure(GL_LINE_STRIP, {{0, r}, {0, -r}});
        break;
    case 502:
        figure(GL_LINES, {{0, -l / 6}, {0, l / 6}});
        figure(GL_LINE_LOOP, {{-l / 2, 2 * l / 3}, {-l / 2, l}, {l / 2, 2 * l / 3}});
        break;
    case 503:
        figure(GL_LINE_STRIP, {{-r, r}, {0, 0}, {-r, -r}});
        figure(GL_LINE_STRIP, {{0, r}, {r, 0}, {0, -r}});
        break;
    default:
        figure(GL_LINES, {{-r, -r}, {r, r}, {-r, r}, {r, -r}});
        break;
    }
}

// Shape and size are not streamed; the object keeps its own.
bool GLSelectPoint::write(GLOstream& out) {
    position.write(out);
    out.write(material);
    return true;
}

bool GLSelectPoint::read(GLIstream& in) {
    position.read(in);
    in.read(material);
    return true;
}

GLExtents GLSelectPoint::getExtents() {
    GLExtents e;
    if (isHidden() || !inExtents) return e;
    // Adds the corners of a square with side 2r in the marker's frame, which encloses the polygons
    // drawn with radius r.
    const double r = size * EntityPixelSize(this) / 2;
    const GLMatrix f = frame();
    for (const auto& [x, y] : {std::pair{-r, -r}, {r, r}, {-r, r}, {r, -r}}) {
        GLVector p(x, y, 0);
        p.transformPoint(f);
        e.addPoint(p);
    }
    return e;
}

void GLSelectPoint::transform(const GLMatrix& m) {
    position.transformPoint(m);
    axisX.transformVector(m), axisY.transformVector(m), axisZ.transformVector(m);
}

#include "GLPolygon.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <vector>

#include "GLCurves.h"
#include "GLMaterial.h"
#include "DrawScopes.h"
#include "GLScene.h"
#include "GLStream.h"

GL_IMPLEMENT_CLASS(GLPolygon, GLEntity)
GL_IMPLEMENT_CLASS(GLTeaPot, GLEntity)

namespace {

constexpr double kCurveTolerance = 1e-10;

// The tessellator's output, through calls of our own so that they reach GL as this library's calls.
void GLAPIENTRY tessBegin(GLenum mode) { glBegin(mode); }
void GLAPIENTRY tessVertex(const GLdouble* v) { glVertex3dv(v); }
void GLAPIENTRY tessEnd() { glEnd(); }

bool appendCurve(GLVectorArray& points, double start, double end, const std::function<void(GLVectorArray&)>& get) {
    if (!IsOutsideTolerance(kCurveTolerance, end, start)) return false;
    GLVectorArray curve(0, 10);
    get(curve);
    points.appendArray(curve);
    return true;
}

}  // namespace

// Contours

bool GLContour::appendArcPoints(const GLArc& arc) {
    GLArc& a = const_cast<GLArc&>(arc);  // the angle accessors hand out references
    return appendCurve(points, a.startAngle(), a.endAngle(), [&](GLVectorArray& out) { arc.getPoints(out); });
}

bool GLContour::appendEllipsePoints(const GLEllipse& ellipse) {
    GLEllipse& e = const_cast<GLEllipse&>(ellipse);
    return appendCurve(points, e.startParameter(), e.endParameter(),
                       [&](GLVectorArray& out) { ellipse.getPoints(out); });
}

void GLContour::setFromCircle(const GLCircle& circle) { circle.getPoints(points); }

void GLContour::setFromEllipse(const GLEllipse& ellipse) { ellipse.getPoints(points); }

void GLContour::transform(const GLMatrix& m) {
    for (uint32_t i = 0; i < points.getCount(); ++i) points.at(i)->transformPoint(m);
}

// Polygons

GLPolygon::~GLPolygon() {
    for (uint32_t i = 0; i < contours.getCount(); ++i) delete contours.at(i);
    contours.setCount(0);
    if (displayList) glDeleteLists(GLuint(displayList), 1);
}

void GLPolygon::draw(int pass, GLMatLib* materials) {
    FilledFacesScope filled;
    if (materials) {
        materials->select(material);
        if (pass == 0)
            materials->applyColor();
        else
            materials->applyMaterial(GL_FRONT_AND_BACK);
    }
    if (displayList)
        glCallList(GLuint(displayList));
    else
        buildList();
}

void GLPolygon::buildList() {
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&tessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&tessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&tessEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&TessCombineVertex));
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    displayList = int32_t(glGenLists(1));
    glNewList(GLuint(displayList), GL_COMPILE_AND_EXECUTE);
    // Sized up front: the tessellator keeps the addresses of the stored points until the polygon ends.
    uint32_t total = 0;
    for (uint32_t i = 0; i < contours.getCount(); ++i)
        if (const GLContour* c = contours.at(i)) total += c->getPoints().getCount();
    GLVectorArray work(total, 10);
    const bool stored = work.getCapacity() == total;  // without the memory, nothing is passed on
    for (uint32_t i = 0; i < contours.getCount() && stored; ++i) {
        const GLContour* c = contours.at(i);
        if (!c) continue;
        gluNextContour(tess, c->getKind() == 1 ? GLU_INTERIOR : GLU_EXTERIOR);
        for (uint32_t k = 0; k < c->getPoints().getCount(); ++k) {
            GLVector* v = work.at(work.append(GLScene::toScenePoint(owner, *c->getPoints().at(k))));
            gluTessVertex(tess, &v->x, v);
        }
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    ClearTessCombineStore();
    glEndList();
    gluDeleteTess(tess);
}

GLExtents GLPolygon::getExtents() {
    GLExtents e;
    for (uint32_t i = 0; i < contours.getCount(); ++i)
        if (const GLContour* c = contours.at(i))
            for (uint32_t k = 0; k < c->getPoints().getCount(); ++k) e.addPoint(*c->getPoints().at(k));
    return e;
}

// Teapot

namespace {

// The teapot as bicubic Bezier patches in a box of half edge 1, the lid up (+y), the spout towards +x and
// the handle towards -x. Every patch runs so that d/du x d/dv points out of the pot: with clockwise front
// faces the outside is the front and the evaluator's automatic normals light it.
struct TeapotPatch {
    float points[4][4][3];  // [v][u][xyz]: u along the first index of the map (stride 3), v across (stride 12)
};

struct Point2 {
    double r, y;
};

// A quarter of the unit circle from angle a as a cubic: its four control points.
void quarterArc(int quarter, double arc[4][2]) {
    constexpr double k = 0.5522847498;  // the circle's cubic handle
    const double a0 = quarter * 1.5707963267948966, a1 = a0 + 1.5707963267948966;
    const double c0[2] = {std::cos(a0), std::sin(a0)}, c3[2] = {std::cos(a1), std::sin(a1)};
    arc[0][0] = c0[0], arc[0][1] = c0[1];
    arc[1][0] = c0[0] - k * c0[1], arc[1][1] = c0[1] + k * c0[0];
    arc[2][0] = c3[0] + k * c3[1], arc[2][1] = c3[1] - k * c3[0];
    arc[3][0] = c3[0], arc[3][1] = c3[1];
}

// The pot's outline from the knob's top down over the lid, the rim and the body to the bottom's centre,
// turned about the y axis.
void addTurnedPatches(std::vector<TeapotPatch>& out) {
    static const Point2 outline[5][4] = {
        {{0.00, 0.58}, {0.14, 0.56}, {0.02, 0.46}, {0.08, 0.44}},     // knob
        {{0.08, 0.44}, {0.12, 0.42}, {0.30, 0.38}, {0.50, 0.30}},     // lid
        {{0.50, 0.30}, {0.60, 0.28}, {0.72, 0.10}, {0.72, -0.10}},    // shoulder
        {{0.72, -0.10}, {0.72, -0.35}, {0.60, -0.55}, {0.40, -0.55}}, // belly
        {{0.40, -0.55}, {0.27, -0.55}, {0.13, -0.55}, {0.00, -0.55}}, // bottom
    };
    for (const auto& segment : outline)
        for (int quarter = 0; quarter < 4; ++quarter) {
            double arc[4][2];
            quarterArc(quarter, arc);
            TeapotPatch patch;
            for (int v = 0; v < 4; ++v)
                for (int u = 0; u < 4; ++u) {
                    float* p = patch.points[v][u];
                    p[0] = float(segment[u].r * arc[v][0]);
                    p[1] = float(segment[u].y);
                    p[2] = float(-segment[u].r * arc[v][1]);
                }
            out.push_back(patch);
        }
}

// A tube of circular section along a cubic centre line in the xy plane (the spout, the handle): each
// control point of the line carries a section of its radius across the line's direction there.
void addTube(std::vector<TeapotPatch>& out, const double line[4][2], const double radius[4]) {
    double normal[4][2];
    for (int i = 0; i < 4; ++i) {
        const int a = i == 0 ? 0 : i - 1, b = i == 3 ? 3 : i + 1;
        const double tx = line[b][0] - line[a][0], ty = line[b][1] - line[a][1];
        const double length = std::hypot(tx, ty);
        normal[i][0] = length > 0 ? -ty / length : 0;
        normal[i][1] = length > 0 ? tx / length : 1;
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        double arc[4][2];
        quarterArc(quarter, arc);
        TeapotPatch patch;
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 4; ++u) {
                float* p = patch.points[v][u];
                const double across = radius[u] * arc[v][0], aside = -radius[u] * arc[v][1];
                p[0] = float(line[u][0] + across * normal[u][0]);
                p[1] = float(line[u][1] + across * normal[u][1]);
                p[2] = float(aside);
            }
        out.push_back(patch);
    }
}

const std::vector<TeapotPatch>& teapotPatches() {
    static const std::vector<TeapotPatch> patches = [] {
        std::vector<TeapotPatch> all;
        addTurnedPatches(all);
        const double spout[4][2] = {{0.64, -0.20}, {0.92, -0.16}, {0.84, 0.20}, {0.96, 0.30}};
        const double spoutRadius[4] = {0.14, 0.10, 0.07, 0.06};
        addTube(all, spout, spoutRadius);
        const double handle[4][2] = {{-0.66, 0.18}, {-1.00, 0.22}, {-0.96, -0.32}, {-0.66, -0.28}};
        const double handleRadius[4] = {0.05, 0.05, 0.05, 0.05};
        addTube(all, handle, handleRadius);
        return all;
    }();
    return patches;
}

constexpr int kTeapotGrid = 6;  // evaluation steps along each side of a patch

}  // namespace

void GLTeaPot::draw(int pass, GLMatLib* materials) {
    const int32_t mode = owner ? owner->getRenderMode() : 0;
    if (mode == 2 && pass == 3) return;
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    if (mode == 2 && pass == 1) {
        glEnable(GL_LIGHTING);
        glShadeModel(GL_FLAT);
        pass = 2;
    }
    glFrontFace(GL_CW);
    if (materials) {
        materials->select(frontMaterial);
        if (pass == 0 || pass == 1) {
            materials->applyColor();
        } else if (pass == 2) {
            materials->applyMaterial(GL_FRONT);
            materials->select(backMaterial);
            materials->applyMaterial(GL_BACK);
        }
    }
    glPushMatrix();
    const GLVector p = GLScene::toScenePoint(owner, position);
    glTranslated(p.x, p.y, p.z);
    glRotated(90, 1, 0, 0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_AUTO_NORMAL);
    glScaled(size, size, size);
    glPushAttrib(GL_EVAL_BIT);
    glEnable(GL_MAP2_VERTEX_3);
    glMapGrid2f(kTeapotGrid, 0.0f, 1.0f, kTeapotGrid, 0.0f, 1.0f);
    for (const TeapotPatch& patch : teapotPatches()) {
        glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, 4, 0.0f, 1.0f, 12, 4, &patch.points[0][0][0]);
        glEvalMesh2(GL_FILL, 0, kTeapotGrid, 0, kTeapotGrid);
    }
    glPopAttrib();
    glPopMatrix();
    glPopAttrib();
}

bool GLTeaPot::write(GLOstream& out) {
    position.write(out);
    out.write(size);
    return true;
}

bool GLTeaPot::read(GLIstream& in) {
    position.read(in);
    in.read(size);
    return true;
}

GLExtents GLTeaPot::getExtents() {
    const GLVector half(size, size, size);
    return GLExtents(position + half, position - half);
}

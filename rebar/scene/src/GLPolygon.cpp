#include "GLPolygon.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <functional>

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

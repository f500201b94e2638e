/*
 * Circles, arcs and ellipses drawn as polylines. Each curve computes points in its own plane,
 * carries them into the world through a frame matrix, and keeps them in a cache that the first
 * draw or extents query fills. Later draws and queries reuse that cache, so a change of shape must
 * either empty it or move its points along. The const getPoints reads the cache but doesn't fill
 * it.
 */
#include "GLCurves.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "DrawScopes.h"
#include "GLLines.h"
#include "GLScene.h"

GL_IMPLEMENT_CLASS(GLCircle, GLEntity)
GL_IMPLEMENT_CLASS(GLArc, GLEntity)
GL_IMPLEMENT_CLASS(GLEllipse, GLEntity)

namespace {

constexpr double kPi = 3.141592653589793, kTwoPi = 6.283185307179586;

// The frame of a circle or arc: X by the arbitrary-axis rule, Y = normal x X.
GLMatrix planeFrame(const GLVector& centre, const GLVector& normal) {
    const GLVector x = normal.perpendicular();
    return FrameOf(centre, x, normal.cross(x), normal);
}

// Takes a point in the curve's plane to the world. It overwrites slot i, so out must already have
// its count set.
void emitLocal(GLVectorArray& out, uint32_t i, const GLMatrix& frame, double x, double y) {
    GLVector p(x, y, 0);
    p.transformPoint(frame);
    *out.at(i) = p;
}

// The polyline of a curve: from the cache, filled first when empty; unlit, in the entity's line width.
template <class Curve>
void drawCached(Curve& curve, GLVectorArray& cache, int32_t count, GLenum primitive, GLMatLib* materials,
                int32_t material) {
    // Both scopes outlive glEnd, which matters because glEnable isn't allowed between glBegin and
    // glEnd.
    UnlitScope unlit;
    LineWidthScope width(curve);
    if (cache.getCount() == 0) curve.tessellate(cache);
    if (cache.getCount() == 0) return;
    glBegin(primitive);
    ApplyMaterialColor(materials, material);
    // The cache may hold fewer points than count asks for, and a negative count draws none.
    const uint32_t n = std::min(cache.getCount(), uint32_t(std::max(count, 0)));
    for (uint32_t i = 0; i < n; ++i) EmitScenePoint(&curve, *cache.at(i));
    glEnd();
}

// Boxes the sampled points, not the exact curve: a unit circle with 3 points reaches from -0.5 to
// 1 along its frame's x. Fills an empty cache on the way, so getExtents can't be const.
template <class Curve>
GLExtents cachedBox(Curve& curve, GLVectorArray& cache) {
    if (cache.getCount() == 0) curve.tessellate(cache);
    GLExtents e;
    for (uint32_t i = 0; i < cache.getCount(); ++i) e.addPoint(*cache.at(i));
    return e;
}

// With an empty cache the points are made straight into out, which leaves the curve unchanged and
// lets getPoints be const.
void pointsOf(const GLVectorArray& cache, GLVectorArray& out, const std::function<void(GLVectorArray&)>& make) {
    if (cache.getCount())
        out = cache;
    else
        make(out);
}

// Moves the points already made, so that the cache keeps matching the transformed curve without a
// new tessellation.
void transformCache(GLVectorArray& cache, const GLMatrix& m) {
    for (uint32_t i = 0; i < cache.getCount(); ++i) cache.at(i)->transformPoint(m);
}

}  // namespace

// GLCircle

GLCircle::GLCircle(const GLVector& c, const GLVector& n, const double& r, int32_t m, int32_t points)
    : centre(c), normal(n), radius(r), pointCount(std::max(points, 3)), material(m) {}

// The cache isn't copied; the copy makes its own points when first needed.
GLCircle::GLCircle(const GLCircle& o)
    : GLEntity(o), centre(o.centre), normal(o.normal), radius(o.radius), pointCount(o.pointCount), material(o.material) {}

void GLCircle::tessellate(GLVectorArray& out) const {
    // Divides the turn by n, not n - 1: 4 points lie at 0, 90, 180 and 270 degrees. The first
    // isn't repeated, because GL_LINE_LOOP closes the circle.
    const int32_t n = std::max(pointCount, 3);
    out.setCount(uint32_t(n));
    const GLMatrix frame = planeFrame(centre, normal);
    for (int32_t i = 0; i < n; ++i)
        emitLocal(out, uint32_t(i), frame, radius * std::cos(kTwoPi * i / n), radius * std::sin(kTwoPi * i / n));
}

void GLCircle::getPoints(GLVectorArray& out) const {
    pointsOf(cache, out, [this](GLVectorArray& a) { tessellate(a); });
}

void GLCircle::draw(int, GLMatLib* materials) { drawCached(*this, cache, pointCount, GL_LINE_LOOP, materials, material); }

GLExtents GLCircle::getExtents() { return cachedBox(*this, cache); }

void GLCircle::transform(const GLMatrix& m) {
    centre.transformPoint(m);
    normal.transformVector(m);
    // The scale is measured on a single vector of the radius's length, so m should scale equally
    // in all directions for the result to remain a circle.
    GLVector r(radius, 0, 0);
    r.transformVector(m);
    radius = r.length();
    transformCache(cache, m);
}

// GLArc

GLArc::GLArc(const GLVector& p1, const GLVector& p2, const double& bulge, int32_t m, int32_t points)
    : pointCount(std::max(points, 2)), material(m) {
    const GLVector chord = p2 - p1;
    const double c = chord.length();
    // The bulge is the tangent of a quarter of the swept angle, negative for clockwise. The centre
    // lies d from the chord's middle, at right angles to it in the XY plane. From (0, 0) to (2, 0)
    // with bulge 0.41421, theta is 90 degrees and d is 1, so the centre is (1, 1) and the radius
    // 1.41421.
    const double theta = 4 * std::atan(bulge);
    // A half circle has its centre on the chord, so d is set to 0 without going through the
    // tangent.
    const double d = theta == kPi || theta == -kPi ? 0.0 : (c / 2) / std::tan(theta / 2);
    GLVector side = GLZAxis.cross(chord);
    side.normalize();
    side *= d;
    centre = GLVector((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2) + side;
    // Both angles are measured from the world X axis about Z, so the centre must be known first.
    start = VectorAngleAbout(GLXAxis, p1 - centre, GLZAxis);
    end = VectorAngleAbout(GLXAxis, p2 - centre, GLZAxis);
    clockwise = bulge < 0;
    radius = (p1 - centre).length();
}

GLArc::GLArc(const GLVector& c, const double& r, const double& s, const double& e, int32_t m, int32_t points)
    : centre(c), radius(r), start(s), end(e), pointCount(std::max(points, 2)), material(m) {}

GLArc::GLArc(const GLVector& c, const GLVector& n, const double& r, const double& s, const double& e, int32_t m,
             int32_t points)
    : centre(c), normal(n), radius(r), start(s), end(e), pointCount(std::max(points, 2)), material(m) {}

GLArc::GLArc(const GLArc& o)
    : GLEntity(o), centre(o.centre), normal(o.normal), radius(o.radius), start(o.start), end(o.end),
      pointCount(o.pointCount), material(o.material), clockwise(o.clockwise) {}

GLMatrix GLArc::frame() const { return planeFrame(centre, normal); }

void GLArc::tessellate(GLVectorArray& out) const {
    // Dividing by n - 1 puts a point on both ends. An end not past the start gets a full turn
    // added: from 270 to 90 degrees with 5 points sweeps 180 in steps of 45. Clockwise swaps the
    // roles and negates the step. Equal angles give a full circle.
    const int32_t n = std::max(pointCount, 2);
    out.setCount(uint32_t(n));
    double step;
    if (!clockwise)
        step = ((end > start ? end : end + kTwoPi) - start) / (n - 1);
    else
        step = -((start > end ? start : start + kTwoPi) - end) / (n - 1);
    const GLMatrix f = frame();
    for (int32_t i = 0; i < n; ++i)
        emitLocal(out, uint32_t(i), f, radius * std::cos(start + i * step), radius * std::sin(start + i * step));
}

void GLArc::getPoints(GLVectorArray& out) const {
    pointsOf(cache, out, [this](GLVectorArray& a) { tessellate(a); });
}

void GLArc::setSegmentCount(int32_t n) {
    // Without this, draws would go on using the points of the old count. n counts points, so n - 1
    // segments are drawn.
    cache.setCount(0);
    pointCount = std::max(n, 2);
}

void GLArc::draw(int, GLMatLib* materials) { drawCached(*this, cache, pointCount, GL_LINE_STRIP, materials, material); }

GLExtents GLArc::getExtents() { return cachedBox(*this, cache); }

void GLArc::transform(const GLMatrix& m) {
    GLVector tx = GLXAxis, ty = GLYAxis, tz = GLZAxis;
    tx.transformVector(m), ty.transformVector(m), tz.transformVector(m);
    // A negative triple product of the mapped axes means m mirrors, which reverses the sense of
    // travel about the normal.
    if (tz.dot(tx.cross(ty)) < 0) clockwise = !clockwise;
    // The end directions are taken in the old frame, so this must come before the centre and
    // normal change.
    const GLMatrix f = frame();
    GLVector ds(std::cos(start), std::sin(start), 0), de(std::cos(end), std::sin(end), 0);
    ds.transformVector(f), de.transformVector(f);
    centre.transformPoint(m);
    normal.transformVector(m);
    normal.normalize();
    ds.transformVector(m), de.transformVector(m);
    // Both directions had length 1, so their lengths are now the scale at each end; the radius
    // grows by the geometric mean. Lengths 2 and 2 double it.
    radius *= std::sqrt(de.length() * ds.length());
    // The frame picks its X axis from the normal, so a new normal needs both angles measured again
    // from the new X.
    const GLVector x = normal.perpendicular();
    start = VectorAngleAbout(x, ds, normal);
    end = VectorAngleAbout(x, de, normal);
    transformCache(cache, m);
}

// GLEllipse

GLEllipse::GLEllipse(const GLVector& c, const GLVector& major, const GLVector& n, const double& r, int32_t m,
                     const double& s, const double& e, int32_t points)
    : centre(c), majorAxis(major), normal(n), ratio(r), start(s), end(e), pointCount(std::max(points, 2)), material(m) {}

GLEllipse::GLEllipse(const GLEllipse& o)
    : GLEntity(o), centre(o.centre), majorAxis(o.majorAxis), normal(o.normal), ratio(o.ratio), start(o.start),
      end(o.end), pointCount(o.pointCount), material(o.material) {}

void GLEllipse::tessellate(GLVectorArray& out) const {
    const int32_t n = std::max(pointCount, 2);
    out.setCount(uint32_t(n));
    // No turn is added here, so an end below the start runs backwards. From 0 to a full turn the
    // last point meets the first, which closes the ellipse although it is drawn as a strip.
    const double step = (end - start) / (n - 1);
    // The ratio is minor to major: a major axis of length 4 with ratio 0.5 gives a = 4 and b = 2.
    // Start and end are parameters of the ellipse, not true angles from its centre.
    const double a = majorAxis.length(), b = a * ratio;
    const GLMatrix f = FrameOf(centre, majorAxis, normal.cross(majorAxis), normal);
    for (int32_t i = 0; i < n; ++i)
        emitLocal(out, uint32_t(i), f, a * std::cos(start + i * step), b * std::sin(start + i * step));
}

void GLEllipse::getPoints(GLVectorArray& out) const {
    pointsOf(cache, out, [this](GLVectorArray& a) { tessellate(a); });
}

void GLEllipse::draw(int, GLMatLib* materials) { drawCached(*this, cache, pointCount, GL_LINE_STRIP, materials, material); }

GLExtents GLEllipse::getExtents() { return cachedBox(*this, cache); }

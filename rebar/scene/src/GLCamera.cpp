/*
 * Turns a target, three angles and a distance into the OpenGL view matrix, and the view size or
 * field of view into the projection. Drawing goes through apply, which reloads the projection when
 * it is stale, and picking through applyForPick, which narrows it to the pointer. Pan, zoom and
 * orbit change the stored values; orbits do it by turning the camera's axes and deriving the
 * angles again.
 */
#include "GLCamera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "GLScene.h"
#include "GLViewport.h"

GL_IMPLEMENT_CLASS(GLCamera, GLObject)

namespace {
GLMatrix rotX(double a) { GLMatrix m; m.setRotationX(a); return m; }
GLMatrix rotY(double a) { GLMatrix m; m.setRotationY(a); return m; }
GLMatrix rotZ(double a) { GLMatrix m; m.setRotationZ(a); return m; }
GLVector direction(GLVector v, const GLMatrix& m) { v.transformVector(m); return v; }
}  // namespace

GLMatrix GLCamera::viewFor(const GLVector& t) const {
    // The target goes to the origin, the scene turns about it, and is then pushed distance down
    // negative z, where an OpenGL eye looks.
    GLMatrix v, shift, back;
    shift.setTranslation(t);
    shift.invertTranslation();
    back.setTranslation(0, 0, -distance);
    v.multiply(shift).multiply(rotX(angleX)).multiply(rotY(angleY)).multiply(rotZ(angleZ)).multiply(back);
    return v;
}

// Undoes the rotation of viewFor: angles negated and factors in reverse order. It holds no
// translation.
GLMatrix GLCamera::cameraToWorld() const { return rotZ(-angleZ) * rotY(-angleY) * rotX(-angleX); }

void GLCamera::updateMatrix() { viewMatrix = viewFor(target); }

void GLCamera::computeViewMatrix(GLMatrix& out) const { out = viewFor(GLScene::toScenePoint(owner, target)); }

void GLCamera::projection(GLViewport* viewport) {
    if (perspective) {
        // The field of view is kept in radians, while gluPerspective takes degrees.
        gluPerspective(fieldOfView / 0.017453292519943295, viewport->getAspectRatio(), nearClip, farClip);
    } else {
        bool wide = false;
        const double r = viewport->getAspectRatioOriented(wide);
        // The larger view side sets the half extent h, and r stretches one axis. For a 10 by 8
        // view and r = 2, h is 5: x is 10 and y 5 when wide, otherwise x is 5 and y 10.
        const double h = std::max(viewWidth, viewHeight) * 0.5;
        const double x = wide ? h * r : h, y = wide ? h : h * r;
        glOrtho(-x, x, -y, y, nearClip, farClip);
    }
    glMatrixMode(GL_MODELVIEW);
}

void GLCamera::applyProjection(GLViewport* viewport) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    projection(viewport);
    projectionValid = true;
}

void GLCamera::applyPickProjection(GLViewport* viewport, int x, int y) {
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The pick matrix must come before the projection. Window y runs down and OpenGL's runs up: in
    // a viewport 600 high, y = 100 becomes 500.
    gluPickMatrix(x, vp[3] - y, 5.0, 5.0, vp);
    projection(viewport);
    // Makes the next apply load the normal projection again.
    projectionValid = false;
}

void GLCamera::apply(GLViewport* viewport) {
    // A valid projection leaves the matrix mode alone, so the modelview matrix must be current on
    // entry; the view is multiplied onto it.
    if (!projectionValid || viewport->takeChanged()) applyProjection(viewport);
    GLMatrix v;
    computeViewMatrix(v);
    glMultMatrixd(v.m);
}

void GLCamera::applyForPick(GLViewport* viewport, int x, int y) {
    applyPickProjection(viewport, x, y);
    GLMatrix v;
    computeViewMatrix(v);
    glMultMatrixd(v.m);
}

void GLCamera::getAxes(GLVector& x, GLVector& y, GLVector& z) const {
    const GLMatrix n = cameraToWorld();
    x = direction(GLXAxis, n), y = direction(GLYAxis, n), z = direction(GLZAxis, n);
}

const GLVector* GLCamera::getEyePosition() {
    GLMatrix shift;
    shift.setTranslation(target);
    // At zero angles, target (1, 2, 3) and distance 10 give the eye (1, 2, 13). The pointer
    // returned is to a member that the next call overwrites.
    eyePosition.set(0, 0, distance);
    eyePosition.transformPoint(cameraToWorld() * shift);
    return &eyePosition;
}

void GLCamera::setFromAxes(GLVector x, GLVector y, GLVector z) {
    double a = 0, b = 0, c = 0;
    FrameAngles(x, y, z, a, b, c);
    // The axes describe the camera-to-world rotation, which uses the negated angles.
    angleX = -a, angleY = -b, angleZ = -c;
    projectionValid = false;
}

void GLCamera::pan(int dx, int dy, int minSide) {
    if (minSide <= 0) return;
    const double s = std::max(viewWidth, viewHeight);
    // The target moves against the drag, so the scene follows the pointer: 100 pixels right with
    // minSide 500 and s = 10 shifts it by -2 along the camera's x. Screen y runs down, hence the
    // other sign.
    GLVector d(-(double(dx) / minSide) * s, (double(dy) / minSide) * s, 0);
    d.transformPoint(cameraToWorld());
    target += d;
    updateMatrix();
}

void GLCamera::zoom(int k, int minSide) {
    if (minSide <= 0) return;
    // Both sides grow by the same amount: k = 50, minSide 500 and a larger side of 10 add 2 to
    // each.
    const double g = (double(k) / minSide) * std::max(viewWidth, viewHeight) * 2.0;
    setViewSize(viewWidth + g, viewHeight + g);
}

void GLCamera::orbitX(double t) {
    const GLMatrix n = cameraToWorld(), r = rotX(t);
    // The turn is applied before the camera's rotation, so it is about the camera's own x axis.
    // The world orbits below turn the finished axes instead.
    setFromAxes(direction(direction(GLXAxis, r), n), direction(direction(GLYAxis, r), n),
                direction(direction(GLZAxis, r), n));
}

void GLCamera::orbitWorldY(double t) {
    GLVector x, y, z;
    getAxes(x, y, z);
    const GLMatrix r = rotY(t);
    setFromAxes(direction(x, r), direction(y, r), direction(z, r));
}

void GLCamera::orbitWorldZ(double t) {
    GLVector x, y, z;
    getAxes(x, y, z);
    const GLMatrix r = rotZ(t);
    setFromAxes(direction(x, r), direction(y, r), direction(z, r));
}

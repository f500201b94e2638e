// The camera: a target, the eye's distance from it, three rotation angles and a perspective or
// orthographic projection with its clipping distances.
#pragma once

#include "GLMath.h"
#include "GLObject.h"

class GLViewport;

class GLCamera : public GLObject {
    GL_DECLARE_CLASS(GLCamera)
    GLCamera() = default;

    // A camera is not streamed.
    virtual bool write(GLOstream&) { return false; }
    virtual bool read(GLIstream&) { return false; }

    void setAngles(double x, double y, double z) { angleX = x, angleY = y, angleZ = z; }
    void getAngles(double& x, double& y, double& z) const { x = angleX, y = angleY, z = angleZ; }
    void setAngleX(double a) { angleX = a; }
    void setAngleY(double a) { angleY = a; }
    void setAngleZ(double a) { angleZ = a; }
    double getAngleX() const { return angleX; }
    double getAngleY() const { return angleY; }
    double getAngleZ() const { return angleZ; }
    void setDistance(double d) { distance = d; }
    double getDistance() const { return distance; }
    void setTarget(const GLVector& t) { target = t; }
    const GLVector* getTarget() const { return &target; }
    // These make the next apply reload the projection.
    void setNearClip(double d) { nearClip = d, projectionValid = false; }
    double getNearClip() const { return nearClip; }
    void setFarClip(double d) { farClip = d, projectionValid = false; }
    double getFarClip() const { return farClip; }
    void setFieldOfView(double radians) { fieldOfView = radians, projectionValid = false; }
    double getFieldOfView() const { return fieldOfView; }
    void setPerspective(bool on) { perspective = on, projectionValid = false; }
    bool isPerspective() const { return perspective; }
    void setViewSize(double w, double h) { viewWidth = w, viewHeight = h, projectionValid = false; }
    void getViewSize(double& w, double& h) const { w = viewWidth, h = viewHeight; }
    double getViewWidth() const { return viewWidth; }
    double getViewHeight() const { return viewHeight; }
    bool isProjectionValid() const { return projectionValid; }

    // The view with the raw target, cached; computeViewMatrix takes the target through the scene transform.
    void updateMatrix();
    const GLMatrix* getViewMatrix() const { return &viewMatrix; }
    void computeViewMatrix(GLMatrix& out) const;
    void applyProjection(GLViewport* viewport);
    // A 5 x 5 pixel pick region about (x, y), y counted from the top of the window.
    void applyPickProjection(GLViewport* viewport, int x, int y);
    void apply(GLViewport* viewport);
    void applyForPick(GLViewport* viewport, int x, int y);

    void getAxes(GLVector& x, GLVector& y, GLVector& z) const;
    // Valid until the next call on this camera.
    const GLVector* getEyePosition();
    void setFromAxes(GLVector x, GLVector y, GLVector z);

    // The preview's view changes, in window pixels of a client area of the given smaller side.
    void pan(int dx, int dy, int minSide);
    void zoom(int k, int minSide);
    void orbitX(double t);
    void orbitWorldY(double t);
    void orbitWorldZ(double t);

private:
    GLMatrix viewFor(const GLVector& t) const;
    GLMatrix cameraToWorld() const;
    void projection(GLViewport* viewport);

    bool projectionValid = false;
    bool perspective = true;
    double fieldOfView = 0.7853981633974483;
    double nearClip = 1.0;
    double farClip = 999999.0;
    double angleX = 0, angleY = 0, angleZ = 0;
    double viewWidth = 0, viewHeight = 0;
    double distance = 0;
    GLVector target;
    GLVector eyePosition;
    GLMatrix viewMatrix;
};

// Curves drawn as polylines of a fixed number of points, computed once into a point cache: circles, arcs
// and ellipses. They stream nothing: the circle's write and read answer false, those of the arc and the
// ellipse true.
#pragma once

#include "GLEntity.h"
#include "GLVectorArray.h"

class GLCircle : public GLEntity {
    GL_DECLARE_CLASS(GLCircle)
    GLCircle() = default;
    // At least 3 points.
    GLCircle(const GLVector& centre, const GLVector& normal, const double& radius, int32_t material, int32_t points);
    GLCircle(const GLCircle& o);
    GLCircle& operator=(const GLCircle&) = delete;

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream&) override { return false; }
    bool read(GLIstream&) override { return false; }
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }
    void transform(const GLMatrix& m) override;

    void tessellate(GLVectorArray& out) const;
    // The cache when filled, else freshly computed points (the cache stays empty).
    void getPoints(GLVectorArray& out) const;
    const GLVectorArray& getCache() const { return cache; }
    double getRadius() const { return radius; }

private:
    GLVector centre, normal;
    double radius = 0;
    int32_t pointCount = 64;
    int32_t material = 0;
    GLVectorArray cache{0, 10};
};

class GLArc : public GLEntity {
    GL_DECLARE_CLASS(GLArc)
    GLArc() = default;
    // From p1 to p2 in a plane parallel to XY; the bulge is the tangent of a quarter of the included
    // angle, negative for a clockwise arc. Point counts are at least 2.
    GLArc(const GLVector& p1, const GLVector& p2, const double& bulge, int32_t material, int32_t points);
    GLArc(const GLVector& centre, const double& radius, const double& start, const double& end, int32_t material,
          int32_t points);
    GLArc(const GLVector& centre, const GLVector& normal, const double& radius, const double& start,
          const double& end, int32_t material, int32_t points);
    GLArc(const GLArc& o);
    GLArc& operator=(const GLArc&) = delete;

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream&) override { return true; }
    bool read(GLIstream&) override { return true; }
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }
    void transform(const GLMatrix& m) override;

    void tessellate(GLVectorArray& out) const;
    void getPoints(GLVectorArray& out) const;
    // Empties the cache; at least 2 points.
    void setSegmentCount(int32_t n);
    int32_t getSegmentCount() const { return pointCount; }
    double& startAngle() { return start; }
    double& endAngle() { return end; }
    bool isClockwise() const { return clockwise; }
    const GLVector& getCentre() const { return centre; }
    double getRadius() const { return radius; }
    const GLVectorArray& getCache() const { return cache; }

private:
    GLMatrix frame() const;

    GLVector centre;
    GLVector normal = GLZAxis;
    double radius = 0;
    double start = 0, end = 0;
    int32_t pointCount = 32;
    int32_t material = 0;
    GLVectorArray cache{0, 10};
    bool clockwise = false;
};

// Does not follow entity transformations: it keeps its geometry.
class GLEllipse : public GLEntity {
    GL_DECLARE_CLASS(GLEllipse)
    GLEllipse() = default;
    // The major axis's length is the major radius. At least 2 points.
    GLEllipse(const GLVector& centre, const GLVector& majorAxis, const GLVector& normal, const double& ratio,
              int32_t material, const double& start, const double& end, int32_t points);
    GLEllipse(const GLEllipse& o);
    GLEllipse& operator=(const GLEllipse&) = delete;

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream&) override { return true; }
    bool read(GLIstream&) override { return true; }
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }

    void tessellate(GLVectorArray& out) const;
    void getPoints(GLVectorArray& out) const;
    double& startParameter() { return start; }
    double& endParameter() { return end; }

private:
    GLVector centre;
    GLVector majorAxis = GLXAxis;
    GLVector normal = GLZAxis;
    double ratio = 1.0;
    double start = 0, end = 6.283185307179586;
    int32_t pointCount = 64;
    int32_t material = 0;
    GLVectorArray cache{0, 10};
};

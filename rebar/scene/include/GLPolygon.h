// Filled planar regions: closed outlines (GLContour) that the GLU tessellator turns into triangles at the
// first draw, recorded into a display list that later draws replay; and the teapot, an entity with a box
// and two materials that draws a teapot filling the box (the viewer's placeholder scene shows three).
#pragma once

#include "GLEntity.h"
#include "GLPointerArray.h"
#include "GLVectorArray.h"

class GLArc;
class GLCircle;
class GLEllipse;

// An implicitly closed outline; kind 1 is an interior contour (a hole), any other kind exterior.
class GLContour {
public:
    GLContour() = default;
    GLContour(const GLContour& o) : points(o.points), kind(o.kind) {}
    GLContour& operator=(const GLContour&) = delete;
    virtual ~GLContour() = default;

    void addPoint(const GLVector& p) { points.append(p); }
    // Append the curve's points after the existing ones; false, and nothing appended, for a curve whose
    // end equals its start within 1e-10.
    bool appendArcPoints(const GLArc& arc);
    bool appendEllipsePoints(const GLEllipse& ellipse);
    void setPoints(const GLVectorArray& a) { points = a; }
    void setFromCircle(const GLCircle& circle);
    void setFromEllipse(const GLEllipse& ellipse);
    void transform(const GLMatrix& m);
    GLVectorArray& getPoints() { return points; }
    const GLVectorArray& getPoints() const { return points; }
    uint8_t getKind() const { return kind; }
    void setKind(uint8_t k) { kind = k; }

private:
    GLVectorArray points{0, 10};
    uint8_t kind = 0;
};

// Contours must be complete before the first draw: the tessellation is done once, with the points taken
// through the scene transform of that moment. Not streamed: a polygon read back has no contours.
class GLPolygon : public GLEntity {
    GL_DECLARE_CLASS(GLPolygon)
    explicit GLPolygon(int32_t material = 0) : material(material) {}
    GLPolygon(const GLPolygon&) = delete;
    GLPolygon& operator=(const GLPolygon&) = delete;
    ~GLPolygon() override;

    void draw(int pass, GLMatLib* materials) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }

    // Takes ownership.
    void addContour(GLContour* contour) { contours.append(contour); }
    void addContourCopy(const GLContour& contour) { contours.append(new GLContour(contour)); }
    uint32_t getContourCount() const { return contours.getCount(); }
    int32_t getDisplayList() const { return displayList; }

private:
    void buildList();

    int32_t material;
    int32_t displayList = 0;
    GLArray<GLContour*> contours{0, 10};
};

// Stream record: position (24 bytes), size (8); the materials are not streamed.
class GLTeaPot : public GLEntity {
    GL_DECLARE_CLASS(GLTeaPot)
    GLTeaPot() = default;
    GLTeaPot(const GLVector& position, double size, int32_t frontMaterial, int32_t backMaterial)
        : position(position), size(size), frontMaterial(frontMaterial), backMaterial(backMaterial) {}

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { frontMaterial = backMaterial = m; }
    int32_t getMaterial() override { return frontMaterial; }
    const GLVector& getPosition() const { return position; }
    double getSize() const { return size; }
    int32_t getBackMaterial() const { return backMaterial; }

private:
    GLVector position;
    double size = 0;
    int32_t frontMaterial = 0;
    int32_t backMaterial = 0;
};

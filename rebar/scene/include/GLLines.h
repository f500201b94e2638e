// Thin geometry and symbols of the previews: a coloured segment, an arrow and a point marker. The two
// symbols keep their size on the screen: their size is in pixels, scaled by the owner scene's pixel size.
// All three ignore the render pass, draw unlit and take their colour from their material.
#pragma once

#include "GLEntity.h"

// Stream record: start and end point (48 bytes), start and end material (4 + 4).
class GLLine : public GLEntity {
    GL_DECLARE_CLASS(GLLine)
    GLLine() = default;
    GLLine(const GLVector& start, const GLVector& end, int32_t material)
        : start(start), end(end), startMaterial(material), endMaterial(material) {}
    GLLine(const GLVector& start, const GLVector& end, int32_t startMaterial, int32_t endMaterial)
        : start(start), end(end), startMaterial(startMaterial), endMaterial(endMaterial) {}

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { startMaterial = endMaterial = m; }
    int32_t getMaterial() override { return startMaterial; }
    void transform(const GLMatrix& m) override;
    void getPoints(GLVector& s, GLVector& e) const { s = start, e = end; }

private:
    GLVector start, end;
    int32_t startMaterial = 0, endMaterial = 0;
};

// A filled arrow in the plane z = 0 of its frame (position and three axes), turned by its angle about the
// frame's Z axis. Stream record: position (24), material (4), size (8), angle (8), tip at position (1).
class GLArrow : public GLEntity {
    GL_DECLARE_CLASS(GLArrow)
    GLArrow() = default;
    GLArrow(const GLVector& position, int32_t material, const double& size, const GLVector& axisX,
            const GLVector& axisY, const GLVector& axisZ, const double& angle, bool tipAtPosition);

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    // Empty when hidden or not in extents; else for the current pixel size.
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }
    // The axes stay unit vectors.
    void transform(const GLMatrix& m) override;

    const GLVector& getPosition() const { return position; }
    void setPosition(const GLVector& p) { position = p; }
    double getSize() const { return size; }
    void setSize(double s) { size = s; }
    double getAngle() const { return angle; }
    void setAngle(double a) { angle = a; }
    bool isTipAtPosition() const { return tipAtPosition; }
    void setTipAtPosition(bool on) { tipAtPosition = on; }
    bool isInExtents() const { return inExtents; }
    void setInExtents(bool on) { inExtents = on; }
    // The seven points in world coordinates: the head P0 to P2, the shaft P3 to P6.
    void buildPoints(double pixelSize, GLVector out[7]) const;

private:
    GLVector position;
    GLVector axisX = GLXAxis, axisY = GLYAxis, axisZ = GLZAxis;
    double size = 0;
    double angle = 0;
    int32_t material = 0;
    bool tipAtPosition = true;
    bool inExtents = false;
};

// A marker of a point: shape 2 a bar, 3 to 8 and 32 a regular polygon (500 and 501 stand for 3 and 32),
// 502 a bar under a flag, 503 two chevrons, any other a diagonal cross. Stream record: position (24),
// material (4); the size, shape and axes are not streamed.
class GLSelectPoint : public GLEntity {
    GL_DECLARE_CLASS(GLSelectPoint)
    GLSelectPoint() = default;
    GLSelectPoint(const GLVector& position, int32_t material, const double& size, int32_t shape,
                  const GLVector& axisX, const GLVector& axisY, const GLVector& axisZ)
        : position(position), size(size), material(material), axisX(axisX), axisY(axisY), axisZ(axisZ),
          shape(shape) {}

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }
    // The axes are not normalised.
    void transform(const GLMatrix& m) override;

    const GLVector& getPosition() const { return position; }
    void setPosition(const GLVector& p) { position = p; }
    double getSize() const { return size; }
    void setSize(double s) { size = s; }
    bool isInExtents() const { return inExtents; }
    void setInExtents(bool on) { inExtents = on; }
    int32_t getShape() const { return shape; }

private:
    GLMatrix frame() const;
    void emit(const GLMatrix& frame, double x, double y) const;

    GLVector position;
    double size = 0;
    int32_t material = 0;
    GLVector axisX, axisY, axisZ;
    bool inExtents = false;
    int32_t shape = 0;
};

// The owner scene's world size of one pixel; 1 without a scene.
double EntityPixelSize(const GLEntity* entity);
// Selects the material and applies it as the current colour; nothing without a library.
void ApplyMaterialColor(GLMatLib* materials, int32_t index);
// Emits a vertex through the owner's scene transform.
void EmitScenePoint(const GLEntity* entity, const GLVector& p);
// The entity's line width (the selected one when selected) for the scope; the previous width after it.
class LineWidthScope {
public:
    explicit LineWidthScope(const GLEntity& entity);
    LineWidthScope(const LineWidthScope&) = delete;
    LineWidthScope& operator=(const LineWidthScope&) = delete;
    ~LineWidthScope();

private:
    float previous = 1.0f;
};

// Entities: what a scene draws. GLEntity fixes the contract of every entity class (flags, draw passes,
// extents, stream records); GLName marks groups for picking; GLPushMatrix and GLPopMatrix bracket
// entities drawn in a local coordinate system.
//
// Render passes: 0 wireframe (material as colour, edge flags), 1 filled (material as colour), 2 filled and
// lit (material as lighting material for GL_FRONT_AND_BACK), 3 geometry only (the scene set the colour).
#pragma once

#include <cfloat>
#include <vector>

#include "GLMath.h"
#include "GLObject.h"
#include "GLVectorArray.h"

class GLMatLib;

// A bounding box: the maximum corner, then the minimum corner. An empty box has max at -DBL_MAX and min
// at +DBL_MAX, so that the first point sets both.
class GLExtents {
public:
    GLExtents() { reset(); }
    GLExtents(const GLVector& max, const GLVector& min) : max(max), min(min) {}
    GLExtents(const GLExtents&) = default;
    GLExtents& operator=(const GLExtents&) = default;
    virtual ~GLExtents() = default;
    bool operator==(const GLExtents& o) const { return max == o.max && min == o.min; }

    void reset();
    void addPoint(const GLVector& p);
    void merge(const GLExtents& o);
    bool isValid() const;
    void getMax(GLVector& out) const { out = max; }
    void getMin(GLVector& out) const { out = min; }
    // Moves the two corners as points (under a rotation the result is not the box of the rotated box).
    void transform(const GLMatrix& m);

private:
    GLVector max, min;
};

class GLEntity : public GLObject {
    GL_DECLARE_ABSTRACT_CLASS(GLEntity)
    static constexpr uint32_t FlagHidden = 2, FlagSelected = 4;

    // The library is the owner scene's; null for an entity that no scene holds.
    virtual void draw(int pass, GLMatLib* materials) = 0;
    virtual void drawForPick(int pass, GLMatLib* materials) { draw(pass, materials); }
    // The fields of the concrete class only; the base carries nothing.
    virtual bool write(GLOstream&) { return true; }
    virtual bool read(GLIstream&) { return true; }
    virtual GLExtents getExtents() = 0;
    virtual void setSelected(bool on);
    virtual void setHidden(bool on);
    virtual void setMaterial(int32_t index) = 0;
    virtual int32_t getMaterial() = 0;
    virtual void transform(const GLMatrix&) {}

    // Draws unless the entity is disabled (flag 1) or hidden (flag 2).
    void render(int pass);
    void renderForPick(int pass);
    bool isHidden() const { return flags & FlagHidden; }
    bool isSelected() const { return flags & FlagSelected; }
    void setLineWidth(float w) { lineWidth = w; }
    void setSelectedLineWidth(float w) { selectedLineWidth = w; }
    void setLineWidths(float normal, float selected) { lineWidth = normal, selectedLineWidth = selected; }
    float getLineWidth() const { return lineWidth; }
    float getSelectedLineWidth() const { return selectedLineWidth; }

    static GLEntity* cast(GLObject* object);

protected:
    GLMatLib* materialsOfOwner() const;

    float lineWidth = 1.0f;
    float selectedLineWidth = 6.0f;
};

// Picking marker: the entities after it, up to the next name, are picked under its number.
// Stream record: the number (4 bytes).
class GLName : public GLEntity {
    GL_DECLARE_CLASS(GLName)
    explicit GLName(int32_t number = -1) : number(number) {}
    void draw(int, GLMatLib*) override {}
    void drawForPick(int, GLMatLib*) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override { return GLExtents(); }
    void setMaterial(int32_t) override {}
    int32_t getMaterial() override { return 0; }
    int32_t getNumber() const { return number; }
    void setNumber(int32_t n) { number = n; }

    static GLName* cast(GLObject* object);

private:
    int32_t number;
};

// Pushes the model-view matrix and multiplies its own onto it. Stream record: the matrix (128 bytes).
class GLPushMatrix : public GLEntity {
    GL_DECLARE_CLASS(GLPushMatrix)
    GLPushMatrix() = default;
    explicit GLPushMatrix(const GLMatrix& m) : matrix(m) {}
    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override { return GLExtents(); }
    void setMaterial(int32_t) override {}
    int32_t getMaterial() override { return 0; }
    void getMatrix(GLMatrix& out) const { out = matrix; }
    void setMatrix(const GLMatrix& m) { matrix = m; }

    static GLPushMatrix* cast(GLObject* object);

private:
    GLMatrix matrix;
};

// Pops the matrix its push entity pushed. Its stream record is empty.
class GLPopMatrix : public GLEntity {
    GL_DECLARE_CLASS(GLPopMatrix)
    GLPopMatrix() = default;
    void draw(int pass, GLMatLib* materials) override;
    GLExtents getExtents() override { return GLExtents(); }
    void setMaterial(int32_t) override {}
    int32_t getMaterial() override { return 0; }

    static GLPopMatrix* cast(GLObject* object);
};

// The vertices the tessellator makes where polygon edges cross. GLU uses the addresses handed out until
// the polygon ends, so the store keeps its vertices in blocks that never move; clearing keeps the blocks.
class TessCombineStore {
public:
    static TessCombineStore& instance();
    GLVector* add(const GLVector& v);
    void clear() { count = 0; }
    uint32_t getCount() const { return count; }
    GLVector* at(uint32_t i);
    ~TessCombineStore();

private:
    static constexpr uint32_t kBlock = 10;
    std::vector<GLVectorArray*> blocks;
    uint32_t count = 0;
};

// The GLU_TESS_COMBINE callback: stores the crossing point and hands out its address.
void TessCombineVertex(double coords[3], void* vertexData[4], float weights[4], void** out);
void ClearTessCombineStore();

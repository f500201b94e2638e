// Surface entities: triangles and quadrilaterals with edge flags, shells of quadrilaterals and polygons
// drawn from vertex arrays through an index list, and meshes of rows x columns vertices drawn as quad
// strips. They honour all four render passes.
#pragma once

#include <memory>

#include "GLArray.h"
#include "GLEntity.h"

// A face of N corners. Its normals are either one face normal (sent before vertex 0 and left current) or
// a block of N vertex normals kept in the order vertex 1, ..., vertex N-1, vertex 0. Stream record: the
// vertices (N x 24), the materials (N x 4), the normal mode (1 byte: 1 vertex normals, 0 face normal), then
// the block (N x 24) or the face normal (24).
template <int N>
class GLFaceBase : public GLEntity {
public:
    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override;
    int32_t getMaterial() override { return materials[0]; }

    // Bit i is the edge flag of vertex i: whether the edge from it to the next vertex shows in wireframe.
    void setEdgeVisibility(uint32_t bits);
    // Index 0 sets every material, 1..N that of vertex index - 1.
    void setVertexMaterial(int32_t material, int32_t index);
    // Index 1..N sets vertex index - 1.
    void setVertex(int32_t index, const GLVector& p);
    // Index 0 sets the face normal, 1..N block element index - 1 (N is vertex 0).
    void setNormal(int32_t index, const GLVector& n);
    const GLVector& getVertex(int i) const { return vertices[i]; }
    bool hasVertexNormals() const { return block != nullptr; }
    // The normal drawn with vertex i; null when it has none of its own.
    const GLVector* normalOf(int i) const;

protected:
    GLFaceBase();
    GLFaceBase(const GLVector* v, int32_t material);
    void setBlock(const GLVector* inBlockOrder);

    GLVector vertices[N];
    std::unique_ptr<GLVector> faceNormal;
    std::unique_ptr<GLVector[]> block;
    int32_t materials[N];
    uint8_t edgeFlags[N];
};

class GLFace : public GLFaceBase<3> {
    GL_DECLARE_CLASS(GLFace)
    GLFace() = default;
    // Normals in vertex order.
    GLFace(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& na, const GLVector& nb,
           const GLVector& nc, int32_t material);
    GLFace(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& normal, int32_t material);
    // The normal of (c - b) x (a - b); (0, 0, -1) for three points on a line.
    GLFace(const GLVector& a, const GLVector& b, const GLVector& c, int32_t material);
    // The normals of vertex 1, 2 and 0.
    void setVertexNormals(const GLVector& n1, const GLVector& n2, const GLVector& n0);
};

class GLFace4 : public GLFaceBase<4> {
    GL_DECLARE_CLASS(GLFace4)
    GLFace4() = default;
    GLFace4(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& d, const GLVector& na,
            const GLVector& nb, const GLVector& nc, const GLVector& nd, int32_t material);
    GLFace4(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& d, const GLVector& normal,
            int32_t material);
    // From vertices 0, 1, 2, or 1, 2, 3 when the first three lie on a line.
    GLFace4(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& d, int32_t material);
    // The normals of vertex 1, 2, 3 and 0.
    void setVertexNormals(const GLVector& n1, const GLVector& n2, const GLVector& n3, const GLVector& n0);
};

// Quadrilaterals through an index list, four indices each. A shell whose index count or indices do not fit
// its arrays draws nothing. Stream record: presence flags (4; bit 0 vertices, 1 normals, 2 texture
// coordinates, 3 index list), the present vector arrays, the index list, material (4), index count (4).
class GLShell : public GLEntity {
    GL_DECLARE_CLASS(GLShell)
    GLShell() = default;
    GLShell(int32_t indexCount, const uint32_t* indices, int32_t vertexCount, const GLVector* vertices,
            const GLVector* normals, const GLVector* texCoords, int32_t material);
    GLShell(const GLShell&) = delete;
    GLShell& operator=(const GLShell&) = delete;

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }
    // Whether the index list and count fit the arrays.
    bool isDrawable() const { return drawable; }

protected:
    void drawElements(int pass, GLMatLib* materials, uint32_t primitive);
    void check();

    int32_t material = 0;
    int32_t indexCount = 0;
    std::unique_ptr<GLVectorArray> vertices, normals, texCoords;
    std::unique_ptr<GLUIntArray> indices;
    GLVectorArray workVertices{0, 10}, workNormals{0, 10};
    bool drawable = false;
};

// A shell whose index list is the corners of one polygon.
class GLPolygonArray : public GLShell {
    GL_DECLARE_CLASS(GLPolygonArray)
    GLPolygonArray() = default;
    GLPolygonArray(int32_t indexCount, const uint32_t* indices, int32_t vertexCount, const GLVector* vertices,
                   const GLVector* normals, const GLVector* texCoords, int32_t material)
        : GLShell(indexCount, indices, vertexCount, vertices, normals, texCoords, material) {}
    void draw(int pass, GLMatLib* materials) override;
};

// Rows x columns vertices, row after row, drawn as quad strips along the longer side. A mesh without
// normals, or whose arrays or index list do not fit rows x columns, draws nothing; rows or columns below
// 1 make an empty mesh. Stream record: presence flags (4; bit 0 vertices, 1 normals, 2 third array,
// 3 index list), the present arrays, the index list, material, rows, columns (4 each).
class GLMesh : public GLEntity {
    GL_DECLARE_CLASS(GLMesh)
    GLMesh() = default;
    GLMesh(int32_t rows, int32_t columns, const GLVector* vertices, const GLVector* normals, const GLVector* third,
           int32_t material);
    GLMesh(const GLMesh&) = delete;
    GLMesh& operator=(const GLMesh&) = delete;

    void draw(int pass, GLMatLib* materials) override;
    bool write(GLOstream& out) override;
    bool read(GLIstream& in) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }
    int32_t getStripCount() const { return stripCount; }
    int32_t getStripLength() const { return stripLength; }
    const GLUIntArray* getIndices() const { return indices.get(); }
    bool isDrawable() const { return drawable; }

private:
    void deriveStrips();
    void check();

    int32_t rows = 0, columns = 0;
    int32_t material = 0;
    int32_t stripCount = 0, stripLength = 0;
    std::unique_ptr<GLUIntArray> indices;
    std::unique_ptr<GLVectorArray> vertices, normals, third;
    bool drawable = false;
};

/*
 * Stores and draws triangles, quads, indexed shells and grid meshes with OpenGL, and saves and
 * loads them through the scene streams. Faces keep their corner data inline, while shells and
 * meshes hold optional arrays plus an index list. Once the arrays of a shell or mesh are in place,
 * check() decides whether the set is drawable, and drawing relies on that flag and indexes without
 * further tests. Code that changes those arrays or counts must therefore run check() again. Points
 * and normals are converted for the owner's scene at draw time, so the stored values stay
 * unconverted.
 */
#include "GLSurfaces.h"

#include <GL/gl.h>

#include <array>

#include "GLLines.h"
#include "GLMaterial.h"
#include "GLScene.h"
#include "GLStream.h"

GL_IMPLEMENT_CLASS(GLFace, GLEntity)
GL_IMPLEMENT_CLASS(GLFace4, GLEntity)
GL_IMPLEMENT_CLASS(GLShell, GLEntity)
GL_IMPLEMENT_CLASS(GLPolygonArray, GLShell)
GL_IMPLEMENT_CLASS(GLMesh, GLEntity)

namespace {

// Passes 0 and 1 colour, pass 2 lights the material, pass 3 leaves the colour the scene set.
void applyForPass(int pass, GLMatLib* materials, int32_t index) {
    // Without a material library, or in a pass outside 0 to 2, the current GL colour and material
    // stay as they are. Selection comes first because the apply calls take no index.
    if (!materials || pass < 0 || pass > 2) return;
    materials->select(index);
    if (pass == 2)
        materials->applyMaterial(GL_FRONT_AND_BACK);
    else
        materials->applyColor();
}

void emitNormal(const GLEntity* e, const GLVector& n) {
    const GLVector s = GLScene::toSceneDirection(e->getOwner(), n);
    glNormal3d(s.x, s.y, s.z);
}

std::unique_ptr<GLVectorArray> copyRun(const GLVector* run, uint32_t n) {
    return run ? std::make_unique<GLVectorArray>(run, n) : nullptr;
}

bool writePresent(GLOstream& out, const GLVectorArray* a) { return !a || a->write(out); }

// Reads the array when its bit is set; a refused record leaves no array.
std::unique_ptr<GLVectorArray> readPresent(GLIstream& in, int32_t flags, int bit) {
    // A cleared bit means the writer stored no bytes for this array, so reading here would take
    // the bytes of the next part.
    if (!(flags & (1 << bit))) return nullptr;
    auto a = std::make_unique<GLVectorArray>(0, 10);
    if (!a->read(in)) return nullptr;
    return a;
}

GLExtents boxOf(const GLVectorArray* a) {
    GLExtents e;
    if (a)
        for (uint32_t i = 0; i < a->getCount(); ++i) e.addPoint(*a->at(i));
    return e;
}

bool indicesBelow(const GLUIntArray& list, uint32_t n, uint32_t limit) {
    const uint32_t* v = list.getData();
    for (uint32_t i = 0; i < n; ++i)
        if (v[i] >= limit) return false;
    return true;
}

}  // namespace

// Faces

template <int N>
GLFaceBase<N>::GLFaceBase() {
    for (int i = 0; i < N; ++i) materials[i] = 0, edgeFlags[i] = 1;
}

template <int N>
GLFaceBase<N>::GLFaceBase(const GLVector* v, int32_t material) {
    for (int i = 0; i < N; ++i) vertices[i] = v[i], materials[i] = material, edgeFlags[i] = 1;
}

// Block order starts at the second corner and ends with the first: a quad stores the normals of
// corners 1, 2, 3, 0. Dropping faceNormal keeps the two kinds of normal exclusive.
template <int N>
void GLFaceBase<N>::setBlock(const GLVector* inBlockOrder) {
    faceNormal.reset();
    block = std::make_unique<GLVector[]>(N);
    for (int i = 0; i < N; ++i) block[i] = inBlockOrder[i];
}

template <int N>
const GLVector* GLFaceBase<N>::normalOf(int i) const {
    // Undoes the block order: in a triangle, corner 0 reads entry (0 + 2) % 3 = 2 and corner 1
    // reads entry 0.
    if (block) return &block[(i + N - 1) % N];
    // A flat normal is returned for corner 0 alone; GL keeps it current for the remaining corners.
    return i == 0 ? faceNormal.get() : nullptr;
}

template <int N>
void GLFaceBase<N>::draw(int pass, GLMatLib* lib) {
    glBegin(N == 3 ? GL_TRIANGLES : GL_QUADS);
    if (pass >= 0 && pass <= 3) {
        for (int i = 0; i < N; ++i) {
            if (pass == 0) glEdgeFlagv(&edgeFlags[i]);
            applyForPass(pass, lib, materials[i]);
            if (const GLVector* n = normalOf(i)) emitNormal(this, *n);
            EmitScenePoint(this, vertices[i]);
        }
    }
    glEnd();
}

template <int N>
bool GLFaceBase<N>::write(GLOstream& out) {
    WriteVectorRun(out, vertices, N);
    for (int32_t m : materials) out.write(m);
    // The mode byte tells read() whether N corner normals or a single normal follow. A face with
    // neither kind writes a default-constructed vector, so one normal follows in that case too.
    out.write(uint8_t(block ? 1 : 0));
    if (block) return WriteVectorRun(out, block.get(), N);
    return (faceNormal ? *faceNormal : GLVector()).write(out);
}

template <int N>
bool GLFaceBase<N>::read(GLIstream& in) {
    ReadVectorRun(in, vertices, N);
    for (int32_t& m : materials) in.read(m);
    uint8_t mode = 0;
    in.read(mode);
    faceNormal.reset();
    block.reset();
    if (mode == 1) {
        block = std::make_unique<GLVector[]>(N);
        ReadVectorRun(in, block.get(), N);
    } else {
        faceNormal = std::make_unique<GLVector>();
        faceNormal->read(in);
    }
    return true;
}

template <int N>
GLExtents GLFaceBase<N>::getExtents() {
    GLExtents e;
    for (const GLVector& v : vertices) e.addPoint(v);
    return e;
}

template <int N>
void GLFaceBase<N>::setMaterial(int32_t m) {
    for (int32_t& x : materials) x = m;
}

template <int N>
void GLFaceBase<N>::setEdgeVisibility(uint32_t bits) {
    // Bit i belongs to corner i: bits of 5 (binary 101) on a triangle give flags 1, 0, 1, hiding
    // the edge that starts at corner 1.
    for (int i = 0; i < N; ++i) edgeFlags[i] = (bits >> i) & 1;
}

template <int N>
void GLFaceBase<N>::setVertexMaterial(int32_t material, int32_t index) {
    if (index == 0)
        setMaterial(material);
    else if (index >= 1 && index <= N)
        materials[index - 1] = material;
}

template <int N>
void GLFaceBase<N>::setVertex(int32_t index, const GLVector& p) {
    if (index >= 1 && index <= N) vertices[index - 1] = p;
}

template <int N>
void GLFaceBase<N>::setNormal(int32_t index, const GLVector& n) {
    if (index == 0) {
        block.reset();
        faceNormal = std::make_unique<GLVector>(n);
    } else if (index >= 1 && index <= N) {
        // The first per-corner normal replaces a flat one: setBlock() discards faceNormal and
        // fills the block with default vectors, so corners not yet set do not inherit the flat
        // normal.
        if (!block) {
            GLVector zero[N];
            setBlock(zero);
        }
        block[index - 1] = n;
    }
}

template class GLFaceBase<3>;
template class GLFaceBase<4>;

// The temporary array in the initializer lives until the base constructor returns, which is long
// enough because the corners are copied there. The normal of a goes last to match the block order.
GLFace::GLFace(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& na, const GLVector& nb,
               const GLVector& nc, int32_t material)
    : GLFaceBase(std::array<GLVector, 3>{a, b, c}.data(), material) {
    setVertexNormals(nb, nc, na);
}

GLFace::GLFace(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& normal, int32_t material)
    : GLFaceBase(std::array<GLVector, 3>{a, b, c}.data(), material) {
    faceNormal = std::make_unique<GLVector>(normal);
}

GLFace::GLFace(const GLVector& a, const GLVector& b, const GLVector& c, int32_t material)
    : GLFaceBase(std::array<GLVector, 3>{a, b, c}.data(), material) {
    faceNormal = std::make_unique<GLVector>();
    TriangleNormal(a, b, c, *faceNormal);
}

void GLFace::setVertexNormals(const GLVector& n1, const GLVector& n2, const GLVector& n0) {
    const GLVector run[3] = {n1, n2, n0};
    setBlock(run);
}

GLFace4::GLFace4(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& d, const GLVector& na,
                 const GLVector& nb, const GLVector& nc, const GLVector& nd, int32_t material)
    : GLFaceBase(std::array<GLVector, 4>{a, b, c, d}.data(), material) {
    setVertexNormals(nb, nc, nd, na);
}

GLFace4::GLFace4(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& d, const GLVector& normal,
                 int32_t material)
    : GLFaceBase(std::array<GLVector, 4>{a, b, c, d}.data(), material) {
    faceNormal = std::make_unique<GLVector>(normal);
}

GLFace4::GLFace4(const GLVector& a, const GLVector& b, const GLVector& c, const GLVector& d, int32_t material)
    : GLFaceBase(std::array<GLVector, 4>{a, b, c, d}.data(), material) {
    faceNormal = std::make_unique<GLVector>();
    // If the call on a, b, c fails, the corners b, c, d are tried, which helps a quad whose first
    // three corners lie on one line.
    if (!TriangleNormal(a, b, c, *faceNormal)) TriangleNormal(b, c, d, *faceNormal);
}

void GLFace4::setVertexNormals(const GLVector& n1, const GLVector& n2, const GLVector& n3, const GLVector& n0) {
    const GLVector run[4] = {n1, n2, n3, n0};
    setBlock(run);
}

// Shells

GLShell::GLShell(int32_t count, const uint32_t* list, int32_t vertexCount, const GLVector* v, const GLVector* n,
                 const GLVector* t, int32_t m)
    : material(m), indexCount(count) {
    const uint32_t nv = vertexCount > 0 ? uint32_t(vertexCount) : 0;
    vertices = copyRun(v, nv), normals = copyRun(n, nv), texCoords = copyRun(t, nv);
    // A null list leaves this array empty while indexCount keeps its value, so check() refuses a
    // positive count.
    indices = std::make_unique<GLUIntArray>(list, count > 0 && list ? uint32_t(count) : 0);
    check();
}

// Refuses data that would make glDrawElements read outside an array: every used index must be
// below the vertex count, and normals and texture coordinates, when present, must have at least as
// many entries as the vertices.
void GLShell::check() {
    drawable = false;
    if (!indices || !vertices || indexCount < 0 || uint32_t(indexCount) > indices->getCount()) return;
    const uint32_t nv = vertices->getCount();
    if ((normals && normals->getCount() < nv) || (texCoords && texCoords->getCount() < nv)) return;
    drawable = indicesBelow(*indices, uint32_t(indexCount), nv);
}

void GLShell::drawElements(int pass, GLMatLib* lib, uint32_t primitive) {
    if (!drawable || indexCount == 0) return;
    applyForPass(pass, lib, material);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    // The converted points go into a member array because glVertexPointer stores just the address;
    // GL reads the data when glDrawElements runs, so it must still be there.
    workVertices.setCount(0);
    for (uint32_t i = 0; i < vertices->getCount(); ++i)
        workVertices.append(GLScene::toScenePoint(owner, *vertices->at(i)));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, workVertices.data());
    if (normals) {
        workNormals.setCount(0);
        for (uint32_t i = 0; i < normals->getCount(); ++i)
            workNormals.append(GLScene::toSceneDirection(owner, *normals->at(i)));
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_DOUBLE, 0, workNormals.data());
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (texCoords) {
        glTexCoordPointer(3, GL_DOUBLE, 0, texCoords->data());
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDrawElements(primitive, indexCount, GL_UNSIGNED_INT, indices->getData());
}

// Four consecutive indices form a quad, so 8 indices draw two; GL ignores an incomplete group at
// the end.
void GLShell::draw(int pass, GLMatLib* lib) { drawElements(pass, lib, GL_QUADS); }

void GLPolygonArray::draw(int pass, GLMatLib* lib) { drawElements(pass, lib, GL_POLYGON); }

bool GLShell::write(GLOstream& out) {
    // Bits 0 to 3 mark vertices, normals, texture coordinates and indices, so vertices with
    // indices alone give 1 + 8 = 9. read() takes the parts in this same order, and both must
    // change together.
    const int32_t flags = (vertices ? 1 : 0) | (normals ? 2 : 0) | (texCoords ? 4 : 0) | (indices ? 8 : 0);
    out.write(flags);
    writePresent(out, vertices.get()), writePresent(out, normals.get()), writePresent(out, texCoords.get());
    if (indices) indices->write(out);
    out.write(material), out.write(indexCount);
    return true;
}

bool GLShell::read(GLIstream& in) {
    vertices.reset(), normals.reset(), texCoords.reset(), indices.reset();
    int32_t flags = 0;
    in.read(flags);
    vertices = readPresent(in, flags, 0);
    normals = readPresent(in, flags, 1);
    texCoords = readPresent(in, flags, 2);
    indices = std::make_unique<GLUIntArray>(0, 10);
    if (flags & 8) indices->read(in);
    in.read(material), in.read(indexCount);
    check();
    return true;
}

GLExtents GLShell::getExtents() { return boxOf(vertices.get()); }

// Meshes

GLMesh::GLMesh(int32_t r, int32_t c, const GLVector* v, const GLVector* n, const GLVector* t, int32_t m)
    : material(m) {
    // The limit, 2147483647, is also the largest int32_t, so the signed index arithmetic below
    // cannot overflow.
    if (r < 1 || c < 1 || int64_t(r) * c > int64_t(UINT32_MAX / 2)) return;
    rows = r, columns = c;
    const uint32_t count = uint32_t(r) * uint32_t(c);
    vertices = copyRun(v, count), normals = copyRun(n, count), third = copyRun(t, count);
    indices = std::make_unique<GLUIntArray>(count + (r > 2 ? uint32_t((r + 1) / 2) * uint32_t(c) : 0), 10);
    // Strips run along the longer side, which gives fewer of them. Three rows by two columns make
    // one strip, 0 1 2 3 4 5; two rows by three columns make one strip, 3 0 4 1 5 2. With the pair
    // order used in each branch, both layouts wind the same way.
    if (c < r) {
        for (int32_t s = 0; s + 1 < c; ++s)
            for (int32_t j = 0; j < r; ++j) indices->add(uint32_t(j * c + s)), indices->add(uint32_t(j * c + s + 1));
    } else {
        for (int32_t s = 0; s + 1 < r; ++s)
            for (int32_t k = 0; k < c; ++k) indices->add(uint32_t((s + 1) * c + k)), indices->add(uint32_t(s * c + k));
    }
    deriveStrips();
    check();
}

// Must choose the same branch as the constructor, equal sides included, since draw() walks the
// index list with these counts. A single row or column gives 0 strips.
void GLMesh::deriveStrips() {
    if (rows < 1 || columns < 1) {
        stripCount = stripLength = 0;
    } else if (columns < rows) {
        stripCount = columns - 1, stripLength = rows;
    } else {
        stripCount = rows - 1, stripLength = columns;
    }
}

// Unlike a shell, a mesh needs normals, because draw() sends one with each vertex. The products
// are formed in 64 bits so that large counts from a stream cannot wrap; they are narrowed after
// they are known to fit the array counts.
void GLMesh::check() {
    drawable = false;
    if (!indices || !vertices || !normals || rows < 1 || columns < 1) return;
    const uint64_t count = uint64_t(rows) * uint64_t(columns);
    if (vertices->getCount() < count || normals->getCount() < count) return;
    const uint64_t used = uint64_t(stripCount) * uint64_t(stripLength) * 2;
    if (used > indices->getCount()) return;
    drawable = indicesBelow(*indices, uint32_t(used), uint32_t(count));
}

void GLMesh::draw(int pass, GLMatLib* lib) {
    if (!drawable) return;
    applyForPass(pass, lib, material);
    // The pointer runs on from one strip to the next, so the list must hold the strips back to
    // back, two indices per step.
    const uint32_t* at = indices->getData();
    for (int32_t s = 0; s < stripCount; ++s) {
        glBegin(GL_QUAD_STRIP);
        for (int32_t k = 0; k < stripLength; ++k, at += 2) {
            emitNormal(this, *normals->at(at[0]));
            EmitScenePoint(this, *vertices->at(at[0]));
            emitNormal(this, *normals->at(at[1]));
            EmitScenePoint(this, *vertices->at(at[1]));
        }
        glEnd();
    }
}

bool GLMesh::write(GLOstream& out) {
    const int32_t flags = (vertices ? 1 : 0) | (normals ? 2 : 0) | (third ? 4 : 0) | (indices ? 8 : 0);
    out.write(flags);
    writePresent(out, vertices.get()), writePresent(out, normals.get()), writePresent(out, third.get());
    if (indices) indices->write(out);
    out.write(material), out.write(rows), out.write(columns);
    return true;
}

bool GLMesh::read(GLIstream& in) {
    vertices.reset(), normals.reset(), third.reset(), indices.reset();
    int32_t flags = 0;
    in.read(flags);
    vertices = readPresent(in, flags, 0);
    normals = readPresent(in, flags, 1);
    third = readPresent(in, flags, 2);
    indices = std::make_unique<GLUIntArray>(0, 10);
    if (flags & 8) indices->read(in);
    in.read(material), in.read(rows), in.read(columns);
    // The strip counts are not stored in the stream, so they are rebuilt from rows and columns
    // before check() uses them.
    deriveStrips();
    check();
    return true;
}

GLExtents GLMesh::getExtents() { return boxOf(vertices.get()); }

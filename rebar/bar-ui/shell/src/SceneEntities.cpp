/*
 * Makes one drawing entity from a kind number and a variable argument list. Each kind has its own
 * fixed order of arguments, which the caller must match in number and type, as the list itself
 * carries neither. Coordinates arrive as plain arrays of doubles, three to a point, and are turned
 * into vectors before the entity is made. An unknown kind, a missing point, a bad count or index,
 * or a lack of memory gives null.
 */
#include "SceneEntities.h"

#include <cstdint>
#include <new>
#include <vector>

#include "GLLines.h"
#include "GLSurfaces.h"

namespace {

bool readPoint(const double* p, GLVector& v)
{
    // A null pointer leaves the vector as it was.
    if (!p) return false;
    v = GLVector(p[0], p[1], p[2]);
    return true;
}

// count vectors from an array of triples; false for a null array.
bool readVectors(const double* p, int32_t count, std::vector<GLVector>& out)
{
    if (!p) return false;
    // The count must not be negative, since it would turn into a huge size. Both callers test it
    // first.
    out.resize(count);
    for (int32_t i = 0; i < count; ++i) out[i] = GLVector(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    return true;
}

// Kinds 4 and 5: the indexes must lie within the vertices, the counts must not be negative.
GLEntity* shellOf(bool polygon, va_list& args)
{
    // All six arguments are taken in their order before any is tested.
    const int32_t indexCount = va_arg(args, int32_t);
    const int32_t* indexList = va_arg(args, const int32_t*);
    const int32_t vertexCount = va_arg(args, int32_t);
    const double* vertexArray = va_arg(args, const double*);
    const double* normalArray = va_arg(args, const double*);
    const int32_t material = va_arg(args, int32_t);
    // An empty index list may be null, but one with a count may not.
    if (indexCount < 0 || vertexCount < 0 || (indexCount > 0 && !indexList)) return nullptr;
    std::vector<uint32_t> indices(indexCount);
    for (int32_t i = 0; i < indexCount; ++i) {
        // With 4 vertices the indexes 0 to 3 pass. A single bad one refuses the whole shell.
        if (indexList[i] < 0 || indexList[i] >= vertexCount) return nullptr;
        indices[i] = static_cast<uint32_t>(indexList[i]);
    }
    std::vector<GLVector> vertices, normals;
    if (!readVectors(vertexArray, vertexCount, vertices)) return nullptr;
    // Normals are optional: a null array makes the entity without them, while null vertices are
    // refused above. When given, there must be one per vertex.
    const bool withNormals = readVectors(normalArray, vertexCount, normals);
    const GLVector* n = withNormals ? normals.data() : nullptr;
    if (polygon)
        return new (std::nothrow)
            GLPolygonArray(indexCount, indices.data(), vertexCount, vertices.data(), n, nullptr, material);
    return new (std::nothrow) GLShell(indexCount, indices.data(), vertexCount, vertices.data(), n, nullptr, material);
}

}  // namespace

// The list comes by reference, so what is read here is also used up for the caller. The new entity
// belongs to the caller.
GLEntity* SceneEntityFromArgs(int32_t kind, va_list& args)
{
    GLEntity* entity = nullptr;
    switch (kind) {
    case 1: {
        GLVector a, b;
        const double* first = va_arg(args, const double*);
        const double* second = va_arg(args, const double*);
        // Both pointers are already taken from the list, so stopping at the first null one does
        // not shift the material that follows.
        const bool ok = readPoint(first, a) && readPoint(second, b);
        const int32_t material = va_arg(args, int32_t);
        if (ok) entity = new (std::nothrow) GLLine(a, b, material);
        break;
    }
    case 2:
    case 3: {
        const int corners = kind == 2 ? 3 : 4;
        GLVector v[4];
        bool ok = true;
        for (int i = 0; i < corners; ++i) {
            const double* point = va_arg(args, const double*);
            // The point is tested before `ok`, and the loop does not stop early. Every corner must
            // leave the list, or the material and the edges would be read from the wrong places.
            ok = readPoint(point, v[i]) && ok;
        }
        const int32_t material = va_arg(args, int32_t);
        const uint32_t edges = static_cast<uint8_t>(va_arg(args, int));  // a byte arrives as int
        if (!ok) break;
        if (kind == 2) {
            auto* face = new (std::nothrow) GLFace(v[0], v[1], v[2], material);
            // The low byte of the argument is used, so only the first eight edge bits can arrive.
            if (face) face->setEdgeVisibility(edges);
            entity = face;
        } else {
            auto* face = new (std::nothrow) GLFace4(v[0], v[1], v[2], v[3], material);
            if (face) face->setEdgeVisibility(edges);
            entity = face;
        }
        break;
    }
    case 4:
    case 5: entity = shellOf(kind == 5, args); break;
    case 6: {
        const int32_t rows = va_arg(args, int32_t);
        const int32_t columns = va_arg(args, int32_t);
        const double* vertexArray = va_arg(args, const double*);
        const double* normalArray = va_arg(args, const double*);
        const int32_t material = va_arg(args, int32_t);
        // A grid with no rows or no columns may come without vertices.
        if (rows < 0 || columns < 0 || (rows > 0 && columns > 0 && !vertexArray)) break;
        // Multiplied in 64 bits because 65536 by 65536 is 4294967296, which does not fit in 32.
        // The next line refuses more than 2147483647, so the casts below lose nothing.
        const int64_t count = int64_t(rows) * columns;
        if (count > INT32_MAX) break;
        std::vector<GLVector> vertices, normals;
        // The result can be ignored: the array is null here only when the grid is empty, and the
        // vector then stays empty.
        readVectors(vertexArray, int32_t(count), vertices);
        const bool withNormals = readVectors(normalArray, int32_t(count), normals);
        entity = new (std::nothrow) GLMesh(rows, columns, vertices.data(), withNormals ? normals.data() : nullptr,
                                           nullptr, material);
        break;
    }
    default: break;
    }
    return entity;
}

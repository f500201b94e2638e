#include "SceneExport.h"

#include <cstdarg>
#include <memory>
#include <new>
#include <vector>

#include "COpenGLBtn.h"
#include "GLLines.h"
#include "GLSurfaces.h"

namespace {

COpenGLBtn* g_targets[static_cast<int>(SceneTarget::Count)] = {};

COpenGLBtn*& slot(SceneTarget t) { return g_targets[static_cast<int>(t)]; }

// The page targets the active page selects, then the insert-into-element dialog.
std::vector<COpenGLBtn*> selectedTargets()
{
    std::vector<COpenGLBtn*> out;
    auto add = [&](SceneTarget t) {
        if (slot(t)) out.push_back(slot(t));
    };
    switch (ActiveSheetPage()) {
    case 0:
        add(SceneTarget::InsertToPlane);
        add(SceneTarget::ShapeType);
        break;
    case 1: add(SceneTarget::PointInput); break;
    case 2: add(SceneTarget::Curve); break;
    case 3: add(SceneTarget::Transverse); break;
    default: break;
    }
    add(SceneTarget::InsertToBm);
    return out;
}

bool readPoint(const double* p, GLVector& v)
{
    if (!p) return false;
    v = GLVector(p[0], p[1], p[2]);
    return true;
}

// count vectors from an array of triples; false for a null array.
bool readVectors(const double* p, int32_t count, std::vector<GLVector>& out)
{
    if (!p) return false;
    out.resize(count);
    for (int32_t i = 0; i < count; ++i) out[i] = GLVector(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    return true;
}

// An entity belongs to one scene: the first selected preview that takes it keeps it; one that nobody
// takes is deleted.
void handOver(GLEntity* entity)
{
    if (!entity) return;
    std::unique_ptr<GLEntity> owned(entity);
    for (COpenGLBtn* preview : selectedTargets())
        if (preview->addEntity(owned.get())) {
            owned.release();
            return;
        }
}

// Kinds 4 and 5: the indexes must lie within the vertices, the counts must not be negative.
GLEntity* shellOf(bool polygon, va_list& args)
{
    const int32_t indexCount = va_arg(args, int32_t);
    const int32_t* indexList = va_arg(args, const int32_t*);
    const int32_t vertexCount = va_arg(args, int32_t);
    const double* vertexArray = va_arg(args, const double*);
    const double* normalArray = va_arg(args, const double*);
    const int32_t material = va_arg(args, int32_t);
    if (indexCount < 0 || vertexCount < 0 || (indexCount > 0 && !indexList)) return nullptr;
    std::vector<uint32_t> indices(indexCount);
    for (int32_t i = 0; i < indexCount; ++i) {
        if (indexList[i] < 0 || indexList[i] >= vertexCount) return nullptr;
        indices[i] = static_cast<uint32_t>(indexList[i]);
    }
    std::vector<GLVector> vertices, normals;
    if (!readVectors(vertexArray, vertexCount, vertices)) return nullptr;
    const bool withNormals = readVectors(normalArray, vertexCount, normals);
    const GLVector* n = withNormals ? normals.data() : nullptr;
    if (polygon)
        return new (std::nothrow)
            GLPolygonArray(indexCount, indices.data(), vertexCount, vertices.data(), n, nullptr, material);
    return new (std::nothrow) GLShell(indexCount, indices.data(), vertexCount, vertices.data(), n, nullptr, material);
}

}  // namespace

void SetSceneTarget(SceneTarget target, COpenGLBtn* preview)
{
    if (target < SceneTarget::Count) slot(target) = preview;
}

COpenGLBtn* GetSceneTarget(SceneTarget target) { return target < SceneTarget::Count ? slot(target) : nullptr; }

int32_t& ActiveSheetPage()
{
    static int32_t page = 0;
    return page;
}

namespace {

// The entity of one call, its arguments read in their fixed order; null when the call is dropped.
GLEntity* entityOf(int32_t kind, va_list& args)
{
    GLEntity* entity = nullptr;
    switch (kind) {
    case 1: {
        GLVector a, b;
        const double* first = va_arg(args, const double*);
        const double* second = va_arg(args, const double*);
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
            ok = readPoint(point, v[i]) && ok;
        }
        const int32_t material = va_arg(args, int32_t);
        const uint32_t edges = static_cast<uint8_t>(va_arg(args, int));  // a byte arrives as int
        if (!ok) break;
        if (kind == 2) {
            auto* face = new (std::nothrow) GLFace(v[0], v[1], v[2], material);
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
        if (rows < 0 || columns < 0 || (rows > 0 && columns > 0 && !vertexArray)) break;
        const int64_t count = int64_t(rows) * columns;
        if (count > INT32_MAX) break;
        std::vector<GLVector> vertices, normals;
        readVectors(vertexArray, int32_t(count), vertices);
        const bool withNormals = readVectors(normalArray, int32_t(count), normals);
        entity = new (std::nothrow) GLMesh(rows, columns, vertices.data(), withNormals ? normals.data() : nullptr,
                                           nullptr, material);
        break;
    }
    case -2: {
        GLVector axes[3];
        bool ok = true;
        for (GLVector& axis : axes) {
            const double* vector = va_arg(args, const double*);
            ok = readPoint(vector, axis) && ok;
        }
        if (ok)
            for (COpenGLBtn* preview : selectedTargets()) preview->setViewAxes(axes[0], axes[1], axes[2]);
        break;
    }
    case -1:
        va_arg(args, void*);
        va_arg(args, int32_t);
        va_arg(args, int32_t);
        break;
    default: break;
    }
    return entity;
}

}  // namespace

void newGLObj2(int32_t kind, ...)
{
    va_list args;
    va_start(args, kind);
    // A call that cannot be met (memory for a huge mesh) is dropped: nothing is thrown back to the plug-in.
    try {
        handOver(entityOf(kind, args));
    } catch (...) {
    }
    va_end(args);
}

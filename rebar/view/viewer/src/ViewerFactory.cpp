#include "ViewerFactory.h"

#include <atomic>
#include <memory>
#include <new>

#include "GLPolygon.h"
#include "GLScene2D_3D.h"
#include "GLSurfaces.h"
#include "GLLines.h"
#include "GlRequests.h"
#include "SceneEntities.h"

namespace {

// Written by the loader thread, cleared by the control on the UI thread.
std::atomic<ViewerTarget*> g_target{nullptr};

// The target takes the object or it is freed.
void handOver(GLEntity* made, int32_t group) {
    std::unique_ptr<GLEntity> owned(made);
    ViewerTarget* target = g_target.load();
    if (owned && target && target->addObject(owned.get(), group)) owned.release();
}

bool readPoint(const double* p, GLVector& v) {
    if (!p) return false;
    v.set(p[0], p[1], p[2]);
    return true;
}

// A quadrilateral whose first three corners lie on a line becomes the triangle of the others.
GLEntity* quadOf(va_list& args) {
    GLVector v[4];
    bool ok = true;
    for (GLVector& corner : v) ok = readPoint(va_arg(args, const double*), corner) && ok;
    const int32_t material = va_arg(args, int32_t);
    const uint32_t edges = static_cast<uint8_t>(va_arg(args, int));  // a byte arrives as int
    if (!ok) return nullptr;
    GLVector normal = (v[2] - v[1]).cross(v[0] - v[1]);
    if (normal == GLVector()) {
        auto* face = new (std::nothrow) GLFace(v[0], v[2], v[3], material);
        if (face) face->setEdgeVisibility(edges & 7);
        return face;
    }
    normal.normalize();
    auto* face = new (std::nothrow) GLFace4(v[0], v[1], v[2], v[3], normal, material);
    if (face) face->setEdgeVisibility(edges & 15);
    return face;
}

void placeholder() {
    const GLVector a(0, -2, 0), b(-2, 2, 0), c(2, 2, 0);
    handOver(new (std::nothrow) GLLine(a, b, 1), kGlGroupLines);
    handOver(new (std::nothrow) GLLine(c, b, 3), kGlGroupLines);
    handOver(new (std::nothrow) GLLine(a, c, 5), kGlGroupLines);
    handOver(new (std::nothrow) GLTeaPot(a, 1.0, 1, 253), kGlGroupSurfaces);
    handOver(new (std::nothrow) GLTeaPot(b, 1.0, 3, 253), kGlGroupSurfaces);
    handOver(new (std::nothrow) GLTeaPot(c, 1.0, 5, 253), kGlGroupSurfaces);
}

}  // namespace

void SetFactoryTarget(ViewerTarget* target) { g_target.store(target); }

void ClearFactoryTarget(ViewerTarget* target) { g_target.compare_exchange_strong(target, nullptr); }

ViewerTarget* GetFactoryTarget() { return g_target.load(); }

bool FileViewerObject(GLScene2D_3D& scene, GLEntity* object, int32_t group) {
    return group == kGlGroupSurfaces ? scene.add3DEntity(object) : scene.add2DEntity(object);
}

void ViewerObjectFromArgs(int32_t kind, va_list& args) {
    try {
        if (kind < kGlPlaceholder || kind > kGlMesh) return;
        const int32_t group = va_arg(args, int32_t);
        switch (kind) {
        case kGlPlaceholder: placeholder(); return;
        case kGlQuad: handOver(quadOf(args), group); return;
        default: handOver(SceneEntityFromArgs(kind, args), group); return;
        }
    } catch (...) {
        // A request that cannot be met (memory for a huge shell) is dropped; the faceting goes on.
    }
}

#include "SceneExport.h"

#include <cstdarg>
#include <memory>
#include <new>
#include <vector>

#include "COpenGLBtn.h"
#include "GLLines.h"
#include "GLSurfaces.h"
#include "SceneEntities.h"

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
    case kGlLine:
    case kGlTriangle:
    case kGlQuad:
    case kGlShell:
    case kGlPolygonArray:
    case kGlMesh: entity = SceneEntityFromArgs(kind, args); break;
    case kGlViewAxes: {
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
    case kGlObjectMark:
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

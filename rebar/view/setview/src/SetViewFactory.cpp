/*
 * Turns drawing requests that arrive as a kind and a va_list into preview content of whichever
 * dialog is registered in one shared state. SetViewNewObject dispatches on the kind: axes go to
 * the preview, a mark starts an object and stores its code, and geometry is built and filed. The
 * stored code then picks the line widths of the geometry that follows, so a mark has to come
 * before its lines.
 */
#include "SetViewFactory.h"

#include <memory>
#include <new>

#include "ButtonGl.h"
#include "GLEntity.h"
#include "GlRequests.h"
#include "PageView.h"
#include "SceneEntities.h"
#include "View3DBars.h"

namespace {

constexpr int32_t kCodeView = 6, kCodeFormwork = 3, kCodeVisibleCut = 2;

CButtonGl* previewOf(const SetViewFactoryState& s)
{
    switch (s.target) {
    case kTargetViews:
    case kTargetElements: return s.page ? &s.page->viewPreview : nullptr;
    case kTargetCuts: return s.page ? &s.page->cutPreview : nullptr;
    case kTargetBars: return s.bars ? &s.bars->preview : nullptr;
    default: return nullptr;
    }
}

void setAxes(SetViewFactoryState& s, va_list args)
{
    const double* axes[3];
    for (const double*& axis : axes) axis = va_arg(args, const double*);
    // One null axis drops the whole request and leaves the preview's axes as they were.
    for (const double* axis : axes)
        if (!axis) return;
    if (CButtonGl* preview = previewOf(s)) {
        auto v = [](const double* p) { return GLVector(p[0], p[1], p[2]); };
        preview->setViewAxes(v(axes[0]), v(axes[1]), v(axes[2]));
    }
}

// The marker of a named object; null when the target kind registers none.
GLEntity* marker(SetViewFactoryState& s, va_list args)
{
    // Label, code and extra are taken in this order, since va_arg only walks forward. The code is
    // stored even for targets that return null below.
    const char16_t* label = va_arg(args, const char16_t*);
    const int32_t code = va_arg(args, int32_t);
    const int32_t extra = va_arg(args, int32_t);
    s.objectCode = code;
    if (!s.page || (s.target != kTargetViews && s.target != kTargetCuts)) return nullptr;
    // Stays -1 for codes with no case here, and the counter is then left alone. With the counter
    // at 4, a view of code 6 is listed as 4 and the counter becomes 5; a following code 9 yields
    // GLName(-1).
    int32_t number = -1;
    if (s.target == kTargetViews && code == kCodeView) {
        s.page->addViewItem(label, s.counter, extra);
        number = s.counter++;
    } else if (s.target == kTargetCuts && (code == kCodeVisibleCut || code == kCodeView)) {
        s.page->addCutItem(label, s.counter, extra, code);
        number = s.counter++;
    } else if (code == kCodeFormwork) {
        (s.target == kTargetViews ? s.page->viewPreview : s.page->cutPreview).setCurrentGroup(s.counter);
        number = s.counter++;
    }
    return new (std::nothrow) GLName(number);
}

// Takes ownership of the entity: it is released only once addEntity returns true, and is otherwise
// deleted on return.
void file(SetViewFactoryState& s, GLEntity* made)
{
    std::unique_ptr<GLEntity> entity(made);
    if (!entity) return;
    CButtonGl* preview = nullptr;
    if (s.page && s.target == kTargetViews) {
        if (s.objectCode == kCodeView) entity->setLineWidths(2.0f, 5.0f);
        preview = &s.page->viewPreview;
    } else if (s.page && s.target == kTargetCuts) {
        if (s.objectCode != kCodeFormwork) entity->setLineWidth(2.0f);
        preview = &s.page->cutPreview;
    } else if (s.page && s.target == kTargetElements) {
        preview = &s.page->viewPreview;
    } else if (s.bars && s.target == kTargetBars) {
        preview = &s.bars->preview;
    }
    if (preview && preview->addEntity(entity.get())) entity.release();
}

}  // namespace

SetViewFactoryState& SetViewFactory()
{
    static SetViewFactoryState state;
    return state;
}

void SetViewNewObject(int32_t kind, va_list args)
{
    SetViewFactoryState& s = SetViewFactory();
    // Nothing is thrown back into the viewer bridge; a request that cannot be met is dropped.
    try {
        if (kind == kGlViewAxes) {
            setAxes(s, args);
        } else if (kind == kGlObjectMark) {
            file(s, marker(s, args));
        } else if (kind >= kGlLine && kind <= kGlMesh) {
            // Without a target preview the arguments are not read and no entity is built.
            if (!previewOf(s)) return;
            va_list copy;
            va_copy(copy, args);
            GLEntity* entity = SceneEntityFromArgs(kind, copy);
            va_end(copy);
            file(s, entity);
        }
    } catch (...) {
    }
}

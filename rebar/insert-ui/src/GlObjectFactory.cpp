#include "GlObjectFactory.h"

#include <cstdarg>
#include <memory>
#include <new>

#include "COpenGLBtn.h"
#include "GLEntity.h"
#include "InsertExports.h"
#include "SceneEntities.h"
#include "ui/afx.h"

namespace {

struct Registration {
    COpenGLBtn* preview = nullptr;
    CComboBox* cutList = nullptr;
};

Registration g_slots[static_cast<int>(PreviewSlot::Count)];
int32_t g_groupNumber = 0;
int32_t g_objectKind = 0;

Registration& slot(PreviewSlot s) { return g_slots[static_cast<int>(s)]; }

// Kind 6: a cut parallel to the bars' plane, which carries a name and is drawn heavier on the pages.
constexpr int32_t kNamedCut = 6;

bool anyRegistered()
{
    for (const Registration& r : g_slots)
        if (r.preview) return true;
    return false;
}

// Each registered preview gets an entity of its own from `make`: one entity never sits in two scenes,
// and one that its scene does not take is freed.
template <class Make>
void handOut(Make&& make)
{
    for (PreviewSlot s : {PreviewSlot::LayingPage, PreviewSlot::IndirectRow, PreviewSlot::ChangeLength}) {
        COpenGLBtn* preview = slot(s).preview;
        if (!preview) continue;
        std::unique_ptr<GLEntity> entity(make());
        if (!entity) return;  // a dropped call gives nothing to anyone
        if (s != PreviewSlot::ChangeLength && g_objectKind == kNamedCut) entity->setLineWidth(3.0f);
        if (preview->addEntity(entity.get())) entity.release();
    }
}

void startObject(const char16_t* name, int32_t kind)
{
    g_objectKind = kind;
    int32_t number = -1;
    if (kind < 1 || kind > 3) {
        for (PreviewSlot s : {PreviewSlot::LayingPage, PreviewSlot::IndirectRow}) {
            const Registration& r = slot(s);
            if (!r.preview || !r.cutList || !name || !r.cutList->GetSafeHwnd()) continue;
            const int index = r.cutList->AddString(name);
            if (index >= 0) r.cutList->SetItemData(index, static_cast<DWORD_PTR>(g_groupNumber));
        }
        if (!(slot(PreviewSlot::ChangeLength).preview && name)) number = g_groupNumber++;
    }
    handOut([number] { return new (std::nothrow) GLName(number); });
}

void setViewAxes(va_list& args)
{
    const double* axes[3];
    for (const double*& axis : axes) axis = va_arg(args, const double*);
    for (const double* axis : axes)
        if (!axis) return;
    auto vector = [](const double* p) { return GLVector(p[0], p[1], p[2]); };
    for (const Registration& r : g_slots)
        if (r.preview) r.preview->setViewAxes(vector(axes[0]), vector(axes[1]), vector(axes[2]));
}

}  // namespace

void RegisterPreview(PreviewSlot s, COpenGLBtn* preview, CComboBox* cutList)
{
    if (s >= PreviewSlot::Count) return;
    slot(s) = preview ? Registration{preview, cutList} : Registration{};
}

int32_t& PreviewGroupNumber() { return g_groupNumber; }

int32_t PreviewObjectKind() { return g_objectKind; }

void newGLObj1(int32_t code, ...)
{
    va_list args;
    va_start(args, code);
    // Nothing is thrown back into the viewer bridge; a call that cannot be met is dropped.
    try {
        if (code == kGlViewAxes) {
            setViewAxes(args);
        } else if (code == kGlObjectMark) {
            const char16_t* name = va_arg(args, const char16_t*);
            const int32_t kind = va_arg(args, int32_t);
            va_arg(args, int32_t);
            startObject(name, kind);
        } else if (code >= kGlLine && code <= kGlMesh && anyRegistered()) {
            handOut([&]() -> GLEntity* {
                va_list copy;
                va_copy(copy, args);
                GLEntity* entity = SceneEntityFromArgs(code, copy);
                va_end(copy);
                return entity;
            });
        }
    } catch (...) {
    }
    va_end(args);
}

// The object factory of the view settings previews: the viewer bridge relays the objects other plug-ins
// send for this library into it, and it files them into the preview the target kind names, registering the
// named objects for picking and as items of the page's lists.
#pragma once

#include <cstdarg>
#include <cstdint>

class CPageView;
class CView3DBars;

// 0 the page's view preview, 1 its cut preview, 2 the view preview with elements (no list items), 3 the
// 3D bars view's preview.
enum SetViewTarget : int32_t { kTargetViews = 0, kTargetCuts = 1, kTargetElements = 2, kTargetBars = 3 };

struct SetViewFactoryState {
    int32_t target = kTargetViews;
    CPageView* page = nullptr;
    CView3DBars* bars = nullptr;
    int32_t counter = 0;
    int32_t objectCode = 0;
};
// The library's one state, set by the dialogs around each preview load.
SetViewFactoryState& SetViewFactory();

// One relay request: the kind, then its arguments (no group code).
void SetViewNewObject(int32_t kind, va_list args);

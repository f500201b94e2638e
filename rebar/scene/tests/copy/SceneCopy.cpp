// A module with its own copy of the scene graph, as every dialog library that shows a preview has.
#include "GLObject.h"

extern "C" __attribute__((visibility("default"))) GLClass* SceneCopyClass(const char16_t* name) {
    return GLClass::find(name);
}
extern "C" __attribute__((visibility("default"))) uint32_t SceneCopyTableCount() {
    return GLClassHierarchy::instance().table().getCount();
}

#include "UiKit.h"

#include "ui/afx.h"
#include "win/module.h"

CResourceTzr::CResourceTzr(const char16_t* fileName)
{
    if (!fileName) return;
    module = LoadLibraryW(fileName);
    if (!module) {
        CallMsgBoxByIdEx(GetActiveWindow(), 5102, 16, fileName);
        return;
    }
    previousResources = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    loaded = true;
}

CResourceTzr::~CResourceTzr()
{
    // Restored whenever this scope installed its library, also when the handle it found was null.
    if (loaded) AfxSetResourceHandle(previousResources);
    if (module) FreeLibrary(module);
}

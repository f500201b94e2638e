// A library with an application object, for the load tests: UiTestApp.dll starts, UiFailApp.dll refuses.
#include "ui/afx.h"

namespace {
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(u"UiTestApp") {}
    BOOL InitInstance() override {
        ++inits;
        return FAIL_INIT ? FALSE : TRUE;
    }
    int ExitInstance() override {
        ++exits;
        return 0;
    }
    int inits = 0;
    int exits = 0;
};
TestApp theApp;
}  // namespace

ORVA_UI_DLL_ENTRY()

#define EXPORT extern "C" __attribute__((visibility("default")))

// 1 when, inside the library's own module state, the application and instance are the library's.
EXPORT int32_t appIsCurrent() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp() == &theApp && AfxGetInstanceHandle() == theApp.m_hInstance && theApp.inits == 1 &&
                   AfxGetAppName() == std::u16string(u"UiTestApp")
               ? 1
               : 0;
}

// Switches the library's resource module for a scope and reports what the caller's scope sees inside it.
EXPORT void* resourceInside(void* resources) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE old = AfxGetResourceHandle();
    AfxSetResourceHandle(static_cast<HINSTANCE>(resources));
    void* seen = AfxGetResourceHandle();
    AfxSetResourceHandle(old);
    return seen;
}

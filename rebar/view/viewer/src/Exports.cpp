// The exports of PvReoViewEx.dll and its application object.
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <new>

#include "GLException.h"
#include "TZViewDlg.h"
#include "ViewerFactory.h"

#define PVREOVIEWEX_API extern "C" __attribute__((visibility("default")))

namespace {

// The settings live under the current user's Software\Yldon\PvReoViewEx (ViewerSettings.h).
class CTZViewEx_OpenGLApp : public CWinApp {
public:
    CTZViewEx_OpenGLApp() : CWinApp(u"PvReoViewEx") {}
    BOOL InitInstance() override {
        m_pszRegistryKey = u"Yldon\\";
        m_pszProfileName = u"PvReoViewEx";
        return CWinApp::InitInstance();
    }
    int ExitInstance() override { return CWinApp::ExitInstance(); }
};

CTZViewEx_OpenGLApp theApp;

}  // namespace

ORVA_UI_DLL_ENTRY()

PVREOVIEWEX_API intptr_t newGLObj(int32_t kind, ...) {
    // The arguments are read in place by the factory, and the object goes to the factory's target,
    // not to the caller: the answer is 0 for every request.
    va_list args;
    va_start(args, kind);
    ViewerObjectFromArgs(kind, args);
    va_end(args);
    return 0;
}

PVREOVIEWEX_API void TZViewExDialog(ViewCameraRecord* record) {
    // Makes this DLL's module state current, so resources are looked up here and not in the host
    // program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        // Declared before the dialog, so it is destroyed after it and the resources last as long
        // as the window.
        GLResourceSupp resources(u"PvReoViewEx.tzr", true, u"PvReoViewEx.dll");
        std::unique_ptr<TZViewDlg> dialog(new (std::nothrow) TZViewDlg(record, nullptr));
        if (dialog) dialog->DoModal();
    } catch (const GLException& e) {
        e.showMessage(nullptr, MB_ICONWARNING);
    } catch (...) {
    }
}

// The application object of the editor and its resource scope.
#include "OrvaPC3EditorApp.h"

#include "OvLangResources.h"
#include "win/msgbox.h"

OrvaPC3EditorApp* OrvaPC3EditorApp::m_instance = nullptr;

OrvaPC3EditorApp::OrvaPC3EditorApp() : CWinApp(u"OrvaPC3Editor") {}

OrvaPC3EditorApp* OrvaPC3EditorApp::instance()
{
    // The pointer is set before InitInstance runs, so a call to instance() from inside it finds
    // this object. A failed start is not tried again here; callers see it as a null
    // resourceInstance().
    if (!m_instance) {
        m_instance = new OrvaPC3EditorApp;
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_instance->InitInstance();
    }
    return m_instance;
}

HINSTANCE OrvaPC3EditorApp::LoadAppLangResourceDLL()
{
    return OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
}

BOOL OrvaPC3EditorApp::InitInstance()
{
    CWinApp::InitInstance();
    // A library that is already loaded is kept, so a second call does not load it again.
    if (!m_resources) m_resources = LoadAppLangResourceDLL();
    if (m_resources) return TRUE;
    MessageBoxW(nullptr, u"Can't load OrvaPC3EditorRes.dll\nPC3 Editor commands will be unavailable.",
                AppIdentity::getAppName().c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
}

PC3ResourceSentry::PC3ResourceSentry() : m_previous(AfxGetResourceHandle())
{
    HINSTANCE resources = OrvaPC3EditorApp::instance()->resourceInstance();
    // The handle is replaced only by a loaded library that is not current already. The destructor
    // restores the previous one in every case, so nested scopes unwind correctly.
    if (resources && resources != m_previous) AfxSetResourceHandle(resources);
}

PC3ResourceSentry::~PC3ResourceSentry() { AfxSetResourceHandle(m_previous); }

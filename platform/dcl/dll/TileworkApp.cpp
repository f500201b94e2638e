/*
 * Brings the library up by loading its resource module, making that module the source for both the
 * module state and the dcl texts, and only then calling dclMain(); at exit the default attributes
 * are cleared before the base class finishes.
 */
#include "TileworkApp.h"

#include "DclText.h"
#include "DefaultAttributes.h"
#include "Main.h"
#include "OvLangResources.h"
#include "win/msgbox.h"

namespace {
CTileworkApp theApp;
}

ORVA_UI_DLL_ENTRY()

CTileworkApp::CTileworkApp() : CWinApp(u"Tilework") {}

HINSTANCE CTileworkApp::LoadAppLangResourceDLL()
{
    return OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
}

BOOL CTileworkApp::InitInstance()
{
    CWinApp::InitInstance();
    if (!m_resources) m_resources = LoadAppLangResourceDLL();
    if (!m_resources) {
        // The text is a literal because the library that failed to load is the one set as the
        // source of texts below.
        MessageBoxW(nullptr, u"Can't load TileworkRes.dll", nullptr, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    AfxGetStaticModuleState()->m_hCurrentResourceHandle = m_resources;
    dcl::setResources(m_resources);
    dclMain();
    return TRUE;
}

int CTileworkApp::ExitInstance()
{
    defaultAttributes().Clear();
    return CWinApp::ExitInstance();
}

/*
 * Ties the raster engine's life to that of its library. Start-up needs the language resources
 * first and refuses the load without them, then starts GDI+ ahead of the code that uses it.
 * Shutdown ends the threads before GDI+ and the resources go.
 */
#include "MirenRasterApp.h"

#include "BitmapData.h"
#include "ImageCache.h"
#include "ImageLoading.h"
#include "OvLangResources.h"
#include "RasterHost.h"
#include "ui/gdiplus.h"
#include "win/msgbox.h"

namespace {
CMirenRasterApp theApp;
}

ORVA_UI_DLL_ENTRY()

CMirenRasterApp::CMirenRasterApp() : CWinApp(u"MirenRaster") {}

HINSTANCE CMirenRasterApp::LoadAppLangResourceDLL()
{
    HINSTANCE resources = OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
    SetRasterResources(resources);
    return resources;
}

BOOL CMirenRasterApp::InitInstance()
{
    CWinApp::InitInstance();
    // An earlier LoadAppLangResourceDLL call may have stored the handle already; it is then used
    // again instead of loading twice.
    HINSTANCE resources = RasterResources() ? RasterResources() : LoadAppLangResourceDLL();
    if (!resources) {
        MessageBoxW(nullptr, u"Can't load MirenRasterRes.dll\nMirenRaster commands will be unavailable.", u"Orvalis",
                    MB_OK | MB_ICONERROR);
        return FALSE;
    }
    AfxGetStaticModuleState()->m_hCurrentResourceHandle = resources;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    ListImageDecoders();
    StartBitmapDataRelease();
    return TRUE;
}

int CMirenRasterApp::ExitInstance()
{
    // Nothing of this library may run once it is unmapped.
    WaitForCacheThreads();
    // Objects still queued may own GDI+ bitmaps, so the release thread ends before
    // GdiplusShutdown.
    StopBitmapDataRelease();
    ClearImageLoading();
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    SetRasterResources(nullptr);
    return CWinApp::ExitInstance();
}

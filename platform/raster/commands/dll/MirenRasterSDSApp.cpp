// MirenRasterSDS.dll: the raster commands as an application of the host's sds_ interface.
#include "RasterApplication.h"
#include "ui/afx.h"

#define MIREN_RASTER_SDS_EXPORT extern "C" __attribute__((visibility("default")))

// The MFC application of the module: message boxes take its name as caption (library text 115 once the
// resource library is loaded).
class CMirenRasterSDSApp : public CWinApp {
public:
    CMirenRasterSDSApp() : CWinApp(u"MirenRasterSDS") {}
};

namespace {
CMirenRasterSDSApp theApp;
}

ORVA_UI_DLL_ENTRY()

MIREN_RASTER_SDS_EXPORT void SDS_EntryPoint() { RunRasterApplication(); }

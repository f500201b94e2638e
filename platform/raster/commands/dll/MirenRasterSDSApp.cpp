// MirenRasterSDS.dll: the raster commands as an application of the host's sds_ interface.
#include "AttachImage.h"
#include "RasterApplication.h"
#include "OvRxModule.h"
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

// The dialog attach with a file chosen by the user; 5100 whatever it gave.
MIREN_RASTER_SDS_EXPORT int32_t RasterInsert()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AttachImageWithDialog(nullptr);
    sds_retvoid();
    return kRasterOk;
}

// The image manager (operation 1001); 5100 whatever it gave.
MIREN_RASTER_SDS_EXPORT int32_t RasterDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RunRasterOperation(1001, nullptr);
    sds_retvoid();
    return kRasterOk;
}

// OdRxRasterServices: the module that reads picture files ("RxRasterServices_x64", loaded through the
// dynamic linker). A drawing works without it: images then know no pixel size.
#pragma once

#include "Gs.h"
#include "RxModule.h"

class ORVA_KIT_API OdRxRasterServices : public OdRxModule {
  ODRX_DECLARE_MEMBERS(OdRxRasterServices);

public:
  ~OdRxRasterServices() override;
  // The picture of a file; null when it can't be read.
  virtual OdGiRasterImagePtr loadRasterImage(const OdString& fileName) = 0;
};
typedef OdSmartPtr<OdRxRasterServices> OdRxRasterServicesPtr;

// The module's name for the dynamic linker.
#define RX_RASTER_SERVICES_APPNAME u"RxRasterServices_x64"

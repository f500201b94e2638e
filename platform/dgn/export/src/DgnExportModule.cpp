// OrvaDgnExport.orx: the module object. It loads the DGN kit's modules and registers the export protocol
// class while it is loaded.
#include "DgnExport.h"
#include "DgnExportContext.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"

namespace OV_DGN_EXPORT {

class OrvaDgnExportModule : public IDgnExportModule {
public:
  void initApp() override {
    m_tgDb = odrxDynamicLinker()->loadModule(u"TG_Db", true);
    DgnExportPE::rxInit();
    m_lineStyles = odrxDynamicLinker()->loadModule(u"AcDgnLS", true);
  }
  void uninitApp() override {
    m_tgDb.release();
    odrxDynamicLinker()->unloadModule(u"TG_Db");
    DgnExportPE::rxUninit();
    m_lineStyles.release();
  }
  OrvaDgnExportPtr create() override {
    return OrvaDgnExportPtr(OdRxObjectImpl<OrvaDgnExporter, OrvaDgnExport>::createObject().get());
  }

private:
  OdRxModulePtr m_tgDb;
  OdRxModulePtr m_lineStyles;
};

}  // namespace OV_DGN_EXPORT

ODRX_DEFINE_DYNAMIC_MODULE(OV_DGN_EXPORT::OrvaDgnExportModule)

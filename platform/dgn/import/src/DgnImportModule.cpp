// OrvaDgnImport.orx: the module object; its importers add the xrefs to the kit's import.
#include "OrvaDgnImport.h"
#include "RxObjectImpl.h"

namespace OV_DGN_IMPORT {

void OrvaDgnImportModule::initApp() { DgnImportModule::initApp(); }
void OrvaDgnImportModule::uninitApp() { DgnImportModule::uninitApp(); }

TD_DGN_IMPORT::OdDgnImportPtr OrvaDgnImportModule::create() {
  return TD_DGN_IMPORT::OdDgnImportPtr(OdRxObjectImpl<OrvaDgnImporter, TD_DGN_IMPORT::OdDgnImport>::createObject().get());
}

}  // namespace OV_DGN_IMPORT

ODRX_DEFINE_DYNAMIC_MODULE(OV_DGN_IMPORT::OrvaDgnImportModule)

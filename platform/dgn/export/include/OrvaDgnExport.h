// What a host sees of OrvaDgnExport.orx: the module object, got through the dynamic linker, makes
// exporters; an exporter's properties say what to export where, and exportDatabase runs it.
#pragma once

#include "RxDictionary.h"
#include "RxModule.h"

namespace OV_DGN_EXPORT {

class OrvaDgnExport : public OdRxObject {
public:
  virtual void exportDatabase() = 0;
  virtual OdRxDictionaryPtr properties() = 0;
};
typedef OdSmartPtr<OrvaDgnExport> OrvaDgnExportPtr;

class IDgnExportModule : public OdRxModule {
public:
  virtual OrvaDgnExportPtr create() = 0;
};

}  // namespace OV_DGN_EXPORT

// The import's walk of reference attachments on random files: it answers 0 or 1, never crashes, and
// makes only xrefs of what it read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "DgElements.h"
#include "OdaKit.h"
#include "OrvaDgnImport.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"
#include "fuzz_temp_folder.h"

namespace {
class QuietServices : public OdDbHostAppServices {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lambda runs on the first input only: the kit is initialised once per process, and the
  // static pointer keeps the services alive for later inputs.
  static OdSmartPtr<QuietServices> services = [] {
    OdSmartPtr<QuietServices> s = OdRxObjectImpl<QuietServices>::createObject();
    odInitialize(nullptr, s.get());
    odDgInitialize();
    return s;
  }();
  static const std::string path = (fuzzTempFolder("orva-dgn-import-fuzz") / "input.dgn").string();
  // Mode "wb" truncates, so a short input carries no tail of a longer one before it.
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  OdDgHostAppServicesPtr dgnServices = OdRxObjectImpl<OdDgHostAppServices>::createObject();
  dgnServices->setQuiet(true);
  // A new drawing for each input: with blocks left over, a reference named plan would become plan1
  // and results would depend on earlier inputs.
  OdDbDatabasePtr database = OdDbDatabase::create();
  OdSmartPtr<OV_DGN_IMPORT::OrvaDgnImporter> importer =
      OdRxObjectImpl<OV_DGN_IMPORT::OrvaDgnImporter>::createObject();
  OdRxVariantPtr dgnPath = OdRxVariant::create();
  dgnPath->setString(OdString(path.c_str()));
  importer->properties()->putAt(u"DgnPath", dgnPath.get());
  // With this or either services property null, import() answers 1 before it walks the references.
  importer->properties()->putAt(u"Database", database.get());
  importer->properties()->putAt(u"Services", services.get());
  importer->properties()->putAt(u"DgnServices", dgnServices.get());
  const int result = importer->import();
  // Aborting makes the fuzzer record the input as a crash.
  if (result != 0 && result != 1) std::abort();
  return 0;
}

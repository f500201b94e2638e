// The readers of the bar plug-in's drawing data: a bar definition's record (first byte 0, with its
// vertices; 1, without) and a mark list's record (2). The rest is the tagged field stream of the kit's
// memory filer. Nothing read may crash; a refused record leaves the object usable and as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"

namespace {

OdDbDatabase* g_db = nullptr;

// Reads the record without its vertices, as the subclasses do.
class VertexlessDefinition : public YlRcBarDefinition {
public:
  OdResult readWithoutVertices(OdDbDwgFiler* filer) { return readDwg(filer, false); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcBarDefinition::rxInit();
  YlRcBarItemsDef::rxInit();
  g_db = OdDbDatabase::create().detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  if (size == 0) return 0;
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setData(data + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: {
        YlRcBarDefinitionPtr d = YlRcBarDefinition::createObject();
        if (d->dwgInFields(f.get()) == eOk) {
          d->getLength(true, true, false, 0);
          OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
          d->dwgOutFields(out.get());
        }
        break;
      }
      case 1: {
        VertexlessDefinition d;
        d.addRef();  // on the stack: never released to zero
        d.readWithoutVertices(f.get());
        break;
      }
      default: {
        YlRcBarItemsDefPtr list = YlRcBarItemsDef::createObject();
        list->dwgInFields(f.get());
        OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
        list->dwgOutFields(out.get());
        break;
      }
    }
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}

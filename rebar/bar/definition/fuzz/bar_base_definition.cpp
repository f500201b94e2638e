// The reader of a running-metre mark's base definition record: the definition part without vertices,
// then the base level with its member ids and bar counts. The input is the tagged field stream of the
// kit's memory filer. Nothing read may crash; what is read answers its members and writes itself again.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarItems.h"

namespace {
OdDbDatabase* g_db = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcBarDefinition::rxInit();
  YlRcBarBaseDefinition::rxInit();
  YlRcBarItemsDef::rxInit();
  g_db = OdDbDatabase::create().detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setData(std::vector<OdUInt8>(data, data + size));
  try {
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
    if (base->dwgInFields(f.get()) == eOk) {
      base->getDefArray();
      base->getLength(OdArray<OdDbObjectId>(), true, true, false, 0);
      OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
      base->dwgOutFields(out.get());
    }
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}

// The readers of the definition variants' records: the first byte chooses the class (0 ring, 1 spring,
// 2 yard definition, 3 yard ring, 4 yard spring); the rest is the tagged field stream of the kit's memory
// filer. Nothing read may crash or run without end; a refused record leaves the object usable.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarYardDefinition.h"

namespace {
OdDbDatabase* g_db = nullptr;

OdDbObjectPtr newObject(uint8_t kind) {
  switch (kind % 5) {
    case 0: return YlRcBarDefinitionRing::createObject();
    case 1: return YlRcBarDefinitionSpring::createObject();
    case 2: return YlRcBarYardDefinition::createObject();
    case 3: return YlRcBarYardDefinitionRing::createObject();
    default: return YlRcBarYardDefinitionSpring::createObject();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcBarDefinition::rxInit();
  YlRcBarDefinitionRing::rxInit();
  YlRcBarDefinitionSpring::rxInit();
  YlRcBarYardDefinition::rxInit();
  YlRcBarYardDefinitionRing::rxInit();
  YlRcBarYardDefinitionSpring::rxInit();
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
    OdDbObjectPtr object = newObject(data[0]);
    if (object->dwgInFields(f.get()) == eOk) {
      static_cast<YlRcBarDefinition*>(object.get())->getLength(true, true, false, 0);
      OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
      object->dwgOutFields(out.get());
    }
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}

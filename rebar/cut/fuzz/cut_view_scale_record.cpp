// The scale label's record reader over the tagged field stream of the kit's memory filer. Nothing read may
// crash; a refused record leaves the label usable, and any scale read makes a label.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcCutViewScale.h"

namespace {
OdDbDatabase* g_db = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcCutViewScale::rxInit();
  g_db = OdDbDatabase::create().detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setData(data, size);
  try {
    YlRcCutViewScalePtr label = YlRcCutViewScale::createObject();
    label->dwgInFields(f.get());
    YlRcCutViewScale::labelText(label->textString(), 50.0, label->getScaleCutScale());
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    out->setDatabase(g_db);
    out->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    label->dwgOutFields(out.get());
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}

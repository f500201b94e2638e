// The variable row's record reader (the row record, then the free polylines in either form) over the
// tagged field stream of the kit's memory filer. Nothing read may crash; a refused record leaves the row
// usable.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarRowVarReference.h"

namespace {
OdDbDatabase* g_db = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcBarReference::rxInit();
  YlRcBarRowReference::rxInit();
  YlRcBarRowVarReference::rxInit();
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
    YlRcBarRowVarReferencePtr r = YlRcBarRowVarReference::createObject();
    r->dwgInFields(f.get());
    // Whatever was read, the row hands out its lists, moves them and files itself again.
    OdArray<int32_t> kinds;
    r->getPolyArray(kinds, true);
    r->getPolyArray(kinds, false);
    r->movePoly(OdGeVector3d(1, 2, 3), false, true);
    r->transformByPolyArray(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1)), OdArray<int32_t>({0, 1, -1}));
    r->getRowType(TZBarRow::eRowDefinition);
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    r->dwgOutFields(out.get());
    // The copy from the row goes through the same reader.
    YlRcBarRowVarReferencePtr copy(new YlRcBarRowVarReference(*r, false, 1.0), kOdRxObjAttach);
    copy->releasePoly();
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}

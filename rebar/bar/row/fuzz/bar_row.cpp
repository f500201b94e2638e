// The row reference's record reader over the tagged field stream of the kit's memory filer. Nothing read
// may crash; a refused record leaves the row usable.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarRowReference.h"

namespace {
OdDbDatabase* g_db = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcBarReference::rxInit();
  YlRcBarRowReference::rxInit();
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
    YlRcBarRowReferencePtr r = YlRcBarRowReference::createObject();
    r->dwgInFields(f.get());
    // Whatever was read, the row answers its spacings, indices and layout and files itself again.
    // Counts stored as doubles expand to that many spaces: only modest rows are laid out.
    double total = 0.0;
    for (uint32_t g = 0; r->distArray && g < r->lengthVarDist(); ++g) total += std::fabs((*r->distArray)[2 * g]);
    if (total < 4096.0) {
      OdArray<double> spaces;
      r->fillDistArray(spaces, false);
      OdGePoint3dArray points;
      OdGeVector3dArray directions;
      r->createInsArray(points, directions, false);
    }
    r->getIndexSubDef(0);
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    r->dwgOutFields(out.get());
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}

// The bar scheme's record reader (and those of the scheme of a cut, the ring, the spatial and the spring scheme) over the tagged field stream of the
// kit's memory filer: the whole level through the gates of every minor version, the bubble with it. Nothing
// read may crash; a refused record leaves the scheme usable, and a record read is filed and read again.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"

namespace {
OdDbDatabase* g_db = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  // The bubbles are bar descriptions.
  odrxDynamicLinker()->loadModule(OdString(u"PvReoDescription.orx"), false).detach();
  YlRcBarSummary::rxInit();
  YlRcBarSummaryCut::rxInit();
  YlRcBarSummarySpatial::rxInit();
  YlRcBarSummaryRing::rxInit();
  YlRcBarSummarySpring::rxInit();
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
  // The scheme, then the same bytes as the scheme of a cut, a ring, a spatial and a spring scheme, whose levels follow
  // the scheme's.
  for (OdRxClass* cls : {YlRcBarSummary::desc(), YlRcBarSummaryCut::desc(), YlRcBarSummaryRing::desc(),
                         YlRcBarSummarySpatial::desc(), YlRcBarSummarySpring::desc()}) {
    f->seek(0, OdDb::kSeekFromStart);
    try {
      YlRcBarSummaryPtr s = YlRcBarSummary::cast(cls->create());
      const OdResult read = s->dwgInFields(f.get());
      // Whatever was read, the scheme follows an explode, measures itself and files itself again.
      s->rowExploded(OdDbObjectId(), OdArray<OdDbObjectId>());
      OdGePoint2d size;
      OdGeVector3d corner;
      OdGePoint3d start;
      s->computeExtents(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, size, corner, start, false);
      OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
      out->setDatabase(g_db);
      out->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
      s->dwgOutFields(out.get());
      if (read == eOk) {
        out->seek(0, OdDb::kSeekFromStart);
        YlRcBarSummaryPtr again = YlRcBarSummary::cast(cls->create());
        again->dwgInFields(out.get());
      }
    } catch (const OdError&) {
      // A kit error thrown by the stream is an answer, not a crash.
    }
  }
  return 0;
}

// The bar cut's record reader over the tagged field stream of the kit's memory filer, and the row cut's,
// which reads the same stream as a bar cut's followed by its row level. Nothing read may crash; whatever
// was read or refused, the cut answers its queries and files itself again.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"

namespace {
OdDbDatabase* g_db = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcBarCut::rxInit();
  YlRcBarRowCut::rxInit();
  g_db = OdDbDatabase::create().detach();
  return 0;
}

namespace {

OdDbMemoryFilerPtr filerOf(OdDb::FilerType type) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(type);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  return f;
}

void readAs(YlRcBarCutPtr cut, const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = filerOf(OdDb::kFileFiler);
  f->setData(data, size);
  try {
    cut->dwgInFields(f.get());
    const YlRcBarVertexArray* vertices = cut->getVertices();
    if (!vertices || !cut->getDescIdArr() || !cut->getDimIdArr()) __builtin_trap();
    OdGePoint3d near(1, 2, 3);
    cut->getNearVertex(near);
    int cursor = 0;
    for (int guard = 0; guard < 64; ++guard) {
      OdGePoint3d points[2];
      OdGeVector3d direction;
      const Orva::ErrorStatus status = cut->getProjectExtrems(points, direction, cursor, guard % 2 == 1);
      if (status != 0 && status != 366) break;
    }
    cut->transCutPointArray(OdGeMatrix3d::scaling(2.0));
    // Whatever was read is drawn, saved as graphics, exploded and measured without harm.
    OdGiRecorder recorder;
    recorder.draw(cut.get());
    cut->saveAs(recorder.worldDraw(), 0);
    OdRxObjectPtrArray pieces;
    cut->explode(pieces);
    OdGeExtents3d extents;
    cut->getGeomExtents(extents);
    if (YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get()) {
      // Each bar null or a matrix that can be used; the states always there.
      OdArray<void*> matrices;
      row->getTransMatrixArray(matrices);
      for (void* m : matrices)
        if (m) static_cast<OdGeMatrix3d*>(m)->isSingular();
      if (!row->getBarVisibility()) __builtin_trap();
    }
    for (OdDb::FilerType type : {OdDb::kUndoFiler, OdDb::kFileFiler}) cut->dwgOutFields(filerOf(type).get());
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  readAs(YlRcBarCut::createObject(), data, size);
  readAs(YlRcBarRowCut::createObject(), data, size);
  return 0;
}

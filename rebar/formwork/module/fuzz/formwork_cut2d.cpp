// The 2D formwork cut's reader of an in-memory copy, which brings its picture along as shapes by class
// name and graphic block, over the tagged field stream of the kit's memory filer. Whatever was read is
// measured, drawn, gripped, exploded and copied again; nothing may crash.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcFormworkCut2d.h"

namespace {
OdDbDatabase* g_db = nullptr;

OdDbMemoryFilerPtr copyFiler() {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kCopyFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoFormwork.orx"), false).detach();
  g_db = OdDbDatabase::create().detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  try {
    OdDbMemoryFilerPtr in = copyFiler();
    in->setData(data, size);
    YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::createObject();
    if (image->dwgInFields(in.get()) != eOk) return 0;
    OdGeExtents3d extents;
    image->getGeomExtents(extents);
    OdGiRecorder recorder;
    recorder.setDatabase(g_db);
    recorder.draw(image.get());
    OdGePoint3dArray points;
    image->getGripPoints(points);
    OdIntArray all;
    for (unsigned i = 0; i <= points.size() && i < 64; ++i) all.append(static_cast<int>(i));
    image->moveGripPointsAt(all, OdGeVector3d(1, 2, 0));
    image->getStretchPoints(points);
    image->moveStretchPointsAt(all, OdGeVector3d(0, 1, 0));
    OdRxObjectPtrArray pieces;
    image->explode(pieces);
    image->getYlShEntity(image->imageLength());
    OdDbMemoryFilerPtr out = copyFiler();
    image->dwgOutFields(out.get());
    out->seek(0, OdDb::kSeekFromStart);
    YlRcFormworkCut2d::createObject()->dwgInFields(out.get());
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}

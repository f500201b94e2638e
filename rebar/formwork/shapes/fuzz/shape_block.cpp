// The readers of drawing data of the shapes: a shape's block inside an owner and the string array's list.
// The first byte picks the class (0 arc, 1 circle, 2 ellipse, 3 line, 4 point, 5 polyline, 6 string array);
// the rest is the tagged field stream of the kit's memory filer. Nothing read may crash, and a shape that
// refused its block stays usable.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "TZStringArray.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"

namespace {

OdDbDatabase* g_db = nullptr;
std::vector<OdUInt8> g_listPrefix;  // the object part of a string array

OdDbMemoryFilerPtr filerOf(const std::vector<OdUInt8>& data) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setData(data);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlShArc::rxInit();
  YlShCircle::rxInit();
  YlShEllipse::rxInit();
  YlShLine::rxInit();
  YlShPoint::rxInit();
  YlShPolyline::rxInit();
  TZStringArray::rxInit();
  g_db = OdDbDatabase::create().detach();
  TZStringArrayPtr list = TZStringArray::createObject();
  OdDbMemoryFilerPtr f = filerOf({});
  list->YlRcObject::dwgOutFields(f.get());
  g_listPrefix = f->data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  if (size == 0) return 0;
  const std::vector<OdUInt8> body(data + 1, data + size);
  if (data[0] % 7 == 6) {
    std::vector<OdUInt8> record = g_listPrefix;
    record.insert(record.end(), body.begin(), body.end());
    TZStringArrayPtr list = TZStringArray::createObject();
    try {
      list->dwgInFields(filerOf(record).get());
    } catch (const OdError&) {
    }
    for (int i = 0; i < list->numStrings(); ++i) list->stringAt(static_cast<unsigned>(i));
    return 0;
  }
  OdRxClass* all[6] = {YlShArc::desc(),  YlShCircle::desc(), YlShEllipse::desc(),
                       YlShLine::desc(), YlShPoint::desc(),  YlShPolyline::desc()};
  YlShEntityPtr shape = YlShEntity::cast(all[data[0] % 7]->create());
  shape->grDwgInFields(filerOf(body).get());
  // Whatever was read, the shape still draws, lists its grips and files itself.
  OdGiRecorder rec;
  rec.setPixelsPerUnit(2.0);
  try {
    rec.draw(shape.get());
    OdGePoint3dArray grips;
    shape->getGripPoints(grips);
    shape->grDwgOutFields(filerOf({}).get());
  } catch (const OdError&) {
  }
  return 0;
}

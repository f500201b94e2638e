// The scheme cell data readers: any bytes as the cell data of a bar's scheme drawn into a cell, and as the
// stream whose grips are listed and moved. Nothing may be read past the stream's end, and nothing may
// crash; a stream the drawing rewrote reads back as the computed positions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "SchemeCellExports.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarVertex.h"

namespace {
OdDbDatabase* g_db = nullptr;
OdDbObjectId g_bar;

// An L-shaped bar with an arc, as a table's shape cell shows it.
void MakeBar() {
  YlRcBarVertexArray a;
  const double xy[][3] = {{0, 0, 0}, {1, 0, 1}, {1.3, 0.3, 0}, {1.6, 0, 0}, {1.6, 0.8, 0}};
  for (const auto& p : xy) a.append(new YlRcBarVertex(OdGePoint3d(p[0], p[1], 0.0), OdGeVector3d(), 0.0, p[2] != 0));
  OdSmartPtr<YlRcBarDefinition> bar(
      new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(), nullptr,
                            nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x",
                            -1.0, -1.0),
      kOdRxObjAttach);
  g_bar = g_db->addOdDbObject(bar.get());
}

OdDbMemoryFilerPtr StreamOf(const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  if (size) f->setData(data, size);
  f->seek(0, OdDb::kSeekFromStart);
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBar.orx"), false).detach();
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).detach();
  g_db = OdDbDatabase::create().detach();
  MakeBar();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  const OdGePoint3d origin(5, 5, 0);
  const OdGeVector3d x(90, 0, 0), y(0, 45, 0);
  const uint16_t line = 1, text = 2;
  const double height = 2.5, factor = 0.8;
  const int32_t weight = 13;
  const OdDbObjectId none;
  {
    OdGiRecorder recorder;
    OdDbMemoryFilerPtr f = StreamOf(data, size);
    const int32_t status = drawBarScheme03(recorder.worldDraw(), &g_bar, &origin, &x, &y, &line, &text, &height, f.get(),
                                           0, 0, &factor, &none, 18, 25, &height, &text, &factor, &none, &line, &weight,
                                           &none);
    if (status < 0 || status > 3) __builtin_trap();
    if (status == 1) {
      // Rewritten, the stream is whole: its grips read.
      OdGePoint3dArray grips;
      f->seek(0, OdDb::kSeekFromStart);
      if (getSchemeGripPoints(f.get(), &origin, &x, &y, &grips) != 0) __builtin_trap();
    }
  }
  {
    OdDbMemoryFilerPtr f = StreamOf(data, size);
    OdGePoint3dArray grips;
    const int32_t r = getSchemeGripPoints(f.get(), &origin, &x, &y, &grips);
    if (r != 0 && !grips.isEmpty()) __builtin_trap();
  }
  {
    OdDbMemoryFilerPtr f = StreamOf(data, size);
    OdArray<int32_t> indices;
    for (size_t i = 0; i < size && i < 4; ++i) indices.append(static_cast<int32_t>(data[i] % 8));
    const OdGeVector3d offset(1.5, -2.0, 0.0);
    const std::vector<OdUInt8> before(f->data().begin(), f->data().end());
    const int32_t r = moveSchemeGripPointsAt(f.get(), &x, &y, &indices, &offset);
    if (r != 0 && f->data() != before) __builtin_trap();
  }
  return 0;
}

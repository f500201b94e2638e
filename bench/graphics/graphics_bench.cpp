// Drawings of 10,000 and of 100,000 entities (lines, arcs and polylines in turn) drawn by a drawing
// surface's refresh on the bitmap device at 1600 x 1000 (BM_SurfaceRefresh: the surface's layout, its
// views, the vectoriser and the device's painting) against PNGOUT painting the same drawing into memory
// (BM_Pngout). The time per entity at 100,000 is to stay within 1.3 times that at 10,000.
#include <benchmark/benchmark.h>

#include <map>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvGsGraphicSystem.h"
#include "OvGsLayout.h"
#include "HostScript.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvPicture.h"
#include "../bench_pngout.h"
#include "sds.h"
#include "ui/user.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

void startHost() {
  static bool started = [] {
    ovhost::Options o;
    o.nologo = true;
    ovhost::start(o);
    OvGsGraphicSystem::initialize(getOrvaInterfaces());
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char16_t*>(u"WinBitmap");
    sds_setvar(u"GSPRIMARY", &rb);
    return true;
  }();
  (void)started;
}

// Short entities scattered over 1000 x 600 units by a fixed sequence, each drawing its own document.
OdDbDatabase* drawing(int entities) {
  static std::map<int, OdDbDatabase*> made;
  OdDbDatabase*& db = made[entities];
  if (db) return db;
  startHost();
  if (!ovhost::runCommand(u"NEW")) return nullptr;
  db = CastToOrvaDoc(curDoc())->database();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  uint32_t state = 12345;
  auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
  for (int i = 0; i < entities; ++i) {
    const double x = next() * 1000, y = next() * 600;
    OdDbEntityPtr e;
    if (i % 3 == 0) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(OdGePoint3d(x, y, 0));
      l->setEndPoint(OdGePoint3d(x + next() * 40 - 20, y + next() * 40 - 20, 0));
      e = l;
    } else if (i % 3 == 1) {
      OdDbArcPtr a = OdDbArc::createObject();
      a->setCenter(OdGePoint3d(x, y, 0));
      a->setRadius(2 + next() * 10);
      a->setStartAngle(next() * 3);
      a->setEndAngle(3 + next() * 3);
      e = a;
    } else {
      OdDbPolylinePtr p = OdDbPolyline::createObject();
      for (unsigned k = 0; k < 4; ++k) p->addVertexAt(k, OdGePoint2d(x + next() * 30, y + next() * 30));
      e = p;
    }
    e->setDatabaseDefaults(db);
    ms->appendOdDbEntity(e);
  }
  OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
  OdDbViewportTableRecordPtr active = table->getAt(OdString(u"*Active")).safeOpenObject(OdDb::kForWrite);
  active->setCenterPoint(OdGePoint2d(500, 300));
  active->setWidth(1100);
  active->setHeight(700);
  active->setIconEnabled(false);
  return db;
}

void BM_Pngout(benchmark::State& state) { orvabench::pngoutPicture(state, drawing(int(state.range(0)))); }
BENCHMARK(BM_Pngout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The surface of a window on the drawing, the host's active one, refreshed whole.
void BM_SurfaceRefresh(benchmark::State& state) {
  OdDbDatabase* db = drawing(int(state.range(0)));
  HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                nullptr, nullptr);
  OvGsDrawingSurfacePtr surface = OvGsGraphicSystem::createDrawingSurface(window, db);
  if (surface.isNull() || surface->activeLayout().isNull()) {
    state.SkipWithError("no drawing surface");
    return;
  }
  ovhost::setViewDrawingSurface(surface.get());
  surface->resize(OdGsDCRect(0, kWidth, kHeight, 0));
  surface->onResize();
  for (auto _ : state) surface->refresh(nullptr, false, 0);
  state.SetLabel("peer BM_Pngout");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ovhost::setViewDrawingSurface(nullptr);
  surface->close();
  surface.release();
  DestroyWindow(window);
}
BENCHMARK(BM_SurfaceRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

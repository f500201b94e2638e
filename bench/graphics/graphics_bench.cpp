// Drawings of 10,000 and of 100,000 entities (lines, arcs and polylines in turn) drawn by a drawing
// surface's refresh on the bitmap device at 1600 x 1000 (BM_SurfaceRefresh: the surface's layout, its
// views, the vectoriser and the device's painting) against PNGOUT painting the same drawing into memory
// (BM_Pngout). The time per entity at 100,000 is to stay within 1.3 times that at 10,000. A sheet with
// four viewports onto the 100,000-entity model, refreshed (BM_SheetFourViewports), against four
// model-space views of the same drawing (BM_ModelFourViews, its peer).
#include <benchmark/benchmark.h>

#include <map>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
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

// A window's surface on the drawing, refreshed whole in the loop; the set-up runs once the surface is made.
template <class SetUp>
void refreshSurface(benchmark::State& state, OdDbDatabase* db, const char* peer, SetUp setUp) {
  HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                nullptr, nullptr);
  OvGsDrawingSurfacePtr surface = OvGsGraphicSystem::createDrawingSurface(window, db);
  if (surface.isNull() || surface->activeLayout().isNull()) {
    state.SkipWithError("no drawing surface");
    return;
  }
  ovhost::setViewDrawingSurface(surface.get());
  setUp(surface.get());
  surface->resize(OdGsDCRect(0, kWidth, kHeight, 0));
  surface->onResize();
  for (auto _ : state) surface->refresh(nullptr, false, 0);
  state.SetLabel(peer);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ovhost::setViewDrawingSurface(nullptr);
  surface->close();
  surface.release();
  DestroyWindow(window);
}

// The surface of a window on the drawing, the host's active one, refreshed whole.
void BM_SurfaceRefresh(benchmark::State& state) {
  refreshSurface(state, drawing(int(state.range(0))), "peer BM_Pngout", [](OvGsDrawingSurface*) {});
}
BENCHMARK(BM_SurfaceRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The four quarters of the screen (model space, normalized) or of a 420 x 297 sheet.
const double kQuarters[4][2] = {{0, 0}, {0.5, 0}, {0, 0.5}, {0.5, 0.5}};

// Four model-space viewport records, each on a quarter of the screen showing the whole model.
void BM_ModelFourViews(benchmark::State& state) {
  OdDbDatabase* db = drawing(int(state.range(0)));
  db->setTILEMODE(true);
  refreshSurface(state, db, "peer of BM_SheetFourViewports", [](OvGsDrawingSurface* surface) {
    OvGsLayoutPtr layout = surface->activeLayout();
    layout->layoutDevice()->viewAt(0)->setViewport(OdGePoint2d(0, 0), OdGePoint2d(0.5, 0.5));
    OdDbViewportTablePtr table = surface->database()->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    for (int q = 1; q < 4; ++q) {
      // The benchmark may run this more than once on the one drawing: the records are made once.
      const OdString name = OdString(u"Quarter") + OdString().format(u"%d", q);
      if (table->has(name)) {
        OdDbViewportTableRecordPtr record = table->getAt(name, OdDb::kForRead);
        layout->addViewportView(record.get());
        continue;
      }
      OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
      record->setName(name);
      record->setLowerLeftCorner(OdGePoint2d(kQuarters[q][0], kQuarters[q][1]));
      record->setUpperRightCorner(OdGePoint2d(kQuarters[q][0] + 0.5, kQuarters[q][1] + 0.5));
      record->setCenterPoint(OdGePoint2d(500, 300));
      record->setWidth(1100);
      record->setHeight(700);
      table->add(record.get());
      layout->addViewportView(record.get());
    }
  });
}
BENCHMARK(BM_ModelFourViews)->Arg(100000)->Unit(benchmark::kMillisecond);

// The drawing's sheet with its own viewport and four floating ones, a quarter of the paper each.
void BM_SheetFourViewports(benchmark::State& state) {
  OdDbDatabase* db = drawing(int(state.range(0)));
  static bool placed = false;
  if (!placed) {
    OdDbBlockTableRecordPtr sheet = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int n = 1; n <= 5; ++n) {
      OdDbViewportPtr vp = OdDbViewport::createObject();
      vp->setDatabaseDefaults(db);
      const double w = n == 1 ? 420 : 210, h = n == 1 ? 297 : 148.5;
      const double x = n == 1 ? 0 : kQuarters[n - 2][0] * 420, y = n == 1 ? 0 : kQuarters[n - 2][1] * 297;
      vp->setCenterPoint(OdGePoint3d(x + w / 2, y + h / 2, 0));
      vp->setWidth(w);
      vp->setHeight(h);
      vp->setViewCenter(n == 1 ? OdGePoint2d(210, 148.5) : OdGePoint2d(500, 300));
      vp->setViewHeight(n == 1 ? 297 : 700);
      vp->setNumber(OdInt16(n));
      sheet->appendOdDbEntity(vp);
    }
    placed = true;
  }
  db->setTILEMODE(false);
  refreshSurface(state, db, "peer BM_ModelFourViews", [](OvGsDrawingSurface*) {});
  db->setTILEMODE(true);
}
BENCHMARK(BM_SheetFourViewports)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

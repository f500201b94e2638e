// A drawing of 10,000 and of 100,000 lines at 1600 x 1000 pixels through each of the kit's devices, set
// up by the layout helper and updated whole (the vectoriser and the device's painting), against PNGOUT
// painting the same lines into memory (BM_Pngout: collecting the picture and painting it). The time per
// line at 100,000 is to stay within 1.3 times that at 10,000.
#include <benchmark/benchmark.h>

#include <map>

#include "DbBlockTableRecord.h"
#include "DbGsManager.h"
#include "DbLine.h"
#include "OdaKit.h"
#include "OvPicture.h"
#include "../bench_pngout.h"
#include "RxDynamicLinker.h"
#include "RxVariant.h"
#include "gl/record.h"
#include "ui/gdi.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

// Short lines scattered over 1000 x 600 units by a fixed sequence.
OdDbDatabase* drawing(int lines) {
  static std::map<int, OdDbDatabasePtr> made;
  OdDbDatabasePtr& db = made[lines];
  if (db.isNull()) {
    static bool started = (odInitialize(nullptr), true);
    (void)started;
    db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
    for (int i = 0; i < lines; ++i) {
      const double x = next() * 1000, y = next() * 600;
      OdDbLinePtr l = OdDbLine::createObject();
      l->setDatabaseDefaults(db);
      l->setStartPoint(OdGePoint3d(x, y, 0));
      l->setEndPoint(OdGePoint3d(x + next() * 40 - 20, y + next() * 40 - 20, 0));
      ms->appendOdDbEntity(l);
    }
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    OdDbViewportTableRecordPtr active = table->getAt(OdString(u"*Active")).safeOpenObject(OdDb::kForWrite);
    active->setCenterPoint(OdGePoint2d(500, 300));
    active->setWidth(1100);
    active->setHeight(700);
  }
  return db.get();
}

void BM_Pngout(benchmark::State& state) { orvabench::pngoutPicture(state, drawing(int(state.range(0)))); }
BENCHMARK(BM_Pngout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One device's update of the model space; `window`: the device draws into a window's context.
void deviceUpdate(benchmark::State& state, const char16_t* module, bool window) {
  OdDbDatabase* db = drawing(int(state.range(0)));
  OdGsModulePtr gs = OdGsModule::cast(odrxDynamicLinker()->loadModule(OdString(module), true).get());
  if (gs.isNull()) {
    state.SkipWithError("the device module does not load");
    return;
  }
  OdGsDevicePtr device = gs->createDevice();
  HWND hwnd = window ? CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                       nullptr, nullptr, nullptr)
                     : nullptr;
  HDC dc = hwnd ? GetDC(hwnd) : nullptr;
  OdRxVariantPtr handle = OdRxVariant::create();
  handle->setInt64(OdInt64(reinterpret_cast<intptr_t>(dc)));
  device->properties()->putAt(OdString(u"WindowHDC"), handle.get());
  OdGiContextForDbDatabasePtr context = OdGiContextForDbDatabase::createObject();
  context->setDatabase(db, false);
  context->enableGsModel(false);
  OdGsLayoutHelperPtr helper = OdDbGsManager::setupActiveLayoutViews(device.get(), context.get());
  helper->onSize(OdGsDCRect(0, kWidth, kHeight, 0));
  for (auto _ : state) {
    helper->update();
    // What the context recorded goes, as a window's painting would take it.
    if (dc) benchmark::DoNotOptimize(ui::takeOps(dc).size());
  }
  state.SetLabel("peer BM_Pngout");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  helper.release();
  device.release();
  if (dc) ReleaseDC(hwnd, dc);
  if (hwnd) DestroyWindow(hwnd);
}

void BM_WinBitmap(benchmark::State& state) { deviceUpdate(state, u"WinBitmap_x64.txv", false); }
void BM_WinGDI(benchmark::State& state) { deviceUpdate(state, u"WinGDI_x64.txv", true); }
void BM_WinOpenGL(benchmark::State& state) { deviceUpdate(state, u"WinOpenGL_x64.txv", true); }
BENCHMARK(BM_WinBitmap)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WinGDI)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WinOpenGL)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// Saving a drawing of 100,000 custom entities with their proxy graphics (PROXYGRAPHICS 1) against the same
// save without them (PROXYGRAPHICS 0), the peer. Each entity draws what a bar draws: a polyline of six
// vertices with two bends as arcs, a circle and its mark as a text. The figure is the ratio of
// BM_SaveWithGraphics to BM_SaveWithoutGraphics; the graphics may cost at most as much as the save without
// them (a ratio of 2).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <climits>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "GiProxyGraphics.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"

namespace {

const bool kKeepMemory = ::mallopt(M_MMAP_MAX, 0) && ::mallopt(M_TRIM_THRESHOLD, INT_MAX);

constexpr int kEntities = 100000;

class BenchBar : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(BenchBar);

public:
  double x = 0.0;
  OdResult dwgInFields(OdDbDwgFiler* filer) override {
    OdResult res = OdDbEntity::dwgInFields(filer);
    if (res == eOk) x = filer->rdDouble();
    return res;
  }
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    OdDbEntity::dwgOutFields(filer);
    filer->wrDouble(x);
  }
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    OdGiGeometry& g = wd->geometry();
    OdGePoint3d p[6] = {{x, 0, 0}, {x, 100, 0}, {x + 2, 102, 0}, {x + 30, 102, 0}, {x + 32, 100, 0}, {x + 32, 0, 0}};
    g.polyline(2, p);
    g.circularArc(OdGePoint3d(x + 2, 100, 0), 2, OdGeVector3d::kZAxis, -OdGeVector3d::kXAxis, -M_PI / 2);
    g.polyline(2, p + 2);
    g.circularArc(OdGePoint3d(x + 30, 100, 0), 2, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, -M_PI / 2);
    g.polyline(2, p + 4);
    wd->subEntityTraits().setColor(1);
    g.circle(OdGePoint3d(x + 16, 120, 0), 5, OdGeVector3d::kZAxis);
    g.text(OdGePoint3d(x + 14, 118, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 4, 1, 0, OdString(u"12"));
    return true;
  }
  void subViewportDraw(OdGiViewportDraw*) const override {}
};
ODRX_DXF_DEFINE_MEMBERS(BenchBar, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_BENCH_BAR", u"OrvaBench")

OdDbDatabase* drawing() {
  static OdDbDatabasePtr db = [] {
    BenchBar::rxInit();
    OdDbDatabasePtr d = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kEntities; ++i) {
      OdSmartPtr<BenchBar> b = BenchBar::createObject();
      b->setDatabaseDefaults(d);
      b->x = i * 40.0;
      ms->appendOdDbEntity(b);
    }
    return d;
  }();
  return db.get();
}

void save(benchmark::State& state, OdInt16 proxyGraphics) {
  OdDbDatabase* db = drawing();
  odDbSetProxyGraphics(db, proxyGraphics);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = odDbSaveDrawing(db).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_SaveWithoutGraphics(benchmark::State& state) { save(state, 0); }
BENCHMARK(BM_SaveWithoutGraphics)->Unit(benchmark::kMillisecond);

void BM_SaveWithGraphics(benchmark::State& state) {
  save(state, 1);
  state.SetLabel("peer BM_SaveWithoutGraphics");
}
BENCHMARK(BM_SaveWithGraphics)->Unit(benchmark::kMillisecond);

}  // namespace

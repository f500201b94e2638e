// Drawing an arc dimension over a fan of radial bars into the kit's recorder (each draw rebuilds its
// points, segments, sub-dimensions and texts) for 100 to 10,000 bars with a spacing change every ten
// bars. The cost should grow linearly with the bars (the reported complexity is O(N)).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlShBarArcDimension.h"
#include "placed_row.h"

namespace {

struct Scene {
  OdDbDatabasePtr db;
  std::map<int, YlShBarArcDimensionPtr> dimensions;
};

OdDbObjectId fan(OdDbDatabase* db, int bars) {
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  placements.reserve(bars);
  inCut.reserve(bars);
  // Over 300 degrees: steps of 1 and 1.2 units alternating every ten bars.
  double angle = 0.0;
  const double unit = 300.0 / (1.1 * bars) * M_PI / 180.0;
  for (int i = 0; i < bars; ++i) {
    placements.append(OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis));
    inCut.append(true);
    angle += (i / 10) % 2 ? 1.2 * unit : unit;
  }
  return placedRowCut(db, OdGePoint3d(1, 0, 0), OdGePoint3d(1.2, 0, 0), placements, inCut);
}

Scene& scene() {
  static Scene s = [] {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBar.orx"), false).detach();
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).detach();
    odrxDynamicLinker()->loadModule(OdString(u"PvReoDescription.orx"), false).detach();
    Scene made;
    made.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.db.get());
    for (int bars : {100, 1000, 10000}) {
      const OdDbObjectId cut = fan(made.db.get(), bars);
      YlShBarArcDimensionPtr d(new YlShBarArcDimension(true, OdDbObjectIdArray({cut}), 0, bars - 1), kOdRxObjAttach);
      d->setCutRadius(1300.0);
      made.dimensions[bars] = d;
    }
    return made;
  }();
  return s;
}

void BM_DrawArcDimension(benchmark::State& state) {
  YlShBarArcDimension* d = scene().dimensions.at(static_cast<int>(state.range(0))).get();
  for (auto _ : state) {
    OdGiRecorder recorder;
    recorder.draw(d);
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DrawArcDimension)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace

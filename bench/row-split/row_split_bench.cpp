// Splitting a row cut of 10,000 bars into the parts of its dimensions, a row of parallel bars on a line
// and a fan, against its peer: the 10,000 frames M x T[i] alone, which every split computes. The split
// should stay within 4x of the peer.
#include <benchmark/benchmark.h>

#include <cmath>

#include "CRowDescCreator.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "placed_row.h"

namespace {

constexpr int kBars = 10000;

struct Scene {
  OdDbDatabasePtr db;
  OdDbObjectId line, fan;
};

OdDbObjectId row(OdDbDatabase* db, bool fan) {
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (int i = 0; i < kBars; ++i) {
    // The fan's bars turn about a point off the bars: their lines all meet there.
    placements.append(fan ? OdGeMatrix3d::rotation(i * 300.0 / kBars * M_PI / 180.0, OdGeVector3d::kZAxis,
                                                   OdGePoint3d(-5, 0, 0))
                          : OdGeMatrix3d::translation(OdGeVector3d(0, 100.0 * i, 0)));
    inCut.append(true);
  }
  return placedRowCut(db, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), placements, inCut);
}

Scene& scene() {
  static Scene s = [] {
    odInitialize(nullptr);
    for (const char16_t* module : {u"PvReoBar.orx", u"PvReoCutView.orx", u"PvReoDescription.orx"})
      odrxDynamicLinker()->loadModule(OdString(module), false).detach();
    Scene made;
    made.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.db.get());
    made.line = row(made.db.get(), false);
    made.fan = row(made.db.get(), true);
    return made;
  }();
  return s;
}

void BM_SplitRow(benchmark::State& state) {
  const OdDbObjectId id = state.range(0) ? scene().fan : scene().line;
  CRowDescCreator creator;
  creator.isRowCut = true;
  creator.cuts.append(id);
  for (auto _ : state) {
    benchmark::DoNotOptimize(creator.splitRowIntoParts());
    benchmark::DoNotOptimize(creator.bounds.length());
  }
}
BENCHMARK(BM_SplitRow)->Arg(0)->Arg(1)->ArgName("fan");

// The peer: the cut opened and the frames of its bars computed, nothing else.
void BM_Frames(benchmark::State& state) {
  const OdDbObjectId id = state.range(0) ? scene().fan : scene().line;
  for (auto _ : state) {
    OdDbObjectPtr object = id.openObject();
    const YlRcBarRowCut* cut = YlRcBarRowCut::cast(object).get();
    OdArray<const OdGeMatrix3d*> placements;
    cut->getTransMatrixArray(placements);
    const OdGeMatrix3d m = cut->getCutMatrix();
    double sum = 0;
    for (const OdGeMatrix3d* t : placements) {
      const OdGeMatrix3d frame = m * *t;
      sum += (frame * OdGePoint3d::kOrigin).x;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Frames)->Arg(0)->Arg(1)->ArgName("fan");

}  // namespace

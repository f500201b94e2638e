// A row cut of 1,000 straight bars drawn in a viewport of the kit's recorder (each shown bar through its
// single cut, made, computed and drawn afresh) against 1,000 single bar cuts of bars at the same places
// drawn there (each computed afresh as the viewport asks): the ratio of BM_RowCutDraw to BM_SingleCutsDraw,
// what the row cut's way of asking each bar through a temporary cut costs over cuts of their own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "bench_host.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "cut_probe.h"
#include "win/text.h"

namespace {

// Builds one database on first use, holding a row, the row's cut and one single cut per bar, and
// then times drawing the two forms into a recorder. The single bars take their places from the
// matrices the row itself reports, so both benchmarks show the same layout. They share the scene,
// and whichever runs first builds it ahead of its timing loop. Cuts are opened before the loop and
// held until the function ends, so opening and closing them stays out of the figures.
constexpr int kBars = 1000;

// The using-declarations make the two setters public under this type, so that the scene can call
// them on its row cut.
struct RowProbe : YlRcBarRowCut {
  using YlRcBarRowCut::setCutPointArray;
  using YlRcBarRowCut::setDraw;
};

// The ids belong to db, so the scene must hold it for as long as they are used. singles is in bar
// order, one id for each placement.
struct Scene {
  OdDbDatabasePtr db;
  OdDbObjectId row, rowCut;
  std::vector<OdDbObjectId> singles;
};

// kOdRxObjAttach hands the reference created by new to the smart pointer without adding another.
YlRcBarDefinitionPtr straight() {
  YlRcBarVertexArray points;
  points.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
  points.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0));
  return YlRcBarDefinitionPtr(
      new YlRcBarDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                            nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0,
                            u"21;x", -1.0, -1.0),
      kOdRxObjAttach);
}

// The initializer runs once, on the first call. The modules are loaded first, because the objects
// made below need their classes.
Scene& scene() {
  static Scene s = [] {
    Scene made;
    orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    odrxDynamicLinker()->loadModule(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str(), false);
    made.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.db.get());
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId formworkCut = space->appendOdDbEntity(YlRcFormworkCut::createObject().get());
    const OdDbObjectId definition = made.db->addOdDbObject(straight().get());
    // Bars 1000 long, 100 apart across the row's path.
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = definition;
    row->formworkCutId = formworkCut;
    row->angleInsert = -1.0;
    OdGePoint3dArray path;
    path.append(OdGePoint3d(0, 0, 0));
    // The path is 100.0 * 1000 = 100,000 long; 1,000 bars 100 apart span 999 gaps, or 99,900, so
    // they fit on it.
    path.append(OdGePoint3d(0, 100.0 * kBars, 0));
    OdGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(0.0);
    row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    row->appendDist(kBars, 100.0);
    made.row = space->appendOdDbEntity(row.get());
    // Sized once and not resized afterwards: matrices keeps raw pointers to these elements, which
    // a reallocation would leave dangling.
    std::vector<OdGeMatrix3d> placements(kBars);
    OdArray<void*> matrices;
    for (int i = 0; i < kBars; ++i) {
      row->getMatrix(i, placements[i]);
      matrices.append(&placements[i]);
    }
    // Closes the row, which is still open for write, before anything reaches it through its id.
    row.release();
    // Two parallel planes 500 apart along Z, given to the row cut and to each single cut, so that
    // both forms are cut alike.
    const OdGePlane cutPlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
    const OdGePlane depth(OdGePoint3d(0, 0, -500), OdGeVector3d::kZAxis);
    YlRcBarRowCutPtr cut(new YlRcBarRowCut(definition, made.row, formworkCut, matrices, cutPlane, depth,
                                           OdGeVector3d::kZAxis, OdDbObjectId()),
                         kOdRxObjAttach);
    cut->setDrawingParams(1, 0, 0, 0);
    made.rowCut = space->appendOdDbEntity(cut.get());
    static_cast<RowProbe*>(cut.get())->setCutPointArray(-1, nullptr);
    static_cast<RowProbe*>(cut.get())->setDraw();
    cut.release();
    for (int i = 0; i < kBars; ++i) {
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      // Splits the row's matrix into an origin and axes, the form the reference's constructor
      // takes; the single cut below gets the same matrix whole.
      placements[i].getCoordSystem(origin, x, y, z);
      const OdDbObjectId bar = space->appendOdDbEntity(
          new YlRcBarReference(origin, x, y, z, formworkCut, definition, YlRcCoverArray(), 1.0));
      YlRcBarCutPtr single(new YlRcBarCut(definition, bar, formworkCut, &placements[i], cutPlane, depth,
                                          OdGeVector3d::kZAxis, OdDbObjectId()),
                           kOdRxObjAttach);
      single->setDrawingParams(1, 0, 0, 0);
      made.singles.push_back(space->appendOdDbEntity(single.get()));
    }
    return made;
  }();
  return s;
}

void BM_RowCutDraw(benchmark::State& state) {
  Scene& s = scene();
  OdDbEntityPtr cut = s.rowCut.safeOpenObject(OdDb::kForWrite);
  OdGiRecorder recorder;
  size_t records = 0;
  for (auto _ : state) {
    recorder.draw(cut.get());
    // Read before clear, which empties the recorder so that each pass counts its own records only.
    records = recorder.records().size();
    recorder.clear();
  }
  if (records < static_cast<size_t>(kBars)) state.SkipWithError("the row cut drew fewer than its bars");
  // Counts bars rather than draw calls: one pass is 1,000 items here and in the peer, so the item
  // rates compare directly.
  state.SetItemsProcessed(state.iterations() * kBars);
  state.SetLabel("peer BM_SingleCutsDraw");
}
BENCHMARK(BM_RowCutDraw)->Unit(benchmark::kMillisecond);

void BM_SingleCutsDraw(benchmark::State& state) {
  Scene& s = scene();
  std::vector<OdDbEntityPtr> cuts;
  for (const OdDbObjectId& id : s.singles) cuts.push_back(id.safeOpenObject(OdDb::kForWrite));
  OdGiRecorder recorder;
  size_t records = 0;
  for (auto _ : state) {
    // Records of all the cuts gather in one recorder before it is cleared, so the count covers the
    // whole pass.
    for (const OdDbEntityPtr& cut : cuts) recorder.draw(cut.get());
    records = recorder.records().size();
    recorder.clear();
  }
  if (records < static_cast<size_t>(kBars)) state.SkipWithError("the single cuts drew fewer than their bars");
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_SingleCutsDraw)->Unit(benchmark::kMillisecond);

}  // namespace

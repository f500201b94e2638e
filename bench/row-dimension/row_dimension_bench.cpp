// Moving every row of a drawing of row dimensions with descriptions (each row's cut moved, which tells its
// dimension through notifyChange, the dimension refitting and its descriptions following) and drawing the
// dimensions and descriptions again into the kit's recorder, against drawing the same dimensions and
// descriptions exploded into plain entities. Rows of 40 bars, one dimension and one description each.
// The figures: BM_MoveAndRegenerate at most 5 times BM_DrawExploded at 2,000 dimensions, and at 8,000 at
// most 4.5 times its own time at 2,000.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlShBarRowDimension.h"
#include "../bench_host.h"
#include "win/text.h"

namespace {

constexpr int kBars = 40;
constexpr double kSpacing = 100.0, kRowPitch = 2000.0;

// The members a description command fills in when it places a dimension.
struct PlacedDimension : YlShBarRowDimension {
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimAllBars;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::realDirVec;
};

struct Scene {
  std::vector<OdDbObjectId> cuts, drawn;   // the row cuts; the dimensions and descriptions
  std::vector<OdRxObjectPtr> exploded;    // the same, exploded
};

OdDbDatabase* database() {
  static OdDbDatabase* db = [] {
    OdDbDatabase* started = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    for (const char* module : {"/PvReoCutView.orx", "/PvReoDescription.orx"}) {
      odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + module).c_str()), false);
      dlopen((std::string(ORVA_BIN_DIR) + module).c_str(), RTLD_NOW | RTLD_NODELETE);
    }
    return started;
  }();
  return db;
}

// `rows` rows, each in its own drawing band, with its cut, dimension and description.
Scene& scene(int rows) {
  static std::map<int, Scene> scenes;
  auto found = scenes.find(rows);
  if (found != scenes.end()) return found->second;
  Scene& made = scenes[rows];
  OdDbDatabase* db = database();
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
  vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0.2, 0), OdGeVector3d(), 0.0));
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                 OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01,
                                                 u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0,
                                                 -1.0),
                           kOdRxObjAttach);
  const OdDbObjectId definition = db->addOdDbObject(bar.get());
  // Each band lies beyond the bands of the scenes made before.
  static double band = 0.0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < rows; ++i, band += kRowPitch) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = definition;
    row->angleInsert = -1.0;
    OdGePoint3dArray path;
    path.append(OdGePoint3d(0, band, 0));
    path.append(OdGePoint3d(kSpacing * (kBars - 1), band, 0));
    OdGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(0.0);
    row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    row->appendDist(kBars - 1, kSpacing);
    const OdDbObjectId reference = space->appendOdDbEntity(row.get());
    row.release();
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(reference);
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (int k = 0; k < kBars; ++k) {
      placements.append(OdGeMatrix3d::translation(OdGeVector3d(kSpacing * k, band, 0)));
      inCut.append(true);
    }
    cut->setTransMatrixArray(placements, inCut);
    made.cuts.push_back(space->appendOdDbEntity(cut.get()));
    cut.release();

    OdSmartPtr<PlacedDimension> d(new PlacedDimension(), kOdRxObjAttach);
    d->isARow = true;
    d->isRegular = true;
    d->barIds = OdDbObjectIdArray({made.cuts.back()});
    d->firstDescribedBar = 0;
    d->lastDescribedBar = kBars - 1;
    d->realDirVec = OdGeVector3d::kXAxis;
    d->reorganize(true);
    d->descType = 3;
    d->dimTextStyle = 0;
    d->dimAllBars = false;
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = 500.0;
    d->reorganize(false);
    made.drawn.push_back(space->appendOdDbEntity(d.get()));
    OdDbObjectId description;
    const OdDbObjectId none;
    d->autoPlaceOneDesc(0, kBars - 1, u"", u"", false, false, description, none, none, none, none, 0, OdGeVector3d(),
                        -1.0, OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin);
    d->notifyObjects();
    if (!description.isNull()) made.drawn.push_back(description);
  }
  space.release();
  for (const OdDbObjectId& id : made.drawn) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdRxObjectPtrArray pieces;
    if (entity.isNull() || entity->explode(pieces) != eOk) continue;
    for (const OdRxObjectPtr& piece : pieces) made.exploded.push_back(piece);
  }
  return made;
}

void BM_MoveAndRegenerate(benchmark::State& state) {
  Scene& s = scene(static_cast<int>(state.range(0)));
  OdDbDatabase* db = database();
  double step = 10.0;
  size_t records = 0;
  for (auto _ : state) {
    const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(0, step, 0));
    step = -step;
    for (const OdDbObjectId& id : s.cuts) {
      OdDbEntityPtr cut = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      if (!cut.isNull()) cut->transformBy(move);
    }
    OdGiRecorder recorder;
    recorder.setDatabase(db);
    for (const OdDbObjectId& id : s.drawn) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (!entity.isNull()) recorder.draw(entity.get());
    }
    records = recorder.records().size();
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveAndRegenerate)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_DrawExploded(benchmark::State& state) {
  Scene& s = scene(static_cast<int>(state.range(0)));
  OdDbDatabase* db = database();
  size_t records = 0;
  for (auto _ : state) {
    OdGiRecorder recorder;
    recorder.setDatabase(db);
    for (const OdRxObjectPtr& piece : s.exploded)
      if (OdDbEntity* entity = OdDbEntity::cast(piece).get()) recorder.draw(entity);
    records = recorder.records().size();
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["pieces"] = static_cast<double>(s.exploded.size());
  state.SetLabel("peer BM_MoveAndRegenerate");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawExploded)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

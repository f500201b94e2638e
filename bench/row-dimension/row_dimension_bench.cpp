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
#include "../bench_rows.h"
#include "win/text.h"

namespace {

constexpr int kBars = 40;
constexpr double kSpacing = 100.0, kRowPitch = 2000.0;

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
    OdDbObjectId reference, description;
    made.cuts.push_back(
        orvabench::appendRowWithCut(db, space, definition, band, kBars, kSpacing, OdDbObjectId(), reference));
    made.drawn.push_back(orvabench::appendRowDimension(db, space, made.cuts.back(), 0, kBars - 1, 500.0, description));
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

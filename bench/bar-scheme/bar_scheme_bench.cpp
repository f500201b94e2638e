// Building the schemes of 10,000 placings of one bent bar of ten vertices with a hook at each end (the
// fill, rounded bends, hooks, texts and marks) against reading the definition's own vertices as often.
// The figure is the ratio of BM_CreateSchemes to BM_DefinitionVertices.
// Drawing 10,000 built schemes of 100 marks, each standing for one placed bar and counting its mark over
// the mark's formwork element (100 bars), as they are (BM_DrawSchemes) and each told to rebuild first
// (BM_DrawInvalidatedSchemes), against drawing their 10,000 bars (BM_DrawSchemeReferences).
// The same bar's scheme drawn into 10,000 table cells by the cell export, each cell with the data it keeps
// (BM_DrawSchemeCells), against drawing its outline as one kit polyline per cell (BM_DrawOutlinePolylines).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "SchemeCellExports.h"
#include "SchemeRecords.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarSummary.h"
#include "bench_host.h"

namespace {

// Times building, drawing and exporting bar schemes, each next to a simpler job of the same item
// count. Everything runs in the one database that Host() starts on first use, and BentBar()
// supplies a new copy of the same bar wherever one is needed. The build benchmark keeps its
// schemes outside the database and hands them the definition directly. The three drawing
// benchmarks share the scene of drawScene(), where marks, cuts, bars, elements and schemes are
// linked once; the cell export works from a merged mark of its own.
constexpr int kSchemes = 10000;

// The static local makes the start happen once, however many benchmarks ask for the database. The
// module loaded here is detached from its smart pointer so that it is not released again.
OdDbDatabase* Host() {
  static OdDbDatabase* db = [] {
    OdDbDatabase* started = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).detach();
    return started;
  }();
  return db;
}

// Calls Host() first so that the bar modules are loaded before a definition is constructed. The
// result belongs to no database yet: callers either lend it to schemes through setTempDef or pass
// it to mergeDef.
YlRcBarDefinitionPtr BentBar() {
  Host();
  YlRcBarVertexArray points;
  // A zigzag with y alternating between 0 and 0.4: vertex 3 lies at (0.9, 0.4), and each of the
  // nine segments is 0.5 long (0.3 by 0.4).
  for (int i = 0; i < 10; ++i)
    points.append(new YlRcBarVertex(OdGePoint3d(0.3 * i, (i % 2) * 0.4, 0), OdGeVector3d(), 0.0, false, false, 0.08));
  YlRcBarAnchor hook(OdGeVector3d(0, 1, 0), 1, 4.0, 0.0, 0.1, 5.0);
  YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), &hook, &hook, 0.0, 0.0, 0.02, u"B500B", 0.005, 0.005,
                                                 0.005, u"1", 0, -1, true, -1, 0, u"Z", -1.0, -1.0),
                           kOdRxObjAttach);
  return bar;
}

void BM_CreateSchemes(benchmark::State& state) {
  YlRcBarDefinitionPtr bar = BentBar();
  SchemeSettings settings;
  settings.MinDiam = 0.01;
  settings.DescArc = true;
  const SchemeLineSettings lines;
  const SchemePlacement placing;
  std::vector<YlRcBarSummaryPtr> schemes;
  for (int i = 0; i < kSchemes; ++i) {
    schemes.emplace_back(new YlRcBarSummary(&settings, &lines, &placing,
                                            OdGeMatrix3d::translation(OdGeVector3d(0, 1000.0 * i, 0)), OdDbObjectId(),
                                            OdDbObjectId(), OdDbObjectId(), OdDbObjectId()),
                         kOdRxObjAttach);
    // The schemes were made with null object ids, so the definition reaches them through this
    // pointer instead.
    schemes.back()->setTempDef(bar.get());
  }
  // The same scheme objects are built again on every pass, so all passes but the first run on
  // schemes that were built before.
  for (auto _ : state)
    for (YlRcBarSummaryPtr& scheme : schemes) benchmark::DoNotOptimize(scheme->createScheme());
  state.SetItemsProcessed(state.iterations() * kSchemes);
  state.SetLabel("peer BM_DefinitionVertices");
  // Takes the borrowed pointer out of the schemes while the definition is still alive.
  for (YlRcBarSummaryPtr& scheme : schemes) scheme->setTempDef(nullptr);
}
BENCHMARK(BM_CreateSchemes)->Unit(benchmark::kMillisecond);

void BM_DefinitionVertices(benchmark::State& state) {
  YlRcBarDefinitionPtr bar = BentBar();
  for (auto _ : state)
    for (int i = 0; i < kSchemes; ++i) {
      // Declared inside the loop so that every query fills an empty array.
      YlRcBarVertexArray vertices;
      benchmark::DoNotOptimize(bar->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr));
    }
  state.SetItemsProcessed(state.iterations() * kSchemes);
}
BENCHMARK(BM_DefinitionVertices)->Unit(benchmark::kMillisecond);

// Has to divide kSchemes evenly, as kSchemes / kMarks bars are made per mark. With 300 marks the
// division would give 33 and the scene 9,900 bars, while the item counts still said 10,000.
constexpr int kMarks = 100;

// The two lists run in step: the scheme at an index stands for the reference at the same index,
// because both are filled in the order in which the bars are placed.
struct DrawScene {
  std::vector<YlRcBarSummaryPtr> schemes;
  std::vector<YlRcBarReferencePtr> references;
};

// Builds from the bottom up, since each step needs the ids of the one before: the merged
// definition, then the bars that name it, the cut that lists them, the element that takes the cut,
// and last the schemes that refer to bar, definition and element.
DrawScene& drawScene() {
  static DrawScene scene = [] {
    OdDbDatabase* db = Host();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    DrawScene made;
    const SchemeSettings settings;
    const SchemeLineSettings lines;
    for (int m = 0; m < kMarks; ++m) {
      YlRcBarDefinitionPtr bar = BentBar();
      // BentBar() numbers every bar 1, so each is renumbered from 1 to 100 before it is merged.
      bar->setNrItemSimple(win::intToText(m + 1).c_str());
      OdDbObjectId definition;
      // mergeDef hands back the mark's id in its second argument; from here on the bars and
      // schemes use that id, not the local object.
      YlRcBarItems(db).mergeDef(bar.get(), definition);
      YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
      space->appendOdDbEntity(cut.get());
      std::vector<OdDbObjectId> placed;
      for (int i = 0; i < kSchemes / kMarks; ++i) {
        // Bars of a mark are 4000 apart in x and marks 2000 apart in y: i = 3 of m = 2 stands at
        // (12000, 4000).
        YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(4000.0 * i, 2000.0 * m, 0), OdGeVector3d::kXAxis,
                                                   OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdDbObjectId(),
                                                   definition, YlRcCoverArray(), 1.0),
                              kOdRxObjAttach);
        placed.push_back(space->appendOdDbEntity(r.get()));
        cut->appendBarReference(placed.back());
        made.references.push_back(r);
      }
      YlRcFormworkPtr element = YlRcFormwork::createObject();
      const OdDbObjectId elementId = space->appendOdDbEntity(element.get());
      element->appendFormworkCut(cut.get(), false);
      for (const OdDbObjectId& id : placed) {
        // The one bar's id fills both lists, so each of the mark's 100 schemes has a bar to
        // itself.
        const SchemePlacement placing(0, definition, OdDbObjectId(), {id}, {id});
        YlRcBarSummaryPtr scheme(new YlRcBarSummary(&settings, &lines, &placing, OdGeMatrix3d::kIdentity,
                                                    OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), OdDbObjectId()),
                                 kOdRxObjAttach);
        // Joins model space first, so the scheme has an object id by the time it is tied to the
        // element and the definition.
        space->appendOdDbEntity(scheme.get());
        scheme->setFormSet({elementId});
        scheme->appendToDefinition(true);
        made.schemes.push_back(scheme);
      }
    }
    // Built once by a first drawing.
    OdGiRecorder recorder;
    for (YlRcBarSummaryPtr& scheme : made.schemes) recorder.draw(scheme.get());
    return made;
  }();
  return scene;
}

void BM_DrawSchemes(benchmark::State& state) {
  DrawScene& s = drawScene();
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (const YlRcBarSummaryPtr& scheme : s.schemes) recorder.draw(scheme.get());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
  state.SetLabel("peer BM_DrawSchemeReferences");
}
BENCHMARK(BM_DrawSchemes)->Unit(benchmark::kMillisecond);

void BM_DrawInvalidatedSchemes(benchmark::State& state) {
  DrawScene& s = drawScene();
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (const YlRcBarSummaryPtr& scheme : s.schemes) {
      // Set on every pass and right before the draw, so each timed draw starts from a flagged
      // scheme. The schemes are shared with BM_DrawSchemes, and none is left flagged without a
      // draw after it.
      scheme->setInvalidFlag(YlRcBarSummary::kInvalidGeometry | YlRcBarSummary::kInvalidTexts);
      recorder.draw(scheme.get());
    }
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
  state.SetLabel("peer BM_DrawSchemeReferences");
}
BENCHMARK(BM_DrawInvalidatedSchemes)->Unit(benchmark::kMillisecond);

void BM_DrawSchemeReferences(benchmark::State& state) {
  DrawScene& s = drawScene();
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (const YlRcBarReferencePtr& r : s.references) recorder.draw(r.get());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
}
BENCHMARK(BM_DrawSchemeReferences)->Unit(benchmark::kMillisecond);

void BM_DrawSchemeCells(benchmark::State& state) {
  // The library may call this function several times while it looks for an iteration count; the
  // static keeps the bar from being merged again on each call.
  static const OdDbObjectId bar = [] {
    YlRcBarDefinitionPtr definition = BentBar();
    OdDbObjectId merged;
    YlRcBarItems(Host()).mergeDef(definition.get(), merged);
    return merged;
  }();
  std::vector<OdDbMemoryFilerPtr> cells;
  for (int i = 0; i < kSchemes; ++i) cells.push_back(OdDbMemoryFiler::createObject());
  // Cells are 90 wide and 30 high, and the origins below step by 40, so neighbours leave a gap of
  // 10: cell 2 covers y from 80 to 110.
  const OdGeVector3d x(90, 0, 0), y(0, 30, 0);
  // The export takes these values by address, hence named locals instead of literals.
  const uint16_t line = 1, text = 2;
  const double height = 2.5, factor = 0.8;
  const int32_t weight = 13;
  const OdDbObjectId none;
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (int i = 0; i < kSchemes; ++i) {
      const OdGePoint3d origin(0, 40.0 * i, 0);
      // The filers outlive the passes, so each is wound back to its start before the export gets
      // it again.
      cells[i]->seek(0, OdDb::kSeekFromStart);
      benchmark::DoNotOptimize(drawBarScheme03(recorder.worldDraw(), &bar, &origin, &x, &y, &line, &text, &height,
                                               cells[i].get(), 0, 0, &factor, &none, 18, 25, &height, &text, &factor,
                                               &none, &line, &weight, &none));
    }
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
  state.SetLabel("peer BM_DrawOutlinePolylines");
}
BENCHMARK(BM_DrawSchemeCells)->Unit(benchmark::kMillisecond);

void BM_DrawOutlinePolylines(benchmark::State& state) {
  // Only starts the host, which has to run before a kit object can be created; the database is not
  // used.
  Host();
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  // The outline of BentBar() scaled by 30, without bends or hooks: vertex 3 goes from (0.9, 0.4)
  // to (27, 12).
  for (unsigned i = 0; i < 10; ++i) outline->addVertexAt(i, OdGePoint2d(9.0 * i, (i % 2) * 12.0));
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (int i = 0; i < kSchemes; ++i) recorder.worldDraw()->geometry().draw(outline.get());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kSchemes);
}
BENCHMARK(BM_DrawOutlinePolylines)->Unit(benchmark::kMillisecond);

}  // namespace

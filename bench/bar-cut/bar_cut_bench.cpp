// 10,000 bar cuts computing themselves (setCutPointArray) from a bar of 50 vertices with arcs between its
// straight legs and a hook at each end, placed in a formwork cut and crossing the view's slab, against
// transforming the same 50 vertices by the bar matrix 10,000 times. The figure is the ratio of
// BM_CutPointArray to BM_TransformVertices: what the cut's opening of its bar, hooks, fillets, splits and
// projection cost over the bare placement of the bar's points.
//
// The same 10,000 cuts drawn in a viewport of the kit's recorder (each computed afresh, prepared and drawn
// as the viewport asks) against drawing the projected polylines they show directly into it: the ratio of
// BM_ViewportDraw to BM_DrawPolylines.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_end.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "cut_probe.h"
#include "win/text.h"

namespace {

constexpr int kCuts = 10000;
constexpr int kVertices = 50;

struct Scene {
  OdDbDatabasePtr db;
  OdDbObjectId formworkCut, definition, reference;
  std::vector<CutProbePtr> cuts;
  std::vector<OdGeMatrix3d> matrices;
};

// A bar zigzagging along X down through the slab: straight legs, every third vertex the start of an arc.
YlRcBarDefinitionPtr zigzag() {
  YlRcBarVertexArray points;
  for (int i = 0; i < kVertices; ++i) {
    const bool arc = i % 3 == 0 && i + 2 < kVertices;
    const double x = 0.1 * i, y = (i % 2) * 0.05, z = -0.0001 * i;
    points.append(new YlRcBarVertex(OdGePoint3d(x, y, z), OdGeVector3d(), 0.0, arc));
  }
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.08, 8.0);
  return YlRcBarDefinitionPtr(
      new YlRcBarDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                            &hook, &hook, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0,
                            u"21;x", -1.0, -1.0),
      kOdRxObjAttach);
}

Scene& scene() {
  static Scene s = [] {
    Scene made;
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx"),
                 win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx")};
    ovhost::start(o);
    orvabench::atEndOfRun([] { ovhost::stop(); });
    // The program links the plug-ins, which let go of their neighbours only when the process ends.
    for (const char* module : {"/PvReoBase.orx", "/PvReoFormwork.orx", "/PvReoBar.orx"})
      dlopen((std::string(ORVA_BIN_DIR) + module).c_str(), RTLD_NOW | RTLD_NODELETE);
    odrxDynamicLinker()->loadModule(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str(), false);
    made.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.db.get());
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    made.formworkCut = space->appendOdDbEntity(YlRcFormworkCut::createObject().get());
    YlRcBarDefinitionPtr definition = zigzag();
    made.definition = made.db->addOdDbObject(definition.get());
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = made.definition;
    bar->formworkCutId = made.formworkCut;
    made.reference = space->appendOdDbEntity(bar.get());
    const OdGePlane cutPlane(OdGePoint3d(0, 0, -1), OdGeVector3d::kZAxis);
    const OdGePlane depth(OdGePoint3d(0, 0, -4), OdGeVector3d::kZAxis);
    for (int i = 0; i < kCuts; ++i) {
      const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(0, 0.001 * i, 0));
      made.matrices.push_back(m);
      made.cuts.push_back(CutProbePtr(new CutProbe(made.definition, made.reference, made.formworkCut, &m, cutPlane,
                                                   depth, OdGeVector3d::kZAxis, OdDbObjectId()),
                                      kOdRxObjAttach));
    }
    return made;
  }();
  return s;
}

void BM_CutPointArray(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    for (const CutProbePtr& cut : s.cuts) benchmark::DoNotOptimize(cut->setCutPointArray(-1, nullptr));
  }
  if (s.cuts.front()->getVertices()->length() <= kVertices) state.SkipWithError("the cut computed no hooks");
  state.SetItemsProcessed(state.iterations() * kCuts);
}
BENCHMARK(BM_CutPointArray)->Unit(benchmark::kMillisecond);

void BM_TransformVertices(benchmark::State& state) {
  Scene& s = scene();
  YlRcBarDefinitionPtr definition = s.definition.safeOpenObject();
  const YlRcBarVertexArray* vertices = nullptr;
  definition->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    for (const OdGeMatrix3d& m : s.matrices)
      for (int i = 0; i < vertices->length(); ++i) {
        OdGePoint3d p = vertices->getAt(i)->axisPoint;
        benchmark::DoNotOptimize(p.transformBy(m));
      }
  }
  state.SetItemsProcessed(state.iterations() * kCuts);
}
BENCHMARK(BM_TransformVertices)->Unit(benchmark::kMillisecond);

// The polyline each cut shows, as its last drawing left its vertices in the view.
std::vector<OdDbPolylinePtr>& projected() {
  static std::vector<OdDbPolylinePtr> lines = [] {
    std::vector<OdDbPolylinePtr> made;
    OdGiRecorder recorder;
    for (const CutProbePtr& cut : scene().cuts) {
      recorder.draw(cut.get());
      OdDbPolylinePtr line = OdDbPolyline::createObject();
      const YlRcBarVertexArray* vertices = cut->getVertices();
      for (int i = 0; i < vertices->length(); ++i)
        if (vertices->getAt(i)->freeSegment)
          line->addVertexAt(line->numVerts(), OdGePoint2d(vertices->getAt(i)->axisPoint.x, vertices->getAt(i)->axisPoint.y),
                            vertices->getAt(i)->fillet);
      made.push_back(line);
      recorder.clear();
    }
    return made;
  }();
  return lines;
}

void BM_ViewportDraw(benchmark::State& state) {
  Scene& s = scene();
  OdGiRecorder recorder;
  size_t records = 0;
  for (auto _ : state) {
    for (const CutProbePtr& cut : s.cuts) recorder.draw(cut.get());
    records = recorder.records().size();
    recorder.clear();
  }
  if (records < static_cast<size_t>(kCuts)) state.SkipWithError("the cuts drew nothing");
  state.SetItemsProcessed(state.iterations() * kCuts);
  state.SetLabel("peer BM_DrawPolylines");
}
BENCHMARK(BM_ViewportDraw)->Unit(benchmark::kMillisecond);

void BM_DrawPolylines(benchmark::State& state) {
  const std::vector<OdDbPolylinePtr>& lines = projected();
  OdGiRecorder recorder;
  for (auto _ : state) {
    for (const OdDbPolylinePtr& line : lines) recorder.viewportDraw()->geometry().draw(line.get());
    recorder.clear();
  }
  state.SetItemsProcessed(state.iterations() * kCuts);
}
BENCHMARK(BM_DrawPolylines)->Unit(benchmark::kMillisecond);

}  // namespace

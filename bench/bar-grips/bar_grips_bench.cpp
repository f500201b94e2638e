// The grip points of 10,000 selected placed bars of 20-vertex definitions (each opens its definition,
// reads its vertices in drawing units and lays out corners, middles and centre) against the kit's grip
// points of 10,000 lightweight polylines with the same vertices. The figure is the ratio of
// BM_BarReferenceGrips to BM_PolylineGrips; the bars should cost at most 5 times the polylines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "DbDatabase.h"
#include "DbPolyline.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"

namespace {

// Each definition is shared by 100 references, so the timed loop opens the same 100 definitions
// over and over.
constexpr int kDefinitions = 100;
constexpr int kReferences = 10000;
constexpr int kVertices = 20;

// The references and polylines are held by these pointers alone and are not added to db. The
// references name definitions inside db, which is declared first and so destroyed last.
struct Scene {
  OdDbDatabasePtr db;
  std::vector<YlRcBarReferencePtr> references;
  std::vector<OdDbPolylinePtr> polylines;
};

Scene& scene() {
  static Scene s = [] {
    odInitialize(nullptr);
    // The module is loaded and both classes are registered before any bar object is made. detach
    // gives up the smart pointer without releasing it, so the module stays loaded.
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    YlRcBarDefinition::rxInit();
    YlRcBarReference::rxInit();
    Scene made;
    made.db = OdDbDatabase::create();
    std::vector<OdDbObjectId> ids;
    std::vector<std::vector<OdGePoint2d>> shapes;
    for (int i = 0; i < kDefinitions; ++i) {
      // A zigzag of 20 vertices, 0.2 m steps, its height varying with the mark.
      std::vector<OdGePoint2d> shape;
      YlRcBarVertexArray v;
      for (int k = 0; k < kVertices; ++k) {
        // Even vertices lie on the base line and odd ones are raised: in definition 50, vertex 1
        // is at (0.2, 0.8). The same point goes into shape, from which the polylines are built.
        const OdGePoint2d p(0.2 * k, (k % 2) * (0.3 + 0.01 * i));
        shape.push_back(p);
        v.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, 0), OdGeVector3d(), 0.0, false, false, 0.0));
      }
      YlRcBarDefinitionPtr d(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                   OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01,
                                                   0.01, 0.01, u"1", 0, -2, true, -1, 0, u"99", 4.0, 7.0),
                             kOdRxObjAttach);
      // Solved here, once per definition, so that this work stays out of the timed loops.
      d->solveBar(true, false);
      ids.push_back(made.db->addOdDbObject(d.get()));
      shapes.push_back(shape);
    }
    for (int i = 0; i < kReferences; ++i) {
      // A grid of 100 columns by 100 rows: reference 250 stands at (250000, 2000). The column
      // number equals the definition index, so each column repeats one shape.
      const OdGePoint3d at(5000.0 * (i % 100), 1000.0 * (i / 100), 0);
      YlRcBarReferencePtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                                 OdDbObjectId(), ids[static_cast<size_t>(i % kDefinitions)],
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
      r->viewVectorStored = OdGeVector3d::kZAxis;
      made.references.push_back(r);
      OdDbPolylinePtr p = OdDbPolyline::createObject();
      const std::vector<OdGePoint2d>& shape = shapes[static_cast<size_t>(i % kDefinitions)];
      // Definitions are in metres and the polylines in drawing units, hence the factor 1000:
      // vertex 1 of definition 50 lands 200 across and 800 up from the insertion point. Since k
      // equals the current vertex count, each call appends.
      for (unsigned k = 0; k < shape.size(); ++k)
        p->addVertexAt(k, OdGePoint2d(at.x + 1000.0 * shape[k].x, at.y + 1000.0 * shape[k].y));
      made.polylines.push_back(p);
    }
    return made;
  }();
  return s;
}

void BM_BarReferenceGrips(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    size_t total = 0;
    for (const YlRcBarReferencePtr& r : s.references) {
      // A new array for each bar, so total adds up that bar's points alone. BM_PolylineGrips does
      // the same, and the array's allocation weighs on both sides of the ratio.
      OdGePoint3dArray grips;
      r->subGetGripPoints(grips);
      total += grips.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
  state.SetLabel("peer BM_PolylineGrips");
}
BENCHMARK(BM_BarReferenceGrips)->Unit(benchmark::kMillisecond);

void BM_PolylineGrips(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    size_t total = 0;
    for (const OdDbPolylinePtr& p : s.polylines) {
      OdGePoint3dArray grips;
      p->subGetGripPoints(grips);
      total += grips.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
}
BENCHMARK(BM_PolylineGrips)->Unit(benchmark::kMillisecond);

}  // namespace

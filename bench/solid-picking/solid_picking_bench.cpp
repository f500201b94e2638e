// A face pick on the prism of 1,000 faces: the kit's sub-entity paths at a point (marker 0, the faces
// the view line crosses, nearest to the viewer first, as SOLIDEDIT asks them) against the kernel's
// intersection of that line with the shape's faces, sorted the same way, called directly. Picks from the
// side (two side faces under the line) and from above (the top and the bottom).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Lin.hxx>

#include "bench_prism.h"

namespace {

struct Pick {
  OdGePoint3d point;
  OdGeVector3d towardsViewer;
};
const Pick kPicks[] = {{OdGePoint3d(0, 0.3, 5), OdGeVector3d::kXAxis}, {OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis}};

void BM_KitFacePick(benchmark::State& state) {
  OdDb3dSolidPtr prism = kitPrism();
  if (prism.isNull()) {
    state.SkipWithError("no prism");
    return;
  }
  const Pick& pick = kPicks[state.range(0)];
  OdGeMatrix3d eyeToWorld;
  eyeToWorld.setToPlaneToWorld(pick.towardsViewer);
  int found = 0;
  for (auto _ : state) {
    int n = 0;
    OdDbFullSubentPath* paths = nullptr;
    prism->getSubentPathsAtGsMarker(OdDb::kFaceSubentType, 0, pick.point, eyeToWorld, n, paths);
    found = n;
    delete[] paths;
  }
  state.counters["faces"] = found;
  state.SetLabel("peer BM_KernelLineFaces");
}
BENCHMARK(BM_KitFacePick)->ArgName("fromAbove")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KernelLineFaces(benchmark::State& state) {
  const TopoDS_Shape prism = kernelPrism();
  const Pick& pick = kPicks[state.range(0)];
  const OdGeVector3d& v = pick.towardsViewer;
  int found = 0;
  for (auto _ : state) {
    IntCurvesFace_ShapeIntersector x;
    x.Load(prism, 1e-7);
    x.Perform(gp_Lin(gp_Pnt(pick.point.x, pick.point.y, pick.point.z), gp_Dir(v.x, v.y, v.z)), -RealLast(), RealLast());
    std::vector<std::pair<double, TopoDS_Face>> hits;
    for (int i = 1; i <= x.NbPnt(); ++i) hits.emplace_back(x.WParameter(i), x.Face(i));
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    found = static_cast<int>(hits.size());
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["faces"] = found;
}
BENCHMARK(BM_KernelLineFaces)->ArgName("fromAbove")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

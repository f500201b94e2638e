// Booleans through the modeler's interface against the same Open CASCADE operations called directly on
// shapes: the union of 100 boxes one after the other, and 100 cylinders subtracted from a plate one
// after the other. Both sides merge faces of one surface after each step, as the kernel does; what the
// pairs of figures show is the cost of the kernel's graph, its blocks and the modeler's wrapper.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <gp_Ax2.hxx>

#include "MdModeler.h"

namespace {
const int kCount = 100;

gp_Pnt boxCorner(int i) { return gp_Pnt(0.7 * i, 0.3 * (i % 3), 0.2 * (i % 5)); }
gp_Pnt holeCentre(int i) { return gp_Pnt(1 + 2 * (i % 10), 1 + 2 * (i / 10), -1); }

TopoDS_Shape unified(const TopoDS_Shape& s) {
  ShapeUpgrade_UnifySameDomain u(s, Standard_True, Standard_True, Standard_False);
  u.Build();
  return u.Shape();
}

void BM_ModelerUnite(benchmark::State& state) {
  IModeler* m = createModeler();
  for (auto _ : state) {
    ENTITY* acc = nullptr;
    gp_Pnt c = boxCorner(0);
    m->createBox(SPAposition(c.X(), c.Y(), c.Z()), OdGePoint3d(c.X() + 1, c.Y() + 1, c.Z() + 1), nullptr, 256, acc);
    for (int i = 1; i < kCount; ++i) {
      ENTITY* b = nullptr;
      c = boxCorner(i);
      m->createBox(SPAposition(c.X(), c.Y(), c.Z()), OdGePoint3d(c.X() + 1, c.Y() + 1, c.Z() + 1), nullptr, 256, b);
      BODY* out = nullptr;
      if (m->unite(static_cast<BODY*>(b), static_cast<BODY*>(acc), out) != 1) {
        state.SkipWithError("unite failed");
        return;
      }
      acc = out;
    }
    m->deleteEntity(acc);
  }
  delete m;
}
BENCHMARK(BM_ModelerUnite)->Unit(benchmark::kMillisecond);

void BM_KernelUnite(benchmark::State& state) {
  for (auto _ : state) {
    gp_Pnt c = boxCorner(0);
    TopoDS_Shape acc = BRepPrimAPI_MakeBox(c, gp_Pnt(c.X() + 1, c.Y() + 1, c.Z() + 1)).Shape();
    for (int i = 1; i < kCount; ++i) {
      c = boxCorner(i);
      TopoDS_Shape b = BRepPrimAPI_MakeBox(c, gp_Pnt(c.X() + 1, c.Y() + 1, c.Z() + 1)).Shape();
      acc = unified(BRepAlgoAPI_Fuse(acc, b).Shape());
    }
    benchmark::DoNotOptimize(acc);
  }
}
BENCHMARK(BM_KernelUnite)->Unit(benchmark::kMillisecond);

void BM_ModelerSubtract(benchmark::State& state) {
  IModeler* m = createModeler();
  for (auto _ : state) {
    ENTITY* plate = nullptr;
    m->createBox(SPAposition(0, 0, 0), OdGePoint3d(20, 20, 1), nullptr, 256, plate);
    for (int i = 0; i < kCount; ++i) {
      gp_Pnt c = holeCentre(i);
      ENTITY* cyl = nullptr;
      m->createCylinder(OdGePoint3d(c.X(), c.Y(), c.Z()), 0.4, OdGePoint3d(c.X(), c.Y(), 2), nullptr, 256, cyl);
      BODY* out = nullptr;
      if (m->subtract(static_cast<BODY*>(cyl), static_cast<BODY*>(plate), out) != 1) {
        state.SkipWithError("subtract failed");
        return;
      }
      plate = out;
    }
    m->deleteEntity(plate);
  }
  delete m;
}
BENCHMARK(BM_ModelerSubtract)->Unit(benchmark::kMillisecond);

void BM_KernelSubtract(benchmark::State& state) {
  for (auto _ : state) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(20, 20, 1)).Shape();
    for (int i = 0; i < kCount; ++i) {
      TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder(gp_Ax2(holeCentre(i), gp_Dir(0, 0, 1)), 0.4, 3).Shape();
      plate = unified(BRepAlgoAPI_Cut(plate, cyl).Shape());
    }
    benchmark::DoNotOptimize(plate);
  }
}
BENCHMARK(BM_KernelSubtract)->Unit(benchmark::kMillisecond);
}  // namespace

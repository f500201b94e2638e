// The kit's 3D solids against the same operations written directly on Open CASCADE: sectioning a prism
// of 1,000 faces by 100 planes, and the union of 100 overlapping boxes one after the other. The kit
// runs the same kernel calls (the plane section joined into loops and made faces; the Boolean with faces
// of one surface merged); what the pairs of figures show is the cost of the wrapping: the entities, their
// smart pointers, statuses instead of exceptions, the kit's check for holes among the loops. Last, SAVE
// and open of a drawing holding the prism, against the kernel's own text of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <BRep_Builder.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbPolyline.h"
#include "DbRegion.h"
#include "bench_prism.h"

namespace {
const int kPlanes = 100;
const int kBoxes = 100;
// Planes across the prism's height, tilted a little about X.
OdGePlane planeAt(int k) {
  return OdGePlane(OdGePoint3d(0, 0, 0.5 + 9.0 * k / kPlanes), OdGeVector3d(0, 0.05 * std::sin(k), 1));
}

TopoDS_Shape unified(const TopoDS_Shape& s) {
  ShapeUpgrade_UnifySameDomain u(s, Standard_True, Standard_True, Standard_False);
  u.Build();
  return u.Shape();
}

void BM_KitSection(benchmark::State& state) {
  OdDb3dSolidPtr prism = kitPrism();
  if (prism.isNull()) {
    state.SkipWithError("no prism");
    return;
  }
  for (auto _ : state) {
    double area = 0;
    for (int k = 0; k < kPlanes; ++k) {
      OdDbRegionPtr r;
      prism->getSection(planeAt(k), r);
      double a = 0;
      if (!r.isNull()) r->getArea(a);
      area += a;
    }
    benchmark::DoNotOptimize(area);
  }
}
BENCHMARK(BM_KitSection)->Unit(benchmark::kMillisecond);

void BM_KernelSection(benchmark::State& state) {
  const TopoDS_Shape prism = kernelPrism();
  for (auto _ : state) {
    double area = 0;
    for (int k = 0; k < kPlanes; ++k) {
      OdGePlane pl = planeAt(k);
      OdGeVector3d n = pl.normal();
      OdGePoint3d o = pl.pointOnPlane();
      gp_Pln plane(gp_Pnt(o.x, o.y, o.z), gp_Dir(n.x, n.y, n.z));
      BRepAlgoAPI_Section sec(prism, plane, Standard_False);
      sec.Approximation(Standard_False);
      sec.ComputePCurveOn1(Standard_False);
      sec.ComputePCurveOn2(Standard_False);
      sec.Build();
      Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape, wires;
      for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) edges->Append(ex.Current());
      ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, Precision::Confusion(), Standard_True, wires);
      // One loop each time: no holes to classify.
      for (int w = 1; w <= wires->Length(); ++w) {
        BRepBuilderAPI_MakeFace mf(plane, TopoDS::Wire(wires->Value(w)), Standard_True);
        GProp_GProps props;
        BRepGProp::SurfaceProperties(mf.Face(), props);
        area += props.Mass();
      }
    }
    benchmark::DoNotOptimize(area);
  }
}
BENCHMARK(BM_KernelSection)->Unit(benchmark::kMillisecond);

OdGeVector3d boxOffset(int i) { return OdGeVector3d(0.5 * i, 0.3 * (i % 3), 0.2 * (i % 2)); }

void BM_KitUnion(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<OdDb3dSolidPtr> boxes;
    for (int i = 0; i < kBoxes; ++i) {
      OdDb3dSolidPtr b = OdDb3dSolid::createObject();
      b->createBox(1, 1, 1);
      b->transformBy(OdGeMatrix3d::translation(boxOffset(i)));
      boxes.push_back(b);
    }
    state.ResumeTiming();
    for (int i = 1; i < kBoxes; ++i) boxes[0]->booleanOper(OdDb::kBoolUnite, boxes[i]);
    double v = 0;
    boxes[0]->getVolume(v);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_KitUnion)->Unit(benchmark::kMillisecond);

void BM_KernelUnion(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<TopoDS_Shape> boxes;
    for (int i = 0; i < kBoxes; ++i) {
      OdGeVector3d d = boxOffset(i);
      gp_Trsf t;
      t.SetTranslation(gp_Vec(d.x, d.y, d.z));
      boxes.push_back(
          BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(gp_Pnt(-0.5, -0.5, -0.5), 1, 1, 1).Shape(), t, Standard_True).Shape());
    }
    state.ResumeTiming();
    TopoDS_Shape all = boxes[0];
    for (int i = 1; i < kBoxes; ++i) all = unified(BRepAlgoAPI_Fuse(all, boxes[i]).Shape());
    GProp_GProps props;
    BRepGProp::VolumeProperties(all, props);
    benchmark::DoNotOptimize(props.Mass());
  }
}
BENCHMARK(BM_KernelUnion)->Unit(benchmark::kMillisecond);

// SAVE and open of a drawing holding the prism, in both stored forms: the drawing file (form 0) and DXF
// (form 1); the solid goes as SAT text either way. Peer: the kernel writing and reading its own text of
// the same shape (BM_KernelWriteReadPrism).
OdDbDatabasePtr prismDrawing() {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDb3dSolidPtr prism = kitPrism();
  if (prism.isNull()) return OdDbDatabasePtr();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(prism);
  return db;
}

void BM_KitSavePrism(benchmark::State& state) {
  OdDbDatabasePtr db = prismDrawing();
  if (db.isNull()) {
    state.SkipWithError("no prism");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) bytes = state.range(0) ? odDbSaveDxf(db).size() : odDbSaveDrawing(db).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel("peer BM_KernelWriteReadPrism/read:0");
}
BENCHMARK(BM_KitSavePrism)->ArgName("dxf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KitOpenPrism(benchmark::State& state) {
  OdDbDatabasePtr db = prismDrawing();
  if (db.isNull()) {
    state.SkipWithError("no prism");
    return;
  }
  const bool dxf = state.range(0) != 0;
  const std::vector<OdUInt8> image = dxf ? std::vector<OdUInt8>() : odDbSaveDrawing(db);
  const std::string text = dxf ? odDbSaveDxf(db) : std::string();
  for (auto _ : state) {
    OdDbDatabasePtr back = dxf ? odDbLoadDxf(text.data(), text.size()) : odDbLoadDrawing(image.data(), image.size());
    // The solid is made from its stored text when asked for its shape: ask, so that the open is whole.
    OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
    double volume = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDb3dSolidPtr solid = OdDb3dSolid::cast(it->entity());
      if (!solid.isNull()) solid->getVolume(volume);
    }
    if (volume <= 0) {
      state.SkipWithError("the prism did not come back");
      return;
    }
    benchmark::DoNotOptimize(volume);
  }
  state.SetLabel("peer BM_KernelWriteReadPrism/read:1");
}
BENCHMARK(BM_KitOpenPrism)->ArgName("dxf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KernelWriteReadPrism(benchmark::State& state) {
  const TopoDS_Shape prism = kernelPrism();
  std::ostringstream text;
  BRepTools::Write(prism, text);
  const std::string stored = text.str();
  for (auto _ : state) {
    if (state.range(0)) {
      std::istringstream is(stored);
      TopoDS_Shape back;
      BRep_Builder b;
      BRepTools::Read(back, is, b);
      GProp_GProps props;
      BRepGProp::VolumeProperties(back, props);
      benchmark::DoNotOptimize(props.Mass());
    } else {
      std::ostringstream os;
      BRepTools::Write(prism, os);
      benchmark::DoNotOptimize(os.str().size());
    }
  }
}
BENCHMARK(BM_KernelWriteReadPrism)->ArgName("read")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

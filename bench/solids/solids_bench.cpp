// The kit's 3D solids against the same operations written directly on Open CASCADE: sectioning a prism
// of 1,000 faces by 100 planes, and the union of 100 overlapping boxes one after the other. The kit
// runs the same kernel calls (the plane section joined into loops and made faces; the Boolean with faces
// of one surface merged); what the pairs of figures show is the cost of the wrapping: the entities, their
// smart pointers, statuses instead of exceptions, the kit's check for holes among the loops.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

#include "Db3dSolid.h"
#include "DbPolyline.h"
#include "DbRegion.h"

namespace {
const int kSides = 998;  // with top and bottom: 1,000 faces
const int kPlanes = 100;
const int kBoxes = 100;
const double kPi = 3.14159265358979323846;

OdGePoint3d cornerAt(int i) { return OdGePoint3d(10 * std::cos(2 * kPi * i / kSides), 10 * std::sin(2 * kPi * i / kSides), 0); }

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
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  for (int i = 0; i < kSides; ++i) {
    OdGePoint3d p = cornerAt(i);
    outline->addVertexAt(i, OdGePoint2d(p.x, p.y));
  }
  outline->setClosed(true);
  OdRxObjectPtrArray curves, regions;
  curves.append(outline);
  OdDbRegion::createFromCurves(curves, regions);
  OdDb3dSolidPtr prism = OdDb3dSolid::createObject();
  if (regions.size() != 1 || prism->extrude(OdDbRegionPtr(regions[0]), 10) != eOk) {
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
  BRepBuilderAPI_MakePolygon poly;
  for (int i = 0; i < kSides; ++i) {
    OdGePoint3d p = cornerAt(i);
    poly.Add(gp_Pnt(p.x, p.y, p.z));
  }
  poly.Close();
  TopoDS_Shape prism =
      BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape();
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
}  // namespace

// The prism of 1,000 faces (998 sides of a circle of radius 10, 10 high, from z = 0) that the solid
// benchmarks measure: as a kit solid and made directly on the modeling kernel.
#pragma once

#include <cmath>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>

#include "Db3dSolid.h"
#include "DbPolyline.h"
#include "DbRegion.h"

namespace {
const int kSides = 998;  // with top and bottom: 1,000 faces
const double kPi = 3.14159265358979323846;

OdGePoint3d cornerAt(int i) { return OdGePoint3d(10 * std::cos(2 * kPi * i / kSides), 10 * std::sin(2 * kPi * i / kSides), 0); }

// The prism as a kit solid (null when it cannot be made).
OdDb3dSolidPtr kitPrism() {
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
  if (regions.size() != 1 || prism->extrude(OdDbRegionPtr(regions[0]), 10) != eOk) return OdDb3dSolidPtr();
  return prism;
}

// The same prism made directly on the kernel.
TopoDS_Shape kernelPrism() {
  BRepBuilderAPI_MakePolygon poly;
  for (int i = 0; i < kSides; ++i) {
    OdGePoint3d p = cornerAt(i);
    poly.Add(gp_Pnt(p.x, p.y, p.z));
  }
  poly.Close();
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape();
}
}  // namespace

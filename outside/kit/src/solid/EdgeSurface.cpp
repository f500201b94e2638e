// Edge surfaces: the Coons patch of four curves that meet end to end, an open sheet of one face.
#include <array>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include "BrepInternal.h"
#include "DbBody.h"
#include "DbCurve.h"

namespace {
// The curve's wire as one B-spline from its start to its end; null when the wire gives none.
Handle(Geom_BSplineCurve) oneSpline(const TopoDS_Wire& wire) {
  GeomConvert_CompCurveToBSplineCurve joined;
  for (BRepTools_WireExplorer it(wire); it.More(); it.Next()) {
    const TopoDS_Edge& e = it.Current();
    double a = 0.0, b = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
    if (c.IsNull()) return Handle(Geom_BSplineCurve)();
    Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, a, b));
    if (e.Orientation() == TopAbs_REVERSED) piece->Reverse();
    if (!joined.Add(piece, 1e-7)) return Handle(Geom_BSplineCurve)();
  }
  return joined.BSplineCurve();
}
}  // namespace

OdResult OdDbBody::createEdgeSurface(const OdDbCurve* first, const OdDbCurve* second, const OdDbCurve* third,
                                     const OdDbCurve* last) {
  assertWriteEnabled();
  const std::array<const OdDbCurve*, 4> curves{first, second, third, last};
  for (const OdDbCurve* c : curves)
    if (!c || c->isClosed()) return eInvalidInput;
  TopoDS_Shape sheet;
  OdResult r = kitsolid::guarded([&] {
    std::array<Handle(Geom_BSplineCurve), 4> sides;
    for (size_t i = 0; i < 4; ++i) {
      TopoDS_Wire wire;
      if (OdResult made = kitsolid::curveWire(curves[i], wire); made != eOk) return made;
      sides[i] = oneSpline(wire);
      if (sides[i].IsNull()) return eInvalidInput;
      // The Coons patch wants four poles a side.
      if (sides[i]->Degree() < 3) sides[i]->IncreaseDegree(3);
    }
    // A chain from the first curve on (run either way): each next one turned to start where the last
    // one ended, the last one ending where the first began.
    const double tol = 1e-6 * std::max(1.0, sides[0]->StartPoint().Distance(sides[0]->EndPoint()));
    auto chained = [&] {
      for (size_t i = 1; i < 4; ++i) {
        const gp_Pnt end = sides[i - 1]->EndPoint();
        if (sides[i]->StartPoint().Distance(end) > tol) sides[i]->Reverse();
        if (sides[i]->StartPoint().Distance(end) > tol) return false;
      }
      return sides[3]->EndPoint().Distance(sides[0]->StartPoint()) <= tol;
    };
    if (!chained()) {
      sides[0]->Reverse();
      if (!chained()) return eInvalidInput;
    }
    GeomFill_BSplineCurves fill(sides[0], sides[1], sides[2], sides[3], GeomFill_CoonsStyle);
    if (fill.Surface().IsNull()) return eGeneralModelingFailure;
    BRepBuilderAPI_MakeFace face(fill.Surface(), 1e-7);
    if (!face.IsDone()) return eGeneralModelingFailure;
    sheet = face.Face();
    // Curves that run over one another (the same line four times) close a loop round nothing.
    return kitsolid::area(sheet) > tol * tol ? eOk : eInvalidInput;
  });
  if (r == eOk) m_brep->shape = sheet;
  return r;
}

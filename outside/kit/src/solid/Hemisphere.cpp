// Half-sphere sheets: the open bodies of dishes and domes.
#include <cmath>

#include <BRepPrimAPI_MakeSphere.hxx>
#include <TopoDS_Face.hxx>

#include "BrepInternal.h"
#include "DbBody.h"

OdResult OdDbBody::createHemisphere(double radius, bool above) {
  assertWriteEnabled();
  if (!std::isfinite(radius) || radius <= 0.0) return eInvalidInput;
  TopoDS_Shape sheet;
  OdResult r = kitsolid::guarded([&] {
    // The lateral face alone: the sphere's surface between the latitudes, without the cap on the cut.
    BRepPrimAPI_MakeSphere make(radius, above ? 0.0 : -M_PI / 2, above ? M_PI / 2 : 0.0);
    sheet = make.Face();
    return sheet.IsNull() ? eGeneralModelingFailure : eOk;
  });
  if (r == eOk) m_brep->shape = sheet;
  return r;
}

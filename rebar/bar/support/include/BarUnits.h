// Bar geometry is kept in storage units and drawn in drawing units; the unit factor of the current
// settings (drawing units per storage unit, 1000 without a settings record) converts between them.
// toDrawing true multiplies by the factor, false divides. Also the roundings the definitions need.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

// The factor of one call: the unit factor, or its reciprocal for toDrawing false.
PVREOBAR_API double UnitScaleFactor(bool toDrawing);

PVREOBAR_API void ScalePointsByUnits(OdGePoint3dArray& points, bool toDrawing);
PVREOBAR_API void ScalePointByUnits(OdGePoint3d& point, bool toDrawing);
PVREOBAR_API void ScaleVectorByUnits(OdGeVector3d& vector, bool toDrawing);
PVREOBAR_API void ScaleValuesByUnits(double& first, double& second, bool toDrawing);

// Every vertex transformed by the scaling about the origin; its fillet and its cover (both lengths)
// multiplied by the same factor. Works on any array with length() and getAt(i) giving vertex pointers.
template <class VertexArray>
void ScaleBarVertices(VertexArray& vertices, bool toDrawing) {
  const double factor = UnitScaleFactor(toDrawing);
  const OdGeMatrix3d scaling = OdGeMatrix3d::scaling(factor, OdGePoint3d::kOrigin);
  for (unsigned int i = 0; i < static_cast<unsigned int>(vertices.length()); ++i) {
    auto* vertex = vertices.getAt(i);
    vertex->transformBy(scaling);
    vertex->fillet *= factor;
    vertex->cover *= factor;
  }
}

// The nearest integer, halves away from zero, sign kept.
PVREOBAR_API double RoundToInteger(double value);
// The value when it is whole at nine decimals, else the next integer up.
PVREOBAR_API double RoundUpNineDigits(double value);
PVREOBAR_API double SumOfValues(const OdArray<double>& values);
// (minimum cover length of the drawing's design standard + RoundingLineSeg) in drawing units.
PVREOBAR_API double MinCoverLength();
// The distance within which a placed bar's covers are bound to the formwork's edges: the minimum cover
// length of the drawing's standard, as MinCoverLength gives it.
PVREOBAR_API double GetBindingDistance();
// The default distance between bars of the diameter (storage units): the least spacing the bar settings
// allow, the larger of DistBarLenMin and DistBarDiaMin diameters, in drawing units.
PVREOBAR_API double DefaultBarDistance(double diameter);
class UnitsAndInputs;
// The drawing scale of the current settings ("Scale"); 50 without settings.
PVREOBAR_API double GetDrawingScale(UnitsAndInputs& units);

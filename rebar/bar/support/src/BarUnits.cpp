/*
 * Converts lengths, points and vectors between settings units and drawing units, and derives cover
 * and bar spacing from the concrete settings. The conversions share one factor, fetched through a
 * single units object that lives as long as the module. Cover and spacing are worked out in
 * settings units first and multiplied by the factor last.
 */
#include "BarUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CallFunctions.h"
#include "TZDataBar.h"
#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"

namespace {

// Bound to the base plug-in once for the module: a binding looks its exports up anew, and the factor is
// asked for every bar a row places. The module cache holds the base plug-in while this one is loaded, so
// the bound functions stay valid.
UnitsAndInputs& barUnits() {
  static UnitsAndInputs units;
  return units;
}

}  // namespace

double UnitScaleFactor(bool toDrawing) {
  const double factor = barUnits().getUnitFactor();
  // With a factor of 0.001, 25 becomes 0.025 towards the drawing, and 0.025 becomes 25 on the way
  // back.
  return toDrawing ? factor : 1.0 / factor;
}

void ScalePointsByUnits(OdGePoint3dArray& points, bool toDrawing) {
  const OdGeMatrix3d scaling = OdGeMatrix3d::scaling(UnitScaleFactor(toDrawing), OdGePoint3d::kOrigin);
  for (OdGePoint3d& p : points) p.transformBy(scaling);
}

void ScalePointByUnits(OdGePoint3d& point, bool toDrawing) {
  point.transformBy(OdGeMatrix3d::scaling(UnitScaleFactor(toDrawing), OdGePoint3d::kOrigin));
}

void ScaleVectorByUnits(OdGeVector3d& vector, bool toDrawing) { vector *= UnitScaleFactor(toDrawing); }

void ScaleValuesByUnits(double& first, double& second, bool toDrawing) {
  const double factor = UnitScaleFactor(toDrawing);
  first *= factor;
  second *= factor;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double RoundToInteger(double value) { return std::round(value); }

double RoundUpNineDigits(double value) {
  // Infinity and NaN print without a decimal point and have no digits to test.
  if (!std::isfinite(value)) return value;
  char text[512];
  std::snprintf(text, sizeof text, "%.9f", value);
  const char* dot = std::strchr(text, '.');
  // A value whose first nine decimals print as zeros is taken as whole; anything else is rounded
  // up. 2.0000000004 prints as 2.000000000 and gives 2, while 2.000000001 gives 3.
  if (dot && std::strspn(dot + 1, "0") == 9) return std::strtod(text, nullptr);
  return std::ceil(value);
}

double SumOfValues(const OdArray<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

double MinCoverLength() {
  TZDataBar bar;
  TZDataConcrete concrete;
  CallGetConcreteSettings(concrete);
  bar.copyFrom(concrete.dataBar);
  double cover = 0.0;
  switch (concrete.Standard) {
    case TZDataConcrete::kCSN: cover = bar.CoverLenMinCSN; break;
    case TZDataConcrete::kEUR: cover = bar.CoverLenMinEUR; break;
    case TZDataConcrete::kDIN: cover = bar.CoverLenMinDIN; break;
    case TZDataConcrete::kBS: cover = bar.CoverLenMinBS; break;
    default: break;
  }
  // The rounding length is added even for an unlisted standard, where the cover part is 0.
  return (cover + bar.RoundingLineSeg) * barUnits().getUnitFactor();
}

double GetBindingDistance() { return MinCoverLength(); }

double DefaultBarDistance(double diameter) {
  TZDataConcrete concrete;
  CallGetConcreteSettings(concrete);
  const TZDataBar& bar = concrete.dataBar;
  // The diameter must be in settings units, since scaling follows the comparison. A minimum of 20
  // and a factor of 1 give 28 for a diameter of 28, but 20 for one of 12.
  const double least = std::max(bar.DistBarLenMin, bar.DistBarDiaMin * diameter);
  return least * UnitScaleFactor(true);
}

double GetDrawingScale(UnitsAndInputs& units) {
  const TZDataStore* store = units.getSettingPtr();
  // 50 stands in when no settings are available.
  return store ? store->common.Scale : 50.0;
}

/*
 * Measures bar rows: the direction and angle at which a row sits on a path, the spacings of points
 * along a curve, and the smallest concrete cover for a bar diameter. The path functions return 0
 * on success and 5 for a null curve, and otherwise pass on the status of the call that failed. The
 * cover function reads the concrete settings afresh on each call and converts its result with the
 * unit factor.
 */
#include "BarRowMeasures.h"

#include <algorithm>
#include <cmath>

#include "CallFunctions.h"
#include "Ge/GePlane.h"
#include "TZDataBar.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "YlRcBarRowReference.h"

int GetRowInsertDirection(OdDbPolylinePtr path, const OdGePoint3d& point, double* value, OdGeVector3d& tangent) {
  // The row object is a temporary, created just to use its getInsAngle. value is read but not
  // written back; null counts as 0.
  OdSmartPtr<YlRcBarRowReference> row = YlRcBarRowReference::createObject();
  return row->getInsAngle(path, point, value ? *value : 0.0, tangent, false);
}

int GetRowAngleOnPlane(OdDbPolylinePtr path, const OdGeVector3d& normal, double fromAngle, double toAngle,
                       bool& inRange) {
  if (path.isNull()) return 5;
  OdGePoint3d first;
  path->getPointAt(0, first);
  OdGeVector3d tangent;
  double value = 0.0;
  const int status = GetRowInsertDirection(path, first, &value, tangent);
  if (status != 0) return status;
  const double a = tangent.angleOnPlane(OdGePlane(OdGePoint3d::kOrigin, normal));
  // The interval is open at fromAngle and closed at toAngle. inRange is only ever cleared here, so
  // the caller must set it to true beforehand.
  if (fromAngle < a && a <= toAngle) inRange = false;
  return 0;
}

// Appends the spacing from each point to the one before it and advances total by the same amount.
// With total 0 and points at 10, 30 and 60 along the curve it appends 10, 20, 30 and leaves total
// at 60. If the points run against the curve and allowReverse is set, the caller's array itself is
// reversed and stays so.
int GetDistancesAlongCurve(OdDbCurvePtr curve, OdGePoint3dArray& points, OdGeDoubleArray& distances, double& total,
                           bool allowReverse) {
  if (curve.isNull()) return 5;
  const double startTotal = total;
  const unsigned startCount = distances.size();
  // A closed curve can put the points backwards again after a reversal: one reversal per call.
  bool reversed = false;
  for (unsigned i = 0; i < points.size(); ++i) {
    OdGePoint3d onCurve;
    // A point that cannot be projected is tried as it stands; the parameter lookup below then
    // decides whether it is usable.
    if (curve->getClosestPointTo(points[i], onCurve, false) != eOk) onCurve = points[i];
    double param = 0.0, distance = 0.0;
    OdResult status = curve->getParamAtPoint(onCurve, param);
    if (status != eOk) return status;
    if (curve->getDistAtParam(param, distance) != eOk) {
      status = curve->getDistAtPoint(onCurve, distance);
      if (status != eOk) return status;
    }
    const double diff = distance - total;
    // Direction shows first at the second point. Points at 60, 30, 10 give 60 and then -30, which
    // triggers the restart.
    if (diff < 0.0 && i == 1 && allowReverse && !reversed) {
      reversed = true;
      std::reverse(points.begin(), points.end());
      distances.resize(startCount);  // this call's spacings only: the caller's earlier ones stay
      total = startTotal;
      // The loop's ++i wraps this to 0, so the pass begins again with the first point.
      i = static_cast<unsigned>(-1);
      continue;
    }
    // A first point lying before the starting total is skipped without moving total; later
    // negative spacings are kept.
    if (diff >= 0.0 || i != 0) {
      distances.append(diff);
      total += diff;
    }
  }
  return 0;
}

double MinimumCoverForDiameter(const double* diameter) {
  TZDataConcrete concrete;
  CallGetConcreteSettings(concrete);
  TZDataBar bar;
  bar.copyFrom(concrete.dataBar);
  double length = 0.0, factor = 1.0;
  switch (concrete.Standard) {
    case TZDataConcrete::kCSN: length = bar.CoverLenMinCSN, factor = bar.CoverDiaMinCSN; break;
    case TZDataConcrete::kEUR: length = bar.CoverLenMinEUR, factor = bar.CoverDiaMinEUR; break;
    case TZDataConcrete::kDIN: length = bar.CoverLenMinDIN, factor = bar.CoverDiaMinDIN; break;
    case TZDataConcrete::kBS: length = bar.CoverLenMinBS, factor = bar.CoverDiaMinBS; break;
    default: break;
  }
  // The larger of the fixed length and the multiple of the diameter wins: with length 25 and
  // factor 1.5, a diameter of 20 gives 30 and one of 10 gives 25. Both are compared before the
  // unit conversion, so the diameter must be in the units of the settings. An unlisted standard
  // yields the diameter itself.
  const double cover = diameter && *diameter > 0.0 ? std::max(length, factor * *diameter) : length;
  UnitsAndInputs units;
  return cover * units.getUnitFactor();
}

double CeilTolerant(const double* value) {
  // A value less than 1e-10 above an integer counts as that integer, so rounding noise adds no
  // extra step: 3.00000000001 gives 3, while 3.2 gives 4. An exact 3 also stays 3, since the
  // difference is then 1.
  const double c = std::ceil(*value);
  return std::fabs(*value + 1.0 - c) < 1e-10 ? c - 1.0 : c;
}

// Intersections of two curves in the plane.
#pragma once

#include "Ge/GeCurve2d.h"

// Computes, on construction or set(), the points where the two bounded curves meet. Straight
// entities, circular and elliptical arcs are intersected exactly (conic pairs by root finding on
// the first curve's parameter); other curves (NURBS) numerically on a fine sampling refined by
// Newton steps. Points come in increasing parameter of the first curve; points closer than
// tol.equalPoint() count once. Overlapping curves report only the isolated points (a coincident
// pair reports none).
class ORVA_KIT_API OdGeCurveCurveInt2d {
public:
  OdGeCurveCurveInt2d() = default;
  OdGeCurveCurveInt2d(const OdGeCurve2d& curve1, const OdGeCurve2d& curve2, const OdGeTol& tol = OdGeContext::gTol);

  OdGeCurveCurveInt2d& set(const OdGeCurve2d& curve1, const OdGeCurve2d& curve2,
                           const OdGeTol& tol = OdGeContext::gTol);

  int numIntPoints() const { return (int)m_points.size(); }
  // An index out of range throws OdError(eInvalidIndex).
  OdGePoint2d intPoint(int index) const;
  void getIntParams(int index, double& param1, double& param2) const;
  void getIntPoints(OdGePoint2dArray& points) const { points = m_points; }
  OdGeTol tolerance() const { return m_tol; }

private:
  OdGePoint2dArray m_points;
  OdGeDoubleArray m_params1;
  OdGeDoubleArray m_params2;
  OdGeTol m_tol;
};

// A chain of straight segments through points in space.
#pragma once

#include "Ge/GeCurve3d.h"

// Vertex i sits at parameter i; the segment from vertex i to vertex i + 1 is parametrised linearly
// over [i, i + 1]. The vertices are the curve's fit points.
class ORVA_KIT_API OdGePolyline3d : public OdGeCurve3d {
public:
  OdGePolyline3d() = default;  // no vertices
  explicit OdGePolyline3d(const OdGePoint3dArray& points);

  OdGePolyline3d& set(const OdGePoint3dArray& points);
  int numFitPoints() const { return (int)m_points.size(); }
  // An index out of range throws OdError(eInvalidIndex).
  OdGePoint3d fitPointAt(int index) const;
  OdGePolyline3d& setFitPointAt(int index, const OdGePoint3d& point);
  const OdGePoint3dArray& points() const { return m_points; }

  using OdGeCurve3d::evalPoint;
  using OdGeCurve3d::length;
  // Evaluating a polyline without vertices throws OdError(eDegenerateGeometry).
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  void getInterval(OdGeInterval& interval) const override;
  OdGePolyline3d& reverseParam() override;
  OdGeBoundBlock3d boundBlock() const override;

  OdGe::EntityId type() const override { return OdGe::kPolyline3d; }
  OdGePolyline3d* copy() const override { return new OdGePolyline3d(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePolyline3d& transformBy(const OdGeMatrix3d& m) override;

private:
  OdGePoint3dArray m_points;
};

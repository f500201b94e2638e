// A non-uniform rational B-spline curve in space.
#pragma once

#include "Ge/GeCurve3d.h"
#include "Ge/GeKnotVector.h"

// Defined by degree, knots, control points and (when rational) weights, with
// knots = control points + degree + 1; the parameter runs over [knot[degree], knot[n]] for n
// control points. A curve made from fit points interpolates them (see the constructor) and keeps
// them as its fit data. The periodic flag is stored and reported; evaluation always uses the knots
// and control points as given.
class ORVA_KIT_API OdGeNurbCurve3d : public OdGeCurve3d {
public:
  OdGeNurbCurve3d();  // empty: no control points
  // Invalid data (degree < 1, too few control points, knot count not control points + degree + 1,
  // decreasing knots, weight count not the control point count, a weight <= 0) throws
  // OdError(eInvalidInput).
  OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                  bool isPeriodic = false);
  OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                  const OdGeDoubleArray& weights, bool isPeriodic = false);
  // The cubic B-spline through the fit points (of lower degree when fewer than four conditions):
  // chord-length parameters on [0, total chord length] and knots averaged from them. A defined,
  // non-zero start or end tangent fixes the first derivative there to the tangent's unit vector
  // (about the curve's own speed on that parameter range). Fewer than two points or two consecutive
  // equal points throw OdError(eInvalidInput). fitTolerance is only kept with the fit data.
  OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                  bool startTangentDefined = true, bool endTangentDefined = true,
                  const OdGeTol& fitTolerance = OdGeContext::gTol);
  explicit OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints, const OdGeTol& fitTolerance = OdGeContext::gTol);

  OdGeNurbCurve3d& set(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                       const OdGeDoubleArray& weights, bool isPeriodic = false);
  OdGeNurbCurve3d& setFitData(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                              const OdGeVector3d& endTangent, const OdGeTol& fitTolerance = OdGeContext::gTol);

  int degree() const { return m_degree; }
  int order() const { return m_degree + 1; }
  bool isRational() const { return !m_weights.isEmpty(); }
  bool isPeriodic() const { return m_periodic; }
  int numControlPoints() const { return (int)m_controlPoints.size(); }
  OdGePoint3d controlPointAt(int index) const;
  OdGeNurbCurve3d& setControlPointAt(int index, const OdGePoint3d& point);
  // 1 for a non-rational curve.
  double weightAt(int index) const;
  OdGeNurbCurve3d& setWeightAt(int index, double weight);
  int numKnots() const { return m_knots.length(); }
  double knotAt(int index) const;
  const OdGeKnotVector& knots() const { return m_knots; }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                         OdGePoint3dArray& controlPoints, OdGeDoubleArray& weights) const;

  int numFitPoints() const { return (int)m_fitPoints.size(); }
  bool getFitPointAt(int index, OdGePoint3d& point) const;
  bool getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  bool getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTolerance, bool& tangentsExist,
                  OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  bool hasFitData() const { return !m_fitPoints.isEmpty(); }

  using OdGeCurve3d::evalPoint;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  // The knot range [knot[degree], knot[n]], or the interval set by setInterval.
  void getInterval(OdGeInterval& interval) const override;
  // Restricts the curve to a bounded interval (the definition is kept); false for an unbounded one.
  // A new definition drops the restriction.
  bool setInterval(const OdGeInterval& interval) override;
  OdGeNurbCurve3d& reverseParam() override;

  OdGe::EntityId type() const override { return OdGe::kNurbCurve3d; }
  OdGeNurbCurve3d* copy() const override { return new OdGeNurbCurve3d(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Transforms the control points (and the fit data).
  OdGeNurbCurve3d& transformBy(const OdGeMatrix3d& m) override;

private:
  int m_degree = 0;
  bool m_periodic = false;
  OdGeKnotVector m_knots;
  OdGePoint3dArray m_controlPoints;
  OdGeDoubleArray m_weights;
  OdGePoint3dArray m_fitPoints;
  OdGeVector3d m_startTangent;
  OdGeVector3d m_endTangent;
  OdGeTol m_fitTol;
  bool m_trimmed = false;
  double m_trimLower = 0.0;
  double m_trimUpper = 0.0;
};

// A non-uniform rational B-spline curve in the plane.
#pragma once

#include "Ge/GeCurve2d.h"
#include "Ge/GeKnotVector.h"

// Defined by degree, knots, control points and (when rational) weights, with
// knots = control points + degree + 1; the parameter runs over [knot[degree], knot[n]] for n
// control points. A curve made from fit points interpolates them (see the constructor) and keeps
// them as its fit data. The periodic flag is stored and reported; evaluation always uses the knots
// and control points as given.
class ORVA_KIT_API OdGeNurbCurve2d : public OdGeCurve2d {
public:
  OdGeNurbCurve2d();  // empty: no control points
  // Invalid data (degree < 1, too few control points, knot count not control points + degree + 1,
  // decreasing knots, weight count not the control point count, a weight <= 0) throws
  // OdError(eInvalidInput).
  OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
                  bool isPeriodic = false);
  OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
                  const OdGeDoubleArray& weights, bool isPeriodic = false);
  // The cubic B-spline through the fit points (of lower degree when fewer than four conditions):
  // chord-length parameters on [0, total chord length] and knots averaged from them. A defined,
  // non-zero start or end tangent fixes the first derivative there to the tangent's unit vector
  // (about the curve's own speed on that parameter range). Fewer than two points or two consecutive
  // equal points throw OdError(eInvalidInput). fitTolerance is only kept with the fit data.
  OdGeNurbCurve2d(const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent, const OdGeVector2d& endTangent,
                  bool startTangentDefined = true, bool endTangentDefined = true,
                  const OdGeTol& fitTolerance = OdGeContext::gTol);
  explicit OdGeNurbCurve2d(const OdGePoint2dArray& fitPoints, const OdGeTol& fitTolerance = OdGeContext::gTol);

  OdGeNurbCurve2d& set(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
                       const OdGeDoubleArray& weights, bool isPeriodic = false);
  OdGeNurbCurve2d& setFitData(const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent,
                              const OdGeVector2d& endTangent, const OdGeTol& fitTolerance = OdGeContext::gTol);
  // Keeps fit data beside the definition as it stands, nothing recomputed: a file gives a curve by both.
  // Fewer than two fit points, or a point or tangent that is not finite, throw OdError(eInvalidInput).
  OdGeNurbCurve2d& keepFitData(const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent,
                               const OdGeVector2d& endTangent, const OdGeTol& fitTolerance = OdGeContext::gTol);

  int degree() const { return m_degree; }
  int order() const { return m_degree + 1; }
  bool isRational() const { return !m_weights.isEmpty(); }
  bool isPeriodic() const { return m_periodic; }
  int numControlPoints() const { return (int)m_controlPoints.size(); }
  OdGePoint2d controlPointAt(int index) const;
  OdGeNurbCurve2d& setControlPointAt(int index, const OdGePoint2d& point);
  // 1 for a non-rational curve.
  double weightAt(int index) const;
  OdGeNurbCurve2d& setWeightAt(int index, double weight);
  int numKnots() const { return m_knots.length(); }
  double knotAt(int index) const;
  const OdGeKnotVector& knots() const { return m_knots; }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                         OdGePoint2dArray& controlPoints, OdGeDoubleArray& weights) const;

  int numFitPoints() const { return (int)m_fitPoints.size(); }
  bool getFitPointAt(int index, OdGePoint2d& point) const;
  bool getFitTangents(OdGeVector2d& startTangent, OdGeVector2d& endTangent) const;
  bool getFitData(OdGePoint2dArray& fitPoints, OdGeTol& fitTolerance, bool& tangentsExist,
                  OdGeVector2d& startTangent, OdGeVector2d& endTangent) const;
  bool hasFitData() const { return !m_fitPoints.isEmpty(); }

  using OdGeCurve2d::evalPoint;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  // The knot range [knot[degree], knot[n]], or the interval set by setInterval.
  void getInterval(OdGeInterval& interval) const override;
  // Restricts the curve to a bounded interval (the definition is kept); false for an unbounded one.
  // A new definition drops the restriction.
  bool setInterval(const OdGeInterval& interval) override;
  OdGeNurbCurve2d& reverseParam() override;

  OdGe::EntityId type() const override { return OdGe::kNurbCurve2d; }
  OdGeNurbCurve2d* copy() const override { return new OdGeNurbCurve2d(*this); }
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Transforms the control points (and the fit data).
  OdGeNurbCurve2d& transformBy(const OdGeMatrix2d& m) override;

private:
  int m_degree = 0;
  bool m_periodic = false;
  OdGeKnotVector m_knots;
  OdGePoint2dArray m_controlPoints;
  OdGeDoubleArray m_weights;
  OdGePoint2dArray m_fitPoints;
  OdGeVector2d m_startTangent;
  OdGeVector2d m_endTangent;
  OdGeTol m_fitTol;
  bool m_trimmed = false;
  double m_trimLower = 0.0;
  double m_trimUpper = 0.0;
};

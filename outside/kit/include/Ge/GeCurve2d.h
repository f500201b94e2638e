// Base of the parametric curves in the plane.
#pragma once

#include "Ge/GeBoundBlock2d.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GeEntity2d.h"
#include "Ge/GeInterval.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GeVector2dArray.h"

class OdGeLine2d;

// A curve maps its parameter interval onto points. Each kind states its parametrisation in its own
// header. The operations here that a kind does not override work numerically on evalPoint; they
// need a bounded interval and throw OdError(eNotApplicable) on an unbounded one.
class ORVA_KIT_API OdGeCurve2d : public OdGeEntity2d {
public:
  virtual void getInterval(OdGeInterval& interval) const = 0;
  void getInterval(OdGeInterval& interval, OdGePoint2d& start, OdGePoint2d& end) const;
  // Restricts the curve to the interval; false (curve unchanged) for kinds that do not support it.
  virtual bool setInterval(const OdGeInterval& interval);
  virtual OdGeCurve2d& reverseParam() = 0;

  virtual OdGePoint2d evalPoint(double param) const = 0;
  // The point and its first numDeriv derivatives with respect to the parameter, appended in order
  // to derivatives (which is cleared first).
  virtual OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const = 0;

  // The parameter of the point of the curve nearest to point.
  virtual double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  virtual OdGePoint2d closestPointTo(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  double distanceTo(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  // On the curve: the distance to the nearest curve point is not above tol.equalPoint().
  bool isOn(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  bool isOn(const OdGePoint2d& point, double& param, const OdGeTol& tol = OdGeContext::gTol) const;

  // Arc length between two parameters (in either order, always >= 0).
  virtual double length(double fromParam, double toParam, double tol = 1e-10) const;
  // Arc length of the whole bounded curve; 0 for an unbounded one.
  double length() const;
  // The parameter at the given arc length from datumParam, towards growing parameters when
  // posParamDir is set, else towards falling ones. Straight entities and circular arcs answer
  // beyond their interval; other kinds stop at its bounds.
  virtual double paramAtLength(double datumParam, double length, bool posParamDir = true, double tol = 1e-10) const;

  // Start and end points of a bounded side; false for an unbounded side.
  bool hasStartPoint(OdGePoint2d& start) const;
  bool hasEndPoint(OdGePoint2d& end) const;
  // Bounded and its start point equals its end point.
  virtual bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;

  // The tangent line at the point of the curve: it passes through point and runs along the first
  // derivative there. False when the point is not on the curve or the derivative has zero length.
  bool tangent(const OdGePoint2d& point, OdGeLine2d& line, const OdGeTol& tol = OdGeContext::gTol) const;

  // numSample points at equal parameter steps over the bounded interval, both ends included
  // (numSample 1 gives the start point; 0 or an unbounded curve gives none).
  void getSamplePoints(int numSample, OdGePoint2dArray& points) const;
  // Points from fromParam to toParam, both included, nothing when fromParam > toParam: steps are
  // halved until no chord is farther than approxEps from the curve at its middle (at most 4096
  // steps); approxEps <= 0 gives 20 equal steps. params (when given) receives their parameters.
  void getSamplePoints(double fromParam, double toParam, double approxEps, OdGePoint2dArray& points,
                       OdGeDoubleArray* params = nullptr) const;
  // The same points appended to points (and their parameters to params), which keep what they hold.
  void appendSamplePoints(double fromParam, double toParam, double approxEps, OdGePoint2dArray& points,
                          OdGeDoubleArray* params = nullptr) const;

  // The axis-aligned box of the bounded curve (sampled for kinds without an exact box).
  virtual OdGeBoundBlock2d boundBlock() const;

  OdGeCurve2d& transformBy(const OdGeMatrix2d& m) override = 0;
  OdGeCurve2d* copy() const override = 0;
};

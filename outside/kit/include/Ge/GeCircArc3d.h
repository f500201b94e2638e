// A circle or circular arc in space.
#pragma once

#include "Ge/GeCurve3d.h"

class OdGeLinearEnt3d;
class OdGePlanarEnt;

// Parametrisation: the parameter is an angle measured from the reference vector counter-clockwise
// about the normal (seen from the normal's tip): evalPoint(a) = center + radius * (cos a * refVec +
// sin a * (normal x refVec)). The arc runs from startAng() to endAng(), always with startAng() <
// endAng() <= startAng() + 2 pi, so it always turns counter-clockwise about its normal; a clockwise
// arc is stored with the opposite normal. Setting angles keeps the start angle and moves the end
// angle by whole turns into (start, start + 2 pi]; equal angles give a full circle.
// The normal and the reference vector are kept as unit vectors; the reference vector is made
// perpendicular to the normal.
//
// Intersections: when two points are found they come in increasing parameter of the arc whose
// intersectWith is called (for a full circle: angle from the reference vector in [0, 2 pi)).
// Touching within tol.equalPoint() gives one point. Coincident circles and overlapping arcs give no
// points (false).
class ORVA_KIT_API OdGeCircArc3d : public OdGeCurve3d {
public:
  OdGeCircArc3d();  // unit circle about the origin in the XY plane
  // A full circle; the reference vector is normal.perpVector() (the X axis for the normal Z).
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec, double radius,
                double startAng = 0.0, double endAng = 6.28318530717958647692);
  // The arc from start through point to end: normal (point - start) x (end - start) normalised,
  // reference vector towards start, start angle 0. Collinear or coincident points throw
  // OdError(eDegenerateGeometry).
  OdGeCircArc3d(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end);

  // A zero-length normal, a reference vector parallel to the normal or a negative radius throws
  // OdError(eInvalidInput) and leaves the arc unchanged.
  OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
  OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec, double radius,
                     double startAng, double endAng);
  OdGeCircArc3d& set(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end);
  // The arc tangent to three straight curves lying in one plane, from its tangent point on the first
  // through the one on the second to the one on the third; param1..3 are the tangent points' parameters
  // on the curves. Of the in-circle and the three ex-circles of the triangle the lines make, the first
  // whose tangent points lie within all three curves' bounds is taken. success is false (the arc left
  // unchanged) for a curve that is not straight, lines that are parallel or do not lie in one plane, or
  // when no circle touches all three within their bounds.
  OdGeCircArc3d& set(const OdGeCurve3d& curve1, const OdGeCurve3d& curve2, const OdGeCurve3d& curve3,
                     double& param1, double& param2, double& param3, bool& success);

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d normal() const { return m_normal; }
  OdGeVector3d refVec() const { return m_refVec; }
  double radius() const { return m_radius; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  OdGePoint3d startPoint() const;
  OdGePoint3d endPoint() const;

  OdGeCircArc3d& setCenter(const OdGePoint3d& center);
  OdGeCircArc3d& setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec);
  OdGeCircArc3d& setRadius(double radius);
  OdGeCircArc3d& setAngles(double startAng, double endAng);
  // The point lies in the circle's plane (within tol.equalPoint()) not farther from the centre than
  // the radius.
  bool isInside(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;

  // Intersections, up to two points (see the class comment for their order). numInt is 0, 1 or 2.
  bool intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool intersectWith(const OdGeCircArc3d& arc, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  // With a plane: where the circle crosses it; a circle lying in the plane gives none.
  bool intersectWith(const OdGePlanarEnt& plane, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;

  // Nearest point: found in the circle's plane, clamped to the nearer end of an arc; a point on the
  // axis through the centre gives the start point.
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  // The parameter of the nearest point, in [startAng, endAng].
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  using OdGeCurve3d::evalPoint;
  using OdGeCurve3d::length;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  void getInterval(OdGeInterval& interval) const override;
  // Takes the interval's bounds as the angles (see setAngles); false for an unbounded interval.
  bool setInterval(const OdGeInterval& interval) override;
  // The same points run the other way: the normal is reversed and the angles rebased.
  OdGeCircArc3d& reverseParam() override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true, double tol = 1e-10) const override;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeBoundBlock3d boundBlock() const override;

  OdGe::EntityId type() const override { return OdGe::kCircArc3d; }
  OdGeCircArc3d* copy() const override { return new OdGeCircArc3d(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Rigid motions, mirrorings and uniform scalings only; other matrices throw OdError(eNotApplicable).
  OdGeCircArc3d& transformBy(const OdGeMatrix3d& m) override;

private:
  OdGePoint3d m_center;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdGeVector3d m_refVec = OdGeVector3d(1.0, 0.0, 0.0);
  double m_radius = 1.0;
  double m_startAng = 0.0;
  double m_endAng = 6.28318530717958647692;
};

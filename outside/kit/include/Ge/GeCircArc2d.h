// A circle or circular arc in the plane.
#pragma once

#include "Ge/GeCurve2d.h"

class OdGeLinearEnt2d;

// Parametrisation: the parameter is an angle measured from the reference vector in the arc's sense
// of turning: evalPoint(a) = center + radius * (cos a * refVec + sin a * s * refVec.perpVector()),
// s = +1 for a counter-clockwise arc and -1 for a clockwise one. The arc runs from startAng() to
// endAng(), always with startAng() < endAng() <= startAng() + 2 pi. Setting angles keeps the start
// angle and moves the end angle by whole turns into (start, start + 2 pi]; equal angles give a full
// circle. The reference vector is kept as a unit vector.
//
// Intersections: when two points are found they come in increasing parameter of the arc whose
// intersectWith is called (for a full circle: angle from the reference vector in [0, 2 pi)).
// Touching within tol.equalPoint() gives one point. Coincident circles and overlapping arcs give no
// points (false).
class ORVA_KIT_API OdGeCircArc2d : public OdGeCurve2d {
public:
  OdGeCircArc2d();  // unit circle about the origin, counter-clockwise
  // A full counter-clockwise circle with reference vector X.
  OdGeCircArc2d(const OdGePoint2d& center, double radius);
  OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng, double endAng,
                const OdGeVector2d& refVec = OdGeVector2d::kXAxis, bool isClockWise = false);
  // The arc from start through point to end, clockwise when the three turn clockwise; reference
  // vector towards start, start angle 0. Collinear or coincident points throw
  // OdError(eDegenerateGeometry).
  OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& point, const OdGePoint2d& end);
  // The arc from start to end with a bulge. With bulgeFlag false the value is the tangent of a
  // quarter of the included angle (a polyline bulge: positive counter-clockwise, 1 a half circle);
  // with bulgeFlag true it is the signed height of the arc's middle above the chord (positive on the
  // right of start -> end, that is counter-clockwise). Reference vector towards start, start angle 0.
  // A zero bulge throws OdError(eInvalidInput); start == end throws OdError(eDegenerateGeometry).
  OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& end, double bulge, bool bulgeFlag = false);

  OdGeCircArc2d& set(const OdGePoint2d& center, double radius);
  OdGeCircArc2d& set(const OdGePoint2d& center, double radius, double startAng, double endAng,
                     const OdGeVector2d& refVec = OdGeVector2d::kXAxis, bool isClockWise = false);
  OdGeCircArc2d& set(const OdGePoint2d& start, const OdGePoint2d& point, const OdGePoint2d& end);
  OdGeCircArc2d& set(const OdGePoint2d& start, const OdGePoint2d& end, double bulge, bool bulgeFlag = false);

  OdGePoint2d center() const { return m_center; }
  double radius() const { return m_radius; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  OdGeVector2d refVec() const { return m_refVec; }
  bool isClockWise() const { return m_clockWise; }
  OdGePoint2d startPoint() const;
  OdGePoint2d endPoint() const;
  // The bulge (tangent of a quarter of the included angle, negative when clockwise).
  double bulge() const;

  OdGeCircArc2d& setCenter(const OdGePoint2d& center);
  // A negative radius throws OdError(eInvalidInput).
  OdGeCircArc2d& setRadius(double radius);
  OdGeCircArc2d& setAngles(double startAng, double endAng);
  // A zero vector throws OdError(eInvalidInput).
  OdGeCircArc2d& setRefVec(const OdGeVector2d& refVec);
  // Reverses the sense of turning, keeping the same points (the reverseParam of the arc).
  OdGeCircArc2d& setToComplement();
  bool isInside(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;

  // Intersections, up to two points (see the class comment for their order). numInt is 0, 1 or 2.
  bool intersectWith(const OdGeLinearEnt2d& line, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool intersectWith(const OdGeCircArc2d& arc, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;

  // Nearest point, clamped to the nearer end of an arc; the centre itself gives the start point.
  OdGePoint2d closestPointTo(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  // The parameter of the nearest point, in [startAng, endAng].
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  using OdGeCurve2d::evalPoint;
  using OdGeCurve2d::length;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  void getInterval(OdGeInterval& interval) const override;
  bool setInterval(const OdGeInterval& interval) override;
  OdGeCircArc2d& reverseParam() override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true, double tol = 1e-10) const override;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeBoundBlock2d boundBlock() const override;

  OdGe::EntityId type() const override { return OdGe::kCircArc2d; }
  OdGeCircArc2d* copy() const override { return new OdGeCircArc2d(*this); }
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Rigid motions, mirrorings and uniform scalings only (a mirroring flips the sense of turning);
  // other matrices throw OdError(eNotApplicable).
  OdGeCircArc2d& transformBy(const OdGeMatrix2d& m) override;

private:
  OdGePoint2d m_center;
  double m_radius = 1.0;
  double m_startAng = 0.0;
  double m_endAng = 6.28318530717958647692;
  OdGeVector2d m_refVec = OdGeVector2d(1.0, 0.0);
  bool m_clockWise = false;
};

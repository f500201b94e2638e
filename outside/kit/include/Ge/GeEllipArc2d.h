// An ellipse or elliptical arc in the plane.
#pragma once

#include "Ge/GeCurve2d.h"

class OdGeCircArc2d;
class OdGeLinearEnt2d;

// Parametrisation: evalPoint(t) = center + majorRadius * cos t * majorAxis + minorRadius * sin t *
// minorAxis, both axes unit and perpendicular; the arc turns clockwise when minorAxis is the major
// axis turned by -90 degrees. The arc runs from startAng() to endAng() with startAng() < endAng()
// <= startAng() + 2 pi.
//
// Intersections: points come in increasing parameter of the ellipse whose intersectWith is called.
class ORVA_KIT_API OdGeEllipArc2d : public OdGeCurve2d {
public:
  OdGeEllipArc2d();  // unit circle about the origin
  explicit OdGeEllipArc2d(const OdGeCircArc2d& arc);
  // The minor axis is made perpendicular to the major one on its own side; parallel or zero axes or
  // a negative radius throw OdError(eInvalidInput).
  OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAng = 0.0,
                 double endAng = 6.28318530717958647692);

  OdGeEllipArc2d& set(const OdGeCircArc2d& arc);
  OdGeEllipArc2d& set(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAng = 0.0,
                      double endAng = 6.28318530717958647692);

  OdGePoint2d center() const { return m_center; }
  OdGeVector2d majorAxis() const { return m_majorAxis; }
  OdGeVector2d minorAxis() const { return m_minorAxis; }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  bool isClockWise() const { return m_majorAxis.crossProduct(m_minorAxis) < 0.0; }
  OdGePoint2d startPoint() const;
  OdGePoint2d endPoint() const;
  bool isCircular(const OdGeTol& tol = OdGeContext::gTol) const;

  OdGeEllipArc2d& setCenter(const OdGePoint2d& center);
  OdGeEllipArc2d& setAxes(const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis);
  OdGeEllipArc2d& setMajorRadius(double radius);
  OdGeEllipArc2d& setMinorRadius(double radius);
  OdGeEllipArc2d& setAngles(double startAng, double endAng);

  // Intersections with a straight entity, up to two points; numInt is 0, 1 or 2.
  bool intersectWith(const OdGeLinearEnt2d& line, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint2d closestPointTo(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  using OdGeCurve2d::evalPoint;
  using OdGeCurve2d::length;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  void getInterval(OdGeInterval& interval) const override;
  bool setInterval(const OdGeInterval& interval) override;
  OdGeEllipArc2d& reverseParam() override;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;

  OdGe::EntityId type() const override { return OdGe::kEllipArc2d; }
  OdGeEllipArc2d* copy() const override { return new OdGeEllipArc2d(*this); }
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEllipArc2d& transformBy(const OdGeMatrix2d& m) override;

private:
  OdGePoint2d m_center;
  OdGeVector2d m_majorAxis = OdGeVector2d(1.0, 0.0);
  OdGeVector2d m_minorAxis = OdGeVector2d(0.0, 1.0);
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_startAng = 0.0;
  double m_endAng = 6.28318530717958647692;
};

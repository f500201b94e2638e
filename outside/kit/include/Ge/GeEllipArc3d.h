// An ellipse or elliptical arc in space.
#pragma once

#include "Ge/GeCurve3d.h"

class OdGeCircArc3d;
class OdGeLinearEnt3d;
class OdGePlanarEnt;

// Parametrisation: evalPoint(t) = center + majorRadius * cos t * majorAxis + minorRadius * sin t *
// minorAxis, both axes unit and perpendicular, normal = majorAxis x minorAxis. The parameter is not
// the geometric angle unless the radii are equal. The arc runs from startAng() to endAng() with
// startAng() < endAng() <= startAng() + 2 pi, as for circular arcs. The major radius need not be the
// larger one.
//
// Intersections: points come in increasing parameter of the ellipse whose intersectWith is called.
// Touching within tol.equalPoint() gives one point.
class ORVA_KIT_API OdGeEllipArc3d : public OdGeCurve3d {
public:
  OdGeEllipArc3d();  // unit circle about the origin in the XY plane
  // The same points and parametrisation as the circular arc.
  explicit OdGeEllipArc3d(const OdGeCircArc3d& arc);
  // The minor axis is made perpendicular to the major one on its own side; parallel or zero axes or
  // a negative radius throw OdError(eInvalidInput).
  OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAng = 0.0,
                 double endAng = 6.28318530717958647692);

  OdGeEllipArc3d& set(const OdGeCircArc3d& arc);
  OdGeEllipArc3d& set(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAng = 0.0,
                      double endAng = 6.28318530717958647692);

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d majorAxis() const { return m_majorAxis; }
  OdGeVector3d minorAxis() const { return m_minorAxis; }
  OdGeVector3d normal() const { return m_majorAxis.crossProduct(m_minorAxis); }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  OdGePoint3d startPoint() const;
  OdGePoint3d endPoint() const;
  bool isCircular(const OdGeTol& tol = OdGeContext::gTol) const;

  OdGeEllipArc3d& setCenter(const OdGePoint3d& center);
  OdGeEllipArc3d& setAxes(const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis);
  OdGeEllipArc3d& setMajorRadius(double radius);
  OdGeEllipArc3d& setMinorRadius(double radius);
  OdGeEllipArc3d& setAngles(double startAng, double endAng);

  // Intersections with a straight entity, up to two points; numInt is 0, 1 or 2.
  bool intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  // With a plane: where the ellipse crosses it; an ellipse lying in the plane gives none.
  bool intersectWith(const OdGePlanarEnt& plane, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  using OdGeCurve3d::evalPoint;
  using OdGeCurve3d::length;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  void getInterval(OdGeInterval& interval) const override;
  bool setInterval(const OdGeInterval& interval) override;
  // The same points run the other way: the minor axis is reversed and the angles rebased.
  OdGeEllipArc3d& reverseParam() override;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;

  OdGe::EntityId type() const override { return OdGe::kEllipArc3d; }
  OdGeEllipArc3d* copy() const override { return new OdGeEllipArc3d(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Matrices that keep the axes perpendicular (rigid motions, mirrorings, uniform scalings, and
  // scalings along the axes) are followed; others throw OdError(eNotApplicable).
  OdGeEllipArc3d& transformBy(const OdGeMatrix3d& m) override;

private:
  OdGePoint3d m_center;
  OdGeVector3d m_majorAxis = OdGeVector3d(1.0, 0.0, 0.0);
  OdGeVector3d m_minorAxis = OdGeVector3d(0.0, 1.0, 0.0);
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_startAng = 0.0;
  double m_endAng = 6.28318530717958647692;
};

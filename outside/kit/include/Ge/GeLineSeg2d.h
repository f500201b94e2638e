// A straight segment in the plane.
#pragma once

#include "Ge/GeLinearEnt2d.h"

// Parameter 0 is the start point, 1 the end point. start == end is allowed (degenerate segment).
class ORVA_KIT_API OdGeLineSeg2d : public OdGeLinearEnt2d {
public:
  OdGeLineSeg2d() = default;  // from the origin to (1, 0)
  OdGeLineSeg2d(const OdGePoint2d& start, const OdGePoint2d& end) : OdGeLinearEnt2d(start, end - start) {}
  OdGeLineSeg2d(const OdGePoint2d& point, const OdGeVector2d& vector) : OdGeLinearEnt2d(point, vector) {}

  OdGeLineSeg2d& set(const OdGePoint2d& start, const OdGePoint2d& end);
  OdGeLineSeg2d& set(const OdGePoint2d& point, const OdGeVector2d& vector);

  OdGePoint2d startPoint() const { return m_point; }
  OdGePoint2d endPoint() const { return m_point + m_vector; }
  OdGePoint2d midPoint() const { return m_point + m_vector * 0.5; }
  using OdGeLinearEnt2d::length;
  double length() const { return m_vector.length(); }
  // The line through the midpoint perpendicular to the segment; a degenerate segment throws.
  void getBisector(OdGeLine2d& line) const;

  OdGe::EntityId type() const override { return OdGe::kLineSeg2d; }
  OdGeLineSeg2d* copy() const override { return new OdGeLineSeg2d(*this); }
  void getInterval(OdGeInterval& interval) const override;
  // Exchanges start and end.
  OdGeLineSeg2d& reverseParam() override;
};

// A straight segment in space.
#pragma once

#include "Ge/GeLinearEnt3d.h"

// Parameter 0 is the start point, 1 the end point. start == end is allowed (degenerate segment).
class ORVA_KIT_API OdGeLineSeg3d : public OdGeLinearEnt3d {
public:
  OdGeLineSeg3d() = default;  // from the origin to (1, 0, 0)
  OdGeLineSeg3d(const OdGePoint3d& start, const OdGePoint3d& end) : OdGeLinearEnt3d(start, end - start) {}
  OdGeLineSeg3d(const OdGePoint3d& point, const OdGeVector3d& vector) : OdGeLinearEnt3d(point, vector) {}

  OdGeLineSeg3d& set(const OdGePoint3d& start, const OdGePoint3d& end);
  OdGeLineSeg3d& set(const OdGePoint3d& point, const OdGeVector3d& vector);

  OdGePoint3d startPoint() const { return m_point; }
  OdGePoint3d endPoint() const { return m_point + m_vector; }
  OdGePoint3d midPoint() const { return m_point + m_vector * 0.5; }
  using OdGeLinearEnt3d::length;
  double length() const { return m_vector.length(); }
  // The plane through the midpoint perpendicular to the segment; a degenerate segment throws.
  void getBisector(OdGePlane& plane) const;

  OdGe::EntityId type() const override { return OdGe::kLineSeg3d; }
  OdGeLineSeg3d* copy() const override { return new OdGeLineSeg3d(*this); }
  void getInterval(OdGeInterval& interval) const override;
  // Exchanges start and end.
  OdGeLineSeg3d& reverseParam() override;
};

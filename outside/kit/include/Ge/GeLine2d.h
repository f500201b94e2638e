// An unbounded straight line in the plane.
#pragma once

#include "Ge/GeLinearEnt2d.h"

// Parameter t gives point + t * vector, with the vector as given (the second point sits at 1).
class ORVA_KIT_API OdGeLine2d : public OdGeLinearEnt2d {
public:
  OdGeLine2d() = default;  // the X axis
  OdGeLine2d(const OdGePoint2d& point, const OdGeVector2d& vector) : OdGeLinearEnt2d(point, vector) {}
  OdGeLine2d(const OdGePoint2d& point1, const OdGePoint2d& point2) : OdGeLinearEnt2d(point1, point2 - point1) {}

  static const OdGeLine2d kXAxis;
  static const OdGeLine2d kYAxis;

  OdGeLine2d& set(const OdGePoint2d& point, const OdGeVector2d& vector);
  OdGeLine2d& set(const OdGePoint2d& point1, const OdGePoint2d& point2);

  OdGe::EntityId type() const override { return OdGe::kLine2d; }
  OdGeLine2d* copy() const override { return new OdGeLine2d(*this); }
  void getInterval(OdGeInterval& interval) const override;
  OdGeLine2d& reverseParam() override;
};

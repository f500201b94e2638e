// A half-line in the plane.
#pragma once

#include "Ge/GeLinearEnt2d.h"

// Parameter t >= 0 gives point + t * vector, with the vector as given.
class ORVA_KIT_API OdGeRay2d : public OdGeLinearEnt2d {
public:
  OdGeRay2d() = default;  // the positive X axis
  OdGeRay2d(const OdGePoint2d& point, const OdGeVector2d& vector) : OdGeLinearEnt2d(point, vector) {}
  OdGeRay2d(const OdGePoint2d& point1, const OdGePoint2d& point2) : OdGeLinearEnt2d(point1, point2 - point1) {}

  OdGeRay2d& set(const OdGePoint2d& point, const OdGeVector2d& vector);
  OdGeRay2d& set(const OdGePoint2d& point1, const OdGePoint2d& point2);

  OdGe::EntityId type() const override { return OdGe::kRay2d; }
  OdGeRay2d* copy() const override { return new OdGeRay2d(*this); }
  void getInterval(OdGeInterval& interval) const override;
  // Turns the ray about its base point.
  OdGeRay2d& reverseParam() override;
};

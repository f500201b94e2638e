// A half-line in space.
#pragma once

#include "Ge/GeLinearEnt3d.h"

// Parameter t >= 0 gives point + t * vector, with the vector as given.
class ORVA_KIT_API OdGeRay3d : public OdGeLinearEnt3d {
public:
  OdGeRay3d() = default;  // the positive X axis
  OdGeRay3d(const OdGePoint3d& point, const OdGeVector3d& vector) : OdGeLinearEnt3d(point, vector) {}
  OdGeRay3d(const OdGePoint3d& point1, const OdGePoint3d& point2) : OdGeLinearEnt3d(point1, point2 - point1) {}

  OdGeRay3d& set(const OdGePoint3d& point, const OdGeVector3d& vector);
  OdGeRay3d& set(const OdGePoint3d& point1, const OdGePoint3d& point2);

  OdGe::EntityId type() const override { return OdGe::kRay3d; }
  OdGeRay3d* copy() const override { return new OdGeRay3d(*this); }
  void getInterval(OdGeInterval& interval) const override;
  // Turns the ray about its base point.
  OdGeRay3d& reverseParam() override;
};

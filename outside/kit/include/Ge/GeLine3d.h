// An unbounded straight line in space.
#pragma once

#include "Ge/GeLinearEnt3d.h"

// Parameter t gives point + t * vector, with the vector as given (the second point sits at 1).
class ORVA_KIT_API OdGeLine3d : public OdGeLinearEnt3d {
public:
  OdGeLine3d() = default;  // the X axis
  OdGeLine3d(const OdGePoint3d& point, const OdGeVector3d& vector) : OdGeLinearEnt3d(point, vector) {}
  OdGeLine3d(const OdGePoint3d& point1, const OdGePoint3d& point2) : OdGeLinearEnt3d(point1, point2 - point1) {}

  static const OdGeLine3d kXAxis;
  static const OdGeLine3d kYAxis;
  static const OdGeLine3d kZAxis;

  OdGeLine3d& set(const OdGePoint3d& point, const OdGeVector3d& vector);
  OdGeLine3d& set(const OdGePoint3d& point1, const OdGePoint3d& point2);

  OdGe::EntityId type() const override { return OdGe::kLine3d; }
  OdGeLine3d* copy() const override { return new OdGeLine3d(*this); }
  void getInterval(OdGeInterval& interval) const override;
  OdGeLine3d& reverseParam() override;
};

/*
 * Converts laying angles between relative and absolute: the base angle is added for the absolute
 * one and subtracted again for the relative one.
 */
#include "LayingAngles.h"

#include "BarGeometry.h"
#include "CKladeniData.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double CKladeniData::getAbsoluteAngle() const {
  double absolute = angle + baseAngle;
  return NormalizeAngle(absolute);
}

double SetRelativeAngle(double& relative, double base, double absolute) {
  NormalizeAngle(base);
  NormalizeAngle(absolute);
  relative = absolute - base;
  return relative > kPi / 2 ? kPi - relative : relative;
}

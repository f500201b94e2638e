/*
 * Converts between text angles and directions, adding half a turn to reduced angles above 120.5
 * degrees. TextDirectionFor refuses an angle that is not finite and leaves direction alone.
 */
#include "DescTextAngle.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kTurnThreshold = 2.103121748653167;  // 120.5 degrees
constexpr double kZeroAngle = 1e-5;

double turned(double angle) {
  const double a = ReduceToTurn(angle);
  return a > kTurnThreshold ? a + kPi : a;
}

}  // namespace

double ReduceToTurn(double angle) {
  if (!std::isfinite(angle)) return angle;
  double r = std::fmod(angle, kTwoPi);  // exact, whatever the size of the angle
  if (r < 0.0) r += kTwoPi;
  if (r == 0.0) r = angle > 0.0 ? kTwoPi : 0.0;
  return r;
}

bool TextDirectionFor(double angle, OdGeVector3d& direction) {
  if (!std::isfinite(angle)) return false;
  // Without this, -1e-6 would reduce to almost a full turn, pass the threshold and get half a
  // turn.
  if (std::fabs(angle) < kZeroAngle) angle = 0.0;
  direction = OdGeVector3d::kXAxis;
  direction.rotateBy(turned(angle), OdGeVector3d::kZAxis);
  return true;
}

double TextAngleOf(const OdGeVector3d& direction) {
  return turned(OdGeVector3d::kXAxis.angleTo(direction, OdGeVector3d::kZAxis));
}

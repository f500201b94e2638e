#include "SchemeAngles.h"

#include <cmath>

#include "SchemeSubRecords.h"

namespace {
constexpr double kFull = 6.28318530718;
constexpr double kPi = 3.141592653589793;
constexpr double kQuarter = 1.5707963267948966;
constexpr double kThreeQuarters = 4.71238898038469;
}  // namespace

bool ReadsBackwardFrom(const OdGeVector3d& reference, const OdGeVector3d& v) {
  // The turn is atan2(|r x v|, r.v), or a full turn less that when r x v points down, so it is backward
  // when that atan2 lies beyond the first bound turning up and beyond a full turn less the second turning
  // down. Away from those, the cosine against the sine tells it without the angle; within a billionth of
  // them the turn is measured as the kit measures it, so every answer is the angle's own.
  static const double kCotUp = 1.0 / std::tan(1.658062789395);
  static const double kCotDown = 1.0 / std::tan(6.283185307179586 - 4.799655442984019);
  const OdGeVector3d cross = reference.crossProduct(v);
  const double squared = cross.lengthSqrd(), d = reference.dotProduct(v);
  const bool up = cross.dotProduct(OdGeVector3d::kZAxis) >= 0.0;
  // Both bounds lie within five degrees of the normal, so the cosine's sign alone tells the turns up
  // under 90 degrees (forward) and down beyond 90 (backward), as the comparison below would, without
  // the root; not for a cross product too large to square.
  if (std::isfinite(squared)) {
    if (up && d > 0.0) return false;
    if (!up && d < 0.0) return true;
  }
  const double c = std::sqrt(squared);
  const double edge = c * (up ? kCotUp : kCotDown);
  const double margin = 1e-9 * (std::fabs(d) + c);
  if (d < edge - margin) return true;
  if (d > edge + margin) return false;
  return ReadsBackward(reference.angleTo(v, OdGeVector3d::kZAxis));
}

void ReverseIfBackward(const OdGeVector3d& reference, OdGeVector3d& v) {
  if (ReadsBackwardFrom(reference, v)) v.negate();
}

void NormalizeTextAngle(double& angle) {
  // Whole turns counted, not stepped: a huge angle costs no more than a small one.
  if (angle < 0.0 || angle > kFull) {
    angle = std::fmod(angle, kFull);
    if (angle < 0.0) angle += kFull;
  }
  if (angle > 6.28318430718 && angle <= kFull) angle = 0.0;
  if (angle >= kPi) angle -= 3.141591653589793;
}

void SetScaledTolerance(OdGeTol& tol, double size) {
  tol.setEqualPoint(size * 1e-6);
  tol.setEqualVector(size * 1e-6);
}

void NormalizeAngle(double& angle) {
  angle = std::fmod(angle, kFull);
  if (angle < 0.0) angle += kFull;
}

double EllipseParameterOfAngle(double angle, double ratio) {
  NormalizeAngle(angle);
  for (double exact : {0.0, kQuarter, kPi, kThreeQuarters, kFull})
    if (std::fabs(angle - exact) <= 1e-6) return exact;
  if (ratio < 1e-6) return angle;
  double t = std::atan(std::tan(angle) / ratio);
  if (angle > kQuarter) t += kPi;
  if (angle > kThreeQuarters) t += kPi;
  return t;
}

double AngleSpan(double start, double end) {
  const double span = end - start;
  return span <= 0.0 ? span + kFull : span;
}

std::unique_ptr<arcDiamData> MakeArcDiameterData(OdGePoint3d p1, OdGePoint3d p2, double radius, double barWidth,
                                                 OdGePoint2d textSize, double textGap, OdGePoint3d* position,
                                                 OdGeVector3d* direction) {
  if (std::fabs(radius) <= 1e-6) return nullptr;
  // The circle of that radius through both points; none for coincident points or too short a radius.
  const OdGeVector2d chord(p2.x - p1.x, p2.y - p1.y);
  const double half = chord.length() / 2.0;
  if (!(half > 1e-10) || std::fabs(radius) < half) return nullptr;
  const double rise = std::sqrt(radius * radius - half * half);
  const OdGeVector2d left = OdGeVector2d(-chord.y, chord.x) / (2.0 * half);
  const OdGePoint2d center = OdGePoint2d(p1.x, p1.y) + chord / 2.0 + left * (radius > 0.0 ? rise : -rise);
  const double drawn = std::fabs(radius) - barWidth / 2.0;
  if (!(drawn > 1e-5)) return nullptr;
  auto data = std::make_unique<arcDiamData>();
  data->center.set(center.x, center.y, 0.0);
  data->radius = drawn;
  OdGePoint3d at;
  OdGeVector3d along;
  data->placeDiameterText(textSize.x, textSize.y, textGap, at, along);
  if (position) *position = at;
  if (direction) *direction = along;
  return data;
}

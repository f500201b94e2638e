// Helpers shared by the geometry sources.
#pragma once

#include <cmath>

#include "OdError.h"

namespace odge {

[[noreturn]] inline void fail(OdResult code) { throw OdError(code); }

constexpr double kPi = 3.14159265358979323846;
constexpr double k2Pi = 2.0 * kPi;

// a brought into [0, 2*pi).
inline double normAngle(double a) {
  double r = std::fmod(a, k2Pi);
  if (r < 0.0) r += k2Pi;
  if (r >= k2Pi) r = 0.0;
  return r;
}

}  // namespace odge

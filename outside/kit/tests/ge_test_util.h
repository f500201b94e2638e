// Comparison helpers shared by the geometry tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Ge/GePoint3d.h"
#include "OdError.h"

// Gives the geometry tests pass or fail results that print both values, and turns a thrown OdError
// into a code that can be compared. The vector overloads go through the point ones, so eps bounds
// the straight-line distance between the two values, not each coordinate.
inline ::testing::AssertionResult near3(const OdGePoint3d& a, const OdGePoint3d& b, double eps = 1e-9) {
  // The bound is inclusive, so an eps of 0.0 still accepts a distance of exactly zero.
  if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && a.distanceTo(b) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult near3(const OdGeVector3d& a, const OdGeVector3d& b, double eps = 1e-9) {
  return near3(a.asPoint(), b.asPoint(), eps);
}

inline ::testing::AssertionResult near2(const OdGePoint2d& a, const OdGePoint2d& b, double eps = 1e-9) {
  if (std::isfinite(a.x) && std::isfinite(a.y) && a.distanceTo(b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

inline ::testing::AssertionResult near2(const OdGeVector2d& a, const OdGeVector2d& b, double eps = 1e-9) {
  return near2(a.asPoint(), b.asPoint(), eps);
}

// The code of the OdError that f throws, or -1 when it throws nothing.
template <class F>
int odErrorCode(F&& f) {
  // Only OdError is caught; an exception of another type passes on to the caller.
  try {
    f();
  } catch (const OdError& e) {
    return e.code();
  }
  return -1;
}

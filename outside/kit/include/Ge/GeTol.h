// Tolerances of geometric comparisons.
#pragma once

#include "OdaCommon.h"

// Two tolerances: equalPoint() is a distance (two points closer than it are the same point, a length
// below it is zero); equalVector() is dimensionless and applies to unit vectors (two directions are
// parallel when the cross product of their unit vectors is not longer than it, a vector is of zero
// length when its length is not above it). Both default to 1e-10.
class ORVA_KIT_API OdGeTol {
public:
  constexpr OdGeTol() = default;
  constexpr explicit OdGeTol(double t) : m_point(t), m_vector(t) {}
  constexpr OdGeTol(double pointTol, double vectorTol) : m_point(pointTol), m_vector(vectorTol) {}

  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double t) { m_point = t; }
  void setEqualVector(double t) { m_vector = t; }

private:
  double m_point = 1e-10;
  double m_vector = 1e-10;
};

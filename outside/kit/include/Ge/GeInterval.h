// A parameter range, possibly unbounded on either side.
#pragma once

#include "OdaCommon.h"

class ORVA_KIT_API OdGeInterval {
public:
  // Unbounded on both sides.
  explicit OdGeInterval(double tol = 1e-12) : m_tol(tol) {}
  // Bounded; the bounds are sorted.
  OdGeInterval(double lower, double upper, double tol = 1e-12);
  // Bounded on one side: boundedBelow chooses which side bound is.
  OdGeInterval(bool boundedBelow, double bound, double tol = 1e-12);

  double lowerBound() const { return m_lower; }
  double upperBound() const { return m_upper; }
  // For an unbounded side the bound is meaningless (0).
  void getBounds(double& lower, double& upper) const { lower = m_lower; upper = m_upper; }
  // Length of a bounded interval; -1 when unbounded.
  double length() const;
  double element() const { return m_lower; }
  double tolerance() const { return m_tol; }

  OdGeInterval& set(double lower, double upper);
  OdGeInterval& set(bool boundedBelow, double bound);
  OdGeInterval& set();  // unbounded
  OdGeInterval& setLower(double lower);
  OdGeInterval& setUpper(double upper);
  OdGeInterval& setTolerance(double tol) { m_tol = tol; return *this; }

  bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
  bool isBoundedBelow() const { return m_boundedBelow; }
  bool isBoundedAbove() const { return m_boundedAbove; }
  bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
  bool isSingleton() const;
  // value lies in the interval, its bounds widened by the tolerance.
  bool contains(double value) const;
  bool contains(const OdGeInterval& other) const;
  bool isEqualAtLower(double value) const;
  bool isEqualAtUpper(double value) const;
  bool intersectWith(const OdGeInterval& other, OdGeInterval& result) const;
  bool operator==(const OdGeInterval& other) const;
  bool operator!=(const OdGeInterval& other) const { return !(*this == other); }

private:
  double m_lower = 0.0;
  double m_upper = 0.0;
  double m_tol = 1e-12;
  bool m_boundedBelow = false;
  bool m_boundedAbove = false;
};

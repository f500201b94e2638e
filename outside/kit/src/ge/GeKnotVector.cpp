/*
 * Holds a list of knots with a tolerance and offers counting, comparison, reversal and rescaling
 * over it. Nothing sorts or checks the knots on entry; isValid() is the separate test for
 * ascending order, which numIntervals() and the end parameters rely on.
 */
#include <cmath>

#include "Ge/GeKnotVector.h"
#include "GeInternal.h"

OdGeKnotVector::OdGeKnotVector(double tol) : m_tol(tol) {}

OdGeKnotVector::OdGeKnotVector(int size, const double* knots, double tol) { set(size, knots, tol); }

OdGeKnotVector::OdGeKnotVector(const OdGeDoubleArray& knots, double tol) { set(knots, tol); }

OdGeKnotVector& OdGeKnotVector::set(int size, const double* knots, double tol) {
  m_knots.clear();
  for (int i = 0; i < size; ++i) m_knots.append(knots[i]);
  m_tol = tol;
  return *this;
}

OdGeKnotVector& OdGeKnotVector::set(const OdGeDoubleArray& knots, double tol) {
  m_knots = knots;
  m_tol = tol;
  return *this;
}

OdGeKnotVector& OdGeKnotVector::setLogicalLength(int size) {
  if (size < 0) odge::fail(eInvalidInput);
  m_knots.resize((unsigned)size);
  return *this;
}

double OdGeKnotVector::startParam() const {
  if (m_knots.isEmpty()) odge::fail(eInvalidIndex);
  return m_knots[0];
}

double OdGeKnotVector::endParam() const {
  if (m_knots.isEmpty()) odge::fail(eInvalidIndex);
  return m_knots[m_knots.size() - 1];
}

// Counts over the whole list, not just neighbours, with the knot at index itself included.
int OdGeKnotVector::multiplicityAt(int index) const {
  if (index < 0 || index >= length()) odge::fail(eInvalidIndex);
  int m = 0;
  for (int i = 0; i < length(); ++i)
    if (std::fabs(m_knots[i] - m_knots[index]) <= m_tol) ++m;
  return m;
}

// Knots 0, 0, 0, 1, 2, 2, 2 give 2, as steps within the tolerance do not count.
int OdGeKnotVector::numIntervals() const {
  int n = 0;
  for (int i = 1; i < length(); ++i)
    if (m_knots[i] - m_knots[i - 1] > m_tol) ++n;
  return n;
}

// Equal neighbours pass, a NaN among two or more knots fails, and an empty list is valid.
bool OdGeKnotVector::isValid() const {
  for (int i = 1; i < length(); ++i)
    if (!(m_knots[i] >= m_knots[i - 1])) return false;
  return true;
}

bool OdGeKnotVector::isEqualTo(const OdGeKnotVector& other) const {
  if (length() != other.length()) return false;
  for (int i = 0; i < length(); ++i)
    if (std::fabs(m_knots[i] - other.m_knots[i]) > m_tol) return false;
  return true;
}

// Mirrors the knots within the same range: 0, 1, 3 become 0, 2, 3.
OdGeKnotVector& OdGeKnotVector::reverse() {
  if (m_knots.isEmpty()) return *this;
  const double sum = startParam() + endParam();
  OdGeDoubleArray r;
  for (int i = length() - 1; i >= 0; --i) r.append(sum - m_knots[i]);
  m_knots = r;
  return *this;
}

OdGeKnotVector& OdGeKnotVector::setRange(double lower, double upper) {
  if (m_knots.isEmpty()) return *this;
  // Both ends are read before the loop, which overwrites the first knot.
  const double a = startParam(), b = endParam();
  if (b == a) odge::fail(eDegenerateGeometry);
  const double s = (upper - lower) / (b - a);
  for (int i = 0; i < length(); ++i) m_knots[i] = lower + (m_knots[i] - a) * s;
  return *this;
}

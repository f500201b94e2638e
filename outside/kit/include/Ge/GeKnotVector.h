// A non-decreasing sequence of spline knots.
#pragma once

#include "Ge/GeDoubleArray.h"

class ORVA_KIT_API OdGeKnotVector {
public:
  // tol: two knots closer than it are one (multiple) knot.
  explicit OdGeKnotVector(double tol = 1e-9);
  OdGeKnotVector(int size, const double* knots, double tol = 1e-9);
  OdGeKnotVector(const OdGeDoubleArray& knots, double tol = 1e-9);

  OdGeKnotVector& set(int size, const double* knots, double tol = 1e-9);
  OdGeKnotVector& set(const OdGeDoubleArray& knots, double tol = 1e-9);

  double operator[](int i) const { return m_knots[i]; }
  double& operator[](int i) { return m_knots[i]; }
  int length() const { return (int)m_knots.size(); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return m_knots.isEmpty(); }
  const double* getPtr() const { return m_knots.getPtr(); }
  const OdGeDoubleArray& getArray() const { return m_knots; }
  OdGeKnotVector& append(double knot) { m_knots.append(knot); return *this; }
  OdGeKnotVector& setLogicalLength(int size);

  double startParam() const;
  double endParam() const;
  double tolerance() const { return m_tol; }
  OdGeKnotVector& setTolerance(double tol) { m_tol = tol; return *this; }
  // Number of knots within the tolerance of knots[index].
  int multiplicityAt(int index) const;
  // Number of different knot values.
  int numIntervals() const;
  // Non-decreasing.
  bool isValid() const;
  bool isEqualTo(const OdGeKnotVector& other) const;
  // Mirrors the knots inside their range (k -> first + last - k) and reverses their order.
  OdGeKnotVector& reverse();
  // Shifts and scales the knots onto [lower, upper].
  OdGeKnotVector& setRange(double lower, double upper);

private:
  OdGeDoubleArray m_knots;
  double m_tol = 1e-9;
};

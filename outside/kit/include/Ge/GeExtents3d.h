// An axis-aligned box in space; empty until a point is added.
#pragma once

#include <limits>

#include "Ge/GeMatrix3d.h"

class ORVA_KIT_API OdGeExtents3d {
public:
  constexpr OdGeExtents3d() : m_min(kBig, kBig, kBig), m_max(-kBig, -kBig, -kBig) {}  // empty (invalid)
  OdGeExtents3d(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint);

  static const OdGeExtents3d kInvalid;

  const OdGePoint3d& minPoint() const { return m_min; }
  const OdGePoint3d& maxPoint() const { return m_max; }
  // The corners are taken as given (min must not exceed max).
  void set(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint) { m_min = minPoint; m_max = maxPoint; }
  // The box spanned by two arbitrary corners.
  void comparingSet(const OdGePoint3d& a, const OdGePoint3d& b);
  OdGeExtents3d& addPoint(const OdGePoint3d& p);
  OdGeExtents3d& addExt(const OdGeExtents3d& e);
  // False while empty.
  bool isValidExtents() const;
  bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeExtents3d& e, const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeVector3d diagonal() const { return m_max - m_min; }
  OdGePoint3d center() const;
  // The box of the eight transformed corners.
  void transformBy(const OdGeMatrix3d& m);
  void expandBy(const OdGeVector3d& v);

private:
  static constexpr double kBig = std::numeric_limits<double>::max();

  OdGePoint3d m_min;
  OdGePoint3d m_max;
};

// An axis-aligned box in the plane; empty until a point is added.
#pragma once

#include <limits>

#include "Ge/GeMatrix2d.h"

class ORVA_KIT_API OdGeExtents2d {
public:
  constexpr OdGeExtents2d() : m_min(kBig, kBig), m_max(-kBig, -kBig) {}  // empty (invalid)
  OdGeExtents2d(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint);

  static const OdGeExtents2d kInvalid;

  const OdGePoint2d& minPoint() const { return m_min; }
  const OdGePoint2d& maxPoint() const { return m_max; }
  // The corners are taken as given (min must not exceed max).
  void set(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint) { m_min = minPoint; m_max = maxPoint; }
  // The box spanned by two arbitrary corners.
  void comparingSet(const OdGePoint2d& a, const OdGePoint2d& b);
  OdGeExtents2d& addPoint(const OdGePoint2d& p);
  OdGeExtents2d& addExt(const OdGeExtents2d& e);
  // False while empty.
  bool isValidExtents() const;
  bool contains(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeExtents2d& e, const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeVector2d diagonal() const { return m_max - m_min; }
  OdGePoint2d center() const;
  // The box of the four transformed corners.
  void transformBy(const OdGeMatrix2d& m);
  void expandBy(const OdGeVector2d& v);

private:
  static constexpr double kBig = std::numeric_limits<double>::max();

  OdGePoint2d m_min;
  OdGePoint2d m_max;
};

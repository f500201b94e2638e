// Host geometry: a 2-D box of two corners, with the containment and overlap tests the display needs.
#pragma once

#include "OvGe.h"

class ORVA_HOST_API OvGeExtents2d {
public:
  OvGeExtents2d() = default;
  // The box the two points span, whichever corners they are.
  OvGeExtents2d(const OvGePoint2d& first, const OvGePoint2d& second);

  const OvGePoint2d& minPoint() const { return m_min; }
  const OvGePoint2d& maxPoint() const { return m_max; }

  // Whether `other` lies within this box, its edges included.
  bool IsOtherInside(const OvGeExtents2d& other) const;
  // Whether the two boxes have a point in common, touching edges included.
  bool isIntersecting(const OvGeExtents2d& other) const;

private:
  OvGePoint2d m_min, m_max;
};

// What the scheme records' readers check before they take a record: a stored number that no drawing can
// hold is damage.
#pragma once

#include <cmath>
#include <initializer_list>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

inline bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
inline bool AllFinite(std::initializer_list<OdGePoint3d> points) {
  for (const OdGePoint3d& p : points)
    if (!AllFinite({p.x, p.y, p.z})) return false;
  return true;
}
inline bool AllFinite(const OdGeVector3d& v) { return AllFinite({v.x, v.y, v.z}); }

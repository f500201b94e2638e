// What the row dimension's units share: opening the objects it measures and the placements of a row cut.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

#include "BarGeometry.h"
#include "UnitsAndInputs.h"
#include "sds.h"

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "YlRcBarCut.h"

// Read access, also while the object is open for write or undo elsewhere.
inline OdResult openForRead(const OdDbObjectId& id, OdDbObjectPtr& object) {
  OdResult status = id.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
  return status;
}

// The placement of each bar of a row cut in the drawing; null entries for bars not in the cut.
struct RowBars {
  OdGeMatrix3d cut;
  OdArray<const OdGeMatrix3d*> placements;
  explicit RowBars(const YlRcBarRowCut& row) : cut(row.getCutMatrix()) { row.getTransMatrixArray(placements); }
  RowBars(const OdGeMatrix3d& cut, const OdArray<const OdGeMatrix3d*>& placements) : cut(cut), placements(placements) {}
  bool has(int k) const { return k >= 0 && static_cast<unsigned>(k) < placements.length() && placements[k]; }
  // The cut matrix after bar k's placement; the cut matrix alone for a bar without one.
  OdGeMatrix3d matrix(int k) const { return has(k) ? cut * *placements[k] : cut; }
  OdGePoint3d position(int k) const { return matrix(k) * OdGePoint3d::kOrigin; }
  // The direction the spacings of bars first..last are measured along, flat: the run from the first to
  // the last placed bar as drawn. A bar's Z axis follows the row only where its shape stands across the
  // row (stirrups); bars lying in the row's plane have it across the row or towards the viewer. The Z
  // axis of the first bar stands in where the bars share one point, X where that is nothing too.
  OdGeVector3d along(int first, int last) const {
    int a = first < 0 ? 0 : first, b = last;
    while (a <= b && !has(a)) ++a;
    while (b > a && !has(b)) --b;
    OdGeVector3d v = a < b ? position(b) - position(a) : OdGeVector3d();
    v.z = 0.0;
    if (v.isZeroLength()) {
      v = has(first) ? matrix(first) * OdGeVector3d::kZAxis : OdGeVector3d();
      v.z = 0.0;
    }
    return v.isZeroLength() ? OdGeVector3d::kXAxis : v.normal();
  }
};

inline OdGePoint3d flatPoint(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}
inline OdGeVector3d flatVector(OdGeVector3d v) {
  v.z = 0.0;
  return v;
}

// The host's running command, upper case; empty when it cannot be read.
inline std::u16string runningCommand() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return {};
  std::u16string name(value.resval.rstring);
  free(value.resval.rstring);
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return name;
}

// The selection the dimension goes by: while no command runs (the automation's calls) only a set gripped
// now, the previous set being whatever an earlier command left.
inline PickfirstOrPreviousSelection selectionNow(const std::u16string& command) {
  PickfirstOrPreviousSelection selection;
  if (command.empty()) selection.keepPickfirstOnly();
  return selection;
}
inline PickfirstOrPreviousSelection selectionNow() { return selectionNow(runningCommand()); }

// Drawing lengths as stored: divided by the drawing's unit factor.
inline double storageValue(double length) {
  UnitsAndInputs units;
  const double factor = units.getUnitFactor();
  return factor > 0.0 ? length / factor : length;
}

// The angle from `from` to `to` about Z, in [0, 2 pi).
inline double angleAboutZ(const OdGeVector3d& from, const OdGeVector3d& to) {
  double a = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
  while (a < 0.0) a += 2.0 * M_PI;
  while (a >= 2.0 * M_PI) a -= 2.0 * M_PI;
  return a;
}

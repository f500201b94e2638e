// What the row dimension's units share: opening the objects it measures and the placements of a row cut.
#pragma once

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BarGeometry.h"
#include "DrawingHelpers.h"
#include "UnitsAndInputs.h"
#include "sds.h"

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "BarUnits.h"
#include "Ge/GeVector3dArray.h"

// Read access, also while the object is open for write or undo elsewhere.
inline OdResult openForRead(const OdDbObjectId& id, OdDbObjectPtr& object) {
  OdResult status = id.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
  return status;
}

inline OdGePoint3d flatPoint(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}
inline OdGeVector3d flatVector(OdGeVector3d v) {
  v.z = 0.0;
  return v;
}

// The placement of each bar of a row cut in the drawing; null entries for bars not in the cut.
struct RowBars {
  OdGeMatrix3d cut;
  OdArray<const OdGeMatrix3d*> placements;
  // Taken from a row cut, each placement is moved in the model so that the cut matrix carries its origin
  // where the row cut draws the bar, less the first bar's offset to its cut (the callers add that): in a
  // section that crosses the bars at a slant the cuts stand farther apart than the origins project. The
  // moved placements are owned here, shared by copies.
  explicit RowBars(const YlRcBarRowCut& row) : cut(row.getCutMatrix()) {
    row.getTransMatrixArray(placements);
    inModel = placements;
    cutDrifts(row);
    bool drifting = false;
    for (const OdGeVector3d& d : drifts) drifting = drifting || !d.isZeroLength();
    OdGeMatrix3d back = cut;
    if (!drifting || back.isSingular()) {
      drifts.clear();  // a square section keeps the projected origins exactly
      return;
    }
    back.invert();
    auto moved = std::make_shared<std::vector<OdGeMatrix3d>>(placements.length());
    for (unsigned k = 0; k < placements.length(); ++k) {
      if (!placements[k]) continue;
      (*moved)[k] = OdGeMatrix3d::translation(back * drifts[k]) * *placements[k];
      placements[k] = &(*moved)[k];
    }
    owned = moved;
  }
  RowBars(const OdGeMatrix3d& cut, const OdArray<const OdGeMatrix3d*>& placements)
      : cut(cut), placements(placements), inModel(placements) {}
  // How far bar k's cut lies off its projected origin beyond the first bar's offset; zero for a bar not
  // in the cut.
  OdGeVector3d drift(int k) const {
    return has(k) && static_cast<unsigned>(k) < drifts.length() ? drifts[k] : OdGeVector3d();
  }
  // The row's own spacing from bar a to bar b, in the model, whatever the section makes of it; unless
  // `regular`, measured along the run from bar first to bar last as the row has it. Both bars placed.
  double spacing(int a, int b, int first, int last, bool regular) const {
    auto at = [&](int k) { return *inModel[k] * OdGePoint3d::kOrigin; };
    const OdGeVector3d v = at(b) - at(a);
    if (regular) return v.length();
    while (first < last && !has(first)) ++first;
    while (last > first && !has(last)) --last;
    const OdGeVector3d run = first < last ? at(last) - at(first) : OdGeVector3d();
    return run.isZeroLength() ? v.length() : std::fabs(v.dotProduct(run.normal()));
  }
  // A point of bar k's shape as drawn, moved along the row onto the bar's cut: across a slant the bar's
  // shape spreads along the row, but it is drawn at its cut. Unmoved where the cuts do not drift.
  OdGePoint3d atCut(int k, const OdGePoint3d& p) const {
    if (drifts.isEmpty() || !has(k)) return p;
    const OdGeVector3d u = along(0, static_cast<int>(placements.length()) - 1);
    return p - u * (p - flatPoint(position(k) + toFirstCut)).dotProduct(u);
  }
  // How much longer the row's run is drawn than its placements project: a length along the run, such as
  // an end stretch, is drawn this much longer. 1 where the cuts do not drift.
  double runStretch() const {
    if (drifts.isEmpty()) return 1.0;
    int a = 0, b = static_cast<int>(placements.length()) - 1;
    while (a < b && !has(a)) ++a;
    while (b > a && !has(b)) --b;
    if (a >= b) return 1.0;
    const OdGeVector3d run = *inModel[b] * OdGePoint3d::kOrigin - *inModel[a] * OdGePoint3d::kOrigin;
    const double projected = flatVector(cut * run).length();
    const double drawn = flatVector(position(b) - position(a)).length();
    return projected > 1e-9 * drawn ? drawn / projected : 1.0;
  }
  // Where a bar moved in the model by v, keeping its direction, is drawn against where it was: its cut slides
  // along the bar's run back onto the plane. Flat.
  OdGeVector3d drawnShift(OdGeVector3d v) const {
    if (!firstRun.isZeroLength()) v -= firstRun * (runNormal.dotProduct(v) / runNormal.dotProduct(firstRun));
    return flatVector(cut * v);
  }
  // Bar k's origin in the model, as the row has it. Bar k placed.
  OdGePoint3d originInModel(int k) const { return *inModel[k] * OdGePoint3d::kOrigin; }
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

 private:
  // Per placed bar, how much farther its cut lies from its projected origin than the first bar's does
  // (the row cut's vector to its cut point), in the view with z 0; left empty where that vector has no
  // point: a bent bar, or one that does not reach the plane.
  void cutDrifts(const YlRcBarRowCut& row) {
    OdGePoint3d pierced;
    if (!row.intersWithCutPlane(&pierced)) return;
    OdDbObjectPtr holder;
    if (openForRead(row.getRefId(), holder) != eOk) return;
    const YlRcBarRowReference* reference = YlRcBarRowReference::cast(holder).get();
    OdGePoint3dArray shape;
    if (!reference || reference->getVertices(0, shape, nullptr) != 0 || shape.length() != 2) return;
    ScalePointsByUnits(shape, true);
    toFirstCut = row.getTransVecToCutPnt();
    const OdGePlane plane = row.getCutPlane();
    const OdGeVector3d normal = plane.normal();
    drifts.resize(placements.length(), OdGeVector3d::kIdentity);
    for (unsigned k = 0; k < placements.length(); ++k) {
      if (!placements[k]) continue;
      const OdGeMatrix3d& p = *placements[k];
      const OdGePoint3d a = p * shape[0];
      const OdGeVector3d run = p * shape[1] - a;
      const double across = normal.dotProduct(run);
      if (std::fabs(across) <= 1e-9 * run.length()) continue;  // along the plane: nowhere to move to
      const OdGePoint3d met = a + run * (normal.dotProduct(plane.pointOnPlane() - a) / across);
      if (firstRun.isZeroLength()) {
        firstRun = run;
        runNormal = normal;
      }
      drifts[k] = flatVector(cut * met - cut * (p * OdGePoint3d::kOrigin)) - toFirstCut;
    }
  }

  OdArray<const OdGeMatrix3d*> inModel;  // the placements as the row has them
  OdGeVector3dArray drifts;
  OdGeVector3d toFirstCut;  // the row cut's vector from bar 0's projected origin to its cut
  OdGeVector3d firstRun, runNormal;  // the first bar's run that meets the plane, and the plane's normal
  std::shared_ptr<const std::vector<OdGeMatrix3d>> owned;
};

// The host's innermost running command, upper case; empty when it cannot be read.
inline std::u16string runningCommand() { return InnermostCommand(); }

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

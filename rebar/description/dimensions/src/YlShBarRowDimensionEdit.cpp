// How a row dimension is edited and rebuilt: its grips, transformations and extents, the rebuild from its
// bars, the fitting of the described range to the row, and the routines that keep the extension-line
// vector sane. The dimension line lies at `extLineRatio` along `extLineVec` from the dimensioned points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "RxDictionary.h"
#include "UnitsAndInputs.h"
#include "YlShBarRowDimension.h"
#include "YlShDescription.h"
#include "sds.h"
#include "win/text.h"

namespace {

bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Moves (and turns about Z through its insert point) every attached description that opens, and tells it.
void moveDescriptions(const OdDbObjectIdArray& ids, const OdGeVector3d& offset, const OdDbObject* dimension) {
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    OdDbEntity* entity = OdDbEntity::cast(object).get();
    if (!entity) continue;
    entity->transformBy(OdGeMatrix3d::translation(offset));
    if (YlTzEntity* rebar = YlTzEntity::cast(object).get()) rebar->notifyChange(dimension, nullptr);
  }
}

}  // namespace

void YlShBarRowDimension::getNumGripPoints(OdInt32& fixed, OdInt32& texts) const {
  fixed = 3;
  texts = static_cast<OdInt32>(textVecs.length());
}

OdResult YlShBarRowDimension::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  getPoints(points, true, true, false);
  return eOk;
}

OdResult YlShBarRowDimension::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&,
                                                const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray& points,
                                                OdIntArray&) const {
  assertReadEnabled();
  if (mode == OdDb::kOsModeEnd) getPoints(points, false, false, true);
  return eOk;
}

OdResult YlShBarRowDimension::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (indices.isEmpty()) return eOk;
  assertWriteEnabled();
  const int grip = indices[0];
  if (grip > 2) {
    // A text with no offset yet stands where the chain puts it: the list grows with the edit that moves one,
    // never with a draw, which is no step (what it appended outlived an undo).
    const unsigned text = static_cast<unsigned>(grip - 3);
    if (text < std::max(textOffsets.length(), textVecs.length())) {
      while (textOffsets.length() <= text) textOffsets.append(OdGeVector3d());
      textOffsets[text] += offset;
      textOffsets[text].z = 0.0;
    }
    return eOk;
  }
  // The in-plane path moves its line by its own records.
  if (!isARow && dimDirType == 2) return eOk;
  extLineRatio = extLineVec.dotProduct(extLineVec * extLineRatio + offset);
  if (!objectId().isNull()) moveDescriptions(descIds, ProjectVectorOnDirection(offset, extLineVec), this);
  return eOk;
}

OdResult YlShBarRowDimension::subTransformBy(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  extLineVec = matrix * extLineVec;
  extLineVec.z = 0.0;
  extLineVec = extLineVec.isZeroLength() ? OdGeVector3d::kXAxis : extLineVec.normal();
  extLineRatio *= matrix.scale();
  // A text dragged off its place keeps its place beside the chain: its offset turns, mirrors and scales
  // with the dimension.
  for (OdGeVector3d& offset : textOffsets) {
    offset.transformBy(matrix);
    offset.z = 0.0;
  }
  // Moved as part of the selection: the descriptions and schemes not selected with it follow.
  if (!objectId().isNull() && selectionNow().contains(objectId())) notifyTransformBy(matrix);
  return eOk;
}

Orva::ErrorStatus YlShBarRowDimension::transform(const OdGeMatrix3d& matrix, bool, bool) {
  assertWriteEnabled();
  if (objectId().isNull() || insertPoints.isEmpty()) return eOk;
  const PickfirstOrPreviousSelection selected = selectionNow();
  const OdGePoint3d before = insertPoints[0];
  // The dimension line's first point, where the first extension line meets it.
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, true);
  const OdGePoint3d first = starts.isEmpty() ? before + extLineVec * extLineRatio : starts[0] + dimVecs[0];
  OdGePoint3d line = flatPoint(matrix * first);
  insertPoints[0] = flatPoint(matrix * insertPoints[0]);
  const OdGeVector3d w = ProjectVectorOnDirection(line - insertPoints[0], extLineVec);
  if (runningCommand() != u"ROTATE") extLineRatio = w.dotProduct(extLineVec) < 0.0 ? -w.length() : w.length();
  if (descIds.isEmpty() || selected.contains(objectId())) return eOk;
  const OdGeMatrix3d follow = chainFollow(matrix, before, insertPoints[0]);
  const OdResult followed = followWithDescriptions(follow, selected, true);
  if (followed != eOk) return followed;
  OdRxClass* descriptionClass = YlShDescription::desc();
  for (const OdDbObjectId& id : schemeIds) {
    if (id.isNull() || selected.contains(id)) continue;
    OdDbObjectPtr object;
    const OdResult status = id.openObject(object, OdDb::kForWrite);
    if (status != eOk) return status;
    if (object->isKindOf(descriptionClass) && static_cast<YlShDescription*>(object.get())->isCloned()) continue;
    // A scheme rebuilds itself from its cut; anything else follows rigidly.
    if (object->isA()->name() == OdString(u"YlRcBarSummary")) continue;
    if (OdDbEntity* entity = OdDbEntity::cast(object).get()) entity->transformBy(follow);
  }
  return eOk;
}

OdResult YlShBarRowDimension::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  if (insertPoints.isEmpty()) return eOk;
  const OdGePoint3d p = insertPoints[0];
  const OdGeVector3d d = calculateDirVector();
  const OdGeVector3d e = extLineVec * extLineRatio;
  extents.addPoint(p);
  extents.addPoint(p + d);
  extents.addPoint(p + e);
  extents.addPoint(p + e + d);
  return eOk;
}

bool YlShBarRowDimension::reorganize(bool reread) {
  if (reread)
    readSettings();
  else
    recalcBounds();
  const TZDataBarDraw* settings = CallGetDataBarDraw();
  getContainsB();
  calculate();
  OdArray<OdInt32> segments;
  OdGeDoubleArray distances;
  if (!calculateSegments(segments, &distances, true, false)) return false;
  calculateSubdimensions(segments, settings, reread);
  DP_fillPoints();
  // A row's points were emptied by recalcBounds and so already taken afresh by calculateSegments, from
  // what the sub-dimensions leave alone; single cuts may have drawn on points from before.
  if (!reread && !isARow) calculatePoints();
  return true;
}

namespace {

// The groups of a row whose bars stand side by side (parallel, on a line or an arc) or fan out from one
// point; the breaks between them.
struct RowGroups {
  const OdArray<const OdGeMatrix3d*>& m;
  OdGeTol t1, t2;

  bool has(OdInt32 i) const { return i >= 0 && static_cast<unsigned>(i) < m.length() && m[i]; }
  OdGePoint3d position(OdInt32 i) const { return flatPoint(*m[i] * OdGePoint3d::kOrigin); }
  OdGeVector3d axis(OdInt32 s) const {
    const OdGeVector3d x = *m[s] * OdGeVector3d::kXAxis;
    return x.isParallelTo(OdGeVector3d::kZAxis, t1) ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
  }
  // Bar j's direction along the axis of the group's first bar s (axis(s), taken once per walk).
  OdGeVector3d direction(OdInt32 j, OdInt32 s, const OdGeVector3d& axisOfS) const {
    OdGeVector3d d = *m[j] * axisOfS;
    if (j == s) d.z = 0.0;
    return d;
  }
  bool meet(OdInt32 s, OdInt32 j, const OdGeVector3d& axisOfS, OdGePoint3d& at) const {
    const OdGeLine3d a(position(s), flatVector(direction(s, s, axisOfS)));
    const OdGeLine3d b(position(j), flatVector(direction(j, s, axisOfS)));
    return a.intersectWith(b, at);
  }

  // The last bar of the group from s; fan tells which way it was walked.
  OdInt32 walk(OdInt32 s, bool fan) const {
    const OdInt32 count = static_cast<OdInt32>(m.length());
    const OdGeVector3d axisOfS = axis(s);
    const OdGeVector3d ds = direction(s, s, axisOfS);
    OdInt32 j = s + 1;
    if (!fan) {
      OdGeVector3d step;
      bool arc = false;
      for (; j < count && has(j); ++j) {
        if (!direction(j, s, axisOfS).isParallelTo(ds, t1)) break;
        if (j == s + 1) {
          step = position(s) - position(s + 1);
          if (step.isZeroLength()) break;
          continue;
        }
        const OdGeVector3d fromS = position(j) - position(s);
        if (j == s + 2) {
          arc = !fromS.isParallelTo(step, t1);
          continue;
        }
        if (!arc) {
          if (!fromS.isParallelTo(step, t1)) break;
        } else {
          const OdGeCircArc3d circle(position(j - 3), position(j - 2), position(j - 1));
          if (std::fabs(circle.center().distanceTo(position(j)) - circle.radius()) > OdGeContext::gTol.equalPoint())
            break;
        }
      }
      if (arc && j - s < 4) --j;
      return j;
    }
    bool haveMeeting = false;
    OdGePoint3d meeting;
    for (; j < count && has(j); ++j) {
      if (direction(j, s, axisOfS).isParallelTo(ds, t1)) {
        OdGePoint3d at;
        if (haveMeeting && has(j + 1) && !direction(j + 1, s, axisOfS).isParallelTo(ds) &&
            meet(s, j + 1, axisOfS, at) && at.isEqualTo(meeting, t2))
          continue;
        break;
      }
      OdGePoint3d at;
      if (!meet(s, j, axisOfS, at)) break;
      if (!haveMeeting) {
        meeting = at;
        haveMeeting = true;
      } else if (!at.isEqualTo(meeting, t2)) {
        break;
      }
    }
    return j;
  }
};

}  // namespace

void YlShBarRowDimension::recalcBounds() {
  if (!isARow) return;
  dimPoints.clear();
  if (barIds.isEmpty()) return;
  // The row stays open for read while its placements are compared and fitted: they are read where they
  // are, and copied only when a new fitting is kept.
  OdDbObjectPtr holder;
  if (openForRead(barIds[0], holder) != eOk) return;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  if (!row) return;
  OdArray<const OdGeMatrix3d*> m;
  row->getTransMatrixArray(m);
  // The fitting walks every bar: the same placements and range fit as they did the last time.
  FittedRange& memo = fittedRange;
  double tolerance = 1e-5;
  BoundUnits().rozmerProNacteni(&tolerance, nullptr, -1, 0);
  const auto samePlacements = [&] {
    if (memo.matrices.length() != m.length() || memo.present.size() != m.length()) return false;
    for (unsigned i = 0; i < m.length(); ++i) {
      if (memo.present[i] != (m[i] != nullptr)) return false;
      if (m[i] && std::memcmp(m[i], &memo.matrices[i], sizeof(OdGeMatrix3d)) != 0) return false;
    }
    return true;
  };
  if (memo.valid && memo.tolerance == tolerance && memo.first == firstDescribedBar &&
      memo.last == lastDescribedBar && memo.regular == isRegular && memo.allBars == dimAllBars && samePlacements()) {
    firstDescribedBar = memo.fittedFirst;
    lastDescribedBar = memo.fittedLast;
    steppedRow = memo.stepped;
    return;
  }
  memo.valid = false;
  memo.first = firstDescribedBar;
  memo.last = lastDescribedBar;
  memo.regular = isRegular;
  memo.allBars = dimAllBars;
  memo.tolerance = tolerance;
  fitDescribedRange(m);
  memo.matrices.clear();
  memo.matrices.reserve(m.length());
  memo.present.assign(m.length(), false);
  for (unsigned i = 0; i < m.length(); ++i) {
    memo.matrices.append(m[i] ? *m[i] : OdGeMatrix3d());
    memo.present[i] = m[i] != nullptr;
  }
  memo.fittedFirst = firstDescribedBar;
  memo.fittedLast = lastDescribedBar;
  memo.stepped = steppedRow;
  memo.valid = true;
}

void YlShBarRowDimension::fitDescribedRange(const OdArray<const OdGeMatrix3d*>& m) {
  double stored = 1e-5;
  BoundUnits().rozmerProNacteni(&stored, nullptr, -1, 0);
  const RowGroups groups{m, OdGeTol(1e-5, 1e-5), OdGeTol(stored, stored)};
  const OdInt32 count = static_cast<OdInt32>(m.length());
  OdInt32 first = 0;
  while (first < count && !m[first]) ++first;
  OdInt32 last = count - 1;
  while (last >= 0 && !m[last]) --last;
  if (first > last) return;

  OdArray<OdInt32> breaks({first});
  bool fan = false, anyFan = false;
  while (!breaks.isEmpty()) {
    const OdInt32 s = breaks.last();
    if (s >= count - 1 || !groups.has(s + 1)) break;
    OdInt32 j = groups.walk(s, fan);
    if (j <= s + 1) {
      if (fan) break;
      fan = true;
      continue;
    }
    breaks.append(j - 1);
    anyFan = anyFan || fan;
    fan = false;
  }
  if (!anyFan) breaks = OdArray<OdInt32>({first, last});
  for (unsigned k = 1; k < breaks.length(); ++k) {
    if (breaks[k] - breaks[k - 1] <= 1) continue;
    if (firstDescribedBar >= breaks[k - 1] && firstDescribedBar < breaks[k]) {
      firstDescribedBar = breaks[k - 1];
      lastDescribedBar = breaks[k];
    }
  }
  if (firstDescribedBar < first) firstDescribedBar = first;
  if (lastDescribedBar > last) lastDescribedBar = last;

  steppedRow = 0;
  const OdInt32 f = firstDescribedBar, l = lastDescribedBar;
  if (l - f > 1 && f >= 0 && l < count && groups.has(f) && groups.has(f + 1)) {
    const OdGeVector3d u = flatVector(*m[f] * OdGeVector3d::kXAxis);
    const OdGeVector3d q = groups.position(f + 1) - groups.position(f);
    if (!u.isZeroLength(groups.t2) && !q.isZeroLength(groups.t2)) {
      OdInt32 j = f + 2;
      for (; j <= l; ++j) {
        if (!groups.has(j)) break;
        const OdGeVector3d x = flatVector(*m[j] * OdGeVector3d::kXAxis);
        if (!x.isCodirectionalTo(u, groups.t1)) break;
        if (isRegular && !(groups.position(j) - groups.position(f)).isCodirectionalTo(q)) break;
      }
      if (j < l && !dimAllBars) steppedRow = 1;
    }
  }
}

void YlShBarRowDimension::setExtLineVec(const OdGeVector3d& vector, double ratio) {
  assertWriteEnabled();
  if (!finite(vector) || !std::isfinite(ratio)) return;
  const OdGeVector3d along = ProjectVectorOnDirection(vector, extLineVec);
  if (along.isZeroLength() || vector.isPerpendicularTo(extLineVec)) return;
  extLineVec = along.normal();
  extLineRatio = ratio;
}

void YlShBarRowDimension::tameExtLineVector() {
  if (std::isfinite(extLineRatio) && finite(extLineVec) && !extLineVec.isZeroLength()) return;
  OdGeVector3d v = getPositiveDirection();
  extLineVec = v.isZeroLength() ? OdGeVector3d::kXAxis : v.normal();
  extLineRatio = 0.0;
}

Orva::ErrorStatus YlShBarRowDimension::initExtLineVec() {
  assertWriteEnabled();
  if (!isARow || !dimDirection) {
    OdGeVector3d v = isRegular ? -TurnLeftAboutZ(calculateDirVector()) : TurnLeftAboutZ(realDirVec);
    extLineVec = v.isZeroLength() ? v : v.normal();
    extLineRatio = 1.0;
    return eOk;
  }
  extLineRatio = 1.0;
  if (barIds.isEmpty()) return eNullObjectId;
  OdDbObjectPtr holder;
  const OdResult status = openForRead(barIds[0], holder);
  if (status != eOk) return status;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  if (!row) return eNotThatKindOfClass;
  const RowBars bars(*row);
  OdInt32 i = firstDescribedBar;
  while (i < lastDescribedBar && !bars.has(i)) ++i;
  if (i >= lastDescribedBar || !bars.has(i)) return eOk;
  const OdGeMatrix3d m = bars.matrix(i);
  const OdGeVector3d axis =
      (m * OdGeVector3d::kXAxis).isParallelTo(OdGeVector3d::kZAxis) ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
  OdGeVector3d v = flatVector(m * axis + row->getTransVecToCutPnt());
  // Bars seen end on whose own Y axis runs with the row (a slab's or a wall's bars in a section) give no
  // direction off the row: extension lines along the row would keep the dimension on the bars wherever it
  // is dragged. They stand square to the row then, as without a direction of their own; an axis a hair off
  // the run (within 0.001) gives extension lines as useless.
  const OdGeVector3d run = bars.along(firstDescribedBar, lastDescribedBar);
  if (v.isZeroLength() || v.isParallelTo(run, OdGeTol(1e-3, 1e-3))) v = TurnLeftAboutZ(run);
  extLineVec = v.isZeroLength() ? v : v.normal();
  return eOk;
}

Orva::ErrorStatus YlShBarRowDimension::setExtLineVecRatio(const OdGePoint3d& point) {
  assertWriteEnabled();
  // The in-plane path measures against its point records.
  if (!isARow && dimDirType == 2) return static_cast<Orva::ErrorStatus>(5);
  const OdGeVector3d unit = extLineVec.isZeroLength() ? extLineVec : extLineVec.normal();
  extLineRatio = unit.dotProduct(point - getInsertPoint());
  return eOk;
}

// Row spacing edits and measures: the end-length change with its rest space, scaling with the spacing
// checks, re-division, offsets and groups from arrays, spacings perpendicular to the bars and from another
// polyline, the measured offsets and the re-sorting of per-bar sub-definitions.
#include <cmath>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "CallFunctions.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarRowVarReference.h"

namespace {
// Largest difference at which an end group's spacing still counts as the stored rest space, so
// that setLength can recognise the group it added earlier.
constexpr double kMergeTolerance = 1e-10;
// Texts of the spacing checks, group 13.
constexpr int kTextBelowDiameter = 5558;
constexpr int kTextBelowMinimum = 5174;
constexpr int kTextAboveMaximum = 5175;
constexpr int kMsgExclamation = 48;
constexpr int kMsgQuestionYesNo = 36;
// The spacing questions are refused by this answer alone; whatever else the message box returns
// lets the check go on.
constexpr int kAnswerNo = 7;

// Unsigned distance from the point to the plane through origin. The normal may have any length
// because a copy is normalized first: a point 5 above the plane gives 5 even with the normal (0,
// 0, 2). A zero normal gives 0.
double planeDistance(const OdGePoint3d& point, const OdGePoint3d& origin, const OdGeVector3d& normal) {
  OdGeVector3d n = normal;
  if (n.isZeroLength()) return 0.0;
  n.normalize();
  return std::fabs((point - origin).dotProduct(n));
}
}  // namespace

// ---- the end-length change

Orva::ErrorStatus YlRcBarRowReference::setLength(unsigned int& atEnd, const double& delta) {
  assertWriteEnabled();
  // An empty list or a zero spacing leaves nothing to lengthen or shorten.
  if (lengthVarDist() == 0) return 5;
  // The list holds flat pairs of count and spacing, so 5, 200, 1, 50 means five gaps of 200 and
  // one of 50. The copy lets the failures below put the list back after groups have been removed.
  const OdArray<double> saved = *distArray;
  const bool end = atEnd != 0;
  // A reference to the member, so addRest stores the new rest space in the row itself.
  double& rest = end ? restEnd : restStart;
  // Index of the count in the group at the edited end. It is worked out on each call because
  // removing a group at the far end moves it.
  auto groupAt = [&]() -> uint32_t { return end ? 2 * (lengthVarDist() - 1) : 0; };
  auto restoreFail = [&]() -> Orva::ErrorStatus {
    *distArray = saved;
    return 5;
  };
  double rem = delta;
  // An end group whose spacing equals the stored rest is taken as the rest space. Its length goes
  // back into the change before whole spacings are counted: with 5 x 200 and a rest of 50, a
  // change of 180 becomes 230, which gives 6 x 200 and a rest of 30.
  if (rest != 0.0 && lengthVarDist() > 0 && std::fabs((*distArray)[groupAt() + 1] - rest) < kMergeTolerance) {
    rem += (*distArray)[groupAt()] * (*distArray)[groupAt() + 1];
    removeDistAt(groupAt());
  }
  if (lengthVarDist() == 0) return restoreFail();
  double s = (*distArray)[groupAt() + 1];
  // Written as a negated comparison so that a NaN spacing fails along with zero and negative ones.
  if (!(s > 0.0)) return restoreFail();
  // Rounding down keeps the remainder from going negative when shortening: 5 x 200 with a change
  // of -50 gives -1, so four gaps stay and the rest is 150.
  const double whole = std::floor(rem / s);
  // The finite test has to precede the cast to an integer, which is undefined for infinity and
  // NaN.
  if (!std::isfinite(whole) || !editHoldsBars(*distArray, whole)) return restoreFail();
  int64_t k = static_cast<int64_t>(whole);
  // The rest space is a group of its own: it must not merge into the group it follows.
  auto addRest = [&](double value) {
    rest = std::fabs(value);
    if (rest == 0.0) return;
    if (end) {
      // Count first, then spacing; at the start of the list the same pair is inserted in reverse
      // order to end up alike.
      distArray->append(1.0);
      distArray->append(rest);
    } else {
      distArray->insertAt(0, rest);
      distArray->insertAt(0, 1.0);
    }
  };
  if (k < 0) {
    // The shortening uses up the whole end group, so the group goes and its length is credited to
    // the remainder. With 3 x 100 and 2 x 200, a change of -350 removes the second group, leaves
    // 50, and ends as 3 x 100 with a rest of 50.
    while (static_cast<double>(-k) >= (*distArray)[groupAt()]) {
      rem += (*distArray)[groupAt()] * s;
      removeDistAt(groupAt());
      if (lengthVarDist() == 0) return restoreFail();
      s = (*distArray)[groupAt() + 1];
      if (!(s > 0.0)) return restoreFail();
      // The next group may have another spacing, so the whole gaps are counted anew from the
      // remaining length.
      k = static_cast<int64_t>(std::floor(rem / s));
      if (k >= 0) break;
    }
    if (k < 0) {
      (*distArray)[groupAt()] -= static_cast<double>(-k);
      addRest(rem - static_cast<double>(k) * s);
      return 0;
    }
  }
  if (k != 0) (*distArray)[groupAt()] += static_cast<double>(k);
  addRest(rem - static_cast<double>(k) * s);
  return 0;
}

// ---- scaling and checks

Orva::ErrorStatus YlRcBarRowReference::checkDistance(const double& spacing, int& asked, bool check) {
  // A spacing below the bar diameter is refused outright with 353. One outside the minimum or
  // maximum is put to the user, and a refusal returns 367 or 368.
  if (!check) return 0;
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  double dia = def.object()->getBarDiameter();
  {
    UnitsAndInputs units(nullptr);
    units.rozmerProNacteni(&dia, nullptr, -1, 0);
  }
  if (dia > spacing) {
    CallMsgBoxById(kTextBelowDiameter, kMsgExclamation);
    return 353;
  }
  const int verdict = CheckBarSpacing(spacing, dia);
  // Bit 1 of asked marks an accepted spacing below the minimum, bit 2 one above the maximum. The
  // caller keeps the variable across its spacings, so each question is accepted once for the whole
  // row.
  if (verdict == 1 && !(asked & 1)) {
    if (CallMsgBoxById(kTextBelowMinimum, kMsgQuestionYesNo) == kAnswerNo) return 367;
    asked |= 1;
  } else if (verdict == 2 && !(asked & 2)) {
    if (CallMsgBoxById(kTextAboveMaximum, kMsgQuestionYesNo) == kAnswerNo) return 368;
    asked |= 2;
  }
  return 0;
}

// Scales gap by gap: the spacings are expanded first, then the list is rebuilt from them. The
// offsets, rests and length are multiplied only after every spacing has passed, so a refused check
// leaves them unscaled.
Orva::ErrorStatus YlRcBarRowReference::scaleDist(double& factor, bool check) {
  assertWriteEnabled();
  OdArray<double> spaces;
  spaceList(spaces);
  if (!distArray) distArray = new OdArray<double>;
  distArray->clear();
  int asked = 0;
  for (double d : spaces) {
    const double scaled = d * factor;
    const Orva::ErrorStatus st = checkDistance(scaled, asked, check);
    if (st != 0) {
      distArray->clear();
      // The original spacings are put back one gap at a time from the expanded list, since the
      // groups were cleared before the loop.
      for (double original : spaces) appendDist(1.0, original);
      return st;
    }
    appendDist(1.0, scaled);
  }
  length *= factor;
  prvOdsBase *= factor;
  posOdsBase *= factor;
  prvOds *= factor;
  posOds *= factor;
  restStart *= factor;
  restEnd *= factor;
  halfSkipDist *= factor;
  return 0;
}

// Divides each group's span anew so that no spacing exceeds the old one times the ratio. For 10 x
// 200 and a ratio of 0.3 the limit is 60, the span 2000 needs 34 gaps, and the spacing becomes
// about 58.82.
Orva::ErrorStatus YlRcBarRowReference::chgDistByDim(double ratio) {
  assertWriteEnabled();
  if (!(ratio > 0.0)) return 5;
  // A small ratio multiplies the counts: the groups are worked out apart and taken only if the row holds them.
  OdArray<double> groups = distArray ? *distArray : OdArray<double>();
  for (uint32_t g = 0; 2 * g + 1 < groups.size(); ++g) {
    const double n = groups[2 * g];
    const double d = groups[2 * g + 1];
    const double span = n * d;
    const double count = std::ceil(span / (d * ratio));
    // Skips a group with no gaps, and one with zero spacing, where the division gives NaN.
    if (!(count > 0.0)) continue;
    groups[2 * g] = count;
    groups[2 * g + 1] = span / count;
  }
  if (!editHoldsBars(groups, 0.0)) return 5;
  if (distArray) *distArray = groups;
  // The number of bars may have changed, and a variable row keeps a sub-item index for each bar,
  // so these are built again.
  if (YlRcBarRowVarReference::desc() && isKindOf(YlRcBarRowVarReference::desc()))
    static_cast<YlRcBarRowVarReference*>(this)->remakeFreeBar(nullptr);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::setOffsetAndDist(const double& first, const OdArray<int>& counts,
                                                        const OdArray<double>& spacings, const double& last, int a,
                                                        int b) {
  assertWriteEnabled();
  if (!distArray) distArray = new OdArray<double>;
  distArray->clear();
  const unsigned pairs = std::min(counts.size(), spacings.size());
  // With b below a the row is laid the other way round: the end offsets swap and the groups are
  // put in from the front. Counts 3, 5 with spacings 100, 200 become 5, 200, 3, 100. Entries
  // without a partner in the other array are ignored.
  if (b < a) {
    prvOds = prvOdsBase = last;
    posOds = posOdsBase = first;
    for (unsigned i = 0; i < pairs; ++i) {
      distArray->insertAt(0, spacings[i]);
      distArray->insertAt(0, static_cast<double>(counts[i]));
    }
  } else {
    prvOds = prvOdsBase = first;
    posOds = posOdsBase = last;
    for (unsigned i = 0; i < pairs; ++i) {
      distArray->append(static_cast<double>(counts[i]));
      distArray->append(spacings[i]);
    }
  }
  return 0;
}

// ---- spacings measured otherwise

Orva::ErrorStatus YlRcBarRowReference::perpDistArray(const OdArray<double>& perpendicular, OdArray<double>& along,
                                                     double& rest) {
  // Turns distances measured across the bars into distances along the path. Planes parallel to the
  // first bar's plane are set off from the path's start, and the path is cut with each. On a
  // straight path at 45 degrees to the normal, 100 across becomes about 141.4 along.
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  OdGePoint3d p0;
  poly->getPointAt(0, p0);
  OdGeMatrix3d frame;
  OdGeVector3d z0;
  Orva::ErrorStatus st = getMatrix(0, frame, nullptr, nullptr, nullptr, &z0);
  if (st != 0) return st;
  if (z0.isZeroLength()) return 5;
  z0.normalize();
  const OdGePoint3d i0 = getInsPoint(0);
  const OdGePoint3d i1 = getInsPoint(1);
  // A row of one bar has no direction from bar to bar.
  OdGeVector3d n = i1 - OdGePlane(i0, z0).closestPointTo(i1);
  if (n.isZeroLength()) return 5;
  n.normalize();
  OdGePlane b;
  if ((st = getPlanePoly(b)) != 0) return st;
  double pathLength = 0.0;
  PolylineLength(poly.get(), pathLength);
  double acc = 0.0, previous = 0.0, shift = 0.0;
  for (unsigned i = 0; i < perpendicular.size(); ++i) {
    // The distances add up from the path's start, so the first entry is the offset to the first
    // bar and not a gap between bars.
    shift += perpendicular[i];
    const OdGePlane a(p0 + n * shift, n);
    OdGeLine3d line;
    if (!a.intersectWith(b, line)) return 5;
    OdGePoint3d crossing, second;
    if (!IntersectPolylineWithLine(line, poly.get(), crossing, second)) return 5;
    double d = 0.0, param = 0.0;
    if (poly->getParamAtPoint(crossing, param) != eOk || poly->getDistAtParam(param, d) != eOk)
      d = i + 1 == perpendicular.size() ? pathLength : previous;
    along.append(d - acc);
    acc = d;
    previous = d;
  }
  rest = pathLength - acc;
  return 0;
}

// Carries the bars' planes over to the target polyline and takes the spacings from where they
// cross it. Only the length of reach matters; the search runs both ways along each bar plane's
// trace in the row's plane.
Orva::ErrorStatus YlRcBarRowReference::projectDist(OdSmartPtr<OdDbPolyline> target, const OdGeVector3d& reach) {
  assertWriteEnabled();
  if (target.isNull()) return 5;
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  const Orva::ErrorStatus st = createInsArray(points, directions, false);
  if (st != 0) return st;
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  const OdGePlane e(points[0], poly->normal());
  const double r = reach.length();
  OdArray<double> retained;
  double sum = 0.0;
  for (unsigned i = 0; i < points.size(); ++i) {
    OdGeMatrix3d frame;
    OdGeVector3d z;
    if (getMatrix(def.object(), static_cast<int32_t>(i), frame, nullptr, nullptr, nullptr, &z) != 0 ||
        z.isZeroLength())
      continue;
    OdGeLine3d cross;
    if (!e.intersectWith(OdGePlane(points[i], z), cross)) continue;
    const OdGeVector3d u = cross.direction().normal();
    OdDbLinePtr line = CreateLine(points[i] + u * r, points[i] - u * r);
    OdGePoint3dArray crossings;
    if (line->intersectWith(target.get(), OdDb::kOnBothOperands, e, crossings) != eOk || crossings.isEmpty())
      continue;
    double param = 0.0, d = 0.0;
    if (target->getParamAtPoint(crossings[0], param) != eOk || target->getDistAtParam(param, d) != eOk) continue;
    // Only crossings that advance along the target are kept. Crossings at 150, 350, 340 and 600
    // give 150, 200 and 250, the one at 340 being dropped.
    const double v = d - sum;
    if (v > 0.0) {
      retained.append(v);
      sum += v;
    }
  }
  // Nothing beyond the first crossing keeps the row's spacings.
  if (retained.size() < 2) return 5;
  if (!distArray) distArray = new OdArray<double>;
  distArray->clear();
  // Starts at 1 because the first value is the distance from the target's start to the first
  // crossing kept, not a spacing.
  for (unsigned i = 1; i < retained.size(); ++i) appendDist(1.0, retained[i]);
  return 0;
}

// One factor, taken at the first bar, serves the whole row. If the first offset is 100 along the
// path and 70.7 across the bars, a spacing of 200 is given as 141.4. When the bar's frame cannot
// be read, the spacings stay as measured along the path.
void YlRcBarRowReference::fillDistArray(OdArray<double>& spaces, bool perpendicular) {
  setLength();
  double factor = 1.0;
  if (perpendicular && !poly.isNull()) {
    OdGeMatrix3d frame;
    OdGePoint3d origin;
    OdGeVector3d z;
    if (getMatrix(0, frame, &origin, nullptr, nullptr, &z) == 0 && !z.isZeroLength()) {
      if (prvOds >= 1e-6) {
        OdGePoint3d start;
        poly->getPointAtDist(0.0, start);
        factor = planeDistance(start, origin, z) / prvOds;
      } else {
        // No first offset to measure against: the ratio at the first bar itself.
        OdGePoint3d at;
        OdGeVector3d direction;
        if (poly->getPointAtDist(prvOds, at) == eOk && getInsAngle(poly, at, prvOds, direction, false) == 0 &&
            !direction.isZeroLength())
          factor = std::fabs(direction.normal().dotProduct(z.normal()));
      }
    }
  }
  OdArray<double> list;
  spaceList(list);
  for (double s : list) spaces.append(s * factor);
}

bool YlRcBarRowReference::barsLieInRowPlane() const {
  assertReadEnabled();
  if (poly.isNull()) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return false;
  OdGeMatrix3d frame;
  OdGeVector3d z;
  if (getMatrix(def.object(), 0, frame, nullptr, nullptr, nullptr, &z) != 0 || z.isZeroLength()) return false;
  if (z.isParallelTo(poly->normal())) return true;
  // A straight path keeps the normal of the view it was laid in (a wall's row laid up its side view), which
  // says nothing of the bars: they share one plane when the path runs within it.
  if (getRowType(TZBarRow::eRowPath) != TZBarRow::eRowPathStraight) return false;
  OdGePoint3d start, end;
  poly->getPointAt(0, start);
  poly->getPointAt(poly->numVerts() - 1, end);
  return (end - start).isPerpendicularTo(z);
}

void YlRcBarRowReference::fillDistArray(OdArray<double>& spaces, OdArray<double>& perpendicularSpaces) {
  setLength();
  spaceList(spaces);
  // Bars in the row's own plane have no distance across their planes: bar to bar is along the path.
  if (getRowType(TZBarRow::eRowParallel) != TZBarRow::eRowBarsParallel || barsLieInRowPlane()) {
    perpendicularSpaces.append(spaces);
    return;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return;
  // One bar more than there are gaps.
  const int32_t n = static_cast<int32_t>(spaces.size()) + 1;
  bool havePrevious = false;
  OdGePoint3d previousOrigin;
  OdGeVector3d previousZ;
  for (int32_t j = 0; j < n; ++j) {
    OdGeMatrix3d frame;
    OdGePoint3d origin;
    OdGeVector3d z;
    // A bar whose frame cannot be read is passed over, and the next distance runs from the last
    // readable bar, so this list can be shorter than spaces.
    if (getMatrix(def.object(), j, frame, &origin, nullptr, nullptr, &z) != 0) continue;
    if (havePrevious) perpendicularSpaces.append(planeDistance(origin, previousOrigin, previousZ));
    previousOrigin = origin;
    previousZ = z;
    havePrevious = true;
  }
}

// Measured, this is the distance from the path's start to the first bar's plane; otherwise, or
// when the geometry cannot be read, it is the stored offset along the path.
double YlRcBarRowReference::getPrvOds(bool measured) {
  if (!measured || poly.isNull()) return prvOds;
  OdGeMatrix3d frame;
  OdGePoint3d origin;
  OdGeVector3d z;
  if (getMatrix(0, frame, &origin, nullptr, nullptr, &z) != 0) return prvOds;
  OdGePoint3d start;
  if (poly->getPointAtDist(0.0, start) != eOk) return prvOds;
  return planeDistance(start, origin, z);
}

double YlRcBarRowReference::getPosOds(bool measured) {
  if (!measured || poly.isNull()) return posOds;
  OdGeMatrix3d frame;
  OdGePoint3d origin;
  OdGeVector3d z;
  // Bars are numbered from zero, so the last one is the count less one.
  if (getMatrix(getNrBar(false) - 1, frame, &origin, nullptr, nullptr, &z) != 0) return posOds;
  double pathLength = 0.0;
  PolylineLength(poly.get(), pathLength);
  OdGePoint3d end;
  if (poly->getPointAtDist(pathLength, end) != eOk) return posOds;
  return planeDistance(end, origin, z);
}

double YlRcBarRowReference::getDist3Pnt(OdSmartPtr<OdDbPolyline> path, unsigned int segment,
                                        const OdGePoint3d& point, bool toEnd) const {
  if (path.isNull()) return 0.0;
  switch (path->segType(segment)) {
    case OdDbPolyline::kLine: {
      OdGeLineSeg3d line;
      path->getLineSegAt(segment, line);
      return toEnd ? point.distanceTo(line.endPoint()) : line.startPoint().distanceTo(point);
    }
    case OdDbPolyline::kArc: {
      double d0 = 0.0, d1 = 0.0;
      const unsigned next = (segment + 1) % path->numVerts();
      if (path->getDistAtParam(segment, d0) != eOk) return 0.0;
      // On the segment that closes the polyline the next vertex is number 0, whose distance is 0.
      // The end is then read at the parameter equal to the vertex count: segment 3 of four
      // vertices ends at parameter 4.
      if (next == 0) path->getDistAtParam(path->numVerts(), d1);
      else path->getDistAtParam(next, d1);
      OdGePoint3d start, middle;
      path->getPointAt(segment, start);
      if (path->getPointAtDist((d0 + d1) / 2.0, middle) != eOk) return 0.0;
      try {
        const OdGeCircArc3d arc(start, middle, point);
        return arc.radius() * std::fabs(arc.startAng() - arc.endAng());
      } catch (const OdError&) {
        return 0.0;
      }
    }
    default:
      return 0.0;
  }
}

// ---- sub-definitions

Orva::ErrorStatus YlRcBarRowReference::sortIndDefArrayBase(OdArray<int>& newIndexes, OdArray<int>& oldIndexes) {
  // Renumbers the row's per-bar sub-definition indexes after the definition has compared its free
  // items. The definition is opened for write because its sub-items may be removed here.
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForWrite);
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarDefinition>> second;
  YlRcBarDefinition* definition = def.openStatus() == eOk ? def.object() : nullptr;
  if (!definition) {
    // A second attempt that opens goes on with the re-sort.
    second.reset(new PvReoDbObjectPointer<YlRcBarDefinition>(barDefinitionId, OdDb::kForWrite));
    // The second pointer is held outside this block, since the definition taken from it is used
    // until the end of the method.
    if (second->openStatus() != eOk) return second->openStatus();
    definition = second->object();
  }
  if (!definition->isFreeLengthItem()) return 0;
  OdArray<int> list = indDefArray;
  newIndexes = indDefArray;
  OdDbObjectId newId;
  OdGeMatrix3d matrix;
  Orva::ErrorStatus st = definition->compareFreeItems(newIndexes, oldIndexes, nullptr, &newId, &matrix, offsetArray);
  if (st == 31) st = 0;
  // On 353 the definition gives up its sub-items and its free-length state, and the row's list is
  // emptied to match. The code is still returned to the caller.
  if (st == 353) {
    definition->removeAllSubItem();
    list.clear();
  } else {
    for (unsigned i = 0; i < indDefArray.size(); ++i) {
      OdArray<int>::size_type at = 0;
      // Equal positions in the two arrays pair an old index with its new one. With old 4, 7 and
      // new 1, 2, the list 7, 4, 7 becomes 2, 1, 2; an index that is not found stays as it was.
      if (oldIndexes.find(indDefArray[i], at) && at < newIndexes.size()) list[i] = newIndexes[at];
    }
  }
  if (st == 353) definition->cancelFreeLengthItem();
  // A row already in the database may be open for read only and must be upgraded before its list
  // changes.
  if (!objectId().isNull() && !isWriteEnabled()) upgradeOpen();
  setIndDefArray(list);
  return st;
}

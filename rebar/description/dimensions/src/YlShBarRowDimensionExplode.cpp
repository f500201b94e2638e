// A row dimension turned into plain entities: its explode (what it draws, then its descriptions' pieces),
// and the red marking of one bar range (a line or arc with an arrowhead at each end) that the row
// description commands show while a description is placed.
#include <cmath>

#include "DbArc.h"
#include "DbDatabase.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DimensionSupport.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeRay3d.h"
#include "PvReoBarMessages.h"
#include "TZExplodeDraw.h"
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"

namespace {

// Both chain markings return this when getDimDrawParams leaves no point to mark. By then nothing
// has been added to the drawing or to the ids.
constexpr Orva::ErrorStatus kNoSegments = 147;
constexpr OdUInt16 kRed = 1;

OdGeVector3d project(const OdGeVector3d& a, const OdGeVector3d& b) { return ProjectVectorOnDirection(a, b); }

}  // namespace

// commonDraw is not const, so it is reached through a const_cast while the entity is open for
// read; the keep object is created first and lives until the draw and the description loop are
// done. A description that does not open or is no entity is passed over. After an exception the
// result is still eOk, and entities keeps whatever was added before it.
OdResult YlShBarRowDimension::subExplode(OdRxObjectPtrArray& entities) const {
  assertReadEnabled();
  try {
    TZExplodeDraw collector(entities);
    KeepFiledWhileRead keep(*this);
    const_cast<YlShBarRowDimension*>(this)->commonDraw(&collector, true);
    for (const OdDbObjectId& id : descIds) {
      OdDbObjectPtr object;
      if (openForRead(id, object) != eOk) continue;
      if (const OdDbEntity* description = OdDbEntity::cast(object).get()) description->explode(entities);
    }
  } catch (...) {
    ShowMessageText(u"Exception in YlShBarRowDimension::explode", 16);
  }
  return eOk;
}

// The colour is set before the entity goes into the drawing. A dimension without a database of its
// own takes the other helper, which gets no database to work with.
OdDbObjectId YlShBarRowDimension::appendMarking(OdDbEntity* entity) const {
  entity->setColorIndex(kRed);
  OdDbObjectId id;
  OdDbDatabase* db = database();
  if (db)
    AppendEntityToDatabaseSpace(db, u"*Model_Space", entity, id);
  else
    AppendEntityToSpace(entity, id, u"*Model_Space", 1);
  return id;
}

// The direction points out through the tip, away from the shaft, and need not be a unit vector.
// With markSize 100 the corners lie 100 behind the tip and about 26.8 to each side. A zero
// direction is left as it is, which puts all corners on the tip.
OdDbObjectId YlShBarRowDimension::createArrowSolid(const OdGePoint3d& tip, OdGeVector3d direction) const {
  direction = direction.isZeroLength() ? direction : direction.normal();
  // Back corners markSize behind the tip, at 15 degrees either side of the shaft.
  const OdGeVector3d across = TurnLeftAboutZ(direction) * (markSize * std::tan(M_PI / 12.0));
  const OdGePoint3d back = tip - direction * markSize;
  const OdGePoint3d a = back + across, b = back - across;
  OdSmartPtr<OdDbSolid> solid = OdDbSolid::createObject();
  solid->setPointAt(0, a);
  solid->setPointAt(1, tip);
  solid->setPointAt(2, b);
  solid->setPointAt(3, a);
  return appendMarking(solid.get());
}

// Moves the point to a segment boundary by walking the chain from the first dimension point and
// stopping as soon as the next boundary is farther away. With boundaries at 0, 100, 250 and 400, a
// point at 180 goes to 250 (70 away against 80). On a tie the walk goes on to the later boundary.
void YlShBarRowDimension::fitPointToSubDim(OdGePoint3d& point, const OdGePoint3dArray& starts,
                                           const OdGeVector3dArray& dimVecs, bool skipFirst) const {
  if (starts.isEmpty() || dimVecs.isEmpty()) return;
  OdGePoint3d b = starts[0] + dimVecs[0];
  unsigned i = 0;
  if (skipFirst) {
    // Without a first segment there is nothing to skip to: the point stays.
    if (segmentVecs.isEmpty()) return;
    b += segmentVecs[0];
    i = 1;
  }
  for (; i < segmentVecs.length(); ++i) {
    // A chain that is not regular has its segments measured along realDirVec, so the steps must be
    // projected the same way or the boundaries would drift off the dimension line.
    const OdGePoint3d next = b + (isRegular ? segmentVecs[i] : project(segmentVecs[i], realDirVec));
    if (b.distanceTo(point) < next.distanceTo(point)) break;
    b = next;
  }
  point = b;
}

// Turns a range of bars into indices of the chain's points. The results may lie outside the chain,
// for instance -1 when there are no anchors, so both callers clamp them before indexing.
void YlShBarRowDimension::subDimRange(bool whole, int first, int last, unsigned count, bool straight, int& from,
                                      int& to, bool& skipFirst) const {
  skipFirst = false;
  bool walked = false;
  if (whole) {
    from = 0;
    to = static_cast<int>(count) - 1;
  } else if (straight && dimAllBars) {
    // With all bars dimensioned the bar numbers serve directly as indices, and no anchor is
    // searched.
    from = first;
    to = last;
  } else {
    // The nearest anchors; ties go to the later one.
    walked = true;
    from = to = -1;
    bool haveFrom = false, haveTo = false;
    int previous = -1;
    // Anchors at bars 0, 4 and 10 with the range 6 to 7: bar 6 is 4 from bar 10 but 2 from bar 4
    // and takes index 1; bar 7 is 3 from both and takes index 2.
    auto nearest = [&](int bar, int e, int i) { return e - bar > bar - previous ? i - 1 : i; };
    for (unsigned i = 0; i < subDimAnchors.length() && !haveTo; ++i) {
      const int e = subDimAnchors[i].barIndex;
      // Set on every pass, so a last bar beyond all anchors ends on the last anchor.
      to = static_cast<int>(i);
      if (!haveFrom && e >= first) {
        from = e == first ? static_cast<int>(i) : nearest(first, e, static_cast<int>(i));
        haveFrom = true;
      }
      if (haveFrom && e >= last) {
        to = e == last ? static_cast<int>(i) : nearest(last, e, static_cast<int>(i));
        haveTo = true;
      }
      previous = e;
    }
  }
  // A second anchor at bar 0 means one more anchor stands ahead of it. The walk counted that one,
  // so walked indices go down by one; a whole range keeps its indices and just reports the skip.
  if (straight && (whole || walked) && subDimAnchors.length() >= 2 && subDimAnchors[1].barIndex == 0) {
    skipFirst = true;
    if (walked) {
      --from;
      --to;
    }
  }
}

// reorganize runs first because the branches read data of the dimension such as the anchors and
// bar points. Each successful marking appends three ids in the same order: the line or arc, the
// arrow at the start, the arrow at the end.
Orva::ErrorStatus YlShBarRowDimension::getSubDimEnts(bool whole, int first, int last, OdDbObjectIdArray& ids) {
  reorganize(false);
  if (isARow || dimDirType != 2)
    return drawStraightArc() ? getSubDimEntsArc(whole, first, last, ids) : getSubDimEntsStraight(whole, first, last, ids);
  // In the plane of the bars: between the foot points of the bars.
  OdGePoint3d s, e;
  bool haveStart = false;
  for (const RowDimBarPoint& p : dimTempPar.points) {
    if (whole) {
      if (p.isBounce) continue;
      if (!haveStart) s = p.footPoint;
      haveStart = true;
      e = p.footPoint;
    } else {
      if (p.barIndex == first) s = p.footPoint;
      if (p.barIndex == last) e = p.footPoint;
    }
  }
  // Ends that coincide in plan give no direction for the arrows, so nothing is drawn and the
  // answer is still eOk.
  if (OdGePoint2d(s.x, s.y).isEqualTo(OdGePoint2d(e.x, e.y))) return eOk;
  ids.append(appendMarkingLine(s, e));
  ids.append(createArrowSolid(s, s - e));
  ids.append(createArrowSolid(e, e - s));
  return eOk;
}

OdDbObjectId YlShBarRowDimension::appendMarkingLine(const OdGePoint3d& from, const OdGePoint3d& to) const {
  OdSmartPtr<OdDbPolyline> line = OdDbPolyline::createObject();
  // A quarter of markSize is a little under half the arrowhead's back edge, which is about 0.54 of
  // markSize, so the heads stand out from the shaft.
  const double width = markSize / 4.0;
  line->addVertexAt(0, OdGePoint2d(from.x, from.y), 0.0, width, width);
  line->addVertexAt(1, OdGePoint2d(to.x, to.y), 0.0, width, width);
  return appendMarking(line.get());
}

Orva::ErrorStatus YlShBarRowDimension::getSubDimEntsStraight(bool whole, int first, int last, OdDbObjectIdArray& ids) {
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, true);
  const unsigned n = std::min(starts.length(), dimVecs.length());
  // No point of the chain: nothing to mark.
  if (n == 0) return kNoSegments;
  int from = 0, to = 0;
  bool skipFirst = false;
  subDimRange(whole, first, last, n, true, from, to, skipFirst);
  const bool bounceAhead = includeFirstBounce() && (dimAllBars || (dimFirstAndLast && dimFirstAndLastDist));
  // A bounce ahead of the first bar takes up one point of the chain, so the range moves on by one:
  // 2 to 5 becomes 3 to 6. A range starting at 0 keeps its start and takes the bounce in, so 0 to
  // 5 becomes 0 to 6.
  if (bounceAhead) {
    ++to;
    if (from != 0) ++from;
  }
  // Needed after the shifts above: a whole range already ended at n - 1, and the bounce pushes it
  // to n.
  from = std::min(std::max(from, 0), static_cast<int>(n) - 1);
  to = std::max(std::min(to, static_cast<int>(n) - 1), 0);
  OdGePoint3d p = starts[from] + dimVecs[from], q = starts[to] + dimVecs[to];
  if (dimAllBars) {
    fitPointToSubDim(p, starts, dimVecs, skipFirst);
    fitPointToSubDim(q, starts, dimVecs, skipFirst);
  }
  if (!barIds.isEmpty()) {
    OdDbObjectPtr holder;
    if (openForRead(barIds[0], holder) == eOk)
      if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get()) q += row->getTransVecToCutPnt();
  }
  ids.append(appendMarkingLine(p, q));
  ids.append(createArrowSolid(p, p - q));
  ids.append(createArrowSolid(q, q - p));
  return eOk;
}

namespace {

// Where the ray from `from` along `along` meets the circle: the hit nearer to `from` (the second on a tie);
// `fallback` without one.
OdGePoint3d rayHit(const OdGeCircArc3d& circle, const OdGePoint3d& from, const OdGeVector3d& along,
                   const OdGePoint3d& fallback) {
  // A line cannot be built on a zero direction, so this test comes before the intersection.
  if (along.isZeroLength()) return fallback;
  int hits = 0;
  OdGePoint3d a, b;
  if (!circle.intersectWith(OdGeLine3d(from, along), hits, a, b) || hits == 0) return fallback;
  // Only the hits ahead of the start belong to the ray.
  const bool aheadA = (a - from).dotProduct(along) >= 0.0;
  // With a single hit the second point is not a result, so the count is checked before it is used.
  const bool aheadB = hits > 1 && (b - from).dotProduct(along) >= 0.0;
  if (aheadA && aheadB) return from.distanceTo(a) < from.distanceTo(b) ? a : b;
  if (aheadA) return a;
  if (aheadB) return b;
  return fallback;
}

}  // namespace

Orva::ErrorStatus YlShBarRowDimension::getSubDimEntsArc(bool whole, int first, int last, OdDbObjectIdArray& ids) {
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, false);
  if (starts.isEmpty() || insertPoints.isEmpty()) return kNoSegments;
  int from = 0, to = 0;
  bool skipFirst = false;
  subDimRange(whole, first, last, starts.length(), false, from, to, skipFirst);
  const int top = static_cast<int>(starts.length()) - 1;
  from = std::min(std::max(from, 0), top);
  to = std::min(std::max(to, 0), top);
  const OdGePoint3d centre = arc.center();
  // The full circle is intersected, since a ray may miss the drawn arc; closestPointTo then brings
  // each hit back onto the arc.
  const OdGeCircArc3d circle(centre, arc.normal(), arc.radius());
  OdGeVector3d w;
  // The sum of the first and last bar extents gives a middle direction between the two. Where they
  // cancel out or there are none, the perpendicular to the dimension direction stands in.
  if (!barExtentVecs.isEmpty()) w = barExtentVecs.last() + barExtentVecs[0];
  if (w.length() <= 1e-5) w = TurnLeftAboutZ(realDirVec);
  // Projecting the step from the first insert point to the arc start gives w the sense that leads
  // towards the arc; otherwise the rays could run away from it.
  w = project(arc.startPoint() - insertPoints[0], w);
  OdGePoint3d s = arc.closestPointTo(rayHit(circle, starts[from], w, arc.startPoint()));
  OdGePoint3d e = arc.closestPointTo(rayHit(circle, starts[to], w, arc.endPoint()));
  double a = angleAboutZ(OdGeVector3d::kXAxis, s - centre), b = angleAboutZ(OdGeVector3d::kXAxis, e - centre);
  // The arc is drawn from its start angle to its end angle, so a turn of more than half a circle
  // from s to e means the angles must change places to mark the shorter piece. From 20 to 350
  // degrees becomes from 350 to 20.
  if (angleAboutZ(s - centre, e - centre) > M_PI) std::swap(a, b);
  OdSmartPtr<OdDbArc> piece = OdDbArc::createObject();
  piece->setCenter(centre);
  piece->setNormal(arc.normal());
  piece->setRadius(arc.radius());
  piece->setStartAngle(a);
  piece->setEndAngle(b);
  ids.append(appendMarking(piece.get()));
  const OdGePoint3d half = s + (e - s) / 2.0;
  // The chord's middle pushed out to the circle, which is the middle of the marked piece.
  const OdGePoint3d m = rayHit(circle, centre, half - centre, half);
  auto tangentAt = [&](const OdGePoint3d& p) { return arc.normal().crossProduct(p - centre); };
  // The tangents at both ends turn the same way round the circle. Projecting the step away from
  // the middle onto them picks the sign, so each arrow points outwards.
  ids.append(createArrowSolid(s, project(s - m, tangentAt(s))));
  ids.append(createArrowSolid(e, project(e - m, tangentAt(e))));
  return eOk;
}

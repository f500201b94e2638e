// The row cut as an entity of its view: extents, snaps and intersections, and the queries of one bar,
// each through the single cut of the bar asked for.
#include <cfloat>

#include "BarCutDefinition.h"
#include "BarCutGeometry.h"
#include "DbLine.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarVertex.h"
#include "YlRcFormworkCut2d.h"
#include "YlShBarRowDimension.h"

namespace {

// Answers what is asked of the row cut as one entity: its box, snap points, crossings with other
// entities, and the vertex or bar nearest to a point. Snaps and crossings with a YlRcFormworkCut2d
// read drawnPoints and drawnKinds as the last drawing left them. The box, the vertices and the
// other crossings first lend the cut the definition in force, then refresh the kept single cuts
// and ask the single cut of each bar. Bars outside the cut are passed over there. Apart from
// these, the row's dimensions are searched for the references of other cuts.
constexpr Orva::ErrorStatus kNothingMore = 353;

// Works on its own copy, so the vertex handed in keeps its z.
OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

// Tells only whether the definition can be read; it is closed again on return. Callers lend the
// definition first, so that defId names the one in force when it is tried here.
bool definitionOpens(const OdDbObjectId& id) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
  return definition.openStatus() == eOk;
}

// The arc through the three drawn points; false when they give none.
bool drawnArc(const OdGePoint3dArray& points, unsigned i, OdGeCircArc3d& arc) {
  // Reads two points beyond i, so callers first make sure that kinds 3, 4, 5 stand at i, i + 1 and
  // i + 2.
  return BarCutGeometry::arcThrough(points[i], points[i + 1], points[i + 2], arc);
}

}  // namespace

OdResult YlRcBarRowCut::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  if (m_matrices.isEmpty()) return eInvalidExtents;
  const BarCutDefinition::Lent inForce(defId, definitionInForce(), isWriteEnabled());
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(defId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return static_cast<OdResult>(definition.openStatus());
  }
  // Every shown bar that draws something widens the box; one that draws nothing leaves it as it is.
  OdResult result = eInvalidExtents;
  const bool kept = refreshKeptCuts();
  for (unsigned k = 0; k < m_matrices.length(); ++k) {
    if (k >= m_inCut.length() || !m_inCut[k]) continue;
    if (!m_visibility.isEmpty() && k < m_visibility.length() && m_visibility[k] == 0) continue;
    OdGeExtents3d bar;
    if (singleBarExtents(k, kept, bar) != eOk) continue;
    // The first box replaces whatever the caller's extents held, and later ones are added to it.
    // If no bar gives a box, extents stays untouched and the result remains eInvalidExtents.
    if (result == eOk) {
      extents.addExt(bar);
    } else {
      extents = bar;
      result = eOk;
    }
  }
  return result;
}

OdResult YlRcBarRowCut::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick,
                                          const OdGePoint3d& last, const OdGeMatrix3d&, OdGePoint3dArray& snaps,
                                          OdIntArray&) const {
  assertReadEnabled();
  const OdGePoint3dArray& p = drawnPoints;
  // The two lists run in parallel; the shorter length keeps either from being read past its end.
  const unsigned n = std::min(drawnPoints.length(), drawnKinds.length());
  // Past the end the kind is -1, which matches no case, so the looks ahead at i + 1 and i + 2 need
  // no bounds check of their own.
  auto kind = [this, n](unsigned i) { return i < n ? drawnKinds[i] : -1; };
  // An arc is recorded as start, middle and end with kinds 3, 4, 5, and a straight piece as 0, 1.
  // Kinds 0, 1, 3, 4, 5 are thus one line followed by one arc.
  auto arcAt = [&](unsigned i) { return kind(i) == 3 && kind(i + 1) == 4 && kind(i + 2) == 5; };
  for (unsigned i = 0; i < n; ++i) {
    const OdInt32 k = drawnKinds[i];
    OdGeCircArc3d arc;
    switch (mode) {
      case OdDb::kOsModeEnd:
        // Kind 4 is missing because it is the middle of an arc, not an end.
        if (k == 0 || k == 1 || k == 2 || k == 3 || k == 5) snaps.append(p[i]);
        break;
      case OdDb::kOsModeMid:
        // A line from (0, 0) to (10, 0) gives (5, 0). An arc needs no sum, as its middle point is
        // drawn with kind 4.
        if (k == 0 && kind(i + 1) == 1) snaps.append(p[i] + (p[i + 1] - p[i]) / 2.0);
        if (k == 4) snaps.append(p[i]);
        break;
      case OdDb::kOsModeCen:
        if (arcAt(i) && drawnArc(p, i, arc)) snaps.append(arc.center());
        break;
      case OdDb::kOsModePerp:
        // Coinciding points give no direction for a line and are skipped. The foot is sought on
        // the endless line, so it may lie beyond the piece: for x from 0 to 10 and a last point at
        // x = 15 it is at x = 15.
        if (k == 0 && kind(i + 1) == 1 && !p[i].isEqualTo(p[i + 1])) {
          snaps.append(OdGeLine3d(p[i], p[i + 1]).closestPointTo(last));
        } else if (arcAt(i) && drawnArc(p, i, arc)) {
          OdGeCircArc3d circle;
          // The full circle is used for the same reason: the foot may lie off the drawn part of
          // the arc.
          circle.set(arc.center(), OdGeVector3d::kZAxis, arc.radius());
          snaps.append(circle.closestPointTo(last));
        }
        break;
      case OdDb::kOsModeNear:
        if (k == 0 && kind(i + 1) == 1) {
          // Unlike the perpendicular foot, the nearest point stays on the piece: a pick at x = 15
          // beside a line from x = 0 to 10 gives x = 10. It is measured from the pick, not from
          // the last point.
          snaps.append(OdGeLineSeg3d(p[i], p[i + 1]).closestPointTo(pick));
        } else if (arcAt(i) && drawnArc(p, i, arc)) {
          snaps.append(arc.closestPointTo(pick));
        }
        break;
      default:
        return eOk;
    }
  }
  return eOk;
}

OdResult YlRcBarRowCut::subIntersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                                         OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  assertReadEnabled();
  if (!other) return eOk;
  if (const YlRcFormworkCut2d* outline = YlRcFormworkCut2d::cast(other).get()) {
    // The straight pieces drawn, each as a line; the arcs are stepped over.
    const unsigned n = std::min(drawnPoints.length(), drawnKinds.length());
    // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty drawing.
    for (unsigned i = 0; i + 1 < n; ++i) {
      if (drawnKinds[i] != 0 || drawnKinds[i + 1] != 1 || drawnPoints[i].isEqualTo(drawnPoints[i + 1])) continue;
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(drawnPoints[i]);
      line->setEndPoint(drawnPoints[i + 1]);
      OdGePoint3dArray found;
      outline->intersectWith(line.get(), type, found, otherMarker, 0);
      points.append(found);
    }
    return eOk;
  }
  if (YlRcBarRowCut::cast(other).get()) return eOk;  // two row cuts never meet
  const unsigned bars = m_matrices.length();
  if (bars == 0) return eOk;
  unsigned bar = 0;
  bool allBars = false;
  OdGsMarker marker = -1;
  if (bars > 1) {
    // The first two bars that give vertices: bars seen alike are intersected through the first alone.
    std::unique_ptr<YlRcBarVertexArray> firstList, nextList;
    unsigned k = 0;
    for (; k < bars && !firstList; ++k) firstList.reset(getVertices(k));
    if (!firstList) return eOk;
    // The loop steps k once more after the find: if bar 2 gives the first list, k is 3 here. The
    // second search then goes on from k without meeting the same bar again.
    bar = k - 1;
    for (; k < bars && !nextList; ++k) nextList.reset(getVertices(k));
    if (firstList->length() > 3) {
      const OdGePoint3d a = firstList->getAt(0)->axisPoint, b = firstList->getAt(1)->axisPoint,
                        c = firstList->getAt(2)->axisPoint;
      // Three distinct points on one line, such as (0, 0), (5, 0) and (9, 0), have a zero cross
      // product and no plane. The caller's marker is passed on only when the first three points
      // span a plane parallel to XY; otherwise it stays -1.
      if (!a.isEqualTo(b) && !b.isEqualTo(c) && !a.isEqualTo(c)) {
        const OdGeVector3d normal = (b - a).crossProduct(c - a);
        if (!normal.isZeroLength() && normal.isParallelTo(OdGeVector3d::kZAxis)) marker = thisMarker;
      }
    }
    // One pair of differing axis points is enough to send the query through all bars. Lists that
    // agree point for point leave allBars false, and the first bar answers for the row.
    if (nextList && nextList->length() == firstList->length())
      for (int i = 0; i < firstList->length() && !allBars; ++i)
        allBars = !firstList->getAt(i)->axisPoint.isEqualTo(nextList->getAt(i)->axisPoint);
  }
  const BarCutDefinition::Lent inForce(defId, definitionInForce(), isWriteEnabled());
  if (!definitionOpens(defId)) return eOk;
  const bool kept = refreshKeptCuts();
  if (!allBars) {
    if (bar >= m_inCut.length() || !m_inCut[bar]) return eOk;
    YlRcBarCutPtr single = singleBarCut(bar, kept);
    if (single.isNull()) return eOk;
    single->snapFlag = true;
    return single->intersectWith(other, type, points, thisMarker, otherMarker);
  }
  OdResult result = eOk;
  for (unsigned k = 0; k < bars; ++k) {
    if (k >= m_inCut.length() || !m_inCut[k]) continue;
    YlRcBarCutPtr single = singleBarCut(k, kept);
    if (single.isNull()) continue;
    single->snapFlag = true;
    OdGePoint3dArray found;
    result = single->intersectWith(other, type, found, marker, otherMarker);
    points.append(found);
  }
  return result;
}

// The caller owns the list handed back and must delete it or put it in a unique_ptr. Null means
// that the bar gave no vertices.
YlRcBarVertexArray* YlRcBarRowCut::getVertices(unsigned int barIndex) const {
  std::unique_ptr<YlRcBarVertexArray> list(new YlRcBarVertexArray());
  if (getVertices(barIndex, *list) != 0) return nullptr;
  return list.release();
}

Orva::ErrorStatus YlRcBarRowCut::getVertices(unsigned int barIndex, YlRcBarVertexArray& out) const {
  assertReadEnabled();
  // Visibility is not asked, so a bar in the cut that is switched off still gives its vertices.
  if (barIndex >= m_matrices.length() || barIndex >= m_inCut.length() || !m_inCut[barIndex]) return kNothingMore;
  const BarCutDefinition::Lent inForce(defId, definitionInForce(), isWriteEnabled());
  if (!definitionOpens(defId)) return kNothingMore;
  YlRcBarCutPtr single = singleBarCut(barIndex, refreshKeptCuts());
  // The qualified name calls the version of YlRcBarCut itself, without virtual dispatch.
  if (single.isNull() || !single->YlRcBarCut::getVertices()) return kNothingMore;
  // The list belongs to the single cut, so the vertices are copied out before that cut is let go.
  out.copyFrom(*single->YlRcBarCut::getVertices());
  return 0;
}

// The point comes in as the place asked about and leaves as the nearest vertex; it is written only
// on success.
Orva::ErrorStatus YlRcBarRowCut::getNearVertex(OdGePoint3d& point) const {
  assertReadEnabled();
  if (m_matrices.isEmpty()) return kNothingMore;
  const BarCutDefinition::Lent inForce(defId, definitionInForce(), isWriteEnabled());
  if (!definitionOpens(defId)) return kNothingMore;
  bool found = false;
  OdGePoint3d best;
  const bool kept = refreshKeptCuts();
  for (unsigned k = 0; k < m_matrices.length(); ++k) {
    if (k >= m_inCut.length() || !m_inCut[k]) continue;
    if (!m_visibility.isEmpty() && k < m_visibility.length() && m_visibility[k] == 0) continue;
    YlRcBarCutPtr single = singleBarCut(k, kept);
    if (single.isNull()) continue;
    // Each bar gets a fresh copy of the point, since the call overwrites it; distances are all
    // measured from the place first asked about.
    OdGePoint3d at = point;
    if (single->YlRcBarCut::getNearVertex(at) != 0) continue;
    // The test of found comes first, as best holds nothing useful before the first hit. Distances
    // of 7, 3 and 5 leave the second bar's vertex.
    if (!found || at.distanceTo(point) < best.distanceTo(point)) best = at;
    found = true;
  }
  // No shown bar gives a vertex: nothing is near, the point stays where it was.
  if (!found) return kNothingMore;
  point = best;
  return 0;
}

int YlRcBarRowCut::getClosestBarCut(OdGePoint3d point, int firstIndex) const {
  if (m_matrices.isEmpty()) return -1;
  double nearest = DBL_MAX;
  int closest = 0;
  // A negative firstIndex starts at bar 0, and bars before firstIndex are not looked at.
  for (unsigned k = firstIndex < 0 ? 0u : static_cast<unsigned>(firstIndex); k < m_matrices.length(); ++k) {
    std::unique_ptr<YlRcBarVertexArray> list(getVertices(k));
    if (!list) continue;
    const double distance = getMinDist(list.get(), point);
    // On a tie the lower index stays: bars 2 and 3 both at distance 4 give 2. A list too short to
    // measure comes back as DBL_MAX and never passes this test.
    if (distance < nearest) {
      nearest = distance;
      closest = static_cast<int>(k);
    }
  }
  return closest;
}

double YlRcBarRowCut::getMinDist(const YlRcBarVertexArray* vertices, OdGePoint3d point) const {
  if (!vertices || vertices->length() < 2) return DBL_MAX;
  const int n = vertices->length();
  auto at = [vertices](int i) { return flat(vertices->getAt(i)->axisPoint); };
  double nearest = DBL_MAX;
  auto measure = [&](const OdGeCurve3d& piece) { nearest = std::min(nearest, piece.closestPointTo(point).distanceTo(point)); };
  for (int i = 0; i + 1 < n;) {
    OdGeCircArc3d arc;
    // An arc takes three vertices, and its last one also starts the next piece, hence the step of
    // 2. Five vertices with an arc starting at 1 split into 0 to 1, 1 to 3 and 3 to 4.
    if (vertices->getAt(i)->arcStart && i + 2 < n) {
      if (BarCutGeometry::arcThrough(at(i), at(i + 1), at(i + 2), arc)) {
        measure(arc);
      } else {
        // Three points that give no arc are measured as their two chords, so the piece still
        // counts.
        measure(OdGeLineSeg3d(at(i), at(i + 1)));
        measure(OdGeLineSeg3d(at(i + 1), at(i + 2)));
      }
      i += 2;
    } else {
      // Two equal vertices make no segment; the distance to the point itself is taken instead.
      if (!at(i).isEqualTo(at(i + 1)))
        measure(OdGeLineSeg3d(at(i), at(i + 1)));
      else
        nearest = std::min(nearest, at(i).distanceTo(point));
      i += 1;
    }
  }
  return nearest;
}

// Does two things in one pass: returns whether any dimension of the cut names a scheme, and
// appends to references the bars of the other cuts those dimensions describe. Entries already in
// references are kept.
bool YlRcBarRowCut::isRowDescWithScheme(OdArray<OdDbObjectId>& references,
                                        const std::function<bool(const OdDbObjectId&)>& leftOut) const {
  assertReadEnabled();
  bool scheme = false;
  for (const OdDbObjectId& id : dimIdArr ? OdArray<OdDbObjectId>(*dimIdArr) : OdArray<OdDbObjectId>()) {
    OdDbObjectIdArray described, schemes;
    {
      // The inner block closes the dimension before the cuts it describes are opened.
      PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForRead);
      if (dimension.openStatus() != eOk) continue;
      dimension.object()->getDescribedBars(described);
      dimension.object()->getSchemeIdArray(schemes);
    }
    // Null ids do not count, and once true the answer stays true for the dimensions that follow.
    for (const OdDbObjectId& s : schemes) scheme = scheme || !s.isNull();
    for (const OdDbObjectId& other : described) {
      if (other == objectId() || leftOut(other)) continue;
      PvReoDbObjectPointer<YlRcBarCut> cut(other, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      const OdDbObjectId reference = cut.object()->getRefId();
      // The filter is asked again for the reference, so a bar can be left out although its cut is
      // not. Two cuts of one row add a single entry.
      if (!leftOut(reference) && !references.contains(reference)) references.append(reference);
    }
  }
  return scheme;
}

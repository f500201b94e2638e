// Bindings of a bar's covers to the edges of its formwork cut, and the bar following a moved edge.
#include <cfloat>
#include <cmath>
#include <memory>

#include "BarModelSpace.h"
#include "BarUnits.h"
#include "OvHost.h"
#include "sds.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlShLine.h"
#include "YlShPolyline.h"

namespace {

// Tolerance for matching a measured distance with a stored cover. It is tight because a covering
// found by createBinding holds the measured distance itself, so a bound edge measures almost
// exactly the same again.
constexpr double kBindTol = 1e-10;
// Looser limit, used for treating a cover direction as zero and for accepting that both ends of a
// segment lie equally far from an edge.
constexpr double kParallelTol = 1e-6;

// The point of the line that meets the segment (or the other line), when they meet.
bool meet(const OdGeLine3d& line, const OdGeLinearEnt3d& other, OdGePoint3d& at) { return line.intersectWith(other, at); }

// The nearest edge the walk offers within the distance (on equal distances the first); 5 when none,
// the walk's own failure (a cut that does not open) as it is.
template <class Walk, class Test>
Orva::ErrorStatus nearestEdge(Walk walk, Test test, double& distance) {
  // The incoming distance is the search limit and is overwritten only on success. With a limit of
  // 50 and edges at 70, 30 and 30, the first is too far, the second wins, and the strict
  // comparison keeps the third from replacing it.
  double best = DBL_MAX;
  bool found = false;
  const Orva::ErrorStatus status = walk([&](const OdGePoint3d& a, const OdGePoint3d& b) {
    // Each test gets its own copy of the limit, since the test overwrites it with the measured
    // distance and the next edge must still be judged against the original limit.
    double d = distance;
    if (test(a, b, d) == 0 && d <= distance && d < best) {
      best = d;
      found = true;
    }
    // Returning false keeps the walk going, because a nearer edge may still follow.
    return false;
  });
  // As the visitor never stops the walk, a complete walk ends with 5. That status is therefore
  // normal here, and only other nonzero values are real failures.
  if (status != 0 && status != 5) return status;
  if (!found) return 5;
  distance = best;
  return 0;
}

}  // namespace

// ---- edge tests

Orva::ErrorStatus YlRcBarReference::testLineBindings(const OdGePoint3d& point, const OdGeVector3d& direction,
                                                     const OdGePoint3d& edgeStart, const OdGePoint3d& edgeEnd,
                                                     double& distance, bool check) const {
  // With check set, distance is an input to compare with and stays untouched; without it, distance
  // is purely an output. The same holds for the segment overload.
  if (direction.isZeroLength()) return 5;
  OdGePoint3d x;
  if (!meet(OdGeLine3d(point, direction), OdGeLineSeg3d(edgeStart, edgeEnd), x)) return 5;
  // The line runs both ways from the point, so a hit behind it, against the cover direction, has
  // to be rejected here.
  if (!(x - point).isCodirectionalTo(direction)) return 5;
  const double d = (x - point).length();
  if (check) return std::fabs(d - distance) < kBindTol ? 0 : 5;
  distance = d;
  return 0;
}

// Binds a whole bar segment to an edge. It is enough that the line through one end meets the edge,
// but both distances are then measured on the edge's extended line. For a segment (0,0)-(100,0)
// with direction (0,-1) and an edge (-10,-30)-(60,-30), only the first line meets the edge, yet
// both distances come out as 30.
Orva::ErrorStatus YlRcBarReference::testLineBindings(const OdGePoint3d& start, const OdGePoint3d& end,
                                                     const OdGeVector3d& direction, const OdGePoint3d& edgeStart,
                                                     const OdGePoint3d& edgeEnd, double& distance, bool check) const {
  if (direction.isZeroLength()) return 5;
  const OdGeLine3d first(start, direction), second(end, direction);
  const OdGeLineSeg3d edge(edgeStart, edgeEnd);
  OdGePoint3d x1 = start, x2 = end;
  const bool hit1 = meet(first, edge, x1), hit2 = meet(second, edge, x2);
  if (!hit1 && !hit2) return 5;
  // An edge of zero length has no direction from which the extended line below could be built.
  if (edgeStart.isEqualTo(edgeEnd)) return 5;
  const OdGeLine3d edgeLine(edgeStart, edgeEnd);
  OdGePoint3d y1, y2;
  const bool line1 = meet(first, edgeLine, y1), line2 = meet(second, edgeLine, y2);
  if (!line1 && !line2) return 5;
  if (line1) x1 = y1;
  if (line2) x2 = y2;
  const double d1 = (x1 - start).length(), d2 = (x2 - end).length();
  if (check) {
    if (std::fabs(d1 - distance) < kBindTol && std::fabs(d2 - distance) < kBindTol)
      return (x1 - start).isCodirectionalTo(direction) ? 0 : 5;
    return 5;
  }
  // Different distances mean that the edge is not parallel to the segment, so no single cover
  // value could describe it.
  if (std::fabs(d1 - d2) > kParallelTol) return 5;
  distance = d1;
  return 0;
}

// Feeds the straight edges of the cut to the test until it returns true. The result is 0 when the
// test stopped the walk, 5 when the edges ran out, or the open status when the cut cannot be
// opened.
template <class EdgeTest>
Orva::ErrorStatus YlRcBarReference::forEachCutEdge(const OdGePoint3d& planePoint, const OdGeMatrix3d& matrix,
                                                   EdgeTest test) const {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return cut.openStatus();
  // Edges are flattened onto the plane through the given point, perpendicular to the bar's normal.
  // The tests intersect lines in space, so an edge lying at another depth would otherwise never be
  // met.
  const OdGePlane plane(planePoint, normal.isZeroLength() ? OdGeVector3d::kZAxis : normal);
  auto onPlane = [&](OdGePoint3d p) {
    // The matrix comes first, so that the edge is in the same coordinates as the plane before it
    // is projected.
    p.transformBy(matrix);
    return p.project(plane, plane.normal());
  };
  const YlRcFormworkCut* c = cut.object();
  for (uint32_t i = 0; i < c->length(); ++i) {
    const YlShEntity* shape = (*c)[i];
    if (const YlShLine* line = YlShLine::cast(shape).get()) {
      if (test(onPlane(line->startPoint()), onPlane(line->endPoint()))) return 0;
      continue;
    }
    const YlShPolyline* poly = YlShPolyline::cast(shape).get();
    if (!poly) continue;
    OdGePoint3dArray points;
    OdArray<double> bulges;
    iterateVertexPoly(poly->CreatePolyPtr(), points, bulges);
    // Writing the bound as k + 1 keeps an empty point list from wrapping the unsigned size around.
    for (unsigned k = 0; k + 1 < points.size(); ++k) {
      // Arc segments never bind.
      if (k < bulges.size() && bulges[k] != 0.0) continue;
      if (test(onPlane(points[k]), onPlane(points[k + 1]))) return 0;
    }
  }
  return 5;
}

// The distance goes in as the greatest allowed cover and comes out as the nearest one found; it is
// unchanged when nothing binds.
Orva::ErrorStatus YlRcBarReference::findEndBindings(const OdGePoint3d& point, const OdGeVector3d& direction,
                                                    OdGeMatrix3d matrix, double& distance) const {
  return nearestEdge([&](auto edge) { return forEachCutEdge(point, matrix, edge); },
                     [&](const OdGePoint3d& a, const OdGePoint3d& b, double& d) {
                       return testLineBindings(point, direction, a, b, d, false);
                     },
                     distance);
}

// The projection plane passes through the segment's start, so the end has to lie in that same
// plane for its line to meet the flattened edges.
Orva::ErrorStatus YlRcBarReference::findSegBindings(const OdGePoint3d& start, const OdGePoint3d& end,
                                                    const OdGeVector3d& direction, OdGeMatrix3d matrix,
                                                    double& distance) const {
  return nearestEdge([&](auto edge) { return forEachCutEdge(start, matrix, edge); },
                     [&](const OdGePoint3d& a, const OdGePoint3d& b, double& d) {
                       return testLineBindings(start, end, direction, a, b, d, false);
                     },
                     distance);
}

// Asks whether some edge lies at exactly the given distance, not whether it is the nearest. The
// walk stops at the first match, and check mode leaves the distance as it was.
Orva::ErrorStatus YlRcBarReference::testEndBindings(const OdGePoint3d& point, const OdGeVector3d& direction,
                                                    OdGeMatrix3d matrix, double& distance) const {
  return forEachCutEdge(point, matrix, [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    return testLineBindings(point, direction, a, b, distance, true) == 0;
  });
}

Orva::ErrorStatus YlRcBarReference::testSegBindings(const OdGePoint3d& start, const OdGePoint3d& end,
                                                    const OdGeVector3d& direction, OdGeMatrix3d matrix,
                                                    double& distance) const {
  return forEachCutEdge(start, matrix, [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    return testLineBindings(start, end, direction, a, b, distance, true) == 0;
  });
}

// ---- the covering bound anew

Orva::ErrorStatus YlRcBarReference::createBinding(double maxDistance) {
  // The edges are searched with an identity matrix, so the bar's points and directions are brought
  // to the cut's coordinates by the placement instead.
  OdGeMatrix3d placement;
  getMatrix(0, placement);
  OdGePoint3dArray points, axisPoints;
  OdArray<double> covers;
  OdGeVector3dArray directions;
  // Without the definition's lists the covering stays as it is.
  if (getBarVertices(points, axisPoints, covers, directions) != 0 || points.isEmpty() ||
      directions.size() != points.size() + 1)
    return 0;
  for (OdGePoint3d& p : points) p.transformBy(placement);
  const YlRcCoverArray current = getCovering();
  // Supplies the value for places where no edge is found: the reference's own cover if its list
  // has the right length, otherwise the one that came with the vertices.
  const YlRcCoverArray& fallback = current.size() == covers.size() ? current : covers;
  const unsigned n = points.size();
  YlRcCoverArray bound;
  // A bar of n points has n + 1 covers: index 0 for the start, 1 to n - 1 for the segments and n
  // for the end. With three points, cover 1 belongs to segment 0-1, cover 2 to segment 1-2 and
  // cover 3 to the end.
  for (unsigned j = 0; j <= n; ++j) {
    OdGeVector3d direction = directions[j];
    // A place without a cover direction still gets an entry, because skipping it would shift the
    // index of every later cover.
    if (direction.length() < kParallelTol) {
      bound.append(0.0);
      continue;
    }
    direction = placement * direction;
    double distance = maxDistance;
    Orva::ErrorStatus found;
    if (j == 0) found = findEndBindings(points[0], direction, OdGeMatrix3d::kIdentity, distance);
    else if (j == n) found = findEndBindings(points[n - 1], direction, OdGeMatrix3d::kIdentity, distance);
    else found = findSegBindings(points[j - 1], points[j], direction, OdGeMatrix3d::kIdentity, distance);
    bound.append(found == 0 ? distance : (j < fallback.size() ? fallback[j] : 0.0));
  }
  // Write access is taken only when the object is in the database and not already open for
  // writing, and only then given back. A caller that opened it for writing keeps its access.
  const bool upgrade = !objectId().isNull() && !isWriteEnabled();
  if (upgrade) upgradeOpen();
  setCovering(bound);
  if (upgrade) downgradeOpen();
  return 0;
}

// ---- following a moved edge

Orva::ErrorStatus YlRcBarReference::testEndCover(int32_t a, OdGePoint3dArray& vertices, const YlRcCoverArray& covering,
                                                 const OdGeVector3d& direction, const OdGePoint3d& newStart,
                                                 const OdGePoint3d& newEnd, const OdGePoint3d& oldStart,
                                                 const OdGePoint3d& oldEnd, bool& changed) const {
  // The start uses cover 0 while any other vertex uses the cover one past its own index. For a bar
  // of three points the last vertex, 2, reads cover 3.
  const unsigned at = a == 0 ? 0u : static_cast<unsigned>(a + 1);
  if (a < 0 || static_cast<unsigned>(a) >= vertices.size() || at >= covering.size() || direction.isZeroLength())
    return 0;
  const double c = covering[at];
  const OdGePoint3d p = vertices[static_cast<unsigned>(a)];
  const OdGeLine3d line(p, direction);
  OdGePoint3d oldHit, newHit;
  // Only a vertex that was bound to the old edge follows: its line must meet that edge at the
  // stored cover.
  if (!meet(line, OdGeLineSeg3d(oldStart, oldEnd), oldHit) || std::fabs((oldHit - p).length() - c) > kBindTol)
    return 0;
  if (!meet(line, OdGeLineSeg3d(newStart, newEnd), newHit) || std::fabs((newHit - p).length() - c) < kBindTol)
    return 0;
  // Both hits lie on the same line, so the vertex slides along the cover direction and its cover
  // is restored. With the vertex at x = 0, a cover of 30 and the edge moving from x = -30 to x =
  // -50, the vertex goes to x = -20.
  vertices[static_cast<unsigned>(a)] += newHit - oldHit;
  // The flag is set but never cleared, so a caller can gather the outcome of several calls in it.
  // The status is 0 whether or not anything moved.
  changed = true;
  return 0;
}

Orva::ErrorStatus YlRcBarReference::testSecCover(int32_t a, OdGePoint3dArray& vertices, const YlRcCoverArray& covering,
                                                 const OdGeVector3d& direction, const OdGePoint3d& newStart,
                                                 const OdGePoint3d& newEnd, const OdGePoint3d& oldStart,
                                                 const OdGePoint3d& oldEnd, bool& changed) const {
  const int32_t count = static_cast<int32_t>(vertices.size());
  if (a < 0 || a + 1 >= count || static_cast<unsigned>(a + 1) >= covering.size() || direction.isZeroLength())
    return 0;
  const double c = covering[static_cast<unsigned>(a + 1)];
  // A zero cover is taken as not bound, so such a segment does not follow an edge.
  if (c == 0.0) return 0;
  const OdGePoint3d p = vertices[static_cast<unsigned>(a)], q = vertices[static_cast<unsigned>(a + 1)];
  const OdGeLine3d l1(p, direction), l2(q, direction);
  // The hits of both lines on an edge's own line, when they meet the edge at all.
  auto hits = [&](const OdGePoint3d& s, const OdGePoint3d& e, OdGePoint3d& first, OdGePoint3d& second) {
    const OdGeLineSeg3d edge(s, e);
    OdGePoint3d dummy;
    // The single & is deliberate in effect: both calls must run so that both hits are filled in. A
    // short-circuit operator would leave the second one unset whenever the first line meets the
    // edge.
    if (!meet(l1, edge, first) & !meet(l2, edge, second)) return false;
    if (s.isEqualTo(e)) return false;
    const OdGeLine3d edgeLine(s, e);
    const bool m1 = meet(l1, edgeLine, dummy);
    if (m1) first = dummy;
    const bool m2 = meet(l2, edgeLine, dummy);
    if (m2) second = dummy;
    return m1 || m2;
  };
  // Each hit starts at its own vertex, so a line that meets nothing yields a distance of zero
  // instead of an undefined one.
  OdGePoint3d f = p, g = q, h = p, k = q;
  if (!hits(oldStart, oldEnd, f, g)) return 0;
  if (std::fabs((f - p).length() - c) > kBindTol || std::fabs((g - q).length() - c) > kBindTol) return 0;
  if (!hits(newStart, newEnd, h, k)) return 0;
  const double dh = (h - p).length(), dk = (k - q).length();
  // The new edge must lie at a different distance from the old cover and still be parallel to the
  // segment. An edge that was turned relative to the segment is not followed.
  if (!(std::fabs(dh - c) > kBindTol && std::fabs(dh - dk) < kBindTol)) return 0;
  const OdGeVector3d shift = h - f;
  OdGeVector3d startShift, endShift;
  // An end of the bar has no neighbouring segment to stay in line with, so it takes the plain
  // shift.
  if (a == 0) startShift = shift;
  if (a + 2 == count) endShift = shift;
  if (count > 2) {
    const OdGeLine3d shifted(p + shift, q + shift);
    OdGePoint3d at;
    // A neighbour parallel to the shifted line takes the whole shift.
    if (a > 0) {
      const OdGePoint3d before = vertices[static_cast<unsigned>(a - 1)];
      // The corner moves to where the shifted segment crosses the neighbour's line, so the
      // neighbour changes length but not direction. If segment (0,0)-(100,0) shifts by (0,-20) and
      // the next vertex is (200,100), the corner at (100,0) goes to (80,-20), an end shift of
      // (-20,-20).
      startShift = !before.isEqualTo(p) && shifted.intersectWith(OdGeLine3d(p, before), at) ? at - p : shift;
    }
    if (a + 2 < count) {
      const OdGePoint3d after = vertices[static_cast<unsigned>(a + 2)];
      endShift = !after.isEqualTo(q) && shifted.intersectWith(OdGeLine3d(q, after), at) ? at - q : shift;
    }
  }
  vertices[static_cast<unsigned>(a)] += startShift;
  vertices[static_cast<unsigned>(a + 1)] += endShift;
  changed = true;
  return 0;
}

// Moves the bar's vertices after one straight edge has moved, then applies the change to the
// shared definition and the references using it. Returns 353 when the edge did not move or no
// reference was bound to it.
Orva::ErrorStatus YlRcBarReference::modifyEdgeCut(const YlRcFormworkCut* cut, const OdGePoint3d& newStart,
                                                  const OdGePoint3d& newEnd, const OdGePoint3d& oldStart,
                                                  const OdGePoint3d& oldEnd) {
  if (OdGeLineSeg3d(newStart, newEnd).isEqualTo(OdGeLineSeg3d(oldStart, oldEnd))) return 353;
  OdDbObjectId definitionId = barDefinitionId;
  PvReoDbObjectPointer<YlRcBarDefinition> def(definitionId, OdDb::kForWrite);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarVertexArray vertices;
  OdGeVector3d startVector, endVector;
  TZBar::TzOpenTypes openType = -2;
  def.object()->getVertices(vertices, &startVector, &endVector, nullptr, nullptr, &openType);
  ScaleBarVertices(vertices, true);
  const int32_t n = vertices.length();
  if (n == 0) return 0;
  // Bars with arc segments are refused. The last vertex is not looked at, since no segment starts
  // there.
  for (int32_t i = 0; i + 1 < n; ++i)
    if (vertices.getAt(i)->arcStart) return 3;
  OdGePoint3dArray base;
  OdGeVector3dArray directions;
  directions.append(startVector);
  for (int32_t i = 0; i < n; ++i) {
    base.append(vertices.getAt(i)->axisPoint);
    directions.append(vertices.getAt(i)->coverVector);
  }
  // The loop put the last vertex's cover vector in this slot, but no segment follows that vertex,
  // so the end vector takes its place. For three vertices the list becomes start, vertex 0, vertex
  // 1, end, matching the order of the covers.
  directions[static_cast<unsigned>(n)] = endVector;

  OdArray<OdDbObjectId> references;
  // This reference comes first, and the loop below uses it directly through this instead of
  // opening it a second time.
  references.append(objectId());
  if (cut) {
    OdArray<OdDbObjectId> others;
    cut->getReferences(definitionId, others);
    for (const OdDbObjectId& id : others)
      if (id != objectId() && !references.contains(id)) references.append(id);
  }

  OdArray<OdDbObjectId> pairs;
  OdGeVector3dArray shifts;
  OdGePoint3dArray lastPoints;
  bool anyChanged = false, anyUnchanged = false;
  for (unsigned j = 0; j < references.size(); ++j) {
    // Keeps the other reference open for exactly one pass of the loop; r must not be used after
    // that.
    std::unique_ptr<PvReoDbObjectPointer<YlRcBarReference>> other;
    YlRcBarReference* r = this;
    if (j > 0) {
      other.reset(new PvReoDbObjectPointer<YlRcBarReference>(references[j], OdDb::kForRead));
      if (other->openStatus() != eOk) return other->openStatus();
      r = other->object();
    }
    // Every reference starts from the unmodified vertices, because the same moved edge can lie
    // differently relative to each placement.
    OdGePoint3dArray s = base;
    YlRcCoverArray covering = r->getCovering();
    OdGeMatrix3d placement;
    OdGePoint3d origin;
    OdGeVector3d z;
    r->getMatrix(-1, placement, &origin, nullptr, nullptr, &z);
    // Without exactly n + 1 covers the list cannot be matched to the directions. A short list is
    // padded with zeros and stored, and the reference then counts neither as changed nor as
    // unchanged.
    if (covering.size() != static_cast<unsigned>(n + 1)) {
      if (covering.size() < static_cast<unsigned>(n + 1)) covering.resize(static_cast<unsigned>(n + 1), 0.0);
      const bool upgrade = !r->objectId().isNull() && !r->isWriteEnabled();
      if (upgrade) r->upgradeOpen();
      r->setCovering(covering);
      if (upgrade) r->downgradeOpen();
      continue;
    }
    const OdGePlane plane(origin, z.isZeroLength() ? OdGeVector3d::kZAxis : z);
    const OdGeMatrix3d toDefinition = placement.inverse();
    // Vertices and cover directions are in the definition's coordinates, so the edge is flattened
    // onto the reference's plane and then taken back through the inverse placement.
    auto local = [&](const OdGePoint3d& p) { return p.project(plane, plane.normal()).transformBy(toDefinition); };
    const OdGePoint3d ns = local(newStart), ne = local(newEnd), os = local(oldStart), oe = local(oldEnd);
    bool changed = false, firstChanged = false, lastChanged = false;
    // The tests edit s in place from start to end, so each one sees the vertices as already
    // shifted by those before it.
    r->testEndCover(0, s, covering, directions[0], ns, ne, os, oe, changed);
    for (int32_t l = 0; l + 1 < n; ++l) {
      // A fresh flag for each segment shows whether that particular one moved, which the
      // closed-bar step below needs to know for the first and last segments.
      bool segment = false;
      r->testSecCover(l, s, covering, directions[static_cast<unsigned>(l + 1)], ns, ne, os, oe, segment);
      if (segment && l == 0) firstChanged = true;
      if (segment && l == n - 2) lastChanged = true;
      changed = changed || segment;
    }
    r->testEndCover(n - 1, s, covering, directions[static_cast<unsigned>(n)], ns, ne, os, oe, changed);
    if (changed) {
      // A closed bar keeps its first and last vertex together.
      if (!(openType == 1 || openType < -1)) {
        if (firstChanged) s[static_cast<unsigned>(n - 1)] = s[0];
        else if (lastChanged) s[0] = s[static_cast<unsigned>(n - 1)];
      }
      OdGeVector3d shift;
      // The vertices are stored with the first one at the origin, and the offset removed is kept
      // for moveReference. If the first vertex moved to (0,-20), every point loses (0,-20) and
      // that becomes the shift.
      if (!s[0].isEqualTo(OdGePoint3d::kOrigin)) {
        shift = s[0].asVector();
        for (OdGePoint3d& p : s) p -= shift;
      }
      // Each changed reference adds two ids, its own and a null one, but just one shift, so the
      // two arrays run at different strides.
      pairs.append(references[j]);
      pairs.append(OdDbObjectId::kNull);
      shifts.append(shift);
      lastPoints = s;
      anyChanged = true;
    } else {
      anyUnchanged = true;
    }
  }
  if (!anyChanged) return 353;
  // Tells editVertices whether some of the references sharing the definition did not follow the
  // edge.
  const TZBar::TzMakeTypes make = anyUnchanged ? 1 : 0;
  ScalePointsByUnits(lastPoints, false);
  // Has to be read before editVertices changes the definition, since the alignment afterwards
  // needs the matrix from before the edit.
  const OdGeMatrix3d baseMatrix = def.object()->getBaseMatrix();
  OdGeMatrix3d returned;
  OdDbObjectId newId = definitionId;
  const Orva::ErrorStatus result = def.object()->editVertices(&lastPoints, objectId(), make, &newId, &returned);
  alignRefByMatrix(baseMatrix, def.object(), &returned);
  const OdGeVector3d move = (newStart - oldStart) * 0.5;
  // The status decides which id is passed on: null for 0 and 30, the id filled in by editVertices
  // for 31 and 118. With any other status no reference is moved.
  if (result == 0 || result == 30) moveReference(pairs, shifts, move, OdDbObjectId::kNull);
  else if (result == 31 || result == 118) moveReference(pairs, shifts, move, newId);
  return result;
}

Orva::ErrorStatus YlRcBarReference::modifyEdgeCut(const YlRcFormworkCut* cut, OdDbPolylinePtr newPolyline,
                                                  OdDbPolylinePtr oldPolyline) {
  OdGePoint3dArray newPoints, oldPoints;
  OdArray<double> newBulges, oldBulges;
  iterateVertexPoly(newPolyline, newPoints, newBulges);
  iterateVertexPoly(oldPolyline, oldPoints, oldBulges);
  Orva::ErrorStatus result = 0;
  // Edges are paired by index, which works only while both polylines have the same number of
  // points; otherwise nothing is done and 0 is returned.
  if (newPoints.size() == oldPoints.size() && newPoints != oldPoints) {
    // Each straight edge is handled by its own call, which reads the definition anew and so builds
    // on the previous edit. Moving one inner vertex changes the two edges beside it; the unmoved
    // ones return early.
    for (unsigned i = 0; i + 1 < oldPoints.size(); ++i)
      if (i < oldBulges.size() && oldBulges[i] == 0.0)
        result = modifyEdgeCut(cut, newPoints[i], newPoints[i + 1], oldPoints[i], oldPoints[i + 1]);
  }
  newPolyline.release();
  oldPolyline.release();
  return result;
}

// ---- cover diagnostics

Orva::ErrorStatus YlRcBarReference::drawCover(const OdGeMatrix3d& matrix) {
  OdGeMatrix3d placement;
  getMatrix(0, placement);
  OdGePoint3dArray points, barPoints;
  OdArray<double> covers;
  OdGeVector3dArray directions;
  getBarVertices(points, barPoints, covers, directions);
  // Replaces the covers delivered with the vertices by the ones this reference holds, as those are
  // what the drawing is meant to show.
  covers = getCovering();
  for (OdGePoint3d& p : points) p.transformBy(placement);
  for (OdGePoint3d& p : barPoints) p.transformBy(placement);
  OdGeVector3d cutX = OdGeVector3d::kXAxis, cutZ = OdGeVector3d::kZAxis;
  {
    // The inner block closes the cut again before the binding tests below open it themselves. If
    // it does not open, the default axes remain in use.
    PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForRead);
    if (cut.openStatus() == eOk) {
      OdGePoint3d origin;
      OdGeVector3d y;
      cut.object()->getCoordSystem(origin, cutX, y, cutZ);
    }
  }
  OdDbObjectIdArray markers;
  const unsigned n = points.size();
  for (unsigned j = 0; j <= n && n > 0; ++j) {
    const unsigned last = n - 1;
    // The ends are marked at their vertices and a segment at its midpoint, so j = 1 lies halfway
    // between points 0 and 1.
    const OdGePoint3d base = j == 0 ? points[0] : j == n ? points[last] : points[j - 1] + (points[j] - points[j - 1]) * 0.5;
    const OdGePoint3d bar = barPoints.size() == n ? (j == 0   ? barPoints[0]
                                                    : j == n ? barPoints[last]
                                                             : barPoints[j - 1] + (barPoints[j] - barPoints[j - 1]) * 0.5)
                                                  : base;
    if (j >= directions.size() || directions[j].isZeroLength()) continue;
    const OdGeVector3d direction = (placement * directions[j]).normal();
    const double angle = cutX.angleTo(direction, cutZ);
    const double cover = j < covers.size() ? covers[j] : 0.0;
    ovPrintf(u"\n%d\t%.4f", static_cast<int>(j), cover);
    const OdGePoint3d coverPoint = bar + direction * cover;
    double distance = cover;
    // The stored cover is tested against the edges in untransformed coordinates; the matrix
    // parameter affects only where the arrows are drawn.
    const Orva::ErrorStatus bound =
        j == 0 || j == n ? testEndBindings(j == 0 ? points[0] : points[last], direction, OdGeMatrix3d::kIdentity, distance)
                         : testSegBindings(points[j - 1], points[j], direction, OdGeMatrix3d::kIdentity, distance);
    const OdGePoint3d from = OdGePoint3d(bar).transformBy(matrix);
    const OdGePoint3d to = OdGePoint3d(coverPoint).transformBy(matrix);
    const OdGeVector3d z = matrix * cutZ;
    // An unbound cover gets a marker at the bar only, while a bound one gets an arrow spanning the
    // cover from the bar to the cover point.
    markers.append(bound != 0
                       ? AppendArrowMarker(from, z, angle, static_cast<int16_t>(j + 1), 1, OdDbObjectId::kNull)
                       : AppendArrowMarkerBetween(from, to, z, angle, static_cast<int16_t>(j + 1), 2,
                                                  OdDbObjectId::kNull));
  }
  for (unsigned j = n + 1; j < covers.size(); ++j) ovPrintf(u"\n%d\t%.4f", static_cast<int>(j), covers[j]);
  int32_t answer = 0;
  // Holds the markers on screen until the user responds; the number entered is ignored and the
  // markers are erased right after.
  sds_getint(u"\nEnter for continue...", &answer);
  EraseObjects(markers, true);
  return 0;
}

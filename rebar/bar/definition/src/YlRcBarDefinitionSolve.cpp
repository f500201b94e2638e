// Normalisation, the geometry test, the working closing, solving with its length checks, frames and
// section rings, and the vertex arrays of the pieces of a divided bar.
#include <cmath>
#include <vector>

#include "CallFunctions.h"
#include "DefinitionInternal.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "TZDataBar.h"
#include "YlRcBarDefinition.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A vector no longer than the point tolerance comes back unchanged, not zeroed, so a caller that
// needs a direction must still test the length, as solveBar does before it builds a ring.
OdGeVector3d unitOrZero(const OdGeVector3d& v) {
  return v.length() > OdGeContext::gTol.equalPoint() ? v.normal() : v;
}

// Anchors of a straight bar only tell the side their hook turns to.
void sideOnly(YlRcBarAnchor& a) { a.direction = OdGeVector3d(0.0, a.direction.y < 0.0 ? -1.0 : 1.0, 0.0); }

}  // namespace

// ---- normalisation

void YlRcBarDefinition::normalizeDefinition(OdGeVector3d* shiftOut) {
  const int n = vertices->length();
  if (n == 0) return;
  // Vertex 0 goes to the origin. This shift is not folded into baseMatrix, so a caller that needs
  // the old place has to take it from shiftOut, which is filled even when no frame can be built
  // further down.
  const OdGeVector3d shift = OdGePoint3d::kOrigin - vertices->getAt(0)->point;
  for (int i = 0; i < n; ++i) vertices->getAt(i)->point += shift;
  if (shiftOut) *shiftOut = shift;
  OdGePoint3d third;
  if (n >= 3) {
    third = vertices->getAt(2)->point;
  } else if (n == 2) {
    // Two points fix no plane, so spacePoint stands in as the third one and has to move along with
    // the vertices.
    spacePoint += shift;
    third = spacePoint;
  } else {
    return;
  }
  const OdGeVector3d u = vertices->getAt(1)->point.asVector();
  const OdGeVector3d w = third.asVector();
  // A zero first segment or a third point on its line gives no frame: the shape keeps its orientation.
  if (u.length() <= OdGeContext::gTol.equalPoint()) return;
  const OdGeVector3d x = u.normal();
  // Taking the part along x out of w leaves the y direction, so the third point lands in the XY
  // plane with a positive y. The points (5,5,0), (5,8,0), (3,8,0) shift to (0,0,0), (0,3,0),
  // (-2,3,0); x is (0,1,0), y is (-1,0,0), and the result is (0,0,0), (3,0,0), (3,2,0).
  const OdGeVector3d across = w - x * w.dotProduct(x);
  if (across.length() <= OdGeContext::gTol.equalPoint()) return;
  const OdGeVector3d y = across.normal();
  const OdGeVector3d z = x.crossProduct(y);
  OdGeMatrix3d m;
  m.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
  const OdGeMatrix3d mi = m.inverse();
  for (int i = 0; i < n; ++i) {
    YlRcBarVertex* v = vertices->getAt(i);
    v->point.transformBy(mi);
    v->coverVector.transformBy(mi);
  }
  if (n == 2) {
    spacePoint.transformBy(mi);
    sideOnly(anchors[0]);
    sideOnly(anchors[1]);
  }
  coverVectorStart.transformBy(mi);
  coverVectorEnd.transformBy(mi);
  // The points went through the inverse of m, so baseMatrix takes m on its right: the product of
  // matrix and point stays what it was after the shift.
  baseMatrix = baseMatrix * m;
}

// Writes the placement into the points and vectors themselves. Refused with 353 for an object that
// already has an id.
Orva::ErrorStatus YlRcBarDefinition::abnormalizeDefinition(const OdGeVector3d* shift) {
  if (!objectId().isNull()) return 353;
  const int n = vertices->length();
  for (int i = 0; i < n; ++i) {
    YlRcBarVertex* v = vertices->getAt(i);
    if (shift) v->point -= *shift;
    v->point.transformBy(baseMatrix);
    v->coverVector.transformBy(baseMatrix);
  }
  if (n == 2) {
    spacePoint.transformBy(baseMatrix);
    for (YlRcBarAnchor& a : anchors) {
      // The direction is turned first and then cut down to its side, because sideOnly keeps
      // nothing but the sign of y in the new frame.
      if (a.type != 0) a.direction.transformBy(baseMatrix);
      sideOnly(a);
    }
  }
  coverVectorStart.transformBy(baseMatrix);
  coverVectorEnd.transformBy(baseMatrix);
  // The points now carry the placement, so a matrix left in place would apply it a second time.
  baseMatrix = OdGeMatrix3d::kIdentity;
  return 0;
}

// ---- geometry test and closing

void YlRcBarDefinition::checkEqualVertices() {
  // The earlier of two equal neighbours goes and the index stays put, so a run collapses onto its
  // last vertex: A A A B needs two removals at index 0 and leaves the third A, with that vertex's
  // own cover and arc marking.
  for (int i = 0; i + 1 < vertices->length();) {
    if (vertices->getAt(i)->point.isEqualTo(vertices->getAt(i + 1)->point))
      vertices->removeAt(i);
    else
      ++i;
  }
}

// Looks for a vertex lying on a span it does not belong to, and lets the first one found decide
// between open and closed. Arcs are tested by the chords between their vertices. The two out
// values are written only when such a touch is accepted.
Orva::ErrorStatus YlRcBarDefinition::testGeometry(int32_t* spanOut, int32_t* vertexOut) {
  if (vertices->length() == 0) return 35;
  checkEqualVertices();
  const int n = vertices->length();
  if (n < 2) return 35;
  for (int i = 0; i <= n - 2; ++i) {
    const OdGePoint3d a = vertices->getAt(i)->point;
    const OdGeLineSeg3d span(a, vertices->getAt(i + 1)->point);
    for (int j = 0; j < n; ++j) {
      if (j == i || j == i + 1) continue;
      const OdGePoint3d p = vertices->getAt(j)->point;
      if (!span.isOn(p)) continue;
      // The vertex right after the span lies on it, so the bar folds back over itself; this is an
      // error whatever closeStatus says.
      if (j == i + 2) return 28;
      // A bar already settled as open (-2) may not touch itself.
      if (closeStatus == -2) return 204;
      if (spanOut) *spanOut = i;
      if (vertexOut) *vertexOut = j;
      // An undecided status (-1) is settled here: 0 when the touching vertex coincides with the
      // span's start, else 1 if typeShape is not 0. A square entered as five points, the last
      // equal to the first, gives span 0, vertex 4 and status 0.
      if (closeStatus == -1) {
        if (p.isEqualTo(a))
          closeStatus = 0;
        else if (typeShape != 0)
          closeStatus = 1;
      }
      setTempClose(n);
      return 0;
    }
  }
  // No vertex touches a foreign span, which contradicts a status of closed; an undecided bar
  // becomes open.
  if (closeStatus >= 0) return 204;
  closeStatus = -2;
  setTempClose(n);
  return 0;
}

// Derives the working status from closeStatus. The rings in solveBar go by tempCloseStatus while
// roundBar goes by closeStatus, so a bar can stay closed for rounding and still get separate end
// rings.
void YlRcBarDefinition::setTempClose(int32_t n) {
  tempCloseStatus = closeStatus;
  if (n < 3 || closeStatus < 0 || n > vertices->length()) return;
  const OdGePoint3d p0 = vertices->getAt(0)->point;
  const OdGePoint3d p1 = vertices->getAt(1)->point;
  const OdGePoint3d pl = vertices->getAt(n - 1)->point;
  const OdGePoint3d pm = vertices->getAt(n - 2)->point;
  const OdGeLine3d first(p0, p1);
  const OdGeLine3d lastLine(pm, pl);
  // End segments on one common line form no corner to close.
  if (first.isColinearTo(lastLine)) {
    tempCloseStatus = -2;
    return;
  }
  const bool endsDiffer = !pl.isEqualTo(p0);
  // One end lies on the line of the other end segment without the ends meeting. This is the one
  // case here that also resets closeStatus itself.
  if ((first.isOn(pl) && endsDiffer) || (lastLine.isOn(p0) && endsDiffer)) {
    tempCloseStatus = -2;
    closeStatus = -2;
    return;
  }
  for (int i = 1; i <= n - 3; ++i) {
    // These are unbounded lines, so an end counts as touching even on the extension of an inner
    // segment. With n = 5 the spans 1-2 and 2-3 are tried.
    const OdGeLine3d inner(vertices->getAt(i)->point, vertices->getAt(i + 1)->point);
    if (inner.isOn(p0) || inner.isOn(pl)) {
      tempCloseStatus = -2;
      return;
    }
  }
}

bool YlRcBarDefinition::isClosedBarWrapped() const {
  if (vertices->length() == 0) return false;
  // Compares the entered end points and does not look at closeStatus, so an open bar with separate
  // ends gives true as well; roundBar asks only once it knows the bar is closed.
  return !vertices->first()->point.isEqualTo(vertices->last()->point);
}

// ---- solving

double YlRcBarDefinition::getMinSegLen() const {
  const TZDataBar* settings = CallGetDataBar();
  // Without settings the result is negative, which switches off the minimum length test in
  // checkSegments.
  return settings ? settings->MinLenSectBar : -1.0;
}

Orva::ErrorStatus YlRcBarDefinition::solveBar(bool checkLengths, bool roundOnly) {
  const int n = vertices->length();
  if (n < 2) return 35;
  // Everything below reads the solved axis points and lengths, so rounding comes first. Its one
  // error, fewer than two vertices, is already excluded above.
  roundBar(roundOnly);
  // The round-only path leaves anchors, length checks and rings as they were; roundUnlessKept
  // relies on this.
  if (roundOnly) return 0;
  Orva::ErrorStatus result = 0;
  if (checkLengths) {
    const double length = getLength(true, true, false, 0);
    const double maxLength = CallReadMaxLength(barDiameter * 1000.0);
    // Bit 1 of barLengthTest turns on the total length test, bit 2 the tests in checkSegments. A
    // failed test does not stop the solving: the rings are still built and the code is returned at
    // the end, unless 108 or 357 ends the method sooner.
    if (maxLength > 1e-10 && length > maxLength && (barLengthTest & 1)) {
      result = 354;
    } else {
      int32_t vertexOut = 0, segmentOut = 0;
      result = checkSegments(true, vertexOut, segmentOut);
    }
  }
  const int k = getNrIsolines();
  // The ring's directions: E turned about D by j steps is E cos + (D x E) sin, the same angles at every
  // vertex.
  std::vector<double> cosines(k), sines(k);
  for (int j = 0; j < k; ++j) {
    cosines[j] = std::cos(j * 2.0 * kPi / k);
    sines[j] = std::sin(j * 2.0 * kPi / k);
  }
  auto ringPoint = [&](const OdGePoint3d& centre, const OdGeVector3d& e, const OdGeVector3d& f, int j) {
    // e and f are perpendicular unit vectors, so each point lies half a diameter from the centre.
    // With k = 4 and a diameter of 0.02, j = 1 gives centre + f * 0.01.
    return centre + (e * cosines[j] + f * sines[j]) * (0.5 * barDiameter);
  };
  for (int i = 0; i < n; ++i) {
    YlRcBarVertex* v = vertices->getAt(i);
    if (v->sectionPoints)
      v->sectionPoints->clear();
    else
      v->sectionPoints = new OdGePoint3dArray;
    // An arc takes three vertices (start, middle, end), so the middle one cannot start another
    // arc.
    if (v->arcStart && i + 1 < n && vertices->getAt(i + 1)->arcStart) return 108;
  }
  // Spatial definitions carry their rings along the bar instead of turning them about the bisector.
  OdRxClass* spatialClass = bardef::classNamed(u"YlRcBarDefinitionSpatial");
  const bool spatial = spatialClass && isKindOf(spatialClass);
  OdGeVector3d tPrev, t0;
  bool inArc = false;
  OdGeCircArc3d arc;
  for (int i = 0; i < n; ++i) {
    YlRcBarVertex* v = vertices->getAt(i);
    const OdGePoint3d p = v->axisPoint;
    // tIn is the direction in which the segment leaves this vertex, tOut the direction in which it
    // reaches the next one. They differ on an arc, and tOut becomes tPrev for the next vertex.
    OdGeVector3d tIn, tOut;
    if (v->arcStart || inArc) {
      if (v->arcStart && i + 2 < n)
        arc.set(p, vertices->getAt(i + 1)->axisPoint, vertices->getAt(i + 2)->axisPoint);
      OdGeVector3dArray d;
      arc.evalPoint(arc.paramOf(p), 1, d);
      if (!d.empty() && d[0].length() > 1e-12) tIn = d[0].normal();
      if (i + 1 < n) {
        d.clear();
        arc.evalPoint(arc.paramOf(vertices->getAt(i + 1)->axisPoint), 1, d);
        if (!d.empty() && d[0].length() > 1e-12) tOut = d[0].normal();
      }
      // True after an arc's start, false after its middle: the middle vertex still takes its
      // tangents from the arc, and the third vertex begins the next segment.
      inArc = v->arcStart;
    } else {
      if (i + 1 < n) tIn = unitOrZero(vertices->getAt(i + 1)->axisPoint - p);
      tOut = tIn;
    }
    if (i == 0) t0 = tIn;
    // The sum of two unit directions points along the bisector: (1,0,0) and (0,1,0) give (1,1,0).
    // At the first vertex tPrev is still zero, so the segment's own direction is used.
    OdGeVector3d d = tPrev + tIn;
    // On a closed bar the last vertex averages the last and the first segment, so that both ends
    // can share one ring.
    if (i == n - 1 && tempCloseStatus >= 0) d = tPrev + t0;
    // A bar that turns straight back has directions that cancel out, which leaves no plane for the
    // ring.
    if (d.length() <= OdGeContext::gTol.equalPoint()) return 357;
    const OdGeVector3d e = d.perpVector().normal();
    const OdGeVector3d f = d.normal().crossProduct(e);
    v->sectionPoints->reserve(k);
    for (int j = 0; j < k; ++j) {
      if (spatial && i > 0) {
        const OdGePoint3d prev = (*vertices->getAt(i - 1)->sectionPoints)[j];
        const OdGePlane plane(p, d);
        // Starting from the previous point keeps the ring at k points even if the line misses the
        // plane; the next vertex reads this ring by the same index j.
        OdGePoint3d hit = prev;
        OdGeLine3d(prev, tPrev).intersectWith(plane, hit);
        v->sectionPoints->append(hit);
      } else {
        v->sectionPoints->append(ringPoint(p, e, f, j));
      }
    }
    // d is not normalised: its length is 2 where a straight run continues and 1 at a free end, and
    // thirdAxis takes on the same length. sectionAxis is a unit vector.
    v->tangentAxis = d;
    v->sectionAxis = e;
    v->thirdAxis = d.crossProduct(e);
    // Vertex 0 got its ring before the last segment's direction was known, so on a closed bar that
    // ring is replaced here by one with the last vertex's axes.
    if (i == n - 1 && tempCloseStatus >= 0) {
      YlRcBarVertex* v0 = vertices->getAt(0);
      v0->sectionPoints->clear();
      for (int j = 0; j < k; ++j) v0->sectionPoints->append(ringPoint(v0->axisPoint, e, f, j));
      v0->tangentAxis = v->tangentAxis;
      v0->sectionAxis = v->sectionAxis;
      v0->thirdAxis = v->thirdAxis;
    }
    tPrev = tOut;
  }
  return result;
}

// Walks all segments without stopping at a finding, so when several fail, the code and the two
// indices describe the last one found. With no finding the out values stay untouched.
Orva::ErrorStatus YlRcBarDefinition::checkSegments(bool solved, int32_t& vertexOut, int32_t& segmentOut) const {
  const double minLength = getMinSegLen();
  const int n = vertices->length();
  auto P = [&](int i) { return solved ? vertices->getAt(i)->axisPoint : vertices->getAt(i)->point; };
  Orva::ErrorStatus result = 0;
  OdGeVector3d prevDir;
  bool prevStraight = false;
  double prevLength = 0.0, prevStartTangent = 0.0;
  int s = 0;
  for (int i = 0; i <= n - 2; ++s) {
    const bool isArc = vertices->getAt(i)->arcStart && i + 2 < n;
    double b = 0.0;
    if (isArc) {
      // A solved arc takes its rounded length from segLengths, where s must count an arc as one
      // segment; a straight one is measured between its points.
      b = solved ? (s < static_cast<int>(segLengths.size()) ? segLengths[s] : 0.0)
                 : measureArc(P(i), P(i + 1), P(i + 2));
    } else {
      b = P(i).distanceTo(P(i + 1));
    }
    if (minLength > 1e-10 && minLength > b && (barLengthTest & 2)) {
      vertexOut = i;
      segmentOut = s;
      result = 355;
    }
    double startTangent = 0.0;
    if (!isArc) {
      const OdGeVector3d dir = P(i + 1) - P(i);
      if (prevStraight) {
        // The angle inside the corner, between the two legs. The bend takes fillet / tan(a / 2)
        // from each leg: the fillet itself at 90 degrees, about 1.73 times the fillet at 60. Legs
        // folded almost onto each other (t below 0.001) count as taking nothing.
        const double a = dir.angleTo(-prevDir);
        const double t = std::tan(a / 2.0);
        const double tangent = t >= 0.001 ? vertices->getAt(i)->fillet / t : 0.0;
        // A segment can be judged only once the bend at its far end is known, hence one step late
        // and with s - 1. With a fillet of 0.05 and two right angles it needs a length of at least
        // 0.1.
        if (prevLength < prevStartTangent + tangent && (barLengthTest & 2)) {
          vertexOut = i;
          segmentOut = s - 1;
          result = 371;
        }
        startTangent = tangent;
      }
      prevDir = dir;
      prevStraight = true;
      prevLength = b;
      prevStartTangent = startTangent;
      i += 1;
    } else {
      prevStraight = false;
      prevStartTangent = 0.0;
      i += 2;
    }
  }
  // The last straight segment carries only the bend at its start, and must hold it as the first does.
  if (prevStraight && s > 1 && prevLength < prevStartTangent && (barLengthTest & 2)) {
    // After the loop s is the number of segments, so s - 1 is the last one.
    vertexOut = n - 1;
    segmentOut = s - 1;
    result = 371;
  }
  return result;
}

// ---- edited copies and cleaned arrays

bool YlRcBarDefinition::setAnchorOneVec(YlRcBarDefinition* other, int32_t endVertex, int32_t nextVertex) const {
  // Compares the plane at one end of this bar with the same end of the edited copy. Only the copy
  // is changed, and true means its anchor was rewritten.
  if (!other || other->vertices->length() != vertices->length()) return false;
  const int n = vertices->length();
  const int thirdIndex = endVertex == 0 ? 2 : n - 3;
  auto planeNormal = [&](const YlRcBarDefinition* d) {
    const OdGePoint3d o = d->vertices->getAt(endVertex)->point;
    const OdGePoint3d u = d->vertices->getAt(nextVertex)->point;
    // A two-point bar has no third vertex, and thirdIndex would be out of range there, so
    // spacePoint spans the plane.
    const OdGePoint3d w = n < 3 ? d->spacePoint : d->vertices->getAt(thirdIndex)->point;
    return (u - o).crossProduct(w - o);
  };
  if (planeNormal(this).isCodirectionalTo(planeNormal(other))) return false;
  YlRcBarAnchor& a = other->anchors[endVertex == 0 ? 0 : 1];
  // The copy's plane no longer faces the same way, so its hook takes the side opposite to this
  // bar's: a y of 1 becomes -1.
  a.direction = OdGeVector3d(0.0, -anchors[endVertex == 0 ? 0 : 1].direction.y, 0.0);
  return true;
}

bool YlRcBarDefinition::setAnchorVec(YlRcBarDefinition* other) const {
  if (!other || other->vertices->length() != vertices->length() || vertices->length() < 2) return false;
  const int n = vertices->length();
  bool changed = false;
  if (anchors[0].type > 0) changed |= setAnchorOneVec(other, 0, 1);
  if (anchors[1].type > 0) changed |= setAnchorOneVec(other, n - 1, n - 2);
  return changed;
}

// Takes over the given array and deletes it; the caller owns the returned one, which is empty for
// null. This pass drops a vertex within 1e-6 of its successor and always keeps the last.
YlRcBarVertexArray* YlRcBarDefinition::CheckVertices(YlRcBarVertexArray* given) {
  auto* firstPass = new YlRcBarVertexArray;
  const int n = given ? given->length() : 0;
  for (int i = 0; i < n; ++i) {
    if (i == n - 1 || given->getAt(i)->axisPoint.distanceTo(given->getAt(i + 1)->axisPoint) > 1e-6)
      firstPass->append(new YlRcBarVertex(*given->getAt(i)));
  }
  auto* out = new YlRcBarVertexArray;
  const int m = firstPass->length();
  for (int i = 0; i < m && i < 2; ++i) out->append(new YlRcBarVertex(*firstPass->getAt(i)));
  // Drops a vertex that returns to the place of the one two before it: A B A C becomes A B C.
  // Neighbours are taken from the first pass, not from what has been kept so far.
  for (int j = 1; j + 1 < m; ++j)
    if (firstPass->getAt(j + 1)->axisPoint.distanceTo(firstPass->getAt(j - 1)->axisPoint) > 1e-6)
      out->append(new YlRcBarVertex(*firstPass->getAt(j + 1)));
  delete given;
  delete firstPass;
  return out;
}

void YlRcBarDefinition::setBarVertex(const YlRcBarVertexArray& given) {
  assertWriteEnabled();
  // Copied before the old array is deleted, so passing the bar's own vertices works too.
  auto* copy = new YlRcBarVertexArray(given);
  delete vertices;
  vertices = copy;
}

// ---- pieces of a divided bar

namespace {

// Both the entered and the solved point take the new place; the arc marking comes along from v, so
// callers set it anew where the copy plays another part.
YlRcBarVertex* movedCopy(const YlRcBarVertex* v, const OdGePoint3d& to) {
  auto* c = new YlRcBarVertex(*v);
  c->point = to;
  c->axisPoint = to;
  return c;
}

// The middle of the part of the arc between the cut and the arc's far vertex: the line from the centre
// through the chord's midpoint meets the arc; of two hits the one nearer to both ends.
bool arcMiddle(const OdGeCircArc3d& arc, const OdGePoint3d& cut, const OdGePoint3d& farEnd,
               const OdGePoint3d& arcStartPoint, OdGePoint3d& middle) {
  const OdGePoint3d chordMid = cut + (farEnd - cut) * 0.5;
  OdGeVector3d dir = chordMid - arc.center();
  // When the remaining part is a half circle, the chord's midpoint is the centre itself and gives
  // no direction; the perpendicular to the chord in the arc's plane replaces it.
  if (dir.length() <= 1e-12) dir = (farEnd - cut).crossProduct(arc.normal());
  int count = 0;
  OdGePoint3d a, b;
  if (!arc.intersectWith(OdGeLine3d(arc.center(), dir), count, a, b) || count == 0) return false;
  if (count == 1) {
    middle = a;
    return true;
  }
  const double da = a.distanceTo(arcStartPoint) + a.distanceTo(cut);
  const double db = b.distanceTo(arcStartPoint) + b.distanceTo(cut);
  middle = da <= db ? a : b;
  return true;
}

}  // namespace

// Builds the piece from cut1 to cut2 as a new array the caller owns, or returns null. On a
// straight bar of six vertices, startVertex 2, startSegment 1 and endSegment 3 give cut1, v2, v3,
// cut2. shift is written only for certain values of typeShape and otherwise keeps what the caller
// passed in.
YlRcBarVertexArray* YlRcBarDefinition::solveSecond(int32_t startVertex, const OdGePoint3d& cut1,
                                                   const OdGePoint3d& cut2, int32_t endSegment,
                                                   const OdGeCircArc3d& arc1, const OdGeCircArc3d& arc2,
                                                   bool keepShape, int32_t startSegment, OdGeVector3d& shift) const {
  const int n = vertices->length();
  if (startVertex < 1 || startVertex >= n) return nullptr;
  auto* out = new YlRcBarVertexArray;
  const YlRcBarVertex* before = vertices->getAt(startVertex - 1);
  out->append(movedCopy(before, cut1));
  int i = startVertex;
  if (before->arcStart) {
    // The cut falls inside an arc: the piece starts with what is left of it, as a whole triple.
    OdGePoint3d middle;
    if (i + 1 >= n || !arcMiddle(arc1, cut1, vertices->getAt(i + 1)->point, before->point, middle)) {
      delete out;
      return nullptr;
    }
    out->append(movedCopy(vertices->getAt(i), middle));
    // The copied marking has to go: a middle vertex that also starts an arc would make solveBar
    // fail with 108.
    out->last()->arcStart = false;
    ++i;
  }
  int c = startSegment;
  while (i < n && c != endSegment) {
    const YlRcBarVertex* v = vertices->getAt(i);
    out->append(new YlRcBarVertex(*v));
    if (v->arcStart && i + 2 < n) {
      out->append(new YlRcBarVertex(*vertices->getAt(i + 1)));
      i += 2;
    } else {
      i += 1;
    }
    ++c;
  }
  if (i < n) {
    const YlRcBarVertex* lastBefore = vertices->getAt(i - 1);
    if (lastBefore->arcStart && i + 1 <= n) {
      OdGePoint3d middle;
      if (!arcMiddle(arc2, cut2, lastBefore->point, lastBefore->point, middle)) {
        delete out;
        return nullptr;
      }
      out->last()->arcStart = true;
      out->append(movedCopy(vertices->getAt(i), middle));
      out->last()->arcStart = false;
    }
    out->append(movedCopy(vertices->getAt(i), cut2));
    out->last()->arcStart = false;
  } else {
    out->append(movedCopy(vertices->last(), cut2));
  }
  // On a bar of straight segments, c + 2 equals n exactly when cut2 falls in the last segment.
  if (n != c + 2) {
    if (keepShape) {
      // With keepShape the piece runs on from cut2 back to cut1, which closes its outline.
      out->append(movedCopy(vertices->last(), cut1));
      if (typeShape == 24) {
        out->insertAt(0, movedCopy(vertices->getAt(0), cut2));
        shift = cut2 - cut1;
      }
    } else {
      // The end vertex is swapped for one at the same cut that carries the values of the bar's
      // last vertex.
      out->removeLast();
      out->append(movedCopy(vertices->last(), cut2));
    }
  } else if (keepShape) {
    out->insertAt(0, movedCopy(vertices->getAt(0), cut2));
    if (typeShape == 19 || typeShape == 20) shift = cut2 - cut1;
  }
  return out;
}

// Builds the piece that runs from cut1 back through the closing point to cut2. On a straight bar
// of six vertices with five segments, startVertex 2 and endSegment 3 collect cut2, v4, v0, v1,
// cut1, returned in reverse. The caller owns the result; null means an index out of range or an
// arc without a middle.
YlRcBarVertexArray* YlRcBarDefinition::solveOpenFirst(int32_t startVertex, const OdGePoint3d& cut1,
                                                      const OdGePoint3d& cut2, int32_t endSegment,
                                                      const OdGeCircArc3d& arc1, const OdGeCircArc3d& arc2) const {
  const int n = vertices->length();
  if (startVertex < 1 || startVertex >= n) return nullptr;
  // Built in the bar's own direction from the closing point, then reversed: every arc stays a whole
  // triple with its marking on its first vertex in the piece's direction.
  auto* forward = new YlRcBarVertexArray;
  auto fail = [&]() {
    delete forward;
    return static_cast<YlRcBarVertexArray*>(nullptr);
  };
  // The end part: from cut2 forwards to the closing point.
  int j = n - 2;
  int counter = getSegNr() - 1;
  OdArray<int> tail;
  while (j >= 1 && counter != endSegment) {
    // The walk goes backwards from the last vertex but one, so inserting at the front keeps the
    // indices ascending.
    tail.insertAt(0, j);
    --j;
    --counter;
  }
  const YlRcBarVertex* atCut2 = vertices->getAt(j >= 0 ? j : 0);
  forward->append(movedCopy(vertices->last(), cut2));
  forward->last()->arcStart = atCut2->arcStart;
  if (atCut2->arcStart && j + 1 < n) {
    OdGePoint3d middle;
    if (!arcMiddle(arc2, cut2, vertices->getAt(j + 2 < n ? j + 2 : n - 1)->point, cut2, middle)) return fail();
    forward->append(movedCopy(vertices->getAt(j + 1), middle));
    forward->last()->arcStart = false;
  }
  for (int t : tail) forward->append(new YlRcBarVertex(*vertices->getAt(t)));
  // The closing point, then the start part up to cut1.
  forward->append(movedCopy(vertices->getAt(1), vertices->getAt(0)->point));
  // The copy comes from vertex 1, so the marking has to be taken from vertex 0, whose place it
  // holds.
  forward->last()->arcStart = vertices->getAt(0)->arcStart;
  for (int k = 1; k < startVertex; ++k) forward->append(new YlRcBarVertex(*vertices->getAt(k)));
  if (vertices->getAt(startVertex - 1)->arcStart) {
    OdGePoint3d middle;
    if (startVertex + 1 >= n ||
        !arcMiddle(arc1, cut1, vertices->getAt(startVertex - 1)->point, vertices->getAt(startVertex - 1)->point,
                   middle))
      return fail();
    forward->append(movedCopy(vertices->getAt(startVertex), middle));
    forward->last()->arcStart = false;
  }
  forward->append(movedCopy(vertices->getAt(0), cut1));
  forward->last()->arcStart = false;
  // reversed() hands back a separate array, so the forward one is deleted here.
  YlRcBarVertexArray* out = forward->reversed();
  delete forward;
  return out;
}

// Segments, lengths, segment points and tangents. A segment is a straight span or an arc of three
// vertices whose first starts it; the walk steps two vertices over an arc.
#include <cmath>
#include <memory>

#include "ArcGeometry.h"
#include "DefinitionInternal.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLineSeg2d.h"
#include "YlRcBarDefinition.h"

// The sweep is multiplied by the arc's own radius when barToAxe is set, otherwise by a radius
// larger by half the bar diameter. For radius 100, diameter 20 and a quarter turn that is about
// 157.1 against 172.8.
double YlRcBarDefinition::measureArc(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) const {
  const OdGeCircArc3d arc(a, b, c);
  const double sweep = arc.endAng() - arc.startAng();
  return barToAxe ? sweep * arc.radius() : sweep * (arc.radius() + barDiameter / 2.0);
}

int32_t YlRcBarDefinition::getSegNr() const {
  const int n = vertices->length();
  int arcs = 0;
  for (int i = 0; i < n; ++i) {
    if (vertices->getAt(i)->arcStart) {
      ++arcs;
      // The middle vertex of the arc is skipped, so a flag on it would not count as a second arc.
      ++i;
    }
  }
  // Without arcs n vertices give n - 1 segments, and each arc uses one vertex more than a straight
  // span. Five vertices with an arc starting at index 1 give 5 - 1 - 1 = 3 segments: straight,
  // arc, straight.
  return n - 1 - arcs;
}

namespace {
// The vertex that starts segment s, or -1.
int segmentStart(const YlRcBarVertexArray& v, int s) {
  int i = 0;
  // Each arc advances two vertices, so its last vertex starts the next segment. For s past the
  // last segment the index can reach the last vertex or beyond, and callers must check it against
  // n - 2.
  for (int k = 0; k < s && i < v.length(); ++k) i += v.getAt(i)->arcStart ? 2 : 1;
  return i;
}
}  // namespace

// Builds a solved, stand-alone bar for one sub-item of a free-length mark. The caller owns the
// result and must delete it; null means that the sub-item does not exist or its record has fewer
// vectors than the bar has vertices.
YlRcBarDefinition* YlRcBarDefinition::subItemCopy(int32_t subItem) const {
  if (!distVec || vertices->length() == 0 || subItem < 0 || subItem >= static_cast<int>(distVec->size()))
    return nullptr;
  const YlRcDistVector* record = (*distVec)[subItem];
  if (!record || static_cast<int>(record->vectors.size()) < vertices->length()) return nullptr;
  auto* copy = new YlRcBarDefinition(*this, u"0", vertices);
  copy->extraLengthRounding = extraLengthRounding;
  copy->setFreeItem(subItem);
  // The free-length state is dropped after the sub-item has been applied and before solving.
  // Callers query the copy with sub-item -1 and count on it answering as an ordinary bar instead
  // of asking for a further copy.
  copy->cancelFreeLengthItem();
  copy->solveBar(true, false);
  return copy;
}

// Rounded lengths are read from segLengths, others are measured from the vertex points. A result
// of -1.0 means that there is no valid length.
double YlRcBarDefinition::getSegLength(int32_t s, bool rounded, int32_t subItem) const {
  if (subItem >= 0 && isFreeLengthItem() && distVec) {
    std::unique_ptr<YlRcBarDefinition, void (*)(YlRcBarDefinition*)> copy(subItemCopy(subItem),
                                                                          [](YlRcBarDefinition* d) { delete d; });
    return copy ? copy->getSegLength(s, rounded, -1) : -1.0;
  }
  const int n = vertices->length();
  if (s < 0 || s > n - 2) return -1.0;
  if (rounded) {
    // A segment that has no entry in the table yet reads as 0.0, which passes the next test and is
    // returned as zero, not as an error. A stored -0.5 would become -1.0.
    const double l = s < static_cast<int>(segLengths.size()) ? segLengths[s] : 0.0;
    return (l > 0.0 || std::fabs(l) < 1e-6) ? l : -1.0;
  }
  return measureSegmentAt(segmentStart(*vertices, s));
}

// The argument is the index of a starting vertex, not a segment number; the two differ as soon as
// an arc comes earlier in the bar. An arc also needs two vertices after its start, hence the
// tighter limit below.
double YlRcBarDefinition::measureSegmentAt(int32_t c) const {
  const int n = vertices->length();
  if (c < 0 || c > n - 2) return -1.0;
  const YlRcBarVertex* v = vertices->getAt(c);
  if (v->arcStart) {
    if (c > n - 3) return -1.0;
    return measureArc(v->point, vertices->getAt(c + 1)->point, vertices->getAt(c + 2)->point);
  }
  return v->point.distanceTo(vertices->getAt(c + 1)->point);
}

double YlRcBarDefinition::getSegLength(OdGeCircArc3d arc) const {
  // A single recorded length takes precedence over the geometry of the arc passed in.
  if (segLengths.size() == 1) return segLengths[0];
  return (arc.endAng() - arc.startAng()) * arc.radius();
}

double YlRcBarDefinition::getLength(bool rounded, bool withAnchors, bool oneSubItem, int32_t subItem) const {
  // A free-length mark as a whole has its own calculation. With oneSubItem set, the chosen
  // sub-item is copied and the copy measured by the plain sum below.
  if (isFreeLengthItem() && !oneSubItem) return getLengthForFreeLen();
  if (isFreeLengthItem() && oneSubItem && subItem >= 0 && distVec) {
    std::unique_ptr<YlRcBarDefinition, void (*)(YlRcBarDefinition*)> copy(subItemCopy(subItem),
                                                                          [](YlRcBarDefinition* d) { delete d; });
    return copy ? copy->getLength(rounded, withAnchors, false, -1) : -1.0;
  }
  const int n = vertices->length();
  if (n == 0) return -1.0;
  double total = 0.0;
  // A bar that is just one arc goes through the arc overload, which prefers the recorded length.
  if (n == 3 && vertices->getAt(0)->arcStart) {
    total = getSegLength(OdGeCircArc3d(vertices->getAt(0)->point, vertices->getAt(1)->point, vertices->getAt(2)->point));
  } else {
    const int count = getSegNr();
    for (int s = 0; s < count; ++s) total += getSegLength(s, rounded, -1);
  }
  if (withAnchors)
    for (const YlRcBarAnchor& a : anchors)
      if (a.type > 0) total += rounded ? a.length : a.straightLength;
  return total;
}

// Refills segLengths from the solved axis points. The index s counts segments while i walks the
// vertices, two at a time over an arc, so the entries match the segment numbers that getSegLength
// expects.
void YlRcBarDefinition::setLengthArr() {
  const int n = vertices->length();
  int s = 0;
  for (int i = 0; i + 1 < n; ++s) {
    const YlRcBarVertex* v = vertices->getAt(i);
    double value = 0.0;
    if (v->arcStart) {
      if (i > n - 3) break;
      const OdGeCircArc3d arc(v->axisPoint, vertices->getAt(i + 1)->axisPoint, vertices->getAt(i + 2)->axisPoint);
      // The points already lie on the bar's axis, so no half diameter is added here as measureArc
      // may do.
      value = (arc.endAng() - arc.startAng()) * arc.radius();
      i += 2;
    } else {
      value = v->axisPoint.distanceTo(vertices->getAt(i + 1)->axisPoint);
      i += 1;
    }
    while (s >= static_cast<int>(segLengths.size())) segLengths.append(0.0);
    segLengths[s] = value;
  }
}

Orva::ErrorStatus YlRcBarDefinition::getSegPoints(int32_t s, OdGePoint3dArray& points) const {
  const int n = vertices->length();
  if (s < 0 || s >= getSegNr()) return 353;
  const int c = segmentStart(*vertices, s);
  if (c > n - 2) return 353;
  // The output is cleared only after the checks, so a failed call leaves the caller's points as
  // they were.
  points.clear();
  const int count = vertices->getAt(c)->arcStart && c + 2 < n ? 3 : 2;
  for (int k = 0; k < count; ++k) points.append(vertices->getAt(c + k)->axisPoint);
  return 0;
}

bool YlRcBarDefinition::getVertexArray(OdGePoint3dArray& points, int32_t subItem, bool solved) const {
  points.clear();
  // For a free-length mark the sub-item must be a valid index; with -1 no copy is made and the
  // result is false with an empty list.
  if (isFreeLengthItem()) {
    std::unique_ptr<YlRcBarDefinition, void (*)(YlRcBarDefinition*)> copy(subItemCopy(subItem),
                                                                          [](YlRcBarDefinition* d) { delete d; });
    if (!copy) return false;
    return copy->getVertexArray(points, -1, solved);
  }
  // A bar built or copied and not rounded since has no solved points yet (rounding lists the segment
  // lengths): they are worked out first, as getVertices does. Only derived values change.
  if (solved && vertices->length() >= 2 && segLengths.isEmpty() && !bardef::isRingFamily(*this))
    const_cast<YlRcBarDefinition*>(this)->roundBar(true);
  for (int i = 0; i < vertices->length(); ++i)
    points.append(solved ? vertices->getAt(i)->axisPoint : vertices->getAt(i)->point);
  return true;
}

namespace {
// Common tail of both getVertices forms, so that covers and close status are reported alike.
void handOut(const YlRcBarDefinition& d, OdGeVector3d* cvStart, OdGeVector3d* cvEnd, double* cStart,
             double* cEnd, TZBar::TzOpenTypes* close) {
  d.getCover(cvStart, cvEnd, cStart, cEnd);
  if (close) *close = d.getCloseStatus();
}
}  // namespace

Orva::ErrorStatus YlRcBarDefinition::getVertices(const YlRcBarVertexArray** out, OdGeVector3d* cvStart,
                                                 OdGeVector3d* cvEnd, double* cStart, double* cEnd,
                                                 TZBar::TzOpenTypes* close) {
  roundUnlessKept();
  // The caller is lent the bar's own array, not a copy: it must not delete it, and later edits of
  // the bar show through. Rounding comes first so that the derived values are up to date.
  if (out) *out = vertices;
  handOut(*this, cvStart, cvEnd, cStart, cEnd, close);
  return 0;
}

// This form appends newly made vertices to the caller's array without clearing it, so earlier
// entries stay in front.
Orva::ErrorStatus YlRcBarDefinition::getVertices(YlRcBarVertexArray& out, OdGeVector3d* cvStart,
                                                 OdGeVector3d* cvEnd, double* cStart, double* cEnd,
                                                 TZBar::TzOpenTypes* close) {
  roundUnlessKept();
  for (int i = 0; i < vertices->length(); ++i) {
    const YlRcBarVertex* v = vertices->getAt(i);
    auto* c = new YlRcBarVertex(v->point, v->coverVector, v->cover, v->arcStart, v->freeSegment, 0.0, v->openAngle);
    // The constructor call above carries neither the fillet nor the solved point, so both are
    // copied separately.
    c->fillet = v->fillet;
    c->axisPoint = v->axisPoint;
    out.append(c);
  }
  handOut(*this, cvStart, cvEnd, cStart, cEnd, close);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::getGrips(const YlRcBarVertexArray** out, OdGeVector3d* cvStart,
                                              OdGeVector3d* cvEnd, double* cStart, double* cEnd,
                                              TZBar::TzOpenTypes* close) {
  return getVertices(out, cvStart, cvEnd, cStart, cEnd, close);
}

Orva::ErrorStatus YlRcBarDefinition::getGrips(YlRcBarVertexArray& out, OdGeVector3d* cvStart, OdGeVector3d* cvEnd,
                                              double* cStart, double* cEnd, TZBar::TzOpenTypes* close) {
  return getVertices(out, cvStart, cvEnd, cStart, cEnd, close);
}

// Returns 0 when the segment is equally long in all sub-items, 353 at the first that differs and 5
// when the mark has none to compare. Lengths 500, 500, 520 give 353. Each length asked for builds
// and solves a temporary copy, which makes this costly for many sub-items.
Orva::ErrorStatus YlRcBarDefinition::isThisSegConst(int32_t s) const {
  if (!isFreeLengthItem() || !distVec || distVec->isEmpty()) return 5;
  // Sub-item 0 is the reference: a mark with one sub-item has a constant segment.
  const double reference = getSegLength(s, true, 0);
  for (int i = 1; i < static_cast<int>(distVec->size()); ++i)
    if (std::fabs(getSegLength(s, true, i) - reference) > 1e-10) return 353;
  return 0;
}

namespace {

// Three points an arc can pass through: an unsolved bar's axis points are all at the origin, and the kit
// refuses to lay an arc through points on one line.
bool arcThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
  const OdGeVector3d u = b - a, v = c - a;
  // The cross product is zero for points on one line or where b or c coincides with a. The
  // tolerance grows with the distances but never falls below 1e-12: u = (10, 0, 0) and v = (20, 0,
  // 0) fail, while v = (20, 1, 0) gives 10 and passes.
  return u.crossProduct(v).length() > 1e-12 * std::max(1.0, u.length() * v.length());
}

}  // namespace

void YlRcBarDefinition::getTangentAt(OdGeVector3d& tangent, int32_t subItem) const {
  // X is the answer whenever no tangent can be worked out: a bar that does not begin with an arc,
  // points on one line or a vanishing derivative.
  tangent = OdGeVector3d::kXAxis;
  if (vertices->length() < 3 || !vertices->getAt(0)->arcStart) return;
  // The offsets stay zero, leaving the reference shape, unless the sub-item has a record with at
  // least three vectors.
  OdGeVector3d o[3];
  if (subItem != -1 && distVec && subItem >= 0 && subItem < static_cast<int>(distVec->size()) &&
      (*distVec)[subItem] && (*distVec)[subItem]->vectors.size() >= 3)
    for (int k = 0; k < 3; ++k) o[k] = (*distVec)[subItem]->vectors[k];
  const OdGePoint3d p0 = vertices->getAt(0)->axisPoint + o[0];
  const OdGePoint3d p1 = vertices->getAt(1)->axisPoint + o[1], p2 = vertices->getAt(2)->axisPoint + o[2];
  if (!arcThrough(p0, p1, p2)) return;
  const OdGeCircArc3d arc(p0, p1, p2);
  OdGeVector3dArray d;
  arc.evalPoint(arc.paramOf(p0), 1, d);
  // The derivative at the start points into the arc; the minus sign makes the tangent point out of
  // the bar.
  if (!d.empty() && d[0].length() > 1e-12) tangent = -d[0].normal();
}

// Finds segment s and the place at fraction t along it, 0 being its start and 1 its end. t is not
// clamped. On 28 the outputs keep their former values.
Orva::ErrorStatus YlRcBarDefinition::getSegTangentAt(OdGePoint3d& point, OdGeVector3d& tangent, int32_t s, double t,
                                                     bool solved) const {
  const int n = vertices->length();
  auto P = [&](int i) { return solved ? vertices->getAt(i)->axisPoint : vertices->getAt(i)->point; };
  int seg = 0;
  for (int i = 0; i + 1 < n; ++seg) {
    // An arc start without two following vertices is treated as a straight span, which keeps P(i +
    // 2) in range.
    const bool isArc = vertices->getAt(i)->arcStart && i + 2 < n;
    if (seg == s) {
      if (isArc) {
        if (!arcThrough(P(i), P(i + 1), P(i + 2))) return 28;
        const OdGeCircArc3d arc(P(i), P(i + 1), P(i + 2));
        OdGeInterval interval;
        arc.getInterval(interval);
        // The fraction is mapped onto the arc's parameter range: from 0 to 1.5, a t of 0.5 gives
        // 0.75.
        const double param = interval.lowerBound() + t * (interval.upperBound() - interval.lowerBound());
        OdGeVector3dArray d;
        const OdGePoint3d at = arc.evalPoint(param, 1, d);
        if (!d.empty() && d[0].length() > 1e-12) {
          point = at;
          tangent = d[0].normal();
          return 0;
        }
      } else {
        const OdGeVector3d dir = P(i + 1) - P(i);
        point = P(i) + dir * t;
        // A segment of zero length has no direction, so the zero vector is handed out instead of
        // being normalised.
        tangent = dir.length() > 0.0 ? dir.normal() : dir;
        return 0;
      }
    }
    i += isArc ? 2 : 1;
  }
  return 28;
}

// Works in the XY plane on the solved points and looks only at the first segment, arc or straight.
// Z of the given point is ignored and the foot gets Z zero. 145 means too few vertices, 5 that no
// foot was found.
Orva::ErrorStatus YlRcBarDefinition::intersectPerpWith(const OdGePoint3d& point, OdGePoint3d& foot,
                                                       OdGeVector3d& direction) const {
  if (!vertices || vertices->length() < 2) return 145;
  auto flat = [&](int i) { return vertices->getAt(i)->axisPoint.convert2d(); };
  OdGePoint2d closest;
  OdGeVector2d dir;
  bool found;
  if (vertices->getAt(0)->arcStart && vertices->length() > 2) {
    const OdGePoint2d a = flat(0), b = flat(1), c = flat(2);
    // Three points in a line make no arc: the kit would build a zero circle from them.
    const double cross = (b - a).crossProduct(c - a);
    // The cross test stands first so that the arc is not even constructed when it fails.
    found = std::fabs(cross) > 1e-12 && ClosestPointOnArc2d(OdGeCircArc2d(a, b, c), point.convert2d(), closest, dir);
    // The arc's tangent points into the arc; the foot's direction, as a straight segment's, towards the
    // nearer end.
    dir = -dir;
  } else {
    found = ClosestPointOnSegment2d(OdGeLineSeg2d(flat(0), flat(1)), point.convert2d(), closest, dir);
  }
  if (!found) return 5;
  foot.set(closest.x, closest.y, 0.0);
  direction.set(dir.x, dir.y, 0.0);
  return 0;
}

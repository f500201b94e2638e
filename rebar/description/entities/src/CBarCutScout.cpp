/*
 * Turns the outline of a bar cut into flat pieces (points, straight pieces, arcs) and answers
 * geometric questions about them: nearest and middle points, polygon selection, intersections,
 * carrying points between bars. A load fills two lists the queries read: `segments`, the outline
 * at one reference bar, and `barPlacements`, which for a row holds one matrix per bar that carries
 * the outline there, null for a hidden bar. With `barPlacements` empty the cut is a single one and
 * its pieces are used where they stand. Each load clears both lists first, so the scout holds one
 * cut at a time and must be loaded before it is queried.
 */
#include "CBarCutScout.h"

#include <cfloat>
#include <cmath>

#include "DbObject.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarVertex.h"

namespace {

constexpr int kSinglePointPiece = 366;  // the cut's answer for a piece that is one point

// Everything is measured in the plane z = 0: pieces and query points pass through here, so
// distances do not pick up a height difference.
OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

// The matrix is applied before z is dropped, because a tilted placement can turn height into a
// shift within the plane.
OdGePoint3d carried(const OdGePoint3d& p, const OdGeMatrix3d& m) { return flat(m * p); }

// E on the line through S and M (S and M equal included): no circle passes through the three.
bool isDegenerateArc(const OdGePoint3d& s, const OdGePoint3d& m, const OdGePoint3d& e) {
  // Answered first, since two equal points give no direction for the line tested below.
  if (s.isEqualTo(m)) return true;
  return OdGeLine3d(s, m).isOn(e);
}

// The coordinate system of a placement: where it takes the origin and the axes.
struct Frame {
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
};

Frame frameOf(const OdGeMatrix3d& m) {
  // The origin is mapped as a point and so takes the translation; the axes are mapped as vectors
  // and do not.
  return {m * OdGePoint3d::kOrigin, m * OdGeVector3d::kXAxis, m * OdGeVector3d::kYAxis, m * OdGeVector3d::kZAxis};
}

// The matrix that moves whatever stands in `from` to the same relative place in `to`: with unit
// axes, a point two units along from.x lands two units along to.x from the other origin.
OdGeMatrix3d alignment(const Frame& from, const Frame& to) {
  OdGeMatrix3d m;
  m.setToAlignCoordSys(from.origin, from.x, from.y, from.z, to.origin, to.x, to.y, to.z);
  return m;
}

// A straight piece is unbounded for the nearest point when its bar is of free length.
bool isFreeLength(OdDbObjectId id) {
  // A null id means bounded; findNearest passes one for a single cut.
  if (id.isNull()) return false;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return false;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
    // The id may name a cut or the definition itself. The definition's id is taken out before
    // `object` is reused, because the reopening lets go of the cut.
    const OdDbObjectId definitionId = cut->getDefId();
    if (definitionId.openObject(object, OdDb::kForRead) != eOk) return false;
  }
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  return definition && definition->isFreeLengthItem();
}

OdGePoint3d nearestOnPiece(const OdGePoint3d& p, const OdGePoint3d& s, const OdGePoint3d& e, bool unbounded) {
  const OdGeVector3d d = e - s;
  const double length2 = d.lengthSqrd();
  // A piece without length would divide by zero below.
  if (length2 <= 0.0) return s;
  // The perpendicular through p meets the piece's line at the parameter t.
  const double t = (p - s).dotProduct(d) / length2;
  // For a piece from (0,0) to (10,0) and p = (12,3), t is 1.2: unbounded, the answer is (12,0);
  // bounded, it is the nearer end (10,0).
  if (unbounded || (t >= 0.0 && t <= 1.0)) return s + d * t;
  return p.distanceTo(s) < p.distanceTo(e) ? s : e;
}

// One edge of a convex polygon, from the previous vertex to vertex i; its inner side is where the next
// edge turns to. Whether a point on the edge's line passes is left open: here it does not.
struct PolygonEdge {
  OdGePoint3d from, to;
  OdGeVector3d normal;
  double inner = 0.0;  // the sign of the inner side along normal

  bool passes(const OdGePoint3d& p) const {
    // The normal is as long as its edge, so d is the distance from the edge's line multiplied by
    // the edge length; its sign tells the side.
    const double d = (p - to).dotProduct(normal);
    return std::fabs(d) > OdGeContext::gTol.equalPoint() && d * inner > 0.0;
  }
};

std::vector<PolygonEdge> edgesOf(const OdGePoint3dArray& polygon) {
  std::vector<PolygonEdge> edges;
  const int n = static_cast<int>(polygon.length());
  for (int i = 0; i < n; ++i) {
    PolygonEdge e;
    // Adding n before the modulo keeps the index from going negative: edge 0 runs from the last
    // vertex to the first and closes the polygon.
    e.from = flat(polygon[static_cast<unsigned>((i + n - 1) % n)]);
    e.to = flat(polygon[static_cast<unsigned>(i)]);
    const OdGeVector3d along = e.to - e.from;
    e.normal = OdGeVector3d(-along.y, along.x, 0.0);
    const OdGeVector3d next = flat(polygon[static_cast<unsigned>((i + 1) % n)]) - e.to;
    // The side of the next vertex decides, so the polygon may run either way round. In the square
    // (0,0), (4,0), (4,4), (0,4), edge 1 has the normal (0,4) and the next edge is (0,4): s is 16
    // and inner is 1. In the opposite order the sign comes out negative.
    const double s = next.dotProduct(e.normal);
    e.inner = s > 0.0 ? 1.0 : s < 0.0 ? -1.0 : 0.0;
    edges.push_back(e);
  }
  return edges;
}

// The points of a piece carried to a bar; an arc without a centre becomes the piece of its ends.
struct Carried {
  int kind;
  OdGePoint3d s, m, e;
};

Carried carry(const CutOutlineSegment& segment, const OdGeMatrix3d& placement) {
  Carried c{segment.kind, carried(segment.first, placement), carried(segment.second, placement),
            carried(segment.third, placement)};
  // The test needs the carried points: a sound arc seen edge-on falls onto a line once z is
  // dropped. After the change to kind 1 the piece ends in m, and e is no longer read.
  if (c.kind == 2 && isDegenerateArc(c.s, c.m, c.e)) {
    c.kind = 1;
    c.m = c.s.isEqualTo(c.m) ? c.e : c.m;
    // The ends of the piece: the two points farthest apart.
    if (c.s.distanceTo(c.e) > c.s.distanceTo(c.m)) c.m = c.e;
  }
  return c;
}

bool insidePolygon(const Carried& c, const std::vector<PolygonEdge>& edges) {
  for (const PolygonEdge& edge : edges) {
    if (!edge.passes(c.s)) return false;
    if (c.kind == 0) continue;
    // A straight piece ends in its second point, an arc in its third.
    const OdGePoint3d end = c.kind == 1 ? c.m : c.e;
    if (!edge.passes(end)) return false;
    if (c.kind == 2) {
      OdGeCircArc3d arc;
      arc.set(c.s, c.m, c.e);
      int count = 0;
      OdGePoint3d i1, i2;
      // Two ends on the inner side settle a straight piece, but an arc can bulge out between them.
      // The edge's unbounded line is used: an arc that never meets it stays wholly on the side of
      // its ends.
      arc.intersectWith(OdGeLine3d(edge.to, edge.to - edge.from), count, i1, i2);
      if (count > 0) return false;
    }
  }
  return true;
}

// Where a piece meets a straight curve: up to two points, flattened.
int meetings(const Carried& c, const OdGeLinearEnt3d& line, OdGePoint3d at[2]) {
  if (c.kind == 0) {
    at[0] = c.s;
    return line.isOn(c.s) ? 1 : 0;
  }
  if (c.kind == 1) {
    if (!OdGeLineSeg3d(c.s, c.m).intersectWith(line, at[0])) return 0;
    at[0] = flat(at[0]);
    return 1;
  }
  OdGeCircArc3d arc;
  // The arc always has a circle here, because carry has already turned the others into straight
  // pieces.
  arc.set(c.s, c.m, c.e);
  int count = 0;
  arc.intersectWith(line, count, at[0], at[1]);
  for (int i = 0; i < count; ++i) at[i] = flat(at[i]);
  return count;
}

bool crossesPolygon(const Carried& c, const std::vector<PolygonEdge>& edges) {
  for (const PolygonEdge& edge : edges) {
    OdGePoint3d at[2];
    const bool meets = meetings(c, OdGeLineSeg3d(edge.from, edge.to), at) > 0;
    if (meets) return true;
    if (!edge.passes(c.s)) return false;
    if (c.kind != 0 && !edge.passes(c.kind == 1 ? c.m : c.e)) return false;
  }
  // Reached when the piece met no edge and its ends passed them all, so a piece wholly inside
  // counts as crossing too.
  return true;
}

}  // namespace

CutOutlineSegment::CutOutlineSegment(const OdGePoint3d& point) : kind(0), first(flat(point)) {}

CutOutlineSegment::CutOutlineSegment(const OdGePoint3d& a, const OdGePoint3d& b)
    : first(flat(a)), second(flat(b)) {
  // Ends that coincide within tolerance make a point, so a straight piece has a usable direction
  // when it is built.
  kind = first.isEqualTo(second) ? 0 : 1;
}

CutOutlineSegment::CutOutlineSegment(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, int32_t asked)
    : first(flat(a)), second(flat(b)), third(flat(c)) {
  // An arc asked for outright is kept without a check, even when its points lie on one line.
  // nearestPoint, middle and carry therefore each test for that before they build a circle.
  if (asked == 2) {
    kind = 2;
    return;
  }
  if (first.isEqualTo(second) && first.isEqualTo(third)) {
    kind = 0;
  } else if (first.isEqualTo(second)) {
    // This case must come before the line test, which needs two distinct points.
    kind = 1;
    second = third;
  } else if (OdGeLine3d(first, second).isOn(third)) {
    kind = 1;
    const OdGeVector3d d = second - first;
    // t places the third point along first to second, and the piece is stretched to cover it. With
    // first (0,0) and second (10,0), a third point (15,0) gives t = 1.5 and becomes the second;
    // (-5,0) gives t = -0.5 and becomes the first; one in between changes nothing.
    const double t = (third - first).dotProduct(d) / d.lengthSqrd();
    if (t < 0.0)
      first = third;
    else if (t > 1.0)
      second = third;
  } else {
    kind = 2;
  }
}

OdGePoint3d CutOutlineSegment::nearestPoint(const OdGePoint3d& point, const OdGeMatrix3d& m,
                                            OdDbObjectId objectId) const {
  const OdGePoint3d p = flat(point);
  const OdGePoint3d s = carried(first, m);
  if (kind == 0) return s;
  const OdGePoint3d mid = carried(second, m);
  // Asking for free length opens database objects, so it is done for straight pieces only.
  if (kind == 1) return nearestOnPiece(p, s, mid, isFreeLength(objectId));
  const OdGePoint3d e = carried(third, m);
  // Three points on one line have no centre: the kit would throw. Such an arc is its line.
  if (isDegenerateArc(s, mid, e)) {
    const OdGePoint3d other = s.isEqualTo(mid) ? e : mid;
    return nearestOnPiece(p, s, other, true);
  }
  OdGeCircArc3d arc;
  arc.set(s, mid, e);
  const OdGePoint3d c = arc.center();
  // From the centre every point of the arc is equally far, and p and c would give no line to
  // intersect with.
  if (p.isEqualTo(c)) return mid;
  int count = 0;
  OdGePoint3d i1, i2;
  // The line through p and the centre meets the full circle at its nearest and farthest points;
  // the arc may hold both, one or neither.
  arc.intersectWith(OdGeLine3d(p, c), count, i1, i2);
  if (count == 1) return i1;
  if (count == 2) return p.distanceTo(i2) < p.distanceTo(i1) ? i2 : i1;
  // The line misses the arc, so the answer is one of its three defining points.
  const double ds = p.distanceTo(s), dm = p.distanceTo(mid), de = p.distanceTo(e);
  if (ds < dm && ds < de) return s;
  if (dm < ds && dm < de) return mid;
  return e;
}

OdGePoint3d CutOutlineSegment::middle(const OdGeMatrix3d& m) const {
  const OdGePoint3d s = carried(first, m);
  if (kind == 0) return s;
  const OdGePoint3d mid = carried(second, m);
  if (kind == 1) return s + (mid - s) * 0.5;
  const OdGePoint3d e = carried(third, m);
  if (isDegenerateArc(s, mid, e)) return mid;
  OdGeCircArc3d arc;
  arc.set(s, mid, e);
  // Taken at half the angle, because the stored second point may lie anywhere between the ends: an
  // arc from 0 to 90 degrees drawn through 20 still answers its point at 45.
  return flat(arc.evalPoint((arc.startAng() + arc.endAng()) * 0.5));
}

CBarCutScout::CBarCutScout() = default;

CBarCutScout::CBarCutScout(OdDbObjectId cutId) { loadFromId(cutId); }

CBarCutScout::CBarCutScout(const YlRcBarCut* cut) { loadFromObject(cut); }

CBarCutScout::~CBarCutScout() { reset(); }

void CBarCutScout::reset() {
  segments.clear();
  barPlacements.clear();
}

int CBarCutScout::loadFromId(OdDbObjectId cutId) {
  OdDbObjectPtr object;
  const OdResult status = cutId.openObject(object, OdDb::kForRead);
  if (status != eOk) {
    reset();
    return status;
  }
  // `object` owns the opened cut and must outlive the load below, which works on the bare pointer.
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut) {
    reset();
    return kNotACut;
  }
  return loadFromObject(cut);
}

int CBarCutScout::loadFromObject(const YlRcBarCut* cut) {
  reset();
  if (!cut) return kNotACut;
  // Null for a single cut; from here on `row` chooses between the two ways of placing bars.
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get();
  OdArray<const OdGeMatrix3d*> rowPlacements;
  OdGeMatrix3d m;
  if (row) {
    row->getTransMatrixArray(rowPlacements);
    const OdGeMatrix3d* visible = nullptr;
    // The first bar that has a placement becomes the reference bar: the outline is built there and
    // carried to the others. A row without one fails with both lists empty.
    for (const OdGeMatrix3d* entry : rowPlacements) {
      if (entry) {
        visible = entry;
        break;
      }
    }
    if (!visible) return kNoPlacement;
    // The bar's own placement acts first, then the cut's matrix; the same product is formed for
    // each bar below.
    m = cut->getCutMatrix() * *visible;
  } else {
    m = cut->getTransMatrix();
  }
  OdDbObjectPtr definition;
  const OdResult opened = cut->getDefId().openObject(definition, OdDb::kForRead);
  if (opened != eOk) return opened;
  // A plane bar seen edge-on is taken from the cut's projection.
  const OdGeVector3d x = m * OdGeVector3d::kXAxis, y = m * OdGeVector3d::kYAxis, z = m * OdGeVector3d::kZAxis;
  // This holds when the bar's plane stands upright on the drawing plane: dropping z would fold its
  // outline onto a line.
  if (!z.isParallelTo(OdGeVector3d::kZAxis) && !definition->isKindOf(YlRcBarDefinitionSpatial::desc()) &&
      (x.isParallelTo(OdGeVector3d::kZAxis) || y.isParallelTo(OdGeVector3d::kZAxis)))
    addProjectionSegments(cut, row);
  OdGePoint3d pierced;
  // The sources are tried in order, each only when the one before gave no piece: the projection,
  // the point where a row's bar meets the cut plane, then the outline from the definition.
  if (segments.empty() && row && !row->getTransVecToCutPnt().isZeroLength() && row->intersWithCutPlane(&pierced))
    addDefinitionSegments(definition.get(), m, &pierced);
  if (segments.empty()) addDefinitionSegments(definition.get(), m, nullptr);
  const Frame own = frameOf(m);
  if (row) {
    for (const OdGeMatrix3d* entry : rowPlacements) {
      if (!entry) {
        // The null keeps the list index equal to the bar number. With bar 0 hidden and bars 1 and
        // 2 visible, the outline stands at bar 1 and the list holds null, an identity, and the
        // move from bar 1 to bar 2.
        barPlacements.push_back(nullptr);
        continue;
      }
      barPlacements.push_back(std::make_unique<OdGeMatrix3d>(alignment(own, frameOf(cut->getCutMatrix() * *entry))));
    }
  }
  // The reference bar's own coordinate system, which barMatrix combines with a bar's move.
  placement.setCoordSystem(own.origin, own.x, own.y, own.z);
  return 0;
}

void CBarCutScout::addProjectionSegments(const YlRcBarCut* cut, const YlRcBarRowCut* row) {
  int cursor = 0;
  // Differs from the starting cursor, so a first call that leaves the cursor at 0 is not taken for
  // a repeat.
  int remembered = -1;
  for (;;) {
    OdGePoint3d points[2];
    OdGeVector3d direction;
    const int status = row ? row->getProjectExtrems(points, direction, cursor, 0u)
                           : cut->getProjectExtrems(points, direction, cursor, false);
    // A cursor that does not move on would ask for the same piece for ever.
    if ((status != 0 && status != kSinglePointPiece) || cursor == remembered) return;
    remembered = cursor;
    if (status == 0)
      segments.push_back(std::make_unique<CutOutlineSegment>(points[0], points[1]));
    else
      segments.push_back(std::make_unique<CutOutlineSegment>(points[0]));
  }
}

void CBarCutScout::addDefinitionSegments(OdDbObject* object, const OdGeMatrix3d& m, const OdGePoint3d* pierced) {
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return;
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  UnitsAndInputs units;
  std::vector<OdGePoint3d> points;
  std::vector<bool> arcs;
  for (int i = 0; i < vertices.length(); ++i) {
    OdGePoint3d p = vertices[i]->point;
    double xyz[3] = {p.x, p.y, p.z};
    // Works on copies of the coordinates, so the definition's vertices stay as they are, and runs
    // before m places the point.
    for (double& coordinate : xyz) units.rozmerProNacteni(&coordinate, nullptr, -1, 0);
    points.push_back(m * OdGePoint3d(xyz[0], xyz[1], xyz[2]));
    arcs.push_back(vertices[i]->arcStart);
  }
  if (points.empty()) return;
  OdGePoint3d previous = points[0];
  for (size_t i = 1; i < points.size(); ++i) {
    // A flag on vertex i - 1 starts an arc over three vertices, so the loop skips one more. With
    // five points and the flag on vertex 1, the pieces are 0-1, the arc 1-2-3, and 3-4. A flag
    // with too few vertices after it gives a straight piece.
    if (arcs[i - 1] && i + 1 < points.size()) {
      segments.push_back(std::make_unique<CutOutlineSegment>(previous, points[i], points[i + 1], 2));
      previous = points[i + 1];
      ++i;
    } else if (pierced) {
      // With a pierced point, the straight piece shrinks to that point.
      segments.push_back(std::make_unique<CutOutlineSegment>(*pierced));
      previous = *pierced;
    } else {
      segments.push_back(std::make_unique<CutOutlineSegment>(previous, points[i]));
      previous = points[i];
    }
  }
}

const OdGeMatrix3d* CBarCutScout::placementOf(int bar) const {
  // Null stands both for a number outside the row and for a hidden bar. The matrix stays owned by
  // the list and is gone after the next load.
  if (bar < 0 || bar >= static_cast<int>(barPlacements.size())) return nullptr;
  return barPlacements[static_cast<size_t>(bar)].get();
}

bool CBarCutScout::barMatrix(OdGeMatrix3d& matrix, int bar) const {
  if (barPlacements.empty()) {
    matrix = placement;
    return true;
  }
  const OdGeMatrix3d* own = placementOf(bar);
  if (!own) return false;
  // `placement` leads from the definition to the reference bar, and `own` from there to the asked
  // bar, hence this order.
  matrix = *own * placement;
  return true;
}

int CBarCutScout::firstPoint(OdGePoint3d& point, const int* bar) const {
  if (segments.empty()) return kNothing;
  if (barPlacements.empty()) {
    point = flat(segments.front()->first);
    return 0;
  }
  if (!bar || *bar < 0 || *bar >= static_cast<int>(barPlacements.size())) return kNothing;
  const OdGeMatrix3d* own = placementOf(*bar);
  // A hidden bar still gets an answer: the first point at the reference bar.
  point = own ? carried(segments.front()->first, *own) : flat(segments.front()->first);
  return 0;
}

int CBarCutScout::middlePoint(OdGePoint3d& point, int bar) const {
  if (segments.empty()) return kNothing;
  if (bar < 0) {
    // The first piece that is not a point; the last one when all before it are points.
    const CutOutlineSegment* piece = segments.back().get();
    for (const auto& s : segments) {
      if (s->kind != 0) {
        piece = s.get();
        break;
      }
    }
    point = piece->middle(OdGeMatrix3d::kIdentity);
    return 0;
  }
  if (bar >= static_cast<int>(barPlacements.size())) return 0;
  const OdGeMatrix3d* own = placementOf(bar);
  if (!own) return kNothing;
  // When all pieces are points the first one is used here, while the branch for a negative bar
  // falls back to the last.
  const CutOutlineSegment* piece = segments.front().get();
  for (const auto& s : segments) {
    if (s->kind != 0) {
      piece = s.get();
      break;
    }
  }
  point = piece->middle(*own);
  return 0;
}

int CBarCutScout::middlePoints(OdArray<OdGePoint3d>& points, OdArray<int>* bars) const {
  if (barPlacements.empty()) {
    OdGePoint3d p;
    if (middlePoint(p, -1) == 0) {
      points.append(p);
      // A single cut reports bar -1, which middlePoint takes as the outline where it stands.
      // Points and bars grow together, so equal indices belong together.
      if (bars) bars->append(-1);
    }
    return 0;
  }
  for (int i = 0; i < static_cast<int>(barPlacements.size()); ++i) {
    OdGePoint3d p;
    if (!placementOf(i) || middlePoint(p, i) != 0) continue;
    points.append(p);
    if (bars) bars->append(i);
  }
  return 0;
}

int CBarCutScout::findNearest(const OdGePoint3d& point, OdGePoint3d& nearest, double* distance, int* bar,
                              const int* barFilter, OdDbObjectId objectId) const {
  if (segments.empty()) return kNothing;
  double bestDistance = DBL_MAX;
  int bestBar = 0;
  OdGePoint3d best = OdGePoint3d::kOrigin;
  const OdGePoint3d p = flat(point);
  auto consider = [&](const OdGeMatrix3d& m, int index, OdDbObjectId id) {
    for (const auto& s : segments) {
      const OdGePoint3d candidate = s->nearestPoint(p, m, id);
      const double d = p.distanceTo(candidate);
      if (d < bestDistance) {  // strictly: the first candidate wins ties
        bestDistance = d;
        bestBar = index;
        best = candidate;
      }
    }
  };
  if (!barPlacements.empty()) {
    // A filter outside the row or on a hidden bar is no filter.
    const int only = barFilter && placementOf(*barFilter) ? *barFilter : -1;
    for (int i = 0; i < static_cast<int>(barPlacements.size()); ++i) {
      const OdGeMatrix3d* own = placementOf(i);
      if (!own || (only >= 0 && i != only)) continue;
      consider(*own, i, objectId);
    }
  } else {
    // The null id keeps the straight pieces of a single cut bounded, and the bar reported is 0.
    consider(OdGeMatrix3d::kIdentity, 0, OdDbObjectId());
  }
  nearest = best;
  if (distance) *distance = bestDistance;
  if (bar) *bar = bestBar;
  return 0;
}

int CBarCutScout::mapPointToAllBars(const OdGePoint3d& point, int bar, OdArray<OdGePoint3d>& points,
                                    OdArray<int>& bars) const {
  if (barPlacements.empty() || bar < 0) return 0;
  const OdGeMatrix3d* own = placementOf(bar);
  if (!own) return kNothing;
  // The point is first taken back to the reference bar, then carried to every visible bar, its own
  // included. If bar 0 is the reference and the bars stand 1000 apart along x, (1200,50) on bar 1
  // goes back to (200,50) and becomes (2200,50) on bar 2.
  const OdGePoint3d back = own->inverse() * point;
  for (int i = 0; i < static_cast<int>(barPlacements.size()); ++i) {
    const OdGeMatrix3d* other = placementOf(i);
    if (!other) continue;
    points.append(carried(back, *other));
    bars.append(i);
  }
  return 0;
}

int CBarCutScout::mapPointToBar(const OdGePoint3d& point, const OdGeMatrix3d& reference, OdGePoint3d& out,
                                int bar) const {
  OdGeMatrix3d target;
  if (!barMatrix(target, bar)) return kNothing;
  // Keeps the point's place relative to the bar: where it stands in `reference`, it will stand in
  // the target bar's system.
  out = carried(point, alignment(frameOf(reference), frameOf(target)));
  return 0;
}

bool CBarCutScout::polygonTest(const OdGePoint3dArray& polygon, OdArray<int>& bars, bool crossing) const {
  const std::vector<PolygonEdge> edges = edgesOf(polygon);
  auto test = [&](const OdGeMatrix3d& m) {
    for (const auto& s : segments) {
      const bool in = crossing ? crossesPolygon(carry(*s, m), edges) : insidePolygon(carry(*s, m), edges);
      // One crossing piece is enough for a bar, whereas the inside test fails at the first piece
      // that is not inside.
      if (crossing && in) return true;
      if (!crossing && !in) return false;
    }
    // Reached with no crossing found, or with all pieces inside; an outline without pieces is not
    // inside.
    return !crossing && !segments.empty();
  };
  // For a single cut only the return value answers; `bars` is left untouched.
  if (barPlacements.empty()) return test(OdGeMatrix3d::kIdentity);
  bool any = false;
  for (int i = 0; i < static_cast<int>(barPlacements.size()); ++i) {
    const OdGeMatrix3d* own = placementOf(i);
    if (!own || !test(*own)) continue;
    bars.append(i);
    any = true;
  }
  return any;
}

bool CBarCutScout::barsInside(const OdGePoint3dArray& polygon, OdArray<int>& bars) const {
  return polygonTest(polygon, bars, false);
}

bool CBarCutScout::barsCrossing(const OdGePoint3dArray& polygon, OdArray<int>& bars) const {
  return polygonTest(polygon, bars, true);
}

bool CBarCutScout::intersections(const OdGeLinearEnt3d& curve, OdArray<OdGePoint3d>& points,
                                 const int* barFilter) const {
  // The points are appended to what the caller already has, so the count before tells whether this
  // call found any.
  const unsigned before = points.length();
  auto meet = [&](const OdGeMatrix3d& m) {
    for (const auto& segment : segments) {
      OdGePoint3d at[2];
      const int count = meetings(carry(*segment, m), curve, at);
      for (int i = 0; i < count; ++i) points.append(at[i]);
    }
  };
  if (barPlacements.empty()) {
    meet(OdGeMatrix3d::kIdentity);
  } else {
    for (int i = 0; i < static_cast<int>(barPlacements.size()); ++i) {
      const OdGeMatrix3d* own = placementOf(i);
      // Unlike in findNearest, a filter that names a hidden bar or one outside the row yields no
      // points.
      if (own && (!barFilter || *barFilter == i)) meet(*own);
    }
  }
  return points.length() > before;
}

int CBarCutScout::filterDuplicates(const OdArray<OdDbObjectId>& cutIds, const OdArray<int>& bars,
                                   OdArray<int>& duplicates) {
  struct Kept {
    OdDbObjectId id;
    OdGePoint3d point;
  };
  std::vector<Kept> kept;
  for (unsigned i = 0; i < cutIds.length(); ++i) {
    // Each entry is loaded into this scout, so whatever it held before is replaced and the last
    // cut remains afterwards.
    loadFromId(cutIds[i]);
    OdGePoint3d point;
    const int bar = i < bars.length() ? bars[i] : -1;
    firstPoint(point, &bar);
    bool repeated = false;
    // A repeat needs the same cut and the same first point; the first occurrence stays. For cuts
    // A, A, B, A with first points p, q, p, p only index 3 is reported.
    for (const Kept& k : kept) repeated = repeated || (k.id == cutIds[i] && k.point.isEqualTo(point));
    if (repeated)
      duplicates.append(static_cast<int>(i));
    else
      kept.push_back({cutIds[i], point});
  }
  return 0;
}

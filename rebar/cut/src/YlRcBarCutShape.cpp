// The bar's shape as the cut computes it: the definition's vertices (or a row bar's points) with the
// hooks of its anchors and the fillets of its bends, placed by the bar matrix, split at the view's planes
// and projected onto the cut plane; and the foot of a perpendicular on the bar's first segment.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "ArcGeometry.h"
#include "BarCutDefinition.h"
#include "BarCutGeometry.h"
#include "BarUnits.h"
#include "Ge/GeLine3d.h"
#include "ObjectRevision.h"
#include "OvGe.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"

using namespace BarCutGeometry;

namespace {

constexpr Orva::ErrorStatus kNoFormworkCut = 21;
constexpr Orva::ErrorStatus kNothingMore = 353;
constexpr Orva::ErrorStatus kEmptyInput = 5;
constexpr Orva::ErrorStatus kSinglePoint = 366;

// The plane spanned by a formwork cut's x and y axes through its origin; false when they span none.
bool formworkPlane(const YlRcFormworkCut* cut, OdGePlane& plane) {
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(origin, x, y, z);
  try {
    plane.set(origin, x, y);
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// Points moved along the direction onto the plane, each where the kit's line through it along the
// direction meets the plane, by the same arithmetic; what is the same for every point is worked out once.
// A point stays where it is when the direction runs along the plane.
class Projection {
public:
  Projection(const OdGePlane& plane, const OdGeVector3d& direction)
      : m_origin(plane.pointOnPlane()), m_normal(plane.normal()), m_direction(direction),
        m_along(direction.dotProduct(m_normal)) {
    const double length = direction.length();
    m_meets = length != 0.0 && !(std::fabs(m_along) / length <= OdGeContext::gTol.equalVector());
  }
  void onto(OdGePoint3d& point) const {
    if (!m_meets) return;
    const double s = (m_origin - point).dotProduct(m_normal) / m_along;
    point = point + m_direction * s;
  }
  // The same for a point not already on the plane: one that lies there within its rounding stays as it is,
  // or projecting it again would move it by that rounding each time.
  void ontoUnlessOn(OdGePoint3d& point) const {
    if (std::fabs((m_origin - point).dotProduct(m_normal)) > RoundingOf(m_origin, point)) onto(point);
  }

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_normal, m_direction;
  double m_along;
  bool m_meets = false;
};

// True when the legs a-b and b-c are surely not parallel, as the kit would find them, by a margin far
// above its direction tolerance and the rounding; every other pair goes to the kit.
bool clearlyBent(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
  const OdGeVector3d u = b - a, w = c - b;
  const double lu = u.length(), lw = w.length();
  const double margin = std::max(1e-6, 1e3 * OdGeContext::gTol.equalVector());
  return lu > 1e-9 && lw > 1e-9 && u.crossProduct(w).length() > margin * lu * lw;
}

// The list cut down or grown to the count, its records reused: a cut computed again frees and allocates
// only as many records as its vertex count changes by. The records past the count go; new ones are blank.
void resizeRecords(YlRcBarVertexArray& list, int count) {
  // Freeing a record reads and writes its first two lines, seldom in the cache: all asked for at once.
  for (int i = count; i < list.length(); ++i) {
    const YlRcBarVertex* record = list.getAt(i);
    __builtin_prefetch(record, 1);
    __builtin_prefetch(&record->sectionPoints);
  }
  while (list.length() > count) list.removeLast();
  list.reserve(static_cast<unsigned>(count));
  while (list.length() < count) list.append(new YlRcBarVertex(OdGePoint3d(), OdGeVector3d(), 0.0));
}

// The records of a drawing's cuts lie apart in memory, and a cut's records are seldom in the cache when it
// computes again: asking for a record a few places ahead lets the copies run on while it comes.
constexpr int kAhead = 4;
void willWrite(const YlRcBarVertexArray& list, int i) {
  if (i >= list.length()) return;
  const char* record = reinterpret_cast<const char*>(list.getAt(i));
  for (size_t at = 0; at < sizeof(YlRcBarVertex); at += 64) __builtin_prefetch(record + at, 1);
  __builtin_prefetch(record + sizeof(YlRcBarVertex) - 1, 1);
}

// The fields of a working record as values.
struct WorkingValues {
  OdGePoint3d point, axisPoint;
  bool arcStart = false, freeSegment = false;
  double fillet = 0.0, openAngle = 0.0;
  OdGeVector3d coverVector;
  double cover = 0.0;
  OdGeVector3d tangentAxis, sectionAxis, thirdAxis;
};

WorkingValues valuesOf(const YlRcBarVertex& v) {
  return {v.point,       v.axisPoint, v.arcStart,   v.freeSegment, v.fillet,  v.openAngle,
          v.coverVector, v.cover,     v.tangentAxis, v.sectionAxis, v.thirdAxis};
}

// The record takes the values, with no section points.
void putValues(YlRcBarVertex& c, const WorkingValues& v) {
  c.point = v.point;
  c.axisPoint = v.axisPoint;
  c.arcStart = v.arcStart;
  c.freeSegment = v.freeSegment;
  c.fillet = v.fillet;
  c.openAngle = v.openAngle;
  c.coverVector = v.coverVector;
  c.cover = v.cover;
  delete c.sectionPoints;
  c.sectionPoints = nullptr;
  c.tangentAxis = v.tangentAxis;
  c.sectionAxis = v.sectionAxis;
  c.thirdAxis = v.thirdAxis;
}

// A definition's vertex as the cut works with it: every field but the section points, which only the
// definition's own drawing reads; a cut read back from a file has none either.
void takeWorking(YlRcBarVertex& c, const YlRcBarVertex& v) { putValues(c, valuesOf(v)); }

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(const OdGePoint3d& a, const OdGePoint3d& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
bool same(const OdGeVector3d& a, const OdGeVector3d& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
bool same(const WorkingValues& k, const YlRcBarVertex& v) {
  return same(k.point, v.point) && same(k.axisPoint, v.axisPoint) && k.arcStart == v.arcStart &&
         k.freeSegment == v.freeSegment && same(k.fillet, v.fillet) && same(k.openAngle, v.openAngle) &&
         same(k.coverVector, v.coverVector) && same(k.cover, v.cover) && same(k.tangentAxis, v.tangentAxis) &&
         same(k.sectionAxis, v.sectionAxis) && same(k.thirdAxis, v.thirdAxis);
}
bool same(const YlRcBarAnchor& a, const YlRcBarAnchor& b) {
  return a.type == b.type && same(a.bendDiameter, b.bendDiameter) && same(a.bendAngle, b.bendAngle) &&
         same(a.direction, b.direction) && same(a.straightLength, b.straightLength) &&
         same(a.straightLengthDiam, b.straightLengthDiam) && same(a.length, b.length) &&
         same(a.givenLength, b.givenLength) && same(a.givenLengthDiam, b.givenLengthDiam);
}

// The list made, record by record, what the working list holds: its records hold no section points,
// so taking their fields is the records' own copy.
void takeWorkingList(YlRcBarVertexArray& into, const YlRcBarVertexArray& from) {
  resizeRecords(into, from.length());
  for (int i = 0; i < from.length(); ++i) {
    willWrite(into, i + kAhead);
    takeWorking(*into.getAt(i), *from.getAt(i));
  }
}

// Both lists made what the working list holds in one walk: each working record read once, and the cold
// records of the two lists asked for together, so that their misses overlap.
// Out of memory while the second list grows, the computed list is still taken whole, as one list at a time
// left it.
void takeWorkingList(YlRcBarVertexArray& into, YlRcBarVertexArray& also, const YlRcBarVertexArray& from) {
  resizeRecords(into, from.length());
  try {
    resizeRecords(also, from.length());
  } catch (...) {
    takeWorkingList(into, from);
    throw;
  }
  for (int i = 0; i < from.length(); ++i) {
    willWrite(into, i + kAhead);
    willWrite(also, i + kAhead);
    const WorkingValues v = valuesOf(*from.getAt(i));
    putValues(*into.getAt(i), v);
    putValues(*also.getAt(i), v);
  }
}

// The working list a cut computes in: one list for every cut, so that its records, freed and made again
// by the splits, stay in the cache. The cut's own list takes the result when the computation ends, however
// it ends, but by an exception: then the shared list may still hold another cut's result, and taking it
// could throw again while unwinding, so the cut keeps its own list as it was (out of memory in the taking
// throws as the computation itself would). A computation that reaches its result has both of the cut's
// lists take it in one walk. A computation started inside another works in its own list.
class HotWorkingList {
public:
  explicit HotWorkingList(YlRcBarVertexArray*& member) : m_member(member), m_own(member) {
    static YlRcBarVertexArray shared;
    static bool busy = false;
    if (busy || !m_own) return;
    m_busy = &busy;
    busy = true;
    m_member = &shared;
  }
  ~HotWorkingList() noexcept(false) {
    if (!m_busy) return;
    const YlRcBarVertexArray& shared = *m_member;
    m_member = m_own;
    *m_busy = false;
    if (std::uncaught_exceptions() == m_exceptions && !m_taken) takeWorkingList(*m_own, shared);
  }
  // The computed list and the cut's own list take the result at once; the end then takes nothing more.
  void takeBoth(YlRcBarVertexArray& computed) {
    if (!m_busy) {
      takeWorkingList(computed, *m_member);
      return;
    }
    takeWorkingList(computed, *m_own, *m_member);
    m_taken = true;
  }
  HotWorkingList(const HotWorkingList&) = delete;
  HotWorkingList& operator=(const HotWorkingList&) = delete;

private:
  YlRcBarVertexArray*& m_member;
  YlRcBarVertexArray* m_own;
  bool* m_busy = nullptr;
  bool m_taken = false;
  const int m_exceptions = std::uncaught_exceptions();
};

// A single bar's working list with its hooks, as worked out last for a definition: the hooks read nothing
// but the definition, so every cut of it takes the same list. Kept with the definition's stamp and, as a
// definition's public members can change without a write open, with everything the hooks read, compared
// bit for bit.
struct KeptHooks {
  RevisionKey key;
  double pointTol = 0.0, vectorTol = 0.0, diameter = 0.0;
  int32_t vertexCount = 0;
  OdGePoint3d spacePoint;
  YlRcBarAnchor anchors[2];
  std::vector<WorkingValues> from, hooked;

  void take(const RevisionKey& now, YlRcBarDefinition& d, const YlRcBarVertexArray& shape,
            const YlRcBarAnchor* ends, const YlRcBarVertexArray& list) {
    key = now;
    pointTol = OdGeContext::gTol.equalPoint();
    vectorTol = OdGeContext::gTol.equalVector();
    diameter = d.getBarDiameter();
    vertexCount = d.getVertNr();
    spacePoint = d.getSpacePoint();
    anchors[0] = ends[0];
    anchors[1] = ends[1];
    from.resize(static_cast<size_t>(shape.length()));
    for (int i = 0; i < shape.length(); ++i) from[static_cast<size_t>(i)] = valuesOf(*shape.getAt(i));
    hooked.resize(static_cast<size_t>(list.length()));
    for (int i = 0; i < list.length(); ++i) hooked[static_cast<size_t>(i)] = valuesOf(*list.getAt(i));
  }

  bool stands(const RevisionKey& now, YlRcBarDefinition& d, const YlRcBarVertexArray& shape,
              const YlRcBarAnchor* ends) const {
    if (key != now || !same(pointTol, OdGeContext::gTol.equalPoint()) ||
        !same(vectorTol, OdGeContext::gTol.equalVector()) || !same(diameter, d.getBarDiameter()) ||
        vertexCount != d.getVertNr() || !same(spacePoint, d.getSpacePoint()) || !same(anchors[0], ends[0]) ||
        !same(anchors[1], ends[1]) || static_cast<int>(from.size()) != shape.length())
      return false;
    for (int i = 0; i < shape.length(); ++i)
      if (!same(from[static_cast<size_t>(i)], *shape.getAt(i))) return false;
    return true;
  }
};

// The kept hooks of the definitions last cut, one place per definition by its id: a drawing's cuts come
// definition by definition, and a definition that takes another's place only costs that one a new start.
KeptHooks& keptHooksOf(const OdDbObjectId& definition) {
  constexpr size_t kPlaces = 512;
  static std::unique_ptr<KeptHooks> places[kPlaces];
  const auto bits = reinterpret_cast<uintptr_t>(definition.stub());
  std::unique_ptr<KeptHooks>& place = places[(bits >> 4) % kPlaces];
  if (!place) place.reset(new KeptHooks);
  return *place;
}

}  // namespace

Orva::ErrorStatus YlRcBarCut::setCutPointArray(int rowIndex, YlRcFormworkCut* formworkCut) {
  // 1-2. The formwork cut's plane: the one given, the one the view holds while it passes a change on, the
  // cut's own or the reference's.
  OdGePlane barPlane;
  bool haveCut = false;
  if (formworkCut) {
    haveCut = true;
    formworkPlane(formworkCut, barPlane);
  }
  if (!haveCut) {
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    if (view.openStatus() == eOk)
      if (const YlRcFormworkCut* held = view.object()->getChangedFormworkCut()) {
        haveCut = true;
        formworkPlane(held, barPlane);
      }
  }
  if (!haveCut) {
    PvReoDbObjectPointer<YlRcFormworkCut> own(formCutId, OdDb::kForRead);
    if (own.openStatus() == eOk) {
      haveCut = true;
      formworkPlane(own.object(), barPlane);
    }
  }
  if (!haveCut) {
    PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
    if (reference.openStatus() == eOk) {
      const OdDbObjectId held = reference.object()->getFormworkCutId();
      // Kept only under a write open, which the undo records (see BarCutDefinition).
      if (!BarCutDefinition::holdsElementCut(formCutId) && isWriteEnabled()) formCutId = held;
      PvReoDbObjectPointer<YlRcFormworkCut> its(held, OdDb::kForRead);
      if (its.openStatus() == eOk) {
        haveCut = true;
        formworkPlane(its.object(), barPlane);
      }
    }
  }
  if (!haveCut) return kNoFormworkCut;

  // 3-5. The reference, its definition (taken afresh from the reference when the kept one is erased) and
  // the bar's diameter.
  PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return reference.openStatus();
  const YlRcBarReference* bar = reference.object();
  const BarCutDefinition::Lent computedWith(defId, BarCutDefinition::inForce(defId, *bar), isWriteEnabled());
  PvReoDbObjectPointer<YlRcBarDefinition> opened(defId, OdDb::kForRead);
  if (opened.openStatus() != eOk) return opened.openStatus();
  m_computedWith = defId;  // only a definition that opens: else the vertices stay the last computation's
  YlRcBarDefinition* definition = opened.object();
  barDiameter = definition->getBarDiameter();

  // 6-7. The definition's vertices; a row bar's own points replace their working points.
  const YlRcBarVertexArray* shape = nullptr;
  definition->getVertices(&shape, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int defined = shape ? shape->length() : 0;
  OdGePoint3dArray rowPoints;
  if (rowIndex >= 0) {
    const YlRcBarRowReference* row = YlRcBarRowReference::cast(bar).get();
    if (!row) return eNotThatKindOfClass;
    rowPoints.resize(static_cast<unsigned>(std::max(0, definition->getVertNr())), OdGePoint3d::kOrigin);
    row->getVertices(rowIndex, rowPoints, definition);
    if (static_cast<int>(rowPoints.length()) != defined) return kNothingMore;
  }

  // 8-10. The reference's Z axis, the working copy of the vertices and the anchors.
  OdGeVector3d refX, refY, refZ;
  bar->getCoordSystem(refX, refY, refZ, -1);
  if (!workVertices) workVertices = new YlRcBarVertexArray;
  HotWorkingList hot(workVertices);
  definition->getAnchors(anchors);
  // A single bar's hooks come from its definition alone: the list with them is taken as last worked out
  // when nothing they read has changed since. A row bar's own points take part, so it works them out.
  const RevisionKey stamp = rowIndex < 0 && shape ? RevisionKey::of(definition) : RevisionKey();
  KeptHooks* kept = stamp.holds() ? &keptHooksOf(defId) : nullptr;
  const bool hooksKept = kept && kept->stands(stamp, *definition, *shape, anchors);
  if (hooksKept) {
    const int count = static_cast<int>(kept->hooked.size());
    resizeRecords(*workVertices, count);
    for (int i = 0; i < count; ++i) putValues(*workVertices->getAt(i), kept->hooked[static_cast<size_t>(i)]);
  } else {
    resizeRecords(*workVertices, defined);
    for (int i = 0; i < defined; ++i) {
      YlRcBarVertex* v = workVertices->getAt(i);
      takeWorking(*v, *shape->getAt(i));
      if (rowIndex >= 0) v->axisPoint = rowPoints[static_cast<unsigned>(i)];
    }
  }

  // 11. The kind of bar.
  const bool spatial = definition->isKindOf(YlRcBarDefinitionSpatial::desc());
  const bool ring = definition->isKindOf(YlRcBarDefinitionRing::desc());
  const bool spring = definition->isKindOf(YlRcBarDefinitionSpring::desc());
  spatialBarFlag = spatial;

  // 12-13. The hooks.
  if (workVertices->length() == 0) return kEmptyInput;
  if (!hooksKept) {
    makeAnchors(workVertices);
    if (kept) kept->take(stamp, *definition, *shape, anchors, *workVertices);
  }

  // 14. The plane of the bar: of its first three vertices not on one line, else the formwork cut's.
  int n = workVertices->length();
  auto working = [this](int i) { return workVertices->getAt(i)->axisPoint; };
  if (n >= 3) {
    for (int i = 0; i < n - 2; ++i) {
      if (OdGeLine3d(working(i), working(i + 2)).isOn(working(i + 1))) continue;
      try {
        OdGePlane plane(working(i), working(i + 1), working(i + 2));
        plane.transformBy(barMatTransForm);
        barPlane = plane;
      } catch (const OdError&) {
      }
      break;
    }
  } else if (n == 2) {
    if (!refZ.isZeroLength()) barPlane.set(working(0), refZ);
  }

  // 15-17. How the bar stands against the cut plane.
  const OdGeVector3d barNormal = barPlane.normal();
  const OdGeVector3d cutNormal = cutPlane.normal();
  perpendicular = !spatial && barNormal.isPerpendicularTo(cutNormal, kT5);
  if (n == 2) {
    const OdGeVector3d along = (working(1) - working(0)).transformBy(barMatTransForm);
    if (along.isParallelTo(cutNormal)) perpendicular = true;
  }
  oblique = false;
  unitFactor = UnitScaleFactor(true);
  if (!spatial && !spring)
    oblique = !barNormal.isParallelTo(cutNormal, kT2) && !barNormal.isPerpendicularTo(cutNormal, kT2);

  // 18. The bar with sharp corners, before its fillets: copied only when a fillet changes the bar. Without
  // one it is the working list itself, whose split gives the same cut points and scheme line; a spatial
  // bar's scheme line is sought on the corners unsplit, so it keeps its copy.
  std::unique_ptr<YlRcBarVertexArray> snapshot;
  if (spatial) snapshot.reset(new YlRcBarVertexArray(*workVertices));

  // 19. Fillets, never on a ring.
  if (!ring) {
    for (int i = 1; i < n - 1; ++i) {
      if (!(workVertices->getAt(i)->fillet > DBL_MIN)) continue;
      OdGePoint3d p[3];
      if (solvePointsInFillet(workVertices, i, n, p) != 0) continue;
      if (!snapshot) snapshot.reset(new YlRcBarVertexArray(*workVertices));
      YlRcBarVertex* corner = workVertices->getAt(i);
      corner->axisPoint = p[1];
      YlRcBarVertex* after = newRecord(p[2]);
      after->arcStart = corner->arcStart;
      corner->arcStart = false;
      workVertices->insertAt(i + 1, after);
      YlRcBarVertex* before = newRecord(p[0]);
      before->arcStart = true;
      workVertices->insertAt(i, before);
      n += 2;
      i += 2;
    }
  }

  // 20. Into the drawing: drawing units, then the bar's placement.
  const OdGeMatrix3d place = barMatTransForm * OdGeMatrix3d::scaling(unitFactor, OdGePoint3d::kOrigin);
  auto placeAll = [&place](YlRcBarVertexArray& list) {
    for (int i = 0; i < list.length(); ++i) list.getAt(i)->axisPoint.transformBy(place);
  };
  placeAll(*workVertices);

  // 21. Split at the planes; a plane bar takes its cut points from the bar with sharp corners.
  if (!perpendicular && !spatial) {
    schemeFlag = false;
    solveSegmentCuts(workVertices);
    if (snapshot) {
      placeAll(*snapshot);
      solveSegmentCuts(snapshot.get());
    }
  } else {
    // A spatial bar is split once: its crossings become vertices, which a second pass over the list skips.
    if (spatial)
      solveSegmentCutsSpatial(workVertices);
    else
      solveSegmentCuts(workVertices);
    if (snapshot) placeAll(*snapshot);
    if (!spatial && snapshot) solveSegmentCuts(snapshot.get());
    setSchemeFlag(snapshot ? snapshot.get() : workVertices);
  }

  // Where each run leaves the slab, found before the projection lays every point on the cut plane.
  OdArray<OdInt32> exits;
  OdGePoint3dArray exitAt;
  if (!spatial) findExits(workVertices, exits, exitAt);

  // 22-24. Onto the cut plane along the projection; an arc seen edge-on is a straight segment.
  n = workVertices->length();
  const Projection projection(cutPlane, projectDir);
  for (int i = 0; i < n; ++i) projection.onto(workVertices->getAt(i)->axisPoint);
  for (OdGePoint3d& p : exitAt) projection.onto(p);
  for (int i = 0; i < n - 2; ++i) {
    YlRcBarVertex* v = workVertices->getAt(i);
    if (!v->arcStart || clearlyBent(working(i), working(i + 1), working(i + 2))) continue;
    const OvGeLineSeg3d first(working(i), working(i + 1)), second(working(i + 1), working(i + 2));
    const OdGeTol tol = TolWithRounding(working(i), working(i + 2), std::min(first.length(), second.length()));
    if (first.isColinearTo(second, tol)) v->arcStart = false;
  }
  // The scheme points are those the last computation left: laid on the plane then, they stay, so that
  // computing again (as every filing does) gives the same points.
  for (OdGePoint3d& p : schemePoints) projection.ontoUnlessOn(p);

  // 25-26. The computed vertices.
  if (!vertices) vertices = new YlRcBarVertexArray;
  hot.takeBoth(*vertices);
  exitVertices = exits;
  exitPoints = exitAt;
  schemePoints[2] = schemePoints[0];
  schemePoints[3] = schemePoints[1];

  // 27. An end of the projected bar that is an end vertex seen nowhere else is no free end. The extreme
  // points are compared where the vertices are, in the model, not flattened as the view takes them.
  endFlags[0] = endFlags[1] = true;
  OdGePoint3d pair[2];
  OdGeVector3d direction;
  int cursor = 0;
  const Orva::ErrorStatus found = extremes(pair, direction, cursor, false, false);
  const int m = vertices->length();
  if (found != kSinglePoint && found != kNothingMore && m > 0) {
    for (int end : {0, m - 1}) {
      const OdGePoint3d at = vertices->getAt(end)->axisPoint;
      for (int e = 0; e < 2; ++e) {
        if (!pair[e].isEqualTo(at)) continue;
        bool elsewhere = false;
        for (int j = 0; j < m && !elsewhere; ++j)
          elsewhere = j != end && vertices->getAt(j)->axisPoint.isEqualTo(pair[e]);
        if (!elsewhere) endFlags[e] = false;
        break;
      }
      if (m == 1) break;
    }
  }
  return 0;
}

Orva::ErrorStatus YlRcBarCut::solvePointsInFillet(YlRcBarVertexArray* list, int& i, int& /*count*/,
                                                  OdGePoint3d* p) {
  if (i < 1) return kEmptyInput;
  if (!list || i + 1 >= list->length()) return kNothingMore;
  // Never next to an arc.
  if (list->getAt(i - 1)->arcStart || list->getAt(i)->arcStart || (i > 1 && list->getAt(i - 2)->arcStart))
    return kNothingMore;
  const OdGePoint3d corner = list->getAt(i)->axisPoint;
  const OdGeVector3d a = list->getAt(i - 1)->axisPoint - corner;
  const OdGeVector3d b = list->getAt(i + 1)->axisPoint - corner;
  if (a.isZeroLength(kT5) || b.isZeroLength(kT5)) return kNothingMore;
  const OdGeVector3d u = a.normal(), w = b.normal();
  OdGeVector3d s = u + w;
  if (s.isZeroLength(kT5)) return kNothingMore;  // the bar runs straight through the corner
  s.normalize();
  const double r = list->getAt(i)->fillet;
  const double h = std::sin(a.angleTo(b) / 2.0);
  double e = h > 1e-5 ? r * (1.0 - h) / h : r;
  if (e > 5.0 * r) e = 5.0 * r;
  p[1] = corner + s * e;
  double t = r;
  if (!a.crossProduct(b).isZeroLength(kT5)) {
    const double phi = a.angleTo(b, OdGeVector3d::kZAxis);
    if (std::fabs(phi - 2.0 * OdaPI) > 1e-5) t = r * std::tan(std::fabs(phi - OdaPI) / 2.0);
  }
  p[0] = corner + u * std::min(t, a.length() - 1e-5);
  p[2] = corner + w * std::min(t, b.length() - 1e-5);
  return 0;
}

Orva::ErrorStatus YlRcBarCut::makeAnchors(YlRcBarVertexArray* list) {
  if (!list) list = vertices;
  if (!list || list->length() == 0) return kNothingMore;
  if (anchors[0].type > 0) makeOneAnchor(anchors[0], 0, 1, list);
  const int m = list->length();
  if (anchors[1].type > 0) makeOneAnchor(anchors[1], m - 1, m - 2, list);
  return 0;
}

void YlRcBarCut::makeOneAnchor(YlRcBarAnchor anchor, int a, int b, YlRcBarVertexArray* list) {
  if (!list) list = vertices;
  if (!list || list->length() == 0 || !workVertices) return;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(defId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return;
  const double d = definition.object()->getBarDiameter();
  const bool atStart = a < b;
  const int count = list->length();
  auto valid = [count](int k) { return k >= 0 && k < count; };
  if (!valid(a) || !valid(b) || a >= workVertices->length() || b >= workVertices->length()) return;
  const int defined = definition.object()->getVertNr();
  // The third point of the end's frame: two places in from the end, or the definition's space point.
  auto third = [&](int end, int next) {
    const int k = 2 * next - end;
    return defined >= 3 && valid(k) ? list->getAt(k)->point : definition.object()->getSpacePoint();
  };
  OdGePoint3d q = third(a, b);
  // An end that coincides with its neighbour: the hook goes one vertex further in, and the end vertex,
  // which the hook and its tail replace, goes.
  int coincident = -1;
  if (workVertices->getAt(a)->point.isEqualTo(workVertices->getAt(b)->point, kTP)) {
    if (workVertices->length() <= 3) return;
    coincident = a;
    a += atStart ? 1 : -1;
    b += atStart ? 1 : -1;
    if (!valid(a) || !valid(b)) return;
    q = third(a, b);
  }
  OdGeMatrix3d frame;
  OdGeVector3d normal;
  OdGeVector3d into = list->getAt(b)->axisPoint - list->getAt(a)->axisPoint;
  if (!into.isZeroLength()) into.normalize();
  OdGeVector3d outwards;
  try {
    const OdGePlane endPlane(workVertices->getAt(b)->point, workVertices->getAt(a)->point, q);
    OdGePoint3d o;
    OdGeVector3d u, v;
    endPlane.getCoordSystem(o, u, v);
    frame.setCoordSystem(o, u, v, u.crossProduct(v));
    outwards = anchor.direction;
    outwards.transformBy(frame);
    outwards.normalize();
    normal = OdGePlane(list->getAt(a)->axisPoint, outwards, into).normal();
  } catch (const OdError&) {
    return;  // no frame at this end, or a hook along the bar: no hook
  }
  const double radius = (anchor.bendDiameter + 1.0) * d / 2.0;
  YlRcBarVertex* endVertex = list->getAt(a);
  endVertex->axisPoint += into * (radius + d / 2.0);
  const OdGePoint3d start = endVertex->axisPoint;
  OdGeCircArc3d hook;
  OdGePoint3d middle, tailCorner;
  try {
    hook.set(start + outwards * radius, normal, -outwards, radius, 0.0, OdaPI - anchor.bendAngle);
    GetCurveMidPoint(hook, middle);
  } catch (const OdError&) {
    return;
  }
  const OdGePoint3d e = hook.endPoint();
  // The tail leads on from the hook's end the way the hook runs there, away from the corner of its
  // tangents; for a half turn or more that corner lies ahead of the end, and the tail still runs on.
  OdGeVector3d tail;
  if (ArcTangentCornerPoint(hook, e, tailCorner) == eOk) tail = e - tailCorner;
  if (!tail.isZeroLength()) tail.normalize();
  OdGeVector3dArray derivatives;
  hook.evalPoint(hook.endAng(), 1, derivatives);
  if (!derivatives.isEmpty() && tail.dotProduct(derivatives[0]) < 0.0) tail = -tail;
  const OdGePoint3d tailEnd = e + tail * anchor.straightLength;
  // At the start: tail end, hook end (arc start), hook middle, hook start. At the end the same the other
  // way round, each record right after the one before it.
  YlRcBarVertex* hookEnd = newRecord(e);
  YlRcBarVertex* hookMiddle = newRecord(e, middle);
  YlRcBarVertex* tailVertex = newRecord(e, tailEnd);
  if (atStart) {
    hookEnd->arcStart = true;
    list->insertAt(a, hookEnd);
    list->insertAt(a + 1, hookMiddle);
    list->insertAt(a, tailVertex);
    if (coincident >= 0) list->removeAt(coincident);  // in front of the tail
  } else {
    endVertex->arcStart = true;
    list->insertAt(a + 1, hookEnd);
    list->insertAt(a + 1, hookMiddle);
    list->insertAt(a + 3, tailVertex);
    if (coincident >= 0) list->removeAt(coincident + 3);  // behind the tail
  }
}

void YlRcBarCut::setDraw(OdGeMatrix3d*) {
  erasingWholeCut = false;
  drawReady = true;
  unitFactor = UnitScaleFactor(true);
  drawDiameter = barDiameter;
  pointTransformBy(cutMatrix);
  drawDiameter *= scaleMatrix.scale() * unitFactor;
  if (!vertices) return;
  // Each arc becomes the bulge of its start vertex, its middle vertex going; a spatial bar's arc whose
  // middle lies outside the depth stays a straight segment.
  int n = vertices->length();
  for (int j = 0; j < n; ++j) {
    YlRcBarVertex* v = vertices->getAt(j);
    double bulge = 0.0;
    if (v->arcStart && j < n - 2) {
      if (vertices->getAt(j + 1)->freeSegment || !spatialBarFlag) {
        bulge = BulgeThroughPoints(v->axisPoint, vertices->getAt(j + 1)->axisPoint,
                                   vertices->getAt(j + 2)->axisPoint, OdGeVector3d::kZAxis);
        vertices->removeAt(j + 1);
        --n;
        // The exits after the middle move up with their vertices.
        for (OdInt32& k : exitVertices)
          if (k > j + 1) --k;
      } else {
        v->arcStart = false;
      }
    }
    v->fillet = bulge;
  }
}

Orva::ErrorStatus YlRcBarCut::intersectPerpWith(const OdGePoint3d& point, OdGePoint3d& foot,
                                                OdGeVector3d& direction) const {
  assertReadEnabled();
  // From the drawing into the definition's own coordinates: the cut's transformation, then the units.
  const OdGeMatrix3d M = getTransMatrix();
  const OdGeMatrix3d S = OdGeMatrix3d::scaling(unitFactor, OdGePoint3d::kOrigin);
  const OdGeTol singular(1e-10);
  const OdGePoint3d local = InverseOrCopy(S, singular) * (InverseOrCopy(M, singular) * point);
  PvReoDbObjectPointer<YlRcBarDefinition> definition(getDefId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return definition.openStatus();
  const YlRcBarVertexArray* solved = nullptr;  // the foot is sought on the solved points
  definition.object()->getVertices(&solved, nullptr, nullptr, nullptr, nullptr, nullptr);
  OdGePoint3d localFoot;
  OdGeVector3d localDirection;
  const Orva::ErrorStatus status = definition.object()->intersectPerpWith(local, localFoot, localDirection);
  if (status != 0) return status;
  foot = M * (S * localFoot);
  foot.z = 0.0;
  direction = M * localDirection;
  direction.z = 0.0;
  return 0;
}

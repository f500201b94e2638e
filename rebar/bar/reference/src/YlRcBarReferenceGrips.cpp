// Grip points of a placed bar: their order per kind of definition and view is what the grip edits read
// back, so it is fixed here once (the tables below) and documented in docs/rebar-bar.md.
#include <memory>

#include "BarUnits.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "PvReoDbObjectPointer.h"
#include "ReferenceShapes.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "sds.h"

using namespace barref;

namespace {

// A negative value cannot be a vertex index, so it can share the field GripAt::a with real
// indices. In such an entry b names the vertex on the arc, and both b-1 and b+1 must exist in the
// shape.
constexpr int kArcMiddle = -2;  // the middle of the three-point arc through G(b-1), G(b), G(b+1)

// One grip of a spatial view: G(a) when a == b, else the middle of G(a) and G(b).
struct GripAt {
  // Indices into the grip vertices of the definition, not into the grip points shown. For example
  // {1, 2} is the point halfway between G1 and G2, and {4, 4} is G4 itself.
  int a, b;
};

// One view of a spatial shape with its grips and the index map of getIndice: per listed grip index the
// index for a selector other than 1 and for 1 (-1: false). With `exact` only selectors 0 and 1 count.
struct IndexMap {
  // The grip index to match, the result for selectors other than 1, and the result for selector 1.
  // {2, 1, 3} turns grip 2 into 3 for selector 1 and into 1 otherwise. A grip index with no entry
  // gives false, just like a -1.
  int grip, other, one;
};
// The order of grips is the order in which the points are handed out, so inserting or moving an
// entry renumbers the grips after it. The indices list of the same row has to be kept in step with
// it.
struct ViewRow {
  ViewKind kind;
  // Arguments for getViewDir: along passes only a, normal passes both, and side uses neither.
  int a, b;
  std::vector<GripAt> grips;
  bool exact;
  std::vector<IndexMap> indices;
};
// vertices is the exact number of grip vertices the shape must have. It is compared before a row
// is used, and that check is what keeps the indices in the rows within the array.
struct ShapeTable {
  int vertices;
  std::vector<ViewRow> rows;
};

// The table is built on the first call and lives until the program ends, so the references and
// pointers handed out from it stay valid. The rows are tried from top to bottom, which here means
// view direction 0, then 2, then 1.
const ShapeTable& tableD2() {
  static const ShapeTable t{6,
                            {{ViewKind::along, 0, 0, {{1, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 4}}, false, {{1, 0, 2}, {2, 1, 3}, {3, 2, 4}}},
                             {ViewKind::along, 2, 0, {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {5, 5}}, false,
                              {{0, 0, 1}, {1, -1, 2}, {3, -1, 2}, {4, 1, 3}}},
                             {ViewKind::along, 1, 0, {{0, 0}, {0, 1}, {2, 3}, {4, 5}, {5, 5}}, false, {{0, 0, 2}, {2, 1, 3}, {4, 2, 4}}}}};
  return t;
}

// The rows are tried in the order 1, 2, 0, unlike tableD2. If two directions could match at once,
// the upper row decides, so sorting the rows could change the grips.
const ShapeTable& tableTP1() {
  static const ShapeTable t{
      6,
      {{ViewKind::along, 1, 0, {{0, 0}, {0, 1}, {2, 3}, {4, 5}, {5, 5}}, false, {{0, 0, 2}, {2, 1, 3}, {4, 2, 4}}},
       {ViewKind::along, 2, 0, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}}, false,
        {{0, 0, 2}, {4, 0, 2}, {1, 1, 3}, {3, 1, 3}}},
       {ViewKind::along, 0, 0, {{1, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 4}}, false, {{1, 0, 2}, {2, 1, 3}, {3, 2, 4}}}}};
  return t;
}

// The first view has an empty index map, so there getIndice gives false for each grip index. Its
// middle grip {kArcMiddle, 2} is taken from the arc through G1, G2 and G3. The second view is
// tested against the normal of the bar and shows only the two end points.
const ShapeTable& tableTP2() {
  static const ShapeTable t{5,
                            {{ViewKind::along, 0, 0, {{0, 1}, {kArcMiddle, 2}, {3, 4}}, true, {}},
                             {ViewKind::side, 0, 0, {{0, 0}, {4, 4}}, true, {{0, 0, -1}, {2, -1, 1}}}}};
  return t;
}

// TP3 (48) and TP4 (51): TP4's corner V2 is a half-circle bend V2-V3-V4.
const ShapeTable& tableTP3(TypeShapeId type) {
  static const ShapeTable tp3{
      6,
      {{ViewKind::along, 1, 0, {{0, 0}, {0, 1}, {2, 3}, {4, 5}, {5, 5}}, false, {{0, 0, 2}, {2, 1, 3}, {4, 2, 4}}},
       {ViewKind::normal, 0, 1, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}}, false,
        {{0, 0, 2}, {4, 0, 2}, {1, 1, 3}, {3, 1, 3}}},
       {ViewKind::along, 0, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, false, {{1, 0, 2}, {2, 1, 3}, {3, 2, 4}}}}};
  // The half circle adds a vertex, so numbers behind it are one higher than in tp3: the pair {4,
  // 5} becomes {5, 6} and the end {5, 5} becomes {6, 6}. Where the first view of tp3 takes the
  // middle of G2 and G3, this one takes the vertex G3, the middle of the bend. The last view has
  // four grips here instead of five.
  static const ShapeTable tp4{
      7,
      {{ViewKind::along, 1, 0, {{0, 0}, {0, 1}, {3, 3}, {5, 6}, {6, 6}}, false, {{0, 0, 2}, {2, 1, 3}, {4, 2, 4}}},
       {ViewKind::normal, 0, 1, {{0, 0}, {0, 1}, {1, 2}, {3, 3}, {4, 5}, {5, 6}, {6, 6}}, false,
        {{0, 0, 2}, {4, 0, 2}, {1, 1, 3}, {3, 1, 3}}},
       {ViewKind::along, 0, 0, {{0, 1}, {1, 2}, {4, 5}, {5, 6}}, false, {{1, 0, 2}, {2, 1, 2}, {3, 2, 3}}}}};
  return type == 51 ? tp4 : tp3;
}

// TP5 (54) with the bend V2-V3-V4 and TP6 (57) with a straight corner at V2.
const ShapeTable& tableTP5(TypeShapeId type) {
  // Both tables keep the same views in the same order, with 7, 4 and 4 grips and equal index maps,
  // so a grip number means the same for either type. Only the vertex numbers behind the bend
  // differ, for example {6, 6} here and {5, 5} in tp6 for the last vertex.
  static const ShapeTable tp5{
      7,
      {{ViewKind::normal, 0, 1, {{0, 0}, {0, 1}, {1, 2}, {3, 3}, {4, 5}, {5, 6}, {6, 6}}, true, {{0, 0, -1}, {4, -1, 6}}},
       {ViewKind::along, 0, 0, {{0, 0}, {1, 2}, {4, 5}, {6, 6}}, true, {{0, 0, -1}, {4, -1, 3}}},
       {ViewKind::normal, 0, 2, {{0, 0}, {0, 1}, {5, 6}, {6, 6}}, true, {{0, 0, -1}, {4, -1, 3}}}}};
  static const ShapeTable tp6{
      6,
      {{ViewKind::normal, 0, 1, {{0, 0}, {0, 1}, {1, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 5}}, true, {{0, 0, -1}, {4, -1, 6}}},
       {ViewKind::along, 0, 0, {{0, 0}, {1, 2}, {3, 4}, {5, 5}}, true, {{0, 0, -1}, {4, -1, 3}}},
       {ViewKind::normal, 0, 2, {{0, 0}, {0, 1}, {4, 5}, {5, 5}}, true, {{0, 0, -1}, {4, -1, 3}}}}};
  return type == 57 ? tp6 : tp5;
}

// This is also the test for whether a type has fixed grips at all: null sends ShapeGripFrame to
// the ordinary path, even for a spatial definition. A new type needs its case here and a table
// whose vertices match its definition.
const ShapeTable* tableOf(TypeShapeId type) {
  switch (type) {
    case 37: return &tableD2();
    case 42: return &tableTP1();
    case 45: return &tableTP2();
    case 48: case 51: return &tableTP3(type);
    case 54: case 57: return &tableTP5(type);
    default: return nullptr;
  }
}

// There is no range check here. Callers compare the array length with the expected count first.
OdGePoint3d axisAt(const YlRcBarVertexArray& g, int i) { return g.getAt(i)->axisPoint; }
OdGePoint3d middleOf(const OdGePoint3d& a, const OdGePoint3d& b) { return a + (b - a) / 2.0; }

// The marker has to be tested first, because -2 would otherwise be used as an index.
OdGePoint3d gripPoint(const YlRcBarVertexArray& g, const GripAt& s) {
  if (s.a == kArcMiddle) return ArcMiddle(axisAt(g, s.b - 1), axisAt(g, s.b), axisAt(g, s.b + 1));
  return s.a == s.b ? axisAt(g, s.a) : middleOf(axisAt(g, s.a), axisAt(g, s.b));
}

// "POINTSONCUT" bound to T.
bool pointsOnCut() {
  sds_resbuf* value = nullptr;
  const int32_t rc = sds_getsym(u"POINTSONCUT", &value);
  // The type has to be read before the release below, because the buffer belongs to the caller
  // only until sds_relrb. A null value counts as not set.
  const bool set = rc == RTNORM && value && value->restype == RTT;
  if (value) sds_relrb(value);
  return set;
}

}  // namespace

namespace barref {

OdGePoint3d ArcMiddle(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end) {
  // Three points on one line, or with start equal to end, define no circle, so the given middle is
  // returned as it is.
  if ((middle - start).crossProduct(end - start).isZeroLength()) return middle;
  const OdGeCircArc3d arc(start, middle, end);
  // Halving the angle range gives the true middle of the arc, which need not be the point passed
  // in. With points at 0, 30 and 90 degrees on a circle the result lies at 45 degrees.
  return arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0);
}

// For along and normal the answer comes from the reference itself: getViewDir returning a zero
// vector means that the view does not fit, and the view argument is not looked at. Only side uses
// it.
bool ViewMatches(const YlRcBarReference& reference, const YlRcBarDefinition* definition, const OdGeMatrix3d& matrix,
                 const OdGeVector3d& view, ViewKind kind, int a, int b) {
  switch (kind) {
    case ViewKind::along: return !reference.getViewDir(definition, matrix, a).isZeroLength();
    case ViewKind::normal: return !reference.getViewDir(definition, matrix, a, b).isZeroLength();
    // The zero test comes first because a zero vector has no direction to compare with the normal.
    case ViewKind::side: return !view.isZeroLength() && view.isPerpendicularTo(reference.normal);
  }
  return false;
}

// Returns the number of the first row that fits, or -1 both for a type without a table and for a
// view that fits no row. Callers that must tell these two apart call tableOf themselves.
int MatchSpatialView(const YlRcBarReference& reference, const YlRcBarDefinition* definition, TypeShapeId type,
                     const OdGeMatrix3d& matrix, const OdGeVector3d& view) {
  const ShapeTable* t = tableOf(type);
  if (!t) return -1;
  for (size_t r = 0; r < t->rows.size(); ++r)
    if (ViewMatches(reference, definition, matrix, view, t->rows[r].kind, t->rows[r].a, t->rows[r].b))
      return static_cast<int>(r);
  return -1;
}

// Zero stands for a type without a table.
int SpatialVertexCount(TypeShapeId type) {
  const ShapeTable* t = tableOf(type);
  return t ? t->vertices : 0;
}

uint16_t SpatialGripCount(const YlRcBarReference& reference, const YlRcBarDefinition* definition, TypeShapeId type,
                          const OdGeMatrix3d& matrix, const OdGeVector3d& view) {
  const int row = MatchSpatialView(reference, definition, type, matrix, view);
  // The extra one is the centre that ShapeGripPoints appends after the listed grips; SpatialGrips
  // alone does not add it. The first view of type 37 lists five grips and so counts six. A row of
  // 0 or more implies that the table exists, so tableOf needs no null test here.
  return row < 0 ? 0 : static_cast<uint16_t>(tableOf(type)->rows[row].grips.size() + 1);
}

Orva::ErrorStatus SpatialGrips(const YlRcBarReference& reference, const YlRcBarDefinition* definition,
                               TypeShapeId type, const OdGeMatrix3d& matrix, const OdGeVector3d& view,
                               const YlRcBarVertexArray& grips, OdGePoint3dArray& points) {
  const ShapeTable* t = tableOf(type);
  // An array of another length would make the table indices point at the wrong vertices or past
  // the end: the grip {6, 6} needs seven vertices.
  if (!t || grips.length() != t->vertices) return 5;
  const int row = MatchSpatialView(reference, definition, type, matrix, view);
  // A view that fits no row is not an error: the status is 0 and no point is added.
  if (row < 0) return 0;
  // Points are appended, never cleared, so whatever the caller already had in the array stays in
  // front.
  for (const GripAt& s : t->rows[row].grips) points.append(matrix * gripPoint(grips, s));
  return 0;
}

}  // namespace barref

namespace {

// Translates a grip index through the row of the current view. The result index is written only
// when a usable entry is found. With no table or no fitting view the answer is true and index
// keeps the value it came in with, so the caller has to set it beforehand.
bool spatialIndice(const YlRcBarReference& reference, const YlRcBarDefinition* definition, TypeShapeId type,
                   const YlRcBarVertexArray& grips, const OdGeVector3d& view, int32_t gripIndex, int32_t selector,
                   int32_t& index) {
  const ShapeTable* t = tableOf(type);
  if (!t) return true;
  if (grips.length() != t->vertices) return false;
  OdGeMatrix3d matrix;
  reference.getMatrix(0, matrix);
  const int row = MatchSpatialView(reference, definition, type, matrix, view);
  if (row < 0) return true;
  const ViewRow& r = t->rows[row];
  // Without this test a selector such as 2 would fall into the branch for values other than 1 and
  // be answered like 0.
  if (r.exact && selector != 0 && selector != 1) return false;
  for (const IndexMap& m : r.indices) {
    if (m.grip != gripIndex) continue;
    // With the first row of tableD2, grip 1 gives 2 for selector 1 and 0 for the others. Grip 0 is
    // not listed there, so the loop ends and the answer is false.
    const int value = selector == 1 ? m.one : m.other;
    if (value < 0) return false;
    index = value;
    return true;
  }
  return false;
}

}  // namespace

PVREOBAR_API OdArray<int32_t> MovedGripVertices;

// ---- grip vertices

Orva::ErrorStatus YlRcBarReference::getBarGripVerts(YlRcBarVertexArray& grips) const {
  // The caller's array is cleared only after the definition has been opened, so a failed open
  // leaves it unchanged.
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead, false, true);
  if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
  grips.clear();
  def.object()->getGrips(grips, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (grips.length() == 0) return 5;
  // The vertices are scaled in the caller's own array. ShapeGripFrame does the same for fixed
  // shapes, but for ordinary bars it puts the factor into the matrix instead.
  ScaleBarVertices(grips, true);
  return 0;
}

// Variant with an optional segment count. A null pointer is allowed, and the count is written only
// if the call succeeded.
Orva::ErrorStatus YlRcBarReference::getBarVertices(const YlRcBarDefinition* definition, YlRcBarVertexArray& vertices,
                                                   int32_t* segments) const {
  int32_t count = 0;
  const Orva::ErrorStatus status = getBarVertices(definition, vertices, count);
  if (status == 0 && segments) *segments = count;
  return status;
}

// Counts the arcs before corner i. Each arc has a middle vertex of its own in the vertex array, so
// corner number plus this count is the vertex number. With arcs {false, true, false}, corner 2
// gives 1 and is therefore vertex 3. A flag list shorter than i is accepted.
int32_t YlRcBarReference::shiftArcIndex(const OdArray<bool>& arcs, int32_t i) {
  int32_t n = 0;
  for (int32_t k = 0; k < i && k < static_cast<int32_t>(arcs.size()); ++k)
    if (arcs[k]) ++n;
  return n;
}

// Looks for another corner at the same place as corner i, within the geometric tolerance. The
// first one found wins, and index stays -1 if there is none or if i is out of range.
bool YlRcBarReference::isInVertex(const OdGePoint3dArray& corners, const OdArray<bool>& arcs, int32_t i,
                                  int32_t& index) {
  index = -1;
  if (i < 0 || i >= static_cast<int32_t>(corners.size())) return false;
  for (int32_t j = 0; j < static_cast<int32_t>(corners.size()); ++j) {
    if (j == i || !corners[j].isEqualTo(corners[i])) continue;
    // j counts corners, while the result counts vertices including the arc middles.
    index = j + shiftArcIndex(arcs, j);
    return true;
  }
  return false;
}

bool YlRcBarReference::isOnSegment(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& a,
                                   const OdGePoint3d& b) {
  // Two equal points define no line, so p and q must then both coincide with that point.
  if (a.isEqualTo(b)) return p.isEqualTo(a) && q.isEqualTo(a);
  // The line has no ends: with a at x = 0 and b at x = 1 on the x axis, a point at x = 5 also
  // counts as on it.
  const OdGeLine3d line(a, b);
  return line.isOn(p) && line.isOn(q);
}

// ---- the grip list

void YlRcBarReference::appendMidPoint(OdGePoint3dArray& points) const {
  // Extents without any point have no usable corners, so an empty list stays empty.
  if (points.isEmpty()) return;
  OdGeExtents3d e;
  for (const OdGePoint3d& p : points) e.addPoint(p);
  // This is the centre of the bounding box, not the average of the points: (0,0), (4,0) and (4,2)
  // give (2,1). It covers all points in the array, including those that were there before the
  // grips were added.
  points.append(e.maxPoint() - (e.maxPoint() - e.minPoint()) / 2.0);
}

// Seen along the normal, the grips are the first vertex and the middle between both vertices. Seen
// from the side, they are the two outer ends. An oblique or zero view adds nothing and still
// returns 0, which agrees with the count from getNrGripPointsRing.
Orva::ErrorStatus YlRcBarReference::getGripPointsRing(const YlRcBarDefinitionRing*, const OdGeMatrix3d& matrix,
                                                      const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                                      OdGePoint3dArray& points, bool withSecond) const {
  if (grips.length() != 2) return 5;
  if (view.isZeroLength()) return 0;
  const OdGePoint3d g0 = axisAt(grips, 0), g1 = axisAt(grips, 1);
  if (normal.isParallelTo(view)) {
    points.append(matrix * g0);
    if (withSecond) points.append(matrix * middleOf(g0, g1));
  } else if (normal.isPerpendicularTo(view)) {
    const OdGePoint3d c = matrix * middleOf(g0, g1);
    // The offset lies in the plane of the ring and across the view, with half the distance of the
    // two vertices as its length: vertices 10 apart give grips 5 to either side of the centre. It
    // is added after the matrix has been applied, so the matrix does not turn it.
    const OdGeVector3d w = normal.crossProduct(view).normal() * (g0.distanceTo(g1) / 2.0);
    points.append(c + w);
    points.append(c - w);
  }
  return 0;
}

// Works like the ring but with three vertices, which are used directly: 0 and 1 along the normal,
// 1 and 2 from the side. Vertex 1 therefore appears in both views, as the second grip in one and
// the first in the other.
Orva::ErrorStatus YlRcBarReference::getGripPointsSpring(const YlRcBarDefinitionSpring*, const OdGeMatrix3d& matrix,
                                                        const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                                        OdGePoint3dArray& points, bool withSecond) const {
  if (grips.length() != 3) return 5;
  if (view.isZeroLength()) return 0;
  if (normal.isParallelTo(view)) {
    points.append(matrix * axisAt(grips, 0));
    if (withSecond) points.append(matrix * axisAt(grips, 1));
  } else if (normal.isPerpendicularTo(view)) {
    points.append(matrix * axisAt(grips, 1));
    points.append(matrix * axisAt(grips, 2));
  }
  return 0;
}

Orva::ErrorStatus YlRcBarReference::getGripPointsD2(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                                    const YlRcBarVertexArray& g, const OdGeVector3d& view,
                                                    OdGePoint3dArray& points) const {
  return SpatialGrips(*this, d, 37, m, view, g, points);
}
Orva::ErrorStatus YlRcBarReference::getGripPointsTP1(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                                     const YlRcBarVertexArray& g, const OdGeVector3d& view,
                                                     OdGePoint3dArray& points) const {
  return SpatialGrips(*this, d, 42, m, view, g, points);
}
Orva::ErrorStatus YlRcBarReference::getGripPointsTP2(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                                     const YlRcBarVertexArray& g, const OdGeVector3d& view,
                                                     OdGePoint3dArray& points) const {
  return SpatialGrips(*this, d, 45, m, view, g, points);
}
Orva::ErrorStatus YlRcBarReference::getGripPointsTP3(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                                     const YlRcBarVertexArray& g, const OdGeVector3d& view,
                                                     OdGePoint3dArray& points, TypeShapeId type) const {
  // Any type other than 51 is treated as 48, so the caller must not pass a foreign type and expect
  // an error from the type itself.
  return SpatialGrips(*this, d, type == 51 ? 51 : 48, m, view, g, points);
}
Orva::ErrorStatus YlRcBarReference::getGripPointsTP5(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                                     const YlRcBarVertexArray& g, const OdGeVector3d& view,
                                                     OdGePoint3dArray& points, TypeShapeId type) const {
  return SpatialGrips(*this, d, type == 57 ? 57 : 54, m, view, g, points);
}

uint16_t YlRcBarReference::getNrGripPointsD2(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                             const OdGeVector3d& view) const {
  return SpatialGripCount(*this, d, 37, m, view);
}
uint16_t YlRcBarReference::getNrGripPointsTP1(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                              const OdGeVector3d& view) const {
  return SpatialGripCount(*this, d, 42, m, view);
}
uint16_t YlRcBarReference::getNrGripPointsTP2(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                              const OdGeVector3d& view) const {
  return SpatialGripCount(*this, d, 45, m, view);
}
uint16_t YlRcBarReference::getNrGripPointsTP3(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                              const OdGeVector3d& view, TypeShapeId type) const {
  return SpatialGripCount(*this, d, type == 51 ? 51 : 48, m, view);
}
uint16_t YlRcBarReference::getNrGripPointsTP5(const YlRcBarDefinitionSpatial* d, const OdGeMatrix3d& m,
                                              const OdGeVector3d& view, TypeShapeId type) const {
  return SpatialGripCount(*this, d, type == 57 ? 57 : 54, m, view);
}
uint16_t YlRcBarReference::getNrGripPointsRing(const YlRcBarDefinition*, const OdGeMatrix3d&,
                                               const OdGeVector3d& view) const {
  if (view.isZeroLength()) return 0;
  // The value 2 matches getGripPointsRing when its second point is asked for, as ShapeGripPoints
  // does.
  return normal.isParallelTo(view) || normal.isPerpendicularTo(view) ? 2 : 0;
}
uint16_t YlRcBarReference::getNrGripPointsSpring(const YlRcBarDefinition* d, const OdGeMatrix3d& m,
                                                 const OdGeVector3d& view) const {
  // Shared with the ring, because springs also show two grips in the same two views.
  return getNrGripPointsRing(d, m, view);
}

// The grips of rings, springs and the spatial shapes; false (nothing added) for an ordinary bar.
namespace barref {
// status is written only when the result is true.
bool ShapeGripPoints(const YlRcBarReference& reference, const YlRcBarDefinition* definition,
                             const OdGeMatrix3d& matrix, const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                             OdGePoint3dArray& points, Orva::ErrorStatus& status) {
  // Springs are tested before rings, as in getIndice. A definition that passes both casts must be
  // handled as a spring, because the ring code rejects anything but two vertices.
  if (const auto* spring = YlRcBarDefinitionSpring::cast(definition).get()) {
    status = reference.getGripPointsSpring(spring, matrix, grips, view, points, true);
    return true;
  }
  if (const auto* ring = YlRcBarDefinitionRing::cast(definition).get()) {
    status = reference.getGripPointsRing(ring, matrix, grips, view, points, true);
    return true;
  }
  if (!YlRcBarDefinitionSpatial::cast(definition).isNull() && tableOf(definition->getTypeShape())) {
    status = SpatialGrips(reference, definition, definition->getTypeShape(), matrix, view, grips, points);
    // The centre comes last, so it does not shift the numbers of the grips in the table. If no
    // view fitted and the array was empty, nothing is added here either.
    if (status == 0) reference.appendMidPoint(points);
    return true;
  }
  return false;
}
}  // namespace barref

// Common path for grips: it opens the definition, fills matrix, and then either appends the points
// of a fixed shape or hands the vertices to the callback. The definition stays open while the
// callback runs; the array belongs to the definition, so the callback must not keep a reference to
// it.
Orva::ErrorStatus barref::ShapeGripFrame(const YlRcBarReference& reference, OdGeMatrix3d& matrix,
                                         OdGePoint3dArray& points, const OrdinaryGrips& ordinary) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(reference.getBarDefinitionId(), OdDb::kForRead, false, true);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarDefinition* d = def.object();
  reference.getMatrix(0, matrix);
  const bool shape = !YlRcBarDefinitionRing::cast(d).isNull() ||
                     (!YlRcBarDefinitionSpatial::cast(d).isNull() && tableOf(d->getTypeShape()));
  if (shape) {
    // A separate array is needed because ScaleBarVertices changes the vertices it is given, which
    // must not happen to those of the definition.
    YlRcBarVertexArray grips;
    d->getGrips(grips, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (grips.length() == 0) return 5;
    ScaleBarVertices(grips, true);
    Orva::ErrorStatus status = 0;
    ShapeGripPoints(reference, d, matrix, grips, reference.viewVector(), points, status);
    return status;
  }
  // The definition's own vertices, read in place: grips are asked for often and for many bars at once.
  // A definition in a drawing keeps its axis solved (filing, reading and edits solve it), so the solve of
  // a full read is only needed for one that was never solved (it has no segment lengths yet).
  const YlRcBarVertexArray* own = d->vertices;
  // The address of the pointer is passed, so the call can set it to the vertices it has solved;
  // the null and length tests therefore have to follow it.
  if (d->getSegLengths().isEmpty()) d->getGrips(&own, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!own || own->length() == 0) return 5;
  const double factor = UnitScaleFactor(true);
  // The scaling stands on the right, so a vertex is scaled first and placed afterwards. The factor
  // is passed as well, so that the callback can convert lengths back into storage units.
  ordinary(*own, matrix * OdGeMatrix3d::scaling(factor), factor);
  return 0;
}

OdResult YlRcBarReference::subGetGripPoints(OdGePoint3dArray& gripPoints) const {
  OdGeMatrix3d matrix;
  const auto ordinary = [&](const YlRcBarVertexArray& grips, const OdGeMatrix3d& placed, double factor) {
    // The corners, then the segment middles (an arc's middle vertex), then the centre. Points are in
    // storage units here; `placed` scales and places them.
    const bool onCut = pointsOnCut();
    const double toStorage = 1.0 / factor;
    OdGePoint3dArray middles;
    const int n = grips.length();
    // Straight segments only, with n above 2, give n corners, n - 1 middles and one centre,
    // exactly 2n points. Arcs give fewer.
    gripPoints.reserve(gripPoints.size() + 2 * n);
    middles.reserve(n);
    int i = 0;
    // The last vertex starts no segment and is added after the loop. For four vertices with an arc
    // starting at 1, the corners are 0, 1 and 3 and the middles are that of 0-1 and vertex 2; with
    // the centre this makes six grips.
    while (i < n - 1) {
      const YlRcBarVertex* v = grips.getAt(i);
      gripPoints.append(placed * v->axisPoint);
      if (v->arcStart) {
        middles.append(placed * axisAt(grips, i + 1));
        // Skips the arc's middle vertex, which must not become a corner grip.
        i += 2;
        continue;
      }
      OdGePoint3d m = middleOf(v->axisPoint, axisAt(grips, i + 1));
      // A zero cover vector has no direction, so the middle stays on the axis.
      if (onCut && !v->coverVector.isZeroLength()) {
        OdGeVector3d shift = v->coverVector.normal() * toStorage;  // one drawing unit
        // The cover of segment i is stored at i + 1; if the list is missing or too short, the
        // shift stays one drawing unit. With a factor of 10 the unit is 0.1 in storage, a cover of
        // 30 makes it 3, and the placing matrix turns that back into 30.
        if (covering && static_cast<int>(covering->length()) > i + 1) shift *= (*covering)[i + 1];
        m += shift;
      }
      middles.append(placed * m);
      ++i;
    }
    if (n > 0) gripPoints.append(placed * axisAt(grips, n - 1));
    gripPoints.append(middles);
    // With two vertices the middle of the only segment already serves as the centre, so a straight
    // bar has three grips.
    if (n > 2) appendMidPoint(gripPoints);
  };
  return static_cast<OdResult>(ShapeGripFrame(*this, matrix, gripPoints, ordinary));
}

// ---- grip index maps

bool YlRcBarReference::getIndiceD2(const YlRcBarDefinitionSpatial* d, const YlRcBarVertexArray& g,
                                   const OdGeVector3d& view, int32_t gripIndex, int32_t selector,
                                   int32_t& index) const {
  return spatialIndice(*this, d, 37, g, view, gripIndex, selector, index);
}
bool YlRcBarReference::getIndiceTP1(const YlRcBarDefinitionSpatial* d, const YlRcBarVertexArray& g,
                                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector,
                                    int32_t& index) const {
  return spatialIndice(*this, d, 42, g, view, gripIndex, selector, index);
}
bool YlRcBarReference::getIndiceTP2(const YlRcBarDefinitionSpatial* d, const YlRcBarVertexArray& g,
                                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector,
                                    int32_t& index) const {
  return spatialIndice(*this, d, 45, g, view, gripIndex, selector, index);
}
bool YlRcBarReference::getIndiceTP3(const YlRcBarDefinitionSpatial* d, const YlRcBarVertexArray& g,
                                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector, int32_t& index,
                                    TypeShapeId type) const {
  // The same fallback as in getGripPointsTP3 is needed, so that grips and index maps come from the
  // same table.
  return spatialIndice(*this, d, type == 51 ? 51 : 48, g, view, gripIndex, selector, index);
}
bool YlRcBarReference::getIndiceTP5(const YlRcBarDefinitionSpatial* d, const YlRcBarVertexArray& g,
                                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector, int32_t& index,
                                    TypeShapeId type) const {
  return spatialIndice(*this, d, type == 57 ? 57 : 54, g, view, gripIndex, selector, index);
}
// Only the vertex count is checked. index is not written, so it keeps the caller's value even when
// the result is true.
bool YlRcBarReference::getIndiceRing(const YlRcBarVertexArray& g, const OdGeVector3d&, int32_t, int32_t,
                                     int32_t&) const {
  return g.length() == 2;
}
bool YlRcBarReference::getIndiceSpring(const YlRcBarVertexArray& g, const OdGeVector3d&, int32_t, int32_t,
                                       int32_t&) const {
  return g.length() == 3;
}

// Finds the index that belongs to a grip and a selector, by kind of definition. Fixed spatial
// shapes go through the tables, rings and springs only confirm their vertex count, and other bars
// use plain addition.
bool YlRcBarReference::getIndice(int32_t gripIndex, int32_t selector, int32_t& index) const {
  YlRcBarVertexArray grips;
  if (getBarGripVerts(grips) != 0) return false;
  // The limit is the number of grip vertices, not the number of grip points shown.
  if (gripIndex < 0 || gripIndex >= grips.length()) return false;
  const OdGeVector3d view = viewVector();
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return false;
  const YlRcBarDefinition* d = def.object();
  if (!YlRcBarDefinitionSpring::cast(d).isNull()) return getIndiceSpring(grips, view, gripIndex, selector, index);
  if (!YlRcBarDefinitionRing::cast(d).isNull()) return getIndiceRing(grips, view, gripIndex, selector, index);
  if (!YlRcBarDefinitionSpatial::cast(d).isNull())
    return spatialIndice(*this, d, d->getTypeShape(), grips, view, gripIndex, selector, index);
  // index is overwritten even if the result is false. With four vertices, grip 3 and selector 1
  // give 4, which is out of range, while selector -1 gives 2.
  index = gripIndex + selector;
  return index >= 0 && index < grips.length();
}

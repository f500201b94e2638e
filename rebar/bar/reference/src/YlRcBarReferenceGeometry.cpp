// What a reference's geometry reads: the definition's vertices in drawing units, placed by the reference.
#include <cmath>
#include <memory>

#include "BarUnits.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"

namespace {

// Reads the bar's shape from its definition, scales it to drawing units and places it with a
// matrix built from insPoint, the three axes and tempScale. The first getBarVertices overload is
// the common source: its vertices are neither scaled nor placed, so a caller runs ScaleBarVertices
// first and applies getMatrix afterwards. An arc takes three entries in the vertex list, namely
// the flagged start, a point on the arc and the end, so walks over corners or segments step one
// index further after arcStart. Status 0 means success, and 5 is returned here for a shape or a
// plane normal that gives nothing to work with.
constexpr int kArcSamples = 50;

// The arc through three points sampled at 50 points; all but the last are added.
void addArcSamples(OdGeExtents3d& extents, const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
  const OdGeVector3d n = (b - a).crossProduct(c - a);
  if (n.isZeroLength()) return;  // three points on a line make no arc
  const OdGeCircArc3d arc(a, b, c);
  // 50 samples span 49 equal steps, and the loop stops one short because axisExtents adds the
  // arc's end itself as a vertex. Sampling can miss the true extreme slightly: on a half circle a
  // step is pi/49, so the box falls short by at most about 0.05% of the radius.
  const double step = (arc.endAng() - arc.startAng()) / (kArcSamples - 1);
  for (int k = 0; k < kArcSamples - 1; ++k) extents.addPoint(arc.evalPoint(arc.startAng() + k * step));
}

// Axis points of every vertex, arcs sampled.
OdGeExtents3d axisExtents(const YlRcBarVertexArray& vertices) {
  OdGeExtents3d e;
  const int n = vertices.length();
  for (int i = 0; i < n; ++i) {
    const YlRcBarVertex* v = vertices.getAt(i);
    e.addPoint(v->axisPoint);
    // The middle and end vertices are still visited by the loop. The bound on i + 2 keeps a start
    // flag too close to the end of the list from reading past it.
    if (v->arcStart && i + 2 < n)
      addArcSamples(e, v->axisPoint, vertices.getAt(i + 1)->axisPoint, vertices.getAt(i + 2)->axisPoint);
  }
  return e;
}

// A zero vector has no direction to normalise, so it is passed through as zero and callers can
// test for it.
OdGeVector3d unitOrZero(const OdGeVector3d& v) { return v.isZeroLength() ? OdGeVector3d() : v.normal(); }

}  // namespace

// ---- vertices

Orva::ErrorStatus YlRcBarReference::getBarVertices(const YlRcBarDefinition* definition, YlRcBarVertexArray& out,
                                                   int32_t& segments) const {
  // Holds the definition open until the method returns when the caller passed none; a definition
  // passed in stays under the caller's control.
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarDefinition>> own;
  if (!definition) {
    own.reset(new PvReoDbObjectPointer<YlRcBarDefinition>(barDefinitionId, OdDb::kForRead, true));
    if (own->openStatus() != eOk) return own->openStatus();
    definition = own->object();
  }
  if (!definition->vertices || definition->vertices->length() == 0) return 5;
  // The definition's own reading solves the bar when its axis is not solved yet.
  out.clear();
  const Orva::ErrorStatus status = const_cast<YlRcBarDefinition*>(definition)->getVertices(out, nullptr, nullptr,
                                                                                           nullptr, nullptr, nullptr);
  if (status != 0) return status;
  // Success therefore guarantees at least one vertex. getCenterPoint and getVectToCenter rely on
  // this when they index length() - 1 without a check of their own.
  if (out.length() == 0) return 5;
  segments = definition->getSegNr();
  return 0;
}

// Returns scaled points in the definition's own frame, without placement. For n vertices the two
// cover arrays hold n + 1 entries: the start cover, one for each vertex but the last, and the end
// cover. Three vertices give start, v0, v1, end.
Orva::ErrorStatus YlRcBarReference::getBarVertices(OdGePoint3dArray& points, OdGePoint3dArray& axisPoints,
                                                   OdArray<double>& covers, OdGeVector3dArray& coverVectors,
                                                   double* rounding) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus status = getBarVertices(def.object(), vertices, segments);
  if (status != 0) return status;
  ScaleBarVertices(vertices, true);
  OdGeVector3d startVector, endVector;
  double startCover = 0.0, endCover = 0.0;
  def.object()->getCover(&startVector, &endVector, &startCover, &endCover);
  ScaleValuesByUnits(startCover, endCover, true);
  // The outputs are cleared only after the definition has been read, so an early error return
  // leaves the caller's arrays as they were.
  points.clear();
  axisPoints.clear();
  covers.clear();
  coverVectors.clear();
  covers.append(startCover);
  coverVectors.append(startVector);
  const int n = vertices.length();
  for (int i = 0; i < n; ++i) {
    points.append(vertices.getAt(i)->point);
    axisPoints.append(vertices.getAt(i)->axisPoint);
    // The last vertex starts no segment, so its cover is left out and the end cover follows
    // instead.
    if (i < n - 1) {
      covers.append(vertices.getAt(i)->cover);
      coverVectors.append(vertices.getAt(i)->coverVector);
    }
  }
  covers.append(endCover);
  coverVectors.append(endVector);
  if (rounding) {
    double line = 0.0, arc = 0.0;
    def.object()->getBarRounding(*rounding, line, arc);
  }
  return 0;
}

// The index counts vertices, not segments, and the answer is the flag of that one vertex. A failed
// read or an index out of range also gives false.
bool YlRcBarReference::isArcSegment(int32_t vertexIndex) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  if (getBarVertices(nullptr, vertices, segments) != 0) return false;
  if (vertexIndex < 0 || vertexIndex >= vertices.length()) return false;
  return vertices.getAt(vertexIndex)->arcStart;
}

// Segments are numbered from 1 and run on through the bars. With 3 segments per bar, number 5
// gives bar 4 / 3 = 1 and segment 4 - 3 = 1, both counted from 0. The points come back scaled but
// not placed; the caller applies the returned matrix.
Orva::ErrorStatus YlRcBarReference::getSegPoints(int32_t number, OdGeMatrix3d& matrix, OdGePoint3dArray& points) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  const YlRcBarDefinition* d = def.object();
  const int32_t s = d->getSegNr();
  // A definition without a segment has no bar to count in.
  if (!d->vertices || d->vertices->length() < 2 || s < 1) return 5;
  const int32_t bar = (number - 1) / s;
  int32_t segment = number - 1;
  if (s < number) segment -= bar * s;
  getMatrix(d, bar, matrix);
  points.clear();
  // With free lengths each bar takes its points from its own sub-definition. A bar without one, or
  // a segment outside its list, leaves points empty and still returns 0, so callers must check the
  // size.
  if (d->isFreeLengthItem()) {
    const int32_t sub = getIndexSubDef(bar);
    if (sub < 0) return 0;
    OdGePoint3dArray all;
    d->getVertexArray(all, sub, true);
    if (segment >= 0 && segment + 1 < static_cast<int32_t>(all.size())) {
      points.append(all[segment]);
      points.append(all[segment + 1]);
    }
  } else {
    const Orva::ErrorStatus status = d->getSegPoints(segment, points);
    if (status != 0) return status;
  }
  ScalePointsByUnits(points, true);
  return 0;
}

// Vertices A (arc start), M, B, C give the placed points A, B, C. The already opened definition is
// handed on, so getBarVertices does not open it a second time.
Orva::ErrorStatus YlRcBarReference::getEndPoints(OdGePoint3dArray& points, bool axisPoints, int32_t) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus status = getBarVertices(def.object(), vertices, segments);
  if (status != 0) return status;
  ScaleBarVertices(vertices, true);
  OdGeMatrix3d placement;
  getMatrix(def.object(), 0, placement);
  points.clear();
  for (int i = 0; i < vertices.length(); ++i) {
    const YlRcBarVertex* v = vertices.getAt(i);
    points.append(placement * (axisPoints ? v->axisPoint : v->point));
    if (v->arcStart) ++i;  // the arc's middle is no end point
  }
  return 0;
}

// Gives one placed point per segment, always on the axis. For A (arc start), M, B, C the result is
// M, then the point halfway between B and C.
Orva::ErrorStatus YlRcBarReference::getMidPoints(OdGePoint3dArray& points, int32_t) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus status = getBarVertices(nullptr, vertices, segments);
  if (status != 0) return status;
  ScaleBarVertices(vertices, true);
  OdGeMatrix3d placement;
  getMatrix(0, placement);
  points.clear();
  const int n = vertices.length();
  for (int i = 0; i + 1 < n; ++i) {
    const YlRcBarVertex* v = vertices.getAt(i);
    if (v->arcStart) {
      // An arc already stores a point on its curve, whereas half the chord would lie off the bar.
      // The loop condition guarantees that i + 1 exists.
      points.append(placement * vertices.getAt(i + 1)->axisPoint);
      ++i;
    } else {
      const OdGePoint3d& a = v->axisPoint;
      const OdGePoint3d& b = vertices.getAt(i + 1)->axisPoint;
      points.append(placement * (a + (b - a) / 2.0));
    }
  }
  return 0;
}

// Walks the list exactly as getMidPoints does, so entry i of both results describes the same
// segment. A (arc start), M, B, C gives 1, 0.
Orva::ErrorStatus YlRcBarReference::getArcArray(OdArray<int32_t>& flags) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus status = getBarVertices(nullptr, vertices, segments);
  if (status != 0) return status;
  flags.clear();
  const int n = vertices.length();
  for (int i = 0; i + 1 < n; ++i) {
    const bool arc = vertices.getAt(i)->arcStart;
    flags.append(arc ? 1 : 0);
    if (arc) ++i;
  }
  return 0;
}

// ---- placement and extents

Orva::ErrorStatus YlRcBarReference::getMatrix(const YlRcBarDefinition*, int32_t, OdGeMatrix3d& matrix,
                                              OdGePoint3d* point, OdGeVector3d* x, OdGeVector3d* y,
                                              OdGeVector3d* z) const {
  // Maps the definition's origin and axes onto the insertion point and the bar's axes. Neither the
  // definition nor the bar index enters the result here, which is why callers may pass null or -1.
  matrix = OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, insPoint, xAxis, yAxis, normal);
  // Multiplying from the left scales after placement and about insPoint, so the insertion point
  // stays put: with tempScale 2 a point 10 away from it ends up 20 away. The axes handed out below
  // are not scaled.
  if (tempScale != 1.0) matrix = OdGeMatrix3d::scaling(tempScale, insPoint) * matrix;
  if (point) *point = insPoint;
  if (x) *x = xAxis;
  if (y) *y = yAxis;
  if (z) *z = normal;
  return 0;
}

Orva::ErrorStatus YlRcBarReference::getMatrix(int32_t index, OdGeMatrix3d& matrix, OdGePoint3d* point,
                                              OdGeVector3d* x, OdGeVector3d* y, OdGeVector3d* z) const {
  return getMatrix(nullptr, index, matrix, point, x, y, z);
}

// The box is in the definition's frame and encloses the axis only, so the bar's thickness is not
// part of it.
Orva::ErrorStatus YlRcBarReference::getGeomExtentsDef(OdGeExtents3d& extents) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus status = getBarVertices(nullptr, vertices, segments);
  if (status != 0) return status;
  ScaleBarVertices(vertices, true);
  extents = axisExtents(vertices);
  return 0;
}

OdResult YlRcBarReference::subGetGeomExtents(OdGeExtents3d& extents) const {
  const Orva::ErrorStatus status = getGeomExtentsDef(extents);
  if (status != 0) return static_cast<OdResult>(status);
  OdGeMatrix3d placement;
  getMatrix(0, placement);
  // This encloses the turned box, not the turned bar, so the result can be larger than a tight
  // fit. An axis from (0,0) to (10,10) turned by 45 degrees lies along one axis, yet its box
  // becomes about 14.1 in both directions.
  extents.transformBy(placement);
  return eOk;
}

Orva::ErrorStatus YlRcBarReference::getMidPoint(OdGePoint3d& point, int32_t) const {
  OdGeExtents3d e;
  getGeomExtents(e);
  point = e.maxPoint() - (e.maxPoint() - e.minPoint()) / 2.0;
  return 0;
}

// ---- centres

OdGePoint3d YlRcBarReference::getCenterDefBar(const YlRcBarVertexArray& vertices) const {
  const OdGeExtents3d e = axisExtents(vertices);
  const OdGePoint3d& lo = e.minPoint();
  const OdGePoint3d& hi = e.maxPoint();
  // Z is set to 0 because the centre is wanted in the bar's plane. The vertices are used as
  // passed, so they must be scaled beforehand.
  return OdGePoint3d(hi.x - (hi.x - lo.x) / 2.0, hi.y - (hi.y - lo.y) / 2.0, 0.0);
}

OdGePoint3d YlRcBarReference::getCenterDefBar(const YlRcBarDefinition* definition) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  // A null definition or a failed read yields the origin, since this overload has no status to
  // return.
  if (!definition || getBarVertices(definition, vertices, segments) != 0) return OdGePoint3d::kOrigin;
  ScaleBarVertices(vertices, true);
  return getCenterDefBar(vertices);
}

Orva::ErrorStatus YlRcBarReference::getCenterDefBar(OdGePoint3d& point) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  point = getCenterDefBar(def.object());
  return 0;
}

Orva::ErrorStatus YlRcBarReference::getVectToCenter(const YlRcBarDefinition* definition, OdGeVector3d& vector,
                                                    bool fromOrigin, int32_t) const {
  const OdGePoint3d c = getCenterDefBar(definition);
  if (fromOrigin) {
    vector = c.asVector();
  } else {
    // Stays at the origin if the vertices cannot be read; the centre is then the origin too and
    // the vector comes out as zero.
    OdGePoint3d last;
    YlRcBarVertexArray vertices;
    int32_t segments = 0;
    if (definition && getBarVertices(definition, vertices, segments) == 0) {
      last = vertices.getAt(vertices.length() - 1)->point;
      ScalePointByUnits(last, true);
    }
    vector = c - last;
  }
  OdGeMatrix3d placement;
  getMatrix(definition, 0, placement);
  // Transforming a vector applies only the rotation and tempScale, not the shift to insPoint, so
  // the result is a world direction with length.
  vector.transformBy(placement);
  return 0;
}

Orva::ErrorStatus YlRcBarReference::getVectToCenter(OdGeVector3d& vector, int32_t index) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  return getVectToCenter(def.object(), vector, true, index);
}

// Boxes the corners in the definition's frame and places the centre afterwards, unlike
// getMidPoint, which takes the centre of the world box with sampled arcs. For an arc (0,0), (5,5),
// (10,0) the corners give (5,0), while the sampled box would give (5,2.5).
Orva::ErrorStatus YlRcBarReference::getCenterPoint(const YlRcBarDefinition* definition, OdGePoint3d& point,
                                                   int32_t index) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus status = getBarVertices(definition, vertices, segments);
  if (status != 0) return status;
  ScaleBarVertices(vertices, true);
  OdGeExtents3d e;
  const int n = vertices.length();
  for (int i = 0; i < n; ++i) {
    e.addPoint(vertices.getAt(i)->axisPoint);
    if (vertices.getAt(i)->arcStart) ++i;
  }
  // The skip above can jump over the last vertex when the one before it is flagged. Adding a point
  // twice does not change the box.
  e.addPoint(vertices.getAt(n - 1)->axisPoint);
  OdGeMatrix3d placement;
  getMatrix(definition, index, placement);
  point = placement * (e.maxPoint() - (e.maxPoint() - e.minPoint()) / 2.0);
  return 0;
}

// ---- trace and limits

Orva::ErrorStatus YlRcBarReference::getTraceRef(const OdGeVector3d& planeNormal, OdGeVector3d& trace,
                                                int32_t index) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus status = getBarVertices(nullptr, vertices, segments);
  if (status != 0) return status;
  if (vertices.length() < 2 || planeNormal.isZeroLength()) return 5;
  ScaleBarVertices(vertices, true);
  OdGeMatrix3d placement;
  getMatrix(index, placement);
  const OdGePoint3d p0 = placement * vertices.getAt(0)->axisPoint;
  OdGeVector3d t;
  for (int i = 1; i < vertices.length(); ++i) {
    // Takes the first offset from the start that is still visible in the plane. With normal Z and
    // vertices (0,0,0), (0,0,5), (3,0,5) the first offset projects to nothing and the second gives
    // (3,0,0). The trace is not normalised.
    t = (placement * vertices.getAt(i)->axisPoint - p0).orthoProject(planeNormal);
    if (t.length() > 1e-6) break;
  }
  trace = t;
  return 0;
}

Orva::ErrorStatus YlRcBarReference::getLimitPoints(const OdGeVector3d& planeNormal, OdGePoint3d& first,
                                                   OdGePoint3d& second, int32_t index) const {
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  Orva::ErrorStatus status = getBarVertices(nullptr, vertices, segments);
  if (status != 0) return status;
  if (vertices.length() < 2 || planeNormal.isZeroLength()) return 5;
  OdGeVector3d trace;
  status = getTraceRef(planeNormal, trace, -1);
  if (status != 0) return status;
  // getTraceRef also returns 0 when no vertex leaves a usable trace, so the length must be tested
  // before normalising.
  if (trace.length() <= 1e-6) return 5;
  trace.normalize();
  ScaleBarVertices(vertices, true);
  OdGeMatrix3d placement;
  getMatrix(index, placement);
  const OdGeVector3d v = planeNormal.normal();
  const OdGePoint3d p0 = placement * vertices.getAt(0)->axisPoint;
  const OdGePlane plane(p0, v);
  // The frame has its origin at the first vertex, X along the trace and Z along the plane normal,
  // so the box below is measured along and across the trace.
  const OdGeMatrix3d toFrame =
      OdGeMatrix3d::alignCoordSys(p0, trace, v.crossProduct(trace), v, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                  OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  OdGeExtents3d e;
  e.addPoint(toFrame * p0);
  for (int i = 1; i < vertices.length(); ++i)
    e.addPoint(toFrame * (placement * vertices.getAt(i)->axisPoint).orthoProject(plane));
  OdGeMatrix3d back = toFrame;
  back.invert();
  // These are opposite corners of the box and need not lie on the bar. Frame points (0,0), (4,3),
  // (6,-1) give first (0,-1) and second (6,3), both taken back to world coordinates.
  first = back * e.minPoint();
  second = back * e.maxPoint();
  return 0;
}

bool YlRcBarReference::insidePoint(OdGePoint3d& point, const OdGeExtents3d* extents) const {
  OdGeExtents3d e;
  if (getGeomExtents(e) != eOk) return false;
  // The caller's point is overwritten with its projection onto the bar's plane, even when the
  // answer turns out to be false.
  point = point.orthoProject(OdGePlane(insPoint, normal));
  // Applies only if the definition cannot be opened; otherwise one bar diameter in drawing units
  // is the tolerance.
  double tolerance = 0.1;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() == eOk) tolerance = def.object()->getBarDiameter() * UnitScaleFactor(true);
  }
  const OdGeTol tol(tolerance);
  // A point counts as inside if adding it moves neither box corner by more than the tolerance. For
  // a box from (0,0,0) to (10,10,0) and tolerance 1, (10.5,5,0) moves a corner by 0.5 and passes,
  // while (12,5,0) moves it by 2 and fails.
  auto unchangedBy = [&tol](const OdGeExtents3d& box, const OdGePoint3d& p) {
    OdGeExtents3d grown = box;
    grown.addPoint(p);
    return grown.minPoint().isEqualTo(box.minPoint(), tol) && grown.maxPoint().isEqualTo(box.maxPoint(), tol);
  };
  if (unchangedBy(e, point)) return true;
  // The second test asks whether the bar's own middle lies in the given box; the point plays no
  // part in it. The middle is first projected onto the plane through the box's lower corner, so a
  // height difference along the normal does not count.
  if (extents) {
    OdGePoint3d middle;
    getMidPoint(middle, 0);
    if (unchangedBy(*extents, middle.orthoProject(OdGePlane(extents->minPoint(), normal)))) return true;
  }
  return false;
}

// ---- polylines and moved vertices

void YlRcBarReference::iterateVertexPoly(OdDbPolylinePtr polyline, OdGePoint3dArray& points,
                                         OdArray<double>& bulges) const {
  if (polyline.isNull()) return;
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    OdGePoint3d p;
    polyline->getPointAt(i, p);
    points.append(p);
    bulges.append(polyline->getBulgeAt(i));
  }
  // A closed polyline repeats its first point so that the closing segment has an end. The added
  // zero bulge keeps both arrays equally long, while the closing segment's own bulge is already
  // stored with the last vertex.
  if (polyline->isClosed() && polyline->numVerts() > 0) {
    OdGePoint3d p;
    polyline->getPointAt(0, p);
    points.append(p);
    bulges.append(0.0);
  }
  polyline.release();
}

// Appends one entry per old point: -1 if unchanged, otherwise its index. Old A, B, C against new
// A, X, C gives -1, 1, -1. Old points beyond the end of the new list count as changed, and extra
// new points are not reported.
void YlRcBarReference::getModifyVertex(const OdGePoint3dArray& oldPoints, const OdGePoint3dArray& newPoints,
                                       OdArray<int32_t>& indexes) const {
  for (unsigned int i = 0; i < oldPoints.size(); ++i) {
    const bool same = i < newPoints.size() && oldPoints[i] == newPoints[i];
    indexes.append(same ? -1 : static_cast<int32_t>(i));
  }
}

// ---- view directions

OdGeVector3d YlRcBarReference::viewDirection() const {
  // A temporary record outside the database, used only to receive the active viewport's settings.
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  GetActiveViewportRecord(record.get());
  return record->viewDirection();
}

OdGeVector3d YlRcBarReference::viewVector() const {
  return unitOrZero(viewVectorStored.isZeroLength() ? viewDirection() : viewVectorStored);
}

namespace {
// The view a spatial bar's directions are tested against: the current view, or the stored vector while the
// current view looks along world Z.
OdGeVector3d spatialView(const OdGeVector3d& stored, const OdGeVector3d& current) {
  if (stored.isZeroLength()) return current;
  // Looking up or down Z both count. With a stored vector and any other current view the result is
  // zero, meaning there is no view to test against.
  return current.isParallelTo(OdGeVector3d::kZAxis) ? stored.normal() : OdGeVector3d();
}
}  // namespace

// Returns the segment's placed direction when the view looks along it, otherwise zero. The vector
// keeps the segment's length and sense, not those of the view.
OdGeVector3d YlRcBarReference::getViewDir(const YlRcBarDefinition* spatial, const OdGeMatrix3d& matrix,
                                          int32_t segment) const {
  OdGePoint3dArray points;
  if (!spatial || spatial->getSegPoints(segment, points) != 0 || points.size() < 2) return OdGeVector3d();
  ScalePointsByUnits(points, true);
  const OdGeVector3d d = matrix * points[1] - matrix * points[0];
  const OdGeVector3d w = spatialView(viewVectorStored, viewDirection());
  return w.isParallelTo(d) ? d : OdGeVector3d();
}

OdGeVector3d YlRcBarReference::getViewDir(const YlRcBarDefinition* spatial, const OdGeMatrix3d& matrix,
                                          int32_t segmentA, int32_t segmentB) const {
  OdGePoint3dArray a, b;
  if (!spatial || spatial->getSegPoints(segmentA, a) != 0 || spatial->getSegPoints(segmentB, b) != 0 ||
      a.size() < 2 || b.size() < 2)
    return OdGeVector3d();
  ScalePointsByUnits(a, true);
  ScalePointsByUnits(b, true);
  const OdGeVector3d da = matrix * a.last() - matrix * a.first();
  const OdGeVector3d db = matrix * b.last() - matrix * b.first();
  // The normal of the plane through both segments, returned when the view looks square onto that
  // plane. Parallel segments span no plane and give a zero vector here.
  const OdGeVector3d n = da.crossProduct(db);
  const OdGeVector3d w = spatialView(viewVectorStored, viewDirection());
  return w.isParallelTo(n) ? n : OdGeVector3d();
}

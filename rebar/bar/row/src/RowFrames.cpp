// Row frames: the matrix of each bar (O = P - s R(Q)), its variants, the points derived from the frames,
// the path's tangent and the moves of the insertion point and the path.
#include <algorithm>
#include <cmath>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"

namespace {

const double kPi = 3.14159265358979323846;

// Turns q out of the bar's own axes into those of the frame, with no translation: q = (2, 0, 1)
// gives 2x + z. Subtracting the result from a position therefore moves it along the turned bar,
// not along the world's axes.
OdGeVector3d along(const OdGeVector3d& q, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
  return x * q.x + y * q.y + z * q.z;
}

// The world's axes aligned with the frame's. Aligning multiplies the frame by the world's inverse, the
// identity, which keeps every finite entry but turns a negative zero positive: adding zero does the same
// without the inversion.
OdGeMatrix3d alignTo(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                     const OdGeVector3d& z) {
  // One infinite or undefined entry sends the whole frame through the real alignment. A matrix
  // product spreads such a value to other entries (zero times infinity is undefined), which adding
  // zero to each entry would not reproduce.
  const double parts[] = {origin.x, origin.y, origin.z, x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
  for (double v : parts)
    if (!std::isfinite(v))
      return OdGeMatrix3d::alignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, origin, x, y, z);
  OdGeMatrix3d frame;
  frame.setCoordSystem(origin, x, y, z);
  for (auto& row : frame.entry)
    for (double& v : row) v += 0.0;
  return frame;
}

// The box of the vertices' solved points, the middle vertex of each arc left out.
OdGeExtents3d solvedExtents(const YlRcBarVertexArray& vertices) {
  OdGeExtents3d e;
  const int n = vertices.length();
  for (int i = 0; i < n; ++i) {
    e.addPoint(vertices.getAt(i)->axisPoint);
    if (vertices.getAt(i)->arcStart && i + 1 < n) ++i;
  }
  return e;
}

OdGePoint3d middleOf(const OdGeExtents3d& e) { return e.minPoint() + (e.maxPoint() - e.minPoint()) / 2.0; }

}  // namespace

// False means that offset was left untouched: a negative index, no offset array, or an array
// shorter than the row. Callers must test the result before using the vector, which is otherwise
// in the same scaled units as the positions.
bool YlRcBarRowReference::barOffset(int32_t index, OdGeVector3d& offset) const {
  if (index < 0 || !offsetArray || static_cast<uint32_t>(index) >= offsetArray->size()) return false;
  offset = (*offsetArray)[static_cast<unsigned>(index)] * UnitScaleFactor(true);
  return true;
}

// Places one bar so that its centre, shifted by its offset, meets the position. With unturned
// axes, position (10, 0, 0) and centre (2, 0, 0) the origin is (8, 0, 0); an offset of (1, 0, 0)
// shortens q to (1, 0, 0) and the origin becomes (9, 0, 0). Kind 1 skips all of this: it keeps the
// reference axes and the bare position, and an offset has no effect.
void YlRcBarRowReference::frameAt(const OdGePoint3d& position, const OdGeVector3d& direction,
                                  const OdGePoint3d& centre, const OdGeVector3d* offset, bool scaleOrigin,
                                  OdGeMatrix3d& frame, OdGePoint3d* origin, OdGeVector3d* xOut, OdGeVector3d* yOut,
                                  OdGeVector3d* zOut, const OdGeVector3d* fanVector) const {
  OdGeVector3d x, y, z;
  referenceAxes(x, y, z);
  OdGePoint3d o = position;
  if (rowKind != 1) {
    double angle;
    // The fan vector counts for kind 3 alone; for other kinds it is ignored and the angle comes
    // from the position and direction. The angle is measured about rowAxis, so its sense follows
    // that axis, and a quarter turn is added.
    if (fanVector && rowKind == 3) angle = refDirection.angleTo(*fanVector, rowAxis) + kPi / 2.0;
    else angle = turnAngle(position, direction, true);
    turnAxes(x, y, z, angle);
    // Kind 3 does not subtract the centre, so its origin differs from the position by the offset
    // alone.
    OdGeVector3d q = rowKind == 3 ? OdGeVector3d() : centre.asVector();
    if (offset) q -= *offset;
    // With scaleOrigin the way back from the position grows with tempScale, as the bar does below.
    // At scale 2 and centre (2, 0, 0) the origin lies 4 before the position, and the scaled
    // centre, 4 from the origin, meets the position again.
    o = position - along(q, x, y, z) * (scaleOrigin ? tempScale : 1.0);
  }
  frame = alignTo(o, x, y, z);
  // Scaling about o leaves the origin where it is and stretches the axes inside the matrix. The
  // axes handed out through xOut, yOut and zOut stay unscaled, so they are not the columns of
  // frame when tempScale is not 1.
  if (tempScale != 1.0) frame = OdGeMatrix3d::scaling(tempScale, o) * frame;
  if (origin) *origin = o;
  if (xOut) *xOut = x;
  if (yOut) *yOut = y;
  if (zOut) *zOut = z;
}

Orva::ErrorStatus YlRcBarRowReference::getMatrix(const YlRcBarDefinition* definition, int32_t index,
                                                 OdGeMatrix3d& frame, OdGePoint3d* origin, OdGeVector3d* x,
                                                 OdGeVector3d* y, OdGeVector3d* z) const {
  const OdGePoint3d c = getCenterDefBar(definition);
  OdGePoint3d p;
  OdGeVector3d d;
  // A negative index stands for the row's first position. The index itself is not changed to 0, so
  // barOffset refuses it below and the frame is built without the first bar's offset; index 0 does
  // take it.
  if (index < 0) {
    OdGePoint3dArray points;
    OdGeVector3dArray directions;
    const Orva::ErrorStatus st = createInsArray(points, directions, true);
    if (st != 0) return st;
    if (points.isEmpty()) return 5;
    p = points[0];
    d = directions[0];
  } else {
    const Orva::ErrorStatus st = getInsAtIndex(index, p, d);
    if (st != 0) return st;
  }
  OdGeVector3d offset;
  const bool hasOffset = barOffset(index, offset);
  frameAt(p, d, c, hasOffset ? &offset : nullptr, true, frame, origin, x, y, z);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getMatrix(int32_t index, OdGeMatrix3d& frame, OdGePoint3d* origin,
                                                 OdGeVector3d* x, OdGeVector3d* y, OdGeVector3d* z) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  return getMatrix(def.object(), index, frame, origin, x, y, z);
}

// Both ends of the range count, and a negative first is raised to 0. The result holds one frame
// per index, so frames[i] belongs to bar max(first, 0) + i even when some bars fail; a last below
// the first gives an empty list and status 0.
Orva::ErrorStatus YlRcBarRowReference::getMatrices(const YlRcBarDefinition* definition, int32_t first,
                                                   int32_t last, OdArray<OdGeMatrix3d>& frames) const {
  frames.clear();
  if (poly.isNull()) return 5;
  const OdGePoint3d c = getCenterDefBar(definition);
  OdGeVector3d fixedDirection;
  // A non-negative angleInsert means one direction for the whole row, so it is found once here and
  // passed on for every distance; otherwise a null pointer goes to insAtDistances.
  const bool fixed = angleInsert >= 0.0;
  if (fixed) {
    const Orva::ErrorStatus ds = fixedStartDirection(fixedDirection);
    if (ds != 0) return ds;
  }
  // The spacings once, summed as the bars go; the path walked once for all of them.
  OdArray<double> spaces;
  spaceList(spaces);
  OdArray<double> distances;
  // Bar k lies at prvOds plus the k spaces before it: with prvOds 50 and spaces 200, 200, 150 the
  // bars are at 50, 250, 450 and 600.
  double s = prvOds;
  int32_t k = 0;
  for (int32_t index = std::max(first, 0); index <= last; ++index) {
    // k and s carry on from one index to the next, so each space is added once, including those
    // before the first wanted bar. An index past the end of the list adds nothing and repeats the
    // last distance.
    for (; k < index; ++k)
      if (k < static_cast<int32_t>(spaces.size())) s += spaces[static_cast<unsigned>(k)];
    distances.append(s);
  }
  OdArray<OdGePoint3d> points;
  OdArray<OdGeVector3d> directions;
  OdArray<Orva::ErrorStatus> statuses;
  insAtDistances(distances, fixed ? &fixedDirection : nullptr, points, directions, statuses);
  Orva::ErrorStatus status = 0;
  frames.reserve(distances.size());
  for (unsigned i = 0; i < distances.size(); ++i) {
    OdGeMatrix3d frame;
    if (statuses[i] == 0) {
      OdGeVector3d offset;
      // i counts from the start of the range, while offsets are stored by bar: with first = 3, i =
      // 0 must read the offset of bar 3.
      const bool hasOffset = barOffset(std::max(first, 0) + static_cast<int32_t>(i), offset);
      frameAt(points[i], directions[i], c, hasOffset ? &offset : nullptr, true, frame, nullptr, nullptr, nullptr,
              nullptr);
    } else if (status == 0) {
      // The first failure is the one reported; later bars are still worked out, and a failed one
      // keeps its place with a default matrix.
      status = statuses[i];
    }
    frames.append(frame);
  }
  return status;
}

// A distance along the path names no bar, so no offset is applied, even where a bar with an offset
// stands at that distance.
Orva::ErrorStatus YlRcBarRowReference::getMatrixAtDist(YlRcBarDefinition* definition, const double& distance,
                                                       OdGeMatrix3d& frame, OdGePoint3d* origin, OdGeVector3d* x,
                                                       OdGeVector3d* y, OdGeVector3d* z) {
  OdGePoint3d p;
  OdGeVector3d d;
  const Orva::ErrorStatus st = getInsAtDist(distance, p, d);
  if (st != 0) return st;
  frameAt(p, d, getCenterDefBar(definition), nullptr, true, frame, origin, x, y, z);
  return 0;
}

// The point need not be a bar's position. The direction is borrowed from the first bar, except for
// kind 3, where the vector from fanCenter to the point sets the turn. The way back to the origin
// is not multiplied by tempScale here.
Orva::ErrorStatus YlRcBarRowReference::getMatrixAtPnt(const OdGePoint3d& point, OdGeMatrix3d& frame,
                                                      OdGeVector3d* z) {
  OdGePoint3d c;
  Orva::ErrorStatus st = getCenterDefBar(c);
  if (st != 0) return st;
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  if ((st = createInsArray(points, directions, true)) != 0) return st;
  if (directions.isEmpty()) return 5;
  const OdGeVector3d fan = point - fanCenter;
  frameAt(point, directions[0], c, nullptr, false, frame, nullptr, nullptr, nullptr, z, &fan);
  return 0;
}

// One pure rotation per bar, in row order, with the origin at zero. Neither tempScale nor the bar
// offsets enter, so these matrices cannot stand in for those of getMatrix.
Orva::ErrorStatus YlRcBarRowReference::getDrawMatrices(OdArray<OdGeMatrix3d>& rotations) const {
  rotations.clear();
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  const Orva::ErrorStatus st = createInsArray(points, directions, false);
  if (st != 0) return st;
  OdGeVector3d x0, y0, z0;
  referenceAxes(x0, y0, z0);
  for (unsigned k = 0; k < points.size(); ++k) {
    OdGeVector3d x = x0, y = y0, z = z0;
    if (rowKind != 1) {
      const double angle = turnAngle(points[k], directions[k], true);
      turnAxes(x, y, z, angle);
    }
    rotations.append(alignTo(OdGePoint3d::kOrigin, x, y, z));
  }
  return 0;
}

// Kinds 1 and 3 have no centre to take off, as in frameAt, so their offset is zero. A definition
// that does not open gives zero too, and the caller cannot tell the two apart.
OdGeVector3d YlRcBarRowReference::getDrawOffset() const {
  if (rowKind == 1 || rowKind == 3) return OdGeVector3d();
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return OdGeVector3d();
  return getCenterDefBar(def.object()).asVector() * tempScale;
}

// The reference axes are written first and turned last, so every early return (negative index,
// kind 1, index past the row, positions not found) leaves the unturned reference axes as the
// answer.
void YlRcBarRowReference::getCoordSystem(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, int32_t index) const {
  referenceAxes(x, y, z);
  if (index < 0 || rowKind == 1) return;
  double angle = 0.0;
  if (rowKind == 3) {
    OdGePoint3dArray points;
    if (getInsPointArray(points, false) != 0 || static_cast<uint32_t>(index) >= points.size()) return;
    OdGeVector3d r = points[static_cast<unsigned>(index)] - fanCenter;
    // A bar standing on the fan's centre has no direction to normalise; its zero vector goes on as
    // it is.
    if (!r.isZeroLength()) r.normalize();
    angle = getAngle(refDirection, r.orthoProject(rowAxis), rowAxis, 0);
  } else {
    OdGeVector3dArray directions;
    if (getInsAngleArray(directions, false, false) != 0 || static_cast<uint32_t>(index) >= directions.size())
      return;
    angle = getAngle(refDirection, directions[static_cast<unsigned>(index)], rowAxis, 0);
  }
  turnAxes(x, y, z, angle);
}

void YlRcBarRowReference::setUcs(int32_t index) {
  OdGeMatrix3d frame;
  getMatrix(index, frame);
  ovedSetCurrentUCS(frame);
}

// ---- points derived from the frames

OdGePoint3d YlRcBarRowReference::getInsPoint(int32_t index) const {
  // -1 asks for the reference's own insertion point. Any other index gives the origin of a bar's
  // frame, which for a turned bar lies off the path by its centre and offset. The world origin is
  // returned on failure.
  if (index == -1) return YlRcBarReference::getInsPoint(index);
  OdGeMatrix3d frame;
  if (getMatrix(index, frame) != 0) return OdGePoint3d::kOrigin;
  return OdGePoint3d(OdGePoint3d::kOrigin).transformBy(frame);
}

Orva::ErrorStatus YlRcBarRowReference::getVectToCenter(OdGeVector3d& vector, int32_t index) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  vector = getCenterDefBar(def.object()).asVector();
  OdGeMatrix3d frame;
  // A vector takes the frame's turn and scale but not its translation. Without a frame it stays in
  // the definition's axes, and the result is still 0.
  if (getMatrix(def.object(), index, frame) == 0) vector.transformBy(frame);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getCenterPoint(const YlRcBarDefinition* definition, OdGePoint3d& centre,
                                                      int32_t index) const {
  // Keeps the definition open until the method returns, since definition points into it; a
  // narrower scope would leave that pointer dangling. A definition passed in by the caller is not
  // opened again.
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarDefinition>> own;
  if (!definition) {
    own.reset(new PvReoDbObjectPointer<YlRcBarDefinition>(barDefinitionId, OdDb::kForRead));
    if (own->openStatus() != eOk) return own->openStatus();
    definition = own->object();
  }
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus st = getBarVertices(definition, vertices, segments);
  if (st != 0) return st;
  // The vertices are scaled before the frame is applied. Scaling them afterwards would multiply
  // the bar's position in the drawing as well.
  ScaleBarVertices(vertices, true);
  OdGeMatrix3d frame;
  getMatrix(definition, index, frame);
  centre = middleOf(solvedExtents(vertices));
  centre.transformBy(frame);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getMidPoint(OdGePoint3d& middle, int32_t index) const {
  // -1 means the row as a whole, taken from its drawn extents; other indices measure a single bar
  // from its vertices.
  if (index == -1) {
    OdGeExtents3d e;
    getGeomExtents(e);
    middle = middleOf(e);
    return 0;
  }
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus st = getBarVertices(nullptr, vertices, segments);
  if (st != 0) return st;
  ScaleBarVertices(vertices, true);
  OdGeExtents3d box = solvedExtents(vertices);
  OdGeMatrix3d frame;
  getMatrix(index, frame);
  box.transformBy(frame);
  middle = middleOf(box);
  return 0;
}

// Appends one point per segment of each wanted bar and does not clear middles first. Index -1
// takes all bars.
Orva::ErrorStatus YlRcBarRowReference::getMidPoints(OdGePoint3dArray& middles, int32_t index) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  if (getBarVertices(def.object(), vertices, segments) != 0) return 5;
  ScaleBarVertices(vertices, true);
  // Taken from the vertices already scaled, so that q and the segment middles are in the same
  // units when they are combined below.
  const OdGePoint3d c = getCenterDefBar(vertices);
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  const Orva::ErrorStatus st = createInsArray(points, directions, false);
  if (st != 0) return st;
  OdGeVector3d x0, y0, z0;
  referenceAxes(x0, y0, z0);
  OdGeVector3d q = rowKind == 1 ? OdGeVector3d() : c.asVector();
  OdGeVector3d offset;
  if (index >= 0 && barOffset(index, offset)) q -= offset;
  for (unsigned i = 0; i < points.size(); ++i) {
    if (index != -1 && static_cast<int32_t>(i) != index) continue;
    OdGeVector3d x = x0, y = y0, z = z0;
    if (rowKind != 1) {
      const double angle = getAngle(refDirection, directions[i], rowAxis, 0);
      turnAxes(x, y, z, angle);
    }
    for (int j = 0; j + 1 < vertices.length(); ++j) {
      OdGePoint3d m;
      // An arc is three vertices: start, a point on the arc, end. The middle one serves as the
      // segment's point. With vertices 0 to 4 and an arc starting at 1, the points are the middle
      // of 0-1, vertex 2 and the middle of 3-4.
      if (vertices.getAt(j)->arcStart) {
        m = vertices.getAt(j + 1)->axisPoint;
        ++j;  // on from the arc's end vertex
      } else {
        m = vertices.getAt(j)->axisPoint + (vertices.getAt(j + 1)->axisPoint - vertices.getAt(j)->axisPoint) / 2.0;
      }
      // Position plus the turned m - q. For a straight bar from (0, 0, 0) to (4, 0, 0) with centre
      // (2, 0, 0) and no offset, m equals q and the middle falls on the position itself.
      middles.append(points[i] + along(m.asVector(), x, y, z) - along(q, x, y, z));
    }
  }
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getEndPoints(OdGePoint3dArray& points, bool flag, int32_t index) const {
  if (index < 0) return YlRcBarReference::getEndPoints(points, flag, -1);
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  OdGeMatrix3d frame;
  const Orva::ErrorStatus st = getMatrix(def.object(), index, frame);
  if (st != 0) return st;
  // The index of the bar in the row is not the index in the definition: the vertices are fetched
  // by the sub-definition that belongs to this bar, and a bar without one ends with 353.
  const int32_t sub = getIndexSubDef(index);
  if (sub < 0) return 353;
  if (!def.object()->getVertexArray(points, sub, flag)) return 353;
  ScalePointsByUnits(points, true);
  for (OdGePoint3d& p : points) p.transformBy(frame);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getEndPointsAtDist(const double& distance, OdGePoint3dArray& points,
                                                          bool solved) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return def.openStatus();
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  Orva::ErrorStatus st = getBarVertices(def.object(), vertices, segments);
  if (st != 0) return st;
  ScaleBarVertices(vertices, true);
  OdGeMatrix3d frame;
  if ((st = getMatrixAtDist(def.object(), distance, frame, nullptr, nullptr, nullptr, nullptr)) != 0) return st;
  // Status 0 does not promise points: a free-length definition adds none, though failures in the
  // vertices or the frame are still reported before this.
  if (def.object()->isFreeLengthItem()) return 0;
  for (int i = 0; i < vertices.length(); ++i) {
    const YlRcBarVertex* v = vertices.getAt(i);
    // solved picks the axis point of each vertex instead of its plain point. The arc's middle
    // vertex is skipped either way, so the list holds segment ends.
    points.append(OdGePoint3d(solved ? v->axisPoint : v->point).transformBy(frame));
    if (v->arcStart && i + 1 < vertices.length()) ++i;
  }
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getCenterCircPoly(OdGePoint3d& centre) {
  if (poly.isNull() || poly->numVerts() == 0) return 5;
  OdGePoint3d p0, m;
  poly->getPointAt(0, p0);
  // On a full circle the point half the length on lies opposite the start, so halfway between them
  // is the centre: start (10, 0) and opposite (-10, 0) give (0, 0). On another path the result is
  // merely the middle of that chord.
  const OdResult st = poly->getPointAtDist(computeLength() / 2.0, m);
  if (st != eOk) return st;
  centre = p0 + (m - p0) / 2.0;
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getTangVector(const OdGePoint3d& point, OdGeVector3d& tangent, double&) {
  if (poly.isNull()) return 149;
  // The point in the path's plane serves the segment test alone; the segment geometry below is
  // read in world coordinates and uses the point as given.
  const OdGePoint3d local = OdGePoint3d(point).transformBy(OdGeMatrix3d::worldToPlane(poly->normal()));
  const unsigned n = poly->numVerts();
  for (unsigned i = 0; i < n; ++i) {
    // The first matching segment decides, so at a vertex shared by two segments the tangent is
    // that of the lower index.
    if (!IsPointOnPolylineSegment(poly.get(), i, local, OdGeContext::gTol.equalPoint())) continue;
    switch (poly->segType(i)) {
      case OdDbPolyline::kLine: {
        OdGePoint3d a, b;
        poly->getPointAt(i, a);
        // The modulo closes the path: with 4 vertices, segment 3 runs back to vertex 0.
        poly->getPointAt((i + 1) % n, b);
        tangent = (b - a).normal();
        return 0;
      }
      case OdDbPolyline::kArc: {
        OdGeCircArc3d arc;
        poly->getArcSegAt(i, arc);
        const OdGePoint3d at = arc.closestPointTo(point);
        OdGeVector3dArray derivatives;
        arc.evalPoint(arc.paramOf(at), 1, derivatives);
        tangent = derivatives.isEmpty() ? OdGeVector3d() : derivatives[0];
        // Half a turn about the normal reverses a vector lying in the plane, so the tangent runs
        // against the arc's parameter, whereas on a line it runs from start to end.
        tangent.rotateBy(kPi, poly->normal());
        if (!tangent.isZeroLength()) tangent.normalize();
        return 0;
      }
      default:
        return 149;
    }
  }
  return 149;
}

// ---- moves

void YlRcBarRowReference::corrInsPoint() {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return;
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  if (createInsArray(points, directions, false) != 0 || points.isEmpty()) return;
  if (rowKind == 1) {
    setInsPoint(points[0]);
    return;
  }
  OdGeVector3d x, y, z;
  referenceAxes(x, y, z);
  const double angle = getAngle(refDirection, directions[0], rowAxis, 0);
  turnAxes(x, y, z, angle);
  // The same rule as for a bar's frame, applied to the first bar without offset or tempScale: the
  // insertion point goes back from the position by the turned centre.
  setInsPoint(points[0] - along(getCenterDefBar(def.object()).asVector(), x, y, z));
}

void YlRcBarRowReference::moveInsPoint(const OdGePoint3d& point) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return;
  // The centre as the reference part alone places it: its own matrix, not a bar of the row.
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const bool hasVertices = getBarVertices(def.object(), vertices, segments) == 0;
  if (hasVertices) ScaleBarVertices(vertices, true);
  // Called once on each side of setInsPoint, so the difference is what the reference's own
  // placement moved. Without vertices both calls return the origin and the path stays put.
  auto referenceCentre = [&]() {
    if (!hasVertices) return OdGePoint3d::kOrigin;
    OdGeMatrix3d placement;
    YlRcBarReference::getMatrix(def.object(), -1, placement);
    return middleOf(solvedExtents(vertices)).transformBy(placement);
  };
  const OdGePoint3d before = referenceCentre();
  setInsPoint(point);
  const OdGePoint3d after = referenceCentre();
  // The part of the move along the normal is dropped, so the path keeps its height: with the
  // normal along z, a move of (3, 4, 5) shifts it by (3, 4, 0).
  if (!before.isEqualTo(after)) movePoly((after - before).orthoProject(normal), false, false);
}

Orva::ErrorStatus YlRcBarRowReference::movePoly(const OdGeVector3d& move, bool notify, bool) {
  // A zero move succeeds before the path is looked at, so it returns 0 even for a row without a
  // path, where any other move returns 353.
  if (move.length() == 0.0) return 0;
  return transformPoly(OdGeMatrix3d::translation(move), notify);
}

Orva::ErrorStatus YlRcBarRowReference::transformPoly(const OdGeMatrix3d& matrix, bool notify) {
  if (poly.isNull()) return 353;
  const OdResult st = poly->transformBy(matrix);
  // The bar cuts of the row follow once the reference tells them of its change.
  (void)notify;
  return st;
}

Orva::ErrorStatus YlRcBarRowReference::stretchPnts(OdGePoint3dArray& points) const {
  // The flag is a member, raised just for the duration of this call. It must drop again before any
  // return, or later grip requests would still run as part of a stretch.
  stretchInProgress = true;
  const OdResult st = subGetGripPoints(points);
  stretchInProgress = false;
  if (points.isEmpty()) return 0;
  int unused = 0;
  const TZBarRow::TZTypeView view = getTypeView(unused);
  // The middle grip moves the row, which a stretch does with every point in its window; a circular row
  // shows no middle: its grips are its centre and its radius, both kept.
  if (st == eOk && view != TZBarRow::eViewFaceOn && rowKind != 2) points.removeLast();
  if (view == TZBarRow::eViewEdgeOn) {
    // The bar in the middle, rounded up: 5 bars give 3, 4 bars give 2. Its view grips go into the
    // same array, so this has to follow the removal of the last point above.
    const int32_t n = getNrBar(false);
    const int index = n == 2 ? 1 : static_cast<int>(std::ceil(n / 2.0));
    if (getRowType(TZBarRow::eRowDefinition) == TZBarRow::eRowDefCommon) getGripPointsView(points, index, false);
  }
  return st;
}

Orva::ErrorStatus YlRcBarRowReference::drawDeriv(bool flag) {
  // The directions are thrown away; what the caller gets is the status of working them out with
  // this flag.
  OdGeVector3dArray directions;
  return getInsAngleArray(directions, false, flag);
}

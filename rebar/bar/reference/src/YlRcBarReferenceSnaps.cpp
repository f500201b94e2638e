// Object snaps on the segment of a graphics marker and the sub-entity paths of the markers. Rings answer
// most snaps through a temporary circle of their grips.
#include <cmath>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "DbSubentId.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "PvReoDbObjectPointer.h"
#include "ReferenceShapes.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"

using namespace barref;

namespace {

// Opens the definition and tells whether it is a ring (springs are rings).
Orva::ErrorStatus isRing(OdDbObjectId id, bool& ring) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
  // On failure ring is left unset, so callers must check the status before they read it.
  if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
  ring = !YlRcBarDefinitionRing::cast(def.object()).isNull();
  return 0;
}

}  // namespace

namespace {

// The ring's circle as a temporary entity, asked for its own snaps in that mode.
Orva::ErrorStatus ringCircleSnaps(const YlRcBarReference& reference, const OdGeMatrix3d& matrix, OdDb::OsnapMode mode,
                                  OdGsMarker marker, const OdGePoint3d& pick, OdGePoint3dArray& snaps) {
  YlRcBarVertexArray grips;
  const Orva::ErrorStatus status = reference.getBarGripVerts(grips);
  if (status != 0) return status;
  if (grips.length() < 2) return 5;
  // The first two grips are the ends of a diameter: (0,0) and (10,0) give centre (5,0) and radius
  // 5. The radius is measured before the matrix is applied, so it relies on a matrix that does not
  // scale.
  const OdGePoint3d a = grips.getAt(0)->axisPoint, b = grips.getAt(1)->axisPoint;
  OdDbCirclePtr circle = CreateCircle(matrix * (a + (b - a) / 2.0), reference.normal, a.distanceTo(b) / 2.0);
  OdIntArray geomIds;
  // The circle is already placed in the drawing, hence the identity matrix; its geometry ids are
  // dropped.
  return static_cast<Orva::ErrorStatus>(
      circle->getOsnapPoints(mode, marker, pick, OdGePoint3d::kOrigin, OdGeMatrix3d::kIdentity, snaps, geomIds));
}

}  // namespace

// Resolves the marker to its segment's points and their matrix first, then lets the mode's member
// append to snaps. Finding nothing to snap to is generally not an error: those members return 0
// and leave snaps as it is.
OdResult YlRcBarReference::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                             const OdGePoint3d& last, const OdGeMatrix3d& viewXform,
                                             OdGePoint3dArray& snaps, OdIntArray&) const {
  if (marker < 0) return eInvalidInput;
  OdGeMatrix3d matrix;
  OdGePoint3dArray points;
  Orva::ErrorStatus status = getSegPoints(static_cast<int32_t>(marker), matrix, points);
  if (status != 0) return static_cast<OdResult>(status);
  switch (mode) {
    case OdDb::kOsModeEnd: status = osnapEnd(matrix, points, snaps); break;
    case OdDb::kOsModeMid: status = osnapMid(matrix, points, snaps); break;
    case OdDb::kOsModeCen: status = osnapCen(matrix, points, snaps); break;
    case OdDb::kOsModeQuad: status = osnapQuad(matrix, points, pick, last, viewXform, marker, snaps); break;
    case OdDb::kOsModePerp: status = osnapPerp(matrix, points, pick, last, viewXform, marker, snaps); break;
    case OdDb::kOsModeNear: status = osnapNear(matrix, points, pick, viewXform, marker, snaps); break;
    case OdDb::kOsModeIns: {
      PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
      if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
      // The marker counts the segments of every bar drawn; a definition without segments has no bar.
      const int32_t n = def.object()->getSegNr();
      if (n <= 0) return eInvalidInput;
      // Markers start at 1, so with 5 segments per bar markers 1 to 5 belong to bar 0 and 6 to 10
      // to bar 1. The floor on a double makes marker 0 give bar -1, where integer division would
      // give 0.
      const int32_t bar = static_cast<int32_t>(std::floor((static_cast<double>(marker) - 1.0) / n));
      OdGePoint3d centre;
      status = getCenterPoint(def.object(), centre, bar);
      if (status == 0) snaps.append(centre);
      break;
    }
    default: return eInvalidInput;
  }
  return static_cast<OdResult>(status);
}

// For a ring the ends are those of the whole bar, whichever segment the marker names; otherwise
// they are the first and last point of the segment, which also fits an arc given by three points.
Orva::ErrorStatus YlRcBarReference::osnapEnd(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                             OdGePoint3dArray& snaps) const {
  bool ring = false;
  Orva::ErrorStatus status = isRing(barDefinitionId, ring);
  if (status != 0) return status;
  if (ring) {
    YlRcBarVertexArray vertices;
    status = getBarVertices(nullptr, vertices, nullptr);
    if (status != 0) return status;
    // The vertices have to be scaled to drawing units before the matrix places them.
    ScaleBarVertices(vertices, true);
    snaps.append(matrix * vertices.getAt(0)->axisPoint);
    snaps.append(matrix * vertices.getAt(vertices.length() - 1)->axisPoint);
    return 0;
  }
  if (points.isEmpty()) return 0;
  snaps.append(matrix * points.first());
  snaps.append(matrix * points.last());
  return 0;
}

Orva::ErrorStatus YlRcBarReference::osnapMid(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                             OdGePoint3dArray& snaps) const {
  // Three points describe an arc, whose middle lies on the curve and not on the chord. Otherwise
  // the middle of the first two points is taken, and fewer than two give no snap.
  if (points.size() == 3) {
    snaps.append(matrix * ArcMiddle(points[0], points[1], points[2]));
  } else if (points.size() >= 2) {
    snaps.append(matrix * (points[0] + (points[1] - points[0]) / 2.0));
  }
  return 0;
}

Orva::ErrorStatus YlRcBarReference::osnapCen(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                             OdGePoint3dArray& snaps) const {
  bool ring = false;
  Orva::ErrorStatus status = isRing(barDefinitionId, ring);
  if (status != 0) return status;
  if (ring) {
    YlRcBarVertexArray grips;
    status = getBarGripVerts(grips);
    if (status != 0) return status;
    if (grips.length() < 2) return 5;
    const OdGePoint3d a = grips.getAt(0)->axisPoint, b = grips.getAt(1)->axisPoint;
    snaps.append(matrix * (a + (b - a) / 2.0));
    return 0;
  }
  // Three points in one line have no circle through them and so no centre; the cross product is
  // zero then. Straight segments have no centre snap either.
  if (points.size() == 3 && !(points[1] - points[0]).crossProduct(points[2] - points[0]).isZeroLength())
    snaps.append(matrix * OdGeCircArc3d(points[0], points[1], points[2]).center());
  return 0;
}

Orva::ErrorStatus YlRcBarReference::osnapQuad(const OdGeMatrix3d& matrix, const OdGePoint3dArray&,
                                              const OdGePoint3d& pick, const OdGePoint3d&, const OdGeMatrix3d&,
                                              OdGsMarker marker, OdGePoint3dArray& snaps) const {
  bool ring = false;
  const Orva::ErrorStatus status = isRing(barDefinitionId, ring);
  // For a bar that is not a ring the status is 0 here, so it returns success without a quadrant.
  if (status != 0 || !ring) return status;
  return ringCircleSnaps(*this, matrix, OdDb::kOsModeQuad, marker, pick, snaps);
}

Orva::ErrorStatus YlRcBarReference::osnapPerp(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                              const OdGePoint3d& pick, const OdGePoint3d& last, const OdGeMatrix3d&,
                                              OdGsMarker marker, OdGePoint3dArray& snaps) const {
  bool ring = false;
  const Orva::ErrorStatus status = isRing(barDefinitionId, ring);
  if (status != 0) return status;
  if (ring) {
    ringCircleSnaps(*this, matrix, OdDb::kOsModePerp, marker, pick, snaps);
    return 0;
  }
  // Only straight segments get a perpendicular foot; an arc of three points gives none.
  if (points.size() != 2) return 0;
  const OdGePoint3d a = matrix * points[0], b = matrix * points[1];
  // A segment this short has no dependable direction, and a last point lying on the segment's
  // start gives no snap.
  if (a.distanceTo(b) < 0.001 || a.distanceTo(last) < 0.001) return 0;
  // The foot is taken on the endless line, so it may lie beyond the segment: from (15,4) onto
  // (0,0)-(10,0) it is (15,0).
  snaps.append(OdGeLine3d(a, b).closestPointTo(last));
  return 0;
}

// For a straight segment the nearest point is sought as the user sees it, in the flattened view,
// and then carried back along the view direction onto the bar in space. Measuring in space instead
// would let the depth of the pick shift the result.
Orva::ErrorStatus YlRcBarReference::osnapNear(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                              const OdGePoint3d& pick, const OdGeMatrix3d& viewXform,
                                              OdGsMarker marker, OdGePoint3dArray& snaps) const {
  bool ring = false;
  const Orva::ErrorStatus status = isRing(barDefinitionId, ring);
  if (status != 0) return status;
  if (ring) return ringCircleSnaps(*this, matrix, OdDb::kOsModeNear, marker, pick, snaps);
  if (points.size() != 2) return 0;
  const OdGePoint3d a = matrix * points[0], b = matrix * points[1];
  auto flat = [&viewXform](const OdGePoint3d& p) {
    OdGePoint3d e = viewXform * p;
    e.z = 0.0;
    return e;
  };
  const OdGePoint3d fa = flat(a), fb = flat(b);
  // A bar seen end-on shrinks to one point, which is used directly because a segment of no length
  // has no direction. Otherwise the result stays within the ends: a pick at (12,3) on (0,0)-(10,0)
  // gives (10,0).
  OdGePoint3d nearest = fa.isEqualTo(fb) ? fa : OdGeLineSeg3d(fa, fb).closestPointTo(flat(pick));
  OdGeMatrix3d back = viewXform;
  back.invert();
  // Back in the drawing the point still has the depth of the flattened plane, so it generally lies
  // off the bar until the cut below.
  nearest.transformBy(back);
  const OdGeVector3d along = viewDirection();
  // Without a view direction or a segment length one of the two lines below would be undefined.
  if (along.isZeroLength() || a.isEqualTo(b)) return 0;
  OdGePoint3d cut;
  if (OdGeLine3d(nearest, along).intersectWith(OdGeLine3d(a, b), cut)) snaps.append(cut);
  return 0;
}

// ---- sub-entities: an edge or a face is the segment of its marker, a vertex path comes in pairs

OdResult YlRcBarReference::subGetSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker marker, const OdGePoint3d&,
                                                       const OdGeMatrix3d&, int& numPaths,
                                                       OdDbFullSubentPath*& paths, int, OdDbObjectId*) const {
  // Cleared first, so that the early returns hand back an empty result and not the caller's old
  // values.
  numPaths = 0;
  paths = nullptr;
  if (marker == -1) return eInvalidInput;
  switch (type) {
    case OdDb::kFaceSubentType:
    case OdDb::kEdgeSubentType:
      // Negative markers other than -1 are accepted but yield no paths.
      if (marker < 0) return eOk;
      // Allocated with new[] and handed over through paths, so the caller has to release it with
      // delete[].
      paths = new OdDbFullSubentPath[1];
      paths[0] = OdDbFullSubentPath(objectId(), type, marker);
      numPaths = 1;
      return eOk;
    case OdDb::kVertexSubentType:
      if (marker < 0) return eOk;
      paths = new OdDbFullSubentPath[2];
      paths[0] = OdDbFullSubentPath(objectId(), type, marker);
      // A segment has two ends, so marker 3 yields the vertices 3 and 4.
      paths[1] = OdDbFullSubentPath(objectId(), type, marker + 1);
      numPaths = 2;
      return eOk;
    default: return eWrongSubentityType;
  }
}

OdResult YlRcBarReference::subGetGsMarkersAtSubentPath(const OdDbFullSubentPath& path,
                                                       OdArray<OdGsMarker>& markers) const {
  const OdDbSubentId& id = path.subentId();
  switch (id.type()) {
    case OdDb::kEdgeSubentType: markers.append(id.index() + 1); return eOk;
    // Vertex 0 has no marker of its own number, as segments count from 1, so vertices 0 and 1 both
    // give marker 1, while vertex 4 gives 4.
    case OdDb::kVertexSubentType: markers.append(id.index() == 0 ? 1 : id.index()); return eOk;
    default: return eWrongSubentityType;
  }
}

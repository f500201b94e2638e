// Intersections the kit does not answer: both entities become host curves and the host intersects them.
#pragma once

#include "OvGe.h"
#include "YlShShapeApi.h"

class OdDbPolyline;

// A new host curve following the entity (bounded, or unbounded with extend), owned by the caller;
// null for kinds that have no curve form.
PVREOFORMWORK_API OvGeCurve3d* curveFromEntity(const OdDbEntity* entity, bool extend, OdGsMarker marker);
// The first entity's own intersection; only when that answers 3 the curves are intersected. The tolerance
// is taken over and deleted.
PVREOFORMWORK_API OdResult intersectWithCurveFallback(OdDb::Intersect intType, const OdDbEntity* first,
                                                      const OdDbEntity* other, OdGePoint3dArray& points, OvGeTol* tol,
                                                      OdGsMarker firstMarker, OdGsMarker otherMarker);
// The polyline as a kit composite curve of segments and arcs, owned by the caller; null below 2 vertices.
PVREOFORMWORK_API OdGeCompositeCurve3d* compositeCurveFromPolyline(const OdDbPolyline* polyline);

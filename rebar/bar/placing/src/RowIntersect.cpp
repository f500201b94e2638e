/*
 * Finds where a line entity meets a polyline and appends the points to the caller's array. The
 * polyline's members are converted to the host geometry library and tried against the line one
 * after another. The result is 0 when points were added and 5 when there was no meeting or a step
 * failed.
 */
#include <memory>

#include "BarGeometry.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "FieldGeometry.h"
#include "OdError.h"
#include "OvGe.h"
#include "RowLaying.h"

int IntersectPolylineWithLineEntity(const OdDbPolyline* polyline, const OdDbLine* line, int, const OdGePlane*,
                                    OdGePoint3dArray& points) {
  if (!polyline || !line) return 5;
  std::unique_ptr<OdGeCompositeCurve3d> path(PolylineToCompositeCurve(polyline));
  if (!path) return 5;
  // The kit's curves carried into the host's library, whose intersection takes line and arc alike.
  std::unique_ptr<OvGeCompositeCurve3d> hostPath;
  try {
    OdArray<const OdGeCurve3d*> members;
    path->getCurveList(members);
    OdArray<OdGeCurve3d*> converted;
    for (const OdGeCurve3d* member : members) {
      OvGeEntity3d* host = AsOvGe::entity3d(member);
      if (!host) {
        // The members converted so far are not yet part of a composite curve, so they are deleted
        // here.
        for (OdGeCurve3d* done : converted) delete done;
        return 5;
      }
      converted.append(static_cast<OdGeCurve3d*>(host));
    }
    hostPath.reset(new OvGeCompositeCurve3d(OdGeCompositeCurve3d(converted)));
  } catch (const OdError&) {
    return 5;
  }
  std::unique_ptr<OdGeLineSeg3d> segment(CreateLineSegFromLine(line));
  std::unique_ptr<OvGeEntity3d> hostLine(AsOvGe::entity3d(segment.get()));
  if (!hostLine) return 5;
  OdArray<const OdGeCurve3d*> pieces;
  hostPath->getCurveList(pieces);
  for (const OdGeCurve3d* piece : pieces) {
    OvGePoint3dArray found;
    if (!OvGeCurves::intersectWith(*piece, static_cast<const OvGeCurve3d&>(*hostLine), found) || found.isEmpty())
      continue;
    for (const OdGePoint3d& point : found) points.append(AsOdGe::point3d(OvGePoint3d(point)));
    // The first piece met ends the search: a line crossing the second and fourth pieces yields
    // only the points on the second.
    return 0;
  }
  return 5;
}

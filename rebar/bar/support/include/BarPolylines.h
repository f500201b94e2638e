// Paths, contours and previews of the bar commands as lightweight and 3D polylines: built from point and
// bulge lists, copied, moved, reversed, measured, offset and split. Every new polyline is outside any
// drawing and belongs to the caller. Results are kit result codes: 0, 5 degenerate input, 9 no copy made,
// 353 an expected curve is missing.
#pragma once

#include "Db3dPolyline.h"
#include "DbPolyline.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

// ---- construction, copy and offset
// A polyline through the world points in the plane of the normal (elevation of the first point); a
// point equal to the one before it is dropped with its bulge. 5 for no points.
PVREOBAR_API int MakePolylineFromPoints(const OdGePoint3dArray& points, const OdGeDoubleArray* bulges,
                                        const OdGeVector3d& normal, OdDbPolylinePtr& polyline);
// An exact copy, made by a filer round trip.
PVREOBAR_API int CopyPolyline(const OdDbPolyline* source, OdDbPolylinePtr& copy);
// A copy moved by (to - from), its length when asked; 0 without output for no source, 9 when no copy.
PVREOBAR_API int CopyPolylineMoved(const OdDbPolyline* source, const OdGePoint3d& from, const OdGePoint3d& to,
                                   OdDbPolylinePtr& copy, double* length);
// The same path run backwards, built in the plane of the normal (a closed polyline loses its closing segment).
PVREOBAR_API int ReversePolylineWithNormal(OdDbPolylinePtr& polyline, const OdGeVector3d& normal);
// The first offset curve at the distance that is a polyline (with the source's vertex count when
// sameCount is 1): 0, the kit's error, 353 for no curve, 5 for none accepted.
PVREOBAR_API int MakeShiftedPolyline(const OdDbPolyline* source, double distance, OdDbPolylinePtr& shifted,
                                     int sameCount);
// Gives the distance the sign that puts the offset of the first segment through the target.
PVREOBAR_API int OffsetSegmentThroughPoint(const OdDbPolyline* source, const OdGePoint3d& base,
                                           const OdGePoint3d& target, double& distance, int sameCount);
// Moves the offset's ends onto the normals of the source at its ends (a closed offset is opened first).
PVREOBAR_API int ExtendOffsetEndsToNormals(const OdDbPolyline* source, OdDbPolyline* offset);
// The offset of the source through the target point (the part of the target off the source's plane
// lifts it); a target within 0.01 of the base gives an opened copy.
PVREOBAR_API int OffsetPolylineThroughPoint(const OdDbPolyline* source, const OdGePoint3d& base,
                                            const OdGePoint3d& target, OdDbPolylinePtr& offset, double* length,
                                            int sameCount);

// ---- measures
PVREOBAR_API void PolylineLength(const OdDbPolyline* polyline, double& length);
// A line segment's length, an arc's radius times its angle; 0 for other segments.
PVREOBAR_API double PolylineSegmentLength(const OdDbPolyline* polyline, unsigned int segment);
PVREOBAR_API void Polyline3dLength(const OdDb3dPolyline* polyline, double& length);
// Appends the vertex positions (the first again for a closed polyline); false for no polyline.
PVREOBAR_API bool Get3dPolylinePoints(const OdDb3dPolyline* polyline, OdGePoint3dArray& points);

// ---- 3D polylines and entities
PVREOBAR_API int CopyMoved3dPolyline(const OdDb3dPolyline* polyline, const OdGePoint3d& from, const OdGePoint3d& to,
                                     OdDbEntityPtr& copy);
PVREOBAR_API int Project3dPolylineToPlane(const OdDb3dPolyline* polyline, const OdGePlane& plane,
                                          OdDbEntityPtr& projected);
PVREOBAR_API int MoveEntity(OdDbEntity* entity, const OdGePoint3d& from, const OdGePoint3d& to);

// ---- splitting
// Cuts the polyline at a point of it: an arc holding the point becomes two arcs of its circle. A part
// that gets no point is not made; reverseBefore makes the part before run from the point back to the
// start. 5 when the point is the end of an open polyline or lies on no segment of a closed one.
PVREOBAR_API int SplitPolylineAtPoint(const OdGePoint3d& point, const OdDbPolyline* polyline, OdDbPolylinePtr& before,
                                      OdDbPolylinePtr& after, const OdGeVector3d& normal, bool reverseBefore);
// Replaces the polyline by its part before (or after) the point; 353 (unchanged) when that part is
// missing or of zero length.
PVREOBAR_API int TrimPolylineAtPoint(const OdGePoint3d& point, OdDbPolylinePtr& polyline, bool keepBefore);
// Splits by the kit and keeps the piece holding keepPoint (the first, else the last; none: null); the
// input is erased. 5 when the point is not on the polyline or the kit cannot split there.
PVREOBAR_API int Split3dPolylineAtPoint(const OdGePoint3d& point, const OdGePoint3d& keepPoint,
                                        OdDb3dPolylinePtr& polyline);
// The vertices before and after the point as two simple 3D polylines (a part of fewer than two points
// is not made). Always 0.
PVREOBAR_API int Split3dPolylineVertices(const OdGePoint3d& point, const OdDb3dPolyline* polyline,
                                         OdDbEntityPtr& before, OdDbEntityPtr& after, bool reverseBefore);

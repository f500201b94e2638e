// Measures the row, field and insertion commands take before they make or change a row: the path's
// direction at a point, whether its start direction falls in an angle range, the spacings of points
// along a curve, the minimum cover of a bar and a rounding up that ignores tiny excesses.
#pragma once

#include "DbCurve.h"
#include "DbPolyline.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

// The path's tangent at its point nearest to point (tangent starts as X when it is zero); value is not
// used. 0 or the curve query's status.
PVREOBAR_API int GetRowInsertDirection(OdDbPolylinePtr path, const OdGePoint3d& point, double* value,
                                       OdGeVector3d& tangent);
// Clears inRange when the path's start direction, as an angle in the plane of the normal, lies in
// (fromAngle, toAngle]; it never sets it.
PVREOBAR_API int GetRowAngleOnPlane(OdDbPolylinePtr path, const OdGeVector3d& normal, double fromAngle,
                                    double toAngle, bool& inRange);
// Appends the spacings of the points along the curve to distances, total running on from its value:
// the first is the first point's distance from total, then one spacing per point. With allowReverse,
// a second point before the first reverses the points and starts this call's spacings again (the
// earlier entries stay), once per call.
PVREOBAR_API int GetDistancesAlongCurve(OdDbCurvePtr curve, OdGePoint3dArray& points, OdGeDoubleArray& distances,
                                        double& total, bool allowReverse);
// The design standard's minimum cover for the diameter (none when it is not above 0), in drawing units.
PVREOBAR_API double MinimumCoverForDiameter(const double* diameter);
// ceil, except that an excess below 1e-10 over a whole number is ignored.
PVREOBAR_API double CeilTolerant(const double* value);

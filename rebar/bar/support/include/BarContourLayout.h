// Straight parallel bars laid over a plane area bounded by contours (closed lightweight polylines and
// circles; an inner contour makes a hole): rows across the area by one of four distributions, each bar
// ending at the contours less a cover.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

// How rows share a width: the first distance from the edge to the first bar, the second between the
// first two and the last two bars, the number of gaps between the first and the last bar, and the
// spacing of all other neighbours.
struct RowDistribution {
  double firstDistance;
  double secondDistance;
  double intervalCount;
  double spacing;
};
static_assert(sizeof(RowDistribution) == 32, "four doubles");

// Results of LayBarsInContours.
constexpr int kLayoutDone = 0;
constexpr int kLayoutContoursMeet = -1;
constexpr int kLayoutNoContour = -2;
constexpr int kLayoutRefused = -3;  // a spacing not above 0, or fewer than two bars asked for in mode 3

// Modes: 0 fit the spacing, 1 centre the rows, 2 share the rest between the end gaps, 3 a given count;
// other modes give all zeros, and so does a distribution that cannot be made (no gap, no spacing).
PVREOBAR_API RowDistribution DistributeRows(double width, double edgeDistance, double spacing, double count, int mode);

// Lays the bars (angle: their direction in the XY plane of the current UCS). The contours are opened
// for write and moved into their common plane; on return they are turned back. barEnds receives two
// points a bar in world coordinates; edgeDistance, spacing, secondDistance and barCount receive the
// distribution used. With drawPreview 1 each bar is appended as a wide polyline on the layer.
PVREOBAR_API int LayBarsInContours(double& edgeDistance, double cover, double& spacing, double& barCount, double angle,
                                   int mode, const OdDbObjectIdArray& contours, OdGePoint3dArray& barEnds,
                                   double& secondDistance, double& totalLength, OdDbObjectIdArray& previewIds,
                                   const OdDbObjectId& layerId, double previewWidth, int drawPreview);

// 1 when the point lies inside the polyline (rays of twice the reach, counted crossings), else 0.
PVREOBAR_API int IsPointInsidePolyline(double reach, const OdGePoint3d& point, const OdDbObjectId& contour);
// The number of points where the first pair of contours that meet meets; 0 when none meet.
PVREOBAR_API int ContoursIntersect(const OdDbObjectIdArray& contours);
// The smallest and largest x and y of the contours' geometric extents, z of the first contour that has
// extents; false (points untouched) when none has.
PVREOBAR_API bool GetContoursExtents(const OdDbObjectIdArray& contours, OdGePoint3d& minimum, OdGePoint3d& maximum);

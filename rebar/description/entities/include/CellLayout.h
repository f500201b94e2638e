// Cell-layout services: bubble cells around a closed boundary polyline, rows of cells below a path, and
// leaders from anchors to free cell positions that do not cross. Results are host error statuses
// (0 success, 4 not applicable, 5 invalid input).
#pragma once

#include "DbObjectId.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3dArray.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

class OdDbPolyline;
class OdGeLine3d;
class OdGeLineSeg3d;

// ---- cells around a boundary

// The crossing angles of the first and the last crossing of the row handled last; -10 until a row was
// handled after loading.
PVREODESCRIPTION_API extern double firstCrossingAngle;
PVREODESCRIPTION_API extern double lastCrossingAngle;

// Appends the point unless an equal one (default tolerance) is there already.
PVREODESCRIPTION_API void appendUnique(OdGePoint2dArray& points, const OdGePoint2d& point);
PVREODESCRIPTION_API void appendUnique(OdGePoint3dArray& points, const OdGePoint3d& point);
// 2 for a lightweight polyline or a heavy 2D polyline that converts to one, 0 for any other entity, -1
// on failure.
PVREODESCRIPTION_API int boundaryKind(const OdDbObjectId& id);
// Turns the entity about the world Z axis through the origin: 1, or -1 on failure.
PVREODESCRIPTION_API int rotateBoundary(const OdDbObjectId& id, double angle);
// The vertices of a lightweight polyline with the extreme points of its arcs (empty when it cannot be
// opened as one).
PVREODESCRIPTION_API OdGePoint3dArray boundaryPoints(const OdDbObjectId& id);
// Turns the boundary by -angle and gives its extents there (z = 0): 1, or -1. A boundary without points
// is turned back before -1 is given.
PVREODESCRIPTION_API int boundaryExtents(const OdDbObjectId& id, OdGePoint3d extents[2], double angle);
// 1 inside, 0 outside, onBoundary on the boundary, -1 on failure or when no ray decides below 6.3 rad.
PVREODESCRIPTION_API int pointInBoundary(const OdGePoint3d& point, const OdDbObjectId& id, int onBoundary);
// -1 when the cell with the four corners reaches into the boundary, else 0.
PVREODESCRIPTION_API int cellHitsBoundary(const OdDbObjectId& id, const OdGePoint3d corners[4]);
// Appends the centre of the cell at corner p (vertical sense v, side s): 0, or -1 when the cell was
// tested against the boundary (row given) and rejected.
PVREODESCRIPTION_API int placeCell(const OdGePoint3d& p, double w, double h, int v, int s, const OdDbObjectId& id,
                                   OdGePoint3dArray* row, OdGePoint2dArray& centres);
// Orders the crossings of a row by increasing x.
PVREODESCRIPTION_API void sortRowCrossings(OdGePoint3dArray& crossings);
// One mark per crossing plus one: -1 first, 1 last, between them 0 inside, 1 outside, -1 outside after
// an outside gap or for coinciding crossings.
PVREODESCRIPTION_API OdIntArray classifyRowGaps(const OdGePoint3dArray& crossings, const OdDbObjectId& id);
// The direction of the boundary at a point on it, 0 .. pi.
PVREODESCRIPTION_API double boundaryDirectionAt(const OdGePoint3d& point, const OdDbObjectId& id);
PVREODESCRIPTION_API void placeRowCells(const OdGePoint3dArray& crossings, const OdIntArray& marks, double w, double h,
                                        const OdDbObjectId& id, int rowIndex, OdGePoint3dArray& row,
                                        OdIntArray& sideMarks, const OdGePoint3d extents[2],
                                        OdGePoint2dArray& centres);
// A closed rectangle of colour 3 about the centre in model space, turned by angle.
PVREODESCRIPTION_API void drawCellFrame(const OdGePoint2d& centre, double w, double h, double angle);
// Cell centres around the outside of the boundary, rows along the direction of angle; fills up to
// `wanted` cells when fewer were found. Cells are drawn when draw is 1. 0, or 5.
PVREODESCRIPTION_API int layoutCellsAroundBoundary(const OdDbObjectId& id, double w, double h, double angle,
                                                   int wanted, OdGePoint2dArray& centres, int draw);

// ---- leaders from anchors to positions

PVREODESCRIPTION_API int uncrossLeaders(int count, const OdGePoint2dArray& anchors, OdGePoint2dArray& positions);
PVREODESCRIPTION_API void collectAdjacentCells(int seed, const OdGePoint2d& seedPosition, double a, double b,
                                               const OdGePoint2dArray& positions, double angle,
                                               OdIntArray& clustered, OdIntArray& members);
PVREODESCRIPTION_API int bestClusterPosition(const OdIntArray& members, const OdGePoint2dArray& positions,
                                             const OdGePoint2dArray& anchors);
PVREODESCRIPTION_API void collectEqualPositions(const OdGePoint2dArray& positions, OdIntArray& indices, int& scan,
                                                int& count);
PVREODESCRIPTION_API void bestFreePosition(const OdIntArray& group, int count, const OdGePoint2dArray& freePositions,
                                           const OdGePoint2dArray& anchors, double currentLength,
                                           OdGePoint2d& chosen);
PVREODESCRIPTION_API void makeCellRectangle(const OdGePoint2d& position, double angle, double a, double b,
                                            OdDbPolyline* rectangle);
PVREODESCRIPTION_API int leadersCrossRectangle(const OdDbPolyline* rectangle, const OdIntArray& group, int count,
                                               const OdGePoint2dArray& positions, const OdGePoint2dArray& anchors);
// Gives every anchor one of the positions (position i to anchor i on return, the surplus dropped) so that
// the leaders do not cross; with grouping, neighbours of equal key share a position. Always 0.
PVREODESCRIPTION_API int assignLeaders(OdGePoint2dArray& positions, OdIntArray& keys, OdGePoint2dArray& anchors,
                                       double angle, double a, double b, int grouping, int debug);

// ---- rows below a path

// The straight segments between consecutive points (owned by the caller).
PVREODESCRIPTION_API OdArray<OdGeLineSeg3d*> pathSegments(const OdGePoint3dArray& path);
PVREODESCRIPTION_API void rowSpanOnSegments(const OdArray<OdGeLineSeg3d*>& segments, const OdGeLine3d& line,
                                            OdGePoint3dArray& span);
// Three rows of cell points below the path turned by -angle (the path stays turned); 0, or 5 when the
// path is not higher than one row or a size is not a finite positive number.
PVREODESCRIPTION_API int layoutCellRowsBelowPath(double angle, double b, double c, OdGePoint3dArray& path,
                                                 OdGePoint3dArray& result, bool draw);

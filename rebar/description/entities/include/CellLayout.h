// Cell-layout services: bubble cells around a closed boundary polyline, rows of cells below a path, and
// leaders from anchors to free cell positions that do not cross. Results are host error statuses
// (0 success, 4 not applicable, 5 invalid input).
#pragma once

#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3dArray.h"
#include "SmartPtr.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"
#include "YlShBarDescription.h"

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

// ---- cells and their arrangement



// One description waiting to be placed, with the point it describes (its anchor).
class PVREODESCRIPTION_API CellItem {
public:
  CellItem() = default;
  CellItem(const CellItem&) = delete;
  CellItem& operator=(const CellItem&) = delete;
  virtual ~CellItem();
  virtual int isMulti() const = 0;
  // The anchor; 0, or 4 when there is none.
  virtual int getPoint(OdGePoint3d& point) const = 0;

  // Item number plus the direction key of the first described bar; 4 without description.
  int getKey(int& key) const;
  int getSuppressFlag(bool& flag) const;
  int centerOnPoint(const OdGePoint3d& point);
  int setInsertPoint(const OdGePoint3d& point);
  // Erases the description when it is in a drawing already; the cell lets go of it either way.
  void releaseDescription();
  YlShBarDescription* description() const;

protected:
  OdSmartPtr<YlShBarDescription> m_description;  // the cell's until the description is in a drawing
  OdGePoint3d m_insertPoint;
};

// A cell without description: the object and the point it is given.
class PVREODESCRIPTION_API CellItemSingle : public CellItem {
public:
  CellItemSingle(const OdDbObjectId& objectId, int barNumber, const OdGePoint3d& point);
  ~CellItemSingle() override;
  int isMulti() const override { return 0; }
  int getPoint(OdGePoint3d& point) const override;
  OdDbObjectId objectId() const { return m_objectId; }

private:
  OdDbObjectId m_objectId;
  OdGePoint3d m_point;
};

// A cell of one description of several bars of one object; its anchor is the centroid of their points.
class PVREODESCRIPTION_API CellItemMulti : public CellItem {
public:
  CellItemMulti(const OdGePoint3dArray& points, const OdArray<OdInt32>& barNumbers, const OdDbObjectId& objectId,
                bool suppress, bool second, const char16_t* innerMask, const char16_t* outerMask);
  ~CellItemMulti() override;
  int isMulti() const override { return 1; }
  int getPoint(OdGePoint3d& point) const override;

private:
  OdDbObjectId m_objectId;
  OdGePoint3dArray m_points;
};

// 0 for a bar in the drawing plane, 10000000 for one along Z, 100000000 for an oblique one; the open
// status of the object, or 5 when a row cut has no placement for the bar.
PVREODESCRIPTION_API int barDirectionKey(const OdDbObjectId& id, int barIndex, int& key);

// Brings the assignment back into the cells' order: position i belongs to cell i. False when an anchor
// of the cells is missing from the assigned ones.
PVREODESCRIPTION_API bool restoreCellOrder(const OdIntArray& keys, const OdGePoint2dArray& anchors,
                                           const OdIntArray& assignedKeys, const OdGePoint2dArray& assignedAnchors,
                                           const OdGePoint2dArray& assignedPositions, OdIntArray& outKeys,
                                           OdGePoint2dArray& outAnchors, OdGePoint2dArray& outPositions);

// Cells given free positions with leaders that do not cross; cells on one position become one description.
class PVREODESCRIPTION_API CellLayout {
public:
  CellLayout() = default;
  CellLayout(const CellLayout&) = delete;
  CellLayout& operator=(const CellLayout&) = delete;
  ~CellLayout();

  // The layout takes the cell.
  void appendCell(CellItem* cell);
  int cellCount() const { return static_cast<int>(m_cells.size()); }
  CellItem* cellAt(int index) const;
  void setAngle(double angle) { m_angle = angle; }
  double angle() const { return m_angle; }

  void setPositions(const OdGePoint2dArray& positions) { m_positions = positions; }
  void getPositions(OdGePoint2dArray& positions) const { positions = m_positions; }
  // The first four are handed to every description.
  void setLayers(const OdDbObjectId& own, const OdDbObjectId& refLines, const OdDbObjectId& innerText,
                 const OdDbObjectId& outerText, const OdDbObjectId& unused);

  int computeKeys(OdIntArray& keys) const;
  int getAnchors(OdGePoint2dArray& anchors) const;
  void largestExtents(double& first, double& second) const;
  int largestExtents(double& first, double& second, int& count) const;
  int centerCellOn(int index, const OdGePoint2d& point);
  int setCellInsertPoint(int index, const OdGePoint2d& point);
  // 1 when the description fits the box without flipping, else 0; 4 for a bad index or no description.
  int fitCellInBox(int index, const OdGePoint3d& corner, double width, double height, bool rightAligned);
  void joinCells(int surviving, int joined);
  // 4 with nothing changed when there are fewer free positions than cells.
  int arrange();
  // Arranges the cells and adds their descriptions to model space, with bar schemes when asked.
  void arrangeAndPost(const OdGePoint2dArray& positions, bool addSchemes, const void* schemeParams);
  void clear();

private:
  std::vector<CellItem*> m_cells;
  OdGePoint2dArray m_positions;
  OdDbObjectId m_layers[4];
  double m_angle = 0.0;
};

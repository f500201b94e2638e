/*
 * Works out bar vertices, segment choices and spacing checks for the row commands. The bar's shape
 * comes from its definition and is scaled, then placed by the row's matrix; the segment functions
 * reduce such points to one value per segment, so their lists are read by segment index. Functions
 * returning int give 0 to go on and pass on the status of an object that does not open. The
 * spacing check also remembers the user's answers in the laying record it is given.
 */
#include <cmath>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "BarUnits.h"
#include "CallFunctions.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"

namespace {

constexpr int kRefusedBelow = 367;
constexpr int kRefusedAbove = 368;
constexpr int kNo = 7;

// The vector tolerance of a row's segment tests: its bar diameter, or 1e-10 without a definition.
OdGeTol rowTolerance(const YlRcBarRowReference* row) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(row->getBarDefinitionId(), OdDb::kForRead, true);
  const double t = definition.openStatus() == 0 ? definition.object()->getBarDiameter() : 1e-10;
  return OdGeTol(t, t);
}

// Segments past the end of the arc list count as straight, so a short or empty list is never read
// out of range.
bool isStraight(const OdArray<int32_t>& arcs, unsigned int segment) {
  return arcs.isEmpty() || segment >= arcs.size() || arcs[segment] == 0;
}

}  // namespace

// Appends to vertices without clearing it, so the caller passes an empty list to get this bar
// alone. The definition is opened before row is tested: with both bad, the definition's status is
// returned.
int TZBarRowInsert::getRowBarVertices(const YlRcBarRowReference* row, OdDbObjectId definition,
                                      OdGePoint3dArray& vertices, int32_t barIndexArg, bool keepArcMiddles) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead, true);
  if (def.openStatus() != 0) return def.openStatus();
  if (!row) return eNullObjectPointer;
  OdGeMatrix3d matrix;
  row->getMatrix(def.object(), barIndexArg, matrix);
  YlRcBarVertexArray shape;
  def.object()->getVertices(shape, nullptr, nullptr, nullptr, nullptr, nullptr);
  ScaleBarVertices(shape, true);
  for (int i = 0; i < shape.length(); ++i) {
    const YlRcBarVertex* vertex = shape.getAt(i);
    vertices.append(matrix * vertex->point);
    // With arcStart at index 1 of five vertices, the loop appends 0, 1, 3 and 4.
    if (vertex->arcStart && !keepArcMiddles) ++i;  // the arc's middle point
  }
  return 0;
}

int TZBarRowInsert::getRowBarVerticesById(OdDbObjectId row, OdDbObjectId definition, OdGePoint3dArray& vertices,
                                          int32_t barIndexArg, bool keepArcMiddles) {
  PvReoDbObjectPointer<YlRcBarRowReference> open(row, OdDb::kForRead, true);
  if (open.openStatus() != 0) return open.openStatus();
  return getRowBarVertices(open.object(), definition, vertices, barIndexArg, keepArcMiddles);
}

// Gives each segment an entry in both lists, so the indices stay in step: -1 and the origin for an
// unflagged one, otherwise 0 or 1 and the nearer end projected onto the plane. A start 3 away and
// an end 5 away give 0; equal distances give 1. On failure both lists are empty.
int TZBarRowInsert::nearerSegmentEnds(const YlRcBarRowReference* row, OdDbObjectId definition,
                                      const OdGePoint3d& point, const OdGeVector3d& normal,
                                      const OdArray<int32_t>& segmentFlags, OdArray<int32_t>& endCodes,
                                      OdGePoint3dArray& endPoints) {
  endCodes.clear();
  endPoints.clear();
  OdGePoint3dArray vertices;
  const int st = getRowBarVertices(row, definition, vertices, 0, true);
  if (st != 0) return st;
  const OdGePlane plane(point, normal);
  for (unsigned int i = 0; i + 1 < vertices.size(); ++i) {
    if (i >= segmentFlags.size() || segmentFlags[i] == 0) {
      endCodes.append(-1);
      endPoints.append(OdGePoint3d::kOrigin);
      continue;
    }
    const OdGePoint3d start = vertices[i].orthoProject(plane), end = vertices[i + 1].orthoProject(plane);
    if (end.distanceTo(point) > start.distanceTo(point)) {
      endCodes.append(0);
      endPoints.append(start);
    } else {
      endCodes.append(1);
      endPoints.append(end);
    }
  }
  return 0;
}

// If the row does not open, segmentFlags keeps its old contents; it is cleared only once the row
// has been read.
void TZBarRowInsert::markPerpendicularSegments(OdDbObjectId row, const OdGeVector3d& direction,
                                               OdArray<int32_t>& segmentFlags) {
  PvReoDbObjectPointer<YlRcBarRowReference> open(row, OdDb::kForRead, true);
  if (open.openStatus() != 0) {
    DebugTrace(u"-> Failed: the row does not open");
    return;
  }
  OdGePoint3dArray ends, middles;
  OdArray<int32_t> arcs;
  open.object()->getEndPoints(ends, true, -1);
  open.object()->getMidPoints(middles, -1);
  open.object()->getArcArray(arcs);
  const OdGeTol tol = rowTolerance(open.object());
  segmentFlags.clear();
  for (unsigned int i = 0; i + 1 < ends.size(); ++i) {
    if (!isStraight(arcs, i)) {
      segmentFlags.append(0);
      continue;
    }
    const OdGeVector3d along = (ends[i + 1] - ends[i]).normal();
    // A bar with just two end points is flagged whatever its direction, as its one segment is the
    // only choice; the arc test above still comes first.
    segmentFlags.append(ends.size() == 2 || along.isPerpendicularTo(direction, tol) ? 1 : 0);
  }
}

// Only the value 1 counts as chosen. An empty list or a count of 0 gives true.
bool TZBarRowInsert::noSegmentChosen(const OdArray<int32_t>& segmentFlags, int32_t count) {
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(segmentFlags.size()); ++i)
    if (segmentFlags[i] == 1) return false;
  return true;
}

int CopyPolylineById(OdDbObjectId id, OdDbPolylinePtr& polyline) {
  PvReoDbObjectPointer<OdDbPolyline> open(id, OdDb::kForWrite, true);
  if (open.openStatus() != 0) return open.openStatus();
  return CopyPolyline(open.object(), polyline);
}

// The diameter stays converted while this object lives; the destructor writes the saved value
// back, over any change made meanwhile.
StoredDiameter::StoredDiameter(CKladeniData& r) : record(r), shown(r.diameter) {
  UnitsAndInputs units;
  units.bindSizeFunctions();
  units.rozmerProUlozeni(nullptr, &record.diameter);
}

StoredDiameter::~StoredDiameter() { record.diameter = shown; }

// Returns 0 to go on, also for a zero spacing, which is not checked. Bits 1 and 2 of
// spacingConfirmed record an accepted warning, so the same record does not ask twice.
int TZBarRowInsert::confirmBarSpacing(double spacing, CKladeniData& laying, uint8_t skewed) {
  if (spacing == 0.0) return 0;
  if (laying.flags == 3 && skewed) {
    double relative = 0.0;
    // The check needs the distance square to the bars: a spacing of 0.2 at a relative angle of 30
    // degrees is checked as 0.1.
    spacing *= std::fabs(std::sin(SetRelativeAngle(&relative, laying.baseAngle, laying.getAbsoluteAngle())));
  }
  // The record keeps the diameter in stored units; the check takes drawing units.
  double diameter = laying.diameter;
  UnitsAndInputs units;
  units.bindSizeFunctions();
  units.rozmerProNacteni(&diameter, nullptr, -1, 0);
  const int check = CheckBarSpacing(spacing, diameter);
  if (check == 1 && !(laying.spacingConfirmed & 1)) {
    if (CallMsgBoxById(5174, 36) == kNo) return kRefusedBelow;
    laying.spacingConfirmed += 1;
  } else if (check == 2 && !(laying.spacingConfirmed & 2)) {
    if (CallMsgBoxById(5175, 36) == kNo) return kRefusedAbove;
    laying.spacingConfirmed += 2;
  }
  return 0;
}

// One row from a list of placed bars of one mark: the row copies the first bar, its path runs through
// the bars' positions, its spacings are the distances between them; the single bars go.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "BarRowMeasures.h"
#include "BarSortItem.h"
#include "CallFunctions.h"
#include "CKladeniData.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "Ge/GePlane.h"
#include "Ge/GeLineSeg3d.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarEdit.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "sds.h"

namespace {

constexpr double kPointTolerance = 1e-5;
constexpr double kPi = 3.14159265358979323846;

int compareCoordinate(double a, double b) {
  if (IsNearlyEqual(a, b, kPointTolerance)) return 0;
  return a < b ? -1 : 1;
}

// The lock of a layer given back on every way out.
class LayerUnlock {
public:
  LayerUnlock(OdDbDatabase* db, OdDbObjectId layer) : m_db(db), m_layer(layer) {
    if (m_db) CallCheckLockLayer(m_db, m_layer, 1, m_wasLocked);
  }
  ~LayerUnlock() {
    if (m_db) CallCheckLockLayer(m_db, m_layer, 0, m_wasLocked);
  }
  LayerUnlock(const LayerUnlock&) = delete;
  LayerUnlock& operator=(const LayerUnlock&) = delete;

private:
  OdDbDatabase* m_db;
  OdDbObjectId m_layer;
  int32_t m_wasLocked = 0;
};

}  // namespace

int compareRowPoints(const OdGePoint3d& first, const OdGePoint3d& second) {
  if (const int x = compareCoordinate(first.x, second.x)) return x;
  if (const int y = compareCoordinate(first.y, second.y)) return y;
  return compareCoordinate(first.z, second.z);
}

void TZBarEdit::sortBarsAlongFirstBar(OdGePoint3dArray& points, OdDbObjectIdArray& ids, bool dropCollinear,
                                      double tolerance) {
  if (points.isEmpty()) return;
  OdGeMatrix3d frame;
  bool framed = false;
  std::vector<BarSortItem*> items;
  for (unsigned int i = 0; i < ids.size() && i < points.size(); ++i) {
    PvReoDbObjectPointer<YlRcBarReference> bar(ids[i], OdDb::kForRead, true);
    if (bar.openStatus() != eOk) continue;
    if (!framed) {
      OdGeVector3d x, y, z;
      bar.object()->getCoordSystem(x, y, z, -1);
      frame.setToAlignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                               OdGeVector3d::kZAxis, OdGePoint3d::kOrigin, z, x, y);
      framed = true;
    }
    items.push_back(new BarSortItem(OdGePoint3d(points[i]).transformBy(frame), static_cast<int32_t>(i)));
  }
  std::stable_sort(items.begin(), items.end(), [](const BarSortItem* a, const BarSortItem* b) {
    return compareRowPoints(a->point, b->point) < 0;
  });
  const double tol = tolerance * units.getUnitFactor();
  OdGePoint3dArray sortedPoints;
  OdDbObjectIdArray sortedIds;
  for (BarSortItem* item : items) {
    const OdGePoint3d point = points[item->index];
    if (dropCollinear && sortedPoints.size() >= 2) {
      const OdGeLineSeg3d last(sortedPoints[sortedPoints.size() - 2], sortedPoints[sortedPoints.size() - 1]);
      if (last.isOn(point, OdGeTol(tol))) sortedPoints.removeLast();
    }
    sortedPoints.append(point);
    sortedIds.append(ids[item->index]);
    delete item;
  }
  points = sortedPoints;
  ids = sortedIds;
}

bool TZBarEdit::createRowFromBars(const OdDbObjectIdArray& barIds, OdGePoint3dArray& points, OdDbObjectId& rowId,
                                  double diameter, bool keepOrder, int32_t, OdDbObjectId, bool openErased,
                                  const OdArray<OdGePoint3dArray>* endPoints) {
  if (barIds.isEmpty() || points.size() < 2) return false;
  auto firstBar = std::make_unique<PvReoDbObjectPointer<YlRcBarReference>>(barIds[0], OdDb::kForRead, openErased);
  PvReoDbObjectPointer<YlRcBarReference>& first = *firstBar;
  if (first.openStatus() != eOk) return false;
  const OdDbObjectId definitionId = first.object()->getBarDefinitionId();
  if (std::fabs(diameter) < 1e-6) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() == eOk) diameter = definition.object()->getBarDiameter();
  }
  LayerUnlock unlock(oddbHostAppServices()->workingDatabase(), first.object()->layerId());
  if (!keepOrder) {
    std::sort(points.begin(), points.end(),
              [](const OdGePoint3d& a, const OdGePoint3d& b) { return compareRowPoints(a, b) < 0; });
    // A bar a little off the line (within the pick's tolerance across it) can sort to an end by X or Y
    // alone; the row's ends would then cut off the bars beyond it, which are erased all the same. So
    // the points are put in their order along the line the sort gave.
    const OdGeVector3d along = points[points.size() - 1] - points[0];
    if (!arcBars && !along.isZeroLength()) {
      const OdGePoint3d origin = points[0];
      std::stable_sort(points.begin(), points.end(), [&](const OdGePoint3d& a, const OdGePoint3d& b) {
        return (a - origin).dotProduct(along) < (b - origin).dotProduct(along);
      });
    }
  }

  // The row's normal and direction.
  OdGeVector3d normal = barYAxis;
  OdGeVector3d direction;
  if (arcBars) CurrentUcsNormal(direction);
  else direction = points[points.size() - 1] - points[0];
  if (!barZAxis.isParallelTo(direction)) normal = barZAxis.crossProduct(direction);
  if (normal.length() == 0.0) return false;
  OdGePoint3dArray path;
  path.append(points[0]);
  path.append(points[points.size() - 1]);

  // The laying: along the line, bars at an angle to it.
  OdSmartPtr<YlRcBarRowReference> row;
  {
    CKladeniData laying;
    laying.length = points[0].distanceTo(points[points.size() - 1]);
    laying.flags = 3;
    const OdGeVector3d barDirection = first.object()->getDirectionTo(normal, -1);
    const OdGeVector3d reference = arcBars ? points[1] - points[0] : points[points.size() - 1] - points[0];
    laying.angle = reference.angleTo(barDirection, normal);
    row.attach(new YlRcBarRowReference(*first.object(), laying, 0, OdDbSoftPointerId(), arcBars ? 1 : 0));
  }

  if (arcBars && points.size() == barIds.size()) {
    OdDbObjectIdArray idCopy = barIds;
    OdGePoint3dArray pointCopy = points;
    if (endPoints) {
      pointCopy.clear();
      for (const OdGePoint3dArray& ends : *endPoints) pointCopy.append(ends.isEmpty() ? OdGePoint3d() : ends[0]);
      points = pointCopy;
    }
    sortBarsAlongFirstBar(points, idCopy, false, 0.0001);
    idCopy = barIds;
    sortBarsAlongFirstBar(pointCopy, idCopy, true, 0.0001);
    path = pointCopy;
    OdGeVector3d planeNormal;
    // A zero normal is no plane either (the path polyline could not take it).
    if (!PlaneFromPointsOrView(OdGePoint3d::kOrigin, OdGePoint3d::kOrigin + normal, path, arcBars, planeNormal,
                               diameter * units.getUnitFactor() * 0.5) ||
        planeNormal.isZeroLength()) {
      CallMsgBoxById(5562, 48);
      return false;
    }
    normal = planeNormal;
  }

  OdDbPolylinePtr pathLine;
  if (MakePolylineFromPoints(path, nullptr, normal, pathLine) != 0 || pathLine.isNull()) return false;

  // The bars' direction, turned to the side the plane's reference axis sets.
  OdGeVector3d barDirection = barZAxis;
  const double onPlane = barDirection.angleOnPlane(OdGePlane(OdGePoint3d::kOrigin, normal));
  const double tolerance = 10000 * kPointTolerance;
  if (std::fabs(onPlane - kPi / 2) < tolerance || (onPlane >= kPi / 2 && onPlane < 3 * kPi / 2))
    barDirection = -barDirection;
  row->createPoly(pathLine, &barDirection, &normal);

  // The spacings between the bars along the path.
  OdGeDoubleArray distances;
  double total = 0.0;
  OdGePoint3dArray along = points;
  if (GetDistancesAlongCurve(OdDbCurvePtr(pathLine.get()), along, distances, total, false) != 0 ||
      distances.isEmpty())
    return false;
  for (unsigned int i = 1; i < distances.size(); ++i) row->appendDist(1.0, distances[i]);
  row->setLength(0.0, 0.0);

  if (first.object()->appendBarReference(row.get(), rowId) != 0 || rowId.isNull()) return false;
  row.release();
  firstBar.reset();
  // The cut's close has told the definition of the row: a yard counts it there, once.
  EraseObjects(barIds, true);
  return true;
}

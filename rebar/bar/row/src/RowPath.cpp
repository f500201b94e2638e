// Row path: building, extending, reversing, trimming and offsetting the path polyline the row owns, the
// vertices of one bar, the plane of the path, the vertex polyline and the free bars.
#include <memory>

#include "ArcGeometry.h"
#include "BarPolylines.h"
#include "Ge/GeLine3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"

void YlRcBarRowReference::readPath(OdGePoint3dArray& points, OdGeDoubleArray& bulges) const {
  if (poly.isNull()) return;
  const unsigned nv = poly->numVerts();
  if (nv == 0) return;
  const unsigned n = poly->isClosed() ? nv + 1 : nv;
  for (unsigned i = 0; i < n; ++i) {
    OdGePoint3d p;
    poly->getPointAt(i % nv, p);
    points.append(p);
    bulges.append(poly->getBulgeAt(i % nv));
  }
}

Orva::ErrorStatus YlRcBarRowReference::createPoly(const OdArray<OdGePoint3d>& points, const OdArray<double>& bulges,
                                                  const OdGeVector3d& referenceDirection, const OdGeVector3d& axis) {
  poly.release();
  OdDbPolylinePtr path = OdDbPolyline::createObject();
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(axis);
  double elevation = 0.0;
  for (unsigned i = 0; i < points.size(); ++i) {
    const OdGePoint3d local = OdGePoint3d(points[i]).transformBy(toPlane);
    if (i == 0) elevation = local.z;
    path->addVertexAt(i, OdGePoint2d(local.x, local.y), i < bulges.size() ? bulges[i] : 0.0, -1.0, -1.0, 0);
  }
  path->setVisibility(OdDb::kInvisible);
  if (!layerId().isNull()) path->setLayer(layerId(), true);
  if (!linetypeId().isNull()) path->setLinetype(linetypeId(), true);
  path->setNormal(axis);
  path->setElevation(elevation);
  poly = path;
  rowAxis = axis;
  refDirection = referenceDirection;
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::createPoly(OdSmartPtr<OdDbPolyline> source, OdGeVector3d* referenceDirection,
                                                  OdGeVector3d* axis) {
  if (source.isNull()) return 20;
  PointList points;
  BulgeList bulges;
  GetPolylineVertices(source.get(), points, bulges);
  return createPoly(points, bulges, referenceDirection ? *referenceDirection : refDirection,
                    axis ? *axis : rowAxis);
}

Orva::ErrorStatus YlRcBarRowReference::shapeAtEnd(const OdArray<OdGePoint3d>& points, bool keepCurrent) {
  assertWriteEnabled();
  if (poly.isNull()) return 20;
  // A shape of fewer than two points has no first segment to continue with.
  if (points.size() < 2) return 5;
  OdGePoint3dArray current;
  OdGeDoubleArray bulges;
  readPath(current, bulges);
  if (current.isEmpty()) return 5;
  const OdGePoint3d last = current.last();
  OdGeVector3d t;
  if (!last.isEqualTo(points[0])) t = points[0] - last;
  OdGePlane plane;
  const Orva::ErrorStatus st = getPlanePoly(plane);
  if (st != 0) return st;
  const OdGeVector3d newDirection = points[1] - points[0];
  if (current.size() == 2 && !newDirection.isZeroLength() &&
      !plane.isParallelTo(OdGeLine3d(points[1], points[0]))) {
    const OdGeVector3d segment = current[1] - current[0];
    if (!segment.isParallelTo(newDirection)) {
      const OdGeVector3d cross = segment.crossProduct(newDirection);
      if (!cross.isZeroLength()) rowAxis = cross.normal();
    }
  }
  OdGePoint3dArray list;
  OdGeDoubleArray listBulges;
  if (keepCurrent) {
    for (unsigned i = 0; i + 1 < current.size(); ++i) {
      list.append(current[i]);
      listBulges.append(bulges[i]);
    }
  }
  for (const OdGePoint3d& p : points) {
    list.append(p - t);
    listBulges.append(0.0);
  }
  return createPoly(list, listBulges, refDirection, rowAxis);
}

Orva::ErrorStatus YlRcBarRowReference::createPoly(const OdArray<OdGePoint3d>& points) {
  return shapeAtEnd(points, false);
}

Orva::ErrorStatus YlRcBarRowReference::appendPoly(const OdArray<OdGePoint3d>& points) {
  return shapeAtEnd(points, true);
}

Orva::ErrorStatus YlRcBarRowReference::appendPoly(OdSmartPtr<OdDbPolyline> other) {
  if (other.isNull()) return 20;
  OdGePoint3dArray current;
  OdGeDoubleArray bulges;
  readPath(current, bulges);
  if (!current.isEmpty()) {
    current.removeLast();
    bulges.removeLast();
  }
  const unsigned nv = other->numVerts();
  const unsigned n = other->isClosed() && nv > 0 ? nv + 1 : nv;
  for (unsigned i = 0; i < n; ++i) {
    OdGePoint3d p;
    other->getPointAt(i % nv, p);
    current.append(p);
    bulges.append(other->getBulgeAt(i % nv));
  }
  return createPoly(current, bulges, refDirection, rowAxis);
}

Orva::ErrorStatus YlRcBarRowReference::createPolyFromDef(OdSmartPtr<OdDbPolyline>& copy) {
  if (poly.isNull()) return 20;
  CopyPolyline(poly.get(), copy);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::reversePoly() {
  if (poly.isNull()) return 20;
  OdGePoint3dArray points;
  OdGeDoubleArray bulges;
  readPath(points, bulges);
  std::reverse(points.begin(), points.end());
  std::reverse(bulges.begin(), bulges.end());
  if (!bulges.isEmpty()) bulges.removeFirst();
  bulges.append(0.0);
  for (double& b : bulges) b = -b;
  return createPoly(points, bulges, refDirection, rowAxis);
}

Orva::ErrorStatus YlRcBarRowReference::cutAtLastPoint() {
  assertWriteEnabled();
  if (posOds == 0.0) return 0;
  if (poly.isNull() || poly->numVerts() < 2) return 5;
  OdGePoint3d p;
  const OdResult st = poly->getPointAtDist(length - posOds, p);
  if (st != eOk) return st;
  const int trimmed = TrimPolylineAtPoint(p, poly, true);
  if (trimmed != 0) return trimmed;
  posOds = 0.0;
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::cutAtFirstPoint() {
  reverseBarRow();
  const Orva::ErrorStatus st = cutAtLastPoint();
  reverseBarRow();
  return st;
}

Orva::ErrorStatus YlRcBarRowReference::offsetPoly(const OdGeVector3d& move, bool flag1, bool flag2) {
  assertWriteEnabled();
  if (move.length() == 0.0) return 0;
  if (poly.isNull()) return 20;
  if (poly->numVerts() == 2) return movePoly(move, flag1, flag2);
  OdGePoint3d p;
  poly->getPointAt(0, p);
  OdGePlane plane;
  Orva::ErrorStatus st = getPlanePoly(plane);
  if (st != 0) return st;
  const OdGePoint3d q = p + move;
  const OdGePoint3d qp = plane.closestPointTo(q);
  const OdGeVector3d outOfPlane = q - qp;
  OdDbPolylinePtr offsetPath;
  if ((st = OffsetPolylineThroughPoint(poly.get(), p, qp, offsetPath, nullptr, 0)) != 0) return st;
  if ((st = projectDist(offsetPath, move - outOfPlane)) != 0) return st;
  if ((st = createPoly(offsetPath, nullptr, nullptr)) != 0) return st;
  return movePoly(outOfPlane, flag1, flag2);
}

void YlRcBarRowReference::modifyPoly(const OdGeVector3d& v) {
  if (poly.isNull() || poly->numVerts() == 0) return;
  OdGePoint3d first;
  poly->getPointAt(0, first);
  const OdGePoint3d t = (first + v).transformBy(OdGeMatrix3d::worldToPlane(rowAxis));
  poly->setPointAt(poly->numVerts() - 1, OdGePoint2d(t.x, t.y));
}

Orva::ErrorStatus YlRcBarRowReference::createPolyFromTo(OdSmartPtr<OdDbPolyline>& source, double distance) {
  if (source.isNull()) return 20;
  OdGePoint3d p;
  const OdResult st = source->getPointAtDist(distance, p);
  if (st != eOk) return st;
  OdDbPolylinePtr before, after;
  const int split = SplitPolylineAtPoint(p, source.get(), before, after, source->normal(), false);
  if (split != 0) return split;
  if (!before.isNull()) poly = OdDbPolyline::cast(before->clone().get());
  if (!after.isNull()) source = OdDbPolyline::cast(after->clone().get());
  return 0;
}

// ---- queries

Orva::ErrorStatus YlRcBarRowReference::getVertices(int bar, OdArray<OdGePoint3d>& points,
                                                   YlRcBarDefinition* definition) const {
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarDefinition>> own;
  if (!definition) {
    own.reset(new PvReoDbObjectPointer<YlRcBarDefinition>(barDefinitionId, OdDb::kForRead));
    if (own->openStatus() != eOk) return own->openStatus();
    definition = own->object();
  }
  return GetRowBarVertices(bar, points, indDefArray, definition);
}

Orva::ErrorStatus YlRcBarRowReference::getPlanePoly(OdGePlane& plane) {
  if (poly.isNull()) return 20;
  OdDb::Planarity planarity = OdDb::kNonPlanar;
  const OdResult st = poly->getPlane(plane, planarity);
  if (st != eOk) return st;
  return planarity == OdDb::kPlanar ? 0 : 7;
}

Orva::ErrorStatus YlRcBarRowReference::makeVertexPoly(const OdGePlane& plane, int vertex, const OdGeVector3d& normal,
                                                      OdSmartPtr<OdDbPolyline>& polyline) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead, true);
  if (def.openStatus() != eOk) return def.openStatus();
  OdGePoint3dArray points;
  const int32_t bars = getNrBar(false);
  for (int32_t i = 0; i < bars; ++i) {
    OdGePoint3dArray shape;
    const int32_t sub = i < static_cast<int32_t>(indDefArray.size()) ? indDefArray[static_cast<unsigned>(i)] : -1;
    def.object()->getVertexArray(shape, sub, true);
    if (vertex < 0 || vertex >= static_cast<int>(shape.size())) continue;
    OdGeMatrix3d frame;
    getMatrix(def.object(), i, frame);
    points.append(plane.closestPointTo(OdGePoint3d(shape[static_cast<unsigned>(vertex)]).transformBy(frame)));
  }
  return MakePolylineFromPoints(points, nullptr, normal, polyline);
}

// ---- free bars

void YlRcBarRowReference::makeFreeBar(const OdArray<void*>& boundaries, const OdArray<int>& sides,
                                      OdArray<OdDbObjectId>* barIds, int first, int extra, bool) {
  assertWriteEnabled();
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  if (createInsArray(points, directions, false) != 0) return;
  const int32_t end = static_cast<int32_t>(points.size()) + extra;
  while (static_cast<int32_t>(indDefArray.size()) < end) indDefArray.append(-1);
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForWrite);
  if (def.openStatus() != eOk) return;
  const bool newItems = getVarRefVersion() != 0;
  for (int32_t i = first < 0 ? 0 : first; i < end; ++i) {
    OdGeMatrix3d matrix;
    bool fromBar = false;
    if (barIds && i < static_cast<int32_t>(barIds->size())) {
      PvReoDbObjectPointer<YlRcBarReference> bar((*barIds)[static_cast<unsigned>(i)], OdDb::kForRead, true);
      if (bar.openStatus() == eOk) fromBar = bar.object()->getMatrix(0, matrix) == 0;
    }
    if (!fromBar) getMatrix(def.object(), i, matrix);
    int32_t sub = indDefArray[static_cast<unsigned>(i)];
    if (newItems) def.object()->makeSubItemNew(boundaries, sides, matrix, sub, nullptr);
    else def.object()->makeSubItem(boundaries, sides, matrix, sub, nullptr);
    indDefArray[static_cast<unsigned>(i)] = sub;
  }
}

void YlRcBarRowReference::makeFreeArcBar(const OdArray<void*>& boundaries, const OdArray<int>& sides,
                                         OdArray<OdDbObjectId>* barIds) {
  assertWriteEnabled();
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  if (createInsArray(points, directions, false) != 0) return;
  const int32_t bars = static_cast<int32_t>(points.size());
  while (static_cast<int32_t>(indDefArray.size()) < bars) indDefArray.append(-1);
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForWrite);
  if (def.openStatus() != eOk) return;
  OdGeVector3d startTangent;
  OdGeMatrix3d start;
  if (getMatrix(def.object(), -1, start) == 0) {
    def.object()->getTangentAt(startTangent, -1);
    startTangent.transformBy(start);
  }
  OdGeVector3d tangent;
  for (int32_t i = 0; i < bars; ++i) {
    OdGeMatrix3d extra;
    if (barIds) {
      if (i < static_cast<int32_t>(barIds->size())) {
        PvReoDbObjectPointer<YlRcBarReference> bar((*barIds)[static_cast<unsigned>(i)], OdDb::kForRead, true);
        if (bar.openStatus() == eOk) {
          const OdDbObjectId barDef = bar.object()->getBarDefinitionId();
          // The row's own definition is open for write already: it is asked directly.
          std::unique_ptr<PvReoDbObjectPointer<YlRcBarDefinition>> other;
          const YlRcBarDefinition* definition = def.object();
          if (barDef != barDefinitionId) {
            other.reset(new PvReoDbObjectPointer<YlRcBarDefinition>(barDef, OdDb::kForRead));
            definition = other->openStatus() == eOk ? other->object() : nullptr;
          }
          OdGeMatrix3d placement;
          if (definition && bar.object()->getMatrix(definition, -1, placement) == 0) {
            definition->getTangentAt(tangent, -1);
            tangent.transformBy(placement);
          }
        }
      }
      const double angle = startTangent.angleTo(tangent, normal);
      extra = OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);
    }
    OdGeMatrix3d matrix;
    getMatrix(def.object(), i, matrix);
    int32_t sub = indDefArray[static_cast<unsigned>(i)];
    def.object()->makeSubItem(boundaries, sides, matrix, sub, barIds ? &extra : nullptr);
    indDefArray[static_cast<unsigned>(i)] = sub;
  }
}

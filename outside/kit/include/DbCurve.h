// OdDbCurve: the base of the entities that are curves, with the curve protocol the system relies on.
//
// Parameters follow each entity's own rule (stated in its header); distances are arc lengths from the
// start parameter. Queries answer eOk or a result: eInvalidInput for a parameter, distance or point
// that is not on the curve, eNotApplicable for what the kind cannot do (an unbounded curve has no
// length), eDegenerateGeometry for degenerate definitions. No query answers NaN.
//
// The defaults work through getOdGeCurve: a kind that gives a geometry curve with its own
// parametrisation needs to implement little else.
#pragma once

#include "DbEntity.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GeTol.h"

class OdGeCurve3d;
class OdGePlane;
class OdDbSpline;

class ORVA_KIT_API OdDbCurve : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbCurve);

protected:
  OdDbCurve();

public:
  ~OdDbCurve() override;

  virtual bool isClosed() const;
  virtual bool isPeriodic() const;
  virtual bool isPlanar() const;
  OdResult subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;

  virtual OdResult getStartParam(double& startParam) const;
  virtual OdResult getEndParam(double& endParam) const;
  virtual OdResult getStartPoint(OdGePoint3d& startPoint) const;
  virtual OdResult getEndPoint(OdGePoint3d& endPoint) const;
  virtual OdResult getPointAtParam(double param, OdGePoint3d& pointOnCurve) const;
  virtual OdResult getParamAtPoint(const OdGePoint3d& pointOnCurve, double& param) const;
  virtual OdResult getDistAtParam(double param, double& dist) const;
  virtual OdResult getParamAtDist(double dist, double& param) const;
  virtual OdResult getDistAtPoint(const OdGePoint3d& pointOnCurve, double& dist) const;
  virtual OdResult getPointAtDist(double dist, OdGePoint3d& pointOnCurve) const;
  virtual OdResult getFirstDeriv(double param, OdGeVector3d& firstDeriv) const;
  virtual OdResult getFirstDeriv(const OdGePoint3d& pointOnCurve, OdGeVector3d& firstDeriv) const;
  virtual OdResult getSecondDeriv(double param, OdGeVector3d& secondDeriv) const;
  virtual OdResult getSecondDeriv(const OdGePoint3d& pointOnCurve, OdGeVector3d& secondDeriv) const;
  // The nearest point of the curve; with extend, of the curve extended (lines unbounded, arcs full).
  virtual OdResult getClosestPointTo(const OdGePoint3d& givenPoint, OdGePoint3d& pointOnCurve,
                                     bool extend = false) const;
  // The same seen along direction: the curve and the point are projected onto the plane normal to it.
  virtual OdResult getClosestPointTo(const OdGePoint3d& givenPoint, const OdGeVector3d& direction,
                                     OdGePoint3d& pointOnCurve, bool extend = false) const;
  // The area enclosed by the curve joined to its start (0 for straight kinds).
  virtual OdResult getArea(double& area) const;

  // Pieces between the given parameters (sorted, duplicates and the ends dropped), new entities of a
  // suitable kind with this entity's properties, not in a database. A closed curve split at k inner
  // parameters gives k pieces, the last running through the start.
  virtual OdResult getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curveSegments) const;
  virtual OdResult getSplitCurves(const OdGePoint3dArray& points, OdRxObjectPtrArray& curveSegments) const;
  // Curves at offsetDist: positive to the right of the direction of travel seen from the normal's tip
  // (outwards for counter-clockwise arcs and circles), negative to the left.
  virtual OdResult getOffsetCurves(double offsetDist, OdRxObjectPtrArray& offsetCurves) const;
  virtual OdResult getOffsetCurvesGivenPlaneNormal(const OdGeVector3d& normal, double offsetDist,
                                                   OdRxObjectPtrArray& offsetCurves) const;
  // The curve projected onto the plane along the direction, as a new entity; eInvalidInput for a
  // direction that is zero or runs in the plane, eNotApplicable for a kind that cannot be projected.
  virtual OdResult getProjectedCurve(const OdGePlane& plane, const OdGeVector3d& direction,
                                     OdSmartPtr<OdDbCurve>& projected) const;
  // Moves the start (a parameter below the start) or the end (above the end) to newParam.
  virtual OdResult extend(double newParam);
  // Moves the start or end to the point, which must lie on the curve extended.
  virtual OdResult extend(bool extendStart, const OdGePoint3d& toPoint);
  virtual OdResult reverseCurve();

  // A new geometry curve (owned by the caller) with the entity's shape and parametrisation.
  virtual OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const;
  // Takes the shape of a geometry curve of a kind this entity can hold (eNotApplicable otherwise).
  virtual OdResult setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal = nullptr,
                                    const OdGeTol& tol = OdGeContext::gTol);
  // A new entity of the fitting kind: line segment -> OdDbLine, full circle -> OdDbCircle, circular
  // arc -> OdDbArc, elliptical arc -> OdDbEllipse, NURBS -> OdDbSpline, ray -> OdDbRay, line -> OdDbXline,
  // polyline -> OdDb3dPolyline, composite of segments and arcs in one plane -> OdDbPolyline.
  // The curve as a new spline (the caller takes its reference): straight pieces, circular and
  // elliptical arcs become one rational quadratic NURBS; a spline answers a copy of itself.
  virtual OdResult getSpline(OdDbSpline*& spline) const;
  static OdResult createFromOdGeCurve(const OdGeCurve3d& curve, OdDbCurve*& dbCurve, OdGeVector3d* normal = nullptr,
                                      const OdGeTol& tol = OdGeContext::gTol);

  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                            OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                            OdGePoint3dArray& points, OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;

  // The geometry curve used for intersections: the bounded shape, or the extended one (unbounded line,
  // full circle) with extend; null when the kind has none.
  virtual OdGeCurve3d* intersectionCurve(bool extend) const;
};
typedef OdSmartPtr<OdDbCurve> OdDbCurvePtr;

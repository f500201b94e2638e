// OdDbSpline: a NURBS curve, defined by control points (and knots, weights) or by fit points (the
// control points are then computed from them). The parameter is the NURBS parameter.
#pragma once

#include "DbCurve.h"
#include "Ge/GeKnotVector.h"

class OdGeNurbCurve3d;

class ORVA_KIT_API OdDbSpline : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDbSpline);

public:
  using OdDbCurve::getClosestPointTo;
  using OdDbCurve::getFirstDeriv;
  using OdDbCurve::getSecondDeriv;
  using OdDbCurve::getSplitCurves;
  using OdDbCurve::extend;

  OdDbSpline();
  ~OdDbSpline() override;

  // Invalid data gives eInvalidInput and leaves the spline unchanged.
  OdResult setNurbsData(int degree, bool rational, bool closed, bool periodic, const OdGePoint3dArray& controlPoints,
                        const OdGeDoubleArray& knots, const OdGeDoubleArray& weights, double controlPtTol = 0.0,
                        double knotTol = 0.0);
  void getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic, OdGePoint3dArray& controlPoints,
                    OdGeDoubleArray& knots, OdGeDoubleArray& weights, double& controlPtTol, double& knotTol) const;
  // Fit data: the curve through the points (fewer than two points give eInvalidInput).
  OdResult setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
                      const OdGeVector3d& startTangent, const OdGeVector3d& endTangent);
  OdResult getFitData(OdGePoint3dArray& fitPoints, int& degree, double& fitTolerance, bool& tangentsExist,
                      OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  bool hasFitData() const;
  void purgeFitData();
  // Fit data edits rebuild the curve; without fit data they answer eNotApplicable. Indices outside the
  // fit points give eInvalidIndex (insertFitPointAt takes 0 .. numFitPoints()).
  OdResult getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  OdResult setFitTangents(const OdGeVector3d& startTangent, const OdGeVector3d& endTangent);
  OdResult setFitPointAt(int index, const OdGePoint3d& point);
  OdResult insertFitPointAt(int index, const OdGePoint3d& point);
  OdResult removeFitPointAt(int index);
  double fitTolerance() const;
  // A negative tolerance gives eInvalidInput.
  OdResult setFitTol(double tolerance);

  int degree() const;
  bool isRational() const;
  int numControlPoints() const;
  OdResult getControlPointAt(int index, OdGePoint3d& point) const;
  OdResult setControlPointAt(int index, const OdGePoint3d& point);
  int numFitPoints() const;
  OdResult getFitPointAt(int index, OdGePoint3d& point) const;
  double weightAt(int index) const;
  // eNotApplicable for a non-rational spline, eInvalidIndex for an index outside the control points,
  // eInvalidInput for a weight not above 0.
  OdResult setWeightAt(int index, double weight);
  bool isNull() const;

  bool isClosed() const override;
  bool isPeriodic() const override;
  OdResult getArea(double& area) const override;
  OdResult reverseCurve() override;
  OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdResult setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal = nullptr,
                            const OdGeTol& tol = OdGeContext::gTol) override;
  OdGeCurve3d* intersectionCurve(bool extend) const override;

  // Control and fit points follow any matrix.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdResult rebuildFromFit();

  int m_degree = 3;
  bool m_closed = false;
  bool m_periodic = false;
  OdGePoint3dArray m_controlPoints;
  OdGeDoubleArray m_knots;
  OdGeDoubleArray m_weights;  // empty when not rational
  double m_controlPtTol = 1e-10;
  double m_knotTol = 1e-10;
  OdGePoint3dArray m_fitPoints;
  double m_fitTol = 0.0;
  OdGeVector3d m_startTangent;
  OdGeVector3d m_endTangent;
  // The normal a file gave (zero: none); written while the spline still lies in a plane across it.
  OdGeVector3d m_normal;
};
typedef OdSmartPtr<OdDbSpline> OdDbSplinePtr;

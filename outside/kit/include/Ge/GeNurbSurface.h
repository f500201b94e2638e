// OdGeNurbSurface: a tensor-product NURBS surface. Control points u-major (all v of the first u first);
// properties per direction as given (the kernel's form codes: 0 open, 1 closed, 2 periodic).
#pragma once

#include "Ge/GeDoubleArray.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeSurface.h"

class ORVA_KIT_API OdGeNurbSurface : public OdGeSurface {
public:
  OdGeNurbSurface() = default;  // empty: no control points
  // Weights may be empty (non-rational); a count that does not fit the knots throws eInvalidInput.
  OdGeNurbSurface(int degreeInU, int degreeInV, int propsInU, int propsInV, int numControlPointsInU,
                  int numControlPointsInV, const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                  const OdGeKnotVector& uKnots, const OdGeKnotVector& vKnots, const OdGeTol& tol = OdGeContext::gTol);

  int degreeInU() const { return m_degU; }
  int degreeInV() const { return m_degV; }
  int propertiesInU() const { return m_propsU; }
  int propertiesInV() const { return m_propsV; }
  int numControlPointsInU() const { return m_numU; }
  int numControlPointsInV() const { return m_numV; }
  OdGePoint3d controlPointAt(int indexU, int indexV) const;
  double weightAt(int indexU, int indexV) const;
  bool isRationalInU() const;
  bool isRationalInV() const { return isRationalInU(); }
  void getUKnots(OdGeKnotVector& knots) const { knots = m_uKnots; }
  void getVKnots(OdGeKnotVector& knots) const { knots = m_vKnots; }
  const OdGePoint3dArray& controlPoints() const { return m_points; }
  const OdGeDoubleArray& weights() const { return m_weights; }

  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGe::EntityId type() const override { return OdGe::kNurbSurface; }
  OdGeNurbSurface* copy() const override { return new OdGeNurbSurface(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeNurbSurface& transformBy(const OdGeMatrix3d& m) override;

private:
  int m_degU = 0, m_degV = 0, m_propsU = 0, m_propsV = 0, m_numU = 0, m_numV = 0;
  OdGePoint3dArray m_points;
  OdGeDoubleArray m_weights;
  OdGeKnotVector m_uKnots, m_vKnots;
};

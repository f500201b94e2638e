// A chain of bounded curves in space, run one after the other.
#pragma once

#include "Ge/GeCurve3d.h"

// The composite owns its member curves and deletes them. Parametrisation: the members' intervals
// are laid end to end from 0, so member i runs over [offset_i, offset_i + its interval length]
// and the composite over [0, sum of the lengths]; a parameter on a boundary belongs to the later
// member. The members are taken as given: they need not join.
class ORVA_KIT_API OdGeCompositeCurve3d : public OdGeCurve3d {
public:
  OdGeCompositeCurve3d() = default;  // no members
  // Takes ownership of the curves (they must have been made with new). A null or unbounded member
  // throws OdError(eInvalidInput); the curves are then deleted.
  explicit OdGeCompositeCurve3d(const OdArray<OdGeCurve3d*>& curves);
  OdGeCompositeCurve3d(const OdGeCompositeCurve3d& source);  // copies the members
  OdGeCompositeCurve3d& operator=(const OdGeCompositeCurve3d& source);
  ~OdGeCompositeCurve3d() override;

  // Replaces the members, taking ownership as the constructor does.
  OdGeCompositeCurve3d& setCurveList(const OdArray<OdGeCurve3d*>& curves);
  // The members in order; they stay owned by the composite.
  void getCurveList(OdArray<const OdGeCurve3d*>& curves) const;
  int numCurves() const { return (int)m_curves.size(); }
  // An index out of range throws OdError(eInvalidIndex).
  const OdGeCurve3d& curveAt(int index) const;

  // The member holding a composite parameter and the parameter on that member.
  double globalToLocalParam(double param, int& segNum) const;
  double localToGlobalParam(double param, int segNum) const;

  using OdGeCurve3d::evalPoint;
  using OdGeCurve3d::length;
  // Evaluating a composite without members throws OdError(eDegenerateGeometry).
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  void getInterval(OdGeInterval& interval) const override;
  // Reverses the order of the members and each member.
  OdGeCompositeCurve3d& reverseParam() override;
  OdGeBoundBlock3d boundBlock() const override;

  OdGe::EntityId type() const override { return OdGe::kCompositeCurve3d; }
  OdGeCompositeCurve3d* copy() const override { return new OdGeCompositeCurve3d(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Every member follows the matrix; a member that cannot leaves all members unchanged.
  OdGeCompositeCurve3d& transformBy(const OdGeMatrix3d& m) override;

private:
  void clear();
  void updateOffsets();

  OdArray<OdGeCurve3d*> m_curves;
  OdGeDoubleArray m_offsets;  // start parameter of each member, then the end of the last
};

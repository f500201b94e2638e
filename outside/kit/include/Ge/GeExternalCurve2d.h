// A curve in the plane that only a modeler understands: the kit holds the modeler's definition and
// asks it every question.
#pragma once

#include "Ge/GeCurve2d.h"

// The modeler's side of an external plane curve. Slot order is the modeler's; the destructor comes
// last so that a definition the kit owns can be freed through this base.
class ORVA_KIT_API OdGeExternalCurve2dDef {
public:
  virtual void getInterval(OdGeInterval& interval) const = 0;
  virtual bool getCurveStart(OdGePoint2d& point) const = 0;
  virtual bool getCurveEnd(OdGePoint2d& point) const = 0;
  // The point and its first numDeriv derivatives (at most two) appended to derivatives.
  virtual OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const = 0;
  virtual OdGePoint2d evalPoint(double param) const = 0;
  virtual void reserved() {}
  virtual double paramOf(const OdGePoint2d& point) const = 0;
  virtual bool setInterval(const OdGeInterval& interval) = 0;
  // A new definition of the same curve (its own copy of what it holds); null when out of memory.
  virtual OdGeExternalCurve2dDef* copy() const = 0;
  virtual ~OdGeExternalCurve2dDef();
};

class ORVA_KIT_API OdGeExternalCurve2d : public OdGeCurve2d {
public:
  // With makeCopy the curve holds (and frees) the definition's copy, else the definition itself.
  // Throws OdError(eInvalidInput) for a null definition, eOutOfMemory when the copy fails.
  OdGeExternalCurve2d(const OdGeExternalCurve2dDef* definition, OdGe::ExternalEntityKind kind, bool makeCopy);
  OdGeExternalCurve2d(const OdGeExternalCurve2d& other);
  OdGeExternalCurve2d& operator=(const OdGeExternalCurve2d&) = delete;
  ~OdGeExternalCurve2d() override;

  const OdGeExternalCurve2dDef* externalCurve() const { return m_def; }
  OdGe::ExternalEntityKind externalCurveKind() const { return m_kind; }
  bool isOwnerOfCurve() const { return m_owns; }

  OdGe::EntityId type() const override { return OdGe::kExternalCurve2d; }
  OdGeExternalCurve2d* copy() const override;
  // Equal when they hold the same definition.
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Throws OdError(eNotApplicable): the definition cannot be moved from here.
  OdGeExternalCurve2d& transformBy(const OdGeMatrix2d& m) override;
  void getInterval(OdGeInterval& interval) const override;
  bool setInterval(const OdGeInterval& interval) override;
  // Throws OdError(eNotApplicable).
  OdGeCurve2d& reverseParam() override;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

private:
  OdGeExternalCurve2dDef* m_def;
  OdGe::ExternalEntityKind m_kind;
  bool m_owns;
};

// OdGiCommonDraw: what world and viewport drawing contexts have in common: the geometry, the traits,
// why the drawing is made and how finely curves are drawn.
#pragma once

#include "Ge/GePoint3d.h"
#include "GiContext.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "GiTextStyle.h"

class ORVA_KIT_API OdGiCommonDraw : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiCommonDraw);

public:
  ~OdGiCommonDraw() override;

  virtual OdGiRegenType regenType() const = 0;
  // True when the drawing should stop.
  virtual bool regenAbort() const = 0;
  virtual OdGiSubEntityTraits& subEntityTraits() const = 0;
  virtual OdGiGeometry& rawGeometry() const = 0;
  // True while the drawable is being dragged (jigs): entities may draw less.
  virtual bool isDragging() const = 0;
  // The largest distance between a curve and the segments that draw it, at a point of the curve.
  virtual double deviation(const OdGiDeviationType deviationType, const OdGePoint3d& pointOnCurve) const = 0;
  virtual OdUInt32 numberOfIsolines() const = 0;
  virtual OdGiContext* context() const = 0;

protected:
  OdGiCommonDraw();
};

// The viewport protocol of viewport table records and viewport entities: grid, snap and UCS settings,
// the view (through OdAbstractViewPE) and the Gs view that shows the viewport.
#pragma once

#include "DbAbstractViewPE.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"
#include "Gs.h"

class ORVA_KIT_API OdDbAbstractViewportData : public OdAbstractViewPE {

public:
  // The protocol of a viewport object (a viewport table record or an OdDbViewport), null otherwise.
  static OdSmartPtr<OdDbAbstractViewportData> cast(const OdRxObject* viewport);

  bool isGridOn(const OdRxObject* viewport) const;
  OdGeVector2d gridIncrement(const OdRxObject* viewport) const;
  bool isSnapIsometric(const OdRxObject* viewport) const;
  double snapAngle(const OdRxObject* viewport) const;
  OdGePoint2d snapBase(const OdRxObject* viewport) const;
  OdGeVector2d snapIncrement(const OdRxObject* viewport) const;
  // A viewport keeps a UCS of its own when one was set on it (a record whose UCS is not the world's).
  bool isUcsSavedWithViewport(const OdRxObject* viewport) const;
  void getUcs(const OdRxObject* viewport, OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
  double elevation(const OdRxObject* viewport) const;
  OdGePoint3d target(const OdRxObject* viewport) const;
  OdGeVector3d direction(const OdRxObject* viewport) const;
  OdGeVector3d upVector(const OdRxObject* viewport) const;
  // The Gs view that shows the viewport (not held), null when none.
  void setGsView(OdRxObject* viewport, OdGsView* view) const;
  OdGsView* gsView(const OdRxObject* viewport) const;
};
typedef OdSmartPtr<OdDbAbstractViewportData> OdDbAbstractViewportDataPtr;

// The view protocol of view-table records and viewports (their "*Active" record among them): eye
// coordinates (the view's target at the origin, its direction the z axis, its twist taken off), the
// extents of the drawing seen in the view, and zooming to a box.
#pragma once

#include "DbSymbolTable.h"
#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeMatrix3d.h"
#include "RxObject.h"

class ORVA_KIT_API OdAbstractViewPE : public OdRxObject {
public:
  // The protocol of a view object, null for an object that is no view.
  static OdSmartPtr<OdAbstractViewPE> cast(const OdRxObject* view);

  OdGeMatrix3d worldToEye(const OdRxObject* view) const;
  OdGeMatrix3d eyeToWorld(const OdRxObject* view) const;
  double fieldHeight(const OdRxObject* view) const;
  double fieldWidth(const OdRxObject* view) const;
  // The lens length of the view's camera in millimetres (50 unless set).
  double lensLength(const OdRxObject* view) const;
  // The extents of the entities of the view's drawing (its current space) in eye coordinates; false when
  // nothing there has extents.
  bool viewExtents(const OdRxObject* view, OdGeBoundBlock3d& box) const;
  // Centres the view on the box (eye coordinates) and sizes it to hold the box times the margin, keeping
  // the view's proportions. The view must be open for write.
  void zoomExtents(OdRxObject* view, const OdGeBoundBlock3d* box, double margin = 1.02) const;
};
typedef OdSmartPtr<OdAbstractViewPE> OdAbstractViewPEPtr;

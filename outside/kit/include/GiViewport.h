// OdGiViewport: the view a viewport drawing is made for.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Gi.h"
#include "RxObject.h"

// Answers a drawable's questions about the view it is being drawn for: transforms, camera,
// clipping, pixel density and layer visibility. Drawing code reaches it through
// OdGiViewportDraw::viewport(), and a selection reactor receives it with each hit. Every query is
// const and pure virtual, so a concrete view supplies all the answers and callers cannot change
// the view through them.
class ORVA_KIT_API OdGiViewport : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiViewport);

public:
  ~OdGiViewport() override;

  virtual OdGeMatrix3d getModelToEyeTransform() const = 0;
  virtual OdGeMatrix3d getEyeToModelTransform() const = 0;
  virtual OdGeMatrix3d getWorldToEyeTransform() const = 0;
  virtual OdGeMatrix3d getEyeToWorldTransform() const = 0;
  virtual bool isPerspective() const = 0;
  // The point is both input and output, so a caller that still needs the original must copy it
  // first.
  virtual bool doPerspective(OdGePoint3d& point) const = 0;
  virtual bool doInversePerspective(OdGePoint3d& point) const = 0;
  // Pixels per drawing unit at a point, in x and y.
  virtual void getNumPixelsInUnitSquare(const OdGePoint3d& givenWorldPoint, OdGePoint2d& pixelArea,
                                        bool includePerspective = true) const = 0;
  virtual OdGePoint3d getCameraLocation() const = 0;
  virtual OdGePoint3d getCameraTarget() const = 0;
  virtual OdGeVector3d getCameraUpVector() const = 0;
  // From the target towards the camera.
  virtual OdGeVector3d viewDir() const = 0;
  virtual OdUInt32 viewportId() const = 0;
  virtual OdInt16 acadWindowId() const = 0;
  virtual void getViewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const = 0;
  // Each distance goes with its own flag: read front only when clipFront is set, and back only
  // when clipBack is.
  virtual bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const = 0;
  virtual double linetypeScaleMultiplier() const = 0;
  virtual double linetypeGenerationCriteria() const = 0;
  virtual bool layerVisible(OdDbStub* layerId) const = 0;

protected:
  OdGiViewport();
};

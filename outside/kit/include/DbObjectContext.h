// Object contexts: the annotation scales an annotative object is drawn at, and the scale of a view.
// Interfaces: the kit keeps no scale list of its own (the drawing's scales are OdDbScale objects).
#pragma once

#include "RxObject.h"

class ORVA_KIT_API OdDbObjectContext : public OdRxObject {
public:
  // First, so that the destructor is the key function: its table of virtual operations goes with it.
  ~OdDbObjectContext() override;
  ODRX_DECLARE_MEMBERS(OdDbObjectContext);

public:
  OdDbObjectContext();
  virtual OdString getName() const = 0;
  virtual OdResult setName(const OdString& name) = 0;
  // Unique within its collection.
  virtual OdIntPtr uniqueIdentifier() const = 0;
  virtual OdString collectionName() const = 0;
};
typedef OdSmartPtr<OdDbObjectContext> OdDbObjectContextPtr;

class ORVA_KIT_API OdDbAnnotationScale : public OdDbObjectContext {
  ODRX_DECLARE_MEMBERS(OdDbAnnotationScale);

public:
  ~OdDbAnnotationScale() override;
  virtual OdResult getPaperUnits(double& paperUnits) const = 0;
  virtual OdResult getDrawingUnits(double& drawingUnits) const = 0;
  // Paper units per drawing unit.
  virtual OdResult getScale(double& scale) const = 0;
};
typedef OdSmartPtr<OdDbAnnotationScale> OdDbAnnotationScalePtr;

// The annotation scale of a view (the current one of a viewport or of model space).
class ORVA_KIT_API OdDbAnnotationScaleView : public OdDbAnnotationScale {
  ODRX_DECLARE_MEMBERS(OdDbAnnotationScaleView);

public:
  ~OdDbAnnotationScaleView() override;
};

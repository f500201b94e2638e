// OdGiDrawable: an object that can draw itself into a drawing context. Database objects derive from it.
// The public operations are what a display (or a test recorder) calls; classes implement the sub*
// operations.
#pragma once

#include "Gi.h"
#include "RxObject.h"

class OdGsCache;

class ORVA_KIT_API OdGiDrawable : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiDrawable);

public:
  // Answers of setAttributes.
  enum SetAttributesFlags {
    kDrawableNone = 0,
    kDrawableIsAnEntity = 1,
    kDrawableUsesNesting = 2,
    kDrawableIsCompoundObject = 4,
    kDrawableViewIndependentViewportDraw = 8,
    kDrawableIsInvisible = 16,
    kDrawableHasAttributes = 32,
    kDrawableRegenTypeDependantGeometry = 64,
    kDrawableIsDimension = kDrawableIsAnEntity + kDrawableIsCompoundObject + 128,
    kDrawableRegenDraw = 256,
  };
  // Answers of regenSupportFlags: what makes the display ask for a new drawing.
  enum RegenSupportFlags { kNoRegenSupport = 0, kViewDependentViewportDraw = 1, kViewDependentWorldDraw = 2 };

  ~OdGiDrawable() override;

  // Sets the traits the drawing starts with (colour, layer, ...) and answers SetAttributesFlags.
  OdUInt32 setAttributes(OdGiDrawableTraits* traits) const { return subSetAttributes(traits); }
  // Draws what does not depend on the viewport; false asks for viewportDraw as well.
  bool worldDraw(OdGiWorldDraw* worldDraw) const { return subWorldDraw(worldDraw); }
  void viewportDraw(OdGiViewportDraw* viewportDraw) const { subViewportDraw(viewportDraw); }

  virtual OdUInt32 regenSupportFlags() const;
  // A drawable that lives in a database answers its id.
  virtual bool isPersistent() const;
  virtual OdDbStub* id() const;
  // The graphics system's cache node of the drawable; the base keeps none.
  virtual void setGsNode(OdGsCache* gsNode);
  virtual OdGsCache* gsNode() const;

  virtual OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const;
  virtual bool subWorldDraw(OdGiWorldDraw* worldDraw) const = 0;
  virtual void subViewportDraw(OdGiViewportDraw* viewportDraw) const = 0;

protected:
  OdGiDrawable();
};
typedef OdSmartPtr<OdGiDrawable> OdGiDrawablePtr;

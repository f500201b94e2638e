// OdGiContext: what a drawing is made for: the database whose objects draw, plotting or display, and the
// measuring of texts.
#pragma once

#include "Ge/GePoint3d.h"
#include "GiDrawable.h"

class ORVA_KIT_API OdGiContext : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiContext);

public:
  ~OdGiContext() override;

  virtual OdDbDatabase* database() const = 0;
  // The drawable of an id (null when it cannot be opened).
  virtual OdGiDrawablePtr openDrawable(OdDbStub* drawableId);
  virtual bool isPlotGeneration() const;
  // True asks the drawables to stop drawing.
  virtual bool regenAbort() const;
  // The box of a text in a style (odgiTextExtents by default).
  virtual void textExtentsBox(const OdGiTextStyle& textStyle, const OdChar* text, int length, OdUInt32 flags,
                              OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* endPos = nullptr);
  // The database object of a persistent id (a material's, for one), null when there is none (the
  // default).
  virtual OdDbStub* getStubByID(OdUInt64 persistentId) const;

protected:
  OdGiContext();
};
typedef OdSmartPtr<OdGiContext> OdGiContextPtr;

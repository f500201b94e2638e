// OdGiViewportDraw: the drawing context of what a drawable draws for one viewport.
#pragma once

#include "GiCommonDraw.h"
#include "GiViewport.h"

class ORVA_KIT_API OdGiViewportDraw : public OdGiCommonDraw {
  ODRX_DECLARE_MEMBERS(OdGiViewportDraw);

public:
  ~OdGiViewportDraw() override;

  virtual OdGiViewport& viewport() const = 0;
  virtual OdGiViewportGeometry& geometry() const = 0;
  // How many times the viewport has been drawn.
  virtual OdUInt32 sequenceNumber() const;
  virtual bool isValidId(const OdUInt32 viewportId) const;
  // The database object of the viewport (null for a view without one).
  virtual OdDbStub* viewportObjectId() const;

protected:
  OdGiViewportDraw();
};

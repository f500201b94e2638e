// OdGiWorldDraw: the drawing context of what a drawable draws whatever the viewport.
#pragma once

#include "GiCommonDraw.h"

class ORVA_KIT_API OdGiWorldDraw : public OdGiCommonDraw {
  ODRX_DECLARE_MEMBERS(OdGiWorldDraw);

public:
  ~OdGiWorldDraw() override;
  virtual OdGiWorldGeometry& geometry() const = 0;

protected:
  OdGiWorldDraw();
};

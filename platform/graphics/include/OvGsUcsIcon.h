// The UCS icon of a view: X, Y and Z axes with arrowheads and letters at the UCS origin or in the
// viewport's lower-left corner, about 15 % of the viewport's smaller side. It draws itself each time the
// view asks and keeps no geometry.
#pragma once

#include "OvGsTransientGraphics.h"

class OVGS_API OvGsUcsIcon : public OvGsTransientGraphics {
public:
  // 0 the model-space icon, 1 the paper-space one.
  virtual int iconKind() const = 0;
};

class OVGS_API OvGsModelSpaceUcsIcon : public OvGsUcsIcon {
public:
  static OdSmartPtr<OvGsModelSpaceUcsIcon> createObject();
  int iconKind() const override { return 0; }
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;

  // While set, all three axes take the icon's colour.
  bool ownColor = false;
};
typedef OdSmartPtr<OvGsModelSpaceUcsIcon> OvGsModelSpaceUcsIconPtr;

// The paper-space UCS icon of a sheet's overall view: two broad flat arrows, X and Y, with their letters,
// in the UCS's plane; 14 icon units span a tenth of the viewport's smaller side.
class OVGS_API OvGsPaperSpaceUcsIcon : public OvGsUcsIcon {
public:
  static OdSmartPtr<OvGsPaperSpaceUcsIcon> createObject();
  int iconKind() const override { return 1; }
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
};
typedef OdSmartPtr<OvGsPaperSpaceUcsIcon> OvGsPaperSpaceUcsIconPtr;

// An object that holds nothing and stands for its name in a dictionary: the plot-style name dictionary
// keeps one per plot-style name, and layers and entities point at it (DXF ACDBPLACEHOLDER).
#pragma once

#include "DbObject.h"

class ORVA_KIT_API OdDbPlaceHolder : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbPlaceHolder);

public:
  OdDbPlaceHolder();
  ~OdDbPlaceHolder() override;
};
typedef OdSmartPtr<OdDbPlaceHolder> OdDbPlaceHolderPtr;

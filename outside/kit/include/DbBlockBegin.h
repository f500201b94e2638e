// The markers a block definition opens and closes with. They draw nothing; drawing code passes them over.
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbBlockBegin : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbBlockBegin);

public:
  OdDbBlockBegin();
  ~OdDbBlockBegin() override;
};
typedef OdSmartPtr<OdDbBlockBegin> OdDbBlockBeginPtr;

class ORVA_KIT_API OdDbBlockEnd : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbBlockEnd);

public:
  OdDbBlockEnd();
  ~OdDbBlockEnd() override;
};
typedef OdSmartPtr<OdDbBlockEnd> OdDbBlockEndPtr;

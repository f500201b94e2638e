// OdDbTrace: a wide line segment drawn as a filled quadrilateral (TRACE); corners and fields as OdDbSolid's.
#pragma once

#include "DbSolid.h"

class ORVA_KIT_API OdDbTrace : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbTrace);
  ODDB_QUAD_ENTITY_MEMBERS(OdDbTrace)
};
typedef OdSmartPtr<OdDbTrace> OdDbTracePtr;

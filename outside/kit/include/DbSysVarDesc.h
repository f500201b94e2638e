// The descriptors of the drawing's system variables: a dictionary under "ODDB_SYSVARDICT" in the kit's
// system registry, one descriptor per variable by its upper-case name. A descriptor may carry a value
// routine, called with the drawing, the value buffer and a direction (0 right after a value is read, 1
// right before one is written).
#pragma once

#include "DbDatabase.h"
#include "DbResBuf.h"
#include "RxDictionary.h"

class ORVA_KIT_API OdSysVarDesc : public OdRxObject {
public:
  typedef void (*ValueRoutine)(OdDbDatabase* database, OdResBuf* value, int direction);
  OdString m_name;
  ValueRoutine m_valueRoutine = nullptr;
  // Calls the value routine, when there is one.
  void applyValueRoutine(OdDbDatabase* database, OdResBuf* value, int direction) const;
};
typedef OdSmartPtr<OdSysVarDesc> OdSysVarDescPtr;

// The dictionary, filled with the header variables' descriptors on first use (no value routines).
ORVA_KIT_API OdRxDictionaryPtr odDbSysVarDictionary();
// The descriptor of a variable (without regard to case), null for a name with none.
ORVA_KIT_API OdSysVarDescPtr odDbSysVarDesc(const OdString& name);

// Whether a header variable takes a value (whole numbers and enumerations by their number): every real
// must be a finite number, and a variable with a range takes nothing outside it (LTSCALE above 0, PDMODE
// one of the point styles, LUPREC 0 to 8, ...). What sets a variable by its name refuses the rest.
ORVA_KIT_API bool odDbSysVarTakes(const OdString& name, double value);

// EXTMIN, EXTMAX and the current UCS's variables (UCSORG, UCSXDIR, UCSYDIR, UCSNAME, UCSORTHOVIEW): the
// drawing keeps them itself, and setSysVar refuses them.
ORVA_KIT_API bool odDbSysVarReadOnly(const OdString& name);

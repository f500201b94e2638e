// Protocol extension of the database class: what graphics code needs of a database without knowing
// its type. The kit attaches one to OdDbDatabase; queryX on a database answers it.
#pragma once

#include "GiContext.h"
#include "RxObject.h"

class ORVA_KIT_API OdDbBaseDatabasePE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbBaseDatabasePE);

public:
  ~OdDbBaseDatabasePE() override;

  // A drawing context for the objects of the database (null when it is not a database).
  virtual OdGiContextPtr createGiContext(OdRxObject* database) const;

protected:
  OdDbBaseDatabasePE();
};
typedef OdSmartPtr<OdDbBaseDatabasePE> OdDbBaseDatabasePEPtr;

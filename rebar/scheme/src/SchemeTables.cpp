#include "SchemeTables.h"

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"

int FindTextStyleOrStandard(const char16_t* name, OdDbObjectId* out) {
  if (out) *out = OdDbObjectId();
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  OdDbObjectPtr object;
  if (!db || db->getTextStyleTableId().openObject(object, OdDb::kForRead) != eOk) return 20;
  const OdDbSymbolTable* styles = OdDbSymbolTable::cast(object).get();
  if (!styles) return 20;
  OdDbObjectId id;
  if (name && *name) id = styles->getAt(OdString(name));
  if (id.isNull()) id = styles->getAt(OdString(u"STANDARD"));
  if (out) *out = id;
  return 0;
}

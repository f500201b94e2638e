// The block record of an attached drawing, and the field entry that evaluates nothing.
#include "DbField.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "OdError.h"

OdDbBlockTableRecordPtr OdDbXRefManExt::addNewXRefDefBlock(OdDbDatabase* db, const OdString& path,
                                                           const OdString& name, bool, const OdString&, OdDbHandle) {
  if (!db) throw OdError(eNullObjectPointer);
  if (path.isEmpty()) throw OdError(eInvalidInput);
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(name);
  record->setPathName(path);
  blocks->add(record);
  return record;
}

OdResult oddbEvaluateFields(OdDbDatabase*, int, const OdDbObjectIdArray*, const OdDbObjectIdArray*, const OdString&, int,
                            int* found, int* evaluated) {
  if (found) *found = 0;
  if (evaluated) *evaluated = 0;
  return eOk;
}

#include "DbDynBlockReference.h"

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"

bool OdDbDynBlockReference::isDynamicBlock(const OdDbObjectId& blockTableRecordId) {
  OdDbObjectPtr object;
  if (blockTableRecordId.isNull() || blockTableRecordId.openObject(object) != eOk) return false;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object);
  if (!record) return false;
  OdDbObjectPtr dictObject;
  OdDbObjectId dictId = record->extensionDictionary();
  if (dictId.isNull() || dictId.openObject(dictObject) != eOk) return false;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictObject);
  return dict && !dict->getAt(u"ACAD_ENHANCEDBLOCK").isNull();
}

/*
 * Renames a block record and, for an external reference, the linetypes, text styles and layers
 * whose names carry its prefix. A first pass over the three tables collects the new names and
 * throws on a clash; only then are the record and its dependents renamed.
 */
#include "RenameBlockRecord.h"

#include <utility>
#include <vector>

#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "OdError.h"

void RenameBlockRecord(OdDbBlockTableRecord* record, const OdString& name) {
  if (!record) throw OdError(eNullObjectPointer);
  OdDbDatabase* db = record->database();
  const OdString old = record->getName();
  if (!db || !record->isFromExternalReference() || old.isEmpty()) {
    record->setName(name);
    return;
  }
  const OdString prefix = old + OdString(u"|");
  // Every dependent record and its new name, checked before anything changes so that the rename is whole.
  std::vector<std::pair<OdDbObjectId, OdString>> dependents;
  for (const OdDbObjectId& tableId : {db->getLinetypeTableId(), db->getTextStyleTableId(), db->getLayerTableId()}) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForRead));
    if (table.isNull()) continue;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      const OdDbSymbolTableRecordPtr dependent = it->getRecord();
      if (dependent.isNull()) continue;
      const OdString own = dependent->getName();
      // Something must follow the prefix, and case is ignored: for the old name "Site",
      // "SITE|Walls" matches, but "Site|" and "Sites|Walls" do not.
      if (own.getLength() <= prefix.getLength() || own.left(prefix.getLength()).iCompare(prefix.c_str()) != 0) continue;
      const OdString renamed = name + OdString(u"|") + own.mid(prefix.getLength());
      const OdDbObjectId taken = table->getAt(renamed);
      // Finding the dependent itself is no clash; it happens when the record is given the name it
      // already has.
      if (!taken.isNull() && taken != it->getRecordId()) throw OdError(eDuplicateKey, renamed);
      dependents.emplace_back(it->getRecordId(), renamed);
    }
  }
  record->setName(name);
  for (const auto& [id, renamed] : dependents) {
    OdDbSymbolTableRecordPtr dependent = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForWrite));
    if (!dependent.isNull()) dependent->setName(renamed);
  }
}

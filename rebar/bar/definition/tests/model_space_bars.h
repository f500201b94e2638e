// What a test of erasing marks checks of model space afterwards: how many bars are left, how many of them
// name a mark that does not open (erased or gone), and how many objects fail their audit; and every live
// object's record, to compare a drawing with itself before an erase and after its U.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "YlRcBarReference.h"

struct ModelSpaceBars {
  int bars = 0, namingErased = 0, auditErrors = 0;
};

inline ModelSpaceBars LookAtModelSpace(OdDbDatabase* db) {
  ModelSpaceBars l;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    OdDbAuditInfo audit;
    l.auditErrors += object->audit(&audit) != eOk || audit.numErrors() != 0;
    if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
      ++l.bars;
      OdDbObjectPtr definition;
      l.namingErased += bar->getBarDefinitionId().openObject(definition, OdDb::kForRead) != eOk;
    }
  }
  return l;
}

using Records = std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>>;

// Every live object's class and record: model space and the definitions' dictionaries alike.
inline Records RecordsOf(OdDbDatabase* db) {
  Records all;
  const OdUInt64 seed = db->handseed().value();
  for (OdUInt64 h = 1; h < seed; ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    object->dwgOutFields(f.get());
    all[h] = {object->isA()->name(), f->data()};
  }
  return all;
}

// What a test of erasing marks checks of model space afterwards: how many bars are left, how many of them
// name a mark that does not open (erased or gone), and how many objects fail their audit.
#pragma once

#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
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

// Process-wide notifications of databases and their copy operations (the host's editor reactor builds on
// OdRxEventReactor). Reactors are told in the order they were added.
#pragma once

#include "DbObjectId.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbIdMapping;

// The handlers are virtual but not pure, so a derived reactor overrides just the ones it needs.
class ORVA_KIT_API OdRxEventReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxEventReactor);

public:
  virtual void databaseConstructed(OdDbDatabase* database);
  virtual void databaseToBeDestroyed(OdDbDatabase* database);
  virtual void beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap);
  // This and the two handlers after it get the id map without a separate database argument, unlike
  // beginDeepClone.
  virtual void beginDeepCloneXlation(OdDbIdMapping& idMap);
  virtual void abortDeepClone(OdDbIdMapping& idMap);
  virtual void endDeepClone(OdDbIdMapping& idMap);
  virtual void beginWblock(OdDbDatabase* toDb, OdDbDatabase* fromDb);
  virtual void otherWblock(OdDbDatabase* toDb, OdDbIdMapping& idMap, OdDbDatabase* fromDb);
  // Abort and end name just the target database, so state a reactor keeps from beginWblock, such
  // as the source, has to be found again by toDb and dropped in both.
  virtual void abortWblock(OdDbDatabase* toDb);
  virtual void endWblock(OdDbDatabase* toDb);
  // The block name is passed here and in none of the later insert handlers.
  virtual void beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb);
  virtual void otherInsert(OdDbDatabase* toDb, OdDbIdMapping& idMap, OdDbDatabase* fromDb);
  virtual void abortInsert(OdDbDatabase* toDb);
  virtual void endInsert(OdDbDatabase* toDb);
};
typedef OdSmartPtr<OdRxEventReactor> OdRxEventReactorPtr;

class ORVA_KIT_API OdRxEvent : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxEvent);

public:
  virtual void addReactor(OdRxEventReactor* reactor) = 0;
  virtual void removeReactor(OdRxEventReactor* reactor) = 0;
};
typedef OdSmartPtr<OdRxEvent> OdRxEventPtr;

// The process's event source.
ORVA_KIT_API OdRxEventPtr odrxEvent();

// The reactors of the custom-blocks module: every database made after the module starts records the
// association networks modified in it, and has them evaluated again when a transaction ends.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbEvent.h"
#include "DbTransactionReactor.h"
#include "RxObjectImpl.h"

class PvDatabaseReactor : public OdDbDatabaseReactor {
public:
  // Records a modified network once (not when the change is an undo).
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  // Networks modified since they were last evaluated, by database.
  std::map<const OdDbDatabase*, OdDbObjectIdArray> pendingNetworks;
};

class PvTransactionReactor : public OdDbTransactionReactor {
public:
  ~PvTransactionReactor() override;
  // Evaluates the recorded networks that are out of date, pass after pass while one stays out of date
  // and others were recorded meanwhile.
  void transactionEnded(OdDbDatabase* database) override;
  // Evaluates the first recorded network and drops the others.
  void endCalledOnOutermostTransaction(OdDbDatabase* database) override;

  // Set while a notification evaluates: notifications meanwhile return at once.
  bool evaluating = false;
  OdStaticRxObject<PvDatabaseReactor> databaseReactor;
};

class PvEditorReactor : public OdRxEventReactor {
public:
  void databaseConstructed(OdDbDatabase* database) override;
  void databaseToBeDestroyed(OdDbDatabase* database) override;

  OdStaticRxObject<PvTransactionReactor> transactionReactor;
};

// The module's debug trace: the last lines written (the system debug output of the platforms the
// module came from has no reader here).
void PvDebugOutput(const char* line);
const std::vector<std::string>& PvDebugLines();

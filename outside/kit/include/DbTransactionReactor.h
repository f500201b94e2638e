// Told of a database's transactions (OdDbDatabase::startTransaction, endTransaction, abortTransaction):
// before and after each start, end and abort, and when the outermost transaction is ended.
#pragma once

#include "RxObject.h"

class OdDbDatabase;

class ORVA_KIT_API OdDbTransactionReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbTransactionReactor);

public:
  virtual void transactionAboutToStart(OdDbDatabase* database);
  virtual void transactionStarted(OdDbDatabase* database);
  virtual void transactionAboutToEnd(OdDbDatabase* database);
  virtual void transactionEnded(OdDbDatabase* database);
  virtual void transactionAboutToAbort(OdDbDatabase* database);
  virtual void transactionAborted(OdDbDatabase* database);
  virtual void endCalledOnOutermostTransaction(OdDbDatabase* database);
};
typedef OdSmartPtr<OdDbTransactionReactor> OdDbTransactionReactorPtr;

// Each reactor once per database, held until removed or the database goes.
ORVA_KIT_API void oddbAddTransactionReactor(OdDbDatabase* database, OdDbTransactionReactor* reactor);
ORVA_KIT_API void oddbRemoveTransactionReactor(OdDbDatabase* database, OdDbTransactionReactor* reactor);

// The database's side of its transaction reactors.
#pragma once

#include "DbTransactionReactor.h"

namespace kitdb {
void notifyTransaction(OdDbDatabase* database, void (OdDbTransactionReactor::*notice)(OdDbDatabase*));
void forgetTransactionReactors(const OdDbDatabase* database);
}  // namespace kitdb

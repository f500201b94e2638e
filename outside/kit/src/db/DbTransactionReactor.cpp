// Transaction reactors, kept per database beside it so that the database's own layout stays as it is.
#include "DbTransactionReactor.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "DbTransactionNotify.h"

namespace {
std::mutex g_lock;
// Never destroyed: a database freed as the process ends (one a host still holds in a static) forgets its
// reactors here, whatever order the statics go in.
std::map<const OdDbDatabase*, std::vector<OdDbTransactionReactorPtr>>& registry() {
  static auto* r = new std::map<const OdDbDatabase*, std::vector<OdDbTransactionReactorPtr>>;
  return *r;
}
}  // namespace

void OdDbTransactionReactor::transactionAboutToStart(OdDbDatabase*) {}
void OdDbTransactionReactor::transactionStarted(OdDbDatabase*) {}
void OdDbTransactionReactor::transactionAboutToEnd(OdDbDatabase*) {}
void OdDbTransactionReactor::transactionEnded(OdDbDatabase*) {}
void OdDbTransactionReactor::transactionAboutToAbort(OdDbDatabase*) {}
void OdDbTransactionReactor::transactionAborted(OdDbDatabase*) {}
void OdDbTransactionReactor::endCalledOnOutermostTransaction(OdDbDatabase*) {}

void oddbAddTransactionReactor(OdDbDatabase* database, OdDbTransactionReactor* reactor) {
  if (!database || !reactor) return;
  std::lock_guard<std::mutex> hold(g_lock);
  auto& list = registry()[database];
  if (std::none_of(list.begin(), list.end(), [&](const OdDbTransactionReactorPtr& r) { return r.get() == reactor; }))
    list.push_back(OdDbTransactionReactorPtr(reactor));
}

void oddbRemoveTransactionReactor(OdDbDatabase* database, OdDbTransactionReactor* reactor) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = registry().find(database);
  if (it == registry().end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const OdDbTransactionReactorPtr& r) { return r.get() == reactor; }),
             list.end());
  if (list.empty()) registry().erase(it);
}

void kitdb::notifyTransaction(OdDbDatabase* database, void (OdDbTransactionReactor::*notice)(OdDbDatabase*)) {
  std::vector<OdDbTransactionReactorPtr> told;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = registry().find(database);
    if (it == registry().end()) return;
    told = it->second;
  }
  // A reactor's failure is its own: the transaction goes on.
  for (const OdDbTransactionReactorPtr& r : told) {
    try {
      (r.get()->*notice)(database);
    } catch (...) {
    }
  }
}

void kitdb::forgetTransactionReactors(const OdDbDatabase* database) {
  std::lock_guard<std::mutex> hold(g_lock);
  registry().erase(database);
}

/*
 * Re-evaluates associative networks after the transactions that changed them. The editor reactor
 * attaches a database reactor and a transaction reactor to a database; the first collects the ids
 * of modified networks per database, the second takes that list and evaluates the networks that
 * are out of date. The evaluating flag is shared by both transaction callbacks and keeps an
 * evaluation from starting another one inside itself.
 */
#include "PvCustomBlocksReactors.h"

#include <mutex>

#include "DbAssocAction.h"

namespace {
constexpr std::size_t kKeptDebugLines = 64;
std::mutex g_debugLock;
std::vector<std::string> g_debugLines;

// Clears the flag on every way out of an evaluation, also when a kit error leaves it.
struct EvaluatingScope {
  bool& flag;
  explicit EvaluatingScope(bool& f) : flag(f) { flag = true; }
  ~EvaluatingScope() { flag = false; }
};

// Opens the network for write when it is out of date; null when it is up to date or cannot be
// written. An object that is no network throws OdError_NotThatKindOfClass.
OdDbAssocNetworkPtr outOfDateNetwork(const OdDbObjectPtr& object) {
  OdDbAssocNetworkPtr network(object);
  if (network->status() == kIsUpToDateAssocStatus) return OdDbAssocNetworkPtr();
  network->upgradeOpen();
  return network->isWriteEnabled() ? network : OdDbAssocNetworkPtr();
}
}  // namespace

void PvDebugOutput(const char* line) {
  std::lock_guard<std::mutex> guard(g_debugLock);
  if (g_debugLines.size() == kKeptDebugLines) g_debugLines.erase(g_debugLines.begin());
  g_debugLines.emplace_back(line);
}

const std::vector<std::string>& PvDebugLines() { return g_debugLines; }

void PvDatabaseReactor::objectModified(const OdDbDatabase* database, const OdDbObject* object) {
  if (!database || !object) return;
  if (OdDbAssocNetwork::cast(object).isNull()) return;
  // Changes replayed by an undo are not queued.
  if (object->isUndoing()) return;
  const OdDbObjectId id = object->objectId();
  OdDbObjectIdArray& ids = pendingNetworks[database];
  // An id is queued once, however often the network is modified before the list is taken.
  for (const OdDbObjectId& known : ids)
    if (known == id) return;
  ids.push_back(id);
}

PvTransactionReactor::~PvTransactionReactor() { evaluating = false; }

void PvTransactionReactor::transactionEnded(OdDbDatabase* database) {
  PvDebugOutput("PvTransactionReactor::transactionEnded\n");
  auto& pending = databaseReactor.pendingNetworks;
  auto entry = pending.find(database);
  if (evaluating || entry == pending.end() || entry->second.empty()) return;
  EvaluatingScope scope(evaluating);
  // The entry is removed before the evaluation: networks modified meanwhile go into a new entry,
  // read at the end of the round, and the list being walked does not change.
  OdDbObjectIdArray list = entry->second;
  pending.erase(entry);
  for (;;) {
    bool changed = false;
    for (const OdDbObjectId& id : list) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead, false) != eOk || object.isNull()) continue;
      OdDbAssocNetworkPtr network = outOfDateNetwork(object);
      if (network.isNull()) continue;
      // Set before evaluating, so that any other status afterwards means the evaluation itself
      // left the network out of date and another round may be needed.
      network->setStatus(kIsUpToDateAssocStatus, true, false);
      network->evaluate(nullptr);
      if (network->status() != kIsUpToDateAssocStatus) changed = true;
    }
    if (!changed) break;
    entry = pending.find(database);
    if (entry == pending.end() || entry->second.empty()) break;
    // The same networks again would be evaluated the same way for ever: they wait for the next
    // transaction.
    if (entry->second == list) break;
    list = entry->second;
    pending.erase(entry);
  }
}

void PvTransactionReactor::endCalledOnOutermostTransaction(OdDbDatabase* database) {
  PvDebugOutput("PvTransactionReactor::endCalledOnOutermostTransaction\n");
  auto& pending = databaseReactor.pendingNetworks;
  auto entry = pending.find(database);
  if (evaluating || entry == pending.end() || entry->second.empty()) return;
  EvaluatingScope scope(evaluating);
  const OdDbObjectId first = entry->second.first();
  OdDbObjectPtr object;
  if (first.openObject(object, OdDb::kForRead, false) == eOk && !object.isNull()) {
    OdDbAssocNetworkPtr network = outOfDateNetwork(object);
    if (!network.isNull()) network->evaluate(nullptr);
  }
  // Erased by key after the evaluation, so ids queued while it ran are dropped too.
  pending.erase(database);
}

void PvEditorReactor::databaseConstructed(OdDbDatabase* database) {
  if (!database) return;
  // The map is keyed by address, so a list left under the same address must not be inherited.
  transactionReactor.databaseReactor.pendingNetworks[database].clear();
  database->addReactor(&transactionReactor.databaseReactor);
  oddbAddTransactionReactor(database, &transactionReactor);
}

void PvEditorReactor::databaseToBeDestroyed(OdDbDatabase* database) {
  if (!database) return;
  auto& pending = transactionReactor.databaseReactor.pendingNetworks;
  pending[database].clear();
  database->removeReactor(&transactionReactor.databaseReactor);
  pending.erase(database);
  oddbRemoveTransactionReactor(database, &transactionReactor);
}

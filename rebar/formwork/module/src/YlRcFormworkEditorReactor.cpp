#include "YlRcFormworkEditorReactor.h"

#include <unordered_set>
#include <vector>

#include "DbHostAppServices.h"
#include "FormworkCloneList.h"
#include "FormworkCommand.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"

namespace {

// The working drawing's list goes empty (the entry stays), and so does the list of 2D cuts a stretch
// has already reached: the next command's stretch reaches them again.
void endOfCommand() {
  YlRcFormworkCut2d::clearStretched();
  OdDbHostAppServices* services = oddbHostAppServices();
  if (OdDbDatabase* db = services ? services->workingDatabase() : nullptr) ClearCloneList(db);
}

}  // namespace

void YlRcFormworkEditorReactor::databaseToBeDestroyed(OdDbDatabase* database) { RemoveCloneList(database); }
void YlRcFormworkEditorReactor::beginSave(OdDbDatabase*, const char16_t*) {}
void YlRcFormworkEditorReactor::saveComplete(OdDbDatabase*, const char16_t*) {}
// Each copy within the drawing starts a list of its own: a command that copies more than once (ARRAY) would
// otherwise have a copy's cuts judge by the clones of the copy before, and take none of their references.
// So does every copy made while no command runs (a script's): no command end empties the list after it, and
// a cut copied later would keep the references an earlier copy made, though they stay behind.
void YlRcFormworkEditorReactor::beginDeepClone(OdDbDatabase* to, OdDbIdMapping& idMap) {
  if (!to) return;
  if (idMap.deepCloneContext() == OdDb::kDcCopy ||
      (idMap.deepCloneContext() == OdDb::kDcObjects && ActiveCommandNames().isEmpty()))
    ClearCloneList(to);
}
void YlRcFormworkEditorReactor::abortDeepClone(OdDbIdMapping& idMap) { TakeAwaiting(idMap); }
void YlRcFormworkEditorReactor::endDeepClone(OdDbIdMapping&) {}
void YlRcFormworkEditorReactor::commandCancelled(const char16_t*) { endOfCommand(); }
void YlRcFormworkEditorReactor::commandEnded(const char16_t*) { endOfCommand(); }
void YlRcFormworkEditorReactor::commandFailed(const char16_t*) { endOfCommand(); }
void YlRcFormworkEditorReactor::commandWillStart(const char16_t*) {}

void YlRcFormworkEditorReactor::beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult* status) {
  Orva::ErrorStatus formworkStatus = status ? static_cast<Orva::ErrorStatus>(*status) : 0;
  YlRcFormwork::beginDeepCloneXlation(idMap, formworkStatus);
  if (status) *status = static_cast<OdResult>(formworkStatus);
  OdDbDatabase* destination = idMap.destDb();
  if (!destination) return;
  OdArray<OdDbObjectId>& clones = CloneList(destination);
  // A set beside the list, so that a copy of many objects costs one look-up per clone.
  std::unordered_set<OdDbStub*> listed;
  for (const OdDbObjectId& id : clones) listed.insert(id);
  std::vector<OdDbObjectId> fresh;
  OdDbIdMappingIterPtr it = idMap.newIterator();
  for (it->start(); !it->done(); it->next()) {
    OdDbIdPair pair;
    if (!it->getMap(pair) || !pair.value().isValid()) continue;
    if (listed.insert(pair.value()).second) fresh.push_back(pair.value());
  }
  // The list grows once: appended one by one it would be moved every few clones.
  clones.reserve(clones.size() + static_cast<unsigned>(fresh.size()));
  for (const OdDbObjectId& id : fresh) clones.append(id);
}

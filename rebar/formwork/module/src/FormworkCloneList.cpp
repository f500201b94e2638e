#include "FormworkCloneList.h"

#include <map>

#include "BarGeometry.h"

namespace {

// Only the host's main thread uses the store. It is never destroyed: the editor reactor may still be told
// of drawings that close while the process ends, after the module's statics are gone.
std::map<OdDbDatabase*, OdArray<OdDbObjectId>>& store() {
  static auto* lists = new std::map<OdDbDatabase*, OdArray<OdDbObjectId>>();
  return *lists;
}

}  // namespace

OdArray<OdDbObjectId>& CloneList(OdDbDatabase* database) { return store()[database]; }

bool HasCloneList(OdDbDatabase* database) { return store().count(database) != 0; }

void RemoveCloneList(OdDbDatabase* database) { store().erase(database); }

void AddIdOnce(OdArray<OdDbObjectId>& ids, const OdDbObjectId& id) {
  if (id.isValid() && !ids.contains(id)) ids.append(id);
}

void ClearCloneList(OdDbDatabase* database) {
  auto it = store().find(database);
  if (it != store().end()) it->second.clear();
}

void GetCloneListOrSelection(OdArray<OdDbObjectId>& ids, OdDbDatabase* database) {
  ids.clear();
  auto it = store().find(database);
  if (it != store().end()) ids = it->second;
  if (ids.isEmpty()) GetPickfirstOrPreviousIds(ids);
}

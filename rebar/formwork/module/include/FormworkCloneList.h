// The clone list of each drawing: the ids of the copies that deep clones have made into it during the
// current command, since the last copy within the drawing began, so that a formwork or cut copied together
// with its objects knows which of them came along. The plug-in's editor reactor fills a drawing's list at
// each clone translation and empties it when a copy within the drawing begins and at the end of every
// command.
#pragma once

#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbObjectId.h"
#include "OdArray.h"
#include "YlShShapeApi.h"

// The store of this plug-in, one entry per drawing database.
PVREOFORMWORK_API OdArray<OdDbObjectId>& CloneList(OdDbDatabase* database);
// Whether the drawing has an entry.
PVREOFORMWORK_API bool HasCloneList(OdDbDatabase* database);
// The drawing's entry goes (its database is about to be destroyed).
PVREOFORMWORK_API void RemoveCloneList(OdDbDatabase* database);
// Appends the id when it is valid and not yet in the array.
PVREOFORMWORK_API void AddIdOnce(OdArray<OdDbObjectId>& ids, const OdDbObjectId& id);
// Empties the drawing's list when it has one.
PVREOFORMWORK_API void ClearCloneList(OdDbDatabase* database);
// ids becomes the drawing's list, or, when that is empty or absent, the current selection (the pickfirst
// set, else the previous selection).
PVREOFORMWORK_API void GetCloneListOrSelection(OdArray<OdDbObjectId>& ids, OdDbDatabase* database);
// A formwork copied while no command runs (a script's copy) keeps the entities and cut views its clone
// copies, which the mapping knows only once every object is copied: the copy waits for the translation.
PVREOFORMWORK_API void AwaitTranslation(const OdDbIdMapping& clone, const OdDbObjectId& source,
                                        const OdDbObjectId& copy);
// The copies waiting for the mapping's translation, which wait no longer: those the mapping itself made
// of their sources into its destination drawing.
PVREOFORMWORK_API OdArray<OdDbObjectId> TakeAwaiting(const OdDbIdMapping& clone);
// The same asked id by id, without copying it: objects told of a change ask it once each, so that a command
// on many objects stays linear. The list is indexed once while it does not change, the selection through
// the pick-first or previous selection's own index.
class PVREOFORMWORK_API CloneListOrSelection {
public:
  explicit CloneListOrSelection(OdDbDatabase* database) : m_database(database) {}
  // Asked during a clone: made while no command runs (a script's), the clone is judged only by what its
  // mapping copied so far, since the selection is whatever an earlier command left.
  CloneListOrSelection(OdDbDatabase* database, const OdDbIdMapping& clone);
  bool contains(const OdDbObjectId& id) const;

private:
  OdDbDatabase* m_database;
  const OdDbIdMapping* m_scriptClone = nullptr;
};

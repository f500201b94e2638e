// Deep clones of the formwork classes: placing the new object under the owner the kit gives, and filling
// it with the source's record.
#pragma once

#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbObject.h"

// Whether the mapping holds a valid clone of the id already.
bool HasValidClone(const OdDbIdMapping& idMap, const OdDbObjectId& id);
// Into a block table record (opened for write) as an entity, into the database of a block table, else
// owned by the owner; with refuseOwned a primary clone for an owner of the last kind is not placed. The
// clone's id, null when it was not placed.
OdDbObjectId PlaceClone(OdDbObject* clone, OdDbObject* owner, bool refuseOwned);
// The source's record written into a deep-clone filer of the mapping and read into the clone; the filer
// knows the objects the source owns.
OdDbDeepCloneFilerPtr FillClone(const OdDbObject* source, OdDbObject* clone, OdDbIdMapping& idMap);

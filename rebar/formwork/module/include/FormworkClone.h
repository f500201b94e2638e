// Deep clones of the formwork classes, and of the cut views that copy their 2D cuts: placing the new
// object under the owner the kit gives, and filling it with the source's record.
#pragma once

#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbObject.h"
#include "YlShShapeApi.h"

// Whether the mapping holds a valid clone of the id already.
PVREOFORMWORK_API bool HasValidClone(const OdDbIdMapping& idMap, const OdDbObjectId& id);
// Into a block table record (opened for write) as an entity, into the database of a block table, else
// owned by the owner; with refuseOwned a primary clone for an owner of the last kind is not placed. The
// clone's id, null when it was not placed.
PVREOFORMWORK_API OdDbObjectId PlaceClone(OdDbObject* clone, OdDbObject* owner, bool refuseOwned);
// The source's record written into a deep-clone filer of the mapping and read into the clone; the filer
// knows the objects the source owns.
PVREOFORMWORK_API OdDbDeepCloneFilerPtr FillClone(const OdDbObject* source, OdDbObject* clone, OdDbIdMapping& idMap);
// The whole copy of an object made by its own deep clone: the clone placed (as PlaceClone), filled with the
// source's record, marked in flux and paired with the source in the mapping, and the objects the record
// owns deep-cloned under it. The clone's id, null when it was not placed (nothing else done then).
PVREOFORMWORK_API OdDbObjectId CloneRecordInto(const OdDbObject* source, OdDbObject* clone, OdDbObject* owner,
                                               OdDbIdMapping& idMap, bool isPrimary, bool refuseOwned);

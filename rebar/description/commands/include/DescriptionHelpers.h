// Routines the description commands share: the walk over model space, item numbers of bar definitions
// and the base of a yard definition.
#pragma once

#include <cstdint>
#include <functional>

#include "DbObjectId.h"
#include "PvReoDescriptionApi.h"

class OdDbDatabase;
class OdDbObject;
class YlRcBarDefinition;

// Walks the working drawing's model space from its start, erased entities left out, opening each for
// reading until `found` answers true: 1 then, else 0. -1 (text 5621 shown) when model space or its
// iterator cannot be had; an entity that does not open shows 5621 and ends the walk (0, unless an
// entity before it answered).
PVREODESCRIPTION_API int32_t FindInModelSpace(const std::function<bool(const OdDbObject*)>& found);
// As above, over the model space of db (none: -1, text 5621 shown).
PVREODESCRIPTION_API int32_t FindInModelSpace(OdDbDatabase* db, const std::function<bool(const OdDbObject*)>& found);

// The item number of the definition, of its base for a yard definition; false when that base does not open.
PVREODESCRIPTION_API bool GetDefinitionItemNumber(const YlRcBarDefinition* definition, int32_t& number);
// The base of a yard definition into `base` (and answered); the null id for any other object.
PVREODESCRIPTION_API OdDbObjectId GetYardBaseId(OdDbObjectId& base, const OdDbObjectId& definitionId);

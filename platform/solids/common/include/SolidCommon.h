// Helpers shared by the solid and mesh command modules: command names that must not be empty, class
// tests and the cast to a 3D solid, the ORTHOMODE saver of the drag jigs, entity-type filters of
// selections, and keyword answers.
#pragma once

#include <cstdint>
#include <string>

#include "Db3dSolid.h"
#include "DbResBuf.h"
#include "OdError.h"
#include "OdString.h"

// Stores the text as the command's local name; an empty text raises OdError(eInvalidInput).
void AssignNonEmptyName2(OdString& localName, const OdString& text);
// The same, for command classes whose local name follows a held database reference.
void AssignNonEmptyName3(OdString& localName, const OdString& text);

// Whether the object answers the class (a null object answers none).
bool isKindOf(const OdRxObject* object, const OdRxClass* cls);
// Null for null; the object as a 3D solid; OdError_NotThatKindOfClass for anything else.
OdDb3dSolidPtr castToSolid(const OdRxObject* object);

// ORTHOMODE around a drag: suspend saves it and switches it off when it is 1; restore writes the saved
// value back when it differs. Without the host's system-variable manager both do nothing.
struct OrthoModeSaver {
  int32_t saved = 0;
  void suspend();
  void restore();
};
static_assert(sizeof(OrthoModeSaver) == 4, "the saver is one 32-bit value");

// One new selection filter element of group code 0 (entity type) holding the comma-separated type names,
// e.g. "3DSOLID,REGION,SURFACE".
OdResBufPtr makeEntityTypeFilter(const OdString& types);
// After a keyword answer (RTKWORD): the keyword's global name in capitals, without its leading "_".
std::u16string keywordAnswer();

// Part of the same family of helpers under its other name: one function.
inline OdResBufPtr makeTypeFilter(const OdString& types) { return makeEntityTypeFilter(types); }

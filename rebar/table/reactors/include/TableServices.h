// The plain C services of the table plug-in that other modules find by name in the loaded module.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "PvReoBarTableApi.h"

// A bar reference now shows another definition: every free-length body of the old one takes the new one
// and notes the change. False for an id that is not valid or has no drawing.
extern "C" PVREOBARTABLE_API bool changeIdFreeLenTbl(OdDbObjectId* oldId, OdDbObjectId* newId);
// Every table of the working drawing is marked modified, so the host draws it again with the settings.
extern "C" PVREOBARTABLE_API void changeDocTbl();
// The host's text-style command, transparently, with the style current; the callback gets the style that
// is current when "STYLE" ends, and "TEXTSTYLE" comes back. While one is pending a further call answers 0.
extern "C" PVREOBARTABLE_API intptr_t StartStyleDlg(void (*callback)(const char16_t* style), const char16_t* style);
extern "C" PVREOBARTABLE_API intptr_t SendString(const char16_t* text);
extern "C" PVREOBARTABLE_API bool UpdateTablesContents();

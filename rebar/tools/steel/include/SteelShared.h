// Services shared by the steel profile plug-in's document, insertions and command: its texts (group 27 of
// the text database) and the four layers every inserted entity lands on.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdString.h"
#include "win/types.h"

class OdDbDatabase;

constexpr int32_t kSteelTextGroup = 27;

// Puts the texts of group 27 for that template on the window and its controls; nothing without the text
// library (it is never loaded from here).
void TranslateSteelDialog(HWND window, int32_t dialogId);

// The four profile layers.
extern const char16_t* const kLayerSections;  // "CSPROFILY_REZY"
extern const char16_t* const kLayerViews;     // "CSPROFILY_POHLEDY"
extern const char16_t* const kLayerHidden;    // "CSPROFILY_SKRYTE"
extern const char16_t* const kLayerAxes;      // "CSPROFILY_OSY"

// Fills the string with text `id` of group 27 and answers its characters; empty when the text library is
// not loaded (it is never loaded from here) or lacks the export.
const char16_t* LoadSteelText(OdString& text, int32_t id);

// The layer of that name, created when missing; a profile layer gets its colour, line weight, description
// and (when the drawing has it) linetype. An existing layer is used as it stands.
OdDbObjectId GetOrCreateProfileLayer(OdDbDatabase* database, const char16_t* name);

// The named linetype of the drawing; the null id when there is none.
OdDbObjectId FindLinetypeId(OdDbDatabase* database, const char16_t* name);

// Message boxes of the bar plug-in for the dialog services, the shape catalogue and the geometry input.
// Both show the box through the base plug-in, owned by the host's main window; the owner argument is
// kept for the callers and has no effect.
#pragma once

#include <cstdint>

#include "PvReoBarApi.h"

// The text of the id in the text database; ids -3 to 0 and a missing text show fixed texts.
PVREOBAR_API int32_t ShowMessageById(int32_t textId, int32_t flags, void* owner = nullptr);
// A null or empty text shows "Unknown error" with the exclamation icon, whatever the flags.
PVREOBAR_API int32_t ShowMessageText(const char16_t* text, int32_t flags, void* owner = nullptr);

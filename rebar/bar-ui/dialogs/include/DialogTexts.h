// What the small dialogs of the bar dialog library do as they open: the texts of the loaded language and
// the library's small icon; group 13 texts cut to the buffer the dialog gives them.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

// The text database translates the dialog (group 9, its template); with `icon` the library's small icon.
void PrepareBarDialog(CDialog& dialog, UINT templateId, bool icon);
// Group 13 text `textId` as a buffer of `capacity` characters holds it (empty without the text database).
std::u16string DbTextIn(int32_t textId, int32_t capacity);

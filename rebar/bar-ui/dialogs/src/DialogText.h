// What the dialogs of this folder share: the text database's translation of a template and a text of
// group 13 cut to the length the dialog gives it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

namespace bar_dialogs {

// The caption and control texts of the dialog from the text database (group 9), and the library's icon.
void TranslateAndDecorate(CDialog& dialog, int32_t templateId);
// Text of group 13, at most maxChars characters; empty when the text database cannot give it.
std::u16string DbText(int32_t textId, size_t maxChars);

}  // namespace bar_dialogs

// The framework's calls into the UI log, at the moments a person would see something change.
#pragma once

#include <string>

#include "ui/commdlg.h"
#include "win/types.h"

namespace ui::detail {
void dialogOpened(HWND dialog, bool modal);
// An action of the scripted user about to run; the first of a dialog takes its snapshot first.
void dialogAction(HWND dialog, const std::string& action, bool first);
void dialogEnded(HWND dialog, INT_PTR result, bool outOfActions);
void modelessClosed(HWND dialog);
void pageCreated(HWND page);
void commonDialogDone(const ui::CommonDialogRecord& record);
}  // namespace ui::detail

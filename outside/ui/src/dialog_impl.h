// Dialog creation inside the library (the class framework creates its dialogs through it).
#pragma once

#include <optional>

#include "ui/user.h"
#include "win/resource.h"

namespace ui::detail {
HWND createDialog(HINSTANCE instance, const win::DialogTemplate& t, UINT templateId, HWND parent, DLGPROC proc,
                  LPARAM param, bool modal);
std::optional<win::DialogTemplate> loadTemplate(HINSTANCE instance, LPCWSTR name, UINT* id);
}  // namespace ui::detail

class CWnd;
namespace ui::detail {
// The window of `owner`: a child of `parent` from the dialog template of the current resource module (else
// the instance's), without caption or frame whatever the template says, with `addStyle`. False (and no
// window) when the template is missing or the window cannot be made.
bool createChildFromTemplate(CWnd* owner, UINT templateId, HWND parent, DWORD addStyle);
}  // namespace ui::detail

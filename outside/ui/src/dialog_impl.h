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

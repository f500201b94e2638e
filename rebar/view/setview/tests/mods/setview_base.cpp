// PvReoBase.orx for the view settings tests: message boxes, and an actual formwork the test sets (none at
// first).
#include <cstdint>

#include "win/msgbox.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
void* g_actual = nullptr;
}

EXPORT void SetViewBase_SetActual(void* formwork) { g_actual = formwork; }
EXPORT void* GetActualFormwork() { return g_actual; }
EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}

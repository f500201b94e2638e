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
// The palette's RGB of the two colours of the cut preview's legend; black for the others.
EXPORT int32_t GetRGBColor(int32_t index, int32_t)
{
    return index == 2 ? 0x00FFFF : index == 6 ? 0xFF00FF : 0;
}

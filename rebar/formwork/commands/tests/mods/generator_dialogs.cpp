// Stand-in for the drawing dialog of PvReoFormwork.dll (its generators Gb and NGb are the scripted ones of
// scripted_generators.cpp): Kreslit keeps a copy of the record and opens the modeless window 600 (when the
// UI framework can make it); its OK and Cancel, or CloseDrawingDialog(1 or 0), call TheEnd and then send
// the record's command text through SendCommandFw.
#include <cstdint>
#include <cstring>
#include <string>

#include "FormworkElementData.h"
#include "OvHost.h"
#include "plugin_binding.h"
#include "ui/controls.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FormworkElementData g_drawing;
bool g_drawingOpen = false;
HWND g_window = nullptr;

int32_t closeDrawing(int32_t keep);

INT_PTR drawingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    closeDrawing(LOWORD(wParam) == IDOK ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

EXPORT int32_t Kreslit(FormworkElementData* record) {
  if (!record || g_drawingOpen) return -1;
  g_drawing = *record;
  g_drawingOpen = true;
  g_window = CreateDialogParamW(GetModuleHandleW(u"PvReoFormwork.dll"), MAKEINTRESOURCEW(600), record->mainWindow,
                                &drawingProc, 0);
  ovPrintf(u"Kreslit %s", record->commandText);
  return 1;
}

EXPORT void KillModelessDlg() {
  if (g_drawingOpen) ovPrintf(u"KillModelessDlg\n");
  if (g_window) DestroyWindow(g_window);
  g_window = nullptr;
  g_drawingOpen = false;
}

namespace {

// The drawing dialog's OK (1) or Cancel (0): refused while a command runs (the dialog stays open).
int32_t closeDrawing(int32_t keep) {
  if (!g_drawingOpen) return -1;
  auto theEnd = bound<int32_t (*)(int32_t)>("TheEnd");
  if (!theEnd || theEnd(keep) == 0) {
    ovPrintf(u"TheEnd refused\n");
    return 0;
  }
  if (auto send = bound<void (*)(const char16_t*)>("SendCommandFw")) send(g_drawing.commandText);
  return 1;
}

}  // namespace

EXPORT int32_t CloseDrawingDialog(int32_t keep) { return closeDrawing(keep); }

EXPORT int32_t DrawingDialogOpen() { return g_drawingOpen ? 1 : 0; }

EXPORT void IsEntity(uint8_t changed) { ovPrintf(u"IsEntity %d\n", static_cast<int>(changed)); }
EXPORT int32_t LayerNoExists(HWND, const char16_t*) { return 6; }

// PvReoSetView.dll's answer to a hidden element, as a test sets it.

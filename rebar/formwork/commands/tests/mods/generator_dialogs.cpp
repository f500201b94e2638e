// Stand-in for the generator dialogs of PvReoFormwork.dll. Gb and NGb each take their answer from the
// next script line: blank-separated tokens, in order: "field=value" sets a record field (cutTypes, depth,
// count, sourceHandling, elementName, cutName, cutLayer, referenceCutName, tempCutColour), a name calls
// the plug-in's export of that name as the dialogs do (GetEntities, GetPoints, GenGetEnts, AppendEntities,
// RemoveEntities, ShowSelection), "throw" throws, and a number is the dialog's result. Each call logs the record's fixed
// part in hex and what each callback answered. Kreslit keeps a copy of the record and opens the modeless
// window 600 (when the UI framework can make it); its OK and Cancel, or CloseDrawingDialog(1 or 0), call
// TheEnd and then send the record's command text through SendCommandFw.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FormworkElementData.h"
#include "hex_bytes.h"
#include "OvHost.h"
#include "sds.h"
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

HMODULE plugin() { return GetModuleHandleW(u"PvReoFormwork.orx"); }

template <class Fn>
Fn bound(const char* name) {
  HMODULE m = plugin();
  return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

void setText(char16_t* field, size_t capacity, const std::u16string& value) {
  const size_t n = value.size() < capacity - 1 ? value.size() : capacity - 1;
  std::memcpy(field, value.data(), n * sizeof(char16_t));
  field[n] = 0;
}

int32_t dialog(const char16_t* name, FormworkElementData* record) {
  if (!record) return -1;
  const size_t fixed = offsetof(FormworkElementData, fromSolids);
  sds_resbuf echo{};
  sds_getvar(u"CMDECHO", &echo);
  ovPrintf(u"%s record %S name=%s cmdecho=%d\n", name, hex(reinterpret_cast<const char*>(record) + fixed, 48).c_str(),
           record->elementName, static_cast<int>(echo.resval.rint));
  char16_t line[1024] = {};
  std::u16string prompt = std::u16string(name) + u": ";
  if (sds_getstring(1, prompt.c_str(), line, 1024) != RTNORM) return -1;
  int32_t result = -1;
  std::u16string text(line);
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == u' ') ++pos;
    size_t end = text.find(u' ', pos);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string token = text.substr(pos, end - pos);
    pos = end;
    if (token.empty()) continue;
    const size_t eq = token.find(u'=');
    if (eq != std::u16string::npos) {
      const std::u16string key = token.substr(0, eq), value = token.substr(eq + 1);
      const double number = std::atof(win::utf16ToUtf8(value).c_str());
      if (key == u"cutTypes") record->cutTypes = static_cast<int32_t>(number);
      else if (key == u"depth") record->depth = number;
      else if (key == u"count") record->count = number;
      else if (key == u"sourceHandling") record->sourceHandling = static_cast<int32_t>(number);
      else if (key == u"tempCutColour") record->tempCutColour = static_cast<int32_t>(number);
      else if (key == u"elementName") setText(record->elementName, 50, value);
      else if (key == u"cutName") setText(record->cutName, 100, value);
      else if (key == u"cutLayer") setText(record->cutLayer, 100, value);
      else if (key == u"referenceCutName") setText(record->referenceCutName, 100, value);
      continue;
    }
    if (token == u"GetEntities" || token == u"GetPoints" || token == u"GenGetEnts") {
      auto fn = bound<uint8_t (*)(FormworkElementData*)>(win::utf16ToUtf8(token).c_str());
      ovPrintf(u"%s %d\n", token.c_str(), fn ? static_cast<int>(fn(record)) : -1);
    } else if (token == u"AppendEntities" || token == u"RemoveEntities") {
      auto fn = bound<void (*)(int32_t*)>(win::utf16ToUtf8(token).c_str());
      int32_t out[6] = {-1, 0, 0, 0, 0, 0};
      if (fn) fn(out);
      ovPrintf(u"%s %d\n", token.c_str(), static_cast<int>(out[0]));
    } else if (token == u"throw") {
      throw std::runtime_error("the dialog failed");
    } else if (token == u"ShowSelection") {
      if (auto fn = bound<void (*)()>("ShowSelection")) fn();
    } else {
      result = static_cast<int32_t>(std::atoi(win::utf16ToUtf8(token).c_str()));
    }
  }
  return result;
}

}  // namespace

EXPORT int32_t Gb(FormworkElementData* record) { return dialog(u"Gb", record); }
EXPORT int32_t NGb(FormworkElementData* record) { return dialog(u"NGb", record); }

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

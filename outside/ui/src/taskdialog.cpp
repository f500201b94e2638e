// TaskDialogIndirect: an empty in-memory template whose controls are laid out from the config when it
// opens, so the scripted user clicks them by id and snapshots show them as placed.
#include "ui/taskdialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "win/file.h"

namespace {

// Pixel measures in client coordinates: kWidth is the client width, and taskDialogProc adds the
// frame on top of it.
constexpr int kWidth = 380, kMargin = 12, kTextHeight = 40, kLinkHeight = 36, kButtonWidth = 80,
              kButtonHeight = 24;

// Ties one dwCommonButtons bit to the id the dialog ends with and its caption; the order in
// kCommon is the left-to-right order on screen.
struct Common {
  DWORD flag;
  int id;
  const char16_t* text;
};
constexpr Common kCommon[] = {{TDCBF_OK_BUTTON, IDOK, u"OK"},           {TDCBF_YES_BUTTON, IDYES, u"Yes"},
                              {TDCBF_NO_BUTTON, IDNO, u"No"},           {TDCBF_RETRY_BUTTON, IDRETRY, u"Retry"},
                              {TDCBF_CANCEL_BUTTON, IDCANCEL, u"Cancel"}, {TDCBF_CLOSE_BUTTON, IDCLOSE, u"Close"}};

bool hasText(LPCWSTR text) { return text && *text; }

// For a child window the menu argument of CreateWindowExW carries the control id, hence the cast.
// Null text becomes an empty caption.
HWND child(HWND dialog, const char16_t* cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, int id) {
  return CreateWindowExW(0, cls, text ? text : u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// The controls top to bottom; the height they take.
int layOut(HWND dialog, const TASKDIALOGCONFIG& c) {
  const int inner = kWidth - 2 * kMargin;
  // y is the top edge of the next control; a block that is left out takes no height.
  int y = kMargin;
  if (hasText(c.pszMainInstruction)) {
    child(dialog, u"STATIC", c.pszMainInstruction, SS_LEFT, kMargin, y, inner, kTextHeight, -1);
    y += kTextHeight + 6;
  }
  if (hasText(c.pszContent)) {
    child(dialog, u"STATIC", c.pszContent, SS_LEFT, kMargin, y, inner, kTextHeight, -1);
    y += kTextHeight + 6;
  }
  const bool links = (c.dwFlags & (TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON)) != 0;
  // Command links are stacked one per row at full width. With only an instruction above, the first
  // link sits at 12 + 46 = 58 and the second at 58 + 42 = 100.
  for (UINT i = 0; i < c.cButtons; ++i) {
    const TASKDIALOG_BUTTON& b = c.pButtons[i];
    const DWORD style = WS_TABSTOP | (b.nButtonID == c.nDefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (links) {
      child(dialog, u"BUTTON", b.pszButtonText, style, kMargin, y, inner, kLinkHeight, b.nButtonID);
      y += kLinkHeight + 6;
    }
  }
  // The caller's push buttons (without command links) and the common buttons share the bottom row. The
  // button's fields are copied out: the struct is packed, and a reference bound to its text pointer would
  // be misaligned.
  std::vector<std::pair<int, LPCWSTR>> row;
  if (!links)
    for (UINT i = 0; i < c.cButtons; ++i) {
      const int id = c.pButtons[i].nButtonID;
      const LPCWSTR text = c.pButtons[i].pszButtonText;
      row.emplace_back(id, text);
    }
  for (const Common& k : kCommon)
    if (c.dwCommonButtons & k.flag) row.emplace_back(k.id, k.text);
  // A config that names no button at all still gets OK, so there is something to click.
  if (c.cButtons == 0 && c.dwCommonButtons == 0) row.emplace_back(IDOK, u"OK");
  if (!row.empty()) {
    y += 6;
    // Right-aligns the row; the final + 6 takes back the gap after the last button. Two buttons:
    // 380 - 12 - 172 + 6 = 202, the second starts at 288 and ends at 368, which is kWidth -
    // kMargin.
    int x = kWidth - kMargin - int(row.size()) * (kButtonWidth + 6) + 6;
    for (const auto& [id, text] : row) {
      const DWORD style = WS_TABSTOP | (id == c.nDefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      child(dialog, u"BUTTON", text, style, x, y, kButtonWidth, kButtonHeight, id);
      x += kButtonWidth + 6;
    }
    y += kButtonHeight;
  }
  if (hasText(c.pszFooter)) {
    y += 10;
    child(dialog, u"STATIC", c.pszFooter, SS_LEFT, kMargin, y, inner, kTextHeight / 2, -1);
    y += kTextHeight / 2;
  }
  // The client height with the bottom margin. Content and one OK button give 12 + 46 + 6 + 24 + 12
  // = 100.
  return y + kMargin;
}

// The config pointer arrives as lParam of WM_INITDIALOG and is used only during that message; the
// modal call keeps the caller's struct alive meanwhile.
INT_PTR taskDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const TASKDIALOGCONFIG& c = *reinterpret_cast<const TASKDIALOGCONFIG*>(lParam);
    SetWindowTextW(dialog, hasText(c.pszWindowTitle) ? c.pszWindowTitle : u"");
    const int height = layOut(dialog, c);
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // SetWindowPos takes the outer size while layOut works in client pixels, so the caption and
    // borders are measured as the difference of both rectangles and added.
    const int frameX = (window.right - window.left) - (client.right - client.left);
    const int frameY = (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(dialog, nullptr, 0, 0, kWidth + frameX, height + frameY, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
  }
  // The id of the clicked button becomes the return value of DialogBoxIndirectParamW, and so the
  // value stored in *button.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// The config is checked before any window exists, and the outputs are written only on success.
// Each output pointer may be null; radio and verification results are constants, as layOut makes
// no such controls.
HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radioButton, BOOL* verificationChecked) {
  if (!config || config->cbSize != sizeof(TASKDIALOGCONFIG) || (config->cButtons && !config->pButtons))
    return E_INVALIDARG;
  for (UINT i = 0; i < config->cButtons; ++i)
    if (!config->pButtons[i].pszButtonText) return E_INVALIDARG;
  // No controls, no menu, class or title: the head and three empty fields.
  alignas(4) unsigned char bytes[24] = {};
  // The head takes 18 bytes and the three empty WORD fields 6, which fills the 24. The size here
  // is in dialog units and provisional: WM_INITDIALOG replaces it once the controls are laid out.
  const DLGTEMPLATE head{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0,
                         short(kWidth * 4 / 6), short(120)};
  std::memcpy(bytes, &head, sizeof(head));
  const INT_PTR result = DialogBoxIndirectParamW(config->hInstance, reinterpret_cast<const DLGTEMPLATE*>(bytes),
                                                 config->hwndParent, taskDialogProc,
                                                 reinterpret_cast<LPARAM>(config));
  if (result == -1) return E_INVALIDARG;
  if (button) *button = int(result);
  if (radioButton) *radioButton = 0;
  if (verificationChecked) *verificationChecked = FALSE;
  return S_OK;
}

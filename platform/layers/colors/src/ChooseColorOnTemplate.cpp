/*
 * Loads a dialog template from the current resource module and runs the system colour dialog on it
 * with the caller's hook, handing back the answer and the colour.
 */
#include "ChooseColorOnTemplate.h"

#include "ui/afx.h"
#include "win/resource.h"

namespace colorbooks {

BOOL ChooseColorOnTemplate(UINT templateId, HWND owner, COLORREF* customColors, LPCCHOOKPROC hook, COLORREF* result) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG);
  HGLOBAL dialogTemplate = found ? LoadResource(module, found) : nullptr;
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = owner;
  choose.hInstance = reinterpret_cast<HWND>(dialogTemplate);
  choose.rgbResult = 0x808080;
  choose.lpCustColors = customColors;
  choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_ENABLETEMPLATEHANDLE;
  choose.lpfnHook = hook;
  const BOOL chosen = ChooseColorW(&choose);
  // Written after a cancel too, so only a nonzero return makes the colour a choice.
  if (result) *result = choose.rgbResult;
  return chosen;
}

}  // namespace colorbooks

/*
 * Diverts key presses from the tree control: Escape, or a key pressed while Ctrl is down, goes to
 * the parent instead.
 */
#include "CTreeCtrlEx.h"

IMPLEMENT_DYNAMIC(CTreeCtrlEx, CTreeCtrl)

BEGIN_MESSAGE_MAP(CTreeCtrlEx, CTreeCtrl)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CTreeCtrlEx::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_ESCAPE || GetKeyState(VK_CONTROL) < 0) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CHAR, key, MAKELPARAM(repeat, flags));
    return;
  }
  CTreeCtrl::OnKeyDown(key, repeat, flags);
}

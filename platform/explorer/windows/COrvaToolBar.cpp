/*
 * Frees a toolbar's image list with the toolbar and sends the coordinate system box's
 * notifications to the frame, leaving other commands to the base class.
 */
#include "COrvaToolBar.h"

IMPLEMENT_DYNCREATE(COrvaToolBar, CToolBar)
IMPLEMENT_DYNCREATE(CUCSToolBar, COrvaToolBar)

COrvaToolBar::~COrvaToolBar() { m_imageList.DeleteImageList(); }

BOOL CUCSToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_box.GetSafeHwnd() && reinterpret_cast<HWND>(lParam) == m_box.GetSafeHwnd()) {
    if (CWnd* frame = GetParent()) return static_cast<BOOL>(frame->SendMessage(WM_COMMAND, wParam, lParam));
  }
  return COrvaToolBar::OnCommand(wParam, lParam);
}

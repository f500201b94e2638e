// The explorer's drawing tree: a tree control that hands Escape and every Ctrl key to its parent as a
// character, so the frame's keys work while the tree has the focus.
#pragma once

#include "ui/afx.h"

class CTreeCtrlEx : public CTreeCtrl {
  DECLARE_DYNAMIC(CTreeCtrlEx)
protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

// The explorer window's toolbars: a toolbar that owns the image list of its buttons, and the coordinate
// system toolbar, whose one button is a drop-down list of the drawing's coordinate systems.
#pragma once

#include "ui/afx.h"

class COrvaToolBar : public CToolBar {
  DECLARE_DYNCREATE(COrvaToolBar)
public:
  // The button images go with the toolbar.
  ~COrvaToolBar() override;
  CImageList& imageList() { return m_imageList; }

protected:
  CImageList m_imageList;
};

class CUCSToolBar : public COrvaToolBar {
  DECLARE_DYNCREATE(CUCSToolBar)
public:
  static constexpr UINT kBoxId = 43014;
  CComboBox& box() { return m_box; }

protected:
  // The box's notifications go on to the frame, as the buttons' commands do.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CComboBox m_box;
};

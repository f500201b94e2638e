// The picture button of the formwork generator dialogs: a push button that shows one fixed picture with a
// transparent background (its image over its mask) and, while active, posts kPictureChosen with its type
// to its parent on a press. No frame, focus or pressed state.
#pragma once

#include <cstdint>

#include "ui/afx.h"

namespace FormworkDialogs {

// Posted to the parent with wParam 0 and lParam the button's type.
constexpr UINT kPictureChosen = WM_APP + 100;

class CButtonBmp : public CButton {
public:
  // The mask and image of the type (0-4) from the current resource module.
  explicit CButtonBmp(int32_t type);
  ~CButtonBmp() override;
  CButtonBmp(const CButtonBmp&) = delete;
  CButtonBmp& operator=(const CButtonBmp&) = delete;

  void setActive(uint8_t active) { m_active = active; }

protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  CBitmap m_mask;
  CBitmap m_image;
  int32_t m_type;
  uint8_t m_active = 0;
};

}  // namespace FormworkDialogs

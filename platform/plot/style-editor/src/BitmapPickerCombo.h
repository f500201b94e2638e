// An owner-drawn combo whose items show a bitmap (not owned) beside their text.
#pragma once

#include "ui/afx.h"

class OvBitmapPickerCombo : public CComboBox {
public:
  OvBitmapPickerCombo() = default;
  ~OvBitmapPickerCombo() override = default;
  // The position inserted at, or CB_ERR; a bitmap becomes the item's data and sizes the items.
  int InsertBitmap(int position, HBITMAP bitmap, const char16_t* text);
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
  void drawContent(CDC& dc, const DRAWITEMSTRUCT& item);
  int m_widest = 0;
  int m_tallest = 0;
};

// The layer transparency in whole percent (0 to 90): a slider and an edit box that follow each other.
// Template 11749 of the host's resource library, which must be the current resource module.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class TransparencyDialog : public CDialog {
public:
  enum { IDD = 11749 };
  explicit TransparencyDialog(CWnd* parent = nullptr);

  int32_t value = 0;  // set before DoModal, read after IDOK
  CSliderCtrl slider;
  CEdit editBox;

  // The number a text holds when it is a whole decimal integer from 0 to 90 (leading blanks allowed; the
  // empty text is 0); false otherwise.
  static bool parsePercent(const char16_t* text, int& percent);

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnEditChanged();
  afx_msg void OnOkButton();
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()
};

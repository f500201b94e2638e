// The small dialog base the colour dialog and its index page share: a tool-tip relay, the help button's
// icon, a help operation, and the host told when a modal loop starts and ends.
#pragma once

#include "ui/afx.h"
#include "ui/afxext.h"

class COrvaDialog : public CDialog {
public:
  COrvaDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
  ~COrvaDialog() override;

  BOOL PreTranslateMessage(MSG* message) override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  // Opens the dialog's help.
  virtual void ShowHelp() = 0;

  // Relayed to while its window exists; none of the colour dialogs creates it.
  CToolTipCtrl toolTip;

protected:
  LRESULT OnHelpMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

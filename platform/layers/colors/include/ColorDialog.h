// The platform's colour picker: the system colour dialog run on template 1970 of the current resource
// module with a hook that lays three tabs over it: index colours, the system dialog's own true-colour
// controls, and colour books. The tab shown at OK decides the kind of the result.
#pragma once

#include <cstdint>

#include "ColorBooksDialog.h"
#include "DbCmColor.h"
#include "IndexColorDialog.h"
#include "OrvaDialog.h"
#include "ui/afx.h"

class COrvaColorDialog : public COrvaDialog {
public:
  enum { IDD = 1970 };
  enum { kTab = 2467, kHelp = 9 };

  COrvaColorDialog(OdCmColor initial, CWnd* parent);
  ~COrvaColorDialog() override;

  // 1 when the user pressed OK and a result was taken (then read `color`), else 0.
  INT_PTR DoModal() override;
  void ShowHelp() override;
  void SyncIndexFromColor();
  // The page of tab 0 (1055) and tab 2 (1061) made on first need, as children of the tab control.
  void CreateIndexPage();
  void CreateBooksPage();

  // The dialog that runs (one at a time) and the custom colours every run shares, white at start.
  static COrvaColorDialog* running;
  static COLORREF customColors[16];

  CTabCtrl tabCtrl;
  CEdit redEdit, greenEdit, blueEdit;
  int32_t currentTab = -1;
  CIndexColor2Dialog indexPage;
  CColorBooksDialog booksPage;
  OdCmColor color;
  uint32_t colorIndex = 0;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnSelchangeTab(NMHDR* header, LRESULT* result);
  void OnHelpButton() { ShowHelp(); }
  LRESULT OnHelpMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  static UINT_PTR ColorDialogHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void leaveTab(int tab);
  void enterTab(int tab);
  void showTrueColorControls(bool show);
  // The colour of the books page's current entry: false when there is none or it is encrypted.
  bool takeBookColor();
  // Where a page lies in the tab control: its display area.
  void placePage(CWnd& page);
};

/*
 * Modal dialogs built on this class tell the host when their modal loop starts and ends, pass
 * messages to a tooltip window before normal handling, put an icon on the help button and answer
 * WM_HELP with ShowHelp.
 */
#include "OrvaDialog.h"

#include "OvPlotTools.h"
#include "win/resource.h"

namespace {
constexpr int kHelpButton = 9;
constexpr UINT kHelpIcon = 32014;
constexpr WPARAM kImageIcon = 1;
}  // namespace

BEGIN_MESSAGE_MAP(COrvaDialog, CDialog)
  ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

COrvaDialog::~COrvaDialog() {
  if (toolTip.GetSafeHwnd()) toolTip.DestroyWindow();
}

BOOL COrvaDialog::PreTranslateMessage(MSG* message) {
  if (toolTip.GetSafeHwnd()) toolTip.RelayEvent(message);
  return CDialog::PreTranslateMessage(message);
}

INT_PTR COrvaDialog::DoModal() {
  OrvaComEvents::appBeginModal();
  // Each return of the base call reaches appEndModal, so begin and end stay paired.
  const INT_PTR result = CDialog::DoModal();
  OrvaComEvents::appEndModal();
  return result;
}

BOOL COrvaDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // A template without this button still opens.
  if (CWnd* help = GetDlgItem(kHelpButton)) {
    HINSTANCE module = AfxGetResourceHandle();
    if (HICON icon = LoadIconW(module, MAKEINTRESOURCEW(kHelpIcon)))
      help->SendMessage(BM_SETIMAGE, kImageIcon, reinterpret_cast<LPARAM>(icon));
  }
  return result;
}

LRESULT COrvaDialog::OnHelpMessage(WPARAM, LPARAM) {
  ShowHelp();
  return Default();
}

/*
 * Runs two small modal dialogs whose answers leave in different ways. The block name dialog writes
 * the typed name into the caller's XRefParameters on OK. The bind dialog starts from the BINDTYPE
 * variable, moves the radio choice through DoDataExchange, and on OK writes BINDTYPE back and
 * leaves m_bind for the caller.
 */
#include "XRefDialogs.h"

#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "OvXRef.h"
#include "XRefFiles.h"
#include "XRefOperation.h"
#include "sds.h"

namespace {
const char16_t* const kGroup = u"TOLVANERES";
constexpr int kNameEdit = 10092;
constexpr int kFileText = 10094;
constexpr int kBindRadio = 10045;
}  // namespace

BlockNameDialog::BlockNameDialog(OdEdCommandContext* context, XRefParameters& parameters, CWnd* parent)
    : CDialog(IDD, parent), m_context(context), m_parameters(parameters) {}

BOOL BlockNameDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), IDD, kGroup, true);
  std::u16string folder;
  if (IOrvaSysvarManager* sysvars = getSysvarManagerInterface(m_context)) sysvars->getString(u"XREFSAVEPATH", folder);
  // XREFSAVEPATH goes in front, so a bare file name is shown with its folder; if the variable
  // cannot be read, the name stands alone.
  if (CWnd* file = GetDlgItem(kFileText))
    file->SetWindowText((folder + m_parameters.GetFileName().c_str()).c_str());
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kNameEdit))) {
    edit->SetWindowText(makeDefaultBlockName(m_context).c_str());
    GotoDlgCtrl(edit);
    edit->SetSel(0, -1);
  }
  // The focus is already on the name box, and FALSE keeps the dialog manager from moving it to its
  // default control.
  return FALSE;
}

void BlockNameDialog::OnOK() {
  CString name;
  if (CWnd* edit = GetDlgItem(kNameEdit)) edit->GetWindowText(name);
  m_parameters.SetBlockName(OvString(static_cast<const char16_t*>(name)));
  CDialog::OnOK();
}

CBindDlg::CBindDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CBindDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, kBindRadio, m_radio);
}

BOOL CBindDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), IDD, kGroup, true);
  int32_t bindType = 0;
  ovedGetVar(u"BINDTYPE", bindType);
  m_radio = bindType != 0 ? 1 : 0;
  m_bind = bindType == 0;
  UpdateData(FALSE);
  PvPrompts::updateDialogTitle(GetSafeHwnd());
  return TRUE;
}

void CBindDlg::OnOK() {
  // This has to come first: it brings the clicked radio into m_radio, from which m_bind is
  // derived.
  UpdateData(TRUE);
  m_bind = m_radio == 0;
  ovedSetVar(u"BINDTYPE", m_bind ? 0 : 1);
  CDialog::OnOK();
}

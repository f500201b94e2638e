#include "TableEditorDlg.h"


IMPLEMENT_DYNAMIC(OvPsTableEditorDlg, CPropertySheet)
BEGIN_MESSAGE_MAP(OvPsTableEditorDlg, CPropertySheet)
END_MESSAGE_MAP()

OvPsTableEditorDlg::OvPsTableEditorDlg(const char16_t* caption, CWnd* owner) : CPropertySheet(caption, owner) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  AddPage(&m_general);
  AddPage(&m_formView);
}

OvPsTableEditorDlg::~OvPsTableEditorDlg() = default;

void OvPsTableEditorDlg::setFileName(const OdString& path) {
  m_path = path;
  m_general.setFileName(path);
  m_formView.setFileName(path);
}

void OvPsTableEditorDlg::setTable(OvPsPlotStyleTable* original, OvPsPlotStyleTable* edited) {
  m_original = original;
  m_edited = edited;
  m_general.setTable(edited);
  m_formView.setTable(edited);
}

INT_PTR OvPsTableEditorDlg::DoModal() { return CPropertySheet::DoModal(); }

BOOL OvPsTableEditorDlg::OnInitDialog() { return CPropertySheet::OnInitDialog(); }

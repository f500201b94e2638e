/*
 * Runs a modal property sheet in which a general page and a form-view page edit one shared copy of
 * a plot style table. The caller sets the file name and the tables before DoModal, because
 * OnInitDialog builds the window title from the stored path. The sheet writes no file and hands
 * its pages just the copy, so the caller fetches the result through editedTable and decides what
 * to do with it. The Help button and WM_HELP end in the same help call.
 */
#include "TableEditorDlg.h"

#include <string>

#include "OrvaCommon.h"
#include "OrvaPlotStyleEditor.h"
#include "OvPlotTools.h"
#include "resource.h"


IMPLEMENT_DYNAMIC(OvPsTableEditorDlg, CPropertySheet)
BEGIN_MESSAGE_MAP(OvPsTableEditorDlg, CPropertySheet)
  ON_MESSAGE(WM_HELP, OnHelpRequest)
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

// The title names the file: its base name and its extension.
BOOL OvPsTableEditorDlg::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  PvPrompts::setPropertyPageTitles(this, pse::kResourceModule, true);
  if (CWnd* help = GetDlgItem(IDHELP)) help->EnableWindow(TRUE);
  std::u16string path(m_path.c_str());
  // Both kinds of slash count. "C:\Styles\Walls.v2.stb" gives the file "Walls.v2.stb", the base
  // "Walls.v2" and the extension ".stb"; a name without a dot leaves the extension empty.
  const size_t slash = path.find_last_of(u"\\/");
  const std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of(u'.');
  const std::u16string base = dot == std::u16string::npos ? file : file.substr(0, dot);
  const std::u16string extension = dot == std::u16string::npos ? std::u16string() : file.substr(dot);
  OdString title;
  title.format(pse::resourceString(IDS_EDITOR_TITLE).c_str(), base.c_str(), extension.c_str());
  // An empty title leaves the caption given to the constructor in place.
  if (!title.isEmpty()) SetWindowText(title.c_str());
  return result;
}

// The Help button is the sheet's own, not the active page's.
BOOL OvPsTableEditorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDHELP) {
    LocalSearch::CommandRefHelp(m_hWnd, 185);
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

LRESULT OvPsTableEditorDlg::OnHelpRequest(WPARAM, LPARAM) {
  LocalSearch::CommandRefHelp(m_hWnd, 185);
  return TRUE;
}

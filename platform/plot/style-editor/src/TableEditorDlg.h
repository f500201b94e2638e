// The table editor: a property sheet with the general page and the form-view page over a copy of the
// table; only OK hands the edits back.
#pragma once

#include "EditorPages.h"
#include "OvPsPlotStyleServices.h"
#include "ui/afx.h"

class OvPsTableEditorDlg : public CPropertySheet {
  DECLARE_DYNAMIC(OvPsTableEditorDlg)

public:
  // No Apply button, a Help button; the general page first, the form-view page second.
  OvPsTableEditorDlg(const char16_t* caption, CWnd* owner);
  ~OvPsTableEditorDlg() override;

  void setFileName(const OdString& path);
  // The caller's table (not owned) and the copy both pages edit.
  void setTable(OvPsPlotStyleTable* original, OvPsPlotStyleTable* edited);
  OvPsPlotStyleTablePtr editedTable() const { return m_edited; }
  const OdString& fileName() const { return m_path; }

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  OvPsPlotStyleTable* m_original = nullptr;
  OvPsPlotStyleTablePtr m_edited;
  OvPsTbEditGeneralPage m_general;
  OvPsTbEditFormViewPage m_formView;
  OdString m_path;
};

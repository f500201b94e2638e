// The lineweight list of a table: values in millimetres or inches, edited in place, sorted; styles keep
// the widths they used when the list is sorted.
#pragma once

#include <memory>
#include <vector>

#include "OvPsPlotStyleServices.h"
#include "ui/afx.h"

class OvPsEditLineweightDlg : public CDialog {
public:
  OvPsEditLineweightDlg(OvPsPlotStyleTable* table, int initialRow, CWnd* parent);
  ~OvPsEditLineweightDlg() override;
  BOOL DestroyWindow() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnMillimetres();
  afx_msg void OnInches();
  afx_msg void OnEditValue();
  afx_msg void OnSort();
  afx_msg void OnHelpButton();
  afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  struct Row {
    int32_t start;
    int32_t current;
    double value;
  };
  void fill();
  void showValues(bool inches);
  OdString shown(double millimetres, bool inches) const;

  OvPsPlotStyleTable* m_table;
  CImageList m_images;
  int m_initialRow;
  std::vector<std::unique_ptr<Row>> m_rows;
  CListCtrl m_list;
  CButton m_millimetres;
  CButton m_inches;
};

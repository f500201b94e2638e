// The plot-style dialog of the layer lists: by layer, by block, or a named style of the drawing and the
// current table; another table may be chosen and a table edited. Template 12009 of the host's resource
// library, which the caller makes the current resource module (RunCurPlotStyleDialog does).
// CCurPlotStyleDlg is the one the lists show; CSelPlotStyleDlg's own hooks serve when it is shown alone.
#pragma once

#include <vector>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "OdString.h"
#include "ui/afx.h"

class CSelPlotStyleDlg : public CDialog {
public:
  enum { IDD = 12009 };
  // nameType: OdDb::PlotStyleNameType of the current style; styleId: copied (may be null).
  CSelPlotStyleDlg(const OdString& tableName, int nameType, const OdDbObjectId* styleId, CWnd* parent = nullptr);

  OdString getPlotStyleName() const { return m_styleName; }
  OdString getTableName() const { return m_tableName; }

  struct StyleEntry {
    OdString text;  // as listed
    OdString name;
    OdDbObjectId id;
  };

  // In and out: 0 by layer, 1 by block, 3 a named style (2, the default style, only in).
  int m_nameType;
  // Out: the plot-style name dictionary's entry of the chosen style (null for by layer, by block and
  // styles not in the drawing yet).
  OdDbObjectId m_styleId;
  // True once the user picked a table.
  bool m_tableChanged = false;
  // The active document's drawing once the dialog opens.
  OdDbDatabase* m_database = nullptr;
  // 1: the list starts with the by-layer and by-block entries.
  int m_withByLayerAndByBlock = 0;
  std::vector<StyleEntry> m_entries;

protected:
  virtual void fillStyleList();
  virtual void updateStyleText(bool initial);
  virtual void readSelection();
  virtual int32_t helpTopic() const { return 195; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  void showLayoutName();
  void fillTableCombo();
  void onTableSelChange();
  void onStyleSelChange();
  void onStyleDoubleClick();
  void onEditTable();
  void onHelp();
  LRESULT onHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CListBox m_styles;
  OdString m_styleName;
  OdString m_tableName;
};

class CCurPlotStyleDlg : public CSelPlotStyleDlg {
public:
  using CSelPlotStyleDlg::CSelPlotStyleDlg;

protected:
  void fillStyleList() override;
  void updateStyleText(bool initial) override;
  void readSelection() override;
  int32_t helpTopic() const override { return 197; }
  BOOL OnInitDialog() override;
};

// What the lists' plot-style dialog answered.
struct PlotStyleChoice {
  INT_PTR result = IDCANCEL;
  OdString styleName, tableName;
  bool tableChanged = false;
  int nameType = 0;
  OdDbObjectId styleId;
};
// The lists' way to ask: the dialog over the table of the drawing's current layout and the CPLOTSTYLE
// kind, run with the host's resource library current (the previous one restored afterwards).
PlotStyleChoice ChoosePlotStyle(OdDbDatabase* database);

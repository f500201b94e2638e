// The table editor's pages: the general page (description, scale factor, file) and the form view (the
// styles and every property of the selected ones).
#pragma once

#include <memory>
#include <vector>

#include "BitmapPickerCombo.h"
#include "OvPsPlotStyleServices.h"
#include "ui/afx.h"

// Template 103.
class OvPsTbEditGeneralPage : public CPropertyPage {
  DECLARE_DYNAMIC(OvPsTbEditGeneralPage)

public:
  OvPsTbEditGeneralPage();
  ~OvPsTbEditGeneralPage() override;
  void setFileName(const OdString& path) { m_path = path; }
  void setTable(OvPsPlotStyleTable* table) { m_table = table; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDescriptionChange();
  afx_msg void OnApplyFactor();
  afx_msg void OnScaleFactorChange();
  afx_msg void OnScaleFactorLeft();
  BOOL OnKillActive() override;
  DECLARE_MESSAGE_MAP()

private:
  OvPsPlotStyleTable* m_table = nullptr;
  OdString m_path;
  CEdit m_description;
  CButton m_applyFactor;
  CEdit m_scaleFactor;
  CStatic m_fullPath;
  CStatic m_fileName;
  CStatic m_kind;
  CStatic m_legacyNote;
  CBitmap m_kindBitmap;
};

// One colour of the colour combo: its combo position, the colour (blue low, then green, red), a swatch
// filled with it, its name.
struct ColorEntry {
  ColorEntry() = default;
  ColorEntry(const ColorEntry&) = delete;
  ColorEntry& operator=(const ColorEntry&) = delete;
  ~ColorEntry();
  uint8_t index = 255;
  uint32_t color = 0;
  HBITMAP swatch = nullptr;
  char16_t name[35] = {};
};

class OvPsTbEditFormViewPage;

// The data of one row of the style list.
struct StyleRowData {
  OvPsPlotStyle* style = nullptr;
  std::vector<std::unique_ptr<ColorEntry>>* colors = nullptr;
  std::unique_ptr<ColorEntry> custom;
  int colorIndex = -1;
};

// Template 105.
class OvPsTbEditFormViewPage : public CPropertyPage {
  DECLARE_DYNAMIC(OvPsTbEditFormViewPage)

public:
  OvPsTbEditFormViewPage();
  ~OvPsTbEditFormViewPage() override;
  void setFileName(const OdString& path) { m_path = path; }
  void setTable(OvPsPlotStyleTable* table) { m_table = table; }
  // Adds a style of that name, selects it and marks it (the naming dialog's OK).
  void addStyle(const OdString& name);

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAddStyle();
  afx_msg void OnDeleteStyle();
  afx_msg void OnSaveAs();
  afx_msg void OnEditLineweights();
  afx_msg void OnPenOrScreenChange(UINT id);
  afx_msg void OnDescriptionChange();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnColorChange();
  afx_msg void OnPropertyChange(UINT id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  void buildColorList();
  std::unique_ptr<ColorEntry> makeEntry(const char16_t* name, uint8_t red, uint8_t green, uint8_t blue, bool swatch);
  StyleRowData* makeRow(OvPsPlotStyle* style);
  void insertRow(int row, OvPsPlotStyle* style);
  void fillLineweights();
  void showSelection();
  void removeCustomItem();
  void showRowColor(StyleRowData* row);
  void setRowColor(StyleRowData* row, uint8_t red, uint8_t green, uint8_t blue);
  StyleRowData* rowData(int row) const;
  OdString text(uint32_t id) const;

  CImageList m_icons;
  OvPsPlotStyleTable* m_table = nullptr;
  std::vector<OvPsPlotStylePtr> m_selection;
  std::vector<std::unique_ptr<ColorEntry>> m_colors;
  OdString m_path;
  bool m_updating = false;

  CComboBox m_dither;
  CComboBox m_grayscale;
  CComboBox m_linetype;
  CComboBox m_lineweight;
  CComboBox m_endStyle;
  CComboBox m_joinStyle;
  CComboBox m_fillStyle;
  OvBitmapPickerCombo m_color;
  CEdit m_description;
  CEdit m_physicalPen;
  CEdit m_virtualPen;
  CEdit m_screen;
  CComboBox m_adaptive;
  CSpinButtonCtrl m_physicalPenSpin;
  CSpinButtonCtrl m_virtualPenSpin;
  CSpinButtonCtrl m_screenSpin;
  CListCtrl m_styles;
  CButton m_add;
  CButton m_delete;
  CButton m_editLineweights;
  CButton m_saveAs;
};

// Template 106: the name of a new style, refused while empty or taken (in any case).
class OvPsNewStyleDlg : public CDialog {
public:
  OvPsNewStyleDlg(OvPsPlotStyleTable* table, OvPsTbEditFormViewPage* page);

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnNameChange();
  DECLARE_MESSAGE_MAP()

private:
  OvPsPlotStyleTable* m_table;
  OvPsTbEditFormViewPage* m_page;
};

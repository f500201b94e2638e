// The table editor's pages.
#pragma once

#include "OvPsPlotStyleServices.h"
#include "ui/afx.h"

// Template 103: the table's description, scale factor and file name.
class OvPsTbEditGeneralPage : public CPropertyPage {
  DECLARE_DYNAMIC(OvPsTbEditGeneralPage)

public:
  OvPsTbEditGeneralPage();
  void setFileName(const OdString& path) { m_path = path; }
  void setTable(OvPsPlotStyleTable* table) { m_table = table; }

protected:
  DECLARE_MESSAGE_MAP()

private:
  OvPsPlotStyleTable* m_table = nullptr;
  OdString m_path;
};

// Template 105: the styles and their properties.
class OvPsTbEditFormViewPage : public CPropertyPage {
  DECLARE_DYNAMIC(OvPsTbEditFormViewPage)

public:
  OvPsTbEditFormViewPage();
  void setFileName(const OdString& path) { m_path = path; }
  void setTable(OvPsPlotStyleTable* table) { m_table = table; }

protected:
  DECLARE_MESSAGE_MAP()

private:
  OvPsPlotStyleTable* m_table = nullptr;
  OdString m_path;
};

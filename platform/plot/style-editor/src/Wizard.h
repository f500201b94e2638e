// The add-table wizard: a new colour-dependent or named table, or a copy of a table file, written under a
// name the user types into the caller's folder.
#pragma once

#include "OvPsPlotStyleServices.h"
#include "PenSettings.h"
#include "ui/afx.h"

class OvPsAddTableWizard;

// The pages' common part: the wizard buttons, the title, the step labels and the page flow.
class OvPsAddTableWizardPage : public CPropertyPage {
  DECLARE_DYNAMIC(OvPsAddTableWizardPage)

public:
  OvPsAddTableWizardPage(UINT templateId, int position, OvPsAddTableWizard* wizard);

protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;
  // Enables the step labels of the pages visited for a start choice.
  void showSteps(int choice);
  OvPsAddTableWizard& wizard() const { return *m_wizard; }
  int m_position;

private:
  OvPsAddTableWizard* m_wizard;
};

// Template 108: where the table comes from.
class OvPsAddTableWizardPage1 : public OvPsAddTableWizardPage {
public:
  explicit OvPsAddTableWizardPage1(OvPsAddTableWizard* wizard);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Template 109: colour-dependent or named.
class OvPsAddTableWizardPage2 : public OvPsAddTableWizardPage {
public:
  explicit OvPsAddTableWizardPage2(OvPsAddTableWizard* wizard);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};

// Template 110: the existing file.
class OvPsAddTableWizardPage3 : public OvPsAddTableWizardPage {
public:
  explicit OvPsAddTableWizardPage3(OvPsAddTableWizard* wizard);

protected:
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void checkFile();
  void browse();
};

// Template 111: the new file's name.
class OvPsAddTableWizardPage4 : public OvPsAddTableWizardPage {
public:
  explicit OvPsAddTableWizardPage4(OvPsAddTableWizard* wizard);

protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void checkName();
};

// Template 112: the summary, the edit button and Finish.
class OvPsAddTableWizardPage5 : public OvPsAddTableWizardPage {
public:
  explicit OvPsAddTableWizardPage5(OvPsAddTableWizard* wizard);

protected:
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class OvPsAddTableWizard : public CPropertySheet {
  DECLARE_DYNAMIC(OvPsAddTableWizard)

public:
  OvPsAddTableWizard(const OdString& folder, const OdArray<PenSettings>* pens, bool inches);
  ~OvPsAddTableWizard() override;

  // The heading text of a page position, and the window title while that page shows.
  static uint32_t headingText(int position);
  void setTitleFor(int position);

  // The typed name made a table file name of the kind; false when it is not a plain file name (the
  // message is shown unless the text is empty).
  bool normaliseName(OdString& name);
  // The table the start choice builds (null: none).
  OvPsPlotStyleTablePtr buildTable();
  void takeKindOf(const OvPsPlotStyleTablePtr& table) { m_kind = table->isAciTableAvailable() ? 0 : 1; }
  // Algorithm of the edit button and of Finish; true when the wizard may end.
  void editBuiltTable();
  bool finish();
  void showHelp();

  int m_choice = 2;
  int m_kind = 0;
  bool m_written = false;
  const OdArray<PenSettings>* m_pens;
  bool m_inches;
  OdString m_resultName;
  OdString m_folder;
  // What the name and existing-file pages hold, as typed.
  OdString m_typedName;
  OdString m_existingPath;

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  friend class OvPsAddTableWizardPage;
  OvPsAddTableWizardPage1 m_page1;
  OvPsAddTableWizardPage2 m_page2;
  OvPsAddTableWizardPage3 m_page3;
  OvPsAddTableWizardPage4 m_page4;
  OvPsAddTableWizardPage5 m_page5;
};

// The quick-select dialog on template 4000: where to look, the object type, one of its properties, an
// operator and a value, and how the matches combine into the new selection set.
#pragma once

#include <memory>
#include <string>

#include "QuickSelectControls.h"
#include "QuickSelectManager.h"
#include "ui/PvButtonST.h"
#include "ui/afx.h"

class PvQuickSelectDlg : public CDialog {
public:
  explicit PvQuickSelectDlg(CWnd* parent);
  ~PvQuickSelectDlg() override;

  // Takes copies of the catalogue and sets the starting state.
  void setData(const qselect::PropertyValueMap& propertyValues, const qselect::TypePropertyMap& typeProperties,
               const qselect::TypeSetMap& selectionTypes, const qselect::TypeSetMap& drawingTypes);
  qselect::PvQuickSelectQuery getQuery() const;

  // What the tests read of a showing.
  const CString& propertyName() const { return m_propertyName; }
  const CString& objectType() const { return m_objectType; }
  PvQuickSelectControl* valueControl() const { return m_holder ? m_holder->control.get() : nullptr; }
  bool hasValueControl() const { return m_holder && m_holder->created; }
  const qselect::PropertyValueMap& propertyValues() const { return m_propertyValues; }

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;

  void OnScopeChanged();
  void OnObjectTypeChanged();
  void OnPropertySelected();
  void OnOperatorChanged();
  void OnAppendClicked();
  void OnPick();
  DECLARE_MESSAGE_MAP()

private:
  const qselect::TypeSetMap& scopeTypes() const;
  const OdStringArray* typeProperties() const;
  void fillScope();
  void fillObjectTypes();
  void fillProperties();
  void fillOperators();
  void selectFirstProperty();
  void buildValueControl();
  void readControls() { UpdateData(TRUE); }

  CString m_propertyName;
  int m_propertyIndex = -1;
  CString m_objectType;
  int m_operatorIndex = 0;
  int m_scopeIndex = 0;
  CListBox m_properties;
  qselect::PropertyValueMap m_propertyValues;
  qselect::TypePropertyMap m_typeProperties;
  qselect::TypeSetMap m_selectionTypes;
  qselect::TypeSetMap m_drawingTypes;
  std::unique_ptr<PvQuickSelectControlHolder> m_holder;
  CRect m_valueRect;
  PvButtonST m_pick;
  // The flags' buttons as the exchange reads them.
  int m_include = 1;
  int m_exclude = 0;
  int m_append = 0;
};

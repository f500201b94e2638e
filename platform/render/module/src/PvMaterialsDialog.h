// MATERIALS: the drawing's materials listed by name, created, edited and deleted in place, or one chosen
// to be applied to objects the user then selects.
#pragma once

#include "DbObjectId.h"
#include "EdCommandStack.h"
#include "ui/afx.h"

class OdDbDatabase;

class PvMaterialsDialog : public CDialog {
public:
  enum { IDD = 102 };
  explicit PvMaterialsDialog(OdEdCommandContext* context, CWnd* parent = nullptr);

  OdEdCommandContext* context;
  CListBox materialList;
  CButton deleteButton;
  bool applyFlag = false;
  OdDbObjectId chosenMaterial;

  // The list emptied and filled with the names of the dictionary's materials, in its sorted order.
  void fillMaterialList();

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnSelectionChange();
  void OnCreateMaterial();
  void OnEditMaterial();
  void OnApply();
  void OnDelete();
  DECLARE_MESSAGE_MAP()

private:
  OdDbDatabase* database() const;
  // The selected entry's text; false when none is selected.
  bool selectedName(OdString& name) const;
};

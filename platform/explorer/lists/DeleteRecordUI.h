// Deleting records of a symbol table from an explorer list: records nothing uses are erased, and for each
// one still in use the user decides (COrvaMessItemDialog, templates 12103 and 12104 of the host's resource
// library) whether to erase it with what uses it, to replace its references by another record, or to keep
// it. Linetypes and text styles first go through the layers and dimension styles that use them.
#pragma once

#include <cstdint>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "OdString.h"
#include "ui/afx.h"

class DeleteSymbolTableRecordUIFiler {
public:
  // Appends every record that may replace a deleted one (none of excluded): ids and names at one index.
  virtual void fillReplacementList(const OdDbObjectIdArray& excluded, OdDbObjectIdArray& candidateIds,
                                   OdStringArray& candidateNames) = 0;
  virtual OdString getRecordName(const OdDbObjectId& id) = 0;
};

// The candidates and names of the rows of an explorer list (name in column 0, record id as row data).
class CDeleteSymbolTableRecordUIListboxFiler : public DeleteSymbolTableRecordUIFiler {
public:
  explicit CDeleteSymbolTableRecordUIListboxFiler(CListCtrl* list) : m_list(list) {}
  void fillReplacementList(const OdDbObjectIdArray& excluded, OdDbObjectIdArray& candidateIds,
                           OdStringArray& candidateNames) override;
  OdString getRecordName(const OdDbObjectId& id) override;
  virtual ~CDeleteSymbolTableRecordUIListboxFiler() = default;

private:
  CListCtrl* m_list;
};

struct MessItemInfo {
  OdString caption, deleteText, messageText, replaceText, extraText, keepText;
  int32_t flags = 0;  // 1: "apply to all" shown; 2: template 12103 instead of 12104
  int32_t initialChoice = 2;
  OdStringArray candidateNames;
  int32_t initialCandidate = 0;
};

struct MessItemChoice {
  int32_t choice = 2;  // 0 the first radio (59408), 1 replace (59400), 2 the third (59401)
  int32_t candidate = 0;
};

class COrvaMessItemDialog : public CDialog {
public:
  COrvaMessItemDialog(UINT templateId, CWnd* parent, const MessItemInfo* info, MessItemChoice* choice);
  // 0 for "apply to all" (59403), IDOK (59404, Enter), 59404 after a double click on a choice, IDCANCEL.
  INT_PTR DoModal() override;

protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void onApplyToAll();
  void onConfirm();
  void onCancelButton();
  void onChoiceClicked();
  void onDeleteDoubleClicked();
  void onReplaceDoubleClicked();
  void onKeepDoubleClicked();
  DECLARE_MESSAGE_MAP()

private:
  void readAnswer();
  int selectedCandidate() const;
  void enableCandidates();

  UINT m_templateId;
  const MessItemInfo* m_info;
  MessItemChoice* m_choice;
};

class CDeleteSymbolTableRecordUI {
public:
  CDeleteSymbolTableRecordUI(OdDbDatabase* database, DeleteSymbolTableRecordUIFiler* filer, CWnd* parent);
  virtual ~CDeleteSymbolTableRecordUI();
  // Deletes the records (all of one table, in the list's row order); the array is consumed.
  virtual void deleteRecords(OdDbObjectIdArray& ids);
  // Erases every object of the record's drawing whose stored data refers to the record.
  virtual void eraseReferencingObjects(const OdDbObjectId& id);
  // Makes every object of the drawing that refers to oldId refer to newId.
  virtual void replaceReferences(const OdDbObjectId& oldId, const OdDbObjectId& newId);
  // A pass of the table's own before the decisions; may drop records the user keeps. False: cancelled.
  virtual bool resolveSpecialReferences(OdDbObjectIdArray& ids);

protected:
  // Shows the question; what the dialog answered (a dialog that cannot be made counts as IDOK).
  INT_PTR ask(const MessItemInfo& info, MessItemChoice& choice);
  // Erases the record; one the kit refuses (116) is told and becomes a candidate.
  void eraseAndReport(const OdDbObjectId& id, OdDbObjectIdArray& candidateIds, OdStringArray& candidateNames);
  // The layers or dimension styles of a table that use the record, each asked about; false: cancelled.
  bool resolveInTable(const OdDbObjectId& record, const OdDbObjectId& table, uint32_t messageId,
                      const char16_t* defaultMessage, MessItemInfo& info, MessItemChoice& choice,
                      OdDbObjectIdArray& candidateIds, bool& referenced);
  bool resolveTables(OdDbObjectIdArray& ids, bool withLayers, uint32_t styleMessageId, const char16_t* defaultMessage);

  OdDbDatabasePtr m_database;
  DeleteSymbolTableRecordUIFiler* m_filer;
  CWnd* m_parent;
};

class CDeleteLinetypeTableRecordUI : public CDeleteSymbolTableRecordUI {
public:
  using CDeleteSymbolTableRecordUI::CDeleteSymbolTableRecordUI;
  bool resolveSpecialReferences(OdDbObjectIdArray& ids) override;
};

class CDeleteTextStyleTableRecordUI : public CDeleteSymbolTableRecordUI {
public:
  using CDeleteSymbolTableRecordUI::CDeleteSymbolTableRecordUI;
  bool resolveSpecialReferences(OdDbObjectIdArray& ids) override;
};

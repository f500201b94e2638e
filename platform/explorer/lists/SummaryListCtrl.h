// The explorer's summary of a drawing: one row per category of named records with how many the drawing
// holds, and under the references one row per kind of reference. Filled once per drawing and kept in
// step by its own database reactor.
#pragma once

#include "DbDatabase.h"
#include "OrvaExplorerModel.h"
#include "OrvaListCtrl.h"
#include "OvString.h"
#include "ui/afxext.h"

class OEXP_CSummaryListCtrl : public COrvaListCtrl {
public:
  class OEXP_CSummaryListCtrlDatabaseReactor : public OdDbDatabaseReactor {
  public:
    OEXP_CSummaryListCtrl* list = nullptr;
    void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
    // An erased record leaves its category's count too.
    void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;
    void goodbye(const OdDbDatabase* database) override;
  };

  // The rows: categories 0 to 8, then the five kinds of references.
  enum Row { kReferencesRow = 8, kFirstKindRow = 9, kRows = 14 };

  OEXP_CSummaryListCtrl();
  ~OEXP_CSummaryListCtrl() override;

  virtual void onObjectModified(const OdDbDatabase* database, const OdDbObject* object);
  virtual void onObjectAppended(const OdDbDatabase* database, const OdDbObject* object);
  int rowIndent(int row) const override;

  void attach(OdDbDatabase* database);
  void detach();

  OrvaExplorerContext context{};
  OdDbDatabase* m_database = nullptr;  // not referenced
  OdSmartPtr<OEXP_CSummaryListCtrlDatabaseReactor> m_reactor;
  CImageList* m_pictures = nullptr;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// Shows the drawing's counts; the drawing shown already keeps its rows.
void FillSummaryList(OEXP_CSummaryListCtrl* list, OdDbDatabase* database);
// Counts again the category of a changed record (appended: one entering the drawing).
void UpdateSummaryCounts(OEXP_CSummaryListCtrl* list, const OdDbObject* object, bool appended = false);
// 1 when the row was inserted, with its count in column 1.
int InsertSummaryRow(OEXP_CSummaryListCtrl* list, const OvString& text, int count, int row, int data);

// The base of the explorer's category lists: the records of one category of one drawing, one row each
// (the record's id as the row's data, its name in column 0, image 0 on the current record), columns from
// the category table, kept in step with the drawing by a database reactor.
#pragma once

#include <cstdint>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "OrvaExplorerModel.h"
#include "OrvaListCtrl.h"
#include "OvString.h"

// The frame's handler of characters typed into any explorer view; 1: the character was taken.
class IOrvaExplorerCharHandler {
public:
  virtual int onChar(UINT ch, UINT repeat, UINT flags) = 0;

protected:
  ~IOrvaExplorerCharHandler() = default;
};

class OEXP_CListCtrl : public COrvaListCtrl {
  DECLARE_DYNAMIC(OEXP_CListCtrl)
public:
  class OEXP_CListCtrlDatabaseReactor : public OdDbDatabaseReactor {
  public:
    OEXP_CListCtrl* list = nullptr;
    void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;
    void headerSysVarChanged(const OdDbDatabase* database, const OdString& name) override;
    void goodbye(const OdDbDatabase* database) override;
  };

  static constexpr int kNoImage = -2;

  explicit OEXP_CListCtrl(int32_t category);
  ~OEXP_CListCtrl() override;

  virtual void setDatabase(OdDbDatabase* database, bool force);
  virtual void refreshCurrentMark(OdDbDatabase* database);
  virtual int firstRecordRow();
  virtual int category();
  virtual int insertRecordRow(OdDbObject* record, int row);
  virtual void updateRecordRow(int row, const OdDbObjectId& id);
  virtual void getCurrentRecordId(OdDbObjectId& id, OdDbDatabase* database);
  virtual void recordAdded(OdDbObject* record);
  virtual void recordChanged(OdDbObject* record);
  virtual bool canDelete(const OdDbObjectId& id);
  // The selected records that may go, to the delete-record questions of the list's table.
  virtual void deleteSelected();
  virtual void selectAll();
  virtual void selectNone();
  virtual int onColumnClick(NMHDR* notification);
  virtual void onObjectModified(const OdDbDatabase* database, const OdDbObject* object);
  virtual void onObjectAppended(const OdDbDatabase* database, const OdDbObject* object);
  virtual void onObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased);
  virtual void onHeaderSysVarChanged(const OdDbDatabase* database, const OdString& name);

  OrvaExplorerContext context{};  // copied in by the detail view
  OdDbDatabase* database() const { return m_database; }
  const OdDbObjectId& currentRecord() const { return m_currentRecordId; }

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void onGetDispInfo(NMHDR* header, LRESULT* result);
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onColumnClickNotify(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  int32_t m_category;
  OdDbObjectId m_currentRecordId;
  OdDbDatabase* m_database = nullptr;  // not referenced
  OdSmartPtr<OEXP_CListCtrlDatabaseReactor> m_reactor;
  int32_t m_extra = 0;  // for the derived lists

private:
  OrvaRecordsStorage* storageOf(OdDbDatabase* database);
};

// A list of a category that has no list of its own yet: it shows no rows.
class OEXP_CStubListCtrl : public OEXP_CListCtrl {
public:
  explicit OEXP_CStubListCtrl(int32_t category) : OEXP_CListCtrl(category) {}
  int insertRecordRow(OdDbObject*, int) override { return 0; }
};

class IOrvaServicesManager;
// The host's services manager the list was handed, else the host's own.
IOrvaServicesManager* ListServicesManager(OEXP_CListCtrl* list);

// A message text with its "%1" replaced by the argument.
OvString FormatWithArgument(const OvString& format, const OvString& argument);

bool InsertExplorerListItem(CListCtrl* list, const OvString& name, int row, const OdDbObjectId& data);
void SetItemNameText(CListCtrl* list, const OvString& name, int row);
int FindItemByObjectId(CListCtrl* list, const OdDbObjectId& id);
// The record id a row holds as its data (null for none).
OdDbObjectId RecordIdOfRow(const CListCtrl* list, int row);
// Two names by their code units as unsigned 16-bit values: -1, 0 or 1.
int CompareCodeUnits(const OdString& first, const OdString& second);
// Tells 10137 with the host's invalid characters (a name the host's rule refused).
void ShowInvalidNameMessage();
void RefreshAllRows(OEXP_CListCtrl* list);
// A name the user typed for a record: refused (and told why) when empty or against the symbol-name rule.
bool ValidateNewRecordName(const OvString& name);
void ShowRenameError(CListCtrl* list, int errorCode);
void ShowExplorerMessage10088(CListCtrl* list);
void StartRenameOfRecord(OEXP_CListCtrl* list, const OdDbObjectId& id);
// The sort order a list keeps under the host's user key; false when the key cannot be opened (or, on
// loading, either value is missing or not four bytes).
bool SaveSortState(const OvString& keyPath, int sortColumn, int sortType);
// The column widths a list keeps under the host's user key, as values "0", "1", ...: read, values above 0
// taken by their low 16 bits (others, and values that cannot be read, leave the width); written, widths
// of 0 left out.
void LoadColumnWidths(CListCtrl* list, const OvString& keyPath, int columns);
void SaveColumnWidths(CListCtrl* list, const OvString& keyPath, int columns);
bool LoadSortState(const OvString& keyPath, int& sortColumn, int& sortType);
// The selected rows' records that may be deleted, in row order; a record current in its drawing is told
// (10117) and left out.
void DeleteSelectedRecords(OEXP_CListCtrl* list, OdDbObjectIdArray& ids);

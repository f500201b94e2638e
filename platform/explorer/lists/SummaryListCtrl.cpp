/*
 * Shows one row per category of a drawing with the number of its records, plus an indented row for
 * each kind of external reference. FillSummaryList binds the list to a database through attach and
 * inserts the rows in a fixed order, which later updates rely on to find a row by its number. From
 * then on the reactor forwards database events to the list, which recounts the category of the
 * touched object through UpdateSummaryCounts instead of adjusting the old number. Counts come
 * either from walking a symbol table or from the storages of the explorer model. Detaching stops
 * the events and clears the shared m_database pointer that the handlers check first.
 */
#include "SummaryListCtrl.h"

#include "DbBlockTableRecord.h"
#include "DbRasterImageDef.h"
#include "DbSymbolTable.h"
#include "DbUnderlayDefinition.h"
#include "BlockTableStorage.h"
#include "ExplorerCategoryTable.h"
#include "ExternalReferencesListCtrl.h"
#include "RxObjectImpl.h"
#include "XRefRecordsStorage.h"
#include "ui/listdrag.h"
#include "ui/lockupdate.h"
#include "win/text.h"

namespace {

// The order is shared with the results of kindOf, the slots of the counts arrays and the pictures
// loaded in OnCreate, so a kind must be moved in all of them together.
const char16_t* const kKindTexts[5] = {u"DWG", u"Images", u"DWF", u"DGN", u"PDF"};

// The kit tells of a record as it enters the drawing, before its container lists it: such a record
// (`entering`) is counted as well.

// The records of a symbol table that are not erased.
int countTable(OdDbDatabase* database, int category, const OdDbObject* entering) {
  // A category whose container is missing or cannot be opened counts as 0; a container that opens
  // but is no symbol table throws.
  const OdDbObjectId container = GetCategoryContainerId(category, database);
  OdDbObjectPtr object;
  if (container.isNull() || container.openObject(object, OdDb::kForRead) != eOk) return 0;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
  if (table.isNull()) throw OdError(eNotThatKindOfClass);
  int count = 0;
  bool seen = false;
  // The second argument makes the iterator skip erased records, so an erasure lowers the count at
  // the next walk.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
    ++count;
    seen = seen || (entering && it->getRecordId() == entering->objectId());
  }
  // The entering record is added only if the walk did not meet it. With 4 records listed and a
  // fifth entering, the result is 5 whether or not the table already lists the fifth. The owner
  // test keeps out records that belong to another container.
  if (entering && !seen && !entering->isErased() && entering->ownerId() == container) ++count;
  return count;
}

// Only category 6 takes the entering record into account; for category 5 the storage's own count
// is returned as it is.
int storageCount(OEXP_CSummaryListCtrl* list, OdDbDatabase* database, int category, const OdDbObject* entering) {
  OrvaRecordsStorage* storage = list->context.model ? list->context.model->getStorage(database, category) : nullptr;
  if (!storage) return 0;
  const OdDbBlockTableRecord* block = category == 6 ? OdDbBlockTableRecord::cast(entering).get() : nullptr;
  if (!block) return storage->getRecordCount();
  OdDbObjectIdArray ids;
  storage->getRecordIds(ids);
  int count = int(ids.size());
  // The block is counted on top of the storage's ids only when it is unerased, owned by this
  // drawing's block table, not yet among the ids and listable.
  if (!block->isErased() && block->ownerId() == database->getBlockTableId() && !ids.contains(block->objectId()) &&
      IsListableBlock(block))
    ++count;
  return count;
}

int kindOf(const OdDbObject* object) {
  if (object->isKindOf(OdDbBlockTableRecord::desc())) return 0;
  if (object->isKindOf(OdDbRasterImageDef::desc())) return 1;
  if (object->isKindOf(OdDbDwfDefinition::desc())) return 2;
  if (object->isKindOf(OdDbDgnDefinition::desc())) return 3;
  if (object->isKindOf(OdDbPdfDefinition::desc())) return 4;
  return -1;
}

// Fills all five slots, with zeros when there is no model or no reference storage, so callers can
// add them up without a check.
void kindCounts(OEXP_CSummaryListCtrl* list, OdDbDatabase* database, int counts[5], const OdDbObject* entering) {
  auto* storage = dynamic_cast<XRefRecordsStorage*>(list->context.model ? list->context.model->getStorage(database, 8) : nullptr);
  for (int kind = 0; kind < 5; ++kind) counts[kind] = storage ? storage->getRecordCountOfKind(kind) : 0;
  const int kind = entering ? kindOf(entering) : -1;
  if (!storage || kind < 0 || entering->isErased() || !EntersReferenceContainer(database, entering)) return;
  OdDbObjectIdArray ids;
  storage->getRecordIdsOfKind(ids, kind);
  // The id test prevents counting a definition twice when the storage already lists it.
  if (!ids.contains(entering->objectId())) ++counts[kind];
}

// Categories 5 and 6 are counted by their storages; the others reaching this function are counted
// by walking their symbol table.
int categoryCount(OEXP_CSummaryListCtrl* list, OdDbDatabase* database, int category, const OdDbObject* entering) {
  if (category == 5 || category == 6) return storageCount(list, database, category, entering);
  return countTable(database, category, entering);
}

void registerDefinition(OEXP_CSummaryListCtrl* list, const OdDbObject* object) {
  // The first definition of a kind may bring its dictionary: the storage learns it before counting.
  if (!object->isKindOf(OdDbRasterImageDef::desc()) && !object->isKindOf(OdDbUnderlayDefinition::desc())) return;
  // Changes and erasures come through here too, so the storage can be told of the same definition
  // more than once.
  if (auto* storage = dynamic_cast<XRefRecordsStorage*>(list->context.model ? list->context.model->getStorage(list->m_database, 8) : nullptr))
    storage->onRecordAppended(OdDbObjectPtr(const_cast<OdDbObject*>(object)));
}

// The row check makes an update harmless while the list has no rows yet.
void setCount(OEXP_CSummaryListCtrl* list, int row, int count) {
  if (row < list->GetItemCount()) list->SetItemText(row, 1, win::format(u"%d", count).c_str());
}

// Filters out the many other objects a drawing reports, before the window is locked and anything
// is counted.
bool isCountedKind(const OdDbObject* object) {
  return object->isKindOf(OdDbDimStyleTableRecord::desc()) || object->isKindOf(OdDbBlockTableRecord::desc()) ||
         object->isKindOf(OdDbLayerTableRecord::desc()) || object->isKindOf(OdDbLinetypeTableRecord::desc()) ||
         object->isKindOf(OdDbTextStyleTableRecord::desc()) || object->isKindOf(OdDbViewTableRecord::desc()) ||
         object->isKindOf(OdDbUCSTableRecord::desc()) || object->isKindOf(OdDbRasterImageDef::desc()) ||
         object->isKindOf(OdDbUnderlayDefinition::desc());
}

}  // namespace

// ---------------------------------------------------------------- the reactor

void OEXP_CSummaryListCtrl::OEXP_CSummaryListCtrlDatabaseReactor::objectAppended(const OdDbDatabase* database,
                                                                                const OdDbObject* object) {
  if (list) list->onObjectAppended(database, object);
}
void OEXP_CSummaryListCtrl::OEXP_CSummaryListCtrlDatabaseReactor::objectModified(const OdDbDatabase* database,
                                                                                const OdDbObject* object) {
  if (list) list->onObjectModified(database, object);
}
void OEXP_CSummaryListCtrl::OEXP_CSummaryListCtrlDatabaseReactor::objectErased(const OdDbDatabase* database,
                                                                              const OdDbObject* object, bool) {
  // Erasing and restoring are both handled as a change: the recount gives the right number either
  // way, so the flag is not needed.
  if (list) list->onObjectModified(database, object);
}
void OEXP_CSummaryListCtrl::OEXP_CSummaryListCtrlDatabaseReactor::goodbye(const OdDbDatabase*) {
  // The database is about to go away, so the pointer to it must be dropped here; a later detach
  // then finds null and does nothing.
  if (list) list->detach();
}

// ---------------------------------------------------------------- the list

BEGIN_MESSAGE_MAP(OEXP_CSummaryListCtrl, COrvaListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

OEXP_CSummaryListCtrl::OEXP_CSummaryListCtrl()
    : m_reactor(OdRxObjectImpl<OEXP_CSummaryListCtrlDatabaseReactor>::createObject()) {
  // A plain back pointer that owns nothing; the destructor clears it, and the reactor's methods
  // test it before use.
  m_reactor->list = this;
}

OEXP_CSummaryListCtrl::~OEXP_CSummaryListCtrl() {
  detach();
  m_reactor->list = nullptr;
  delete m_pictures;
}

void OEXP_CSummaryListCtrl::attach(OdDbDatabase* database) {
  // Leaving the former database first keeps the reactor registered with one database at a time.
  detach();
  m_database = database;
  if (database) database->addReactor(m_reactor.get());
}

void OEXP_CSummaryListCtrl::detach() {
  if (m_database) m_database->removeReactor(m_reactor.get());
  m_database = nullptr;
}

int OEXP_CSummaryListCtrl::OnCreate(LPCREATESTRUCT create) {
  // Returning -1 from here makes the creation of the window fail.
  if (COrvaListCtrl::OnCreate(create) == -1) return -1;
  setHighlightMode(1);
  Invalidate(TRUE);
  struct Column {
    UINT mask;
    int format, width, title;
    const char16_t* fallback;
  } columns[2] = {{LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT, 200, 10115, u"Name"},
                  {LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, LVCFMT_CENTER, 90, 10116, u"Count"}};
  for (int i = 0; i < 2; ++i) {
    const OvString title = ExplorerText(columns[i].title, columns[i].fallback);
    LVCOLUMNW lv{};
    lv.mask = columns[i].mask;
    lv.fmt = columns[i].format;
    lv.cx = columns[i].width;
    lv.pszText = const_cast<char16_t*>(title.c_str());
    lv.iSubItem = 0;
    if (InsertColumn(i, &lv) == -1) return -1;
    if (CWnd* header = headerWindow()) {
      // The zeroed item sets the header item's lParam to 0.
      HDITEMW item{};
      item.mask = HDI_LPARAM;
      header->SendMessage(HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
  }
  // Frees the pictures of an earlier window if the control is created again.
  delete m_pictures;
  m_pictures = new CImageList;
  if (!m_pictures->Create(15, 15, ILC_COLOR24 | ILC_MASK, 15, 0)) return -1;
  // The module's resource handle is global state, so it is switched only for loading the bitmaps
  // and put back afterwards.
  const HINSTANCE before = AfxGetResourceHandle();
  if (context.resources) AfxSetResourceHandle(context.resources);
  int bitmaps[15];
  // The pictures go in by row: 0 to 8 for the categories, 9 to 13 for the reference kinds, and 14
  // for the table's tenth entry. InsertSummaryRow uses the row number as the image index.
  for (int c = 0; c < 9; ++c) bitmaps[c] = ExplorerCategoryTable[c].treeBitmapId;
  for (int kind = 0; kind < 5; ++kind) bitmaps[9 + kind] = 41113 + kind;
  bitmaps[14] = ExplorerCategoryTable[9].treeBitmapId;
  for (int id : bitmaps) {
    HBITMAP picture = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    if (picture) {
      // White becomes transparent. The image list keeps its own copy, so the bitmap can be deleted
      // at once.
      ImageList_AddMasked(m_pictures->GetSafeHandle(), picture, RGB(255, 255, 255));
      DeleteObject(picture);
    }
  }
  AfxSetResourceHandle(before);
  SetImageList(m_pictures, LVSIL_SMALL);
  return 0;
}

void OEXP_CSummaryListCtrl::OnDestroy() {
  detach();
  COrvaListCtrl::OnDestroy();
}

int OEXP_CSummaryListCtrl::rowIndent(int row) const { return row >= kFirstKindRow && row < kRows ? 16 : 0; }

void OEXP_CSummaryListCtrl::onObjectModified(const OdDbDatabase* database, const OdDbObject* object) {
  if (database != m_database) return;
  // A definition is in its dictionary by the time it is changed; the storage may learn the dictionary now.
  registerDefinition(this, object);
  // The object is not passed as entering, since its container already lists it.
  UpdateSummaryCounts(this, object);
}

void OEXP_CSummaryListCtrl::onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) {
  if (database != m_database) return;
  registerDefinition(this, object);
  UpdateSummaryCounts(this, object, true);
}

// ---------------------------------------------------------------- the free functions

int InsertSummaryRow(OEXP_CSummaryListCtrl* list, const OvString& text, int count, int row, int data) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = row;
  item.pszText = const_cast<char16_t*>(text.c_str());
  item.iImage = row;
  item.lParam = data;
  const int at = list->InsertItem(&item);
  // Returning 0 keeps the caller's running row from advancing, so the next item takes the place of
  // the failed one.
  if (at == -1) return 0;
  list->SetItemText(at, 1, win::format(u"%d", count).c_str());
  return 1;
}

void FillSummaryList(OEXP_CSummaryListCtrl* list, OdDbDatabase* database) {
  // Filling again for the same drawing does nothing; later changes arrive through the reactor.
  if (database == list->m_database) return;
  list->attach(database);
  if (!database) return;
  list->DeleteAllItems();
  // Only one window can be locked at a time, so the lock is released at the end only if this call
  // obtained it.
  const bool locked = list->m_hWnd && LockWindowUpdate(list->m_hWnd);
  int row = 0;
  auto name = [&](int category) {
    return list->context.model ? list->context.model->getCategoryName(category)
                               : ExplorerText(ExplorerCategoryTable[category].nameStringId);
  };
  for (int category = 0; category <= 8; ++category) {
    // Category 8 expands to six rows, all with 8 as data. Kinds of 2, 1, 0, 0 and 3 give a total
    // of 6 in row 8 and the single counts in rows 9 to 13, which makes 14 rows in all.
    if (category == OEXP_CSummaryListCtrl::kReferencesRow) {
      int kinds[5];
      kindCounts(list, database, kinds, nullptr);
      row += InsertSummaryRow(list, name(8), kinds[0] + kinds[1] + kinds[2] + kinds[3] + kinds[4], row, 8);
      for (int kind = 0; kind < 5; ++kind) row += InsertSummaryRow(list, OvString(kKindTexts[kind]), kinds[kind], row, 8);
      continue;
    }
    row += InsertSummaryRow(list, name(category), categoryCount(list, database, category, nullptr), row, category);
  }
  if (list->context.statusBar) {
    // The message formatter takes its arguments as an array of pointer-sized values, hence the
    // widening.
    const uintptr_t rows = uintptr_t(row);
    const std::u16string text = win::formatMessage(ExplorerText(10084, u"Items: %1!d!").c_str(), &rows, 1);
    static_cast<CStatusBar*>(list->context.statusBar)->SetPaneText(0, text.c_str());
  }
  if (locked) LockWindowUpdate(nullptr);
}

void UpdateSummaryCounts(OEXP_CSummaryListCtrl* list, const OdDbObject* object, bool appended) {
  OdDbDatabase* database = list->m_database;
  if (!object || !database || !isCountedKind(object)) return;
  const int category = CategoryOfObject(object);
  if (category < 0 || category > 8) return;
  const bool locked = list->m_hWnd && LockWindowUpdate(list->m_hWnd);
  // The total and all five kinds are rewritten together, so they stay consistent whichever kind
  // the object has.
  if (category == 8) {
    int kinds[5];
    kindCounts(list, database, kinds, appended ? object : nullptr);
    setCount(list, OEXP_CSummaryListCtrl::kReferencesRow, kinds[0] + kinds[1] + kinds[2] + kinds[3] + kinds[4]);
    for (int kind = 0; kind < 5; ++kind) setCount(list, OEXP_CSummaryListCtrl::kFirstKindRow + kind, kinds[kind]);
  } else {
    // Categories 0 to 7 are inserted first and in order, so the category number is also the row
    // number.
    setCount(list, category, categoryCount(list, database, category, appended ? object : nullptr));
  }
  if (locked) LockWindowUpdate(nullptr);
}

/*
 * Fills, sorts and edits the rows of the block list. insertRecordRow adds a row with its name, and
 * updateRecordRow fills in the count, insertion point and thumbnail. Sorting runs from setDatabase
 * or a header click through sortRows and sortCallback to CompareBlockRows, which reads the shared
 * s_sortDescending. Database notifications invalidate m_counts before anything else, so a row
 * refreshed afterwards is counted anew.
 */
#include "BlockListCtrl.h"

#include <memory>
#include <string>

#include "BlockReferenceCounts.h"
#include "BlockTableStorage.h"
#include "DbBlockTableRecord.h"
#include "ExplorerCategoryTable.h"
#include "ListPreviews.h"
#include "OdError.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "ui/listsort.h"
#include "win/text.h"

int OEXP_CBlockListCtrl::s_sortDescending = 0;

namespace {

const char16_t* const kKey = u"Explorer\\Blocks";

// A row's item data is the stub pointer of its block, so the sort gets object ids without looking
// up rows.
int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareBlockRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                          static_cast<int>(column));
}

// Null without a model or a database, so callers have to test the result.
OrvaRecordsStorage* blockStorage(OEXP_CListCtrl* list) {
  return list->context.model && list->database() ? list->context.model->getStorage(list->database(), 6) : nullptr;
}

}  // namespace

CBitmap* RenderBlockListThumbnail(OEXP_CBlockListCtrl* list, OdDbBlockTableRecord* record, int width, int height) {
  IOrvaDrxSupportInternal* support = ListDrawingSupport(list);
  if (!support || !record || !list->m_hWnd) return nullptr;
  HostPreviewRenderer renderer(support);
  CDC* window = list->GetDC();
  CBitmap* bitmap = nullptr;
  {
    // The inner block keeps the reactor detached for the drawing alone; it is attached again
    // before the window's DC is released.
    DetachedDrawingReactor detached(list->database(), list->drawingReactor());
    bitmap = RenderBlockPreviewBitmap(window, OdDbBlockTableRecordPtr(record), width, height, &renderer);
  }
  list->ReleaseDC(window);
  return bitmap;
}

// Names compare by code unit, references by their listed count. A null id, a block that cannot be
// opened and any other column give 0, which ranks the rows as equal. Blocks with 3 and 5 listed
// references give -2 ascending and 2 descending.
int CompareBlockRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  if (first.isNull() || second.isNull()) return 0;
  OdDbBlockTableRecordPtr a = OdDbBlockTableRecord::cast(first.safeOpenObject());
  OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::cast(second.safeOpenObject());
  if (a.isNull() || b.isNull()) return 0;
  int result = 0;
  if (column == OEXP_CBlockListCtrl::kName) {
    result = CompareCodeUnits(GetBlockDisplayName(first).c_str(), GetBlockDisplayName(second).c_str());
  } else if (column == OEXP_CBlockListCtrl::kReferences) {
    int liveA = 0, listedA = 0, liveB = 0, listedB = 0;
    // Inside sortRows these counts come from the list's cache; outside such a scope each call
    // walks the drawing.
    CountBlockReferences(first, liveA, listedA);
    CountBlockReferences(second, liveB, listedB);
    result = listedA - listedB;
  }
  return OEXP_CBlockListCtrl::s_sortDescending ? -result : result;
}

BEGIN_MESSAGE_MAP(OEXP_CBlockListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

int OEXP_CBlockListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  RecreateThumbnailImages(this, m_thumbnails, m_thumbnailWidth, m_thumbnailHeight);
  if (result == 0) setHeaderInplaceEdit(kInsertionPoint);
  // The direction is shared by all block lists, so creating one resets it to ascending for the
  // others too.
  s_sortDescending = 0;
  return result;
}

void OEXP_CBlockListCtrl::recreateImageList() {
  RecreateThumbnailImages(this, m_thumbnails, m_thumbnailWidth, m_thumbnailHeight);
}

void OEXP_CBlockListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  // The cache tells drawings apart by pointer alone, so it is dropped explicitly before the base
  // handles the database.
  m_counts.forget();
  OEXP_CListCtrl::setDatabase(database, force);
  int column = 0, type = 0;
  if (!LoadSortState(OvString(kKey), column, type)) return;
  // The direction has to be set before sorting, because CompareBlockRows reads it for each pair.
  s_sortDescending = type;
  sortRows(column);
}

BOOL OEXP_CBlockListCtrl::sortRows(int column) {
  // Without this scope a sort by references would walk the whole drawing twice for each
  // comparison.
  ScopedBlockReferenceCounts counts(&m_counts);
  return ui::sortListItems(m_hWnd, sortCallback, column);
}

// Returns 1 for an added row and 0 when the block is not listable, there is no storage or the
// insertion fails. A record that is no block throws instead.
int OEXP_CBlockListCtrl::insertRecordRow(OdDbObject* record, int row) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(record);
  if (block.isNull()) throw OdError(eNotThatKindOfClass);
  OrvaRecordsStorage* storage = blockStorage(this);
  if (!IsListableBlock(block.get()) || !storage) return 0;
  if (!InsertExplorerListItem(this, OvString(storage->getRecordName(OdDbObjectPtr(record)).c_str()), row, block->objectId()))
    return 0;
  AskRowPictureWhenShown(this, row);
  return 1;
}

void OEXP_CBlockListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
  if (block.isNull()) return;
  int live = 0, listed = 0;
  // Asks the list's own cache directly, so no scope is needed here, and a run of row updates
  // shares one walk.
  m_counts.count(id, live, listed);
  SetItemText(row, kReferences, win::format(u"%d", live).c_str());
  IOrvaServicesManager* services = ListServicesManager(this);
  SetItemText(row, kInsertionPoint, services ? services->pointToString(block->origin(), -1, -1).c_str() : u"");
  // The renderer hands over ownership of the bitmap; it is freed at the end of this update, after
  // AppendRowPicture has used it.
  std::unique_ptr<CBitmap> thumbnail(RenderBlockListThumbnail(this, block.get(), m_thumbnailWidth, m_thumbnailHeight));
  // A row without a picture is not asked again on every paint.
  if (!AppendRowPicture(this, m_thumbnails, row, thumbnail.get())) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = kNoImage;
    SetItem(&item);
  }
}

void OEXP_CBlockListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
}

bool OEXP_CBlockListCtrl::beginCellEdit(int row, int col) {
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  // When the base declines, columns other than the name still report true.
  return GetCategoryColumnId(6, col) != kName;
}

bool OEXP_CBlockListCtrl::onCellClick(int, int col) {
  if (GetCategoryColumnId(6, col) == kName && context.model) context.model->insertSelectedBlock();
  return true;
}

void OEXP_CBlockListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  // A result of 1 cancels the label edit. That is the case when the first column shows neither the
  // name (0) nor the insertion point (2).
  if (!RecordIdOfRow(this, info->item.iItem).isNull() && info->item.iSubItem == 0 && GetCategoryColumnId(6, 0) != 0 &&
      GetCategoryColumnId(6, 2) != 0) {
    *result = 1;
    return;
  }
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CBlockListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  // The text is null when the user cancelled the edit; empty text changes nothing either.
  if (!info->item.pszText || !*info->item.pszText) return;
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  if (id.isNull()) return;
  const OvString text(info->item.pszText);
  if (info->item.iSubItem == kName) {
    // A name confirmed unchanged says nothing, even one the rule would refuse now ("A=B" of an old file).
    if (text == GetBlockDisplayName(id)) return;
    if (!isValidSymbolName(text)) return ShowInvalidNameMessage();
    OrvaRecordsStorage* storage = blockStorage(this);
    if (!storage) return;
    try {
      storage->renameRecord(id, OdString(text.c_str()));
      // Reached only when renameRecord did not throw, so a refused name leaves the old text in the
      // row.
      SetItemNameText(this, text, info->item.iItem);
    } catch (const OdError& error) {
      ShowRenameError(this, error.code());
    }
    return;
  }
  if (info->item.iSubItem != kInsertionPoint) return;
  IOrvaServicesManager* services = ListServicesManager(this);
  OdGePoint3d point;
  // Text that does not parse as a point ends here, before any block is opened for writing.
  if (!services || services->stringToPoint(text.c_str(), point) != RTNORM) return ShowExplorerMessage10088(this);
  OdDbBlockTableRecordPtr(id.safeOpenObject(OdDb::kForWrite))->setOrigin(point);
  OdDbObjectIdArray selected;
  if (context.model && context.model->getRecordEditor()) context.model->getRecordEditor()->getSelectedIds(6, selected);
  // The edited block already has its new origin; with a larger selection each selected block gets
  // the same point.
  if (selected.size() > 1)
    for (const OdDbObjectId& other : selected) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(other.safeOpenObject(OdDb::kForWrite));
      if (!block.isNull()) block->setOrigin(point);
    }
}

int OEXP_CBlockListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  // Each click flips the direction, whichever column is hit: after an ascending sort by name, a
  // click on the references column sorts descending.
  s_sortDescending = s_sortDescending ? 0 : 1;
  const BOOL sorted = sortRows(column);
  if (sorted) SaveSortState(OvString(kKey), column, s_sortDescending);
  return sorted;
}

void OEXP_CBlockListCtrl::onObjectModified(const OdDbDatabase* database, const OdDbObject* object) {
  // Comes before the early returns: a modified block reference is no block record and refreshes no
  // row here, but it must still invalidate the counts.
  m_counts.objectChanged(object);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
  if (block.isNull()) return;
  const OdDbObjectId id = object->objectId();
  if (id == database->getModelSpaceId() || id == database->getPaperSpaceId()) return;
  OrvaRecordsStorage* storage = context.model ? context.model->getStorage(const_cast<OdDbDatabase*>(database), 6) : nullptr;
  if (!storage) return;
  if (storage->hasRecord(id)) {
    // The storage can know a block that has no row at present, hence the test for a negative row.
    const int row = FindItemByObjectId(this, id);
    if (row >= 0) updateRecordRow(row, id);
  }
  context.model->notifyUcsReactors();
}

void OEXP_CBlockListCtrl::onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) {
  m_counts.objectChanged(object);
  OEXP_CListCtrl::onObjectAppended(database, object);
}

void OEXP_CBlockListCtrl::onObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) {
  m_counts.objectChanged(object);
  OEXP_CListCtrl::onObjectErased(database, object, erased);
}

/*
 * Lists a drawing's layouts either as detail rows, with a mark on the current one, or as
 * thumbnails of their blocks. A row is tied to its layout by object id, and the reactor methods
 * use that id to add, remove or rewrite rows as the drawing changes. Renaming and deleting go
 * through the model's storage for category 5, and the host is then told by a command. A thumbnail
 * comes from the preview icon kept in the layout's block if its size fits; otherwise it is
 * rendered and stored there. The sort direction and the page setup picture's index are shared by
 * all lists of this class.
 */
#include "LayoutListCtrl.h"

#include <memory>
#include <vector>

#include "BlockTableStorage.h"
#include "CompareStringsNoCase.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "ExplorerCategoryTable.h"
#include "ListPreviews.h"
#include "OdError.h"
#include "OvHostInterfaces.h"
#include "ui/bitmap.h"
#include "ui/listsort.h"

// Starts as descending because onColumnClick flips the flag before it sorts, so the first click on
// a header gives ascending order.
int OEXP_CLayoutListCtrl::s_sortDescending = 1;
// The index within m_pageSetupImages; -1 means no picture, and drawSubItem then draws none.
int OEXP_CLayoutListCtrl::s_pageSetupPicture = -1;

namespace {

constexpr int kRenamed = 4108, kTextsRefreshed = 4220;

int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareLayoutRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                           static_cast<int>(column));
}

// A null id, a failed open and an object of another class all end in a null pointer, so callers
// need one test.
OdDbLayoutPtr openLayout(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return OdDbLayoutPtr();
  return OdDbLayout::cast(object);
}

OdString blockName(const OdDbLayout* layout) {
  OdDbObjectPtr object;
  if (!layout || layout->getBlockTableRecordId().openObject(object, OdDb::kForRead) != eOk) return OdString();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
  return block.isNull() ? OdString() : block->getName();
}

// Letter case is ignored, so "Model" and "MODEL" both count as the model layout. Renaming and
// deleting rely on this test.
bool isModelName(const OdString& name) { return CompareStringsNoCase(name, u"MODEL") == 0; }

void showMessage(const OvString& text) { AfxMessageBox(text.c_str(), MB_OK); }

IOrvaIOManager* ioManager(OEXP_CListCtrl* list) {
  return list->context.ioManager ? static_cast<IOrvaIOManager*>(list->context.ioManager) : getIOManagerInterface(nullptr);
}

BITMAPINFO previewHeader(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // rows from the bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // At 32 bits a pixel takes 4 bytes and rows need no padding, so 100 by 80 gives 32000 bytes.
  // makeThumbnail computes the same size for its buffers.
  info.bmiHeader.biSizeImage = DWORD(width) * DWORD(height) * 4;
  return info;
}

}  // namespace

int CompareLayoutRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  OdDbLayoutPtr a = openLayout(first), b = openLayout(second);
  // Layouts that cannot be opened compare equal, as do all rows for a column other than the two
  // below.
  if (a.isNull() || b.isNull()) return 0;
  int result = 0;
  if (column == OEXP_CLayoutListCtrl::kName)
    result = CompareStringsNoCase(a->getLayoutName(), b->getLayoutName());
  else if (column == OEXP_CLayoutListCtrl::kBlockName)
    result = CompareStringsNoCase(GetBlockDisplayName(a->getBlockTableRecordId()).c_str(),
                                  GetBlockDisplayName(b->getBlockTableRecordId()).c_str());
  return OEXP_CLayoutListCtrl::s_sortDescending ? -result : result;
}

BEGIN_MESSAGE_MAP(OEXP_CLayoutListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

int OEXP_CLayoutListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  // An image list object must give up its old list before it can take a new one.
  m_pageSetupImages.DeleteImageList();
  m_pageSetupImages.Create(15, 15, ILC_COLOR24 | ILC_MASK, 1, 1);
  HINSTANCE resources = context.resources ? context.resources : AfxGetResourceHandle();
  HBITMAP picture = LoadBitmapW(resources, MAKEINTRESOURCEW(25116));
  // White pixels become transparent.
  s_pageSetupPicture = picture ? ImageList_AddMasked(m_pageSetupImages.GetSafeHandle(), picture, RGB(255, 255, 255)) : -1;
  // The image list has its own copy, so the loaded bitmap is released here.
  if (picture) DeleteObject(picture);
  RecreateThumbnailImages(this, m_thumbnails, m_thumbnailWidth, m_thumbnailHeight);
  // Each new list resets the shared flag, so its first header click sorts ascending too.
  s_sortDescending = 1;
  return result;
}

// Without a model the list behaves as a detail list.
bool OEXP_CLayoutListCtrl::detailsShown() const { return !context.model || context.model->layoutsDisplayMode() == 1; }

void OEXP_CLayoutListCtrl::recreateImageList() {
  RecreateThumbnailImages(this, m_thumbnails, m_thumbnailWidth, m_thumbnailHeight);
}

// Returns the picture's index in m_thumbnails, or -1 when the layout, its block or the bitmap is
// not to be had.
int OEXP_CLayoutListCtrl::appendThumbnail(const OdDbObjectId& layoutId) {
  OdDbLayoutPtr layout = openLayout(layoutId);
  if (layout.isNull()) return -1;
  OdDbObjectPtr object;
  if (layout->getBlockTableRecordId().openObject(object, OdDb::kForRead) != eOk) return -1;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object);
  if (block.isNull()) return -1;
  // makeThumbnail hands over ownership. ImageList_Add copies the pixels, so the bitmap can go when
  // this method returns.
  std::unique_ptr<CBitmap> thumbnail(makeThumbnail(block.get(), m_thumbnailWidth, m_thumbnailHeight));
  const int index = thumbnail ? ImageList_Add(m_thumbnails.GetSafeHandle(), static_cast<HBITMAP>(thumbnail->GetSafeHandle()), nullptr) : -1;
  SetImageList(&m_thumbnails, LVSIL_NORMAL);
  return index;
}

void OEXP_CLayoutListCtrl::buildThumbnails() {
  // Goes in row order because assignItemImages gives row n picture n in thumbnail mode. That
  // numbering counts from an empty image list.
  for (int row = 0, n = GetItemCount(); row < n; ++row) appendThumbnail(RecordIdOfRow(this, row));
  SetImageList(&m_thumbnails, LVSIL_NORMAL);
}

void OEXP_CLayoutListCtrl::assignItemImages(int mode) {
  OdDbObjectId current;
  if (mode == 1 && m_database) getCurrentRecordId(current, m_database);
  for (int row = 0, n = GetItemCount(); row < n; ++row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // In detail mode (1) picture 0 is the current mark: with three rows and the second one
    // current, the rows get kNoImage, 0 and kNoImage. In any other mode they get 0, 1 and 2.
    item.iImage = mode == 1 ? (!current.isNull() && RecordIdOfRow(this, row) == current ? 0 : kNoImage) : row;
    SetItem(&item);
  }
}

// The caller owns the returned bitmap; null means bad sizes, no window or a failed rendering. The
// block comes in open for reading and is raised to writing when a new icon has to be stored.
CBitmap* OEXP_CLayoutListCtrl::makeThumbnail(OdDbBlockTableRecord* record, int width, int height) {
  if (!record || width <= 0 || height <= 0 || !m_hWnd) return nullptr;
  // Widened before multiplying, so that the product is not computed in int.
  const size_t size = size_t(width) * size_t(height) * 4;
  OdUInt8Array pixels;
  if (record->hasPreviewIcon()) record->getPreviewIcon(pixels);
  CDC* window = GetDC();
  BITMAPINFO info = previewHeader(width, height);
  // A stored icon is used when its byte count fits the wanted size. An empty icon, or one of 32000
  // bytes when 160 by 120 (76800 bytes) is wanted, leads to a new rendering.
  if (pixels.size() != size) {
    pixels.clear();
    HostPreviewRenderer renderer(ListDrawingSupport(this));
    std::unique_ptr<CBitmap> rendered;
    {
      // The list's reactor is set aside for the rendering alone; the inner scope ends that before
      // the pixels are read.
      DetachedDrawingReactor detached(m_database, m_reactor.get());
      rendered.reset(RenderBlockPreviewBitmap(window, OdDbBlockTableRecordPtr(record), width, height, &renderer));
    }
    std::vector<OdUInt8> read(size);
    // GetDIBits returns the number of rows it copied, so anything but the full height counts as a
    // failure.
    if (!rendered || GetDIBits(window->GetSafeHdc(), static_cast<HBITMAP>(rendered->GetSafeHandle()), 0, UINT(height), read.data(),
                               &info, DIB_RGB_COLORS) != height) {
      // This early way out has to give the window's DC back as well.
      ReleaseDC(window);
      return nullptr;
    }
    pixels.assign(read.data(), read.data() + read.size());
    // Kept with the block, so that the next thumbnail of this size is not rendered again.
    record->upgradeOpen();
    record->setPreviewIcon(pixels);
  }
  HBITMAP handle = CreateCompatibleBitmap(window->GetSafeHdc(), width, height);
  CBitmap* bitmap = nullptr;
  if (handle) {
    HDC memory = CreateCompatibleDC(window->GetSafeHdc());
    HGDIOBJ previous = SelectObject(memory, handle);
    // Source and target have the same size, so the pixels are copied one to one.
    StretchDIBits(memory, 0, 0, width, height, 0, 0, width, height, pixels.asArrayPtr(), &info, DIB_RGB_COLORS, SRCCOPY);
    // The bitmap has to leave the memory DC before that is deleted and before others use the
    // bitmap.
    SelectObject(memory, previous);
    DeleteDC(memory);
    bitmap = new CBitmap;
    // From here on the CBitmap owns the handle and deletes it with itself.
    bitmap->Attach(handle);
  }
  ReleaseDC(window);
  return bitmap;
}

// Returns the number of rows added, 1 or 0; an object that is no layout throws.
int OEXP_CLayoutListCtrl::insertRecordRow(OdDbObject* record, int row) {
  OdDbLayoutPtr layout = OdDbLayout::cast(record);
  if (layout.isNull()) throw OdError(eNotThatKindOfClass);
  // A layout the drawing made while the list was filled has its row already.
  if (FindItemByObjectId(this, layout->objectId()) >= 0) return 0;
  if (!InsertExplorerListItem(this, OvString(layout->getLayoutName().c_str()), row, layout->objectId())) return 0;
  // No thumbnail is made here: filling the list inserts rows, and pictures follow when rows are
  // shown.
  AskRowPictureWhenShown(this, row);
  return 1;
}

void OEXP_CLayoutListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  OdDbLayoutPtr layout = openLayout(id);
  if (layout.isNull()) return;
  SetItemText(row, kName, layout->getLayoutName().c_str());
  SetItemText(row, kBlockName, blockName(layout.get()).c_str());
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  if (detailsShown()) {
    OdDbObjectId current;
    getCurrentRecordId(current, layout->database());
    item.iImage = !current.isNull() && current == id ? 0 : kNoImage;
    SetItem(&item);
  } else {
    // The new picture goes to the end of the image list, so the indexes held by other rows stay
    // valid.
    const int index = appendThumbnail(id);
    // A row without a thumbnail is not asked again on every paint.
    item.iImage = index >= 0 ? index : kNoImage;
    SetItem(&item);
  }
  // The cell stays without text because drawSubItem puts the page setup picture there.
  SetItemText(row, kPageSetup, u"");
}

void OEXP_CLayoutListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  // The base moves the rectangle onto this column; the picture goes over its (empty) text.
  COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
  // The picture is 15 wide, so a narrower column shows none. In a column of 60 it starts at 60 / 2
  // - 8 = 22 from the left edge, which centres it.
  if (column && column->cx > 15 && !RecordIdOfRow(this, row).isNull() && GetCategoryColumnId(5, col) == kPageSetup &&
      s_pageSetupPicture >= 0 && dc)
    ImageList_Draw(m_pageSetupImages.GetSafeHandle(), s_pageSetupPicture, dc->GetSafeHdc(), cell.left + column->cx / 2 - 8,
                   cell.top + 1, ILD_NORMAL);
}

bool OEXP_CLayoutListCtrl::beginCellEdit(int row, int col) {
  // The base gets the first say. Page Setup has no editor in the cell: the press is passed to the
  // model with the layout's id and counts as handled even when there is no model.
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  if (GetCategoryColumnId(5, col) != kPageSetup) return false;
  if (context.model) context.model->editDimensionStyle(5, RecordIdOfRow(this, row));
  return true;
}

bool OEXP_CLayoutListCtrl::onCellClick(int, int col) {
  if (GetCategoryColumnId(5, col) != kName) return true;
  // No row or id is passed, so the model itself has to know which layout is meant.
  if (context.model) context.model->setCurrent();
  return false;
}

// Every cell is let through here; the block name and the model layout are refused in
// onBeginLabelEdit.
bool OEXP_CLayoutListCtrl::canEditCell(int, int, const CRuntimeClass*) { return true; }

bool OEXP_CLayoutListCtrl::fillControl(int, int, CWnd* control) {
  if (control) control->SendMessage(EM_LIMITTEXT, 255);
  return true;
}

// A nonzero result makes the control cancel the edit. The block name is refused silently, the
// model layout's name with a message.
void OEXP_CLayoutListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  const int column = GetCategoryColumnId(5, info->item.iSubItem);
  bool allowed = column != kBlockName;
  if (allowed && column == kName) {
    OdDbLayoutPtr layout = openLayout(RecordIdOfRow(this, info->item.iItem));
    if (!layout.isNull() && isModelName(layout->getLayoutName())) {
      showMessage(ExplorerText(25139, u"The model layout cannot be renamed."));
      allowed = false;
    }
  }
  if (allowed)
    if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = allowed ? 0 : 1;
}

void OEXP_CLayoutListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  // The text is null when the user cancelled the edit. The result of 0 keeps the control from
  // taking over the typed text, so a row shows what updateRecordRow writes from the record.
  if (!info->item.pszText) return;
  OdString name(info->item.pszText);
  // Outer blanks do not count: " Plan " is checked and stored as "Plan".
  name.trimLeft();
  name.trimRight();
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  if (id.isNull()) return;
  if (info->item.iSubItem == 0) {
    if (!ValidateNewRecordName(OvString(name.c_str()))) return;
    OrvaRecordsStorage* storage = context.model && m_database ? context.model->getStorage(m_database, 5) : nullptr;
    if (!storage) return;
    // A name found under this layout's own id is no clash, so confirming the unchanged name is not
    // refused.
    if (storage->hasRecordName(name) && storage->getRecordId(name) != id) {
      showMessage(ExplorerText(25130, u"A layout of that name already exists."));
      return;
    }
    // The storage reports a failed rename by throwing; caught here, it becomes a message and does
    // not leave the notification handler.
    try {
      storage->renameRecord(id, name);
    } catch (const OdError& error) {
      ShowRenameError(this, error.code());
    }
  }
  if (IOrvaIOManager* io = ioManager(this)) io->executeHostCommand(kRenamed, 0);
}

bool OEXP_CLayoutListCtrl::canDelete(const OdDbObjectId& id) {
  OdDbLayoutPtr layout = openLayout(id);
  if (layout.isNull()) return false;
  if (isModelName(layout->getLayoutName())) {
    showMessage(ExplorerText(25127, u"The model layout cannot be deleted."));
    return false;
  }
  OrvaRecordsStorage* storage = context.model && m_database ? context.model->getStorage(m_database, 5) : nullptr;
  // The model layout was dealt with above, so a count of 2 means the model and this one paper
  // layout.
  if (storage && storage->getRecordCount() == 2) {
    showMessage(ExplorerText(25128, u"A drawing keeps at least one paper-space layout."));
    return false;
  }
  OdDbObjectId current;
  getCurrentRecordId(current, layout->database());
  // The current layout has to be left before it can be deleted; the message names it in place of
  // %1.
  if (current == id) {
    showMessage(FormatWithArgument(ExplorerText(10117, u"%1 is current and cannot be deleted."), OvString(layout->getLayoutName().c_str())));
    return false;
  }
  return true;
}

void OEXP_CLayoutListCtrl::deleteSelected() {
  OdDbObjectIdArray ids;
  // Gathers the ids that the storage then deletes in one call.
  DeleteSelectedRecords(this, ids);
  OrvaRecordsStorage* storage = context.model && m_database ? context.model->getStorage(m_database, 5) : nullptr;
  if (!storage) return;
  storage->deleteRecords(ids);
  if (IOrvaIOManager* io = ioManager(this)) io->postHostCommand(kRenamed, nullptr);
}

int OEXP_CLayoutListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  // Flipped before sorting, since CompareLayoutRows reads the flag during the sort. It flips on
  // every click, also when another column is clicked.
  s_sortDescending = s_sortDescending ? 0 : 1;
  return ui::sortListItems(m_hWnd, sortCallback, column);
}

void OEXP_CLayoutListCtrl::refreshRowTexts() {
  for (int row = 0, n = GetItemCount(); row < n; ++row) {
    const OdDbObjectId id = RecordIdOfRow(this, row);
    // The row of an erased layout is left alone; removing it is the work of onObjectErased.
    if (id.isNull() || id.isErased()) continue;
    OdDbLayoutPtr layout = openLayout(id);
    if (layout.isNull()) continue;
    // Compares with the same two texts that updateRecordRow writes and skips rows that already
    // match. In thumbnail mode each rewrite would also append another picture.
    if (std::u16string(GetItemText(row, kName)) != layout->getLayoutName().c_str() ||
        std::u16string(GetItemText(row, kBlockName)) != blockName(layout.get()).c_str())
      updateRecordRow(row, id);
  }
  // A layout switch changes the layouts' blocks: the current mark follows.
  if (m_database && detailsShown()) refreshCurrentMark(m_database);
  if (IOrvaIOManager* io = ioManager(this)) io->postHostCommand(kTextsRefreshed, nullptr);
}

void OEXP_CLayoutListCtrl::onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) {
  if (OdDbLayout::cast(object).isNull() || object->isErased()) return;
  // The kit tells of a layout as it enters the layout dictionary, before the dictionary lists it. The
  // storage is not asked: asking it makes a drawing's first layouts, which would be told here again.
  const OdDbObjectId dictionary = database->getLayoutDictionaryId();
  const OdDbObjectId id = object->objectId();
  // The owner test keeps out layouts that do not belong to this drawing's layout dictionary, and
  // the lookup prevents a second row. The new row goes to the end, whatever the sort order.
  if (!dictionary.isNull() && object->ownerId() == dictionary && FindItemByObjectId(this, id) < 0)
    insertRecordRow(const_cast<OdDbObject*>(object), GetItemCount());
  if (context.model) context.model->notifyUcsReactors();
}

void OEXP_CLayoutListCtrl::onObjectErased(const OdDbDatabase*, const OdDbObject* object, bool) {
  if (OdDbLayout::cast(object).isNull() || object->objectId().isNull()) return;
  const int row = FindItemByObjectId(this, object->objectId());
  // A layout without a row, for instance one already removed, needs nothing.
  if (row >= 0) DeleteItem(row);
}

void OEXP_CLayoutListCtrl::onObjectModified(const OdDbDatabase*, const OdDbObject* object) {
  if (OdDbLayout::cast(object).isNull()) return;
  // Goes over all rows, not just the changed layout's, because the current mark may have to move
  // as well.
  refreshRowTexts();
  if (context.model) context.model->notifyUcsReactors();
}

// The base handles the change first. CTAB then refreshes the rows whichever drawing reports it,
// TILEMODE just for the drawing this list shows.
void OEXP_CLayoutListCtrl::onHeaderSysVarChanged(const OdDbDatabase* database, const OdString& name) {
  OEXP_CListCtrl::onHeaderSysVarChanged(database, name);
  // The kit switches between the model and paper space by TILEMODE and announces no CTAB.
  if (CompareStringsNoCase(name, u"CTAB") == 0 || (database == m_database && CompareStringsNoCase(name, u"TILEMODE") == 0))
    refreshRowTexts();
}

#include "OEXP_CListCtrl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DeleteRecordUI.h"

#include "DbRasterImageDef.h"
#include "RxObjectImpl.h"
#include "sds.h"
#include "DbSymbolTable.h"
#include "DbUnderlayDefinition.h"
#include "ExplorerCategoryTable.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "OvPreferenceKey.h"
#include "win/registry.h"
#include "OvSymbolName.h"
#include "ui/afxext.h"
#include "ui/listcallback.h"
#include "ui/listdrag.h"
#include "ui/lockupdate.h"
#include "win/text.h"

namespace {

void showMessage(const OvString& text) { AfxMessageBox(text.c_str(), MB_OK); }

// Objects the lists show: symbol table records and the definitions of images and underlays.
bool isListedKind(const OdDbObject* object) {
  return object && (object->isKindOf(OdDbSymbolTableRecord::desc()) || object->isKindOf(OdDbRasterImageDef::desc()) ||
                    object->isKindOf(OdDbUnderlayDefinition::desc()));
}

OdDbObjectId idOfRow(const CListCtrl* list, int row) {
  return OdDbObjectId(reinterpret_cast<OdDbStub*>(list->GetItemData(row)));
}

DWORD_PTR rowDataOf(const OdDbObjectId& id) { return reinterpret_cast<DWORD_PTR>(static_cast<OdDbStub*>(id)); }

OdString recordName(const OdDbObject* object) {
  if (const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(object).get()) return record->getName();
  return OdString();
}

}  // namespace

// ---------------------------------------------------------------- the reactor

void OEXP_CListCtrl::OEXP_CListCtrlDatabaseReactor::objectAppended(const OdDbDatabase* database, const OdDbObject* object) {
  if (list) list->onObjectAppended(database, object);
}
void OEXP_CListCtrl::OEXP_CListCtrlDatabaseReactor::objectModified(const OdDbDatabase* database, const OdDbObject* object) {
  if (list) list->onObjectModified(database, object);
}
void OEXP_CListCtrl::OEXP_CListCtrlDatabaseReactor::objectErased(const OdDbDatabase* database, const OdDbObject* object,
                                                                 bool erased) {
  if (list) list->onObjectErased(database, object, erased);
}
void OEXP_CListCtrl::OEXP_CListCtrlDatabaseReactor::headerSysVarChanged(const OdDbDatabase* database, const OdString& name) {
  if (list) list->onHeaderSysVarChanged(database, name);
}
void OEXP_CListCtrl::OEXP_CListCtrlDatabaseReactor::goodbye(const OdDbDatabase*) {
  if (list) list->setDatabase(nullptr, false);
}

// ---------------------------------------------------------------- the list

IMPLEMENT_DYNAMIC(OEXP_CListCtrl, COrvaListCtrl)

BEGIN_MESSAGE_MAP(OEXP_CListCtrl, COrvaListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CHAR()
  ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, onGetDispInfo)
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, onColumnClickNotify)
END_MESSAGE_MAP()

OEXP_CListCtrl::OEXP_CListCtrl(int32_t category)
    : m_category(category), m_reactor(OdRxObjectImpl<OEXP_CListCtrlDatabaseReactor>::createObject()) {
  m_reactor->list = this;
}

OEXP_CListCtrl::~OEXP_CListCtrl() {
  // A list destroyed without its window's destruction still leaves its drawing.
  if (m_database) m_database->removeReactor(m_reactor.get());
  m_reactor->list = nullptr;
}

OrvaRecordsStorage* OEXP_CListCtrl::storageOf(OdDbDatabase* database) {
  return context.model && database ? context.model->getStorage(database, category()) : nullptr;
}

int OEXP_CListCtrl::OnCreate(LPCREATESTRUCT create) {
  if (COrvaListCtrl::OnCreate(create) == -1) return -1;
  setHighlightMode(1);
  Invalidate(TRUE);
  if (m_category < 0 || m_category >= kExplorerCategoryCount) return 0;
  const ExplorerCategoryInfo& info = ExplorerCategoryTable[m_category];
  for (int i = 0; i < info.columnCount; ++i) {
    const ExplorerColumnInfo& column = info.columns[i];
    OvString title = context.model ? context.model->getColumnHeader(m_category, i) : ExplorerText(column.titleStringId, column.englishTitle.c_str());
    LVCOLUMNW lv{};
    lv.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    lv.pszText = const_cast<char16_t*>(title.c_str());
    lv.cx = column.width;
    lv.fmt = column.alignment == 1 ? LVCFMT_RIGHT : column.alignment == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
    lv.iSubItem = column.columnId;
    if (InsertColumn(i, &lv) == -1) return -1;
    if (CWnd* header = headerWindow()) {
      HDITEMW item{};
      item.mask = HDI_LPARAM;
      item.lParam = 0;
      header->SendMessage(HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
  }
  return 0;
}

void OEXP_CListCtrl::OnDestroy() {
  setDatabase(nullptr, false);
  COrvaListCtrl::OnDestroy();
}

void OEXP_CListCtrl::OnLButtonDown(UINT flags, CPoint point) { COrvaListCtrl::OnLButtonDown(flags, point); }

void OEXP_CListCtrl::OnLButtonUp(UINT flags, CPoint point) {
  int col = 0;
  const int row = HitTestListCell(this, point, &col);
  if (row >= 0 && onCellClick(row, col)) return;
  Default();
}

void OEXP_CListCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (auto* handler = static_cast<IOrvaExplorerCharHandler*>(context.globalCharHandler))
    if (handler->onChar(ch, repeat, flags) == 1) return;
  if (ch == 27) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CHAR, 27, MAKELPARAM(repeat, flags));
    return;
  }
  Default();
}

void OEXP_CListCtrl::onGetDispInfo(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Reading the row back below asks again while the row still leaves its picture to the list.
  static thread_local bool answering = false;
  if (answering) return;
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  updateRecordRow(info->item.iItem, OdDbObjectId(reinterpret_cast<OdDbStub*>(info->item.lParam)));
  if (!(info->item.mask & LVIF_IMAGE)) return;
  // The picture the row was given is the answer, so the paint that asked shows it at once.
  LVITEMW now{};
  now.mask = LVIF_IMAGE;
  now.iItem = info->item.iItem;
  answering = true;
  const BOOL read = GetItem(&now);
  answering = false;
  if (read) info->item.iImage = now.iImage;
}

void OEXP_CListCtrl::onBeginLabelEdit(NMHDR*, LRESULT* result) {
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CListCtrl::onColumnClickNotify(NMHDR* header, LRESULT* result) { *result = onColumnClick(header); }

void OEXP_CListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  if (database == m_database && !force) return;
  if (m_database) m_database->removeReactor(m_reactor.get());
  m_database = database;
  if (!database) return;
  database->addReactor(m_reactor.get());
  DeleteAllItems();
  m_currentRecordId = OdDbObjectId();
  const bool locked = m_hWnd && LockWindowUpdate(m_hWnd);
  OrvaRecordsStorage* storage = storageOf(database);
  if (storage) {
    int row = firstRecordRow();
    OdDbObjectIdArray ids;
    storage->getRecordIds(ids);
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastReport = Clock::now();
    for (unsigned i = 0; i < ids.size(); ++i) {
      OdDbObjectPtr record;
      if (ids[i].openObject(record, OdDb::kForRead) != eOk || record.isNull()) continue;
      if (insertRecordRow(record.get(), row) == 1) ++row;
      // The clock is read every 64 records: a read costs as much as a row.
      if ((i & 63) == 63 && context.statusBar && Clock::now() - lastReport > std::chrono::milliseconds(2000)) {
        lastReport = Clock::now();
        const OvString text =
            FormatWithArgument(ExplorerText(10083, u"Reading records: %1"), OvString(win::format(u"%d", GetItemCount())));
        static_cast<CStatusBar*>(context.statusBar)->SetPaneText(0, text.c_str());
      }
    }
  }
  if (locked) LockWindowUpdate(nullptr);
}

void OEXP_CListCtrl::refreshCurrentMark(OdDbDatabase* database) {
  OdDbObjectId current;
  getCurrentRecordId(current, database);
  if (current.isNull() || current == m_currentRecordId) return;
  const int oldRow = m_currentRecordId.isNull() ? -1 : FindItemByObjectId(this, m_currentRecordId);
  const int newRow = FindItemByObjectId(this, current);
  m_currentRecordId = current;
  if (oldRow == newRow) return;
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  if (oldRow >= 0) {
    item.iItem = oldRow;
    item.iImage = kNoImage;
    SetItem(&item);
  }
  if (newRow >= 0) {
    item.iItem = newRow;
    item.iImage = 0;
    SetItem(&item);
  }
}

int OEXP_CListCtrl::firstRecordRow() { return 0; }
int OEXP_CListCtrl::category() { return m_category; }

int OEXP_CListCtrl::insertRecordRow(OdDbObject* record, int row) {
  if (!record) return 0;
  return InsertExplorerListItem(this, OvString(recordName(record).c_str()), row, record->objectId()) ? 1 : 0;
}

void OEXP_CListCtrl::updateRecordRow(int, const OdDbObjectId&) {}

void OEXP_CListCtrl::getCurrentRecordId(OdDbObjectId& id, OdDbDatabase* database) {
  id = OdDbObjectId();
  const OvString variable = CategorySystemVariable(category());
  if (variable.isEmpty() || !context.sysvarManager) return;
  OdDbObjectId value;
  if (context.sysvarManager->getObjectId(variable.c_str(), value, database) == RTNORM) id = value;
}

void OEXP_CListCtrl::recordAdded(OdDbObject*) {}
void OEXP_CListCtrl::recordChanged(OdDbObject*) {}
bool OEXP_CListCtrl::canDelete(const OdDbObjectId& id) { return !id.isNull(); }

void OEXP_CListCtrl::deleteSelected() {
  if (!m_database) return;
  OdDbObjectIdArray ids;
  DeleteSelectedRecords(this, ids);
  CDeleteSymbolTableRecordUIListboxFiler filer(this);
  std::unique_ptr<CDeleteSymbolTableRecordUI> ui;
  if (category() == 1) ui = std::make_unique<CDeleteLinetypeTableRecordUI>(m_database, &filer, this);
  else if (category() == 2) ui = std::make_unique<CDeleteTextStyleTableRecordUI>(m_database, &filer, this);
  else ui = std::make_unique<CDeleteSymbolTableRecordUI>(m_database, &filer, this);
  ui->deleteRecords(ids);
}

void OEXP_CListCtrl::selectAll() {
  for (int row = 0, n = GetItemCount(); row < n; ++row) SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}
void OEXP_CListCtrl::selectNone() {
  for (int row = 0, n = GetItemCount(); row < n; ++row) SetItemState(row, 0, LVIS_SELECTED);
}

int OEXP_CListCtrl::onColumnClick(NMHDR*) { return 0; }

void OEXP_CListCtrl::onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) {
  if (!isListedKind(object)) return;
  OrvaRecordsStorage* storage = storageOf(const_cast<OdDbDatabase*>(database));
  const OdDbObjectId id = object->objectId();
  // The kit tells of a record as it enters the drawing, before its table lists it: a record its table
  // owns is the storage's too.
  const bool listed = storage && (storage->hasRecord(id) ||
                                  object->ownerId() == GetCategoryContainerId(category(), const_cast<OdDbDatabase*>(database)));
  if (listed && FindItemByObjectId(this, id) < 0) {
    OdDbObjectPtr record;
    if (id.openObject(record, OdDb::kForRead) == eOk && !record.isNull()) insertRecordRow(record.get(), GetItemCount());
    else insertRecordRow(const_cast<OdDbObject*>(object), GetItemCount());
  }
  if (context.model) context.model->notifyUcsReactors();
}

void OEXP_CListCtrl::onObjectModified(const OdDbDatabase* database, const OdDbObject* object) {
  if (!isListedKind(object)) return;
  const OdDbObjectId id = object->objectId();
  if (id == database->getModelSpaceId() || id == database->getPaperSpaceId()) return;
  OrvaRecordsStorage* storage = storageOf(const_cast<OdDbDatabase*>(database));
  if (storage && storage->hasRecord(id) && !object->isErased()) {
    const int row = FindItemByObjectId(this, id);
    if (row >= 0) updateRecordRow(row, id);
  }
  if (context.model) context.model->notifyUcsReactors();
}

void OEXP_CListCtrl::onObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool) {
  if (!isListedKind(object) || database != m_database) return;
  const int row = FindItemByObjectId(this, object->objectId());
  if (row >= 0) DeleteItem(row);
  if (context.model) {
    ExplorerTransferBuffer& clipboard = context.model->clipboardBuffer();
    if (clipboard.ids.size() > 0 && clipboard.database.get() == database) {
      clipboard = ExplorerTransferBuffer();
      context.model->notifyRecordsChanged();
    }
    context.model->notifyUcsReactors();
  }
}

void OEXP_CListCtrl::onHeaderSysVarChanged(const OdDbDatabase* database, const OdString& name) {
  if (database != m_database) return;
  const OvString variable = CategorySystemVariable(category());
  if (!variable.isEmpty() && variable.iCompare(name) == 0) refreshCurrentMark(m_database);
}

// ---------------------------------------------------------------- the free functions

IOrvaServicesManager* ListServicesManager(OEXP_CListCtrl* list) {
  if (list->context.servicesManager) return static_cast<IOrvaServicesManager*>(list->context.servicesManager);
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  return interfaces ? interfaces->getServicesManagerInterface() : nullptr;
}

OvString FormatWithArgument(const OvString& format, const OvString& argument) {
  std::u16string out(format.c_str());
  const size_t at = out.find(u"%1");
  if (at != std::u16string::npos) out.replace(at, 2, argument.c_str());
  return OvString(out);
}

bool InsertExplorerListItem(CListCtrl* list, const OvString& name, int row, const OdDbObjectId& data) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = row;
  item.pszText = const_cast<char16_t*>(name.c_str());
  item.iImage = OEXP_CListCtrl::kNoImage;
  item.lParam = static_cast<LPARAM>(rowDataOf(data));
  return list->InsertItem(&item) != -1;
}

void SetItemNameText(CListCtrl* list, const OvString& name, int row) { list->SetItemText(row, 0, name.c_str()); }

// The list looks itself: asking it for each row's data would cost a message a row.
int FindItemByObjectId(CListCtrl* list, const OdDbObjectId& id) {
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = static_cast<LPARAM>(rowDataOf(id));
  return list->FindItem(&find);
}

void RefreshAllRows(OEXP_CListCtrl* list) {
  for (int row = 0, n = list->GetItemCount(); row < n; ++row) list->updateRecordRow(row, idOfRow(list, row));
}

OdDbObjectId RecordIdOfRow(const CListCtrl* list, int row) { return idOfRow(list, row); }

int CompareCodeUnits(const OdString& first, const OdString& second) {
  const std::u16string a(first.c_str()), b(second.c_str());
  return a < b ? -1 : b < a ? 1 : 0;
}

void ShowInvalidNameMessage() {
  showMessage(FormatWithArgument(ExplorerText(10137, u"A name cannot contain any of these characters: %1"), getInvalidChars()));
}

bool ValidateNewRecordName(const OvString& name) {
  if (name.isEmpty()) {
    showMessage(ExplorerText(10096, u"The name cannot be empty."));
    return false;
  }
  if (isValidSymbolName(name)) return true;
  ShowInvalidNameMessage();
  return false;
}

void ShowRenameError(CListCtrl*, int errorCode) {
  switch (errorCode) {
    case 104:
    case eDuplicateKey: showMessage(ExplorerText(10094, u"A record of that name already exists.")); return;
    case 37: showMessage(ExplorerText(10095, u"The name is not valid.")); return;
    case 106: showMessage(ExplorerText(10096, u"The name cannot be empty.")); return;
    default: {
      std::u16string text;
      PvPrompts::getPrompt(text, 10097, u"ORVARES", 0, true, u"Cannot rename record. Unknown reason.");
      showMessage(OvString(text));
    }
  }
}

void ShowExplorerMessage10088(CListCtrl*) { showMessage(ExplorerText(10088, u"The explorer cannot do this now.")); }

void StartRenameOfRecord(OEXP_CListCtrl* list, const OdDbObjectId& id) {
  OrvaRecordsStorage* storage =
      list->context.model && list->database() ? list->context.model->getStorage(list->database(), list->category()) : nullptr;
  if (!storage || !storage->hasRecord(id)) return;
  const int row = FindItemByObjectId(list, id);
  if (row < 0) return;
  list->SetFocus();
  list->SetSelectionMark(row);
  list->EditLabel(row);
}

bool SaveSortState(const OvString& keyPath, int sortColumn, int sortType) {
  CPreferenceKey key(keyPath.c_str(), true);
  if (!key.isOpen()) return false;
  key.setDword(u"SortColumn", static_cast<uint32_t>(sortColumn));
  key.setDword(u"SortType", static_cast<uint32_t>(sortType));
  return true;
}

void LoadColumnWidths(CListCtrl* list, const OvString& keyPath, int columns) {
  CPreferenceKey key(keyPath.c_str(), false);
  if (!key.isOpen() || columns <= 0) return;
  // Every width in one read when all are kept as four bytes (the usual case); else one by one.
  std::vector<std::u16string> names(static_cast<size_t>(columns));
  std::vector<VALENTW> entries(static_cast<size_t>(columns));
  for (int col = 0; col < columns; ++col) {
    const std::string name = std::to_string(col);
    names[col].assign(name.begin(), name.end());
    entries[col].ve_valuename = names[col].data();
  }
  std::vector<uint32_t> widths(static_cast<size_t>(columns));
  DWORD size = static_cast<DWORD>(widths.size() * sizeof(uint32_t));
  if (RegQueryMultipleValuesW(static_cast<HKEY>(key.handle()), entries.data(), static_cast<DWORD>(columns),
                              reinterpret_cast<LPWSTR>(widths.data()), &size) == ERROR_SUCCESS &&
      std::all_of(entries.begin(), entries.end(), [](const VALENTW& e) { return e.ve_valuelen == sizeof(uint32_t); })) {
    for (int col = 0; col < columns; ++col) {
      uint32_t width = 0;
      std::memcpy(&width, reinterpret_cast<const void*>(entries[col].ve_valueptr), sizeof width);
      if (width > 0) list->SetColumnWidth(col, int(width & 0xFFFF));
    }
    return;
  }
  for (int col = 0; col < columns; ++col) {
    uint32_t width = 0;
    const std::string name = std::to_string(col);
    if (key.getDword(std::u16string(name.begin(), name.end()).c_str(), width) && width > 0)
      list->SetColumnWidth(col, int(width & 0xFFFF));
  }
}

void SaveColumnWidths(CListCtrl* list, const OvString& keyPath, int columns) {
  CPreferenceKey key(keyPath.c_str(), true);
  for (int col = 0; key.isOpen() && col < columns; ++col) {
    const int width = list->GetColumnWidth(col);
    const std::string name = std::to_string(col);
    if (width != 0) key.setDword(std::u16string(name.begin(), name.end()).c_str(), uint32_t(width));
  }
}

bool LoadSortState(const OvString& keyPath, int& sortColumn, int& sortType) {
  CPreferenceKey key(keyPath.c_str(), false);
  uint32_t column = 0, type = 0;
  if (!key.isOpen() || !key.getDword(u"SortColumn", column) || !key.getDword(u"SortType", type)) return false;
  sortColumn = static_cast<int>(column);
  sortType = static_cast<int>(type);
  return true;
}

void DeleteSelectedRecords(OEXP_CListCtrl* list, OdDbObjectIdArray& ids) {
  for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED)) {
    const OdDbObjectId id = idOfRow(list, row);
    if (!list->canDelete(id)) continue;
    OdDbObjectPtr record;
    if (id.openObject(record, OdDb::kForRead) != eOk || record.isNull()) continue;
    OdDbObjectId current;
    list->getCurrentRecordId(current, record->database());
    if (!current.isNull() && current == id) {
      showMessage(FormatWithArgument(ExplorerText(10117, u"%1 is current and cannot be deleted."), OvString(recordName(record.get()).c_str())));
      continue;
    }
    ids.push_back(id);
  }
}

#include "LinetypeListCtrl.h"

#include <algorithm>

#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "OdError.h"
#include "OvHostInterfaces.h"
#include "OvSymbolName.h"
#include "ui/gdi.h"
#include "ui/listsort.h"

int OEXP_CLTypeListCtrl::s_sortDescending = 0;

namespace {

const char16_t* const kKey = u"Explorer\\Linetypes";

// The record of an id, which must be a linetype.
OdDbLinetypeTableRecordPtr openLinetype(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.safeOpenObject(mode);
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(object);
  if (linetype.isNull()) throw OdError(eNotThatKindOfClass);
  return linetype;
}

bool isStandard(const OdDbLinetypeTableRecord* linetype) {
  OdDbDatabase* db = linetype->database();
  const OdDbObjectId id = linetype->objectId();
  return id == db->getLinetypeByLayerId() || id == db->getLinetypeByBlockId() || id == db->getLinetypeContinuousId();
}

void message(int id, const char16_t* fallback) { AfxMessageBox(ExplorerText(id, fallback).c_str(), MB_OK); }

int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareLinetypeRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                             static_cast<int>(column));
}

}  // namespace

bool CanEditLinetypeCell(OEXP_CListCtrl* list, int row, int column) {
  const int id = GetCategoryColumnId(1, column);
  if (id != OEXP_CLTypeListCtrl::kName) return id == OEXP_CLTypeListCtrl::kDescription;
  OdDbLinetypeTableRecordPtr linetype = openLinetype(RecordIdOfRow(list, row));
  OdDbDatabase* db = linetype->database();
  if (linetype->objectId() == db->getLinetypeByLayerId()) return message(10091, u"ByLayer cannot be renamed."), false;
  if (linetype->objectId() == db->getLinetypeByBlockId()) return message(10086, u"ByBlock cannot be renamed."), false;
  if (linetype->objectId() == db->getLinetypeContinuousId()) return message(10087, u"Continuous cannot be renamed."), false;
  if (linetype->getName().find(u'|') >= 0)
    return message(10136, u"A linetype of an external reference cannot be renamed."), false;
  return true;
}

int CompareLinetypeRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  if (first.isNull() || second.isNull()) return 0;
  OdDbLinetypeTableRecordPtr a = openLinetype(first), b = openLinetype(second);
  int result = 0;
  if (column == OEXP_CLTypeListCtrl::kName) result = CompareCodeUnits(a->getName(), b->getName());
  else if (column == OEXP_CLTypeListCtrl::kDescription) result = CompareCodeUnits(a->comments(), b->comments());
  return OEXP_CLTypeListCtrl::s_sortDescending ? -result : result;
}

double OEXP_CLTypeListCtrl::sampleScale(double patternLength, int width) {
  return std::max(5.0 * patternLength, width / 5.0) / width;
}

BEGIN_MESSAGE_MAP(OEXP_CLTypeListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

int OEXP_CLTypeListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  if (result != 0) return result;
  setHeaderInplaceEdit(kDescription);
  LoadColumnWidths(this, OvString(kKey), ExplorerCategoryTable[1].columnCount);
  return 0;
}

void OEXP_CLTypeListCtrl::OnDestroy() {
  SaveColumnWidths(this, OvString(kKey), ExplorerCategoryTable[1].columnCount);
  OEXP_CListCtrl::OnDestroy();
}

void OEXP_CLTypeListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  OEXP_CListCtrl::setDatabase(database, force);
  if (!database) return;
  int column = 0, direction = 0;
  if (!LoadSortState(OvString(kKey), column, direction)) return;
  s_sortDescending = direction;
  ui::sortListItems(m_hWnd, sortCallback, column);
}

int OEXP_CLTypeListCtrl::insertRecordRow(OdDbObject* record, int row) {
  if (OdDbLinetypeTableRecord::cast(record).isNull()) throw OdError(eNotThatKindOfClass);
  if (OEXP_CListCtrl::insertRecordRow(record, row) != 1) return 0;
  // The description is asked for when the row is first shown.
  SetItemText(row, kDescription, LPSTR_TEXTCALLBACKW);
  return 1;
}

void OEXP_CLTypeListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  OdDbLinetypeTableRecordPtr linetype = openLinetype(id);
  SetItemText(row, kDescription, linetype->comments().c_str());
  SetItemText(row, kAppearance, u"");
}

void OEXP_CLTypeListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  if (GetCategoryColumnId(1, col) != kAppearance) return COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
  SIZE space{};
  GetTextExtentPoint32W(dc->GetSafeHdc(), u" ", 1, &space);
  RECT sample{cell.right + space.cx, cell.top, cell.right + column->cx - space.cx, cell.bottom};
  const OdDbObjectId id = RecordIdOfRow(this, row);
  if (sample.right <= sample.left || sample.bottom <= sample.top || id.isNull()) return;
  OdDbLinetypeTableRecordPtr linetype = openLinetype(id);
  const int width = sample.right - sample.left;
  const int y = (sample.top + sample.bottom) / 2;
  COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
  auto* support = static_cast<IOrvaDrxSupportInternal*>(context.supportInternal);
  if (!support) support = getOrvaDrxSupportInternalInterface(nullptr);
  if (!support) return;
  OdCmColor black;
  black.setRGB(0, 0, 0);
  const double start[2] = {double(sample.left), double(y)}, end[2] = {double(sample.right), double(y)};
  const double low[2] = {double(sample.left), double(sample.top)}, high[2] = {double(sample.right), double(sample.bottom)};
  support->drawLinetypeSample(dc->GetSafeHdc(), start, end, low, high, id, 0, sampleScale(linetype->patternLength(), width), black);
}

bool OEXP_CLTypeListCtrl::beginCellEdit(int row, int col) {
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  return GetCategoryColumnId(1, col) != kName;
}

bool OEXP_CLTypeListCtrl::onCellClick(int, int col) {
  if (GetCategoryColumnId(1, col) != kName) return true;
  if (context.model) context.model->setCurrent();
  return false;
}

bool OEXP_CLTypeListCtrl::canDelete(const OdDbObjectId& id) {
  OdDbLinetypeTableRecordPtr linetype = openLinetype(id);
  OdDbDatabase* db = linetype->database();
  if (id == db->getLinetypeByLayerId()) return message(10119, u"ByLayer cannot be deleted."), false;
  if (id == db->getLinetypeByBlockId()) return message(10118, u"ByBlock cannot be deleted."), false;
  if (id == db->getLinetypeContinuousId()) return message(10120, u"Continuous cannot be deleted."), false;
  if (linetype->getName().find(u'|') >= 0) return message(10139, u"A linetype of an external reference cannot be deleted."), false;
  return true;
}

int OEXP_CLTypeListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  s_sortDescending = s_sortDescending ? 0 : 1;
  if (column == kAppearance) return 0;
  const BOOL sorted = ui::sortListItems(m_hWnd, sortCallback, column);
  if (sorted) SaveSortState(OvString(kKey), column, s_sortDescending);
  return sorted;
}

void OEXP_CLTypeListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  if (!RecordIdOfRow(this, info->item.iItem).isNull() && info->item.iSubItem == 0 && !CanEditLinetypeCell(this, info->item.iItem, 0)) {
    *result = 1;
    return;
  }
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CLTypeListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  if (!info->item.pszText) return;
  const OvString text(info->item.pszText);
  if (info->item.iSubItem == 0 && !isValidSymbolName(text)) {
    ShowInvalidNameMessage();
    return;
  }
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  if (id.isNull()) return;
  if (info->item.iSubItem == kDescription) {
    openLinetype(id, OdDb::kForWrite)->setComments(OdString(text.c_str()));
    COrvaListCtrl::onEndLabelEdit(header, result);
    return;
  }
  if (info->item.iSubItem != 0) return;
  OdDbLinetypeTableRecordPtr linetype = openLinetype(id, OdDb::kForWrite);
  if (isStandard(linetype.get())) return;
  try {
    linetype->setName(OdString(text.c_str()));
    SetItemNameText(this, text, info->item.iItem);
  } catch (const OdError& error) {
    ShowRenameError(this, error.code());
  }
}

/*
 * Fills, draws, sorts and edits a list whose first rows are standard coordinate systems and whose
 * later rows are UCS records. A standard row is inserted with a null object id and a record row
 * with its record's id, so the editing and sorting code tells them apart by testing the id.
 * Finished edits are written to the record opened for write, not just to the cell. The current
 * mark is tracked by m_markedStandardRow for a standard row and by m_currentRecordId for a record,
 * and refreshCurrentMark keeps at most one of them in use.
 */
#include "UcsListCtrl.h"

#include <algorithm>

#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "OdError.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvSymbolName.h"
#include "sds.h"
#include "ui/gdi.h"
#include "ui/listsort.h"

// Static because the sort callback is a free function that gets no list pointer. Creating any UCS
// list sets it back to 0 for the others too.
int OEXP_CUCSListCtrl::s_sortDescending = 0;

namespace {

// OnCreate loads and OnDestroy saves the column widths under this key, so both must go on using
// the same one.
const char16_t* const kKey = u"Explorer\\UCS";
// The standard pictures in the order they are loaded; the position of each standard row's picture.
const int kStandardBitmaps[OEXP_CUCSListCtrl::kStandardRows] = {10163, 10164, 10169, 10165, 10168, 10167, 10166};

// Throws for a record of another class, so callers use the result without a null test. Painting
// code that must not throw, such as updateRecordRow, opens the id itself.
OdDbUCSTableRecordPtr openUcs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(id.safeOpenObject(mode));
  if (ucs.isNull()) throw OdError(eNotThatKindOfClass);
  return ucs;
}

// Gives an empty text when the list has no services manager, which leaves the cell blank.
std::u16string pointText(OEXP_CListCtrl* list, const OdGePoint3d& point) {
  IOrvaServicesManager* services = ListServicesManager(list);
  return services ? services->pointToString(point, -1, -1) : std::u16string();
}

OdGePoint3d pointOf(const double v[3]) { return OdGePoint3d(v[0], v[1], v[2]); }

int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareUcsRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                        static_cast<int>(column));
}

}  // namespace

int CompareUcsRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  // Has to come before openUcs, which cannot open the null id of a standard row.
  if (first.isNull() || second.isNull()) return 0;
  OdDbUCSTableRecordPtr a = openUcs(first), b = openUcs(second);
  const int result = column == OEXP_CUCSListCtrl::kName ? CompareCodeUnits(a->getName(), b->getName()) : 0;
  return OEXP_CUCSListCtrl::s_sortDescending ? -result : result;
}

BEGIN_MESSAGE_MAP(OEXP_CUCSListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

int OEXP_CUCSListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  // When the base class fails to create the window, no header, pictures or widths are set up, and
  // its result is passed on.
  if (result == 0) {
    for (int col : {kOrigin, kXAxis, kYAxis}) setHeaderInplaceEdit(col);
    // These pictures are not attached to the control: DrawItem paints them over the finished row,
    // while the item image is left to the current mark.
    m_standardImages.Create(15, 15, ILC_COLOR24 | ILC_MASK, 8, 1);
    HINSTANCE resources = context.resources ? context.resources : AfxGetResourceHandle();
    for (int row = 0; row < kStandardRows; ++row) {
      HBITMAP picture = LoadBitmapW(resources, MAKEINTRESOURCEW(kStandardBitmaps[row]));
      // White pixels become transparent. A picture that fails to load is stored as -1, which
      // DrawItem takes as nothing to paint.
      m_standardPictures[row] = picture ? ImageList_AddMasked(m_standardImages.GetSafeHandle(), picture, RGB(255, 255, 255)) : -1;
      // The image list holds its own copy, so the loaded bitmap would leak if it were kept.
      if (picture) DeleteObject(picture);
    }
    LoadColumnWidths(this, OvString(kKey), ExplorerCategoryTable[3].columnCount);
  }
  s_sortDescending = 0;
  return result;
}

void OEXP_CUCSListCtrl::OnDestroy() {
  SaveColumnWidths(this, OvString(kKey), ExplorerCategoryTable[3].columnCount);
  OEXP_CListCtrl::OnDestroy();
}

void OEXP_CUCSListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  // Decided before the base call, so that the comparison is with the database held until now.
  const bool attaching = database && (force || database != m_database);
  // The old standard mark must be forgotten, or refreshCurrentMark could find the same row still
  // noted as marked and return without marking the new rows.
  if (attaching) m_markedStandardRow = -1;
  OEXP_CListCtrl::setDatabase(database, force);
  if (attaching) refreshCurrentMark(database);
}

void OEXP_CUCSListCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
  COrvaListCtrl::DrawItem(item);
  const int row = static_cast<int>(item->itemID);
  // Record rows have no standard picture. The signed cast also turns an item id of -1 into a
  // negative row, which ends here.
  if (row < 0 || row >= kStandardRows) return;
  OdString name(static_cast<const char16_t*>(GetItemText(row, kName)));
  // firstRecordRow indents the names with spaces, so both sides are trimmed before they are
  // compared.
  name.trimLeft(u' ');
  // The picture is chosen by the text shown, not by the row number, so it follows its name when a
  // standard row stands in another of these places.
  for (int i = 0; i < kStandardRows; ++i) {
    OvString standard = ExplorerText(StandardUcsTable[i].nameStringId, StandardUcsTable[i].defaultName.c_str());
    standard.trimLeft(u' ');
    if (name.iCompare(standard.c_str()) != 0) continue;
    if (m_standardPictures[i] < 0) return;
    SIZE space{};
    GetTextExtentPoint32W(item->hDC, u" ", 1, &space);
    // With a row starting at x = 0 and a space 4 pixels wide, the picture starts at x = 20.
    ImageList_Draw(m_standardImages.GetSafeHandle(), m_standardPictures[i], item->hDC, item->rcItem.left + space.cx + 16,
                   item->rcItem.top, ILD_NORMAL);
    return;
  }
}

// Returns the row at which the records begin, 7 when every standard row went in, or 0 as soon as
// one insertion fails.
int OEXP_CUCSListCtrl::firstRecordRow() {
  for (int i = 0; i < kStandardRows; ++i) {
    const StandardUcsInfo& standard = StandardUcsTable[i];
    const OvString name = OvString(u"     ") + ExplorerText(standard.nameStringId, standard.defaultName.c_str());
    if (!InsertExplorerListItem(this, name, i, OdDbObjectId())) return 0;
    // Standard rows have no record to read later, so their texts are written at once from the
    // table.
    SetItemText(i, kOrigin, pointText(this, pointOf(standard.origin)).c_str());
    SetItemText(i, kXAxis, pointText(this, pointOf(standard.xAxis)).c_str());
    SetItemText(i, kYAxis, pointText(this, pointOf(standard.yAxis)).c_str());
  }
  return kStandardRows;
}

int OEXP_CUCSListCtrl::insertRecordRow(OdDbObject* record, int row) {
  if (OdDbUCSTableRecord::cast(record).isNull()) throw OdError(eNotThatKindOfClass);
  if (OEXP_CListCtrl::insertRecordRow(record, row) != 1) return 0;
  // The control asks for these texts when it needs them, so no coordinates are formatted on
  // insertion. updateRecordRow replaces the placeholders with real text.
  for (int col : {kOrigin, kXAxis, kYAxis}) SetItemText(row, col, LPSTR_TEXTCALLBACKW);
  return 1;
}

// A null id, a record that cannot be opened or one of another class leaves the row as it was,
// without an error.
void OEXP_CUCSListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  if (id.isNull()) return;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return;
  OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(object);
  if (ucs.isNull()) return;
  SetItemText(row, kOrigin, pointText(this, ucs->origin()).c_str());
  // An axis is a vector, so it is added to the origin to be formatted as a point: the vector (0,
  // 1, 0) shows as the point 0, 1, 0.
  SetItemText(row, kXAxis, pointText(this, OdGePoint3d::kOrigin + ucs->xAxis()).c_str());
  SetItemText(row, kYAxis, pointText(this, OdGePoint3d::kOrigin + ucs->yAxis()).c_str());
}

void OEXP_CUCSListCtrl::getCurrentRecordId(OdDbObjectId& id, OdDbDatabase* database) {
  id = OdDbObjectId();
  // With an orthographic system active the id stays null, which sends refreshCurrentMark on to the
  // standard rows.
  if (!database || ovedUcsOrthographicKind(database) != 0) return;
  OEXP_CListCtrl::getCurrentRecordId(id, database);
}

void OEXP_CUCSListCtrl::setRowMark(int row, bool marked) {
  // Callers pass -1 for "no row", so they need no test of their own.
  if (row < 0) return;
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = marked ? 0 : kNoImage;
  SetItem(&item);
}

void OEXP_CUCSListCtrl::refreshCurrentMark(OdDbDatabase* database) {
  OdDbObjectId current;
  getCurrentRecordId(current, database);
  if (!current.isNull()) {
    // The mark is already on this record, so nothing is repainted.
    if (current == m_currentRecordId) return;
    int previousRow = -1;
    // The old mark is on a standard row if m_markedStandardRow is set, otherwise on the row of
    // m_currentRecordId, if there is one.
    if (m_markedStandardRow < 0) {
      if (!m_currentRecordId.isNull()) previousRow = FindItemByObjectId(this, m_currentRecordId);
    } else {
      previousRow = m_markedStandardRow;
      m_markedStandardRow = -1;
    }
    const int newRow = FindItemByObjectId(this, current);
    m_currentRecordId = current;
    if (previousRow == newRow) return;
    setRowMark(previousRow, false);
    setRowMark(newRow, true);
    return;
  }
  const int kind = database ? ovedUcsOrthographicKind(database) : 0;
  int standard = -1;
  // The kind is itself the row number: kind 3 marks row 3. Row 0, the world, is never reached this
  // way and depends on WORLDUCS below.
  if (kind >= 1 && kind < kStandardRows) {
    standard = kind;
  } else if (database && context.sysvarManager) {
    int32_t world = 0;
    if (context.sysvarManager->getInt(u"WORLDUCS", world, database) == RTNORM && world != 0) standard = 0;
  }
  // A named system's mark goes even when no standard row takes it (a plain UCS change).
  if (standard == m_markedStandardRow && (standard >= 0 || m_currentRecordId.isNull())) return;
  if (m_markedStandardRow < 0) {
    if (!m_currentRecordId.isNull()) setRowMark(FindItemByObjectId(this, m_currentRecordId), false);
  } else {
    setRowMark(m_markedStandardRow, false);
  }
  m_currentRecordId = OdDbObjectId();
  // With standard at -1 this does nothing. Going from kind 2 to an unnamed system clears row 2 and
  // leaves no row marked.
  setRowMark(standard, true);
  m_markedStandardRow = standard;
}

bool OEXP_CUCSListCtrl::onCellClick(int, int col) {
  if (GetCategoryColumnId(3, col) != kName) return true;
  if (context.model) context.model->setCurrent();
  return false;
}

bool OEXP_CUCSListCtrl::beginCellEdit(int row, int col) {
  if (row < kStandardRows) return false;
  // Calls COrvaListCtrl directly, passing over the nearer base class. If it declines, the answer
  // is still true for every column but the name.
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  return GetCategoryColumnId(3, col) != kName;
}

int OEXP_CUCSListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  // Flipped before sorting, and shared by all columns: the first click after creation gives 1, a
  // descending sort, and the next click gives 0, whichever column it is on.
  s_sortDescending = s_sortDescending ? 0 : 1;
  return ui::sortListItems(m_hWnd, sortCallback, column);
}

void OEXP_CUCSListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  // A null id means a standard row, and a result of 1 tells the control to cancel the edit.
  if (RecordIdOfRow(this, info->item.iItem).isNull()) {
    *result = 1;
    return;
  }
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CUCSListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  // The text is null when the user cancelled the edit. The result stays 0, so the control does not
  // put the typed text in the cell by itself.
  if (!info->item.pszText) return;
  const OvString text(info->item.pszText);
  // Coordinate texts meet the host's name rule too, less the commas that separate a point's coordinates
  // (the rule refuses them, and no point could be typed).
  std::u16string checked(text.c_str());
  // "0,0,1" is checked as "001", but the text with its commas is what stringToPoint parses later.
  if (info->item.iSubItem != kName) checked.erase(std::remove(checked.begin(), checked.end(), u','), checked.end());
  if (!isValidSymbolName(OvString(checked))) {
    ShowInvalidNameMessage();
    return;
  }
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  if (id.isNull()) return;
  const int column = info->item.iSubItem;
  // Tested before the record is opened for write, so an unknown column never touches it.
  if (column < kName || column > kYAxis) return;
  IOrvaServicesManager* services = ListServicesManager(this);
  OdDbUCSTableRecordPtr ucs = openUcs(id, OdDb::kForWrite);
  if (column == kName) {
    try {
      // The cell is changed after the record accepts the name. If setName throws, the row keeps
      // its old text and the user sees the error.
      ucs->setName(OdString(text.c_str()));
      SetItemNameText(this, text, info->item.iItem);
    } catch (const OdError& error) {
      ShowRenameError(this, error.code());
    }
    return;
  }
  OdGePoint3d point;
  if (!services || services->stringToPoint(text.c_str(), point) != RTNORM) return ShowExplorerMessage10088(this);
  if (column == kOrigin) {
    ucs->setOrigin(point);
    return;
  }
  // Axes are stored as typed: neither normalised nor made perpendicular.
  const OdGeVector3d axis = point.asVector();
  // "0,0,0" parses as a point but gives an axis no direction, so it is refused and the record
  // stays unchanged.
  if (axis.isZeroLength()) return ShowExplorerMessage10088(this);
  if (column == kXAxis) ucs->setXAxis(axis);
  else ucs->setYAxis(axis);
}

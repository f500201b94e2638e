/*
 * Fills, sorts and edits a list of standard viewing directions followed by the named view records.
 * Standard rows are inserted with a null object id, which makes them compare equal to every row
 * and blocks label editing, while record rows carry the id through which edits reach the database.
 * OnCreate loads the pictures that firstRecordRow later assigns, so the window must exist before
 * the rows are filled. Sorting goes through a free callback that reads a direction flag shared by
 * all view lists.
 */
#include "ViewListCtrl.h"

#include <algorithm>

#include "AutoUtility.h"
#include "DbSymbolTable.h"
#include "ExplorerCategoryTable.h"
#include "OdError.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "OvSymbolName.h"
#include "sds.h"
#include "ui/gdi.h"
#include "ui/listsort.h"

// The sort callback has no list pointer, so it reads the direction here. Creating any view list
// resets it for all of them.
int OEXP_CViewListCtrl::s_sortDescending = 0;

namespace {

const char16_t* const kKey = u"Explorer\\Views";

// Throws if the record is not a view, so callers need no null test.
OdDbViewTableRecordPtr openView(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(id.safeOpenObject(mode));
  if (view.isNull()) throw OdError(eNotThatKindOfClass);
  return view;
}

std::u16string realText(OEXP_CListCtrl* list, double value) {
  IOrvaServicesManager* services = ListServicesManager(list);
  return services ? services->realToString(value, -1, -1) : std::u16string();
}

// The vector is added to the origin to be formatted as a point. Without a services manager the
// text is empty.
std::u16string directionText(OEXP_CListCtrl* list, const OdGeVector3d& direction) {
  IOrvaServicesManager* services = ListServicesManager(list);
  return services ? services->pointToString(OdGePoint3d::kOrigin + direction, -1, -1) : std::u16string();
}

// The larger first; equal within 1e-11.
int compareSizes(double first, double second) {
  const double d = first - second;
  // Heights 10 and 4 differ by 6, giving -1, so 10 comes first. Sizes that differ by rounding
  // alone count as equal.
  if (IsEqualWithTolerance(d, 0.0, 1e-11)) return 0;
  return d > 0 ? -1 : 1;
}

int sortCallback(LPARAM first, LPARAM second, LPARAM column) {
  return CompareViewRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(first)), OdDbObjectId(reinterpret_cast<OdDbStub*>(second)),
                         static_cast<int>(column));
}

}  // namespace

int CompareViewRows(const OdDbObjectId& first, const OdDbObjectId& second, int column) {
  // Standard rows have no record to open, so this test must stay ahead of openView.
  if (first.isNull() || second.isNull()) return 0;
  OdDbViewTableRecordPtr a = openView(first), b = openView(second);
  int result = 0;
  // The direction column has no case, so its rows all compare equal.
  switch (column) {
    case OEXP_CViewListCtrl::kName: result = CompareCodeUnits(a->getName(), b->getName()); break;
    case OEXP_CViewListCtrl::kHeight: result = compareSizes(a->height(), b->height()); break;
    case OEXP_CViewListCtrl::kWidth: result = compareSizes(a->width(), b->width()); break;
    default: break;
  }
  return OEXP_CViewListCtrl::s_sortDescending ? -result : result;
}

BEGIN_MESSAGE_MAP(OEXP_CViewListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

int OEXP_CViewListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  if (result == 0) {
    for (int col : {kHeight, kWidth, kDirection}) setHeaderInplaceEdit(col);
    m_images.Create(15, 15, ILC_COLOR24 | ILC_MASK, 16, 1);
    HINSTANCE resources = context.resources ? context.resources : AfxGetResourceHandle();
    for (int row = 0; row < kStandardViewCount; ++row) {
      // The array starts out as zeros, and 0 is a valid picture index, so rows without a picture
      // must be set to -1 before the skip below.
      m_standardPictures[row] = -1;
      const int bitmap = StandardViewTable[row].bitmapId;
      if (!bitmap) continue;
      HBITMAP picture = LoadBitmapW(resources, MAKEINTRESOURCEW(bitmap));
      m_standardPictures[row] = ImageList_AddMasked(m_images.GetSafeHandle(), picture, RGB(255, 255, 255));
      // ImageList_AddMasked copies the pixels, so the loaded bitmap is no longer needed.
      if (picture) DeleteObject(picture);
    }
    // Once attached, the control paints the pictures itself, from the image index that
    // firstRecordRow gives each item.
    SetImageList(&m_images, LVSIL_SMALL);
    LoadColumnWidths(this, OvString(kKey), ExplorerCategoryTable[4].columnCount);
  }
  s_sortDescending = 0;
  return result;
}

void OEXP_CViewListCtrl::OnDestroy() {
  // Uses the same key and column count as the load in OnCreate, so the widths come back in the
  // next list.
  SaveColumnWidths(this, OvString(kKey), ExplorerCategoryTable[4].columnCount);
  OEXP_CListCtrl::OnDestroy();
}

// Returns the row at which the named views begin, or 0 as soon as one insertion fails.
int OEXP_CViewListCtrl::firstRecordRow() {
  for (int i = 0; i < kStandardViewCount; ++i) {
    const StandardViewInfo& standard = StandardViewTable[i];
    if (!InsertExplorerListItem(this, ExplorerText(standard.nameStringId, standard.defaultName.c_str()), i, OdDbObjectId())) return 0;
    // A standard row is a direction without a size, so these two cells stay blank.
    SetItemText(i, kHeight, u"");
    SetItemText(i, kWidth, u"");
    SetItemText(i, kDirection,
                directionText(this, OdGeVector3d(standard.direction[0], standard.direction[1], standard.direction[2])).c_str());
    if (m_standardPictures[i] >= 0) {
      LVITEMW item{};
      item.mask = LVIF_IMAGE;
      item.iItem = i;
      item.iImage = m_standardPictures[i];
      SetItem(&item);
    }
  }
  return kStandardViewCount;
}

int OEXP_CViewListCtrl::insertRecordRow(OdDbObject* record, int row) {
  if (OdDbViewTableRecord::cast(record).isNull()) throw OdError(eNotThatKindOfClass);
  if (OEXP_CListCtrl::insertRecordRow(record, row) != 1) return 0;
  // Formatting is put off: the control asks for these texts when it needs them.
  for (int col : {kHeight, kWidth, kDirection}) SetItemText(row, col, LPSTR_TEXTCALLBACKW);
  return 1;
}

// A null id, a failed open or a record of another class leaves the row alone. The name is
// rewritten along with the values.
void OEXP_CViewListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  if (id.isNull()) return;
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(id.openObject());
  if (view.isNull()) return;
  SetItemText(row, kName, view->getName().c_str());
  SetItemText(row, kHeight, realText(this, view->height()).c_str());
  SetItemText(row, kWidth, realText(this, view->width()).c_str());
  SetItemText(row, kDirection, directionText(this, view->viewDirection()).c_str());
}

bool OEXP_CViewListCtrl::beginCellEdit(int row, int col) {
  // Goes by position, not by id: the first kStandardViewCount rows refuse the edit.
  if (row < kStandardViewCount) return false;
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  // Reached when COrvaListCtrl declines the edit. The other columns still answer true and the name
  // column false.
  return GetCategoryColumnId(4, col) != kName;
}

bool OEXP_CViewListCtrl::onCellClick(int, int col) {
  // A click on a name makes the row current through the model, if there is one. The return value
  // is true for every column.
  if (GetCategoryColumnId(4, col) == kName && context.model) context.model->setCurrent();
  return true;
}

int OEXP_CViewListCtrl::onColumnClick(NMHDR* notification) {
  const int column = reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem;
  // Toggled before the sort and shared by all columns. The first click after creation sets 1,
  // which reverses compareSizes, so a height of 4 then comes before one of 10.
  s_sortDescending = s_sortDescending ? 0 : 1;
  return ui::sortListItems(m_hWnd, sortCallback, column);
}

void OEXP_CViewListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  // Standard rows have a null id, and the result of 1 cancels their edit.
  if (RecordIdOfRow(this, info->item.iItem).isNull()) {
    *result = 1;
    return;
  }
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CViewListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  // Null when the edit was cancelled; the record is then never opened.
  if (!info->item.pszText) return;
  const OvString text(info->item.pszText);
  // The host's name check refuses the commas that separate a point's coordinates: a direction passes it
  // without them.
  std::u16string checked(text.c_str());
  // A direction "0,0,1" is checked as "001". Heights and widths keep their commas for the check.
  if (info->item.iSubItem == kDirection) checked.erase(std::remove(checked.begin(), checked.end(), u','), checked.end());
  if (!isValidSymbolName(OvString(checked))) {
    ShowInvalidNameMessage();
    return;
  }
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  if (id.isNull()) return;
  IOrvaServicesManager* services = ListServicesManager(this);
  // Opened for write after the text check and the id test, so a refused text or a standard row
  // leaves the database untouched.
  OdDbViewTableRecordPtr view = openView(id, OdDb::kForWrite);
  switch (info->item.iSubItem) {
    case kName:
      try {
        // The record is renamed first: if it throws, the cell keeps the old name and the error is
        // shown.
        view->setName(OdString(text.c_str()));
        SetItemNameText(this, text, info->item.iItem);
      } catch (const OdError& error) {
        ShowRenameError(this, error.code());
      }
      break;
    case kHeight:
    case kWidth: {
      double value = 0.0;
      // Text that is not a distance, or a missing services manager, ends in the message with the
      // view unchanged.
      if (!services || services->distanceToReal(text.c_str(), -1, &value) != RTNORM) return ShowExplorerMessage10088(this);
      if (info->item.iSubItem == kHeight) view->setHeight(value);
      else view->setWidth(value);
      break;
    }
    case kDirection: {
      OdGePoint3d point;
      if (!services || services->stringToPoint(text.c_str(), point) != RTNORM) return ShowExplorerMessage10088(this);
      const OdGeVector3d direction = point.asVector();
      // "0,0,0" is a valid point but no direction to look along, so it is refused. Any other
      // length is passed on without being normalised.
      if (direction.isZeroLength()) return ShowExplorerMessage10088(this);
      view->setViewDirection(direction);
      break;
    }
    default: break;
  }
}

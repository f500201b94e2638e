/*
 * Runs two list controls for layer states: one edits the layer properties held in a state, the
 * other lists the states and lets their names and descriptions be edited in place. In the first, a
 * cell's picture is its value: the constructor loads the bitmaps and keeps their image list
 * positions, and clicks and edits compare a cell's picture with those positions to toggle it.
 * Cells without a toggle picture open a dialog and take its answer as text. In the second,
 * starting an edit stores the state's name, which the end-of-edit handler then uses as the key for
 * the database change.
 */
#include <cstdlib>

#include "ColorDialog.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayerState.h"
#include "DbLayout.h"
#include "LayerStateDialogs.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "OvPlUtils.h"
#include "PlotStyleDialogs.h"
#include "PlotStyleServices.h"
#include "TransparencyDialog.h"
#include "ui/bitmap.h"
#include "ui/commctl.h"
#include "ui/treedraw.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

CString LavrentText(uint32_t id) { return CString(__ResourceString(id, u"LAVRENT").str().c_str()); }

namespace {

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

IOrvaIOManager* ioManager() {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  // Null when the host offers no interfaces; callers then keep their preset defaults instead of
  // opening a dialog.
  return interfaces ? interfaces->getIOManagerInterface() : nullptr;
}

// A resource library made the current resource module for a scope (null: none loaded, nothing changes).
class ResourceScope {
public:
  explicit ResourceScope(HINSTANCE library) : previous_(AfxGetResourceHandle()), library_(library) {
    if (library_) AfxSetResourceHandle(library_);
  }
  // Restores under the same test as the constructor, so a scope that changed nothing also puts
  // nothing back.
  ~ResourceScope() {
    if (library_) AfxSetResourceHandle(previous_);
  }
  // A copy would restore the previous module a second time, possibly while another scope is
  // active.
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

private:
  HINSTANCE previous_;
  HINSTANCE library_;
};

// The host's resource library, loaded once and kept.
HINSTANCE hostResources() {
  // A failed load is remembered too: later calls return null without retrying, and a ResourceScope
  // built on it does nothing.
  static HINSTANCE library = LoadLibraryW(u"orvares.dll");
  return library;
}

int trimmedNumber(const CString& text) {
  // Trim works in place, so the caller's text is copied first.
  CString trimmed = text;
  trimmed.Trim();
  return win::toInt(trimmed.GetString());
}

CString numberText(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

void warn(CWnd* owner, uint32_t text, const CString& title) {
  MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, LavrentText(text).GetString(), title.GetString(),
              MB_OK | MB_ICONWARNING);
}

}  // namespace

// ---- the edit list

BEGIN_MESSAGE_MAP(OrvaLayerStEditListCtrl, COrvaListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, onCustomDraw)
END_MESSAGE_MAP()

OrvaLayerStEditListCtrl::OrvaLayerStEditListCtrl() {
  setHighlightMode(0);
  // Room for 9 pictures at first, growing by one at a time; the loads below add up to 19.
  pictures.Create(15, 15, ILC_COLOR24 | ILC_MASK, 9, 1);
  // Beside the program, else in its language folder.
  HINSTANCE library = LoadLibraryW(u"OrvaExplorerRes.dll");
  if (!library) library = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
  ResourceScope scope(library);
  struct Picture {
    int bitmap;
    int* position;
  };
  const Picture table[] = {{25106, &layerOff}, {25105, &layerOn}, {25109, &locked}, {25110, &unlocked},
                           {25107, &frozen}, {25108, &thawed}, {25119, &newVpFrozen}, {25120, &newVpThawed},
                           {25117, &notPlotted}, {25116, &plotted}, {10046, &current}};
  // Gives the picture's position in the image list, or -1 when the library or bitmap is missing.
  // White becomes the transparent colour. The image list keeps its own copy, so the bitmap can be
  // deleted straight away.
  auto load = [&](int bitmap) {
    HBITMAP picture = library ? LoadBitmapW(library, MAKEINTRESOURCEW(bitmap)) : nullptr;
    if (!picture) return -1;
    const int position = ImageList_AddMasked(pictures.GetSafeHandle(), picture, RGB(255, 255, 255));
    DeleteObject(picture);
    return position;
  };
  for (const Picture& p : table) *p.position = load(p.bitmap);
  // Bitmaps 10180 to 10187, in the same order as the upper bounds in getLineweightDisplay.
  for (int i = 0; i < 8; ++i) lineweightClasses[i] = load(10180 + i);
}

OrvaLayerStEditListCtrl::~OrvaLayerStEditListCtrl() { pictures.DeleteImageList(); }

// Turns a lineweight in hundredths of a millimetre into cell text and a thickness picture. The
// value -3 reads "Default" and shares the picture of the thinnest class. Above 211 it returns
// false and leaves both outputs untouched.
bool OrvaLayerStEditListCtrl::getLineweightDisplay(int lineWeight, CString& text, int& picture) const {
  if (lineWeight == -3) {
    text = u"Default";
    picture = lineweightClasses[0];
    return true;
  }
  static const int kBounds[8] = {25, 40, 60, 80, 100, 120, 158, 211};
  // The first bound not below the weight picks the class: 30 exceeds 25 but not 40, giving "0.30
  // mm" and picture class 1.
  for (int i = 0; i < 8; ++i)
    if (lineWeight <= kBounds[i]) {
      text.Format(u"%1.2f mm", lineWeight * 0.01);
      picture = lineweightClasses[i];
      return true;
    }
  return false;
}

int OrvaLayerStEditListCtrl::cellPicture(int row, int col) const {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iSubItem = col;
  // Preset to -1, the same value that stands for a bitmap that failed to load; comparisons with a
  // stored position therefore need a check for >= 0 first.
  item.iImage = -1;
  if (!GetItem(&item)) return -1;
  return item.iImage;
}

void OrvaLayerStEditListCtrl::setCellPicture(int row, int col, int picture) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iSubItem = col;
  item.iImage = picture;
  SetItem(&item);
}

// Tries the cell's picture before its column: a toggle picture flips at once, and anything else,
// lineweight pictures included, falls through to the column's dialog.
bool OrvaLayerStEditListCtrl::beginCellEdit(int row, int col) {
  const int picture = cellPicture(row, col);
  const std::pair<int, int> pairs[] = {{layerOff, layerOn}, {locked, unlocked}, {notPlotted, plotted},
                                       {newVpFrozen, newVpThawed}};
  // Without this test an empty cell (-1) would match a toggle whose bitmap failed to load.
  if (picture >= 0) {
    for (const auto& [a, b] : pairs) {
      if (picture == a || picture == b) {
        setCellPicture(row, col, picture == a ? b : a);
        return true;
      }
    }
    if (picture == frozen) {
      setCellPicture(row, col, thawed);
      return true;
    }
    if (picture == thawed) {
      // The current layer may not be frozen. onCellClick keeps the other half of the rule by
      // refusing to make a frozen layer current.
      if (current >= 0 && cellPicture(row, kName) == current) warn(this, 6059, LavrentText(6060));
      else setCellPicture(row, col, frozen);
      return true;
    }
  }
  OdDbDatabase* database = workingDatabase();
  switch (col) {
    case kColor: {
      OdCmColor color;
      color.setColorIndex(OdInt16(trimmedNumber(GetItemText(row, col))));
      {
        ResourceScope scope(hostResources());
        // Marks input as pending just while the modal dialog is up; the flag must be cleared on
        // cancel as well as on OK.
        OrvaSharedGlobals::SetIsInputPending(true);
        COrvaColorDialog dialog(color, this);
        if (dialog.DoModal() == 1) color = dialog.color;
        OrvaSharedGlobals::SetIsInputPending(false);
      }
      const CString index = numberText(OdUInt16(color.colorIndex()));
      SetItemText(row, col, index.GetString());
      // The swatch is painted by drawSubItem, so the cell carries no picture of its own.
      setCellPicture(row, col, kNoPicture);
      // In colour-dependent mode the plot style follows the colour, so index 7 gives "Color_7".
      // The print style column refuses editing in that mode, which keeps the two in step.
      if (IsColorDependentStyleMode()) SetItemText(row, kPrintStyle, (CString(u"Color_") + index).GetString());
      return true;
    }
    case kLinetype: {
      ResourceScope scope(hostResources());
      OdDbObjectId proposed, chosen;
      // Continuous is offered as the starting choice, and is taken as it is when there is no IO
      // manager to ask.
      FindLinetypeIdByName(database, u"Continuous", proposed);
      chosen = proposed;
      if (IOrvaIOManager* io = ioManager()) {
        chosen = OdDbObjectId();
        OdDbObjectId answer = proposed;
        if (io->linetypeDialog(3, database, answer, m_hWnd) == RTNORM) chosen = answer;
      }
      OdString name;
      GetLinetypeNameById(chosen, name);
      SetItemText(row, col, name.c_str());
      return true;
    }
    case kLineweight: {
      ResourceScope scope(hostResources());
      // Stays at -3 when no IO manager is available, so the cell becomes "Default".
      int32_t chosen = -3;
      if (IOrvaIOManager* io = ioManager()) io->lineweightDialog(database, -3, m_hWnd, chosen);
      CString text;
      int weightPicture = -1;
      if (getLineweightDisplay(chosen, text, weightPicture)) {
        SetItemText(row, col, text.GetString());
        setCellPicture(row, col, weightPicture);
      }
      return true;
    }
    case kTransparency: {
      ResourceScope scope(hostResources());
      TransparencyDialog dialog(this);
      dialog.value = trimmedNumber(GetItemText(row, col));
      // Kept because the dialog's value may have changed before a cancel; the cell is then
      // rewritten with the old number.
      const int old = dialog.value;
      const INT_PTR result = dialog.DoModal();
      SetItemText(row, col, numberText(result == IDOK ? dialog.value : old).GetString());
      return false;
    }
    case kPrintStyle: {
      if (IsColorDependentStyleMode()) return false;
      OdDbLayoutPtr layout = OdDbLayout::cast(database ? database->currentLayoutId().openObject().get() : nullptr);
      if (layout.isNull()) return true;
      const OdString table = layout->getCurrentStyleSheet();
      // Closes the layout before the modal dialog opens, so it isn't held open while the user
      // decides.
      layout.release();
      // Hides the member of the same name, which holds a picture position, for the rest of this
      // case.
      std::u16string current;
      if (IOrvaInterfaces* interfaces = getOrvaInterfaces())
        if (IOrvaSysvarManager* sysvars = interfaces->getSysvarManagerInterface()) sysvars->getString(u"CPLOTSTYLE", current);
      ResourceScope scope(hostResources());
      CCurPlotStyleDlg dialog(table, int(OvPlUtils::plotStyleNameTypeByStr(OdString(current.c_str()))), nullptr, nullptr);
      if (dialog.DoModal() == IDOK && !dialog.getPlotStyleName().isEmpty())
        SetItemText(row, col, dialog.getPlotStyleName().c_str());
      return false;
    }
    default: return false;
  }
}

// A click in the name column makes that layer the current one, unless its freeze cell shows it
// frozen.
bool OrvaLayerStEditListCtrl::onCellClick(int row, int col) {
  if (col != kName) return true;
  if (frozen >= 0 && cellPicture(row, kFreeze) == frozen) {
    warn(this, 6070, LavrentText(6060));
    return true;
  }
  // The old mark goes before the new one is set, so a single row carries it. The loop can stop at
  // the first hit for that reason, and clicking the row that is already current just sets its mark
  // again.
  for (int other = 0; other < GetItemCount(); ++other)
    if (current >= 0 && cellPicture(other, kName) == current) {
      setCellPicture(other, kName, kNoPicture);
      break;
    }
  setCellPicture(row, kName, current);
  return true;
}

void OrvaLayerStEditListCtrl::onCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = 0;
  const DWORD stage = draw->nmcd.dwDrawStage;
  // Asks for notifications per item and then per cell; without both requests the colour cell stage
  // below would never arrive.
  if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW;
    return;
  }
  if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && draw->iSubItem == kColor) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    GetColumn(kColor, &column);
    RECT r = draw->nmcd.rc;
    // An empty rectangle in the notification is replaced by the cell bounds asked from the list
    // itself.
    if (r.right <= r.left) {
      CRect cell;
      GetSubItemRect(int(draw->nmcd.dwItemSpec), kColor, LVIR_BOUNDS, cell);
      r = cell;
    }
    drawSubItem(int(draw->nmcd.dwItemSpec), kColor, &column, r, CDC::FromHandle(draw->nmcd.hdc));
    *result = CDRF_SKIPDEFAULT;
  }
}

// Paints a colour cell as a framed swatch followed by the index number. The caller then skips
// default drawing, so selection colours have to be applied here.
void OrvaLayerStEditListCtrl::drawSubItem(int row, int col, const LVCOLUMNW*, RECT& cell, CDC* dc) {
  if (col != kColor || !dc) return;
  // The width of a space is the layout unit, at least 1. With a width of 4 and a cell starting at
  // 100, the swatch runs from 108 to 128 and the text begins at 136.
  const int s = std::max<int>(1, dc->GetTextExtent(CString(u" ")).cx);
  CRect swatch(cell.left + 2 * s, cell.top + s, cell.left + 7 * s, cell.bottom - s);
  const CString text = GetItemText(row, col);
  OdCmColor color;
  color.setColorIndex(OdInt16(win::toInt(text.GetString())));
  COLORREF fill;
  const int index = color.colorIndex();
  // The palette array starts at zero, so index 7 reads entry 6. Indexes outside 1 to 255 have no
  // entry here and use the colour's own components.
  if (index >= 1 && index <= 255) {
    const tagRGBQUAD entry = OrvaSharedGlobals::Get_PaletteColors()[index - 1];
    fill = RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
  } else {
    fill = RGB(color.red(), color.green(), color.blue());
  }
  dc->FillSolidRect(&swatch, fill);
  CBrush black(RGB(0, 0, 0));
  dc->FrameRect(&swatch, &black);
  CRect area(swatch.right + 2 * s, cell.top, cell.right, cell.bottom);
  const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  dc->FillSolidRect(&area, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc->DrawText(text, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- the state list

BEGIN_MESSAGE_MAP(OrvaLayerStMngListCtrl, COrvaListCtrl)
  ON_NOTIFY_REFLECT_EX(LVN_ENDLABELEDITW, onEndStateLabelEdit)
END_MESSAGE_MAP()

OrvaLayerStMngListCtrl::OrvaLayerStMngListCtrl() { setHighlightMode(0); }

CEdit* OrvaLayerStMngListCtrl::startCellEdit(int row, int col) {
  // Taken from column 0 even when the description is edited, and before the edit box opens,
  // because onEndStateLabelEdit finds the state by this name.
  editedStateName = OdString(GetItemText(row, 0).GetString());
  return CreateInPlaceEdit(this, row, col);
}

bool OrvaLayerStMngListCtrl::beginCellEdit(int row, int col) {
  COrvaListCtrl::beginCellEdit(row, col);
  POSITION position = GetFirstSelectedItemPosition();
  if (!position) return false;
  const int selected = GetNextSelectedItem(position);
  // Editing starts on a row that is already selected. The flag makes the next call end that round
  // instead of opening a second edit box. Column 3 edits the description; a click in another
  // column edits the name.
  if (row == selected && !editStarted) {
    editStarted = true;
    startCellEdit(row, col == 3 ? 3 : 0);
    return true;
  }
  editStarted = false;
  return false;
}

// Returning TRUE keeps the notification from the parent, and a zero result tells the control not
// to store the text itself, so accepted text is written with SetItemText.
BOOL OrvaLayerStMngListCtrl::onEndStateLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  const int row = info->item.iItem, col = info->item.iSubItem;
  // A null text means the edit was cancelled.
  if (!info->item.pszText) return TRUE;
  const OdString text(info->item.pszText);
  OdDbDatabase* database = workingDatabase();
  if (col == 0) {
    // The drawing first: a name it refuses (taken, empty) leaves the cell and the registry as they were.
    OdResult renamed = eInvalidInput;
    try {
      renamed = OdDbLayerState::rename(database, editedStateName, text);
    } catch (const OdError&) {
      renamed = eInvalidInput;
    }
    if (renamed != eOk) return TRUE;
    SetItemText(row, 0, text.c_str());
    // The restore mask is kept under the state's name, so it moves along after a successful
    // rename; an unchanged name needs no move.
    if (text != editedStateName) MoveRestoreMask(editedStateName, text);
  } else if (col == 3) {
    SetItemText(row, 3, text.c_str());
    try {
      SetLayerStateDescription(database, editedStateName, text);
    } catch (const OdError&) {
    }
  }
  return TRUE;
}

// The user lists of the layer dialogs.
#include "LayerLists.h"

#include <vector>

#include "CallFunctions.h"
#include "LayerDllApp.h"
#include "ListRows.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "YlRcLayerManager.h"
#include "win/msgbox.h"
#include "win/text.h"

int32_t layerUserWidths[3] = {150, 100, 150};
int32_t layerConvWidths[2] = {150, 370};

namespace {

constexpr COLORREF kNearBlack = RGB(1, 0, 0);
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int32_t kWhiteColour = 7;
constexpr int32_t kTextNameTooLong = 39;
constexpr int32_t kTextNameTaken = 57;
constexpr int kLinetypeCapacity = 255;
// Ctrl+Break: ends a label edit like Esc.
constexpr WPARAM kKeyCancel = 3;

std::u16string trimmed(const std::u16string& text)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; };
    size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

namespace layer_list {

void loadMenu(CMenu& menu, CMenu*& popup)
{
    if (!menu.LoadMenu(kLayerListMenu)) return;
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCMenu)>(odbc, "tzODBCMenu"))
            translate(menu.GetSafeHmenu(), kLayerTextGroup, static_cast<int32_t>(kLayerListMenu));
    popup = menu.GetSubMenu(0);
}

// Shows the select/deselect menu at the cursor with `list` as owner.
void trackMenu(CListCtrl& list, CMenu* popup)
{
    if (!popup) return;
    popup->EnableMenuItem(kSelectAllRows, MF_BYCOMMAND | MF_ENABLED);
    popup->EnableMenuItem(kDeselectAllRows, MF_BYCOMMAND | MF_ENABLED);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, &list);
}

// A changed column width: the rows above were drawn with the old one, so their strip is repainted.
void followWidths(CListCtrl& list, int32_t* cached, int columns, int top)
{
    int left = 0;
    for (int i = 0; i < columns; ++i) {
        const int width = list.GetColumnWidth(i);
        if (width != cached[i]) {
            cached[i] = width;
            const RECT strip{left, 0, left + width, top};
            list.InvalidateRect(&strip, TRUE);
        }
        left += width;
    }
}

// Column 0 in the selection's colours, opaque.
void drawFirstColumn(CDC& dc, const std::u16string& text, RECT box, bool selected)
{
    dc.SetBkColor(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(OPAQUE);
    dc.DrawText(text.c_str(), &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

std::vector<int> selectedRows(const CListCtrl& list)
{
    std::vector<int> rows;
    POSITION position = list.GetFirstSelectedItemPosition();
    while (position) rows.push_back(list.GetNextSelectedItem(position));
    return rows;
}

void drawSwatch(CDC& dc, int left, int top, int right, int bottom, int32_t colour, COLORREF rgb, int rowHeight)
{
    if (colour == kWhiteColour) {
        // White on a white list would not show: half of the swatch is near black.
        const POINT upper[3] = {{left, top}, {right, top}, {right, bottom}};
        const POINT lower[3] = {{left, top}, {left, bottom}, {right, bottom}};
        CBrush dark, light;
        dark.CreateSolidBrush(kNearBlack);
        light.CreateSolidBrush(kWhite);
        CRgn upperRegion, lowerRegion;
        upperRegion.CreatePolygonRgn(upper, 3, ALTERNATE);
        lowerRegion.CreatePolygonRgn(lower, 3, ALTERNATE);
        dc.FillRgn(&upperRegion, &dark);
        dc.FillRgn(&lowerRegion, &light);
    } else {
        const RECT swatch{left, top, right, bottom};
        dc.FillSolidRect(&swatch, rgb);
    }
    CPen frame;
    frame.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
    CPen* previous = dc.SelectObject(&frame);
    dc.SetBkMode(TRANSPARENT);
    DrawRectOutline(dc, left, bottom, rowHeight - 2, rowHeight - 4);
    dc.SelectObject(previous);
}

}  // namespace layer_list

using namespace layer_list;

YlRcLayerManager* OpenLayerManagerById(OdDbObjectId id)
{
    if (id.isNull()) return nullptr;
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite, false) != eOk || object.isNull()) return nullptr;
    // The class lives in the plug-in, which this library does not link: it is known by its name.
    if (!object->isA() || object->isA()->name() != OdString(u"YlRcLayerManager")) return nullptr;
    return static_cast<YlRcLayerManager*>(object.get());
}

int FindRowNoCase(const CListCtrl& list, const std::u16string& text)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (win::compareNoCase(std::u16string(list.GetItemText(i, 0).GetString()), text) == 0) return i;
    return -1;
}

// ---- CListUser

BEGIN_MESSAGE_MAP(CListUser, CListCtrl)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_COMMAND(kSelectAllRows, onSelectAll)
    ON_COMMAND(kDeselectAllRows, onDeselectAll)
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

CListUser::CListUser()
    : cachedWidths{layerUserWidths[0], layerUserWidths[1], layerUserWidths[2]},
      textColour(::GetSysColor(COLOR_WINDOWTEXT)), backgroundColour(::GetSysColor(COLOR_WINDOW))
{
    loadMenu(contextMenu, popup);
}

CListUser::~CListUser() { contextMenu.DestroyMenu(); }

void CListUser::onSelectAll() { SelectAllRows(*this); }

void CListUser::onDeselectAll() { DeselectAllRows(*this); }

void CListUser::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (static_cast<int>(item->itemID) < 0) return;
    const int row = static_cast<int>(item->itemID);
    RECT cell = item->rcItem;
    const int h = cell.bottom - cell.top;
    const std::u16string colourName = GetItemText(row, 1).GetString();
    const int32_t colour = GetColorIndex(colourName.c_str());
    const COLORREF rgb = static_cast<COLORREF>(CallGetRGBColor(colour, kWhiteColour));

    followWidths(*this, cachedWidths, 3, cell.top);
    const int w0 = GetColumnWidth(0), w1 = GetColumnWidth(1);
    CDC& dc = *CDC::FromHandle(item->hDC);

    drawSwatch(dc, w0, cell.top + 2, w0 + h - 2, cell.bottom - 2, colour, rgb, h);

    drawFirstColumn(dc, std::u16string(GetItemText(row, 0).GetString()), cell, (item->itemState & ODS_SELECTED) != 0);

    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(backgroundColour);
    dc.SetTextColor(textColour);
    cell.left += w0 + h + 2;
    dc.DrawText(colourName.c_str(), &cell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    cell.left = w0 + w1;
    dc.DrawText(GetItemText(row, 2), &cell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

void CListUser::OnLButtonDown(UINT flags, CPoint point)
{
    currentRow = HitTest(point);
    if (currentRow < 0) return;
    const int w0 = GetColumnWidth(0), w1 = GetColumnWidth(1), w2 = GetColumnWidth(2);
    const bool inColour = point.x > w0 && point.x < w0 + w1;
    const bool inLinetype = point.x > w0 + w1 && point.x < w0 + w1 + w2;
    const bool wasSelected = isRowSelected(currentRow);
    if (wasSelected) {
        if (!inColour && !inLinetype) {
            // A click on the name of a selected row renames it.
            oldName = GetItemText(currentRow, 0).GetString();
            CListCtrl::OnLButtonDown(flags, point);
            return;
        }
    } else {
        CListCtrl::OnLButtonDown(flags, point);
        if (!inColour && !inLinetype) return;
    }
    oldName = GetItemText(currentRow, 0).GetString();
    if (GetSelectedCount() == 0) SetItemState(currentRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The dialogs below may change the list; the selection as the user made it is restored after.
    const std::vector<int> selection = selectedRows(*this);
    if (inColour)
        chooseColour();
    else
        chooseLinetype();
    if (wasSelected)
        for (int row : selection) SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    else
        CListCtrl::OnLButtonDown(flags, point);
}

void CListUser::chooseColour()
{
    int32_t colour = commonSelectedColor();
    if (!CallColorDlg(&colour, 0)) return;
    const std::u16string name = GetColorName(colour);
    for (int row : selectedRows(*this)) SetItemText(row, 1, name.c_str());
}

void CListUser::chooseLinetype()
{
    // The linetype dialog runs a host command, which needs the manager closed; it is opened again after.
    OdDbObjectId id;
    if (manager) {
        id = manager->objectId();
        manager->downgradeOpen();
    }
    char16_t linetype[kLinetypeCapacity + 1] = {};
    CallLineTypeDlg(linetype);
    if (!id.isNull())
        if (YlRcLayerManager* reopened = OpenLayerManagerById(id)) manager = reopened;
    linetype[kLinetypeCapacity] = 0;
    const std::u16string chosen = linetype;
    // A cancelled dialog leaves the buffer empty: no row is given an empty linetype.
    if (chosen.empty() || win::compareNoCase(chosen, u"ByLayer") == 0 || win::compareNoCase(chosen, u"ByBlock") == 0)
        return;
    for (int row : selectedRows(*this)) SetItemText(row, 2, chosen.c_str());
}

void CListUser::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
    if (!info || info->item.iItem != currentRow || currentRow < 0) return;
    editText = info->item.pszText ? std::u16string(info->item.pszText) : std::u16string();
    if (editText.empty()) editText = oldName;
    editText = trimmed(editText);

    TZConcreteLayer layers;
    if (!layers.CheckNameLayer || layers.CheckNameLayer(m_hWnd, editText.c_str()) != 1) {
        editText = oldName;
        return;
    }
    if (static_cast<int32_t>(editText.size()) > longestUser) {
        CallMsgBoxEx(m_hWnd, LoadLayerText(kTextNameTooLong).c_str(), MB_ICONEXCLAMATION | MB_OK);
        editText = oldName;
        return;
    }
    const int found = FindRowNoCase(*this, editText);
    if (found < 0 || found == currentRow) {
        SetItemText(currentRow, 0, editText.c_str());
        longestGroup = kLayerNameLimit - static_cast<int32_t>(editText.size());
    } else {
        CallMsgBoxEx(m_hWnd, LoadLayerText(kTextNameTaken).c_str(), MB_ICONEXCLAMATION | MB_OK);
        SetItemText(currentRow, 0, oldName.c_str());
    }
}

BOOL CListUser::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN) {
        if (message->wParam == kKeyCancel || message->wParam == VK_ESCAPE) {
            // Esc ends a label edit here; the dialog stays open.
            SetFocus();
            return TRUE;
        }
        if (message->wParam == VK_F2) {
            const int row = GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
            if (row >= 0 && GetSelectedCount() == 1) {
                currentRow = row;
                oldName = GetItemText(row, 0).GetString();
                EditLabel(row);
            }
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(message);
}

void CListUser::OnRClick(NMHDR* header, LRESULT* result)
{
    if (!header) return;
    trackMenu(*this, popup);
    *result = 0;
}

int32_t CListUser::commonSelectedColor() const
{
    int32_t common = -1;
    for (int row : selectedRows(*this)) {
        const int32_t colour = GetColorIndex(std::u16string(GetItemText(row, 1).GetString()).c_str());
        common = (common == -1 || common == colour) ? colour : 0;
    }
    return common;
}

bool CListUser::isRowSelected(int row) const
{
    for (int selected : selectedRows(*this))
        if (selected == row) return true;
    return false;
}

// ---- CListUserConv

BEGIN_MESSAGE_MAP(CListUserConv, CListCtrl)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_COMMAND(kSelectAllRows, onSelectAll)
    ON_COMMAND(kDeselectAllRows, onDeselectAll)
END_MESSAGE_MAP()

CListUserConv::CListUserConv()
    : cachedWidths{layerConvWidths[0], layerConvWidths[1]}, textColour(::GetSysColor(COLOR_WINDOWTEXT)),
      backgroundColour(::GetSysColor(COLOR_WINDOW))
{
    loadMenu(contextMenu, popup);
}

CListUserConv::~CListUserConv() { contextMenu.DestroyMenu(); }

void CListUserConv::onSelectAll() { SelectAllRows(*this); }

void CListUserConv::onDeselectAll() { DeselectAllRows(*this); }

void CListUserConv::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (static_cast<int>(item->itemID) < 0) return;
    const int row = static_cast<int>(item->itemID);
    RECT cell = item->rcItem;
    followWidths(*this, cachedWidths, 2, cell.top);
    const int w0 = GetColumnWidth(0);
    CDC& dc = *CDC::FromHandle(item->hDC);
    RECT first = cell;
    first.left += 5;
    drawFirstColumn(dc, std::u16string(GetItemText(row, 0).GetString()), first, (item->itemState & ODS_SELECTED) != 0);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(backgroundColour);
    dc.SetTextColor(textColour);
    cell.left += w0;
    dc.DrawText(GetItemText(row, 1), &cell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

void CListUserConv::OnRClick(NMHDR* header, LRESULT* result)
{
    if (!header) return;
    trackMenu(*this, popup);
    *result = 0;
    // The dialog's buttons follow the selection the menu may have changed.
    if (CWnd* parent = GetParent()) parent->PostMessage(kConvMenuClosed, 0, 0);
}

void CListUserConv::assignToSelected(void* records, const char16_t* natPrompt, const char16_t* newUser)
{
    if (!newUser) return;
    for (int row : selectedRows(*this)) {
        const std::u16string oldUser = GetItemText(row, 0).GetString();
        if (binding.ModifyUserData) binding.ModifyUserData(records, natPrompt, oldUser.c_str(), newUser);
        SetItemText(row, 1, newUser);
    }
}

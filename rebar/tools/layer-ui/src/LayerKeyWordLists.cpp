// The key-word lists of the layer dialogs.
#include "LayerKeyWordLists.h"

#include "CallFunctions.h"
#include "LayerDllApp.h"
#include "LayerLists.h"
#include "LayerUserDialog.h"
#include "ListRows.h"
#include "YlRcLayerManager.h"

using namespace layer_list;
#include "ui/bitmap.h"
#include "win/text.h"

int32_t layerSetWidths[4] = {150, 150, 100, 150};

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int32_t kWhiteColour = 7;
constexpr int kLinetypeCapacity = 255;
constexpr UINT kTextFormat = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;

// The selection's colours, opaque, as the first column of every list of the library.
void selectionColours(CDC& dc, bool selected)
{
    dc.SetBkColor(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(OPAQUE);
}

std::u16string text(const char16_t* value) { return value ? value : u""; }

}  // namespace

// ---- CListKeyWord

BEGIN_MESSAGE_MAP(CListKeyWord, CListCtrl)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_COMMAND(kSelectAllRows, onSelectAll)
    ON_COMMAND(kDeselectAllRows, onDeselectAll)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CListKeyWord::CListKeyWord()
    : cachedWidths{layerSetWidths[0], layerSetWidths[1], layerSetWidths[2], layerSetWidths[3]},
      textColour(::GetSysColor(COLOR_WINDOWTEXT)), backgroundColour(::GetSysColor(COLOR_WINDOW))
{
}

CListKeyWord::~CListKeyWord() { contextMenu.DestroyMenu(); }

void CListKeyWord::onSelectAll() { SelectAllRows(*this); }

void CListKeyWord::onDeselectAll() { DeselectAllRows(*this); }

COLORREF CListKeyWord::rowColour(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < colours.size() ? colours[static_cast<size_t>(row)] : kWhite;
}

void CListKeyWord::setRowColour(int row, COLORREF rgb)
{
    if (row < 0) return;
    if (static_cast<size_t>(row) >= colours.size()) colours.resize(static_cast<size_t>(row) + 1, kWhite);
    colours[static_cast<size_t>(row)] = rgb;
}

void CListKeyWord::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (static_cast<int>(item->itemID) < 0) return;
    drawnRow = static_cast<int>(item->itemID);
    RECT cell = item->rcItem;
    const std::u16string colourName = GetItemText(drawnRow, 2).GetString();
    const int32_t colour = GetColorIndex(colourName.c_str());
    const COLORREF rgb = static_cast<COLORREF>(CallGetRGBColor(colour, kWhiteColour));
    const int h = cell.bottom - cell.top;

    followWidths(*this, cachedWidths, 4, cell.top);
    const int w0 = GetColumnWidth(0), w1 = GetColumnWidth(1), w2 = GetColumnWidth(2);
    CDC& dc = *CDC::FromHandle(item->hDC);
    const RECT row{0, cell.top, cell.right, cell.bottom};
    dc.FillSolidRect(&row, backgroundColour);

    drawSwatch(dc, w0 + w1, cell.top + 2, w0 + w1 + h - 2, cell.bottom - 2, colour, rgb, h);

    RECT first = cell;
    first.left += 2;
    drawFirstColumn(dc, std::u16string(GetItemText(drawnRow, 0).GetString()), first, (item->itemState & ODS_SELECTED) != 0);

    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(backgroundColour);
    dc.SetTextColor(textColour);
    cell.left += w0;
    dc.DrawText(GetItemText(drawnRow, 1), &cell, kTextFormat);
    cell.left += h + w1;
    dc.DrawText(colourName.c_str(), &cell, kTextFormat);
    cell.left = w0 + w1 + w2;
    dc.DrawText(GetItemText(drawnRow, 3), &cell, kTextFormat);
}

void CListKeyWord::OnLButtonDown(UINT flags, CPoint point)
{
    const int row = HitTest(point);
    // Below the last row: nothing, not even the default handling (the selection stays).
    if (row < 0) return;
    const int w0 = GetColumnWidth(0), w1 = GetColumnWidth(1), w2 = GetColumnWidth(2), w3 = GetColumnWidth(3);
    const int x = point.x;
    int column = 0;
    if (x > w0 && x < w0 + w1) column = 1;
    else if (x > w0 + w1 && x < w0 + w1 + w2) column = 2;
    else if (x > w0 + w1 + w2 && x < w0 + w1 + w2 + w3) column = 3;

    if (isRowSelected(row)) {
        if (column == 0) {
            CListCtrl::OnLButtonDown(flags, point);
            return;
        }
    } else {
        CListCtrl::OnLButtonDown(flags, point);
        if (column == 0) return;
    }
    if (GetSelectedCount() == 0) SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A manager that could not be reopened after the linetype dialog is not handed to the plug-in.
    if (!manager) return;
    if (column == 1) {
        if (GetSelectedCount() == 1) editRowUsers(row);
    } else if (column == 2) {
        chooseColour();
    } else {
        chooseLinetype();
    }
}

bool CListKeyWord::editRowUsers(int row)
{
    if (!manager || row < 0 || row >= GetItemCount()) return false;
    const uint16_t keyWord = static_cast<uint16_t>(row + 1);
    CLayerUser dialog;
    dialog.manager = manager;
    dialog.keyWord = keyWord;
    dialog.hidePick = 1;
    if (binding.FindNatPromptKeyWord) dialog.keyWordPrompt = text(binding.FindNatPromptKeyWord(manager, keyWord));
    if (binding.FindGroupKeyWord) dialog.group = text(binding.FindGroupKeyWord(manager, keyWord)).c_str();
    if (dialog.DoModal() != IDOK) return false;
    std::u16string activeUser;
    if (binding.ArrayUsers && binding.GetUser) {
        void* users = binding.ArrayUsers(manager, keyWord);
        if (users) activeUser = text(binding.GetUser(users));
        if (binding.DeleteArrayUser) binding.DeleteArrayUser(users);
    }
    setRowColour(row, dialog.swatch.rgb);
    SetItemText(row, 1, (std::u16string(dialog.group.GetString()) + activeUser).c_str());
    SetItemText(row, 2, GetColorName(dialog.swatch.colour).c_str());
    SetItemText(row, 3, dialog.linetype.c_str());
    repaintParent();
    return true;
}

void CListKeyWord::chooseColour()
{
    int32_t colour = commonSelectedColor();
    if (!CallColorDlg(&colour, 0)) return;
    const std::u16string name = GetColorName(colour);
    const COLORREF rgb = static_cast<COLORREF>(CallGetRGBColor(colour, kWhiteColour));
    for (int row : selectedRows(*this)) {
        SetItemText(row, 2, name.c_str());
        setRowColour(row, rgb);
        if (binding.SaveParamToActUser)
            binding.SaveParamToActUser(manager, static_cast<uint16_t>(row + 1), static_cast<uint16_t>(colour), nullptr);
    }
    repaintParent();
}

void CListKeyWord::chooseLinetype()
{
    // The linetype dialog runs a host command, which needs the manager closed; it is opened again after.
    const OdDbObjectId id = manager->objectId();
    manager->downgradeOpen();
    char16_t linetype[kLinetypeCapacity + 1] = {};
    CallLineTypeDlg(linetype);
    linetype[kLinetypeCapacity] = 0;
    // Erased, or open elsewhere: the list keeps no manager, and no later click reaches the plug-in with it.
    manager = OpenLayerManagerById(id);
    if (!manager) return;
    const std::u16string chosen = linetype;
    // A cancelled dialog leaves the buffer empty: no row is given an empty linetype.
    if (chosen.empty() || win::compareNoCase(chosen, u"ByLayer") == 0 || win::compareNoCase(chosen, u"ByBlock") == 0)
        return;
    for (int row : selectedRows(*this)) {
        SetItemText(row, 3, chosen.c_str());
        if (binding.SaveParamToActUser)
            binding.SaveParamToActUser(manager, static_cast<uint16_t>(row + 1), 0, chosen.c_str());
    }
}

void CListKeyWord::repaintParent()
{
    if (CWnd* parent = GetParent()) parent->Invalidate(TRUE);
}

void CListKeyWord::OnRClick(NMHDR* header, LRESULT* result)
{
    if (!header) return;
    // Loaded afresh on each right click.
    contextMenu.DestroyMenu();
    popup = nullptr;
    loadMenu(contextMenu, popup);
    trackMenu(*this, popup);
    *result = 0;
}

int32_t CListKeyWord::commonSelectedColor() const
{
    int32_t common = -1;
    for (int row : selectedRows(*this)) {
        const int32_t colour = GetColorIndex(std::u16string(GetItemText(row, 2).GetString()).c_str());
        common = (common == -1 || common == colour) ? colour : 0;
    }
    return common;
}

bool CListKeyWord::isRowSelected(int row) const
{
    for (int selected : selectedRows(*this))
        if (selected == row) return true;
    return false;
}

// ---- CListKeyWordConv

BEGIN_MESSAGE_MAP(CListKeyWordConv, CListCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CListKeyWordConv::CListKeyWordConv()
{
    currentPicture.LoadBitmap(kRowCurrentBitmap);
    otherPicture.LoadBitmap(kRowOtherBitmap);
    mask.LoadBitmap(kRowMaskBitmap);
}

CListKeyWordConv::~CListKeyWordConv() = default;

void CListKeyWordConv::setRowMarks(int32_t* rowMarks, int count)
{
    marks = rowMarks;
    markCount = rowMarks ? count : 0;
}

void CListKeyWordConv::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (static_cast<int>(item->itemID) < 0) return;
    const int row = static_cast<int>(item->itemID);
    RECT cell = item->rcItem;
    const int h = cell.bottom - cell.top;
    CDC& dc = *CDC::FromHandle(item->hDC);
    const RECT square{0, cell.top, h, cell.bottom};
    dc.FillSolidRect(&square, ::GetSysColor(COLOR_WINDOW));

    BITMAP picture{}, maskSize{};
    if (!currentPicture.GetObject(sizeof picture, &picture)) picture.bmWidth = 0;
    if (!mask.GetObject(sizeof maskSize, &maskSize)) maskSize.bmWidth = maskSize.bmHeight = 0;
    const int x = h / 2 - picture.bmWidth / 2;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&mask);
    dc.StretchBlt(x, cell.top, h, h, &memory, 0, 0, maskSize.bmWidth, maskSize.bmHeight, MERGEPAINT);
    CBitmap& shown = row == currentRow ? currentPicture : otherPicture;
    BITMAP shownSize{};
    if (!shown.GetObject(sizeof shownSize, &shownSize)) shownSize.bmWidth = shownSize.bmHeight = 0;
    memory.SelectObject(&shown);
    dc.StretchBlt(x, cell.top, h, h, &memory, 0, 0, shownSize.bmWidth, shownSize.bmHeight, SRCAND);
    if (previous) memory.SelectObject(previous);

    selectionColours(dc, (item->itemState & ODS_SELECTED) != 0);
    cell.left += h + 5;
    // The list's font, in bold for a marked row.
    LOGFONTW font{};
    CFont* listFont = GetFont();
    if (!listFont || !listFont->GetSafeHandle() || !listFont->GetLogFont(&font))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    if (isMarked(row)) font.lfWeight = FW_BOLD;
    CFont shownFont;
    shownFont.CreateFontIndirect(&font);
    CFont* previousFont = dc.SelectObject(&shownFont);
    dc.DrawText(GetItemText(row, 0), &cell, kTextFormat);
    if (previousFont) dc.SelectObject(previousFont);
}

void CListKeyWordConv::OnLButtonDown(UINT flags, CPoint point)
{
    const int row = HitTest(point);
    if (row >= 0) {
        currentRow = row;
        if (marks && row < markCount && marks[row] == 0) marks[row] = 1;
    }
    Invalidate(TRUE);
    CListCtrl::OnLButtonDown(flags, point);
}

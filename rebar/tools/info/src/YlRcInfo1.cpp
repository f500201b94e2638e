// The list window: its columns from the module's table, its layout, the header's column menu and drag
// image, its placement and columns in the registry, and the rows the monitor writes into it.
#include "YlRcInfo1.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "InfoWindowState.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "YlRcInputPointMonitor.h"
#include "sds.h"
#include "ui/listdrag.h"
#include "ui/menu.h"

namespace info {
// The module's window pointer (InfoModule.cpp).
void setInfoWindow(YlRcInfo1* window);
// The destructor and PostNcDestroy compare this with their own window, so a window no longer
// registered cannot clear or delete a newer one.
YlRcInfo1* currentInfoWindow();
}  // namespace info

namespace {

constexpr int32_t kInfoTextGroup = 19;
constexpr int32_t kSharedTextGroup = 13;
constexpr int32_t kYardLabelText = 5857;
// Capacities count the terminating zero, so a caption keeps at most 99 characters and a label 19.
constexpr int kCaptionCapacity = 100;
constexpr int kLabelCapacity = 20;

// The placement last read or stored; the window takes it at the next opening.
WINDOWPLACEMENT g_placement{};
// While this is false, g_placement holds only zeros and restoreState must not hand it to
// SetWindowPlacement.
bool g_placed = false;

// Finds the library only if the process has it loaded already and takes no reference, so nothing
// has to be freed. The callers take null as "no translation".
HMODULE textDatabase() { return GetModuleHandleW(u"PvReoODBC.dll"); }

// Gives an empty string when the library or its export is absent. The capacity must be at least 1,
// because the last unit is overwritten with the terminator.
std::u16string dbText(int32_t group, int32_t id, int capacity) {
    std::u16string text(static_cast<size_t>(capacity), u'\0');
    if (HMODULE odbc = textDatabase())
        if (auto get = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            get(group, id, text.data(), capacity, 0, nullptr, 0);
    // The forced terminator keeps the length search inside the buffer even if the call filled
    // every unit.
    text[static_cast<size_t>(capacity) - 1] = 0;
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

void translateWindow(HWND window) {
    if (HMODULE odbc = textDatabase())
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(window, kInfoTextGroup, kInfoWindowTemplate);
}

void translateMenu(HMENU menu) {
    if (HMODULE odbc = textDatabase())
        if (auto translate = GetProcAs<decltype(&tzODBCMenu)>(odbc, "tzODBCMenu"))
            translate(menu, kInfoTextGroup, kInfoColumnMenu);
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// A rectangle of `child` in the client coordinates of `window`.
CRect rectIn(const CWnd& window, const CWnd& child) {
    CRect r;
    child.GetWindowRect(&r);
    window.ScreenToClient(&r);
    return r;
}

// FromHandle may return a temporary MFC object that is deleted in idle time: use the result at
// once and do not store it. It is null when the list has no header.
CWnd* headerOf(const CListCtrl& list) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER)));
}

// A caption's width in the list's font, with the margins a header item keeps on both sides.
int captionWidth(CListCtrl& list, const std::u16string& caption) {
    constexpr int kHeaderMargins = 12;
    CClientDC dc(&list);
    CFont* font = list.GetFont();
    // The old font has to go back into the device context before the context is released, hence
    // the saved pointer. A list without a font of its own is measured in the context's default
    // font.
    CFont* previous = font && font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    const int text = dc.GetTextExtent(caption.c_str(), static_cast<int>(caption.size())).cx;
    if (previous) dc.SelectObject(previous);
    return text + kHeaderMargins;
}

// A row's texts (by column id from the mark) into the visible columns, k counting the visible slots.
void putRow(CListCtrl& list, int row, const std::array<std::u16string, kInfoSlots>& texts) {
    // The item must exist before texts can be set on its sub-items.
    list.InsertItem(row, u"");
    const InfoColumnTable& columns = infoColumns();
    int column = 0;
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        if (columns.visible[slot] != kInfoShown) continue;
        // Texts are indexed by column id, not by slot. If slot 0 is hidden and slot 1 holds
        // kInfoFirstColumn + 2, then texts[2], the length, goes into list column 0. An id outside
        // the range gives an empty cell.
        const int32_t id = columns.ids[slot] - kInfoFirstColumn;
        list.SetItemText(row, column++, id >= 0 && id < kInfoSlots ? texts[id].c_str() : u"");
    }
}

}  // namespace

// The list.

BEGIN_MESSAGE_MAP(CMyCtrlList, CListCtrl)
    ON_COMMAND_RANGE(kInfoMenuFirstToggle, kInfoMenuLastToggle, onToggleColumn)
    ON_COMMAND(kInfoMenuColumnDialog, onColumnDialog)
    ON_NOTIFY(HDN_BEGINDRAG, 0, onBeginDrag)
    ON_NOTIFY(HDN_ENDDRAG, 0, onEndDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyCtrlList::~CMyCtrlList() { delete m_dragImage; }

// Walks the slots and the list's columns in step, so the visible flags must still be those the
// list was last filled with. Hidden slots have no column and keep the width they had. A column
// dragged shut is stored as 0, which fillColumns takes as unset and replaces by a default.
void CMyCtrlList::readColumnWidths(InfoColumnTable& table) const {
    if (!GetSafeHwnd()) return;
    int column = 0;
    for (int slot = 0; slot < kInfoSlots; ++slot)
        if (table.visible[slot] == kInfoShown) table.widths[slot] = std::max(0, GetColumnWidth(column++));
}

// Returns 1 when the click is used up and 0 when it should go on to the list. A menu that cannot
// be loaded also uses up the click.
int CMyCtrlList::showColumnMenu() {
    InfoColumnTable& columns = infoColumns();
    // Widths are taken before a menu command can flip a flag. Afterwards the flags no longer match
    // the list's columns, and fillColumns deletes those columns anyway.
    readColumnWidths(columns);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CPoint inList = cursor;
    ScreenToClient(&inList);
    // Only clicks at or above the header's lower edge open the menu; those on the rows keep their
    // normal handling.
    if (CWnd* header = headerOf(*this))
        if (inList.y > rectIn(*this, *header).bottom) return 0;

    // The popup belongs to m_menu, so the pointer is dropped before the menu is destroyed.
    m_popup = nullptr;
    m_menu.DestroyMenu();
    {
        CResourceTzr resources(u"PvReoInfo.tzr");
        if (!resources.isLoaded() || !m_menu.LoadMenu(kInfoColumnMenu)) return 1;
    }
    translateMenu(m_menu.GetSafeHmenu());
    m_popup = m_menu.GetSubMenu(0);
    if (!m_popup) return 1;
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        // onToggleColumn subtracts the same offset to get the column id back from the command.
        const UINT item = static_cast<UINT>(columns.ids[slot]) + kInfoMenuOffset;
        // The mark's item is the one grayed, wherever the column dialog put it: the column now first can be
        // hidden as any other.
        m_popup->EnableMenuItem(item, MF_BYCOMMAND | (columns.ids[slot] == kInfoFirstColumn ? MF_GRAYED : MF_ENABLED));
        const bool checked = columns.ids[slot] == kInfoFirstColumn || columns.visible[slot] == kInfoShown;
        m_popup->CheckMenuItem(item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    m_popup->EnableMenuItem(kInfoMenuColumnDialog, MF_BYCOMMAND | MF_ENABLED);
    // The list is the menu's owner, so the choice arrives as WM_COMMAND in its own message map.
    m_popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
    return 1;
}

BOOL CMyCtrlList::PreTranslateMessage(MSG* msg) {
    try {
        // FromHandlePermanent finds only children that already have a lasting MFC object; the
        // others are skipped without creating temporary ones.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (CWnd* window = CWnd::FromHandlePermanent(child); window && window->PreTranslateMessage(msg))
                return TRUE;
        // MFC offers a message to the target's parent windows too, so a right click on the header,
        // a child of the list, is seen here.
        if (msg->message == WM_RBUTTONDOWN && showColumnMenu()) return TRUE;
    } catch (...) {
        // After an exception the message counts as handled and is not dispatched further.
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CMyCtrlList::onToggleColumn(UINT command) {
    try {
        InfoColumnTable& columns = infoColumns();
        const int32_t id = static_cast<int32_t>(command - kInfoMenuOffset);
        // The search runs by id because the slots can be reordered, and it does not stop at the
        // first match.
        for (int slot = 0; slot < kInfoSlots; ++slot)
            if (columns.ids[slot] == id) columns.visible[slot] = columns.visible[slot] == kInfoShown ? kInfoHidden : kInfoShown;
        columnsChanged();
    } catch (...) {
    }
}

void CMyCtrlList::onColumnDialog() {
    try {
        if (HMODULE library = LoadLibraryW(u"PvReoInfo.dll")) {
            // The dialog gets the module's own table by pointer, so its changes are already in
            // place when columnsChanged rebuilds the list.
            if (auto details = GetProcAs<int64_t (*)(HWND, InfoColumnTable*)>(library, "DlgDetails")) {
                void* main = nullptr;
                sds_getmainhwnd(&main);
                details(static_cast<HWND>(main), &infoColumns());
            }
            FreeLibrary(library);
        }
        columnsChanged();
    } catch (...) {
    }
}

// Does nothing if the parent is not a YlRcInfo1 known to MFC, as the cast then gives null.
void CMyCtrlList::columnsChanged() {
    if (auto* window = dynamic_cast<YlRcInfo1*>(GetParent())) window->fillColumns();
}

// The zero result lets the header carry out the column move itself; the code here only adds the
// drag image.
void CMyCtrlList::onBeginDrag(NMHDR* notify, LRESULT* result) {
    *result = 0;
    try {
        SetFocus();
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // Set before the image is made, so endDrag runs its cleanup even when no image could be
        // created.
        m_dragging = 1;
        m_dragIndex = reinterpret_cast<NMHEADER*>(notify)->iItem;
        // The member is null before the old image is deleted, so neither endDrag nor the
        // destructor can meet a dangling pointer.
        delete std::exchange(m_dragImage, nullptr);
        CPoint topLeft;
        HIMAGELIST image = reinterpret_cast<HIMAGELIST>(
            SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(m_dragIndex), reinterpret_cast<LPARAM>(&topLeft)));
        if (!image) return;
        m_dragImage = new CImageList;
        // The image list returned by the message belongs to the caller. Attached here, it is
        // destroyed together with m_dragImage.
        m_dragImage->Attach(image);
        ImageList_DragShowNolock(TRUE);
        ImageList_SetDragCursorImage(image, 0, 0, 0);
        ImageList_BeginDrag(image, 0, 0, 0);
        ImageList_DragMove(cursor.x, cursor.y);
        ImageList_DragEnter(m_hWnd, cursor.x, cursor.y);
        SetCapture();
    } catch (...) {
    }
}

void CMyCtrlList::onEndDrag(NMHDR*, LRESULT* result) {
    *result = 0;
    try {
        endDrag();
    } catch (...) {
    }
}

// Can be called twice: the flag makes the second call return at once. The image is deleted only
// after the image list drag has ended.
void CMyCtrlList::endDrag() {
    if (!m_dragging) return;
    ImageList_DragLeave(m_hWnd);
    ImageList_EndDrag();
    ::ReleaseCapture();
    m_dragging = 0;
    delete std::exchange(m_dragImage, nullptr);
}

// The image does not follow the mouse: the header draws its own drag.
void CMyCtrlList::OnMouseMove(UINT, CPoint) { Default(); }

// A window destroyed in mid-drag still has to give up the mouse capture and the drag image, while
// its handle is valid.
void CMyCtrlList::OnDestroy() {
    endDrag();
    CListCtrl::OnDestroy();
}

// The window.

BEGIN_MESSAGE_MAP(YlRcInfo1, CDialog)
    ON_MESSAGE(kInfoFocusQuery, onFocusQuery)
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

YlRcInfo1::YlRcInfo1(CWnd* parent) : CDialog(kInfoWindowTemplate, parent) { info::setInfoWindow(this); }

YlRcInfo1::~YlRcInfo1() {
    // When closeInfoWindow does the deleting, the pointer is already null and this test leaves it
    // alone.
    if (info::currentInfoWindow() == this) info::setInfoWindow(nullptr);
}

BOOL YlRcInfo1::Create(UINT templateId, CWnd* parent) {
    CResourceTzr resources(u"PvReoInfo.tzr");
    if (!resources.isLoaded()) return FALSE;
    return CDialog::Create(templateId, parent);
}

// The controls get their handles during CDialog::OnInitDialog. Sizing messages can arrive earlier,
// which is why OnSize tests both handles.
void YlRcInfo1::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kInfoListControl, m_list);
    DDX_Control(dx, IDCANCEL, m_close);
}

BOOL YlRcInfo1::OnInitDialog() {
    CDialog::OnInitDialog();
    try {
        translateWindow(m_hWnd);
        // Create holds PvReoInfo.tzr as the resource module meanwhile.
        m_icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kInfoWindowIcon));
        SendMessage(WM_SETICON, FALSE, reinterpret_cast<LPARAM>(m_icon));
        // The template's size must be recorded before restoreState: setting the placement can send
        // WM_SIZE, and OnSize moves the controls by the difference from this rectangle.
        GetWindowRect(&m_previous);
        ScreenToClient(&m_previous);
        // Comes before fillColumns because it may replace the column table the columns are built
        // from.
        restoreState();
        infoMonitor().label = dbText(kSharedTextGroup, kYardLabelText, kLabelCapacity);
        fillColumns();
    } catch (...) {
    }
    return TRUE;
}

LRESULT YlRcInfo1::onFocusQuery(WPARAM, LPARAM) { return 0; }

// Saving comes first, as the placement and column widths are read from live windows; a failure
// there does not stop the closing. DestroyWindow leads to PostNcDestroy, which deletes this
// object, so no member may be used after it.
void YlRcInfo1::closeAndSave() {
    try {
        saveState();
    } catch (...) {
    }
    DestroyWindow();
}

// A modeless window is destroyed, not ended: the base's end would only hide it, and the placement read
// afterwards would store it hidden.
void YlRcInfo1::OnCancel() { closeAndSave(); }
void YlRcInfo1::OnClose() { closeAndSave(); }

// The registered window goes through closeInfoWindow, which clears the module's pointer before
// deleting. If that function deletes a window still open, the base destructor destroys it, and
// this override is no longer reached by then, so there is no second delete.
void YlRcInfo1::PostNcDestroy() {
    CDialog::PostNcDestroy();
    if (info::currentInfoWindow() == this)
        closeInfoWindow();
    else
        delete this;
}

void YlRcInfo1::OnSize(UINT, int, int) {
    Default();
    try {
        CRect now;
        GetWindowRect(&now);
        ScreenToClient(&now);
        // Until a first size is recorded there is nothing to snap back to.
        const bool recorded = width(m_previous) > 0 || height(m_previous) > 0;
        // A window made too low gets its whole last size back, width included. The WM_SIZE this
        // causes then finds no difference to apply.
        if (height(now) < kInfoMinWindowHeight && recorded) {
            SetWindowPos(nullptr, 0, 0, width(m_previous), height(m_previous), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        // Going from 600 x 400 to 700 x 430 gives dx = 100 and dy = 30: the list grows by both,
        // and the close button moves 50 right and 30 down.
        const int dx = width(now) - width(m_previous), dy = height(now) - height(m_previous);
        if (recorded && m_list.GetSafeHwnd()) {
            const CRect r = rectIn(*this, m_list);
            m_list.SetWindowPos(nullptr, 0, 0, width(r) + dx, std::max(kInfoMinListHeight, height(r) + dy),
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (recorded && m_close.GetSafeHwnd()) {
            const CRect r = rectIn(*this, m_close);
            m_close.SetWindowPos(nullptr, r.left + dx / 2, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The new size becomes the base only after both controls have followed it; the snap back
        // above returns without changing it.
        m_previous = now;
    } catch (...) {
    }
}

void YlRcInfo1::fillColumns() {
    if (!m_list.GetSafeHwnd()) return;
    // Removing column 0 shifts the rest down, so the loop ends when the list has none left.
    while (m_list.DeleteColumn(0)) {
    }
    InfoColumnTable& columns = infoColumns();
    CResourceTzr resources(u"PvReoInfo.tzr");
    CRect r;
    m_list.GetWindowRect(&r);
    const int w = width(r);
    int column = 0;
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        const std::u16string caption = dbText(kInfoTextGroup, columns.ids[slot], kCaptionCapacity);
        // Zero means no width yet, and hidden slots get one too. In a list 900 wide, slot 0 starts
        // at 90 and the others at 100; if slot 0's caption measures 110, it gets 110 + 12 = 122.
        if (columns.widths[slot] == 0) {
            columns.widths[slot] = slot == 0 ? w / 10 : w / 9;
            // The first column starts at least as wide as its caption (w / 10 suits the mark's alone).
            if (slot == 0) columns.widths[0] = std::max(columns.widths[0], captionWidth(m_list, caption));
        }
        if (columns.visible[slot] != kInfoShown) continue;
        // The sub-item is the column's place among the shown ones, as the rows are written by it.
        LVCOLUMNW c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        c.fmt = LVCFMT_CENTER;
        c.cx = columns.widths[slot];
        c.pszText = const_cast<char16_t*>(caption.c_str());
        c.iSubItem = column;
        m_list.InsertColumn(column++, &c);
    }
    // The rows shown are written again under the columns where they now stand: no empty row on top.
    m_list.DeleteAllItems();
    // The stored rows keep the texts of hidden columns as well, so a column just switched on is
    // filled without asking the monitor again.
    for (size_t row = 0; row < m_rows.size(); ++row) putRow(m_list, static_cast<int>(row), m_rows[row]);
}

void YlRcInfo1::saveState() {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.GetTzBin) return;
    InfoWindowState state;
    // GetWindowPlacement needs the structure's length set beforehand.
    state.placement.length = sizeof state.placement;
    if (GetWindowPlacement(&state.placement)) {
        // Kept in memory even if the registry key cannot be opened below. If the query fails, the
        // last placement known is written instead.
        g_placement = state.placement;
        g_placed = true;
    }
    state.placement = g_placement;
    if (!registry.openTzKey(kInfoRegistrySection, kInfoRegistryKey)) return;
    // Widths the user dragged exist only in the list until this call, so it must come before the
    // table is copied.
    m_list.readColumnWidths(infoColumns());
    state.columns = infoColumns();
    writeInfoWindowState(registry, state);
    registry.CloseTzKey();
}

void YlRcInfo1::restoreState() {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.GetTzBin) return;
    if (!registry.openTzKey(kInfoRegistrySection, kInfoRegistryKey)) return;
    InfoWindowState state;
    // The state starts from the values in memory, and readInfoWindowState replaces only what it
    // could read. A missing or rejected record thus leaves the current placement or columns as
    // they are.
    state.placement = g_placement;
    state.placed = g_placed;
    state.columns = infoColumns();
    readInfoWindowState(registry, state);
    registry.CloseTzKey();
    g_placement = state.placement;
    g_placed = state.placed;
    infoColumns() = state.columns;
    if (g_placed) SetWindowPlacement(&g_placement);
}

// The rows.

namespace {

void writeRow(int row, std::array<const char16_t*, kInfoSlots> given);

// The window is registered in its constructor, before it or its list has a handle, so a non-null
// pointer alone does not mean that rows can be written.
CListCtrl* infoList() {
    YlRcInfo1* window = infoWindow();
    if (!window || !window->GetSafeHwnd() || !window->list().GetSafeHwnd()) return nullptr;
    return &window->list();
}

}  // namespace

void clearInfoRows() {
    try {
        // The stored rows are emptied even when the list has no handle; otherwise the next
        // fillColumns would bring them back.
        if (YlRcInfo1* window = infoWindow()) window->rows().clear();
        if (CListCtrl* list = infoList()) list->DeleteAllItems();
    } catch (...) {
    }
}

void showInfoRow(int row, const char16_t* mark, const char16_t* diameter, const char16_t* length,
                 const char16_t* material, const char16_t* name, const char16_t* element, const char16_t* total,
                 const char16_t* materialName, const char16_t* inElement) {
    try {
        // The order in the braces is the order of the column ids counted from the mark, which
        // putRow uses as index. Null texts are allowed and become empty.
        writeRow(row, {mark, diameter, length, material, name, element, total, materialName, inElement});
    } catch (...) {
    }
}

namespace {

void writeRow(int row, std::array<const char16_t*, kInfoSlots> given) {
    CListCtrl* list = infoList();
    if (!list) return;
    // Row 0 starts a new listing: the old rows go from the list here and from the stored rows
    // below.
    if (row == 0) list->DeleteAllItems();
    // Three decimals whatever the caller wrote: "%f" gives six.
    const std::u16string length = given[2] ? given[2] : u"";
    char buffer[64];
    // "1234.500000" becomes "1234.500". A null or non-numeric length is shown as "0.000", since
    // strtod then gives 0.
    std::snprintf(buffer, sizeof buffer, "%.3f", std::strtod(std::string(length.begin(), length.end()).c_str(), nullptr));
    const std::u16string shortLength(buffer, buffer + std::char_traits<char>::length(buffer));
    YlRcInfo1::Row texts;
    for (int k = 0; k < kInfoSlots; ++k) texts[k] = given[k] ? given[k] : u"";
    texts[2] = shortLength;
    // The window cannot be null here, as infoList has already checked it.
    std::vector<YlRcInfo1::Row>& rows = infoWindow()->rows();
    if (row == 0) rows.clear();
    if (row >= 0) {
        // Skipped numbers leave empty rows: storing row 3 when only row 0 exists makes four rows,
        // with 1 and 2 blank. A negative row is not stored.
        if (static_cast<size_t>(row) >= rows.size()) rows.resize(static_cast<size_t>(row) + 1);
        rows[static_cast<size_t>(row)] = texts;
    }
    putRow(*list, row, texts);
}

}  // namespace

// The framework's classes over image lists, the tree, the bars, and the frame, view and splitter windows.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "ui/afx.h"
#include "win/resource.h"

namespace {

// Frames, views and splitters are windows of one plain class, as their objects do all the work.
const char16_t* plainClass() {
    // The class is registered on the first call, even if several threads arrive together; later
    // calls just return its name.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = DefWindowProcW;
        c.lpszClassName = u"OrvaAfxWnd";
        RegisterClassExW(&c);
    });
    return u"OrvaAfxWnd";
}

}  // namespace

// ---------------------------------------------------------------- image lists
CImageList::~CImageList() { DeleteImageList(); }
HIMAGELIST CImageList::GetSafeHandle() const { return m_hImageList; }

// An object that already holds a list refuses a new one; otherwise the old handle would be lost
// without being destroyed.
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (m_hImageList) return FALSE;
    // Attach refuses null, so a failed ImageList_Create comes out as FALSE.
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

// Cuts a bitmap resource into images cx wide and makes the pixels of maskColor transparent.
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor) {
    if (m_hImageList || !bitmapId) return FALSE;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
    // cx is used for width and height, so the images are square.
    if (!Create(cx, cx, ILC_COLOR | ILC_MASK, 1, grow)) return FALSE;
    if (ImageList_AddMasked(m_hImageList, bitmap, maskColor) < 0) {
        // Leaves the object empty again, so Create can be tried once more.
        DeleteImageList();
        return FALSE;
    }
    bitmap.Detach();  // the number stands for the bitmap; nothing to free
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    // Detach clears the member before the list is destroyed, so no dead handle remains in the
    // object.
    ImageList_Destroy(Detach());
    return TRUE;
}

// From here on the object owns the list: its destructor destroys it unless Detach is called first.
BOOL CImageList::Attach(HIMAGELIST list) {
    if (!list || m_hImageList) return FALSE;
    m_hImageList = list;
    return TRUE;
}

// Hands the list, and the duty to destroy it, to the caller.
HIMAGELIST CImageList::Detach() { return std::exchange(m_hImageList, nullptr); }

// Returns the index of the first new image, or -1 on failure. A null image is passed on as a null
// bitmap.
int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
int CImageList::Add(CBitmap* image, COLORREF maskColor) {
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, maskColor);
}
BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
    return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

// ---------------------------------------------------------------- tree
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::~CTreeCtrl() {
    // These two members only lend an object to lists set on the tree. Without Detach their
    // destructors would destroy lists that belong to somebody else.
    m_normalList.Detach();
    m_stateList.Detach();
}

// The mask decides which of the other arguments count; a field whose TVIF bit is missing is
// ignored by the tree.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char16_t* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM param, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = mask;
    in.item.pszText = const_cast<LPWSTR>(text);
    in.item.iImage = image;
    in.item.iSelectedImage = selectedImage;
    in.item.state = state;
    in.item.stateMask = stateMask;
    in.item.lParam = param;
    return InsertItem(&in);
}

// Returns at most 1023 characters, the buffer less its terminating zero; longer text is cut. An
// unknown item gives an empty string.
CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    char16_t buffer[1024] = {};
    TVITEMW v{};
    v.mask = TVIF_TEXT;
    v.hItem = item;
    v.pszText = buffer;
    v.cchTextMax = 1024;
    return GetItem(&v) ? CString(buffer) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char16_t* text) {
    TVITEMW v{};
    v.mask = TVIF_TEXT;
    v.hItem = item;
    v.pszText = const_cast<LPWSTR>(text);
    return SetItem(&v);
}

// Returns 0 on failure as well, so a stored 0 cannot be told from a missing item.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMW v{};
    v.mask = TVIF_PARAM;
    v.hItem = item;
    return GetItem(&v) ? static_cast<DWORD_PTR>(v.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEMW v{};
    v.mask = TVIF_PARAM;
    v.hItem = item;
    v.lParam = static_cast<LPARAM>(data);
    return SetItem(&v);
}

// Changes only the state bits named in mask; the others keep their value.
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TVITEMW v{};
    v.mask = TVIF_STATE;
    v.hItem = item;
    v.state = state;
    v.stateMask = mask;
    return SetItem(&v);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEMW v{};
    v.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    v.hItem = item;
    // On failure the caller's variables stay untouched.
    if (!GetItem(&v)) return FALSE;
    image = v.iImage;
    selectedImage = v.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEMW v{};
    v.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    v.hItem = item;
    v.iImage = image;
    v.iSelectedImage = selectedImage;
    return SetItem(&v);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    TVITEMW v{};
    v.mask = TVIF_CHILDREN;
    v.hItem = item;
    return GetItem(&v) && v.cChildren != 0;
}

// The list view keeps a pointer to the caller's object, not a copy, so the object must live as
// long as it is set here. The result is the object set before for the same kind.
CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
    // The kind is also the index into m_imageLists: 0 normal, 1 small, 2 state.
    if (kind < 0 || kind > 2) return nullptr;
    HIMAGELIST handle = list ? list->GetSafeHandle() : nullptr;
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(handle));
    return std::exchange(m_imageLists[kind], list);
}

CImageList* CListCtrl::GetImageList(int kind) const {
    if (kind < 0 || kind > 2) return nullptr;
    auto h = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
    // The remembered object is returned only while its handle is still the one the control uses.
    // If the list was changed by a direct message, the result is null instead of an outdated
    // object.
    return h && m_imageLists[kind] && m_imageLists[kind]->GetSafeHandle() == h ? m_imageLists[kind] : nullptr;
}

// Returns the list set before, wrapped in a member of the tree. That object is shared with
// GetImageList: the next call of either for the same kind changes what the pointer shows, so use
// the result at once and do not delete it.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int which) {
    auto old = reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr)));
    CImageList& slot = which == TVSIL_STATE ? m_stateList : m_normalList;
    // Detach, not DeleteImageList: the handle held here is borrowed. It must also be empty before
    // Attach, which refuses a filled object.
    slot.Detach();
    if (!old) return nullptr;
    slot.Attach(old);
    return &slot;
}

CImageList* CTreeCtrl::GetImageList(int which) const {
    auto h = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(which)));
    auto& slot = const_cast<CImageList&>(which == TVSIL_STATE ? m_stateList : m_normalList);
    // The borrowed handle is refreshed on each call, so a list set by a direct message is seen
    // too.
    slot.Detach();
    if (!h) return nullptr;
    slot.Attach(h);
    return &slot;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    if (!rect) return FALSE;
    // TVM_GETITEMRECT expects the item handle at the start of the very rectangle it fills. It is
    // copied bytewise since a RECT has no member of that type.
    std::memcpy(static_cast<void*>(rect), &item, sizeof item);
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rect)));
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
    TVHITTESTINFO info{};
    info.pt = point;
    HTREEITEM h = HitTest(&info);
    // The flags tell which part of the item was hit, or on which side the point lies outside; they
    // may be left out with null.
    if (flags) *flags = info.flags;
    return h;
}

// ---------------------------------------------------------------- toolbar and status bar controls
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CString CStatusBarCtrl::GetText(int pane, int* type) const {
    // The answer packs two values: the text length in the low word and the drawing type in the
    // high word.
    auto info = static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane)));
    // One place more than the length, for the zero the control writes; the resize below removes it
    // again.
    std::u16string text(LOWORD(info) + 1, u'\0');
    SendMessage(SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(info));
    if (type) *type = HIWORD(info);
    return CString(text);
}

// ---------------------------------------------------------------- control bars
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {
// The bar bits of a style word; the rest are window styles.
constexpr DWORD kBarBits = 0x0040FFFFu;
}  // namespace

// Shared by tool bars and status bars. It splits the style word: the bar bits stay in m_dwStyle
// for the frame's layout, the rest, such as WS_VISIBLE, goes to the window.
BOOL CControlBar::CreateBar(const char16_t* className, DWORD ctrlStyle, DWORD style, CWnd* parent, UINT id) {
    if (!parent || !parent->GetSafeHwnd()) return FALSE;
    m_dwStyle = style & kBarBits;
    // The frame's layout places the bar, not the control itself.
    DWORD windowStyle = (style & ~kBarBits) | WS_CHILD | (ctrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NORESIZE;
    // The width is 0 because the layout gives the bar its real place and size.
    if (!CreateEx(0, className, u"", windowStyle, 0, 0, 0, BarHeight(), parent->GetSafeHwnd(),
                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id))))
        return FALSE;
    // A frame makes room for the bar at once; under another parent the caller has to place it.
    if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) static_cast<CFrameWnd*>(parent)->RecalcLayout();
    return TRUE;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
    // A bar with tool tips asks its frame for them.
    if (style & CBRS_TOOLTIPS) ctrlStyle |= TBSTYLE_TOOLTIPS;
    return CreateBar(TOOLBARCLASSNAME, ctrlStyle, style, parent, id);
}

// Fills the bar from a toolbar resource. It returns FALSE, with the present buttons unchanged, if
// the resource is missing, too short or of another version.
BOOL CToolBar::LoadToolBar(UINT resourceId) {
    // The resource: version 1, image width and height, button count, then the commands (0: separator).
    HMODULE module = reinterpret_cast<HMODULE>(AfxGetResourceHandle());
    HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_TOOLBAR) : nullptr;
    if (!found) return FALSE;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    DWORD size = SizeofResource(module, found);
    // Reads the 16-bit word number i. The copy avoids reading through a pointer that may not be
    // aligned for it.
    auto word = [&](size_t i) {
        uint16_t v;
        std::memcpy(&v, data + i * 2, 2);
        return v;
    };
    // The header is four words, 8 bytes, and its size is tested before the first word is read.
    if (!data || size < 8 || word(0) != 1) return FALSE;
    size_t count = word(3);
    // The count comes from the data, so it is checked against the real size: 5 buttons need 8 + 10
    // = 18 bytes.
    if (size < 8 + count * 2) return FALSE;
    std::vector<UINT> ids;
    for (size_t i = 0; i < count; ++i) ids.push_back(word(4 + i));
    // The button is 7 pixels larger than its image each way: images of 16 by 15 give buttons of 23
    // by 22.
    SetSizes(SIZE{word(1) + 7, word(2) + 7}, SIZE{word(1), word(2)});
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

// Replaces the whole content of the bar; the old buttons are removed before the new ones are
// built.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    if (count < 0) return FALSE;
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    while (ctrl.GetButtonCount() > 0) ctrl.DeleteButton(0);
    std::vector<TBBUTTON> buttons;
    // Counts real buttons only, as separators have no image: the ids 101, 0, 102 get image 0,
    // none, and image 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        // Without an id array the bar is filled with count separators, which SetButtonInfo can
        // turn into buttons later.
        UINT id = ids ? ids[i] : ID_SEPARATOR;
        if (id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.idCommand = static_cast<int>(id);
            b.iBitmap = image++;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_BUTTON;
        }
        buttons.push_back(b);
    }
    // No buttons at all counts as success, and the control is not called with an empty array.
    return buttons.empty() || ctrl.AddButtons(static_cast<int>(buttons.size()), buttons.data());
}

// The right edge of the last button plus 2 pixels. A result of 0, for an empty bar, tells
// CFrameWnd::RecalcLayout that the bar has no width of its own.
int CToolBar::BarWidth() const {
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    const int count = ctrl.GetButtonCount();
    RECT last{};
    if (count <= 0 || !ctrl.GetItemRect(count - 1, &last)) return 0;
    return last.right + 2;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    ctrl.SetBitmapSize(image);
    ctrl.SetButtonSize(button);
}

// Returns 0 for a bad index, and also for separators made by SetButtons, whose command stays 0.
UINT CToolBar::GetItemID(int index) const {
    TBBUTTON b{};
    return GetToolBarCtrl().GetButton(index, &b) ? static_cast<UINT>(b.idCommand) : 0;
}

UINT CToolBar::GetButtonStyle(int index) const {
    TBBUTTON b{};
    if (!GetToolBarCtrl().GetButton(index, &b)) return 0;
    // Style in the low word, state in the high word with the enabled bit turned round. An ordinary
    // enabled button thus has a high word of 0, and a set bit there means disabled.
    return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

void CToolBar::SetButtonStyle(int index, UINT style) {
    // The button is read first, so the fields not changed here, such as command and image, survive
    // the replacement.
    TBBUTTON b{};
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    if (!ctrl.GetButton(index, &b)) return;
    b.fsStyle = static_cast<BYTE>(LOWORD(style));
    // The same exclusive-or as in GetButtonStyle undoes the turn, so a style read there can be
    // written back unchanged.
    b.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
    // The button is exchanged by removing it and inserting the changed copy at the same index, so
    // its neighbours keep their places.
    ctrl.DeleteButton(index);
    ctrl.InsertButton(index, &b);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
    TBBUTTON b{};
    // A bad index sets the outputs to zero, so the caller never reads uninitialised values.
    if (!GetToolBarCtrl().GetButton(index, &b)) {
        id = style = 0;
        image = 0;
        return;
    }
    id = static_cast<UINT>(b.idCommand);
    style = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
    image = b.iBitmap;
}

// Sets command, style and image together. The index must already exist; use SetButtons to make the
// places first.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    TBBUTTON b{};
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    if (!ctrl.GetButton(index, &b)) return;
    b.idCommand = static_cast<int>(id);
    b.fsStyle = static_cast<BYTE>(LOWORD(style));
    b.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
    b.iBitmap = image;
    ctrl.DeleteButton(index);
    ctrl.InsertButton(index, &b);
}

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
    return CreateBar(STATUSCLASSNAME, ctrlStyle, style, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    // The control takes the pane number in one byte, and 255 is reserved there for simple mode, so
    // 255 panes, numbered 0 to 254, are the limit.
    if (count < 0 || count > 255 || (count > 0 && !ids)) return FALSE;
    m_panes.clear();
    BOOL ok = TRUE;
    std::vector<CString> texts;
    CClientDC dc(this);
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids[i];
        CString text;
        // A missing string leaves the pane empty and the call fails, as a missing indicator is a fault.
        if (p.id != ID_SEPARATOR && !text.LoadString(p.id)) ok = FALSE;
        SIZE s{};
        // The pane becomes as wide as its indicator text; separators have no text and start with
        // width 0.
        GetTextExtentPoint32W(dc, text, text.GetLength(), &s);
        p.width = s.cx;
        // The first pane is the message area: no border, and it takes the room the others leave.
        if (i == 0) p.style = SBPS_NOBORDERS | SBPS_STRETCH;
        m_panes.push_back(p);
        texts.push_back(text);
    }
    // The parts must exist in the control before text can be put into them, so the texts wait in a
    // list until now.
    UpdateParts();
    for (int i = 0; i < count; ++i) SetPaneText(i, texts[static_cast<size_t>(i)]);
    return ok;
}

// Brings the control in line with m_panes. Call it after changing a pane's width or style; without
// panes or a window it does nothing.
void CStatusBar::UpdateParts() {
    if (m_panes.empty() || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Each pane its width and a 6-pixel margin; the stretching pane takes what is left.
    int fixed = 0;
    // Adds up what the panes that do not stretch need, before the stretching one is sized.
    for (const Pane& p : m_panes)
        if (!(p.style & SBPS_STRETCH)) fixed += p.width + 6;
    std::vector<int> edges;
    int x = 0;
    bool stretched = false;
    for (const Pane& p : m_panes) {
        int w = p.width + 6;
        // Only the first stretching pane takes the spare room. Example: in a client 400 wide, a
        // stretching pane of width 0 and two panes of 30 give fixed = 72, so widths 328, 36 and 36
        // and the edges 328, 364 and 400.
        if ((p.style & SBPS_STRETCH) && !stretched) {
            w = std::max(w, static_cast<int>(client.Width()) - fixed);
            stretched = true;
        }
        // The control wants right edges, not widths, hence the running sum.
        x += w;
        edges.push_back(x);
    }
    GetStatusBarCtrl().SetParts(static_cast<int>(edges.size()), edges.data());
    // The texts are read back and sent again because the border style travels with the text:
    // SB_SETTEXTW takes it in the bits above the pane number.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        CString text = GetPaneText(static_cast<int>(i));
        SendMessage(SB_SETTEXTW, i | (m_panes[i].style & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW)),
                    reinterpret_cast<LPARAM>(text.GetString()));
    }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The control handles the message first, so UpdateParts then measures the new client area.
    LRESULT r = CControlBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) UpdateParts();
    return r;
}

// Returns the first pane with this id, or -1. Several separators share one id, so only the first
// of them can be found this way.
int CStatusBar::CommandToIndex(UINT id) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id) return static_cast<int>(i);
    return -1;
}

// The result 0 means a bad index or a separator.
UINT CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].id : 0;
}

// The pane keeps its width even if the text is longer; use SetPaneInfo to change it. Null text
// clears the pane, and the last argument is ignored.
BOOL CStatusBar::SetPaneText(int index, const char16_t* text, BOOL) {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return FALSE;
    UINT style = m_panes[static_cast<size_t>(index)].style;
    return static_cast<BOOL>(SendMessage(SB_SETTEXTW, static_cast<WPARAM>(index) | (style & (SBT_NOBORDERS | SBT_POPOUT)),
                                         reinterpret_cast<LPARAM>(text ? text : u"")));
}

CString CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return CString();
    return GetStatusBarCtrl().GetText(index);
}
void CStatusBar::GetPaneText(int index, CString& text) const { text = GetPaneText(index); }

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    // Id, style and width are all replaced, and a negative width becomes 0. The pane's text is
    // kept, since UpdateParts sends it again.
    m_panes[static_cast<size_t>(index)] = Pane{id, style, std::max(0, width)};
    UpdateParts();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) {
        id = style = 0;
        width = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

UINT CStatusBar::GetPaneStyle(int index) const {
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].style : 0;
}

// Replaces the whole style, so a flag such as SBPS_STRETCH is lost unless it is passed again.
void CStatusBar::SetPaneStyle(int index, UINT style) {
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    m_panes[static_cast<size_t>(index)].style = style;
    UpdateParts();
}

// ---------------------------------------------------------------- views
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CView::Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                   UINT id, LPVOID context) {
    // A null class name selects the shared plain class; CreateView of frames and splitters passes
    // null.
    return CWnd::Create(className ? className : plainClass(), windowName, style, rect, parent, id, context);
}

// Climbs the parents to the nearest frame, so a view inside a splitter finds the frame around it.
// Null if there is none.
CFrameWnd* CView::GetParentFrame() const {
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
    return nullptr;
}

int CView::OnCreate(LPCREATESTRUCT cs) {
    if (cs && cs->lpCreateParams) {
        // The creation parameter is read as a CCreateContext without a check, so callers must pass
        // that type or null. The document is known before OnCreate of a derived class goes on, if
        // that calls this one first.
        auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
        m_pDocument = context->m_pCurrentDoc;
    }
    return static_cast<int>(Default());
}

void CView::OnPaint() {
    // The paint context must exist for the whole of OnDraw, and its end tells the system that the
    // area is painted.
    CPaintDC dc(this);
    OnDraw(&dc);
}

// A view must be made with new, and its pointer must not be used once its window is destroyed.
void CView::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------- frames
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// Makes the frame with an optional menu from the resources. The view named in the context is made
// inside this call, while the window handles WM_CREATE.
BOOL CFrameWnd::Create(const char16_t* className, const char16_t* title, DWORD style, const RECT& rect, CWnd* parent,
                       const char16_t* menuName, DWORD exStyle, CCreateContext* context) {
    CRect r(rect);
    // Either coordinate at its default replaces the whole rectangle, so a width or height given
    // with it is not used.
    if (r.left == CW_USEDEFAULT || r.top == CW_USEDEFAULT) r = CRect(0, 0, 640, 480);
    if (menuName) {
        // The menu is loaded before the window, as it is handed over at creation. A missing menu
        // stops here, before any window exists.
        m_hMenuDefault = LoadMenuW(AfxGetResourceHandle(), menuName);
        if (!m_hMenuDefault) return FALSE;
    }
    if (!CreateEx(exStyle, className ? className : plainClass(), title, style, r.left, r.top, r.Width(), r.Height(),
                  parent ? parent->GetSafeHwnd() : nullptr, m_hMenuDefault, context)) {
        if (m_hMenuDefault) DestroyMenu(std::exchange(m_hMenuDefault, nullptr));
        return FALSE;
    }
    return TRUE;
}

// The general form with a child id, for a frame that serves as a pane. Like CView::Create it falls
// back to the plain class, and it loads no menu.
BOOL CFrameWnd::Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id, LPVOID context) {
    return CWnd::Create(className ? className : plainClass(), windowName, style, rect, parent, id, context);
}

// The order matters: default handling, then the client view, then the layout that gives the view
// its place. A result of -1 cancels the creation of the window.
int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (Default() == -1) return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (!OnCreateClient(cs, context)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    // A frame without a view class is valid and counts as success.
    if (!context || !context->m_pNewViewClass) return TRUE;
    return CreateView(context) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass) return nullptr;
    CObject* made = context->m_pNewViewClass->CreateObject();
    if (!made) return nullptr;
    // Any window class will do as content, not only a CView, such as a splitter pane or a form of
    // another kind.
    if (!made->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete made;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(made);
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, id, context)) {
        // A view that never got its window cannot delete itself.
        delete view;
        return nullptr;
    }
    // The first view becomes the active one, without taking the focus while the frame is still
    // being built.
    if (view->IsKindOf(RUNTIME_CLASS(CView)) && !m_pViewActive) SetActiveView(static_cast<CView*>(view), FALSE);
    return view;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    auto control = reinterpret_cast<HWND>(lParam);
    CWnd* from = control ? CWnd::FromHandlePermanent(control) : nullptr;
    // The high word is 0 for a menu item and 1 for an accelerator, and is also 0 for a button
    // click. A command with a sender therefore counts only if the sender is a control bar;
    // notifications from other controls stay with the frame.
    bool command = HIWORD(wParam) <= 1 && (!control || (from && from->IsKindOf(RUNTIME_CLASS(CControlBar))));
    // The active view is asked first, and the frame gets the command only if the view has no
    // handler for it.
    if (command && m_pViewActive && m_pViewActive->GetSafeHwnd() &&
        m_pViewActive->DispatchMapEntry(WM_COMMAND, 0, LOWORD(wParam), wParam, lParam, nullptr))
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    // The frame does not own the view; it just remembers which one gets commands first.
    m_pViewActive = view;
    if (notify && view && view->GetSafeHwnd()) view->SetFocus();
}

// Shares out the client area: bottom bars from below, rows of the other bars from above, and what
// remains goes to the first pane. It must run after a bar is added, shown, hidden or moved.
void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // The edges of the free area; they move towards each other as bars are placed.
    LONG top = client.top, bottom = client.bottom;
    // Bars in Z order: the first made lies outermost. Top bars of one docking row lie side by side.
    struct Row {
        int key;
        std::vector<CControlBar*> bars;
    };
    std::vector<Row> rows;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        CWnd* w = CWnd::FromHandlePermanent(c);
        // A hidden bar takes no room (the frame itself may not be shown yet).
        if (!w || !w->IsKindOf(RUNTIME_CLASS(CControlBar)) || !(::GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
        auto* bar = static_cast<CControlBar*>(w);
        int h = bar->BarHeight();
        // Bottom bars are placed at once, one above the other, so the first one found lies lowest.
        if (bar->GetBarStyle() & CBRS_ALIGN_BOTTOM) {
            bottom -= h;
            ::MoveWindow(c, client.left, bottom, client.Width(), h, TRUE);
            continue;
        }
        // A dock row of -1 never matches, so such a bar always gets a row of its own.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return bar->m_dockRow >= 0 && r.key == bar->m_dockRow; });
        if (row == rows.end()) rows.push_back(Row{bar->m_dockRow, {bar}});
        else row->bars.push_back(bar);
    }
    for (const Row& row : rows) {
        int height = 0;
        LONG x = client.left;
        for (size_t i = 0; i < row.bars.size(); ++i) {
            CControlBar* bar = row.bars[i];
            // A bar sharing a row keeps its own width if it has one; a bar alone, or without a
            // width, runs to the right edge. In a client 800 wide, bars of 200 and 0 get 200 and
            // 600, while the bar of 200 alone gets 800.
            const int width = bar->BarWidth() > 0 && i + 1 < row.bars.size() ? bar->BarWidth()
                              : bar->BarWidth() > 0 && row.bars.size() > 1 ? bar->BarWidth()
                                                                            : std::max<LONG>(0, client.right - x);
            ::MoveWindow(bar->GetSafeHwnd(), x, top, width, bar->BarHeight(), TRUE);
            x += width;
            height = std::max(height, bar->BarHeight());
        }
        // The row is as high as its tallest bar.
        top += height;
    }
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(pane, client.left, top, client.Width(), std::max<LONG>(0, bottom - top), TRUE);
}

// With a rectangle, in screen coordinates, the bar joins the row of the visible bar on which its
// top left corner falls. Without one, or if nothing is hit, it gets a row of its own. The docking
// side argument is ignored.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT, LPCRECT rect) {
    if (!bar || !bar->GetSafeHwnd()) return;
    bar->m_dockRow = -1;
    if (rect) {
        const POINT corner{rect->left, rect->top};
        for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            CWnd* w = CWnd::FromHandlePermanent(c);
            if (!w || w == bar || !w->IsKindOf(RUNTIME_CLASS(CControlBar)) || !(::GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE))
                continue;
            auto* other = static_cast<CControlBar*>(w);
            if (other->GetBarStyle() & CBRS_ALIGN_BOTTOM) continue;
            RECT r{};
            ::GetWindowRect(c, &r);
            // There is no test against the right edge, so a corner to the right of a short bar
            // still joins its row.
            if (corner.y < r.top || corner.y >= r.bottom || corner.x < r.left) continue;
            // Shared by all frames, so a new row never gets a number already in use. The number
            // only says which bars belong together; the order of rows comes from the Z order.
            static int nextRow = 0;
            // The bar that was hit may have had no row number so far; it gets one now, which both
            // then share.
            if (other->m_dockRow < 0) other->m_dockRow = nextRow++;
            bar->m_dockRow = other->m_dockRow;
            break;
        }
    }
    // A bar joining a row comes after the bars there.
    ::SetWindowPos(bar->GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->GetSafeHwnd()) return;
    // Shown without being activated. The layout follows, because hidden bars take no room.
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

BOOL CFrameWnd::LoadAccelTable(const char16_t* name) {
    // A second table is refused, so the first one is not lost.
    if (m_hAccelTable) return FALSE;
    m_hAccelTable = LoadAcceleratorsW(AfxGetResourceHandle(), name);
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // Accelerators come before the normal handling of the key. A key that was translated is used
    // up and must not be dispatched again.
    if (m_hAccelTable && msg && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
        TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::OnSize(UINT, int, int) {
    // Default handling comes first, then the children are fitted to the new size.
    Default();
    RecalcLayout();
}

void CFrameWnd::OnDestroy() {
    // The child windows go with the frame and views delete themselves, so the pointer is dropped
    // before it can go stale.
    m_pViewActive = nullptr;
    if (m_hMenuDefault) {
        // Destroying a window also destroys the menu set on it. The menu is taken off first so
        // that it is destroyed just once; if another menu has been set, that one is left to the
        // window.
        if (::GetMenu(m_hWnd) == m_hMenuDefault) ::SetMenu(m_hWnd, nullptr);
        DestroyMenu(std::exchange(m_hMenuDefault, nullptr));
    }
    Default();
}

// A frame must be made with new; after its window is gone the object no longer exists.
void CFrameWnd::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------- splitters
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
    // Pane ids are counted in steps of 16 per row, so a grid of more than 16 columns would give
    // two panes the same id.
    if (m_hWnd || !parent || !parent->GetSafeHwnd() || rows < 1 || rows > 16 || columns < 1 || columns > 16)
        return FALSE;
    // The tracks are set up before the window is made, because creation can already bring a
    // WM_SIZE and with it a layout.
    m_rows.assign(static_cast<size_t>(rows), Track{});
    m_columns.assign(static_cast<size_t>(columns), Track{});
    CRect client;
    parent->GetClientRect(&client);
    // The panes are found and tabbed into through the splitter, as through a dialog.
    if (!CreateEx(WS_EX_CONTROLPARENT, plainClass(), u"", style | WS_CHILD, client.left, client.top, client.Width(),
                  client.Height(), parent->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<uintptr_t>(id))))
        return FALSE;
    if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) static_cast<CFrameWnd*>(parent)->RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int column, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context) {
    if (!m_hWnd || row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount() || !viewClass) return FALSE;
    if (GetPane(row, column)) return FALSE;  // the pane exists
    CObject* made = viewClass->CreateObject();
    if (!made) return FALSE;
    if (!made->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete made;
        return FALSE;
    }
    auto* view = static_cast<CWnd*>(made);
    // The view gets a context even if the caller has none, so its creation code finds an empty one
    // instead of null.
    CCreateContext none;
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this,
                      static_cast<UINT>(IdFromRowCol(row, column)), context ? context : &none)) {
        delete view;
        return FALSE;
    }
    // A frame pane holds controls of its own (a caption over a tree): the scripted user reaches them
    // through it, as through the splitter.
    if (view->IsKindOf(RUNTIME_CLASS(CFrameWnd))) view->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // The size belongs to the whole row and column: of several panes in one column, the one made
    // last decides its ideal width.
    m_rows[static_cast<size_t>(row)].ideal = initialSize.cy;
    m_columns[static_cast<size_t>(column)].ideal = initialSize.cx;
    RecalcLayout();
    return TRUE;
}

// Panes are not stored; they are looked up by child id each time. Null means a place outside the
// grid or one not filled yet.
CWnd* CSplitterWnd::GetPane(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return nullptr;
    HWND h = ::GetDlgItem(m_hWnd, IdFromRowCol(row, column));
    return h ? CWnd::FromHandle(h) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* window, int* row, int* column) const {
    if (!window || !window->GetSafeHwnd() || ::GetParent(window->GetSafeHwnd()) != m_hWnd) return FALSE;
    // Reverses the numbering of the panes: an offset of 18 from the first pane means row 18 / 16 =
    // 1 and column 18 % 16 = 2.
    int id = window->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    if (id < 0 || id / 16 >= GetRowCount() || id % 16 >= GetColumnCount()) return FALSE;
    if (row) *row = id / 16;
    if (column) *column = id % 16;
    return TRUE;
}

// Only notes the sizes, with negative ones raised to 0. The panes move at the next RecalcLayout,
// which the caller has to start.
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row >= GetRowCount()) return;
    m_rows[static_cast<size_t>(row)].ideal = std::max(0, ideal);
    m_rows[static_cast<size_t>(row)].minimum = std::max(0, minimum);
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
    if (column < 0 || column >= GetColumnCount()) return;
    m_columns[static_cast<size_t>(column)].ideal = std::max(0, ideal);
    m_columns[static_cast<size_t>(column)].minimum = std::max(0, minimum);
}

// Returns the height from the last layout, not the ideal one, so a value just set by SetRowInfo
// does not show here until RecalcLayout has run. A bad row gives zeros.
void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
    current = minimum = 0;
    if (row < 0 || row >= GetRowCount()) return;
    current = m_rows[static_cast<size_t>(row)].current;
    minimum = m_rows[static_cast<size_t>(row)].minimum;
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const {
    current = minimum = 0;
    if (column < 0 || column >= GetColumnCount()) return;
    current = m_columns[static_cast<size_t>(column)].current;
    minimum = m_columns[static_cast<size_t>(column)].minimum;
}

namespace {
// Sizes along one axis: each track its ideal (at least its minimum) as long as room is left, the last the rest.
template <class Track>
void layoutTracks(std::vector<Track>& tracks, int total, int bar) {
    // The bars lie between the tracks, one fewer than there are tracks. Example: total 500, bar 5
    // and three tracks leave 490; with ideals of 100 and 200 the last one gets 190.
    int left = total - bar * (static_cast<int>(tracks.size()) - 1);
    for (size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        int want = i + 1 == tracks.size() ? left : std::max(t.ideal, t.minimum);
        // When room is short the earlier tracks are served first and later ones can shrink to 0,
        // even below their minimum. The inner max keeps the upper limit from going negative, which
        // clamp does not allow.
        t.current = std::clamp(want, 0, std::max(0, left));
        left -= t.current;
    }
}
}  // namespace

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Rows and columns are worked out separately, so all panes of a column share one width and all
    // panes of a row one height.
    layoutTracks(m_rows, client.Height(), kSplitterBar);
    layoutTracks(m_columns, client.Width(), kSplitterBar);
    int y = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        int x = 0;
        int h = m_rows[static_cast<size_t>(r)].current;
        for (int c = 0; c < GetColumnCount(); ++c) {
            int w = m_columns[static_cast<size_t>(c)].current;
            // Places without a pane are skipped, but their space stays reserved.
            if (CWnd* pane = GetPane(r, c)) pane->MoveWindow(x, y, w, h);
            x += w + kSplitterBar;
        }
        y += h + kSplitterBar;
    }
}

// Returns the number of the column to the left of the bar under the point, or -1. The last column
// has no bar after it, so the loop stops before it.
int CSplitterWnd::ColumnBarAt(CPoint point) const {
    int x = 0;
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        x += m_columns[static_cast<size_t>(c)].current;
        if (point.x >= x && point.x < x + kSplitterBar) return c;
        x += kSplitterBar;
    }
    return -1;
}

// The same walk downwards: the result is the row above the bar, or -1.
int CSplitterWnd::RowBarAt(CPoint point) const {
    int y = 0;
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        y += m_rows[static_cast<size_t>(r)].current;
        if (point.y >= y && point.y < y + kSplitterBar) return r;
        y += kSplitterBar;
    }
    return -1;
}

void CSplitterWnd::OnSize(UINT, int, int) {
    Default();
    RecalcLayout();
}

// Starts a drag if a bar was hit. At the crossing of two bars both are set, and the drag then
// changes a row and a column together.
void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    m_dragColumn = ColumnBarAt(point);
    m_dragRow = RowBarAt(point);
    if (m_dragColumn < 0 && m_dragRow < 0) return;
    m_dragFrom = point;
    // With the mouse captured, the button release arrives here even if it happens outside the
    // window.
    SetCapture();
}

// Nothing moves during the drag; the new sizes are worked out when the button is released.
void CSplitterWnd::OnMouseMove(UINT, CPoint) {}

void CSplitterWnd::OnLButtonUp(UINT, CPoint point) {
    if (m_dragColumn < 0 && m_dragRow < 0) return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // The track before the bar grows by the move (not below its minimum); the last one takes the rest.
    if (m_dragColumn >= 0) {
        Track& t = m_columns[static_cast<size_t>(m_dragColumn)];
        // Starts from the current size, since the ideal may have been cut down by the layout. With
        // current 200 and minimum 50, a move of -180 gives 20, which is raised to 50.
        t.ideal = std::max(t.minimum, t.current + static_cast<int>(point.x - m_dragFrom.x));
    }
    if (m_dragRow >= 0) {
        Track& t = m_rows[static_cast<size_t>(m_dragRow)];
        t.ideal = std::max(t.minimum, t.current + static_cast<int>(point.y - m_dragFrom.y));
    }
    // Ends the drag, so a later button release without a hit on a bar changes nothing.
    m_dragColumn = m_dragRow = -1;
    RecalcLayout();
}

// The tree view: items with parents and children, expansion, one selection, and their notifications.
#include <algorithm>
#include <cstring>
#include <utility>
#include <memory>
#include <unordered_map>

#include "ui/commctl.h"
#include "ui/listcallback.h"
#include "window_impl.h"
#include "win/text.h"

namespace ui::detail {
namespace {

// Keeps the state of a tree view and answers its TVM messages, mouse and keys. Items live in a map
// keyed by handle, while the roots and children vectors hold their order, so a screen row is
// simply a position in the list of shown items. treeProc hands changes to insert, remove, select
// and expand; the last three notify the parent, whose handler may delete items or destroy the
// window. Code that goes on after such a notification therefore has to look up the state and the
// item again by handle.
struct Item {
    HTREEITEM handle = nullptr;
    HTREEITEM parent = nullptr;  // null for a top-level item
    std::vector<HTREEITEM> children;
    std::u16string text;
    bool textCallback = false;
    int image = 0, selectedImage = 0;
    int childrenFlag = 0;  // TVIF_CHILDREN: 1, 0 or I_CHILDRENCALLBACK; used while it has no children
    bool childrenSet = false;
    UINT state = 0;
    LPARAM param = 0;
};

// The map owns the items; the vectors and the selected, dropHilite and pressed fields hold bare
// handles, which remove must clear. Because each item is a separate allocation, an Item pointer
// stays good while others are inserted.
struct TreeState : WindowData {
    std::unordered_map<HTREEITEM, std::unique_ptr<Item>> items;
    std::vector<HTREEITEM> roots;
    uintptr_t next = 0x100;  // handles are never reused within a tree
    HTREEITEM selected = nullptr;
    HTREEITEM dropHilite = nullptr;
    HIMAGELIST normal = nullptr, stateImages = nullptr;
    int indent = kTreeIndent;
    int rowHeight = kTreeRowHeight;
    HTREEITEM pressed = nullptr;  // the item under a pressed mouse button
};

// The state is created on first use and stored with the window, so callers get a non-null pointer.
// After a notification, test IsWindow before calling this again.
TreeState* tree(HWND h) {
    auto* d = dynamic_cast<TreeState*>(windowData(h));
    if (!d) {
        d = new TreeState;
        setWindowData(h, d);
    }
    return d;
}

// Unknown, deleted and null handles all give null: handles start at 0x100, so no item has the null
// one. Callers use this as the test whether a handle is still valid.
Item* item(TreeState* t, HTREEITEM h) {
    auto it = t->items.find(h);
    return it == t->items.end() ? nullptr : it->second.get();
}

// Returns the live vector, not a copy, so an insert or erase ends the iterators into it. The
// parent is used without a test, which relies on a parent staying in the map as long as its
// children; remove deletes children first for that reason.
std::vector<HTREEITEM>& siblings(TreeState* t, const Item* i) { return i->parent ? item(t, i->parent)->children : t->roots; }

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

// The items that are shown: top-level items and the children of expanded items, in order.
void visible(TreeState* t, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out) {
    for (HTREEITEM h : level) {
        out.push_back(h);
        Item* i = item(t, h);
        if (i->state & TVIS_EXPANDED) visible(t, i->children, out);
    }
}
// Built anew on each call, so it can't go stale, but the vector describes the tree only until the
// next insert, delete or expansion.
std::vector<HTREEITEM> visibleItems(TreeState* t) {
    std::vector<HTREEITEM> v;
    visible(t, t->roots, v);
    return v;
}

// Top-level items have depth 0, their children 1.
int depth(TreeState* t, const Item* i) {
    int d = 0;
    for (HTREEITEM p = i->parent; p; p = item(t, p)->parent) ++d;
    return d;
}

// Where an item's label starts: its level's indent, one more with lines at the root, then its image.
int labelLeft(HWND h, TreeState* t, const Item* i) {
    int x = (depth(t, i) + ((styleOf(h) & TVS_LINESATROOT) ? 1 : 0)) * t->indent;
    int cx = 0, cy = 0;
    // The 3 is the gap between image and label. With an indent of 20, lines at the root and
    // 16-pixel images, a label at depth 1 starts at (1 + 1) * 20 + 16 + 3 = 59.
    if (t->normal && ImageList_GetIconSize(t->normal, &cx, &cy)) x += cx + 3;
    return x;
}

// For a callback item the parent may fill the buffer or point pszText at a string of its own, and
// both are read. The buffer starts zeroed, so a parent that doesn't answer yields an empty text.
std::u16string itemText(HWND h, Item* i) {
    if (!i->textCallback) return i->text;
    char16_t buffer[260] = {};
    NMTVDISPINFOW nm{};
    nm.hdr.code = TVN_GETDISPINFOW;
    nm.item.mask = TVIF_TEXT;
    nm.item.hItem = i->handle;
    nm.item.lParam = i->param;
    nm.item.pszText = buffer;
    nm.item.cchTextMax = 260;
    notifyParentNm(h, &nm.hdr);
    return text16(nm.item.pszText ? nm.item.pszText : buffer);
}

// The label's text width in the control's font, at weight 700 for a bold item.
LONG labelWidth(HWND h, Item* i) {
    std::u16string text = itemText(h, i);
    HDC dc = GetDC(h);
    HFONT bold = nullptr;
    HGDIOBJ previous = nullptr;
    if (i->state & TVIS_BOLD) {
        // The bold font is a copy of the control's current one with only the weight changed, so
        // face and size stay the same.
        LOGFONTW font{};
        GetObjectW(GetCurrentObject(dc, 6), sizeof font, &font);
        font.lfWeight = 700;
        bold = CreateFontIndirectW(&font);
        previous = SelectObject(dc, bold);
    }
    SIZE s{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &s);
    if (bold) {
        // The old font goes back into the DC before the bold one is deleted, since a GDI object
        // must not be deleted while it is selected.
        SelectObject(dc, previous);
        DeleteObject(bold);
    }
    ReleaseDC(h, dc);
    return s.cx;
}

// Real children decide first. Without any, the flag given by the program counts, which lets an
// item show a button before it is filled; I_CHILDRENCALLBACK asks the parent each time. An
// unanswered request leaves cChildren at 0, which means no children.
bool hasChildren(HWND h, Item* i) {
    if (!i->children.empty()) return true;
    if (!i->childrenSet) return false;
    if (i->childrenFlag != I_CHILDRENCALLBACK) return i->childrenFlag != 0;
    NMTVDISPINFOW nm{};
    nm.hdr.code = TVN_GETDISPINFOW;
    nm.item.mask = TVIF_CHILDREN;
    nm.item.hItem = i->handle;
    nm.item.lParam = i->param;
    notifyParentNm(h, &nm.hdr);
    return nm.item.cChildren != 0;
}

// The item summary sent in notifications. The mask announces handle, state and param but no text,
// and a null item, such as no selection, gives an all-zero structure.
TVITEMW brief(Item* i) {
    TVITEMW v{};
    if (!i) return v;
    v.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    v.hItem = i->handle;
    v.state = i->state;
    v.stateMask = 0xFFFF;
    v.lParam = i->param;
    return v;
}

// Changes the selection with TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED.
bool select(HWND h, HTREEITEM to, UINT action) {
    TreeState* t = tree(h);
    if (to && !item(t, to)) return false;
    if (to == t->selected) return true;
    NMTREEVIEWW nm{};
    nm.action = action;
    nm.itemOld = brief(item(t, t->selected));
    nm.itemNew = brief(item(t, to));
    nm.hdr.code = TVN_SELCHANGINGW;
    // A nonzero answer refuses the change, and nothing has been altered at this point.
    if (notifyParentNm(h, &nm.hdr)) return false;
    if (!IsWindow(h)) return false;
    t = tree(h);
    // The lookup is repeated because the handler may have deleted items or moved the selection;
    // the bit is cleared on whatever is selected now.
    if (Item* old = item(t, t->selected)) old->state &= ~TVIS_SELECTED;
    Item* now = item(t, to);
    if (to && !now) return false;
    t->selected = to;
    if (now) now->state |= TVIS_SELECTED;
    // The old item is looked up by the handle saved in the structure. If the handler deleted it,
    // the second notification carries an empty old item rather than outdated data.
    nm.itemOld = brief(item(t, nm.itemOld.hItem));
    nm.itemNew = brief(now);
    nm.hdr.code = TVN_SELCHANGEDW;
    notifyParentNm(h, &nm.hdr);
    return true;
}

// Expands or collapses. A program's TVM_EXPAND is told to the parent only on an item's first expansion;
// the user's expansions are always told. TVN_ITEMEXPANDING may refuse.
bool expand(HWND h, HTREEITEM which, UINT code, bool byUser) {
    TreeState* t = tree(h);
    Item* i = item(t, which);
    if (!i) return false;
    // TVE_TOGGLE is the collapse and expand bits together, so the mask removes modifiers such as
    // TVE_COLLAPSERESET. A toggle is then turned into the opposite of the current state; no bit at
    // all is an error.
    UINT op = code & TVE_TOGGLE;
    if (op == TVE_TOGGLE) op = (i->state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND;
    if (op == 0) return false;
    bool expanding = op == TVE_EXPAND;
    // An item already in the wanted state succeeds without a notification. The reset form must
    // still go on, because a collapsed item can have children to delete.
    if (expanding == bool(i->state & TVIS_EXPANDED) && !(code & TVE_COLLAPSERESET)) return true;
    // The program's own collapse is thus never told, nor are its later expansions of an item that
    // has been open before.
    bool tell = byUser || (expanding && !(i->state & TVIS_EXPANDEDONCE));
    NMTREEVIEWW nm{};
    nm.action = op;
    nm.itemNew = brief(i);
    if (tell) {
        nm.hdr.code = TVN_ITEMEXPANDINGW;
        if (notifyParentNm(h, &nm.hdr)) return false;
        // The handler often adds the children here, and it may also delete the item or destroy the
        // window, so both are checked before i is used again.
        if (!IsWindow(h) || !(i = item(tree(h), which))) return false;
    }
    if (expanding) {
        // An untold expansion fails for an item without children. A told one goes on regardless
        // and marks the item expanded.
        if (!hasChildren(h, i) && !tell) return false;
        i->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        i->state &= ~TVIS_EXPANDED;
        // A collapsed item's selected descendant gives the selection to the item.
        for (HTREEITEM s = tree(h)->selected; s; s = item(tree(h), s)->parent)
            if (item(tree(h), s)->parent == which) {
                // The walk goes up from the selection until it meets a direct child of the
                // collapsed item, so deeper descendants count too. The loop has to stop here,
                // since the notifications in select may delete the items it walks over.
                select(h, which, TVC_UNKNOWN);
                break;
            }
        // Clearing TVIS_EXPANDEDONCE makes the next expansion notify the parent again, so that it
        // can supply the deleted children anew.
        if ((i = item(tree(h), which)) && (code & TVE_COLLAPSERESET)) {
            i->state &= ~TVIS_EXPANDEDONCE;
            // A copy is needed because each deletion erases from the item's own vector.
            std::vector<HTREEITEM> kids = i->children;
            for (HTREEITEM k : kids) SendMessageW(h, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(k));
        }
    }
    if (tell && (i = item(tree(h), which))) {
        nm.itemNew = brief(i);
        nm.hdr.code = TVN_ITEMEXPANDEDW;
        notifyParentNm(h, &nm.hdr);
    }
    return true;
}

// Deletes an item and its descendants (children first), each told with TVN_DELETEITEM.
void remove(HWND h, HTREEITEM which) {
    TreeState* t = tree(h);
    Item* i = item(t, which);
    if (!i) return;
    // The copied list keeps the loop steady while the nested calls edit children. A handler may
    // delete further items meanwhile, so the item is looked up again afterwards.
    std::vector<HTREEITEM> kids = i->children;
    for (HTREEITEM k : kids) remove(h, k);
    t = tree(h);
    if (!(i = item(t, which))) return;
    // The handles are dropped before the parent is told, so a query from its handler can't return
    // the dying item. No other item is selected in its place, and no selection change is sent.
    if (t->selected == which) t->selected = nullptr;
    if (t->dropHilite == which) t->dropHilite = nullptr;
    if (t->pressed == which) t->pressed = nullptr;
    NMTREEVIEWW nm{};
    nm.hdr.code = TVN_DELETEITEMW;
    nm.itemOld = brief(i);
    auto& sib = siblings(t, i);
    sib.erase(std::find(sib.begin(), sib.end(), which));
    // The item leaves both its sibling list and the map before the notification, so a handler that
    // asks for it finds nothing; itemOld still carries its param for the parent to free.
    std::unique_ptr<Item> gone = std::move(t->items[which]);
    t->items.erase(which);
    notifyParentNm(h, &nm.hdr);
}

HTREEITEM insert(HWND h, const TVINSERTSTRUCTW* in) {
    if (!in) return nullptr;
    TreeState* t = tree(h);
    // Null and TVI_ROOT both mean the top level. Another handle that is not in the tree makes the
    // insert fail before anything is created.
    HTREEITEM parent = in->hParent == TVI_ROOT ? nullptr : in->hParent;
    Item* p = parent ? item(t, parent) : nullptr;
    if (parent && !p) return nullptr;
    auto made = std::make_unique<Item>();
    Item* i = made.get();
    // The counter only grows, so a handle kept by the program after a delete can't come to mean a
    // newer item.
    i->handle = reinterpret_cast<HTREEITEM>(t->next++);
    i->parent = parent;
    const TVITEMW& v = in->item;
    if (v.mask & TVIF_TEXT) {
        if (v.pszText == LPSTR_TEXTCALLBACKW)
            i->textCallback = true;
        else
            i->text = text16(v.pszText);
    }
    if (v.mask & TVIF_IMAGE) i->image = v.iImage;
    if (v.mask & TVIF_SELECTEDIMAGE) i->selectedImage = v.iSelectedImage;
    if (v.mask & TVIF_PARAM) i->param = v.lParam;
    // Only bits named in stateMask are taken. The selected bit is dropped, because selection goes
    // through select, which keeps the bit and the selected field in step.
    if (v.mask & TVIF_STATE) i->state = v.state & v.stateMask & ~TVIS_SELECTED;
    if (v.mask & TVIF_CHILDREN) i->childrenFlag = v.cChildren, i->childrenSet = true;
    std::vector<HTREEITEM>& sib = p ? p->children : t->roots;
    // The end is the default place, used for TVI_LAST and also when hInsertAfter is not a sibling
    // under this parent.
    auto at = sib.end();
    if (in->hInsertAfter == TVI_FIRST) {
        at = sib.begin();
    } else if (in->hInsertAfter == TVI_SORT) {
        // Finds the first sibling with a greater text, which presumes the siblings are already
        // sorted. "beta" goes between "alpha" and "gamma", and an equal text goes after the
        // existing ones. Callback items compare as empty, as their parent is not asked.
        at = std::find_if(sib.begin(), sib.end(), [&](HTREEITEM s) {
            return win::compareNoCase(item(t, s)->text, i->text) > 0;
        });
    } else if (in->hInsertAfter != TVI_LAST) {
        auto f = std::find(sib.begin(), sib.end(), in->hInsertAfter);
        if (f != sib.end()) at = f + 1;
    }
    sib.insert(at, i->handle);
    HTREEITEM handle = i->handle;
    t->items.emplace(handle, std::move(made));
    return handle;
}

HTREEITEM nextItem(HWND h, TreeState* t, UINT code, HTREEITEM from) {
    Item* i = item(t, from);
    // Moves d places among the siblings; past either end, or from an unknown item, the result is
    // null.
    auto step = [&](int d) -> HTREEITEM {
        if (!i) return nullptr;
        auto& sib = siblings(t, i);
        auto pos = std::find(sib.begin(), sib.end(), from) - sib.begin() + d;
        return pos >= 0 && pos < static_cast<long>(sib.size()) ? sib[static_cast<size_t>(pos)] : nullptr;
    };
    switch (code) {
    case TVGN_ROOT:
    // Rows don't scroll here, so the first visible item is simply the first top-level one.
    case TVGN_FIRSTVISIBLE:
        return t->roots.empty() ? nullptr : t->roots.front();
    case TVGN_NEXT:
        return step(1);
    case TVGN_PREVIOUS:
        return step(-1);
    case TVGN_PARENT:
        return i ? i->parent : nullptr;
    case TVGN_CHILD:
        // Null and TVI_ROOT stand for the invisible root, whose first child is the first top-level
        // item.
        if (!from || from == TVI_ROOT) return t->roots.empty() ? nullptr : t->roots.front();
        return i && !i->children.empty() ? i->children.front() : nullptr;
    case TVGN_CARET:
        return t->selected;
    case TVGN_DROPHILITE:
        return t->dropHilite;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        auto v = visibleItems(t);
        auto f = std::find(v.begin(), v.end(), from);
        // An item under a collapsed parent has no row, so it has no visible neighbours either.
        if (f == v.end()) return nullptr;
        if (code == TVGN_NEXTVISIBLE) return f + 1 == v.end() ? nullptr : *(f + 1);
        return f == v.begin() ? nullptr : *(f - 1);
    }
    case TVGN_LASTVISIBLE: {
        auto v = visibleItems(t);
        return v.empty() ? nullptr : v.back();
    }
    }
    (void)h;
    return nullptr;
}

// Works out the row from y and the part of the row from x, using the same measures as labelLeft.
// The flags are set even when no item is returned, and tell above, below or empty space apart.
HTREEITEM hitTest(HWND h, TreeState* t, POINT p, UINT* flags) {
    RECT client;
    GetClientRect(h, &client);
    *flags = TVHT_NOWHERE;
    if (p.y < 0) return *flags = TVHT_ABOVE, nullptr;
    if (p.y >= client.bottom) return *flags = TVHT_BELOW, nullptr;
    auto v = visibleItems(t);
    // Rows have equal height and start at 0: with a height of 16, y = 35 is row 2, the third shown
    // item.
    size_t row = static_cast<size_t>(p.y / t->rowHeight);
    if (row >= v.size()) return nullptr;
    Item* i = item(t, v[row]);
    int left = labelLeft(h, t, i);
    // The button takes the last indent before the image. At depth 1 with lines at the root and an
    // indent of 20, it spans 20 to 39 and anything left of it is indent. Without lines at the
    // root, a top-level item has this edge at 0 and so no button area.
    int buttonRight = (depth(t, i) + ((styleOf(h) & TVS_LINESATROOT) ? 1 : 0)) * t->indent;
    const LONG width = labelWidth(h, i);
    if (p.x < buttonRight - t->indent || p.x < 0)
        *flags = TVHT_ONITEMINDENT;
    else if (p.x < buttonRight)
        *flags = TVHT_ONITEMBUTTON;
    else if (p.x < left)
        *flags = TVHT_ONITEMICON;
    else if (p.x < left + width + 4)
        *flags = TVHT_ONITEMLABEL;
    else
        *flags = TVHT_ONITEMRIGHT;
    return v[row];
}

void ensureVisible(HWND h, HTREEITEM which) {
    // Handles are collected from the nearest ancestor upwards, then expanded from the top down.
    // They are kept instead of pointers because each expansion may notify the parent, which may
    // delete items; expand simply fails for a handle that is gone. A refused expansion doesn't
    // stop the rest.
    std::vector<HTREEITEM> chain;
    for (Item* i = item(tree(h), which); i && i->parent; i = item(tree(h), i->parent)) chain.push_back(i->parent);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) expand(h, *it, TVE_EXPAND, false);
}

void keyDown(HWND h, WPARAM key) {
    NMTVKEYDOWN kd{};
    kd.hdr.code = TVN_KEYDOWN;
    kd.wVKey = static_cast<WORD>(key);
    // The parent hears of the key first. Its answer is not used, but it may have destroyed the
    // window or changed the tree, so the rows are read only afterwards.
    notifyParentNm(h, &kd.hdr);
    if (!IsWindow(h)) return;
    TreeState* t = tree(h);
    auto v = visibleItems(t);
    if (v.empty()) return;
    auto f = std::find(v.begin(), v.end(), t->selected);
    // With no selection, or one without a row, the position is -1, and both Down and Up then lead
    // to row 0.
    long pos = f == v.end() ? -1 : f - v.begin();
    Item* cur = item(t, t->selected);
    HTREEITEM to = nullptr;
    switch (key) {
    case VK_DOWN:
        // Clamped to the last row: at row 2 of three, min(3, 2) stays at 2, and select returns
        // early without a notification.
        to = v[static_cast<size_t>(std::min<long>(pos + 1, static_cast<long>(v.size()) - 1))];
        break;
    case VK_UP:
        to = v[static_cast<size_t>(std::max<long>(pos - 1, 0))];
        break;
    case VK_HOME:
        to = v.front();
        break;
    case VK_END:
        to = v.back();
        break;
    case VK_RIGHT:
        if (!cur) return;
        // The first press opens the item and leaves the selection alone; the next one, with the
        // item open, moves to its first child.
        if (!(cur->state & TVIS_EXPANDED) && hasChildren(h, cur))
            expand(h, cur->handle, TVE_EXPAND, true);
        else if (!cur->children.empty())
            to = cur->children.front();
        break;
    case VK_LEFT:
        if (!cur) return;
        // The mirror of Right: an open item is closed first, and a closed one passes the selection
        // to its parent. A top-level item has none, so nothing moves.
        if (cur->state & TVIS_EXPANDED)
            expand(h, cur->handle, TVE_COLLAPSE, true);
        else
            to = cur->parent;
        break;
    default:
        return;
    }
    if (to) select(h, to, TVC_BYKEYBOARD);
}

}  // namespace

LRESULT treeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TreeState* t = tree(h);
    switch (msg) {
    case TVM_INSERTITEMW:
        return reinterpret_cast<LRESULT>(insert(h, reinterpret_cast<const TVINSERTSTRUCTW*>(lp)));
    case TVM_DELETEITEM: {
        auto which = reinterpret_cast<HTREEITEM>(lp);
        if (!which || which == TVI_ROOT) {
            // The list is copied because each remove erases from t->roots.
            std::vector<HTREEITEM> roots = t->roots;
            for (HTREEITEM r : roots) remove(h, r);
            return TRUE;
        }
        if (!item(t, which)) return FALSE;
        remove(h, which);
        return TRUE;
    }
    case TVM_EXPAND:
        return expand(h, reinterpret_cast<HTREEITEM>(lp), static_cast<UINT>(wp), false);
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(t->items.size());
    case TVM_GETINDENT:
        return t->indent;
    case TVM_SETINDENT:
        t->indent = std::max(0, static_cast<int>(wp));
        return 0;
    case TVM_GETITEMHEIGHT:
        return t->rowHeight;
    case TVM_SETITEMHEIGHT: {
        int old = t->rowHeight;
        // Read as a signed 16-bit value, so 0xFFFF is -1 and selects the default height. Zero is
        // replaced as well, which matters because the hit test and the visible count divide by the
        // height.
        int v = static_cast<int>(static_cast<short>(LOWORD(wp)));
        t->rowHeight = v <= 0 ? kTreeRowHeight : v;
        return old;
    }
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? t->stateImages : t->normal);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wp == TVSIL_STATE ? t->stateImages : t->normal;
        // The previous list is handed back and not destroyed here.
        return reinterpret_cast<LRESULT>(std::exchange(slot, reinterpret_cast<HIMAGELIST>(lp)));
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(nextItem(h, t, static_cast<UINT>(wp), reinterpret_cast<HTREEITEM>(lp)));
    case TVM_SELECTITEM: {
        auto which = reinterpret_cast<HTREEITEM>(lp);
        if (which && !item(t, which)) return FALSE;
        if (wp == TVGN_CARET) {
            // The ancestors are opened first so that the new selection has a row. The parent may
            // delete the item during that, and select checks the handle again.
            if (which) ensureVisible(h, which);
            return select(h, which, TVC_UNKNOWN);
        }
        if (wp == TVGN_DROPHILITE) {
            // The old mark is removed before the new one is set, so only one item carries it. A
            // null handle just removes the mark, and the parent is not told.
            if (Item* old = item(t, t->dropHilite)) old->state &= ~TVIS_DROPHILITED;
            t->dropHilite = which;
            if (Item* now = item(t, which)) now->state |= TVIS_DROPHILITED;
            return TRUE;
        }
        // Asking for a first visible item is accepted without effect, as there is no scrolling;
        // other codes fail.
        return wp == TVGN_FIRSTVISIBLE;
    }
    case TVM_GETITEMSTATE: {
        Item* i = item(t, reinterpret_cast<HTREEITEM>(wp));
        return i ? static_cast<LRESULT>(i->state & static_cast<UINT>(lp)) : 0;
    }
    case TVM_GETITEMW:
    case TVM_SETITEMW: {
        auto* v = reinterpret_cast<TVITEMW*>(lp);
        Item* i = v ? item(t, v->hItem) : nullptr;
        if (!i) return FALSE;
        if (msg == TVM_SETITEMW) {
            if (v->mask & TVIF_TEXT) {
                i->textCallback = v->pszText == LPSTR_TEXTCALLBACKW;
                // A callback item keeps no stored text, so sorting treats it as empty.
                i->text = i->textCallback ? std::u16string() : text16(v->pszText);
            }
            if (v->mask & TVIF_IMAGE) i->image = v->iImage;
            if (v->mask & TVIF_SELECTEDIMAGE) i->selectedImage = v->iSelectedImage;
            if (v->mask & TVIF_PARAM) i->param = v->lParam;
            if (v->mask & TVIF_CHILDREN) i->childrenFlag = v->cChildren, i->childrenSet = true;
            if (v->mask & TVIF_STATE) {
                // Selection and expansion change through their own messages.
                UINT mask = v->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
                // Bits outside the mask keep their value: with mask 0x10, state 0x50 and a new
                // value of 0 give 0x40.
                i->state = (i->state & ~mask) | (v->state & mask);
                // Expansion goes through expand, so a first expansion notifies the parent and can
                // be refused; this message returns TRUE all the same.
                if (v->stateMask & TVIS_EXPANDED)
                    expand(h, i->handle, (v->state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE, false);
            }
            return TRUE;
        }
        if (v->mask & TVIF_TEXT) copyText(itemText(h, i), v->pszText, v->cchTextMax);
        if (v->mask & TVIF_IMAGE) v->iImage = i->image;
        if (v->mask & TVIF_SELECTEDIMAGE) v->iSelectedImage = i->selectedImage;
        // Images the parent supplies on demand.
        const UINT askImages = ((v->mask & TVIF_IMAGE) && i->image == I_IMAGECALLBACK ? TVIF_IMAGE : 0u) |
                               ((v->mask & TVIF_SELECTEDIMAGE) && i->selectedImage == I_IMAGECALLBACK
                                    ? TVIF_SELECTEDIMAGE : 0u);
        // Both images are asked for in one notification. The fields start as I_IMAGECALLBACK, so
        // that value reaches the caller if the parent leaves them alone.
        if (askImages) {
            NMTVDISPINFOW nm{};
            nm.hdr.code = TVN_GETDISPINFOW;
            nm.item.mask = askImages;
            nm.item.hItem = i->handle;
            nm.item.lParam = i->param;
            nm.item.iImage = nm.item.iSelectedImage = I_IMAGECALLBACK;
            notifyParentNm(h, &nm.hdr);
            if (askImages & TVIF_IMAGE) v->iImage = nm.item.iImage;
            if (askImages & TVIF_SELECTEDIMAGE) v->iSelectedImage = nm.item.iSelectedImage;
            // The handler may have deleted the item, and the fields below still read from it.
            if (!(i = item(tree(h), v->hItem))) return FALSE;
        }
        if (v->mask & TVIF_PARAM) v->lParam = i->param;
        // A zero stateMask is taken as a request for the low 16 state bits rather than for none.
        if (v->mask & TVIF_STATE) v->state = i->state & (v->stateMask ? v->stateMask : 0xFFFFu);
        if (v->mask & TVIF_CHILDREN) v->cChildren = hasChildren(h, i) ? 1 : 0;
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return FALSE;
        HTREEITEM which;
        // The caller passes the item handle in the first bytes of the rectangle, so it must be
        // copied out before the result overwrites it.
        std::memcpy(&which, r, sizeof which);
        auto v = visibleItems(t);
        auto f = std::find(v.begin(), v.end(), which);
        if (f == v.end()) return FALSE;
        RECT client;
        GetClientRect(h, &client);
        // The third shown item with rows of 16 has top 32 and bottom 48. The result is not cut to
        // the client area, so a row below the window still gets a rectangle.
        LONG top = static_cast<LONG>(f - v.begin()) * t->rowHeight;
        *r = RECT{0, top, client.right, top + t->rowHeight};
        // A nonzero wp asks for the label alone. Its right edge has the same 4 extra pixels as the
        // label zone in hitTest, so the two agree.
        if (wp) {
            Item* i = item(t, which);
            r->left = labelLeft(h, t, i);
            r->right = r->left + labelWidth(h, i) + 4;
        }
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
        if (!info) return 0;
        info->hItem = hitTest(h, t, info->pt, &info->flags);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_GETVISIBLECOUNT: {
        RECT client;
        GetClientRect(h, &client);
        // The division rounds down, so a partly shown last row is not counted.
        return client.bottom / t->rowHeight;
    }
    case TVM_ENSUREVISIBLE:
        if (!item(t, reinterpret_cast<HTREEITEM>(lp))) return FALSE;
        ensureVisible(h, reinterpret_cast<HTREEITEM>(lp));
        return TRUE;
    case TVM_SORTCHILDREN: {
        auto which = reinterpret_cast<HTREEITEM>(lp);
        std::vector<HTREEITEM>* level = !which || which == TVI_ROOT ? &t->roots : nullptr;
        if (!level) {
            Item* i = item(t, which);
            if (!i) return FALSE;
            level = &i->children;
        }
        // The sort is stable, so items whose texts differ only in case keep their order. Callback
        // items go to the front, as their stored text is empty.
        std::stable_sort(level->begin(), level->end(), [&](HTREEITEM a, HTREEITEM b) {
            return win::compareNoCase(item(t, a)->text, item(t, b)->text) < 0;
        });
        // A nonzero wp sorts the levels below as well, by sending the same message for each child;
        // only their own lists are reordered, so this loop is not disturbed.
        if (wp)
            for (HTREEITEM c : *level) SendMessageW(h, TVM_SORTCHILDREN, wp, reinterpret_cast<LPARAM>(c));
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        UINT flags = 0;
        // The signed casts keep coordinates left of or above the window negative instead of
        // turning them into large numbers.
        HTREEITEM hit = hitTest(h, t, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}, &flags);
        t->pressed = hit;
        if (!hit) return 0;
        // A click on the button area of an item without children does nothing, because the branch
        // below doesn't accept that flag.
        if (flags == TVHT_ONITEMBUTTON && hasChildren(h, item(t, hit)))
            expand(h, hit, TVE_TOGGLE, true);
        else if (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))
            select(h, hit, TVC_BYMOUSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        NMHDR nm{};
        nm.code = NM_CLICK;
        notifyParentNm(h, &nm);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        NMHDR nm{};
        nm.code = NM_DBLCLK;
        // A nonzero answer means the parent dealt with the double click, and the default toggle is
        // skipped. The window is tested too, since opening something from here may close the
        // dialog.
        if (notifyParentNm(h, &nm) || !IsWindow(h)) return 0;
        t = tree(h);
        UINT flags = 0;
        HTREEITEM hit = hitTest(h, t, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}, &flags);
        // Only the image or label toggles. The button area is left out because its presses are
        // handled as single clicks.
        if (hit && (flags & TVHT_ONITEM)) expand(h, hit, TVE_TOGGLE, true);
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(h, wp);
        return 0;
    case WM_GETDLGCODE:
        // Without this answer the dialog would use the arrow keys to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_DESTROY: {
        // The parent frees its item data on TVN_DELETEITEM.
        std::vector<HTREEITEM> roots = t->roots;
        // Runs while the state still exists, so each item, children first, gets its notification
        // before the window data goes.
        for (HTREEITEM r : roots) remove(h, r);
        return 0;
    }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace ui::detail

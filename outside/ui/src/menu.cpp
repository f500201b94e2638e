// Menus: item lists kept by handle, built from menu resources, and pop-up menus answered from a queue.
#include "ui/menu.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ui/gdi.h"
#include "ui/raster.h"
#include "ui/transcript.h"
#include "window_impl.h"
#include "win/text.h"
#include "win/resource.h"

namespace {

// One entry of a menu. makeItem fills either id or popup, and a popup that is not null is what
// marks a submenu elsewhere.
struct Item {
    UINT type = 0;   // MF_SEPARATOR, MF_OWNERDRAW, MF_BITMAP, MF_MENUBREAK, MF_MENUBARBREAK
    UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT
    UINT id = 0;
    HMENU popup = nullptr;
    std::u16string text;
    // The owner's own value, handed back to it when it measures and draws the item.
    ULONG_PTR data = 0;
    HBITMAP bitmap = nullptr;  // MIIM_BITMAP
    HBITMAP checked = nullptr, unchecked = nullptr;  // MIIM_CHECKMARKS
};
struct Menu {
    std::vector<Item> items;
};

// All menus, and the record of pop-ups shown. log and drawings grow and are cleared together, so
// one index serves both.
struct Menus {
    std::recursive_mutex mutex;
    std::unordered_map<HMENU, std::unique_ptr<Menu>> byHandle;
    // Counts up by 4 and never goes back (0x20000, 0x20004, ...), so the handle of a destroyed
    // menu is not given to a new one.
    uintptr_t next = 0x20000;
    std::deque<std::pair<UINT, std::string>> answers;  // the command, the picture's name (empty: none)
    std::vector<ui::PopupRecord> log;
    std::vector<std::vector<ui::DrawOp>> drawings;  // per record of the log
};
Menus& menus() {
    static Menus* m = new Menus;
    return *m;
}

// The pointer is used after the lock is released and holds until DestroyMenu erases the menu.
// Adding menus does not move it, because the map owns each Menu through a unique_ptr.
Menu* find(HMENU h) {
    auto& m = menus();
    std::lock_guard lock(m.mutex);
    auto it = m.byHandle.find(h);
    return it == m.byHandle.end() ? nullptr : it->second.get();
}

HMENU make() {
    auto& m = menus();
    std::lock_guard lock(m.mutex);
    HMENU h = reinterpret_cast<HMENU>(m.next);
    m.next += 4;
    m.byHandle.emplace(h, std::make_unique<Menu>());
    return h;
}

// The item named by position, or by command anywhere in the menu and its pop-ups.
Item* locate(HMENU h, UINT item, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
    Menu* m = find(h);
    if (!m) return nullptr;
    // A position counts in this menu only and can name any kind of item, separators and submenus
    // included.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        if (index) *index = item;
        return &m->items[item];
    }
    // By command the search goes depth first, and the first match wins. owner and index then
    // describe the menu that really holds the item, which may be a submenu of h.
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        // An item that opens a submenu is not matched by its own id; only the items inside it are.
        if (!it.popup && it.id == item && !(it.type & MF_SEPARATOR)) {
            if (owner) *owner = m;
            if (index) *index = i;
            return &it;
        }
        if (it.popup)
            if (Item* sub = locate(it.popup, item, flags, owner, index)) return sub;
    }
    return nullptr;
}

Item makeItem(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    Item it;
    // One flags word carries both kinds of bits. They are kept apart here, and bits in neither
    // list, such as MF_BYPOSITION, are dropped.
    it.type = flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK);
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
    if (flags & MF_POPUP)
        it.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        it.id = static_cast<UINT>(idOrPopup);
    // The text argument is a string only for plain items. For an owner-drawn item it is the
    // owner's value, kept in data, and reading it as a string would follow an arbitrary pointer.
    if (!(flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)) && text) it.text = text;
    if (flags & MF_OWNERDRAW) it.data = reinterpret_cast<ULONG_PTR>(text);
    return it;
}

void build(HMENU h, const std::vector<win::MenuItem>& items) {
    for (const auto& src : items) {
        // Other bits of the template are dropped; whether an item is a pop-up or a separator is
        // asked of the item itself.
        UINT flags = src.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK |
                                  MF_OWNERDRAW);
        if (src.isPopup()) {
            // The submenu is filled before it is attached, and the parent's item then holds its
            // handle. Nested templates recurse the same way.
            HMENU sub = CreatePopupMenu();
            build(sub, src.items);
            AppendMenuW(h, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), src.text.c_str());
        } else if (src.isSeparator()) {
            AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(h, flags, src.id, src.text.c_str());
        }
    }
}

// The owner measures and draws the owner-drawn items of the menu, one below the other, into one context.
std::vector<ui::DrawOp> drawOwnerItems(HMENU h, HWND owner) {
    struct Od {
        UINT id, state;
        ULONG_PTR data;
    };
    // The values are copied before any message is sent, because the owner may change or destroy
    // the menu while handling one, and references to its items would then dangle.
    std::vector<Od> items;
    if (Menu* m = find(h))
        for (const Item& it : m->items)
            if ((it.type & MF_OWNERDRAW) && !it.popup) items.push_back(Od{it.id, it.state, it.data});
    if (items.empty()) return {};
    HDC dc = CreateCompatibleDC(nullptr);
    LONG top = 0;
    for (const Od& it : items) {
        // The owner fills in width and height. Both start at 0, so an owner that does not answer
        // leaves an empty rectangle and the next item starts at the same place.
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_MENU;
        mis.itemID = it.id;
        mis.itemData = it.data;
        SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        // The handler may have destroyed its window; the loop then ends with what has been drawn
        // so far.
        if (!IsWindow(owner)) break;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = it.id;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ((it.state & MF_GRAYED) ? ODS_GRAYED : 0) | ((it.state & MF_DISABLED) ? ODS_DISABLED : 0) |
                        ((it.state & MF_CHECKED) ? ODS_CHECKED : 0);
        // For a menu item this field carries the menu's handle, not a window.
        dis.hwndItem = reinterpret_cast<HWND>(h);
        dis.hDC = dc;
        // Heights of 20 and 30 give the rectangles 0 to 20 and 20 to 50.
        dis.rcItem = RECT{0, top, static_cast<LONG>(mis.itemWidth), top + static_cast<LONG>(mis.itemHeight)};
        dis.itemData = it.data;
        SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        if (!IsWindow(owner)) break;
        top += static_cast<LONG>(mis.itemHeight);
    }
    return ui::detail::takeDrawing(dc);
}

// The pop-up as a person sees it: a grey frame, the items one below the other (texts without their
// mnemonic marks, the accelerator after a tab right-aligned; grey when disabled; a tick when checked; an
// arrow for a submenu), separators as lines. Written as a PNG at path.
bool writeMenuPicture(HMENU h, const std::string& path, std::string* error) {
    struct Row {
        std::u16string label, accelerator;
        bool separator, grey, checked, submenu;
    };
    // All rows are collected and measured first, because the widest label and accelerator set the
    // size of the picture and the columns of each row.
    std::vector<Row> rows;
    const LOGFONTW font = ui::defaultFont();
    auto width = [&](const std::u16string& t) {
        int w = 0;
        for (char16_t c : t) w += ui::charWidth(font, c);
        return w;
    };
    int labels = 0, accelerators = 0;
    if (Menu* m = find(h))
        for (const Item& it : m->items) {
            Row r{};
            r.separator = (it.type & MF_SEPARATOR) != 0;
            r.grey = (it.state & (MF_GRAYED | MF_DISABLED)) != 0;
            r.checked = (it.state & MF_CHECKED) != 0;
            r.submenu = it.popup != nullptr;
            const size_t tab = it.text.find(u'\t');
            // Without a tab, find gives npos and substr returns the whole text.
            const std::u16string text = it.text.substr(0, tab);
            for (size_t i = 0; i < text.size(); ++i) {
                // A mark is skipped and the character after it copied unread: "&Save" becomes
                // "Save" and "A && B" becomes "A & B". A mark at the very end stays.
                if (text[i] == u'&' && i + 1 < text.size()) ++i;
                r.label += text[i];
            }
            if (tab != std::u16string::npos) r.accelerator = it.text.substr(tab + 1);
            labels = std::max(labels, width(r.label));
            accelerators = std::max(accelerators, width(r.accelerator));
            rows.push_back(std::move(r));
        }
    const int itemHeight = 20, separatorHeight = 8, left = 24;
    // 24 pixels on the left hold the tick and 24 on the right the arrow. Labels of 80 and
    // accelerators of 40 give 24 + 80 + 24 + 40 + 24 = 192; without accelerators it is 128.
    const int total = left + labels + (accelerators ? 24 + accelerators : 0) + 24;
    // Two pixels above and two below the rows, so three items and a separator make 4 + 60 + 8 =
    // 72. The drawing below starts at 2 to match.
    int height = 4;
    for (const Row& r : rows) height += r.separator ? separatorHeight : itemHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH face = CreateSolidBrush(RGB(240, 240, 240)), frame = CreateSolidBrush(RGB(128, 128, 128));
    HPEN line = CreatePen(PS_SOLID, 1, RGB(160, 160, 160)), dark = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    RECT all{0, 0, total, height};
    FillRect(dc, &all, face);
    FrameRect(dc, &all, frame);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ before = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int top = 2;
    for (const Row& r : rows) {
        if (r.separator) {
            // Leaves the thin grey pen selected, which is why each item row selects the dark one
            // again.
            SelectObject(dc, line);
            MoveToEx(dc, 4, top + separatorHeight / 2, nullptr);
            LineTo(dc, total - 4, top + separatorHeight / 2);
            top += separatorHeight;
            continue;
        }
        SetTextColor(dc, r.grey ? RGB(160, 160, 160) : RGB(0, 0, 0));
        RECT text{left, top, left + labels, top + itemHeight};
        DrawTextW(dc, r.label.c_str(), static_cast<int>(r.label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!r.accelerator.empty()) {
            // Ends where the arrow's column begins: with a total of 192 and accelerators of 40 it
            // runs from 128 to 168.
            RECT keys{total - 24 - accelerators, top, total - 24, top + itemHeight};
            DrawTextW(dc, r.accelerator.c_str(), static_cast<int>(r.accelerator.size()), &keys,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        SelectObject(dc, dark);
        if (r.checked) {
            MoveToEx(dc, 7, top + 10, nullptr);
            LineTo(dc, 10, top + 14);
            LineTo(dc, 16, top + 6);
        }
        if (r.submenu) {
            MoveToEx(dc, total - 14, top + 6, nullptr);
            LineTo(dc, total - 10, top + 10);
            LineTo(dc, total - 14, top + 14);
        }
        top += itemHeight;
    }
    SelectObject(dc, before);
    // The recorded operations are taken while the context still exists; renderPng needs only them.
    std::vector<ui::DrawOp> ops = ui::detail::takeDrawing(dc);
    DeleteDC(dc);
    // The pens and brushes go after the context, in which one of the pens may still have been
    // selected.
    DeleteObject(face);
    DeleteObject(frame);
    DeleteObject(line);
    DeleteObject(dark);
    return ui::renderPng(ops, total, height, path, RGB(240, 240, 240), error);
}

// Looks through submenus too. Only the item's own state counts, not that of the item which opens
// its submenu.
bool enabledCommand(HMENU h, UINT id) {
    Item* it = locate(h, id, MF_BYCOMMAND);
    return it && !(it->state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

namespace ui {
// Queues the answer for one later TrackPopupMenu, first in, first out. Command 0 stands for
// closing the menu without a choice.
void menuPushAnswer(UINT command, const std::string& picture) {
    std::lock_guard lock(menus().mutex);
    menus().answers.emplace_back(command, picture);
}
std::vector<PopupRecord> popupLog() {
    std::lock_guard lock(menus().mutex);
    return menus().log;
}
std::vector<DrawOp> popupDrawing(size_t index) {
    std::lock_guard lock(menus().mutex);
    // An index past the end gives an empty list, the same as a pop-up without owner-drawn items.
    return index < menus().drawings.size() ? menus().drawings[index] : std::vector<DrawOp>();
}
// Answers still waiting are dropped as well, so they cannot reach a later pop-up.
void popupClear() {
    std::lock_guard lock(menus().mutex);
    menus().log.clear();
    menus().drawings.clear();
    menus().answers.clear();
}
}  // namespace ui

extern "C" {

HMENU CreateMenu() { return make(); }
HMENU CreatePopupMenu() { return make(); }

BOOL DestroyMenu(HMENU menu) {
    Menu* m = find(menu);
    if (!m) return FALSE;
    // Collected first, since erasing the menu frees the items that m points to.
    std::vector<HMENU> popups;
    for (auto& it : m->items)
        if (it.popup) popups.push_back(it.popup);
    {
        std::lock_guard lock(menus().mutex);
        // Erased before its submenus are destroyed, so a menu that contains itself is no longer
        // found on the way down and the recursion ends.
        menus().byHandle.erase(menu);
    }
    for (HMENU p : popups) DestroyMenu(p);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return find(menu) ? TRUE : FALSE; }

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    std::optional<win::MenuTemplate> t;
    if (!name) return nullptr;
    // A resource number travels in the pointer itself, so name must not be read as a string in
    // that case.
    if (IS_INTRESOURCE(name))
        t = win::findMenu(reinterpret_cast<HMODULE>(instance), static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    else
        t = win::findMenu(reinterpret_cast<HMODULE>(instance), name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU h = CreateMenu();
    build(h, t->items);
    return h;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    Menu* m = find(menu);
    if (!m) return FALSE;
    m->items.push_back(makeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    Menu* m = find(menu);
    if (!m) return FALSE;
    // A position at or past the end appends, which also covers an empty menu, where locate would
    // find nothing to insert before.
    if ((flags & MF_BYPOSITION) && (position == 0xFFFFFFFFu || position >= m->items.size())) {
        m->items.push_back(makeItem(flags, idOrPopup, text));
        return TRUE;
    }
    Menu* owner = nullptr;
    size_t index = 0;
    if (!locate(menu, position, flags, &owner, &index)) return FALSE;
    // By command, the item found may lie in a submenu; the new one goes before it there, not into
    // the menu passed in.
    owner->items.insert(owner->items.begin() + static_cast<long>(index), makeItem(flags, idOrPopup, text));
    return TRUE;
}

// The item is replaced whole: its check mark, data and bitmaps are gone unless flags and text
// bring them again. A submenu it opened is not destroyed. The one flags word both finds the old
// item and describes the new.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    Item* it = locate(menu, position, flags);
    if (!it) return FALSE;
    *it = makeItem(flags, idOrPopup, text);
    return TRUE;
}

static BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroy) {
    Menu* owner = nullptr;
    size_t index = 0;
    Item* it = locate(menu, position, flags, &owner, &index);
    if (!it) return FALSE;
    // Saved first, because erasing the item leaves `it` dangling.
    HMENU popup = it->popup;
    owner->items.erase(owner->items.begin() + static_cast<long>(index));
    // DeleteMenu takes the submenu along, while RemoveMenu leaves it alive, so its handle can be
    // used in another menu.
    if (destroy && popup) DestroyMenu(popup);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }

int GetMenuItemCount(HMENU menu) {
    Menu* m = find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = find(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFFu;
    const Item& it = m->items[position];
    // An item with a submenu has no command to report and gives the same value as a bad position.
    return it.popup ? 0xFFFFFFFFu : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = find(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[position].popup;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
    Item* it = locate(menu, item, flags);
    if (!it) return 0;
    // Without a buffer the answer is the length of the text, not counting a terminator, so a
    // caller can find out how much room it needs.
    if (!buffer || maxCount <= 0) return static_cast<int>(it->text.size());
    return ui::detail::copyText(it->text, buffer, maxCount);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Item* it = locate(menu, item, flags);
    if (!it) return 0xFFFFFFFFu;
    UINT s = it->state | it->type;
    // For a submenu the number of its items goes above the low byte: 3 items give 0x300 beside
    // MF_POPUP and the other bits.
    if (it->popup) s |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(it->popup)) << 8);
    return s;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    // check has two jobs: its MF_BYPOSITION bit says how item is meant, and its MF_CHECKED bit is
    // the new mark.
    Item* it = locate(menu, item, check);
    if (!it) return 0xFFFFFFFFu;
    DWORD old = it->state & MF_CHECKED;
    it->state = (it->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    Item* it = locate(menu, item, enable);
    // -1 means there is no such item. It has to differ from 0, which says that the item was
    // enabled before.
    if (!it) return -1;
    BOOL old = static_cast<BOOL>(it->state & (MF_GRAYED | MF_DISABLED));
    it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
    if (!info) return FALSE;
    Item* it = locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it) return FALSE;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it->type;
    if (info->fMask & MIIM_STATE) info->fState = it->state;
    if (info->fMask & MIIM_ID) info->wID = it->id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->popup;
    if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
    if (info->fMask & MIIM_BITMAP) info->hbmpItem = it->bitmap;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = it->checked;
        info->hbmpUnchecked = it->unchecked;
    }
    // cch goes in as the room in the buffer and comes out as a length. With no buffer or no room,
    // only the length of the text is reported.
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0)
            info->cch = static_cast<UINT>(ui::detail::copyText(it->text, info->dwTypeData, static_cast<int>(info->cch)));
        else
            info->cch = static_cast<UINT>(it->text.size());
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info) {
    if (!info) return FALSE;
    Item* it = locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it) return FALSE;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) it->type = info->fType;
    if (info->fMask & MIIM_STATE) it->state = info->fState;
    if (info->fMask & MIIM_ID) it->id = info->wID;
    if (info->fMask & MIIM_SUBMENU) it->popup = info->hSubMenu;
    if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
    if (info->fMask & MIIM_BITMAP) it->bitmap = info->hbmpItem;
    if (info->fMask & MIIM_CHECKMARKS) {
        it->checked = info->hbmpChecked;
        it->unchecked = info->hbmpUnchecked;
    }
    // With MIIM_TYPE and MFT_BITMAP the text field carries the bitmap, as on Windows.
    if ((info->fMask & MIIM_TYPE) && (info->fType & MFT_BITMAP))
        it->bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
    else if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData)
        it->text = info->dwTypeData;
    return TRUE;
}

// The narrow forms convert the text through the ANSI code page.
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    if (!info) return FALSE;
    MENUITEMINFOW w{};
    // The narrow and wide structures have the same layout and differ only in the type of the text
    // pointer, so the bytes can be copied whole.
    std::memcpy(&w, info, sizeof w);
    // Without a buffer the wide form returns the other fields and writes no wide characters into
    // the caller's narrow one.
    w.dwTypeData = nullptr;
    w.cch = 0;
    if (!GetMenuItemInfoW(menu, item, byPosition, &w)) return FALSE;
    LPSTR buffer = info->dwTypeData;
    UINT room = info->cch;
    std::memcpy(info, &w, sizeof w);
    // The copy back has overwritten the caller's pointer and room with those of w, so both are put
    // back before the text is converted.
    info->dwTypeData = buffer;
    info->cch = room;
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        Item* it = locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
        std::string narrow = win::wideToNarrow(it ? it->text : std::u16string());
        if (buffer && room > 0) {
            // One byte is kept for the terminator: with room 4, "Open" is cut to "Ope" and cch
            // becomes 3.
            size_t n = std::min<size_t>(narrow.size(), room - 1);
            std::memcpy(buffer, narrow.data(), n);
            buffer[n] = 0;
            info->cch = static_cast<UINT>(n);
        } else {
            info->cch = static_cast<UINT>(narrow.size());
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    if (!info) return FALSE;
    MENUITEMINFOW w{};
    std::memcpy(&w, info, sizeof w);
    // Declared outside the block, because w.dwTypeData points into it until SetMenuItemInfoW has
    // made its own copy.
    std::u16string text;
    // With these two bits the text field holds a bitmap handle. It must not be read as characters
    // and goes on unchanged.
    bool bitmapInText = (info->fMask & MIIM_TYPE) && (info->fType & MFT_BITMAP);
    if (!bitmapInText && info->dwTypeData && (info->fMask & (MIIM_STRING | MIIM_TYPE))) {
        text = win::narrowToWide(info->dwTypeData);
        w.dwTypeData = text.data();
    }
    return SetMenuItemInfoW(menu, item, byPosition, &w);
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
    Item* it = locate(menu, position, flags);
    if (!it) return FALSE;
    it->unchecked = unchecked;
    it->checked = checked;
    return TRUE;
}

// Shows nothing and does not wait. The owner prepares and draws the menu, the next queued answer
// is taken and checked, and the outcome is logged and then delivered.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!find(menu) || (owner && !IsWindow(owner))) return FALSE;
    // Sent before everything else, so that the owner can still check, grey or change items before
    // they are drawn and the answer is tested against them.
    if (owner && !(flags & TPM_NONOTIFY)) SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    std::vector<ui::DrawOp> drawing;
    if (owner) drawing = drawOwnerItems(menu, owner);
    ui::PopupRecord rec;
    rec.menu = menu;
    rec.owner = owner;
    rec.at = POINT{x, y};
    std::string picture;
    {
        // The lock covers just the queue; the picture is written and the menu searched after it is
        // released. A call takes at most one answer.
        std::lock_guard lock(menus().mutex);
        if (!menus().answers.empty()) {
            rec.answer = menus().answers.front().first;
            picture = menus().answers.front().second;
            menus().answers.pop_front();
        }
    }
    if (!picture.empty()) {
        std::string error;
        if (!writeMenuPicture(menu, ui::transcript::snapshotPath(picture), &error))
            ui::transcript::note("menu snapshot " + picture + " not written: " + error);
    }
    // A command that is missing, grey or disabled could not be chosen by a person, so it is
    // recorded as refused and then counts as no choice.
    if (rec.answer && !enabledCommand(menu, rec.answer)) {
        rec.refused = true;
        rec.answer = 0;
    }
    {
        // Both lists grow under one lock, which keeps the same index valid for a record and its
        // drawing.
        std::lock_guard lock(menus().mutex);
        menus().log.push_back(rec);
        menus().drawings.push_back(std::move(drawing));
    }
    // The command itself is the result here, 0 for none, and no WM_COMMAND is posted.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(rec.answer);
    // Posted rather than sent, so the owner handles the command from its message queue and not
    // inside this call.
    if (rec.answer && owner) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(rec.answer, 0), 0);
    return TRUE;
}

}  // extern "C"

// Each window gets a menu of its own, made when first asked for and returned again afterwards, so
// changes a program makes to it last. Reverting destroys it and returns null; the next call then
// builds a new one with only the Close item.
HMENU GetSystemMenu(HWND window, BOOL revert) {
    static std::unordered_map<HWND, HMENU> systemMenus;
    auto found = systemMenus.find(window);
    if (revert) {
        if (found != systemMenus.end()) DestroyMenu(found->second), systemMenus.erase(found);
        return nullptr;
    }
    if (found != systemMenus.end()) return found->second;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, SC_CLOSE, u"Close");
    systemMenus[window] = menu;
    return menu;
}

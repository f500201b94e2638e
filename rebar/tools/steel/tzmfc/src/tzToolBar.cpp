/*
 * Builds a toolbar from a list of button objects and answers the control's messages from those
 * same objects. createButtons takes the list over, gives the control a command, style and image
 * for each button and makes the list the active one. Later drop-down and tooltip notices are
 * matched back to a button through buttonFor, while commands go to the registered callbacks first.
 * Images are loaded on demand by iconIndex into one image list that the buttons and the
 * owner-drawn menus share. A choice in a drop-down menu changes the button's selection, redraws it
 * through refreshDropDown and sends the chosen item's command to the parent.
 */
#include "tzToolBar.h"

#include <algorithm>
#include <cstdarg>
#include <utility>

#include "ui/tooltips.h"
#include "win/resource.h"
#include "win/text.h"

namespace tzMFC {

namespace {

// Drop-downs without a command of their own count up from here within one createButtons call:
// 0xFFE0, then 0xFFE1. Numbering starts again for each toolbar, so two bars can use the same
// numbers.
constexpr UINT kFirstAutomaticCommand = 0xFFE0;
constexpr UINT kDrawDropDownArrows = 0x0001;  // TBSTYLE_EX_DRAWDDARROWS
constexpr size_t kTooltipBuffer = 80;

// Copies the text into a notification's buffer of 80, cut to 79 and the terminator.
template <class Char>
void copyCut(const std::basic_string<Char>& text, Char* buffer)
{
    const size_t n = std::min(text.size(), kTooltipBuffer - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

}  // namespace

// The argument is either a string or a string resource id packed into a pointer. Windows keeps the
// first 64 KB of addresses free, so a value below 0x10000 can only be an id. Null and an id that
// cannot be loaded both give an empty text.
std::u16string tooltipText(const char16_t* textOrId)
{
    if (!textOrId) return {};
    const auto value = reinterpret_cast<uintptr_t>(textOrId);
    if (value >= 0x10000) return textOrId;
    char16_t buffer[4097] = {};
    if (::LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(value), buffer, 4097) <= 0) return {};
    buffer[4096] = 0;
    return buffer;
}

// The items end at the first null pointer, so a caller must close the argument list with one.
tzToolBar::buttonDropDown::buttonDropDown(bool menuAtLeft, size_t selected, buttonNormal* first, ...)
    : m_menuAtLeft(menuAtLeft)
{
    va_list args;
    va_start(args, first);
    for (buttonNormal* item = first; item; item = va_arg(args, buttonNormal*)) m_items.emplace_back(item);
    va_end(args);
    // A selection past the end falls back to the first item: 7 with two items becomes 0. An empty
    // list gives 0 as well, so m_selected still has to be checked against the size before use.
    m_selected = selected < m_items.size() ? selected : 0;
}

IMPLEMENT_DYNAMIC(tzToolBar, CToolBar)
BEGIN_MESSAGE_MAP(tzToolBar, CToolBar)
    ON_NOTIFY_REFLECT(TBN_DROPDOWN, OnDropDown)
    // Every id: a tool given by its window has the window for its id.
    ON_NOTIFY_RANGE(TTN_NEEDTEXTW, 0, 0xFFFFFFFFu, OnToolTipText)
    ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFFu, OnToolTipText)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

tzToolBar::~tzToolBar()
{
    m_images.DeleteImageList();
    m_owned.reset();
    m_callbacks.clear();
}

// The cached value has three states: -1 is not tried yet, -2 is tried without success, and 0 or
// more is the index in the image list. Callers get -1 for both of the first two. Before the image
// list exists nothing is marked, so a later call can still load the icon.
int tzToolBar::iconIndex(UINT icon, int& cached)
{
    if (m_images.GetSafeHandle() && cached == -1) {
        // Marked as failed before the attempt, so that every way out below except a successful Add
        // leaves the icon as not to be tried again.
        cached = -2;
        HINSTANCE module = AfxGetResourceHandle();
        const LPCWSTR name = MAKEINTRESOURCEW(icon);
        // The stand-in's icon handles are their numbers: ask for the resource itself first.
        if (module && FindResourceW(module, name, RT_ICON)) {
            if (HICON handle = LoadIconW(module, name)) {
                const int index = m_images.Add(handle);
                if (index >= 0) cached = index;
                DestroyIcon(handle);
            }
        }
    }
    return cached >= 0 ? cached : -1;
}

bool tzToolBar::createButtons(CFrameWnd* owner, DWORD style, DWORD extraStyle, UINT id, buttonList* list,
                              CSize iconSize)
{
    // Takes ownership before the first check, so the list is deleted on the early return too.
    std::unique_ptr<buttonList> given(list);
    if (GetSafeHwnd() || !owner || !CreateEx(owner, 0, style, CRect(0, 0, 0, 0), id)) return false;
    m_iconSize = iconSize;
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    ctrl.SetBitmapSize(iconSize);
    bool ok = m_images.Create(iconSize.cx, iconSize.cy, ILC_COLOR32 | ILC_MASK, 8, 2) != FALSE;
    if (ok) ctrl.SetImageList(&m_images);
    // A button is 8 wider and 7 higher than its image: 16 by 16 gives 24 by 23.
    SetSizes(CSize(iconSize.cx + 8, iconSize.cy + 7), iconSize);
    m_owned = std::move(given);
    const int count = m_owned ? static_cast<int>(m_owned->buttons.size()) : 0;
    // Makes the places first, without commands; the loop then fills them by index. A button's
    // position in the list is therefore its index on the control, which setDropDownState relies
    // on.
    ok = ok && SetButtons(nullptr, count);
    UINT automatic = kFirstAutomaticCommand;
    for (int i = 0; ok && i < count; ++i) {
        button* b = m_owned->buttons[static_cast<size_t>(i)].get();
        switch (b->kind()) {
        case 0: {
            auto* normal = static_cast<buttonNormal*>(b);
            SetButtonInfo(i, normal->m_command, normal->m_style, iconIndex(normal->m_icon, normal->m_image));
            // CheckButton finds the button by its command, so SetButtonInfo has to come first.
            if (normal->m_style & TBSTYLE_CHECK) ctrl.CheckButton(static_cast<int>(normal->m_command), normal->m_check != 0);
            break;
        }
        // For a separator the image argument is its width in pixels.
        case 1: SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, static_cast<buttonSeparator*>(b)->m_width); break;
        case 2: {
            auto* dropDown = static_cast<buttonDropDown*>(b);
            if (!dropDown->m_explicitCommand) dropDown->m_command = automatic++;
            refreshDropDown(i, *dropDown);
            if (dropDown->m_style & TBSTYLE_CHECK)
                ctrl.CheckButton(static_cast<int>(dropDown->m_command), dropDown->m_check != 0);
            break;
        }
        default: break;
        }
    }
    if (ok) {
        ModifyStyle(0, extraStyle);
        ModifyStyleEx(0, WS_EX_CONTROLPARENT);  // the controls placed on it belong to the dialog
        ctrl.SetExtendedStyle(ctrl.GetExtendedStyle() | kDrawDropDownArrows);
    } else {
        // Undoes everything, so that no window is left and createButtons can be called again.
        m_iconSize = CSize(16, 15);
        m_owned.reset();
        DestroyWindow();
        m_images.DeleteImageList();
    }
    // After a failure this is null, and the lookups then find no button.
    m_active = m_owned.get();
    return ok;
}

// Shows the selected item's image on the button. Without a valid selection the image is -1.
void tzToolBar::refreshDropDown(int index, buttonDropDown& dropDown)
{
    int image = -1;
    if (dropDown.m_selected < dropDown.m_items.size()) {
        buttonNormal& item = *dropDown.m_items[dropDown.m_selected];
        image = iconIndex(item.m_icon, item.m_image);
    }
    // The check state stays as the control has it.
    const bool checked = GetToolBarCtrl().IsButtonChecked(static_cast<int>(dropDown.m_command)) != FALSE;
    // Only the low byte, the style proper, is passed on. MFC takes the button state from the upper
    // bits, so this call clears the check, which is why it is read before and set again after.
    SetButtonInfo(index, dropDown.m_command, dropDown.m_style & 0xFF, image);
    if (checked && (dropDown.m_style & TBSTYLE_CHECK)) GetToolBarCtrl().CheckButton(static_cast<int>(dropDown.m_command), TRUE);
}

void tzToolBar::setDropDownState(int index, size_t selected, UINT style)
{
    if (!m_active || index < 0 || static_cast<size_t>(index) >= m_active->buttons.size()) return;
    button* b = m_active->buttons[static_cast<size_t>(index)].get();
    if (b->kind() != 2) return;
    auto* dropDown = static_cast<buttonDropDown*>(b);
    dropDown->m_style = style;
    // A selection out of range keeps the old one although the style has already been taken.
    if (selected < dropDown->m_items.size()) dropDown->m_selected = selected;
    if (GetSafeHwnd()) refreshDropDown(index, *dropDown);
}

void tzToolBar::addCommandCallback(UINT command, void* user, CommandFunction function)
{
    m_callbacks.push_back(std::make_unique<Callback>(Callback{command, user, function}));
}

// Compares only the low word, the command; the callback still gets the notification code in the
// full wParam. The first entry with a matching command and a function wins, and its result ends
// the search.
BOOL tzToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (size_t i = 0; i < m_callbacks.size(); ++i)
        if (m_callbacks[i]->command == LOWORD(wParam) && m_callbacks[i]->function)
            return m_callbacks[i]->function(m_callbacks[i]->user, wParam, lParam, i);
    return CToolBar::OnCommand(wParam, lParam);
}

// Searches the active list and then those chained behind it; the first button that handles the
// command wins.
tzToolBar::button* tzToolBar::buttonFor(UINT command) const
{
    for (buttonList* list = m_active; list; list = list->next.get())
        for (const auto& b : list->buttons)
            if (b->handlesCommand(command)) return b.get();
    return nullptr;
}

void tzToolBar::OnDropDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* notice = reinterpret_cast<NMTOOLBARW*>(header);
    button* found = buttonFor(static_cast<UINT>(notice->iItem));
    if (!found || found->kind() != 2) return;
    auto* dropDown = static_cast<buttonDropDown*>(found);
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (size_t i = 0; i < dropDown->m_items.size(); ++i) {
        buttonNormal& item = *dropDown->m_items[i];
        const UINT checked = i == dropDown->m_selected ? MF_CHECKED : 0u;
        if (dropDown->m_imagesInMenu) {
            // An owner-drawn item carries its image index in place of a text. OnDrawItem gets it
            // back as itemData.
            menu.AppendMenu(MF_OWNERDRAW | checked, i + 1,
                            reinterpret_cast<const char16_t*>(static_cast<intptr_t>(iconIndex(item.m_icon, item.m_image))));
        } else {
            menu.AppendMenu(MF_STRING | checked, i + 1, item.m_tooltip.c_str());
        }
        // The type is read, extended and written back, so that the owner-draw bit survives.
        MENUITEMINFOW radio{};
        radio.cbSize = sizeof radio;
        radio.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoW(menu.m_hMenu, static_cast<UINT>(i), TRUE, &radio);
        radio.fType |= 0x0200u;  // MFT_RADIOCHECK
        ::SetMenuItemInfoW(menu.m_hMenu, static_cast<UINT>(i), TRUE, &radio);
    }
    CRect place = notice->rcButton;
    ClientToScreen(&place);
    const UINT align = dropDown->m_menuAtLeft ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
    const int x = dropDown->m_menuAtLeft ? place.left : place.right;
    // With TPM_RETURNCMD the menu returns the id instead of sending a command. Ids are positions
    // plus one because 0 means that nothing was chosen.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(align | TPM_LEFTBUTTON | TPM_RETURNCMD, x, place.bottom, this));
    menu.DestroyMenu();
    if (chosen == 0 || chosen > dropDown->m_items.size() || chosen - 1 == dropDown->m_selected) return;
    // Set before the refresh, which takes the image from m_selected.
    dropDown->m_selected = chosen - 1;
    const int index = GetToolBarCtrl().CommandToIndex(dropDown->m_command);
    if (index >= 0) refreshDropDown(index, *dropDown);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, dropDown->m_items[dropDown->m_selected]->m_command, 0);
}

void tzToolBar::OnToolTipText(UINT id, NMHDR* header, LRESULT* result)
{
    *result = 0;
    // A tool given by its window: the window's control id.
    const UINT flags = header->code == TTN_NEEDTEXTA ? reinterpret_cast<NMTTDISPINFOA*>(header)->uFlags
                                                     : reinterpret_cast<NMTTDISPINFOW*>(header)->uFlags;
    if (flags & TTF_IDISHWND) id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    button* found = buttonFor(id);
    // The result stays 0, which tells the sender that the request was not handled.
    if (!found) return;
    std::u16string text;
    if (found->kind() == 0) text = static_cast<buttonNormal*>(found)->m_tooltip;
    else if (found->kind() == 2) text = static_cast<buttonDropDown*>(found)->m_tooltip;
    if (header->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        // The text goes into the notice's own buffer because the local strings end with this call.
        copyCut(win::wideToNarrow(text), info->szText);
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        copyCut(text, info->szText);
        info->lpszText = info->szText;
    }
    *result = TRUE;
}

void tzToolBar::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure)
{
    if (!measure || measure->CtlType != ODT_MENU) {
        Default();
        return;
    }
    // Leaves 2 pixels on each side of the image: 16 by 16 asks for 20 by 20. A larger proposed
    // height is kept.
    measure->itemWidth = static_cast<UINT>(m_iconSize.cx + 4);
    measure->itemHeight = std::max(measure->itemHeight, static_cast<UINT>(m_iconSize.cy + 4));
    (void)id;
}

void tzToolBar::OnDrawItem(int id, LPDRAWITEMSTRUCT draw)
{
    if (!draw || draw->CtlType != ODT_MENU) {
        Default();
        return;
    }
    const RECT& r = draw->rcItem;
    // Centres the image: an item from 0 to 24 puts a 16 wide image at x = 4.
    const int x = (r.left + r.right - m_iconSize.cx) / 2, y = (r.top + r.bottom - m_iconSize.cy) / 2;
    ImageList_Draw(m_images.GetSafeHandle(), static_cast<int>(draw->itemData), draw->hDC, x, y, 0);
    (void)id;
}

}  // namespace tzMFC

// Putting the texts of the loaded language into dialogs, menus and property sheets.
#include "TzDb.h"

#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/user.h"
#include "win/module.h"

namespace tzodbc {

// Its own failures are ignored.
void assistantContext(const char* entryPoint)
{
    // This finds the assistant only when something else has already loaded it; nothing is loaded
    // here, so without it the call does nothing.
    HMODULE assistant = GetModuleHandleW(u"PvTranslationx64.dll");
    if (!assistant) return;
    using Context = void (*)(int32_t);
    auto fn = reinterpret_cast<Context>(reinterpret_cast<void*>(GetProcAddress(assistant, entryPoint)));
    try {
        if (fn) fn(12);
    } catch (...) {
    }
}

namespace {

// The top menu is meant to come in at some starting depth, and a submenu is entered while its own
// depth is at most this. Starting from 0, the levels 0 to 10 are translated.
constexpr int kMaxMenuDepth = 10;
// A popup has no command id to look up, so it gets a running number instead. Steps of 65536 leave
// the low 16 bits of the counter unchanged, which keeps successive popup numbers well apart.
constexpr uint32_t kPopupStep = 65536;

}  // namespace

// Three lookups in a row: the project named by the group, the dialog in it, the text in that. A
// miss at any level gives null, and find() adds no empty entries on the way. The pointer refers
// into map_, so it must not be kept once the map changes.
const TextEntry* TzDbBase::findById(int32_t group, uint32_t dialogId, uint32_t id) const
{
    if (group < 0 || group >= kGroupCount) return nullptr;
    const auto project = map_.find(kProjects[group].name);
    if (project == map_.end()) return nullptr;
    const auto dialog = project->second.find(dialogId);
    if (dialog == project->second.end()) return nullptr;
    const auto control = dialog->second.find(id);
    return control == dialog->second.end() ? nullptr : &control->second;
}

// The title is stored under the dialog's own id, used both as dialog and as control. The two
// context calls bracket the reports for the title and the controls, so the end call has to stay
// last.
void TzDbBase::translateDialog(HWND window, int32_t group, int32_t dialogId) const
{
    if (assisting()) assistantContext("contextStart");
    const uint32_t id = static_cast<uint32_t>(dialogId);
    if (const TextEntry* entry = findById(group, id, id)) {
        if (assisting()) notifyAssistant(*entry, dialogId, group, dialogId, window, 0);
        // An empty title is written as one space; the controls below take an empty text as it is.
        SetWindowTextW(window, entry->shown().empty() ? u" " : entry->shown().c_str());
    }
    translateControls(window, group, dialogId);
    if (assisting()) assistantContext("contextEnd");
}

void TzDbBase::translateControls(HWND window, int32_t group, int32_t dialogId) const
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int controlId = GetDlgCtrlID(child);
        // Skipping a child without an id also skips everything inside it, as the descent is at the
        // end of the loop body.
        if (controlId == 0) continue;
        if (const TextEntry* entry = findById(group, static_cast<uint32_t>(dialogId), static_cast<uint32_t>(controlId))) {
            if (assisting()) notifyAssistant(*entry, controlId, group, dialogId, child, 0);
            SetWindowTextW(child, entry->shown().c_str());
        }
        // A control's children are found under the control's id.
        if (GetWindow(child, GW_CHILD)) translateControls(child, group, controlId);
    }
}

// The counter is passed by reference and shared by the whole recursion, so popups are numbered in
// the order they are met, parents before their children. From 65536, a menu with File (holding
// Recent) and Edit looks up File as 65536, Recent as 131072 and Edit as 196608.
void TzDbBase::translateMenu(HMENU menu, uint32_t& popupCounter, int32_t group, int32_t dialogId, int depth) const
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_ID;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) continue;
        // These items show no plain string, so their text is left alone. An owner-drawn or bitmap
        // item with a submenu is still counted and entered below.
        const bool textless = (info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) != 0;
        const uint32_t id = info.hSubMenu ? popupCounter : info.wID;
        if (!textless) {
            if (const TextEntry* entry = findById(group, static_cast<uint32_t>(dialogId), id)) {
                if (assisting()) notifyAssistant(*entry, static_cast<int32_t>(id), group, dialogId, nullptr, 0);
                // A second structure with only the string flag set, so the item's type, id and
                // submenu stay as they are.
                MENUITEMINFOW text{};
                text.cbSize = sizeof text;
                text.fMask = MIIM_STRING;
                text.dwTypeData = const_cast<char16_t*>(entry->shown().c_str());
                SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &text);
            }
        }
        if (info.hSubMenu) {
            // Advanced whether or not a text was found; otherwise one untranslated popup would
            // shift the numbers of all later ones.
            popupCounter += kPopupStep;
            if (depth + 1 <= kMaxMenuDepth) translateMenu(info.hSubMenu, popupCounter, group, dialogId, depth + 1);
        }
    }
}

void TzDbBase::translateSheet(HWND sheet, int32_t group, int32_t flags) const
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id == 0) continue;
        // The sheet's own controls are looked up in group 4 under dialog 0, whatever group the
        // caller passes; that group applies to the pages.
        if (const TextEntry* entry = findById(4, 0, static_cast<uint32_t>(id))) {
            if (assisting()) notifyAssistant(*entry, id, 4, 0, child, flags);
            SetWindowTextW(child, entry->shown().c_str());
        }
    }
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    if (!tabs) return;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        // Null while the page has not been created. Its tab can still be renamed, because that
        // text is set on the tab control and not on the page.
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
        const int32_t pageId = static_cast<int32_t>(SendMessageW(sheet, PSM_INDEXTOID, static_cast<WPARAM>(index), 0));
        if (pageId == 0) continue;
        // The tab takes the page's title entry, the same one translateDialog uses for the page
        // window.
        if (const TextEntry* entry = findById(group, static_cast<uint32_t>(pageId), static_cast<uint32_t>(pageId))) {
            if (assisting()) notifyAssistant(*entry, pageId, group, pageId, tabs, flags);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char16_t*>(entry->shown().c_str());
            SendMessageW(tabs, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        }
        // Bit 0x10000 asks for the contents of the pages as well as their tabs.
        if ((flags & 0x10000) && page) translateDialog(page, group, pageId);
    }
}

}  // namespace tzodbc

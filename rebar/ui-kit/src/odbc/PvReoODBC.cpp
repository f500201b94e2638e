// PvReoODBC.dll: the process-wide text store and its exports.
#include "PvReoODBC.h"

#include <cstring>
#include <memory>

#include "TzDb.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/resource.h"
#include "win/text.h"

using namespace tzodbc;

namespace {

// Holds one text store for the process and answers the exported calls from it. tzODBCInitW picks a
// back end, loads it and installs it here; until then, and again after tzODBCExit, string queries
// return -1 and the dialog, menu and sheet calls do nothing. A string query looks in the loaded
// texts first and then in a module's string table. The exports take no lock around the shared
// pointer.
std::unique_ptr<TzDbBase>& store() {
    static std::unique_ptr<TzDbBase> s;
    return s;
}

// The entry of the group that a search mode or the ids select; null when there is none.
const TextEntry* findEntry(const DialogMap& dialogs, int32_t mode, const std::u16string& sought, int32_t dialogId,
                           int32_t id) {
    // The mode names the language that is searched, ignoring case; which text is then returned is
    // decided in tzODBCStringW.
    auto matches = [&](const TextEntry& e) -> bool {
        switch (mode) {
        case 0x100:
        case 0x400: return win::compareNoCase(e.dev, sought) == 0;
        case 0x200: return win::compareNoCase(e.ui, sought) == 0;
        case 0x800: return win::compareNoCase(e.cz, sought) == 0;
        default: return false;
        }
    };
    // A search ignores both ids and walks the group in ascending dialog and control id, so of
    // several equal texts the one with the lowest ids is found.
    if (mode == 0x100 || mode == 0x200 || mode == 0x400 || mode == 0x800) {
        for (const auto& [dialog, controls] : dialogs)
            for (const auto& [control, entry] : controls)
                if (matches(entry)) return &entry;
        return nullptr;
    }
    // The casts match those in storeRow: an id of -1 is 4294967295 on both sides and is still
    // found.
    const auto d = dialogs.find(static_cast<uint32_t>(dialogId));
    if (d == dialogs.end()) return nullptr;
    const auto c = d->second.find(static_cast<uint32_t>(id));
    return c == d->second.end() ? nullptr : &c->second;
}

// Cuts the text to fit, terminates it and returns the length without the terminator: "Window" with
// capacity 5 gives "Wind" and 4. A capacity below 1 leaves the buffer untouched.
int32_t copyOut(const std::u16string& text, char16_t* buffer, int32_t capacity) {
    if (capacity < 1) return 0;
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(buffer, text.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return static_cast<int32_t>(n);
}

}  // namespace

PVREOODBC_API int32_t tzODBCInitW(const char16_t* folder, uint8_t loadTexts, int32_t uiLanguageId, HWND mainWindow,
                                  int32_t assistLanguageId) {
    // A second call keeps the loaded store and reports success, whatever its arguments; tzODBCExit
    // must come first to change folder or language.
    if (store()) return 1;
    if (folder == nullptr) return 0;
    // File names are appended directly, so the folder has to end with its separator.
    const std::u16string dir = folder;
    bool load = loadTexts != 0;
    std::unique_ptr<TzDbBase> db;
    if (fileExists(dir + u"RcTranslations.sqlite")) {
        db = std::make_unique<TzDbSqlite>(uiLanguageId, mainWindow, assistLanguageId);
    } else {
        if (!fileExists(dir + u"RcTranslations.mdb")) load = false;  // texts then come from the string tables
        db = std::make_unique<TzDbODBC>(uiLanguageId, mainWindow, assistLanguageId);
    }
    // With load false this returns 1 without opening a database. The store is then installed with
    // no texts, and string queries go on to the string tables.
    const int32_t result = db->load(load, dir);
    // Installed only after a successful load; otherwise the back end is destroyed on return and a
    // later call can try again.
    if (result != 0) store() = std::move(db);
    return result;
}

PVREOODBC_API void tzODBCExit() { store().reset(); }

PVREOODBC_API int32_t tzODBCIsInitialized() { return store() ? 1 : 0; }

PVREOODBC_API int32_t tzODBCTestW(const char16_t* folder, int32_t uiLanguageId, HWND mainWindow,
                                  int32_t assistLanguageId, int32_t* usesPlatformDriver) {
    // While a store exists nothing is probed and usesPlatformDriver is not written.
    if (store()) return 0;
    TzDbODBC probe(uiLanguageId, mainWindow, assistLanguageId);
    // The codes are those of connect(). The probe is local, so its connection closes on return and
    // the process-wide store stays empty.
    return probe.connect(folder ? std::u16string(folder) : std::u16string(), usesPlatformDriver);
}

PVREOODBC_API int32_t tzODBCIsAccess32Installed() {
    HKEY key = nullptr;
    // KEY_WOW64_32KEY selects the 32-bit registry view even in a 64-bit process. The presence of
    // the key is the whole test; no value is read.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)", 0,
                      KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(key);
    return 1;
}

PVREOODBC_API int32_t tzODBCStringW(int32_t group, int32_t id, char16_t* buffer, int32_t capacity, int32_t dialogId,
                                    HMODULE module, int32_t flags) {
    const TzDbBase* db = store().get();
    if (db == nullptr || buffer == nullptr) return -1;
    // The second byte of flags selects a search, for which the buffer carries the text sought on
    // entry; the lowest byte can ask for the DEV text.
    const int32_t mode = flags & 0xFF00;
    const bool knownGroup = group >= 0 && group < kGroupCount;

    const TextEntry* entry = nullptr;
    if (knownGroup) {
        const auto project = db->texts().find(kProjects[group].name);
        if (project != db->texts().end()) {
            // The text sought is read within the caller's capacity: the buffer need not be terminated.
            const std::u16string sought(buffer, capacity > 0 ? win::lengthBounded(buffer, capacity) : 0);
            entry = findEntry(project->second, mode, sought, dialogId, id);
        }
    }
    if (entry != nullptr) {
        if (db->assistLanguageId() != -1) db->notifyAssistant(*entry, id, group, dialogId, nullptr, flags);
        // Mode 0x400 finds a DEV text and returns its CZ text; 0x200 finds a UI text and returns
        // DEV. Otherwise the shown text is returned, or DEV if the low byte is 1, as with flags
        // 0x0101.
        const std::u16string* text = &entry->shown();
        if (mode == 0x400) text = &entry->cz;
        else if (mode == 0x200) text = &entry->dev;
        else if ((flags & 0xFF) == 1) text = &entry->dev;
        return copyOut(*text, buffer, capacity);
    }

    // A failed search without an id has nothing to look up in a string table; with an id it goes
    // on below.
    if (id == 0 && mode != 0) return -1;
    // A module given by the caller takes precedence. The group's own libraries are merely looked
    // up among those already loaded, the second if the first is absent.
    if (module == nullptr && knownGroup) {
        if (kProjects[group].library) module = GetModuleHandleW(kProjects[group].library);
        if (module == nullptr && kProjects[group].secondLibrary) module = GetModuleHandleW(kProjects[group].secondLibrary);
    }
    // Only string ids exist in a string table; a capacity below 1 would have the loader store a pointer.
    if (module == nullptr || capacity < 1 || id < 0 || id > 0xFFFF) return -1;
    const std::optional<std::u16string> text = win::loadString(module, static_cast<UINT>(id));
    // A missing and an empty resource string both give -1, whereas an empty text found in the
    // store gives 0 and an empty buffer.
    if (!text || text->empty()) return -1;
    return copyOut(*text, buffer, capacity);
}

PVREOODBC_API void tzODBCAssistShow() {}

PVREOODBC_API void tzODBCAssistHide() {
    TzDbBase* db = store().get();
    if (db == nullptr || db->assistantModule() == nullptr) return;
    using HideDialog = void (*)(int32_t);
    auto hide = reinterpret_cast<HideDialog>(reinterpret_cast<void*>(GetProcAddress(db->assistantModule(), "hideDialog")));
    try {
        if (hide) hide(12);
    } catch (...) {
        // the assistant's own failure is no failure of the service
    }
    // Clearing the handle straight after the release makes a second call return early, so the
    // module is not released twice.
    FreeLibrary(db->assistantModule());
    db->clearAssistantModule();
}

PVREOODBC_API void tzODBCDialog(HWND window, int32_t group, int32_t dialogId)
{
    if (const TzDbBase* db = store().get()) db->translateDialog(window, group, dialogId);
}

PVREOODBC_API void tzODBCMenu(HMENU menu, int32_t group, int32_t dialogId)
{
    const TzDbBase* db = store().get();
    if (!db) return;
    if (db->assisting()) assistantContext("contextStart");
    // Passed by reference, so the count can carry on through nested menus. It starts just above
    // the 16-bit range of menu command ids.
    uint32_t popupCounter = 65536;
    db->translateMenu(menu, popupCounter, group, dialogId, 1);
    if (db->assisting()) assistantContext("contextEnd");
}

PVREOODBC_API void tzODBCSheet(HWND sheet, int32_t group, int32_t flags)
{
    if (const TzDbBase* db = store().get()) db->translateSheet(sheet, group, flags);
}

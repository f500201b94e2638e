// PvReoReg.dll: the product-key stack and the generic key over the registry stand-in.
#include "PvReoReg.h"

#include <cstring>
#include <string>
#include <vector>

#include "win/registry.h"
#include "win/text.h"

namespace {

// Path limits, terminator excluded.
constexpr size_t kMaxProductPath = 499;  // OpenTzKey, DeleteTzKey
constexpr size_t kMaxTestPath = 1023;    // TestTzKey
constexpr size_t kMaxDeletePath = 1023;  // TZDeleteKey, given or built
constexpr DWORD kMaxName = 259;          // subkey and value names met while deleting

// One open product key. A key that does not exist yet is made by the first value written to it, so that
// reading settings leaves no empty keys behind. Dropping an entry does not close its key (the library is
// freed around each settings access; keys left open then stay with the registry).
class CHandle {
public:
    HKEY key = nullptr;  // null until the key exists
    HKEY hive = nullptr;
    std::u16string path;
};

// The open product keys, newest last.
class CHandleSez {
public:
    void push(CHandle entry) { items_.push_back(std::move(entry)); }
    void popNewest() {
        if (!items_.empty()) items_.pop_back();
    }
    CHandle* newest() { return items_.empty() ? nullptr : &items_.back(); }

private:
    std::vector<CHandle> items_;
};

struct State {
    HKEY hive = HKEY_CURRENT_USER;
    int32_t productType = 0;
    CHandleSez stack;
    HKEY generic = nullptr;
};

State& state() {
    static State s;
    return s;
}

const char16_t* productRoot(int32_t type) {
    switch (type) {
    case 0: return u"Software\\Yldon\\MOBREL RC";
    case 1: return u"Software\\Yldon\\Mobrel 2000";
    case 2: return u"Software\\Yldon\\Mobrel WO";
    default: return nullptr;
    }
}

bool empty(const char16_t* s) { return s == nullptr || s[0] == 0; }

// root\section[\subsection]; false when the section is missing, there is no root, or the path is too long.
bool productPath(const char16_t* root, const char16_t* section, const char16_t* subsection, size_t limit,
                 std::u16string& out) {
    if (empty(section) || root == nullptr) return false;
    out = root;
    out += u'\\';
    out += section;
    if (subsection != nullptr) {
        out += u'\\';
        out += subsection;
    }
    return out.size() <= limit;
}

// Generic paths take '/' as '\'.
bool genericPath(HKEY hive, const char16_t* path, std::u16string& out) {
    if (hive == nullptr || empty(path) || path[0] == u'\\') return false;
    out = path;
    for (char16_t& c : out)
        if (c == u'/') c = u'\\';
    return true;
}

bool setValue(HKEY key, const char16_t* name, DWORD type, const void* data, DWORD size) {
    if (name == nullptr || key == nullptr) return false;
    return RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool setString(HKEY key, const char16_t* name, const char16_t* text) {
    if (text == nullptr) return false;
    const size_t length = win::length(text);
    if (length >= 0x7FFFFFFF / 2) return false;
    return setValue(key, name, REG_SZ, text, static_cast<DWORD>(2 * (length + 1)));
}

bool getBytes(HKEY key, const char16_t* name, void* buffer, DWORD byteCount) {
    if (name == nullptr || key == nullptr || buffer == nullptr) return false;
    DWORD size = byteCount;
    return RegQueryValueExW(key, name, nullptr, nullptr, static_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS;
}

// A text value always comes back terminated, and only a text value is taken: a number or a byte block
// read as text would leave the caller with garbage and no terminator.
bool getString(HKEY key, const char16_t* name, char16_t* buffer, int32_t capacity) {
    if (name == nullptr || key == nullptr || buffer == nullptr || capacity < 1) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    const uint64_t maxBytes = 2ull * static_cast<uint32_t>(capacity);
    if (size > maxBytes) return false;
    std::vector<char16_t> data(size / 2 + 1, 0);
    DWORD got = size;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &got) != ERROR_SUCCESS)
        return false;
    size_t chars = got / 2;
    while (chars > 0 && data[chars - 1] == 0) --chars;  // stored terminator(s)
    // Text up to its first zero; it must leave room for the terminator.
    size_t length = 0;
    while (length < chars && data[length] != 0) ++length;
    if (length + 1 > static_cast<size_t>(capacity)) return false;
    std::memcpy(buffer, data.data(), length * sizeof(char16_t));
    buffer[length] = 0;
    return true;
}

bool deleteTree(HKEY hive, const std::u16string& path);

// The current product key to read from: null while it does not exist (nothing to read).
HKEY readKey() {
    CHandle* entry = state().stack.newest();
    if (entry == nullptr) return nullptr;
    if (entry->key == nullptr)  // made meanwhile through another open of the same path?
        RegOpenKeyExW(entry->hive, entry->path.c_str(), 0, KEY_ALL_ACCESS, &entry->key);
    return entry->key;
}

// The current product key to write to, made now when it does not exist.
HKEY writeKey() {
    CHandle* entry = state().stack.newest();
    if (entry == nullptr) return nullptr;
    if (entry->key == nullptr &&
        RegCreateKeyExW(entry->hive, entry->path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &entry->key, nullptr) != ERROR_SUCCESS)
        entry->key = nullptr;
    return entry->key;
}

}  // namespace

PVREOREG_API uint8_t SetTzKey(uint8_t localMachine) {
    state().hive = localMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    return 1;
}

PVREOREG_API int32_t SetTzType(int32_t productType) {
    state().productType = productType;
    return productType;
}

PVREOREG_API uint8_t OpenTzKey(const char16_t* section, const char16_t* subsection) {
    State& s = state();
    // An unknown product type opens below the default root, as callers of other types expect.
    const char16_t* root = productRoot(s.productType);
    std::u16string path;
    if (!productPath(root ? root : productRoot(0), section, subsection, kMaxProductPath, path)) return 0;
    CHandle entry;
    entry.hive = s.hive;
    entry.path = path;
    if (RegOpenKeyExW(s.hive, path.c_str(), 0, KEY_ALL_ACCESS, &entry.key) != ERROR_SUCCESS) entry.key = nullptr;
    s.stack.push(std::move(entry));
    return 1;
}

PVREOREG_API void CloseTzKey() {
    State& s = state();
    CHandle* entry = s.stack.newest();
    if (entry == nullptr) return;
    if (entry->key != nullptr) RegCloseKey(entry->key);
    s.stack.popNewest();
}

PVREOREG_API uint8_t TestTzKey(const char16_t* section, const char16_t* subsection) {
    State& s = state();
    std::u16string path;
    // Without a root the test would look directly below the hive.
    if (!productPath(productRoot(s.productType), section, subsection, kMaxTestPath, path)) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(s.hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    RegCloseKey(key);
    return 1;
}

PVREOREG_API uint8_t DeleteTzKey(const char16_t* section, const char16_t* subsection) {
    State& s = state();
    std::u16string path;
    // Without a root the delete would remove a key directly below the hive.
    if (!productPath(productRoot(s.productType), section, subsection, kMaxProductPath, path)) return 0;
    return TZDeleteKey(s.hive, path.c_str());
}

PVREOREG_API uint8_t SetTzString(const char16_t* name, const char16_t* text) {
    if (name == nullptr || text == nullptr) return 0;
    return setString(writeKey(), name, text);
}
PVREOREG_API uint8_t SetTzDword(const char16_t* name, const uint32_t* value) {
    if (name == nullptr || value == nullptr) return 0;
    return setValue(writeKey(), name, REG_DWORD, value, 4);
}
PVREOREG_API uint8_t SetTzBin(const char16_t* name, const void* data, uint32_t byteCount) {
    if (name == nullptr || (data == nullptr && byteCount != 0)) return 0;
    return setValue(writeKey(), name, REG_BINARY, data, byteCount);
}
PVREOREG_API uint8_t GetTzString(const char16_t* name, char16_t* buffer, int32_t capacity) {
    return getString(readKey(), name, buffer, capacity);
}
PVREOREG_API uint8_t GetTzDword(const char16_t* name, uint32_t* value) {
    return getBytes(readKey(), name, value, 4);
}
PVREOREG_API uint8_t GetTzBin(const char16_t* name, void* buffer, uint32_t byteCount) {
    return getBytes(readKey(), name, buffer, byteCount);
}

PVREOREG_API uint8_t GetTzValueCount(uint32_t* count) {
    if (!count || !state().stack.newest()) return 0;
    const HKEY key = readKey();
    DWORD values = 0;  // a key not made yet holds none
    if (key != nullptr && RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                           nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    *count = values;
    return 1;
}

PVREOREG_API uint8_t OpenKey(HKEY hive, const char16_t* path) {
    State& s = state();
    std::u16string p;
    if (s.generic != nullptr || !genericPath(hive, path, p)) return 0;
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, p.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return 0;
    s.generic = key;
    return 1;
}

PVREOREG_API void CloseKey() {
    State& s = state();
    if (s.generic == nullptr) return;
    RegCloseKey(s.generic);
    s.generic = nullptr;
}

PVREOREG_API uint8_t TestKey(HKEY hive, const char16_t* path) {
    std::u16string p;
    if (!genericPath(hive, path, p)) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, p.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    RegCloseKey(key);
    return 1;
}

namespace {

bool deleteTree(HKEY hive, const std::u16string& path) {
    if (path.size() > kMaxDeletePath) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    bool subkeysGone = false;
    char16_t name[kMaxName + 1];
    // Index 0 each pass: the subkey found is gone before the next one.
    for (;;) {
        DWORD length = kMaxName + 1;
        const LONG rc = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) {
            subkeysGone = true;
            break;
        }
        if (rc != ERROR_SUCCESS || !deleteTree(hive, path + u'\\' + std::u16string(name, length))) {
            ok = false;
            break;
        }
    }
    if (subkeysGone) {
        for (;;) {
            DWORD length = kMaxName + 1;
            const LONG rc = RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            if (rc != ERROR_SUCCESS) {
                ok = false;  // e.g. a name over the limit: the key stays
                break;
            }
            if (RegDeleteValueW(key, std::u16string(name, length).c_str()) != ERROR_SUCCESS) break;
        }
    }
    if (ok && RegDeleteKeyW(hive, path.c_str()) != ERROR_SUCCESS) ok = false;
    RegCloseKey(key);
    return ok;
}

}  // namespace

PVREOREG_API uint8_t TZDeleteKey(HKEY hive, const char16_t* path) {
    std::u16string p;
    if (!genericPath(hive, path, p)) return 0;
    return deleteTree(hive, p);
}

PVREOREG_API uint8_t DeleteKey(HKEY hive, const char16_t* path) __attribute__((alias("TZDeleteKey")));

PVREOREG_API uint8_t SetString(const char16_t* name, const char16_t* text) {
    return setString(state().generic, name, text);
}
PVREOREG_API uint8_t SetDword(const char16_t* name, const uint32_t* value) {
    if (value == nullptr) return 0;
    return setValue(state().generic, name, REG_DWORD, value, 4);
}
PVREOREG_API uint8_t SetBin(const char16_t* name, const void* data, uint32_t byteCount) {
    if (data == nullptr && byteCount != 0) return 0;
    return setValue(state().generic, name, REG_BINARY, data, byteCount);
}
PVREOREG_API uint8_t GetString(const char16_t* name, char16_t* buffer, int32_t capacity) {
    return getString(state().generic, name, buffer, capacity);
}
PVREOREG_API uint8_t GetDword(const char16_t* name, uint32_t* value) {
    return getBytes(state().generic, name, value, 4);
}
PVREOREG_API uint8_t GetBin(const char16_t* name, void* buffer, uint32_t byteCount) {
    return getBytes(state().generic, name, buffer, byteCount);
}

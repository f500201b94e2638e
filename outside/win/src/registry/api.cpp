// The Win32 registry calls over the shared store. Handles are process-local: each names one key row and
// the rights it was opened with.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include <mutex>
#include <vector>

#include "store.h"
#include "win/registry.h"
#include "win/text.h"

using namespace win::reg;

namespace {

constexpr REGSAM kDelete = 0x00010000;
constexpr REGSAM kMaximumAllowed = 0x02000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericRead = 0x80000000;

struct KeyHandle {
    int64_t key = 0;
    REGSAM access = 0;
    uint64_t generation = 0;
    bool predefined = false;
};

std::unordered_map<uintptr_t, KeyHandle>& table()
{
    static auto* handles = new std::unordered_map<uintptr_t, KeyHandle>;
    return *handles;
}

uintptr_t g_nextHandle = 0x1000;

REGSAM normalise(REGSAM access)
{
    REGSAM out = access & ~(KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    if (access & (kMaximumAllowed | kGenericAll)) out |= KEY_ALL_ACCESS;
    if (access & kGenericRead) out |= KEY_READ;
    if (access & kGenericWrite) out |= KEY_WRITE;
    return out;
}

int64_t predefinedHive(HKEY key)
{
    auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    uint64_t high = v >> 32;
    if (high != 0 && high != 0xFFFFFFFFull) return 0;
    switch (v & 0xFFFFFFFFull) {
    case 0x80000000ull: return kClassesRoot;
    case 0x80000001ull: return kCurrentUser;
    case 0x80000002ull: return kLocalMachine;
    case 0x80000003ull: return kUsers;
    default: return 0;
    }
}

LONG resolve(HKEY key, KeyHandle& out)
{
    if (int64_t hive = predefinedHive(key)) {
        out = {hive, KEY_ALL_ACCESS, Store::instance().generation(), true};
        return ERROR_SUCCESS;
    }
    auto it = table().find(reinterpret_cast<uintptr_t>(key));
    if (it == table().end() || it->second.generation != Store::instance().generation()) return ERROR_INVALID_HANDLE;
    out = it->second;
    return ERROR_SUCCESS;
}

HKEY newHandle(int64_t key, REGSAM access)
{
    uintptr_t h = g_nextHandle;
    g_nextHandle += 4;
    table()[h] = {key, normalise(access), Store::instance().generation(), false};
    return reinterpret_cast<HKEY>(h);
}

bool allows(const KeyHandle& h, REGSAM rights) { return (h.access & rights) != 0; }

std::u16string_view text(LPCWSTR s) { return s ? std::u16string_view(s) : std::u16string_view(); }

// Holds the store's lock for the length of one call.
struct Op {
    Store& store = Store::instance();
    std::lock_guard<std::recursive_mutex> lock{store.mutex()};
};

void toFileTime(void* target, uint64_t ft)
{
    if (!target) return;
    DWORD parts[2] = {static_cast<DWORD>(ft & 0xFFFFFFFFu), static_cast<DWORD>(ft >> 32)};
    std::memcpy(target, parts, sizeof parts);
}

LONG openOrCreate(HKEY key, LPCWSTR subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    std::u16string_view path = text(subKey);
    int64_t found = 0;
    {
        Transaction t(op.store, false);
        if (t.status() != ERROR_SUCCESS) return t.status();
        LONG e = op.store.keyExists(h.key);
        if (e == ERROR_SUCCESS) e = op.store.walk(h.key, path, false, found, nullptr);
        if (e == ERROR_SUCCESS) {
            *result = newHandle(found, access);
            if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
            return ERROR_SUCCESS;
        }
        if (e != ERROR_FILE_NOT_FOUND || !create) return e;
    }
    if (!allows(h, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, true);
    if (t.status() != ERROR_SUCCESS) return t.status();
    bool created = false;
    LONG e = op.store.keyExists(h.key);
    if (e == ERROR_SUCCESS) e = op.store.walk(h.key, path, true, found, &created);
    if (e == ERROR_SUCCESS) e = t.commit();
    if (e != ERROR_SUCCESS) return e;
    *result = newHandle(found, access);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Deletes key\subKey: the whole subtree, or only a key without subkeys.
LONG deleteSub(HKEY key, LPCWSTR subKey, bool tree)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if (!allows(h, KEY_SET_VALUE | KEY_CREATE_SUB_KEY | kDelete)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, true);
    if (t.status() != ERROR_SUCCESS) return t.status();
    LONG e = op.store.keyExists(h.key);
    int64_t target = 0;
    if (e == ERROR_SUCCESS) e = op.store.walk(h.key, text(subKey), false, target, nullptr);
    if (e == ERROR_SUCCESS) {
        if (tree)
            e = op.store.deleteTree(target, subKey == nullptr);
        else
            e = op.store.deleteKey(target);
    }
    if (e == ERROR_SUCCESS) e = t.commit();
    return e;
}

// Keys that Windows always has and the stand-in fills when first opened (the fonts of the system).
struct Filler {
    HKEY root;
    std::u16string path;
    void (*fill)();
    std::string filledIn;  // the registry file it last ran for
};
std::mutex& fillerMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<Filler>& fillers()
{
    static std::vector<Filler>* f = new std::vector<Filler>;
    return *f;
}

// Fills a missing key that has a filler; true when one ran (once per registry file: a filler that could
// not fill is not asked again for it).
bool fillMissing(HKEY root, LPCWSTR subKey)
{
    void (*fill)() = nullptr;
    {
        std::lock_guard lock(fillerMutex());
        const std::string file = win::registryPath();
        for (Filler& f : fillers())
            if (f.root == root && f.filledIn != file && win::compareNoCase(f.path, text(subKey)) == 0) {
                fill = f.fill;
                f.filledIn = file;
                break;
            }
    }
    if (!fill) return false;
    fill();
    return true;
}

}  // namespace

namespace win {
void registerKeyFiller(HKEY root, std::u16string_view path, void (*fill)())
{
    std::lock_guard lock(fillerMutex());
    auto& all = fillers();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->root == root && compareNoCase(it->path, path) == 0) {
            all.erase(it);
            break;
        }
    if (fill) all.push_back(Filler{root, std::u16string(path), fill, {}});
}
}  // namespace win

extern "C" {

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (predefinedHive(key) && text(subKey).empty()) {
        *result = key;
        return ERROR_SUCCESS;
    }
    LONG e = openOrCreate(key, subKey, access, false, result, nullptr);
    if (e == ERROR_FILE_NOT_FOUND && predefinedHive(key) && fillMissing(key, subKey))
        e = openOrCreate(key, subKey, access, false, result, nullptr);
    return e;
}

LONG RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    if (text(subKey).empty()) {
        KeyHandle h;
        Op op;
        if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
        *result = key;
        return ERROR_SUCCESS;
    }
    *result = nullptr;
    return openOrCreate(key, subKey, KEY_ALL_ACCESS, false, result, nullptr);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     const void* securityAttributes, PHKEY result, LPDWORD disposition)
{
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return openOrCreate(key, subKey, access, true, result, disposition);
}

LONG RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    if (text(subKey).empty()) return RegOpenKeyW(key, subKey, result);
    *result = nullptr;
    return openOrCreate(key, subKey, KEY_ALL_ACCESS, true, result, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    Op op;
    if (predefinedHive(key)) return ERROR_SUCCESS;
    return table().erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key)
{
    // Every write is committed on its own; there is nothing left to flush.
    Op op;
    KeyHandle h;
    return resolve(key, h);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    if (!allows(h, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, false);
    if (t.status() != ERROR_SUCCESS) return t.status();
    DWORD storedType = 0;
    uint32_t size = 0;
    uint32_t limit = data ? *dataSize : 0;
    LONG e = op.store.getValue(h.key, text(valueName), storedType, data, limit, size);
    if (e != ERROR_SUCCESS) return e;
    if (type) *type = storedType;
    if (dataSize) *dataSize = size;
    return data && size > limit ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

LONG RegQueryMultipleValuesW(HKEY key, VALENTW* values, DWORD count, LPWSTR buffer, LPDWORD totalSize)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if ((count && !values) || !totalSize) return ERROR_INVALID_PARAMETER;
    if (!allows(h, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, false);
    if (t.status() != ERROR_SUCCESS) return t.status();
    auto* out = reinterpret_cast<uint8_t*>(buffer);
    const uint64_t room = buffer ? *totalSize : 0;
    uint64_t used = 0;
    for (DWORD i = 0; i < count; ++i) {
        DWORD type = 0;
        uint32_t size = 0;
        const uint64_t left = used < room ? room - used : 0;
        const auto limit = static_cast<uint32_t>(std::min<uint64_t>(left, UINT32_MAX));
        LONG e = op.store.getValue(h.key, text(values[i].ve_valuename), type, out ? out + used : nullptr, limit, size);
        if (e != ERROR_SUCCESS) return e;
        values[i].ve_type = type;
        values[i].ve_valuelen = size;
        values[i].ve_valueptr = out && size <= left ? reinterpret_cast<DWORD_PTR>(out + used) : 0;
        used += size;
    }
    if (used > UINT32_MAX) return ERROR_MORE_DATA;
    const bool fits = buffer && used <= room;
    *totalSize = static_cast<DWORD>(used);
    return fits ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    if (!allows(h, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, true);
    if (t.status() != ERROR_SUCCESS) return t.status();
    LONG e = op.store.keyExists(h.key);
    if (e == ERROR_SUCCESS) e = op.store.setValue(h.key, text(valueName), type, data, dataSize);
    if (e == ERROR_SUCCESS) e = t.commit();
    return e;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if (!allows(h, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, true);
    if (t.status() != ERROR_SUCCESS) return t.status();
    LONG e = op.store.keyExists(h.key);
    if (e == ERROR_SUCCESS) e = op.store.deleteValue(h.key, text(valueName));
    if (e == ERROR_SUCCESS) e = t.commit();
    return e;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    if (!subKey) return ERROR_INVALID_PARAMETER;
    return deleteSub(key, subKey, false);
}

LONG RegDeleteKeyExW(HKEY key, LPCWSTR subKey, REGSAM access, DWORD reserved)
{
    if (!subKey) return ERROR_INVALID_PARAMETER;
    return deleteSub(key, subKey, false);
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return deleteSub(key, subKey, true); }

LONG SHDeleteKeyW(HKEY key, LPCWSTR subKey) { return deleteSub(key, subKey ? subKey : u"", true); }

LONG RegCopyTreeW(HKEY key, LPCWSTR subKey, HKEY target)
{
    Op op;
    KeyHandle from, to;
    if (LONG e = resolve(key, from); e != ERROR_SUCCESS) return e;
    if (LONG e = resolve(target, to); e != ERROR_SUCCESS) return e;
    if (!allows(from, KEY_QUERY_VALUE) || !allows(to, KEY_SET_VALUE) || !allows(to, KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    Transaction t(op.store, true);
    if (t.status() != ERROR_SUCCESS) return t.status();
    LONG e = op.store.keyExists(from.key);
    if (e == ERROR_SUCCESS) e = op.store.keyExists(to.key);
    int64_t source = 0;
    if (e == ERROR_SUCCESS) e = op.store.walk(from.key, text(subKey), false, source, nullptr);
    // Read the whole source first, so a target inside the source does not copy itself again.
    std::vector<Node> nodes;
    if (e == ERROR_SUCCESS) e = op.store.snapshot(source, nodes);
    std::vector<int64_t> made(nodes.size(), 0);
    for (size_t i = 0; e == ERROR_SUCCESS && i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (n.parent < 0) {
            made[i] = to.key;
        } else {
            bool created = false;
            e = op.store.createChild(made[static_cast<size_t>(n.parent)], n.name, made[i], created);
        }
        for (size_t v = 0; e == ERROR_SUCCESS && v < n.values.size(); ++v) {
            const Value& val = n.values[v];
            e = op.store.setValue(made[i], val.name, val.type, val.data.data(), static_cast<uint32_t>(val.data.size()));
        }
    }
    if (e == ERROR_SUCCESS) e = t.commit();
    return e;
}

LONG SHCopyKeyW(HKEY key, LPCWSTR subKey, HKEY target, DWORD reserved) { return RegCopyTreeW(key, subKey, target); }

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classLength, void* lastWriteTime)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if (!name || !nameLength || reserved || (keyClass && !classLength)) return ERROR_INVALID_PARAMETER;
    if (!allows(h, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, false);
    if (t.status() != ERROR_SUCCESS) return t.status();
    std::u16string found;
    LONG e = op.store.keyExists(h.key);
    if (e == ERROR_SUCCESS) e = op.store.childAt(h.key, index, found);
    if (e != ERROR_SUCCESS) return e;
    if (found.size() + 1 > *nameLength) return ERROR_MORE_DATA;
    if (keyClass && *classLength < 1) return ERROR_MORE_DATA;
    std::memcpy(name, found.data(), found.size() * sizeof(char16_t));
    name[found.size()] = 0;
    *nameLength = static_cast<DWORD>(found.size());
    if (keyClass) keyClass[0] = 0;
    if (classLength) *classLength = 0;
    if (lastWriteTime) {
        int64_t child = 0;
        uint64_t ft = 0;
        if (op.store.findChild(h.key, found, child) == ERROR_SUCCESS) op.store.keyWritten(child, ft);
        toFileTime(lastWriteTime, ft);
    }
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if (!valueName || !valueNameLength || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    if (!allows(h, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, false);
    if (t.status() != ERROR_SUCCESS) return t.status();
    std::u16string found;
    DWORD storedType = 0;
    uint32_t size = 0;
    uint32_t limit = data ? *dataSize : 0;
    LONG e = op.store.keyExists(h.key);
    if (e == ERROR_SUCCESS) e = op.store.valueAt(h.key, index, found, storedType, data, limit, size);
    if (e != ERROR_SUCCESS) return e;
    if (found.size() + 1 > *valueNameLength) return ERROR_MORE_DATA;
    std::memcpy(valueName, found.data(), found.size() * sizeof(char16_t));
    valueName[found.size()] = 0;
    *valueNameLength = static_cast<DWORD>(found.size());
    if (type) *type = storedType;
    if (dataSize) *dataSize = size;
    return data && size > limit ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptorSize, void* lastWriteTime)
{
    Op op;
    KeyHandle h;
    if (LONG e = resolve(key, h); e != ERROR_SUCCESS) return e;
    if (reserved || (keyClass && !classLength)) return ERROR_INVALID_PARAMETER;
    if (!allows(h, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Transaction t(op.store, false);
    if (t.status() != ERROR_SUCCESS) return t.status();
    uint32_t nKeys = 0, maxKey = 0, nValues = 0, maxName = 0, maxData = 0;
    uint64_t ft = 0;
    LONG e = op.store.keyExists(h.key);
    if (e == ERROR_SUCCESS) e = op.store.info(h.key, nKeys, maxKey, nValues, maxName, maxData);
    if (e == ERROR_SUCCESS) e = op.store.keyWritten(h.key, ft);
    if (e != ERROR_SUCCESS) return e;
    if (keyClass) {
        if (*classLength < 1) return ERROR_MORE_DATA;
        keyClass[0] = 0;
    }
    if (classLength) *classLength = 0;
    if (subKeys) *subKeys = nKeys;
    if (maxSubKeyLength) *maxSubKeyLength = maxKey;
    if (maxClassLength) *maxClassLength = 0;
    if (values) *values = nValues;
    if (maxValueNameLength) *maxValueNameLength = maxName;
    if (maxValueLength) *maxValueLength = maxData;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    toFileTime(lastWriteTime, ft);
    return ERROR_SUCCESS;
}

void OrvaRegistrySetPath(const char* path) { win::registrySetPath(path ? path : ""); }

}  // extern "C"

namespace win {

void registrySetPath(const std::string& path)
{
    Store& store = Store::instance();
    std::lock_guard lock(store.mutex());
    store.setPath(path);
    // Handles of the old file name keys that the new file does not have.
    table().clear();
}

std::string registryPath() { return Store::instance().path(); }

}  // namespace win

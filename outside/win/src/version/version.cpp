// Version resources and the system version.
#include "win/version.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "win/module.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

// One node of a version block: length, value length, type, key, value and children, each part aligned
// to 4 bytes from the start of the block.
struct Node {
    // `start` and `value` point into the block itself, so a node is usable only as long as the
    // block lives.
    const uint8_t* start = nullptr;
    size_t length = 0;
    size_t valueLength = 0;  // in bytes
    uint16_t type = 0;
    std::u16string key;
    const uint8_t* value = nullptr;
    size_t childOffset = 0;  // from start
};

// Put together byte by byte, little-endian, so the address needs no alignment.
uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
size_t align4(size_t n) { return (n + 3) & ~size_t{3}; }

// The node at offset `at` of the block, within `limit` bytes of it.
bool readNode(const uint8_t* block, size_t at, size_t limit, Node& node)
{
    // Each size is checked against the limit before it is used. A false result may leave the node
    // partly filled.
    if (at + 6 > limit) return false;
    const uint8_t* p = block + at;
    node.start = p;
    node.length = word(p);
    if (node.length < 6 || at + node.length > limit) return false;
    node.type = word(p + 4);
    node.key.clear();
    size_t k = 6;
    for (;; k += 2) {
        if (k + 2 > node.length) return false;
        char16_t c = word(p + k);
        if (!c) break;
        node.key.push_back(c);
    }
    // Aligned from the block's start, then turned back into an offset from the node. A root key of
    // 15 characters ends at 38 with its terminator, so the value starts at 40.
    size_t valueAt = align4(at + k + 2) - at;
    size_t count = word(p + 2);
    // Type 1 is text, whose value length counts UTF-16 units.
    node.valueLength = node.type == 1 ? count * 2 : count;
    if (valueAt + node.valueLength > node.length) {
        // Some writers count a text's value in bytes: take what fits.
        node.valueLength = valueAt <= node.length ? node.length - valueAt : 0;
    }
    node.value = p + std::min(valueAt, node.length);
    node.childOffset = align4(at + valueAt + node.valueLength) - at;
    return true;
}

bool sameKey(const std::u16string& a, std::u16string_view b) { return win::compareNoCase(a, b) == 0; }

}  // namespace

extern "C" {

// Returns the size of version resource 1, or 0 on failure. The module is loaded as data just for
// this and released again.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle)
{
    if (handle) *handle = 0;
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HMODULE module = LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return 0;
    DWORD size = 0;
    if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION)) size = SizeofResource(module, res);
    else SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    FreeLibrary(module);
    return size;
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD length, LPVOID data)
{
    if (!fileName || !data || length == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HMODULE module = LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return FALSE;
    BOOL ok = FALSE;
    if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION)) {
        DWORD size = SizeofResource(module, res);
        const void* bytes = LockResource(LoadResource(module, res));
        if (bytes && size >= 2) {
            // A buffer that is too small gets the part that fits, and the call still succeeds.
            DWORD n = std::min(size, length);
            std::memcpy(data, bytes, n);
            // The block claims no more than the caller has.
            auto* out = static_cast<uint8_t*>(data);
            // 900 bytes cut to 512 get 512 written as their length, so VerQueryValueW, which takes
            // its limit from this word, stays within the buffer.
            if (n >= 2 && word(out) > n) out[0] = static_cast<uint8_t>(n), out[1] = static_cast<uint8_t>(n >> 8);
            ok = TRUE;
        }
    } else {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    }
    // Only after the copy, as the resource bytes belong to the module.
    FreeLibrary(module);
    return ok;
}

// Walks the path one key at a time from the root; an empty path or a single backslash means the
// root itself. The result points into the block and is not a copy. For text the length counts
// characters, otherwise bytes. On failure the outputs are left alone.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT length)
{
    if (!block || !subBlock || !buffer || !length) return FALSE;
    const auto* bytes = static_cast<const uint8_t*>(block);
    Node node;
    if (!readNode(bytes, 0, word(bytes), node)) return FALSE;
    size_t nodeAt = 0;
    std::u16string_view path(subBlock);
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == u'\\') ++i;
        if (i >= path.size()) break;
        size_t j = path.find(u'\\', i);
        if (j == std::u16string_view::npos) j = path.size();
        std::u16string_view want = path.substr(i, j - i);
        i = j;
        // Look for the child of that key.
        const size_t end = nodeAt + node.length;
        size_t at = nodeAt + node.childOffset;
        bool found = false;
        Node child;
        // Bounded by the parent's end, so a child that claims to reach beyond it ends the search.
        while (at < end && readNode(bytes, at, end, child)) {
            if (sameKey(child.key, want)) {
                found = true;
                break;
            }
            // readNode accepts no length below 6, so this always moves forward.
            at = align4(at + child.length);
        }
        if (!found) return FALSE;
        node = child;
        // Kept as an offset from the block's start, which the alignment of the next level is
        // measured from.
        nodeAt = at;
    }
    if (node.valueLength == 0) return FALSE;
    *buffer = const_cast<uint8_t*>(node.value);
    *length = static_cast<UINT>(node.type == 1 ? node.valueLength / 2 : node.valueLength);
    return TRUE;
}

// Only the low 16 bits count. A language that ICU cannot name gives an empty text and a result of
// 0.
DWORD VerLanguageNameW(DWORD language, LPWSTR name, DWORD size)
{
    std::u16string text;
    if ((language & 0xFFFF) == 0) {
        text = u"Language Neutral";
    } else {
        char locale[ULOC_FULLNAME_CAPACITY] = {};
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = uloc_getLocaleForLCID(language & 0xFFFF, locale, sizeof locale, &status);
        if (U_SUCCESS(status) && n > 0) {
            UChar out[128] = {};
            status = U_ZERO_ERROR;
            int32_t len = uloc_getDisplayName(locale, "en", out, 128, &status);
            if (U_SUCCESS(status) && len > 0 && len < 128) text.assign(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(len));
        }
    }
    // Without a buffer this is the full length, without the terminator. With one, the name is cut
    // to fit and the result is what was written.
    if (!name || size == 0) return static_cast<DWORD>(text.size());
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(name, text.data(), n * sizeof(char16_t));
    name[n] = 0;
    return static_cast<DWORD>(n);
}

BOOL GetVersionExW(LPOSVERSIONINFOW info)
{
    // The extended record (284 bytes) shares the first part.
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) && info->dwOSVersionInfoSize != 284)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Saved first, since the clearing below wipes the field. The caller's memory must really have
    // this size; in the longer record everything past the shared part stays zero.
    DWORD size = info->dwOSVersionInfoSize;
    std::memset(info, 0, size);
    info->dwOSVersionInfoSize = size;
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 2;
    info->dwBuildNumber = 9200;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

}  // extern "C"

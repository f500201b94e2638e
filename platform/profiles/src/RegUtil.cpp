/*
 * Reads and writes registry values, copies text into callers' buffers and keeps registry keys open
 * through Key. A read collects its result in a local and hands it over once the checks pass, so a
 * failure leaves the caller's output as it was. Failures come back as false, or as an empty string
 * from programFolder.
 */
#include "RegUtil.h"

#include <cstring>
#include <vector>

#include "win/module.h"
#include "win/registry.h"

namespace profiles {

bool readText(HKEY key, const char16_t* name, size_t maxChars, std::u16string& out)
{
    if (!key || maxChars == 0) return false;
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The limit is checked on the stored size before anything is allocated. With maxChars 16, up
    // to 32 bytes pass.
    if (bytes > maxChars * sizeof(char16_t)) return false;
    std::vector<char16_t> data(bytes / sizeof(char16_t) + 1, u'\0');
    DWORD got = bytes;
    // The value can change between the two queries; one that has grown past the buffer makes this
    // call fail instead of being cut.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS ||
        got > bytes)
        return false;
    std::u16string text(data.data(), got / sizeof(char16_t));
    if (const size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
    // Without a terminator in the data the text needs one more character than the data holds.
    if (text.size() + 1 > maxChars) return false;
    out = std::move(text);
    return true;
}

bool readNumber(HKEY key, const char16_t* name, uint32_t& out)
{
    if (!key) return false;
    DWORD type = 0;
    uint32_t value = 0;
    DWORD bytes = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) != ERROR_SUCCESS ||
        bytes != sizeof(value))
        return false;
    out = value;
    return true;
}

bool writeText(HKEY key, const char16_t* name, std::u16string_view text, uint32_t type)
{
    if (!key) return false;
    // A view need not end in a null; the copy supplies the terminator that is stored with the
    // text.
    std::u16string data(text);
    return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
}

bool writeNumber(HKEY key, const char16_t* name, uint32_t value)
{
    if (!key) return false;
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

bool copyOut(std::u16string_view text, char16_t* buffer, int32_t size)
{
    // One place is kept for the terminator: a size of 16 takes at most 15 characters.
    if (!buffer || size <= 0 || text.size() >= static_cast<size_t>(size)) return false;
    std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
    buffer[text.size()] = u'\0';
    return true;
}

std::u16string programFolder()
{
    std::vector<char16_t> path(4096, u'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut, so it is refused like an error.
    if (n == 0 || n >= path.size()) return {};
    std::u16string text(path.data(), n);
    const size_t slash = text.find_last_of(u"\\/");
    if (slash == std::u16string::npos) return {};
    text.resize(slash);
    return text + u'\\';
}

Key::~Key()
{
    if (key_) RegCloseKey(key_);
}

bool Key::create(HKEY parent, const char16_t* path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The old handle is closed only once the new one exists: a failed call keeps the earlier key,
    // and parent may be the key held here.
    if (key_) RegCloseKey(key_);
    key_ = key;
    return true;
}

bool Key::open(HKEY parent, const char16_t* path, uint32_t access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path, 0, access, &key) != ERROR_SUCCESS) return false;
    if (key_) RegCloseKey(key_);
    key_ = key;
    return true;
}

}  // namespace profiles

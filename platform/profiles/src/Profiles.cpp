// The platform's registry roots, the current profile and the registry helpers.
#include "OrvaProfilesManager.h"

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "OvLanguageTools.h"
#include "RegUtil.h"
#include "win/env.h"
#include "win/registry.h"
#include "win/text.h"

using profiles::copyOut;
using profiles::Key;

namespace {

constexpr char16_t kVardaplanRoot[] = u"Software\\Pelvare\\Vardaplan\\2018";
constexpr char16_t kMarnocRoot[] = u"Software\\Pelvare\\Marnoc\\2018";
constexpr char16_t kVardaplanProfiles[] = u"Software\\Pelvare\\Vardaplan\\2018\\Profiles";
constexpr char16_t kMarnocProfiles[] = u"Software\\Pelvare\\Marnoc\\2018\\Profiles";
constexpr char16_t kDefaultProfile[] = u"Default";

// Terminator included: a cached name holds at most 259 characters.
constexpr size_t kProfileCacheChars = 260;
constexpr size_t kStartupPathChars = 2049;

bool forMarnoc()
{
    // Asked with no buffer, Windows returns the size needed with the terminator, so a variable set
    // to empty text still gives 1 and only an unset one gives 0.
    return GetEnvironmentVariableW(u"ORVAUSEDFORMNC", nullptr, 0) != 0;
}

// The process-wide caches; meant for the host's main thread.
char16_t g_currentProfile[kProfileCacheChars] = {};
char16_t g_startupApps[kStartupPathChars] = {};
bool g_startupAppsKnown = false;

void setCache(std::u16string_view name)
{
    const size_t n = std::min(name.size(), kProfileCacheChars - 1);
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), g_currentProfile);
    g_currentProfile[n] = u'\0';
}

std::u16string currentProfilePath()
{
    return std::u16string(getRegistryProfilesRootL()) + u'\\' + getCurrentRegistryProfileNameL(true);
}

}  // namespace

const char16_t* getRegistryORVARootL()
{
    return forMarnoc() ? kMarnocRoot : kVardaplanRoot;
}

bool getRegistryORVARoot(char16_t* buffer, int32_t size)
{
    return copyOut(getRegistryORVARootL(), buffer, size);
}

const char16_t* getRegistryProfilesRootL()
{
    return forMarnoc() ? kMarnocProfiles : kVardaplanProfiles;
}

bool getRegistryProfilesRoot(char16_t* buffer, int32_t size)
{
    return copyOut(getRegistryProfilesRootL(), buffer, size);
}

// The returned pointer is the process-wide buffer, which the next change of profile overwrites;
// copy the text to keep it. With useCache false the registry is read again and the cache
// refreshed. A missing or empty entry yields "Default", put in the cache but not written to the
// registry.
const char16_t* getCurrentRegistryProfileNameL(bool useCache)
{
    if (useCache && g_currentProfile[0] != u'\0') return g_currentProfile;
    Key root;
    std::u16string name;
    if (root.open(HKEY_CURRENT_USER, getRegistryProfilesRootL(), KEY_READ) &&
        profiles::readText(root.get(), nullptr, kProfileCacheChars, name) && !name.empty())
        setCache(name);
    else
        setCache(kDefaultProfile);
    return g_currentProfile;
}

bool getCurrentRegistryProfileName(char16_t* buffer, int32_t size, bool useCache)
{
    return copyOut(getCurrentRegistryProfileNameL(useCache), buffer, size);
}

bool setCurrentRegistryProfileName(const char16_t* name)
{
    if (!name) return false;
    Key root;
    if (!root.create(HKEY_CURRENT_USER, getRegistryProfilesRootL())) return false;
    const std::u16string_view text(name);
    if (!profiles::writeText(root.get(), nullptr, text)) return false;
    // Follows the registry write, so a failed write leaves the cached name as it was.
    setCache(text);
    if (text.size() >= kProfileCacheChars) return false;
    // The record per language is an extra: its failure does not change the result.
    OvLanguageTools::setRegCurrentProfileOfLanguage(OvLanguageTools::GetAppLangId(), name);
    return true;
}

bool getRegCurrentProfileRoot(char16_t* buffer, int32_t size, bool useCache)
{
    const std::u16string path =
        std::u16string(getRegistryProfilesRootL()) + u'\\' + getCurrentRegistryProfileNameL(useCache);
    return copyOut(path, buffer, size);
}

bool getRegCurrentProfileDRXStartupAppsRoot(char16_t* buffer, int32_t size)
{
    // The path is put together once, from the profile current at the first call, and the same text
    // is handed out for the rest of the process.
    if (!g_startupAppsKnown) {
        const std::u16string path = currentProfilePath() + u"\\Addins";
        const size_t n = std::min(path.size(), kStartupPathChars - 1);
        std::copy(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n), g_startupApps);
        g_startupApps[n] = u'\0';
        g_startupAppsKnown = true;
    }
    if (!buffer || size <= 0) return false;
    const std::u16string_view text(g_startupApps);
    if (copyOut(text, buffer, size)) return true;
    // A short buffer gets the start of the path and a terminator, with false as the result: size 9
    // leaves "Software".
    const size_t n = static_cast<size_t>(size) - 1;
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = u'\0';
    return false;
}

bool deleteRegSubKeyOfCurrentProfile(const char16_t* subKey)
{
    if (!subKey) return false;
    // A path cut to fit would name another key: such a path is refused instead.
    const std::u16string path = currentProfilePath();
    if (path.size() >= kProfileCacheChars) return false;
    Key key;
    if (!key.open(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS)) return false;
    // RegDeleteKeyW removes a key only when it has no subkeys; one with children makes this return
    // false.
    return RegDeleteKeyW(key.get(), subKey) == ERROR_SUCCESS;
}

bool getInstallDir(char16_t* buffer, int32_t size)
{
    if (!buffer || size <= 0) return false;
    Key key;
    if (!key.open(HKEY_LOCAL_MACHINE, getRegistryORVARootL(), KEY_READ)) return false;
    DWORD type = 0;
    DWORD bytes = 0;
    // Sizes are in bytes, the caller's buffer in characters: size 260 admits up to 520 bytes.
    // Nothing is written to the buffer until all checks have passed.
    if (RegQueryValueExW(key.get(), u"installDir", nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_SZ || bytes < sizeof(char16_t) || bytes % sizeof(char16_t) != 0 ||
        bytes > static_cast<DWORD>(size) * sizeof(char16_t))
        return false;
    std::vector<char16_t> data(bytes / sizeof(char16_t));
    DWORD got = bytes;
    // A registry text need not be stored with its terminator and may change between the two
    // queries, so the length is compared again and the last character must be zero.
    if (RegQueryValueExW(key.get(), u"installDir", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) !=
            ERROR_SUCCESS ||
        got != bytes || data.back() != u'\0')
        return false;
    std::copy(data.begin(), data.end(), buffer);
    return true;
}

// Creates the key when it does not exist; the caller closes the handle with RegCloseKey.
HKEY OvRegOpenKey(const char16_t* keyPath)
{
    if (!keyPath) return nullptr;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool OvRegQueryValue(HKEY key, const char16_t* name, uint32_t& value)
{
    // An empty name would mean the key's default value, which these helpers do not reach.
    if (!key || !name || !*name) return false;
    return profiles::readNumber(key, name, value);
}

bool OvRegQueryValue(HKEY key, const char16_t* name, char16_t* buffer, int32_t size)
{
    if (!key || !name || !*name || !buffer || size <= 0) return false;
    std::u16string text;
    return profiles::readText(key, name, static_cast<size_t>(size), text) && copyOut(text, buffer, size);
}

bool OvRegSetValue(HKEY key, const char16_t* name, uint32_t value)
{
    if (!key || !name || !*name) return false;
    return profiles::writeNumber(key, name, value);
}

bool OvRegSetValue(HKEY key, const char16_t* name, const char16_t* text, uint32_t type)
{
    if (!key || !name || !*name || !text) return false;
    return profiles::writeText(key, name, text, type);
}

// Copies into an existing target without clearing it first, so values found only there stay. Each
// direct subkey goes over as a whole tree, then the key's own values follow; the first error stops
// the work and leaves what was copied so far.
bool OvCopyRegistryKey(HKEY sourceParent, HKEY targetParent, const char16_t* sourceSubKey,
                       const char16_t* targetSubKey)
{
    Key source;
    Key target;
    // The source is opened first, so a missing source creates no target key.
    if (!source.open(sourceParent, sourceSubKey, KEY_READ) || !target.create(targetParent, targetSubKey))
        return false;
    DWORD maxSubKey = 0;
    DWORD maxValueName = 0;
    DWORD maxValueData = 0;
    LONG last = RegQueryInfoKeyW(source.get(), nullptr, nullptr, nullptr, nullptr, &maxSubKey, nullptr, nullptr,
                                 &maxValueName, &maxValueData, nullptr, nullptr);
    if (last != ERROR_SUCCESS) return false;
    // One buffer for both kinds of names; the reported lengths leave out the terminator, hence the
    // extra character.
    std::vector<char16_t> name(std::max(maxSubKey, maxValueName) + 1, u'\0');
    for (DWORD i = 0;; ++i) {
        // Reset for each entry, since the call replaces the capacity with the length of the name
        // found.
        DWORD length = static_cast<DWORD>(name.size());
        const LONG r = RegEnumKeyExW(source.get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        last = r;
        if (r != ERROR_SUCCESS) break;
        Key child;
        if (!child.create(target.get(), name.data())) {
            last = ERROR_CANTWRITE;
            break;
        }
        last = SHCopyKeyW(source.get(), name.data(), child.get(), 0);
        if (last != ERROR_SUCCESS) break;
    }
    if (last == ERROR_SUCCESS) {
        // The extra byte keeps the buffer from being empty when no value holds data.
        std::vector<BYTE> data(maxValueData + 1);
        for (DWORD i = 0;; ++i) {
            DWORD length = static_cast<DWORD>(name.size());
            DWORD bytes = static_cast<DWORD>(data.size());
            DWORD type = 0;
            const LONG r = RegEnumValueW(source.get(), i, name.data(), &length, nullptr, &type, data.data(), &bytes);
            if (r == ERROR_NO_MORE_ITEMS) break;
            last = r;
            if (r != ERROR_SUCCESS) break;
            // A name of length 0 is the key's default value, which for a profile holds its
            // description.
            last = RegSetValueExW(target.get(), length ? name.data() : nullptr, 0, type, data.data(), bytes);
            if (last != ERROR_SUCCESS) break;
        }
    }
    return last == ERROR_SUCCESS;
}

bool OvRenameRegistryKey(HKEY parent, const char16_t* oldSubKey, const char16_t* newSubKey)
{
    // Copied onto itself, the key would then be deleted.
    if (!oldSubKey || !newSubKey || win::compareNoCase(oldSubKey, newSubKey) == 0) return false;
    if (!OvCopyRegistryKey(parent, parent, oldSubKey, newSubKey)) return false;
    // Runs only after a complete copy; a leftover old key does not turn the rename into a failure.
    SHDeleteKeyW(parent, oldSubKey);
    return true;
}

void ov_setlocale()
{
    std::setlocale(LC_ALL, "C");
    // Must come second, as LC_ALL would reset it. Numbers keep the decimal point of the "C"
    // locale.
    std::setlocale(LC_CTYPE, "");
}

// The interface language and the profile chosen per language.
#include <cstring>
#include <string>

#include "OrvaProfilesManager.h"
#include "OvLanguageTools.h"
#include "RegUtil.h"
#include "win/file.h"
#include "win/locale.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/resource.h"
#include "win/text.h"

using profiles::copyOut;
using profiles::Key;

// 1033 until SetAppLangId is called; LoadCurrentLangResourceFile and the profile recorded per
// language go by it.
uint16_t OvLanguageTools::m_installedLangId = 1033;

namespace {

constexpr uint16_t kEnglish = 1033;
constexpr char16_t kMachineSettings[] = u"SOFTWARE\\Pelvare\\Vardaplan\\2018\\Settings";
// A path of the translation database is a file name; longer is no path.
constexpr size_t kMaxPathChars = 32768;

// The language folder names its language in string 90000; string ids are 16-bit and Windows looks up
// the low word of the number.
constexpr UINT kLanguageIdString = 90000u & 0xFFFFu;

// 0 means nothing cached, which is why setCurrentUILanguage refuses 0 as a language.
uint16_t g_uiLanguageCache = 0;

std::u16string settingsPath()
{
    return std::u16string(getRegistryORVARootL()) + u"\\Settings";
}

std::u16string abbreviationOf(uint32_t langId)
{
    char16_t text[16] = {};
    if (GetLocaleInfoW(langId, LOCALE_SABBREVLANGNAME, text, 16) <= 0) return {};
    return text;
}

std::u16string langFolder()
{
    return profiles::programFolder() + u"lang\\";
}

void writeDefaultDatabase(HKEY settings)
{
    std::u16string existing;
    DWORD type = 0;
    // Only the presence of the value counts, so a stored empty path is kept and not replaced by
    // the default.
    if (RegQueryValueExW(settings, u"TRANSLATIONS_DATABASE", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS)
        return;
    profiles::writeText(settings, u"TRANSLATIONS_DATABASE", profiles::programFolder() + u"CADTranslations.mdb");
}

}  // namespace

void OvLanguageTools::SetAppLangId(uint16_t langId)
{
    m_installedLangId = langId;
}

uint16_t OvLanguageTools::GetAppLangId()
{
    return m_installedLangId;
}

// With useCache false the registry is read afresh and the cache is neither used nor filled.
uint16_t OvLanguageTools::getCurrentUILanguage(bool useCache)
{
    if (g_uiLanguageCache != 0 && useCache) return g_uiLanguageCache;
    Key settings;
    if (!settings.open(HKEY_CURRENT_USER, settingsPath().c_str(), KEY_READ)) return kEnglish;
    uint32_t value = kEnglish;
    if (profiles::readNumber(settings.get(), u"UILANGID", value) && useCache)
        g_uiLanguageCache = static_cast<uint16_t>(value);
    return static_cast<uint16_t>(value);
}

bool OvLanguageTools::setCurrentUILanguage(uint32_t localeId, uint16_t uiLangId)
{
    if (uiLangId == 0) return false;
    // Locale 0 changes the language for this process only; the registry stays as it is.
    if (localeId == 0) {
        g_uiLanguageCache = uiLangId;
        return true;
    }
    if (localeId != 1024 && localeId != 2048 && localeId != uiLangId) {
        // A regional locale may stay when its primary language is the interface language: 3079
        // (0x0C07) normalizes to 0x0407 = 1031 and is kept for 1031, while 1036 with 1031 is
        // replaced by 1031. For 1033 every locale is kept.
        const bool keep = NormalizeLocale(localeId) == uiLangId || uiLangId == kEnglish;
        if (!keep) localeId = uiLangId;
    }
    Key settings;
    if (!settings.create(HKEY_CURRENT_USER, settingsPath().c_str())) return true;
    profiles::writeNumber(settings.get(), u"UILANGID", localeId);
    if (!profiles::writeText(settings.get(), u"UILANG", abbreviationOf(localeId))) return false;
    // The registry holds the locale, the cache the interface language, and the two can differ. On
    // this path the cache changes only after UILANG has been written.
    g_uiLanguageCache = uiLangId;
    return true;
}

uint16_t OvLanguageTools::getLanguageIdFromSettingsReg()
{
    uint32_t value = kEnglish;
    Key settings;
    settings.create(HKEY_CURRENT_USER, settingsPath().c_str());
    if (!profiles::readNumber(settings.get(), u"UILANGID", value)) {
        Key machine;
        if (machine.open(HKEY_LOCAL_MACHINE, kMachineSettings, KEY_READ)) {
            value = kEnglish;
            profiles::readNumber(machine.get(), u"UILANGID", value);
            // Once copied to the user's settings, the value is found there by the next call, and
            // later changes of the machine value no longer reach this user.
            profiles::writeNumber(settings.get(), u"UILANGID", value);
        }
    }
    return static_cast<uint16_t>(value);
}

bool OvLanguageTools::setLangChangeFlag(bool changed)
{
    Key settings;
    if (!settings.create(HKEY_CURRENT_USER, settingsPath().c_str())) return true;
    return profiles::writeNumber(settings.get(), u"LANGCHANGE", changed ? 1u : 0u);
}

bool OvLanguageTools::getLangChangeFlag()
{
    Key settings;
    uint32_t value = 0;
    // Only a stored 1 counts as changed; a missing key or value reads as false, and no key is
    // created by asking.
    return settings.open(HKEY_CURRENT_USER, settingsPath().c_str(), KEY_READ) &&
           profiles::readNumber(settings.get(), u"LANGCHANGE", value) && value == 1;
}

bool OvLanguageTools::setTranslationsDatabase(const char16_t* path)
{
    Key settings;
    if (!settings.create(HKEY_CURRENT_USER, settingsPath().c_str())) return false;
    // Null is stored as an empty path, which writeDefaultDatabase then leaves alone because the
    // value exists.
    profiles::writeText(settings.get(), u"TRANSLATIONS_DATABASE", path ? path : u"");
    return true;
}

void OvLanguageTools::initTranslationsDatabasePath()
{
    Key settings;
    if (settings.create(HKEY_CURRENT_USER, settingsPath().c_str())) writeDefaultDatabase(settings.get());
}

char16_t* OvLanguageTools::getTranslationsDatabase()
{
    Key settings;
    if (!settings.create(HKEY_CURRENT_USER, settingsPath().c_str())) return nullptr;
    // Comes before the read, so a user without the value gets the default path on the first call.
    writeDefaultDatabase(settings.get());
    // The stored text need not end in a terminator: the copy handed back always does.
    std::u16string path;
    if (!profiles::readText(settings.get(), u"TRANSLATIONS_DATABASE", kMaxPathChars, path)) return nullptr;
    // Allocated with new[] and owned by the caller, who frees it with delete[].
    auto* result = new char16_t[path.size() + 1];
    std::memcpy(result, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    return result;
}

uint32_t OvLanguageTools::GetLocaleInfoI(uint32_t localeId, uint32_t type)
{
    DWORD value = 0;
    // LOCALE_RETURN_NUMBER makes Windows store a DWORD in the text buffer; the size is still
    // counted in characters, here 4 / 2 = 2.
    if (GetLocaleInfoW(localeId, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                       sizeof(value) / sizeof(char16_t)) <= 0)
        return 0;
    return value;
}

uint16_t OvLanguageTools::NormalizeLocale(uint32_t localeId)
{
    const uint32_t language = GetLocaleInfoI(localeId, LOCALE_ILANGUAGE);
    // Keeps the low ten bits, the primary language, and puts the default sublanguage on top: 2057
    // is 0x0809, its low bits are 9, and 9 | 0x400 gives 0x0409 = 1033. A failed lookup yields 0
    // and so 1024.
    return static_cast<uint16_t>((language & 0x3FF) | 0x400);
}

uint16_t OvLanguageTools::FindSupportedLanguageID(uint32_t localeId, const char16_t* resourceFile)
{
    if (resourceFile) {
        const DWORD attributes = GetFileAttributesW((langFolder() + u"ENU").c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, so it must be ruled out before the directory
        // bit means anything.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return static_cast<uint16_t>(localeId);
    }
    return kEnglish;
}

HINSTANCE OvLanguageTools::LoadResourceFile(uint32_t localeId, const char16_t* resourceFile, uint16_t* foundId)
{
    if (!resourceFile) return nullptr;
    const std::u16string path = langFolder() + u"ENU\\" + resourceFile;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    // The module belongs to the caller, and foundId is written only when it loaded.
    HINSTANCE module = LoadLibraryW(path.c_str());
    if (module && foundId) *foundId = FindSupportedLanguageID(localeId, resourceFile);
    return module;
}

HINSTANCE OvLanguageTools::LoadCurrentLangResourceFile(const char16_t* resourceFile)
{
    return LoadResourceFile(m_installedLangId, resourceFile, nullptr);
}

uint16_t OvLanguageTools::IsLangInstalled(const char16_t* abbreviation)
{
    if (!abbreviation || win::lengthBounded(abbreviation, 4) != 3) return 0;
    const std::u16string folder = langFolder() + abbreviation;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    HINSTANCE module = LoadLibraryW((folder + u"\\OrvaRes.dll").c_str());
    if (!module) return 0;
    char16_t text[11] = {};
    // The text is a hexadecimal id: "0407" becomes 0x0407 = 1031. The string number passed is
    // 90000 - 65536 = 24464. LoadStringW copies the text into the buffer, so the module can be
    // released before parsing.
    const int n = LoadStringW(module, kLanguageIdString, text, 11);
    FreeLibrary(module);
    if (n <= 0) return 0;
    return static_cast<uint16_t>(win::parseULong(text, nullptr, 16));
}

bool OvLanguageTools::setRegCurrentProfileOfLanguage(uint16_t langId, const char16_t* profileName)
{
    if (!profileName) return false;
    const std::u16string name = abbreviationOf(langId);
    // An empty value name would address the key's default value, where the current profile's name
    // is kept.
    if (name.empty()) return false;
    Key root;
    return root.create(HKEY_CURRENT_USER, getRegistryProfilesRootL()) &&
           profiles::writeText(root.get(), name.c_str(), profileName);
}

bool OvLanguageTools::getRegCurrentProfileOfLanguage(uint16_t langId, char16_t* buffer, int32_t size)
{
    if (!buffer || size <= 0) return false;
    const std::u16string name = abbreviationOf(langId);
    Key root;
    std::u16string profile;
    if (!name.empty() && root.open(HKEY_CURRENT_USER, getRegistryProfilesRootL(), KEY_READ) &&
        profiles::readText(root.get(), name.c_str(), static_cast<size_t>(size), profile))
        return copyOut(profile, buffer, size);
    return OvGetDefaultProfileName(buffer, size, langId);
}

bool OvLanguageTools::OvGetDefaultProfileName(char16_t* buffer, int32_t size, uint16_t langId)
{
    std::u16string name = u"Default";
    if (langId != kEnglish) {
        char16_t language[128] = {};
        if (GetLocaleInfoW(langId, LOCALE_SENGLANGUAGE, language, 128) <= 0) return false;
        // 1033 gives "Default", 1031 gives "Default (German)".
        name += u" (" + std::u16string(language) + u")";
    }
    return copyOut(name, buffer, size);
}

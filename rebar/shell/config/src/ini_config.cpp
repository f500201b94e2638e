// Loading the product definition and the module's shared configuration object.
#include "config/ini_config.h"

#include <cmath>
#include <vector>

#include "win/file.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

#ifndef INI_CONFIG_PLUGIN
#define INI_CONFIG_PLUGIN 0
#endif
#ifndef INI_CONFIG_MODULE
#define INI_CONFIG_MODULE u"MOBREL2D.EXE"
#endif

namespace {

// Paths, module names and the data path are held in buffers of this many characters on Windows; a longer
// text is refused rather than cut, so nothing is ever loaded from a truncated path.
constexpr size_t kPathBuffer = 1024;

constexpr char16_t kShellFolders[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

void trim_trailing_separators(std::u16string& text)
{
    while (!text.empty() && is_separator(text.back())) text.pop_back();
}

}  // namespace

config_file_exception::config_file_exception(int32_t cause, int32_t osError, std::u16string fileName)
    : std::runtime_error("config.ini could not be loaded"), m_cause(cause), m_osError(osError),
      m_fileName(std::move(fileName))
{
}

uint32_t RegistryViewFromSetting(bool present, int32_t setting)
{
    if (!present) return 0;
    if (setting == 0) return KEY_WOW64_32KEY;
    if (setting == 1) return KEY_WOW64_64KEY;
    return 0;
}

uint32_t VersionCode(double version)
{
    // A negative, huge or non-numeric version has no code; 0 is "no version" to every caller.
    if (!std::isfinite(version) || version < 0 || version >= 32768.0) return 0;
    auto major = static_cast<uint32_t>(version);
    double fraction = version - major;
    auto hundredths = static_cast<uint32_t>(fraction * 1000.0 + 0.5) / 10;
    return major * 65536u + hundredths;
}

// ---- construction and loading

ini_config::ini_config()
{
    std::u16string folder;
    int32_t status = 2;
    if (find_module_config_folder(INI_CONFIG_MODULE, folder)) load(folder, &status);
    if (!m_loaded) throw config_file_exception(status, -1, u"config.ini");
}

ini_config::ini_config(const std::u16string& folder)
{
    int32_t status = 2;
    load(folder, &status);
}

ini_config::~ini_config() = default;

bool ini_config::find_module_config_folder(const char16_t* moduleName, std::u16string& folder)
{
    folder.clear();
    HMODULE module = moduleName ? GetModuleHandleW(moduleName) : nullptr;
    std::vector<char16_t> name(kPathBuffer);
    DWORD n = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0 || n >= name.size() - 1) return false;
    std::u16string path(name.data(), n);
    size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string::npos) return false;
    folder = path.substr(0, cut);
    return true;
}

bool ini_config::read_text_value(const char16_t* key, std::u16string& value)
{
    char16_t* text = nullptr;
    if (!get_string(key, &text, kIniEmptyMarker)) return false;
    value.assign(text);
    release(text);
    return true;
}

bool ini_config::read_int_value(const char16_t* key, int32_t* value) { return get_int(key, value); }

bool ini_config::read_app_data(int csidl, HKEY fallbackRoot, const char16_t* fallbackValue,
                               const std::u16string& datPath, std::u16string& makerFolder,
                               std::u16string& dataFolder)
{
    char16_t buf[MAX_PATH] = {};
    std::u16string base;
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf) == S_OK && buf[0]) {
        base.assign(buf);
    } else {
        reg_store shell;
        char16_t* text = nullptr;
        if (!shell.open(fallbackRoot, kShellFolders, false, 0) || !shell.get_string(fallbackValue, &text, nullptr))
            return false;
        base.assign(text);
        release(text);
    }
    trim_trailing_separators(base);
    base += u'\\';
    makerFolder = base + u"Yldon";
    dataFolder = base + datPath;
    trim_trailing_separators(dataFolder);
    return true;
}

bool ini_config::load(const std::u16string& folder, int32_t* status)
{
    int32_t localStatus = 2;
    if (!status) status = &localStatus;
    m_loaded = false;
    m_windowNames[0] = u"AutoCAD LT";
    m_windowNames[1] = u"AutoCAD LT - ";
    m_windowNames[2].clear();
    m_windowNames[3].clear();
    *status = 2;
    m_moduleFolder = folder;

    const std::u16string path = folder + u"\\config.ini";
    bool ownPlatform = false;
    auto finish = [&]() {
        // Step 13 runs whatever happened before.
        m_topRows.clear();
        m_rightRows.clear();
        m_leftRows.clear();
        if (m_loaded && ownPlatform) read_toolbar_rows(path);
        return m_loaded;
    };
    if (path.size() >= kPathBuffer || !open(path.c_str(), u"SETTINGS")) return finish();
    set_text_mode(true);
    *status = 1;

    std::u16string text;
    if (read_text_value(u"AcadDDE", text)) m_ddeName = text;
    static const char16_t* const windowKeys[] = {u"AcadWndName_1", u"AcadWndName_2", u"AcadWndName_3",
                                                 u"AcadWndName_4"};
    for (int i = 0; i < 4; ++i)
        if (read_text_value(windowKeys[i], text)) m_windowNames[i] = text;

    if (!read_text_value(u"AcadRegPath", m_hostKey)) return finish();
    ownPlatform = win::toUpper(m_hostKey).find(u"PELVARE") != std::u16string::npos;

    // The plug-ins read the user key only for the own platform; an outside host shares the machine key.
    if (INI_CONFIG_PLUGIN && !ownPlatform) {
        m_hostUserKey = m_hostKey;
    } else if (!read_text_value(u"AcadRegPathUser", m_hostUserKey)) {
        return finish();
    }
    if (!read_text_value(u"MobrelRegPath", m_productKey)) return finish();
    if (!read_text_value(u"Install", m_installLetters)) return finish();

    if (read_text_value(u"NoTestNetModule", text)) m_noTestNetModule = text;
    int32_t value = 0;
    bool present = read_int_value(u"RegHiveMobrel", &value);
    m_productRegistryView = RegistryViewFromSetting(present, value);
    present = read_int_value(u"RegHiveAutoCAD", &value);
    m_hostRegistryView = RegistryViewFromSetting(present, value);
    m_ddeHack = read_int_value(u"DDE_HACK", &value) ? value : 0;
    m_toolbarHack = read_int_value(u"TB_HACK", &value) && value != 0;
    m_menuHack = read_int_value(u"MENU_HACK", &value) && value != 0;
    m_insertsUnitless = read_int_value(u"INSERTS_UNITLESS", &value) && value != 0;

    double number = 0;
    m_version2D = get_double(u"Version2D", &number) ? VersionCode(number) : 0;
    m_versionQOV = get_double(u"VersionQOV", &number) ? static_cast<int32_t>(VersionCode(number)) : 0;

    std::u16string datPath;
    if (!read_text_value(u"MobrelDatPath", datPath) || datPath.size() >= kPathBuffer) return finish();

    if (!read_app_data(CSIDL_COMMON_APPDATA, HKEY_LOCAL_MACHINE, u"Common AppData", datPath, m_commonMakerFolder,
                       m_commonDataFolder))
        return finish();
    if (!read_app_data(CSIDL_APPDATA, HKEY_CURRENT_USER, u"AppData", datPath, m_userMakerFolder, m_userDataFolder))
        return finish();

    if (!read_text_value(u"ProfileName", m_profileName)) {
        const char16_t* fmt = u"Mobrel 2D %i";
        if (m_version2D != 0 && m_versionQOV != 0)
            fmt = u"Mobrel 2D/QOV %i";
        else if (m_versionQOV != 0)
            fmt = u"Mobrel QOV %i";
        m_profileName = win::format(fmt, static_cast<int32_t>(m_version2D / 65536));
    }
    if (read_text_value(u"ProfileNameToolbar", text)) m_toolbarProfileName = text;
    m_loadADTObjects = read_int_value(u"LoadADTObjects", &value) ? value : 0;
    m_hasLocaleId = read_int_value(u"tzLocaleID", &value);
    m_localeId = m_hasLocaleId ? value : 1029;
    m_hasAssistId = read_int_value(u"tzAssistID", &value);
    m_assistId = m_hasAssistId ? value : 0;
    if (read_int_value(u"UseLangAbbrev", &value)) m_useLangAbbrev = value != 0;

    discover_host(ownPlatform);
    return finish();
}

// ---- the shared object

namespace {

ini_config* g_config = nullptr;

#if INI_CONFIG_PLUGIN
// A plug-in's object ends with the module, so a module loaded again reads config.ini afresh.
struct ConfigStoreCleanup {
    ~ConfigStoreCleanup() { DestroyConfigStore(); }
} g_cleanup;
#endif

}  // namespace

ini_config& EnsureConfigStore()
{
    if (!g_config) g_config = new ini_config();
    return *g_config;
}

void DestroyConfigStore()
{
    delete g_config;
    g_config = nullptr;
}

bool HasConfigStore() { return g_config != nullptr; }

// ---- path builders

std::u16string& AppendLanguageFolder(const ini_config& config, std::u16string& path)
{
    if (!config.use_lang_abbrev()) return path;
    if (config.host_kind() != 3) return path += u"\\cs";
    path += u'\\';
    return path += config.language_abbreviation();
}

std::u16string& GetUserDataRelativePath(const ini_config& config, std::u16string& out)
{
    const std::u16string& data = config.user_data_folder();
    const std::u16string& maker = config.user_maker_folder();
    out.clear();
    if (data.size() > maker.size()) out = data.substr(maker.size());
    size_t lead = 0;
    while (lead < out.size() && is_separator(out[lead])) ++lead;
    out.erase(0, lead);
    for (auto& c : out)
        if (c == u'/') c = u'\\';
    return out;
}

std::u16string& GetUserDataRelativeKey(const ini_config& config, std::u16string& out)
{
    GetUserDataRelativePath(config, out);
    for (auto& c : out)
        if (is_separator(c)) c = u'_';
    return out;
}

std::u16string& GetHostSupportFolder(const ini_config& config, std::u16string& out)
{
    out = config.host_roaming_folder();
    trim_trailing_separators(out);
    return out += u"\\Support";
}

std::u16string& GetHostProfilesFolder(const ini_config& config, std::u16string& out)
{
    out = config.host_roaming_folder();
    trim_trailing_separators(out);
    return out += u"\\Support\\Profiles";
}

std::u16string& AppendLanguageFolder(std::u16string& path) { return AppendLanguageFolder(EnsureConfigStore(), path); }

std::u16string& GetModuleLanguageFolder(std::u16string& out)
{
    const ini_config& config = EnsureConfigStore();
    out = config.module_folder();
    return AppendLanguageFolder(config, out);
}

std::u16string& GetUserDataLanguageFolder(std::u16string& out)
{
    const ini_config& config = EnsureConfigStore();
    out = config.user_data_folder();
    return AppendLanguageFolder(config, out);
}

std::u16string& GetCommonDataLanguageFolder(std::u16string& out)
{
    const ini_config& config = EnsureConfigStore();
    out = config.common_data_folder();
    return AppendLanguageFolder(config, out);
}

std::u16string& GetModuleUserDataCacheFolder(std::u16string& out)
{
    out = EnsureConfigStore().module_folder();
    return out += u"\\UserDataCache";
}

std::u16string& GetModuleUserDataCacheLanguageFolder(std::u16string& out)
{
    const ini_config& config = EnsureConfigStore();
    out = config.module_folder() + u"\\UserDataCache";
    return AppendLanguageFolder(config, out);
}

std::u16string& GetUserDataRelativePath(std::u16string& out) { return GetUserDataRelativePath(EnsureConfigStore(), out); }
std::u16string& GetUserDataRelativeKey(std::u16string& out) { return GetUserDataRelativeKey(EnsureConfigStore(), out); }
std::u16string& GetHostSupportFolder(std::u16string& out) { return GetHostSupportFolder(EnsureConfigStore(), out); }
std::u16string& GetHostProfilesFolder(std::u16string& out) { return GetHostProfilesFolder(EnsureConfigStore(), out); }

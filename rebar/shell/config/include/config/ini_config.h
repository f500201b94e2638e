// The product definition of the rebar application: config.ini beside the running module ("SETTINGS" and
// "ORVA_TBPOS") together with the registry and the host it names. One object per module; callers only read.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ini_store.h"

// The definition could not be loaded. cause: 1 the folder was found but loading failed, 2 no folder.
class config_file_exception : public std::runtime_error {
public:
    config_file_exception(int32_t cause, int32_t osError, std::u16string fileName);
    int32_t cause() const { return m_cause; }
    int32_t os_error() const { return m_osError; }
    const std::u16string& file_name() const { return m_fileName; }

private:
    int32_t m_cause;
    int32_t m_osError;
    std::u16string m_fileName;
};

// Registry views: the access flag added to every open of the product or host key.
uint32_t RegistryViewFromSetting(bool present, int32_t setting);
// 16.1 -> 16 * 65536 + 10: the fraction in hundredths, rounded from thousandths.
uint32_t VersionCode(double version);

class ini_config : public prf_store {
public:
    // Loads from the folder of this deliverable's module (or of the program) and throws
    // config_file_exception when that fails.
    ini_config();
    // Loads from the given folder; never throws: ask is_loaded.
    explicit ini_config(const std::u16string& folder);
    ~ini_config() override;

    // status: 2 until config.ini could be opened, then 1. Returns is_loaded().
    bool load(const std::u16string& folder, int32_t* status);

    // Host start switches for a host of the outside vendor (empty for the own platform).
    const std::u16string& build_host_switches();
    // The product and language ids of a host key ending in "-<product>:<language>" (hexadecimal).
    bool parse_host_ids(uint32_t* productId, uint32_t* languageId) const;

    const std::u16string& host_key() const { return m_hostKey; }
    const std::u16string& host_user_key() const { return m_hostUserKey; }
    const std::u16string& host_folder() const { return m_hostFolder; }
    const std::u16string& host_support_folder() const { return m_hostSupportFolder; }
    const std::u16string& product_key() const { return m_productKey; }
    const std::u16string& install_letters() const { return m_installLetters; }
    const std::u16string& user_data_folder() const { return m_userDataFolder; }
    const std::u16string& common_data_folder() const { return m_commonDataFolder; }
    const std::u16string& profile_name() const { return m_profileName; }
    const std::u16string& toolbar_profile_name() const { return m_toolbarProfileName; }
    const std::u16string& dde_name() const { return m_ddeName; }
    const std::u16string& window_name_1() const { return m_windowNames[0]; }
    const std::u16string& window_name_2() const { return m_windowNames[1]; }
    const std::u16string& window_name_3() const { return m_windowNames[2]; }
    const std::u16string& window_name_4() const { return m_windowNames[3]; }
    const std::u16string& host_roaming_folder() const { return m_hostRoamingFolder; }
    const std::u16string& host_all_users_folder() const { return m_hostAllUsersFolder; }
    const std::u16string& host_local_folder() const { return m_hostLocalFolder; }
    const std::u16string& module_folder() const { return m_moduleFolder; }
    const std::u16string& host_switches() const { return m_hostSwitches; }
    const std::u16string& language_abbreviation() const { return m_languageAbbreviation; }
    const std::u16string& user_maker_folder() const { return m_userMakerFolder; }
    const std::u16string& common_maker_folder() const { return m_commonMakerFolder; }
    const std::u16string& no_test_net_module() const { return m_noTestNetModule; }
    uint32_t version_2d() const { return m_version2D; }
    int32_t version_qov() const { return m_versionQOV; }
    bool use_lang_abbrev() const { return m_useLangAbbrev; }
    bool is_loaded() const { return m_loaded; }
    int32_t host_kind() const { return m_hostKind; }
    int32_t host_release() const { return m_hostRelease; }
    int32_t load_adt_objects() const { return m_loadADTObjects; }
    int32_t locale_id() const { return m_localeId; }
    bool has_locale_id() const { return m_hasLocaleId; }
    int32_t assist_id() const { return m_assistId; }
    bool has_assist_id() const { return m_hasAssistId; }
    uint32_t product_registry_view() const { return m_productRegistryView; }
    uint32_t host_registry_view() const { return m_hostRegistryView; }
    int32_t dde_hack() const { return m_ddeHack; }
    bool toolbar_hack() const { return m_toolbarHack; }
    bool menu_hack() const { return m_menuHack; }
    bool inserts_unitless() const { return m_insertsUnitless; }
    // Copy a row array into the caller's, which is emptied first.
    void get_top_rows(std::vector<std::u16string>& rows) const { rows = m_topRows; }
    void get_right_rows(std::vector<std::u16string>& rows) const { rows = m_rightRows; }
    void get_left_rows(std::vector<std::u16string>& rows) const { rows = m_leftRows; }

    // The folder of `moduleName` when the process has it loaded, else the program's: false when the
    // file name cannot be had or holds no separator.
    static bool find_module_config_folder(const char16_t* moduleName, std::u16string& folder);

private:
    bool read_text_value(const char16_t* key, std::u16string& value);
    bool read_int_value(const char16_t* key, int32_t* value);
    bool read_app_data(int csidl, HKEY fallbackRoot, const char16_t* fallbackValue, const std::u16string& datPath,
                       std::u16string& makerFolder, std::u16string& dataFolder);
    bool discover_host(bool ownPlatform);
    void discover_own_platform();
    bool discover_outside_host();
    void read_toolbar_rows(const std::u16string& configPath);

    std::u16string m_hostKey;
    std::u16string m_hostUserKey;
    std::u16string m_hostFolder;
    std::u16string m_hostSupportFolder;
    std::u16string m_productKey;
    std::u16string m_installLetters;
    std::u16string m_userDataFolder;
    std::u16string m_commonDataFolder;
    std::u16string m_profileName;
    std::u16string m_toolbarProfileName;
    std::u16string m_ddeName;
    std::u16string m_windowNames[4];
    std::u16string m_hostRoamingFolder;
    std::u16string m_hostAllUsersFolder;
    std::u16string m_hostLocalFolder;
    std::u16string m_moduleFolder;
    std::u16string m_hostSwitches;
    std::u16string m_languageAbbreviation;
    std::u16string m_userMakerFolder;
    std::u16string m_commonMakerFolder;
    std::u16string m_noTestNetModule;
    uint32_t m_version2D = 0;
    int32_t m_versionQOV = 0;
    bool m_useLangAbbrev = false;
    bool m_loaded = false;
    int32_t m_hostKind = 0;
    int32_t m_hostRelease = 0;
    int32_t m_loadADTObjects = 0;
    int32_t m_localeId = 1029;
    int32_t m_assistId = 0;
    bool m_hasLocaleId = false;
    bool m_hasAssistId = false;
    uint32_t m_productRegistryView = 0;
    uint32_t m_hostRegistryView = 0;
    int32_t m_ddeHack = 0;
    bool m_toolbarHack = false;
    bool m_menuHack = false;
    bool m_insertsUnitless = false;
    std::vector<std::u16string> m_topRows;
    std::vector<std::u16string> m_rightRows;
    std::vector<std::u16string> m_leftRows;
};

// The module's shared configuration object. EnsureConfigStore builds it on first use (and throws
// config_file_exception, leaving no object, when that fails); DestroyConfigStore deletes it.
ini_config& EnsureConfigStore();
void DestroyConfigStore();
// Whether the module's object exists (for tests and clean-up).
bool HasConfigStore();

// Path builders over the shared object: each fills `out` and returns it.
std::u16string& AppendLanguageFolder(std::u16string& path);
std::u16string& GetModuleLanguageFolder(std::u16string& out);
std::u16string& GetUserDataLanguageFolder(std::u16string& out);
std::u16string& GetCommonDataLanguageFolder(std::u16string& out);
std::u16string& GetModuleUserDataCacheFolder(std::u16string& out);
std::u16string& GetModuleUserDataCacheLanguageFolder(std::u16string& out);
std::u16string& GetUserDataRelativePath(std::u16string& out);
std::u16string& GetUserDataRelativeKey(std::u16string& out);
std::u16string& GetHostSupportFolder(std::u16string& out);
std::u16string& GetHostProfilesFolder(std::u16string& out);

// The same on a given object, for callers holding one of their own.
std::u16string& AppendLanguageFolder(const ini_config& config, std::u16string& path);
std::u16string& GetUserDataRelativePath(const ini_config& config, std::u16string& out);
std::u16string& GetUserDataRelativeKey(const ini_config& config, std::u16string& out);
std::u16string& GetHostSupportFolder(const ini_config& config, std::u16string& out);
std::u16string& GetHostProfilesFolder(const ini_config& config, std::u16string& out);

// The release year of an outside host of `kind` numbered major.minor; 2012 when not in the table.
int32_t HostReleaseYear(int32_t kind, int32_t major, int32_t minor);
// The ISO 639 name of a language id ("cs" for 0x405); empty when unknown.
std::u16string IsoLanguageName(uint32_t languageId);

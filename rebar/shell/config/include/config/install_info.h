// The product's installation beyond config.ini: the installation record, the installer's product and
// feature state, the PATH extension, file identity, instance object names and module versions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

// Installer states the product relies on.
enum : int32_t {
    INSTALLSTATE_UNKNOWN = -1,
    INSTALLSTATE_ABSENT = 2,
    INSTALLSTATE_LOCAL = 3,
    INSTALLSTATE_DEFAULT = 5,
};
inline constexpr uint32_t REINSTALLMODE_FILEOLDERVERSION = 0x4;
inline constexpr uint32_t REINSTALLMODE_USERDATA = 0x100;

// The Windows Installer's answers. There is no installer here: its state is read from the registry below
// the local machine, where a set-up (or a test) leaves it:
//   Software\Orva\Installer\Products\<product code>   "State" (DWORD): the product state, unknown when missing
//                                                     "RepairResult" (DWORD): what a repair answers, 0 when missing
//   ...\<product code>\Features                       one DWORD per feature: its state
// A successful repair makes the feature local.
namespace installer_state {
inline constexpr char16_t kProductsKey[] = u"Software\\Orva\\Installer\\Products";
int32_t query_product_state(const std::u16string& productCode);
int32_t query_feature_state(const std::u16string& productCode, const std::u16string& feature);
uint32_t reinstall_feature(const std::u16string& productCode, const std::u16string& feature, uint32_t mode);
uint32_t configure_feature(const std::u16string& productCode, const std::u16string& feature, int32_t state);
}  // namespace installer_state

// The installation record of the product, read at the launcher's start.
class ProductInstallInfo {
public:
    // view: the registry view of the product key (ini_config::product_registry_view).
    explicit ProductInstallInfo(std::u16string productKey, uint32_t view = 0);

    void read(HWND owner);
    void clear();
    void query_features();
    bool has_language_pack(const std::u16string& code) const;
    std::u16string language_pack_key(const std::u16string& code) const;
    // The installer's result, 0 for success; the product state when the product is not installed for this user.
    int32_t repair_user_data(HWND owner);

    bool valid = false;
    bool user_data_repaired = false;
    bool basic_feature = false;
    bool architecture_feature = false;
    bool mep_feature = false;
    bool czech_pack = false;
    bool english_pack = false;
    bool polish_pack = false;
    std::u16string version;
    std::u16string product_code;
    std::u16string install_code;
    std::u16string product_name;
    std::u16string install_folder;
    std::u16string further_text_1;
    std::u16string further_text_2;
    std::u16string product_key;

private:
    uint32_t m_view = 0;
};

// Folders by identity (volume serial and file index), so two spellings of one folder count once.
class FileIdentitySet {
public:
    FileIdentitySet() = default;
    FileIdentitySet(const FileIdentitySet&) = delete;
    FileIdentitySet& operator=(const FileIdentitySet&) = delete;
    ~FileIdentitySet();

    // False when the path cannot be opened.
    bool add(const std::u16string& path, size_t* index = nullptr);
    bool contains(const std::u16string& path, size_t* index = nullptr) const;
    void close_all();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        HANDLE handle;
        uint32_t volumeSerial;
        uint32_t indexHigh;
        uint32_t indexLow;
    };
    std::vector<Entry> m_entries;
};

// Puts the given folder and the maker's common program folders first in PATH, keeps the existing
// folders of PATH that are not among them, and drops the rest. PATH stays unchanged when it cannot be read.
void ExtendPath(const char16_t* folder);

// The 12 names of the system-wide objects by which running instances of the 2D and QOV product lines of
// versions 16.0 to 17.1 are recognised.
void BuildInstanceObjectNames(std::vector<std::u16string>& names);

// The module's file name cut at its last '\' or '/', with or without that separator; an empty buffer when
// the name cannot be had or does not fit.
void GetModuleFolder(HMODULE module, char16_t* buffer, uint32_t size, bool keepSeparator);

// The four 16-bit parts of the file or product version in version resource 1 of the module. Each out
// pointer may be null. False for a null module or when the resource is missing or malformed.
bool GetFileVersion(HMODULE module, uint16_t* major, uint16_t* minor, uint16_t* build, uint16_t* revision);
bool GetProductVersion(HMODULE module, uint16_t* major, uint16_t* minor, uint16_t* build, uint16_t* revision);
// The fixed part of a version resource image: parts[0..3] of the file (or product) version. Bounded.
bool ParseFixedVersion(const void* image, size_t size, bool product, uint16_t parts[4]);

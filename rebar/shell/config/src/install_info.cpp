// Installation record, installer state, PATH extension, file identity and module versions.
#include "config/install_info.h"

#include <cstring>
#include <utility>
#include <vector>

#include "config/ini_config.h"
#include "config/ini_store.h"
#include "win/env.h"
#include "win/file.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// A value as text whatever its type, in a buffer of 256 bytes as the installer record keeps it.
std::u16string read_record_text(HKEY root, const std::u16string& subkey, const char16_t* name, uint32_t view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return {};
    char16_t buf[129] = {};
    DWORD size = 256;
    DWORD type = REG_NONE;
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return {};
    return std::u16string(buf, win::lengthBounded(buf, size / 2));
}

std::u16string product_key_of(const std::u16string& productCode)
{
    return std::u16string(installer_state::kProductsKey) + u"\\" + productCode;
}

bool read_dword(HKEY root, const std::u16string& subkey, const char16_t* name, int32_t* value)
{
    reg_store store;
    if (!store.open(root, subkey.c_str(), false, 0)) return false;
    store.set_text_mode(false);
    return store.get_int(name, value);
}

bool open_identity(const std::u16string& path, HANDLE* handle, BY_HANDLE_FILE_INFORMATION* info)
{
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE || !h) return false;
    if (!GetFileInformationByHandle(h, info)) {
        CloseHandle(h);
        return false;
    }
    *handle = h;
    return true;
}

}  // namespace

// ---- installer state

namespace installer_state {

int32_t query_product_state(const std::u16string& productCode)
{
    int32_t state = INSTALLSTATE_UNKNOWN;
    if (productCode.empty() || !read_dword(HKEY_LOCAL_MACHINE, product_key_of(productCode), u"State", &state))
        return INSTALLSTATE_UNKNOWN;
    return state;
}

int32_t query_feature_state(const std::u16string& productCode, const std::u16string& feature)
{
    int32_t state = INSTALLSTATE_UNKNOWN;
    if (productCode.empty() ||
        !read_dword(HKEY_LOCAL_MACHINE, product_key_of(productCode) + u"\\Features", feature.c_str(), &state))
        return INSTALLSTATE_UNKNOWN;
    return state;
}

static uint32_t repair(const std::u16string& productCode, const std::u16string& feature)
{
    if (query_product_state(productCode) == INSTALLSTATE_UNKNOWN) return 1605;
    int32_t result = 0;
    if (!read_dword(HKEY_LOCAL_MACHINE, product_key_of(productCode), u"RepairResult", &result)) result = 0;
    if (result == 0) {
        reg_store features;
        if (!features.open(HKEY_LOCAL_MACHINE, (product_key_of(productCode) + u"\\Features").c_str(), true, 0))
            return 1603;
        features.set_text_mode(false);
        if (!features.set_int(feature.c_str(), INSTALLSTATE_LOCAL)) return 1603;
    }
    return static_cast<uint32_t>(result);
}

uint32_t reinstall_feature(const std::u16string& productCode, const std::u16string& feature, uint32_t /*mode*/)
{
    return repair(productCode, feature);
}

uint32_t configure_feature(const std::u16string& productCode, const std::u16string& feature, int32_t state)
{
    if (state != INSTALLSTATE_LOCAL) return 87;
    return repair(productCode, feature);
}

}  // namespace installer_state

// ---- the installation record

ProductInstallInfo::ProductInstallInfo(std::u16string key, uint32_t view) : product_key(std::move(key)), m_view(view)
{
}

void ProductInstallInfo::clear()
{
    valid = user_data_repaired = false;
    basic_feature = architecture_feature = mep_feature = false;
    czech_pack = english_pack = polish_pack = false;
    version.clear();
    product_code.clear();
    install_code.clear();
    product_name.clear();
    install_folder.clear();
    further_text_1.clear();
    further_text_2.clear();
}

void ProductInstallInfo::read(HWND owner)
{
    clear();
    if (product_key.empty()) return;
    version = read_record_text(HKEY_LOCAL_MACHINE, product_key, u"Version", m_view);
    product_code = read_record_text(HKEY_LOCAL_MACHINE, product_key, u"ProductCode", m_view);
    install_code = read_record_text(HKEY_LOCAL_MACHINE, product_key, u"InstallCode", m_view);
    product_name = read_record_text(HKEY_LOCAL_MACHINE, product_key, u"ProductName", m_view);
    install_folder = read_record_text(HKEY_LOCAL_MACHINE, product_key, u"InstallDir", m_view);
    std::u16string userInstallCode = read_record_text(HKEY_CURRENT_USER, product_key, u"InstallCode", m_view);
    if (product_code.empty()) return;

    query_features();
    czech_pack = has_language_pack(u"cs");
    english_pack = has_language_pack(u"en");
    polish_pack = has_language_pack(u"pl");
    if (install_code != userInstallCode) repair_user_data(owner);
    valid = !product_key.empty() && !version.empty() && !product_code.empty() && !install_folder.empty();
}

void ProductInstallInfo::query_features()
{
    if (installer_state::query_product_state(product_code) != INSTALLSTATE_DEFAULT) return;
    auto local = [&](const char16_t* feature) {
        return installer_state::query_feature_state(product_code, feature) == INSTALLSTATE_LOCAL;
    };
    basic_feature = local(u"MobrelBasicFeature");
    architecture_feature = local(u"MobrelArchFeature");
    mep_feature = local(u"MobrelMepFeature");
}

std::u16string ProductInstallInfo::language_pack_key(const std::u16string& code) const
{
    std::u16string key = product_key;
    while (!key.empty() && is_separator(key.back())) key.pop_back();
    return key + u"\\LanguagePack\\" + code;
}

bool ProductInstallInfo::has_language_pack(const std::u16string& code) const
{
    reg_store store;
    return store.open(HKEY_LOCAL_MACHINE, language_pack_key(code).c_str(), false, m_view);
}

int32_t ProductInstallInfo::repair_user_data(HWND owner)
{
    int32_t state = installer_state::query_product_state(product_code);
    if (state != INSTALLSTATE_DEFAULT) return state;
    uint32_t result;
    if (installer_state::query_feature_state(product_code, u"UserData") == INSTALLSTATE_LOCAL)
        result = installer_state::reinstall_feature(product_code, u"UserData",
                                                     REINSTALLMODE_USERDATA | REINSTALLMODE_FILEOLDERVERSION);
    else
        result = installer_state::configure_feature(product_code, u"UserData", INSTALLSTATE_LOCAL);
    if (result == 0) {
        user_data_repaired = true;
        return 0;
    }
    const char16_t* text = u"Error.";
    switch (result) {
    case 87: text = u"An invalid parameter was passed to the function."; break;
    case 1601: text = u"The installation service could not be accessed."; break;
    case 1602: text = u"The user canceled the installation."; break;
    case 1603: text = u"The installation failed."; break;
    case 1604: text = u"The installation was suspended and is incomplete."; break;
    case 1605: text = u"The product code does not identify a known product."; break;
    case 1606: text = u"The feature ID does not identify a known feature."; break;
    default: break;
    }
    MessageBoxW(owner, text, u"Msi error", MB_OK | MB_ICONWARNING);
    return static_cast<int32_t>(result);
}

// ---- file identity

FileIdentitySet::~FileIdentitySet() { close_all(); }

bool FileIdentitySet::add(const std::u16string& path, size_t* index)
{
    HANDLE h = nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!open_identity(path, &h, &info)) return false;
    m_entries.push_back({h, info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow});
    if (index) *index = m_entries.size() - 1;
    return true;
}

bool FileIdentitySet::contains(const std::u16string& path, size_t* index) const
{
    HANDLE h = nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!open_identity(path, &h, &info)) return false;
    CloseHandle(h);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.volumeSerial == info.dwVolumeSerialNumber && e.indexHigh == info.nFileIndexHigh &&
            e.indexLow == info.nFileIndexLow) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

void FileIdentitySet::close_all()
{
    for (Entry& e : m_entries)
        if (e.handle) CloseHandle(e.handle);
    m_entries.clear();
}

// ---- PATH

void ExtendPath(const char16_t* folder)
{
    const char16_t* current = _wgetenv(u"PATH");
    if (!current) return;
    std::u16string path(current);
    if (path.size() >= 4096) return;

    // Windows lists are split at ';'. A Linux PATH has none and is split at ':' as the process layer does,
    // or every folder of it would be dropped.
    const char16_t delimiter = path.find(u';') != std::u16string::npos ? u';' : u':';
    std::vector<std::u16string> entries;
    for (size_t pos = 0; pos <= path.size();) {
        size_t next = path.find(delimiter, pos);
        if (next == std::u16string::npos) next = path.size();
        if (next > pos) entries.push_back(path.substr(pos, next - pos));
        pos = next + 1;
    }

    std::vector<std::u16string> makers;
    for (int csidl : {CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROGRAM_FILES_COMMONX86}) {
        char16_t buf[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf) == S_OK && buf[0])
            makers.push_back(std::u16string(buf) + u"\\Pelvare");
    }

    std::u16string result;
    FileIdentitySet seen;
    auto append = [&](const std::u16string& entry) {
        if (!result.empty()) result += u';';
        result += entry;
    };
    if (folder && *folder) {
        seen.add(folder);
        result = folder;
    }
    for (const auto& maker : makers) {
        seen.add(maker);
        append(maker);
    }
    for (const auto& entry : entries) {
        DWORD attributes = GetFileAttributesW(entry.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (seen.contains(entry)) continue;
        append(entry);
    }
    seen.close_all();
    SetEnvironmentVariableW(u"PATH", result.c_str());
}

// ---- instance names

void BuildInstanceObjectNames(std::vector<std::u16string>& names)
{
    names.clear();
    for (double version : {16.0, 16.1, 17.0, 17.1}) {
        auto code = static_cast<int32_t>(VersionCode(version));
        for (auto [twoD, qov] : {std::pair{code, 0}, std::pair{0, code}, std::pair{code, code}})
            names.push_back(win::format(u"Yldon.Mobrel.Instance.2D%i.QOV%i", twoD, qov));
    }
}

// ---- module folder and version

void GetModuleFolder(HMODULE module, char16_t* buffer, uint32_t size, bool keepSeparator)
{
    if (!buffer || size == 0) return;
    DWORD n = GetModuleFileNameW(module, buffer, size);
    if (n == 0 || n >= size - 1) {
        buffer[0] = 0;
        return;
    }
    buffer[n] = 0;
    size_t cut = n;
    while (cut > 0 && !is_separator(buffer[cut - 1])) --cut;
    if (cut == 0) {
        buffer[0] = 0;
        return;
    }
    buffer[keepSeparator ? cut : cut - 1] = 0;
}

bool ParseFixedVersion(const void* image, size_t size, bool product, uint16_t parts[4])
{
    // VS_VERSIONINFO: three WORDs, the key "VS_VERSION_INFO", padding to 4 bytes, then VS_FIXEDFILEINFO,
    // which begins with the signature 0xFEEF04BD and holds the file and product versions as MS/LS pairs.
    constexpr uint32_t kSignature = 0xFEEF04BDu;
    constexpr size_t kFixedSize = 52;
    if (!image || size < 6 + kFixedSize) return false;
    auto* bytes = static_cast<const uint8_t*>(image);
    auto dword = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    };
    for (size_t at = 8; at + kFixedSize <= size; at += 4) {
        if (dword(at) != kSignature) continue;
        uint32_t ms = dword(at + (product ? 16 : 8));
        uint32_t ls = dword(at + (product ? 20 : 12));
        parts[0] = static_cast<uint16_t>(ms >> 16);
        parts[1] = static_cast<uint16_t>(ms & 0xFFFF);
        parts[2] = static_cast<uint16_t>(ls >> 16);
        parts[3] = static_cast<uint16_t>(ls & 0xFFFF);
        return true;
    }
    return false;
}

static bool module_version(HMODULE module, bool product, uint16_t* major, uint16_t* minor, uint16_t* build,
                           uint16_t* revision)
{
    if (!module) return false;
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
    if (!res) return false;
    HGLOBAL data = LoadResource(module, res);
    const void* image = data ? LockResource(data) : nullptr;
    uint16_t parts[4] = {};
    if (!ParseFixedVersion(image, SizeofResource(module, res), product, parts)) return false;
    if (major) *major = parts[0];
    if (minor) *minor = parts[1];
    if (build) *build = parts[2];
    if (revision) *revision = parts[3];
    return true;
}

bool GetFileVersion(HMODULE module, uint16_t* major, uint16_t* minor, uint16_t* build, uint16_t* revision)
{
    return module_version(module, false, major, minor, build, revision);
}

bool GetProductVersion(HMODULE module, uint16_t* major, uint16_t* minor, uint16_t* build, uint16_t* revision)
{
    return module_version(module, true, major, minor, build, revision);
}

// The host's profile tree and UI language, and the host command line.
#include "config/host_profile.h"

#include <cstring>

#include "win/locale.h"
#include "win/registry.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

constexpr int32_t kLangCzech = 5;
constexpr int32_t kLangSlovak = 27;
constexpr int32_t kLangEnglish = 9;

int32_t primary_language(int32_t id) { return id & 0x3FF; }
int32_t sub_language(int32_t id) { return (id >> 10) & 0x3F; }

bool contains_no_case(const std::u16string& text, const std::u16string& part)
{
    return win::toUpper(text).find(win::toUpper(part)) != std::u16string::npos;
}

// The native name of the language, at most 85 characters.
bool native_language_name(int32_t localeId, std::u16string& name)
{
    char16_t buffer[85] = {};
    if (GetLocaleInfoW(static_cast<LCID>(localeId), LOCALE_SNATIVELANGNAME, buffer, 85) <= 0) return false;
    name.assign(buffer);
    return !name.empty();
}

struct Key {
    HKEY handle = nullptr;
    ~Key()
    {
        if (handle) RegCloseKey(handle);
    }
    bool open(HKEY root, const std::u16string& path, REGSAM access)
    {
        return RegOpenKeyExW(root, path.c_str(), 0, access, &handle) == ERROR_SUCCESS;
    }
    bool create(HKEY root, const std::u16string& path, REGSAM access)
    {
        return RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &handle,
                               nullptr) == ERROR_SUCCESS;
    }
};

// 0 read, 13 not a DWORD, else the registry's error.
int32_t read_dword(HKEY key, const char16_t* name, uint32_t* value)
{
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (rc == ERROR_MORE_DATA) return ERROR_INVALID_DATA;
    if (rc != ERROR_SUCCESS) return rc;
    if (type != REG_DWORD || size != sizeof(data)) return ERROR_INVALID_DATA;
    *value = data;
    return 0;
}

void write_dword(HKEY key, const char16_t* name, uint32_t value)
{
    DWORD data = value;
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
}

int32_t read_language(HKEY root, const std::u16string& path, int32_t* id)
{
    Key key;
    if (!key.open(root, path, KEY_READ)) return kStatusNotRead;
    uint32_t value = 0;
    int32_t status = read_dword(key.handle, u"UILANGID", &value);
    if (status == 0) *id = static_cast<int32_t>(value);
    return status;
}

// LangID: a string of at most 2048 bytes, even, zero-terminated or empty.
int32_t read_lang_id(HKEY key, std::u16string& text)
{
    BYTE data[2048 + 2] = {};
    DWORD size = 2048;
    DWORD type = 0;
    LONG rc = RegQueryValueExW(key, u"LangID", nullptr, &type, data, &size);
    if (rc != ERROR_SUCCESS) return rc;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size % 2 != 0) return ERROR_INVALID_DATA;
    size_t units = size / 2;
    const auto* chars = reinterpret_cast<const char16_t*>(data);
    if (units > 0 && chars[units - 1] != 0) return ERROR_INVALID_DATA;
    text.assign(chars, units > 0 ? units - 1 : 0);
    return 0;
}

}  // namespace

uint32_t FeatureLettersToFlags(const std::u16string& letters)
{
    uint32_t flags = 0;
    for (char16_t c : letters) {
        switch (win::toUpper(c)) {
        case u'A': flags |= 0x20; break;
        case u'B': case u'C': case u'P': flags |= 0x200; break;
        case u'D': flags |= 0x4F0; break;
        case u'E': case u'F': flags |= 0x4; break;
        case u'G': case u'T': flags |= 0x8; break;
        case u'H': flags |= 0x90F; break;
        case u'K': flags |= 0x10; break;
        case u'M': flags |= 0x80; break;
        case u'R': case u'Z': flags |= 0x1; break;
        case u'S': flags |= 0x40; break;
        case u'V': flags |= 0x2; break;
        case u'Y': flags |= 0x100; break;
        default: break;
        }
    }
    return flags;
}

const char16_t* RibbonWorkspaceName(uint32_t type)
{
    switch (type & kWorkspaceKindMask) {
    case 0: return u"Architecture - pásy karet";
    case 1: return u"MEP - pásy karet";
    case 3: return u"Basic - pásy karet";
    default: return u"Architecture + MEP - pásy karet";
    }
}

// ---- HostProfileCatalog

void HostProfileCatalog::clear()
{
    m_entries.clear();
    m_values.clear();
    m_userLanguageStatus = kStatusNotRead;
    m_machineLanguageStatus = kStatusNotRead;
}

void HostProfileCatalog::load()
{
    clear();
    m_machineLanguageStatus = read_language(HKEY_LOCAL_MACHINE, m_hostKey + u"\\Settings", &m_machineLanguageId);
    m_userLanguageStatus = read_language(HKEY_CURRENT_USER, m_hostUserKey + u"\\Settings", &m_userLanguageId);

    const std::u16string profilesPath = m_hostUserKey + u"\\Profiles";
    Key profiles;
    if (!profiles.open(HKEY_CURRENT_USER, profilesPath, KEY_READ)) return;

    for (DWORD i = 0;; ++i) {
        char16_t name[1024 + 1] = {};
        DWORD nameLength = 1024;
        BYTE data[1024 + 2] = {};
        DWORD dataSize = 1024;
        DWORD type = 0;
        LONG rc = RegEnumValueW(profiles.handle, i, name, &nameLength, nullptr, &type, data, &dataSize);
        if (rc == ERROR_MORE_DATA) continue;  // too long for the buffers: skipped
        if (rc != ERROR_SUCCESS) break;
        if (type != REG_SZ || dataSize <= 2) continue;
        auto value = std::make_unique<ProfileValue>();
        value->name.assign(name, nameLength);
        value->data.assign(reinterpret_cast<const char16_t*>(data), dataSize / 2);
        while (!value->data.empty() && value->data.back() == 0) value->data.pop_back();
        m_values.push_back(std::move(value));
    }

    for (DWORD i = 0;; ++i) {
        char16_t name[1024 + 1] = {};
        DWORD nameLength = 1024;
        LONG rc = RegEnumKeyExW(profiles.handle, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) break;
        std::u16string subName(name, nameLength);
        Key profile;
        if (!profile.open(HKEY_CURRENT_USER, profilesPath + u"\\" + subName, KEY_READ)) continue;
        auto entry = std::make_unique<ProfileEntry>();
        entry->name = subName;
        entry->lang_status = read_lang_id(profile.handle, entry->lang_id);
        entry->workspace_status = read_dword(profile.handle, u"TzWSpaceType", &entry->workspace_type);
        m_entries.push_back(std::move(entry));
    }
}

int32_t HostProfileCatalog::ui_language() const
{
    if (m_userLanguageStatus == 0) return m_userLanguageId;
    if (m_machineLanguageStatus == 0) return m_machineLanguageId;
    return 1029;
}

const HostProfileCatalog::ProfileEntry* HostProfileCatalog::find_entry(const std::u16string& name) const
{
    for (const auto& e : m_entries)
        if (win::compareNoCase(e->name, name) == 0) return e.get();
    return nullptr;
}

const HostProfileCatalog::ProfileValue* HostProfileCatalog::find_value(const std::u16string& name) const
{
    for (const auto& v : m_values)
        if (win::compareNoCase(v->name, name) == 0) return v.get();
    return nullptr;
}

const HostProfileCatalog::ProfileValue* HostProfileCatalog::find_default_profile(int32_t localeId,
                                                                                 const std::u16string& name) const
{
    std::u16string language;
    const int32_t primary = primary_language(localeId);
    bool checkLanguage = (primary == kLangCzech || primary == kLangSlovak) && native_language_name(localeId, language);
    const std::u16string suffix = u" (" + language + u")";
    for (const auto& v : m_values) {
        if (!v->name.empty()) continue;
        if (win::compareNoCase(std::u16string_view(v->data).substr(0, name.size()), name) != 0) continue;
        if (checkLanguage && !contains_no_case(v->data, suffix)) continue;
        return v.get();
    }
    return nullptr;
}

void HostProfileCatalog::choose_workspace_type(uint32_t installFlags, const std::u16string& profileName, uint32_t* flags)
{
    m_workspaceType = 0xFFFFFFFFu;  // unset
    const bool architecture = (installFlags & kArchitectureFeatures) != 0;
    const bool mep = (installFlags & kMepFeatures) != 0;
    const bool bLetter = (installFlags & kBLetterFeature) != 0;
    uint32_t carried = 0;
    const ProfileEntry* entry = find_entry(profileName);
    if (entry && entry->workspace_status == 0 && (entry->workspace_type & kWorkspaceKindMask) <= 3) {
        const uint32_t stored = entry->workspace_type;
        if (((stored & kWorkspaceArchitecture) != 0) == architecture && ((stored & kWorkspaceMep) != 0) == mep &&
            ((stored & kWorkspaceBLetter) != 0) == bLetter) {
            m_workspaceType = stored & 0xFFFF;
            return;
        }
        carried = stored & kWorkspaceCarryMask;
    }
    uint32_t type = carried;
    if (architecture) type |= kWorkspaceArchitecture;
    if (mep) type |= kWorkspaceMep;
    if (bLetter) type |= kWorkspaceBLetter;
    type |= architecture && mep ? 2 : architecture ? 0 : mep ? 1 : 3;
    m_workspaceType = type;
    if (flags) *flags |= kWorkspaceTypeChanged;
}

void HostProfileCatalog::write_language_settings(bool showToolbars, int32_t languageId)
{
    Key settings;
    if (settings.create(HKEY_CURRENT_USER, settings_key(), KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE)) {
        write_dword(settings.handle, u"UILANGID", static_cast<uint32_t>(languageId));
        write_dword(settings.handle, u"LANGCHANGE", 0);
        if (primary_language(languageId) != kLangCzech) write_dword(settings.handle, u"DISPLAYSTARTPAGE", 0);
        if (showToolbars) write_dword(settings.handle, u"DISPLAYTOOLBARS", 1);
    }
    if (!showToolbars) return;
    Key config;
    if (config.create(HKEY_CURRENT_USER, profile_config_key(), KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE)) {
        write_dword(config.handle, u"RIBBONSTATE", 1);
        write_dword(config.handle, u"RIBBONMINIMIZED", (m_workspaceType & kWorkspaceToolbars) ? 1 : 0);
    }
}

void HostProfileCatalog::write_workspace_settings(bool checkDefaults)
{
    {
        Key profile;
        if (profile.open(HKEY_CURRENT_USER, profile_key(), KEY_WRITE))
            write_dword(profile.handle, u"TzWSpaceType", m_workspaceType);
    }
    if (!checkDefaults) return;
    uint32_t ribbonState = 0;
    uint32_t toolbars = 0;
    bool ribbonRead = false;
    bool toolbarsRead = false;
    {
        Key config;
        if (config.open(HKEY_CURRENT_USER, profile_config_key(), KEY_READ))
            ribbonRead = read_dword(config.handle, u"RIBBONSTATE", &ribbonState) == 0;
        Key settings;
        if (settings.open(HKEY_CURRENT_USER, settings_key(), KEY_READ))
            toolbarsRead = read_dword(settings.handle, u"DISPLAYTOOLBARS", &toolbars) == 0;
    }
    if (!ribbonRead || ribbonState == 0) {
        Key config;
        if (config.open(HKEY_CURRENT_USER, profile_config_key(), KEY_WRITE)) write_dword(config.handle, u"RIBBONSTATE", 1);
    }
    if ((m_workspaceType & kWorkspaceToolbars) && (!toolbarsRead || toolbars == 0)) {
        Key settings;
        if (settings.open(HKEY_CURRENT_USER, settings_key(), KEY_WRITE)) write_dword(settings.handle, u"DISPLAYTOOLBARS", 1);
    }
}

bool LanguageDisplaySuffix(const HostProfileCatalog& catalog, int32_t localeId, std::u16string& text)
{
    int32_t language = catalog.ui_language();
    if (primary_language(language) == kLangCzech && primary_language(localeId) == kLangSlovak) language = localeId;
    std::u16string name;
    if (primary_language(language) == kLangEnglish) {
        const int32_t sub = sub_language(language);
        name = sub == 1 ? u"English-US" : sub == 2 ? u"English-GB" : u"English";
    } else if (!native_language_name(language, name)) {
        return false;
    }
    text += u" (" + name + u")";
    return true;
}

// ---- HostCommandLine

namespace {

const char16_t* const kSwitchNames[HostCommandLine::kSwitchCount] = {
    u"b", u"c", u"ld", u"nohardware", u"nolisp", u"nologo", u"nossm", u"p",
    u"pl", u"r", u"s", u"set", u"t", u"v", u"w", u"productlanguage",
};

bool is_switch(const std::u16string& token) { return !token.empty() && (token[0] == u'/' || token[0] == u'-'); }

std::vector<std::u16string> split_tokens(const char16_t* text)
{
    std::vector<std::u16string> tokens;
    if (!text) return tokens;
    const std::u16string s(text);
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == u' ') ++i;
        if (i >= s.size()) break;
        std::u16string token;
        bool quoted = false;
        while (i < s.size()) {
            const char16_t c = s[i++];
            if (c == u'"') {
                token += c;
                if (quoted) break;  // the closing quote ends the token
                quoted = true;
                continue;
            }
            if (c == u' ' && !quoted) break;
            token += c;
        }
        if (!token.empty() && token.front() == u'"') token.erase(0, 1);
        if (!token.empty() && token.back() == u'"') token.pop_back();
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace

const char16_t* HostCommandLine::switch_name(int32_t index)
{
    return index >= 0 && index < kSwitchCount ? kSwitchNames[index] : nullptr;
}

void HostCommandLine::parse_arguments(const char16_t* const* arguments, int32_t count)
{
    if (!arguments || count < 2) return;
    std::optional<std::u16string> pending;
    for (int32_t i = 1; i < count; ++i) {
        if (!arguments[i]) continue;
        std::u16string argument(arguments[i]);
        if (is_switch(argument)) {
            if (pending) m_records.push_back({pending, std::nullopt});
            pending = argument.substr(1);
        } else {
            m_records.push_back({pending, argument});
            pending.reset();
        }
    }
    if (pending) m_records.push_back({pending, std::nullopt});
}

void HostCommandLine::parse_string(const char16_t* text)
{
    std::optional<std::u16string> pending;
    bool skipValue = false;
    for (const auto& token : split_tokens(text)) {
        if (is_switch(token)) {
            if (pending) m_records.push_back({pending, std::nullopt});
            pending.reset();
            std::u16string name = token.substr(1);
            skipValue = has_switch(name.c_str());
            if (!skipValue) pending = name;
        } else if (skipValue) {
            skipValue = false;
        } else {
            m_records.push_back({pending, token});
            pending.reset();
        }
    }
    if (pending) m_records.push_back({pending, std::nullopt});
}

int32_t HostCommandLine::find(const char16_t* name) const
{
    const std::u16string wanted = name ? name : u"";
    for (size_t i = 0; i < m_records.size(); ++i) {
        const std::u16string have = m_records[i].name ? *m_records[i].name : u"";
        if (win::compareNoCase(have, wanted) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

bool HostCommandLine::has_switch(const char16_t* name) const { return find(name) >= 0; }

bool HostCommandLine::has_switch_at(int32_t index) const
{
    const char16_t* name = switch_name(index);
    return name && has_switch(name);
}

const std::u16string* HostCommandLine::switch_value(int32_t index) const
{
    const char16_t* name = switch_name(index);
    if (!name) return nullptr;
    int32_t at = find(name);
    if (at < 0 || !m_records[static_cast<size_t>(at)].value) return nullptr;
    return &*m_records[static_cast<size_t>(at)].value;
}

int32_t HostCommandLine::set_switch(int32_t index, const char16_t* value)
{
    const char16_t* name = switch_name(index);
    if (!name) return -1;
    std::optional<std::u16string> v;
    if (value) v = std::u16string(value);
    int32_t at = find(name);
    if (at >= 0) {
        m_records[static_cast<size_t>(at)].value = v;
        return at;
    }
    m_records.push_back({std::u16string(name), v});
    return static_cast<int32_t>(m_records.size() - 1);
}

int32_t HostCommandLine::add_switch(int32_t index, const char16_t* value)
{
    const char16_t* name = switch_name(index);
    if (!name) return -1;
    std::optional<std::u16string> v;
    if (value) v = std::u16string(value);
    m_records.push_back({std::u16string(name), v});
    return static_cast<int32_t>(m_records.size() - 1);
}

std::u16string HostCommandLine::render() const
{
    std::u16string text;
    for (const auto& r : m_records) {
        if (r.name) text += u" /" + *r.name;
        if (r.value) text += u" \"" + *r.value + u"\"";
    }
    return text;
}

std::vector<std::u16string> HostCommandLine::to_arguments() const
{
    std::vector<std::u16string> arguments;
    for (const auto& r : m_records) {
        if (r.name) arguments.push_back(u"/" + *r.name);
        if (r.value) arguments.push_back(*r.value);
    }
    return arguments;
}

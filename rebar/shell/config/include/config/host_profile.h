// The host's profiles and UI language as the registry holds them, and the host's command line: what the
// launcher needs to pick the profile the application runs in and to start the host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Workspace type bits of a host profile.
enum : uint32_t {
    kWorkspaceKindMask = 0x0F,      // 0 architecture, 1 MEP, 2 both, 3 basic
    kWorkspaceToolbars = 0x10,      // ribbon minimised, tool bars shown
    kWorkspaceCarryMask = 0xF0,     // kept from a stored type that is recomputed
    kWorkspaceArchitecture = 0x100, // architecture features installed
    kWorkspaceMep = 0x200,          // MEP features installed
    kWorkspaceBLetter = 0x400,      // the B feature installed
    kWorkspaceTypeChanged = 0x10000 // told to the caller of choose_workspace_type
};
// Install-flag masks tested by choose_workspace_type.
inline constexpr uint32_t kArchitectureFeatures = 0x4F0;
inline constexpr uint32_t kMepFeatures = 0x90F;
inline constexpr uint32_t kBLetterFeature = 0x200;

// The registry's "not read yet" status (ERROR_NOT_FOUND).
inline constexpr int32_t kStatusNotRead = 1168;

// Install letters to feature flags (either case; other letters add nothing).
uint32_t FeatureLettersToFlags(const std::u16string& letters);
// The host's ribbon workspace name of the low four bits of a workspace type.
const char16_t* RibbonWorkspaceName(uint32_t type);

class HostProfileCatalog {
public:
    struct ProfileEntry {
        int32_t lang_status = kStatusNotRead;
        int32_t workspace_status = kStatusNotRead;
        uint32_t workspace_type = 0;
        std::u16string name;
        std::u16string lang_id;
    };
    struct ProfileValue {
        std::u16string name;
        std::u16string data;
    };

    void set_host_user_key(const std::u16string& key) { m_hostUserKey = key; }
    void set_host_key(const std::u16string& key) { m_hostKey = key; }
    void set_profile_name(const std::u16string& name) { m_profileName = name; }
    const std::u16string& profile_name() const { return m_profileName; }

    void load();
    void clear();

    bool workspace_is(uint32_t kind) const { return (m_workspaceType & kWorkspaceKindMask) == kind; }
    bool workspace_is(uint32_t kind, bool minimised) const
    {
        return workspace_is(kind) && ((m_workspaceType & kWorkspaceToolbars) != 0) == minimised;
    }
    uint32_t workspace_type() const { return m_workspaceType; }
    int32_t ui_language() const;

    const ProfileEntry* find_entry(const std::u16string& name) const;
    const ProfileValue* find_value(const std::u16string& name) const;
    const ProfileValue* find_default_profile(int32_t localeId, const std::u16string& name) const;
    void choose_workspace_type(uint32_t installFlags, const std::u16string& profileName, uint32_t* flags);

    std::u16string settings_key() const { return m_hostUserKey + u"\\Settings"; }
    std::u16string profile_key() const { return m_hostUserKey + u"\\Profiles\\" + m_profileName; }
    std::u16string profile_config_key() const { return profile_key() + u"\\Config"; }

    void write_language_settings(bool showToolbars, int32_t languageId);
    void write_workspace_settings(bool checkDefaults);

    const std::vector<std::unique_ptr<ProfileEntry>>& entries() const { return m_entries; }
    const std::vector<std::unique_ptr<ProfileValue>>& values() const { return m_values; }
    int32_t user_language_status() const { return m_userLanguageStatus; }
    int32_t machine_language_status() const { return m_machineLanguageStatus; }

private:
    uint32_t m_workspaceType = 0;
    std::u16string m_hostUserKey;
    std::u16string m_hostKey;
    std::u16string m_profileName;
    std::vector<std::unique_ptr<ProfileEntry>> m_entries;
    std::vector<std::unique_ptr<ProfileValue>> m_values;
    int32_t m_userLanguageStatus = kStatusNotRead;
    int32_t m_machineLanguageStatus = kStatusNotRead;
    int32_t m_userLanguageId = 1029;
    int32_t m_machineLanguageId = 1029;
};

// Appends " (<language name>)" for the catalogue's UI language (or the Slovak locale id on a Czech host);
// false, text unchanged, when the name cannot be had.
bool LanguageDisplaySuffix(const HostProfileCatalog& catalog, int32_t localeId, std::u16string& text);

// The host's command-line switches in order.
class HostCommandLine {
public:
    enum Switch : int32_t {
        kB = 0, kC, kLd, kNoHardware, kNoLisp, kNoLogo, kNoSsm, kP, kPl, kR, kS, kSet, kT, kV, kW,
        kProductLanguage, kSwitchCount
    };
    struct Record {
        std::optional<std::u16string> name;
        std::optional<std::u16string> value;
    };
    static const char16_t* switch_name(int32_t index);

    // From an argument vector; its first element (the program) is skipped.
    void parse_arguments(const char16_t* const* arguments, int32_t count);
    // Merges a command-line text: switches the list already has are skipped with their values.
    void parse_string(const char16_t* text);

    bool has_switch(const char16_t* name) const;
    bool has_switch_at(int32_t index) const;
    // Null when the switch is missing, has no value or the index is outside the table.
    const std::u16string* switch_value(int32_t index) const;
    // The position of the record; -1 for an index outside the table.
    int32_t set_switch(int32_t index, const char16_t* value);
    // Appends one more record of a switch the host takes more than once (ld), keeping those given.
    int32_t add_switch(int32_t index, const char16_t* value);
    std::u16string render() const;
    // The records as program arguments, to start a program without a command line to split.
    std::vector<std::u16string> to_arguments() const;

    const std::vector<Record>& records() const { return m_records; }

private:
    int32_t find(const char16_t* name) const;
    std::vector<Record> m_records;
};

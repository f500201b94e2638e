// The host's profile catalogue, UI language and command line.
#include "config/host_profile.h"
#include "config_fixture.h"

namespace {

constexpr char16_t kUser[] = u"Software\\Pelvare\\Orva";
constexpr char16_t kMachine[] = u"Software\\Pelvare\\Orva\\2018";

class HostProfileTest : public ConfigWorld {
protected:
    HostProfileCatalog catalog()
    {
        HostProfileCatalog c;
        c.set_host_user_key(kUser);
        c.set_host_key(kMachine);
        c.load();
        return c;
    }
    void profile(const char16_t* name, std::optional<uint32_t> workspaceType = std::nullopt)
    {
        const std::u16string key = std::u16string(kUser) + u"\\Profiles\\" + name;
        setRegText(HKEY_CURRENT_USER, key.c_str(), u"LangID", u"1029");
        if (workspaceType) setRegDword(HKEY_CURRENT_USER, key.c_str(), u"TzWSpaceType", int32_t(*workspaceType));
    }
    void currentProfile(const char16_t* valueName, const char16_t* data)
    {
        setRegText(HKEY_CURRENT_USER, (std::u16string(kUser) + u"\\Profiles").c_str(), valueName, data);
    }
    static uint32_t dword(HKEY root, const std::u16string& key, const char16_t* name)
    {
        HKEY k = nullptr;
        uint32_t v = 0xDEADBEEF;
        DWORD size = 4;
        if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
            RegQueryValueExW(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
            RegCloseKey(k);
        }
        return v;
    }
};

TEST_F(HostProfileTest, UiLanguageFromUserThenMachineThenCzech)
{
    EXPECT_EQ(catalog().ui_language(), 1029);
    setRegDword(HKEY_LOCAL_MACHINE, (std::u16string(kMachine) + u"\\Settings").c_str(), u"UILANGID", 1031);
    EXPECT_EQ(catalog().ui_language(), 1031);
    setRegDword(HKEY_CURRENT_USER, (std::u16string(kUser) + u"\\Settings").c_str(), u"UILANGID", 2057);
    EXPECT_EQ(catalog().ui_language(), 2057);
    // A value of another type is not a language.
    setRegText(HKEY_CURRENT_USER, (std::u16string(kUser) + u"\\Settings").c_str(), u"UILANGID", u"1033");
    HostProfileCatalog c = catalog();
    EXPECT_EQ(c.user_language_status(), 13);
    EXPECT_EQ(c.ui_language(), 1031);
}

TEST_F(HostProfileTest, LanguageSuffixNamesTheUiLanguage)
{
    struct Case {
        int32_t uiLanguage;  // 0: none stored
        int32_t localeId;
        const char16_t* expected;
    } cases[] = {
        {2057, 1033, u"Work (English-GB)"}, {1033, 1029, u"Work (English-US)"}, {3081, 1033, u"Work (English)"},
        {1029, 1029, u"Work (čeština)"},    {1029, 1051, u"Work (slovenčina)"}, {0, 1033, u"Work (čeština)"},
        {1031, 1029, u"Work (Deutsch)"},    {0x7FF, 1029, u"Work"},
    };
    for (const auto& c : cases) {
        if (c.uiLanguage)
            setRegDword(HKEY_CURRENT_USER, (std::u16string(kUser) + u"\\Settings").c_str(), u"UILANGID", c.uiLanguage);
        std::u16string text = u"Work";
        bool found = LanguageDisplaySuffix(catalog(), c.localeId, text);
        EXPECT_EQ(text, c.expected) << c.uiLanguage;
        EXPECT_EQ(found, text != u"Work");
    }
}

TEST_F(HostProfileTest, DefaultProfileMatchesByPrefixAndForCzechOrSlovakByLanguage)
{
    struct Case {
        const char16_t* valueName;
        const char16_t* data;
        int32_t localeId;
        bool matches;
    } cases[] = {
        {u"", u"MyProfile (čeština)", 1029, true},  {u"", u"MyProfile (čeština)", 1033, true},
        {u"", u"MyProfile (English)", 1029, false}, {u"", u"MyProfile (English)", 1033, true},
        {u"Other", u"MyProfile (čeština)", 1029, false}, {u"", u"myprofile (ČEŠTINA)", 1029, true},
        {u"", u"Other (čeština)", 1029, false},     {u"", u"MyProfile (slovenčina)", 1051, true},
    };
    for (const auto& c : cases) {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::u16string(kUser) + u"\\Profiles").c_str());
        currentProfile(c.valueName, c.data);
        HostProfileCatalog cat = catalog();
        auto* found = cat.find_default_profile(c.localeId, u"MyProfile");
        EXPECT_EQ(found != nullptr, c.matches) << win::utf16ToUtf8(c.data) << " " << c.localeId;
        if (found && c.matches) EXPECT_EQ(found->data, c.data);
    }
}

TEST_F(HostProfileTest, LoadReadsProfilesAndCurrentProfile)
{
    profile(u"A", 0x312);
    profile(u"B");
    currentProfile(u"", u"A");
    currentProfile(u"Empty", u"");
    HostProfileCatalog c = catalog();
    ASSERT_EQ(c.entries().size(), 2u);
    const auto* a = c.find_entry(u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->workspace_status, 0);
    EXPECT_EQ(a->workspace_type, 0x312u);
    EXPECT_EQ(a->lang_id, u"1029");
    EXPECT_EQ(c.find_entry(u"B")->workspace_status, ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(c.values().size(), 1u);  // a value of two bytes or less is no profile name
    EXPECT_NE(c.find_value(u""), nullptr);
    EXPECT_EQ(c.find_value(u"Empty"), nullptr);
}

TEST_F(HostProfileTest, WorkspaceTypeKeptWhenItAgreesWithTheFeaturesElseRecomputed)
{
    struct Case {
        std::optional<uint32_t> stored;
        uint32_t installFlags;
        uint32_t expected;
        bool changed;
    } cases[] = {
        {0x312, 0x4F0 | 0x90F, 0x312, false},             // architecture and MEP, no B: taken
        {0x312, 0x4F0 | 0x90F | 0x200, 0x712, true},      // the B letter too: recomputed, 0x10 carried
        {0x3F5, 0x4F0 | 0x90F, 0x302, true},              // low bits 5: always recomputed, nothing carried
        {std::nullopt, 0, 0x003, true},                   // no stored type, no features: basic
        {std::nullopt, 0x20, 0x100, true},                // the A letter counts as architecture
        {0x1A0, 0x4F0, 0x1A0, false},
        {0x1A0, 0x90F, 0x2A1, true},
    };
    for (const auto& c : cases) {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::u16string(kUser) + u"\\Profiles").c_str());
        profile(u"Work", c.stored);
        HostProfileCatalog cat = catalog();
        uint32_t flags = 0;
        cat.choose_workspace_type(c.installFlags, u"Work", &flags);
        EXPECT_EQ(cat.workspace_type(), c.expected) << std::hex << c.installFlags;
        EXPECT_EQ((flags & kWorkspaceTypeChanged) != 0, c.changed) << std::hex << c.installFlags;
    }
}

TEST_F(HostProfileTest, WritersSetLanguageAndWorkspaceValues)
{
    profile(u"Work", 0x13);
    HostProfileCatalog c = catalog();
    c.set_profile_name(u"Work");
    c.choose_workspace_type(0, u"Work", nullptr);
    ASSERT_EQ(c.workspace_type(), 0x13u);
    c.write_language_settings(true, 1033);
    const std::u16string settings = c.settings_key();
    EXPECT_EQ(dword(HKEY_CURRENT_USER, settings, u"UILANGID"), 1033u);
    EXPECT_EQ(dword(HKEY_CURRENT_USER, settings, u"LANGCHANGE"), 0u);
    EXPECT_EQ(dword(HKEY_CURRENT_USER, settings, u"DISPLAYSTARTPAGE"), 0u);
    EXPECT_EQ(dword(HKEY_CURRENT_USER, c.profile_config_key(), u"RIBBONMINIMIZED"), 1u);
    c.write_workspace_settings(true);
    EXPECT_EQ(dword(HKEY_CURRENT_USER, c.profile_key(), u"TzWSpaceType"), 0x13u);
    EXPECT_EQ(dword(HKEY_CURRENT_USER, c.profile_config_key(), u"RIBBONSTATE"), 1u);
    EXPECT_EQ(c.profile_config_key(), u"Software\\Pelvare\\Orva\\Profiles\\Work\\Config");
}

TEST(HostFeatures, LettersAndWorkspaceNames)
{
    EXPECT_EQ(FeatureLettersToFlags(u"h"), 0x90Fu);
    EXPECT_EQ(FeatureLettersToFlags(u"Bcp"), 0x200u);
    EXPECT_EQ(FeatureLettersToFlags(u"rZx!"), 0x1u);
    EXPECT_EQ(std::u16string(RibbonWorkspaceName(0x105)), u"Architecture + MEP - pásy karet");
    EXPECT_EQ(std::u16string(RibbonWorkspaceName(0x13)), u"Basic - pásy karet");
}

std::vector<std::string> records(const HostCommandLine& cl)
{
    std::vector<std::string> out;
    for (const auto& r : cl.records())
        out.push_back((r.name ? "{" + win::utf16ToUtf8(*r.name) : std::string("{-")) + "," +
                      (r.value ? win::utf16ToUtf8(*r.value) : std::string("-")) + "}");
    return out;
}

TEST(HostCommandLineTest, ParsesArgumentsMergesTextAndRenders)
{
    const char16_t* argv[] = {u"MobrelRC.exe", u"stray", u"/p", u"Profile 1", nullptr, u"-nologo"};
    HostCommandLine cl;
    cl.parse_arguments(argv, 6);
    EXPECT_EQ(records(cl), (std::vector<std::string>{"{-,stray}", "{p,Profile 1}", "{nologo,-}"}));

    cl.parse_string(u"/P Other /ld \"C:\\Program Files\\x.orx\" /b");
    EXPECT_EQ(records(cl),
              (std::vector<std::string>{"{-,stray}", "{p,Profile 1}", "{nologo,-}", "{ld,C:\\Program Files\\x.orx}", "{b,-}"}));
    EXPECT_EQ(*cl.switch_value(HostCommandLine::kP), u"Profile 1");

    EXPECT_EQ(cl.set_switch(HostCommandLine::kP, nullptr), 1);
    EXPECT_EQ(cl.set_switch(HostCommandLine::kProductLanguage, u"cs"), 5);
    EXPECT_EQ(cl.set_switch(16, u"x"), -1);
    EXPECT_EQ(cl.switch_value(-1), nullptr);
    EXPECT_EQ(cl.render(), u" \"stray\" /p /nologo /ld \"C:\\Program Files\\x.orx\" /b /productlanguage \"cs\"");

    HostCommandLine empty;
    empty.parse_arguments(argv, 1);
    EXPECT_EQ(empty.render(), u"");
    EXPECT_FALSE(empty.has_switch_at(HostCommandLine::kP));
}

TEST(HostCommandLineTest, RendersTheLauncherSwitches)
{
    HostCommandLine cl;
    cl.set_switch(HostCommandLine::kLd, u"C:\\M\\PvReoConcrete.orx");
    cl.set_switch(HostCommandLine::kNoLogo, nullptr);
    cl.set_switch(HostCommandLine::kP, u"Work (čeština)");
    EXPECT_EQ(cl.render(), u" /ld \"C:\\M\\PvReoConcrete.orx\" /nologo /p \"Work (čeština)\"");
    EXPECT_EQ(cl.to_arguments(),
              (std::vector<std::u16string>{u"/ld", u"C:\\M\\PvReoConcrete.orx", u"/nologo", u"/p", u"Work (čeština)"}));
    EXPECT_TRUE(cl.has_switch(u"NOLOGO"));
    HostCommandLine unnamed;
    unnamed.parse_string(u"drawing.dwg");
    EXPECT_TRUE(unnamed.has_switch(nullptr));
    EXPECT_TRUE(unnamed.has_switch(u""));
}

}  // namespace

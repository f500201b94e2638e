// The host's preparation: install folder, profile name, the values written for a new and an existing
// profile, and the refusal of profile names that would reach into other keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "launcher/host_setup.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Runs PrepareHost against a registry database, a config.ini and folder roots that belong to the
// test alone, then compares the HostStart it fills, the message boxes and the registry values with
// what is expected. The fixture puts a minimal valid machine in place before each test, and the
// tests take parts away or change them. prepare() is the way into the launcher code, while value()
// reads the results back as text. The registry path, the environment and the message box log are
// shared by the whole process, so they are set up again for each test.
constexpr char16_t kHostKey[] = u"Software\\Pelvare\\Orva\\2018";
constexpr char16_t kUserKey[] = u"Software\\Pelvare\\Orva";

class HostSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs side by side apart; remove_all clears what a
        // crashed run with the same id may have left.
        dir = std::filesystem::temp_directory_path() /
              ("orva-hostsetup-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "drives");
        // Must come before the setText below, which would otherwise write InstallDir to whatever
        // registry was selected before.
        win::registrySetPath((dir / "registry.db").string());
        setenv("ORVA_DRIVES_ROOT", (dir / "drives").c_str(), 1);
        setenv("ORVA_APPDATA", "C:\\Users\\u\\AppData\\Roaming", 1);
        setenv("ORVA_COMMON_APPDATA", "C:\\ProgramData", 1);
        win::msgBoxClear();
        writeConfig("");
        // The value ends in two backslashes on purpose: the tests expect C:\Host\ORVA.EXE and
        // C:\Host\Fonts, so the trailing ones have to be dropped before a name is joined on.
        setText(HKEY_LOCAL_MACHINE, kHostKey, u"InstallDir", u"C:\\Host\\\\");
    }
    void TearDown() override
    {
        // The registry is pointed away from registry.db before the folder that holds it is
        // deleted.
        win::registrySetPath("");
        std::filesystem::remove_all(dir);
    }
    void writeConfig(const std::string& extra)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // prepare() loads it. Whatever extra holds lands in [SETTINGS] unless it opens a section
        // of its own.
        std::ofstream(dir / "config.ini") << "[SETTINGS]\r\nAcadRegPath=Software\\Pelvare\\Orva\\2018\r\n"
                                             "AcadRegPathUser=Software\\Pelvare\\Orva\r\nMobrelRegPath=Software\\Yldon\\Mobrel\r\n"
                                             "Install=Hz\r\nMobrelDatPath=Yldon\\Mobrel RC\r\nProfileName=Mobrel RC\r\n"
                                          << extra;
    }
    static void setText(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& value)
    {
        HKEY k = nullptr;
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
        // The size is in bytes and includes the terminating zero: "Hz" takes (2 + 1) * 2 = 6.
        RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD((value.size() + 1) * 2));
        RegCloseKey(k);
    }
    static void setDword(HKEY root, const std::u16string& key, const char16_t* name, uint32_t value)
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        RegCloseKey(k);
    }
    // The value as text ("#<n>" for a DWORD), or "<none>".
    static std::u16string value(const std::u16string& key, const char16_t* name)
    {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return u"<no key>";
        BYTE data[4096] = {};
        // Two zeroed bytes are held back, so a text stored without its terminator still ends
        // inside the buffer.
        DWORD size = sizeof(data) - 2;
        DWORD type = 0;
        LONG rc = RegQueryValueExW(k, name, nullptr, &type, data, &size);
        RegCloseKey(k);
        if (rc != ERROR_SUCCESS) return u"<none>";
        // The "#" keeps types apart: a DWORD 513 reads "#513", the text 513 reads "513".
        if (type == REG_DWORD) return win::format(u"#%u", *reinterpret_cast<uint32_t*>(data));
        return std::u16string(reinterpret_cast<const char16_t*>(data));
    }
    bool prepare(std::vector<std::u16string> args, HostStart& start)
    {
        ini_config config(win::utf8ToUtf16(dir.string()));
        EXPECT_TRUE(config.is_loaded());
        // Puts the program name in front, as in a real argument list; args is a copy, so the
        // caller's table stays as it was.
        args.insert(args.begin(), u"MobrelRC.exe");
        return PrepareHost(nullptr, config, args, u"C:\\Mobrel", start);
    }
    std::filesystem::path dir;
};

TEST(LauncherInstallFlags, OwnLetterTable)
{
    EXPECT_EQ(LauncherInstallFlags(u"h,z"), 0x80Fu);
    EXPECT_EQ(LauncherInstallFlags(u"B,d"), 0x6F0u);
    // Letters without a flag add nothing and are no error.
    EXPECT_EQ(LauncherInstallFlags(u"CFGPR"), 0u);
    // Eight letters of mixed case give eight different bits, together 0x1FE.
    EXPECT_EQ(LauncherInstallFlags(u"aeKmSTvY"), 0x20u | 0x4 | 0x10 | 0x80 | 0x40 | 0x8 | 0x2 | 0x100);
}

TEST_F(HostSetupTest, MissingInstallFolderStopsWithItsMessage)
{
    struct Case {
        bool removeKey;
        const char16_t* message;
    } cases[] = {
        {false, u"Unable to find: HKEY_LOCAL_MACHINE\\Software\\Pelvare\\Orva\\2018->InstallDir"},
        {true, u"Unable to find: HKEY_LOCAL_MACHINE\\Software\\Pelvare\\Orva\\2018"},
    };
    for (const auto& c : cases) {
        win::msgBoxClear();
        // Drops the InstallDir from SetUp. The first case then makes the key again with another
        // value, so the key exists and only InstallDir is missing.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kHostKey);
        if (!c.removeKey) setText(HKEY_LOCAL_MACHINE, kHostKey, u"Other", u"x");
        HostStart start;
        EXPECT_FALSE(prepare({}, start));
        auto boxes = win::msgBoxLog();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, u"MobrelRC.exe");
        // The refusal has to come before anything is written for the profile.
        EXPECT_EQ(value(std::u16string(kUserKey) + u"\\Profiles\\Mobrel RC (čeština)", u"Version"), u"<no key>");
    }
}

// Every argument reaches the host: a module and a script of the user's beside the loader.
TEST_F(HostSetupTest, UsersSwitchesReachTheHost)
{
    struct Case {
        std::vector<std::u16string> args;
        std::vector<std::u16string> expected;
    } cases[] = {
        {{u"/ld", u"OrvaHostPlot.orx", u"/b", u"plot.scr"},
         {u"/ld", u"OrvaHostPlot.orx", u"/b", u"plot.scr", u"/p", u"Mobrel RC (čeština)", u"/nologo", u"/ld",
          u"C:\\Mobrel\\PvReoConcrete.orx"}},
        {{u"/ld", u"Nope.orx"},
         {u"/ld", u"Nope.orx", u"/p", u"Mobrel RC (čeština)", u"/nologo", u"/ld", u"C:\\Mobrel\\PvReoConcrete.orx"}},
        {{u"/b", u"x.scr"},
         {u"/b", u"x.scr", u"/p", u"Mobrel RC (čeština)", u"/nologo", u"/ld", u"C:\\Mobrel\\PvReoConcrete.orx"}},
    };
    // The registry is kept between cases: the first one creates the profile, the later ones find
    // it.
    for (const auto& c : cases) {
        HostStart start;
        ASSERT_TRUE(prepare(c.args, start));
        EXPECT_EQ(start.commandLine.to_arguments(), c.expected) << win::utf16ToUtf8(start.commandLine.render());
    }
}

TEST_F(HostSetupTest, FirstStartCreatesTheProfileSecondOnlyAdjustsIt)
{
    // Starts at 0, so the #1 expected below can only come from prepare().
    setDword(HKEY_CURRENT_USER, std::u16string(kUserKey) + u"\\Settings", u"DISPLAYTOOLBARS", 0);
    HostStart start;
    ASSERT_TRUE(prepare({u"C:\\Drawings\\slab.dwg"}, start));
    EXPECT_EQ(start.executable, u"C:\\Host\\ORVA.EXE");
    // The launcher's own arguments come first, then p, nologo and ld.
    EXPECT_EQ(start.commandLine.render(),
              u" \"C:\\Drawings\\slab.dwg\" /p \"Mobrel RC (čeština)\" /nologo /ld \"C:\\Mobrel\\PvReoConcrete.orx\"");

    const std::u16string p = std::u16string(kUserKey) + u"\\Profiles\\Mobrel RC (čeština)";
    struct Expect {
        std::u16string key;
        const char16_t* name;
        std::u16string value;
    } created[] = {
        {std::u16string(kUserKey) + u"\\Settings", u"DISPLAYTOOLBARS", u"#1"},
        {p, u"Version", u"2016.0.1.0"},
        {p, u"LangID", u"1029"},
        {p, u"TzWSpaceType", u"#513"},  // 0x201: "Hz" gives MEP features only
        {p + u"\\Config", u"CPROFILE", u"Mobrel RC (čeština)"},
        {p + u"\\Config", u"HATCHPAT", u"C:\\ProgramData\\Yldon\\Mobrel RC\\Slb"},
        {p + u"\\Config", u"LINETYPESPATH", u"C:\\ProgramData\\Yldon\\Mobrel RC\\Slb"},
        {p + u"\\Config", u"BKGCOLOR", u"#3271557370"},
        {p + u"\\Config", u"WNDLMDI", u"#0"},
        {p + u"\\Config", u"DISPLAYLIVEUPDATEDLG", u"#0"},
        {p + u"\\Config", u"CHECKLIVEUPDATE", u"#0"},
        {p + u"\\Config", u"BASEFILE", u"MOBREL.dwt"},
        {p + u"\\Config", u"FONTALT", u"ov-simplex.shx"},
        {p + u"\\Config", u"MENU", u"C:\\Users\\u\\AppData\\Roaming\\Yldon\\Mobrel RC\\Menu"},
        {p + u"\\StatusBar", u"CurrentLayer", u"1"},
        {u"Software\\Pelvare\\VardaManager\\2018", u"DisplayLiveUpdateDlg", u"#0"},
        {u"Software\\Pelvare\\VardaManager\\2018", u"CheckLiveUpdate", u"#0"},
    };
    for (const auto& e : created) EXPECT_EQ(value(e.key, e.name), e.value) << win::utf16ToUtf8(e.name);

    // Second start: only DISPLAYTOOLBARS, TzWSpaceType, WNDLMDI and a FONT that names orva.fmp change.
    RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Pelvare\\VardaManager");
    // Each value now differs from what the first start wrote, which shows whether the second start
    // rewrites it or leaves it alone.
    setText(HKEY_CURRENT_USER, p, u"Version", u"old");
    setDword(HKEY_CURRENT_USER, p, u"TzWSpaceType", 0x7);
    setDword(HKEY_CURRENT_USER, p + u"\\Config", u"WNDLMDI", 1);
    // Naming orva.fmp gets the whole text replaced by the two font folders; C:\x is not kept.
    setText(HKEY_CURRENT_USER, p + u"\\Config", u"FONT", u"C:\\x;orva.fmp");
    setText(HKEY_CURRENT_USER, p + u"\\Config", u"BASEFILE", u"mine.dwt");
    HostStart again;
    ASSERT_TRUE(prepare({}, again));
    EXPECT_EQ(value(p, u"Version"), u"old");
    EXPECT_EQ(value(p, u"TzWSpaceType"), u"#513");
    EXPECT_EQ(value(p + u"\\Config", u"WNDLMDI"), u"#0");
    EXPECT_EQ(value(p + u"\\Config", u"FONT"), u"C:\\ProgramData\\Yldon\\Mobrel RC\\SLB;C:\\Host\\Fonts");
    EXPECT_EQ(value(p + u"\\Config", u"BASEFILE"), u"mine.dwt");
    // The key was deleted above, so "<no key>" proves that an existing profile does not bring
    // these settings back.
    EXPECT_EQ(value(u"Software\\Pelvare\\VardaManager\\2018", u"CheckLiveUpdate"), u"<no key>");
}

// A name given with /p gets the UI language added, a current profile that begins with the default
// name is kept, and "Other" gives way to the default.
TEST_F(HostSetupTest, ProfileNameFromSwitchCurrentProfileOrConfiguration)
{
    struct Case {
        std::vector<std::u16string> args;
        const char16_t* uiLanguage;     // host UI language, or null
        const char16_t* currentProfile; // default value of Profiles, or null
        const char16_t* expected;
    } cases[] = {
        {{u"/p", u"Work"}, nullptr, nullptr, u"Work (čeština)"},
        {{u"/p", u"Work"}, u"2057", nullptr, u"Work (English-GB)"},
        {{u"/p", u"Work"}, u"2047", nullptr, u"Work"},  // no native name for the UI language
        {{}, nullptr, u"Mobrel RC (čeština) mine", u"Mobrel RC (čeština) mine"},
        {{}, nullptr, u"Other", u"Mobrel RC (čeština)"},
        // Refused names: the default profile is used instead, and nothing is made outside the profiles.
        {{u"/p", u"..\\..\\Settings"}, nullptr, nullptr, u"Mobrel RC (čeština)"},
        {{u"/p", u"a\" /ld \"evil.orx"}, nullptr, nullptr, u"Mobrel RC (čeština)"},
        {{u"/p", u"tab\there"}, nullptr, nullptr, u"Mobrel RC (čeština)"},
    };
    for (const auto& c : cases) {
        // Clears the language, current profile and profiles of the previous case. InstallDir is
        // under HKEY_LOCAL_MACHINE and stays, so prepare() can still succeed.
        RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Pelvare");
        if (c.uiLanguage) setDword(HKEY_CURRENT_USER, std::u16string(kUserKey) + u"\\Settings", u"UILANGID", win::toInt(c.uiLanguage));
        // An empty value name addresses the default value of the key.
        if (c.currentProfile) setText(HKEY_CURRENT_USER, std::u16string(kUserKey) + u"\\Profiles", u"", c.currentProfile);
        HostStart start;
        ASSERT_TRUE(prepare(c.args, start));
        const std::u16string* p = start.commandLine.switch_value(HostCommandLine::kP);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(*p, c.expected) << win::utf16ToUtf8(c.args.empty() ? u"" : c.args[1]);
        EXPECT_EQ(value(std::u16string(kUserKey) + u"\\Profiles\\" + c.expected, u"Version"), u"2016.0.1.0");
        EXPECT_EQ(value(kUserKey, u"Version"), u"<none>");
        // Just /p, /nologo and /ld: the user's /p is replaced, not repeated, and the quoted /ld
        // inside a refused name adds no switch.
        EXPECT_EQ(start.commandLine.records().size(), 3u);
    }
}

}  // namespace

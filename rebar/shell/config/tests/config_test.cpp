// Loading config.ini: required and optional keys, defaults, data folders, path builders, the shared object.
#include "config/ini_config.h"
#include "config_builder.h"
#include "win/module.h"
#include "win/path.h"

namespace {

using namespace std::string_literals;

// Writes small config.ini files, loads them and checks what ini_config and the free path functions
// make of them. A typical test edits the settings map, calls load() for a fresh object and
// compares its getters; table tests repeat this per row, rewriting the file in between. Failed
// loads show up in two ways: an object built from a folder reports is_loaded() false, while
// default construction and the shared store throw config_file_exception. The registry lasts for a
// whole test, so values set for one step still stand in the next.
TEST_F(ConfigTest, RequiredKeysOnlyGiveTheDefaults)
{
    useOutsideHost();
    write();
    ini_config config(iniFolder());
    ASSERT_TRUE(config.is_loaded());
    EXPECT_EQ(config.window_name_1(), u"AutoCAD LT");
    EXPECT_EQ(config.window_name_2(), u"AutoCAD LT - ");
    EXPECT_EQ(config.window_name_3(), u"AutoCAD LT 2018");
    EXPECT_EQ(config.window_name_4(), u"AutoCAD LT 2018 - ");
    EXPECT_EQ(config.locale_id(), 1029);
    EXPECT_FALSE(config.has_locale_id());
    EXPECT_EQ(config.assist_id(), 0);
    EXPECT_FALSE(config.has_assist_id());
    EXPECT_EQ(config.version_2d(), 0u);
    EXPECT_EQ(config.version_qov(), 0);
    EXPECT_EQ(config.profile_name(), u"Mobrel 2D 0");
    EXPECT_EQ(config.toolbar_profile_name(), u"");
    EXPECT_EQ(config.product_key(), u"Software\\Yldon\\Mobrel");
    EXPECT_EQ(config.install_letters(), u"AB");
    EXPECT_EQ(config.module_folder(), iniFolder());
    EXPECT_FALSE(config.use_lang_abbrev());
    EXPECT_FALSE(config.toolbar_hack());
    EXPECT_EQ(config.dde_hack(), 0);
    EXPECT_EQ(config.product_registry_view(), 0u);
}

// A version is coded as major * 65536 plus the fraction in hundredths, so "16.1" gives 16 * 65536
// + 10 and not + 1. The default profile name lists the versions that are present, but its number
// is the 2D major: with VersionQOV 17 alone it is "Mobrel QOV 0". A ProfileName of "$EMPTY$"
// counts as not given and yields the default name.
TEST_F(ConfigTest, VersionsAndProfileName)
{
    const struct {
        std::optional<std::string> v2d, vqov, profile;
        uint32_t code2d;
        int32_t codeQov;
        std::u16string name;
    } cases[] = {
        {"16.1", "17.2", std::nullopt, 16 * 65536 + 10, 17 * 65536 + 20, u"Mobrel 2D/QOV 16"},
        {std::nullopt, "17", std::nullopt, 0, 17 * 65536, u"Mobrel QOV 0"},
        {"17.25", std::nullopt, std::nullopt, 17 * 65536 + 25, 0, u"Mobrel 2D 17"},
        {std::nullopt, std::nullopt, "$EMPTY$", 0, 0, u"Mobrel 2D 0"},
        {"16.1", std::nullopt, "My profile", 16 * 65536 + 10, 0, u"My profile"},
        {"16.1x", "-3", std::nullopt, 0, 0, u"Mobrel 2D 0"},  // not numbers, or no version
    };
    // The three keys are assigned in every round, nullopt included, so that no value from the row
    // before stays in the file.
    for (const auto& c : cases) {
        settings["Version2D"] = c.v2d;
        settings["VersionQOV"] = c.vqov;
        settings["ProfileName"] = c.profile;
        ini_config config = load();
        ASSERT_TRUE(config.is_loaded());
        EXPECT_EQ(config.version_2d(), c.code2d) << c.v2d.value_or("-");
        EXPECT_EQ(config.version_qov(), c.codeQov) << c.vqov.value_or("-");
        EXPECT_EQ(config.profile_name(), c.name);
    }
}

TEST_F(ConfigTest, VersionCodeRounding)
{
    EXPECT_EQ(VersionCode(16.1), 16u * 65536 + 10);
    EXPECT_EQ(VersionCode(17.25), 17u * 65536 + 25);
    EXPECT_EQ(VersionCode(16.0), 16u * 65536);
    // The fraction is cut, not rounded: 16.999 holds 99.9 hundredths and gives 99. Rounding up
    // would give 100 hundredths, which has no place beside the major 16.
    EXPECT_EQ(VersionCode(16.999), 16u * 65536 + 99);
    EXPECT_EQ(VersionCode(-1.0), 0u);
}

// The view keys accept exactly "1" and "0" here; "5", "x" and a missing key all give 0, meaning no
// view was chosen. The switches below follow another rule: a number other than zero turns them on,
// so "-2" is on, while "abc" and "$EMPTY$" are off.
TEST_F(ConfigTest, RegistryViewsAndSwitches)
{
    const struct {
        std::optional<std::string> value;
        uint32_t view;
    } views[] = {{"1", 256}, {"0", 512}, {"5", 0}, {std::nullopt, 0}, {"x", 0}};
    for (const auto& c : views) {
        settings["RegHiveAutoCAD"] = c.value;
        settings["RegHiveMobrel"] = c.value;
        ini_config config = load();
        EXPECT_EQ(config.host_registry_view(), c.view) << c.value.value_or("-");
        EXPECT_EQ(config.product_registry_view(), c.view);
    }

    const struct {
        std::optional<std::string> value;
        bool on;
    } flags[] = {{"1", true}, {"0", false}, {"abc", false}, {"-2", true}, {"$EMPTY$", false}};
    for (const auto& c : flags) {
        settings["TB_HACK"] = c.value;
        settings["MENU_HACK"] = c.value;
        settings["INSERTS_UNITLESS"] = c.value;
        settings["UseLangAbbrev"] = c.value;
        ini_config config = load();
        EXPECT_EQ(config.toolbar_hack(), c.on) << *c.value;
        EXPECT_EQ(config.menu_hack(), c.on);
        EXPECT_EQ(config.inserts_unitless(), c.on);
        EXPECT_EQ(config.use_lang_abbrev(), c.on);
    }
}

// The has_ getters tell a value read from the file apart from a default: without tzLocaleID,
// locale_id() still returns 1029 but has_locale_id() is false.
TEST_F(ConfigTest, OptionalValues)
{
    settings["DDE_HACK"] = "3";
    settings["LoadADTObjects"] = "2";
    settings["tzLocaleID"] = "1045";
    settings["tzAssistID"] = "7";
    settings["NoTestNetModule"] = "yes";
    settings["ProfileNameToolbar"] = "Bars";
    ini_config config = load();
    ASSERT_TRUE(config.is_loaded());
    EXPECT_EQ(config.dde_hack(), 3);
    EXPECT_EQ(config.load_adt_objects(), 2);
    EXPECT_EQ(config.locale_id(), 1045);
    EXPECT_TRUE(config.has_locale_id());
    EXPECT_EQ(config.assist_id(), 7);
    EXPECT_TRUE(config.has_assist_id());
    EXPECT_EQ(config.no_test_net_module(), u"yes");
    EXPECT_EQ(config.toolbar_profile_name(), u"Bars");
}

// The application data root ends in a backslash and the common one does not, yet both results have
// a single separator. Trailing separators of MobrelDatPath are dropped, as in "Yldon/Mobrel/RC//".
// The relative path turns inner slashes into backslashes, and the key form turns them into
// underscores, so Mobrel\RC becomes Mobrel_RC.
TEST_F(ConfigTest, DataFoldersAndRelativePaths)
{
    const struct {
        const char* datPath;
        std::u16string dataFolder, relative, key;
    } cases[] = {
        {"Yldon\\Mobrel RC\\", u"C:\\Users\\u\\AppData\\Roaming\\Yldon\\Mobrel RC", u"Mobrel RC", u"Mobrel RC"},
        {"Yldon\\Mobrel\\RC", u"C:\\Users\\u\\AppData\\Roaming\\Yldon\\Mobrel\\RC", u"Mobrel\\RC", u"Mobrel_RC"},
        {"Yldon/Mobrel/RC//", u"C:\\Users\\u\\AppData\\Roaming\\Yldon/Mobrel/RC", u"Mobrel\\RC", u"Mobrel_RC"},
        // Not below the maker folder: only the last characters, as many as the length difference.
        {"Other\\X", u"C:\\Users\\u\\AppData\\Roaming\\Other\\X", u"X", u"X"},
        {"Abc", u"C:\\Users\\u\\AppData\\Roaming\\Abc", u"", u""},
    };
    for (const auto& c : cases) {
        settings["MobrelDatPath"] = c.datPath;
        ini_config config = load();
        ASSERT_TRUE(config.is_loaded()) << c.datPath;
        EXPECT_EQ(config.user_maker_folder(), u"C:\\Users\\u\\AppData\\Roaming\\Yldon");
        EXPECT_EQ(config.user_data_folder(), c.dataFolder);
        EXPECT_EQ(config.common_maker_folder(), u"C:\\ProgramData\\Yldon");
        // One buffer serves both calls, so the second has to replace what the first left in it.
        std::u16string out;
        EXPECT_EQ(GetUserDataRelativePath(config, out), c.relative) << c.datPath;
        EXPECT_EQ(GetUserDataRelativeKey(config, out), c.key) << c.datPath;
    }
}

TEST_F(ConfigTest, MissingRequiredKeyLeavesNotLoaded)
{
    std::vector<std::string> required = {"AcadRegPath", "MobrelRegPath", "Install", "MobrelDatPath"};
    // The plug-ins read the user key of the own platform only, and then require it too.
    required.push_back("AcadRegPathUser");
    for (const auto& key : required) {
        auto saved = settings[key];
        // Install is set to the "$EMPTY$" marker instead of being dropped, which shows that the
        // marker counts as missing for a required key as well.
        settings[key] = key == "Install" ? std::optional<std::string>("$EMPTY$") : std::nullopt;
        write();
        ini_config config(iniFolder());
        EXPECT_FALSE(config.is_loaded()) << key;
        int32_t status = 0;
        // load() on the same object fails again and names the cause: status 1 here, against 2 for
        // a path that is too long.
        EXPECT_FALSE(config.load(iniFolder(), &status));
        EXPECT_EQ(status, 1) << key;
        // The key goes back before the next round, so each failure comes from one missing key
        // alone.
        settings[key] = saved;
    }
}

TEST_F(ConfigTest, MissingFileOrOverlongPath)
{
    ini_config none(iniFolder() + u"/nowhere");
    EXPECT_FALSE(none.is_loaded());
    write();
    // The 1020 added characters come on top of the INI folder's own path. config.ini lies in the
    // short folder, so the first load has what it needs and the failure below belongs to the long
    // path.
    std::u16string longFolder = iniFolder() + u"/" + std::u16string(1020, u'a');
    int32_t status = 0;
    ini_config config(iniFolder());
    EXPECT_FALSE(config.load(longFolder, &status));
    EXPECT_EQ(status, 2);
}

// The own platform takes the language from UILANGID, where 0x415 is Polish and gives "pl". For an
// outside host the same registry value still stands but is not used, and neither is the 409 at the
// end of the host key: the folder is "cs".
TEST_F(ConfigTest, AppendLanguageFolderByHost)
{
    setRegDword(HKEY_LOCAL_MACHINE, u"Software\\Pelvare\\Orva\\2018\\Settings", u"UILANGID", 0x415);
    settings["UseLangAbbrev"] = "1";
    {
        ini_config own = load();
        ASSERT_TRUE(own.is_loaded());
        std::u16string path = u"X:\\data";
        EXPECT_EQ(AppendLanguageFolder(own, path), u"X:\\data\\pl");
    }
    useOutsideHost();
    {
        ini_config outside = load();
        ASSERT_TRUE(outside.is_loaded());
        std::u16string path = u"X:\\data";
        EXPECT_EQ(AppendLanguageFolder(outside, path), u"X:\\data\\cs");
    }
    // The outside host is still set here; with UseLangAbbrev off the path comes back unchanged.
    settings["UseLangAbbrev"] = "0";
    ini_config off = load();
    std::u16string path = u"X:\\data";
    EXPECT_EQ(AppendLanguageFolder(off, path), u"X:\\data");
}

// The roaming root is read from the current user's hive under the host key. Its trailing backslash
// must not be doubled when Support is appended.
TEST_F(ConfigTest, HostSupportAndProfilesFolders)
{
    useOutsideHost();
    std::u16string key = win::utf8ToUtf16(kOutsideHostKey);
    setRegText(HKEY_CURRENT_USER, key.c_str(), u"RoamableRootFolder", u"C:\\Roaming\\AutoCAD\\");
    ini_config config = load();
    ASSERT_TRUE(config.is_loaded());
    std::u16string out;
    EXPECT_EQ(GetHostSupportFolder(config, out), u"C:\\Roaming\\AutoCAD\\Support");
    EXPECT_EQ(GetHostProfilesFolder(config, out), u"C:\\Roaming\\AutoCAD\\Support\\Profiles");
}

// The odd case of "pelVare" must still select kind 3. The release 2019 comes from AcadRegPath
// alone, as the user key keeps the 2018 path, and a window name given in the file is ignored for
// the own platform.
TEST_F(ConfigTest, MakerWordInAnyCaseMeansOwnPlatform)
{
    settings["AcadRegPath"] = "Software\\pelVare\\Orva\\2019";
    settings["AcadWndName_1"] = "Ignored";
    ini_config config = load();
    ASSERT_TRUE(config.is_loaded());
    EXPECT_EQ(config.host_kind(), 3);
    EXPECT_EQ(config.host_release(), 2019);
    EXPECT_EQ(config.window_name_1(), u"");
    EXPECT_EQ(config.host_user_key(), win::utf8ToUtf16(kOwnHostKey));
}

// The default constructor looks beside this deliverable's module, which no test loads, so beside the
// test program, where no config.ini lies.
TEST_F(ConfigTest, DefaultConstructionThrowsWithTheCause)
{
    try {
        ini_config config;
        FAIL() << "loaded without a config.ini";
    } catch (const config_file_exception& e) {
        // The cause is the same number that load() gives as status when config.ini or a required
        // key is missing.
        EXPECT_EQ(e.cause(), 1);
        EXPECT_EQ(e.os_error(), -1);
        EXPECT_EQ(e.file_name(), u"config.ini");
    }
    // A failed creation must leave no half-built store behind, which is why HasConfigStore() stays
    // false and the next use tries again.
    EXPECT_THROW(EnsureConfigStore(), config_file_exception);
    EXPECT_FALSE(HasConfigStore());
    std::u16string out;
    EXPECT_THROW(GetUserDataLanguageFolder(out), config_file_exception);  // tried again, thrown again
    // Destroying is allowed when no store exists.
    DestroyConfigStore();
    EXPECT_FALSE(HasConfigStore());
}

TEST_F(ConfigTest, ConfigFolderOfALoadedModuleOrTheProgram)
{
    std::u16string folder;
    ASSERT_TRUE(ini_config::find_module_config_folder(u"libOrvaWin.so", folder));
    EXPECT_EQ(win::hostPath(folder), win::moduleFolder(GetModuleHandleW(u"libOrvaWin.so")));
    // A module that is not loaded is no failure: the call still returns true and gives the folder
    // of the program itself.
    ASSERT_TRUE(ini_config::find_module_config_folder(u"NotLoaded.orx", folder));
    EXPECT_EQ(win::hostPath(folder), win::moduleFolder(nullptr));
}

TEST_F(ConfigTest, UserKeyRules)
{
    // Outside host without AcadRegPathUser: the launcher needs it, the plug-ins use the host key.
    useOutsideHost();
    settings["AcadRegPathUser"] = std::nullopt;
    ini_config outside = load();
    // The launcher variant refuses the file, whereas the plug-in variant loads it and falls back
    // to AcadRegPath as the user key.
    EXPECT_EQ(outside.is_loaded(), kPluginVariant);
    if (kPluginVariant) {
        EXPECT_EQ(outside.host_user_key(), outside.host_key());
    }

    // The own platform needs it in every variant.
    settings["AcadRegPath"] = kOwnHostKey;
    ini_config own = load();
    EXPECT_FALSE(own.is_loaded());
}

}  // namespace

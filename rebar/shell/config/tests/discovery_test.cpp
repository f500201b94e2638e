// Host discovery: the own platform, outside hosts, release years, DDE and window names, start switches.
#include <vector>

#include "config/ini_config.h"
#include "config_builder.h"

namespace {

// Checks how the host is recognised from AcadRegPath and the registry, and what follows from it:
// kind, release year, folders, DDE and window names, toolbar rows and start switches. Two free
// functions are tested directly; the other tests register a host with useOutsideHost() or keep the
// own platform, load config.ini and compare the getters. Kinds are 3 for the own platform, 0 for
// AutoCAD LT, 2 for the specialised products and 1 for other AutoCAD hosts. Expected years differ
// between launcher and plug-in, so kPluginVariant selects the column.
TEST(HostReleaseYear, TableByVariant)
{
    // Versions without a year of their own fall back to 2012, for example 21.1, 99.0 and kind 0
    // with major 26. The plug-in variant knows no 2019, so 23.1 and LT 25 fall back to 2012 there
    // too. The minor counts: 18.2 is a known release, while 18.3 takes the fallback and merely
    // happens to give the same year. Kind 0 numbers its releases differently, so major 19 is 2014
    // and 24 is 2018.
    const struct {
        int32_t kind, major, minor;
        int32_t launcher, plugin;
    } cases[] = {
        {1, 15, 7, 2000, 2000}, {2, 16, 1, 2005, 2005}, {1, 17, 2, 2009, 2009}, {1, 18, 2, 2012, 2012},
        {1, 18, 3, 2012, 2012}, {1, 19, 1, 2014, 2014}, {2, 20, 1, 2016, 2016}, {1, 21, 1, 2012, 2012},
        {1, 22, 0, 2018, 2018}, {1, 23, 1, 2019, 2012}, {1, 99, 0, 2012, 2012}, {0, 7, 0, 2000, 2000},
        {0, 2000, 0, 2000, 2000}, {0, 8, 0, 2002, 2002}, {0, 15, 0, 2010, 2010}, {0, 19, 0, 2014, 2014},
        {0, 20, 0, 2014, 2014}, {0, 24, 0, 2018, 2018}, {0, 25, 0, 2019, 2012}, {0, 26, 0, 2012, 2012},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostReleaseYear(c.kind, c.major, c.minor), kPluginVariant ? c.plugin : c.launcher)
            << c.kind << " " << c.major << "." << c.minor;
}

TEST_F(ConfigTest, OwnPlatformLanguageReleaseAndRows)
{
    // The top and left sides both have a gap at index 1. The top list ends up with t0 alone, while
    // the left list keeps l2 after the gap.
    extra = "[ORVA_TBPOS]\r\nTOP_ROW_0=t0\r\nTOP_ROW_2=t2\r\nLEFT_ROW_0=l0\r\nLEFT_ROW_2=l2\r\n"
            "RIGHT_ROW_0=r0\r\nRIGHT_ROW_1=r1\r\n";
    {
        ini_config config = load();
        ASSERT_TRUE(config.is_loaded());
        EXPECT_EQ(config.host_kind(), 3);
        EXPECT_EQ(config.host_release(), 2018);
        EXPECT_EQ(config.language_abbreviation(), u"cs");
        EXPECT_EQ(config.dde_name(), u"");
        EXPECT_EQ(config.host_folder(), u"");
        EXPECT_EQ(config.window_name_2(), u"");
        // The stale entry proves that the getter replaces the vector's content instead of
        // appending to it.
        std::vector<std::u16string> rows{u"stale"};
        config.get_top_rows(rows);
        EXPECT_EQ(rows, std::vector<std::u16string>{u"t0"});
        config.get_left_rows(rows);
        EXPECT_EQ(rows, (std::vector<std::u16string>{u"l0", u"l2"}));
        config.get_right_rows(rows);
        EXPECT_EQ(rows, (std::vector<std::u16string>{u"r0", u"r1"}));
        // The object's own store now points at the rows' section.
        EXPECT_EQ(std::u16string(config.section()), u"ORVA_TBPOS");
        EXPECT_EQ(config.build_host_switches(), u"");
    }
    setRegDword(HKEY_LOCAL_MACHINE, u"Software\\Pelvare\\Orva\\2018\\Settings", u"UILANGID", 0x409);
    EXPECT_EQ(load().language_abbreviation(), u"en");
    // An id with no known language gives "cs", the same as when UILANGID is not set at all.
    setRegDword(HKEY_LOCAL_MACHINE, u"Software\\Pelvare\\Orva\\2018\\Settings", u"UILANGID", 0x7FF);
    EXPECT_EQ(load().language_abbreviation(), u"cs");

    // With nothing after the last backslash there is no release to read, so it is 0 instead of a
    // fallback year.
    settings["AcadRegPath"] = "Software\\Pelvare\\Orva\\";
    ini_config noRelease = load();
    EXPECT_EQ(noRelease.host_release(), 0);
}

TEST_F(ConfigTest, OutsideHostNamesAndFolders)
{
    // R20.1 supplies major 20 and minor 1, which give the year 2016. The DDE name uses the major
    // alone, hence r20. E001 selects "ACAD" and 409 selects "en-US" in the start switches.
    const std::string key = "Software\\Autodesk\\AutoCAD\\R20.1\\ACAD-E001:409";
    useOutsideHost(key, u"AutoCAD 2016");
    const std::u16string wkey = win::utf8ToUtf16(key);
    setRegText(HKEY_CURRENT_USER, wkey.c_str(), u"LocalRootFolder", u"C:\\Local");
    setRegText(HKEY_CURRENT_USER, wkey.c_str(), u"AllUsersFolder", u"C:\\All");
    ini_config config = load();
    ASSERT_TRUE(config.is_loaded());
    EXPECT_EQ(config.host_kind(), 1);
    EXPECT_EQ(config.host_release(), 2016);
    EXPECT_EQ(config.host_folder(), u"C:\\Program Files\\AutoCAD");
    EXPECT_EQ(config.host_support_folder(), u"C:\\Program Files\\AutoCAD\\support");
    EXPECT_EQ(config.host_local_folder(), u"C:\\Local");
    EXPECT_EQ(config.host_roaming_folder(), u"C:\\Local");  // the local folder stands in
    EXPECT_EQ(config.host_all_users_folder(), u"C:\\All");
    EXPECT_EQ(config.dde_name(), u"AutoCAD.r20.DDE");
    EXPECT_EQ(config.window_name_3(), u"AutoCAD LT 2016");
    EXPECT_EQ(config.build_host_switches(), u" /product \"ACAD\" /language \"en-US\"");
    EXPECT_EQ(config.host_switches(), config.build_host_switches());
    std::vector<std::u16string> rows;
    // The file has no rows section, so the list is empty.
    config.get_top_rows(rows);
    EXPECT_TRUE(rows.empty());
}

// The registry key is the same in every row, so the kind follows from ProductName alone. "LT"
// gives 0; architecture, Civil 3D, MEP and MAP give 2, and letter case does not matter, as the
// lower-case row shows. A name with none of these words is kind 1.
TEST_F(ConfigTest, OutsideHostKindByProductName)
{
    const struct {
        const char16_t* product;
        int32_t kind;
    } cases[] = {
        {u"AutoCAD 2018", 1},          {u"AutoCAD LT 2018", 0},        {u"autocad architecture 2018", 2},
        {u"Autodesk Civil 3D 2018", 2}, {u"AutoCAD MEP 2018", 2},       {u"Autodesk MAP", 2},
        {u"Autodesk", 1},
    };
    for (const auto& c : cases) {
        useOutsideHost(kOutsideHostKey, c.product);
        ini_config config = load();
        ASSERT_TRUE(config.is_loaded());
        EXPECT_EQ(config.host_kind(), c.kind) << win::utf16ToUtf8(c.product);
    }
}

// An LT host has a fixed DDE name without a release, and its key may carry a major with no minor,
// such as R25. The generated window names say "AutoCAD LT" for full AutoCAD as well; just the year
// changes.
TEST_F(ConfigTest, OutsideHostReleasesAndNames)
{
    const struct {
        const char* key;
        const char16_t* product;
        int32_t launcher, plugin;
        const char16_t* dde;
    } cases[] = {
        {"Software\\Autodesk\\AutoCAD\\R18.2\\ACAD-A001:405", u"AutoCAD", 2012, 2012, u"AutoCAD.r18.DDE"},
        {"Software\\Autodesk\\AutoCAD\\R18.3\\ACAD-A001:405", u"AutoCAD", 2012, 2012, u"AutoCAD.r18.DDE"},
        {"Software\\Autodesk\\AutoCAD\\R23.1\\ACAD-3001:409", u"AutoCAD", 2019, 2012, u"AutoCAD.r23.DDE"},
        {"Software\\Autodesk\\AutoCAD LT\\R25\\ACADLT-3001:409", u"AutoCAD LT 2019", 2019, 2012, u"AutoCAD LT.DDE"},
        {"Software\\Autodesk\\AutoCAD LT\\R24\\ACADLT-3001:409", u"AutoCAD LT 2018", 2018, 2018, u"AutoCAD LT.DDE"},
    };
    for (const auto& c : cases) {
        useOutsideHost(c.key, c.product);
        ini_config config = load();
        ASSERT_TRUE(config.is_loaded()) << c.key;
        const int32_t year = kPluginVariant ? c.plugin : c.launcher;
        EXPECT_EQ(config.host_release(), year) << c.key;
        EXPECT_EQ(config.dde_name(), c.dde) << c.key;
        EXPECT_EQ(config.window_name_3(), win::format(u"AutoCAD LT %i", year));
        EXPECT_EQ(config.window_name_4(), win::format(u"AutoCAD LT %i - ", year));
    }
    // Names given in config.ini win.
    settings["AcadDDE"] = "Mine.DDE";
    settings["AcadWndName_3"] = "Three";
    ini_config config = load();
    EXPECT_EQ(config.dde_name(), u"Mine.DDE");
    EXPECT_EQ(config.window_name_3(), u"Three");
}

TEST_F(ConfigTest, OutsideHostFailures)
{
    // No host key in the registry.
    settings["AcadRegPath"] = kOutsideHostKey;
    settings["AcadRegPathUser"] = kOutsideHostKey;
    EXPECT_FALSE(load().is_loaded());
    // No product name.
    useOutsideHost(kOutsideHostKey, nullptr);
    EXPECT_FALSE(load().is_loaded());
    // "Location" stands in for "AcadLocation"; neither fails.
    const std::u16string key = win::utf8ToUtf16(std::string("Software\\Autodesk\\Other\\R22.0\\ACAD-1001:409"));
    settings["AcadRegPath"] = win::utf16ToUtf8(key);
    setRegText(HKEY_LOCAL_MACHINE, key.c_str(), u"ProductName", u"AutoCAD");
    EXPECT_FALSE(load().is_loaded());
    setRegText(HKEY_LOCAL_MACHINE, key.c_str(), u"Location", u"D:\\Acad");
    ini_config config = load();
    ASSERT_TRUE(config.is_loaded());
    EXPECT_EQ(config.host_folder(), u"D:\\Acad");
}

// The product id after the dash chooses the product name by its last digit: in these rows 0 is
// C3D, 2 MAP, 4 ACA, 5 ACADM and 6 MEP, while 7 is unknown and suppresses the language switch too.
// An unknown language such as 999 falls back to en-US. LT gets a language but no product, and at
// R17 nothing. A key without the dash or the colon part gives no switches.
TEST_F(ConfigTest, StartSwitches)
{
    const struct {
        const char* key;
        const char16_t* product;
        std::u16string switches;
    } cases[] = {
        // Civil 3D before 2016: nothing at all.
        {"Software\\Autodesk\\AutoCAD\\R20.0\\ACAD-E000:409", u"Autodesk AutoCAD Civil 3D", u""},
        {"Software\\Autodesk\\AutoCAD\\R20.1\\ACAD-E000:405", u"Autodesk AutoCAD Civil 3D",
         u" /product \"C3D\" /language \"cs-CZ\""},
        {"Software\\Autodesk\\AutoCAD\\R20.1\\ACAD-E002:415", u"AutoCAD", u" /product \"MAP\" /language \"pl-PL\""},
        {"Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D004:804", u"AutoCAD", u" /product \"ACA\" /language \"zh-CN\""},
        {"Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D005:407", u"AutoCAD", u" /product \"ACADM\" /language \"de-DE\""},
        {"Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D006:999", u"AutoCAD", u" /product \"MEP\" /language \"en-US\""},
        {"Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D007:409", u"AutoCAD", u""},
        {"Software\\Autodesk\\AutoCAD LT\\R19\\ACADLT-D001:419", u"AutoCAD LT", u" /language \"ru-RU\""},
        {"Software\\Autodesk\\AutoCAD LT\\R17\\ACADLT-D001:419", u"AutoCAD LT", u""},
        {"Software\\Autodesk\\AutoCAD\\R19.1\\ACAD", u"AutoCAD", u""},
        {"Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-1001", u"AutoCAD", u""},
    };
    for (const auto& c : cases) {
        useOutsideHost(c.key, c.product);
        ini_config config = load();
        // Loading must succeed in every row: a host whose ids cannot be read is still usable, just
        // without switches.
        ASSERT_TRUE(config.is_loaded()) << c.key;
        EXPECT_EQ(config.build_host_switches(), c.switches) << c.key;
    }
}

// Both parts of "ACAD-1001:409" are read as hexadecimal, so 409 becomes 4 * 256 + 9 = 1033.
TEST_F(ConfigTest, HostIds)
{
    useOutsideHost();
    ini_config config = load();
    uint32_t product = 0, language = 0;
    ASSERT_TRUE(config.parse_host_ids(&product, &language));
    EXPECT_EQ(product, 0x1001u);
    EXPECT_EQ(language, 1033u);
}

// The low ten bits of an id hold the primary language: 0x809 and 0x409 share the value 9, so
// British English is "en" too. Norwegian needs the upper bits as well, since 0x814 is Nynorsk and
// must give "nn". An unknown id gives an empty string.
TEST(IsoLanguageName, ByLanguageId)
{
    EXPECT_EQ(IsoLanguageName(0x405), u"cs");
    EXPECT_EQ(IsoLanguageName(0x809), u"en");
    EXPECT_EQ(IsoLanguageName(0x415), u"pl");
    EXPECT_EQ(IsoLanguageName(0x814), u"nn");
    EXPECT_EQ(IsoLanguageName(0x3FF), u"");
}

}  // namespace

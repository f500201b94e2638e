// The installation record, the installer's state, PATH extension, file identity, names and versions.
#include <algorithm>
#include <filesystem>
#include <set>

#include "config/install_info.h"
#include "config_fixture.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include <cstring>

namespace {

constexpr char16_t kProduct[] = u"Software\\Yldon\\Mobrel";
constexpr char16_t kCode[] = u"{1234}";

class InstallTest : public ConfigWorld {
protected:
    void SetUp() override
    {
        ConfigWorld::SetUp();
        win::msgBoxClear();
        for (auto [name, value] : {std::pair{u"Version", u"17.1"}, std::pair{u"ProductCode", kCode},
                                   std::pair{u"InstallCode", u"I-2"}, std::pair{u"ProductName", u"Mobrel"},
                                   std::pair{u"InstallDir", u"C:\\Mobrel"}})
            setRegText(HKEY_LOCAL_MACHINE, kProduct, name, value);
        setRegText(HKEY_CURRENT_USER, kProduct, u"InstallCode", u"I-2");
    }
    void setProductState(int32_t state)
    {
        setRegDword(HKEY_LOCAL_MACHINE, (std::u16string(installer_state::kProductsKey) + u"\\" + kCode).c_str(),
                    u"State", state);
    }
    void setFeature(const char16_t* feature, int32_t state)
    {
        setRegDword(HKEY_LOCAL_MACHINE,
                    (std::u16string(installer_state::kProductsKey) + u"\\" + kCode + u"\\Features").c_str(), feature,
                    state);
    }
};

TEST_F(InstallTest, RecordFeaturesAndLanguagePacks)
{
    setProductState(INSTALLSTATE_DEFAULT);
    setFeature(u"MobrelBasicFeature", INSTALLSTATE_LOCAL);
    setFeature(u"MobrelArchFeature", INSTALLSTATE_ABSENT);
    setRegText(HKEY_LOCAL_MACHINE, u"Software\\Yldon\\Mobrel\\LanguagePack\\en", u"x", u"1");
    ProductInstallInfo info(kProduct);
    info.read(nullptr);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.version, u"17.1");
    EXPECT_EQ(info.product_name, u"Mobrel");
    EXPECT_EQ(info.install_folder, u"C:\\Mobrel");
    EXPECT_TRUE(info.basic_feature);
    EXPECT_FALSE(info.architecture_feature);
    EXPECT_FALSE(info.mep_feature);
    EXPECT_TRUE(info.english_pack);
    EXPECT_FALSE(info.czech_pack);
    EXPECT_EQ(ProductInstallInfo(u"Software\\Yldon\\Mobrel\\/").language_pack_key(u"pl"),
              u"Software\\Yldon\\Mobrel\\LanguagePack\\pl");
    EXPECT_FALSE(info.user_data_repaired);
    EXPECT_TRUE(win::msgBoxLog().empty());

    // Installed for another user only: no feature counts.
    setProductState(1);
    info.read(nullptr);
    EXPECT_FALSE(info.basic_feature);
}

TEST_F(InstallTest, EmptyOrMissingValues)
{
    ProductInstallInfo none(u"");
    none.read(nullptr);
    EXPECT_FALSE(none.valid);

    // A value longer than the record's 127 characters stays empty, and the record is not valid.
    setRegText(HKEY_LOCAL_MACHINE, kProduct, u"Version", std::u16string(200, u'9').c_str());
    ProductInstallInfo info(kProduct);
    info.read(nullptr);
    EXPECT_EQ(info.version, u"");
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.product_code, kCode);
}

TEST_F(InstallTest, UserDataRepairWhileInstallCodesDiffer)
{
    setProductState(INSTALLSTATE_DEFAULT);
    setRegText(HKEY_CURRENT_USER, kProduct, u"InstallCode", u"I-1");
    ProductInstallInfo info(kProduct);
    info.read(nullptr);
    EXPECT_TRUE(info.user_data_repaired);
    EXPECT_EQ(installer_state::query_feature_state(kCode, u"UserData"), INSTALLSTATE_LOCAL);
    info.read(nullptr);  // the codes still differ: repaired again
    EXPECT_TRUE(info.user_data_repaired);
    setRegText(HKEY_CURRENT_USER, kProduct, u"InstallCode", u"I-2");
    info.read(nullptr);
    EXPECT_FALSE(info.user_data_repaired);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(InstallTest, FailedRepairShowsTheInstallerMessage)
{
    const struct {
        int32_t result;
        const char16_t* text;
    } cases[] = {
        {1603, u"The installation failed."},
        {1602, u"The user canceled the installation."},
        {87, u"An invalid parameter was passed to the function."},
        {4242, u"Error."},
    };
    setProductState(INSTALLSTATE_DEFAULT);
    for (const auto& c : cases) {
        win::msgBoxClear();
        setRegDword(HKEY_LOCAL_MACHINE, (std::u16string(installer_state::kProductsKey) + u"\\" + kCode).c_str(),
                    u"RepairResult", c.result);
        ProductInstallInfo info(kProduct);
        info.product_code = kCode;
        EXPECT_EQ(info.repair_user_data(nullptr), c.result);
        EXPECT_FALSE(info.user_data_repaired);
        auto log = win::msgBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, c.text);
        EXPECT_EQ(log[0].caption, u"Msi error");
    }
    // Not installed for this user: the state comes back and nothing is shown.
    win::msgBoxClear();
    setProductState(INSTALLSTATE_ABSENT);
    ProductInstallInfo info(kProduct);
    info.product_code = kCode;
    EXPECT_EQ(info.repair_user_data(nullptr), INSTALLSTATE_ABSENT);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

// ---- PATH and file identity

class PathTest : public ConfigWorld {
protected:
    std::u16string folder(const char* name, bool create = true)
    {
        auto p = root / name;
        if (create) std::filesystem::create_directories(p);
        return win::utf8ToUtf16(p.string());
    }
    std::u16string path() { return win::getEnv(u"PATH").value_or(u"<unset>"); }
};

TEST_F(PathTest, GivenFolderAndMakerFoldersFirst)
{
    const std::u16string given = folder("given"), a = folder("a"), b = folder("b"), gone = folder("gone", false);
    std::filesystem::create_directory_symlink(root / "given", root / "alias");
    const std::u16string alias = folder("alias", false);
    win::setEnv(u"PATH", a + u";" + gone + u";;" + alias + u";" + a + u";" + b);
    const std::u16string maker = win::utf8ToUtf16((root / "common").string()) + u"\\Pelvare";
    const std::u16string maker86 = win::utf8ToUtf16((root / "common86").string()) + u"\\Pelvare";
    ExtendPath(given.c_str());
    // The alias of the given folder and the missing folder go; repeats within PATH stay.
    EXPECT_EQ(path(), given + u";" + maker + u";" + maker86 + u";" + a + u";" + a + u";" + b);
}

TEST_F(PathTest, LinuxPathIsKept)
{
    const std::u16string a = folder("a"), b = folder("b");
    win::setEnv(u"PATH", a + u":" + b);
    ExtendPath(nullptr);
    const std::u16string maker = win::utf8ToUtf16((root / "common").string()) + u"\\Pelvare";
    const std::u16string maker86 = win::utf8ToUtf16((root / "common86").string()) + u"\\Pelvare";
    EXPECT_EQ(path(), maker + u";" + maker86 + u";" + a + u";" + b);
}

TEST_F(PathTest, UnreadablePathIsLeftAlone)
{
    std::u16string longPath(5000, u'x');
    win::setEnv(u"PATH", longPath);
    ExtendPath(nullptr);
    EXPECT_EQ(path(), longPath);
}

TEST_F(PathTest, FileIdentityAcrossSpellings)
{
    const std::u16string a = folder("a");
    std::filesystem::create_directory_symlink(root / "a", root / "link");
    FileIdentitySet set;
    size_t index = 9;
    EXPECT_FALSE(set.add(folder("none", false)));
    ASSERT_TRUE(set.add(a, &index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(set.contains(folder("link", false), &index));
    EXPECT_FALSE(set.contains(folder("b")));
    set.close_all();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(a));
}

// ---- names and versions

TEST(InstanceNames, TwelveDistinctNames)
{
    std::vector<std::u16string> names{u"old"};
    BuildInstanceObjectNames(names);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()).size(), 12u);
    const int32_t code160 = 16 * 65536, code171 = 17 * 65536 + 10;
    EXPECT_NE(names[0].find(win::intToText(code160)), std::u16string::npos);
    EXPECT_NE(names[11].find(win::intToText(code171)), std::u16string::npos);
    EXPECT_NE(names[1].find(u"2D0"), std::u16string::npos);
}

TEST(ModuleFolder, WithAndWithoutSeparator)
{
    char16_t buffer[1024];
    GetModuleFolder(nullptr, buffer, 1024, false);
    EXPECT_EQ(win::hostPath(buffer), win::moduleFolder(nullptr));
    GetModuleFolder(nullptr, buffer, 1024, true);
    const std::u16string kept(buffer);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), u'/');
    GetModuleFolder(nullptr, buffer, 4, false);
    EXPECT_EQ(buffer[0], 0);
}

TEST(ModuleVersion, FixedPartOfTheResource)
{
    // VS_VERSIONINFO header and key, then VS_FIXEDFILEINFO: file 1.2.3.4, product 5.6.7.8.
    std::vector<uint8_t> image(40 + 52, 0);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(image.data() + at, &v, 4); };
    put(40, 0xFEEF04BDu);
    put(48, 0x00010002u);
    put(52, 0x00030004u);
    put(56, 0x00050006u);
    put(60, 0x00070008u);
    uint16_t parts[4] = {};
    ASSERT_TRUE(ParseFixedVersion(image.data(), image.size(), false, parts));
    EXPECT_EQ(parts[0], 1);
    EXPECT_EQ(parts[3], 4);
    ASSERT_TRUE(ParseFixedVersion(image.data(), image.size(), true, parts));
    EXPECT_EQ(parts[0], 5);
    EXPECT_EQ(parts[3], 8);
    EXPECT_FALSE(ParseFixedVersion(image.data(), image.size() - 1, false, parts));
    EXPECT_FALSE(ParseFixedVersion(nullptr, 100, false, parts));

    uint16_t major = 0;
    EXPECT_FALSE(GetFileVersion(nullptr, &major, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetProductVersion(GetModuleHandleW(u"libOrvaWin.so"), &major, nullptr, nullptr, nullptr));
}

}  // namespace

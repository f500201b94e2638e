// The plug-in variant inside a module: config.ini beside the module, one object per module, a new one
// after the module was loaded again.
#include <filesystem>

#include "config_builder.h"
#include "win/module.h"

namespace {

using ProfileFn = int32_t (*)(char16_t*, int32_t);
using HasFn = int32_t (*)();

template <typename Fn>
Fn exported(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class PluginModuleTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        const std::filesystem::path probe = std::filesystem::path(win::moduleFolder(nullptr)) / "ConfigProbe.orx";
        ASSERT_TRUE(std::filesystem::exists(probe));
        std::filesystem::copy_file(probe, root / "ini" / "PvReoConcrete.orx");
        modulePath = win::utf8ToUtf16((root / "ini" / "PvReoConcrete.orx").string());
    }

    std::u16string profileName(HMODULE module, int32_t* result)
    {
        auto fn = exported<ProfileFn>(module, "ConfigProbeProfileName");
        char16_t buffer[256] = {};
        *result = fn ? fn(buffer, 256) : 0;
        return buffer;
    }

    std::u16string modulePath;
};

TEST_F(PluginModuleTest, ObjectLivesWithTheModule)
{
    settings["ProfileName"] = "First";
    write();
    HMODULE module = LoadLibraryW(modulePath.c_str());
    ASSERT_NE(module, nullptr) << win::moduleLoadError();
    int32_t result = 0;
    EXPECT_EQ(profileName(module, &result), u"First");
    EXPECT_EQ(result, 1);
    auto has = exported<HasFn>(module, "ConfigProbeHasStore");
    ASSERT_NE(has, nullptr);
    EXPECT_EQ(has(), 1);
    EXPECT_FALSE(HasConfigStore());  // the test program's own object is another one

    // Edited while loaded: not seen.
    settings["ProfileName"] = "Second";
    write();
    EXPECT_EQ(profileName(module, &result), u"First");
    ASSERT_TRUE(FreeLibrary(module));

    // Loaded again: read afresh.
    module = LoadLibraryW(modulePath.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(profileName(module, &result), u"Second");
    FreeLibrary(module);
}

TEST_F(PluginModuleTest, NoConfigBesideTheModuleThrowsAtEveryCall)
{
    HMODULE module = LoadLibraryW(modulePath.c_str());
    ASSERT_NE(module, nullptr);
    int32_t result = 0;
    profileName(module, &result);
    EXPECT_EQ(result, -1);
    auto has = exported<HasFn>(module, "ConfigProbeHasStore");
    EXPECT_EQ(has(), 0);
    profileName(module, &result);
    EXPECT_EQ(result, -1);
    FreeLibrary(module);
}

}  // namespace

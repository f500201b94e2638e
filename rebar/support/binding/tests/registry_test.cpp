#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "TzRegistry.h"
#include "test_support.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {
class Registry : public BindingFixture {
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        m_file = fs::temp_directory_path() /
                 ("tzregistry-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        fs::remove(m_file);
        win::registrySetPath(m_file.string());
        load("base/PvReoBase.orx");  // messages go through the base plug-in
    }
    void TearDown() override
    {
        BindingFixture::TearDown();
        win::registrySetPath("");
        fs::remove(m_file);
    }
    std::unique_ptr<TzRegistry> make(int32_t type, const char16_t* path)
    {
        return std::unique_ptr<TzRegistry>(api->newTzRegistry(type, path));
    }
    static bool keyExists(const char16_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    static void expectUnbound(TzRegistry& reg)
    {
        EXPECT_EQ(reg.module, nullptr);
        EXPECT_EQ(reg.productType, 0);
        EXPECT_EQ(reg.SetTzType, nullptr);
        EXPECT_EQ(reg.OpenTzKey, nullptr);
        EXPECT_EQ(reg.TZDeleteKey, nullptr);
        EXPECT_EQ(reg.openTzKey(u"A", nullptr), 0);
        EXPECT_FALSE(reg.testTzKey(u"A", nullptr));
        EXPECT_FALSE(reg.deleteTzKey(u"A", nullptr));
    }

    fs::path m_file;
};
}  // namespace

TEST_F(Registry, UnboundObjects)
{
    {
        auto reg = make(2, nullptr);
        expectUnbound(*reg);
        EXPECT_TRUE(boxTexts().empty());
    }
    {
        auto reg = make(2, u"/nonexistent/folder/PvReoReg.dll");
        expectUnbound(*reg);
        EXPECT_EQ(boxTexts(), std::vector<std::u16string>{u"Unable to find : /nonexistent/folder/PvReoReg.dll"});
    }
    win::msgBoxClear();
    {
        std::u16string lean = testModPath("reg_lean/PvReoReg.dll");
        auto reg = make(2, lean.c_str());
        expectUnbound(*reg);
        EXPECT_EQ(boxTexts(), std::vector<std::u16string>{u"Unable to find : TZDeleteKey"});
        EXPECT_EQ(win::msgBoxLog().at(0).type, 16u);
    }
    // The failed binding freed the library again.
    EXPECT_EQ(GetModuleHandleW(testModPath("reg_lean/PvReoReg.dll").c_str()), nullptr);
}

TEST_F(Registry, ReadWriteNestedKeysAndProductTypes)
{
    auto reg = make(0, u"PvReoReg.dll");
    ASSERT_NE(reg->module, nullptr);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(reg->testTzKey(u"YlRcBar", nullptr));
    ASSERT_EQ(reg->openTzKey(u"YlRcBar", nullptr), 1);
    ASSERT_EQ(reg->openTzKey(u"YlRcBar", u"Dialog"), 1);
    uint32_t version = 7;
    EXPECT_TRUE(reg->SetTzDword(u"Version", &version));
    reg->CloseTzKey();
    // The outer key is current again.
    EXPECT_TRUE(reg->SetTzString(u"Name", u"outer"));
    reg->CloseTzKey();
    EXPECT_TRUE(reg->testTzKey(u"YlRcBar", u"Dialog"));

    ASSERT_EQ(reg->openTzKey(u"YlRcBar", nullptr), 1);
    char16_t text[20] = {};
    EXPECT_TRUE(reg->GetTzString(u"Name", text, 20));
    EXPECT_EQ(std::u16string(text), u"outer");
    EXPECT_FALSE(reg->GetTzDword(u"Version", &version));  // written below, in the subsection
    reg->CloseTzKey();
    EXPECT_TRUE(keyExists(u"Software\\Yldon\\MOBREL RC\\YlRcBar\\Dialog"));

    // The product type is set from each object before its key operation.
    auto other = make(1, u"PvReoReg.dll");
    ASSERT_EQ(other->productType, 1);
    ASSERT_EQ(other->openTzKey(u"Units", nullptr), 1);
    // Opening makes no key; the first value written does, under the other product's root.
    EXPECT_FALSE(keyExists(u"Software\\Yldon\\Mobrel 2000\\Units"));
    EXPECT_TRUE(other->SetTzString(u"Name", u"units"));
    other->CloseTzKey();
    EXPECT_TRUE(keyExists(u"Software\\Yldon\\Mobrel 2000\\Units"));
    EXPECT_TRUE(reg->testTzKey(u"YlRcBar", nullptr));

    EXPECT_TRUE(reg->deleteTzKey(u"YlRcBar", nullptr));
    EXPECT_FALSE(keyExists(u"Software\\Yldon\\MOBREL RC\\YlRcBar"));
}

TEST_F(Registry, TwoObjectsShareOneLoadedLibrary)
{
    auto first = make(0, u"PvReoReg.dll");
    auto second = make(0, u"PvReoReg.dll");
    ASSERT_NE(first->module, nullptr);
    EXPECT_EQ(first->module, second->module);
    first.reset();
    ASSERT_EQ(second->openTzKey(u"Still", nullptr), 1);
    EXPECT_TRUE(second->SetTzString(u"V", u"x"));
    second->CloseTzKey();
    EXPECT_TRUE(keyExists(u"Software\\Yldon\\MOBREL RC\\Still"));
}

TEST_F(Registry, ResetKeepsTheModule)
{
    auto reg = make(2, u"PvReoReg.dll");
    HMODULE m = reg->module;
    ASSERT_NE(m, nullptr);
    reg->reset();
    EXPECT_EQ(reg->module, m);
    EXPECT_EQ(reg->productType, 0);
    EXPECT_EQ(reg->openTzKey(u"A", nullptr), 0);
}

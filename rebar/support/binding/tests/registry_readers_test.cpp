#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "CallFunctions.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {
class RegistryReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = fs::temp_directory_path() / ("regreaders-" + std::to_string(::getpid()) + ".db");
        fs::remove(m_file);
        win::registrySetPath(m_file.string());
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        DWORD dword = 0x01020304;
        RegSetValueExW(key, u"Dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4);
        const char16_t text[] = u"Owner";
        RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
        RegSetValueExW(key, u"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
        // No terminator inside the stored bytes.
        RegSetValueExW(key, u"Open", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 10);
        std::u16string big(600, u'x');
        RegSetValueExW(key, u"Big", 0, REG_SZ, reinterpret_cast<const BYTE*>(big.c_str()),
                       static_cast<DWORD>((big.size() + 1) * 2));
        RegCloseKey(key);
    }
    void TearDown() override
    {
        win::registrySetPath("");
        fs::remove(m_file);
    }
    fs::path m_file;
};
}  // namespace

TEST_F(RegistryReaders, Dword)
{
    DWORD value = 0;
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\Test", u"Dword", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0x01020304u);
    value = 9;
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\Test", u"Missing", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\NoKey", u"Dword", &value), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryReaders, StringOnlyWhenAWholeStringWasRead)
{
    struct Case {
        const char16_t* name;
        const char16_t* want;
    } cases[] = {{u"Text", u"Owner"}, {u"Expand", u""}, {u"Open", u""}, {u"Big", u""}, {u"Missing", u""}};
    for (const Case& c : cases) {
        char16_t out[100] = u"stale";
        EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Test", c.name, out, 100), ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(out), std::u16string(c.want)) << std::string(c.name, c.name + 3);
    }
    char16_t small[4] = u"abc";
    ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Test", u"Text", small, 4);
    EXPECT_EQ(std::u16string(small), u"");  // does not fit: left empty rather than overrun
}

/*
 * Reads version data from small test modules and compares it with the values built into them. Each
 * module test loads a library, lets GetModuleVersion fill an sVersionInfo, and frees the library
 * last. The first test also repeats the underlying queries by hand, using the file name that
 * GetModuleVersion found. The last test covers language names and the system version, which need
 * no module.
 */
#include <gtest/gtest.h>

#include <string>

#include "OrvaUtilFileInfo.h"
#include "utils_fixture.h"
#include "win/module.h"
#include "win/version.h"

namespace {

// The test modules lie beside the test program, where a bare name is found first.
std::u16string testModule(const char* name) { return win::utf8ToUtf16(name); }

}  // namespace

TEST(ModuleVersion, FullResource)
{
    HMODULE m = LoadLibraryW(testModule("VersionFull.dll").c_str());
    ASSERT_NE(m, nullptr);
    sVersionInfo info;
    ASSERT_EQ(OrvaUtilFileInfo::GetModuleVersion(m, info), 1);
    // Each half packs two numbers of 16 bits: this is 2.1, and 0x012C0004 is 300.4.
    EXPECT_EQ(info.versionHigh, 0x00020001u);
    EXPECT_EQ(info.versionLow, 0x012C0004u);
    EXPECT_EQ(info.description, u"Version test module");
    EXPECT_EQ(info.product, u"Version tests");
    EXPECT_EQ(info.legal, u"Copyright (C) the tests");
    // Only a part is compared, since the folder before the name depends on where the tests run.
    EXPECT_NE(std::u16string(info.fileName).find(u"VersionFull.dll"), std::u16string::npos);

    // The queries the library makes, one by one.
    DWORD handle = 1;
    // The handle starts at 1 so that the call can be seen to set it to 0.
    DWORD size = GetFileVersionInfoSizeW(info.fileName, &handle);
    EXPECT_EQ(handle, 0u);
    ASSERT_GT(size, 52u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(info.fileName, 0, size, block.data()));
    void* p = nullptr;
    UINT n = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &p, &n));
    EXPECT_EQ(n, 4u);
    // Language and code page, in this order, form the block name 040904B0 used in the next query.
    EXPECT_EQ(static_cast<const WORD*>(p)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(p)[1], 0x04B0);
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\CompanyName", &p, &n));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(p)), u"Test company");
    EXPECT_EQ(n, 13u);  // with the terminator
    // A missing text and a missing language block both make the query fail.
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\Comments", &p, &n));
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\04050000\\CompanyName", &p, &n));
    // A short copy is read no further than it goes.
    std::vector<char> part(60);
    ASSERT_TRUE(GetFileVersionInfoW(info.fileName, 0, 60, part.data()));
    // The root block still fits into 60 bytes, but the translation lies beyond them.
    EXPECT_TRUE(VerQueryValueW(part.data(), u"\\", &p, &n));
    EXPECT_FALSE(VerQueryValueW(part.data(), u"\\VarFileInfo\\Translation", &p, &n));
    FreeLibrary(m);
}

TEST(ModuleVersion, WithoutLegalTextOrResource)
{
    HMODULE m = LoadLibraryW(testModule("VersionNoLegal.dll").c_str());
    ASSERT_NE(m, nullptr);
    sVersionInfo info;
    // Filled beforehand to show whether the call writes to it.
    info.legal = u"stale";
    ASSERT_EQ(OrvaUtilFileInfo::GetModuleVersion(m, info), 1);
    EXPECT_EQ(info.versionHigh, 0x00030000u);
    EXPECT_EQ(info.versionLow, 0x00000001u);
    EXPECT_EQ(info.description, u"Bez pr\u00e1vn\u00edho textu");
    EXPECT_EQ(info.legal, u"stale");  // a text the resource lacks is not written
    FreeLibrary(m);

    m = LoadLibraryW(testModule("VersionNone.dll").c_str());
    ASSERT_NE(m, nullptr);
    sVersionInfo none;
    // The file name is found before the resource is looked for, so it is set even though the call
    // returns 0.
    EXPECT_EQ(OrvaUtilFileInfo::GetModuleVersion(m, none), 0);
    EXPECT_NE(std::u16string(none.fileName).find(u"VersionNone.dll"), std::u16string::npos);
    FreeLibrary(m);

    sVersionInfo untouched;
    // A null module ends the call before the file name is written.
    EXPECT_EQ(OrvaUtilFileInfo::GetModuleVersion(nullptr, untouched), 0);
    EXPECT_EQ(untouched.fileName[0], 0);
}

TEST(ModuleVersion, TheLibraryCarriesItsOwn)
{
    // This handle does not add to the module's use count, so it is not freed.
    HMODULE m = GetModuleHandleW(u"OrvaUtils.dll");
    ASSERT_NE(m, nullptr);
    sVersionInfo info;
    ASSERT_EQ(OrvaUtilFileInfo::GetModuleVersion(m, info), 1);
    EXPECT_EQ(info.versionHigh, 0x00010000u);
    EXPECT_EQ(info.description, u"Orva platform utility library");
}

TEST(ModuleVersion, LanguageNamesAndSystemVersion)
{
    char16_t name[64];
    EXPECT_GT(VerLanguageNameW(0x0409, name, 64), 0u);
    EXPECT_EQ(std::u16string(name), u"English (United States)");
    EXPECT_GT(VerLanguageNameW(0x0405, name, 64), 0u);
    // A find at position 0 tests the beginning only and leaves the country's wording open.
    EXPECT_EQ(std::u16string(name).rfind(u"Czech (", 0), 0u);
    EXPECT_EQ(VerLanguageNameW(0x7777, name, 64), 0u);
    EXPECT_EQ(name[0], 0);
    OSVERSIONINFOW v{};
    // The caller states the size of the structure first; 10 below is too small and is refused.
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(v.dwPlatformId, 2u);
    v.dwOSVersionInfoSize = 10;
    EXPECT_FALSE(GetVersionExW(&v));
}

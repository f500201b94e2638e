// Files replaced whole: never through a name planted beside them, never left partly written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win/file.h"
#include "win/registry.h"
#include "win/text.h"
#include "write_limit.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class AtomicReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("orva-replace-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    fs::path dir;
};

// A link planted under any name a writer might pick beside the file takes nothing: the link's target keeps
// its bytes, and the file is written all the same.
TEST_F(AtomicReplace, ALinkPlantedBesideTheFileIsNeverWrittenThrough)
{
    write(dir / "victim", "keep me");
    write(dir / "plan.dwg", "old");
    for (const char* planted : {"plan.dwg.tmp", "plan.dwg.new", ".plan.dwg.tmp", "plan.dwg.~tmp"})
        fs::create_symlink(dir / "victim", dir / planted);
    ASSERT_TRUE(win::replaceHostFileAtomically((dir / "plan.dwg").string(), "new drawing"));
    EXPECT_EQ(read(dir / "plan.dwg"), "new drawing");
    EXPECT_EQ(read(dir / "victim"), "keep me");
    EXPECT_EQ(entries(), 6u) << "nothing left behind";
}

// The old file's permissions stay; a link the user keeps at the name stays a link to the replaced file; a
// Windows-form name reaches the same file.
TEST_F(AtomicReplace, PermissionsAndTheUsersLinkStay)
{
    write(dir / "table.pc3", "old");
    fs::permissions(dir / "table.pc3", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(win::replaceFileAtomically(win::utf8ToUtf16((dir / "table.pc3").string()), "new"));
    EXPECT_EQ(read(dir / "table.pc3"), "new");
    EXPECT_EQ(fs::status(dir / "table.pc3").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    fs::create_directories(dir / "shared");
    write(dir / "shared" / "real.dwg", "old");
    fs::create_symlink(dir / "shared" / "real.dwg", dir / "mine.dwg");
    ASSERT_TRUE(win::replaceHostFileAtomically((dir / "mine.dwg").string(), "through the link"));
    EXPECT_TRUE(fs::is_symlink(dir / "mine.dwg"));
    EXPECT_EQ(read(dir / "shared" / "real.dwg"), "through the link");
}

// A write that fails (a full disk) keeps the old file whole, leaves nothing behind and says why.
TEST_F(AtomicReplace, AFailedWriteKeepsTheOldFile)
{
    write(dir / "settings.dat", "the old settings");
    {
        WriteLimit full(64);
        SetLastError(0);
        EXPECT_FALSE(win::replaceHostFileAtomically((dir / "settings.dat").string(), std::string(4096, 'x')));
    }
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(read(dir / "settings.dat"), "the old settings");
    EXPECT_EQ(entries(), 1u);
    SetLastError(0);
    EXPECT_FALSE(win::replaceHostFileAtomically((dir / "no-folder" / "x").string(), "x"));
    EXPECT_NE(GetLastError(), 0u);
}

// The registry's export replaces its file the same way: a failed export keeps the old one.
TEST_F(AtomicReplace, ARegistryExportThatCannotBeWrittenKeepsTheOldFile)
{
    win::registrySetPath((dir / "registry.db").string());
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Export", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
    const std::u16string value(4000, u'v');
    RegSetValueExW(k, u"Big", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD((value.size() + 1) * 2));
    RegCloseKey(k);
    write(dir / "export.reg", "the old export");
    {
        WriteLimit full(1024);
        std::string error;
        EXPECT_EQ(win::regExportFile(win::utf8ToUtf16((dir / "export.reg").string()), u"HKEY_CURRENT_USER\\Software\\Export",
                                     &error),
                  LONG(ERROR_CANTWRITE));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(read(dir / "export.reg"), "the old export");
    win::registrySetPath("");
}

}  // namespace

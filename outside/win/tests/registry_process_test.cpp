// Two processes writing one registry file at the same time lose nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "win/registry.h"
#include "win/text.h"

// Checks that separate processes can share one registry file. Each test makes a folder of its own,
// starts the regwriter program that lies beside the test binary, waits for it to end and reads the
// file through the registry calls of this process. One test runs two writers at once and accounts
// for each value; the other keeps a key open while a writer adds to it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Asks the system for the running binary, so the writer is found whatever the working directory.
// readlink adds no terminator, which is why the string is built from the returned length.
std::string testsFolder()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    return fs::path(std::string(buf, static_cast<size_t>(n))).parent_path().string();
}

pid_t spawnWriter(const std::string& exe, const std::string& registry, const std::string& prefix, int count)
{
    std::vector<std::string> args{exe, registry, prefix, std::to_string(count)};
    std::vector<char*> argv;
    // argv only points into args, so args has to be complete before this loop and must live until
    // the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number, not -1. It is turned into -1 here so that callers can
    // simply test for a positive pid.
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// A folder of the test's own for the registry file, removed with it.
struct RegistryFolder {
    // A constructor cannot use ASSERT, so a failure leaves dir empty and each test checks that
    // first.
    RegistryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "orva-regproc-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        file = (dir / "registry.db").string();
    }
    ~RegistryFolder()
    {
        win::registrySetPath("");
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string file;
};

TEST(RegistryProcesses, TwoWritersOfOneFileLoseNoValue)
{
    const RegistryFolder folder;
    ASSERT_FALSE(folder.dir.empty());
    const std::string& file = folder.file;
    std::string exe = testsFolder() + "/regwriter";
    ASSERT_TRUE(fs::exists(exe)) << exe;

    constexpr int kCount = 300;
    // Both writers are started before either is waited for, so that their writes can overlap. The
    // prefixes keep their value names apart.
    pid_t a = spawnWriter(exe, file, "a", kCount);
    pid_t b = spawnWriter(exe, file, "b", kCount);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (pid_t pid : {a, b}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer exit status " << status;
    }

    win::registrySetPath(file);
    // Each name says where it belongs: a57 must hold 57 and lie in K7. Collecting the names in a
    // set means a repeated one cannot make up for a lost one, and the total must be 2 * 300 = 600.
    std::set<std::string> seen;
    for (int k = 0; k < 10; ++k) {
        std::u16string path = u"Software\\OrvaRace\\K" + win::utf8ToUtf16(std::to_string(k));
        HKEY h = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
        for (DWORD i = 0;; ++i) {
            char16_t name[64];
            // The lengths are both input and output, so they are set anew for each value.
            DWORD len = 64, type = 0, value = 0, size = 4;
            LONG rc = RegEnumValueW(h, i, name, &len, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            ASSERT_EQ(rc, ERROR_SUCCESS);
            std::string n = win::utf16ToUtf8(std::u16string(name, len));
            EXPECT_EQ(std::to_string(value), n.substr(1)) << n;
            EXPECT_EQ(static_cast<int>(value) % 10, k) << n;
            seen.insert(n);
        }
        RegCloseKey(h);
    }
    EXPECT_EQ(seen.size(), 2u * kCount);
    HKEY race = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\OrvaRace", 0, KEY_READ, &race), ERROR_SUCCESS);
    DWORD keys = 0;
    ASSERT_EQ(RegQueryInfoKeyW(race, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(keys, 10u);  // both writers created the shared keys, and none twice
    RegCloseKey(race);
}

// A value another process writes is read here at once, by a process that has read the key before.
TEST(RegistryProcesses, AnotherProcessesWriteIsReadAtOnce)
{
    const RegistryFolder folder;
    ASSERT_FALSE(folder.dir.empty());
    const std::string& file = folder.file;
    std::string exe = testsFolder() + "/regwriter";
    ASSERT_TRUE(fs::exists(exe)) << exe;

    win::registrySetPath(file);
    HKEY h = nullptr;
    // The key is opened and read before the writer starts, and the same handle is used afterwards,
    // so an answer remembered from the first read would be caught.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\OrvaRace\\K0", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &h, nullptr),
              ERROR_SUCCESS);
    // Starts at 7 so that the 0 expected at the end can only have come from the read.
    DWORD value = 7, size = 4;
    EXPECT_EQ(RegQueryValueExW(h, u"w0", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_FILE_NOT_FOUND);
    pid_t pid = spawnWriter(exe, file, "w", 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer exit status " << status;
    size = 4;
    EXPECT_EQ(RegQueryValueExW(h, u"w0", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 0u);
    RegCloseKey(h);
}

}  // namespace

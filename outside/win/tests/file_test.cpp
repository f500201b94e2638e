// File handles, operations by name, folder listings, file identity, special folders and text streams.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "win/file.h"
#include "win/path.h"
#include "win/process.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Checks the Win32 file calls, the special folders and the text streams against real files.
// WinFiles puts drive C in a fresh folder under /tmp; a test then acts through "C:\t\..." names
// and checks the result through read, write and std::filesystem on the same folder, or the other
// way round. ScopedEnv holds an environment override for as long as the object lives, and the
// fixture keeps one for the drive root. The last error is compared right after the call it belongs
// to, before another call can change it.
class ScopedEnv {
public:
    // std::nullopt unsets the variable for the scope, which is not the same as setting it to an
    // empty string.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        // Copied into a string before the environment changes, because the pointer from getenv may
        // not survive setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        // old_ is empty only if the variable was not set, so one that was set to "" comes back as
        // "". Several objects in a scope end in reverse order, which also unwinds nested overrides
        // of one name.
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Drive C lies in a fresh folder; the tests work in C:\t.
class WinFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orva-file-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // Resolves links in the temporary path, so that root has one settled spelling for the
        // tests that compare paths as text.
        root = fs::canonical(tmpl).string();
        // Made here and not as a plain member, since its value needs root. Drive C is the folder
        // "c" below this one, which gives dir its path.
        drives.emplace("ORVA_DRIVES_ROOT", root + "/drives");
        dir = root + "/drives/c/t";
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Gives the owner full rights back first: a test may stop while a file is read-only, and a
        // folder without write permission could not be emptied.
        for (auto& e : fs::recursive_directory_iterator(root)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        // Ends the override while the folder it names still exists.
        drives.reset();
        fs::remove_all(root);
    }
    // Binary, so the bytes land unchanged. rel is a host name, and its case counts.
    void write(const std::string& rel, const std::string& data) { std::ofstream(dir + "/" + rel, std::ios::binary) << data; }
    std::string read(const std::string& rel)
    {
        // A file that cannot be opened also reads as "", so an empty result alone does not prove
        // that the file exists.
        std::ifstream in(dir + "/" + rel, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string root, dir;
    std::optional<ScopedEnv> drives;
};

DWORD lastError() { return GetLastError(); }

TEST_F(WinFiles, HandleRoundTrip)
{
    HANDLE h = CreateFileW(u"C:\\t\\Data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(n, 10u);
    // Four back from the end of 10 bytes is position 6, so the read below asks for 16 bytes and
    // gets the last 4.
    EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "6789");
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success with nothing read
    EXPECT_EQ(n, 0u);
    LARGE_INTEGER size{}, pos{}, to{};
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 10);
    EXPECT_EQ(GetFileSize(h, nullptr), 10u);
    to.QuadPart = 2;
    ASSERT_TRUE(SetFilePointerEx(h, to, &pos, FILE_BEGIN));
    EXPECT_EQ(pos.QuadPart, 2);
    // The position is 2, so moving back 5 would give -3. The call is refused.
    EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    // A closed handle's value must be refused, not closed a second time.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The host name is matched exactly, so the file was made with the case the call gave it.
    EXPECT_EQ(read("Data.bin"), "0123456789");
}

TEST_F(WinFiles, DispositionsAndTheirErrors)
{
    write("old.txt", "old");
    // The rows run in order on one folder: OPEN_ALWAYS finds old.txt and reports that it existed,
    // but makes new1.txt and reports no error.
    struct Case {
        const char16_t* name;
        DWORD disposition;
        bool opens;
        DWORD error;
    } cases[] = {
        {u"C:\\t\\old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {u"C:\\t\\OLD.TXT", OPEN_EXISTING, true, 0},
        {u"C:\\t\\old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {u"C:\\t\\new1.txt", OPEN_ALWAYS, true, 0},
        {u"C:\\t\\missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {u"C:\\t\\nofolder\\x.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
        {u"C:\\t\\nofolder\\x.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {u"C:\\t", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},  // a folder needs backup semantics
    };
    for (auto& c : cases) {
        // Seeds a code that no row expects. Rows with error 0 then pass only if a successful open
        // clears the last error itself.
        SetLastError(12345);
        HANDLE h = CreateFileW(c.name, GENERIC_READ, FILE_SHARE_READ, nullptr, c.disposition, 0, nullptr);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << win::utf16ToUtf8(c.name) << " " << c.disposition;
        EXPECT_EQ(lastError(), c.error) << win::utf16ToUtf8(c.name) << " " << c.disposition;
        // Closed before the next row, so that no row meets a handle left open by an earlier one.
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    // CREATE_ALWAYS empties an existing file and says it existed.
    HANDLE h = CreateFileW(u"C:\\t\\old.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    char c;
    DWORD n;
    // A handle opened only for writing must refuse the read, although the file itself can be read.
    EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));  // opened for writing only
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(h);
    EXPECT_EQ(read("old.txt"), "");
}

TEST_F(WinFiles, ReadOnlyFilesAreProtected)
{
    write("ro.txt", "keep");
    write("src.txt", "other");
    ASSERT_TRUE(SetFileAttributesW(u"C:\\t\\ro.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(u"C:\\t\\ro.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CreateFileW(u"C:\\t\\ro.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // On POSIX, deleting a file asks for write permission on its folder, not on the file. A plain
    // unlink would succeed here, so the call has to check the attribute itself.
    EXPECT_FALSE(DeleteFileW(u"C:\\t\\ro.txt"));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CopyFileW(u"C:\\t\\src.txt", u"C:\\t\\ro.txt", FALSE));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The refused copy must not have emptied its target before it failed.
    EXPECT_EQ(read("ro.txt"), "keep");
    // The attribute has to go first; only then can the delete below succeed.
    ASSERT_TRUE(SetFileAttributesW(u"C:\\t\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(u"C:\\t\\ro.txt"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(u"C:\\t\\RO.TXT"));
    EXPECT_FALSE(PathFileExistsW(u"C:\\t\\ro.txt"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\t\\ro.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u"C:\\t"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(WinFiles, CopyAndMove)
{
    write("a.txt", "alpha");
    write("b.txt", "beta");
    // TRUE means fail if the target exists; with FALSE the next copy replaces it.
    EXPECT_FALSE(CopyFileW(u"C:\\t\\a.txt", u"C:\\t\\b.txt", TRUE));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_TRUE(CopyFileW(u"C:\\t\\a.txt", u"C:\\t\\b.txt", FALSE));
    EXPECT_EQ(read("b.txt"), "alpha");
    // The same file through another spelling: refused, and the file keeps its contents.
    EXPECT_FALSE(CopyFileW(u"C:\\t\\a.txt", u"c:\\T\\A.TXT", FALSE));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Both names lead to one file, so opening the target for writing first would have emptied the
    // source.
    EXPECT_EQ(read("a.txt"), "alpha");
    EXPECT_FALSE(CopyFileW(u"C:\\t\\none.txt", u"C:\\t\\c.txt", FALSE));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_FALSE(MoveFileExW(u"C:\\t\\a.txt", u"C:\\t\\b.txt", 0));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileExW(u"C:\\t\\a.txt", u"C:\\t\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(fs::exists(dir + "/a.txt"));
    // A rename that changes only the case.
    EXPECT_TRUE(MoveFileExW(u"C:\\t\\b.txt", u"C:\\t\\B.TXT", 0));
    // With case ignored, the new name finds the source itself, which must not count as a name
    // already taken. The host checks here mind case and so show that the spelling really changed.
    EXPECT_TRUE(fs::exists(dir + "/B.TXT"));
    EXPECT_FALSE(fs::exists(dir + "/b.txt"));
    EXPECT_EQ(read("B.TXT"), "alpha");
}

TEST_F(WinFiles, Folders)
{
    EXPECT_TRUE(CreateDirectoryW(u"C:\\t\\Sub", nullptr));
    EXPECT_FALSE(CreateDirectoryW(u"C:\\t\\SUB", nullptr));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(u"C:\\t\\x\\y", nullptr));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Puts a file inside through the host, so that the removal below meets a folder that is not
    // empty.
    write("Sub/f", "");
    EXPECT_FALSE(RemoveDirectoryW(u"C:\\t\\sub"));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(DeleteFileW(u"C:\\t\\sub"));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Empties the folder again; without this the last removal would fail too.
    EXPECT_TRUE(DeleteFileW(u"C:\\t\\sub\\F"));
    EXPECT_TRUE(RemoveDirectoryW(u"C:\\t\\sub"));
}

// Collects the names in the order the search gives them, with "/" after folders. The error, if
// asked for, is the one that stopped the search: from FindFirstFileW when nothing was found,
// otherwise from the last FindNextFileW.
std::vector<std::string> findAll(const char16_t* pattern, DWORD* error = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled data with the first match, so the entry is used before the
    // next one is fetched.
    do {
        std::string n = win::utf16ToUtf8(data.cFileName);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) n += "/";
        names.push_back(n);
    } while (FindNextFileW(h, &data));
    // Read before FindClose, which could change it.
    if (error) *error = GetLastError();
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST_F(WinFiles, FindMatchesWildcardsWithoutRegardToCase)
{
    // Written in another order than expected below: the listing must come sorted without regard to
    // case, with "ab.txt.bak" before "B.TXT".
    for (const char* n : {"a.txt", "B.TXT", "c.dat", "README", "ab.txt.bak"}) write(n, "12345");
    fs::create_directory(dir + "/Sub");
    using V = std::vector<std::string>;
    // "*.*" also takes names without a dot, such as README, while "*." takes only those without an
    // extension. "*.txt" must match the whole name, so ab.txt.bak stays out.
    struct Case {
        const char16_t* pattern;
        V names;
    } cases[] = {
        {u"C:\\t\\*.txt", V{"a.txt", "B.TXT"}},
        {u"c:/T/*.TXT", V{"a.txt", "B.TXT"}},
        {u"C:\\t\\?.dat", V{"c.dat"}},
        {u"C:\\t\\*.*", V{"./", "../", "a.txt", "ab.txt.bak", "B.TXT", "c.dat", "README", "Sub/"}},
        {u"C:\\t\\*.", V{"./", "../", "README", "Sub/"}},
        {u"C:\\t\\readme", V{"README"}},
        {u"C:\\t\\a*", V{"a.txt", "ab.txt.bak"}},
    };
    for (auto& c : cases) {
        DWORD err = 0;
        EXPECT_EQ(findAll(c.pattern, &err), c.names) << win::utf16ToUtf8(c.pattern);
        // A search that found something ends with this code; one that found nothing would have
        // left ERROR_FILE_NOT_FOUND, as checked further down.
        EXPECT_EQ(err, static_cast<DWORD>(ERROR_NO_MORE_FILES));
    }
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(u"C:\\t\\c.dat", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    FindClose(h);
    DWORD err = 0;
    EXPECT_TRUE(findAll(u"C:\\t\\*.xyz", &err).empty());
    EXPECT_EQ(err, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(findAll(u"C:\\nowhere\\*", &err).empty());
    EXPECT_EQ(err, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A drive root lists no "." or "..".
    EXPECT_EQ(findAll(u"C:\\*"), V{"t/"});
}

TEST_F(WinFiles, SameFileThroughTwoNames)
{
    write("one.txt", "x");
    fs::create_hard_link(dir + "/one.txt", dir + "/two.txt");
    fs::create_directory(dir + "/Folder");
    fs::create_directory_symlink(dir + "/Folder", dir + "/Alias");
    // Has the same contents as one.txt, so a comparison by contents would wrongly call them one
    // file.
    write("other.txt", "x");
    EXPECT_TRUE(win::sameFile(u"C:\\t\\one.txt", u"c:\\T\\TWO.TXT"));
    EXPECT_TRUE(win::sameFile(u"C:\\t\\Folder", u"C:\\t\\alias\\.\\"));
    // Compares a Windows name with the host path of the same folder.
    EXPECT_TRUE(win::sameFile(u"C:\\t\\Folder", win::utf8ToUtf16(dir + "/Folder")));
    EXPECT_FALSE(win::sameFile(u"C:\\t\\one.txt", u"C:\\t\\other.txt"));
    EXPECT_FALSE(win::sameFile(u"C:\\t\\one.txt", u"C:\\t\\missing.txt"));

    // As the PATH extension identifies folders: no access, backup semantics, volume serial and index.
    auto identity = [](const char16_t* path) {
        // Without FILE_FLAG_BACKUP_SEMANTICS a folder would be refused with ERROR_ACCESS_DENIED.
        HANDLE h = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << win::utf16ToUtf8(path);
        EXPECT_TRUE(GetFileInformationByHandle(h, &info));
        CloseHandle(h);
        return std::make_tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.dwFileAttributes);
    };
    // Opening ALIAS goes through the link to the folder. The attributes are part of the tuple, so
    // they must match as well, with no reparse bit.
    EXPECT_EQ(identity(u"C:\\t\\Folder"), identity(u"C:\\T\\ALIAS"));
    EXPECT_EQ(std::get<3>(identity(u"C:\\t\\Folder")), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(identity(u"C:\\t\\one.txt"), identity(u"C:\\t\\other.txt"));
}

TEST_F(WinFiles, SpecialFoldersLieUnderTheirRoots)
{
    ScopedEnv common("ORVA_COMMON_APPDATA", root + "/common");
    // A Windows path, which drive D's own override below turns into root + "/ddrive/Apps" on the
    // host.
    ScopedEnv pf("ORVA_PROGRAM_FILES", "D:\\Apps");
    ScopedEnv driveD("ORVA_DRIVE_D", root + "/ddrive");
    ScopedEnv appdata("ORVA_APPDATA", std::nullopt);
    // Unset, so the common files folder has to come from ORVA_PROGRAM_FILES: "D:\Apps" becomes
    // "D:\Apps\Common Files". The (x86) folder does not follow that override and stays on C.
    ScopedEnv pfc("ORVA_PROGRAM_FILES_COMMON", std::nullopt);
    struct Case {
        int csidl;
        std::u16string windows;  // empty: check only that it exists
        std::string host;
    } cases[] = {
        {CSIDL_COMMON_APPDATA, win::utf8ToUtf16(root + "/common"), root + "/common"},
        {CSIDL_PROGRAM_FILES, u"D:\\Apps", root + "/ddrive/Apps"},
        {CSIDL_PROGRAM_FILES_COMMON | CSIDL_FLAG_CREATE, u"D:\\Apps\\Common Files", root + "/ddrive/Apps/Common Files"},
        {CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, win::utf8ToUtf16(root + "/common"), root + "/common"},
        {CSIDL_WINDOWS, u"C:\\Windows", root + "/drives/c/Windows"},
        {CSIDL_SYSTEM, u"C:\\Windows\\System32", root + "/drives/c/Windows/System32"},
        {CSIDL_APPDATA, u"", ""},
        {CSIDL_LOCAL_APPDATA, u"", ""},
        {CSIDL_PERSONAL, u"", ""},
        {CSIDL_PROGRAM_FILESX86, u"C:\\Program Files (x86)", root + "/drives/c/Program Files (x86)"},
    };
    for (auto& c : cases) {
        char16_t path[MAX_PATH] = {};
        ASSERT_EQ(SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK) << c.csidl;
        if (!c.windows.empty()) {
            EXPECT_EQ(std::u16string(path), c.windows);
        }
        std::string host = win::hostPath(path);
        if (!c.host.empty()) {
            EXPECT_EQ(host, c.host);
        }
        // The test makes none of these folders beforehand, so the call must have created those
        // under root, with or without CSIDL_FLAG_CREATE.
        EXPECT_TRUE(fs::is_directory(host)) << host;
    }
    char16_t path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_OK);
    // rfind from position 0 can match only at the start, so this is a prefix test. The user's name
    // in the middle is left open.
    EXPECT_EQ(std::u16string(path).rfind(u"C:\\Users\\", 0), 0u);
    // The suffix is 16 characters long, 8 for each of its two parts.
    EXPECT_EQ(std::u16string(path).substr(std::u16string(path).size() - 16), u"\\AppData\\Roaming");
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x77, nullptr, 0, path), E_INVALIDARG);
}

TEST_F(WinFiles, TemporaryNames)
{
    ScopedEnv tmp("TMP", "C:\\t\\Temp");
    fs::create_directory(dir + "/Temp");
    char16_t folder[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, folder);
    EXPECT_EQ(std::u16string(folder), u"C:\\t\\Temp\\");
    EXPECT_EQ(n, 10u);
    // "C:\t\Temp\" is 10 characters, so 11 are needed with the terminator. The call that is short
    // of room must leave folder alone, because the next call still uses it.
    EXPECT_EQ(GetTempPathW(3, folder), 11u);

    char16_t name[MAX_PATH];
    // The number 0 asks the call to choose one itself. Only the first three characters of the
    // prefix are used: "Mir".
    UINT u = GetTempFileNameW(folder, u"MirenRaster", 0, name);
    ASSERT_NE(u, 0u);
    std::u16string s = name;
    EXPECT_EQ(s.rfind(u"C:\\t\\Temp\\Mir", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 4), u".tmp");
    EXPECT_TRUE(PathFileExistsW(name));  // made, so that nobody else takes the name
    UINT u2 = GetTempFileNameW(folder, u"MirenRaster", 0, name);
    // The first file still exists, so the same number cannot be given again.
    EXPECT_NE(u2, u);

    EXPECT_EQ(GetTempFileNameW(u"C:\\t\\Temp", u"ab", 0x1234, name), 0x1234u);
    // The number appears in hexadecimal, and the folder given without a closing backslash gets
    // one.
    EXPECT_EQ(std::u16string(name), u"C:\\t\\Temp\\ab1234.tmp");
    EXPECT_FALSE(PathFileExistsW(name));  // with a number given, nothing is made
    EXPECT_EQ(GetTempFileNameW(u"C:\\t\\NoFolder", u"ab", 0, name), 0u);
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The narrow forms answer in the ANSI code page with the wide forms' rules, sizes in bytes.
TEST_F(WinFiles, NarrowTemporaryNamesAndSearches)
{
    ScopedEnv tmp("TMP", "C:\\t\\Temp");
    fs::create_directory(dir + "/Temp");
    char folder[MAX_PATH];
    EXPECT_EQ(GetTempPathA(MAX_PATH, folder), 10u);
    EXPECT_EQ(std::string(folder), "C:\\t\\Temp\\");
    EXPECT_EQ(GetTempPathA(3, folder), 11u);
    char name[MAX_PATH];
    ASSERT_NE(GetTempFileNameA("C:\\t\\Temp", "ZXCabc", 0, name), 0u);
    EXPECT_EQ(std::string(name).rfind("C:\\t\\Temp\\ZXC", 0), 0u);
    EXPECT_TRUE(PathFileExistsW(win::narrowToWide(name).c_str()));

    fs::create_directory(dir + "/inc");
    write("inc/b.dcl", "x");
    char found[MAX_PATH];
    char* part = nullptr;
    // The folders are tried in order, and the missing one is passed over. ".dcl" is added because
    // "b" has no extension. The result is 9 + 5 = 14 characters without the terminator.
    const DWORD n = SearchPathA("C:\\t\\nowhere;C:\\t\\inc", "b", ".dcl", MAX_PATH, found, &part);
    EXPECT_EQ(std::string(found), "C:\\t\\inc\\b.dcl");
    EXPECT_EQ(n, 14u);
    ASSERT_NE(part, nullptr);
    // part points into found, so it is compared before the later calls use that buffer again.
    EXPECT_EQ(std::string(part), "b.dcl");
    EXPECT_EQ(SearchPathA("C:\\t\\inc", "b.dcl", nullptr, 4, found, nullptr), 15u);  // the size needed
    EXPECT_EQ(SearchPathA("C:\\t\\inc", "missing.dcl", nullptr, MAX_PATH, found, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A Linux folder joins with '/'.
    EXPECT_EQ(SearchPathA((dir + "/inc").c_str(), "b.dcl", nullptr, MAX_PATH, found, nullptr), dir.size() + 10);
    EXPECT_EQ(std::string(found), dir + "/inc/b.dcl");
}

TEST_F(WinFiles, TextStreams)
{
    FILE* f = win::openFile(u"C:\\t\\Out.txt", u"wt");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(win::writeText(f, std::string_view("one\ntwo\n\nend")));
    std::fclose(f);
    EXPECT_EQ(read("Out.txt"), "one\r\ntwo\r\n\r\nend");

    f = win::openFile(u"c:\\T\\utf.txt", u"w, ccs=UTF-8");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(win::writeText(f, std::u16string_view(u"\u010dau\n")));
    std::fclose(f);
    // The mark EF BB BF comes first. The literal is split before "au" because the compiler would
    // read the a as another digit of \x8D.
    EXPECT_EQ(read("utf.txt"), "\xEF\xBB\xBF\xC4\x8D" "au\r\n");

    f = win::openFile(u"C:\\t\\UTF.TXT", u"r, ccs=UTF-8");  // the mark is skipped when reading
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    // The file holds 9 bytes; without the 3 of the mark, 6 are left. The CR is among them, so
    // openFile does not translate line ends when reading.
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 6u);
    std::fclose(f);
    EXPECT_EQ(std::string(buf), "\xC4\x8D" "au\r\n");

    EXPECT_EQ(win::openFile(u"C:\\t\\missing.txt", u"r"), nullptr);
    // An encoding other than UTF-8 is refused, and so is the unknown mode letter below.
    EXPECT_EQ(win::openFile(u"C:\\t\\x.txt", u"w, ccs=UTF-16LE"), nullptr);
    EXPECT_EQ(win::openFile(u"C:\\t\\x.txt", u"q"), nullptr);
}

TEST_F(WinFiles, TextModeTranslatesLineEnds)
{
    FILE* f = win::openTextFile(u"C:\\t\\mode.txt", u"w");
    ASSERT_NE(f, nullptr);
    std::fputs("a\nb\r\n\n", f);
    std::fclose(f);
    // Each LF gains a CR, even one that already has a CR before it: "b\r\n" becomes "b\r\r\n".
    EXPECT_EQ(read("mode.txt"), "a\r\nb\r\r\n\r\n");

    // Only a CR directly before an LF is dropped when reading; the one after y and the one before
    // the run of q stay. The long run puts the last line end thousands of bytes into the file.
    write("in.txt", std::string("x\r\ny\rz\r\n\r") + std::string(5000, 'q') + "\r\n");
    f = win::openTextFile(u"C:\\t\\IN.txt", u"rt");
    ASSERT_NE(f, nullptr);
    std::string text;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text.push_back(static_cast<char>(c));
    EXPECT_EQ(text, "x\ny\rz\n\r" + std::string(5000, 'q') + "\n");
    // Seeking back has to drop what was already read ahead, or the next character would not be
    // 'x'.
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);  // back to the start
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);

    f = win::openTextFile(u"C:\\t\\mode.txt", u"a");
    std::fputs("c\n", f);
    std::fclose(f);
    // Appending translates line ends too and leaves the earlier bytes as they were.
    EXPECT_EQ(read("mode.txt"), "a\r\nb\r\r\n\r\nc\r\n");
    // Opening for both reading and writing is refused in translated text mode, even though the
    // file exists.
    EXPECT_EQ(win::openTextFile(u"C:\\t\\mode.txt", u"r+"), nullptr);
    EXPECT_EQ(win::openTextFile(u"C:\\t\\none.txt", u"r"), nullptr);
}

TEST_F(WinFiles, HandlesOfOneKindAreRefusedAsAnother)
{
    write("f.txt", "x");
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"C:\\t\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    HANDLE file = CreateFileW(u"C:\\t\\f.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char c;
    DWORD n;
    // The handles share one type, so the compiler cannot catch a mix-up; each call has to check
    // the kind itself.
    EXPECT_FALSE(ReadFile(find, &c, 1, &n, nullptr));
    EXPECT_EQ(lastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindNextFileW(file, &data));
    EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_FAILED);
    DWORD code;
    EXPECT_FALSE(GetExitCodeProcess(file, &code));
    EXPECT_FALSE(ReadFile(nullptr, &c, 1, &n, nullptr));
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &c, 1, &n, nullptr));
    // The refused calls must have left both handles open and usable, so closing them still
    // succeeds.
    EXPECT_TRUE(FindClose(find));
    EXPECT_TRUE(CloseHandle(file));
}

}  // namespace

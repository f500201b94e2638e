// Windows-form paths mapped to Linux paths and back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "win/file.h"
#include "win/path.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Checks win::hostPath, which maps Windows-form paths to Linux paths, win::windowsPath, which maps
// them back, and the full-path and current-directory calls. The result depends on environment
// variables naming the drive and UNC roots, on the current folder of the process and on which
// files exist. The fixture points the variables into a fresh temporary folder through guards that
// put the old values back when destroyed. Tests create the folders they need and change the
// current folder before asking for a path.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        // Copied at once, because the pointer from getenv may no longer be valid after the setenv
        // or unsetenv below. old_ stays empty for a variable that was not set, so the destructor
        // can tell that from one set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Drive C and D and the UNC root inside a fresh folder; the current folder is restored afterwards.
class WinPathMapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orva-path-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // Symbolic links are resolved here because current_path() reports resolved paths, and the
        // tests compare against root as plain strings.
        root = fs::canonical(tmpl).string();
        cwd = fs::current_path();
        drives.emplace("ORVA_DRIVES_ROOT", root + "/drives");
        // The trailing slash is deliberate input: the expected D paths, such as ddrive/b/c, must
        // still have single slashes.
        driveD.emplace("ORVA_DRIVE_D", root + "/ddrive/");
        unc.emplace("ORVA_UNC_ROOT", root + "/unc");
        fs::create_directories(root + "/ddrive");
    }
    void TearDown() override
    {
        // Must come before remove_all, or the process would be left in a deleted folder and later
        // calls to current_path() would fail.
        fs::current_path(cwd);
        drives.reset();
        driveD.reset();
        unc.reset();
        fs::remove_all(root);
    }
    void touch(const std::string& rel)
    {
        fs::path p = root + "/" + rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    std::string root;
    fs::path cwd;
    // Optional, because the guards can only be built in SetUp once root is known, and reset()
    // restores the variables at a chosen moment.
    std::optional<ScopedEnv> drives, driveD, unc;
};

TEST_F(WinPathMapping, AbsoluteFormsMapToTheirRoots)
{
    // For UNC paths the share acts as the root: \\server\share\..\..\other stays at
    // unc/server/share/other. A name without a share, or with ".." in its place, is refused with
    // an empty string, as is the device form \\.\pipe.
    struct Case {
        std::u16string in;
        std::string out;  // relative to root, or absolute when it starts with '/', or "" for refused
    } cases[] = {
        {u"C:\\Data\\File.txt", "drives/c/Data/File.txt"},
        {u"c:/data/x", "drives/c/data/x"},
        {u"D:\\a\\..\\b\\.\\c", "ddrive/b/c"},
        {u"C:\\..\\..\\etc\\passwd", "drives/c/etc/passwd"},  // ".." stops at the drive root
        {u"C:\\", "drives/c"},
        {u"\\\\server\\share\\dir\\f.dwg", "unc/server/share/dir/f.dwg"},
        {u"\\\\server\\share\\..\\..\\other", "unc/server/share/other"},
        {u"\\\\?\\C:\\long\\name", "drives/c/long/name"},
        {u"\\\\?\\UNC\\srv\\sh\\a", "unc/srv/sh/a"},
        {u"/usr/lib/x\\y", "/usr/lib/x/y"},  // a Linux path keeps its components
        {u"C:\\a\\b\0\\ignored", "drives/c/a/b"},
        {u"\\\\server", ""},
        {u"\\\\server\\..\\x", ""},
        {u"\\\\.\\pipe\\name", ""},
        {u"", ""},
    };
    for (auto& c : cases) {
        std::string expected = c.out.empty() ? "" : c.out[0] == '/' ? c.out : root + "/" + c.out;
        EXPECT_EQ(win::hostPath(c.in), expected) << win::utf16ToUtf8(c.in);
    }
}

TEST_F(WinPathMapping, RelativeFormsFollowTheCurrentFolder)
{
    fs::create_directories(root + "/drives/c/work/deep");
    // Two levels below the drive root, so four ".." steps climb past it: the first two reach
    // drives/c and the other two are dropped, giving drives/c/up. D:rel lands in the root of D
    // because the current folder is on C.
    fs::current_path(root + "/drives/c/work/deep");
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"sub\\f.txt", "drives/c/work/deep/sub/f.txt"},
        {u"..\\f.txt", "drives/c/work/f.txt"},
        {u"..\\..\\..\\..\\up", "drives/c/up"},
        {u"\\rooted\\x", "drives/c/rooted/x"},  // the root of the current drive
        {u"C:rel", "drives/c/work/deep/rel"},   // relative to the current folder of that drive
        {u"D:rel", "ddrive/rel"},
    };
    for (auto& c : cases) EXPECT_EQ(win::hostPath(c.in), root + "/" + c.out) << win::utf16ToUtf8(c.in);
}

TEST_F(WinPathMapping, NamesAreFoundWithoutRegardToCase)
{
    touch("drives/c/Data/Sub Folder/File.TXT");
    // Each component is matched on its own, folders as well as the file name, and the spelling on
    // disk is returned.
    EXPECT_EQ(win::hostPath(u"C:\\DATA\\sub folder\\file.txt"), root + "/drives/c/Data/Sub Folder/File.TXT");
    // Existing components take their real spelling; missing ones stay as written.
    EXPECT_EQ(win::hostPath(u"c:\\data\\NEW\\x.txt"), root + "/drives/c/Data/NEW/x.txt");
    // A name that exists as written is taken as it is, even when another spelling exists too.
    touch("drives/c/Data/file.txt");
    EXPECT_EQ(win::hostPath(u"C:\\Data\\file.txt"), root + "/drives/c/Data/file.txt");
    // Through a Linux path as well.
    EXPECT_EQ(win::hostPath(win::utf8ToUtf16(root + "/DRIVES/C/data/SUB FOLDER")), root + "/drives/c/Data/Sub Folder");
}

TEST_F(WinPathMapping, LinuxPathsGoBackToWindowsForm)
{
    struct Case {
        std::string in;  // relative to root unless absolute
        std::u16string out;
    } cases[] = {
        {"drives/c/Data/x.txt", u"C:\\Data\\x.txt"},
        {"drives/c", u"C:\\"},
        {"ddrive/q/r", u"D:\\q\\r"},
        {"unc/srv/sh/f", u"\\\\srv\\sh\\f"},
        {"/usr/bin", u"/usr/bin"},
    };
    for (auto& c : cases) {
        std::string in = c.in[0] == '/' ? c.in : root + "/" + c.in;
        EXPECT_EQ(win::windowsPath(in), c.out) << in;
        // The mapping must be reversible for these inputs; /usr/bin lies under no mapped root and
        // passes through both ways unchanged.
        EXPECT_EQ(win::hostPath(win::windowsPath(in)), in) << in;
    }
    // A relative path gets no drive, only its separators change.
    EXPECT_EQ(win::windowsPath("rel/a"), u"rel\\a");
}

TEST_F(WinPathMapping, FullPathNamesAreNormalisedWindowsForms)
{
    fs::create_directories(root + "/drives/c/work");
    fs::current_path(root + "/drives/c/work");
    struct Case {
        std::u16string in, out, filePart;
    } cases[] = {
        {u"C:\\a\\.\\b\\..\\c.txt", u"C:\\a\\c.txt", u"c.txt"},
        {u"x\\y.dat", u"C:\\work\\x\\y.dat", u"y.dat"},
        {u"C:/a/b/", u"C:\\a\\b\\", u""},
        {u"\\\\srv\\sh\\..\\z", u"\\\\srv\\sh\\z", u"z"},
    };
    for (auto& c : cases) {
        char16_t buf[MAX_PATH];
        LPWSTR part = nullptr;
        DWORD n = GetFullPathNameW(c.in.c_str(), MAX_PATH, buf, &part);
        // On success the length excludes the terminator. It is asserted before the buffer is read,
        // since a result larger than the buffer would mean nothing was written.
        ASSERT_EQ(n, c.out.size()) << win::utf16ToUtf8(c.in);
        EXPECT_EQ(std::u16string(buf), c.out);
        // A path ending in a separator has no file part, so a null pointer and an empty string
        // count as the same here.
        EXPECT_EQ(part ? std::u16string(part) : std::u16string(), c.filePart);
    }
    // Too small a buffer: the size needed, terminator included, and the buffer untouched.
    char16_t small[4] = {u'!', u'!', u'!', u'!'};
    // C:\abcdef has 9 characters, plus one for the terminator.
    EXPECT_EQ(GetFullPathNameW(u"C:\\abcdef", 4, small, nullptr), 10u);
    EXPECT_EQ(small[0], u'!');

    char16_t cur[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), 8u);  // "C:\work" and its terminator
    EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, cur), 7u);
    EXPECT_EQ(std::u16string(cur), u"C:\\work");
    EXPECT_TRUE(SetCurrentDirectoryW(u"C:\\"));
    // The call moves the real current folder of the process, which is why TearDown has to restore
    // it.
    EXPECT_EQ(fs::current_path(), root + "/drives/c");
    EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\missing"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(WinPathMapping, DefaultDriveRootIsPerUser)
{
    ScopedEnv home("HOME", root + "/home");
    // Hides the root set by the fixture so that the default under HOME applies. Both guards end
    // with this test body, before TearDown restores the outer values.
    ScopedEnv noRoot("ORVA_DRIVES_ROOT", std::nullopt);
    // Nothing has created the home folder yet, so the folder found by stat below was made by this
    // call.
    EXPECT_EQ(win::hostPath(u"C:\\x"), root + "/home/.local/share/orva/drives/c/x");
    struct stat st;
    ASSERT_EQ(stat((root + "/home/.local/share/orva/drives/c").c_str(), &st), 0);  // a drive has its root
    // The mask keeps only the permission bits: access for the owner and nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace

// Duplicated handles, file times, MS-DOS dates, page-file mappings and links in folder listings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "win/file.h"
#include "win/sysinfo.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Checks duplicated handles, file times, mappings, attributes and links on real files. Each test
// gets a fresh folder under /tmp, and ORVA_DRIVE_T makes its subfolder t drive T, so "T:\x" in a
// Win32 call and dir + "/x" in host code name the same file. root lies one level above the drive,
// which lets a test put things outside it. TearDown puts the variable's earlier value back and
// deletes the folder.
class WinFilesMore : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orva-file2-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // mkdtemp fills in the X characters in place, so the template is a writable array and root
        // is taken from it afterwards.
        root = tmpl;
        dir = root + "/t";
        fs::create_directories(dir);
        if (const char* old = std::getenv("ORVA_DRIVE_T")) saved = old;
        setenv("ORVA_DRIVE_T", dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved.empty()) unsetenv("ORVA_DRIVE_T");
        else setenv("ORVA_DRIVE_T", saved.c_str(), 1);
        fs::remove_all(root);
    }
    std::string root, dir, saved;
};

// Joins the two halves into one count of 100-nanosecond ticks since 1601. The high half is widened
// before the shift, because shifting a 32-bit value by 32 is undefined.
int64_t ticks(const FILETIME& t) { return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime); }

}  // namespace

TEST_F(WinFilesMore, DuplicatedHandlesShareTheFile)
{
    HANDLE h = CreateFileW(u"T:\\d.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    HANDLE copy = nullptr;
    // With DUPLICATE_SAME_ACCESS the access argument, 0 here, is ignored and the copy can write as
    // h can.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
    ASSERT_TRUE(WriteFile(copy, "def", 3, &n, nullptr));  // one position for both
    EXPECT_TRUE(CloseHandle(h));
    // Closing h leaves the copy usable, and the two writes followed each other: 3 + 3 = 6 bytes.
    // With separate positions "def" would have replaced "abc".
    EXPECT_EQ(GetFileSize(copy, nullptr), 6u);
    EXPECT_TRUE(CloseHandle(copy));
    std::ifstream in(dir + "/d.bin");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "abcdef");
    // h is already closed here, so its old value has to be refused.
    EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WinFilesMore, FileTimesAndDosDates)
{
    HANDLE h = CreateFileW(u"T:\\t.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // 2021-03-04 05:06:08 UTC
    FILETIME when{};
    // The date packs years since 1980, month and day: 41 is 2021. The time packs hours, minutes
    // and two-second units, so the final 4 means 8 seconds.
    ASSERT_TRUE(DosDateTimeToFileTime(static_cast<WORD>((41 << 9) | (3 << 5) | 4), static_cast<WORD>((5 << 11) | (6 << 5) | 4), &when));
    // Takes off the ticks between 1601 and 1970, then divides by the 10,000,000 ticks in a second
    // to get Unix time.
    EXPECT_EQ((ticks(when) - 116444736000000000LL) / 10000000, 1614834368);
    FILETIME older{};
    older.dwLowDateTime = when.dwLowDateTime - 20000000u;  // two seconds before
    // When the low half is smaller than the two seconds taken off, it wraps round, and the high
    // half lends one.
    older.dwHighDateTime = when.dwHighDateTime - (when.dwLowDateTime < 20000000u ? 1 : 0);
    // The null creation time is left out. Access and write times differ by two seconds, so
    // swapping them would show below.
    ASSERT_TRUE(SetFileTime(h, nullptr, &older, &when));
    FILETIME access{}, write{};
    ASSERT_TRUE(GetFileTime(h, nullptr, &access, &write));
    EXPECT_EQ(ticks(write), ticks(when));
    EXPECT_EQ(ticks(access), ticks(older));
    CloseHandle(h);

    WORD date = 0, time = 0;
    ASSERT_TRUE(FileTimeToDosDateTime(&write, &date, &time));
    EXPECT_EQ(date, (41 << 9) | (3 << 5) | 4);
    EXPECT_EQ(time, (5 << 11) | (6 << 5) | 4);
    FILETIME early{};  // 1601 is before MS-DOS dates
    EXPECT_FALSE(FileTimeToDosDateTime(&early, &date, &time));
    EXPECT_FALSE(DosDateTimeToFileTime(0, 0, &when));  // month 0

    FILETIME local{}, back{};
    // Only the round trip is compared, so the test needs no particular time zone.
    ASSERT_TRUE(FileTimeToLocalFileTime(&write, &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(ticks(back), ticks(write));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    EXPECT_GT(ticks(now), ticks(write));
}

TEST_F(WinFilesMore, PageFileMappings)
{
    // INVALID_HANDLE_VALUE in place of a file asks for plain shared memory. There is then no file
    // to take a size from, so the size must be given; 0 is refused further down.
    HANDLE m = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 10000, nullptr);
    ASSERT_NE(m, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(m, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // Size 0 in MapViewOfFile maps the whole object, so the last of the 10000 bytes can be read,
    // and new memory starts as zeros.
    EXPECT_EQ(view[9999], 0);
    std::memcpy(view, "zip", 3);
    CloseHandle(m);  // the view keeps the memory
    EXPECT_EQ(std::string(view, 3), "zip");
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The address is no longer a view after the first call, so the second must fail.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    HANDLE f = CreateFileW(u"T:\\f", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A read-write mapping needs a file opened for reading too; this one is open for writing only.
    EXPECT_EQ(CreateFileMappingW(f, nullptr, PAGE_READWRITE, 0, 10, nullptr), nullptr);
    CloseHandle(f);
    HANDLE ro = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 100, nullptr);
    EXPECT_EQ(MapViewOfFile(ro, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    // Offset 200 lies beyond the mapping's 100 bytes.
    EXPECT_EQ(MapViewOfFile(ro, FILE_MAP_READ, 0, 200, 0), nullptr);
    CloseHandle(ro);
}

TEST_F(WinFilesMore, FileMappingsGrowTheFileAndMapViewsAtTheGranularity)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    // The offsets below are multiples of this value, so the rest of the test means nothing if it
    // differs.
    ASSERT_EQ(info.dwAllocationGranularity, 0x10000u);
    HANDLE f = CreateFileW(u"T:\\mapped", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    HANDLE m = CreateFileMappingW(f, nullptr, PAGE_READWRITE, 0, 200000, nullptr);
    ASSERT_NE(m, nullptr);
    // Creating the mapping has already grown the empty file, before a view exists.
    EXPECT_EQ(fs::file_size(dir + "/mapped"), 200000u);
    auto* view = static_cast<char*>(MapViewOfFile(m, FILE_MAP_WRITE, 0, 0x10000, 1000));
    ASSERT_NE(view, nullptr);
    std::memcpy(view, "abc", 3);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_EQ(MapViewOfFile(m, FILE_MAP_READ, 0, 100, 10), nullptr);  // not on the granularity
    EXPECT_EQ(GetLastError(), 1132u);
    // 0x40000 is 262144, more than the 200000 bytes mapped.
    EXPECT_EQ(MapViewOfFile(m, FILE_MAP_READ, 0, 0x40000, 10), nullptr);  // past the end
    // 0x30000 is 196608 and starts inside, but 65536 bytes from there end at 262144.
    EXPECT_EQ(MapViewOfFile(m, FILE_MAP_READ, 0, 0x30000, 0x10000), nullptr);  // runs past the end
    CloseHandle(m);
    char back[3] = {};
    DWORD done = 0;
    // Reads through the file handle at the offset the view was mapped at, so bytes stored in the
    // view must have reached the file.
    SetFilePointer(f, 0x10000, nullptr, FILE_BEGIN);
    ASSERT_TRUE(ReadFile(f, back, 3, &done, nullptr));
    EXPECT_EQ(std::string(back, 3), "abc");
    // Size 0 maps the file as it is; a read-only mapping cannot grow it.
    HANDLE whole = CreateFileMappingW(f, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(whole, nullptr);
    auto* all = static_cast<const char*>(MapViewOfFile(whole, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(std::string(all + 0x10000, 3), "abc");
    UnmapViewOfFile(all);
    CloseHandle(whole);
    // 300000 is more than the file's 200000 bytes, so this mapping would have to grow it.
    EXPECT_EQ(CreateFileMappingW(f, nullptr, PAGE_READONLY, 0, 300000, nullptr), nullptr);
    CloseHandle(f);
}

TEST_F(WinFilesMore, AttributesAFileIsCreatedWithLastUntilItIsDeleted)
{
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    HANDLE f = CreateFileW(u"T:\\swap", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_FLAG_DELETE_ON_CLOSE | kept, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // Masked with kept, so other attribute bits do not matter.
    EXPECT_EQ(GetFileAttributesW(u"T:\\swap") & kept, kept);
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(u"T:\\swap", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(data.dwFileAttributes & kept, kept);
    // FILE_FLAG_DELETE_ON_CLOSE removes the file at this point.
    CloseHandle(f);
    EXPECT_EQ(GetFileAttributesW(u"T:\\swap"), INVALID_FILE_ATTRIBUTES);
    HANDLE plain = CreateFileW(u"T:\\swap", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(plain);
    // A new file under the old name must not inherit the attributes remembered for the deleted
    // one.
    EXPECT_EQ(GetFileAttributesW(u"T:\\swap"), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WinFilesMore, LinksAreListedAndRemovedAsLinks)
{
    // Lies beside the drive's folder, so it is reached from T: only through the link.
    fs::create_directories(root + "/outside");
    std::ofstream(root + "/outside/keep.txt") << "x";
    fs::create_directory_symlink(root + "/outside", dir + "/link");
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(u"T:\\link", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_TRUE(RemoveDirectoryW(u"T:\\link"));
    // symlink_status looks at the link itself. Plain exists would follow it and also say no for a
    // link whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/link")));
    EXPECT_TRUE(fs::exists(root + "/outside/keep.txt"));

    std::ofstream(dir + "/file.txt") << "y";
    fs::create_symlink(dir + "/file.txt", dir + "/flink");
    // A link to a file is no folder, so removing it as one is refused.
    EXPECT_FALSE(RemoveDirectoryW(u"T:\\flink"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

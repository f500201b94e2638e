/*
 * Checks the zip library in both directions: archives written through ZipAdd are read back with
 * the library and with Python's zipfile, and archives built by Python are read with the library.
 * The fixture points the time zone, drive C and the pipe folder at values of its own before a test
 * body runs and puts the old environment back afterwards. Zip handles and unzip handles are
 * separate kinds, and an archive has to be closed with CloseZipZ before its bytes are opened for
 * reading. Later tests cover recursive deletion and damaged or shortened archives, where an error
 * is accepted but wrong content is not.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "OrvaZip.h"
#include "ZipNames.h"
#include "utils_fixture.h"
#include "win/file.h"
#include "win/pipe.h"

namespace {

// The environment belongs to the whole process, so each change made here goes through saveEnv,
// which remembers the old value for TearDown. A setenv called directly would leak into the tests
// that run next.
class ZipTest : public UtilsTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the drive and pipe paths below are built from its dir.
        UtilsTest::SetUp();
        // Times compare in UTC; drive C is a folder of the test.
        saveEnv("TZ", "UTC");
        // The C library takes over a changed TZ when tzset runs; without it local times could
        // still follow the machine's zone.
        tzset();
        std::filesystem::create_directories(dir / "c");
        saveEnv("ORVA_DRIVE_C", (dir / "c").string());
        saveEnv("ORVA_PIPE_DIR", (dir / "pipes").string());
    }
    void TearDown() override
    {
        // Undone from last to first, so a variable saved twice ends with its oldest value: saving
        // A then B restores B first and A last. Empty text stands for a variable that was not set,
        // which is why it is removed and not set to nothing.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second.empty()) unsetenv(it->first.c_str());
            else setenv(it->first.c_str(), it->second.c_str(), 1);
        }
        // TZ has just gone back to its old value, so the library's zone data has to follow it.
        tzset();
        UtilsTest::TearDown();
    }
    void saveEnv(const char* name, const std::string& value)
    {
        // getenv returns a pointer into the environment that setenv may invalidate, so the old
        // value is copied into saved before the new one is set.
        const char* old = std::getenv(name);
        saved.emplace_back(name, old ? old : "");
        setenv(name, value.c_str(), 1);
    }

    // Runs a Python program in the test's folder; its standard output, or "SKIP" without Python.
    std::string python(const std::string& program)
    {
        // The probe imports zipfile as well as starting Python, so an installation without that
        // module also counts as missing.
        if (std::system("/usr/bin/python3 -c 'import zipfile' >/dev/null 2>&1") != 0) return "SKIP";
        writeBytes(dir / "script.py", program);
        // The script runs inside dir, so it can name its archives without a path. Error output
        // joins standard output in out.txt, which puts a Python traceback into the "FAILED: " text
        // that the caller compares.
        std::string cmd = "cd '" + dir.string() + "' && /usr/bin/python3 script.py > out.txt 2>&1";
        int rc = std::system(cmd.c_str());
        std::string out = readBytes(dir / "out.txt");
        return rc == 0 ? out : "FAILED: " + out;
    }

    std::string ansi(const std::string& name) const { return (dir / name).string(); }

    // Name and previous value, in the order the changes were made.
    std::vector<std::pair<std::string, std::string>> saved;
};

// Reads one item through repeated UnzipItem calls, which continue where the last one stopped, and
// joins the pieces. A failure comes back as "error " and the code, dropping what was read before
// it, so callers can compare one string for both outcomes.
std::string extract(HZIP z, int index, unsigned chunk = 1 << 16)
{
    std::string out;
    std::vector<char> buf(chunk);
    for (;;) {
        ZRESULT r = UnzipItem(z, index, buf.data(), chunk);
        if (r != ZR_OK && r != ZR_MORE) return "error " + std::to_string(r);
        ZIPENTRY e{};
        GetZipItem(z, index, &e);
        // UnzipItem does not say how many bytes it delivered. ZR_MORE means a full buffer; at the
        // end the rest is the item's size less what is already joined. For 5000 bytes in chunks of
        // 777 that is six full chunks, 4662 bytes, then 338.
        size_t n = r == ZR_MORE ? chunk : e.unc_size - out.size();
        out.append(buf.data(), n);
        if (r == ZR_OK) return out;
    }
}

}  // namespace

TEST(ZipNames, SafeNames)
{
    // Two dots count as a parent step when they are a whole part of the path, so "a..b/..c" stays
    // as it is. A parent step drops all that stands before it, as "a/../../b" gives "b". Drive
    // letters and leading separators go too, even a drive that comes to the front once a parent
    // step is cut, as in "../C:/x". Backslashes that remain are kept, and so is the closing slash
    // that marks a folder.
    struct Case {
        const char* stored;
        const char* safe;
    } cases[] = {
        {"C:\\tmp\\..\\x.txt", "x.txt"}, {"../x", "x"},          {"..", ""},           {"a/../../b", "b"},
        {"/etc/passwd", "etc/passwd"},   {"a/b/c.txt", "a/b/c.txt"}, {"a..b/..c", "a..b/..c"}, {"..\\..\\win.ini", "win.ini"},
        {"C:../x", "x"},                 {"x/..", ""},           {"dir/", "dir/"},     {"\\\\server\\share\\f", "server\\share\\f"},
        {"../C:/x", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(zipnames::safe(c.stored), c.safe) << c.stored;
    // Folding takes the accents off a letter and keeps its case. A letter that is not in the table
    // comes back unchanged.
    EXPECT_EQ(zipnames::fold(u'\u00E9'), u'e');
    EXPECT_EQ(zipnames::fold(u'\u1EC6'), u'E');
    EXPECT_EQ(zipnames::fold(u'\u0159'), u'r');
    EXPECT_EQ(zipnames::fold(u'\u00FC'), u'\u00FC');  // not in the table
    // The last extension decides, in either case: "a.zip.txt" is plain because it ends in .txt,
    // and "zip" is plain because it has no extension.
    for (const char* packed : {"a.ZIP", "b.tgz", "c.Z", "d.arj"}) EXPECT_TRUE(zipnames::isPacked(packed)) << packed;
    for (const char* plain : {"a.txt", "zip", "a.zip.txt", "a.gzip"}) EXPECT_FALSE(zipnames::isPacked(plain)) << plain;
}

TEST_F(ZipTest, ArchivesWrittenHereReadInPython)
{
    const std::string text(20000, 'x');
    writeBytes(dir / "c" / "in.txt", "from a file\n");
    // Zip times in the MS-DOS form count in steps of two seconds, so an even second is needed for
    // the time to come back exactly.
    utimbuf when{1588748890, 1588748890};  // 2020-05-06 07:08:10
    ASSERT_EQ(utime((dir / "c" / "in.txt").c_str(), &when), 0);

    HZIP z = CreateZipZ(const_cast<char16_t*>(path("out.zip").c_str()), 0, ZIP_FILENAME);
    ASSERT_NE(z, nullptr);
    // Twenty thousand equal letters are worth deflating; Python should list method 8 and the full
    // size.
    EXPECT_EQ(ZipAdd(z, u"text.txt", const_cast<char*>(text.data()), static_cast<unsigned>(text.size()), ZIP_MEMORY), ZR_OK);
    // The packed extension makes this item stored, method 0, although its content would deflate
    // just as well.
    EXPECT_EQ(ZipAdd(z, u"inner.ZIP", const_cast<char*>(text.data()), 100, ZIP_MEMORY), ZR_OK);
    // The backslash becomes the slash of zip paths and the accents are folded, so Python sees
    // "sub/resume.txt".
    EXPECT_EQ(ZipAdd(z, u"sub\\r\u00e9sum\u00e9.txt", const_cast<char*>("r"), 1, ZIP_MEMORY), ZR_OK);
    EXPECT_EQ(ZipAdd(z, u"Vi\u1EC7t.txt", const_cast<char*>("v"), 1, ZIP_MEMORY), ZR_OK);
    // A folder has no data, so a null source is accepted here, while the same null with ZIP_MEMORY
    // is refused below. Its name gains a closing slash in the archive.
    EXPECT_EQ(ZipAdd(z, u"folder", nullptr, 0, ZIP_FOLDER), ZR_OK);
    EXPECT_EQ(ZipAdd(z, u"file.txt", const_cast<char16_t*>(u"C:\\in.txt"), 0, ZIP_FILENAME), ZR_OK);
    // An empty name, a null source and an unknown source kind are argument errors; a source file
    // that does not exist has its own code. None of the four may show up in Python's listing.
    EXPECT_EQ(ZipAdd(z, u"", const_cast<char*>("x"), 1, ZIP_MEMORY), ZR_ARGS);
    EXPECT_EQ(ZipAdd(z, u"x", nullptr, 0, ZIP_MEMORY), ZR_ARGS);
    EXPECT_EQ(ZipAdd(z, u"x", const_cast<char*>("x"), 1, 9), ZR_ARGS);
    EXPECT_EQ(ZipAdd(z, u"missing", const_cast<char16_t*>(u"C:\\none.txt"), 0, ZIP_FILENAME), ZR_NOFILE);
    EXPECT_EQ(CloseZipZ(z), ZR_OK);  // refused adds leave the archive whole

    // testzip reads each member and returns None when all checksums agree. The time is printed for
    // file.txt alone because the other entries carry the time of the run; their empty text leaves
    // two spaces in the expected lines.
    std::string out = python(R"(
import zipfile
z = zipfile.ZipFile('out.zip')
print(z.testzip())
for i in z.infolist():
    print(i.filename, i.compress_type, i.file_size, i.date_time if i.filename == 'file.txt' else '', oct(i.external_attr >> 16))
print(z.read('file.txt') == b'from a file\n', z.read('text.txt') == b'x' * 20000)
)");
    if (out == "SKIP") GTEST_SKIP() << "no Python";
    EXPECT_EQ(out,
              "None\n"
              "text.txt 8 20000  0o100644\n"
              "inner.ZIP 0 100  0o100644\n"
              "sub/resume.txt 8 1  0o100644\n"
              "Viet.txt 8 1  0o100644\n"
              "folder/ 0 0  0o40755\n"
              "file.txt 8 12 (2020, 5, 6, 7, 8, 10) 0o100644\n"
              "True True\n");
}

TEST_F(ZipTest, ReadingWhatWasWritten)
{
    HZIP z = CreateZipZ(const_cast<char16_t*>(path("three.zip").c_str()), 0, ZIP_FILENAME);
    ASSERT_NE(z, nullptr);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxy";  // 25 bytes
    ASSERT_EQ(ZipAdd(z, u"one.txt", const_cast<char*>(alphabet.data()), 25, ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(ZipAdd(z, u"dir", nullptr, 0, ZIP_FOLDER), ZR_OK);
    ASSERT_EQ(ZipAdd(z, u"dir/Two.bin", const_cast<char*>("2222"), 4, ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(CloseZipZ(z), ZR_OK);

    HZIP u = OpenZip(ansi("three.zip").c_str(), nullptr);
    ASSERT_NE(u, nullptr);
    ZIPENTRY e{};
    // Index -1 asks about the archive as a whole: the entry's index then holds the number of items
    // and its name is empty. With three items the valid indexes are 0 to 2, so 3 is already out of
    // range.
    ASSERT_EQ(GetZipItem(u, -1, &e), ZR_OK);
    EXPECT_EQ(e.index, 3);
    EXPECT_EQ(e.name[0], 0);
    EXPECT_EQ(GetZipItem(u, 3, &e), ZR_ARGS);
    EXPECT_EQ(GetZipItem(u, -2, &e), ZR_ARGS);
    ASSERT_EQ(GetZipItem(u, 1, &e), ZR_OK);
    EXPECT_STREQ(e.name, "dir/");
    // 0x4000 is the directory bit of a Unix file mode, octal 040000.
    EXPECT_EQ(e.attr & 0x4000, 0x4000u);
    ASSERT_EQ(GetZipItem(u, 0, &e), ZR_OK);
    EXPECT_STREQ(e.name, "one.txt");
    EXPECT_EQ(e.unc_size, 25u);
    // The item came from memory and has no file time, so it is stamped with the time of adding.
    // Five seconds leave room for the run and for coarse zip times.
    EXPECT_NEAR(static_cast<double>(e.mtime), static_cast<double>(std::time(nullptr)), 5);

    // Into a 10-byte buffer: more, more, done.
    char buf[10];
    std::string got;
    // The read position stays with the handle between calls for the same item: 25 bytes arrive as
    // 10, 10 and 5. The last call returns ZR_OK, and the unused end of buf must not be appended.
    EXPECT_EQ(UnzipItem(u, 0, buf, 10), ZR_MORE);
    got.append(buf, 10);
    EXPECT_EQ(UnzipItem(u, 0, buf, 10), ZR_MORE);
    got.append(buf, 10);
    EXPECT_EQ(UnzipItem(u, 0, buf, 10), ZR_OK);
    got.append(buf, 5);
    EXPECT_EQ(got, alphabet);

    int index = -1;
    // With the flag set, case is ignored, and the entry still gives the name as it was stored.
    ASSERT_EQ(FindZipItem(u, "DIR/two.bin", true, &index, &e), ZR_OK);
    EXPECT_EQ(index, 2);
    EXPECT_STREQ(e.name, "dir/Two.bin");
    // A failed search overwrites both results with -1, so the index 2 found just before cannot be
    // taken for a match.
    EXPECT_EQ(FindZipItem(u, "DIR/two.bin", false, &index, &e), ZR_NOTFOUND);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(e.index, -1);

    // Into files below the base folder, folders made on the way.
    ASSERT_EQ(SetUnzipBaseDir(u, ansi("x").c_str()), ZR_OK);
    // The target name is the caller's choice and need not resemble the stored one. Neither "x" nor
    // the folders below it exist yet.
    ASSERT_EQ(UnzipItem(u, 2, "deep/er/two.bin"), ZR_OK);
    EXPECT_EQ(readBytes(dir / "x" / "deep" / "er" / "two.bin"), "2222");
    // Unzipping a folder item makes a directory under the given name.
    ASSERT_EQ(UnzipItem(u, 1, "made"), ZR_OK);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x" / "made"));
    ASSERT_EQ(UnzipItem(u, 0, ansi("abs.txt").c_str()), ZR_OK);  // a rooted name ignores the base
    EXPECT_EQ(readBytes(dir / "abs.txt"), alphabet);
    struct stat st{};
    ASSERT_EQ(::stat((dir / "abs.txt").c_str(), &st), 0);
    // Extraction gives the file the item's modification time, so the two must be equal to the
    // second.
    GetZipItem(u, 0, &e);
    EXPECT_EQ(st.st_mtime, e.mtime);

    FILE* f = std::fopen((dir / "handle.bin").c_str(), "wb");
    ASSERT_EQ(UnzipItemHandle(u, 2, f), ZR_OK);
    // The FILE belongs to the caller and stays open after the call. Closing it flushes the bytes
    // that are read back next.
    std::fclose(f);
    EXPECT_EQ(readBytes(dir / "handle.bin"), "2222");

    // The other kind of handle, and none.
    EXPECT_EQ(ZipAdd(u, u"x", const_cast<char*>("x"), 1, ZIP_MEMORY), ZR_ZMODE);
    EXPECT_EQ(CloseZipZ(u), ZR_ZMODE);
    EXPECT_EQ(GetZipItem(nullptr, 0, &e), ZR_ARGS);
    EXPECT_EQ(CloseZipU(u), ZR_OK);
    EXPECT_EQ(OpenZip(ansi("none.zip").c_str(), nullptr), nullptr);
    writeBytes(dir / "junk.zip", "not a zip at all");
    EXPECT_EQ(OpenZip(ansi("junk.zip").c_str(), nullptr), nullptr);
}

TEST_F(ZipTest, MemoryAndHandleOutputs)
{
    std::vector<char> block(4096);
    HZIP z = CreateZipZ(block.data(), static_cast<unsigned>(block.size()), ZIP_MEMORY);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(ZipAdd(z, u"a.txt", const_cast<char*>("hello"), 5, ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(CloseZipZ(z), ZR_OK);
    // The whole 4096-byte block is opened, with the zeros behind the archive, so the end record
    // has to be found although it is not at the end of the bytes.
    HZIP u = OpenZip(block.data(), static_cast<unsigned>(block.size()), nullptr);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(extract(u, 0), "hello");
    CloseZipU(u);

    std::vector<char> small(100);
    z = CreateZipZ(small.data(), 100, ZIP_MEMORY);
    ASSERT_NE(z, nullptr);
    std::string big(5000, 'q');
    // The name ends in .zip to keep the data stored. Deflated, 5000 equal letters would shrink to
    // a few dozen bytes and not test the limit in this way.
    EXPECT_EQ(ZipAdd(z, u"big.zip", big.data(), 5000, ZIP_MEMORY), ZR_MEMSIZE);  // stored: 5000 bytes
    // One failed write spoils the archive for good: even five bytes are refused afterwards, and
    // closing reports the failure too.
    EXPECT_EQ(ZipAdd(z, u"next.bin", big.data(), 5, ZIP_MEMORY), ZR_FAILED);
    EXPECT_NE(CloseZipZ(z), ZR_OK);
    EXPECT_EQ(CreateZipZ(nullptr, 0, ZIP_MEMORY), nullptr);
    // A null buffer with a size asks the library to provide the memory, while null with size 0 is
    // refused above.
    z = CreateZipZ(nullptr, 1 << 16, ZIP_MEMORY);  // a page-file block
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(ZipAdd(z, u"a", const_cast<char*>("a"), 1, ZIP_MEMORY), ZR_OK);
    EXPECT_EQ(CloseZipZ(z), ZR_OK);

    // A disk file handle is written from where it stands; the archive reads with the bytes before it.
    HANDLE h = CreateFileW(path("prefixed.zip").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    // These 100 bytes move the file position, so the archive begins at offset 100.
    WriteFile(h, std::string(100, 'P').data(), 100, &n, nullptr);
    z = CreateZipZ(h, 0, ZIP_HANDLE);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(ZipAdd(z, u"in.txt", const_cast<char*>("inside"), 6, ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(CloseZipZ(z), ZR_OK);
    CloseHandle(h);
    FILE* f = std::fopen((dir / "prefixed.zip").c_str(), "rb");
    // OpenZipHandle also begins where the file stands, so the prefix is skipped first. Python
    // below gets the whole file and has to cope with the prefix itself.
    std::fseek(f, 100, SEEK_SET);
    u = OpenZipHandle(f, nullptr);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(extract(u, 0), "inside");
    CloseZipU(u);
    std::fclose(f);
    std::string out = python("import zipfile\nz = zipfile.ZipFile('prefixed.zip')\nprint(z.testzip(), z.read('in.txt'))\n");
    // Without Python this one comparison is left out and the pipe checks below still run.
    if (out != "SKIP") {
        EXPECT_EQ(out, "None b'inside'\n");
    }

    // A handle that cannot seek: each item is sent on once it is complete.
    HANDLE server = CreateNamedPipeW(u"\\\\.\\pipe\\zipout", PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::string received;
    // The reader needs its own thread because a pipe holds a limited amount and the writer could
    // otherwise wait forever. The loop ends when a read fails or brings nothing, which happens
    // once the last writing handle is closed.
    std::thread reader([&] {
        ConnectNamedPipe(server, nullptr);
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(server, chunk, sizeof chunk, &got, nullptr) && got) received.append(chunk, got);
    });
    HANDLE client = CreateFileW(u"\\\\.\\pipe\\zipout", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    z = CreateZipZ(client, 0, ZIP_HANDLE);
    // If this handle stayed open, the reader would not see the end of the pipe after CloseZipZ,
    // and the join below would hang.
    CloseHandle(client);  // the archive keeps a duplicate
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(ZipAdd(z, u"p1.txt", big.data(), 5000, ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(ZipAdd(z, u"p2.txt", const_cast<char*>("two"), 3, ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(CloseZipZ(z), ZR_OK);
    // received belongs to the reader thread until this join; after it the bytes are complete and
    // can be opened.
    reader.join();
    CloseHandle(server);
    u = OpenZip(received.data(), static_cast<unsigned>(received.size()), nullptr);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(extract(u, 0), big);
    EXPECT_EQ(extract(u, 1), "two");
    CloseZipU(u);
}

TEST_F(ZipTest, ArchivesFromPythonReadHere)
{
    // Builds four archives for the checks below: one with data descriptors, one with an extended
    // timestamp and climbing names, an encrypted one and one with names that get cut. The
    // encrypted archive is assembled by hand, so the script has Python decrypt it again and prints
    // whether the data matches.
    std::string out = python(R"(
import io, struct, zipfile, zlib

class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
    def seekable(self): return False

# Data descriptors: written to a stream that cannot seek.
with open('descriptors.zip', 'wb') as f:
    with zipfile.ZipFile(Unseekable(f), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('a.txt', 'alpha' * 1000)
        z.writestr('b.txt', 'beta')

# An extended timestamp: modification and access times.
with zipfile.ZipFile('ut.zip', 'w') as z:
    i = zipfile.ZipInfo('t.txt', (1999, 12, 31, 23, 59, 58))
    i.extra = struct.pack('<HHBll', 0x5455, 9, 3, 1234567890, 1234567000)
    z.writestr(i, 'timed')
    z.writestr(zipfile.ZipInfo('../evil.txt'), 'evil')
    z.writestr(zipfile.ZipInfo('C:\\tmp\\..\\x.txt'), 'x')

# A ZipCrypto item, encrypted here by hand (Python's zipfile only decrypts).
def raw(k, b): return ~zlib.crc32(bytes([b]), ~k & 0xffffffff) & 0xffffffff
class Keys:
    def __init__(self, pw):
        self.k = [0x12345678, 0x23456789, 0x34567890]
        for c in pw: self.update(c)
    def update(self, c):
        self.k[0] = raw(self.k[0], c)
        self.k[1] = ((self.k[1] + (self.k[0] & 0xff)) * 134775813 + 1) & 0xffffffff
        self.k[2] = raw(self.k[2], self.k[1] >> 24)
    def encrypt(self, p):
        t = (self.k[2] | 2) & 0xffff
        c = p ^ (((t * (t ^ 1)) >> 8) & 0xff)
        self.update(p)
        return c
data = b'secret data ' * 10
crc = zlib.crc32(data)
comp = zlib.compressobj(6, zlib.DEFLATED, -15)
body = comp.compress(data) + comp.flush()
keys = Keys(b'pass')
head = bytes(range(11)) + bytes([crc >> 24])
enc = bytes(keys.encrypt(b) for b in head + body)
name = b's.txt'
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 1, 8, 0, 0x21, crc, len(enc), len(data), len(name), 0) + name
central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 1, 8, 0, 0x21, crc, len(enc), len(data), len(name),
                      0, 0, 0, 0, 0, 0) + name
with open('crypt.zip', 'wb') as f:
    f.write(local + enc)
    f.write(central)
    f.write(struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, len(central), len(local) + len(enc), 0))
print(zipfile.ZipFile('crypt.zip').read('s.txt', pwd=b'pass') == data)

# Names that only climb out once they are cut: at a zero byte, and at 259 bytes.
def stored(names):
    out, central = b'', b''
    for n in names:
        crc = zlib.crc32(b'z')
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0x21, crc, 1, 1, len(n), 0, 0, 0, 0, 0,
                               len(out)) + n
        out += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x21, crc, 1, 1, len(n), 0) + n + b'z'
    return out + central + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(names), len(names), len(central), len(out), 0)
with open('cut.zip', 'wb') as f:
    f.write(stored([b'..\x00/x', b'a' * 256 + b'/..b']))
)");
    if (out == "SKIP") GTEST_SKIP() << "no Python";
    // This "True" shows that the encrypted archive is valid, so a failure to read it below lies
    // with the library.
    ASSERT_EQ(out, "True\n");

    HZIP u = OpenZip(ansi("descriptors.zip").c_str(), nullptr);
    ASSERT_NE(u, nullptr);
    // The writer could not seek back, so sizes and checksum follow the data and are missing from
    // the local header. The chunk of 777 does not divide 5000, which leaves a short last piece.
    EXPECT_EQ(extract(u, 0, 777), std::string() + [] {
        std::string s;
        for (int i = 0; i < 1000; ++i) s += "alpha";
        return s;
    }());
    EXPECT_EQ(extract(u, 1), "beta");
    CloseZipU(u);

    u = OpenZip(ansi("ut.zip").c_str(), nullptr);
    ASSERT_NE(u, nullptr);
    ZIPENTRY e{};
    ASSERT_EQ(GetZipItem(u, 0, &e), ZR_OK);
    // The extended timestamp wins over the 1999 date of the entry. Its flags, 3, announce
    // modification and access times but no creation time, so ctime falls back to the MS-DOS date.
    EXPECT_EQ(e.mtime, 1234567890);
    EXPECT_EQ(e.atime, 1234567000);
    EXPECT_EQ(e.ctime, 946684798);  // from the MS-DOS time: 1999-12-31 23:59:58
    // Names that climb out of the base folder are handed out without their parent steps.
    ASSERT_EQ(GetZipItem(u, 1, &e), ZR_OK);
    EXPECT_STREQ(e.name, "evil.txt");
    ASSERT_EQ(GetZipItem(u, 2, &e), ZR_OK);
    EXPECT_STREQ(e.name, "x.txt");
    std::filesystem::create_directories(dir / "base");
    SetUnzipBaseDir(u, ansi("base").c_str());
    // Each item is written under the name GetZipItem handed out, the way a caller unpacking a
    // whole archive would do it.
    for (int i = 1; i <= 2; ++i) {
        ASSERT_EQ(GetZipItem(u, i, &e), ZR_OK);
        ASSERT_EQ(UnzipItem(u, i, e.name), ZR_OK);
    }
    EXPECT_EQ(readBytes(dir / "base" / "evil.txt"), "evil");
    EXPECT_EQ(readBytes(dir / "base" / "x.txt"), "x");
    // "../evil.txt" taken literally from base would have landed here.
    EXPECT_FALSE(std::filesystem::exists(dir / "evil.txt"));
    CloseZipU(u);

    u = OpenZip(ansi("cut.zip").c_str(), nullptr);
    ASSERT_NE(u, nullptr);
    // Cleaning has to follow the cut. The first name ends at its zero byte and becomes "..". The
    // second has 260 bytes, 256 letters and "/..b"; cut at 259 it ends in "/..", a parent step
    // that removes the letters. Both come out empty.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(GetZipItem(u, i, &e), ZR_OK);
        EXPECT_STREQ(e.name, "") << i;
    }
    CloseZipU(u);

    // Opening succeeds with a wrong password or none, since the listing is not encrypted; the
    // error appears when the item is read.
    for (const char* password : {"pass", "wrong", static_cast<const char*>(nullptr)}) {
        u = OpenZip(ansi("crypt.zip").c_str(), password);
        ASSERT_NE(u, nullptr);
        std::string got = extract(u, 0);
        if (password && std::string(password) == "pass") {
            std::string expected;
            for (int i = 0; i < 10; ++i) expected += "secret data ";
            EXPECT_EQ(got, expected);
        } else {
            EXPECT_EQ(got, "error " + std::to_string(ZR_PASSWORD)) << (password ? password : "none");
        }
        CloseZipU(u);
    }
}

TEST_F(ZipTest, RecursiveDelete)
{
    EXPECT_EQ(IsDots("."), 1);
    EXPECT_EQ(IsDots(".."), 1);
    EXPECT_EQ(IsDots("..."), 0);
    EXPECT_EQ(IsDots(nullptr), 0);

    // SetUp made this folder drive C, so "C:\\tree" below means the tree built here.
    auto c = dir / "c";
    std::filesystem::create_directories(c / "tree" / "sub" / "deeper");
    writeBytes(c / "tree" / "a.txt", "a");
    writeBytes(c / "tree" / "sub" / "ro.txt", "r");
    // The tree holds a read-only file and links to a folder and a file outside it, so the deletion
    // has to remove the links without following them.
    chmod((c / "tree" / "sub" / "ro.txt").c_str(), 0444);
    std::filesystem::create_directories(dir / "outside");
    writeBytes(dir / "outside" / "keep.txt", "k");
    std::filesystem::create_directory_symlink(dir / "outside", c / "tree" / "sub" / "link");
    std::filesystem::create_symlink(dir / "outside" / "keep.txt", c / "tree" / "filelink");

    // Zero means refused or failed. A drive root, a path without a drive and a path with forward
    // slashes are all turned down before anything is removed, as the surviving a.txt shows.
    EXPECT_EQ(RecursiveDelete("C:\\"), 0);
    EXPECT_EQ(RecursiveDelete("tree\\sub"), 0);
    EXPECT_EQ(RecursiveDelete("C:/tree"), 0);
    EXPECT_TRUE(std::filesystem::exists(c / "tree" / "a.txt"));
    EXPECT_NE(RecursiveDelete("C:\\tree"), 0);
    EXPECT_FALSE(std::filesystem::exists(c / "tree"));
    EXPECT_EQ(readBytes(dir / "outside" / "keep.txt"), "k");  // the links went, not what they lead to
    // The tree is already gone, and deleting a missing folder counts as a failure.
    EXPECT_EQ(RecursiveDelete("C:\\tree"), 0);
}

// Damaged archives: the damage is reported, never delivered as the item's content.
TEST_F(ZipTest, DamagedItemsAreReportedNotDelivered)
{
    std::string text;
    // 997 is prime, so the 400 numbers all differ. That keeps the deflated data long enough for
    // the byte changed below to lie inside it.
    for (int i = 0; i < 400; ++i) text += "row " + std::to_string(i * 31 % 997) + " of the table\n";
    std::vector<char> block(1 << 16);
    HZIP z = CreateZipZ(block.data(), static_cast<unsigned>(block.size()), ZIP_MEMORY);
    ASSERT_EQ(ZipAdd(z, u"packed.txt", text.data(), static_cast<unsigned>(text.size()), ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(ZipAdd(z, u"stored.zip", text.data(), static_cast<unsigned>(text.size()), ZIP_MEMORY), ZR_OK);
    ASSERT_EQ(CloseZipZ(z), ZR_OK);
    std::string archive(block.data(), block.size());
    // An end record without a comment is 22 bytes long. Cutting right after it drops the unused
    // zeros, so the shortened copies below lose real archive bytes.
    archive.resize(archive.rfind(std::string("PK\x05\x06", 4)) + 22);
    // The first local header starts at offset 0, so the search begins at 4 to find the second one.
    const size_t second = archive.find(std::string("PK\x03\x04", 4), 4);
    ASSERT_NE(second, std::string::npos);
    // A local header has 30 fixed bytes before the name: 30 + 10 puts the first item's data at
    // offset 40.
    const size_t firstData = 30 + std::string("packed.txt").size();
    const size_t secondData = second + 30 + std::string("stored.zip").size();

    struct Case {
        const char* what;
        size_t at;     // the byte changed
        int index;     // the item read
    } cases[] = {
        {"deflated data", firstData + 40, 0},
        {"stored data", secondData + 100, 1},
        {"local name length", second + 26, 1},
        {"local name", second + 30 + 2, 1},  // "stored.zip" listed, another name in its local header
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damages from adding up.
        std::string bytes = archive;
        bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x24);
        HZIP u = OpenZip(bytes.data(), static_cast<unsigned>(bytes.size()), nullptr);
        ASSERT_NE(u, nullptr) << c.what;
        std::string got = extract(u, c.index);
        // rfind from position 0 tests whether the text starts with "error ".
        EXPECT_EQ(got.rfind("error ", 0), 0u) << c.what << ": " << got.substr(0, 40);
        FILE* f = std::fopen((dir / "out.bin").c_str(), "wb");
        EXPECT_NE(UnzipItemHandle(u, c.index, f), ZR_OK) << c.what;
        std::fclose(f);
        // With two items, 1 - index is the other one.
        EXPECT_EQ(extract(u, 1 - c.index), text) << c.what;  // the other item still reads
        CloseZipU(u);
    }
    // Cut short anywhere: no archive, or an item that reads whole or reports its damage.
    for (size_t keep = 0; keep < archive.size(); keep += 97) {
        std::string bytes = archive.substr(0, keep);
        HZIP u = OpenZip(bytes.data(), static_cast<unsigned>(bytes.size()), nullptr);
        if (!u) continue;
        ZIPENTRY e{};
        for (int i = 0; i < 2; ++i) {
            if (GetZipItem(u, i, &e) != ZR_OK) continue;
            std::string got = extract(u, i);
            EXPECT_TRUE(got == text || got.rfind("error ", 0) == 0) << keep << " " << i;
        }
        CloseZipU(u);
    }
}

// The profile-string calls on INI files of each test's own folder.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "win/profile.h"
#include "win/text.h"
#include "write_limit.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder that TearDown removes again, so file names can repeat between
// tests. The helpers write and read raw bytes, which lets a test compare line ends, byte order
// marks and encodings exactly, while path() supplies the UTF-16 name that the profile calls take.
class IniProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and dir_ is taken from it only after the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "orva-ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Returns a temporary. Calling path(...).c_str() inside a call's arguments is fine because the
    // string lives until the full expression ends; a pointer kept longer needs a named string.
    std::u16string path(const char* name) const { return win::utf8ToUtf16((dir_ / name).string()); }
    void write(const char* name, const std::string& bytes) const
    {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the next profile call opens it. Existing content is replaced.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string read(const char* name) const
    {
        // A file that cannot be opened reads as an empty string, so tests that care whether a file
        // exists ask fs::exists instead.
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The text of a zero-separated list, with '|' for every zero up to the returned count.
    static std::string list(const char16_t* buffer, DWORD count)
    {
        // Takes exactly count units and does not stop at a zero, so the caller must keep count
        // within the buffer. Passing the returned length plus one makes the closing zero visible
        // as well.
        std::u16string s(buffer, count);
        for (char16_t& c : s)
            if (c == 0) c = u'|';
        return win::utf16ToUtf8(s);
    }

    fs::path dir_;
};

// Each line sets up one parsing rule: blanks around names and values, paired and unpaired quotes,
// a key commented out, a line without an equals sign, numbers in several forms and a header with
// inner blanks.
const char* kSettings =
    "; comment line\r\n"
    "[Settings]\r\n"
    "  Name  =  Value with blanks   \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"abc\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "; Hidden=1\r\n"
    "Number=42\r\n"
    "Hex=0x1F\r\n"
    "Neg=-7\r\n"
    "Junk=12abc\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "A=1\r\n"
    "b = two\r\n";

TEST_F(IniProfile, StringReadsFollowTheWindowsRules)
{
    write("s.ini", kSettings);
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* def;
        DWORD size;
        const char* expected;
        DWORD result;
    };
    // The result counts characters without the closing zero. "Value with blanks" is 17 long; size
    // 6 leaves room for 5 characters and the zero, giving "Value", and size 1 holds just the zero.
    // A default is cut the same way, loses its trailing blanks, and counts as empty when null.
    const Case cases[] = {
        {u"Settings", u"Name", u"d", 64, "Value with blanks", 17},
        {u"SETTINGS", u"name", u"d", 64, "Value with blanks", 17},
        {u" Settings ", u" Name ", u"d", 64, "Value with blanks", 17},
        {u"Settings", u"Quoted", u"d", 64, "  spaced  ", 10},
        {u"Settings", u"Single", u"d", 64, "x", 1},
        {u"Settings", u"Half", u"d", 64, "\"abc", 4},
        {u"Settings", u"Empty", u"d", 64, "", 0},
        {u"Settings", u"NoEquals", u"dflt", 64, "dflt", 4},
        {u"Settings", u"Hidden", u"dflt", 64, "dflt", 4},
        {u"Settings", u"Missing", u"dflt   ", 64, "dflt", 4},
        {u"Settings", u"Missing", nullptr, 64, "", 0},
        {u"Settings", u"", u"dflt", 64, "dflt", 4},
        {u"Nowhere", u"Name", u"dflt", 64, "dflt", 4},
        {u"other", u"B", u"d", 64, "two", 3},
        {u"Settings", u"Name", u"d", 6, "Value", 5},
        {u"Settings", u"Name", u"d", 1, "", 0},
        {u"Nowhere", u"Name", u"long default", 5, "long", 4},
    };
    for (const auto& c : cases) {
        char16_t buffer[64];
        // The filler differs from both zero and the expected texts, so units the call did not
        // write cannot pass for its output.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        DWORD n = GetPrivateProfileStringW(c.section, c.key, c.def, buffer, c.size, path("s.ini").c_str());
        std::string where = win::utf16ToUtf8(c.section) + "/" + win::utf16ToUtf8(c.key) + " size " +
                            std::to_string(c.size);
        EXPECT_EQ(n, c.result) << where;
        EXPECT_EQ(win::utf16ToUtf8(buffer), c.expected) << where;
    }
}

TEST_F(IniProfile, NameListsEndInTwoZerosAndAreCutAtSizeMinusTwo)
{
    write("s.ini", kSettings);
    const std::u16string file = path("s.ini");
    struct Case {
        const char16_t* section;  // null: section names
        DWORD size;
        DWORD result;
        DWORD shown;              // characters compared, zeros shown as '|'
        const char* expected;
    };
    // "Settings" and "Other" with a zero each make 9 + 6 = 15, and the list's closing zero is the
    // 16th unit. With size 12 the list is cut to 10 units, "Settings", a zero and "O", followed by
    // two zeros. Size 5 holds both keys of Other completely, so it returns 4, not size minus two.
    // NoEquals is not listed as a key.
    const Case cases[] = {
        {nullptr, 64, 15, 16, "Settings|Other||"},
        {nullptr, 10, 8, 10, "Settings||"},
        {nullptr, 12, 10, 12, "Settings|O||"},
        {nullptr, 2, 0, 2, "||"},
        {u"Settings", 128, 50, 51, "Name|Quoted|Single|Half|Empty|Number|Hex|Neg|Junk||"},
        {u"Other", 4, 2, 4, "A|||"},
        {u"Other", 5, 4, 5, "A|b||"},
    };
    for (const auto& c : cases) {
        char16_t buffer[128];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        DWORD n = GetPrivateProfileStringW(c.section, nullptr, u"d", buffer, c.size, file.c_str());
        EXPECT_EQ(n, c.result) << c.size;
        EXPECT_EQ(list(buffer, c.shown), c.expected) << c.size;
    }
    char16_t buffer[64];
    DWORD n = GetPrivateProfileSectionNamesW(buffer, 64, file.c_str());
    // n leaves out the list's closing zero; one more unit brings it into the comparison.
    EXPECT_EQ(list(buffer, n + 1), "Settings|Other||");

    // A section without keys, or a missing one, answers the default.
    n = GetPrivateProfileStringW(u"Missing", nullptr, u"def", buffer, 64, file.c_str());
    EXPECT_EQ(win::utf16ToUtf8(std::u16string(buffer, n)), "def");
}

TEST_F(IniProfile, SectionsAndIntegersAndMissingFiles)
{
    write("s.ini", kSettings);
    const std::u16string file = path("s.ini");
    char16_t buffer[256];
    DWORD n = GetPrivateProfileSectionW(u"other", buffer, 256, file.c_str());
    // Blanks around the equals sign are dropped, so "b = two" comes back as "b=two".
    EXPECT_EQ(list(buffer, n + 1), "A=1|b=two||");
    n = GetPrivateProfileSectionW(u"Settings", buffer, 256, file.c_str());
    // Unlike a single string read, a section read keeps the quotes, and it includes the line
    // without an equals sign. Comment lines are left out.
    EXPECT_EQ(list(buffer, n),
              "Name=Value with blanks|Quoted=\"  spaced  \"|Single='x'|Half=\"abc|Empty=|NoEquals|Number=42|Hex=0x1F|"
              "Neg=-7|Junk=12abc|");
    // "A=1" and its zero fill the 4 units that size 6 leaves before the two closing zeros, so
    // "b=two" is dropped.
    n = GetPrivateProfileSectionW(u"Other", buffer, 6, file.c_str());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(list(buffer, 6), "A=1|||");

    struct IntCase {
        const char16_t* key;
        INT def;
        INT expected;
    };
    // Leading digits count and the rest is ignored, so "12abc" gives 12 and "0x1F" gives 31. Text
    // without leading digits gives 0, while an empty value, a missing key or a line without an
    // equals sign gives the default.
    const IntCase ints[] = {{u"Number", 5, 42}, {u"Hex", 5, 31},   {u"Neg", 5, -7},      {u"Junk", 5, 12},
                            {u"Empty", 5, 5},   {u"Missing", 5, 5}, {u"Quoted", 5, 0},   {u"NoEquals", -3, -3}};
    for (const auto& c : ints)
        EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntW(u"Settings", c.key, c.def, file.c_str())), c.expected)
            << win::utf16ToUtf8(c.key);

    const std::u16string missing = path("missing.ini");
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"K", u"fallback", buffer, 256, missing.c_str()), 8u);
    EXPECT_EQ(win::utf16ToUtf8(buffer), "fallback");
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"K", 77, missing.c_str()), 77u);
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 256, missing.c_str()), 0u);
    // The buffer still holds "fallback" from the read above, so this shows that an empty answer
    // also writes its zero.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetPrivateProfileSectionW(u"S", buffer, 256, missing.c_str()), 0u);
    EXPECT_FALSE(fs::exists(dir_ / "missing.ini"));
}

TEST_F(IniProfile, WritesChangeOnlyTheirEntry)
{
    const std::u16string file = path("w.ini");
    // A new file is ANSI with CR LF.
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", file.c_str()));
    EXPECT_EQ(read("w.ini"), "[S]\r\nk=v\r\n");

    struct Step {
        const char* what;
        const char* before;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        const char* after;
    };
    // A real change writes the whole file with CR LF, even where it had bare LF. The last step
    // keeps its LF, which shows that an unchanged value causes no rewrite. A new key goes before
    // the blank line that ends its section, and deletions ignore case: x also removes X, and A
    // also removes [a].
    const Step steps[] = {
        {"new key after the last entry", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", u"A", u"z", u"3",
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"rewrite keeps the key's spelling and the comments", "; c\n[A]\n  Key = old  \n; d\n", u"a", u"KEY", u"new",
         "; c\r\n[A]\r\nKey=new\r\n; d\r\n"},
        {"new section at the end", "[A]\r\nx=1", u"B", u"y", u"2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"null value deletes the key everywhere in the section", "[A]\r\nx=1\r\ny=2\r\nX=3\r\n", u"A", u"x", nullptr,
         "[A]\r\ny=2\r\n"},
        {"null key deletes the section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n", u"A", nullptr, nullptr,
         "[B]\r\ny=2\r\n"},
        {"the same value changes nothing", "[A]\nx=1\n", u"A", u"x", u"1", "[A]\nx=1\n"},
    };
    for (const auto& s : steps) {
        // Starting over from the step's own text keeps the steps independent of each other.
        write("w.ini", s.before);
        EXPECT_TRUE(WritePrivateProfileStringW(s.section, s.key, s.value, file.c_str())) << s.what;
        EXPECT_EQ(read("w.ini"), s.after) << s.what;
    }

    // Deleting from a file that does not exist creates nothing.
    const std::u16string none = path("none.ini");
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"x", nullptr, none.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", nullptr, nullptr, none.c_str()));
    EXPECT_FALSE(fs::exists(dir_ / "none.ini"));

    // Text that would change the file's structure is refused and changes nothing.
    write("w.ini", "[A]\r\nx=1\r\n");
    // Written as they stand, the line break would start a section [B], the key "[B]" would look
    // like a header, and "k=v" would read back as key k with the value "v=1".
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"x", u"1\r\n[B]", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"[B]", u"1", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"k=v", u"1", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringW(nullptr, u"x", u"1", file.c_str()));
    EXPECT_EQ(read("w.ini"), "[A]\r\nx=1\r\n");
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"x", u"1", path("no folder/w.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(IniProfile, WriteSectionReplacesTheWholeSection)
{
    const std::u16string file = path("w.ini");
    write("w.ini", "[A]\r\nold=1\r\n[B]\r\nkeep=1\r\n[a]\r\nstale=2\r\n");
    // Entries end in a zero and an empty entry ends the list. The second block, [a], names the
    // same section, so its stale entry must go too.
    ASSERT_TRUE(WritePrivateProfileSectionW(u"A", u"n1=1\0n2=2\0\0", file.c_str()));
    EXPECT_EQ(read("w.ini"), "[A]\r\nn1=1\r\nn2=2\r\n[B]\r\nkeep=1\r\n");
    ASSERT_TRUE(WritePrivateProfileSectionW(u"C", u"c=3\0\0", file.c_str()));
    EXPECT_EQ(read("w.ini"), "[A]\r\nn1=1\r\nn2=2\r\n[B]\r\nkeep=1\r\n[C]\r\nc=3\r\n");
    // A null list removes the section with its header.
    ASSERT_TRUE(WritePrivateProfileSectionW(u"B", nullptr, file.c_str()));
    EXPECT_EQ(read("w.ini"), "[A]\r\nn1=1\r\nn2=2\r\n[C]\r\nc=3\r\n");
    EXPECT_FALSE(WritePrivateProfileSectionW(u"A", u"[X]\0\0", file.c_str()));
}

TEST_F(IniProfile, FilesKeepTheirEncoding)
{
    // UTF-16LE with a mark stays UTF-16LE.
    std::string utf16 = "\xFF\xFE";
    // A pair of bytes is built for each character because appending a "\0" literal would add
    // nothing: it ends at its first zero.
    for (char c : std::string("[A]\r\nx=1\r\n")) utf16 += std::string{c, '\0'};
    write("u16.ini", utf16);
    ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"y", u"日本", path("u16.ini").c_str()));
    std::string expected = "\xFF\xFE";
    // Low byte first: 日 is U+65E5 and becomes E5 65.
    for (char16_t c : std::u16string(u"[A]\r\nx=1\r\ny=日本\r\n"))
        expected += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    EXPECT_EQ(read("u16.ini"), expected);

    // UTF-8 with a mark stays UTF-8.
    write("u8.ini", "\xEF\xBB\xBF[A]\r\nx=Žluť\r\n");
    ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"y", u"kůň", path("u8.ini").c_str()));
    EXPECT_EQ(read("u8.ini"), "\xEF\xBB\xBF[A]\r\nx=Žluť\r\ny=kůň\r\n");
    char16_t buffer[32];
    GetPrivateProfileStringW(u"A", u"x", u"", buffer, 32, path("u8.ini").c_str());
    EXPECT_EQ(win::utf16ToUtf8(buffer), "Žluť");

    // ANSI bytes are read in the ANSI code page and left as they were.
    write("ansi.ini", "[A]\r\nx=caf\xE9\r\n");
    GetPrivateProfileStringW(u"A", u"x", u"", buffer, 32, path("ansi.ini").c_str());
    EXPECT_EQ(win::utf16ToUtf8(buffer), "café");
    ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"y", u"na\u00EFve", path("ansi.ini").c_str()));
    // The old E9 byte is untouched and ï is stored as the single byte EF. In these literals a hex
    // escape takes in every hex digit that follows, so the next character must not be one.
    EXPECT_EQ(read("ansi.ini"), "[A]\r\nx=caf\xE9\r\ny=na\xEFve\r\n");

    // Text the code page cannot hold turns the file into UTF-16LE rather than into question marks.
    ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"z", u"日本", path("ansi.ini").c_str()));
    // Reading x again shows that the older ANSI text was converted along with the new entry.
    GetPrivateProfileStringW(u"A", u"x", u"", buffer, 32, path("ansi.ini").c_str());
    EXPECT_EQ(win::utf16ToUtf8(buffer), "café");
    GetPrivateProfileStringW(u"A", u"z", u"", buffer, 32, path("ansi.ini").c_str());
    EXPECT_EQ(win::utf16ToUtf8(buffer), "日本");
    EXPECT_EQ(read("ansi.ini").substr(0, 2), "\xFF\xFE");

    // A new file whose first text needs it starts as UTF-16LE.
    ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"k", u"日本", path("new.ini").c_str()));
    EXPECT_EQ(read("new.ini").substr(0, 2), "\xFF\xFE");

    // A damaged UTF-16 file is read but not rewritten.
    write("odd.ini", utf16 + "x");
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"y", u"1", path("odd.ini").c_str()));
    EXPECT_EQ(read("odd.ini"), utf16 + "x");
}

TEST_F(IniProfile, ABareNameLiesInTheWindowsFolder)
{
    const char* old = std::getenv("ORVA_WINDOWS");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("ORVA_WINDOWS", dir_.c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileStringW(u"windows", u"device", u"Printer,winspool,LPT1:", u"win.ini"));
    char16_t buffer[64];
    // This call takes no file name and must find the entry just written to win.ini. The text has 8
    // + 9 + 5 = 22 characters.
    EXPECT_EQ(GetProfileStringW(u"windows", u"device", u",,,", buffer, 64), 22u);
    EXPECT_EQ(win::utf16ToUtf8(buffer), "Printer,winspool,LPT1:");
    EXPECT_TRUE(fs::exists(dir_ / "win.ini"));
    // Restores an unset variable as unset, not as empty. The checks above are EXPECTs so that a
    // failure still reaches this point and later tests do not inherit a deleted folder.
    if (old)
        setenv("ORVA_WINDOWS", saved.c_str(), 1);
    else
        unsetenv("ORVA_WINDOWS");
}

TEST_F(IniProfile, ConcurrentWritersLoseNoEntry)
{
    const std::u16string file = path("c.ini");
    constexpr int kThreads = 4, kKeys = 40;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is shared by
        // reference and outlives the threads, which are joined below. Every thread writes its own
        // keys, so a missing one means that one save overwrote another's.
        threads.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k) {
                std::u16string key = win::utf8ToUtf16("t" + std::to_string(t) + "k" + std::to_string(k));
                if (!WritePrivateProfileStringW(u"S", key.c_str(), u"v", file.c_str())) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, 0);
    std::vector<char16_t> buffer(32768);
    DWORD n = GetPrivateProfileSectionW(u"S", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    int entries = 0;
    // Each entry ends in one zero and n excludes the list's closing zero, so the zeros counted
    // equal the entries: 4 * 40 = 160.
    for (DWORD i = 0; i < n; ++i) entries += buffer[i] == 0;
    EXPECT_EQ(entries, kThreads * kKeys);
}

TEST_F(IniProfile, AReadOnlyFileIsNotWritten)
{
    write("ro.ini", "[A]\r\nx=1\r\n");
    // The folder stays writable, so replacing the file by a rename would still be possible; the
    // refusal has to come from the file's own mode.
    chmod((dir_ / "ro.ini").c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"x", u"2", path("ro.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read("ro.ini"), "[A]\r\nx=1\r\n");
}

// A folder that takes no new file (here: one this user may not write, the file itself writable) leaves
// the file to be rewritten where it is. A full disk then keeps every old byte; a shorter text leaves no tail.
TEST_F(IniProfile, AFileInAFolderThatTakesNoNewFileIsRewrittenInPlaceOrKeptWhole)
{
    const std::string old = "[A]\r\nx=1\r\ny=2\r\n";
    // The old text is 15 bytes. Deleting y leaves 10, so 5 old bytes would remain if the file were
    // not shortened. The longer value needs 45 bytes, well over the limit of 19.
    const struct {
        const char* what;
        const char16_t* key;
        const char16_t* value;  // null deletes the key
        size_t limit;           // 0: no limit
        bool saved;
        std::string after;
    } cases[] = {
        {"longer", u"x", u"a value longer than the old one", 0, true, "[A]\r\nx=a value longer than the old one\r\ny=2\r\n"},
        {"shorter", u"y", nullptr, 0, true, "[A]\r\nx=1\r\n"},
        {"full disk", u"x", u"a value longer than the old one", old.size() + 4, false, old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("inplace.ini", old);
        // mkdtemp makes the folder accessible to its owner alone. With 0755 the other user can
        // enter it but create nothing there, and 0666 lets that user write the file itself.
        chmod(dir_.c_str(), 0755);
        chmod((dir_ / "inplace.ini").c_str(), 0666);
        const std::u16string file = path("inplace.ini");
        // Root may create files anywhere: the save runs as another user.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, since a process that has given up root may no longer change
            // it. Exit code 9 keeps a failed switch apart from the outcomes of the save.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(9);
            std::unique_ptr<WriteLimit> full;
            if (c.limit) full = std::make_unique<WriteLimit>(c.limit);
            // Cleared so that an error seen afterwards comes from the save. The child then reports
            // 0 for saved, 1 for a failure with an error code and 2 for a failure without one.
            SetLastError(0);
            const BOOL ok = WritePrivateProfileStringW(u"A", c.key, c.value, file.c_str());
            // _exit ends the child without returning into the test framework, so it neither runs
            // TearDown on the shared folder nor reports results of its own.
            _exit(ok ? 0 : GetLastError() != 0 ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 9) << "cannot run as another user";
        EXPECT_EQ(WEXITSTATUS(status), c.saved ? 0 : 1);
        EXPECT_EQ(read("inplace.ini"), c.after);
        // Only the INI file may be in the folder: neither a finished nor a failed save leaves a
        // temporary file behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    }
}

}  // namespace

// .reg export and import, and the regedit.exe program over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "win/registry.h"
#include "win/text.h"

// Checks that registry content survives the way into .reg text and back, through the win:: calls
// and through regedit.exe as a child process. The fixture gives each test a temporary store, and
// its helpers write and read that store with plain registry calls, so the .reg code is not judged
// by itself. A tree is compared by flattening it into text lines before and after the trip. Child
// processes are pointed at a store through ORVA_REGISTRY, which lets this process look at the same
// file afterwards.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Gives the bytes a string value holds, low byte first: u"%" becomes 25 00 00 00. Without the
// terminator it is 25 00.
std::vector<uint8_t> le(std::u16string_view s, bool terminator = true)
{
    std::vector<uint8_t> out;
    for (char16_t c : s) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (terminator) out.insert(out.end(), {0, 0});
    return out;
}

// Two lowercase digits for each byte, high half first, so 0x0A becomes 0a and the lines of a dump
// stay unambiguous.
std::string hex(const std::vector<uint8_t>& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : data) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Every key and value below a key, one line each, in enumeration order.
void dump(HKEY parent, const std::u16string& path, std::vector<std::string>& out)
{
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS) << win::utf16ToUtf8(path);
    out.push_back("[" + win::utf16ToUtf8(path) + "]");
    for (DWORD i = 0;; ++i) {
        // Room for a value name of 16383 characters, the Windows limit, and its terminator.
        char16_t name[16384];
        DWORD len = 16384, type = 0, size = 0;
        // With no data buffer the call only reports the size. The data is then read by name, which
        // works because the name comes back terminated.
        LONG rc = RegEnumValueW(h, i, name, &len, nullptr, &type, nullptr, &size);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        std::vector<uint8_t> data(size);
        ASSERT_EQ(RegQueryValueExW(h, name, nullptr, nullptr, data.data(), &size), ERROR_SUCCESS);
        out.push_back(win::utf16ToUtf8(std::u16string(name, len)) + "|" + std::to_string(type) + "|" + hex(data));
    }
    // The names are gathered first and the key is closed before going deeper, so only one handle
    // is open at a time however deep the tree is.
    std::vector<std::u16string> subkeys;
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        DWORD len = 256;
        LONG rc = RegEnumKeyExW(h, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        subkeys.emplace_back(name, len);
    }
    RegCloseKey(h);
    for (const auto& s : subkeys) dump(parent, path + u"\\" + s, out);
}

// The folder of the running test binary, or "." if the link cannot be read.
std::string programFolder()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    return fs::path(std::string(buf, static_cast<size_t>(n))).parent_path().string();
}

// ORVA_BIN wins if it is set and not empty. Otherwise it is the folder "bin" beside the one with
// the tests: a binary in x/tests looks in x/bin.
std::string binFolder()
{
    if (const char* bin = std::getenv("ORVA_BIN"); bin && *bin) return bin;
    return (fs::path(programFolder()).parent_path() / "bin").string();
}

struct Result {
    // Stays -1 if the program could not be started, and is also -1 if it was ended by a signal, so
    // neither can pass for an exit code.
    int exitCode = -1;
    std::string stderrText;
};

// Runs a program with ORVA_REGISTRY pointing at the given file; stderr is captured.
Result run(const std::string& exe, const std::vector<std::string>& args, const std::string& registry,
           const fs::path& scratch)
{
    // Capturing into a file means the child cannot stall on a full pipe while this process waits
    // for it. The file is truncated on each run, so the text belongs to the latest one.
    std::string errFile = (scratch / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argStore{exe};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argStore is complete, because growing it could move the
    // strings. The same holds for envStore below.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore{"ORVA_REGISTRY=" + registry};
    // An inherited ORVA_REGISTRY is left out, so the child sees exactly one setting. 14 is the
    // length of the name with its equals sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ORVA_REGISTRY=", 14) != 0) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Result r;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile, std::ios::binary);
    r.stderrText.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

class RegFile : public ::testing::Test {
protected:
    // Gives the test a new folder and a store path in it; the store file itself does not exist
    // yet.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orva-regfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = (dir_ / "registry.db").string();
        win::registrySetPath(file_);
    }
    void TearDown() override
    {
        win::registrySetPath("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Creates the key if needed and writes one value; an empty name means the default value. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    static void set(const char16_t* key, const char16_t* name, DWORD type, const std::vector<uint8_t>& data)
    {
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(h, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
        RegCloseKey(h);
    }

    static bool exists(const char16_t* key)
    {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
        RegCloseKey(h);
        return true;
    }

    // Returns the single byte EE if the key or the value is missing, so that an absent value
    // differs from an empty one, which gives no bytes at all.
    static std::vector<uint8_t> get(const char16_t* key, const char16_t* name, DWORD* type = nullptr)
    {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return {0xEE};
        DWORD size = 0;
        std::vector<uint8_t> data;
        if (RegQueryValueExW(h, name, nullptr, type, nullptr, &size) == ERROR_SUCCESS) {
            data.resize(size);
            RegQueryValueExW(h, name, nullptr, type, data.data(), &size);
        } else {
            data = {0xEE};
        }
        RegCloseKey(h);
        return data;
    }

    // Passes the length along with the bytes, because UTF-16 text is full of zero bytes.
    static LONG import(const std::string& bytes, std::string* error = nullptr)
    {
        return win::regImportBytes(bytes.data(), bytes.size(), error);
    }

    // Puts the mark FF FE in front and each character low byte first, which is how a UTF-16LE file
    // begins and goes on.
    static std::string utf16File(std::u16string_view text)
    {
        std::string out = "\xFF\xFE";
        for (char16_t c : text) {
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>(c >> 8));
        }
        return out;
    }

    fs::path dir_;
    std::string file_;
};

// Exports a tree, deletes it, imports the file and expects an identical dump. The names and texts
// hold quotes, backslashes, brackets, a line break and characters outside ASCII, all of which the
// file format has to carry.
TEST_F(RegFile, ExportThenImportRestoresATreeOfEveryTypeAndAwkwardName)
{
    const char16_t* root = u"Software\\Orva Reg\"File";
    std::vector<uint8_t> big(100);
    // The bytes repeat only after 256 steps, so a lost or swapped byte among these 100 shows. They
    // are also too many for one line of the file.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    set(root, u"", REG_SZ, le(u"the default"));
    set(root, u"plain", REG_SZ, le(u"C:\\Program Files\\\"Orva\""));
    set(root, u"back\\slash \"quoted\" = @", REG_SZ, le(u"x"));
    set(root, u"@", REG_SZ, le(u""));
    set(root, u"Výztuž 日本 😀", REG_SZ, le(u"Žluťoučký kůň 😀"));
    set(root, u"lines", REG_SZ, le(u"one\r\ntwo"));
    set(root, u"no terminator", REG_SZ, le(u"abc", false));
    set(root, u"expand", REG_EXPAND_SZ, le(u"%TZRCUDAT%\\Dat"));
    set(root, u"multi", REG_MULTI_SZ, le(std::u16string(u"a\0bc\0", 5)));
    set(root, u"dword", REG_DWORD, {0x0A, 0, 0, 0});
    set(root, u"short dword", REG_DWORD, {1, 2, 3});
    set(root, u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8});
    set(root, u"binary", REG_BINARY, big);
    set(root, u"empty binary", REG_BINARY, {});
    set(root, u"none", REG_NONE, {});
    set(root, u"odd type", 0x12345, {0xFF});
    set(u"Software\\Orva Reg\"File\\Key \"quoted\" ]x[", u"v", REG_DWORD, {1, 0, 0, 0});
    set(u"Software\\Orva Reg\"File\\Klíč 日本\\Deeper\\Deepest", u"v", REG_DWORD, {2, 0, 0, 0});
    // The helper above can fail without ending this test, so the tree is checked before anything
    // is compared with it.
    ASSERT_TRUE(exists(u"Software\\Orva Reg\"File"));
    // A key with neither values nor subkeys leaves only its own line in the file, and must still
    // come back.
    HKEY empty = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Orva Reg\"File\\Empty", &empty), ERROR_SUCCESS);
    RegCloseKey(empty);

    std::vector<std::string> before;
    dump(HKEY_CURRENT_USER, root, before);

    std::u16string file = win::utf8ToUtf16((dir_ / "tree.reg").string());
    std::string error;
    ASSERT_EQ(win::regExportFile(file, u"HKEY_CURRENT_USER\\Software\\Orva Reg\"File", &error), ERROR_SUCCESS)
        << error;
    // The import has to start from nothing, or whatever was left in the store would hide what the
    // file had lost.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, root), ERROR_SUCCESS);
    ASSERT_FALSE(exists(root));
    ASSERT_EQ(win::regImportFile(file, &error), ERROR_SUCCESS) << error;

    std::vector<std::string> after;
    dump(HKEY_CURRENT_USER, root, after);
    // The order counts too. The default value was written first above, and the export puts it
    // first, so the import recreates the values in their old order.
    EXPECT_EQ(after, before);

    // The file is UTF-16LE with a mark, as the registry editor writes it.
    std::ifstream in(dir_ / "tree.reg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 4u);
    // The length is given because the text contains a zero byte, where a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFEW\0", 4));
    // Exporting again gives the same text.
    std::u16string again;
    ASSERT_EQ(win::regExportText(u"HKEY_CURRENT_USER\\Software\\Orva Reg\"File", again), ERROR_SUCCESS);
    // The text comes without the mark, which utf16File adds before the comparison.
    EXPECT_EQ(utf16File(again), bytes);
}

TEST_F(RegFile, ExportWritesTheRegistryEditorsText)
{
    set(u"Software\\G", u"s", REG_SZ, le(u"a\\b \"q\""));
    set(u"Software\\G", u"", REG_SZ, le(u"def"));
    set(u"Software\\G", u"d", REG_DWORD, {0x0A, 0, 0, 0});
    set(u"Software\\G", u"q", REG_QWORD, {0x0A, 0, 0, 0, 0, 0, 0, 0});
    set(u"Software\\G", u"e", REG_EXPAND_SZ, le(u"%"));
    set(u"Software\\G", u"m", REG_MULTI_SZ, le(std::u16string(u"a\0", 2)));
    set(u"Software\\G", u"b", REG_BINARY, {0x01, 0xFF});
    set(u"Software\\G", u"n", REG_NONE, {});
    // 30 bytes do not fit on one line: 23 stay on the first, and 7 follow after the backslash,
    // indented by two spaces.
    std::vector<uint8_t> wide(30, 0xAB);
    set(u"Software\\G\\Sub", u"bin", REG_BINARY, wide);

    std::u16string text;
    // The short root name is accepted as input, but the key lines carry the full one.
    ASSERT_EQ(win::regExportText(u"HKCU\\Software\\G", text), ERROR_SUCCESS);
    // The default value comes first although it was written second; the others keep their writing
    // order. A dword is written as a number, so 0A 00 00 00 reads 0000000a, while the hex forms
    // list the bytes as they are stored.
    const char* expected =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\G]\r\n"
        "@=\"def\"\r\n"
        "\"s\"=\"a\\\\b \\\"q\\\"\"\r\n"
        "\"d\"=dword:0000000a\r\n"
        "\"q\"=hex(b):0a,00,00,00,00,00,00,00\r\n"
        "\"e\"=hex(2):25,00,00,00\r\n"
        "\"m\"=hex(7):61,00,00,00,00,00\r\n"
        "\"b\"=hex:01,ff\r\n"
        "\"n\"=hex(0):\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\G\\Sub]\r\n"
        "\"bin\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\r\n"
        "  ab,ab,ab,ab,ab,ab,ab\r\n"
        "\r\n";
    EXPECT_EQ(win::utf16ToUtf8(text), expected);

    std::string error;
    EXPECT_EQ(win::regExportText(u"HKEY_CURRENT_USER\\Software\\Missing", text, &error), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(error.find("does not exist"), std::string::npos);
    // An unknown root gives the same code as a missing key.
    EXPECT_EQ(win::regExportText(u"HKEY_NOWHERE\\Software", text, &error), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegFile, ImportReadsTheWholeDialect)
{
    // The lines take effect from top to bottom: "gone" is written and later removed, and Sub is
    // created and later deleted. Removing a value or key that is not there is no error, and a
    // value under a deleted key's line is dropped without bringing the key back.
    const std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n"
        u"\r\n"
        u"; a comment\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Dialect]\r\n"
        u"@=\"default\"\r\n"
        u"\"bin\"=hex:01,02,\\\r\n"
        u"    03,04\r\n"
        u"\"dw\" = dword:0000002A\r\n"
        u"\"gone\"=\"x\"\r\n"
        u"\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
        u"\r\n"
        u"[HKCU\\Software\\Dialect\\Sub]\r\n"
        u"\"a\"=\"1\"\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Dialect]\r\n"
        u"\"gone\"=-\r\n"
        u"\"never there\"=-\r\n"
        u"[-HKEY_CURRENT_USER\\Software\\Dialect\\Sub]\r\n"
        u"\"ignored\"=\"y\"\r\n"
        u"[-HKEY_CURRENT_USER\\Software\\Never There]\r\n";
    std::string error;
    ASSERT_EQ(import(utf16File(text), &error), ERROR_SUCCESS) << error;
    DWORD type = 0;
    EXPECT_EQ(get(u"Software\\Dialect", u"", &type), le(u"default"));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(get(u"Software\\Dialect", u"bin", &type), std::vector<uint8_t>({1, 2, 3, 4}));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // 0000002A is read as a hexadecimal number, 42, and stored low byte first. The spaces around
    // the equals sign are allowed.
    EXPECT_EQ(get(u"Software\\Dialect", u"dw"), std::vector<uint8_t>({42, 0, 0, 0}));
    EXPECT_EQ(get(u"Software\\Dialect", u"q", &type), std::vector<uint8_t>({1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(type, static_cast<DWORD>(REG_QWORD));
    // The byte EE is the helper's sign for a missing value.
    EXPECT_EQ(get(u"Software\\Dialect", u"gone"), std::vector<uint8_t>{0xEE});
    EXPECT_FALSE(exists(u"Software\\Dialect\\Sub"));

    // UTF-8 without a mark and with bare line feeds.
    ASSERT_EQ(import("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\\U8]\n\"s\"=\"Žluť\"\n",
                     &error),
              ERROR_SUCCESS)
        << error;
    EXPECT_EQ(get(u"Software\\U8", u"s"), le(u"Žluť"));

    // REGEDIT4: 8-bit text in the ANSI code page, also inside hex(2).
    ASSERT_EQ(import("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\R4]\r\n\"s\"=\"caf\xE9\"\r\n"
                     "\"e\"=hex(2):25,41,25,00\r\n",
                     &error),
              ERROR_SUCCESS)
        << error;
    EXPECT_EQ(get(u"Software\\R4", u"s"), le(u"café"));
    // The four bytes 25 41 25 00 are one character each in this older format, so the import widens
    // them to 25 00 41 00 25 00 00 00.
    EXPECT_EQ(get(u"Software\\R4", u"e", &type), le(u"%A%"));
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
}

TEST_F(RegFile, AMalformedFileIsRefusedWholeWithTheLineNamed)
{
    // The message is only a part of the expected error text and is searched for, not compared
    // whole.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Bad]\r\n"
                             "\"first\"=\"applied only with the rest\"\r\n";
    const std::vector<Case> cases = {
        {"no header", "[HKEY_CURRENT_USER\\Software\\Bad]\r\n\"v\"=\"x\"\r\n", "not a registry file"},
        {"empty file", "", "empty"},
        {"bad hex byte", head + "\"b\"=hex:01,0g\r\n", "line 5: bad hex byte"},
        {"hex byte too long", head + "\"b\"=hex:01,123\r\n", "line 5: bad hex byte"},
        {"open quote", head + "\"s\"=\"never closed\r\n", "line 5: a text value has no closing quote"},
        {"open name", head + "\"never closed=\"x\"\r\n", "line 5"},
        {"unknown root", head + "[HKEY_NOWHERE\\Software]\r\n", "line 5: unknown root key"},
        {"value first", "Windows Registry Editor Version 5.00\r\n\"v\"=\"x\"\r\n", "line 2: a value before the first key"},
        {"dword too long", head + "\"d\"=dword:123456789\r\n", "line 5: a dword needs"},
        {"dword not hex", head + "\"d\"=dword:12z\r\n", "line 5: a dword needs"},
        {"garbage line", head + "what is this\r\n", "line 5: expected a key"},
        {"no equals", head + "\"v\" \"x\"\r\n", "line 5: expected ="},
        {"unknown data", head + "\"v\"=str:x\r\n", "line 5: unknown value data"},
        {"key not closed", head + "[HKEY_CURRENT_USER\\Software\\Open\r\n", "line 5: a key line has no closing ]"},
        {"empty key name", head + "[HKEY_CURRENT_USER\\Software\\\\X]\r\n", "line 5: an empty key name"},
        {"root deletion", head + "[-HKEY_CURRENT_USER]\r\n", "line 5: a root key cannot be deleted"},
        {"half a character", std::string("\xFF\xFEW\0i", 5), "half a character"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(import(c.text, &error), ERROR_BAD_FORMAT) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Most cases contain a correct key line for this key, so its absence shows that nothing
        // was applied before the error was found.
        EXPECT_FALSE(exists(u"Software\\Bad")) << c.what;
    }
}

TEST_F(RegFile, RegeditExportsAndImportsFilesAndFailsWithAReason)
{
    set(u"Software\\Prog", u"v", REG_SZ, le(u"from the program"));
    std::string exe = binFolder() + "/regedit.exe";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    std::string out = (dir_ / "out.reg").string();

    // The child finds the store through the path passed to run, the same file the fixture wrote
    // to.
    Result r = run(exe, {"/s", "/e", out, "HKEY_CURRENT_USER\\Software\\Prog"}, file_, dir_);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_TRUE(fs::exists(out));

    // A second, empty store: the value can only get there through the exported file.
    std::string second = (dir_ / "second.db").string();
    r = run(exe, {"/s", "/i", out}, second, dir_);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // This process has to change over as well before it can look at what the child imported.
    win::registrySetPath(second);
    EXPECT_EQ(get(u"Software\\Prog", u"v"), le(u"from the program"));

    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the program reads it.
    std::ofstream(dir_ / "bad.reg", std::ios::binary) << "Windows Registry Editor Version 5.00\r\n"
                                                         "[HKEY_CURRENT_USER\\Software\\Broken]\r\n\"v\"=hex:zz\r\n";
    // A file name without /i or /e is imported too. The fault sits on the third line, and the
    // error text has to say so.
    r = run(exe, {"/s", (dir_ / "bad.reg").string()}, second, dir_);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("line 3"), std::string::npos) << r.stderrText;
    EXPECT_FALSE(exists(u"Software\\Broken"));

    // The second store never had this key, so the export fails. With /s given, the reason must
    // still reach stderr.
    r = run(exe, {"/s", "/e", out, "HKEY_CURRENT_USER\\Software\\Missing"}, second, dir_);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.stderrText.empty());
    r = run(exe, {"/s", (dir_ / "no such file.reg").string()}, second, dir_);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.stderrText.empty());
}

}  // namespace

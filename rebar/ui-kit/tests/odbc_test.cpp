// PvReoODBC.dll, bound by name as the loader and the dialog libraries bind it, over small translation
// databases that each test writes, and over the generated one in the module folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "PvReoODBC.h"
#include "translation_db.h"
#include "win/module.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

using namespace textdb;

const std::vector<Lang> kLanguages = {{127, "DEV"}, {1029, "CZ"}, {1033, "EN"}, {1045, "PL"}};
const std::vector<std::string> kColumns = {"DEV", "CZ", "EN", "PL"};
const std::string kForty = "0123456789012345678901234567890123456789";
const std::vector<Row> kRows = {
    {"Strings", "CONCRETE", 0, 5000, {"Caption", "Titulek", "Caption EN", "Tytul"}},
    {"Strings", "CONCRETE", 0, 5001, {"Open", "Otevrit", "Open EN", std::nullopt}},
    {"Strings", "CONCRETE", 0, 5002, {"Save", "Ulozit", "Save EN", "Save"}},
    {"Strings", "CONCRETE", 0, 40, {kForty, kForty, kForty, kForty}},
    {"Strings", "CONCRETE", 0, 41, {std::string(600, 'L'), "", std::string(600, 'E') + "!", ""}},
    {"Strings", "CONCRETE", 10, 1, {"Open", "Otevrit dialog", "Open in dialog", "Otworz"}},
    {"Strings", "CONCRETE", 10, 10, {"Dialog", "Dialog CZ", "Dialog EN", "Dialog PL"}},
    {"Strings", "BASE", 0, 20, {"Metres", "Metry", "Metres EN", "Metry PL"}},
    {"Commands", "COMMANDS", 0, 1, {"Bar", "Prut", "Bar EN", "Pret"}},
};

std::string driverIni(const std::vector<std::string>& names, const std::string& driver) {
    std::string ini;
    for (const auto& n : names) ini += "[" + n + "]\nDescription=test\nDriver=" + driver + "\n\n";
    return ini;
}

class TextService : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/uikit-odbc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        win::registrySetPath((dir_ / "registry.db").string());
        // The driver registry of the whole test process: unixODBC remembers where it found it.
        struct IniDir {
            std::string path;
            IniDir() {
                char p[] = "/tmp/uikit-odbcinst-XXXXXX";
                path = mkdtemp(p) ? p : "";
            }
            ~IniDir() {
                std::error_code ec;
                fs::remove_all(path, ec);
            }
        };
        static const IniDir iniDir;
        ASSERT_FALSE(iniDir.path.empty());
        iniDir_ = iniDir.path;
        setenv("ODBCSYSINI", iniDir_.c_str(), 1);
        writeDrivers({});
        module_ = LoadLibraryW(u"PvReoODBC.dll");
        ASSERT_NE(module_, nullptr) << win::moduleLoadError();
        bind(init_, "tzODBCInitW");
        bind(exit_, "tzODBCExit");
        bind(isInit_, "tzODBCIsInitialized");
        bind(test_, "tzODBCTestW");
        bind(access32_, "tzODBCIsAccess32Installed");
        bind(string_, "tzODBCStringW");
        bind(show_, "tzODBCAssistShow");
        bind(hide_, "tzODBCAssistHide");
    }
    void TearDown() override {
        if (module_) {
            exit_();
            FreeLibrary(module_);
        }
        win::registrySetPath("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    template <class F>
    void bind(F*& f, const char* name) {
        f = reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
        ASSERT_NE(f, nullptr) << name;
    }
    void writeDrivers(const std::vector<std::string>& names, const std::string& driver = "") {
#ifdef ORVA_SQLITE_ODBC_DRIVER
        const std::string so = driver.empty() ? ORVA_SQLITE_ODBC_DRIVER : driver;
#else
        const std::string so = driver.empty() ? "/nonexistent.so" : driver;
#endif
        const fs::path ini = fs::path(iniDir_) / "odbcinst.ini";
        std::ofstream(ini, std::ios::trunc) << driverIni(names, so);
        // unixODBC keeps a parsed copy while the file's time stays the same: give each version its own.
        static int version = 0;
        fs::last_write_time(ini, fs::file_time_type::clock::now() + std::chrono::seconds(++version));
    }
    // The folder as the callers pass it: Windows form with a trailing separator.
    std::u16string folder(const fs::path& p) const { return win::windowsPath(p.string()) + u"\\"; }
    fs::path sub(const char* name) const {
        fs::create_directories(dir_ / name);
        return dir_ / name;
    }
    int32_t initAt(const fs::path& p, int32_t ui, int32_t assist = -1, bool loadTexts = true) {
        return init_(folder(p).c_str(), loadTexts, ui, nullptr, assist);
    }
    // The text a caller gets: result and buffer (the buffer starts as `start`, the rest '#').
    struct Got {
        int32_t result;
        std::u16string text;
    };
    Got lookup(int32_t group, int32_t id, int32_t flags = 0, const std::u16string& start = u"", int32_t dialogId = 0,
               int32_t capacity = 64, HMODULE module = nullptr) {
        std::vector<char16_t> buffer(80, u'#');
        std::copy(start.begin(), start.end(), buffer.begin());
        buffer[start.size()] = 0;
        Got g;
        g.result = string_(group, id, buffer.data(), capacity, dialogId, module, flags);
        g.text.assign(buffer.data(), win::lengthBounded(buffer.data(), buffer.size()));
        return g;
    }

    fs::path dir_;
    std::string iniDir_;
    HMODULE module_ = nullptr;
    decltype(::tzODBCInitW)* init_ = nullptr;
    decltype(::tzODBCExit)* exit_ = nullptr;
    decltype(::tzODBCIsInitialized)* isInit_ = nullptr;
    decltype(::tzODBCTestW)* test_ = nullptr;
    decltype(::tzODBCIsAccess32Installed)* access32_ = nullptr;
    decltype(::tzODBCStringW)* string_ = nullptr;
    decltype(::tzODBCAssistShow)* show_ = nullptr;
    decltype(::tzODBCAssistHide)* hide_ = nullptr;
};

TEST_F(TextService, NoStoreGivesMinusOneAndLeavesTheBuffer) {
    EXPECT_EQ(isInit_(), 0);
    Got g = lookup(13, 5000, 0, u"keep");
    EXPECT_EQ(g.result, -1);
    EXPECT_EQ(g.text, u"keep");
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    ASSERT_EQ(initAt(sub("db"), 1033), 1);
    EXPECT_EQ(lookup(13, 5000).text, u"Caption EN");
    exit_();
    EXPECT_EQ(isInit_(), 0);
    g = lookup(13, 5000, 0, u"keep");
    EXPECT_EQ(g.result, -1);
    EXPECT_EQ(g.text, u"keep");
    exit_();  // twice is harmless
}

// Every lookup mode over one database, UI language EN, no assist language.
TEST_F(TextService, LookupModes) {
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    ASSERT_EQ(initAt(sub("db"), 1033), 1);
    struct Case {
        int32_t group, id, flags;
        const char16_t* start;  // the buffer on entry: the text sought in the search modes
        int32_t dialogId;
        int32_t result;
        const char16_t* text;
    };
    const Case cases[] = {
        {13, 5000, 0, u"", 0, 10, u"Caption EN"},
        {13, 5000, 0x01, u"", 0, 7, u"Caption"},             // DEV text
        {13, 1, 0, u"", 10, 14, u"Open in dialog"},          // by dialog id and control id
        {13, 10, 0, u"", 10, 9, u"Dialog EN"},
        {0, 1, 0, u"", 0, 6, u"Bar EN"},                     // Commands table
        {12, 20, 0, u"", 0, 9, u"Metres EN"},
        {13, 0, 0x100, u"oPEN", 0, 7, u"Open EN"},           // first DEV match: dialog 0 before dialog 10
        {13, 0, 0x101, u"OPEN", 0, 4, u"Open"},
        {13, 0, 0x400, u"caption", 0, 7, u"Titulek"},        // CZ text
        {13, 0, 0x401, u"caption", 0, 7, u"Titulek"},        // keeps its own choice
        {13, 0, 0x200, u"OPEN IN DIALOG", 0, 4, u"Open"},    // DEV text
        {13, 0, 0x800, u"otevrit DIALOG", 0, 14, u"Open in dialog"},
        {13, 5000, 0x300, u"", 0, 10, u"Caption EN"},        // other modes: by ids
        {13, 5000, 0xFF00, u"", 0, 10, u"Caption EN"},
        {13, 0, 0x100, u"nothing", 0, -1, u"nothing"},       // not found, id 0: untouched
        {13, 9999, 0, u"keep", 0, -1, u"keep"},              // no module loaded
        {13, 5000, 0, u"keep", 1, -1, u"keep"},              // other dialog
        {28, 5000, 0, u"keep", 0, -1, u"keep"},              // no such group
        {-1, 5000, 0, u"keep", 0, -1, u"keep"},
        {12, 5000, 0, u"keep", 0, -1, u"keep"},              // other group's id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " id " << c.id << " flags 0x" << std::hex << c.flags);
        const Got g = lookup(c.group, c.id, c.flags, c.start, c.dialogId);
        EXPECT_EQ(g.result, c.result);
        EXPECT_EQ(g.text, c.text);
    }
}

TEST_F(TextService, CapacityCutsAndTerminates) {
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    ASSERT_EQ(initAt(sub("db"), 1033), 1);
    struct Case {
        int32_t capacity;
        int32_t result;
        size_t length;
    };
    const Case cases[] = {{10, 9, 9}, {41, 40, 40}, {80, 40, 40}, {1, 0, 0}};
    for (const Case& c : cases) {
        const Got g = lookup(13, 40, 0, u"", 0, c.capacity);
        EXPECT_EQ(g.result, c.result) << c.capacity;
        EXPECT_EQ(g.text, win::utf8ToUtf16(kForty.substr(0, c.length)));
    }
    for (int32_t capacity : {0, -5}) {  // no room even for the terminator
        const Got g = lookup(13, 40, 0, u"keep", 0, capacity);
        EXPECT_EQ(g.result, 0);
        EXPECT_EQ(g.text, u"keep");
    }
    // A search text is read within the capacity: an unterminated buffer is not overrun.
    std::vector<char16_t> buffer(8, u'x');
    EXPECT_EQ(string_(13, 0, buffer.data(), 4, 0, nullptr, 0x100), -1);
}

// Which columns the UI and assist languages read.
TEST_F(TextService, LanguagesChooseTheColumns) {
    std::vector<Row> rows = kRows;
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, rows);
    struct Case {
        int32_t ui, assist;
        int32_t init;
        int32_t id;
        int32_t flags;
        const char16_t* start;
        const char16_t* text;
    };
    const Case cases[] = {
        {127, -1, 1, 5000, 0, u"", u"Caption"},             // DEV: every text is the DEV text
        {127, -1, 1, 0, 0x400, u"caption", u"Caption"},     // ... the CZ text too
        {1029, -1, 1, 5000, 0, u"", u"Titulek"},
        {1033, -1, 1, 5000, 0, u"", u"Caption EN"},
        {1033, 1045, 1, 5000, 0, u"", u"Tytul"},            // assist text shown
        {1033, 1045, 1, 5000, 0x01, u"", u"Caption"},
        {1033, 1045, 1, 5001, 0, u"", u"Open EN"},          // no assist text: UI text
        {1033, 1045, 1, 5002, 0, u"", u"Save EN"},          // assist = DEV while UI differs: dropped
        {1029, 1045, 1, 5002, 0, u"", u"Save"},             // ... but not under the CZ UI language
        {1033, 1033, 1, 5000, 0, u"", u"Caption EN"},       // assist = UI: six columns, no assist texts
        {1033, 127, 1, 5000, 0, u"", u"Caption EN"},        // assist DEV: no assist column
        {1051, -1, 0, 5000, 0, u"", nullptr},               // not in Languages: the SQLite store refuses
        {1033, 2000, 0, 5000, 0, u"", nullptr},             // assist language not in Languages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ui " << c.ui << " assist " << c.assist << " id " << c.id);
        exit_();
        EXPECT_EQ(initAt(sub("db"), c.ui, c.assist), c.init);
        EXPECT_EQ(isInit_(), c.init ? 1 : 0);
        if (!c.init) continue;
        EXPECT_EQ(lookup(13, c.id, c.flags, c.start).text, c.text);
    }
}

// A language name comes from the database: only a column of the table is put into the query.
TEST_F(TextService, LanguageNamesMustBeColumns) {
    const std::vector<Lang> hostile = {{1033, "en"},
                                       {2000, "CZ] FROM Strings --"},
                                       {2001, "Missing"},
                                       {1045, "PL"}};
    makeDb(sub("db") / "RcTranslations.sqlite", hostile, kColumns, kRows);
    struct Case {
        int32_t ui, assist;
        int32_t result;
        const char16_t* text;
    };
    const Case cases[] = {
        {1033, -1, 10, u"Caption EN"},  // another case of a real column: the column's own spelling
        {2000, -1, -1, u"#"},           // not a column: the tables are skipped, no text from CZ
        {2001, -1, -1, u"#"},
        {1033, 2000, -1, u"#"},
        {1033, 1045, 5, u"Tytul"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ui " << c.ui << " assist " << c.assist);
        exit_();
        ASSERT_EQ(initAt(sub("db"), c.ui, c.assist), 1);
        const Got g = lookup(13, 5000, 0, u"#");
        EXPECT_EQ(g.result, c.result);
        EXPECT_EQ(g.text, c.text);
    }
}

TEST_F(TextService, LaterRowReplacesTheEntry) {
    std::vector<Row> rows = kRows;
    rows.push_back({"Strings", "CONCRETE", 0, 5000, {"Caption 2", "Titulek 2", "Caption EN 2", std::nullopt}});
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, rows);
    ASSERT_EQ(initAt(sub("db"), 1033, 1045), 1);
    EXPECT_EQ(lookup(13, 5000).text, u"Caption EN 2");  // no assist text in the later row
    EXPECT_EQ(lookup(13, 5000, 0x01).text, u"Caption 2");
}

TEST_F(TextService, SqliteFilePreferredAndInitOnlyOnce) {
    std::vector<Row> other = {{"Strings", "CONCRETE", 0, 5000, {"Other", "Jiny", "Other EN", "Inny"}}};
    makeDb(sub("both") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    makeDb(sub("both") / "RcTranslations.mdb", kLanguages, kColumns, other);
    makeDb(sub("second") / "RcTranslations.sqlite", kLanguages, kColumns, other);
    ASSERT_EQ(initAt(sub("both"), 1033), 1);
    EXPECT_EQ(lookup(13, 5000).text, u"Caption EN");
    EXPECT_EQ(initAt(sub("second"), 1029), 1);  // a store exists: nothing changes
    EXPECT_EQ(lookup(13, 5000).text, u"Caption EN");
    EXPECT_EQ(init_(nullptr, 1, 1033, nullptr, -1), 1);
}

// No database at all, or texts not asked for: the store exists and texts come from string tables.
TEST_F(TextService, FallBackToTheGroupsStringTable) {
    for (bool loadTexts : {true, false}) {
        SCOPED_TRACE(loadTexts);
        exit_();
        ASSERT_EQ(initAt(sub("empty"), 1033, -1, loadTexts), 1);
        EXPECT_EQ(isInit_(), 1);
        EXPECT_EQ(lookup(13, 5000, 0, u"keep").result, -1);  // string table not loaded
        HMODULE table = LoadLibraryW(win::utf8ToUtf16(UIKIT_STRING_TABLE).c_str());
        ASSERT_NE(table, nullptr) << win::moduleLoadError();
        EXPECT_EQ(lookup(13, 5000).text, u"Caption from the string table");
        Got g = lookup(13, 5000, 0, u"", 0, 8);
        EXPECT_EQ(g.result, 7);
        EXPECT_EQ(g.text, u"Caption");
        EXPECT_EQ(lookup(13, 7000, 0x100, u"x").text, u"Only in the string table");  // nonzero id, search mode
        g = lookup(13, 0, 0x100, u"keep");                                            // id 0, search mode
        EXPECT_EQ(g.result, -1);
        EXPECT_EQ(g.text, u"keep");
        EXPECT_EQ(lookup(13, 7001, 0, u"keep").text, u"keep");
        EXPECT_EQ(lookup(12, 7000, 0, u"keep").text, u"keep");     // another group's library
        EXPECT_EQ(lookup(28, 7000, 0, u"keep").text, u"keep");     // no group, no module
        EXPECT_EQ(lookup(28, 7000, 0, u"", 0, 64, table).text, u"Only in the string table");  // caller's module
        EXPECT_EQ(lookup(13, 7000, 0, u"keep", 0, 0).text, u"keep");  // no room
        FreeLibrary(table);
    }
}

TEST_F(TextService, DatabaseTextWinsOverTheStringTable) {
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    ASSERT_EQ(initAt(sub("db"), 1033), 1);
    HMODULE table = LoadLibraryW(win::utf8ToUtf16(UIKIT_STRING_TABLE).c_str());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(lookup(13, 5000).text, u"Caption EN");
    EXPECT_EQ(lookup(13, 7000).text, u"Only in the string table");
    FreeLibrary(table);
}

TEST_F(TextService, BrokenDatabaseFailsCleanly) {
    const fs::path db = sub("db") / "RcTranslations.sqlite";
    std::ofstream(db) << "this is not a database";
    EXPECT_EQ(initAt(sub("db"), 1033), 0);
    EXPECT_EQ(isInit_(), 0);
    EXPECT_EQ(lookup(13, 5000, 0, u"keep").text, u"keep");
    // Tables missing: the language read fails, so no store.
    fs::remove(db);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    exec(h, "CREATE TABLE Other (x)");
    sqlite3_close(h);
    EXPECT_EQ(initAt(sub("db"), 1033), 0);
    // Languages only: loads, with no texts.
    makeDb(db, kLanguages, kColumns, {});
    EXPECT_EQ(initAt(sub("db"), 1033), 1);
    EXPECT_EQ(lookup(13, 5000, 0, u"keep").text, u"keep");
}

TEST_F(TextService, AssistantIsToldOfPlainLookups) {
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    HMODULE stub = LoadLibraryW(u"PvTranslationx64.dll");
    ASSERT_NE(stub, nullptr) << win::moduleLoadError();
    auto calls = reinterpret_cast<int32_t (*)()>(reinterpret_cast<void*>(GetProcAddress(stub, "stubCalls")));
    auto last = reinterpret_cast<const char16_t* (*)()>(reinterpret_cast<void*>(GetProcAddress(stub, "stubLast")));
    ASSERT_TRUE(calls && last);
    ASSERT_EQ(initAt(sub("db"), 1033, 1045), 1);
    lookup(13, 5000);
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(std::u16string(last()), u"2|Tytul|PL|0|CONCRETE");
    lookup(13, 0, 0x100, u"open");  // search modes are not reported
    lookup(0, 1);                   // nor are they for groups 1 and 2, but group 0 is
    lookup(12, 20);
    EXPECT_EQ(calls(), 3);
    show_();
    hide_();  // no assistant module is ever set: nothing happens
    exit_();
    ASSERT_EQ(initAt(sub("db"), 1033, -1), 1);
    lookup(13, 5000);
    EXPECT_EQ(calls(), 3);  // no assist language: no report
    FreeLibrary(stub);
}

TEST_F(TextService, Access32DriverKeyAnswersFromTheRegistry) {
    EXPECT_EQ(access32_(), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(access32_(), 1);
}

// The generated database in the module folder: the wording callers rely on, in each language.
TEST_F(TextService, GeneratedDatabaseHasTheQuotedTexts) {
    const char* bin = std::getenv("ORVA_BIN");
    const fs::path folderPath = bin ? fs::path(bin) : fs::path(win::moduleFolder(module_));
    ASSERT_TRUE(fs::exists(folderPath / "RcTranslations.sqlite"));
    ASSERT_TRUE(fs::exists(folderPath / "RcTranslations.mdb"));
    struct Case {
        int32_t ui, group, id;
        const char16_t* text;
    };
    const Case cases[] = {
        {1033, 13, 5000, u"MOBREL RC"},
        {1033, 12, 1000, u"MOBREL Exception"},
        {1033, 13, 5102, u"%s was not found."},
        {1029, 13, 5102, u"%s nebyl nalezen."},
        {127, 12, 20, u"m"},
        {1029, 12, 1, u"Metry"},
        {1033, 12, 82, u"DIN"},
        {1033, 0, 1, u"Bar"},
    };
    for (const Case& c : cases) {
        exit_();
        ASSERT_EQ(initAt(folderPath, c.ui), 1);
        EXPECT_EQ(lookup(c.group, c.id).text, c.text) << c.group << "/" << c.id;
    }
}

// ---- The ODBC path.

#ifdef ORVA_SQLITE_ODBC_DRIVER
const char* const kAccess = "Microsoft Access Driver (*.mdb, *.accdb)";
const char* const kVarda = "Varda ODBC Driver";

TEST_F(TextService, TestChoosesTheDriverAndReportsCodes) {
    makeDb(sub("db") / "RcTranslations.mdb", kLanguages, kColumns, kRows);
    struct Case {
        std::vector<std::string> drivers;
        const char* folderName;
        int32_t code;
        int32_t platform;
    };
    const Case cases[] = {
        {{kAccess, kVarda}, "db", 0, 0},
        {{kVarda, kAccess}, "db", 0, 0},
        {{"microsoft access driver (*.MDB, *.ACCDB)"}, "db", 0, 0},
        {{kVarda}, "db", 0, 1},
        {{"SQLite3", "Other"}, "db", 5, 0},
        {{}, "db", 5, 0},
        {{kVarda}, "nothing", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drivers.size() << " drivers, " << c.folderName);
        writeDrivers(c.drivers);
        int32_t platform = 7;
        EXPECT_EQ(test_(folder(sub(c.folderName)).c_str(), 1033, nullptr, -1, &platform), c.code);
        EXPECT_EQ(platform, c.platform);
        EXPECT_EQ(isInit_(), 0);  // the probe leaves no store behind
    }
    // A driver whose library cannot be loaded. unixODBC keeps what it read of a driver's entry for the
    // process, so this entry has a spelling of its own.
    writeDrivers({"MICROSOFT ACCESS DRIVER (*.MDB, *.ACCDB)"}, "/nonexistent/libnodriver.so");
    EXPECT_EQ(test_(folder(sub("db")).c_str(), 1033, nullptr, -1, nullptr), 4);
}

TEST_F(TextService, TestWhileAStoreExistsAnswersZero) {
    makeDb(sub("db") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    ASSERT_EQ(initAt(sub("db"), 1033), 1);
    writeDrivers({});
    int32_t platform = 7;
    EXPECT_EQ(test_(folder(sub("nothing")).c_str(), 1033, nullptr, -1, &platform), 0);
    EXPECT_EQ(platform, 7);
}

TEST_F(TextService, OdbcPathReadsTheMdbFile) {
    writeDrivers({kVarda});
    makeDb(sub("db") / "RcTranslations.mdb", kLanguages, kColumns, kRows);
    ASSERT_EQ(initAt(sub("db"), 1033), 1);
    EXPECT_EQ(lookup(13, 5000).text, u"Caption EN");
    EXPECT_EQ(lookup(0, 1).text, u"Bar EN");
    // A text longer than the driver's chunks arrives whole.
    std::vector<char16_t> big(1024, u'#');
    EXPECT_EQ(string_(13, 41, big.data(), 1024, 0, nullptr, 0), 601);
    EXPECT_EQ(std::u16string(big.data()), std::u16string(600, u'E') + u"!");
    exit_();
    // A language id absent from Languages: the ODBC store falls back to the CZ column.
    ASSERT_EQ(initAt(sub("db"), 1051), 1);
    EXPECT_EQ(lookup(13, 5000).text, u"Titulek");
    exit_();
    // No driver: the store cannot open the file.
    writeDrivers({});
    EXPECT_EQ(initAt(sub("db"), 1033), 0);
    EXPECT_EQ(isInit_(), 0);
}

// Where the back ends read cells differently: a NULL Slovak cell shows the DEV text through ODBC only,
// and an empty assist text is used through ODBC but not through SQLite.
TEST_F(TextService, BackEndsDifferOnlyWhereTheyShould) {
    writeDrivers({kVarda});
    const std::vector<Lang> languages = {{1033, "EN"}, {1051, "SK"}, {1045, "PL"}};
    const std::vector<std::string> columns = {"DEV", "CZ", "EN", "SK", "PL"};
    const std::vector<Row> rows = {
        {"Strings", "CONCRETE", 0, 1, {"Dev", "Cz", "En", std::nullopt, ""}},
        {"Strings", "CONCRETE", 0, 2, {"Dev2", "Cz2", "En2", "Sk2", "Pl2"}},
    };
    makeDb(sub("s") / "RcTranslations.sqlite", languages, columns, rows);
    makeDb(sub("m") / "RcTranslations.mdb", languages, columns, rows);
    struct Case {
        const char* folderName;
        int32_t ui, assist, id;
        const char16_t* text;
    };
    const Case cases[] = {
        {"s", 1051, -1, 1, u""},    {"m", 1051, -1, 1, u"Dev"},  {"s", 1051, -1, 2, u"Sk2"}, {"m", 1051, -1, 2, u"Sk2"},
        {"s", 1033, 1045, 1, u"En"}, {"m", 1033, 1045, 1, u""},   {"s", 1033, 1045, 2, u"Pl2"}, {"m", 1033, 1045, 2, u"Pl2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folderName << " ui " << c.ui << " assist " << c.assist << " id " << c.id);
        exit_();
        ASSERT_EQ(initAt(sub(c.folderName), c.ui, c.assist), 1);
        EXPECT_EQ(lookup(13, c.id, 0, u"#").text, c.text);
    }
}

// The same generated content answers the same through both paths.
TEST_F(TextService, OdbcAndSqlitePathsAgree) {
    writeDrivers({kVarda});
    const char* bin = std::getenv("ORVA_BIN");
    const fs::path generated = bin ? fs::path(bin) : fs::path(win::moduleFolder(module_));
    fs::copy_file(generated / "RcTranslations.sqlite", sub("sqlite") / "RcTranslations.sqlite");
    fs::copy_file(generated / "RcTranslations.mdb", sub("mdb") / "RcTranslations.mdb");
    makeDb(sub("small-sqlite") / "RcTranslations.sqlite", kLanguages, kColumns, kRows);
    makeDb(sub("small-mdb") / "RcTranslations.mdb", kLanguages, kColumns, kRows);
    struct Probe {
        int32_t group, id, flags;
        const char16_t* start;
        int32_t dialogId;
    };
    const Probe probes[] = {{13, 5000, 0, u"", 0},    {13, 5102, 0, u"", 0},   {12, 1000, 0, u"", 0},
                            {12, 20, 1, u"", 0},      {0, 1, 0, u"", 0},       {13, 0, 0x400, u"mobrel rc", 0},
                            {13, 0, 0x200, u"Select the bars:", 0},            {13, 1, 0, u"", 10},
                            {13, 5001, 0, u"", 0},    {13, 0, 0x100, u"open", 0}, {13, 4242, 0, u"#", 0}};
    for (const auto& [a, b] : {std::pair{"sqlite", "mdb"}, std::pair{"small-sqlite", "small-mdb"}}) {
        for (int32_t ui : {127, 1029, 1033}) {
            for (int32_t assist : {-1, 1045}) {
                if (assist == 1045 && std::string(a) == "sqlite") continue;  // no PL column there
                std::vector<Got> viaSqlite, viaOdbc;
                exit_();
                ASSERT_EQ(initAt(dir_ / a, ui, assist), 1);
                for (const Probe& p : probes) viaSqlite.push_back(lookup(p.group, p.id, p.flags, p.start, p.dialogId));
                exit_();
                ASSERT_EQ(initAt(dir_ / b, ui, assist), 1);
                for (const Probe& p : probes) viaOdbc.push_back(lookup(p.group, p.id, p.flags, p.start, p.dialogId));
                for (size_t i = 0; i < std::size(probes); ++i) {
                    SCOPED_TRACE(testing::Message() << a << " ui " << ui << " assist " << assist << " probe " << i);
                    EXPECT_EQ(viaSqlite[i].result, viaOdbc[i].result);
                    EXPECT_EQ(viaSqlite[i].text, viaOdbc[i].text);
                }
            }
        }
    }
}
#endif

}  // namespace

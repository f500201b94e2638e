// The text database generator: sources in, database out; a malformed source names its line and leaves
// no database behind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

class TextsTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/uikit-texts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        write("languages.txt", "language 127 DEV\nlanguage 1029 CZ\nlanguage 1033 EN\n");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // Exit code; the tool's messages in `output`.
    int run(const std::string& source, std::string& output) {
        return kit::runTool(std::string(ORVA_TEXTS_TOOL) + " " + (dir_ / "out.sqlite").string() + " " +
                                (dir_ / "out.mdb").string() + " -- " + (dir_ / "languages.txt").string() + " " +
                                (dir_ / source).string(),
                            output);
    }
    std::string cell(const std::string& sql) {
        sqlite3* db = nullptr;
        std::string out = "<none>";
        if (sqlite3_open_v2((dir_ / "out.mdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                out = sqlite3_column_text(st, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "<null>";
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }
    fs::path dir_;
};

TEST_F(TextsTool, BuildsBothFilesWithDefaultsAndEscapes) {
    write("g.txt",
          "# comment\nproject CONCRETE\ntable Strings\ndialog 0\n5000 = MOBREL RC\n5098 = Active element:\\s\n"
          "5098.CZ = Aktivní prvek:\\s\n6752 = \\nLoaded.\ndialog 0x10\n16 = Caption\ntable Commands\n1 = Bar\n");
    std::string out;
    ASSERT_EQ(run("g.txt", out), 0) << out;
    EXPECT_EQ(cell("SELECT EN FROM Strings WHERE IdControl = 5000"), "MOBREL RC");  // a missing language: DEV
    EXPECT_EQ(cell("SELECT CZ FROM Strings WHERE IdControl = 5098"), "Aktivní prvek: ");
    EXPECT_EQ(cell("SELECT DEV FROM Strings WHERE IdControl = 6752"), "\nLoaded.");
    EXPECT_EQ(cell("SELECT IdDialog FROM Strings WHERE IdControl = 16"), "16");
    EXPECT_EQ(cell("SELECT DEV FROM Commands WHERE ProjectName = 'CONCRETE'"), "Bar");
    EXPECT_EQ(cell("SELECT LanguageName FROM Languages WHERE LANGID = 1033"), "EN");
    EXPECT_EQ(fs::file_size(dir_ / "out.sqlite"), fs::file_size(dir_ / "out.mdb"));
}

TEST_F(TextsTool, MalformedSourcesNameTheLineAndWriteNothing) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"5000 = before project\n", "g.txt:1: text before the project line"},
        {"project X\n5000 = a\n5000 = b\n", "g.txt:3: text 5000 (DEV) given twice"},
        {"project X\nabc = a\n", "g.txt:2: bad number"},
        {"project X\n5000.PL = a\n", "g.txt:2: language PL is not in the languages file"},
        {"project X\n5000.CZ = a\n", "text without its DEV wording"},
        {"project X\n5000 = a\\q\n", "g.txt:2: unknown escape"},
        {"project X\nwhat is this\n", "g.txt:2: expected"},
    };
    for (const Case& c : cases) {
        write("g.txt", c.source);
        std::string out;
        EXPECT_EQ(run("g.txt", out), 1) << c.source;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(dir_ / "out.sqlite"));
        EXPECT_FALSE(fs::exists(dir_ / "out.mdb"));
    }
}

}  // namespace

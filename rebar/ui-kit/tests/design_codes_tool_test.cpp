// The design-code table generator: text tables pass unchanged, length sources become 16-byte records; a
// source the readers could not take whole names its line and no table is written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// Runs the generator as a separate process on sources written into a fresh temporary directory,
// then judges it by exit code, messages and the files left under bin. One test follows accepted
// sources into bin/DAT and bin/BIN; the other feeds bad ones and expects no bin at all.
class DesignCodesTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/uikit-design-codes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the tool starts; binary mode keeps CR LF as given.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so a missing output fails the
        // comparison.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Exit code; the tool's messages in `output`.
    int run(const std::string& sources, std::string& output)
    {
        return kit::runTool(std::string(ORVA_DESIGN_CODES_TOOL) + " " + (dir_ / "bin").string() + " " + sources, output);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(DesignCodesTool, TablesAndLengthRecords)
{
    write("CSNTMSDS.DAT", "# grades\r\nB500B | B | 0 | 8,10\r\n");
    write("CSNTMSDS.BIN.txt", "# diameter | length\n8 | 12\n12.5|14.25\n");
    std::string out;
    ASSERT_EQ(run(path("CSNTMSDS.DAT") + " " + path("CSNTMSDS.BIN.txt"), out), 0) << out;
    // The carriage returns are dropped, while the comment line and the spacing stay.
    EXPECT_EQ(read(dir_ / "bin/DAT/CSNTMSDS.DAT"), "# grades\nB500B | B | 0 | 8,10\n");
    const std::string records = read(dir_ / "bin/BIN/CSNTMSDS.BIN");
    // Two records of two 8-byte doubles make 32 bytes; the comment line yields none.
    ASSERT_EQ(records.size(), 32u);
    double values[4];
    std::memcpy(values, records.data(), sizeof values);
    EXPECT_EQ(values[0], 8.0);
    EXPECT_EQ(values[1], 12.0);
    EXPECT_EQ(values[2], 12.5);
    EXPECT_EQ(values[3], 14.25);
}

TEST_F(DesignCodesTool, RefusedSourcesNameTheLineAndWriteNothing)
{
    // GOOD.DAT is valid and comes first, so a missing bin shows that one bad source holds back the
    // good one too.
    write("GOOD.DAT", "B15\n");
    struct Case {
        const char* name;
        std::string source;
        const char* message;
    } cases[] = {
        {"LONG.DAT", "B15\n" + std::string(500, 'x') + "\n", "LONG.DAT:2: longer than 499 characters"},
        {"ACCENT.DAT", "# \xc4\x8cSN\n", "ACCENT.DAT:1: a character outside printable ASCII"},
        {"A.BIN.txt", "8 | 12\n8 | 14\n", "A.BIN.txt:2: diameters must rise"},
        {"A.BIN.txt", "8 12\n", "A.BIN.txt:1: \"diameter | length\" expected"},
        {"A.BIN.txt", "8 | 12 m\n", "A.BIN.txt:1: \"diameter | length\" expected"},
        {"A.BIN.txt", "8 | 0\n", "A.BIN.txt:1: the length must be positive"},
        {"A.BIN.txt", "# nothing\n", "A.BIN.txt:0: no record"},
        {"NOTES.txt", "", "NOTES.txt:0: neither a .DAT nor a .BIN.txt source"},
    };
    for (const Case& c : cases) {
        write(c.name, c.source);
        std::string out;
        EXPECT_EQ(run(path("GOOD.DAT") + " " + path(c.name), out), 1) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(dir_ / "bin")) << c.name;
    }
}

}  // namespace

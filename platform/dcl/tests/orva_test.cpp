// Orva.exe end to end: a plug-in command has Tilework.dll load a good file and one that fails the level-3
// audit, through the host's own file search, with the error log on; another runs a dialog that the
// host script's user fills in and ends with OK, then with Cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "dcl_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(DclOrva, LoadsAndAuditsThroughTheHost)
{
    char pattern[] = "/tmp/orva-dcl-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "good.dcl") << "good : dialog { label = \"Good\"; ok_cancel; }\n";
    std::ofstream(dir / "strict.dcl") << "dcl_settings : default_dcl_settings { audit_level = 3; }\n"
                                         "strict : dialog { label = \"Strict\"; : button { key = \"b\"; label = \"B\"; is_enabled = true; } ok_cancel; }\n";
    std::ofstream(dir / "load.scr") << "DCLLOAD\n" << (dir / "good.dcl").string() << "\nDCLLOAD\n" << (dir / "strict").string() << "\n";
    const std::string out = (dir / "orva.txt").string();
    const std::string logArgument = dir.string() + "\\probe.log";
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' DCLPROBE_LOG='" + logArgument +
                                "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld '" DCL_TEST_DIR
                                "/DclProbe.orx' /b '" + (dir / "load.scr").string() + "' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << dcltest::readFile(out);
    const std::string text = dcltest::readFile(out);
    EXPECT_NE(text.find("init 5100"), std::string::npos) << text;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("load 5100 (\\d+)\\n"))) << text;
    const int number = std::stoi(m[1]);
    EXPECT_NE(number, 1);
    EXPECT_NE(number, 2);
    EXPECT_NE(text.find("unload 5100"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("load -5001 \\d+\\n"))) << text;
    const std::string log = dcltest::readFile(dir / "probe.log");
    // The heading names the file as it was asked for.
    EXPECT_EQ(log.rfind("*** DCL semantic audit of " + (dir / "strict").string() + "***\r\n\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("Hint in strict, button \"b\": is_enabled = true"), std::string::npos) << log;
    EXPECT_NE(text.find("The findings of the DCL audit are written to " + dir.string() + "/probe.log."), std::string::npos) << text;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(DclOrva, RunsADialogThroughTheHostScript)
{
    char pattern[] = "/tmp/orva-dcl-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path dcl = dir / "probe.dcl";
    std::ofstream(dcl) << "probe : dialog { label = \"Probe\";\n"
                          "  : edit_box { key = \"name\"; label = \"Name:\"; edit_width = 12; }\n"
                          "  : list_box { key = \"items\"; list = \"alpha\\nbeta\\ngamma\"; }\n"
                          "  : toggle { key = \"flag\"; label = \"Flag\"; }\n"
                          "  ok_cancel;\n}\n";
    // Control ids come from one counter for the process: the second dialog's follow the first's.
    std::ofstream(dir / "run.scr")
        << "!dialog\nexpect 130 { type 1000 \"abc\"; select 1001 1; check 1002 1; snapshot dcl_probe_orva; click 1003 }\n!end\n"
        << "DCLRUN\n" << dcl.string() << "\nprobe\n"
        << "!dialog\nexpect 130 { type 1006 \"xyz\"; select 1007 2; check 1008 1; click 1011 }\n!end\n"
        << "DCLRUN\n" << dcl.string() << "\nprobe\n";
    // The snapshot's folder may not be there yet when this test runs first.
    fs::create_directories(fs::path(DCL_TEST_DIR) / "dcl");
    const std::string out = (dir / "orva.txt").string();
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' DCLPROBE_LOG='" +
                                dir.string() + "\\probe.log' ORVA_UI_SNAPSHOTS='" DCL_TEST_DIR
                                "/dcl' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld '" DCL_TEST_DIR
                                "/DclProbe.orx' /b '" + (dir / "run.scr").string() + "' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << dcltest::readFile(out);
    const std::string text = dcltest::readFile(out);
    // The packets in order, each run's status and DIASTAT (the UI log's lines may come between); Cancel's
    // second packet is the one whose action reads "(done_dialog 0)".
    size_t at = 0;
    for (const char* line : {"packet name 2 abc\n", "packet items 1 1\n", "packet flag 1 1\n", "packet accept 1 1\n",
                             "start 5100 status 1\n", "DIASTAT 1\n", "unload 5100\n", "packet name 2 xyz\n",
                             "packet items 1 2\n", "packet flag 1 1\n", "packet cancel 1 1\n", "packet cancel 1 1\n",
                             "start 5100 status 0\n", "DIASTAT 0\n", "unload 5100\n"}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after " << at << ":\n" << text;
        at = found + 1;
    }
    EXPECT_TRUE(fs::exists(fs::path(DCL_TEST_DIR) / "dcl" / "dcl_probe_orva.png")) << text;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

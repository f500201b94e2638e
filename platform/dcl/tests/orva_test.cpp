// Orva.exe end to end: a plug-in command has Tilework.dll load a good file and one that fails the level-3
// audit, through the host's own file search, with the error log on.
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

}  // namespace

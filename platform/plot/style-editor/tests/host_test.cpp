// The module in Orva.exe: STYLESMANAGER typed starts the shell on the plot-style folder set in the host; a
// plug-in runs PSECREATETABLE and PSEEDIT with named arguments and prints what they give back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs the real program as a child process and judges it by its exit status and printed text
// alone. The checks are EXPECT, not ASSERT, so the folder is removed even when one fails.
TEST(EditorInHost, StylesManagerTypedStartsTheShellOnTheFolder) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pse_host_" + std::to_string(::getpid()));
  // The space in the name makes the test cover quoting of the folder argument.
  std::filesystem::create_directories(dir / "My Styles");
  // One answer per line: the variable's name, its new value, then the command that uses it, so the
  // value must be set first.
  std::ofstream(dir / "run.scr") << "SETVAR\nPRINTSTYLEPATH\n" << (dir / "My Styles").string() << "\nSTYLESMANAGER\n";
  // The variable in front gives the child its own registry. A hang ends after 120 seconds with a
  // nonzero status from timeout, which fails the check below.
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld OrvaHostPlot.orx /ld OrvaPlotStyleEditor.orx /b '" +
                              (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "out.txt");
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The folder is one argument, its trailing backslash doubled before the closing quote.
  EXPECT_NE(out.find("CreateProcess explorer.exe \"" + (dir / "My Styles").string() + "\\\\\""), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

TEST(EditorInHost, APlugInRunsTheCommandsWithNamedArguments) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pse_probe_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path table = dir / "small.ctb";
  // The dialog is confirmed on this file, so the test works on a copy and leaves the golden one
  // alone.
  std::filesystem::copy_file(std::filesystem::path(ORVA_SOURCE_DIR) / "platform/plot/styles/tests/golden/small.ctb",
                             table);
  // Confirmed once, cancelled once.
  std::ofstream(dir / "run.scr") << "PSEPROBE\n" << table.string() << "\n!dialog\nok\n!end\n"
                                 << "PSEPROBE\n" << table.string() << "\n!dialog\ncancel\n!end\nQUIT\n";
  // The editor is named before the plug-in that runs its commands.
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld OrvaPlotStyleEditor.orx /ld '" + PSE_PROBE + "' /b '" +
                              (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "out.txt");
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The number after the command name is the kind asked for: 1 gives 255 colour styles, 0 a single
  // style, Normal.
  EXPECT_NE(out.find("PSECREATETABLE 1 styles=255 aci=1 first=Color 1"), std::string::npos) << out;
  EXPECT_NE(out.find("PSECREATETABLE 0 styles=1 aci=0 first=Normal"), std::string::npos) << out;
  // The second search starts where the first matched, so the cancelled result must come after the
  // confirmed one, as in the script. If the first isn't found, the second fails too.
  const size_t confirmed = out.find("PSEEDIT result=1 fileName=" + table.string());
  EXPECT_NE(confirmed, std::string::npos) << out;
  EXPECT_NE(out.find("PSEEDIT result=0 fileName=" + table.string(), confirmed), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

}  // namespace

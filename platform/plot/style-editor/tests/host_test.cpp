// The module in Orva.exe: STYLESMANAGER typed starts the shell on the plot-style folder set in the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(EditorInHost, StylesManagerTypedStartsTheShellOnTheFolder) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pse_host_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "My Styles");
  std::ofstream(dir / "run.scr") << "SETVAR\nPRINTSTYLEPATH\n" << (dir / "My Styles").string() << "\nSTYLESMANAGER\n";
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

}  // namespace

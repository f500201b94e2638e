// The placing jigs in Orva.exe: the probe plug-in runs each jig over its own rows while the script answers
// with drag lines, the keyword and Escape; the dialog library's stand-in prints its calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_run.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesStarting(const std::string& output, const std::vector<std::string>& starts) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < output.size()) {
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (const std::string& start : starts)
      if (line.compare(0, start.size(), start) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string runScript(const std::string& script) {
  const fs::path dir = fs::temp_directory_path() / ("orva-dimension-jig-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "DimJigProbe.orx";
  const std::string output = runHost(dir, script + "QUIT\n",
                                     "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx "
                                     "/ld PvReoDescription.orx /ld '" + probe.string() + "' ");
  EXPECT_EQ(output.find("(exit status"), std::string::npos) << output;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return output;
}

}  // namespace

TEST(DimensionJigHost, PlacedByASampledPointKeywordAndEscape) {
  const std::string output = runScript(
      "NEW\n\nDMJROWS\nDMJDIALOGS\n"
      // The same point again is no change; the keyword offers the row parameters and the drag goes on.
      "DMJROW\ndrag 200,300\ndrag 200,300\nYLRC\n200,500\n"
      // The plain prompt without the dialog; Escape leaves nothing.
      "DMJROWPLAIN\ndrag 100,100\n^C\n"
      // A row cut off its cut point: the layout goes back to 0.
      "DMJOFFSET\n200,400\n"
      // The arc jig: the cut radius is the distance from the row's centre.
      "DMJARC\ndrag 1300,0\ndrag 1300,0\nYLRC\n1400,0\n"
      "DMJARC\n^C\n");
  const std::vector<std::string> lines = linesStarting(output, {"ROWS", "DIALOG", "ROWJIG", "ARCJIG"});
  const std::vector<std::string> expected = {
      "ROWS 1",
      "DIALOGS 1",
      "DIALOG OnRowDescParams",
      // Two updates: the repeated sample changed nothing. The probe's bars stand along y with their own X
      // axis along the row (x): the extension lines run along the bars, and the sampled point's y places it.
      "ROWJIG result=0 added=1 updates=2 layout=1 ext=-0.00,500.00",
      "ROWJIG result=372 added=0 updates=1 layout=1",
      "ROWJIG result=0 added=1 updates=1 layout=0 ext=0.00,400.00",
      "DIALOG OnRowDescParams",
      "ARCJIG result=0 added=1 updates=2 layout=0 centre=-0.00,-0.00 class=YlShBarArcDimension radius=1400.00",
      "ARCJIG result=372 added=0 updates=0 layout=0 centre=-0.00,-0.00",
  };
  EXPECT_EQ(lines, expected) << output;
  // The prompt follows the dialog.
  EXPECT_NE(output.find("Place the dimension (dialog open): drag 200,300"), std::string::npos);
  EXPECT_NE(output.find("Place the dimension: drag 100,100"), std::string::npos);
}

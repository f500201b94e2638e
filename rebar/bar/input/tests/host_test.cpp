// End to end in Orva.exe: a probe plug-in calls Points, GetCovering and GetShapePoints on a record while
// the script answers prompts, keywords, jig samples and Escape; then the catalogue bar of the picked
// points becomes a definition that the saved and reopened drawing holds.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbFile.h"
#include "PvReoBaseExports.h"
#include "definition_env.h"
#include "formwork_element.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1))
    if (at == 0 || output[at - 1] == '\n') lines.push_back(output.substr(at, output.find('\n', at) - at));
  return lines;
}

// Orva.exe with the formwork, cut view and bar plug-ins and the probe, running the folder's run.scr; the
// exit status, and everything it printed into output.
int runOrva(const fs::path& dir, std::string& output) {
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "InputProbe.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                              probe.string() + "' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  return status;
}

fs::path scratchFolder(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (name + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(BarInputHost, ExportsLeaveNothingBehindAndTheShapeBecomesADefinition) {
  const fs::path dir = scratchFolder("orva-bar-input-");
  {
    // A drawing whose actual formwork element has an actual cut.
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    element.remember(-1, -1, -1, 0);
    SetActualFormwork(element.id);
    odDbWriteFile(drawing.get(), OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr")
      << "OPEN\n" << (dir / "element.dwg").string() << "\nIPSNAP\nIPSTATE\n"
      // A line, a tangent arc, a line; one side for all, then a cover per segment (the arc's by default).
      << "IPPOINTS\n0,0\n100,0\nArc\ndrag 120,80\n100,100\n0,100\n\n50,50\n"
      << "IPCOVERS\n50,50\n25\n120,50\n\n50,50\n25\nIPSTATE\n"
      // Escape at a cover question: the arrow goes, the path keeps the covers given before.
      << "IPCOVERS\n50,50\n^C\nIPSTATE\n"
      // Escape inside the arc jig cancels the whole input; the temporary path goes with it.
      << "IPPOINTS\n0,0\n100,0\nArc\ndrag 150,150\n^C\nIPSTATE\n"
      << "IPSHAPE\n2\n0\n0,0\n\n1000,0\n1000,1000\nIPFORMS\n5\n"
      << "SAVEAS\n" << (dir / "bar.dwg").string() << "\n"
      << "OPEN\n" << (dir / "bar.dwg").string() << "\nIPDEF\n5\nIPFORMS\n6\nQUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;

  const std::vector<std::string> states = linesStarting(output, "STATE");
  ASSERT_EQ(states.size(), 4u) << output;
  EXPECT_EQ(states[0], "STATE entities=5 osmode=35 orthomode=0") << output;
  EXPECT_EQ(states[1], states[0]) << output;
  EXPECT_EQ(states[2], states[0]) << output;
  EXPECT_EQ(states[3], states[0]) << output;

  const std::vector<std::string> points = linesStarting(output, "POINTS");
  ASSERT_EQ(points.size(), 2u) << output;
  // Offset 31 inside: the arc's axis is 19 from its centre (100, 50).
  EXPECT_EQ(points[0], "POINTS 1 0.0,31.0 100.0,31.0 119.0,50.0 100.0,69.0 0.0,69.0 bent=1") << output;
  EXPECT_EQ(points[1].substr(0, 8), "POINTS 0") << output;
  // Covers 25 typed, 25 the record's, 25 typed, plus half the diameter 12.
  EXPECT_EQ(linesStarting(output, "COVERS"),
            (std::vector<std::string>{"COVERS 1 0.0,31.0 100.0,31.0 119.0,50.0 100.0,69.0 0.0,69.0 bent=1",
                                      "COVERS 0 0.0,31.0 100.0,31.0 119.0,50.0 100.0,69.0 0.0,69.0 bent=1"}))
      << output;
  EXPECT_EQ(linesStarting(output, "SHAPE"), std::vector<std::string>{"SHAPE 1 0.0,0.0 1000.0,0.0 1000.0,1000.0"})
      << output;
  // The second time, under another mark, the equal definition of the first mark answers.
  EXPECT_EQ(linesStarting(output, "FORMS"), (std::vector<std::string>{"FORMS 1 5", "FORMS 2 5"})) << output;
  EXPECT_EQ(linesStarting(output, "DEFINITION"), std::vector<std::string>{"DEFINITION 5 1"}) << output;
  fs::remove_all(dir);
}

// Without an actual formwork the formwork plug-in is asked for one through the base plug-in's module
// cache; the host must still end cleanly.
TEST(BarInputHost, QuitsCleanlyAfterAskingForTheCutAxesOfADrawingWithoutFormwork) {
  const fs::path dir = scratchFolder("orva-bar-axes-");
  std::ofstream(dir / "run.scr") << "IPAXES\nQUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(linesStarting(output, "AXES"), std::vector<std::string>{"AXES 0"}) << output;
  fs::remove_all(dir);
}

}  // namespace

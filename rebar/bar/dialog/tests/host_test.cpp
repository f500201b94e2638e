// End to end in Orva.exe: a probe plug-in calls the view services as a bar dialog would, on a drawing with
// a formwork element whose bend cut is remembered.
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
#include "orva_run.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1))
    if (at == 0 || output[at - 1] == '\n') lines.push_back(output.substr(at, output.find('\n', at) - at));
  return lines;
}

TEST(ViewServicesHost, TempViewCutViewAndCancel) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-views-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    element.remember(0, 1, -1, -1);
    SetActualFormwork(element.id);
    odDbWriteFile(drawing.get(), OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "element.dwg").string() << "\n"
                                 << "VPSETVIEW\n240\nVPTEMP\nVPSTATE\n"
                                 << "SAVEAS\n" << (dir / "saved.dwg").string() << "\n"
                                 << "OPEN\n" << (dir / "saved.dwg").string() << "\nVPSETVIEW\n240\nVPSTATE\n"
                                 << "VPSAVE\nVPCUT\n0\nVPSTATE\nVPCANCEL\nVPSTATE\nVPCUT\n2\nVPSTATE\nQUIT\n";
  const auto [status, output] = RunOrva(dir, {"ViewProbe.orx"});
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;

  EXPECT_EQ(linesStarting(output, "TEMPVIEW"), std::vector<std::string>{"TEMPVIEW 20.0000"}) << output;
  EXPECT_EQ(linesStarting(output, "RESTORE"), (std::vector<std::string>{"RESTORE 1", "RESTORE 0"})) << output;
  const std::string user = "STATE temp=0 ucs=0.0,0.0,0.0 x=1.0,0.0,0.0 dir=0.0,0.0,1.0 ctr=10.0,20.0 size=240.0";
  // The bend cut: its origin (100, 0, 0), X along world Y, looking along world X.
  const std::string cut = "STATE temp=0 ucs=100.0,0.0,0.0 x=0.0,1.0,0.0 dir=1.0,0.0,0.0";
  const std::vector<std::string> states = linesStarting(output, "STATE");
  ASSERT_EQ(states.size(), 5u) << output;
  EXPECT_EQ(states[0], user);  // no temporary view left behind
  EXPECT_EQ(states[1], user);  // nor in the drawing saved and opened again
  EXPECT_EQ(states[2].substr(0, cut.size()), cut);
  EXPECT_EQ(states[3], user);  // the user's view and UCS back
  EXPECT_EQ(states[4], user);  // no 3D cut: nothing turned
  fs::remove_all(dir);
}

}  // namespace

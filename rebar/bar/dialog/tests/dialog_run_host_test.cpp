// End to end in Orva.exe: one run of the bar dialog played by a probe plug-in, its picks answered by the
// host script, on a drawing with a formwork element whose bend and actual cut are remembered.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "DbFile.h"
#include "PvReoBaseExports.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "orva_run.h"

namespace fs = std::filesystem;

namespace {

// Each output line by its first word; a later line of the same word replaces an earlier one.
std::map<std::string, std::string> byFirstWord(const std::string& output) {
  std::map<std::string, std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) lines[line.substr(0, space)] = line.substr(space + 1);
  }
  return lines;
}

TEST(DialogRunHost, PicksPreviewDefinitionCutAndCancel) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-dialog-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    element.remember(0, -1, -1, 0);
    SetActualFormwork(element.id);
    odDbWriteFile(drawing.get(), OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  }
  const fs::path tests = fs::path(ORVA_BIN_DIR).parent_path() / "tests";
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "element.dwg").string() << "\n"
                                 << "VPSETVIEW\n240\nVPSTATE\n"
                                 << "DRBRIDGE\n" << (tests / "bar_viewex_mods" / "PvReoViewEx.orx").string() << "\n"
                                 << "DRRUN\n0,0\n0,500\nVPSTATE\nQUIT\n";
  const auto [status, output] = RunOrva(dir, {"ViewProbe.orx", "DialogRunProbe.orx"});
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;

  std::map<std::string, std::string> lines = byFirstWord(output);
  EXPECT_EQ(lines["BRIDGE"], "1") << output;
  // The bend cut's UCS (origin (100, 0, 0)) while the dialog is open, the user's again after it.
  EXPECT_EQ(lines["CUTVIEW"], "ucs=100.0,0.0,0.0") << output;
  EXPECT_EQ(lines["CANCELLED"], "ucs=0.0,0.0,0.0") << output;
  // The actual cut sent to the bridge as "Cut" for the bar dialog's scene, the bar as its two points.
  EXPECT_EQ(lines["PREVIEW"], "1 points=2 cuts=1 first=Cut target=2") << output;
  // The picks were made in the cut's UCS (its Y along world Z): the bar starts at the cut's origin, its
  // start cover of 25 in along the bar.
  EXPECT_EQ(lines["TYPEFORMS"], "1 mark=1 insert=100.0,0.0,25.0") << output;
  EXPECT_EQ(lines["BARPOINTS"], "1 points=2 segments=1") << output;
  EXPECT_EQ(lines["BARCUT"], "Cut B") << output;
  EXPECT_EQ(lines["STATE"], "temp=0 ucs=0.0,0.0,0.0 x=1.0,0.0,0.0 dir=0.0,0.0,1.0 ctr=10.0,20.0 size=240.0")
      << output;
  fs::remove_all(dir);
}

}  // namespace

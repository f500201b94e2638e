// End to end in Orva.exe: the wall probe plug-in takes a 4000 x 3000 outline and one opening from script
// points through GetContours and generates the wall with edges of every end kind through CreateWallBars;
// the drawing saved, reopened strictly and pictured. Folder kept in build/tests/wall-pictures/ for a person
// to look at.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbPolyline.h"
#include "LayerStandardCopy.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "definition_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

TEST(WallHost, CreateWallBarsFromScriptContoursSavedAndPictured) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "wall-pictures";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "wall.scr") << "WALLBARS\n"
                                  << "0,0\n4000,0\n4000,3000\n0,3000\nClose\n"
                                  << "1500,1000\n2500,1000\n2500,2000\n1500,2000\nClose\nX\n"
                                  << "SAVEAS\n" << (dir / "wall.dwg").string() << "\n"
                                  << "PNGOUT\n" << (dir / "wall.png").string() << "\n\n\n"
                                  << "QUIT\n";
  // The layer manager makes the layers the generator asks for, from its standard.
  const std::string command = "TZRCBIN='" + LayerStandardCopy(dir) +
                              "' ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoLayerManager.orx /ld '" +
                              WALL_PROBE + "' /b '" + (dir / "wall.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("CONTOURS 1 2\n"), std::string::npos) << output;
  std::smatch made;
  ASSERT_TRUE(std::regex_search(output, made, std::regex("WALLBARS 1 references=(\\d+) rows=(\\d+) bars=(\\d+)")))
      << output;
  const int references = std::stoi(made[1]), rows = std::stoi(made[2]), bars = std::stoi(made[3]);
  EXPECT_GT(rows, 0) << output;
  EXPECT_GT(bars, references) << output;
  EXPECT_EQ(output.find("PNGOUT skipped YlRcBar"), std::string::npos) << output;
  EXPECT_EQ(output.find("Unable to find"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir / "wall.png")) << output;

  // Reopened strictly, the drawing holds what the command made: the same references, rows and bars, and
  // the two contours, the outline first.
  for (const char* module : {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoBar.orx"})
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(module).c_str())).isNull()) << module;
  OdDbFileReadOptions strict;
  std::vector<OdString> warnings;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbReadFile(OdString((dir / "wall.dwg").u16string().c_str()), strict);
  ASSERT_FALSE(back.isNull()) << output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  int backReferences = 0, backRows = 0, backBars = 0;
  std::vector<double> areas;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (OdDbPolyline* contour = OdDbPolyline::cast(object).get()) {
      double area = 0;
      if (contour->isClosed() && contour->getArea(area) == eOk) areas.push_back(area);
      continue;
    }
    YlRcBarReference* reference = YlRcBarReference::cast(object).get();
    if (!reference) continue;
    ++backReferences;
    if (YlRcBarRowReference::cast(object).get()) ++backRows;
    backBars += reference->getNrBar(false);
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(reference->getBarDefinitionId().openObject());
    EXPECT_FALSE(definition.isNull());
  }
  EXPECT_EQ(backReferences, references);
  EXPECT_EQ(backRows, rows);
  EXPECT_EQ(backBars, bars);
  ASSERT_GE(areas.size(), 2u);
  EXPECT_EQ(areas[0], 12e6);
  EXPECT_EQ(areas[1], 1e6);
}

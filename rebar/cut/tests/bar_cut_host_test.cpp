// The bar cuts of the scene, every way of drawing them, through the host program: the drawing opens with
// the plug-ins, saves back and reads again in strict mode; LIST prints a cut's lines byte for byte; PNGOUT
// paints it (the picture stays in build/tests/cut/); EXPLODE leaves plain entities whose DXF an outside
// reader audits clean.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "RxDynamicLinker.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "host_run.h"
#include "png_reader.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

const char* const kModules = "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx ";

std::map<std::string, int> classesIn(OdDbDatabase* db) {
  std::map<std::string, int> classes;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ++classes[win::utf16ToUtf8(it->objectId().openObject()->isA()->name().c_str())];
  return classes;
}

TEST(BarCutHost, DrawnListedPicturedAndExploded) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-cut-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  OdUInt64 listed = 0;
  std::string itemLine;
  int cuts = 0;
  {
    ScratchDrawing drawing;
    CutScene scene(drawing.get());
    const std::vector<SceneCut> all = everySceneCut(scene);
    cuts = static_cast<int>(all.size());
    const CutProbePtr& first = all.front().cut;
    listed = static_cast<OdUInt64>(first->objectId().getHandle());
    YlRcBarDefinitionPtr definition = first->defId.openObject();
    char line[256];
    std::snprintf(line, sizeof line, "\n%14s Item : 1     Type : Slant Bar     Name : 21;x\n%14s Diameter : %.4f     Length : %.4f\n",
                  "", "", definition->getBarDiameter(), definition->getLength(true, true, false, 0));
    itemLine = line;
    odDbWriteFile(drawing.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(listed));

  const std::string saved =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "saved.dwg").string() + "\nLIST\n#" +
                       handle + "\n\n",
              kModules);
  EXPECT_EQ(saved.find("Unhandled exception"), std::string::npos) << saved;
  const std::string header = "\n----------------------------- YlRcBarCut -----------------------------";
  const size_t at = saved.find(header);
  ASSERT_NE(at, std::string::npos) << saved;
  EXPECT_EQ(saved.substr(at, header.size() + itemLine.size()), header + itemLine) << saved;

  // Read again strictly, then pictured from the saved drawing.
  {
    OdDbDatabasePtr back = readStrict(dir / "saved.dwg");
    ASSERT_FALSE(back.isNull()) << saved;
    EXPECT_EQ(classesIn(back.get())["YlRcBarCut"], cuts);
  }
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "cut";
  fs::create_directories(pictures);
  const fs::path png = pictures / "bar-cuts.png";
  fs::remove(png);
  const std::string painted = runHost(
      dir, "OPEN\n" + (dir / "saved.dwg").string() + "\nPNGOUT\n" + png.string() + "\n1600\n700\n", kModules);
  EXPECT_EQ(painted.find("PNGOUT skipped YlRcBarCut"), std::string::npos) << painted;
  const Picture picture = readPng(png.string());
  ASSERT_EQ(picture.width, 1600) << painted;
  const uint32_t background = picture.at(0, 0);
  size_t drawn = 0;
  for (uint32_t pixel : picture.pixels) drawn += pixel != background;
  EXPECT_GT(drawn, 2000u) << painted;

  // Exploded: no bar cut left, plain entities in their place, a DXF that audits clean.
  const std::string exploded =
      runHost(dir, "OPEN\n" + (dir / "saved.dwg").string() + "\nEXPLODE\nALL\n\nSAVEAS\n" +
                       (dir / "exploded.dwg").string() + "\nDXFOUT\n" + (dir / "exploded.dxf").string() + "\n",
              kModules);
  EXPECT_EQ(exploded.find("YlRcBarCut cannot be exploded"), std::string::npos) << exploded;
  {
    OdDbDatabasePtr pieces = readStrict(dir / "exploded.dwg");
    ASSERT_FALSE(pieces.isNull()) << exploded;
    std::map<std::string, int> classes = classesIn(pieces.get());
    EXPECT_EQ(classes.count("YlRcBarCut"), 0u) << exploded;
    EXPECT_GT(classes["OdDbPolyline"], cuts) << exploded;
    EXPECT_GT(classes["OdDbCircle"], 0) << exploded;
    EXPECT_GT(classes["OdDbArc"], 0) << exploded;
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "exploded.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0) << text(dir / "audit.txt");
    EXPECT_NE(text(dir / "audit.txt").find("No errors found"), std::string::npos) << text(dir / "audit.txt");
  }
  fs::remove_all(dir);
}

}  // namespace

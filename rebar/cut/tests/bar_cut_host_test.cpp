// The bar cuts of the scene, every way of drawing them, through the host program: the drawing opens with
// the plug-ins, saves back and reads again in strict mode; LIST prints a cut's lines byte for byte; PNGOUT
// paints it (the picture stays in build/tests/cut/); EXPLODE leaves plain entities whose DXF an outside
// reader audits clean. MOVE, ROTATE, STRETCH and a grip drag of a cut edit its bar in the model, COPY and
// MIRROR copy the cut with its bar; U takes each back, and the drawing keeps every link.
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
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "RxDynamicLinker.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "host_run.h"
#include "png_reader.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Every host run in these tests gets the same switches, so an opened drawing meets the same three
// plug-ins each time.
const char* const kModules = "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx ";

// Counts the entities directly in model space by class name. A class that does not occur has no
// entry in the map, so count() gives 0 for it, while operator[] would add an entry of 0.
std::map<std::string, int> classesIn(OdDbDatabase* db) {
  std::map<std::string, int> classes;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ++classes[win::utf16ToUtf8(it->objectId().openObject()->isA()->name().c_str())];
  return classes;
}

TEST(BarCutHost, DrawnListedPicturedAndExploded) {
  // The test process builds cuts and reads drawings back itself, so it loads the plug-in too; the
  // host runs load their own.
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // removal below clears what an earlier process with the same id left.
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
    // The handle is kept, not the object id: the handle is written with the drawing and still
    // names the cut when the host process opens it.
    listed = static_cast<OdUInt64>(first->objectId().getHandle());
    YlRcBarDefinitionPtr definition = first->defId.openObject();
    char line[256];
    // The expected text is worked out from the definition itself. The width 14 on an empty string
    // gives fourteen blanks, and a diameter of 0.012 is expected as 12.0000.
    std::snprintf(line, sizeof line, "\n%14s Item : 1     Type : Slant Bar     Name : 21;x\n%14s Diameter : %.4f     Length : %.4f\n",
                  "", "", 1000 * definition->getBarDiameter(), 1000 * definition->getLength(true, true, false, 0));
    itemLine = line;
    odDbWriteFile(drawing.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(listed));

  // One run both saves and lists. Each line of the script answers one prompt, and the empty line
  // after the handle ends the selection.
  const std::string saved =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "saved.dwg").string() + "\nLIST\n#" +
                       handle + "\n\n",
              kModules);
  EXPECT_EQ(saved.find("Unhandled exception"), std::string::npos) << saved;
  const std::string header = "\n----------------------------- YlRcBarCut -----------------------------";
  const size_t at = saved.find(header);
  ASSERT_NE(at, std::string::npos) << saved;
  // Compared from the header on, over exactly the length of the expected text: what LIST prints
  // after the two item lines does not matter, while a different blank or digit within them fails.
  EXPECT_EQ(saved.substr(at, header.size() + itemLine.size()), header + itemLine) << saved;

  // Read again strictly, then pictured from the saved drawing.
  {
    OdDbDatabasePtr back = readStrict(dir / "saved.dwg");
    ASSERT_FALSE(back.isNull()) << saved;
    // As many as the scene made, so a cut lost on the way or read back as another class shows up
    // here.
    EXPECT_EQ(classesIn(back.get())["YlRcBarCut"], cuts);
  }
  // The picture goes beside the program's folder, not into the temporary one, so it outlives the
  // clean-up at the end.
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "cut";
  fs::create_directories(pictures);
  const fs::path png = pictures / "bar-cuts.png";
  // A picture left from an earlier run must go first, or it would be read in place of one that
  // PNGOUT did not write.
  fs::remove(png);
  const std::string painted = runHost(
      dir, "OPEN\n" + (dir / "saved.dwg").string() + "\nPNGOUT\n" + png.string() + "\n1600\n700\n", kModules);
  EXPECT_EQ(painted.find("PNGOUT skipped YlRcBarCut"), std::string::npos) << painted;
  const Picture picture = readPng(png.string());
  ASSERT_EQ(picture.width, 1600) << painted;
  // The corner pixel stands for the background, which relies on nothing being drawn there. Of the
  // 1600 x 700 = 1120000 pixels more than 2000 must differ from it, so a blank picture fails.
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
    // More polylines than there were cuts: a single polyline for each cut would not be enough.
    EXPECT_GT(classes["OdDbPolyline"], cuts) << exploded;
    EXPECT_GT(classes["OdDbCircle"], 0) << exploded;
    EXPECT_GT(classes["OdDbArc"], 0) << exploded;
  }
  // The audit runs only where python3 can import ezdxf; elsewhere this step is passed over and the
  // test goes on.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "exploded.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0) << text(dir / "audit.txt");
    EXPECT_NE(text(dir / "audit.txt").find("No errors found"), std::string::npos) << text(dir / "audit.txt");
  }
  fs::remove_all(dir);
}

// The bar's placement in the model and whether every cut and bar of the drawing still name each other
// and their view; the number of cuts.
struct Edited {
  OdGePoint3d at;
  OdGeVector3d x;
  std::vector<OdGePoint3d> stretch, bars;  // the edited bar's stretch points; where every bar lies
  int cuts = 0;
  // Starts true and can only be turned off, by one cut with a missing link. A drawing without cuts
  // would keep it true, so the number of cuts is checked beside it.
  bool linked = true;
};

Edited readEdited(const fs::path& file, OdUInt64 barHandle) {
  Edited e;
  OdDbDatabasePtr db = readStrict(file);
  if (db.isNull()) {
    // A drawing that does not read counts as unlinked, so the caller's check of the links fails
    // instead of passing on default values.
    e.linked = false;
    return e;
  }
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
      e.bars.push_back(bar->insPoint);
      // Where a bar lies is kept for every bar, the rest only for the bar asked for. A copied bar
      // has a handle of its own and so appears in the list of places alone.
      if (static_cast<OdUInt64>(it->objectId().getHandle()) != barHandle) continue;
      e.at = bar->insPoint;
      e.x = bar->xAxis;
      OdGePoint3dArray points;
      bar->getStretchPoints(points);
      e.stretch.assign(points.begin(), points.end());
    }
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    if (!cut) continue;
    ++e.cuts;
    YlRcBarReferencePtr bar = YlRcBarReference::cast(cut->getRefId().openObject());
    YlRcCutViewPtr view = YlRcCutView::cast(cut->getCutViewId().openObject());
    OdArray<OdDbObjectId> shown;
    if (!view.isNull()) view->getBarCutsId(shown);
    // The links must hold both ways: the cut's bar opens and lists the cut, and so does its view.
    // The order matters, as the null test guards the uses of the bar after it; without a view the
    // list stays empty and the cut counts as unlinked.
    e.linked = e.linked && !bar.isNull() && bar->barCutArray && bar->barCutArray->contains(it->objectId()) &&
               shown.contains(it->objectId());
  }
  return e;
}

std::string hex(OdUInt64 handle) {
  char text[32];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
  return text;
}

TEST(BarCutHost, EditsOfACutEditItsBarInTheModel) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-cut-edit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  OdUInt64 cutHandle = 0, barHandle = 0;
  std::vector<OdGePoint3d> stretchWas;
  {
    // A straight bar from (0,0,-50) to (1000,0,-50) seen in a plan laid out at (0,5000).
    ScratchDrawing drawing;
    CutScene scene(drawing.get());
    CutProbePtr cut = scene.cut(SceneBar::kStraight, SceneView::kPlan,
                                {Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false}, OdGePoint3d(0, 5000, 0));
    YlRcBarReferencePtr bar = YlRcBarReference::cast(cut->getRefId().openObject(OdDb::kForWrite));
    // The bar and, below, the view are told of the cut by hand; readEdited looks for the cut in
    // both lists, and the starting drawing has to pass it as well.
    bar->appendBarCutIdSimple(cut->objectId());
    OdGePoint3dArray points;
    bar->getStretchPoints(points);
    stretchWas.assign(points.begin(), points.end());
    bar.release();
    YlRcCutView::cast(cut->getCutViewId().openObject(OdDb::kForWrite))->appendBarCutId(cut->objectId());
    cutHandle = static_cast<OdUInt64>(cut->objectId().getHandle());
    barHandle = static_cast<OdUInt64>(cut->getRefId().getHandle());
    cut.release();
    odDbWriteFile(drawing.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  // The starting state is read from the written file, so it has gone through the same saving and
  // reading as the edited drawings.
  const Edited was = readEdited(dir / "in.dwg", barHandle);
  ASSERT_TRUE(was.linked);
  ASSERT_EQ(was.cuts, 1);
  const std::string c = "#" + hex(cutHandle);
  // Points are picked in the plan, where the model's origin lies at (0,5000). The stretch window
  // from (990,4990) to (1010,5010) thus takes in the bar's drawn end at (1000,5000) and not the
  // one at (0,5000). The count expected of cuts is that of bars too, one for each cut.
  struct Case {
    const char* what;
    std::string edit;
    int cuts;
  } cases[] = {
      {"move", "MOVE\n" + c + "\n\n0,0\n0,100\n", 1},
      {"rotate", "ROTATE\n" + c + "\n\n0,5000\n90\n", 1},
      {"stretch", "STRETCH\n990,4990\n1010,5010\n0,0\n100,0\n", 1},
      {"grip", "GRIP\n" + c + "\n0\n0,100\n", 1},
      {"copy", "COPY\n" + c + "\n\n0,0\n0,100\n", 2},
      {"mirror", "MIRROR\n" + c + "\n\n0,5100\n100,5100\nN\n", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path edited = dir / (std::string(k.what) + ".dwg"), undone = dir / (std::string(k.what) + "-u.dwg");
    const std::string open = "OPEN\n" + (dir / "in.dwg").string() + "\n" + k.edit;
    // Each edit is run twice from the same starting drawing, once saved as edited and once after
    // U. The two outputs are joined, so the searches below cover both runs.
    const std::string out = runHost(dir, open + "SAVEAS\n" + edited.string() + "\nQUIT\n", kModules) +
                            runHost(dir, open + "U\nSAVEAS\n" + undone.string() + "\nQUIT\n", kModules);
    EXPECT_EQ(out.find("not transformed"), std::string::npos) << out;
    EXPECT_EQ(out.find("not stretched"), std::string::npos) << out;
    const Edited after = readEdited(edited, barHandle), back = readEdited(undone, barHandle);
    EXPECT_TRUE(after.linked) << out;
    EXPECT_EQ(after.cuts, k.cuts) << out;
    // A copied cut must bring a bar of its own, and an edit in place must not leave a second bar
    // behind.
    EXPECT_EQ(static_cast<int>(after.bars.size()), k.cuts) << out;
    const std::string w(k.what);
    if (w == "move") EXPECT_TRUE(after.at.isEqualTo(was.at + OdGeVector3d(0, 100, 0))) << out;
    if (w == "rotate") EXPECT_TRUE(after.x.isEqualTo(OdGeVector3d::kYAxis)) << out;
    if (w == "stretch") {
      // Stops here on a different count, since the loop below indexes both lists together.
      ASSERT_EQ(after.stretch.size(), stretchWas.size()) << out;
      // Only one end lies in the window and the other stays, so one point moved by (100,0,0) is
      // enough.
      bool moved = false;
      for (size_t i = 0; i < stretchWas.size(); ++i)
        moved = moved || after.stretch[i].isEqualTo(stretchWas[i] + OdGeVector3d(100, 0, 0));
      EXPECT_TRUE(moved) << out;
    }
    if (w == "grip") EXPECT_FALSE(after.stretch == stretchWas && after.at == was.at) << out;
    if (w == "copy" || w == "mirror") {
      // The source's bar stays; the copy's is the copy of it, moved (mirrored about y 100) in the model.
      EXPECT_TRUE(after.at.isEqualTo(was.at)) << out;
      // The copy goes from y 0 to 100. The mirror line at 5100 in the plan is y 100 in the model,
      // which takes y 0 to 2 * 100 - 0 = 200.
      const OdGePoint3d copied = was.at + OdGeVector3d(0, w == "copy" ? 100 : 200, 0);
      bool found = false;
      // The new bar's handle is not known beforehand, so it is looked for by its place among all
      // bars.
      for (const OdGePoint3d& p : after.bars) found = found || p.isEqualTo(copied);
      EXPECT_TRUE(found) << out;
    }
    // U takes the edit back whole.
    EXPECT_TRUE(back.linked) << out;
    // After COPY and MIRROR this means that U has removed the second cut again.
    EXPECT_EQ(back.cuts, 1) << out;
    EXPECT_TRUE(back.at.isEqualTo(was.at)) << out;
    EXPECT_TRUE(back.x.isEqualTo(was.x)) << out;
    EXPECT_EQ(back.stretch.size(), stretchWas.size()) << out;
  }
  fs::remove_all(dir);
}

}  // namespace

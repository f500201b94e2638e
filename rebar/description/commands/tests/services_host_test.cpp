// The description plug-in's exports in Orva.exe, called by name from a probe plug-in: the cut selection
// store filled from a scene and changed by the scripted selections of AddEntities and RemoveEntities,
// ShowEntities waiting for its answer, DescriptionExists, GetMaskFromDescription on scripted picks,
// SendString reaching the command line, GetLayerColor before and after the layer was made (the real layer
// manager), and a description changed by ChangeMasks and ChangeDescLayer, saved and read back strict.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "DbSymbolTable.h"
#include "LayerStandardCopy.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "drawing_read.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// An empty folder of the run's own in the temporary folder.
fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orva-description-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

const fs::path kProbe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "DescServicesProbe.orx";

TEST(DescriptionServicesHost, ExportsCalledByNameOverAScene) {
  const fs::path dir = FreshFolder("services");
  // The layer manager's standard: a copy in the run's folder, which TZRCBIN names for Orva.exe.
  ::setenv("TZRCBIN", LayerStandardCopy(dir).c_str(), 1);
  // The layer manager's entry and object are 24 and 25; the scene's cuts 26, 28, 2A (marks 1, 1, 2), the row
  // cut 2C (mark 2), 2E (mark 3, slot 6), the line 2F; the description made later 30.
  const std::string script =
      "NEW\n\n"
      // The layer manager started as the loader starts it; TEXTS is no user of the standard yet: colour 0.
      "DSLAYERS\nDSCOLOUR\nDSSCENE\nDSEXISTS\n"
      // Removed: a cut of mark 1 (the line is no cut), then the other one; Escape ends the removing.
      "DSREMOVE\n#26 #2F\n\n#28\n\n^C\n"
      // Added back: a cut never removed changes nothing, the removed one returns.
      "DSADD\n#2A #26\n\n"
      "DSSHOW\nanything\n"
      // Picks: the description, the line, Escape.
      "DSDESC\nDSEXISTS\nDSMASK\n#30\nDSMASK\n#2F\nDSMASK\n^C\n"
      // The text sent runs as a command after the one that sent it.
      "DSSEND\n"
      "DSCHANGE\nDSCOLOUR\nSAVEAS\n" +
      (dir / "changed.dwg").string() + "\nQUIT\n";
  const std::string output =
      runHost(dir, script,
              "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                  kProbe.string() + "' ");
  const std::vector<std::string> expected = {
      "LAYERS 1",
      "COLOUR 0 0",
      "SCENE 26 28 2A 2C 2E line 2F",
      "EXISTS 0",
      "COUNT removed cuts=2 marks=1 cuts6=1 marks6=1 lit=00000 redraws=1",
      "ADD 0",
      "COUNT added cuts=3 marks=2 cuts6=1 marks6=1 lit=00000 redraws=2",
      "SHOW 0",
      "COUNT shown cuts=3 marks=2 cuts6=1 marks6=1 lit=00000 redraws=2",
      "DESC 30",
      "EXISTS 1",
      "MASK 1 [&N\\&D1]",
      "MASK 0 [untouched]",
      "MASK 0 [untouched]",
      "SENT focus=1",
      "EXISTS 1",
      "CHANGED [&N x] [%%c&D1]",
      "COLOUR 7 0",
  };
  EXPECT_EQ(LinesStarting(output, {"MessageBox", "COLOUR", "LAYERS", "SCENE", "EXISTS", "COUNT", "ADD", "SHOW",
                                   "DESC", "MASK", "SENT", "CHANGED"}),
            expected)
      << output;
  // ShowEntities waited for the answer before it went on.
  EXPECT_LT(output.find("anything"), output.find("SHOW 0")) << output;

  // The changed description reads back strict, with its masks and its fourth layer.
  odInitialize(nullptr);
  for (const char* module :
       {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoBar.orx", "PvReoDescription.orx", "PvReoLayerManager.orx"})
    ASSERT_FALSE(odrxDynamicLinker()
                     ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module)), false)
                     .isNull())
        << module;
  {
    OdDbDatabasePtr back = readStrict(dir / "changed.dwg");
    ASSERT_FALSE(back.isNull()) << output;
    YlShBarDescriptionPtr d = YlShBarDescription::cast(back->getOdDbObjectId(OdDbHandle("30")).openObject());
    ASSERT_FALSE(d.isNull());
    OdString upper, lower;
    d->getMasks(upper, lower);
    EXPECT_EQ(upper, OdString(u"&N x"));
    EXPECT_EQ(lower, OdString(u"%%c&D1"));
    OdDbObjectId layers[4];
    d->getLayers(layers[0], layers[1], layers[2], layers[3]);
    OdDbLayerTableRecordPtr fourth = OdDbLayerTableRecord::cast(layers[3].openObject());
    ASSERT_FALSE(fourth.isNull());
    EXPECT_EQ(fourth->getName(), OdString(u"DESC_TEXTS"));
  }
  odUninitialize();
  fs::remove_all(dir);
}

// The plug-in's bar list reaches BarSelectDialog of the dialog library in bin and gives the row the user
// chose; Cancel leaves the chosen index as it was.
TEST(DescriptionServicesHost, BarListThroughTheDialogLibrary) {
  const fs::path dir = FreshFolder("bar-list");
  const std::string script =
      "NEW\n\n"
      "!dialog\nselect 1052 2\nok\n!end\nDSBARLIST\n"
      "!dialog\nok\n!end\nDSBARLIST\n"
      "!dialog\nselect 1052 1\ncancel\n!end\nDSBARLIST\n"
      "QUIT\n";
  const std::string output = runHost(dir, script, "/ld PvReoDescription.orx /ld '" + kProbe.string() + "' ");
  EXPECT_EQ(LinesStarting(output, {"MessageBox", "BARLIST"}),
            (std::vector<std::string>{"BARLIST 1 2", "BARLIST 1 0", "BARLIST 0 77"}))
      << output;
  fs::remove_all(dir);
}

// Picks in bar list mode over bar references of marks 1, 1 and 2 at one place, in Orva.exe with the dialog
// library of bin: two marks show the list of template 134 with a row each, the second chosen gives the
// third reference; Cancel gives 127; one mark gives one item and no list, two rows when the same marks are
// kept.
TEST(DescriptionServicesHost, BarListOfAPick) {
  const fs::path dir = FreshFolder("pick");
  // The pictures of the list stay in build/tests/description-picks.
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "description-picks";
  fs::create_directories(pictures);
  ::setenv("ORVA_UI_SNAPSHOTS", pictures.c_str(), 1);
  const std::string script =
      "NEW\n\n"
      // The pick box reaches the bars' outlines round their common start, where the description's text
      // also lies.
      "SETVAR\nPICKBOX\n100\n"
      "DSREFS\n"
      "!dialog\nsnapshot pick_list\nselect 1052 1\nok\n!end\nDSPICK\n0,50\n"
      "!dialog\ncancel\n!end\nDSPICK\n0,50\n"
      "DSERASE3\nDSPICK\n0,50\n"
      "!dialog\nsnapshot pick_list_kept\nok\n!end\nDSPICKKEEP\n0,50\n"
      // The description ahead of the bars: with one mark no list, the description and the bar in their
      // order; with both marks back the list offers the bars only.
      "DSPICKDESC\n0,50\nDSERASE3\n"
      "!dialog\nsnapshot pick_list_bars_only\nselect 1052 1\nok\n!end\nDSPICKDESC\n0,50\n"
      "QUIT\n";
  const std::string output = runHost(dir, script, "/ld PvReoBar.orx /ld PvReoDescription.orx /ld '" + kProbe.string() + "' ");
  EXPECT_EQ(LinesStarting(output, {"MessageBox", "REFS", "PICK"}),
            (std::vector<std::string>{"REFS 3", "PICK 0 2 1", "PICK 127 - 0", "PICK 0 0 1", "PICK 0 0 1",
                                      "PICK 0 d0 1", "PICK 0 2 1"}))
      << output;
  for (const char* picture : {"pick_list.png", "pick_list_kept.png", "pick_list_bars_only.png"})
    EXPECT_TRUE(fs::exists(pictures / picture)) << picture;
  ::unsetenv("ORVA_UI_SNAPSHOTS");
  fs::remove_all(dir);
}

// Orva.exe over the probe's scene command: the described bars of each selection answering DSCOLLECT and of
// a pick at the point given to DSCOLLECTAT; the lines of the scene and of the bars, and the whole output.
std::pair<std::vector<std::string>, std::string> DescribedBarsOf(const std::string& name, const std::string& scene,
                                                                 const std::vector<std::string>& selections,
                                                                 const std::string& pick) {
  const fs::path dir = FreshFolder(name);
  std::string script = "NEW\n\n" + scene + "\n";
  for (const std::string& selection : selections) script += "DSCOLLECT\n" + selection + "\n\n";
  script += "DSCOLLECTAT\n" + pick + "\nQUIT\n";
  const std::string output =
      runHost(dir, script,
              "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                  kProbe.string() + "' ");
  fs::remove_all(dir);
  return {LinesStarting(output, {"MessageBox", scene.substr(2), "BARS"}), output};
}

// Selections of the host by each method over single cuts, through CollectSelectedBars: a window round two,
// a crossing touching two, a fence over two, the previous set, a pick of one.
TEST(DescriptionServicesHost, DescribedBarsOfHostSelections) {
  const auto [lines, output] =
      DescribedBarsOf("selections", "DSCUTS",
                      {"W -100,1900 3100,2300", "C 2500,1900 4100,2300", "F -100,2000 2500,2000", "P"}, "2000,2000");
  // Each cut's bar lies along X from its place, 1000 long.
  EXPECT_EQ(lines, (std::vector<std::string>{"CUTS 0,2000-1000,2000 2000,2000-3000,2000 4000,2000-5000,2000",
                                             "BARS 1 0:-1 1:-1", "BARS 1 1:-1 2:-1", "BARS 1 0:-1 1:-1",
                                             "BARS 1 0:-1 1:-1", "BARS 1 1:-1"}))
      << output;
}

// The same over two row cuts of a cut view: a window takes the first row whole, a crossing the two bars it
// touches, a fence each point's nearest bar once and in both rows, the previous set every bar of both, a
// pick the bar nearest it.
TEST(DescriptionServicesHost, DescribedBarsOfHostSelectionsOverRowCuts) {
  const auto [lines, output] =
      DescribedBarsOf("row-selections", "DSROWCUTS",
                      {"W -100,-100 1100,1300", "C 400,250 600,700", "F 500,280 600,320 500,3250", "P"}, "500,610");
  EXPECT_EQ(lines, (std::vector<std::string>{"ROWCUTS 0,0-1000,1200 0,3000-1000,3600", "BARS 1 r0:0 r0:1 r0:2 r0:3 r0:4",
                                             "BARS 1 r0:1 r0:2", "BARS 1 r0:1 r0:4 r1:0 r1:1",
                                             "BARS 1 r0:0 r0:1 r0:2 r0:3 r0:4 r1:0 r1:1 r1:2", "BARS 1 r0:2"}))
      << output;
}

// The semi-automatic description in Orva.exe over the probe's scene, with the dialog library and the layer
// manager of bin: without cuts only 5625; a pick of the cut of mark 1 with further cuts selected takes
// only the other cut of mark 1 in its view (not mark 2, not the other view, not itself again); a pick of
// nothing asks again; Finish in the mask dialog ends the selection and describes the picked cut alone; Esc
// in the selection describes nothing and the next pick follows; the row cut picked at its third bar with
// Enter gets one bubble with a leader to every bar of the row, the picked one first; a picked description
// goes to the edit dialog. The drawing saved reads back strict with the descriptions and their cuts linked both ways, and
// its DXF passes ezdxf's audit.
TEST(DescriptionServicesHost, SemiAutomaticDescriptions) {
  const fs::path dir = FreshFolder("semiauto");
  ::setenv("TZRCBIN", LayerStandardCopy(dir).c_str(), 1);
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "description-commands";
  fs::create_directories(pictures);
  ::setenv("ORVA_UI_SNAPSHOTS", pictures.c_str(), 1);
  // The scene: the row cut 26, the cuts 29 (mark 1), 2C (mark 2), 2F (mark 1), 32 (mark 1, the other
  // view); the descriptions made 38, 39 and 3A.
  const std::string script =
      "NEW\n\nDSLAYERS\nDSSEMI\nDSSEMISCENE\n"
      "DSSEMI\n1500,5000\n500,3000\n#2F #2C #29 #32\n\n1500,-700\n\n"
      "500,3000\n!window 129\nsnapshot semiauto-mask\nclick 1088\n!end\n1500,-1500\n\n"
      "500,3000\n^C\n"
      "500,600\n\n1500,-2500\n\n"
      "1500,-700\n\n!dialog\nsnapshot semiauto-edit\ncancel\n!end\n\n"
      "DSLISTDESC\nSAVEAS\n" +
      (dir / "semiauto.dwg").string() + "\nDXFOUT\n" + (dir / "semiauto.dxf").string() + "\nQUIT\n";
  const std::string output =
      runHost(dir, script,
              "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                  kProbe.string() + "' ");
  // The prompts of the pick and of the further selection, from the text database.
  EXPECT_NE(output.find("Select a bar cut or a description:"), std::string::npos) << output;
  EXPECT_NE(output.find("Select further bars of the mark, or press Enter"), std::string::npos) << output;
  std::vector<std::string> shown;
  for (const std::string& line : LinesStarting(output, {"MessageBox", "DESCRIPTION", "ui: dialog"})) {
    const size_t error = line.find("text=\"Error ");
    shown.push_back(error == std::string::npos ? line : line.substr(0, line.find(' ', error + 12)));
  }
  const std::vector<std::string> expected = {
      "MessageBox type=0x00000010 answer=1 caption=\"MOBREL RC\" text=\"The drawing holds no bar cuts to describe.\"",
      "ui: dialog PvReoDescription.tzr 129 \"Description\" opened (modeless)",
      "ui: dialog PvReoDescription.tzr 129 closed",
      "ui: dialog PvReoDescription.tzr 129 \"Description\" opened (modeless)",
      "ui: dialog PvReoDescription.tzr 129: click 1088",
      "ui: dialog PvReoDescription.tzr 129 closed",
      "ui: dialog PvReoDescription.tzr 129 \"Description\" opened (modeless)",
      "ui: dialog PvReoDescription.tzr 129 closed",
      "ui: dialog PvReoDescription.tzr 129 \"Description\" opened (modeless)",
      "ui: dialog PvReoDescription.tzr 129 closed",
      "ui: dialog PvReoDescription.tzr 143 \"Edit description\" opened",
      "ui: dialog PvReoDescription.tzr 143: snapshot \"semiauto-edit\"",
      "ui: dialog PvReoDescription.tzr 143: cancel",
      "ui: dialog PvReoDescription.tzr 143 ended: IDCANCEL",
      "DESCRIPTION 38 [&N&P&S&D1\\] per-part=0 lines 29:-1 2F:-1",
      "DESCRIPTION 39 [&N&P&S&D1\\] per-part=0 lines 29:-1",
      "DESCRIPTION 3A [&N&P&S&D1\\] per-part=0 lines 26:2 26:0 26:1 26:3 26:4",
  };
  EXPECT_EQ(shown, expected) << output;
  for (const char* picture : {"semiauto-mask.png", "semiauto-edit.png"})
    EXPECT_TRUE(fs::exists(pictures / picture)) << picture;

  odInitialize(nullptr);
  for (const char* module :
       {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoBar.orx", "PvReoDescription.orx", "PvReoLayerManager.orx"})
    ASSERT_FALSE(odrxDynamicLinker()
                     ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module)), false)
                     .isNull())
        << module;
  {
    OdDbDatabasePtr back = readStrict(dir / "semiauto.dwg");
    ASSERT_FALSE(back.isNull()) << output;
    auto object = [&](const char* handle) { return back->getOdDbObjectId(OdDbHandle(handle)); };
    const struct {
      const char* description;
      std::vector<const char*> cuts;
    } described[] = {{"38", {"29", "2F"}}, {"39", {"29"}}, {"3A", {"26"}}};
    for (const auto& d : described) {
      YlShBarDescriptionPtr description = YlShBarDescription::cast(object(d.description).openObject());
      ASSERT_FALSE(description.isNull()) << d.description;
      EXPECT_FALSE(description->getSuppressFlag());
      OdDbObjectId layers[4];
      description->getLayers(layers[0], layers[1], layers[2], layers[3]);
      std::string names;
      for (const OdDbObjectId& id : layers) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject());
        names += layer.isNull() ? "-" : win::utf16ToUtf8(layer->getName().c_str());
        names += " ";
      }
      EXPECT_EQ(names, "BARMARK_MARK BARMARK_MARK BARNUM_MARK DESC_TEXT ") << d.description;
      for (const char* cut : d.cuts) {
        YlRcBarCutPtr c = YlRcBarCut::cast(object(cut).openObject());
        ASSERT_FALSE(c.isNull()) << cut;
        const OdArray<OdDbObjectId>* list = c->getDescIdArr();
        EXPECT_TRUE(list && list->contains(object(d.description))) << cut << " " << d.description;
      }
    }
    // Mark 2 and the other view know no description.
    for (const char* cut : {"2C", "32"}) {
      YlRcBarCutPtr c = YlRcBarCut::cast(object(cut).openObject());
      ASSERT_FALSE(c.isNull()) << cut;
      EXPECT_TRUE(!c->getDescIdArr() || c->getDescIdArr()->isEmpty()) << cut;
    }
  }
  odUninitialize();
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "semiauto.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    const int rc = std::system(audit.c_str());
    std::ifstream in(dir / "audit.txt");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << report;
    EXPECT_NE(report.find("No errors found"), std::string::npos) << report;
  }
  ::unsetenv("ORVA_UI_SNAPSHOTS");
  fs::remove_all(dir);
}

// A dialog library with ModMaskDialog but not ModMaskDialogEnd: the dialog is not opened (it would outlive
// the record it shares), and the pass goes on without it: Enter describes the picked cut.
TEST(DescriptionServicesHost, SemiAutomaticWithoutTheMaskDialogsEnd) {
  const fs::path dir = FreshFolder("semiauto-mask-only");
  ::setenv("TZRCBIN", LayerStandardCopy(dir).c_str(), 1);
  const std::string output = runHost(
      dir, "NEW\n\nDSLAYERS\nDSMASKONLY\nDSSEMISCENE\nDSSEMI\n500,3000\n\n1500,-700\n\n\nDSLISTDESC\nQUIT\n",
      "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" + kProbe.string() +
          "' ");
  EXPECT_EQ(LinesStarting(output, {"MessageBox", "MASK", "DESCRIPTION", "ui: dialog"}),
            (std::vector<std::string>{"MASKONLY 1", "DESCRIPTION 33 [&N&P&S&D1\\] per-part=0 lines 29:-1"}))
      << output;
  fs::remove_all(dir);
}

// A layer manager that refuses key word 7: the layer dialog opened from the mask dialog aborts and types two
// Esc into the view: the first ends the selection, and the pass describes nothing; the next pick follows
// and takes the second.
TEST(DescriptionServicesHost, SemiAutomaticWithTheLayerDialogAborted) {
  const fs::path dir = FreshFolder("semiauto-layers-aborted");
  ::setenv("TZRCBIN", LayerStandardCopy(dir).c_str(), 1);
  const std::string output = runHost(
      dir,
      "NEW\n\nDSREFUSELAYERS\n7\nDSSEMISCENE\nDSSEMI\n500,3000\n!window 129\nexpect 132 { ok }; click 1023\n!end\n"
      "DSLISTDESC\nQUIT\n",
      "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" + kProbe.string() +
          "' ");
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"MessageBox", "REFUSED", "DESCRIPTION", "ui: dialog"}),
            (std::vector<std::string>{"REFUSED 7", "ui: dialog PvReoDescription.tzr 129 \"Description\" opened (modeless)",
                                      "ui: dialog PvReoDescription.tzr 129: click 1023",
                                      "ui: dialog PvReoDescription.tzr 132 \"Description layers\" opened",
                                      "ui: dialog PvReoDescription.tzr 132 ended: -1",
                                      "ui: dialog PvReoDescription.tzr 129 closed"}))
      << output;
  size_t picks = 0;
  for (size_t at = output.find("Select a bar cut or a description:^C"); at != std::string::npos;
       at = output.find("Select a bar cut or a description:", at + 1))
    ++picks;
  EXPECT_EQ(picks, 1u) << output;
  fs::remove_all(dir);
}

// Without the dialog library the pick of two marks shows message 5068 and fails (12):
// Orva.exe runs from a folder holding every file of bin (hard links) but PvReoDescription.dll.
TEST(DescriptionServicesHost, BarListWithoutTheDialogLibrary) {
  const fs::path dir = FreshFolder("no-dialogs");
  const fs::path bin = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / ("bin-without-dialogs-" + std::to_string(::getpid()));
  fs::remove_all(bin);
  fs::create_directories(bin);
  for (const fs::directory_entry& file : fs::directory_iterator(ORVA_BIN_DIR))
    if (file.is_regular_file() && file.path().filename() != "PvReoDescription.dll")
      fs::create_hard_link(file.path(), bin / file.path().filename());
  std::ofstream(dir / "run.scr") << "NEW\n\nSETVAR\nPICKBOX\n100\nDSREFS\nDSPICK\n0,50\nQUIT\n";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" +
                              (bin / "Orva.exe").string() + "' /nologo /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                              kProbe.string() + "' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> lines = LinesStarting(output, {"REFS", "PICK"});
  EXPECT_EQ(lines, (std::vector<std::string>{"REFS 3", "PICK 12 - 0"})) << output;
  // Message 5068.
  const std::vector<std::string> boxes = LinesStarting(output, {"MessageBox"});
  ASSERT_EQ(boxes.size(), 1u) << output;
  EXPECT_NE(boxes[0].find("text=\"A rebar plug-in module cannot be loaded.\""), std::string::npos) << output;
  fs::remove_all(bin);
  fs::remove_all(dir);
}

}  // namespace

// The row description through Orva.exe over the example drawings: the row cut of each pre-selected,
// the row dialog beside the drags (its picture), the dimension and every bubble dragged: the straight row
// of two spacings gets a row dimension with a bubble per segment, the fan of three radial bars an arc
// dimension with one. The saved drawings read back strict with the new dimension over it and its bubbles;
// the pictures stay in build/tests/row-descriptions.
TEST(DescriptionServicesHost, RowDescriptionsOfTheExampleRows) {
  const fs::path dir = FreshFolder("rowdesc");
  ::setenv("TZRCBIN", LayerStandardCopy(dir).c_str(), 1);
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "row-descriptions";
  fs::create_directories(pictures);
  const struct {
    const char* drawing;
    const char* cut;  // the row cut described
    const char* drags;
    const char16_t* dimensionClass;
    unsigned bubbles;
  } rows[] = {
      {"row-dimensions", "22", "drag 650,-900\n650,-900\ndrag 200,-1400\n200,-1400\ndrag 900,-1500\n900,-1600\n",
       u"YlShBarRowDimension", 2},
      {"arc-dimensions", "22", "drag 1500,0\n1500,0\ndrag 1700,100\n1700,150\n", u"YlShBarArcDimension", 1},
  };
  for (const auto& row : rows) {
    const std::string name = row.drawing;
    fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / (name + ".dwg"), dir / (name + ".dwg"));
    ::setenv("ORVA_UI_SNAPSHOTS", pictures.c_str(), 1);
    const std::string script = "OPEN\n" + (dir / (name + ".dwg")).string() +
                               "\nDSLAYERS\nDSROWDESC\n" + row.cut + "\n!window 136\nsnapshot " + name + "-1F-dialog\n!end\n" +
                               row.drags + "SAVEAS\n" + (dir / (name + ".described.dwg")).string() + "\nPNGOUT\n" +
                               (pictures / (name + "-1F.png")).string() + "\n\n\nQUIT\n";
    const std::string output =
        runHost(dir, script,
                "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                    kProbe.string() + "' ");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_NE(output.find("Specify the position of the row dimension [YLRC]:"), std::string::npos) << output;
    EXPECT_NE(output.find("Specify the position of the description [YLRC]:"), std::string::npos) << output;
    EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
    for (const std::string& picture : {name + "-1F-dialog.png", name + "-1F.png"})
      EXPECT_TRUE(fs::exists(pictures / picture)) << picture << output;

    odInitialize(nullptr);
    for (const char* module :
         {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoBar.orx", "PvReoDescription.orx", "PvReoLayerManager.orx"})
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module)), false)
                       .isNull())
          << module;
    {
      OdDbDatabasePtr before = readStrict(dir / (name + ".dwg")), back = readStrict(dir / (name + ".described.dwg"));
      ASSERT_FALSE(back.isNull()) << output;
      const auto old = contents(before.get());
      int dimensions = 0;
      for (const auto& [handle, entity] : contents(back.get())) {
        if (old.count(handle)) continue;
        YlShBarRowDimensionPtr dimension =
            YlShBarRowDimension::cast(back->getOdDbObjectId(OdDbHandle(handle)).openObject());
        if (dimension.isNull()) continue;
        ++dimensions;
        EXPECT_EQ(entity.first, OdString(row.dimensionClass)) << name;
        OdDbObjectIdArray bars, descriptions;
        dimension->getDescribedBars(bars);
        dimension->getDescIdArray(descriptions);
        ASSERT_EQ(bars.size(), 1u) << name;
        EXPECT_EQ(bars[0].getHandle(), OdDbHandle(row.cut)) << name;
        EXPECT_EQ(descriptions.size(), row.bubbles) << name << output;
        for (const OdDbObjectId& id : descriptions) EXPECT_FALSE(YlShBarDescription::cast(id.openObject()).isNull());
      }
      EXPECT_EQ(dimensions, 1) << name << output;
    }
    odUninitialize();
  }
}

// The description types and the other roads of the row description through Orva.exe over the example
// row drawing: type 5 over the row cut 22 hides its inner bars, a bubble on each segment; type 8 over 31
// (given the formwork cut its bars are worked out over) with droop schemes checked in the dialog: the bar
// picked stays, a scheme hangs beside it; that dimension described anew (its settings, its schemes, the
// old one gone); three single cuts of one mark collected, 6357 answered Yes, described as one row (type 0). The
// saved drawing reads back strict, and opened and saved again it reads back equal.
TEST(DescriptionServicesHost, RowDescriptionTypesSchemesSingleCutsAndARedescription) {
  const fs::path dir = FreshFolder("rowdesc-types");
  ::setenv("TZRCBIN", LayerStandardCopy(dir).c_str(), 1);
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "row-descriptions";
  fs::create_directories(pictures);
  ::setenv("ORVA_UI_SNAPSHOTS", pictures.c_str(), 1);
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg", dir / "row-dimensions.dwg");
  const std::string script =
      "OPEN\n" + (dir / "row-dimensions.dwg").string() +
      "\nDSLAYERS\n"
      "DSROWSTYLE\n5\nDSROWDESC\n22\ndrag 650,-900\n650,-900\ndrag 200,-1400\n200,-1400\n"
      "DSFORMCUT\n31\nDSROWSTYLE\n8\nDSROWDESC\n31\n!window 136\ncheck 1091 1\nsnapshot row-style-8-dialog\n!end\n"
      "drag 550,-3900\n550,-3900\ndrag 300,-4300\n300,-4300\n550,-2900\n"
      "DSROWDESC\nLAST\ndrag 650,-4500\n650,-4500\ndrag 300,-4800\n300,-4800\n550,-2900\n"
      "DSCUTS\nDSROWSTYLE\n5\nDSROWDESC\n#0\nALL\n\n!msgbox YES\ndrag 2000,1000\n2000,1000\ndrag 2500,500\n2500,500\n"
      // The first single cut (52) moved: its dimension, told of it, keeps its bubble.
      "MOVE\n#52\n\n0,0\n100,0\n"
      "SAVEAS\n" + (dir / "described.dwg").string() + "\nPNGOUT\n" + (pictures / "row-description-types.png").string() +
      "\n\n\nOPEN\n" + (dir / "described.dwg").string() + "\nSAVEAS\n" + (dir / "again.dwg").string() + "\nQUIT\n";
  const std::string output =
      runHost(dir, script,
              "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                  kProbe.string() + "' ");
  ::unsetenv("ORVA_UI_SNAPSHOTS");
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
  EXPECT_EQ(output.find("failed"), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"MessageBox"}),
            (std::vector<std::string>{"MessageBox type=0x00000024 answer=6 caption=\"MOBREL RC\" text=\"Describe the "
                                      "highlighted bar cuts as one row?\""}))
      << output;
  for (const char* picture : {"row-style-8-dialog.png", "row-description-types.png"})
    EXPECT_TRUE(fs::exists(pictures / picture)) << picture;

  odInitialize(nullptr);
  for (const char* module : {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoBar.orx", "PvReoDescription.orx",
                             "PvReoLayerManager.orx", "PvReoBarSummary.orx"})
    ASSERT_FALSE(odrxDynamicLinker()
                     ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module)), false)
                     .isNull())
        << module;
  {
    OdDbDatabasePtr before = readStrict(dir / "row-dimensions.dwg"), back = readStrict(dir / "described.dwg"),
                    again = readStrict(dir / "again.dwg");
    ASSERT_FALSE(back.isNull()) << output;
    ASSERT_FALSE(again.isNull()) << output;
    EXPECT_TRUE(contents(back.get()) == contents(again.get())) << "the reopened drawing saved again";
    const auto old = contents(before.get());
    auto openedIn = [&](const char* handle) { return back->getOdDbObjectId(OdDbHandle(handle)).openObject(); };
    std::map<std::string, int> described;
    for (const auto& [handle, entity] : contents(back.get())) {
      if (old.count(handle)) continue;
      YlShBarRowDimensionPtr dimension =
          YlShBarRowDimension::cast(back->getOdDbObjectId(OdDbHandle(handle)).openObject());
      if (dimension.isNull()) continue;
      OdDbObjectIdArray bars, descriptions, schemes;
      dimension->getDescribedBars(bars);
      dimension->getDescIdArray(descriptions);
      dimension->getSchemeIdArray(schemes);
      ASSERT_FALSE(bars.isEmpty());
      const std::string of = bars.size() == 1 ? win::utf16ToUtf8(bars[0].getHandle().ascii().c_str()) : "singles";
      ++described[of];
      // One bubble each: type 5 describes the whole dimension (22's two segments, the singles moved since).
      EXPECT_EQ(descriptions.size(), 1u) << of;
      for (const OdDbObjectId& id : descriptions) EXPECT_FALSE(YlShBarDescription::cast(id.openObject()).isNull());
      if (of == "31") {
        EXPECT_EQ(dimension->getDescType(), 8);
        EXPECT_TRUE(dimension->schemeReclined());
        EXPECT_FALSE(schemes.isEmpty());
        for (const OdDbObjectId& id : schemes) EXPECT_FALSE(id.isNull() || id.isErased() || id.openObject().isNull());
      } else {
        EXPECT_EQ(dimension->getDescType(), 5) << of;
        EXPECT_TRUE(schemes.isEmpty()) << of;
      }
      if (of != "singles") continue;
      // The single cuts stand at one spot across the bars, so the dimension has no segment: type 5 hides none
      // of them.
      EXPECT_EQ(bars.size(), 3u);
      for (const OdDbObjectId& id : bars) {
        YlRcBarCutPtr cut = YlRcBarCut::cast(id.openObject());
        ASSERT_FALSE(cut.isNull());
        EXPECT_EQ(cut->visibility(), OdDb::kVisible);
      }
    }
    EXPECT_EQ(described, (std::map<std::string, int>{{"22", 1}, {"31", 1}, {"singles", 1}})) << output;
    // The bars left shown: 22 the ends of its two segments, the lone one inside with its neighbour on the
    // wider side; 31 the one picked (550 is its sixth bar).
    for (const auto& [row, shown] :
         std::vector<std::pair<const char*, std::string>>{{"22", "10001100001"}, {"31", "00000100000"}}) {
      YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(openedIn(row));
      ASSERT_FALSE(cut.isNull()) << row;
      std::string states;
      if (const OdArray<OdInt32>* list = cut->getBarVisibility())
        for (OdInt32 v : *list) states += std::to_string(v);
      EXPECT_EQ(states, shown) << row;
    }
  }
  odUninitialize();
  fs::remove_all(dir);
}

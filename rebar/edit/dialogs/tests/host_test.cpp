// The edit dialogs in Orva.exe over the real edit plug-in and the real library, on the edit engine probe's
// scenes: the segment editor driven by the script's window blocks at the plug-in's prompts, and the change
// commands' dialogs by its dialog blocks; the drawings read back strictly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "drawing_read.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string field(const std::string& output, const std::string& name) {
  std::smatch m;
  return std::regex_search(output, m, std::regex(name + "=([0-9A-F]+)")) ? m[1].str() : std::string();
}

// The bar's definition and its mark.
YlRcBarDefinitionPtr definitionOf(OdDbDatabase* db, const std::string& handle, std::u16string& mark) {
  OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(handle).c_str())));
  YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
  if (bar.isNull()) return YlRcBarDefinitionPtr();
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
  if (!definition.isNull()) mark = definition->getNrItem();
  return definition;
}

// The bar's vertices in the world (drawing units) and its mark.
std::vector<OdGePoint3d> barPoints(OdDbDatabase* db, const std::string& handle, std::u16string& mark) {
  std::vector<OdGePoint3d> points;
  OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(handle).c_str())));
  YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
  YlRcBarDefinitionPtr definition = definitionOf(db, handle, mark);
  if (bar.isNull() || definition.isNull()) return points;
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  OdGeMatrix3d matrix;
  bar->getMatrix(0, matrix);
  for (int32_t i = 0; i < vertices.length(); ++i)
    points.push_back(OdGePoint3d(vertices[i]->point.x * 1000, vertices[i]->point.y * 1000, 0).transformBy(matrix));
  return points;
}

// The engine probe's scene made by its command in a folder of its own, and the modules the runs load.
struct ProbeScene {
  fs::path dir;
  std::string modules, made;
};
ProbeScene makeScene(const std::string& prefix, const std::string& command) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  ProbeScene s;
  s.dir = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
  fs::remove_all(s.dir);
  fs::create_directories(s.dir);
  s.modules = "/ld PvReoConcrete.orx /ld PvReoEdit.orx /ld '" + std::string(ENGINE_PROBE) + "' /ld '" +
              std::string(SEGMENT_PROBE) + "' ";
  s.made = runHost(s.dir, command + "\nQSAVE\n" + (s.dir / "scene.dwg").string() + "\nQUIT\n", s.modules);
  return s;
}

// A run in the scene's folder as the data folders (the sheet's steel lists from its design-code table), the
// variables as they were afterwards.
std::string runWithDataFolder(const ProbeScene& s, const std::string& script) {
  std::ofstream(s.dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  const fs::path was = fs::current_path();
  fs::current_path(s.dir);
  std::vector<std::pair<const char*, std::string>> before;
  for (const char* name : {"TZRCDAT", "TZRCUDAT"}) {
    if (const char* value = std::getenv(name)) before.emplace_back(name, value);
    ::setenv(name, s.dir.c_str(), 1);
  }
  const std::string output = runHost(s.dir, script, s.modules);
  for (const char* name : {"TZRCDAT", "TZRCUDAT"}) ::unsetenv(name);
  for (const auto& [name, value] : before) ::setenv(name, value.c_str(), 1);
  fs::current_path(was);
  return output;
}

TEST(EditDialogsHost, SegmentEditorLengthAngleThenCancelOrOk) {
  const ProbeScene scene = makeScene("orva-segment-editor-", "EDITSEGSCENE");
  const fs::path& dir = scene.dir;
  const std::string& modules = scene.modules;
  const std::string& made = scene.made;
  const std::string d = field(made, "d");
  ASSERT_FALSE(d.empty()) << made;
  // Segment 0 of the bar at (5000, 10000), its start staying; 1.5 m; the angle mode by its radio, 15 degrees.
  const std::string edit = "EDITSEGRUN\n#" + d + "\n5500,10000\n5000,10000\n1500\n" +
                           "!window 138\nclick 1072\n!end\n15\n";
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" + edit +
                             "!window 138\nclick 2\n!end\nSAVEAS\n" + (dir / "cancelled.dwg").string() + "\n" +
                             "EDITSEGRUN\n#" + d + "\n5500,10000\n5000,10000\n1500\n" +
                             "!window 138\nclick 1\n!end\nSAVEAS\n" + (dir / "kept.dwg").string() + "\nQUIT\n";
  const std::string output = runHost(dir, script, modules);
  // The plug-in answers that it ran, whatever the user chose; the drawings tell.
  EXPECT_EQ(LinesStarting(output, {"SEGMENTEDITOR "}),
            (std::vector<std::string>{"SEGMENTEDITOR result=1", "SEGMENTEDITOR result=1"}))
      << output;

  OdDbDatabasePtr cancelled = readStrict(dir / "cancelled.dwg");
  ASSERT_FALSE(cancelled.isNull()) << output;
  std::u16string mark;
  std::vector<OdGePoint3d> points = barPoints(cancelled.get(), d, mark);
  ASSERT_EQ(points.size(), 3u) << output;
  EXPECT_EQ(mark, u"6");
  EXPECT_TRUE((points[1] - points[0]).isEqualTo(OdGeVector3d(1000, 0, 0), OdGeTol(1e-6)));
  EXPECT_TRUE((points[2] - points[1]).isEqualTo(OdGeVector3d(0, 500, 0), OdGeTol(1e-6)));

  OdDbDatabasePtr kept = readStrict(dir / "kept.dwg");
  ASSERT_FALSE(kept.isNull()) << output;
  points = barPoints(kept.get(), d, mark);
  ASSERT_EQ(points.size(), 3u) << output;
  EXPECT_NE(mark, u"6");  // the edited bar on a mark of its own
  EXPECT_TRUE((points[1] - points[0]).isEqualTo(OdGeVector3d(1500, 0, 0), OdGeTol(1e-6)))
      << points[1].x - points[0].x << "," << points[1].y - points[0].y;
  fs::remove_all(dir);
}

// A script that runs out while the anchorage step waits ends the run with a failure (exit status 1), at
// once: the host's Escape ends the step as cancelled instead of being asked for again.
TEST(EditDialogsHost, AScriptEndingInTheAnchorageStepFailsTheRunWithoutHanging) {
  const ProbeScene scene = makeScene("orva-segment-ends-", "EDITSEGSCENE");
  const fs::path& dir = scene.dir;
  const std::string d = field(scene.made, "d");
  ASSERT_FALSE(d.empty()) << scene.made;
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\nEDITSEGRUN\n#" + d +
                             "\n5500,10000\n5000,10000\n!window 138\nclick 1077\n!end\n";
  const auto started = std::chrono::steady_clock::now();
  const std::string output = runHost(dir, script, scene.modules);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << output;
  EXPECT_NE(output.find("(exit status 256)"), std::string::npos) << "exit code 1: " << output;
  EXPECT_NE(output.find("The script ended inside the command"), std::string::npos) << output;
  // Ended by the step's own cancel, not by the host's guard against a command that keeps asking.
  EXPECT_EQ(output.find("keeps asking"), std::string::npos) << output;
  fs::remove_all(dir);
}

// The end anchorage of a whole mark through dialog 135 (a hook at both ends), then the bends of one bar
// through dialog 136 (all bends 60): every bar of mark 1 hooked, the one bar under a mark of its own with
// the new bend; the ring overlap dialog on the ring; the drawing read back strictly.
TEST(EditDialogsHost, EndAnchorageBendsAndRingThroughTheDialogs) {
  const ProbeScene scene = makeScene("orva-edit-dialogs-", "EDITSCENE");
  const fs::path& dir = scene.dir;
  const std::string& modules = scene.modules;
  const std::string& made = scene.made;
  const std::string plain = field(made, "plain"), plain2 = field(made, "plain2"), ring = field(made, "ring");
  ASSERT_FALSE(plain.empty()) << made;
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "!dialog\nselect 1055 0\ncheck 1057 1\ncheck 1058 1\nsnapshot anchor_change\nok\n!end\n" +
                             "YlRcAnchorChangeItem\n#" + plain + "\n" +
                             "!dialog\nclick 1060\ntype 1025 \"60\"\nsnapshot bend_change\nok\n!end\n" +
                             "YlRcFilletChangeBar\n#" + plain2 + "\n" +
                             "!dialog\nsnapshot ring_change\ncancel\n!end\nRINGRUN\n#" + ring + "\n" +
                             "SAVEAS\n" + (dir / "changed.dwg").string() + "\nQUIT\n";
  const fs::path was = fs::current_path();
  fs::current_path(dir);
  fs::create_directories(PICTURE_DIR);
  ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
  const std::string output = runHost(dir, script, modules);
  ::unsetenv("ORVA_UI_SNAPSHOTS");
  fs::current_path(was);
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  // The ring's dialog filled from the ring's own values; cancelled, it changes nothing.
  EXPECT_NE(output.find("static 1282 \"Mark 3, diameter 10\""), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"RINGOVERLAP "}), std::vector<std::string>{"RINGOVERLAP result=0"}) << output;
  for (const char* picture : {"anchor_change.png", "bend_change.png", "ring_change.png"})
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / picture)) << picture;
  OdDbDatabasePtr db = readStrict(dir / "changed.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  std::u16string firstMark, secondMark;
  YlRcBarDefinitionPtr first = definitionOf(db.get(), plain, firstMark), second = definitionOf(db.get(), plain2, secondMark);
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(firstMark, u"1");
  EXPECT_NE(secondMark, u"1");
  EXPECT_FALSE(secondMark.empty());
  for (YlRcBarDefinition* definition : {first.get(), second.get()}) {
    YlRcBarAnchor anchors[2];
    definition->getAnchors(anchors);
    EXPECT_TRUE(anchors[0].type && anchors[1].type) << output;
  }
  // The corner's bend (a fillet of 40) stays on the mark's bars; the one bar's bends take the 60 mm inner
  // diameter.
  auto bends = [](YlRcBarDefinition* definition) {
    YlRcBarVertexArray vertices;
    definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<double> inner;
    for (int32_t i = 1; i + 1 < vertices.length(); ++i) inner.push_back(vertices[i]->fillet);
    return inner;
  };
  const std::vector<double> kept = bends(first.get()), changed = bends(second.get());
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](double f) { return std::abs(f - 0.04) < 1e-9; }), 1);
  for (double fillet : changed) EXPECT_NEAR(fillet, (0.060 + 0.012) / 2, 1e-9);
  fs::remove_all(dir);
}

// Enter on a control of the sheet that is no edit (a radio button) presses its default button, the first
// accept button: the diameter chosen before it is applied to the picked bar (36), not dropped by an end of
// -1; the drawing read back strictly.
TEST(EditDialogsHost, EnterInThePropertiesSheetAppliesWhatWasChosen) {
  const ProbeScene scene = makeScene("orva-bar-sheet-enter-", "EDITSCENE");
  const fs::path& dir = scene.dir;
  const std::string plain = field(scene.made, "plain");
  ASSERT_FALSE(plain.empty()) << scene.made;
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "!dialog\nselect 1021 \"16.0\"\nkey 1012 enter\n!end\n" + "PROPRUN\n#" + plain +
                             "\nSAVEAS\n" + (dir / "entered.dwg").string() + "\nQUIT\n";
  const std::string output = runWithDataFolder(scene, script);
  EXPECT_NE(output.find("dialog PvReoEdit.tzr 129 ended: 36"), std::string::npos) << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  OdDbDatabasePtr db = readStrict(dir / "entered.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  std::u16string mark;
  YlRcBarDefinitionPtr definition = definitionOf(db.get(), plain, mark);
  ASSERT_FALSE(definition.isNull());
  EXPECT_NEAR(definition->getBarDiameter(), 0.016, 1e-9) << output;
  fs::remove_all(dir);
}

}  // namespace

// The properties sheet of the edit plug-in's bar edit on a bar of mark 1 through dialog 129: the anchorage
// and bend dialogs in between, then diameter 16 for the whole mark (1009) changes both bars of the mark;
// the drawing read back strictly.
TEST(EditDialogsHost, PropertiesSheetChangesTheWholeMark) {
  const ProbeScene scene = makeScene("orva-bar-sheet-", "EDITSCENE");
  const fs::path& dir = scene.dir;
  const std::string& made = scene.made;
  const std::string plain = field(made, "plain"), plain2 = field(made, "plain2");
  ASSERT_FALSE(plain.empty()) << made;
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "!dialog\ntype 1030 \"P16\"\nclick 1034\n!end\n!dialog\nok\n!end\n" +
                             "!dialog\nclick 1035\n!end\n!dialog\nok\n!end\n" +
                             "!dialog\nselect 1021 \"16.0\"\nsnapshot bar_sheet_host\nclick 1009\n!end\n" +
                             "PROPRUN\n#" + plain + "\nSAVEAS\n" + (dir / "changed.dwg").string() + "\nQUIT\n";
  fs::create_directories(PICTURE_DIR);
  ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
  const std::string output = runWithDataFolder(scene, script);
  ::unsetenv("ORVA_UI_SNAPSHOTS");
  // The anchorage and bend buttons open their dialogs and the same sheet comes back, the typed name kept.
  for (const char* ended : {"dialog PvReoEdit.tzr 129 ended: 101", "dialog PvReoEdit.tzr 135 ended: IDOK",
                            "dialog PvReoEdit.tzr 129 ended: 102", "dialog PvReoEdit.tzr 136 ended: IDOK",
                            "dialog PvReoEdit.tzr 129 ended: 37"})
    EXPECT_NE(output.find(ended), std::string::npos) << ended << "\n" << output;
  EXPECT_EQ(LinesStarting(output, {"PROPERTIES "}), std::vector<std::string>{"PROPERTIES result=1"}) << output;
  OdDbDatabasePtr db = readStrict(dir / "changed.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  for (const std::string& handle : {plain, plain2}) {
    std::u16string mark;
    YlRcBarDefinitionPtr definition = definitionOf(db.get(), handle, mark);
    ASSERT_FALSE(definition.isNull()) << handle;
    EXPECT_NEAR(definition->getBarDiameter(), 0.016, 1e-9) << handle << "\n" << output;
    EXPECT_EQ(mark, u"1") << handle;
    EXPECT_EQ(std::u16string(definition->getName() ? definition->getName() : u""), u"P16") << handle;
  }
  fs::remove_all(dir);
}

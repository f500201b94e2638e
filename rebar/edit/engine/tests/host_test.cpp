// The engine in Orva.exe with the tests' probe plug-in: the record filled for picked bars, the locked-layer
// check, a save after the filling that reads back strictly and unchanged, and the anchorage drag under drag
// lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "drawing_read.h"
#include "host_run.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string field(const std::string& output, const std::string& name) {
  std::smatch m;
  return std::regex_search(output, m, std::regex(name + "=([0-9A-F]+)")) ? m[1].str() : std::string();
}

TEST(EditEngineHost, FillsSavesAndDrags) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-engine-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string modules = "/ld PvReoEdit.orx /ld '" + std::string(EDIT_PROBE) + "' ";
  const std::string made = runHost(dir, "EDITSCENE\nQSAVE\n" + (dir / "scene.dwg").string() + "\nQUIT\n", modules);
  const std::string plain = field(made, "plain"), plain2 = field(made, "plain2"), locked = field(made, "locked"),
                    ring = field(made, "ring");
  ASSERT_FALSE(plain.empty()) << made;
  ASSERT_FALSE(ring.empty()) << made;

  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "EDITFILL\n#" + plain + "\n\n" +            // one bar of mark 1
                             "EDITFILL\n#" + plain + "\n#" + plain2 + "\n\n" +  // both bars of mark 1
                             "EDITFILL\n#" + plain + "\n#" + locked + "\n\n" +  // marks 1 and 2, one locked
                             "EDITFILL\n#" + ring + "\n\n" +
                             "EDITJIG\ndrag 9,1\ndrag 1,1\n2,1\n" +
                             "EDITJIG\ndrag 9,1\n5,5\n" +
                             "SAVEAS\n" + (dir / "filled.dwg").string() + "\nQUIT\n";
  const std::string output = runHost(dir, script, modules);
  const std::vector<std::string> fills = LinesStarting(output, {"FILL "});
  ASSERT_EQ(fills.size(), 4u) << output;
  EXPECT_EQ(fills[0],
            "FILL itemNumber=1 barDiameter=12 steelGrade=B500B steelName=steel concreteClass=C30/37 definitionKind=0 "
            "definitionName=21;x faceDimensions=0 colorIndex=256 layer=0 linetypeScale=1 canEditLengths=1 "
            "canEditBends=1 canKeepCover=1 bendDiameterCount=1 anchorChoice=4 overlapPosition=0 ringAngle=0.0000 "
            "overlapLength=-1.0000 locked=0");
  EXPECT_NE(fills[1].find("itemNumber=1 barDiameter=12 "), std::string::npos) << fills[1];
  EXPECT_NE(fills[1].find("canEditLengths=0 "), std::string::npos) << fills[1];
  EXPECT_NE(fills[2].find("itemNumber=-1 barDiameter=0 "), std::string::npos) << fills[2];
  EXPECT_NE(fills[2].find("layer= "), std::string::npos) << fills[2];
  EXPECT_NE(fills[2].find("locked=1"), std::string::npos) << fills[2];
  EXPECT_NE(fills[3].find("itemNumber=3 "), std::string::npos) << fills[3];
  EXPECT_NE(fills[3].find("definitionKind=1 definitionName=TT12 "), std::string::npos) << fills[3];
  EXPECT_NE(fills[3].find("canEditBends=0 canKeepCover=0 "), std::string::npos) << fills[3];
  EXPECT_NE(fills[3].find("overlapPosition=1 ringAngle=6.7832 overlapLength=0.0750 "), std::string::npos)
      << fills[3];
  EXPECT_EQ(LinesStarting(output, {"ANCHOR "}),
            (std::vector<std::string>{"ANCHOR status=5100 end=1 nearFirst=1", "ANCHOR status=5100 end=2 nearFirst=0"}))
      << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;

  // The filling only reads: the drawing saved after it is the one it opened.
  OdDbDatabasePtr before = readStrict(dir / "scene.dwg");
  OdDbDatabasePtr after = readStrict(dir / "filled.dwg");
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(contents(before.get()), contents(after.get()));
  EXPECT_FALSE(contents(after.get()).empty());
  fs::remove_all(dir);
}

struct BarRead {
  std::u16string mark;
  double diameter = 0.0;
  int32_t anchors = 0;  // bit 0 start, bit 1 end
  double bend = 0.0;    // the fillet at the first inner vertex
  int16_t colour = 0;
  std::vector<OdGePoint3d> points;  // the vertices in the world, storage units from the insertion
};

BarRead readBar(OdDbDatabase* db, const std::string& handle) {
  BarRead out;
  OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(handle).c_str())));
  YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
  if (bar.isNull()) return out;
  out.colour = bar->colorIndex();
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
  if (definition.isNull()) return out;
  out.mark = definition->getNrItem();
  out.diameter = definition->getBarDiameter();
  YlRcBarAnchor anchors[2];
  definition->getAnchors(anchors);
  out.anchors = (anchors[0].type ? 1 : 0) | (anchors[1].type ? 2 : 0);
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (vertices.length() > 2) out.bend = vertices[1]->fillet;
  OdGeMatrix3d matrix;
  bar->getMatrix(0, matrix);
  for (int32_t i = 0; i < vertices.length(); ++i)
    out.points.push_back(OdGePoint3d(vertices[i]->point.x * 1000, vertices[i]->point.y * 1000, 0).transformBy(matrix));
  return out;
}

TEST(EditEngineHost, ChangeCommandsAndTheSheetOfWholeMarks) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-change-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string modules = "/ld PvReoConcrete.orx /ld PvReoEdit.orx /ld '" + std::string(EDIT_PROBE) + "' ";
  const std::string made = runHost(dir, "EDITSCENE\nQSAVE\n" + (dir / "scene.dwg").string() + "\nQUIT\n", modules);
  const std::string plain = field(made, "plain"), plain2 = field(made, "plain2"), ring = field(made, "ring");
  ASSERT_FALSE(plain.empty()) << made;

  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" + "EDITVALID\n" +
                             "EDITHOOKS\nYlRcAnchorChangeItem\n#" + plain + "\n" +     // mark 1, both bars
                             "EDITSTARTHOOK\nYlRcAnchorChangeBar\n#" + plain2 + "\n" +  // the second bar alone
                             "EDITBENDS\nYlRcFilletChangeItem\n#" + plain + "\n" +
                             "SAVEAS\n" + (dir / "bends.dwg").string() + "\n" + "EDITPROPS\n" + "SAVEAS\n" + (dir / "changed.dwg").string() + "\nQUIT\n";
  // Run from the scratch folder: no other test's item manager lies where a module is looked for by name.
  const fs::path was = fs::current_path();
  fs::current_path(dir);
  const std::string output = runHost(dir, script, modules);
  fs::current_path(was);
  EXPECT_EQ(LinesStarting(output, {"PROPERTIES "}), std::vector<std::string>{"PROPERTIES 1"}) << output;
  // A typed mark in use: the item manager of the installation offers to shift the marks up (one box).
  EXPECT_EQ(LinesStarting(output, {"VALID "}),
            std::vector<std::string>{"VALID 1 boxes=1 last=Mark 1 is in use. Shift the marks from 1 to 1 up to make room?"})
      << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;

  {
    // The bend dialog's 60 mm inner diameter at the inner vertex of the 12 mm bar.
    OdDbDatabasePtr bends = readStrict(dir / "bends.dwg");
    ASSERT_FALSE(bends.isNull());
    EXPECT_NEAR(readBar(bends.get(), plain).bend, (0.060 + 0.012) / 2, 1e-9);
  }
  OdDbDatabasePtr db = readStrict(dir / "changed.dwg");
  ASSERT_FALSE(db.isNull());
  const BarRead first = readBar(db.get(), plain), second = readBar(db.get(), plain2), rung = readBar(db.get(), ring);
  // Mark 1 took the hooks at both ends, the new bends and the sheet's diameter and colour (a ring among the
  // marks leaves its bends alone).
  EXPECT_EQ(first.mark, u"1");
  EXPECT_EQ(first.anchors, 3);
  EXPECT_DOUBLE_EQ(first.diameter, 0.016);
  // The bend grew with the diameter (the standard's least mandrel of a 16 mm bar may raise it further).
  EXPECT_GE(first.bend, (0.060 + 0.016) / 2 - 1e-9);
  EXPECT_EQ(first.colour, 3);
  // The second bar left mark 1 for a mark of its own with the start hook only.
  EXPECT_NE(second.mark, u"1");
  EXPECT_FALSE(second.mark.empty());
  EXPECT_EQ(second.anchors, 1);
  EXPECT_EQ(rung.mark, u"3");
  EXPECT_DOUBLE_EQ(rung.diameter, 0.016);
  EXPECT_EQ(rung.colour, 3);
  // No temporary definition is left behind.
  OdDbObjectId zero;
  EXPECT_NE(GetBarDefinitionIdInDatabase(u"0", zero, db.get()), 0);
  fs::remove_all(dir);
}

TEST(EditEngineHost, SegmentLengthAndAngleChanges) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-segments-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  const std::string modules =
      "/ld PvReoConcrete.orx /ld PvReoCutView.orx /ld PvReoEdit.orx /ld '" + std::string(EDIT_PROBE) + "' ";
  const std::string made =
      runHost(dir, "EDITSEGSCENE\nQSAVE\n" + (dir / "scene.dwg").string() + "\nQUIT\n", modules);
  const std::string a = field(made, "a"), b = field(made, "b"), c = field(made, "c"), d = field(made, "d"),
                    e = field(made, "e"), row = field(made, "row"), rowCut = field(made, "rowcut");
  ASSERT_FALSE(rowCut.empty()) << made;
  OdGePoint3d rowStart;
  {
    OdDbDatabasePtr scene = readStrict(dir / "scene.dwg");
    ASSERT_FALSE(scene.isNull()) << made;
    const BarRead read = readBar(scene.get(), row);
    ASSERT_EQ(read.points.size(), 2u) << made;
    rowStart = read.points[0];
  }
  // The user's angle settings, which the angle prompts must leave as they were.
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "SETVAR\nANGDIR\n1\nSETVAR\nAUNITS\n3\nSETVAR\nANGBASE\n0.5\n" +
                             // the whole mark: the start of bar a fixed (a point before it); a negative
                             // and a zero length refused and asked again, then 3 m typed
                             "YlRcLengthChangeItem\n#" + a + "\n-100,10000\n-5\n0\n3000\n" +
                             "SAVEAS\n" + (dir / "longer.dwg").string() + "\n" +
                             // bar b alone: the end fixed, 2 m typed
                             "YlRcSecLenChanBar\n#" + b + "\n3100,12000\n2000\n" +
                             // mark 6: its first segment (picked on it) turned by a point due north of the
                             // fixed start (the base direction kept), its end on the old length
                             "YlRcAngleChangeItem\n#" + d + "\n5500,10000\n4900,10000\n\n5000,11000\n" +
                             // mark 7's row picked through its cut, as in a cut view: the start kept, 1.5 m typed
                             "YlRcLengthChangeItem\n#" + rowCut + "\n-500,20000\n1500\n" +
                             "SAVEAS\n" + (dir / "changed.dwg").string() + "\nQUIT\n";
  const fs::path was = fs::current_path();
  fs::current_path(dir);
  const std::string output = runHost(dir, script, modules);
  fs::current_path(was);
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  size_t refusals = 0;
  for (size_t at = output.find("Enter a number greater than zero."); at != std::string::npos;
       at = output.find("Enter a number greater than zero.", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, 2u) << output;
  {
    OdDbDatabasePtr longer = readStrict(dir / "longer.dwg");
    ASSERT_FALSE(longer.isNull()) << output;
    for (const std::string& bar : {a, b, c}) {
      const BarRead read = readBar(longer.get(), bar);
      ASSERT_EQ(read.points.size(), 2u) << bar << output;
      EXPECT_EQ(read.mark, u"5");
      EXPECT_NEAR(read.points[0].distanceTo(read.points[1]), 3000.0, 1e-6) << bar;
    }
    const BarRead first = readBar(longer.get(), a);
    EXPECT_TRUE(first.points[0].isEqualTo(OdGePoint3d(0, 10000, 0), OdGeTol(1e-6)))
        << first.points[0].x << "," << first.points[0].y << " " << first.points[1].x << "," << first.points[1].y;
  }
  OdDbDatabasePtr db = readStrict(dir / "changed.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  EXPECT_EQ(db->getANGDIR(), true);
  EXPECT_EQ(db->getAUNITS(), 3);
  EXPECT_DOUBLE_EQ(db->getANGBASE(), 0.5);
  const BarRead first = readBar(db.get(), a), second = readBar(db.get(), b), third = readBar(db.get(), c);
  // Bar b: a mark of its own, 2 m, its end where it was; the new mark is announced.
  EXPECT_NE(second.mark, u"5");
  EXPECT_FALSE(second.mark.empty());
  EXPECT_NE(output.find("Bar mark " + win::utf16ToUtf8(second.mark) + " created."), std::string::npos) << output;
  ASSERT_EQ(second.points.size(), 2u);
  EXPECT_NEAR(second.points[0].distanceTo(second.points[1]), 2000.0, 1e-6);
  EXPECT_TRUE(second.points[1].isEqualTo(OdGePoint3d(3000, 12000, 0), OdGeTol(1e-6)))
      << second.points[0].x << "," << second.points[0].y << " " << second.points[1].x << "," << second.points[1].y;
  // Mark 5 as it was made longer; mark 6 with its first segment to the north, its last vertex kept.
  for (const BarRead* read : {&first, &third}) {
    ASSERT_EQ(read->points.size(), 2u) << output;
    EXPECT_EQ(read->mark, u"5");
    EXPECT_TRUE((read->points[1] - read->points[0]).isEqualTo(OdGeVector3d(3000, 0, 0), OdGeTol(1e-6)));
  }
  // Mark 7: the row's bars 1.5 m long, the first one's start where it was; its cut still draws the row.
  {
    const BarRead read = readBar(db.get(), row);
    ASSERT_EQ(read.points.size(), 2u) << output;
    EXPECT_EQ(read.mark, u"7");
    EXPECT_NEAR(read.points[0].distanceTo(read.points[1]), 1500.0, 1e-6) << output;
    EXPECT_TRUE(read.points[0].isEqualTo(rowStart, OdGeTol(1e-6)))
        << read.points[0].x << "," << read.points[0].y << " " << read.points[1].x << "," << read.points[1].y;
    OdDbObjectId cutId = db->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(rowCut).c_str())));
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(cutId.openObject());
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(cut->getRefId().getHandle().ascii(), OdString(win::utf8ToUtf16(row).c_str()));
  }
  for (const std::string& bar : {d, e}) {
    const BarRead read = readBar(db.get(), bar);
    ASSERT_EQ(read.points.size(), 3u) << bar << output;
    EXPECT_EQ(read.mark, u"6");
    const OdGePoint3d origin = bar == d ? OdGePoint3d(5000, 10000, 0) : OdGePoint3d(5000, 12000, 0);
    EXPECT_TRUE(read.points[0].isEqualTo(origin, OdGeTol(1e-6))) << bar << output;
    EXPECT_TRUE(read.points[1].isEqualTo(origin + OdGeVector3d(0, 1000, 0), OdGeTol(1e-6)))
        << bar << " " << read.points[1].x << "," << read.points[1].y;
    EXPECT_TRUE(read.points[2].isEqualTo(origin + OdGeVector3d(1000, 500, 0), OdGeTol(1e-6)))
        << bar << " " << read.points[2].x << "," << read.points[2].y;
  }
  fs::remove_all(dir);
}

// The segment editor in Orva.exe on a bar of mark 6, its dialog played at the prompts: a length, an angle, a
// straight anchorage at the end and one along the formwork at the start; Cancel leaves the drawing as it was
// in one undo step, OK keeps it with the start's added segment counted; both drawings read back strictly.
TEST(EditEngineHost, SegmentEditorRuns) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-editor-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string modules = "/ld PvReoConcrete.orx /ld PvReoEdit.orx /ld '" + std::string(EDIT_PROBE) + "' ";
  const std::string made =
      runHost(dir, "EDITSEGSCENE\nQSAVE\n" + (dir / "scene.dwg").string() + "\nQUIT\n", modules);
  const std::string d = field(made, "d"), e = field(made, "e");
  ASSERT_FALSE(d.empty()) << made;
  const std::string run = "EDITSEGS\n#" + d + "\n5500,10000\n5000,10000\n" +  // segment 0, its start stays
                          "1500\n'SEGDLG\nkind 1\n15\n" +                        // 1.5 m, 15 degrees
                          "'SEGDLG\nkind 2 variant 0 anchorage 200\ndrag 6400,10600\n6450,10600\n" +
                          "'SEGDLG\nvariant 1 cover 20 anchorage 400\n5050,10010\n";
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "SEGWALL\n4900,9000\n4900,11000\n" +  // a wall left of the bar's start
                             run + "'SEGDLG\ncancel\n" + "SAVEAS\n" + (dir / "cancelled.dwg").string() + "\n" +
                             run + "'SEGDLG\nok\n" + "SAVEAS\n" + (dir / "kept.dwg").string() + "\n" +
                             "EDITPREVIEW\n#" + e + "\nQUIT\n";
  const std::string output = runHost(dir, script, modules);
  const std::vector<std::string> results = LinesStarting(output, {"SEGMENTEDITOR "});
  ASSERT_EQ(results.size(), 2u) << output;
  EXPECT_EQ(results[0], "SEGMENTEDITOR result=1 start=0 end=0 open=0");
  EXPECT_EQ(results[1], "SEGMENTEDITOR result=1 start=1 end=0 open=0");
  // The preview of the mark's other bar: its three points where it lies, the middle one inner; its formwork
  // cut handed to the viewer for the edit dialogs' factory.
  EXPECT_EQ(LinesStarting(output, {"PREVIEW "}),
            (std::vector<std::string>{"PREVIEW 5000.000,12000.000,0.000 0", "PREVIEW 6000.000,12000.000,0.000 1",
                                      "PREVIEW 6000.000,12500.000,0.000 0"}));
  const std::vector<std::string> viewer = LinesStarting(output, {"READOBJECTS "});
  ASSERT_EQ(viewer.size(), 1u) << output;
  EXPECT_NE(viewer[0].find("READOBJECTS result=1 calls=1 selector=5 z=0.000,0.000,1.000 objects=1 "),
            std::string::npos) << viewer[0];
  EXPECT_NE(viewer[0].find(":***:6:1"), std::string::npos) << viewer[0];
  {
    OdDbDatabasePtr cancelled = readStrict(dir / "cancelled.dwg");
    ASSERT_FALSE(cancelled.isNull()) << output;
    for (const std::string& bar : {d, e}) {
      const BarRead read = readBar(cancelled.get(), bar);
      ASSERT_EQ(read.points.size(), 3u) << bar << output;
      EXPECT_EQ(read.mark, u"6");
      EXPECT_TRUE((read.points[1] - read.points[0]).isEqualTo(OdGeVector3d(1000, 0, 0), OdGeTol(1e-6))) << bar;
      EXPECT_TRUE((read.points[2] - read.points[1]).isEqualTo(OdGeVector3d(0, 500, 0), OdGeTol(1e-6))) << bar;
    }
  }
  OdDbDatabasePtr kept = readStrict(dir / "kept.dwg");
  ASSERT_FALSE(kept.isNull()) << output;
  // The edited bar on a mark of its own: the start on along the first segment to 30 before the wall and then
  // down it; 1.5 m to the second segment at 15 degrees; the end 200 longer.
  const double t = std::tan(kPi / 12), c = std::cos(kPi / 12);
  const BarRead edited = readBar(kept.get(), d);
  ASSERT_EQ(edited.points.size(), 4u) << output;
  EXPECT_NE(edited.mark, u"6");
  const double used = 100 / c - 30;
  EXPECT_TRUE(edited.points[1].isEqualTo(OdGePoint3d(5000 - used * c, 10000 - used * t * c, 0), OdGeTol(1e-6)))
      << edited.points[1].x << "," << edited.points[1].y;
  EXPECT_TRUE(edited.points[0].isEqualTo(edited.points[1] - OdGeVector3d(0, 400 - used, 0), OdGeTol(1e-6)))
      << edited.points[0].x << "," << edited.points[0].y;
  EXPECT_TRUE(edited.points[2].isEqualTo(OdGePoint3d(6500, 10000 + 1500 * t, 0), OdGeTol(1e-6)))
      << edited.points[2].x << "," << edited.points[2].y;
  EXPECT_TRUE(edited.points[3].isEqualTo(OdGePoint3d(6500, 10700, 0), OdGeTol(1e-6)))
      << edited.points[3].x << "," << edited.points[3].y;
  // The other bar of mark 6 keeps its shape.
  const BarRead other = readBar(kept.get(), e);
  ASSERT_EQ(other.points.size(), 3u) << output;
  EXPECT_EQ(other.mark, u"6");
  EXPECT_TRUE((other.points[1] - other.points[0]).isEqualTo(OdGeVector3d(1000, 0, 0), OdGeTol(1e-6)));
  EXPECT_TRUE((other.points[2] - other.points[1]).isEqualTo(OdGeVector3d(0, 500, 0), OdGeTol(1e-6)));
  fs::remove_all(dir);
}

}  // namespace

// The radial command end to end in Orva.exe, on a circular slab made by the placing road's plug-in
// (RoadElement.orx, ROADDISC): the cut view picked through its 2D image in the plan, the real radial dialog
// (152) filled with the radii 1/8 example in millimetres, the two circles picked (the first by three points,
// dragged), the real bar sheet (135) placing the bar into the cover and confirming. The saved drawing is read
// back strictly: two rings of their own straight marks, 43 and 86 bars, and one new cut of the element; then
// the ring command through its real dialogs lays two rings over the same slab, and the segment command
// through its real dialogs three arcs in a half ring near the slab's edge. The picture and the dialogs'
// snapshots are kept in build/tests/radial-pictures/ for a person to look at.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "plan_road_host.h"

namespace fs = std::filesystem;

namespace {

// The image's handle is put in for $IMAGE.
const char kRadial[] =
    "OPEN\nelement.dwg\n"
    "!dialog\nexpect 152 { select 1161 \"12\"; type 1189 \"150\"; type 1190 \"700\"; type 1185 \"50\"; "
    "type 1186 \"50\"; type 1193 \"500\"; ok }\n!end\n"
    "!dialog\nexpect 135 { click 1256 }\n!end\n"
    "!dialog\nexpect 135 { ok }\n!end\n"
    "YlRcInsertRadialBars\n#$IMAGE\n"
    "-1000,0\n0,1000\ndrag 700,700\n1000,0\n"  // the inner circle: centre 0,0, radius 1000
    "drag 5000,0\n8000,0\n"                    // the outer circle's radius
    "#$IMAGE\ndrag 0,-30\n0,-60\n"              // the plane pick: the cut view, the bar dragged into the cover
    // Then the ring command over the same slab: two rings between the radii 7000 and 7300, their length
    // above the stock length accepted.
    "!dialog\nexpect 153 { check 1228 1; ok }\n!end\n"
    "!dialog\nexpect 134 { ok }\n!end\n"
    "!dialog\nexpect 135 { click 1256 }\n!end\n"
    "!dialog\nexpect 135 { ok }\n!end\n"
    "!msgbox YES\n"
    "YlRcInsertTangentialBars\n#$IMAGE\n-7000,0\n0,7000\n7000,0\n7300,0\n\n#$IMAGE\n0,-60\n"
    // Then the segment command: bars of 10 with laps of 300 in the half ring above the X axis between the
    // radii 7400 and 7900, clear of the rings and of the radial bars' outer end, picked clockwise; the
    // covers 40 at its start edge and 60 at its end edge picked from the placement definition.
    "!dialog\nexpect 153 { select 1161 \"10.0\"; type 1193 \"300\"; check 1228 1; ok }\n!end\n"
    "!dialog\nexpect 146 { click 1108 }\n!end\n"
    "!dialog\nexpect 146 { click 1110 }\n!end\n"
    "!dialog\nexpect 146 { ok }\n!end\n"
    "!dialog\nexpect 134 { ok }\n!end\n"
    "!dialog\nexpect 135 { click 1256 }\n!end\n"
    "!dialog\nexpect 135 { ok }\n!end\n"
    "!msgbox YES\n!msgbox YES\n!msgbox YES\n"
    "YlRcInsertTangentialSegBars\n#$IMAGE\n"
    "!window 146\nsnapshot segment-placing\n!end\n"
    "-7400,0\n0,7400\ndrag 5233,5233\n7400,0\n"  // the first arc
    "drag 0,7700\n0,7900\n"                        // the second arc's radius
    "40\n60\n"                                     // the covers of the start and the end edge
    // The plane pick in the plan image moves the bars along the image's X axis alone; this insertion point
    // leaves the arcs about the slab's centre.
    "#$IMAGE\n-7380,-60\n"
    "SAVEAS\nradial.dwg\nPNGOUT\nradial.png\n\n\nQUIT\n";

TEST(RadialRoad, RingsOfTheRadiiExampleThroughTheRealDialogs) {
  plan_road::Run run("radial");
  int status = 0;
  const std::string made = run.makeElement(status, "ROADDISC");
  ASSERT_TRUE(plan_road::ExitedWell(status)) << made;
  std::smatch handles;
  ASSERT_TRUE(std::regex_search(made, handles, std::regex("ROADDISC element=\\w+ cut=\\w+ view=\\w+ image=(\\w+)")))
      << made;
  const std::string output =
      run.run("radial", std::regex_replace(std::string(kRadial), std::regex("\\$IMAGE"), std::string(handles[1])), status);
  ASSERT_TRUE(plan_road::ExitedWell(status)) << output;
  for (const char* seen : {"ui: dialog PvReoInsert.tzr 152 \"Radial bars\" opened",
                           "ui: dialog PvReoInsert.tzr 152 ended: IDOK", "Specify point 3 of the first circle",
                           "Specify the radius of the second circle", "ui: dialog PvReoBar.tzr 135 ended: 502",
                           "Specify the insertion point of the bar", "ui: dialog PvReoBar.tzr 135 ended: IDOK",
                           "ui: dialog PvReoInsert.tzr 153 ended: IDOK", "ui: dialog PvReoInsert.tzr 134 ended: IDOK",
                           "ui: dialog PvReoBar.tzr 146 ended: 14", "ui: dialog PvReoBar.tzr 146 ended: 15",
                           "ui: dialog PvReoBar.tzr 146: snapshot \"segment-placing\"", "radial.png written"})
    EXPECT_NE(output.find(seen), std::string::npos) << seen << "\n" << output;
  // The stock length question: none in the radial command, once for the ring laying, once per arc.
  const size_t rings = output.find("Command: YlRcInsertTangentialBars");
  const size_t segments = output.find("Command: YlRcInsertTangentialSegBars");
  ASSERT_LT(rings, segments) << output;
  auto questions = [&output](size_t from, size_t to) {
    int n = 0;
    for (size_t at = output.find("MessageBox", from); at < to; at = output.find("MessageBox", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(questions(0, rings), 0) << output;
  EXPECT_EQ(questions(rings, segments), 1) << output;
  EXPECT_EQ(questions(segments, std::string::npos), 3) << output;
  // The picture and the dialogs' snapshots kept for a person to look at.
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "radial-pictures";
  fs::create_directories(pictures);
  for (const auto& entry : fs::directory_iterator(run.dir))
    if (entry.path().extension() == ".png")
      fs::copy_file(entry.path(), pictures / entry.path().filename(), fs::copy_options::overwrite_existing);

  std::string warnings;
  OdDbDatabasePtr db = run.readStrictly("radial.dwg", warnings);
  ASSERT_FALSE(db.isNull()) << output;
  EXPECT_EQ(warnings, "");
  // Each ring is one row of its own straight mark; both rows belong to the one cut the first ring made.
  std::map<int32_t, int> rowsOfCount;
  std::set<OdDbObjectId> definitions, cuts;
  std::set<std::u16string> marks, ringMarks, arcMarks;
  std::set<OdDbObjectId> arcDefinitions, arcCuts;
  std::vector<std::pair<double, OdGePoint3d>> arcs;  // length, start
  int cutsOfTheElement = 0;
  const OdUInt64 seed = static_cast<OdUInt64>(db->handseed());
  for (OdUInt64 h = 1; h < seed; ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull() || id.isErased()) continue;
    OdDbObjectPtr object = id.openObject();
    if (!YlRcFormworkCut::cast(object).isNull()) ++cutsOfTheElement;
    YlRcBarReferencePtr reference = YlRcBarReference::cast(object);
    if (reference.isNull()) continue;
    OdDbObjectPtr laid = reference->getBarDefinitionId().openObject();
    if (YlRcBarDefinitionRingPtr ring = YlRcBarDefinitionRing::cast(laid); !ring.isNull()) {
      ringMarks.insert(ring->getNrItem());
      continue;
    }
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(laid);
    ASSERT_FALSE(definition.isNull()) << output;
    std::unique_ptr<OdChar[]> code(definition->getShapeCode());
    if (std::u16string(code ? code.get() : u"").substr(0, 3) == u"TT6") {
      EXPECT_NEAR(definition->getBarDiameter(), 0.01, 1e-9);
      arcMarks.insert(definition->getNrItem());
      arcDefinitions.insert(reference->getBarDefinitionId());
      arcCuts.insert(reference->getFormworkCutId());
      arcs.emplace_back(definition->getLength(false, false, false, 0), reference->getInsPoint(0));
      continue;
    }
    ++rowsOfCount[reference->getNrBar(false)];
    EXPECT_EQ(OdString(definition->getName()), OdString(u"A1"));
    definitions.insert(reference->getBarDefinitionId());
    marks.insert(definition->getNrItem());
    cuts.insert(reference->getFormworkCutId());
  }
  EXPECT_EQ(rowsOfCount, (std::map<int32_t, int>{{43, 1}, {86, 1}})) << output;
  EXPECT_EQ(definitions.size(), 2u);
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cutsOfTheElement, 6);  // the element's three, the radial rows', the rings' and the arcs' one
  EXPECT_EQ(ringMarks.size(), 2u);
  std::set<std::u16string> all = marks;
  all.insert(ringMarks.begin(), ringMarks.end());
  EXPECT_EQ(all.size(), 4u);  // the rings take marks of their own after the radial ones
  // The 500 wide half ring holds three rings 200 apart at the radii 7450, 7650 and 7850, each one arc over
  // the half circle less the two covers (lengths in metres, to 10 mm), a definition of its own mark.
  // Picked clockwise, each arc starts 60 along its own ring from the end edge.
  EXPECT_EQ(arcDefinitions.size(), 3u);
  EXPECT_EQ(arcMarks.size(), 3u);
  all.insert(arcMarks.begin(), arcMarks.end());
  EXPECT_EQ(all.size(), 7u);
  ASSERT_EQ(arcs.size(), 3u) << output;
  EXPECT_EQ(arcCuts.size(), 1u);
  EXPECT_EQ(cuts.count(*arcCuts.begin()), 0u);  // a cut of their own
  std::sort(arcs.begin(), arcs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const double radii[] = {7450, 7650, 7850};
  auto along = [](double r) { return OdGeVector3d(std::cos(60 / r), std::sin(60 / r), 0) * r; };
  const OdGePoint3d centre = arcs[2].second - along(radii[2]);
  EXPECT_NEAR(centre.distanceTo(OdGePoint3d(0, 0, 300)), 0, 1e-6) << centre.x << "," << centre.y << "," << centre.z;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(arcs[i].first, M_PI * radii[i] / 1000 - 0.1, 0.006) << i;
    EXPECT_NEAR((arcs[i].second - centre - along(radii[i])).length(), 0, 1e-6) << i;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

}  // namespace

// The segment command end to end in Orva.exe on the plan element: the cut view picked through its 2D
// image, or Enter at the cut prompt for the element's current cut; the real tangential dialog (153) answered with "Unlimited", the placing information window open
// while the sector is picked from three arc points and a radius, the real placement definition (146) with
// the covers of the two radial edges picked in the drawing, the real field laying sheet (134) whose OK
// draws the preview outlines the arcs are measured on, then the bar sheet: its plane pick and OK. The saved
// drawing is read back strictly.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "definition_env.h"
#include "plan_road_host.h"

namespace {

// Bars of 10 with laps of 300 in the sector about 1000,0 from radius 130 to 390 over the half above the X
// axis, picked clockwise; the covers 40 at its start edge and 60 at its end edge. `cut` answers the cut
// prompt.
std::string SegmentScript(const std::string& cut, const std::string& name) {
  return "OPEN\nelement.dwg\n"
         "!dialog\nexpect 153 { select 1161 \"10.0\"; type 1193 \"300\"; check 1228 1; ok }\n!end\n"
         "!dialog\nexpect 146 { click 1108 }\n!end\n"  // the start edge's cover, asked in the drawing
         "!dialog\nexpect 146 { click 1110 }\n!end\n"  // the end edge's
         "!dialog\nexpect 146 { ok }\n!end\n"
         "!dialog\nexpect 134 { ok }\n!end\n"
         "!dialog\nexpect 135 { click 1256 }\n!end\n"
         "!dialog\nexpect 135 { ok }\n!end\n"
         "YlRcInsertTangentialSegBars\n" + cut + "\n"
         "!window 146\nsnapshot " + name + "-placing\n!end\n"
         "870,0\n1000,130\n"
         "drag 900,120\ndrag 1100,90\n1130,0\n"  // the first arc's third point
         "drag 1000,250\n1000,390\n"             // the second arc's radius
         "40\n60\n"                              // the covers of the start and the end edge
         "#25\n1000,60\n"                        // the plane pick: the cut view, then the bar's insertion point
         "SAVEAS\n" + name + ".dwg\nPNGOUT\n" + name + ".png\n\n\nQUIT\n";
}

TEST(TangentialRoad, SegmentCommandRunsItsRealDialogsThroughTheSectorPick) {
  plan_road::Run run("segments");
  int status = 0;
  const std::string made = run.makeElement(status);
  ASSERT_TRUE(plan_road::ExitedWell(status)) << made;
  ASSERT_NE(made.find("ROADPLAN element=1E cut=21 view=26 image=25"), std::string::npos) << made;
  // Through the picked cut view, and with Enter at the cut prompt in the element's current cut.
  const struct {
    std::string name, cut;
  } cases[] = {{"view", "#25"}, {"current", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string output = run.run(c.name, SegmentScript(c.cut, c.name), status);
    ASSERT_TRUE(plan_road::ExitedWell(status)) << output;
    // The information window is open from before the first point to after the radius, and takes the
    // window block while the first point is asked; then the definition asks for the covers.
    const std::string inOrder[] = {"ui: dialog PvReoInsert.tzr 153 ended: IDOK",
                                   "ui: dialog PvReoBar.tzr 146 \"Placement of the bars\" opened (modeless)",
                                   "Specify point 1 of the first arc",
                                   "ui: dialog PvReoBar.tzr 146: snapshot \"" + c.name + "-placing\"",
                                   "Specify point 3 of the first arc",
                                   "Specify the radius of the second arc",
                                   "ui: dialog PvReoBar.tzr 146 closed",
                                   "ui: dialog PvReoBar.tzr 146 \"Placement definition\" opened",
                                   "ui: dialog PvReoBar.tzr 146 ended: 14",
                                   "ui: dialog PvReoBar.tzr 146 ended: 15",
                                   "ui: dialog PvReoBar.tzr 146 ended: IDOK",
                                   "ui: dialog PvReoInsert.tzr 134 ended: IDOK",
                                   "ui: dialog PvReoBar.tzr 135 ended: 502",
                                   "Specify the insertion point of the bar",
                                   "ui: dialog PvReoBar.tzr 135 ended: IDOK",
                                   c.name + ".png written"};
    size_t at = 0;
    for (const std::string& line : inOrder) {
      at = output.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << output;
    }
    EXPECT_EQ(output.find("Angle of the laps"), std::string::npos) << output;
    EXPECT_EQ(output.find("MessageBox"), std::string::npos) << output;
    EXPECT_TRUE(plan_road::fs::exists(run.dir / (c.name + "-placing.png")));

    std::string warnings;
    OdDbDatabasePtr db = run.readStrictly(c.name + ".dwg", warnings);
    ASSERT_FALSE(db.isNull()) << output;
    EXPECT_EQ(warnings, "");
    // The 260 wide field holds two rings 200 apart, at radii 160 and 360; "Unlimited" makes each one
    // arc over the half circle less the two covers, a definition of its own mark (lengths in metres, to
    // 10 mm). Picked clockwise, each arc starts 60 along its own ring from the end edge.
    std::vector<std::pair<double, OdGePoint3d>> arcs;  // length, start
    std::set<OdDbObjectId> definitions;
    std::set<std::u16string> marks;
    for (const YlRcBarReferencePtr& reference : plan_road::References(db.get())) {
      YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(reference->getBarDefinitionId().openObject());
      ASSERT_FALSE(definition.isNull());
      EXPECT_TRUE(YlRcBarDefinitionRing::cast(definition.get()).isNull());
      std::unique_ptr<OdChar[]> code(definition->getShapeCode());
      EXPECT_EQ(std::u16string(code ? code.get() : u"").substr(0, 3), u"TT6");
      EXPECT_NEAR(definition->getBarDiameter(), 0.01, 1e-9);
      definitions.insert(reference->getBarDefinitionId());
      marks.insert(definition->getNrItem());
      arcs.emplace_back(definition->getLength(false, false, false, 0), reference->getInsPoint(0));
    }
    EXPECT_EQ(definitions.size(), 2u);
    EXPECT_EQ(marks.size(), 2u);
    ASSERT_EQ(arcs.size(), 2u) << output;
    std::sort(arcs.begin(), arcs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_NEAR(arcs[0].first, M_PI * 0.16 - 0.1, 0.006);
    EXPECT_NEAR(arcs[1].first, M_PI * 0.36 - 0.1, 0.006);
    // The bar sheet's insertion point moves both arcs alike: their centre follows from the outer one.
    const OdGePoint3d centre = arcs[1].second - OdGeVector3d(std::cos(60.0 / 360), std::sin(60.0 / 360), 0) * 360;
    const OdGeVector3d inner = arcs[0].second - centre;
    EXPECT_NEAR(inner.length(), 160, 1e-6);
    EXPECT_NEAR(std::atan2(inner.y, inner.x) * 160, 60, 1e-6);
  }
  if (!::testing::Test::HasFailure()) plan_road::fs::remove_all(run.dir);
}

}  // namespace

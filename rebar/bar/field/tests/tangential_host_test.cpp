// The ring command end to end in Orva.exe, on an element with a plan cut made by the placing road's
// plug-in (RoadElement.orx, ROADPLAN): the cut view picked through its 2D image in the plan, the real
// tangential dialog (153) answered with "Unlimited", the ring outline picked from three points and a
// radius, the laps' angle, the real field laying sheet (134) confirmed, then the bar sheet: its plane pick
// (the cut view, the bar dragged into the cover) and OK. The saved drawing is read back strictly.
#include <set>
#include <string>

#include "YlRcBarDefinitionRing.h"
#include "definition_env.h"
#include "plan_road_host.h"

namespace {

const char kRings[] =
    "OPEN\nelement.dwg\n"
    "!dialog\nexpect 153 { check 1228 1; ok }\n!end\n"
    "!dialog\nexpect 134 { ok }\n!end\n"
    "!dialog\nexpect 135 { click 1256 }\n!end\n"
    "!dialog\nexpect 135 { ok }\n!end\n"
    "YlRcInsertTangentialBars\n#25\n"
    "500,100\n600,200\n700,100\n"  // the first circle: centre 600,100, radius 100
    "1000,100\n"                   // the second circle's radius, 400: two rings
    "\n"                       // the laps' angle kept
    "#25\n600,60\n"           // the plane pick: the cut view, then the bar dragged into the cover
    "SAVE\nrings.dwg\nPNGOUT\nrings.png\n\n\nQUIT\n";

TEST(TangentialRoad, RingCommandRunsItsRealDialogsFromThePlanPick) {
  plan_road::Run run("rings");
  int status = 0;
  const std::string made = run.makeElement(status);
  ASSERT_TRUE(plan_road::ExitedWell(status)) << made;
  ASSERT_NE(made.find("ROADPLAN element=1E cut=21 view=26 image=25"), std::string::npos) << made;
  const std::string output = run.run("rings", kRings, status);
  ASSERT_TRUE(plan_road::ExitedWell(status)) << output;
  for (const char* seen : {"ui: dialog PvReoInsert.tzr 153 \"Tangential bars\" opened",
                           "ui: dialog PvReoInsert.tzr 153 ended: IDOK",
                           "ui: dialog PvReoBar.tzr 146 \"Placement of the bars\" opened (modeless)",
                           "Specify point 1 of the first circle",
                           "Specify the radius of the second circle", "Angle of the laps",
                           "ui: dialog PvReoInsert.tzr 134 \"Bars of the field\" opened",
                           "ui: dialog PvReoInsert.tzr 134 ended: IDOK",
                           "ui: dialog PvReoBar.tzr 135 \"Bar for the placement\" opened", "rings.png written"})
    EXPECT_NE(output.find(seen), std::string::npos) << seen << "\n" << output;

  std::string warnings;
  OdDbDatabasePtr db = run.readStrictly("rings.dwg", warnings);
  ASSERT_FALSE(db.isNull()) << output;
  EXPECT_EQ(warnings, "");
  // The plane pick places the bar line in the cover, which turns "Place" on; OK keeps the two rings
  // laid across the 300 wide field, each a ring definition of its own mark.
  std::set<OdDbObjectId> definitions;
  std::set<std::u16string> marks;
  const std::vector<YlRcBarReferencePtr> references = plan_road::References(db.get());
  for (const YlRcBarReferencePtr& reference : references) {
    YlRcBarDefinitionRingPtr ring = YlRcBarDefinitionRing::cast(reference->getBarDefinitionId().openObject());
    ASSERT_FALSE(ring.isNull()) << output;
    definitions.insert(reference->getBarDefinitionId());
    marks.insert(ring->getNrItem());
  }
  EXPECT_EQ(references.size(), 2u) << output;
  EXPECT_EQ(definitions.size(), 2u);
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_NE(output.find("ui: dialog PvReoBar.tzr 135 ended: 502"), std::string::npos) << output;
  EXPECT_NE(output.find("Specify the insertion point of the bar"), std::string::npos) << output;
  EXPECT_NE(output.find("ui: dialog PvReoBar.tzr 135 ended: IDOK"), std::string::npos) << output;
  if (!::testing::Test::HasFailure()) plan_road::fs::remove_all(run.dir);
}

}  // namespace

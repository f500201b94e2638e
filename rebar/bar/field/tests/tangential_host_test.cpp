// The ring command end to end in Orva.exe, on an element with a plan cut made by the placing road's
// plug-in (RoadElement.orx, ROADPLAN): the cut view picked through its 2D image in the plan, the real
// tangential dialog (153) answered with "Unlimited", the ring outline picked from three points and a
// radius, the laps' angle, the real field laying sheet (134) confirmed, then the bar sheet: its plane pick
// (the cut view, the bar dragged into the cover) and OK. The saved drawing is read back strictly.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "road_run.h"

namespace fs = std::filesystem;

namespace {

const char kRings[] =
    "OPEN\nelement.dwg\n"
    "!dialog\nexpect 153 { check 1228 1; ok }\n!end\n"
    "!dialog\nexpect 134 { ok }\n!end\n"
    "!dialog\nexpect 135 { click 1256 }\n!end\n"
    "!dialog\nexpect 135 { ok }\n!end\n"
    "YlRcInsertTangentialBars\n#21\n"
    "500,100\n600,200\n700,100\n"  // the first circle: centre 600,100, radius 100
    "1000,100\n"                   // the second circle's radius, 400: two rings
    "\n"                       // the laps' angle kept
    "#21\n600,60\n"           // the plane pick: the cut view, then the bar dragged into the cover
    "SAVE\nrings.dwg\nPNGOUT\nrings.png\n\n\nQUIT\n";

TEST(TangentialRoad, RingCommandRunsItsRealDialogsFromThePlanPick) {
  const fs::path dir = road::freshFolder("orva-rings");
  std::ofstream(dir / "element.scr") << "ROADPLAN\nSAVE\nelement.dwg\nQUIT\n";
  std::ofstream(dir / "rings.scr") << kRings;
  int status = road::runHost(dir, "/ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                                      std::string(PLACE_ROAD) + "/RoadElement.orx'",
                             "element.scr", "element.txt", false);
  const std::string made = road::readAll(dir / "element.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << made;
  ASSERT_NE(made.find("ROADPLAN element=1B cut=1E view=20 image=21"), std::string::npos) << made;

  status = road::runHost(dir, "/ld '" + std::string(ORVA_BIN_DIR) + "/PvReoConcrete.orx'", "rings.scr", "out.txt", true);
  const std::string output = road::readAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  for (const char* seen : {"ui: dialog PvReoInsert.tzr 153 \"Tangential bars\" opened",
                           "ui: dialog PvReoInsert.tzr 153 ended: IDOK", "Specify point 1 of the first circle",
                           "Specify the radius of the second circle", "Angle of the laps",
                           "ui: dialog PvReoInsert.tzr 134 \"Bars of the field\" opened",
                           "ui: dialog PvReoInsert.tzr 134 ended: IDOK",
                           "ui: dialog PvReoBar.tzr 135 \"Bar for the placement\" opened", "rings.png written"})
    EXPECT_NE(output.find(seen), std::string::npos) << seen << "\n" << output;

  OdDbDatabasePtr db = road::readStrict(dir / "rings.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  // The plane pick places the bar line in the cover, which turns "Place" on; OK keeps the two rings
  // laid across the 300 wide field, each a ring definition of its own mark.
  std::set<OdDbObjectId> definitions;
  std::set<std::u16string> marks;
  int references = 0;
  const OdUInt64 seed = static_cast<OdUInt64>(db->handseed());
  for (OdUInt64 h = 1; h < seed; ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull() || id.isErased()) continue;
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
    if (reference.isNull()) continue;
    ++references;
    YlRcBarDefinitionRingPtr ring = YlRcBarDefinitionRing::cast(reference->getBarDefinitionId().openObject());
    ASSERT_FALSE(ring.isNull()) << output;
    definitions.insert(reference->getBarDefinitionId());
    marks.insert(ring->getNrItem());
  }
  EXPECT_EQ(references, 2) << output;
  EXPECT_EQ(definitions.size(), 2u);
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_NE(output.find("ui: dialog PvReoBar.tzr 135 ended: 502"), std::string::npos) << output;
  EXPECT_NE(output.find("Specify the insertion point of the bar"), std::string::npos) << output;
  EXPECT_NE(output.find("ui: dialog PvReoBar.tzr 135 ended: IDOK"), std::string::npos) << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace

// The ring command end to end in Orva.exe, on an element with a plan cut made by the placing road's
// plug-in (RoadElement.orx, ROADPLAN): the cut view picked through its 2D image in the plan, the real
// tangential dialog (153) answered with "Unlimited", the ring outline picked from three points and a
// radius, the laps' angle, the real field laying sheet (134) confirmed, then the bar sheet: its plane pick
// (the cut view, the bar dragged into the cover) and OK. The saved drawing is read back strictly.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  const fs::path dir = fs::temp_directory_path() / ("orva-rings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  std::ofstream(dir / "element.scr") << "ROADPLAN\nSAVE\nelement.dwg\nQUIT\n";
  std::ofstream(dir / "rings.scr") << kRings;
  const std::string bin = ORVA_BIN_DIR, road = PLACE_ROAD;
  auto host = [&](const std::string& environment) {
    return "cd '" + dir.string() + "' && " + environment + " ORVA_REGISTRY='" + (dir / "registry.db").string() +
           "' timeout 120 '" + bin + "/Orva.exe' /nologo ";
  };
  int status = std::system((host("") + "/ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                            road + "/RoadElement.orx' /b element.scr > element.txt 2>&1")
                               .c_str());
  const std::string made = readAll(dir / "element.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << made;
  ASSERT_NE(made.find("ROADPLAN element=1B cut=1E view=20 image=21"), std::string::npos) << made;

  status = std::system((host("PATH='" + road + "/standins':\"$PATH\" TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
                             dir.string() + "' ORVA_UI_SNAPSHOTS='" + dir.string() + "'") +
                        "/ld '" + bin + "/PvReoConcrete.orx' /b rings.scr > out.txt 2>&1")
                           .c_str());
  const std::string output = readAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  for (const char* seen : {"ui: dialog PvReoInsert.tzr 153 \"Tangential bars\" opened",
                           "ui: dialog PvReoInsert.tzr 153 ended: IDOK",
                           "ui: dialog PvReoBar.tzr 146 \"Placement of the bars\" opened (modeless)",
                           "Specify point 1 of the first circle",
                           "Specify the radius of the second circle", "Angle of the laps",
                           "ui: dialog PvReoInsert.tzr 134 \"Bars of the field\" opened",
                           "ui: dialog PvReoInsert.tzr 134 ended: IDOK",
                           "ui: dialog PvReoBar.tzr 135 \"Bar for the placement\" opened", "rings.png written"})
    EXPECT_NE(output.find(seen), std::string::npos) << seen << "\n" << output;

  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "rings.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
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

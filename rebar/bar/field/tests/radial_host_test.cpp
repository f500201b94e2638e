// The radial command end to end in Orva.exe, on a circular slab made by the placing road's plug-in
// (RoadElement.orx, ROADDISC): the cut view picked through its 2D image in the plan, the real radial dialog
// (152) filled with the radii 1/8 example in millimetres, the two circles picked (the first by three points,
// dragged), the real bar sheet (135) placing the bar into the cover and confirming. The saved drawing is read
// back strictly: two rings of their own straight marks, 43 and 86 bars, and one new cut of the element. The
// picture and the dialogs' snapshots are kept in build/tests/radial-pictures/ for a person to look at.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "DbFile.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    "SAVEAS\nradial.dwg\nPNGOUT\nradial.png\n\n\nQUIT\n";

TEST(RadialRoad, RingsOfTheRadiiExampleThroughTheRealDialogs) {
  const fs::path dir = fs::temp_directory_path() / ("orva-radial-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  std::ofstream(dir / "element.scr") << "ROADDISC\nSAVE\nelement.dwg\nQUIT\n";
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
  std::smatch handles;
  ASSERT_TRUE(std::regex_search(made, handles, std::regex("ROADDISC element=(\\w+) cut=\\w+ view=\\w+ image=(\\w+)")))
      << made;
  const std::string image = handles[2];
  std::ofstream(dir / "radial.scr") << std::regex_replace(std::string(kRadial), std::regex("\\$IMAGE"), image);

  const std::string snapshots = (fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "radial-pictures").string();
  fs::create_directories(snapshots);
  status = std::system((host("PATH='" + road + "/standins':\"$PATH\" TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
                             dir.string() + "' ORVA_UI_SNAPSHOTS='" + snapshots + "'") +
                        "/ld '" + bin + "/PvReoConcrete.orx' /b radial.scr > out.txt 2>&1")
                           .c_str());
  const std::string output = readAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  for (const char* seen : {"ui: dialog PvReoInsert.tzr 152 \"Radial bars\" opened",
                           "ui: dialog PvReoInsert.tzr 152 ended: IDOK", "Specify point 3 of the first circle",
                           "Specify the radius of the second circle", "ui: dialog PvReoBar.tzr 135 ended: 502",
                           "Specify the insertion point of the bar", "ui: dialog PvReoBar.tzr 135 ended: IDOK",
                           "radial.png written"})
    EXPECT_NE(output.find(seen), std::string::npos) << seen << "\n" << output;
  EXPECT_EQ(output.find("MessageBox"), std::string::npos) << output;
  fs::copy_file(dir / "radial.png", fs::path(snapshots) / "radial.png", fs::copy_options::overwrite_existing);

  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "radial.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  // Each ring is one row of its own straight mark; both rows belong to the one cut the first ring made.
  std::map<int32_t, int> rowsOfCount;
  std::set<OdDbObjectId> definitions, cuts;
  std::set<std::u16string> marks;
  int cutsOfTheElement = 0;
  const OdUInt64 seed = static_cast<OdUInt64>(db->handseed());
  for (OdUInt64 h = 1; h < seed; ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull() || id.isErased()) continue;
    OdDbObjectPtr object = id.openObject();
    if (!YlRcFormworkCut::cast(object).isNull()) ++cutsOfTheElement;
    YlRcBarReferencePtr reference = YlRcBarReference::cast(object);
    if (reference.isNull()) continue;
    ++rowsOfCount[reference->getNrBar(false)];
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(reference->getBarDefinitionId().openObject());
    ASSERT_FALSE(definition.isNull()) << output;
    EXPECT_EQ(OdString(definition->getName()), OdString(u"A1"));
    definitions.insert(reference->getBarDefinitionId());
    marks.insert(definition->getNrItem());
    cuts.insert(reference->getFormworkCutId());
  }
  EXPECT_EQ(rowsOfCount, (std::map<int32_t, int>{{43, 1}, {86, 1}})) << output;
  EXPECT_EQ(definitions.size(), 2u);
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cutsOfTheElement, 4);  // the element's three and the new one
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace

// End to end in Orva.exe with the loader, over a copy of the delivered layer standard: a probe command
// opens the layer sets dialog of key word 2 through the layer manager's export; the script adds the user
// P2 in colour 3 and makes it current. The user file then holds P2 first under [BAR]; the current layer of
// key word 2 (the name and colour a bar placed now asks for) is BAR_P2 in colour 3 and is made in the
// drawing; the choosing dialog hands back the row the script picks; the saved drawing reads back strictly
// with that layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "LayerFiles.h"
#include "LayerStandardCopy.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "drawing_read.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProbe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "LayerUiProbe.orx";

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LayerUiHost, ANewUserMadeCurrentReachesTheUserFileAndTheLayer) {
  const fs::path dir = fs::temp_directory_path() / ("orva-layer-ui-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string standard = LayerStandardCopy(dir);
  ::setenv("TZRCBIN", standard.c_str(), 1);
  // The delivered users of BAR are MAIN, STIRRUPS, DISTRIBUTION: the new one is the fourth row; its colour
  // cell asks the host's colour dialog, which the script line "3" answers.
  const std::string script =
      "NEW\n\n"
      "!dialog\nclick 1013\ntype focus \"P2\"\nkey focus enter\ncell 1001 3 1\nclick 1012\nok\n!end\n"
      "LUPARAMS\n3\nLUCURRENT\n"
      "!dialog\ncell 1001 1 0\nok\n!end\nLUCHOOSE\n"
      "SAVEAS\n" + (dir / "saved.dwg").string() + "\nQUIT\n";
  const std::string output = runHost(dir, script, "/ld PvReoConcrete.orx /ld '" + kProbe.string() + "' ");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"PARAMS", "CURRENT", "CHOSEN"}),
            (std::vector<std::string>{"PARAMS 1", "CURRENT 1 BAR_P2 3 made=1", "CHOSEN 1 BAR_MAIN"}))
      << output;
  // The colour cell asked the host's colour dialog, which took the script's answer.
  EXPECT_NE(output.find("Select color: 3"), std::string::npos) << output;
  EXPECT_EQ(output.find("ended: IDCANCEL"), std::string::npos) << output;

  // The user file in the data folder: P2 first under [BAR], in colour 3, the delivered users after it.
  std::vector<LayerFiles::UserSet> sets;
  ASSERT_TRUE(LayerFiles::readUserFile(readAll(fs::path(standard) / "BLAYUSER.BIN"), sets));
  const LayerFiles::UserSet* bar = nullptr;
  for (const LayerFiles::UserSet& set : sets)
    if (set.keyWord == u"BAR") bar = &set;
  ASSERT_NE(bar, nullptr);
  std::vector<std::u16string> users;
  for (const LayerFiles::UserEntry& user : bar->users) users.push_back(user.name);
  EXPECT_EQ(users, (std::vector<std::u16string>{u"P2", u"MAIN", u"STIRRUPS", u"DISTRIBUTION"}));
  ASSERT_FALSE(bar->users.empty());
  EXPECT_EQ(bar->users[0].colour, 3);

  // The saved drawing, read back strictly, holds the layer in colour 3.
  odInitialize(nullptr);
  ASSERT_FALSE(odrxDynamicLinker()
                   ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx")), false)
                   .isNull());
  {
    OdDbDatabasePtr back = readStrict(dir / "saved.dwg");
    ASSERT_FALSE(back.isNull()) << output;
    OdDbLayerTablePtr layers = back->getLayerTableId().safeOpenObject();
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layers->getAt(OdString(u"BAR_P2")).openObject());
    ASSERT_FALSE(layer.isNull()) << output;
    EXPECT_EQ(layer->colorIndex(), 3);
  }
  odUninitialize();
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The groups dialog of the drawing's standard for editing (SetConcreteLayer): the bars' element of the
// picture opens their user layer sets, where the user NEWUSER is added; the conversion dialog moves the
// drawing's layer BAR_OLD, which the standard does not know, to it. OK: the line of BAR_OLD lies on
// BAR_NEWUSER, BAR_OLD is gone, the user file holds NEWUSER, and the saved drawing reads back strictly.
// Then the standard's file gets another group for the bars: the reopened drawing's first layer request
// shows the groups dialog read-only; cancelled, the request gets nothing and the next one asks again.
TEST(LayerUiHost, TheGroupsDialogConvertsALayerToANewUser) {
  const fs::path dir = fs::temp_directory_path() / ("orva-layer-set-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string standard = LayerStandardCopy(dir);
  ::setenv("TZRCBIN", standard.c_str(), 1);
  const std::string saved = (dir / "converted.dwg").string();
  // The bars' design point (250, 130) lies at (250, 129) of the picture frame.
  const std::string script =
      "NEW\n\nLUOLD\n"
      "!dialog\n"
      "expect 1024 { click 1013; type focus \"NEWUSER\"; key focus enter; ok }\n"
      "click 1002 250 129\n"
      "expect 87 { select 1001 \"Bars\"; select 1035 \"OLD\"; select 1038 \"NEWUSER\"; click 1036; ok }\n"
      "click 1040\n"
      "ok\n!end\n"
      "LUSET\nSAVEAS\n" + saved + "\nQUIT\n";
  const std::string output = runHost(dir, script, "/ld PvReoConcrete.orx /ld '" + kProbe.string() + "' ");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"OLD", "SET"}), (std::vector<std::string>{"OLD made", "SET 1"})) << output;
  EXPECT_EQ(output.find("ended: IDCANCEL"), std::string::npos) << output;

  std::vector<LayerFiles::UserSet> sets;
  ASSERT_TRUE(LayerFiles::readUserFile(readAll(fs::path(standard) / "BLAYUSER.BIN"), sets));
  std::vector<std::u16string> users;
  for (const LayerFiles::UserSet& set : sets)
    if (set.keyWord == u"BAR")
      for (const LayerFiles::UserEntry& user : set.users) users.push_back(user.name);
  EXPECT_EQ(users, (std::vector<std::u16string>{u"MAIN", u"STIRRUPS", u"DISTRIBUTION", u"NEWUSER"}));

  odInitialize(nullptr);
  ASSERT_FALSE(odrxDynamicLinker()
                   ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx")), false)
                   .isNull());
  {
    OdDbDatabasePtr back = readStrict(saved);
    ASSERT_FALSE(back.isNull()) << output;
    OdDbLayerTablePtr layers = back->getLayerTableId().safeOpenObject();
    EXPECT_TRUE(layers->getAt(OdString(u"BAR_OLD")).isNull()) << output;
    EXPECT_FALSE(layers->getAt(OdString(u"BAR_NEWUSER")).isNull()) << output;
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    std::vector<std::u16string> onLayers;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      onLayers.push_back(it->entity()->layer().c_str());
    EXPECT_EQ(onLayers, std::vector<std::u16string>{u"BAR_NEWUSER"});
  }
  odUninitialize();

  // Another group for the bars in the standard's file.
  std::vector<LayerFiles::KeyWordEntry> keyWords;
  ASSERT_TRUE(LayerFiles::readKeyWordFile(readAll(fs::path(standard) / "BLAYKEY.BDT"), keyWords));
  ASSERT_GT(keyWords.size(), 1u);
  keyWords[1].group = u"STEEL_";
  std::string image;
  ASSERT_TRUE(LayerFiles::writeKeyWordFile(keyWords, image));
  std::ofstream(fs::path(standard) / "BLAYKEY.BDT", std::ios::binary | std::ios::trunc) << image;
  const std::string reopen = "OPEN\n" + saved +
                             "\n!dialog\ncancel\n!end\nLUCURRENT\n"
                             "!dialog\nexpect 86 { ok }\nclick 1006\nok\n!end\nLUCURRENT\nQUIT\n";
  const std::string second = runHost(dir, reopen, "/ld PvReoConcrete.orx /ld '" + kProbe.string() + "' ");
  // The name request, cancelled, gives no name; the layer request that follows in the same command asks
  // again and, accepted after opening the standard's file, makes the layer; then nothing is asked.
  EXPECT_EQ(LinesStarting(second, {"CURRENT"}),
            (std::vector<std::string>{"CURRENT 0  0 made=1", "CURRENT 1 STEEL_MAIN 1 made=1"}))
      << second;
  size_t shown = 0;
  for (size_t at = second.find("1022 \""); at != std::string::npos; at = second.find("1022 \"", at + 1)) ++shown;
  EXPECT_EQ(shown, 2u) << "the read-only groups dialog at each request until accepted\n" << second;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace

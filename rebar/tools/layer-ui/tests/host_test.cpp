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

}  // namespace

// The storages in Orva.exe through the test plug-in: records added, renamed, deleted and purged in the
// current drawing, pasted from another open drawing, a layout created, and an attached reference's kinds,
// counts and path.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbFile.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExplorerInTheHost, StoragesAnswerThroughTheTestCommand) {
  char pattern[] = "/tmp/orva-explorer-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  {
    OdDbDatabasePtr plan = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = plan->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(10, 10, 0));
    ms->appendOdDbEntity(line);
    odDbWriteFile(plan, OdString(win::utf8ToUtf16((dir / "plan.dwg").string())));
  }
  std::ofstream(dir / "run.scr")
      << "SETVAR\nRFILEDIA\n0\n-XREF\nATTACH\nplan\n0,0\n\n\n0\n"
         "EXPTEST\n"
         "0 add Walls\n0 add Doors\n0 add Walls\n0 names\n0 count\n0 has walls\n0 create Roof\n"
         "0 rename Walls|Piers\n0 has Walls\n0 id Nothing\n0 delete Doors|Nothing\n0 names\n"
         "5 create Sheet A\n5 names\n"
         "8 names\n8 kindcount 0\n8 refcount plan\n8 path plan\n8 setpath plan|refs/plan.dwg\n8 path plan\n"
         "0 refcount Piers\n10 count\nx count\n0 frobnicate\n"
         "\n"
         "NEW\nEXPTEST\n0 copy Drawing1.dwg|Piers|Nothing\n0 names\n0 copy Nobody.dwg|Piers\n0 purge\n0 names\n\n";
  const std::string log = (dir / "orva.txt").string();
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld Tolvane.orx /ld '" EXPLORER_TEST_PLUGIN
                              "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  // Each answer in the order the script asks.
  const char* const answers[] = {
      "EXPTEST names 0|Walls|Doors\n", "EXPTEST count 3\n", "EXPTEST has 1\n",
      "EXPTEST create 0\n",  // a table makes no record by a name alone
      "EXPTEST rename done\n", "EXPTEST has 0\n", "EXPTEST id 0\n", "EXPTEST delete 1\n",
      "EXPTEST names 0|Piers\n", "EXPTEST names Layout1|Model|Sheet A\n", "EXPTEST names plan\n",
      "EXPTEST kindcount 1\n", "EXPTEST refcount 1\n", "EXPTEST path plan.dwg\n", "EXPTEST setpath done\n",
      "EXPTEST path refs/plan.dwg\n", "EXPTEST refcount error\n", "EXPTEST count error\n",
      "EXPTEST count error\n", "EXPTEST frobnicate error\n",
      // The second drawing: Piers pasted from the first, an unknown drawing refused, the pasted layer purged.
      "EXPTEST copy 5100\n", "EXPTEST names 0|Piers\n", "EXPTEST copy error\n", "EXPTEST purge done\n",
      "EXPTEST names 0\n"};
  size_t at = 0;
  for (const char* answer : answers) {
    const size_t found = out.find(answer, at);
    ASSERT_NE(found, std::string::npos) << answer << " after " << at << ":\n" << out;
    at = found;
  }
  // A second record of a name the table has is refused, the first one stays.
  EXPECT_NE(out.find("EXPTEST add error\n"), std::string::npos) << out;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

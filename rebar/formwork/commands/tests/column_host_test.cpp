// The column generator end to end in Orva.exe with the real dialog library: in the row dimensions' example
// drawing an element made from an outline becomes the current one; a test command hands a record for it to
// NGColumn; the scripted user types the width, picks the depth as a distance, takes the stirrups' class
// from the drawing's bar row, saves a parameter file and loads it back, OK. The record as printed, the
// parameter file, the drawing read back strictly.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "DbFile.h"
#include "definition_env.h"
#include "formwork_env.h"
#include "orva_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

class ColumnGeneratorHost : public WithCutViewPlugin {};

TEST_F(ColumnGeneratorHost, PicksAParameterFileAndOk) {
  const fs::path dir = fs::temp_directory_path() / ("orva-column-generator-" + std::to_string(::getpid()));
  const std::string environment = freshRunWithUserFolder(dir, FORMWORK_CMD_PICTURES);
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg", dir / "bars.dwg");
  const std::string file = (dir / "column.dat").string();
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\n"
      "PLINE\n0,-3000\n2000,-3000\n2000,-2600\n0,-2600\nC\n"
      "YlRcNewElement\n!dialog\ntype 1039 \"C1\"\ntype 1040 \"Plan\"\nclick 1010\n!end\nL\n\n"
      "!dialog\nclick 1000\n!end\n"
      "FWCOLUMN\n"
      "!dialog\ntype 1148 \"450\"\nclick 1147\n!end\n350\n"
      "!dialog\nselect 1070 1\nclick 1164\n!end\n#21\n"
      "!dialog\nsnapshot column_sheet_host\nfile \"" + file + "\"\nclick 1232\ntype 1173 \"0\"\nfile \"" + file +
      "\"\nclick 1231\nok\n!end\n"
      "SAVE\n" + (dir / "column.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out =
      runOrva(dir, "/ld PvReoConcrete.orx /ld " FORMWORK_CMD_MODS "/FormworkEditProbe.orx", script, status, environment);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("179 ended: 1147"), std::string::npos) << out;
  EXPECT_NE(out.find("179 ended: 1164"), std::string::npos) << out;
  const size_t result = out.find("FWCOLUMN result 1 ");
  ASSERT_NE(result, std::string::npos) << out;
  const std::string printed = out.substr(result, out.find('\n', result) - result);
  EXPECT_NE(printed.find("depth 0.35 width 0.45 height 3"), std::string::npos) << printed;
  EXPECT_NE(printed.find("folder set"), std::string::npos) << printed;
  // The stirrups' class from the bar row, the vertical bars' the standard's default.
  EXPECT_NE(printed.find("stirrups B500B verticals 10 505"), std::string::npos) << printed;
  EXPECT_EQ(out.find("MessageBox"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(fs::path(FORMWORK_CMD_PICTURES) / "column_sheet_host.png")) << out;
  const std::string saved = readAll(file);
  EXPECT_NE(saved.find("ColDepth=0.350000"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ColWidth=0.450000"), std::string::npos) << saved;

  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "column.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << out;
  for (const OdString& w : warnings) {
    const std::string text = win::utf16ToUtf8(w.c_str());
    if (text.find("YlRcLayerManager") == std::string::npos && text.find("YlShBarRowDimension") == std::string::npos)
      ADD_FAILURE() << text;
  }
  fs::remove_all(dir);
}

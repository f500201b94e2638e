// The wall generator end to end in Orva.exe with the real dialog library: in the row dimensions' example
// drawing, an element made from an outline becomes the current one; a test command hands its record to
// NGWall; the scripted user fills both pages and takes kind 0's diameter from the drawing's bar row (code
// 151, one pick), visits the bar location tab, OK. The records as printed, the registry as regedit exports it, the drawing read back
// strictly.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "YlRcFormwork.h"
#include "definition_env.h"
#include "formwork_env.h"
#include "orva_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The registry key as regedit exports it (UTF-16 with its mark), as UTF-8.
std::string exportedKey(const fs::path& dir, const std::string& key) {
  const fs::path out = dir / "key.reg";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + ORVA_BIN_DIR +
                              "/regedit.exe' /e '" + out.string() + "' '" + key + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string bytes = readAll(out);
  std::u16string wide;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) wide.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
  return win::utf16ToUtf8(wide);
}

}  // namespace

class WallGeneratorHost : public WithCutViewPlugin {};

TEST_F(WallGeneratorHost, ItsPagesAPickOfTheBarsDiameterAndOk) {
  const fs::path dir = fs::temp_directory_path() / ("orva-wall-generator-" + std::to_string(::getpid()));
  const std::string environment = freshRunWithUserFolder(dir, FORMWORK_CMD_PICTURES);
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg", dir / "bars.dwg");
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\n"
      "PLINE\n0,-3000\n2000,-3000\n2000,-2600\n0,-2600\nC\n"
      "YlRcNewElement\n!dialog\ntype 1039 \"W1\"\ntype 1040 \"Plan\"\nclick 1010\n!end\nL\n\n"
      "!dialog\nclick 1000\n!end\n"
      // The element page as proposed, the bar page: a spacing of the first kind and the second kind's
      // cover typed, then the first kind's diameter from the bar row (handle 21).
      "FWWALL\n"
      "!dialog\ntype 1012 \"250\"\nselect 1070 1\ntype 1079 \"200\"\ntype 1130 \"30\"\nsnapshot wall_bar_page_host\n"
      "click 1074\n!end\n#21\n"
      "!dialog\nselect 1070 2\nsnapshot wall_bar_location_host\nok\n!end\n"
      "SAVE\n" + (dir / "wall.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out =
      runOrva(dir, "/ld PvReoConcrete.orx /ld " FORMWORK_CMD_MODS "/FormworkEditProbe.orx", script, status, environment);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("147 ended: 151"), std::string::npos) << out;
  // The element page proposes a free formwork name over the current element's.
  const size_t result = out.find("FWWALL result 2 element Element1 depth 250");
  ASSERT_NE(result, std::string::npos) << out;
  const std::string printed = out.substr(result, out.find('\n', result) - result);
  EXPECT_NE(printed.find("diameters 0.01 0.006 0.006"), std::string::npos) << "the row's 10 mm for kind 0\n" << printed;
  EXPECT_NE(printed.find("spacings 0.2 0.15"), std::string::npos) << printed;
  EXPECT_NE(printed.find("covers 0.02 0.03"), std::string::npos) << printed;
  EXPECT_EQ(out.find("MessageBox"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(fs::path(FORMWORK_CMD_PICTURES) / "wall_bar_page_host.png")) << out;

  const std::string bars = exportedKey(dir, "HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoFormwork\\WallBarCSN");
  EXPECT_NE(bars.find("\"CWallBarData\"=hex:"), std::string::npos) << bars;
  const std::string sheet = exportedKey(dir, "HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoFormwork\\SheetWallCSN");
  EXPECT_NE(sheet.find("\"CSheetData\"=hex:"), std::string::npos) << sheet;
  // The bar location tab was visited: its column widths are stored on OK.
  const std::string widths =
      exportedKey(dir, "HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoFormwork\\BarLocationCSN");
  for (const char* value : {"\"Poradi\"=dword:00000032", "\"Barva\"=dword:00000064", "\"Vytazeni\"=dword:0000004b",
                            "\"Delka\"=dword:0000004b", "\"Kotveni_A\"=dword:0000004b", "\"Kotveni_B\"=dword:0000004b"})
    EXPECT_NE(widths.find(value), std::string::npos) << value << "\n" << widths;
  EXPECT_TRUE(fs::exists(fs::path(FORMWORK_CMD_PICTURES) / "wall_bar_location_host.png")) << out;

  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "wall.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << out;
  for (const OdString& w : warnings) {
    const std::string text = win::utf16ToUtf8(w.c_str());
    // The layer manager's records and the example's row dimensions (their modules are not loaded in this
    // process) stay proxies; nothing else may.
    if (text.find("YlRcLayerManager") == std::string::npos && text.find("YlShBarRowDimension") == std::string::npos)
      ADD_FAILURE() << text;
  }
  const auto elementsOf = [](OdDbDatabase* drawing) {
    int elements = 0;
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject()); !f.isNull()) ++elements;
    return elements;
  };
  // The example's own element of its bars, and the element the generator ran on.
  OdDbDatabasePtr example = odDbReadFile(OdString(win::utf8ToUtf16((dir / "bars.dwg").string()).c_str()));
  ASSERT_FALSE(example.isNull());
  EXPECT_EQ(elementsOf(db.get()), elementsOf(example.get()) + 1) << "the element the generator ran on";
  fs::remove_all(dir);
}

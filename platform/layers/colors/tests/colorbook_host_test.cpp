// The colour tools in Orva.exe through the test plug-in: the transparency dialog's answer, a book edited
// in the colour-book editor and saved over its file, and the colour dialog's answers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ColorBooks.h"
#include "win/path.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Runs the real program once with a script that drives its dialogs, then checks the printed
// answers and the book left on disk. Each script block between !dialog and !end is queued before
// the command whose dialog it answers. The steps depend on each other: the editor renames Teal to
// Lagoon and saves, and a later colour dialog looks Lagoon up in that saved book. Program output
// goes to a log, which is also the failure message of the checks.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ColorToolsInTheHost, DialogsAnswerThroughTheTestCommands) {
  char pattern[] = "/tmp/orva-colors-e2e-XXXXXX";
  // mkdtemp writes the final name into the array, so the pattern must be a writable buffer and not
  // a pointer to a literal.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  // The editor saves over its file, so it works on a copy and the test data stays unchanged.
  fs::copy_file(fs::path(LAYER_COLORS_DATA) / "two_pages.acb", dir / "harbour.acb");
  const std::string book = win::utf16ToUtf8(win::windowsPath((dir / "harbour.acb").string()));
  std::ofstream(dir / "run.scr") << "!dialog\ntype 60678 \"62\"\nclick 60680\n!end\nTRANSPDLG\n40\n"
                                 << "!dialog\nselect 2724 \"Teal\"\ntype 2726 \"Lagoon\"\nclick 2722\n"
                                    "snapshot layer_colorbook_host\nclick 59392 57603\nok\n!end\nBOOKEDIT\n"
                                 << book << "\n"
                                 << "!dialog\ntype 10261 \"blue\"\nsnapshot layer_color_dialog_host\nok\n!end\nCOLORDLG\n3\n"
                                 << "!dialog\nok\n!end\nCOLORDLG\nHarbour & Sea|Lagoon\n"
                                 << "!dialog\ntype 706 \"7\"\nok\n!end\nCOLORDLG\n1,2,3\n"
                                 << "!dialog\ncancel\n!end\nCOLORDLG\n5\n";
  const std::string log = (dir / "orva.txt").string();
  // Books, registry and snapshots are all redirected for this run. If the program hangs, timeout
  // ends it after 120 seconds with a nonzero status, which fails the check on std::system.
  const std::string command = "ORVA_COLORBOOK_PATH='" + dir.string() + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_UI_SNAPSHOTS='" LAYER_COLORS_SNAPSHOTS "' timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld '" LAVRENT_TEST_PLUGIN "' /b '" + (dir / "run.scr").string() +
                              "' > '" + log + "' 2>&1";
  fs::create_directories(LAYER_COLORS_SNAPSHOTS);
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  EXPECT_NE(out.find("TRANSPDLG 1 62"), std::string::npos) << out;
  EXPECT_NE(out.find("BOOKEDIT 1"), std::string::npos) << out;
  // By index, from the saved book (its name and the colour's), as a true colour, and cancelled.
  EXPECT_NE(out.find("COLORDLG 1 c3 5 |"), std::string::npos) << out;
  // The colour went in as 0,0,0 with only its names set, so 0,128,128 can only have come from the
  // book saved a step earlier.
  EXPECT_NE(out.find("COLORDLG 1 c2 0,128,128 Harbour & Sea|Lagoon"), std::string::npos) << out;
  // Only the first component was typed over, so 1,2,3 becomes 7,2,3.
  EXPECT_NE(out.find("COLORDLG 1 c2 7,2,3 |"), std::string::npos) << out;
  EXPECT_NE(out.find("COLORDLG 0 c3 5 |"), std::string::npos) << out;

  CFileColorBook saved(1, CString(win::windowsPath((dir / "harbour.acb").string())));
  ASSERT_TRUE(saved.LoadContent()) << out;
  ASSERT_EQ(saved.pages.size(), 2u);
  ASSERT_EQ(saved.pages[0]->entries.size(), 2u);
  EXPECT_EQ(saved.pages[0]->entries[0]->name.str(), u"Lagoon");
  // Red is in the low byte: 0,128,128 is 0x00 + 0x80 * 256 + 0x80 * 65536 = 0x808000.
  EXPECT_EQ(saved.pages[0]->entries[0]->rgb, 0x808000);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

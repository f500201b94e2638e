// End to end in the host program with the loader: the item manager command opens the recording window on
// a drawing with mark 1, a placed bar reaches the window as a row, a renumbering 1 to 5 and its undo reach
// it as renames, the window's closing command destroys it and frees the library; the saved drawing reads
// back strictly.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DbFile.h"
#include "DbDictionary.h"
#include "YlRcBarDefinition.h"
#include "item_env.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ItemManagerHost, TheLoadersCommandOpensTheWindowOnTheDrawing) {
  const fs::path dir = fs::temp_directory_path() / ("orva-item-manager-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "appdata");
  {
    ItemDrawing d;
    d.bar(d.mark(1));
    odDbWriteFile(d.db(), OdString(win::utf8ToUtf16((dir / "marks.dwg").string()).c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "marks.dwg").string()
                                 << "\nYlRcItemManager\nItemTestPlace\nItemTestRenumber\nItemTestUndo\nItemTestUndo\n"
                                    "YlRcShutdownManager\nSAVEAS\n"
                                 << (dir / "saved.dwg").string() << "\nQUIT\n";
  // The window library is found in the current folder.
  const std::string command = "cd '" + std::string(ITEM_WINDOW_DIR) + "/full' && ITEM_WINDOW_LOG='" +
                              (dir / "window.log").string() + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_APPDATA='" + (dir / "appdata").string() + "' ORVA_COMMON_APPDATA='" +
                              (dir / "common").string() + "' ORVA_MSGBOX_LOG='" + (dir / "msgbox.log").string() +
                              "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + ORVA_BIN_DIR +
                              "/PvReoConcrete.orx' /ld '" + ITEM_COMMANDS + "' /b '" + (dir / "run.scr").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = readFile(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("RenameItemEx 1 5: 1"), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 1 more 0\n"), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 0 more 0\n"), std::string::npos) << output;  // nothing left
  // The window's calls, rows shortened to their mark and count: each mark change also sends the row under
  // its new mark (the old one removed first when the window knew it).
  std::string calls;
  std::istringstream log(readFile(dir / "window.log"));
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("UpdateManager ", 0) == 0) {
      ItemRowData row{};
      auto* bytes = reinterpret_cast<unsigned char*>(&row);
      for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(std::stoi(line.substr(14 + 2 * i, 2), nullptr, 16));
      line = "UpdateManager " + std::to_string(row.mark) + " " + std::to_string(row.insertCount);
    }
    calls += line + "\n";
  }
  EXPECT_EQ(calls, "ManagerDlg owner\nUpdateManager 1 2\nRenameBarNumber 1 5\nUpdateManager 5 2\nRenameBarNumber 5 1\n"
                   "RemoveBarFromDlg 5\nUpdateManager 1 2\nDestroyManager\nDetached\n")
      << output;
  // The drawing as saved, read back strictly: mark 1 with its two bars.
  std::ifstream in(dir / "saved.dwg", std::ios::binary);
  const std::vector<OdUInt8> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<OdString> warnings;
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr bars = named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead);
  ASSERT_FALSE(bars.isNull());
  EXPECT_TRUE(bars->has(OdString(u"1")));
  EXPECT_FALSE(bars->has(OdString(u"5")));
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

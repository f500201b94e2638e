// The formwork plug-in end to end in Orva.exe with the base, bar and cut plug-ins: its command group, the
// undo marker and U, the right-click menu of a bar before and after its layer is locked, the entry run;
// the markers kept in the saved drawing, read back strictly.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "RxDynamicLinker.h"
#include "YlTzUndoEntity.h"
#include "definition_env.h"
#include "orva_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Orva.exe with the four plug-ins and the test plug-in, the test modules on the path.
std::string runHost(const fs::path& dir, const std::string& script, int& status) {
  return runOrva(dir,
                 "/ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx /ld '"
                 FORMWORK_IMAGE_PLUGIN "'",
                 script, status, "PATH='" FORMWORK_MODS ":'\"$PATH\"");
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  if (a == std::string::npos) return "";
  const size_t b = text.find(to, a + from.size());
  return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

TEST(FormworkMenuHost, TheMarkerAndTheRightClickMenuInTheHost) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-menu-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int status = 0;
  const std::string made = runHost(dir, "FWIMAGE\nQUIT\n", status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << made;
  const std::string bar = between(made, "BAR=", " ");
  ASSERT_FALSE(bar.empty()) << made;
  // The plug-in loaded the double-click hook: a double-click on the bar sends the edit command (which
  // the loader, not loaded here, would register).
  const std::string clicked = runHost(dir, "FWIMAGE\ndblclick #" + bar + "\nQUIT\n", status);
  EXPECT_NE(clicked.find("Command: _YlRcEdit\n"), std::string::npos) << clicked;

  const std::string script = "FWIMAGE\n"
                             "COMMANDS\nGC_REO\n"
                             // A marker, taken back by U.
                             "YlRcAddUndoEntity\nU\n"
                             // The bar's menu, its visibility entry chosen.
                             "rclick #" + bar + " 6512\n"
                             // On a locked layer the edit entry is greyed: choosing it is refused.
                             "FWLOCK\n" + bar + "\n"
                             "rclick #" + bar + " 6500\n"
                             "rclick #" + bar + " 6512\n"
                             "YlRcAddUndoEntity\n"
                             "SAVE\n" + (dir / "menu.dwg").string() + "\nQUIT\n";
  const std::string out = runHost(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("GC_REO YlRcAddUndoEntity YlRcAddUndoEntity 0\n1 commands"), std::string::npos) << out;
  // The labels are the text database's, which only the loader opens: here they are empty.
  const std::string unlocked = "Context menu:\n  -\n  6500 \"\" bitmap\n  6512 \"\" bitmap\n";
  const std::string locked = "Context menu:\n  -\n  6500 \"\" greyed bitmap\n  6512 \"\" bitmap\n";
  EXPECT_EQ(count(out, unlocked), 1) << out;
  EXPECT_EQ(count(out, locked), 2) << out;
  EXPECT_NE(out.find("Menu choice 6500 refused."), std::string::npos) << out;
  EXPECT_EQ(count(out, "FWVISIBILITY chosen"), 2) << out;
  EXPECT_EQ(count(out, "Unknown command"), 0) << out;

  // The drawing holds a cut view: the cut plug-in reads it.
  const bool loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoCutView.orx")).isNull();
  if (loadedHere)
    ASSERT_FALSE(odrxDynamicLinker()
                     ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str()),
                                  false)
                     .isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "menu.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << out;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  unsigned markers = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlTzUndoEntity::cast(it->objectId().openObject()).isNull()) ++markers;
  EXPECT_EQ(markers, 1u) << "the marker U took back is gone, the second one kept";
  space.release();
  db.release();
  if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoCutView.orx"));
  if (!HasFailure()) fs::remove_all(dir);
}

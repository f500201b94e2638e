// End to end in Orva.exe through the loader: rows of closed stirrups (shape type 17) and of open three-leg
// bars trimmed to a drawn line with YlRcTrimRow, the drawing saved and reopened strictly, one U bringing
// the row back. Folders kept in build/tests/trim-pictures/ and trim-open-pictures/ for a person to look at.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "PvReoBaseExports.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"
#include "definition_env.h"
#include "drawn_mark.h"
#include "formwork_element.h"
#include "row_env.h"
#include "win/text.h"

namespace fs = std::filesystem;


namespace {

// Where the leg across shows in the length dialog's section preview (client pixels of control 1111).
const char* const kLegAcrossAt = "150 87";

std::string handleOf(OdDbObjectId id) { return "#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

struct Rows {
  int plain = 0, variable = 0;
};

Rows rowsIn(const fs::path& file, std::vector<OdString>& warnings) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbReadFile(OdString(file.u16string().c_str()), strict);
  Rows rows;
  if (back.isNull()) return rows;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    if (!YlRcBarRowVarReference::cast(it->entity()).isNull())
      ++rows.variable;
    else if (!YlRcBarRowReference::cast(it->entity()).isNull())
      ++rows.plain;
  }
  return rows;
}

// A drawing of one element with a row of three bars of the shape across the path (0,0)-(3000,0), each
// standing along Y from -500 to 500; the row's handle for a pick.
std::string writeElement(const fs::path& file, std::initializer_list<V> shape, int32_t closeStatus,
                         int32_t type) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  FormworkElement element(db);
  element.remember(-1, -1, -1, 2);
  SetActualFormwork(element.id);
  OdDbObjectId definition;
  YlRcBarDefinitionPtr d = makeBar(shape, 0.01, 0.01, closeStatus, type);
  d->setNrItemSimple(u"4");
  EXPECT_EQ(storeDrawnMark(db, d.get(), definition), 0);
  YlRcBarRowReferencePtr r = makeRow(definition, {{0, 0}, {3000, 0}}, 0, {{2, 1000}}, 0);
  setAxesThroughBase(r.get(), d->getBaseMatrix(), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  r->setFormworkCutId(element.cuts[2]);
  const std::string row = handleOf(appendToModel(db, r.get()));
  odDbWriteFile(db, OdString(file.u16string().c_str()), OdDb::kDwg);
  SetActualFormwork(OdDbObjectId());
  return row;
}

// Orva.exe with the loader on a script of the folder; its output.
std::string runOrva(const fs::path& dir, const std::string& script) {
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_MSGBOX_LOG='" +
                              (dir / "msgbox.log").string() + "' ORVA_UI_SNAPSHOTS='" + dir.string() +
                              "' timeout 60 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx "
                              "/ld '" + ORVA_BIN_DIR + "/PvReoConcrete.orx' /b '" +
                              (dir / (script + ".scr")).string() + "' > '" + (dir / (script + ".txt")).string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / (script + ".txt"));
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  return output;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(TrimRowHost, StirrupsTrimmedSavedReopenedAndUndone) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "trim-pictures";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string row = writeElement(dir / "element.dwg",
                                       {{0.1, 0.25, 0}, {0, 0.3, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0.3, 0}, {0, 0.3, 0},
                                        {0, 0.05, 0}, {0.1, 0, 0}},
                                       0, 17);
  const std::string trim = "OPEN\n" + (dir / "element.dwg").string() + "\nYlRcTrimRow\n" + row +
                           " 0,0\n-500,300\n3500,300\n\n\n";
  // Trimmed and saved, pictured; in a second run trimmed and taken back by one U.
  std::ofstream(dir / "trim.scr") << trim << "SAVEAS\n" << (dir / "trimmed.dwg").string() << "\n"
                                  << "PNGOUT\n" << (dir / "trimmed.png").string() << "\n\n\nQUIT\n";
  std::ofstream(dir / "undo.scr") << trim << "U\nSAVEAS\n" << (dir / "undone.dwg").string() << "\nQUIT\n";
  std::string output = runOrva(dir, "trim");
  output += runOrva(dir, "undo");

  std::vector<OdString> warnings;
  const Rows trimmed = rowsIn(dir / "trimmed.dwg", warnings);
  EXPECT_TRUE(warnings.empty()) << output;
  EXPECT_EQ(trimmed.variable, 1) << output;
  EXPECT_EQ(trimmed.plain, 0) << output;
  EXPECT_TRUE(fs::exists(dir / "trimmed.png")) << output;
  // One U takes the whole command back.
  const Rows undone = rowsIn(dir / "undone.dwg", warnings);
  EXPECT_EQ(undone.variable, 0) << output;
  EXPECT_EQ(undone.plain, 1) << output;
}

// The open three-leg bar needs the choice of its legs: the length-change dialog of PvReoInsert.dll, driven
// by the script. The leg across is picked in the section preview and applied, then the dialog, shown
// again, is closed with OK.
TEST(TrimRowHost, OpenBarsTrimmedThroughTheLengthDialog) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "trim-open-pictures";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string row = writeElement(dir / "element.dwg", {{0, 0, 0}, {0, 0.3, 0}, {1, 0.3, 0}, {1, 0, 0}}, -1, 0);
  const std::string dialogs = "!dialog\nsnapshot length_dialog\nclick 1111 " + std::string(kLegAcrossAt) +
                              "\nsnapshot length_dialog_picked\nok\n!end\n!dialog\nclick 1090\n!end\n";
  const std::string trim = "OPEN\n" + (dir / "element.dwg").string() + "\n" + dialogs + "YlRcTrimRow\n" + row +
                           " 0,0\n-500,300\n3500,300\n\n\n";
  std::ofstream(dir / "trim.scr") << trim << "SAVEAS\n" << (dir / "trimmed.dwg").string() << "\n"
                                  << "PNGOUT\n" << (dir / "trimmed.png").string() << "\n\n\nQUIT\n";
  std::ofstream(dir / "undo.scr") << trim << "U\nSAVEAS\n" << (dir / "undone.dwg").string() << "\nQUIT\n";
  std::string output = runOrva(dir, "trim");
  // The real dialog, twice: Apply (1), then OK (13).
  EXPECT_EQ(occurrences(output, "ui: dialog PvReoInsert.tzr 147 ended"), 2u) << output;
  output += runOrva(dir, "undo");

  std::vector<OdString> warnings;
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  {
    OdDbDatabasePtr back = odDbReadFile(OdString((dir / "trimmed.dwg").u16string().c_str()), strict);
    ASSERT_FALSE(back.isNull()) << output;
    EXPECT_TRUE(warnings.empty()) << output;
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    int variable = 0, plain = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      if (YlRcBarRowVarReferencePtr r = YlRcBarRowVarReference::cast(it->entity()); !r.isNull()) {
        ++variable;
        // A new free-length mark: the number after the last one.
        YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(r->getBarDefinitionId().openObject());
        ASSERT_FALSE(d.isNull()) << output;
        EXPECT_EQ(d->getNrItemInt(), 5) << output;
      } else if (!YlRcBarRowReference::cast(it->entity()).isNull()) {
        ++plain;
      }
    }
    EXPECT_EQ(variable, 1) << output;
    EXPECT_EQ(plain, 0) << output;
  }
  EXPECT_TRUE(fs::exists(dir / "trimmed.png")) << output;
  EXPECT_TRUE(fs::exists(dir / "length_dialog_picked.png")) << output;
  const Rows undone = rowsIn(dir / "undone.dwg", warnings);
  EXPECT_EQ(undone.variable, 0) << output;
  EXPECT_EQ(undone.plain, 1) << output;
}

}  // namespace

// End to end in Orva.exe through the loader: a row of closed stirrups (shape type 17) trimmed to a drawn
// line with YlRcTrimRow, the drawing saved and reopened strictly, one U bringing the row back. Folder kept
// in build/tests/trim-pictures/ for a person to look at.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "PvReoBaseExports.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "row_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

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

TEST(TrimRowHost, StirrupsTrimmedSavedReopenedAndUndone) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "trim-pictures";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string row;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    FormworkElement element(db);
    element.remember(-1, -1, -1, 2);
    SetActualFormwork(element.id);
    OdDbObjectId definition;
    YlRcBarDefinitionPtr d = makeBar({{0.1, 0.25, 0}, {0, 0.3, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0.3, 0}, {0, 0.3, 0},
                                      {0, 0.05, 0}, {0.1, 0, 0}},
                                     0.01, 0.01, 0, 17);
    d->setNrItemSimple(u"4");
    d->solveBar(true, false);
    ASSERT_EQ(YlRcBarItems(db).mergeDef(d.get(), definition), 0);
    // Three stirrups across the path (0,0)-(3000,0), each standing along Y from -500 to 500.
    YlRcBarRowReferencePtr r = makeRow(definition, {{0, 0}, {3000, 0}}, 0, {{2, 1000}}, 0);
    r->setCoordSystem(OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, true);
    r->setFormworkCutId(element.cuts[2]);
    row = handleOf(appendToModel(db, r.get()));
    odDbWriteFile(db, OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  }
  const std::string trim = "OPEN\n" + (dir / "element.dwg").string() + "\nYlRcTrimRow\n" + row +
                           " 0,0\n-500,300\n3500,300\n\n\n";
  // Trimmed and saved, pictured; in a second run trimmed and taken back by one U.
  std::ofstream(dir / "trim.scr") << trim << "SAVEAS\n" << (dir / "trimmed.dwg").string() << "\n"
                                  << "PNGOUT\n" << (dir / "trimmed.png").string() << "\n\n\nQUIT\n";
  std::ofstream(dir / "undo.scr") << trim << "U\nSAVEAS\n" << (dir / "undone.dwg").string() << "\nQUIT\n";
  std::string output;
  for (const char* script : {"trim", "undo"}) {
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_MSGBOX_LOG='" +
                                (dir / "msgbox.log").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                                "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx "
                                "/ld '" + ORVA_BIN_DIR + "/PvReoConcrete.orx' /b '" +
                                (dir / (std::string(script) + ".scr")).string() + "' > '" +
                                (dir / (std::string(script) + ".txt")).string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / (std::string(script) + ".txt"));
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  }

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

}  // namespace

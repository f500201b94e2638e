// A field row end to end in Orva.exe: FieldRoad.orx sets a field up in a test element, takes the first bar
// from two points, lays the row and the new cut through it; the drawing is saved, pictured and read back
// strictly here.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbFile.h"
#include "RxDynamicLinker.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The run's folder, removed when the test ends however it ends.
struct RunFolder {
  explicit RunFolder(const fs::path& p) : path(p) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  const fs::path path;
};

TEST(FieldRoad, RowAndCutSavedAndReadBack) {
  const RunFolder run(fs::temp_directory_path() / ("orva-field-" + std::to_string(::getpid())));
  const fs::path& dir = run.path;
  std::ofstream(dir / "field.scr") << "FIELDROW\n0,0\n1000,0\nSAVE\nfield.dwg\nPNGOUT\nfield.png\n\n\nQUIT\n";
  const std::string bin = ORVA_BIN_DIR;
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" + bin + "/Orva.exe' /nologo /ld PvReoBase.orx /ld PvReoFormwork.orx " +
                              "/ld PvReoCutView.orx /ld PvReoBar.orx /ld '" + std::string(FIELD_ROAD) +
                              "/FieldRoad.orx' /b field.scr > out.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = readAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("FIELDROW row=0 bars=11"), std::string::npos) << output;
  EXPECT_NE(output.find("FIELDROW cut=1"), std::string::npos) << output;
  EXPECT_NE(output.find("field.png written"), std::string::npos) << output;

  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "field.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());

  // The element: its three cuts and the new one, the two default levels of its plan cut.
  YlRcFormworkPtr element;
  YlRcBarRowReferencePtr row;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (element.isNull()) element = YlRcFormwork::cast(entity);
    if (row.isNull()) row = YlRcBarRowReference::cast(entity);
  }
  ASSERT_FALSE(element.isNull());
  ASSERT_EQ(element->lengthCut(), 4u);
  YlRcFormworkLevelSet levels;
  element->getLevel(0, levels);
  EXPECT_EQ(levels.size(), 2u);
  // The row lies in the new cut, which lists it.
  ASSERT_FALSE(row.isNull()) << output;
  const OdDbObjectId newCut = (*element)[3];
  EXPECT_EQ(row->getFormworkCutId(), newCut);
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(newCut.openObject());
  ASSERT_FALSE(cut.isNull());
  EXPECT_EQ(cut->lengthReference(), 1u);
  EXPECT_TRUE(fs::exists(dir / "field.png"));
}

}  // namespace

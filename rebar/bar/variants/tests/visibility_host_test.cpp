// End to end in the host program: the loader registers the mark commands and forwards them to the bar
// plug-in, which asks the item manager (a recording double, loaded ahead) to isolate, hide and show.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

OdDbObjectId toModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// Marks 1, 3, 5 and 7, one placed bar of each; the handles of the bars in mark order.
std::vector<std::string> writeDrawing(const fs::path& file) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  named->setAt(YlRcBarDefinition::m_barDefDictName, dict);
  const OdDbObjectId cutId = toModelSpace(db.get(), YlRcFormworkCut::createObject().get());
  std::vector<std::string> handles;
  for (int mark : {1, 3, 5, 7}) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    const OdString name(win::utf8ToUtf16(std::to_string(mark)).c_str());
    d->setNrItemSimple(name);
    const OdDbObjectId def = dict->setAt(name, d.get());
    YlRcBarItems(db.get()).appendItem(mark);
    YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 100.0 * mark, 0), OdGeVector3d::kXAxis,
                                               OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cutId, def,
                                               YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
    toModelSpace(db.get(), r.get());
    handles.push_back(win::utf16ToUtf8(r->getDbHandle().ascii().c_str()));
  }
  dict.release();
  named.release();
  odDbWriteFile(db, OdString(file.u16string().c_str()), OdDb::kDwg);
  return handles;
}

TEST(MarkVisibilityHost, TheLoadersCommandsIsolateHideAndShowMarks) {
  const fs::path dir = fs::temp_directory_path() / ("orva-mark-visibility-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "appdata");
  const std::vector<std::string> h = writeDrawing(dir / "marks.dwg");
  // Isolate with two objects of mark 3 and one of mark 5 (the same bar twice), hide 7, show all.
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "marks.dwg").string() << "\nYlRcItemIso\n#" << h[1] << " #"
                                 << h[1] << " #" << h[2] << "\n\nYlRcItemOff\n#" << h[3] << "\n\nYlRcItemOn\nQUIT\n";
  const std::string items = std::string(VISIBILITY_MODS) + "/PvReoItemManager.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_APPDATA='" +
                              (dir / "appdata").string() + "' ORVA_COMMON_APPDATA='" + (dir / "common").string() +
                              "' ORVA_MSGBOX_LOG='" + (dir / "msgbox.log").string() + "' timeout 60 '" +
                              ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + items + "' /ld '" + ORVA_BIN_DIR +
                              "/PvReoConcrete.orx' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  const size_t isolated = output.find("SETVIS 1,7 -> 0\n");
  const size_t hidden = output.find("SETVIS 7 -> 0\n", isolated == std::string::npos ? 0 : isolated);
  const size_t shown = output.find("SETVIS 1,3,5,7 -> 1\n");
  EXPECT_NE(isolated, std::string::npos) << output;
  EXPECT_NE(hidden, std::string::npos) << output;
  EXPECT_NE(shown, std::string::npos) << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace

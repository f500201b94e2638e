// End to end in the host program: the loader registers the mark commands and forwards them to the bar
// plug-in, which asks the item manager (loaded ahead) to isolate, hide and show marks of placed bars, a
// scheme and bar descriptions; the drawings saved after each command tell what is shown.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "scheme_record.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

OdDbObjectId toModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::string handleOf(OdDbObjectId id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

// A bar description with one reference line to the object.
OdDbObjectId describe(OdDbDatabase* db, OdDbObjectId object) {
  YlShBarDescriptionPtr d = YlShBarDescription::createObject();
  auto* line = new YlShRefLine();
  line->appendPoint(OdGePoint3d(0, 0, 0));
  line->setObjectId(object);
  d->appendRefLine(line);
  d->setDescObjectId(object);
  return toModelSpace(db, d.get());
}

struct Drawing {
  std::vector<std::string> bars;  // one placed bar of each mark, in mark order
  std::string scheme5;            // a scheme of mark 5
  std::string describedBar1;      // a description of the placed bar of mark 1: it carries no mark
  std::string describedCut7;      // a description of a cut of the bar of mark 7
};

// Marks 1, 3, 5 and 7, one placed bar of each, with a scheme and descriptions.
Drawing writeDrawing(const fs::path& file) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  named->setAt(YlRcBarDefinition::m_barDefDictName, dict);
  const OdDbObjectId cutId = toModelSpace(db.get(), YlRcFormworkCut::createObject().get());
  Drawing out;
  OdDbObjectId defs[8], bars[8];
  for (int mark : {1, 3, 5, 7}) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    const OdString name(win::utf8ToUtf16(std::to_string(mark)).c_str());
    d->setNrItemSimple(name);
    defs[mark] = dict->setAt(name, d.get());
    YlRcBarItems(db.get()).appendItem(mark);
    YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 100.0 * mark, 0), OdGeVector3d::kXAxis,
                                               OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cutId, defs[mark],
                                               YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
    bars[mark] = toModelSpace(db.get(), r.get());
    out.bars.push_back(handleOf(bars[mark]));
  }
  dict.release();
  named.release();
  out.scheme5 = handleOf(addScheme(db.get(), defs[5], {bars[5]}));
  out.describedBar1 = handleOf(describe(db.get(), bars[1]));
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setRefId(bars[7]);
  const OdDbObjectId cut7 = toModelSpace(db.get(), cut.get());
  cut.release();
  out.describedCut7 = handleOf(describe(db.get(), cut7));
  odDbWriteFile(db, OdString(file.u16string().c_str()), OdDb::kDwg);
  return out;
}

TEST(MarkVisibilityHost, TheLoadersCommandsIsolateHideAndShowMarks) {
  const fs::path dir = fs::temp_directory_path() / ("orva-mark-visibility-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "appdata");
  // The plug-ins of the drawing's classes, as the loader starts them in the host.
  for (const char* module : {"PvReoCutView.orx", "PvReoBarSummary.orx", "PvReoDescription.orx"}) {
    const std::u16string path = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module);
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(path.c_str()), false).isNull()) << module;
  }
  const Drawing d = writeDrawing(dir / "marks.dwg");
  const std::vector<std::string>& h = d.bars;
  // Isolate with two objects of mark 3 (the same bar twice), the scheme of mark 5 and the description of a
  // placed bar; show; hide: the description of the placed bar, then the description of the cut of mark 7.
  const auto saveAs = [&](const char* name) { return "SAVEAS\n" + (dir / name).string() + "\n"; };
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "marks.dwg").string() << "\nYlRcItemIso\n#" << h[1] << " #"
                                 << h[1] << " #" << d.scheme5 << " #" << d.describedBar1 << "\n\n"
                                 << saveAs("iso.dwg") << "YlRcItemOn\n" << saveAs("on.dwg") << "YlRcItemOff\n#"
                                 << d.describedBar1 << "\n#" << d.describedCut7 << "\n\n" << saveAs("off.dwg")
                                 << "QUIT\n";
  const std::string items = std::string(ORVA_BIN_DIR) + "/PvReoItemManager.orx";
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
  // Each saved drawing: the marks shown in 2D, and whether the description of mark 7's cut is shown.
  const struct {
    const char* file;
    const char* shown;
    bool cut7Described;
  } saved[] = {{"iso.dwg", "3 5", false}, {"on.dwg", "1 3 5 7", true}, {"off.dwg", "1 3 5", false}};
  for (const auto& c : saved) {
    std::ifstream file(dir / c.file, std::ios::binary);
    const std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<OdString> warnings;
    OdDbFileReadOptions strict;
    strict.strict = true;
    strict.warnings = &warnings;
    OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), strict);
    ASSERT_FALSE(back.isNull()) << c.file << output;
    EXPECT_TRUE(warnings.empty()) << c.file;
    OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr bars = named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead);
    ASSERT_FALSE(bars.isNull()) << c.file;
    std::string shown;
    for (const char* mark : {"1", "3", "5", "7"}) {
      YlRcBarDefinitionPtr definition = bars->getAt(OdString(win::utf8ToUtf16(mark).c_str()), OdDb::kForRead);
      ASSERT_FALSE(definition.isNull()) << c.file << " " << mark;
      if (definition->get2DVisibility() != OdDb::kVisible) continue;
      shown += (shown.empty() ? "" : " ") + std::string(mark);
    }
    EXPECT_EQ(shown, c.shown) << c.file;
    OdDbHandle handle(OdString(win::utf8ToUtf16(d.describedCut7).c_str()));
    OdDbEntityPtr description = back->getOdDbObjectId(handle).safeOpenObject();
    EXPECT_EQ(description->visibility() == OdDb::kVisible, c.cut7Described) << c.file;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace

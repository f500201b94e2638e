// End to end in the host program: a drawing made here is opened by a script; ERASE of a bar reference
// takes it out of its formwork cut, its definition's cut list and its bar cut's view, U brings it and its
// links back, and the links hold after saving and opening again, with the cut view of its formwork.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A definition, a formwork whose cut holds one edge, a reference placed in the cut and a bar cut showing
// the reference in a cut view of the formwork; the reference's handle.
std::string writeDrawing(const fs::path& file) {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  EXPECT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId def = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  const OdDbObjectId formworkId = appendToModelSpace(db.get(), formwork.get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(u"A-A");
  cut->setFormworkId(formworkId);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1000, 0, 0));
  cut->appendEntity(line.get());
  const OdDbObjectId cutId = appendToModelSpace(db.get(), cut.get());
  cut.release();
  YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 50, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, cutId, def, YlRcCoverArray({0, 50, 0}), 1.0),
                        kOdRxObjAttach);
  const OdDbObjectId refId = appendToModelSpace(db.get(), r.get());
  const std::string handle = win::utf16ToUtf8(r->getDbHandle().ascii().c_str());
  r.release();
  YlRcFormworkCut::cast(cutId.safeOpenObject(OdDb::kForWrite))->appendBarReference(refId);
  YlRcBarCutPtr barCut = YlRcBarCut::createObject();
  const OdDbObjectId barCutId = appendToModelSpace(db.get(), barCut.get());
  barCut.release();
  YlRcBarReference::cast(refId.safeOpenObject(OdDb::kForWrite))->appendBarCutId(barCutId);
  YlRcCutViewPtr view(new YlRcCutView(formworkId, cutId), kOdRxObjAttach);
  view->appendBarCutId(barCutId);
  formwork->appendCutView(appendToModelSpace(db.get(), view.get()));
  view.release();
  formwork.release();
  odDbWriteFile(db, OdString(file.u16string().c_str()), OdDb::kDwg);
  return handle;
}

// Runs dir/run.scr in Orva.exe with the plug-ins and the probe; the exit status and what it printed.
int runScript(const fs::path& dir, std::string& output) {
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "ReferenceProbe.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                              probe.string() + "' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  return status;
}

TEST(BarReferenceHost, EraseAndUndoKeepTheLinksThroughSaveAndOpen) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-reference-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string handle = writeDrawing(dir / "placed.dwg");
  std::ofstream(dir / "run.scr") << "OPEN\n"
                                 << (dir / "placed.dwg").string() << "\nREFLINKS\n" << handle << "\nERASE\n#"
                                 << handle << "\n\nREFLINKS\n" << handle << "\nU\nREFLINKS\n" << handle
                                 << "\nSAVEAS\n" << (dir / "saved.dwg").string() << "\nOPEN\n"
                                 << (dir / "saved.dwg").string() << "\nREFLINKS\n" << handle << "\nQUIT\n";
  std::string output;
  const int status = runScript(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  const std::string linked = "REFLINKS erased=0 inCut=1 cutInDefinition=1 barCuts=1 namingIt=1 views=1";
  // The view learns at the end of ERASE that the bar's cut went with it.
  const std::string erased = "REFLINKS erased=1 inCut=0 cutInDefinition=0 barCuts=1 namingIt=1 views=0";
  std::vector<std::string> lines;
  for (size_t at = output.find("REFLINKS erased"); at != std::string::npos; at = output.find("REFLINKS erased", at + 1))
    lines.push_back(output.substr(at, output.find('\n', at) - at));
  ASSERT_EQ(lines.size(), 4u) << output;
  EXPECT_EQ(lines[0], linked);
  EXPECT_EQ(lines[1], erased);
  EXPECT_EQ(lines[2], linked);
  EXPECT_EQ(lines[3], linked);
  fs::remove_all(dir);
}

// Two bars of one mark in a formwork cut; the handles of both.
std::pair<std::string, std::string> writeTwoBars(const fs::path& file) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2);
  d->setNrItemSimple(u"1");
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  named->setAt(YlRcBarDefinition::m_barDefDictName, dict);
  const OdDbObjectId def = dict->setAt(u"1", d.get());
  YlRcBarItems(db.get()).appendItem(1);
  d.release();
  dict.release();
  named.release();
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  const OdDbObjectId cutId = appendToModelSpace(db.get(), cut.get());
  cut.release();
  std::string handles[2];
  const OdGePoint3d at[2] = {OdGePoint3d(0, 50, 0), OdGePoint3d(0, 5000, 0)};
  for (int k = 0; k < 2; ++k) {
    YlRcBarReferencePtr r(new YlRcBarReference(at[k], OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, cutId, def, YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
    const OdDbObjectId id = appendToModelSpace(db.get(), r.get());
    handles[k] = win::utf16ToUtf8(r->getDbHandle().ascii().c_str());
    r.release();
    YlRcFormworkCut::cast(cutId.safeOpenObject(OdDb::kForWrite))->appendBarReference(id);
  }
  odDbWriteFile(db, OdString(file.u16string().c_str()), OdDb::kDwg);
  return {handles[0], handles[1]};
}

// A grip drag and a STRETCH of a bar that shares its mark give it a new mark; U brings back mark and place.
TEST(BarReferenceHost, GripAndStretchMakeANewMarkAndUndoRestoresIt) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-grips-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto [a, b] = writeTwoBars(dir / "bars.dwg");
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "bars.dwg").string() << "\nREFSHAPE\n" << a
                                 << "\ngrip #" << a << " 2 0,100\nREFSHAPE\n" << a << "\nREFSHAPE\n" << b
                                 << "\nU\nREFSHAPE\n" << a << "\nSTRETCH\n-50,0\n50,100\n0,0\n0,30\nREFSHAPE\n"
                                 << a << "\nU\nREFSHAPE\n" << a << "\nQUIT\n";
  std::string output;
  const int status = runScript(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  std::vector<std::string> lines;
  for (size_t at = output.find("REFSHAPE mark"); at != std::string::npos; at = output.find("REFSHAPE mark", at + 1))
    lines.push_back(output.substr(at, output.find('\n', at) - at));
  const std::string original = "REFSHAPE mark=1 ins=0,50 pts=0,50;1000,50;1000,1050";
  const std::vector<std::string> expected = {
      original,
      "REFSHAPE mark=2 ins=0,50 pts=0,50;1000,50;1000,1150",    // the dragged corner, under a new mark
      "REFSHAPE mark=1 ins=0,5000 pts=0,5000;1000,5000;1000,6000",  // the other bar keeps the old mark
      original,
      "REFSHAPE mark=2 ins=0,80 pts=0,80;1000,50;1000,1050",     // only the first vertex was in the window
      original,
  };
  EXPECT_EQ(lines, expected) << output;
  fs::remove_all(dir);
}

}  // namespace

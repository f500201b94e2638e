// YlRcScheme in the host program through the loader and the tests' scheme dialog library: Enter at the
// selection prompt, an angle, bars from the element; the schemes made, saved, read back strictly and
// pictured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "LayerStandardCopy.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "scheme_record.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

OdDbObjectId ToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SchemeCommandHost, EnterAnAngleAndTheElementsBars) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-command-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    for (int i = 0; i < 3; ++i) {
      YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1.0 + i, 0, 0}, {1.0 + i, 0.5, 0}}, 0.012, 0.005);
      bar->setNrItemSimple(OdString(std::to_string(i + 1).c_str()));
      OdDbObjectId definition;
      ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 1000.0 * i, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, cutId, definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      ASSERT_EQ(cut->appendBarReference(ToModel(db, OdDbEntity::cast(r).get())), 0);
    }
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    ToModel(db, element.get());
    element->setName(u"S1");
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    cut.release();
    element.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  // The dialog library is found in the current folder, as the plug-in loads it by file name; it answers OK
  // with the bars taken from the elements.
  fs::copy_file(fs::path(ORVA_TESTS_DIR) / "PvReoBarSummary.dll", dir / "PvReoBarSummary.dll");
  // The user's data folder holds the layer standard the layer manager lists the BAR layers from.
  const fs::path bin = dir / "appdata" / "Yldon" / "MOBREL RC" / "BIN";
  fs::create_directories(bin);
  for (const char* f : {"BLAYKEY.BDT", "BLAYUSER.BIN"}) fs::copy_file(fs::path(ORVA_BIN_DIR) / "BIN" / f, bin / f);
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "element.dwg").string() << "\nYlRcScheme\n\n30\nSAVEAS\n"
                                 << (dir / "schemes.dwg").string() << "\nPNGOUT\n" << (dir / "schemes.png").string()
                                 << "\n\n\nQUIT\n";
  const std::string command = "cd '" + dir.string() + "' && ORVA_SUMMARY_DLG='1 0' ORVA_APPDATA='" + (dir / "appdata").string() +
                              "' ORVA_REGISTRY='" +
                              (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld '" + ORVA_BIN_DIR + "/PvReoConcrete.orx' /b run.scr > out.txt 2>&1";
  std::system(command.c_str());
  const std::string out = Text(dir / "out.txt");
  EXPECT_NE(out.find("showSummaryDlg elements 1"), std::string::npos) << out;
  EXPECT_NE(out.find("<0.000>"), std::string::npos) << "the rotation offered the first time\n" << out;
  // The drawing keeps the layer manager's object: its plug-in reads it.
  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  std::vector<int> marks;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(it->objectId().openObject());
    if (s.isNull()) continue;
    EXPECT_NE(s->getBubblePtr(), nullptr);
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(s->getBarDefId().openObject());
    ASSERT_FALSE(d.isNull());
    int32_t mark = 0;
    d->getNrItem(&mark);
    marks.push_back(mark);
  }
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(marks, (std::vector<int>{1, 2, 3})) << out;
  EXPECT_TRUE(fs::exists(dir / "schemes.png")) << out;
  fs::remove_all(dir);
}

}  // namespace

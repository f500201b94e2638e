// The plot-style services in a host started in the test's process, over a private plot-style folder:
// the current table (the default one made when missing), the style names of drawing and table, the
// table the plot-style editor's command hands over, and the document's usage record.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbXrecord.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvPlUtils.h"
#include "OvPlotStyleUsage.h"
#include "OvPlotTools.h"
#include "PlotStyleServices.h"
#include "RxDynamicLinker.h"
#include "ResBufUtils.h"
#include "win/path.h"
#include "win/registry.h"

namespace {

const OdString kEditor(u"OrvaPlotStyleEditor.orx");

class PlotStyles : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("explorer_ps_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "styles");
    win::registrySetPath((dir / "registry.db").string());
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options));
    ovhost::setPlotStyleFolders({win::windowsPath((dir / "styles").string())});
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(kEditor, false).isNull());
    db = curDoc()->database();
    db->appServices()->layoutManager()->ensureLayouts(db);
  }
  void TearDown() override {
    odrxDynamicLinker()->unloadModule(kEditor);
    if (ovhost::isRunning()) ovhost::stop();
    ovhost::setPlotStyleFolders({});
    win::registrySetPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void setNamedMode() { db->setSysVar(u"PSTYLEMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(0)).get()); }
  // A named table of these styles in the plot-style folder.
  void writeTable(const char* name, std::initializer_list<const char16_t*> styles) {
    OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
    for (const char16_t* style : styles) table->addNewPlotStyle(style);
    ASSERT_TRUE(OvPlUtils::writeTable(OdString(win::windowsPath((dir / "styles" / name).string())), table));
  }
  void addEntry(const char16_t* name) {
    OdDbDictionaryPtr dictionary = db->getPlotStyleNameDictionaryId().safeOpenObject(OdDb::kForWrite);
    dictionary->setAt(name, OdDbXrecord::createObject());
  }
  OdEdCommandContext* context() { return getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext(); }

  std::filesystem::path dir;
  OdDbDatabase* db = nullptr;
};

TEST_F(PlotStyles, TheModeFollowsTheDrawing) {
  EXPECT_TRUE(IsColorDependentStyleMode());
  setNamedMode();
  EXPECT_FALSE(IsColorDependentStyleMode());
  // The host shows it, and does not let it be set.
  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"PSTYLEMODE", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 0);
  rb.resval.rint = 1;
  EXPECT_NE(sds_setvar(u"PSTYLEMODE", &rb), RTNORM);
  EXPECT_FALSE(IsColorDependentStyleMode());
}

TEST_F(PlotStyles, AMissingDefaultTableIsMadeInThePlotStyleFolderAndRead) {
  // A layout without style sheet in named mode takes "orva.stb", made and then read.
  setNamedMode();
  ASSERT_TRUE(OdDbPlotSettingsPtr(db->currentLayoutId().safeOpenObject())->getCurrentStyleSheet().isEmpty());
  OvPsPlotStyleTablePtr table = LoadCurrentPlotStyleTable(db);
  ASSERT_FALSE(table.isNull());
  EXPECT_TRUE(std::filesystem::exists(dir / "styles" / "orva.stb"));
  EXPECT_FALSE(table->findPlotStyle(u"Normal").isNull());
  EXPECT_EQ(table->numRefs(), 1);
  // In colour-dependent mode its own default: 255 styles.
  db->setSysVar(u"PSTYLEMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(1)).get());
  table = LoadCurrentPlotStyleTable(db);
  ASSERT_FALSE(table.isNull());
  EXPECT_EQ(table->plotStyleSize(), 255u);
  EXPECT_TRUE(std::filesystem::exists(dir / "styles" / "orva.ctb"));
  // A table of another name is never made for a plain load.
  EXPECT_TRUE(LoadPlotStyleTable(u"absent.stb", kNeverCreateTable).isNull());
  // A layout's own table is read as it is.
  writeTable("mine.stb", {u"Only"});
  {
    OdDbPlotSettingsPtr layout = db->currentLayoutId().safeOpenObject(OdDb::kForWrite);
    db->appServices()->plotSettingsValidator()->setCurrentStyleSheet(layout, u"MINE.stb");
  }
  table = LoadCurrentPlotStyleTable(db);
  ASSERT_FALSE(table.isNull());
  EXPECT_FALSE(table->findPlotStyle(u"only").isNull());
  EXPECT_FALSE(std::filesystem::exists(dir / "styles" / "absent.stb"));
}

TEST_F(PlotStyles, WithoutTheEditorsCommandNoTableIsMadeAndAnEarlierAddressIsNotTaken) {
  // A table an earlier run handed over and that is gone since: its address must not be read again.
  OvPsPlotStyleTablePtr earlier = RunCreatePlotStyleTableCommand(false);
  ASSERT_FALSE(earlier.isNull());
  EXPECT_EQ(earlier->numRefs(), 1);  // taken without a reference of its own
  context()->setArbitraryData(u"tablePtr", NewInt64ResBuf(reinterpret_cast<intptr_t>(earlier.get())).get());
  earlier.release();
  odrxDynamicLinker()->unloadModule(kEditor);
  EXPECT_TRUE(RunCreatePlotStyleTableCommand(true).isNull());
  EXPECT_TRUE(context()->arbitraryData(u"tablePtr").isNull());
  OdString path;
  EXPECT_FALSE(CreateDefaultPlotStyleTable(true, path));
  EXPECT_FALSE(std::filesystem::exists(dir / "styles" / "orva.ctb"));
  setNamedMode();
  EXPECT_TRUE(LoadCurrentPlotStyleTable(db).isNull());
  // A value of another kind under the name is no table either.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(kEditor, false).isNull());
  OdResBufPtr text = OdResBuf::newRb(OdResBufType::kRtString, OdString(u"x"));
  context()->setArbitraryData(u"tablePtr", text.get());
  EXPECT_FALSE(RunCreatePlotStyleTableCommand(true).isNull());
}

TEST_F(PlotStyles, NamesOfDrawingAndTableMeetByCase) {
  setNamedMode();
  writeTable("mine.stb", {u"Shared", u"Table Only"});
  addEntry(u"SHARED");
  addEntry(u"Drawing Only");
  const OdDbObjectId shared = OdDbDictionaryPtr(db->getPlotStyleNameDictionaryId().safeOpenObject())->getAt(u"SHARED");
  PlotStyleNameMap names;
  EXPECT_EQ(CollectPlotStyleNames(names, db, u"MINE.STB"), 3);
  ASSERT_EQ(names.count(u"SHARED"), 1u);
  EXPECT_EQ(names[u"SHARED"].kind, 3);
  EXPECT_EQ(names[u"SHARED"].id, shared);
  EXPECT_EQ(names[u"TABLE ONLY"].kind, 1);
  EXPECT_TRUE(names[u"TABLE ONLY"].id.isNull());
  EXPECT_EQ(names[u"DRAWING ONLY"].kind, 2);
  EXPECT_FALSE(names[u"DRAWING ONLY"].id.isNull());
  EXPECT_EQ(names.begin()->first, OdString(u"DRAWING ONLY"));
  // An unknown table gives the drawing's names alone.
  names.clear();
  EXPECT_EQ(CollectPlotStyleNames(names, db, u"unknown.stb"), 2);
  EXPECT_EQ(names[u"SHARED"].kind, 2);
  // Without the dictionary nothing, whatever the table holds.
  OdDbDictionaryPtr(db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite))->remove(u"ACAD_PLOTSTYLENAME");
  OdDbObjectPtr(db->getPlotStyleNameDictionaryId().safeOpenObject(OdDb::kForWrite))->erase();
  names.clear();
  EXPECT_EQ(CollectPlotStyleNames(names, db, u"mine.stb"), 0);
  EXPECT_TRUE(names.empty());
}

TEST_F(PlotStyles, TheUsageRecordFollowsTheTableAndIsCounted) {
  setNamedMode();
  writeTable("mine.stb", {u"Kept"});
  addEntry(u"NEW");
  COrvaDoc* document = CastToOrvaDoc(curDoc());
  auto* usage = new PlotStyleUsage;
  usage->tables[u"mine.stb"] = {{u"KEPT", true}, {u"GONE", true}};
  usage->currentTable = u"mine.stb";
  StorePlotStyleUsage(document, usage);
  EXPECT_EQ(ActivePlotStyleUsage(), usage);
  EXPECT_EQ(usage->refCount(), 1);
  StorePlotStyleUsage(document, usage);  // the same record: no second reference
  EXPECT_EQ(usage->refCount(), 1);

  usage->syncWithTable(u"other.stb");  // a table it does not know: unchanged
  EXPECT_EQ(usage->tables.size(), 1u);
  usage->syncWithTable(u"mine.stb");
  const std::map<OdString, bool> expected = {{u"KEPT", true}, {u"NEW", false}};
  EXPECT_EQ(usage->tables[u"mine.stb"], expected);
  usage->markUsed(u"NEW");
  usage->markUsed(u"new");  // exact names only
  usage->markUsed(u"ABSENT");
  EXPECT_TRUE(usage->tables[u"mine.stb"][u"NEW"]);
  EXPECT_EQ(usage->tables[u"mine.stb"].size(), 2u);

  // Another record replaces it; the old one goes with its last reference.
  usage->addRef();
  auto* next = new PlotStyleUsage;
  StorePlotStyleUsage(document, next);
  EXPECT_EQ(usage->refCount(), 1);
  usage->release();
  EXPECT_EQ(ActivePlotStyleUsage(), next);
}

}  // namespace

// The plot-style services in a host started in the test's process, over a private plot-style folder:
// the current table (the default one made when missing), the style names of drawing and table, the
// table the plot-style editor's command hands over, and the document's usage record.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbPlaceHolder.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvPlUtils.h"
#include "OvPlotStyleUsage.h"
#include "OvPlotTools.h"
#include "PlotStyleDialogs.h"
#include "PlotStyleServices.h"
#include "sds.h"
#include "ui/script.h"
#include "win/module.h"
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
    dictionary->setAt(name, OdDbPlaceHolder::createObject());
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

// The dialog over a named drawing whose layout's table is "mine.stb" (styles "Normal", "Shared", "Table
// Only") and whose dictionary holds "SHARED" and "Drawing Only"; CPLOTSTYLE "normal".
class PlotStyleDialog : public PlotStyles {
protected:
  void SetUp() override {
    PlotStyles::SetUp();
    setNamedMode();
    writeTable("mine.stb", {u"Normal", u"Shared", u"Table Only"});
    writeTable("other.stb", {u"Elsewhere"});
    addEntry(u"SHARED");
    addEntry(u"Drawing Only");
    OdDbPlotSettingsPtr layout = db->currentLayoutId().safeOpenObject(OdDb::kForWrite);
    db->appServices()->plotSettingsValidator()->setCurrentStyleSheet(layout, u"mine.stb");
    setCurrentStyle(u"normal");
    ui::script::clear();
  }
  void TearDown() override {
    ui::script::clear();
    PlotStyles::TearDown();
  }
  void setCurrentStyle(const char16_t* name) {
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char16_t*>(name);
    ASSERT_EQ(sds_setvar(u"CPLOTSTYLE", &rb), RTNORM);
  }
  PlotStyleChoice choose(const char16_t* actions) {
    EXPECT_TRUE(ui::script::load(actions));
    return ChoosePlotStyle(db);
  }
  // The rows of a dialog run with the host's resources, as the lists run it.
  std::vector<OdString> rowsOf(const char16_t* actions) {
    HMODULE host = LoadLibraryW(u"OrvaRes.dll");
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(host));
    CCurPlotStyleDlg dialog(u"mine.stb", 2, nullptr);
    EXPECT_TRUE(ui::script::load(actions));
    dialog.DoModal();
    AfxSetResourceHandle(saved);
    FreeLibrary(host);
    std::vector<OdString> rows;
    for (const auto& entry : dialog.m_entries) rows.push_back(entry.text);
    return rows;
  }
};

TEST_F(PlotStyleDialog, ListsTheStylesWithWhereTheyAreAndPreselectsTheCurrentOne) {
  EXPECT_EQ(rowsOf(u"cancel"), (std::vector<OdString>{u"ByLayer", u"ByBlock", u"DRAWING ONLY (drawing only)", u"NORMAL",
                                                      u"SHARED", u"TABLE ONLY (table only)"}));
  // "Normal" (any case) is preselected, without suffix though only the table has it.
  PlotStyleChoice choice = choose(u"ok");
  ASSERT_EQ(choice.result, IDOK);
  EXPECT_EQ(choice.styleName, OdString(u"NORMAL"));
  EXPECT_EQ(choice.nameType, 3);
  EXPECT_TRUE(choice.styleId.isNull());
  EXPECT_FALSE(choice.tableChanged);
  EXPECT_EQ(choice.tableName, OdString(u"mine.stb"));
  // A drawing-only style comes back with its entry, a table-only one in upper case without.
  choice = choose(u"select 1801 2; ok");
  EXPECT_EQ(choice.styleName, OdString(u"DRAWING ONLY"));
  EXPECT_FALSE(choice.styleId.isNull());
  choice = choose(u"select 1801 5; ok");
  EXPECT_EQ(choice.styleName, OdString(u"TABLE ONLY"));
  EXPECT_TRUE(choice.styleId.isNull());
  // By block; and a double click confirms like OK.
  choice = choose(u"select 1801 1; ok");
  EXPECT_EQ(choice.nameType, 1);
  EXPECT_EQ(choice.styleName, OdString(u"ByBlock"));
  choice = choose(u"dblclick 1801 10 4");
  ASSERT_EQ(choice.result, IDOK);
  EXPECT_EQ(choice.nameType, 0);
  EXPECT_EQ(choice.styleName, OdString(u"ByLayer"));
  EXPECT_EQ(choose(u"select 1801 3; cancel").result, IDCANCEL);
  EXPECT_EQ(ui::script::errorCount(), 0u) << ui::script::log().back();
}

TEST_F(PlotStyleDialog, AnotherTableListsItsStylesAndEntryZeroMeansTheLayoutsTable) {
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "explorer";
  std::filesystem::create_directories(snapshots);
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  PlotStyleChoice choice = choose(u"snapshot explorer_plot_style_12009; select 1808 \"other.stb\"; select 1801 3; ok");
  EXPECT_TRUE(std::filesystem::exists(snapshots / "explorer_plot_style_12009.png"));
  EXPECT_TRUE(choice.tableChanged);
  EXPECT_EQ(choice.tableName, OdString(u"other.stb"));
  EXPECT_EQ(choice.styleName, OdString(u"ELSEWHERE"));
  // Entry 0: no table named, the layout's table listed; the edit button does nothing then.
  std::vector<OdString> rows = rowsOf(u"select 1808 0; click 1809; cancel");
  EXPECT_EQ(rows.size(), 6u);
  choice = choose(u"select 1808 0; select 1801 4; ok");
  EXPECT_TRUE(choice.tableChanged);
  EXPECT_TRUE(choice.tableName.isEmpty());
  EXPECT_EQ(choice.styleName, OdString(u"SHARED"));
  EXPECT_FALSE(choice.styleId.isNull());
}

TEST_F(PlotStyleDialog, ColourDependentDrawingsOfferByLayerAndByBlockOnly) {
  db->setSysVar(u"PSTYLEMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(1)).get());
  EXPECT_EQ(rowsOf(u"cancel"), (std::vector<OdString>{u"ByLayer", u"ByBlock"}));
}

TEST_F(PlotStyleDialog, TheUsageRecordLearnsTheChoiceAndTheTable) {
  COrvaDoc* document = CastToOrvaDoc(curDoc());
  auto* usage = new PlotStyleUsage;
  usage->tables[u"mine.stb"] = {{u"SHARED", false}};
  usage->tables[u"other.stb"] = {{u"ELSEWHERE", false}};
  StorePlotStyleUsage(document, usage);
  // OK makes the dialog's table the record's current one before the choice is marked.
  choose(u"select 1808 \"other.stb\"; select 1801 3; ok");
  EXPECT_EQ(usage->currentTable, OdString(u"other.stb"));
  EXPECT_TRUE(usage->tables[u"other.stb"][u"ELSEWHERE"]);
  choose(u"select 1801 4; ok");
  EXPECT_EQ(usage->currentTable, OdString(u"mine.stb"));
  EXPECT_TRUE(usage->tables[u"mine.stb"][u"SHARED"]);
  EXPECT_EQ(usage->refCount(), 1);
}

}  // namespace

// The plot system in the host: CPLOTSTYLE and PRINTSTYLEPATH guarded, a second start and an end without a
// start refused, the default device from the preference or the system's default printer.
#include <algorithm>
#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettingsValidator.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlSystem.h"
#include "OvPlUtils.h"
#include "OvPlotTools.h"
#include "RxObjectImpl.h"
#include "host_test_util.h"
#include "print/winspool.h"
#include "win/path.h"

namespace {

namespace fs = std::filesystem;

class PlotSystem : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    fs::create_directories(dir / "styles");
    std::ofstream(dir / "printers.txt") << "printer=Office\nport=FILE:\ndefault=1\npaper=9,2100,2970,A4\n";
    winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
    setenv("ORVA_PLOT_STYLES", (dir / "styles").c_str(), 1);
    // A PRINTSTYLEPATH an earlier test set stays the host's folders for the process: this test's own.
    ovhost::setPlotStyleFolders({win::windowsPath((dir / "styles").string())});
    startHost({win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/OrvaHostPlot.orx")});
    OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
    ASSERT_FALSE(table.isNull());
    table->addNewPlotStyle(OdString(u"Thick"));
    ASSERT_TRUE(OvPlUtils::writeTable(OdString(win::windowsPath((dir / "styles" / "site.ctb").string())), table));
  }
  void TearDown() override {
    unsetenv("ORVA_PLOT_STYLES");
    HostTest::TearDown();
  }
  OdDbDatabase* db() { return ovDocManagerPtr()->curDocument()->database(); }
  void useStyleSheet(const char16_t* name) {
    db()->appServices()->layoutManager()->ensureLayouts(db());
    OdDbBlockTableRecordPtr block = db()->getActiveLayoutBTRId().safeOpenObject();
    OdDbLayoutPtr layout = block->getLayoutId().safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(db()->appServices()->plotSettingsValidator()->setCurrentStyleSheet(layout.get(), OdString(name)), eOk);
  }
  std::string var(const char16_t* name) {
    OdString v = std::u16string_view(name) == u"CPLOTSTYLE" ? OvPlUtils::getCPLOTSTYLE() : OvPlUtils::getPRINTSTYLEPATH();
    return win::utf16ToUtf8(v.c_str());
  }
};

TEST_F(PlotSystem, CplotstyleTakesGenericNamesAndTheActiveTablesStylesOnly) {
  struct Case {
    const char16_t* sheet;
    std::string value;
    bool accepted;
    std::string after;
  };
  const Case cases[] = {
      {u"", "bylayer", true, "bylayer"},
      {u"", "bylayer", true, "bylayer"},  // the same value again
      {u"", "BYBLOCK", true, "BYBLOCK"},
      {u"", "normal", true, "normal"},
      {u"", "Thick", false, "normal"},  // no table: only the generic names
      {u"site.ctb", "Thick", true, "Thick"},
      {u"site.ctb", "Thin", false, "Thick"},
      {u"missing.ctb", "Thin", false, "Thick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    useStyleSheet(c.sheet);
    ovhost::clearOutput();
    const int failed = run(win::utf8ToUtf16("SETVAR\nCPLOTSTYLE\n" + c.value + "\n"));
    EXPECT_EQ(failed, c.accepted ? 0 : 1) << out();
    EXPECT_EQ(var(u"CPLOTSTYLE"), c.after);
    if (!c.accepted) {
      const std::string table = *c.sheet ? win::utf16ToUtf8(c.sheet) : "None";
      EXPECT_NE(out().find("<" + c.value + "> is not defined in active plot style table <" + table +
                           ">.\nCannot set CPLOTSTYLE to that value."),
                std::string::npos)
          << out();
    }
  }
}

TEST_F(PlotSystem, PrintstylepathMustNameAnExistingFolder) {
  const std::string good = (dir / "styles").string(), other = dir.string(), missing = (dir / "nowhere").string();
  ASSERT_EQ(run(win::utf8ToUtf16("SETVAR\nPRINTSTYLEPATH\n" + good + "\n")), 0) << out();
  EXPECT_EQ(var(u"PRINTSTYLEPATH"), good);
  ovhost::clearOutput();
  EXPECT_EQ(run(win::utf8ToUtf16("SETVAR\nPRINTSTYLEPATH\n" + missing + "\n")), 1);
  EXPECT_NE(out().find("<" + missing + "> path does not exist.\nCannot set PRINTSTYLEPATH to that value."), std::string::npos)
      << out();
  EXPECT_EQ(var(u"PRINTSTYLEPATH"), good);  // the previous folder again
  ASSERT_EQ(run(win::utf8ToUtf16("SETVAR\nPRINTSTYLEPATH\n" + other + "\n")), 0) << out();
  EXPECT_EQ(var(u"PRINTSTYLEPATH"), other);
}

// A plug-in setting the variable itself: the refusal is an error code, not an exception; the message is
// still shown, the value set back, and the editor reactors after the plot system still hear of the change.
TEST_F(PlotSystem, RefusalsReachPlugInsAsAnErrorCode) {
  struct Heard : OvEditorReactor {
    void sysVarChanged(const char16_t* name, bool) override { names.push_back(name); }
    std::vector<std::u16string> names;
  };
  useStyleSheet(u"");
  OdStaticRxObject<Heard> heard;
  ovEditorPtr()->addReactor(&heard);
  auto set = [](const char16_t* name, const std::string& value) {
    std::u16string text = win::utf8ToUtf16(value);
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = text.data();
    return sds_setvar(name, &rb);
  };
  const std::string styles = (dir / "styles").string(), missing = (dir / "nowhere").string();
  struct Case {
    const char16_t* name;
    std::string before, refused, message;
  } cases[] = {
      {u"CPLOTSTYLE", "normal", "Thin", "<Thin> is not defined in active plot style table <None>.\nCannot set CPLOTSTYLE to that value."},
      {u"PRINTSTYLEPATH", styles, missing, "<" + missing + "> path does not exist.\nCannot set PRINTSTYLEPATH to that value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.name));
    ASSERT_EQ(set(c.name, c.before), RTNORM) << out();
    ovhost::clearOutput();
    heard.names.clear();
    int rc = RTNORM;
    EXPECT_NO_THROW(rc = set(c.name, c.refused));
    EXPECT_EQ(rc, RTERROR);
    EXPECT_EQ(var(c.name), c.before);
    EXPECT_NE(out().find(c.message), std::string::npos) << out();
    // The set-back's notice and the refused change's both reach the later reactor.
    EXPECT_EQ(std::count(heard.names.begin(), heard.names.end(), std::u16string(c.name)), 2);
  }
  ovEditorPtr()->removeReactor(&heard);
}

TEST_F(PlotSystem, StartsOnceEndsOnceAndSeedsTheDefaultDevice) {
  auto code = [](void (*f)()) {
    try {
      f();
    } catch (const OdError& e) {
      return static_cast<int>(e.code());
    }
    return 0;
  };
  EXPECT_EQ(code(&OvPlSystem::initialize), 313);  // the module started it
  EXPECT_NE(OvPlSystem::hInstance(), nullptr);
  // A drawing made while it runs: its layouts are heard.
  ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(u""), eOk);
  EXPECT_EQ(code(&OvPlSystem::uninitialize), 0);
  EXPECT_EQ(OvPlSystem::hInstance(), nullptr);
  EXPECT_EQ(code(&OvPlSystem::uninitialize), 255);
  // Ended, it hears no layouts: a new one keeps its own device (the kit's layout manager outlives the
  // system, and a reactor left there would be called after its owner is gone).
  ovplPlotConfigManagerPtr()->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, OvString(u"Office"));
  const OdString device = ovplPlotConfigManagerPtr()->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice);
  ASSERT_EQ(device, OdString(u"Office"));
  OdDbObjectId madeAfter;
  ASSERT_EQ(db()->appServices()->layoutManager()->createLayout(db(), u"After the end", &madeAfter), eOk);
  EXPECT_NE(OdDbLayoutPtr(madeAfter.safeOpenObject())->getPlotCfgName(), device);
  // Nor those of a drawing made after the end: the document reactor went with the system.
  ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(u""), eOk);
  ASSERT_EQ(db()->appServices()->layoutManager()->createLayout(db(), u"In a later drawing", &madeAfter), eOk);
  EXPECT_NE(OdDbLayoutPtr(madeAfter.safeOpenObject())->getPlotCfgName(), device);

  // "None" takes the system's default printer; without one it stays "None"; another name is kept.
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  CUserPreference::s_DefaultPrinterName = u"None";
  EXPECT_EQ(code(&OvPlSystem::initialize), 0);
  EXPECT_EQ(manager->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice), OvString(u"Office"));
  EXPECT_EQ(code(&OvPlSystem::uninitialize), 0);
  std::ofstream(dir / "printers.txt") << "printer=Office\nport=FILE:\npaper=9,2100,2970,A4\n";
  winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
  CUserPreference::s_DefaultPrinterName = u"None";
  EXPECT_EQ(code(&OvPlSystem::initialize), 0);
  EXPECT_EQ(manager->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice), OvString(u"None"));
  EXPECT_EQ(code(&OvPlSystem::uninitialize), 0);
  CUserPreference::s_DefaultPrinterName = u"Plotter 2";
  EXPECT_EQ(code(&OvPlSystem::initialize), 0);
  EXPECT_EQ(manager->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice), OvString(u"Plotter 2"));
}

}  // namespace

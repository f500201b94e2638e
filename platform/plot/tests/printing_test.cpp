// The engine's printing hooks: the printer of the validated configuration prepared as the
// application's current printer, and the messages when it cannot be.
#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotEngine.h"
#include "RxDynamicLinker.h"
#include "plot_fixture.h"
#include "print/afxprint.h"
#include "ui/transcript.h"
#include "win/text.h"

using namespace plottest;

namespace {

const OdString kValidator(u"OrvaPlotSettingsValidator.orx");

// "Wide": A4 upright and a sheet of A4's size lying, no user-defined paper of its own.
winspool::Printer wide() {
  winspool::Printer p = office();
  p.name = u"Wide";
  p.port = u"LPT1:";
  p.papers = {paper(9, u"A4", 2100, 2970), paper(302, u"A4 lying", 2970, 2100)};
  p.forms.clear();
  p.defaultPaper = 9;
  p.isDefault = false;
  return p;
}

class PrintingTest : public PlotTest {
protected:
  void SetUp() override {
    PlotTest::SetUp();
    winspool::setPrinters({office(), wide()});
    OvPlPrinterInfo::resetCache();
    module = odrxDynamicLinker()->loadModule(kValidator, false);
    ASSERT_FALSE(module.isNull());
    if (!OvPlObject::desc()) OvPlObject::rxInit();
    OvPlPlotInfo::rxInit();
    OvPlPlotPageInfo::rxInit();
    db = OdDbDatabase::create();
    OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
    m->refreshList(OvPlPlotConfigManager::kPrinters);
    ASSERT_EQ(m->setCurrentConfig(config, u"Wide"), Orva::eOk);
    ui::transcript::clear();
  }
  void TearDown() override {
    info.release();
    config.release();
    db.release();
    OvPlPlotPageInfo::rxUninit();
    OvPlPlotInfo::rxUninit();
    module.release();
    odrxDynamicLinker()->unloadModule(kValidator);
    odrxDynamicLinker()->unloadUnreferenced();
    PlotTest::TearDown();
  }

  // The canonical name of the configuration's medium with that local name.
  OdString canonical(const char16_t* local) {
    config->refreshMediaNameList();
    OdArray<OdString> names;
    config->getCanonicalMediaNameList(names);
    for (const OdString& n : names) {
      OdString l;
      config->getLocalMediaName(n, l);
      if (l == OdString(local)) return n;
    }
    ADD_FAILURE() << "no medium " << win::utf16ToUtf8(local);
    return OdString();
  }

  // An engine with its document begun on settings of `device`, `media` and `rotation`.
  void begin(OvPlPlotEngineImpl& engine, const OdString& device, const OdString& media, int rotation) {
    OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
    ps->setDatabase(db);
    OdDbPlotSettingsValidator* v = db->appServices()->plotSettingsValidator();
    ASSERT_EQ(v->setPlotCfgName(ps.get(), device, media), eOk);
    ASSERT_EQ(v->setPlotRotation(ps.get(), rotation), eOk);
    info = OvPlPlotInfo::createObject();
    info->setLayout(db->appServices()->layoutManager()->findLayoutNamed(db, u"Model"));
    info->setValidatedSettings(ps);
    info->setValidatedConfig(config);
    ASSERT_EQ(engine.beginPlot(nullptr), Orva::eOk);
    ASSERT_EQ(engine.beginDocument(*info, u"Drawing1"), Orva::eOk);
  }

  static const DEVMODEW& settingsOf(const CPrintInfo& pi) {
    return *static_cast<const DEVMODEW*>(GlobalLock(pi.m_pPD->m_pd.hDevMode));
  }
  static bool told(const std::string& text) {
    for (const std::string& l : ui::transcript::lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  CWinApp app{u"PlotTests"};
  OdRxModulePtr module;
  OdDbDatabasePtr db;
  OdSmartPtr<OvPlPlotConfig> config;
  OvPlPlotInfoPtr info;
};

TEST_F(PrintingTest, TheConfigurationsPrinterBecomesTheCurrentPrinter) {
  storedConfigs()[u"wide"] = {u"Wide", {}};  // the driver's own settings
  struct Case {
    const char16_t* paper;
    int rotation;
    int16_t orientation, paperSize, length, width;
  } cases[] = {
      // Turned by 90 degrees, the lying sheet prints upright, and the other way round; the driver gives a
      // paper of its own its own length and width.
      {u"A4 lying", 1, DMORIENT_PORTRAIT, 302, 2100, 2970},
      {u"A4 lying", 0, DMORIENT_LANDSCAPE, 302, 2100, 2970},
      {u"A4", 3, DMORIENT_LANDSCAPE, 9, 2970, 2100},
      {u"A4", 2, DMORIENT_PORTRAIT, 9, 2970, 2100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.paper) + " " + std::to_string(c.rotation));
    OvPlPlotEngineImpl engine;
    begin(engine, u"Wide", canonical(c.paper), c.rotation);
    CPrintInfo pi;
    pi.m_pPD->m_pd.nCopies = 0;  // none asked: one
    ASSERT_TRUE(engine.onPreparePrinting(&pi));
    EXPECT_EQ(pi.m_nNumPreviewPages, 1u);
    EXPECT_NE(pi.m_pPD->m_pd.hDC, nullptr);
    EXPECT_EQ(pi.m_pPD->GetDriverName(), CString(u"WINSPOOL"));
    EXPECT_EQ(pi.m_pPD->GetDeviceName(), CString(u"Wide"));
    EXPECT_EQ(pi.m_pPD->GetPortName(), CString(u"LPT1:"));
    const DEVMODEW& dm = settingsOf(pi);
    EXPECT_EQ(dm.dmOrientation, c.orientation);
    EXPECT_EQ(dm.dmPaperSize, c.paperSize);
    EXPECT_EQ(dm.dmPaperLength, c.length);
    EXPECT_EQ(dm.dmPaperWidth, c.width);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_EQ(pi.m_pPD->m_pd.nCopies, 1);
    GlobalUnlock(pi.m_pPD->m_pd.hDevMode);
    // The application keeps the blocks the dialog holds.
    EXPECT_EQ(printarch::currentDevMode(), pi.m_pPD->m_pd.hDevMode);
    EXPECT_EQ(printarch::currentDevNames(), pi.m_pPD->m_pd.hDevNames);
    engine.endPlot();
  }
  EXPECT_TRUE(ui::transcript::lines().empty());
}

TEST_F(PrintingTest, StoredSettingsAreTakenWithTheDialogsCopies) {
  std::vector<uint8_t> stored = winspool::defaultDevMode(wide());
  auto* s = reinterpret_cast<DEVMODEW*>(stored.data());
  s->dmDefaultSource = 7;
  s->dmColor = 2;
  storedConfigs()[u"wide"] = {u"Wide", stored};
  OvPlPlotEngineImpl engine;
  begin(engine, u"Wide", canonical(u"A4"), 0);
  CPrintInfo pi;
  pi.m_pPD->m_pd.nCopies = 3;
  ASSERT_TRUE(engine.onPreparePrinting(&pi));
  const DEVMODEW& dm = settingsOf(pi);
  EXPECT_EQ(dm.dmCopies, 3);
  EXPECT_EQ(dm.dmColor, 2);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
  GlobalUnlock(pi.m_pPD->m_pd.hDevMode);
  engine.endPlot();
}

TEST_F(PrintingTest, APrinterThatCannotBeUsedIsToldOrRefusedSilently) {
  struct Case {
    const char16_t* device;   // of the settings
    const char16_t* printer;  // that the configuration names; null: the configuration is not known
    const char* message;      // null: none
  } cases[] = {
      {u"None", u"Ghost", "\"No plotter is assigned. Use Page Setup Dialog to assign a plotter to the current Layout.\""},
      {u"Wide", u"Ghost",
       "\"Wide: This printer configuration cannot be used. Use Page Setup Dialog to assign a plotter to the current "
       "Layout.\""},
      {u"Wide", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.device));
    storedConfigs().clear();
    if (c.printer) storedConfigs()[u"wide"] = {c.printer, {}};
    ui::transcript::clear();
    OvPlPlotEngineImpl engine;
    begin(engine, c.device, OdString(), 0);
    CPrintInfo pi;
    EXPECT_FALSE(engine.onPreparePrinting(&pi));
    EXPECT_EQ(pi.m_pPD->m_pd.hDC, nullptr);
    if (c.message)
      EXPECT_TRUE(told(c.message)) << ::testing::PrintToString(ui::transcript::lines());
    else
      EXPECT_TRUE(ui::transcript::lines().empty()) << ::testing::PrintToString(ui::transcript::lines());
    engine.endPlot();
  }
  // Without a document begun, or without print information: nothing to prepare.
  OvPlPlotEngineImpl idle;
  CPrintInfo pi;
  EXPECT_FALSE(idle.onPreparePrinting(&pi));
  EXPECT_FALSE(idle.onPreparePrinting(nullptr));
}

TEST_F(PrintingTest, AnOpenEndedRangePrintsItsFirstPageOnly) {
  OvPlPlotEngineImpl engine;
  CPrintInfo pi;
  struct Case {
    UINT maxPage, page;
    BOOL goOn;
  } cases[] = {{0xFFFF, 1, TRUE}, {0xFFFF, 2, FALSE}, {3, 2, TRUE}, {3, 5, TRUE}};
  for (const Case& c : cases) {
    pi.SetMaxPage(c.maxPage);
    pi.m_nCurPage = c.page;
    pi.m_bContinuePrinting = !c.goOn;
    engine.onPrepareDC(nullptr, &pi);
    EXPECT_EQ(pi.m_bContinuePrinting, c.goOn) << c.maxPage << " " << c.page;
  }
  engine.onPrepareDC(nullptr, nullptr);
}

}  // namespace

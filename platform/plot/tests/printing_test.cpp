// The engine's printing hooks: the printer of the validated configuration prepared as the
// application's current printer, and the messages when it cannot be.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbHostAppServices.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotEngine.h"
#include "OvPlPlotFactory.h"
#include "OvPlPreviewFrame.h"
#include "OvPlPreviewView.h"
#include "OvPlotTools.h"
#include "RxDynamicLinker.h"
#include "plot_fixture.h"
#include "print/afxprint.h"
#include "ui/transcript.h"
#include "win/path.h"
#include "win/text.h"

using namespace plottest;

namespace {

const OdString kValidator(u"OrvaPlotSettingsValidator.orx");

// "Wide": A4 upright and a sheet of A4's size lying, no user-defined paper of its own.
winspool::Printer wide() {
  // What the copy of office() would bring along is replaced: its papers and forms, and its place
  // as the default printer, which Office keeps.
  winspool::Printer p = office();
  p.name = u"Wide";
  p.port = u"LPT1:";
  p.papers = {paper(9, u"A4", 2100, 2970), paper(302, u"A4 lying", 2970, 2100)};
  p.forms.clear();
  p.defaultPaper = 9;
  p.isDefault = false;
  return p;
}

// Each test gets a document database, the current configuration for the printer Wide and an
// application object whose printer the engine may replace. begin() turns them into a validated
// plot, after which a test can call the printing hooks directly, without a print loop.
class PrintingTest : public PlotTest {
protected:
  // The printers go into the spooler before the manager lists them, since Wide must be there to
  // become the current configuration. The cache is dropped because it may hold lists of an earlier
  // test's printers, and the transcript is cleared last so that setup messages do not count as the
  // test's.
  void SetUp() override {
    PlotTest::SetUp();
    winspool::setPrinters({office(), wide()});
    OvPlPrinterInfo::resetCache();
    module = odrxDynamicLinker()->loadModule(kValidator, false);
    ASSERT_FALSE(module.isNull());
    // The base class stays registered when a test ends, as TearDown does not undo it, so it is
    // registered only if that has not happened yet. The two classes below are registered and
    // unregistered around each test.
    if (!OvPlObject::desc()) OvPlObject::rxInit();
    OvPlPlotInfo::rxInit();
    OvPlPlotPageInfo::rxInit();
    db = OdDbDatabase::create();
    OvPlPlotConfigManager* m = ovplPlotConfigManagerPtr();
    m->refreshList(OvPlPlotConfigManager::kPrinters);
    ASSERT_EQ(m->setCurrentConfig(config, u"Wide"), Orva::eOk);
    ui::transcript::clear();
  }
  // Releases run before the classes are unregistered and the module unloaded: an object released
  // later could need a class or code that is gone.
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
  void begin(OvPlPlotEngineImpl& engine, const OdString& device, const OdString& media, int rotation,
             bool withDocument = true) {
    // An ASSERT that fails in this helper leaves only the helper, and the test goes on. With
    // withDocument false the plot is begun but the document is left to the caller, which can then
    // pass copies and an output file. The info object stays in the fixture because beginPage is
    // given it again.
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
    if (withDocument) ASSERT_EQ(engine.beginDocument(*info, u"Drawing1"), Orva::eOk);
  }

  // Locks the block and does not unlock it. The caller has to call GlobalUnlock on the same handle
  // after its last read, and the reference is good only until then.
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
  // The orientation follows from the sheet's shape and the number of quarter turns: A4 lying is
  // landscape at 0 and upright at 1, A4 is upright at 2 and landscape at 3. Length and width stay
  // those of the sheet whatever the turn, 2100 and 2970 in both rows of the lying one.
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

// The colour comes from the stored image, the copies from the dialog: the stored 2 survives while
// the 3 copies asked for go into the settings. The orientation has to fit the paper and rotation
// of the plot.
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

  // A stored image whose header states more than it holds, for a printer with private bytes: the driver
  // is not made to read past it.
  winspool::Printer withPrivate = wide();
  withPrivate.privateBytes.assign(64, 7);
  winspool::setPrinters({withPrivate});
  // The image was made without the 64 private bytes, so both headers overstate it. 64 is just what
  // the driver uses, which a comparison with the driver's own size would not notice; 4000 is
  // beyond that as well.
  for (WORD extra : {WORD(64), WORD(4000)}) {
    std::vector<uint8_t> lying = winspool::defaultDevMode(wide());
    reinterpret_cast<DEVMODEW*>(lying.data())->dmDriverExtra = extra;
    storedConfigs()[u"wide"] = {u"Wide", lying};
    OvPlPlotEngineImpl again;
    begin(again, u"Wide", canonical(u"A4"), 1);
    CPrintInfo next;
    EXPECT_TRUE(again.onPreparePrinting(&next)) << extra;
    const DEVMODEW& dm = settingsOf(next);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    // The private bytes are the driver's own, not what lay behind the stored image.
    ASSERT_GE(GlobalSize(next.m_pPD->m_pd.hDevMode), sizeof(DEVMODEW) + 64);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&dm) + sizeof(DEVMODEW);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 64), std::vector<uint8_t>(64, 7)) << extra;
    GlobalUnlock(next.m_pPD->m_pd.hDevMode);
    again.endPlot();
  }
}

// Three refusals are told apart: no device, a known configuration whose printer the spooler does
// not have, and a configuration that is not known. The first two show a message, the second with
// the device's name in it; the last is refused without one.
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
    // The flag starts as the opposite of what is expected, so the check passes only if the hook
    // writes it. With 0xFFFF as last page, page 1 goes on and page 2 stops; with 3, page 5 goes on
    // too, so the hook does not enforce the end of a closed range.
    pi.m_bContinuePrinting = !c.goOn;
    engine.onPrepareDC(nullptr, &pi);
    EXPECT_EQ(pi.m_bContinuePrinting, c.goOn) << c.maxPage << " " << c.page;
  }
  engine.onPrepareDC(nullptr, nullptr);
}

// ---- the publish engine

namespace fs = std::filesystem;

// Notes the pages it is asked to print; cancels the printing dialog at page `cancelAt`; gives the print
// information the range `from`-`to` of a document of `pages` pages.
class RecordingEngine : public OvPlPlotPublishEngine {
public:
  // The range is written first, because the base class prepares the printer with the same print
  // information and may read it. With refuse set the base class is not reached.
  bool onPreparePrinting(CPrintInfo* info) override {
    if (refuse) return false;
    info->SetMaxPage(pages);
    info->m_pPD->m_pd.nFromPage = WORD(from);
    info->m_pPD->m_pd.nToPage = WORD(to);
    return OvPlPlotPublishEngine::onPreparePrinting(info);
  }
  // Draws one line in place of the drawing, so the base class's rendering does not run. The cancel
  // is sent, not posted, and so is handled before this returns: the page that cancels is already
  // noted. A cancelAt of 0 matches no page, as pages count from 1.
  void onPrint(CDC* dc, CPrintInfo* info) override {
    printed.push_back(info->m_nCurPage);
    dc->MoveTo(10, 10);
    dc->LineTo(200, 200);
    if (info->m_nCurPage == cancelAt && printingDialog()) printingDialog()->SendMessage(WM_COMMAND, IDCANCEL, 0);
  }
  UINT pages = 1, from = 1, to = 1, cancelAt = 0;
  bool refuse = false;  // the printer cannot be prepared
  std::vector<UINT> printed;
};

// The events live in a static because comSink is a plain function and cannot carry a fixture. They
// outlast a test, so SetUp clears them.
std::vector<std::string>& comEvents() {
  static std::vector<std::string> events;
  return events;
}
void comSink(bool begin, const OdString& name) {
  comEvents().push_back((begin ? "begin " : "end ") + win::utf16ToUtf8(name.c_str()));
}

// Counts page objects in the raw bytes: a hit that goes on as /Type /Pages is the page tree and is
// left out. A file that cannot be opened gives an empty text and so 0. The count holds as long as
// the file spells the type with one space and does not compress these objects.
size_t pdfPages(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t n = 0;
  for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
    n += text.compare(at, 12, "/Type /Pages") != 0;
  return n;
}

// Wide prints to a file here: its port is a PDF in a directory of the test, so the pages a job
// really printed can be counted afterwards.
class PublishTest : public PrintingTest {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("plot_publish_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PrintingTest::SetUp();
    // PrintingTest::SetUp puts in its own printers, so Wide with the file port has to follow it,
    // together with another reset of the cache.
    winspool::Printer p = wide();
    p.port = win::windowsPath((dir / "wide.pdf").string());
    winspool::setPrinters({office(), p});
    OvPlPrinterInfo::resetCache();
    storedConfigs()[u"wide"] = {u"Wide", {}};
    comEvents().clear();
    OrvaComEvents::setSink(comSink);
  }
  // The sink, the prompt and the preferences are global and would reach into the next test. The
  // directory goes last, after the base class has let go of the plot objects.
  void TearDown() override {
    OrvaComEvents::setSink(nullptr);
    winspool::setOutputFilePrompt(nullptr);
    CUserPreference::g_bUseOutputFolder = false;
    CUserPreference::s_PlotOutputPath = u"";
    PrintingTest::TearDown();
    fs::remove_all(dir);
  }
  // A whole job of the engine on the "Wide" printer.
  Orva::ErrorStatus run(OvPlPlotPublishEngine& engine, const OvString& name, bool toFile = false,
                        const OvString& file = OvString(), long copies = 1) {
    // Begins the plot without a document, so that the copies and file arguments can go to
    // beginDocument below.
    begin(engine, u"Wide", canonical(u"A4"), 0, false);
    Orva::ErrorStatus es = engine.beginDocument(*info, name, nullptr, copies, toFile, file);
    if (es == Orva::eOk) {
      dialogTexts.clear();
      // The texts are read while the document is open, because the window goes with it. They land
      // in dialogTexts in the order of the ids: job name, printer, port or file, and a fourth
      // text.
      if (OvPlPrintingDialog* d = engine.printingDialog(); d && d->GetSafeHwnd()) {
        for (int id : {201, 202, 203, 204}) {
          CString t;
          d->GetDlgItemText(id, t);
          dialogTexts.push_back(win::utf16ToUtf8(t.GetString()));
        }
        if (!snapshot.empty()) {
          fs::create_directories(PLOT_SNAPSHOT_DIR);
          setenv("ORVA_UI_SNAPSHOTS", PLOT_SNAPSHOT_DIR, 1);
          std::string error;
          EXPECT_TRUE(ui::transcript::snapshot(d->GetSafeHwnd(), snapshot, &error)) << error;
          unsetenv("ORVA_UI_SNAPSHOTS");
        }
      }
      OvPlPlotPageInfo page;
      // One pass of the page calls stands for the whole job: the engine runs through range and
      // copies itself, so three printed pages still come from a single beginPage.
      EXPECT_EQ(engine.beginPage(page, *info, true), Orva::eOk);
      EXPECT_EQ(engine.beginGenerateGraphics(), Orva::eOk);
      EXPECT_EQ(engine.endGenerateGraphics(), Orva::eOk);
      EXPECT_EQ(engine.endPage(), Orva::eOk);
      EXPECT_EQ(engine.endDocument(), Orva::eOk);
    }
    engine.endPlot();
    return es;
  }
  fs::path dir;
  std::vector<std::string> dialogTexts;
  std::string snapshot;  // the printing dialog's picture, when named
};

TEST_F(PublishTest, APageRangePrintsEachPageInItsOrder) {
  struct Case {
    UINT pages, from, to;
    std::vector<UINT> printed;
  } cases[] = {
      {1, 1, 1, {1}},
      {3, 1, 3, {1, 2, 3}},
      {3, 3, 1, {3, 2, 1}},     // backwards
      {3, 0, 9, {1, 2, 3}},     // kept inside the document
      {0xFFFF, 1, 0xFFFF, {1}},  // of unknown end: its first page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    // An old file could satisfy the page count below if this job wrote none.
    fs::remove(dir / "wide.pdf");
    RecordingEngine engine;
    engine.pages = c.pages, engine.from = c.from, engine.to = c.to;
    ASSERT_EQ(run(engine, u"Drawing1.dwg"), Orva::eOk);
    EXPECT_EQ(engine.printed, c.printed);
    EXPECT_FALSE(engine.failed());
    EXPECT_EQ(pdfPages(dir / "wide.pdf"), c.printed.size());
  }
  // Each job is announced to the automation library as it begins and ends.
  ASSERT_EQ(comEvents().size(), 2 * std::size(cases));
  EXPECT_EQ(comEvents()[0], "begin Drawing1.dwg");
  EXPECT_EQ(comEvents()[1], "end Drawing1.dwg");
}

// A device that makes no copies itself gets every page once per copy, each copy whole and in order.
TEST_F(PublishTest, CopiesArePrintedByTheEngineWhereTheDeviceMakesNone) {
  // Three copies of two pages give 1 2 1 2 1 2, so the copies go around the pages. 0 copies count
  // as one, and an open-ended range gives its first page once per copy.
  struct Case {
    long copies;
    UINT pages;
    std::vector<UINT> printed;
  } cases[] = {{1, 1, {1}}, {2, 1, {1, 1}}, {3, 2, {1, 2, 1, 2, 1, 2}}, {0, 1, {1}}, {2, 0xFFFF, {1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    fs::remove(dir / "wide.pdf");
    RecordingEngine engine;
    engine.pages = c.pages, engine.from = 1, engine.to = c.pages;
    ASSERT_EQ(run(engine, u"Drawing1.dwg", false, OvString(), c.copies), Orva::eOk);
    EXPECT_EQ(engine.printed, c.printed);
    EXPECT_EQ(pdfPages(dir / "wide.pdf"), c.printed.size());
  }
}

TEST_F(PublishTest, TheDialogShowsTheJobCutForTheSpooler) {
  RecordingEngine engine;
  const OvString name(u"A drawing with a rather long name here.dwg");  // 42 characters
  snapshot = "plot_printing";
  fs::remove(fs::path(PLOT_SNAPSHOT_DIR) / "plot_printing.png");
  ASSERT_EQ(run(engine, name), Orva::eOk);
  EXPECT_TRUE(fs::exists(fs::path(PLOT_SNAPSHOT_DIR) / "plot_printing.png"));
  ASSERT_EQ(dialogTexts.size(), 4u);
  // 31 characters remain, which here takes the extension off with the rest; a name below that
  // length, such as short, passes unchanged.
  EXPECT_EQ(dialogTexts[0], "A drawing with a rather long na");
  EXPECT_EQ(dialogTexts[1], "Wide");
  EXPECT_EQ(dialogTexts[2], "on " + win::utf16ToUtf8(win::windowsPath((dir / "wide.pdf").string())));
  EXPECT_EQ(OvPlPlotPublishEngine::spoolerJobName(u"short"), OdString(u"short"));
  EXPECT_EQ(OvPlPlotPublishEngine::spoolerJobName(name).getLength(), 31);
  // The dialog is gone with the document, the main window (if any) enabled again.
  EXPECT_EQ(engine.printingDialog()->GetSafeHwnd(), nullptr);
}

TEST_F(PublishTest, CancelInThePrintingDialogAbortsTheJob) {
  RecordingEngine engine;
  engine.pages = 3, engine.from = 1, engine.to = 3, engine.cancelAt = 2;
  // run() answers with the status of beginDocument, which succeeded, so the abort shows in
  // failed() and not here.
  ASSERT_EQ(run(engine, u"Drawing1"), Orva::eOk);
  // Page 2 is noted because it sends the cancel while it prints; page 3 is not begun.
  EXPECT_EQ(engine.printed, (std::vector<UINT>{1, 2}));
  EXPECT_TRUE(engine.failed());
  EXPECT_TRUE(OvPlPrintingDialog::aborted());
  EXPECT_FALSE(fs::exists(dir / "wide.pdf"));  // nothing of an aborted job is left
  ASSERT_EQ(comEvents().size(), 2u);
  // The next dialog starts unaborted.
  OvPlPrintingDialog next;
  EXPECT_FALSE(OvPlPrintingDialog::aborted());
}

bool g_asked = false;
bool answerNothing(const std::u16string&, std::u16string&) {
  g_asked = true;
  return false;
}

TEST_F(PublishTest, PlotToFileAsksTheDriverUnlessTheOutputFolderIsUsed) {
  // Without the preference the driver is handed "FILE:" and asks; refused, the job does not start.
  g_asked = false;
  winspool::setOutputFilePrompt(answerNothing);
  config->setPlotToFile(true);
  {
    RecordingEngine engine;
    ui::transcript::clear();
    EXPECT_EQ(run(engine, u"Drawing1.dwg", true, u"ignored.plt"), Orva::eStartDocFailed);
    EXPECT_TRUE(g_asked);
    EXPECT_TRUE(told("Failed to start the print job.")) << ::testing::PrintToString(ui::transcript::lines());
    EXPECT_TRUE(engine.printed.empty());
  }
  // With it, the file goes into the output folder under a stamped name; the driver is not asked.
  g_asked = false;
  CUserPreference::g_bUseOutputFolder = true;
  CUserPreference::s_PlotOutputPath = win::windowsPath(dir.string()).c_str();
  {
    RecordingEngine engine;
    ASSERT_EQ(run(engine, u"C:\\Work\\Drawing1.dwg", true, u"ignored.plt"), Orva::eOk);
    EXPECT_FALSE(g_asked);
    ASSERT_EQ(dialogTexts.size(), 4u);
    // The job name loses its extension and keeps its folder, while the file name loses the folder
    // as well and is put in capitals.
    EXPECT_EQ(dialogTexts[0], "C:\\Work\\Drawing1");
    EXPECT_EQ(dialogTexts[2].rfind("to file ", 0), 0u) << dialogTexts[2];
    EXPECT_NE(dialogTexts[2].find("_DRAWING1.plt"), std::string::npos) << dialogTexts[2];
    size_t plots = 0;
    for (const auto& e : fs::directory_iterator(dir)) plots += e.path().extension() == ".plt";
    EXPECT_EQ(plots, 1u);
  }
  config->setPlotToFile(false);
}

// A job whose printer is not prepared, or whose spooler document does not start, was announced as
// begun: it is announced as ended, once.
TEST_F(PublishTest, AJobThatDoesNotStartIsAnnouncedAsEnded) {
  struct Case {
    const char* what;
    bool refuse, toFile;
    Orva::ErrorStatus result;
  } cases[] = {
      {"printer not prepared", true, false, Orva::eNoSuchDevice},
      {"output file refused", false, true, Orva::eStartDocFailed},
  };
  // Puts the four notifications into one list, so that their order can be compared and not just
  // their number. A job that fails early still closes the document before the plot.
  struct Log : OvPlPlotReactor {
    void beginPlot(OvPlPlotProgress*, PlotType) override { seen.push_back("begin plot"); }
    void beginDocument(OvPlPlotInfo&, const OdString&, long, bool, const OdString&) override {
      seen.push_back("begin document");
    }
    void endDocument(OvPlPlotProgress::PlotCancelStatus) override { seen.push_back("end document"); }
    void endPlot(OvPlPlotProgress::PlotCancelStatus) override { seen.push_back("end plot"); }
    std::vector<std::string> seen;
  } log;
  ovplPlotReactorMgrPtr()->addReactor(&log);
  winspool::setOutputFilePrompt(answerNothing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    comEvents().clear();
    log.seen.clear();
    config->setPlotToFile(c.toFile);
    RecordingEngine engine;
    engine.refuse = c.refuse;
    EXPECT_EQ(run(engine, u"Drawing1.dwg", c.toFile, u"ignored.plt"), c.result);
    EXPECT_EQ(comEvents(), (std::vector<std::string>{"begin Drawing1.dwg", "end Drawing1.dwg"}));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"begin plot", "begin document", "end document", "end plot"}));
  }
  // log lives on the stack, so the manager must not keep its address past this point. The checks
  // since addReactor are EXPECTs, so a failed one does not skip the removal.
  ovplPlotReactorMgrPtr()->removeReactor(&log);
  config->setPlotToFile(false);
}

TEST_F(PublishTest, APageThatCannotBeMappedIsToldAndLeavesTheLayoutAsItWas) {
  OdDbLayoutPtr model = db->appServices()->layoutManager()->findLayoutNamed(db, u"Model").safeOpenObject();
  const OdString device = model->getPlotCfgName();
  const int rotation = int(model->plotRotation());
  // The layout is closed again before the plot, as an object left open here could keep the engine
  // from opening it.
  model.release();
  // The extents of an empty drawing are no field to plot: the engine's own page rendering cannot map it.
  OvPlPlotPublishEngine engine;
  begin(engine, u"Wide", canonical(u"A4"), 0, false);
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  ps->copyFrom(info->validatedSettings());
  ps->setDatabase(db);
  ASSERT_EQ(db->appServices()->plotSettingsValidator()->setPlotType(ps.get(), OdDbPlotSettings::kExtents), eOk);
  info->setValidatedSettings(ps);
  ui::transcript::clear();
  ASSERT_EQ(engine.beginDocument(*info, u"Empty"), Orva::eOk);
  // No page calls are made: beginning the document and ending the plot with it still open are
  // enough to bring the message.
  engine.endPlot();
  EXPECT_TRUE(told("Can't calculate the layout for printing...")) << ::testing::PrintToString(ui::transcript::lines());
  model = db->appServices()->layoutManager()->findLayoutNamed(db, u"Model").safeOpenObject();
  EXPECT_EQ(model->getPlotCfgName(), device);
  EXPECT_EQ(int(model->plotRotation()), rotation);
}

TEST_F(PublishTest, OutputFileNamesUnderAFixedClock) {
  std::tm now{};
  // tm counts years from 1900 and months from 0, so 126 and 11 come out as 26 and 12: the stamp is
  // 122926 for month, day and year, then 090507 for the time.
  now.tm_year = 126, now.tm_mon = 11, now.tm_mday = 29, now.tm_hour = 9, now.tm_min = 5, now.tm_sec = 7;
  const std::u16string folder = win::windowsPath(dir.string());
  OvString job = u"Drawing1.dwg";
  const OvString first = OvPlPlotPublishEngine::outputFileName(folder.c_str(), job, now);
  EXPECT_EQ(std::u16string(first.c_str()), folder + u"\\122926_090507_DRAWING1.plt");
  EXPECT_EQ(job, OdString(u"Drawing1"));
  // The second job of the same second.
  std::ofstream(win::hostPath(first.c_str())) << "plot";
  // The first call took the extension off job, which it changes in place, so the name is set
  // again.
  job = u"Drawing1.dwg";
  EXPECT_EQ(std::u16string(OvPlPlotPublishEngine::outputFileName(folder.c_str(), job, now).c_str()),
            folder + u"\\122926_090507_1_DRAWING1.plt");
  // A path ending in .prn or .plt, in capitals or not, names the file itself and leaves the job
  // name alone. Otherwise the path is a folder: the file gets the stamp and the bare name in
  // capitals, and the job name loses its extension but keeps its folders.
  struct Case {
    const char16_t* path;
    const char16_t* job;
    const char16_t* file;  // after the folder
    const char16_t* jobAfter;
  } cases[] = {
      {u"C:\\out\\plan.PRN", u"a.dwg", nullptr, u"a.dwg"},  // a file named by the path is the file
      {u"C:\\out\\plan.plt", u"a.dwg", nullptr, u"a.dwg"},
      {u"C:\\out\\", u"plan.DXF", u"122926_090507_PLAN.plt", u"plan"},
      {u"C:\\out", u".dwg", u"122926_090507_.DWG.plt", u".dwg"},  // too short to lose its extension
      {u"C:\\out", u"..\\..\\etc\\x.dwg", u"122926_090507_X.plt", u"..\\..\\etc\\x"},  // no folders
      {u"", u"b", u"122926_090507_B.plt", u"b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.path) + " " + win::utf16ToUtf8(c.job));
    OvString j = c.job;
    const std::u16string got = OvPlPlotPublishEngine::outputFileName(c.path, j, now).c_str();
    std::u16string want = c.path;
    // A null file stands for the path itself. A backslash is added only to a path that is not
    // empty and does not end with one, so both spellings of the folder expect one separator.
    if (c.file) want = (want.empty() || want.back() == u'\\' ? want : want + u"\\") + c.file;
    EXPECT_EQ(win::utf16ToUtf8(got), win::utf16ToUtf8(want));
    EXPECT_EQ(j, OdString(c.jobAfter));
  }
}

TEST_F(PublishTest, TheFactoryHandsOutAPublishEngine) {
  std::shared_ptr<OvPlPlotEngine> engine;
  ASSERT_EQ(OvPlPlotFactory::createPublishEngine(engine), Orva::eOk);
  auto* publish = dynamic_cast<OvPlPlotPublishEngine*>(engine.get());
  ASSERT_NE(publish, nullptr);
  // The weak pointer does not keep the engine alive; if it expires, the factory has kept no owner
  // of its own.
  std::weak_ptr<OvPlPlotEngine> first = engine;
  ASSERT_EQ(OvPlPlotFactory::createPublishEngine(engine), Orva::eOk);
  EXPECT_TRUE(first.expired());  // the one it held went with its last owner
  // A publish job tells the reactors it is a plot.
  std::vector<std::string> log;
  class TypeRecorder : public OvPlPlotReactor {
  public:
    explicit TypeRecorder(std::vector<std::string>& l) : m_log(l) {}
    void beginPlot(OvPlPlotProgress*, PlotType type) override { m_log.push_back("beginPlot " + std::to_string(type)); }
    std::vector<std::string>& m_log;
  } recorder(log);
  ovplPlotReactorMgrPtr()->addReactor(&recorder);
  EXPECT_EQ(engine->beginPlot(nullptr), Orva::eOk);
  // The second call is refused without telling the reactors, which is why the log has one entry.
  EXPECT_EQ(engine->beginPlot(nullptr), Orva::eWrongPlotState);
  engine->endPlot();
  ovplPlotReactorMgrPtr()->removeReactor(&recorder);
  EXPECT_EQ(log, (std::vector<std::string>{"beginPlot 0"}));
}

}  // namespace

namespace {

// Counts the printing hooks the print view hands on.
class HookEngine : public OvPlPlotEngineImpl {
public:
  // The hooks do not call the base class, so no plot, document or printer is needed. The true
  // returned here is what the view has to pass on.
  bool onPreparePrinting(CPrintInfo*) override {
    calls.push_back("prepare");
    return true;
  }
  void onBeginPrinting(CDC*, CPrintInfo*) override { calls.push_back("begin"); }
  void onPrepareDC(CDC*, CPrintInfo*) override { calls.push_back("dc"); }
  void onPrint(CDC*, CPrintInfo*) override { calls.push_back("print"); }
  void onEndPrinting(CDC*, CPrintInfo*) override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

TEST(PreviewFrame, CloseIsHandedToTheViewAndThePrintViewToTheEngine) {
  // The frame is made through its runtime class and lives on the heap. Its window handle is copied
  // below because IsWindow is asked after DestroyWindow, when the object itself may be gone.
  auto* frame = static_cast<OvPlFrameWnd*>(RUNTIME_CLASS(OvPlFrameWnd)->CreateObject());
  ASSERT_NE(frame, nullptr);
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(OvPlPlotDummyView);
  ASSERT_TRUE(frame->Create(nullptr, u"Preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0, &context));
  auto* view = dynamic_cast<OvPlPlotDummyView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  HWND frameWindow = frame->GetSafeHwnd();

  // Close from the system menu: the view is sent 1005, the frame stays.
  MSG msg;
  // Messages from creating the windows could be taken for the one expected, so the queue is
  // emptied first.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
  frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE | 0x2, 0);  // the low bits are masked off
  EXPECT_TRUE(IsWindow(frameWindow));
  // The command is posted to the view, not handled on the spot: it waits in the queue until it is
  // fetched here. The last check of this step shows that there was just one message.
  ASSERT_TRUE(PeekMessageW(&msg, view->GetSafeHwnd(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_COMMAND));
  EXPECT_EQ(msg.wParam, WPARAM(1005));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

  // Without an engine the print view prepares nothing; with one each hook reaches it.
  CPrintInfo info;
  EXPECT_FALSE(view->OnPreparePrinting(&info));
  view->OnPrint(nullptr, &info);
  HookEngine engine;
  // The view gets the address of a local object, which works because the frame is destroyed before
  // the engine leaves scope.
  view->m_engine = &engine;
  EXPECT_TRUE(view->OnPreparePrinting(&info));
  view->OnBeginPrinting(nullptr, &info);
  view->OnPrepareDC(nullptr, &info);
  view->OnPrint(nullptr, &info);
  view->OnEndPrinting(nullptr, &info);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"prepare", "begin", "dc", "print", "end"}));

  // Without an active view a close request is ignored.
  frame->SetActiveView(nullptr);
  frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(frameWindow));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  frame->DestroyWindow();
  EXPECT_FALSE(IsWindow(frameWindow));
}

class TypeReactor : public OvPlPlotReactor {
public:
  void beginPlot(OvPlPlotProgress*, PlotType type) override { types.push_back(type); }
  std::vector<int> types;
};

TEST_F(PrintingTest, APreviewWithoutTheLibraryOpensNoWindowAndEndsAtOnce) {
  TypeReactor reactor;
  ovplPlotReactorMgrPtr()->addReactor(&reactor);
  std::shared_ptr<OvPlPlotEngine> held;
  ASSERT_EQ(OvPlPlotFactory::createPublishEngine(held), Orva::eOk);
  std::weak_ptr<OvPlPlotEngine> publish = held;
  ASSERT_EQ(OvPlPlotFactory::createPreviewEngine(held), Orva::eOk);
  EXPECT_TRUE(publish.expired()) << "the engine held before goes";
  auto* engine = dynamic_cast<OvPlPlotPreviewEngine*>(held.get());
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->isPreview());
  ui::transcript::clear();
  begin(*engine, u"Wide", canonical(u"A4"), 0);  // the library's instance is the plot system's: none here
  EXPECT_EQ(reactor.types, std::vector<int>{OvPlPlotReactor::kPreview});
  // Without a window the engine still goes through the usual states, so callers need no path of
  // their own: graphics before a page are refused, after beginPage they go through.
  EXPECT_EQ(engine->state(), OvPlPlotEngineImpl::kDocumentBegun);
  EXPECT_FALSE(engine->previewOpen());
  EXPECT_EQ(engine->previewFrame(), nullptr);
  EXPECT_TRUE(told("Can't load Plot.dll")) << ::testing::PrintToString(ui::transcript::lines());
  OvPlPlotPageInfo page;
  EXPECT_EQ(engine->beginGenerateGraphics(), Orva::eWrongPlotState);
  EXPECT_EQ(engine->beginPage(page, *info, true), Orva::eOk);
  EXPECT_EQ(engine->beginGenerateGraphics(), Orva::eOk) << "nothing to wait for";
  // Page and document are still open here; endPlot answers eOk without the earlier end calls.
  EXPECT_EQ(engine->endPlot(), Orva::eOk);
  ovplPlotReactorMgrPtr()->removeReactor(&reactor);
}

TEST(PreviewView, SixZoomLevelsScaleThePage) {
  // Levels 0 to 2 from the zoomed-out ratio N:D, then 1.5, 2.5 and 4 times the screen size.
  struct Case {
    // For 2:5 level 2 is 1:1, and level 1 lies between at 3:5, from (2 + 5) / 2 in whole numbers.
    // For the enlarged 5:2 they are 8:2 and 6:2, the latter from (5 + 8) / 2.
    CSize zoomOut;
    UINT level;
    LONG n, d;
  } cases[] = {{{2, 5}, 0, 2, 5}, {{2, 5}, 1, 3, 5}, {{2, 5}, 2, 1, 1}, {{5, 2}, 1, 6, 2}, {{5, 2}, 2, 8, 2},
               {{2, 5}, 3, 15, 10}, {{2, 5}, 4, 25, 10}, {{5, 2}, 5, 4, 1}};
  for (const Case& c : cases) {
    OvPlPlotPreviewViewEx view;
    view.m_pageInfoArray[0].sizeZoomOutRatio = c.zoomOut;
    view.m_pageInfoArray[0].sizeUnscaled = CSize(200, 100);
    view.m_nZoomState = c.level;
    view.SetScaledSize(0);
    const CPreviewView::PAGE_INFO& p = view.m_pageInfoArray[0];
    EXPECT_EQ(p.sizeScaleRatio.cx, c.n) << c.level;
    EXPECT_EQ(p.sizeScaleRatio.cy, c.d) << c.level;
    // A page of 200 by 100 at 2:5 is 80 by 40, which gives 91 and 51 for right and bottom. The
    // product comes before the division: 2 / 5 alone would be 0 in whole numbers.
    EXPECT_EQ(p.rectScreen, CRect(8, 8, 11 + 200 * c.n / c.d, 11 + 100 * c.n / c.d)) << c.level;
  }
  // Out of range: nothing changes.
  OvPlPlotPreviewViewEx view;
  // 6 is the first value past the last level, 5; the view stays at level 0.
  view.SetZoomState(6, 0, CPoint(0, 0));
  EXPECT_EQ(view.GetZoomState(), 0);
}

}  // namespace

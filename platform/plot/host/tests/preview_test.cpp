// The plot preview in the host: the preview engine's window over the layout's page, its view's zoom,
// wheel, panning and tool-bar states, its print command with the layout's save-changes switch, its
// close, and PREVIEW with the scripted user.
#include <cstdlib>
#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPlotSettingsValidator.h"
#include "OvPlHostAppServices.h"
#include "OvPlPlotConfig.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotFactory.h"
#include "OvPlPlotInfo.h"
#include "OvPlPreviewView.h"
#include "OvPlPrinterInfo.h"
#include "host_test_util.h"
#include "print/winspool.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/path.h"

namespace {

namespace fs = std::filesystem;

// Drives the print preview through its window messages and checks what it draws, how it responds
// and what it leaves in the layout. SetUp registers a PDF printer, starts the host and draws three
// lines in model space; settings builds the plot settings and open takes an engine as far as
// beginDocument, where the window appears. A test then sends messages to the view, tool bar or
// frame, and finish carries the job through its remaining calls. The last two tests go through the
// PREVIEW command instead, once in this process and once in a separate Orva.exe.
class PreviewTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    std::ofstream(dir / "printers.txt") << "printer=Preview Printer\nport=FILE:\noutput=pdf\ndpi=100\noffset=50,50\n"
                                           "paper=9,2100,2970,A4\n";
    // The printer file has to be written before it is named here, and both come before the host
    // starts with the plot module.
    winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
    OvPlPrinterInfo::resetCache();
    startHost({win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/OrvaHostPlot.orx")});
    // Only the line at y = 0 has colour 1, red, which is the one redLines looks for.
    for (auto [y, colour] : {std::pair{0.0, 1}, {40.0, 3}, {80.0, 5}}) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(OdGePoint3d(0, y, 0));
      l->setEndPoint(OdGePoint3d(200, y, 0));
      OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      // The defaults include the colour, so they go in before setColorIndex; the other way round
      // they would replace it and no red line would be left to count.
      l->setDatabaseDefaults(db());
      l->setColorIndex(OdUInt16(colour));
      space->appendOdDbEntity(l);
    }
    db()->appServices()->layoutManager()->ensureLayouts(db());
    layoutId = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model");
    ovplPlotConfigManagerPtr()->refreshList(OvPlPlotConfigManager::kPrinters);
  }
  void TearDown() override {
    // The switch belongs to the manager, not to the fixture, so it is set back to true whatever
    // the test left in it.
    ovplPlotConfigManagerPtr()->setSaveChangesToLayout(true);
    // The engine and the plot info are let go while the host still stands; the base class's
    // TearDown comes last.
    engine.reset();
    info.release();
    OvPlPrinterInfo::resetCache();
    HostTest::TearDown();
  }
  OdDbDatabase* db() { return ovDocManagerPtr()->curDocument()->database(); }
  // The layout's own settings on the PDF printer, lying, extents fitted and centred.
  OdDbPlotSettingsPtr settings(int rotation) {
    // The settings stand apart from the layout: a test either passes them to open as an override
    // or copies them into the layout. This method returns a value, so its checks are EXPECT; an
    // ASSERT can only be used in a function returning void.
    OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
    ps->setDatabase(db());
    ps->setModelType(true);
    OdDbPlotSettingsValidator* v = db()->appServices()->plotSettingsValidator();
    EXPECT_EQ(v->setPlotCfgName(ps.get(), u"Preview Printer"), eOk);
    EXPECT_EQ(v->setPlotRotation(ps.get(), rotation), eOk);
    EXPECT_EQ(v->setPlotType(ps.get(), OdDbPlotSettings::kExtents), eOk);
    EXPECT_EQ(v->setUseStandardScale(ps.get(), true), eOk);
    EXPECT_EQ(v->setStdScaleType(ps.get(), OdDbPlotSettings::kScaleToFit), eOk);
    EXPECT_EQ(v->setPlotCentered(ps.get(), true), eOk);
    return ps;
  }
  // A preview engine with its window open on those settings.
  void open(const OdDbPlotSettingsPtr& ps) {
    info = OvPlPlotInfo::createObject();
    info->setLayout(layoutId);
    info->setOverrideSettings(ps.get());
    OdSmartPtr<OvPlPlotConfig> config;
    ASSERT_EQ(ovplPlotConfigManagerPtr()->setCurrentConfig(config, u"Preview Printer"), Orva::eOk);
    // Validation needs the layout, the override settings and the current device already in place,
    // and the engine is given the info only after it has passed.
    OvPlPlotInfoValidator validator;
    ASSERT_EQ(validator.validate(*info), Orva::eOk);
    ovplHostAppServices()->orvaInternalServices()->setActivePlotSettings(ps);
    ASSERT_EQ(OvPlPlotFactory::createPreviewEngine(engine), Orva::eOk);
    // The factory returns the general engine type; the cast reaches the calls that only a preview
    // has, on the same object.
    preview = dynamic_cast<OvPlPlotPreviewEngine*>(engine.get());
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(engine->beginPlot(nullptr), Orva::eOk);
    ASSERT_EQ(engine->beginDocument(*info, u"Drawing1"), Orva::eOk);
    // The window is already open after beginDocument, before any page is begun, so a test can work
    // on it before calling finish.
    ASSERT_TRUE(preview->previewOpen());
    frame = preview->previewFrame();
    ASSERT_NE(frame, nullptr);
    view = dynamic_cast<OvPlPlotPreviewViewEx*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    bar = frame->GetDlgItem(0xE802);
    ASSERT_NE(bar, nullptr);
  }
  // The rest of the job: graphics run the preview's messages until it is closed.
  void finish() {
    OvPlPlotPageInfo page;
    EXPECT_EQ(engine->beginPage(page, *info, true), Orva::eOk);
    // This call returns only once the preview is closed, so a test must have asked for the close
    // beforehand. After a print the window is already gone and the call has nothing to wait for.
    EXPECT_EQ(engine->beginGenerateGraphics(), Orva::eOk);
    EXPECT_FALSE(preview->previewOpen());
    EXPECT_EQ(engine->endGenerateGraphics(), Orva::eOk);
    EXPECT_EQ(engine->endPage(), Orva::eOk);
    EXPECT_EQ(engine->endDocument(), Orva::eOk);
    EXPECT_EQ(engine->endPlot(), Orva::eOk);
  }
  LRESULT wheelAt(CPoint client, short delta) {
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages, which the
    // tests send in client coordinates. The view's answer is returned: 1 when it took the wheel, 0
    // when the point was off the page.
    view->ClientToScreen(&client);
    return view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                             MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
  }
  // Zooming and panning change this rectangle, so the centre is asked for again after each change
  // rather than kept.
  CPoint pageCentre() const { return view->m_pageInfoArray[0].rectScreen.CenterPoint(); }
  bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(bar->GetSafeHwnd(), id)); }
  static size_t redLines(const std::vector<ui::DrawOp>& ops) {
    size_t n = 0;
    // Pen colours hold red in the low byte, so 0x0000FF is pure red. Each matching operation adds
    // 1, whether the stroke was recorded as a line or as a curve.
    for (const ui::DrawOp& o : ops) n += (o.kind == ui::DrawOp::Line || o.kind == ui::DrawOp::Bezier) && o.penColor == 0x0000FF;
    return n;
  }

  OdDbObjectId layoutId;
  OvPlPlotInfoPtr info;
  std::shared_ptr<OvPlPlotEngine> engine;
  // This and the three pointers below are borrowed: the engine owns the preview, and the frame,
  // view and bar go with the window. A test that checks the window after closing keeps its HWND
  // instead.
  OvPlPlotPreviewEngine* preview = nullptr;
  CFrameWnd* frame = nullptr;
  OvPlPlotPreviewViewEx* view = nullptr;
  CWnd* bar = nullptr;
};

TEST_F(PreviewTest, ThePageShowsZoomsPansAndCloses) {
  open(settings(1));
  char16_t title[128] = {};
  ::GetWindowTextW(frame->GetSafeHwnd(), title, 128);
  EXPECT_TRUE(std::u16string(title).ends_with(u" - Print preview")) << win::utf16ToUtf8(title);
  for (auto [id, text] : {std::pair{1003, u"Print..."}, {1001, u"Zoom In"}, {1002, u"Zoom Out"}, {1005, u"Close"}}) {
    char16_t t[32] = {};
    ::GetDlgItemTextW(bar->GetSafeHwnd(), id, t, 32);
    EXPECT_EQ(std::u16string(t), text);
  }

  // The page: the layout's lines, drawn once; a repaint plays the same page without drawing it again.
  const size_t drawn = redLines(ui::paint(view->GetSafeHwnd()));
  EXPECT_GE(drawn, 1u);
  {
    // With the lines erased, a paint that went back to the layout would find no red line, so an
    // unchanged count proves that the stored page was played.
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      it->entity(OdDb::kForWrite)->erase();
  }
  EXPECT_EQ(redLines(ui::paint(view->GetSafeHwnd())), drawn) << "the second paint does not draw the layout again";
  EXPECT_TRUE(view->offsetReady());
  {
    // The printing offset (5 mm at 100 dpi) at a 4:1 reference page, from its corner (8, 8) plus (1, 1).
    POINT offset{0, 0};
    Escape(view->m_dcPrint.GetSafeHdc(), GETPRINTINGOFFSET, 0, nullptr, &offset);
    EXPECT_GT(offset.x, 0);
    // For example, 5 mm at 100 dpi is about 20 dots; 20 * 4 * 96 / 100 is 76.8, and with the 9 for
    // the corner the expected offset is 85.8, give or take 1.
    EXPECT_NEAR(view->printerOffset().x, 9 + offset.x * 4 * 96 / 100.0, 1);
    EXPECT_NEAR(view->printerOffset().y, 9 + offset.y * 4 * 96 / 100.0, 1);
  }
  fs::create_directories(PLOT_SNAPSHOT_DIR);
  setenv("ORVA_UI_SNAPSHOTS", PLOT_SNAPSHOT_DIR, 1);
  std::string error;
  EXPECT_TRUE(ui::transcript::snapshot(frame->GetSafeHwnd(), "plot_preview", &error)) << error;
  unsetenv("ORVA_UI_SNAPSHOTS");

  // Zoomed out: Zoom Out is off; a left click only takes the focus; the wheel off the page is not the view's.
  EXPECT_EQ(view->GetZoomState(), 0);
  EXPECT_FALSE(enabled(1002));
  EXPECT_TRUE(enabled(1001));
  const CPoint centre = pageCentre();
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  EXPECT_EQ(view->GetZoomState(), 0);
  EXPECT_EQ(wheelAt(CPoint(1, 1), 120), 0);
  EXPECT_EQ(view->GetZoomState(), 0);
  EXPECT_EQ(wheelAt(centre, 120), 1);
  EXPECT_EQ(view->GetZoomState(), 1);
  EXPECT_TRUE(enabled(1002));

  // Level 4 and the wheel forward: 4 times the screen size, then no further (still the view's).
  view->SetZoomState(4, 0, CPoint(0, 0));
  ui::paint(view->GetSafeHwnd());
  // The ratio is kept as two integers, so 2.5 is checked as 25 tenths: 5 over 2 gives 50 / 2 = 25.
  EXPECT_EQ(view->m_pageInfoArray[0].sizeScaleRatio.cx * 10 / view->m_pageInfoArray[0].sizeScaleRatio.cy, 25);
  EXPECT_EQ(wheelAt(pageCentre(), 120), 1);
  EXPECT_EQ(view->GetZoomState(), 5);
  EXPECT_EQ(view->m_pageInfoArray[0].sizeScaleRatio.cx, 4 * view->m_pageInfoArray[0].sizeScaleRatio.cy);
  ui::paint(view->GetSafeHwnd());
  EXPECT_EQ(wheelAt(pageCentre(), 120), 1);
  EXPECT_EQ(view->GetZoomState(), 5);
  EXPECT_FALSE(enabled(1001));
  // Sent straight to the view, the command gets past the disabled button, so the view itself has
  // to hold the limit.
  view->SendMessage(WM_COMMAND, 1001, 0);
  EXPECT_EQ(view->GetZoomState(), 5) << "Zoom In at the last level";
  // This is the message a button sends its parent when clicked, so it tests the bar's forwarding
  // and not just the view's handler.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(bar->GetSafeHwnd(), 1002)));
  EXPECT_EQ(view->GetZoomState(), 4) << "the tool bar's Zoom Out reaches the view";
  EXPECT_TRUE(enabled(1001));

  // Panning: the page follows the middle button exactly; the cursor comes back when it is released.
  ui::paint(view->GetSafeHwnd());
  const HCURSOR before = GetCursor();
  const CRect at = view->m_pageInfoArray[0].rectScreen;
  view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 100));
  EXPECT_TRUE(view->panning());
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  view->SendMessage(WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(130, 85));
  const CRect moved = view->m_pageInfoArray[0].rectScreen;
  // The drag from (100, 100) to (130, 85) is 30 to the right and 15 up, and all four sides move by
  // that, so the page keeps its size.
  EXPECT_EQ(moved, CRect(at.left + 30, at.top - 15, at.right + 30, at.bottom - 15));
  view->SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(130, 85));
  EXPECT_FALSE(view->panning());
  EXPECT_EQ(GetCursor(), before);
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(view->m_pageInfoArray[0].rectScreen, moved) << "no panning without the button";

  // Closing from the system menu ends the preview's loop; the frame goes.
  const HWND frameWindow = frame->GetSafeHwnd();
  frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(frameWindow)) << "the view closes it, from the loop";
  finish();
  EXPECT_FALSE(IsWindow(frameWindow));
}

TEST_F(PreviewTest, PrintClosesThePreviewAndKeepsItsSettingsOnlyWhenTheLayoutTakesChanges) {
  // The pass without saving comes first: it expects the layout's initial rotation of 0, while the
  // saving pass leaves 1 and only the device name is set again at the top of the loop.
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save changes" : "no changes");
    {
      // The inner block closes the layout before the preview starts, so that the print command can
      // open it for writing.
      OdDbLayoutPtr layout = layoutId.safeOpenObject(OdDb::kForWrite);
      db()->appServices()->plotSettingsValidator()->setPlotCfgName(layout.get(), u"none_device");
    }
    ovplPlotConfigManagerPtr()->setSaveChangesToLayout(save);
    open(settings(1));
    const HWND frameWindow = frame->GetSafeHwnd();
    view->SendMessage(WM_COMMAND, 1003, 0);
    EXPECT_FALSE(preview->previewOpen());
    EXPECT_FALSE(IsWindow(frameWindow));
    OdDbLayoutPtr layout = layoutId.safeOpenObject();
    EXPECT_EQ(layout->getPlotCfgName(), OdString(save ? u"Preview Printer" : u"none_device"));
    EXPECT_EQ(layout->plotRotation(), save ? 1 : 0);
    finish();
  }
}

TEST_F(PreviewTest, PreviewRunsWithTheScriptedUserAndClosesWhenItHasNothingLeft) {
  {
    OdDbLayoutPtr layout = layoutId.safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<OdDbMemoryFiler> filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kCopyFiler);
    filer->setDatabase(db());
    settings(0)->dwgOutFields(filer);
    // Writing leaves the filer at its end, so it is rewound before being read.
    filer->rewind();
    // The qualified call reads only the plot settings part. The layout's own override would also
    // expect layout fields, which the filer does not hold.
    ASSERT_EQ(layout->OdDbPlotSettings::dwgInFields(filer), eOk);
  }
  ui::script::clear();
  // The actions are queued before the command because PREVIEW does not return until its window
  // closes. None of them clicks Close (1005), so the preview has to end by itself when the queue
  // is empty.
  ASSERT_TRUE(ui::script::load(u"wheel 59648 120\nmdrag 59648 100 100 140 120\nclick 1002\n"));
  ASSERT_EQ(run(u"PREVIEW\n"), 0) << out();
  EXPECT_NE(out().find("Previewed layout Model on Preview Printer"), std::string::npos) << out();
  std::string log;
  for (const std::string& l : ui::script::log()) log += l + "\n";
  EXPECT_EQ(ui::script::errorCount(), 0u) << log;
  EXPECT_EQ(ui::script::pendingCount(), 0u);
  OdDbLayoutPtr layout = layoutId.safeOpenObject();
  EXPECT_EQ(layout->plotRotation(), 0) << "closing keeps the layout as it was";
}

TEST_F(PreviewTest, OrvaPreviewsASavedLayoutFromAScript) {
  {
    OdDbLayoutPtr layout = layoutId.safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<OdDbMemoryFiler> filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kCopyFiler);
    filer->setDatabase(db());
    settings(1)->dwgOutFields(filer);
    filer->rewind();
    ASSERT_EQ(layout->OdDbPlotSettings::dwgInFields(filer), eOk);
  }
  // The other process sees only what is on disk, so the layout with its new settings is saved
  // first.
  ASSERT_EQ(run(u"SAVEAS\n" + path("preview.dwg") + u"\n"), 0) << out();
  const fs::path snapshots = dir / "snapshots";
  fs::create_directories(snapshots);
  // The dialog actions stand ahead of PREVIEW so that they are waiting when its window opens.
  // Unlike the test above, this script closes the preview itself with 1005.
  std::ofstream(dir / "preview.scr") << "OPEN\n" << (dir / "preview.dwg").string() << "\n"
                                     << "!dialog\nwheel 59648 120\nmdrag 59648 100 100 140 120\nclick 1002\n"
                                        "snapshot preview\nclick 1005\n!end\nPREVIEW\n";
  // The child gets its own registry file in the test's folder, and the timeout turns a preview
  // that never closes into a non-zero status instead of a hang.
  const std::string command = "ORVA_PRINTERS='" + (dir / "printers.txt").string() + "' ORVA_REGISTRY='" +
                              (dir / "registry.db").string() + "' ORVA_UI_SNAPSHOTS='" + snapshots.string() +
                              "' timeout 120 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld OrvaHostPlot.orx /b '" +
                              (dir / "preview.scr").string() + "' > '" + (dir / "orva.txt").string() + "' 2>&1";
  const int rc = std::system(command.c_str());
  std::ifstream log(dir / "orva.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("Previewed layout Model on Preview Printer"), std::string::npos) << text;
  // Standard error goes into the same log, so the word is looked for in everything the process
  // printed.
  EXPECT_EQ(text.find("error"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(snapshots / "preview.png")) << text;
}

}  // namespace

// Drawing surfaces and their layouts with the host in the process and the device module over the kit's
// devices: binding, the guards and the ready flag, timing, layout order, the model-space layout's views,
// borders and lineweights, the background rules, and a surface's picture against PNGOUT's.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "DbBlockBegin.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbTransactionReactor.h"
#include "DbViewport.h"
#include "DbSymbolTable.h"
#include "GsBase.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsGridManager.h"
#include "OvGsLayout.h"
#include "OvGsViewportReactor.h"
#include "OvGsUcsIcon.h"
#include "GiRecorder.h"
#include "OrvaCommon.h"
#include "RxVariant.h"
#include "win/env.h"
#include "OvPicture.h"
#include "OvPlUtils.h"
#include "device_pictures.h"
#include "graphics_fixture.h"
#include "host_test_util.h"
#include "win/timer.h"

namespace {

// Tells what the surface and its layouts notify.
class NoticeReactor : public OvGsReactor {
public:
  std::vector<std::string> notices;
  void layoutWillBeInactive(const OdString& name) override { notices.push_back("inactive " + win::utf16ToUtf8(name.c_str())); }
  void layoutMadeActive(const OdString& name) override { notices.push_back("active " + win::utf16ToUtf8(name.c_str())); }
  void viewWillBeInactive(const OdGsView*) override { notices.push_back("view inactive"); }
  void viewMadeActive(const OdGsView*) override { notices.push_back("view active"); }
  void drawingSurfaceCreated(OvGsDrawingSurface*) override { notices.push_back("created"); }
  void drawingSurfaceInvalidated(OvGsDrawingSurface*) override { notices.push_back("invalidated"); }
};

// A layout of the test's own: its refresh runs a step the test gives, inside the surface's refresh.
class ProbeLayout : public OvGsModelSpaceLayout {
public:
  std::function<void()> onRefresh;
  int refreshes = 0;
  // Kind and number of objects of each drawing asked for (a list counts its ids).
  std::vector<std::pair<int, size_t>> draws;
  void refresh(const OdGsDCRect*, bool, unsigned) override {
    ++refreshes;
    if (onRefresh) onRefresh();
  }
  void drawDrawable(OdGiDrawable* drawable, int kind, bool) override {
    const OvGsDrawableObjectList* list = dynamic_cast<OvGsDrawableObjectList*>(drawable);
    draws.emplace_back(kind, list ? list->size() : 1);
  }
};

// A device that logs what the layouts ask of it; its dictionary has the drawing flags.
class LoggingDevice : public OvGsDevice {
public:
  std::vector<std::string> log;
  OdRxDictionaryPtr props = odrxCreateRxDictionary();
  LoggingDevice() {
    for (const char16_t* name : {u"DrawDragging", u"DrawSelection"}) {
      OdRxVariantPtr v = OdRxVariant::create();
      v->setBool(false);
      props->putAt(OdString(name), v.get());
    }
  }
  bool flag(const char16_t* name) { return OdRxVariant::cast(props->getAt(OdString(name)).get())->getBool(); }
  void note(const std::string& what, int kind) {
    log.push_back(what + " " + std::to_string(kind) + (flag(u"DrawSelection") ? " selection" : "") +
                  (flag(u"DrawDragging") ? " dragging" : ""));
  }
  void setOutputRect(const OdGsDCRect&) override {}
  void onSize(const OdGsDCRect&) override {}
  void update(OdGsDCRect*) override { log.push_back("update"); }
  int numViews() const override { return 0; }
  OdGsView* viewAt(int) override { return nullptr; }
  OdRxDictionaryPtr properties() override { return props; }
  void invalidate() override { log.push_back("invalidate all"); }
  void invalidate(const OdGsDCRect&) override { log.push_back("invalidate rect"); }
  void drawDrawableInView(OdGiDrawable*, OdGsView*, int kind) override { note("in view", kind); }
  void drawDrawableInViews(OdGiDrawable*, int kind) override { note("in views", kind); }
  void drawPathDirect(const OdGiPathNode*, int kind) override { note("path", kind); }
  void drawListDirect(const OvArray<OdGiDrawable*>* list, int kind) override {
    note("list of " + std::to_string(list ? list->size() : 0), kind);
  }
  void drawDirect(OdGiDrawable*, int kind) override { note("direct", kind); }
  void forgetDrawable(OdGiDrawable*) override { log.push_back("forget"); }
  void fillRect(const OdGsDCRect&, ODCOLORREF) override {}
  void deviceOperation8() override {}
  void setSpaceKind(int) override {}
  void deviceOperation10() override {}
  int selectDeviceConfiguration(const OdString&, unsigned&, OdString&) override { return 2; }
  OvGsView* viewOf(const OdGsView*) override { return nullptr; }
  void deviceOperation13() override {}
  void deviceOperation14() override {}
  void deviceOperation15() override {}
  void deviceOperation16() override {}
  void deviceOperation17() override {}
  void deviceOperation18() override {}
  void deviceOperation19() override {}
  void addToTemporaryView(OdGiDrawable*, OdGsView* view) override { log.push_back(std::string("show in ") + name(view)); }
  void removeFromTemporaryView(OdGiDrawable*, OdGsView* view) override {
    log.push_back(std::string("take from ") + name(view));
  }
  void deviceOperation23() override {}
  void setOverallView(OdGsView*) override {}
  void setDebugInfo(unsigned) override {}
  void deviceOperation26() override {}
  void deviceOperation28() override {}
  void deviceOperation29() override {}
  void deviceOperation30() override {}
  void resetDevice() override { log.push_back("reset"); }
  // The views a test names.
  std::vector<std::pair<const OdGsView*, std::string>> names;
  const char* name(const OdGsView* view) {
    for (auto& [v, n] : names)
      if (v == view) return n.c_str();
    return "?";
  }
};

// A model-space layout over the surface's views that draws through a logging device.
class LoggingLayout : public OvGsModelSpaceLayout {
public:
  void adopt(OvGsLayout* from, OvGsDevice* device) {
    m_surface = from->surface();
    m_layoutDevice = from->layoutDevice();
    m_device = device;
    m_viewportReactors = from->viewportReactors();
    cacheDevicePropertyIds();
  }
};

// A transaction reactor of the test's own: its end notice runs a step the test gives.
class EndingReactor : public OdDbTransactionReactor {
public:
  std::function<void()> onAboutToEnd;
  void transactionAboutToEnd(OdDbDatabase*) override {
    if (onAboutToEnd) onAboutToEnd();
  }
};

class SurfaceTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    manager = OvGsSystemManagerImpl::object();
    manager->setIOrvaInterfaces(getOrvaInterfaces());
    db = CastToOrvaDoc(curDoc())->database();
    oddbHostAppServices()->layoutManager()->ensureLayouts(db);
    window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500, nullptr, nullptr, nullptr, nullptr);
    reactor = OdRxObjectImpl<NoticeReactor>::createObject();
    manager->addReactor(reactor.get());
  }
  void TearDown() override {
    ovhost::setViewDrawingSurface(nullptr);
    surface.release();
    reactor.release();
    if (window) DestroyWindow(window);
    OvGsSystemManagerImpl::destroy();
    win::clockSetManual(false);
    HostTest::TearDown();
  }
  OvGsDrawingSurfaceImplPtr attached() {
    OvGsDrawingSurfaceImplPtr s = OvGsDrawingSurfaceImpl::createObject();
    s->attach(window, db);
    return s;
  }
  void setVar(const char16_t* name, int32_t value) {
    sds_resbuf rb{};
    rb.restype = RTLONG;
    rb.resval.rlong = value;
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM) << win::utf16ToUtf8(name);
  }
  void setText(const char16_t* name, const char16_t* value) {
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char16_t*>(value);
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM) << win::utf16ToUtf8(name);
  }
  // Another layout object of the model space, so that a surface can hold a second, named layout.
  OdDbObjectId extraModelLayout(const char16_t* name) {
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(OdString(name));
    layout->setBlockTableRecordId(db->getModelSpaceId());
    return db->addOdDbObject(layout.get());
  }
  OdDbObjectId activeRecord() {
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    return table->getAt(OdString(u"*Active"));
  }

  GsClassesRegistered classes;
  OvGsSystemManagerImpl* manager = nullptr;
  OdDbDatabase* db = nullptr;
  HWND window = nullptr;
  OdSmartPtr<NoticeReactor> reactor;
  OvGsDrawingSurfaceImplPtr surface;
};

TEST_F(SurfaceTest, AttachBindsOnceAndANullDatabaseLeavesTheSurfaceInvalid) {
  surface = attached();
  ASSERT_TRUE(surface->isValid());
  ASSERT_EQ(surface->layouts().size(), 1u);
  OvGsLayoutPtr model = surface->activeLayout();
  EXPECT_EQ(model->spaceKind(), 1);
  EXPECT_EQ(surface->activeLayoutName(), OdString(u"Model"));
  EXPECT_TRUE(surface->isActiveLayoutName(OdString(u"MODEL")));
  EXPECT_FALSE(surface->activeView().isNull());
  EXPECT_EQ(surface->activeViewportId(), activeRecord());
  EXPECT_EQ(reactor->notices, std::vector<std::string>{"created"});

  surface->attach(window, db);  // bound already: nothing changes
  EXPECT_EQ(surface->layouts().size(), 1u);
  EXPECT_EQ(surface->activeLayout().get(), model.get());

  OvGsDrawingSurfaceImplPtr unbound = OvGsDrawingSurfaceImpl::createObject();
  unbound->attach(window, nullptr);
  EXPECT_FALSE(unbound->isValid());
  EXPECT_NE(unbound->deviceContext(), nullptr);
  EXPECT_TRUE(unbound->activeLayout().isNull());
  EXPECT_FALSE(unbound->regenAll());
}

TEST_F(SurfaceTest, ResizeKeepsItsRectangleAndIgnoresAnEmptyOne) {
  surface = attached();
  surface->resize(OdGsDCRect(0, 800, 500, 0));
  struct Case {
    OdGsDCRect rect;
    long maxX;
  } cases[] = {{OdGsDCRect(10, 10, 500, 0), 800}, {OdGsDCRect(0, 640, 300, 300), 800}, {OdGsDCRect(0, 640, 480, 0), 640}};
  for (const Case& c : cases) {
    surface->resize(c.rect);
    EXPECT_EQ(surface->windowRect().m_max.x, c.maxX);
  }
  EXPECT_TRUE(surface->isReady());
}

TEST_F(SurfaceTest, FrameTimeAndReentryDuringARefresh) {
  surface = attached();
  OdSmartPtr<ProbeLayout> probe = OdRxObjectImpl<ProbeLayout, OvGsLayout>::createObject();
  OvGsLayoutPtr front(probe.get());
  surface->addLayout(front, true);
  win::clockSetManual(true);
  win::clockAdvance(1000);

  EXPECT_FALSE(surface->isFrameTimeExceeded());  // no refresh runs
  std::vector<bool> seen;
  probe->onRefresh = [&] {
    seen.push_back(surface->isFrameTimeExceeded());
    win::clockAdvance(39);
    seen.push_back(surface->isFrameTimeExceeded());
    win::clockAdvance(1);
    seen.push_back(surface->isFrameTimeExceeded());
    surface->refresh(nullptr, false, 0);  // refused: the surface is not ready
  };
  surface->refresh(nullptr, false, 0);
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false})) << "frame rate 0";
  surface->setFrameRate(25);
  seen.clear();
  surface->refresh(nullptr, false, 0);
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(probe->refreshes, 2);
  EXPECT_TRUE(surface->isReady());
  EXPECT_FALSE(surface->isFrameTimeExceeded());

  // A deferred refresh runs once.
  probe->onRefresh = nullptr;
  surface->flushPendingRefresh();
  EXPECT_EQ(probe->refreshes, 2);
  surface->setRefreshPending();
  surface->flushPendingRefresh();
  surface->flushPendingRefresh();
  EXPECT_EQ(probe->refreshes, 3);

  // A layout that throws leaves the surface ready.
  probe->onRefresh = [] { throw OdError(eNotApplicable); };
  surface->refresh(nullptr, false, 0);
  EXPECT_TRUE(surface->isReady());
}

TEST_F(SurfaceTest, LayoutOrderActivationAndTaking) {
  surface = attached();
  const OdDbObjectId extraId = extraModelLayout(u"Extra");
  OvGsLayoutPtr extra = OvGsLayout::createForLayout(extraId, surface.get());
  ASSERT_FALSE(extra.isNull());
  ASSERT_EQ(surface->layouts().size(), 2u);
  EXPECT_EQ(surface->activeLayoutName(), OdString(u"Model"));  // added at the back
  EXPECT_EQ(surface->findLayout(OdString(u"Extra")).get(), extra.get());
  EXPECT_TRUE(surface->findLayout(OdString(u"EXTRA")).isNull());
  reactor->notices.clear();

  struct Case {
    const char16_t* name;
    std::vector<std::string> notices;
    const char16_t* front;
  } cases[] = {{u"extra", {}, u"Model"},
               {u"Extra", {"inactive Model", "active Extra"}, u"Extra"},
               {u"Extra", {"inactive Model", "active Extra"}, u"Extra"},  // again: the next one goes inactive
               {u"Model", {"inactive Extra", "active Model"}, u"Model"}};
  for (const Case& c : cases) {
    reactor->notices.clear();
    surface->activateLayout(OdString(c.name));
    EXPECT_EQ(reactor->notices, c.notices) << win::utf16ToUtf8(c.name);
    EXPECT_EQ(surface->activeLayoutName(), OdString(c.front));
  }

  for (const char16_t* model : {u"Model", u"MODEL", u"mOdEl"}) EXPECT_TRUE(surface->takeLayout(OdString(model)).isNull());
  EXPECT_EQ(surface->takeLayout(OdString(u"EXTRA")).get(), extra.get());
  ASSERT_EQ(surface->layouts().size(), 1u);

  // The only layout activated again: no layout goes inactive.
  reactor->notices.clear();
  surface->activateLayout(OdString(u"Model"));
  EXPECT_EQ(reactor->notices, std::vector<std::string>{"active Model"});

  // A layout object whose block is no space gives no layout and leaves the list alone.
  OdDbLayoutPtr stray = OdDbLayout::createObject();
  stray->setLayoutName(OdString(u"Stray"));
  const OdDbObjectId strayId = db->addOdDbObject(stray.get());
  EXPECT_TRUE(OvGsLayout::createForLayout(strayId, surface.get()).isNull());
  EXPECT_EQ(surface->layouts().size(), 1u);
}

TEST_F(SurfaceTest, AfterCloseEveryForwardDoesNothing) {
  surface = attached();
  reactor->notices.clear();
  surface->close();
  EXPECT_FALSE(surface->isValid());
  EXPECT_TRUE(surface->activeLayout().isNull());
  EXPECT_EQ(surface->deviceContext(), nullptr);
  EXPECT_EQ(reactor->notices, std::vector<std::string>{"invalidated"});
  EXPECT_TRUE(surface->activeView().isNull());
  EXPECT_FALSE(surface->regenAll());
  EXPECT_FALSE(surface->redrawAllLayouts());
  EXPECT_FALSE(surface->setActiveViewportById(activeRecord()));
  EXPECT_TRUE(surface->activeLayoutName().isEmpty());
  surface->refresh(nullptr, true, 0);
  OdDbLinePtr line = OdDbLine::createObject();
  surface->drawDrawable(line.get(), 4, false);
  surface->close();  // again: nothing
  EXPECT_EQ(reactor->notices.size(), 1u);
  // Bound again.
  surface->attach(window, db);
  EXPECT_TRUE(surface->isValid());
  EXPECT_EQ(surface->layouts().size(), 1u);
}

// A surface outliving the graphic system's shut-down, its classes unregistered: it neither makes a new
// manager nor throws out of its destructor.
TEST_F(SurfaceTest, ASurfaceReleasedAfterShutDownMakesNoManager) {
  surface = attached();
  reactor.release();
  OvGsSystemManagerImpl::destroy();
  OvGsGraphicManager::rxUninit();
  EXPECT_FALSE(OvGsSystemManagerImpl::exists());
  EXPECT_FALSE(surface->isValid());  // the manager closed it
  surface->close();
  EXPECT_NO_THROW(surface.release());
  EXPECT_FALSE(OvGsSystemManagerImpl::exists());
  OvGsGraphicManager::rxInit();
}

TEST_F(SurfaceTest, BackgroundColourAndBorderPalette) {
  surface = attached();
  OvGsLayoutPtr layout = surface->activeLayout();
  auto aci = [](OdInt16 index) {
    OdCmEntityColor c;
    c.setColorIndex(index);
    return int32_t(c.color());
  };
  auto rgb = [](int r, int g, int b) { return int32_t(OdCmEntityColor(OdUInt8(r), OdUInt8(g), OdUInt8(b)).color()); };
  struct Case {
    int32_t bkgcolor;
    ODCOLORREF background;
    const OdUInt32* palette;
  } cases[] = {{aci(0), 0, odcmAcadDarkPalette()},
               {aci(256), 0, odcmAcadDarkPalette()},
               {aci(7), ODRGB(255, 255, 255), odcmAcadLightPalette()},
               {rgb(128, 0, 0), ODRGB(128, 0, 0), odcmAcadLightPalette()},
               {rgb(127, 127, 127), ODRGB(127, 127, 127), odcmAcadDarkPalette()}};
  for (const Case& c : cases) {
    setVar(u"BKGCOLOR", c.bkgcolor);
    EXPECT_EQ(layout->backgroundColor(), c.background) << c.bkgcolor;
    EXPECT_EQ(layout->borderPalette(), c.palette) << c.bkgcolor;
    // The views' palette: the border palette with the background at index 0.
    surface->updateBackgrounds();
    int n = 0;
    const ODCOLORREF* palette = layout->layoutDevice()->getLogicalPalette(n);
    ASSERT_EQ(n, 256);
    EXPECT_EQ(palette[0], c.background);
    EXPECT_EQ(palette[7], odgsColorRef(c.palette[7]));
  }
}

TEST_F(SurfaceTest, DeviceConfigurationFollowsGsPrimaryAndFallsBackToOrva) {
  struct Case {
    const char16_t* gsPrimary;
    const char16_t* translated;
    const char* configuration;
  } cases[] = {{u"WinBitmap", u"", "WinBitmap"}, {u"Nonsense", u"", "ORVA"}, {u"Fast", u"WinOpenGL", "Fast"}};
  for (const Case& c : cases) {
    setText(u"GSPRIMARY", c.gsPrimary);
    ovhost::setDeviceConfigurationName(c.gsPrimary, c.translated);
    OvGsDrawingSurfaceImplPtr s = attached();
    ASSERT_FALSE(s->activeLayout().isNull());
    OdString name;
    unsigned value = 1;
    s->getConfiguration(name, value);
    EXPECT_EQ(win::utf16ToUtf8(name.c_str()), c.configuration);
    EXPECT_EQ(value, 0u);
    // The module's device has the window properties only.
    const OdInt32* ids = s->activeLayout()->propertyIds();
    EXPECT_NE(ids[0], -1);
    EXPECT_NE(ids[1], -1);
    EXPECT_EQ(ids[2], -1);
    EXPECT_EQ(ids[3], -1);
  }
  surface = attached();
  EXPECT_TRUE(surface->selectConfiguration(OdString(u"WinGDI"), 3));
  EXPECT_FALSE(surface->selectConfiguration(OdString(u"NoSuchDevice"), 4));
  EXPECT_TRUE(surface->selectConfiguration(OdString(u"WinBitmap"), 5));
  OdString name;
  unsigned value = 0;
  surface->getConfiguration(name, value);
  EXPECT_EQ(name, OdString(u"WinBitmap"));
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(surface->previousConfigurationValue(), 3u);
}

TEST_F(SurfaceTest, LineweightTableAtDisplayScales) {
  const std::vector<int> half = {1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 4, 5, 5, 6, 7, 8, 9, 10, 10, 12, 13, 14, 15, 15};
  OdArray<OdUInt8> table = OvGsModelSpaceLayout::lineweightTable(0.5);
  EXPECT_EQ(std::vector<int>(table.begin(), table.end()), half);
  // Heavy scales stay at the widest a byte holds instead of wrapping to thin lines.
  table = OvGsModelSpaceLayout::lineweightTable(10.0);
  ASSERT_EQ(table.size(), 24u);
  EXPECT_EQ(table[0], 20);
  EXPECT_EQ(table[8], 60);
  EXPECT_EQ(table[19], 240);
  for (int i : {20, 21, 22, 23}) EXPECT_EQ(table[i], 255) << i;
}

TEST_F(SurfaceTest, ViewportViewsBordersAndViewportsAtAPoint) {
  surface = attached();
  OvGsLayoutPtr layout = surface->activeLayout();
  OdGsLayoutHelper* helper = layout->layoutDevice();
  ASSERT_EQ(helper->numViews(), 1);
  OdGsView* first = helper->viewAt(0);
  EXPECT_FALSE(first->isViewportBorderVisible()) << "one viewport has no border";
  first->setViewport(OdGePoint2d(0, 0), OdGePoint2d(0.5, 1));

  // A second viewport record on the right half: its view becomes active.
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  record->setName(OdString(u"Second"));
  record->setLowerLeftCorner(OdGePoint2d(0.5, 0));
  record->setUpperRightCorner(OdGePoint2d(1, 1));
  OdDbObjectId secondId;
  {
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    secondId = table->add(record.get());
    EXPECT_TRUE(layout->addViewportView(table.get()).isNull());
  }
  reactor->notices.clear();
  OdGsViewPtr second = layout->addViewportView(record.get());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(helper->numViews(), 2);
  EXPECT_EQ(helper->activeView(), second.get());
  EXPECT_EQ(reactor->notices, (std::vector<std::string>{"view inactive", "view active"}));
  EXPECT_TRUE(layout->addViewportView(nullptr).isNull());

  layout->updateViewportBorders();
  const ODCOLORREF contrast = odgsColorRef(layout->borderPalette()[7]);
  for (auto [view, width] : {std::pair{first, 2}, {second.get(), 5}}) {
    ODCOLORREF color = 0;
    int w = 0;
    view->getViewportBorderProperties(color, w);
    EXPECT_TRUE(view->isViewportBorderVisible());
    EXPECT_EQ(w, width);
    EXPECT_EQ(color, contrast);
  }
  // The active view again: nobody is told.
  reactor->notices.clear();
  layout->setActiveView(second.get());
  EXPECT_TRUE(reactor->notices.empty());

  // 800 x 500 pixels: the left half is the first viewport, the right half the second.
  OdArray<OdDbObjectId> ids;
  EXPECT_EQ(surface->viewportAtPoint(OdGePoint2d(100, 250)), activeRecord());
  EXPECT_EQ(surface->viewportAtPoint(OdGePoint2d(700, 250)), secondId);
  EXPECT_TRUE(surface->viewportAtPoint(OdGePoint2d(2000, 250)).isNull());
  EXPECT_FALSE(surface->viewportsAtPoint(OdGePoint2d(-5, -5), ids));
  EXPECT_TRUE(ids.isEmpty());
  EXPECT_TRUE(surface->viewportsAtPoint(OdGePoint2d(700, 250), ids));
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], secondId);
  EXPECT_EQ(surface->viewForViewport(secondId), second.get());

  // The active view erased: the first remaining one is active.
  layout->eraseView(second.get());
  EXPECT_EQ(helper->numViews(), 1);
  EXPECT_EQ(helper->activeView(), first);
}

TEST_F(SurfaceTest, ExtentsFarOutsideTheScreenClampToTheDeviceRange) {
  surface = attached();
  OvGsLayoutPtr layout = surface->activeLayout();
  const OdGsDCRect inside = layout->extentsToDeviceRect(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)));
  EXPECT_LE(inside.m_min.x, inside.m_max.x);
  const OdGsDCRect far = layout->extentsToDeviceRect(OdGeExtents3d(OdGePoint3d(-1e15, -1e15, 0), OdGePoint3d(1e15, 1e15, 0)));
  EXPECT_EQ(far.m_min.x, long(INT32_MIN));
  EXPECT_EQ(far.m_max.x, long(INT32_MAX));
  EXPECT_TRUE((far.m_min.y == long(INT32_MIN) && far.m_max.y == long(INT32_MAX)) ||
              (far.m_min.y == long(INT32_MAX) && far.m_max.y == long(INT32_MIN)));
}

// The layout's plot style table comes from the host's plot-style folder under the last component of the
// drawing's style sheet name; a sheet that is missing or unreadable keeps the table loaded before.
TEST_F(SurfaceTest, PlotStyleTablesComeFromThePlotStyleFolderOnly) {
  const std::filesystem::path folder = dir / "styles";
  std::filesystem::create_directories(folder / "sub");
  OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
  ASSERT_FALSE(table.isNull());
  const auto odPath = [](const std::filesystem::path& p) { return OdString(win::utf8ToUtf16(p.string()).c_str()); };
  ASSERT_TRUE(OvPlUtils::writeTable(odPath(folder / "shown.stb"), table));
  // Tables a drawing's name must not reach: beside the folder and in a folder below it.
  ASSERT_TRUE(OvPlUtils::writeTable(odPath(dir / "outside.stb"), table));
  ASSERT_TRUE(OvPlUtils::writeTable(odPath(folder / "sub" / "below.stb"), table));
  { std::ofstream(folder / "broken.stb") << "not a table"; }
  const std::u16string folderText = win::utf8ToUtf16(folder.string());
  getOrvaInterfaces()->getMainInternalInterface()->filePreferences()->setPrintStylePath(folderText.c_str());

  surface = attached();
  OvGsLayoutPtr layout = surface->activeLayout();
  OdGiContextForDbDatabase* context = layout->giContext();
  ASSERT_NE(context, nullptr);
  const auto load = [&](const std::u16string& sheet, bool show, bool force) {
    OdDbBlockTableRecordPtr block = db->getActiveLayoutBTRId().safeOpenObject();
    OdDbLayoutPtr object = block->getLayoutId().safeOpenObject(OdDb::kForWrite);
    oddbHostAppServices()->plotSettingsValidator()->setCurrentStyleSheet(object.get(), OdString(sheet.c_str()));
    object->setShowPlotStyles(show);
    object.release();
    ovhost::clearOutput();
    layout->loadPlotStyleTable(context, nullptr, force);
    return context->plotStyleTable();
  };

  EXPECT_EQ(load(u"shown.stb", false, false), nullptr) << "plot styles not shown";
  OdRxObject* shown = load(u"shown.stb", true, false);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(context->plotStyleType(), OdGiContextForDbDatabase::kPsNone);
  EXPECT_EQ(load(u"missing.stb", true, false), shown) << "a loaded table is kept unless forced";
  EXPECT_EQ(out(), "");

  struct Case {
    std::u16string sheet;
    const char* reported;  // the file named as missing, or null when a table is read
  };
  const Case cases[] = {
      {u"missing.stb", "missing.stb"},
      {u"..\\outside.stb", "outside.stb"},
      {u"../outside.stb", "outside.stb"},
      {win::utf8ToUtf16((dir / "outside.stb").string()), "outside.stb"},
      {u"sub\\..\\..\\outside.stb", "outside.stb"},
      {u"below.stb", "below.stb"},
      {u"..", nullptr},
      {u"broken.stb", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.sheet));
    EXPECT_EQ(load(c.sheet, true, true), shown) << "the previous table stays";
    if (c.reported) {
      const std::string expected = folder.string() + "\\" + c.reported;
      EXPECT_NE(out().find(expected), std::string::npos) << out();
    } else {
      EXPECT_EQ(out(), "");
    }
  }
  // A name with folders in front still finds its table in the plot-style folder.
  OdRxObject* again = load(u"C:\\elsewhere\\shown.stb", true, true);
  EXPECT_NE(again, nullptr);
  EXPECT_NE(again, shown) << "forced: read anew";
  EXPECT_EQ(out(), "");
}

// Each model-space view's reactor keeps it in step with its record while surface and layout are the
// active ones; an erased record takes its view out of the layout until the erasure is undone.
TEST_F(SurfaceTest, ViewportReactorsFollowTheirRecords) {
  surface = attached();
  OvGsLayoutPtr layout = surface->activeLayout();
  ASSERT_EQ(layout->viewportReactors().size(), 1u);
  OvGsViewportReactor* reactor = layout->viewportReactors()[0].get();
  OdGsView* view = layout->layoutDevice()->viewAt(0);
  EXPECT_EQ(reactor->view(), view);
  EXPECT_EQ(reactor->viewportId(), activeRecord());
  EXPECT_EQ(surface->viewForViewport(activeRecord()), view);
  auto look = [&](const OdGeVector3d& direction) {
    OdDbViewportTableRecordPtr record = activeRecord().safeOpenObject(OdDb::kForWrite);
    record->setViewDirection(direction);
  };
  auto eyeDirection = [&] { return (view->position() - view->target()).normal(); };

  // Not the active surface: the view stays.
  look(OdGeVector3d(0, -1, 0));
  EXPECT_TRUE(eyeDirection().isEqualTo(OdGeVector3d::kZAxis)) << "not the active surface";
  ovhost::setViewDrawingSurface(surface.get());
  look(OdGeVector3d(0, -1, 0));
  EXPECT_TRUE(eyeDirection().isEqualTo(OdGeVector3d(0, -1, 0)));

  // An object without the view protocol changes nothing and throws nothing into the notification.
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_NO_THROW(reactor->modified(line.get()));
  EXPECT_NO_THROW(reactor->modifyUndone(line.get()));
  EXPECT_TRUE(eyeDirection().isEqualTo(OdGeVector3d(0, -1, 0)));

  // A second viewport: erased, its view leaves the layout; un-erased, the same view is back.
  OdDbViewportTableRecordPtr second = OdDbViewportTableRecord::createObject();
  second->setName(OdString(u"Second"));
  OdDbObjectId secondId;
  {
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
    secondId = table->add(second.get());
  }
  OdGsViewPtr secondView = layout->addViewportView(second.get());
  second.release();
  ASSERT_EQ(layout->layoutDevice()->numViews(), 2);
  secondId.safeOpenObject(OdDb::kForWrite)->erase(true);
  EXPECT_EQ(layout->layoutDevice()->numViews(), 1);
  EXPECT_EQ(layout->layoutDevice()->activeView(), view);
  secondId.safeOpenObject(OdDb::kForWrite, true)->erase(false);
  ASSERT_EQ(layout->layoutDevice()->numViews(), 2);
  EXPECT_EQ(layout->layoutDevice()->viewAt(1), secondView.get());

  // Detached, the reactor lets its view go; a second detach does nothing more.
  reactor->detach();
  EXPECT_EQ(reactor->view(), nullptr);
  EXPECT_TRUE(reactor->viewportId().isNull());
  reactor->detach();
  look(OdGeVector3d(0, 0, 1));
  EXPECT_TRUE(eyeDirection().isEqualTo(OdGeVector3d(0, -1, 0))) << "detached";
  EXPECT_THROW(createModelViewportReactor(layout.get(), nullptr, nullptr, nullptr), OdError);
  ovhost::setViewDrawingSurface(nullptr);
}

class SurfaceReactorTest : public SurfaceTest {
protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    surface = attached();
    probe = OdRxObjectImpl<ProbeLayout, OvGsLayout>::createObject();
    OvGsLayoutPtr front(probe.get());
    surface->addLayout(front, true);
  }
  void TearDown() override {
    OrvaSharedGlobals::SetIsInsideRealTime(false);
    SetEnvironmentVariableW(u"ACSTANDALONE", nullptr);
    probe.release();
    SurfaceTest::TearDown();
  }
  OdDbObjectId addLine(const OdDbObjectId& owner) {
    OdDbBlockTableRecordPtr block = owner.safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setEndPoint(OdGePoint3d(10, 10, 0));
    return block->appendOdDbEntity(line.get());
  }
  void move(const OdDbObjectId& id, double x) {
    OdDbLinePtr line = id.safeOpenObject(OdDb::kForWrite);
    line->setStartPoint(OdGePoint3d(x, 0, 0));
  }
  OdSmartPtr<ProbeLayout> probe;
};

// Database changes only mark the surface, and the marks become one refresh; a change during a
// real-time view operation is drawn at once unless ACSTANDALONE is set or it lies in a block definition.
TEST_F(SurfaceReactorTest, DatabaseNoticesMarkTheSurfaceOrDrawAtOnce) {
  const OdDbObjectId line = addLine(db->getModelSpaceId());
  move(line, 1);
  line.safeOpenObject(OdDb::kForWrite)->erase(true);
  line.safeOpenObject(OdDb::kForWrite, true)->erase(false);
  EXPECT_EQ(probe->refreshes, 0);
  EXPECT_TRUE(probe->draws.empty());
  surface->flushPendingRefresh();
  EXPECT_EQ(probe->refreshes, 1);
  surface->flushPendingRefresh();
  EXPECT_EQ(probe->refreshes, 1);

  OdDbBlockTableRecordPtr definition = OdDbBlockTableRecord::createObject();
  definition->setName(OdString(u"Part"));
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId partId = blocks->add(definition.get());
  blocks.release();
  definition.release();
  const OdDbObjectId inBlock = addLine(partId);

  struct Case {
    bool realTime;
    const char16_t* standalone;
    OdDbObjectId id;
    size_t draws;
    bool pending;
  } cases[] = {{true, nullptr, line, 1, false},
               {true, u"1", line, 0, true},
               {true, u"", line, 0, true},
               {true, nullptr, inBlock, 0, false},
               {false, nullptr, line, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    probe->draws.clear();
    surface->flushPendingRefresh();
    const int before = probe->refreshes;
    const int redraws = ovhost::viewRequests().redrawsAll;
    OrvaSharedGlobals::SetIsInsideRealTime(c.realTime);
    SetEnvironmentVariableW(u"ACSTANDALONE", c.standalone);
    move(c.id, 5);
    EXPECT_EQ(probe->draws.size(), c.draws);
    EXPECT_EQ(ovhost::viewRequests().redrawsAll - redraws, int(c.draws));
    surface->flushPendingRefresh();
    EXPECT_EQ(probe->refreshes - before, c.pending ? 1 : 0);
  }

  // The end of another database leaves the surface open; the end of its own closes it.
  OdDbDatabasePtr other = OdDbDatabase::create();
  surface->databaseReactor()->goodbye(other.get());
  EXPECT_TRUE(surface->isValid());
  surface->databaseReactor()->goodbye(db);
  EXPECT_FALSE(surface->isValid());
}

// Entities changed while the active surface's transaction ends are drawn once, as one list, when it has
// ended; on a surface that is not the active one no list is gathered.
TEST_F(SurfaceReactorTest, ATransactionDrawsWhatItChangedOnce) {
  std::vector<OdDbObjectId> lines;
  for (int i = 0; i < 50; ++i) lines.push_back(addLine(db->getModelSpaceId()));
  OdSmartPtr<EndingReactor> ending = OdRxObjectImpl<EndingReactor>::createObject();
  ending->onAboutToEnd = [&] {
    for (const OdDbObjectId& id : lines) move(id, 2);
  };
  oddbAddTransactionReactor(db, ending.get());
  OrvaSharedGlobals::SetIsInsideRealTime(true);

  ovhost::setViewDrawingSurface(surface.get());
  db->startTransaction();
  db->endTransaction();
  EXPECT_EQ(probe->draws, (std::vector<std::pair<int, size_t>>{{4, 50}}));
  EXPECT_EQ(surface->transactedObjectStack(), nullptr);

  probe->draws.clear();
  ovhost::setViewDrawingSurface(nullptr);
  db->startTransaction();
  db->endTransaction();
  EXPECT_EQ(probe->draws.size(), 50u) << "each drawn at once";
  for (const auto& draw : probe->draws) EXPECT_EQ(draw.second, 1u);

  // An aborted one gathers nothing either.
  probe->draws.clear();
  ovhost::setViewDrawingSurface(surface.get());
  ending->onAboutToEnd = nullptr;
  db->startTransaction();
  db->abortTransaction();
  EXPECT_TRUE(probe->draws.empty());
  oddbRemoveTransactionReactor(db, ending.get());
}

TEST_F(SurfaceReactorTest, DrawableObjectListDrawsAndMeasuresItsEntities) {
  OvGsDrawableObjectListPtr list = OvGsDrawableObjectList::createObject();
  OdGeExtents3d box;
  EXPECT_EQ(list->listExtents(box), eOk);
  EXPECT_EQ(box.minPoint(), OdGePoint3d(1e20, 1e20, 1e20));
  EXPECT_EQ(box.maxPoint(), OdGePoint3d(-1e20, -1e20, -1e20));
  const OdDbObjectId a = addLine(db->getModelSpaceId()), b = addLine(db->getModelSpaceId());
  move(b, -20);
  for (const OdDbObjectId& id : {a, b, a}) list->append(id);
  EXPECT_EQ(list->listExtents(box), eOk);
  EXPECT_EQ(box.minPoint(), OdGePoint3d(-20, 0, 0));
  EXPECT_EQ(box.maxPoint(), OdGePoint3d(10, 10, 0));
  // An invalid box changes nothing of a valid one.
  OdGeExtents3d joined = box;
  ovgsUniteExtents(joined, OdGeExtents3d(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20)));
  EXPECT_EQ(joined.minPoint(), box.minPoint());
  EXPECT_EQ(joined.maxPoint(), box.maxPoint());
}

TEST_F(SurfaceReactorTest, CommandReactorHoldsTheFirstCommandOfEachName) {
  OvGsCommandReactor* reactor = surface->commandReactor();
  ASSERT_NE(reactor, nullptr);
  auto none = [](OdEdCommandContext*) {};
  OdEdCommandStack* stack = odedRegCmds();
  OdEdCommandPtr first = stack->addCommand(OdString(u"ORVA_TEST_A"), OdString(u"_limits"), OdString(u"_limits"),
                                           OdEdCommand::kModal, none);
  OdEdCommandPtr second = stack->addCommand(OdString(u"ORVA_TEST_B"), OdString(u"_LIMITS"), OdString(u"_LIMITS"),
                                            OdEdCommand::kModal, none);
  EXPECT_EQ(reactor->commands[4].get(), first.get());
  stack->removeGroup(OdString(u"ORVA_TEST_A"));
  EXPECT_TRUE(reactor->commands[4].isNull());
  stack->removeGroup(OdString(u"ORVA_TEST_B"));
}

class LoggingTest : public SurfaceTest {
protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    surface = attached();
    model = surface->activeLayout();
    device = OdRxObjectImpl<LoggingDevice>::createObject();
    layout = OdRxObjectImpl<LoggingLayout, OvGsLayout>::createObject();
    layout->adopt(model.get(), device.get());
    OvGsLayoutPtr front(layout.get());
    surface->addLayout(front, true);
    first = layout->layoutDevice()->viewAt(0);
    device->names.emplace_back(first, "first");
  }
  void TearDown() override {
    layout.release();
    device.release();
    model.release();
    SurfaceTest::TearDown();
  }
  // A second viewport on the right half; it becomes the active view.
  OdGsView* secondView() {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setName(OdString(u"Second"));
    {
      OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject(OdDb::kForWrite);
      secondId = table->add(record.get());
    }
    OdGsView* view = layout->addViewportView(record.get()).get();
    device->names.emplace_back(view, "second");
    return view;
  }
  OvGsLayoutPtr model;
  OdSmartPtr<LoggingDevice> device;
  OdSmartPtr<LoggingLayout> layout;
  OdGsView* first = nullptr;
  OdDbObjectId secondId;
};

// The kind codes: 2 with DrawSelection on for the one call, 6 (or while the host drags) with
// DrawDragging, 5 forgets the drawable and invalidates its screen area, 4 plainly.
TEST_F(LoggingTest, DrawingKindsSwitchTheDeviceFlagsForOneCall) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 10, 0));
  struct Case {
    int kind;
    std::vector<std::string> log;
  } cases[] = {{2, {"direct 2 selection"}},
               {6, {"direct 6 dragging"}},
               {4, {"direct 4"}},
               {5, {"forget", "invalidate rect", "reset"}}};
  for (const Case& c : cases) {
    device->log.clear();
    surface->drawDrawable(line.get(), c.kind, false);
    EXPECT_EQ(device->log, c.log) << c.kind;
    EXPECT_FALSE(device->flag(u"DrawSelection"));
    EXPECT_FALSE(device->flag(u"DrawDragging"));
  }
  // A drawable without extents: the whole device.
  device->log.clear();
  OdDbLinePtr none = OdDbLine::createObject();
  OvGsDrawableObjectListPtr empty = OvGsDrawableObjectList::createObject();
  surface->drawDrawable(empty.get(), 5, false);
  EXPECT_EQ(device->log, (std::vector<std::string>{"forget", "invalidate all", "reset"}));

  // Lists: block markers and nulls left out.
  OdSmartPtr<OdDbBlockBegin> begin = OdDbBlockBegin::createObject();
  OvArray<OdGiDrawable*> list;
  for (OdGiDrawable* d : {static_cast<OdGiDrawable*>(line.get()), static_cast<OdGiDrawable*>(nullptr),
                          static_cast<OdGiDrawable*>(begin.get()), static_cast<OdGiDrawable*>(none.get())})
    list.append(d);
  device->log.clear();
  surface->drawDrawables(&list, 2, false);
  EXPECT_EQ(device->log, (std::vector<std::string>{"list of 2 2 selection"}));
  device->log.clear();
  surface->drawDrawable(begin.get(), 4, false);
  EXPECT_TRUE(device->log.empty());

  // A persistent entity of another block draws nothing.
  OdDbBlockTableRecordPtr definition = OdDbBlockTableRecord::createObject();
  definition->setName(OdString(u"Part"));
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    blocks->add(definition.get());
  }
  OdDbLinePtr inBlock = OdDbLine::createObject();
  definition->appendOdDbEntity(inBlock.get());
  device->log.clear();
  surface->drawDrawable(inBlock.get(), 4, false);
  EXPECT_TRUE(device->log.empty());

  // Nothing at all on a layout that is not the active one.
  surface->removeLayout(layout.get());
  device->log.clear();
  layout->drawDrawable(line.get(), 2, false);
  layout->drawEntity(line.get(), false);
  EXPECT_TRUE(device->log.empty());
}

TEST_F(LoggingTest, TemporaryDrawablesAreShownOnceAndFollowTheActiveView) {
  OdGsView* second = secondView();
  ASSERT_EQ(layout->layoutDevice()->activeView(), second);
  OdDbLinePtr a = OdDbLine::createObject(), b = OdDbLine::createObject(), c = OdDbLine::createObject();
  device->log.clear();
  surface->addTemporaryDrawable(a.get(), 0, nullptr, false, true, 0);  // every view, directly
  surface->addTemporaryDrawable(a.get(), 0, nullptr, false, true, 0);  // once only
  EXPECT_EQ(device->log, (std::vector<std::string>{"show in first", "show in second"}));
  ASSERT_EQ(layout->temporaryDrawables().size(), 1u);

  device->log.clear();
  surface->addTemporaryDrawable(b.get(), 0, first, true, false, 1);  // active only, a view not active
  EXPECT_TRUE(device->log.empty()) << "registered, not shown";
  surface->addTemporaryDrawable(c.get(), 0, nullptr, true, false, 1);  // follows the active view
  EXPECT_EQ(device->log, (std::vector<std::string>{"show in second"}));

  // The first viewport made active: c moves with it, b (bound to the first view) stays away.
  device->log.clear();
  EXPECT_TRUE(surface->makeViewportActive(activeRecord()));
  EXPECT_EQ(layout->layoutDevice()->activeView(), first);
  EXPECT_EQ(device->log, (std::vector<std::string>{"take from second", "show in first"}));

  // Removing with another view forgets the entry without touching the screen; everywhere: each view, one
  // update.
  device->log.clear();
  surface->removeTemporaryDrawable(a.get(), first);
  EXPECT_TRUE(device->log.empty());
  EXPECT_EQ(layout->temporaryDrawables().size(), 2u);
  surface->addTemporaryDrawable(a.get(), 0, nullptr, false, true, 0);
  device->log.clear();
  surface->removeTemporaryDrawableEverywhere(a.get());
  EXPECT_EQ(device->log, (std::vector<std::string>{"take from first", "take from second", "update"}));

  // The sweep takes b and c and refreshes once; a second sweep does nothing.
  device->log.clear();
  surface->removeAutoTemporaryDrawables();
  EXPECT_TRUE(layout->temporaryDrawables().empty());
  EXPECT_EQ(device->log.back(), "update");
  device->log.clear();
  surface->removeAutoTemporaryDrawables();
  EXPECT_TRUE(device->log.empty());
  surface->closeTemporaryView();  // none open: nothing
  EXPECT_TRUE(device->log.empty());
}

// The UCS icon as the primitives a recording viewport draw receives.
TEST_F(SurfaceTest, UcsIconOfAPlanViewOfTheWorld) {
  surface = attached();
  ovhost::setViewDrawingSurface(surface.get());
  auto draw = [&](OdGiRegenType regen, const OdGePoint2d& lo, const OdGePoint2d& hi) {
    OdGiRecorder recorder;
    recorder.setViewportObjectId(activeRecord().stub());
    recorder.setViewportDcCorners(lo, hi);
    recorder.setRegenType(regen);
    OvGsModelSpaceUcsIconPtr icon = OvGsModelSpaceUcsIcon::createObject();
    recorder.draw(icon.get());
    EXPECT_EQ(recorder.transformDepth(), 0);
    return recorder.records();
  };
  auto count = [](const std::vector<OdGiRecord>& rs, OdGiRecord::Kind kind) {
    return std::count_if(rs.begin(), rs.end(), [&](const OdGiRecord& r) { return r.kind == kind; });
  };
  // Wireframe: the square of the world, X and Y with flat arrowheads in the plane, Z looks at the viewer.
  const std::vector<OdGiRecord> wire = draw(kOdGiStandardDisplay, OdGePoint2d(-100, -100), OdGePoint2d(100, 100));
  EXPECT_EQ(count(wire, OdGiRecord::kPolyline), 5);
  EXPECT_EQ(count(wire, OdGiRecord::kPolylineEye), 4);
  EXPECT_EQ(count(wire, OdGiRecord::kShell), 0);
  ASSERT_GE(wire.size(), 2u);
  EXPECT_EQ(wire[0].points.size(), 5u) << "the square first";
  EXPECT_EQ(wire[1].points, (std::vector<OdGePoint3d>{OdGePoint3d(12, 0, 0), OdGePoint3d(9, -1, 0), OdGePoint3d(9, 1, 0),
                                                     OdGePoint3d(12, 0, 0)}));
  EXPECT_EQ(wire[1].traits.color, 1) << "COLORX";
  // The icon at the origin stands there when it fits: 200 units wide, s = 1.875.
  const OdGeMatrix3d placed = wire[1].modelTransform;
  EXPECT_TRUE((placed * OdGePoint3d(0, 0, 0)).isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_NEAR((placed * OdGePoint3d(1, 0, 0)).x, 1.875, 1e-9);
  // Not at the origin when the origin lies outside: the box's corner w/64 inside the lower left.
  const std::vector<OdGiRecord> moved = draw(kOdGiStandardDisplay, OdGePoint2d(100, 100), OdGePoint2d(300, 300));
  ASSERT_FALSE(moved.empty());
  const OdGePoint3d corner = moved[0].modelTransform * OdGePoint3d(-3, -3, 0);
  EXPECT_NEAR(corner.x, 100 + 200.0 / 64, 1e-6);
  EXPECT_NEAR(corner.y, 100 + 200.0 / 64, 1e-6);
  // Hide and shade: prisms and letters only.
  const std::vector<OdGiRecord> shaded = draw(kOdGiHideOrShadeCommand, OdGePoint2d(-100, -100), OdGePoint2d(100, 100));
  EXPECT_EQ(count(shaded, OdGiRecord::kShell), 2);
  EXPECT_EQ(count(shaded, OdGiRecord::kPolyline), 0);
  EXPECT_EQ(count(shaded, OdGiRecord::kPolylineEye), 4);
  // A viewport of no width draws nothing.
  EXPECT_TRUE(draw(kOdGiStandardDisplay, OdGePoint2d(5, 5), OdGePoint2d(5, 100)).empty());
  // The view of each viewport carries its icon.
  EXPECT_FALSE(surface->activeLayout()->viewportReactors().isEmpty());
}

// The model space drawn through a surface on the bitmap configuration, as PNGOUT paints it.
TEST_F(SurfaceTest, ASurfaceRefreshDrawsTheModelSpaceAsPngoutPaintsIt) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < 7; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setStartPoint(OdGePoint3d(0, 20.0 * i, 0));
    line->setEndPoint(OdGePoint3d(300, 20.0 * i + 40, 0));
    line->setColorIndex(OdUInt16(i + 1));
    space->appendOdDbEntity(line.get());
  }
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setDatabaseDefaults(db);
  circle->setCenter(OdGePoint3d(150, 200, 0));
  circle->setRadius(60);
  circle->setColorIndex(4);
  space->appendOdDbEntity(circle.get());
  space.release();

  const ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), ovhost::pictureBackground());
  Pixels pngout;
  pngout.width = 800, pngout.height = 500;
  std::string error;
  ASSERT_TRUE(ovhost::paintPicturePixels(scene, 800, 500, pngout.data, error)) << error;
  {
    OdDbViewportTableRecordPtr active = activeRecord().safeOpenObject(OdDb::kForWrite);
    active->setCenterPoint(OdGePoint2d((scene.minX + scene.maxX) / 2, (scene.minY + scene.maxY) / 2));
    active->setWidth((scene.maxX - scene.minX) / 0.94);
    active->setHeight((scene.maxY - scene.minY) / 0.94);
    active->setIconEnabled(false);  // PNGOUT draws no UCS icon
  }
  setText(u"GSPRIMARY", u"WinBitmap");
  surface = attached();
  ASSERT_FALSE(surface->activeLayout().isNull());
  surface->resize(OdGsDCRect(0, 800, 500, 0));
  surface->onResize();
  surface->refresh(nullptr, false, 0);
  OdGsDevice* device = surface->activeLayout()->device();
  const Pixels shown = rasterPixels(device);
  ASSERT_EQ(shown.width, 800);
  ASSERT_EQ(shown.height, 500);
  std::filesystem::create_directories(GRAPHICS_PICTURE_DIR);
  writePixelsPng(shown, std::string(GRAPHICS_PICTURE_DIR) + "/surface.png");
  writePixelsPng(pngout, std::string(GRAPHICS_PICTURE_DIR) + "/surface-pngout.png");
  EXPECT_LE(unmatchedShare(shown, pngout, 64, PixelBox{-1, -1, -1, -1}), 0.01);
}

// ---------------------------------------------------------------- sheets

// A sheet current (TILEMODE 0) with its own viewport (number 1, the paper) and the viewports the test adds.
class PaperTest : public SurfaceTest {
protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    db->setTILEMODE(false);
    sheetViewport = addViewport(1, OdGePoint3d(150, 100, 0), 300, 200);
  }
  void TearDown() override {
    surface.release();
    db->setTILEMODE(true);
    setVar(u"PSPACEPAPER", 1);
    setVar(u"PSPACEPCOLOR", int32_t(OdCmEntityColor(255, 255, 255).color()));
    SurfaceTest::TearDown();
  }
  OdDbObjectId addViewport(OdInt16 number, const OdGePoint3d& centre, double width, double height, OdUInt16 color = 7) {
    OdDbBlockTableRecordPtr sheet = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr vp = OdDbViewport::createObject();
    vp->setDatabaseDefaults(db);
    vp->setCenterPoint(centre);
    vp->setWidth(width);
    vp->setHeight(height);
    vp->setViewHeight(100);
    vp->setNumber(number);
    vp->setColorIndex(color);
    return sheet->appendOdDbEntity(vp.get());
  }
  OdSmartPtr<OvGsPaperSpaceLayout> paper() {
    OvGsLayoutPtr layout = surface->activeLayout();
    return OdSmartPtr<OvGsPaperSpaceLayout>(dynamic_cast<OvGsPaperSpaceLayout*>(layout.get()));
  }
  // The view that shows the viewport, and the centre of its place on the screen.
  OdGsView* viewOf(const OdDbObjectId& id) { return paper()->viewForViewport(id); }
  static OdGePoint2d middleOf(OdGsView* view) {
    OdGsDCRect r;
    view->getViewport(r);
    return OdGePoint2d((r.m_min.x + r.m_max.x) / 2.0, (r.m_min.y + r.m_max.y) / 2.0);
  }
  static int borderWidth(OdGsView* view) {
    ODCOLORREF c = 0;
    int w = 0;
    view->getViewportBorderProperties(c, w);
    return w;
  }
  static int32_t aci(OdInt16 index) {
    OdCmEntityColor c;
    c.setColorIndex(index);
    return int32_t(c.color());
  }
  OdDbObjectId sheetViewport;
};

TEST_F(PaperTest, ASheetGetsThePaperLayoutWithItsOverallViewAndIcon) {
  surface = attached();
  OdSmartPtr<OvGsPaperSpaceLayout> layout = paper();
  ASSERT_FALSE(layout.isNull());
  EXPECT_EQ(layout->spaceKind(), 0);
  // Only the overall view: no border work, no viewport at any point, a list given ids still answers true.
  EXPECT_EQ(layout->layoutDevice()->numViews(), 1);
  EXPECT_EQ(layout->activeView().get(), layout->overallView().get());
  layout->updateViewportBorders();
  EXPECT_FALSE(layout->overallView()->isViewportBorderVisible());
  EXPECT_TRUE(layout->viewportAtPoint(OdGePoint2d(400, 250)).isNull());
  OdArray<OdDbObjectId> ids;
  EXPECT_FALSE(layout->viewportsAtPoint(OdGePoint2d(400, 250), ids));
  ids.append(sheetViewport);
  EXPECT_TRUE(layout->viewportsAtPoint(OdGePoint2d(400, 250), ids));
  // The sheet's own viewport shows its icon in the corner, through a reactor with the paper-space icon.
  OdDbViewportPtr own = sheetViewport.safeOpenObject();
  EXPECT_TRUE(own->isUcsIconVisible());
  EXPECT_FALSE(own->isUcsIconAtOrigin());
  ASSERT_EQ(layout->viewportReactors().size(), 1u);
  EXPECT_EQ(layout->viewportReactors()[0]->view(), layout->overallView().get());
  layout->updateUcsIcon(true);
  ASSERT_NE(layout->ucsIcon(), nullptr);
  EXPECT_EQ(static_cast<OvGsUcsIcon*>(layout->ucsIcon())->iconKind(), 1);
}

TEST_F(PaperTest, SheetBackgroundFollowsPspacepaperAndThePaletteFollowsPspacepcolor) {
  surface = attached();
  OdSmartPtr<OvGsPaperSpaceLayout> layout = paper();
  ASSERT_FALSE(layout.isNull());
  const int32_t red = int32_t(OdCmEntityColor(200, 0, 0).color()), dark = int32_t(OdCmEntityColor(20, 20, 20).color());
  struct Case {
    int32_t pspacepaper, pspacepcolor;
    ODCOLORREF device, palette, background;
    const OdUInt32* borders;
  } cases[] = {{1, red, ODRGB(173, 174, 173), ODRGB(200, 0, 0), ODRGB(200, 0, 0), odcmAcadLightPalette()},
               {0, red, ODRGB(200, 0, 0), ODRGB(200, 0, 0), ODRGB(200, 0, 0), odcmAcadLightPalette()},
               {0, dark, ODRGB(20, 20, 20), ODRGB(20, 20, 20), ODRGB(20, 20, 20), odcmAcadDarkPalette()},
               // an index outside 1..255: no background colour, the dark palette
               {1, aci(256), ODRGB(173, 174, 173), 0, 0, odcmAcadDarkPalette()},
               {1, aci(0), ODRGB(173, 174, 173), 0, 0, odcmAcadDarkPalette()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pspacepaper) + " " + std::to_string(c.pspacepcolor));
    setVar(u"PSPACEPAPER", c.pspacepaper);
    setVar(u"PSPACEPCOLOR", c.pspacepcolor);
    layout->updateBackground();
    EXPECT_EQ(layout->layoutDevice()->getBackgroundColor(), c.device);
    EXPECT_EQ(layout->sheetBackground(), c.device);
    EXPECT_EQ(layout->backgroundColor(), c.background);
    EXPECT_EQ(layout->borderPalette(), c.borders);
    if (c.palette) EXPECT_EQ(layout->giContext()->paletteBackground(), c.palette);
  }
}

TEST_F(PaperTest, ViewportsAtAPointBordersAndTheActiveView) {
  const OdDbObjectId left = addViewport(2, OdGePoint3d(100, 100, 0), 120, 120, 1);
  const OdDbObjectId right = addViewport(3, OdGePoint3d(150, 100, 0), 120, 120, 3);
  surface = attached();
  OdSmartPtr<OvGsPaperSpaceLayout> layout = paper();
  ASSERT_FALSE(layout.isNull());
  OdGsView *a = viewOf(left), *b = viewOf(right), *overall = layout->overallView().get();
  ASSERT_TRUE(a && b && overall);
  // Overlapping viewports: the later view is found at a point; both are listed in view order.
  const OdGePoint2d both = (middleOf(a) + middleOf(b).asVector()) / 2.0;
  EXPECT_EQ(layout->viewportAtPoint(both), right);
  OdArray<OdDbObjectId> ids;
  EXPECT_TRUE(layout->viewportsAtPoint(both, ids));
  EXPECT_EQ(ids, (OdArray<OdDbObjectId>{left, right}));
  EXPECT_EQ(layout->viewOfViewport(3).get(), b);
  EXPECT_TRUE(layout->viewOfViewport(7).isNull());

  // The overall view is active: borders off; a viewport made active gets width 5 in entry 7's colour.
  layout->updateViewportBorders();
  EXPECT_FALSE(a->isViewportBorderVisible());
  EXPECT_FALSE(overall->isViewportBorderVisible());
  reactor->notices.clear();
  layout->setActiveView(a);
  EXPECT_EQ(reactor->notices, (std::vector<std::string>{"view inactive", "view active"}));
  EXPECT_TRUE(a->isViewportBorderVisible());
  EXPECT_EQ(borderWidth(a), 5);
  // Again: nothing is told.
  reactor->notices.clear();
  layout->setActiveView(a);
  EXPECT_TRUE(reactor->notices.empty());
  // The borders follow each viewport's colour; the active one stays visible.
  layout->updateViewportBorders();
  ODCOLORREF color = 0;
  int width = 0;
  a->getViewportBorderProperties(color, width);
  EXPECT_EQ(color, odgsColorRef(layout->borderPalette()[1]));
  EXPECT_EQ(width, 5);
  b->getViewportBorderProperties(color, width);
  EXPECT_EQ(color, odgsColorRef(layout->borderPalette()[3]));
  EXPECT_EQ(width, 2);
  EXPECT_FALSE(b->isViewportBorderVisible());
  // The overall view activated: the old viewport's border off at width 2, none on the overall view, and
  // still told.
  reactor->notices.clear();
  layout->setActiveView(overall);
  EXPECT_EQ(reactor->notices, (std::vector<std::string>{"view inactive", "view active"}));
  EXPECT_FALSE(a->isViewportBorderVisible());
  EXPECT_EQ(borderWidth(a), 2);
  EXPECT_FALSE(overall->isViewportBorderVisible());
}

TEST_F(PaperTest, AViewportAddedBecomesActiveOnlyWhileAViewportIsActive) {
  const OdDbObjectId first = addViewport(2, OdGePoint3d(80, 100, 0), 100, 100);
  surface = attached();
  OdSmartPtr<OvGsPaperSpaceLayout> layout = paper();
  ASSERT_FALSE(layout.isNull());
  OdGsView* overall = layout->overallView().get();
  // Added while the overall view is active: the overall view stays active, the new border is thin.
  const OdDbObjectId second = addViewport(3, OdGePoint3d(220, 100, 0), 100, 100);
  OdGsViewPtr added = layout->addViewportView(second.safeOpenObject().get());
  ASSERT_FALSE(added.isNull());
  EXPECT_EQ(layout->activeView().get(), overall);
  EXPECT_EQ(borderWidth(added.get()), 2);
  EXPECT_EQ(layout->viewportViewCount(), 1);
  // The same viewport again, a non-viewport and null: nothing.
  EXPECT_TRUE(layout->addViewportView(second.safeOpenObject().get()).isNull());
  EXPECT_TRUE(layout->addViewportView(sheetViewport.safeOpenObject().get()).isNull());
  EXPECT_TRUE(layout->addViewportView(nullptr).isNull());
  EXPECT_TRUE(layout->addViewportView(db->getModelSpaceId().safeOpenObject().get()).isNull());
  EXPECT_EQ(layout->viewportViewCount(), 1);

  // Added while a viewport is active: it becomes the layout's active viewport with width 5, the old one 2.
  OdGsView* old = viewOf(first);
  layout->setActiveView(old);
  ASSERT_EQ(borderWidth(old), 5);
  const OdDbObjectId third = addViewport(4, OdGePoint3d(150, 160, 0), 60, 30);
  OdGsViewPtr newest = layout->addViewportView(third.safeOpenObject().get());
  ASSERT_FALSE(newest.isNull());
  EXPECT_EQ(layout->activeView().get(), newest.get());
  EXPECT_EQ(borderWidth(newest.get()), 5);
  EXPECT_EQ(borderWidth(old), 2);
  OdDbLayoutPtr object = layout->layoutId().safeOpenObject();
  EXPECT_EQ(object->activeViewportId(), third);
  EXPECT_EQ(layout->viewportViewCount(), 2);
  // Each added view has its reactor; the model-space icon follows the active viewport.
  EXPECT_EQ(layout->viewportReactors().size(), 4u);
  layout->updateUcsIcon(false);
  ASSERT_NE(layout->ucsIcon(), nullptr);
  OdGiDrawable* modelIcon = layout->ucsIcon();
  EXPECT_EQ(static_cast<OvGsUcsIcon*>(modelIcon)->iconKind(), 0);
  layout->updateUcsIcon(true);
  EXPECT_EQ(layout->ucsIcon(), modelIcon) << "the same kind is kept";
  layout->setActiveView(overall);
  layout->updateUcsIcon(false);
  EXPECT_EQ(static_cast<OvGsUcsIcon*>(layout->ucsIcon())->iconKind(), 1);
}

TEST_F(PaperTest, PaperViewportReactorsFollowTheirViewports) {
  const OdDbObjectId id = addViewport(2, OdGePoint3d(100, 100, 0), 100, 100);
  surface = attached();
  OdSmartPtr<OvGsPaperSpaceLayout> layout = paper();
  ASSERT_FALSE(layout.isNull());
  OdGsView* view = viewOf(id);
  ASSERT_NE(view, nullptr);
  // Null view or viewport: error 5.
  OdDbViewportPtr vp = id.safeOpenObject();
  for (bool nullView : {true, false}) {
    try {
      createPaperViewportReactor(layout.get(), nullView ? nullptr : view, nullView ? vp.get() : nullptr, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  vp.release();
  // A moved viewport moves its view on the screen.
  const OdGePoint2d before = middleOf(view);
  {
    OdDbViewportPtr w = id.safeOpenObject(OdDb::kForWrite);
    w->setCenterPoint(OdGePoint3d(200, 100, 0));
  }
  EXPECT_GT(middleOf(view).x, before.x + 10);
  // Erased, the view leaves the layout; the erasure undone, the same view comes back.
  const int views = layout->layoutDevice()->numViews();
  {
    OdDbViewportPtr w = id.safeOpenObject(OdDb::kForWrite);
    w->erase(true);
  }
  EXPECT_EQ(layout->layoutDevice()->numViews(), views - 1);
  EXPECT_EQ(viewOf(id), nullptr);
  {
    OdDbViewportPtr w = id.safeOpenObject(OdDb::kForWrite, true);
    w->erase(false);
  }
  EXPECT_EQ(layout->layoutDevice()->numViews(), views);
  EXPECT_EQ(viewOf(id), view);
}

// The paper-space icon as a recording viewport draw receives it: two arrows and the letters' strokes.
TEST_F(PaperTest, PaperSpaceIconDrawsItsArrowsAtTheOriginOrInTheCorner) {
  auto draw = [&](bool atOrigin, const OdGePoint2d& lo, const OdGePoint2d& hi) {
    {
      OdDbViewportPtr w = sheetViewport.safeOpenObject(OdDb::kForWrite);
      if (atOrigin) w->setUcsIconAtOrigin();
      else w->setUcsIconAtCorner();
    }
    OdGiRecorder recorder;
    recorder.setViewportObjectId(sheetViewport.stub());
    recorder.setViewportDcCorners(lo, hi);
    OvGsPaperSpaceUcsIconPtr icon = OvGsPaperSpaceUcsIcon::createObject();
    EXPECT_EQ(icon->iconKind(), 1);
    recorder.draw(icon.get());
    EXPECT_EQ(recorder.transformDepth(), 0);
    return recorder.records();
  };
  // 280 wide: t = 280 * 0.1 / 14 = 2; the box fits round the origin.
  const std::vector<OdGiRecord> placed = draw(true, OdGePoint2d(-140, -140), OdGePoint2d(140, 140));
  ASSERT_EQ(placed.size(), 6u);
  for (const OdGiRecord& r : placed) EXPECT_EQ(r.kind, OdGiRecord::kPolyline);
  EXPECT_EQ(placed[0].points.size(), 7u);
  EXPECT_EQ(placed[0].points[3], OdGePoint3d(0, 11, 0)) << "the Y tip";
  EXPECT_EQ(placed[1].points[3], OdGePoint3d(11, 0, 0)) << "the X tip";
  EXPECT_EQ(placed[2].points.size(), 3u);
  EXPECT_TRUE((placed[0].modelTransform * OdGePoint3d(-2, -2, 0)).isEqualTo(OdGePoint3d(-4, -4, 0)));
  EXPECT_TRUE((placed[1].modelTransform * OdGePoint3d(11, 0, 0)).isEqualTo(OdGePoint3d(22, 0, 0)));
  EXPECT_EQ(placed[0].traits.lineWeight, OdDb::kLnWt000);
  // Not at the origin: the box's corner w/64 inside the lower left.
  const std::vector<OdGiRecord> corner = draw(false, OdGePoint2d(-140, -140), OdGePoint2d(140, 140));
  ASSERT_FALSE(corner.empty());
  const OdGePoint3d c = corner[0].modelTransform * OdGePoint3d(-3, -3, 0);
  EXPECT_NEAR(c.x, -140 + 280.0 / 64, 1e-9);
  EXPECT_NEAR(c.y, -140 + 280.0 / 64, 1e-9);
  // At the origin but the origin outside the viewport: the corner too.
  const std::vector<OdGiRecord> outside = draw(true, OdGePoint2d(100, 100), OdGePoint2d(380, 380));
  ASSERT_FALSE(outside.empty());
  EXPECT_NEAR((outside[0].modelTransform * OdGePoint3d(-3, -3, 0)).x, 100 + 280.0 / 64, 1e-9);
  // A hidden icon draws nothing.
  {
    OdDbViewportPtr w = sheetViewport.safeOpenObject(OdDb::kForWrite);
    w->setUcsIconInvisible();
  }
  OdGiRecorder recorder;
  recorder.setViewportObjectId(sheetViewport.stub());
  recorder.setViewportDcCorners(OdGePoint2d(-140, -140), OdGePoint2d(140, 140));
  recorder.draw(OvGsPaperSpaceUcsIcon::createObject().get());
  EXPECT_TRUE(recorder.records().empty());
}

// ---------------------------------------------------------------- layout manager and layout reactors

TEST_F(SurfaceTest, LayoutManagerReactorKeepsTheSurfacesLayoutsInStep) {
  surface = attached();
  OvGsLayoutManagerReactor* layouts = surface->layoutManagerReactor();
  ASSERT_NE(layouts, nullptr);
  const OdDbObjectId second = extraModelLayout(u"Second"), third = extraModelLayout(u"Third");
  const OdDbObjectId model = surface->activeLayout()->layoutId();
  // Another surface active: nothing is built, not even for a layout of this drawing.
  ovhost::setViewDrawingSurface(nullptr);
  layouts->layoutCreated(OdString(u"Second"), second);
  EXPECT_TRUE(surface->findLayout(OdString(u"Second")).isNull());
  ovhost::setViewDrawingSurface(surface.get());
  // A layout of another drawing: nothing.
  OdDbDatabasePtr other = OdDbDatabase::create();
  oddbHostAppServices()->layoutManager()->ensureLayouts(other);
  layouts->layoutCreated(OdString(u"Model"), oddbHostAppServices()->layoutManager()->findLayoutNamed(other, OdString(u"Model")));
  EXPECT_EQ(surface->layouts().size(), 1u);
  // Created: built and shown.
  reactor->notices.clear();
  layouts->layoutCreated(OdString(u"Second"), second);
  ASSERT_FALSE(surface->findLayout(OdString(u"Second")).isNull());
  EXPECT_EQ(surface->activeLayout()->layoutId(), second);
  EXPECT_EQ(reactor->notices, (std::vector<std::string>{"inactive Model", "active Second"}));
  // A switch to the layout shown does nothing.
  reactor->notices.clear();
  const int switchesBefore = ovhost::viewRequests().layoutSwitches;
  layouts->layoutSwitched(OdString(u"Second"), second);
  EXPECT_TRUE(reactor->notices.empty());
  // To one the surface holds: activated, the host's view not told; to one it must build: told.
  layouts->layoutSwitched(OdString(u"Model"), model);
  EXPECT_EQ(surface->activeLayout()->layoutId(), model);
  EXPECT_EQ(ovhost::viewRequests().layoutSwitches, switchesBefore);
  EXPECT_TRUE(OrvaSharedGlobals::GetResetContainerCacheLists());
  OrvaSharedGlobals::SetResetContainerCacheLists(false);
  layouts->layoutSwitched(OdString(u"Third"), third);
  EXPECT_EQ(surface->activeLayout()->layoutId(), third);
  EXPECT_EQ(ovhost::viewRequests().layoutSwitches, switchesBefore + 1);
  for (OdGsView* view : surface->activeLayout()->views())
    EXPECT_LT(view->getVSmin().x, view->getVSmax().x) << "each view of the layout switched to has its virtual screen";
  // Removal: "Model" is never taken, another is.
  const size_t held = surface->layouts().size();
  layouts->layoutToBeRemoved(OdString(u"Model"), model);
  EXPECT_EQ(surface->layouts().size(), held);
  layouts->layoutToBeRemoved(OdString(u"Second"), second);
  EXPECT_TRUE(surface->findLayout(OdString(u"Second")).isNull());
  // Closed, the surface's reactor is off the layout manager: a later switch finds no surface.
  surface->close();
  EXPECT_EQ(surface->layoutManagerReactor(), nullptr);
  // A surface that never became valid (no window) takes its reactor off the manager when it goes.
  {
    OvGsDrawingSurfaceImplPtr windowless = OvGsDrawingSurfaceImpl::createObject();
    windowless->attach(nullptr, db);
    EXPECT_NE(windowless->layoutManagerReactor(), nullptr);
  }
  EXPECT_EQ(oddbHostAppServices()->layoutManager()->createLayout(db, OdString(u"Later")), eOk);
  EXPECT_EQ(oddbHostAppServices()->layoutManager()->deleteLayout(db, OdString(u"Later")), eOk);
}

TEST_F(PaperTest, LayoutReactorFollowsTheLayoutObjectsActiveViewport) {
  const OdDbObjectId left = addViewport(2, OdGePoint3d(80, 100, 0), 100, 100);
  const OdDbObjectId right = addViewport(3, OdGePoint3d(220, 100, 0), 100, 100);
  surface = attached();
  ovhost::setViewDrawingSurface(surface.get());
  OdSmartPtr<OvGsPaperSpaceLayout> layout = paper();
  ASSERT_FALSE(layout.isNull());
  ASSERT_NE(layout->layoutReactor(), nullptr);
  EXPECT_EQ(layout->layoutReactor()->layout(), layout.get());
  auto setActiveViewport = [&](const OdDbObjectId& id) {
    OdDbLayoutPtr object = layout->layoutId().safeOpenObject(OdDb::kForWrite);
    object->setActiveViewportId(id);
  };
  // The active viewport of the layout object changes: its view becomes active, its number is stored.
  setActiveViewport(right);
  EXPECT_EQ(layout->activeView().get(), viewOf(right));
  EXPECT_EQ(layout->storedValue(), 3u);
  // The same viewport again: nothing is told.
  reactor->notices.clear();
  setActiveViewport(right);
  EXPECT_TRUE(reactor->notices.empty());
  // A viewport the layout shows no view of (the sheet's own has no viewport view): nothing.
  const OdDbObjectId hidden = addViewport(4, OdGePoint3d(150, 180, 0), 20, 20);
  setActiveViewport(hidden);
  EXPECT_EQ(layout->activeView().get(), viewOf(right));
  setActiveViewport(left);
  EXPECT_EQ(layout->activeView().get(), viewOf(left));
  EXPECT_EQ(layout->storedValue(), 2u);
  // Erased (or its erasure undone) the layout object loses the reactor.
  {
    OdDbLayoutPtr object = layout->layoutId().safeOpenObject(OdDb::kForWrite);
    object->erase(true);
  }
  EXPECT_EQ(layout->layoutReactor()->layout(), nullptr);
  {
    OdDbLayoutPtr object = layout->layoutId().safeOpenObject(OdDb::kForWrite, true);
    object->erase(false);
  }
  setActiveViewport(right);
  EXPECT_EQ(layout->activeView().get(), viewOf(left)) << "no longer followed";
}

// A model-space layout over another's views that only counts the refreshes and view redraws asked of it.
class CountingLayout : public LoggingLayout {
public:
  int refreshes = 0;
  std::vector<OdGsView*> redrawn;
  void refresh(const OdGsDCRect*, bool, unsigned) override { ++refreshes; }
  bool redrawViewArea(OdGsView* view) override {
    redrawn.push_back(view);
    return true;
  }
};

class SysVarTest : public SurfaceTest {
protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    surface = attached();
    ovhost::setViewDrawingSurface(surface.get());
    counting = countOn(surface.get());
    ASSERT_NE(manager->gridManager(), nullptr);
  }
  void TearDown() override {
    counting.release();
    SurfaceTest::TearDown();
  }
  static OdSmartPtr<CountingLayout> countOn(OvGsDrawingSurfaceImpl* on) {
    OvGsLayoutPtr model = on->activeLayout();
    OdSmartPtr<CountingLayout> layout = OdRxObjectImpl<CountingLayout, OvGsLayout>::createObject();
    layout->adopt(model.get(), nullptr);
    OvGsLayoutPtr front(layout.get());
    on->addLayout(front, true);
    return layout;
  }
  // The two notices round a change the host makes without telling anyone.
  void change(const char16_t* name, const std::function<void()>& set) {
    manager->sysVarWillChange(db, OdString(name));
    set();
    manager->sysVarChanged(db, OdString(name));
  }
  void setReal(const char16_t* name, double value) {
    sds_resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM) << win::utf16ToUtf8(name);
  }
  void setPoint(const char16_t* name, double x, double y) {
    sds_resbuf rb{};
    rb.restype = RTPOINT;
    rb.resval.rpoint[0] = x, rb.resval.rpoint[1] = y;
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM) << win::utf16ToUtf8(name);
  }
  void setViewDir(double z) { manager->sysVarMgr()->setPoint3d(u"VIEWDIR", OdGePoint3d(0, 0, z), false); }
  OdGsView* view() { return surface->activeView().get(); }
  void resetCounts() {
    counting->refreshes = 0;
    counting->redrawn.clear();
  }
  OdSmartPtr<CountingLayout> counting;
};

// Each variable updates only what it touches, and only when its value really changed.
TEST_F(SysVarTest, DisplayVariablesUpdateWhatTheyTouchOnARealChange) {
  setVar(u"GRIDMODE", 1);
  manager->gridManager()->addGrid(view());
  setReal(u"SNAPANG", 0.5);
  setViewDir(1);
  struct Case {
    const char* what;
    std::function<void()> change;
    int refreshes;
    size_t redraws;
  };
  const std::vector<Case> cases = {
      // The host tells the drawing's reactors of the variables it keeps; the drawing's own (ELEVATION,
      // LIMMAX) notify as they are set.
      {"GRIDMODE 1 to 0", [&] { setVar(u"GRIDMODE", 0); }, 0, 1},
      {"GRIDMODE 0 to 0", [&] { setVar(u"GRIDMODE", 0); }, 0, 0},
      {"SNAPANG 0.5 to 0.5000000000001", [&] { setReal(u"SNAPANG", 0.5000000000001); }, 0, 0},
      {"SNAPANG to 0", [&] { setReal(u"SNAPANG", 0); }, 0, 1},
      {"SNAPANG 0 to 1e-12", [&] { setReal(u"SNAPANG", 1e-12); }, 0, 0},
      {"ELEVATION 0 to 3", [&] { setReal(u"ELEVATION", 3); }, 0, 1},
      {"ELEVATION 3 to 0", [&] { setReal(u"ELEVATION", 0); }, 0, 1},
      {"LIMMAX moved", [&] { setPoint(u"LIMMAX", 500, 300); }, 0, 1},
      {"GRIDUNIT kept", [&] { setPoint(u"GRIDUNIT", 10, 10); }, 0, 0},
      {"GRIDUNIT moved", [&] { setPoint(u"GRIDUNIT", 5, 10); }, 0, 1},
      {"VIEWDIR (0,0,1) to (0,0,2)", [&] { change(u"VIEWDIR", [&] { setViewDir(2); }); }, 0, 0},
      {"VIEWDIR (0,0,2) to (0,0,-1)", [&] { change(u"VIEWDIR", [&] { setViewDir(-1); }); }, 1, 0},
      {"a name with a trailing blank", [&] { change(u"VIEWDIR ", [&] { setViewDir(1); }); }, 0, 0},
      {"a name not handled", [&] { change(u"ORTHOMODE", [] {}); }, 0, 0},
  };
  for (const Case& c : cases) {
    resetCounts();
    c.change();
    EXPECT_EQ(counting->refreshes, c.refreshes) << c.what;
    EXPECT_EQ(counting->redrawn.size(), c.redraws) << c.what;
    for (OdGsView* redrawn : counting->redrawn) EXPECT_EQ(redrawn, view()) << c.what << ": the active view only";
    if (std::string(c.what) == "GRIDMODE 1 to 0") {
      EXPECT_EQ(manager->gridManager()->findGrid(view()), nullptr) << "the grid is taken off";
    }
  }
  setVar(u"GRIDMODE", 1);
  EXPECT_NE(manager->gridManager()->findGrid(view()), nullptr) << "GRIDMODE 0 to 1 adds the grid";
  // Nothing stays cached after the pairs, and a changed notice without its will-change does nothing.
  for (const char16_t* name : {u"GRIDMODE", u"SNAPANG", u"ELEVATION", u"VIEWDIR"})
    EXPECT_TRUE(manager->getCachedState(OdString(name), false).isNull()) << win::utf16ToUtf8(name);
  resetCounts();
  manager->sysVarChanged(db, OdString(u"GRIDMODE"));
  EXPECT_TRUE(counting->redrawn.empty());
  // Another drawing's notices are not this surface's.
  OdDbDatabasePtr other = OdDbDatabase::create();
  manager->sysVarWillChange(other.get(), OdString(u"GRIDMODE"));
  EXPECT_TRUE(manager->getCachedState(OdString(u"GRIDMODE"), false).isNull());
}

// A change of several variables at once ("UCS", CTAB) keeps the single ones from caching until it ends.
TEST_F(SysVarTest, AChangeInProgressHoldsBackTheSingleVariables) {
  auto cached = [&](const char16_t* name) { return !manager->getCachedState(OdString(name), false).isNull(); };
  manager->sysVarWillChange(db, OdString(u"CTAB"));
  EXPECT_TRUE(cached(u"CTAB"));
  EXPECT_TRUE(manager->m_bChangeInProgress);
  manager->sysVarWillChange(db, OdString(u"UCSORG"));
  EXPECT_FALSE(cached(u"UCSORG"));
  // LIMMIN ends it: a following LIMMAX is cached.
  manager->sysVarWillChange(db, OdString(u"LIMMIN"));
  EXPECT_FALSE(manager->m_bChangeInProgress);
  manager->sysVarWillChange(db, OdString(u"LIMMAX"));
  EXPECT_TRUE(cached(u"LIMMAX"));
  for (const char16_t* name : {u"CTAB", u"LIMMIN", u"LIMMAX"}) manager->getCachedState(OdString(name), true);

  // The whole UCS: its three parts cached; unchanged, nothing is refreshed; moved, the surface is. The
  // drawing keeps its UCS and tells the change itself, as one of "UCS".
  resetCounts();
  change(u"UCS", [] {});
  EXPECT_EQ(counting->refreshes, 0);
  EXPECT_FALSE(manager->m_bChangeInProgress);
  manager->sysVarWillChange(db, OdString(u"UCS"));
  EXPECT_TRUE(cached(u"UCSORG") && cached(u"UCSXDIR") && cached(u"UCSYDIR"));
  manager->sysVarChanged(db, OdString(u"UCS"));
  ASSERT_TRUE(ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0))));
  EXPECT_EQ(counting->refreshes, 1);
  EXPECT_FALSE(cached(u"UCSORG") || cached(u"UCSXDIR") || cached(u"UCSYDIR"));
  // UCSORG alone: cached only with automatic updates on a ready surface.
  manager->setAutomaticUpdate(false);
  manager->sysVarWillChange(db, OdString(u"UCSORG"));
  EXPECT_FALSE(cached(u"UCSORG"));
  manager->setAutomaticUpdate(true);
  // Around the drawing's own notice of the move (one refresh), UCSORG's adds one.
  resetCounts();
  change(u"UCSORG", [] { ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(9, 0, 0))); });
  EXPECT_EQ(counting->refreshes, 2);
}

// BKGCOLOR and PSPACEPCOLOR come without a drawing: every surface is refreshed, and the host's view
// redrawn on a real change.
TEST_F(SysVarTest, BackgroundColoursRefreshEverySurface) {
  HWND secondWindow =
      CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  OvGsDrawingSurfaceImplPtr second = OvGsDrawingSurfaceImpl::createObject();
  second->attach(secondWindow, db);
  OdSmartPtr<CountingLayout> secondCounting = countOn(second.get());
  const int32_t black = int32_t(OdCmEntityColor(0, 0, 0).color()), white = int32_t(OdCmEntityColor(255, 255, 255).color());
  struct Case {
    const char* what;
    bool willChange;
    int32_t value;
    int refreshes, redraws;
  } cases[] = {
      {"without a will-change", false, black, 1, 0},
      {"to the same colour", true, black, 0, 0},
      {"to another colour", true, white, 1, 1},
  };
  for (const Case& c : cases) {
    resetCounts();
    secondCounting->refreshes = 0;
    const int redrawsBefore = ovhost::viewRequests().redrawsAll;
    if (c.willChange) manager->sysVarWillChange(nullptr, OdString(u"BKGCOLOR"));
    setVar(u"BKGCOLOR", c.value);  // the registry's reactor is not listening here
    manager->sysVarChanged(nullptr, OdString(u"BKGCOLOR"));
    EXPECT_EQ(counting->refreshes, c.refreshes) << c.what;
    EXPECT_EQ(secondCounting->refreshes, c.refreshes) << c.what;
    EXPECT_EQ(ovhost::viewRequests().redrawsAll - redrawsBefore, c.redraws) << c.what;
  }
  // With a drawing, only the host's cached colour follows.
  resetCounts();
  manager->sysVarChanged(db, OdString(u"BKGCOLOR"));
  EXPECT_EQ(OrvaSharedGlobals::cachedBkgColor(), 0xFFFFFFu);
  EXPECT_EQ(counting->refreshes, 0);
  secondCounting.release();
  second.release();
  DestroyWindow(secondWindow);
}

// TILEMODE 1 to 0 builds the sheet's layout (flagged as a creation while it is built) and shows it; back
// to 1 shows the model again. The host's view hears of each switch.
TEST_F(SurfaceTest, TilemodeSwitchesTheSurfacesLayout) {
  surface = attached();
  ovhost::setViewDrawingSurface(surface.get());
  // The graphics layout attaches its reactor to the layout object while it is built.
  struct CreationWatch : OdDbObjectReactor {
    std::vector<bool> creating;
    void openedForModify(const OdDbObject*) override { creating.push_back(OvGsSystemManagerImpl::object()->m_bCreatingLayout); }
  };
  const OdDbObjectId sheet = oddbHostAppServices()->layoutManager()->findLayoutNamed(db, OdString(u"Layout1"));
  ASSERT_FALSE(sheet.isNull());
  OdSmartPtr<CreationWatch> watch = OdRxObjectImpl<CreationWatch>::createObject();
  sheet.safeOpenObject(OdDb::kForWrite)->addReactor(watch.get());
  watch->creating.clear();
  const int switches = ovhost::viewRequests().layoutSwitches;
  db->setTILEMODE(false);
  ASSERT_NE(dynamic_cast<OvGsPaperSpaceLayout*>(surface->activeLayout().get()), nullptr);
  EXPECT_EQ(surface->activeLayout()->layoutId(), sheet);
  EXPECT_FALSE(manager->m_bCreatingLayout) << "the creation flag is set only while the layout is built";
  EXPECT_EQ(ovhost::viewRequests().layoutSwitches, switches + 1);
  EXPECT_NE(std::find(watch->creating.begin(), watch->creating.end(), true), watch->creating.end())
      << "the creation flag is set while the layout is built";
  sheet.safeOpenObject(OdDb::kForWrite)->removeReactor(watch.get());
  db->setTILEMODE(true);
  EXPECT_EQ(surface->activeLayoutName(), OdString(u"Model"));
  EXPECT_EQ(surface->layouts().size(), 2u) << "the sheet's layout is kept";
}

// CVPORT: the host is told 5322 and 4232; on a sheet the new viewport's number is stored and its view made
// active.
TEST_F(PaperTest, CvportMakesTheNewViewportsViewActive) {
  const OdDbObjectId left = addViewport(2, OdGePoint3d(80, 100, 0), 100, 100),
                     right = addViewport(3, OdGePoint3d(220, 100, 0), 100, 100);
  surface = attached();
  ovhost::setViewDrawingSurface(surface.get());
  OdSmartPtr<OvGsPaperSpaceLayout> layout = paper();
  ASSERT_FALSE(layout.isNull());
  layout->setActiveView(viewOf(left));
  const size_t logged = ovhost::hostCommandLog().size();
  manager->sysVarWillChange(db, OdString(u"CVPORT"));
  // Something else made the right viewport the active one (the layout object's reactor does so).
  layout->layoutDevice()->makeViewActive(viewOf(right));
  manager->sysVarChanged(db, OdString(u"CVPORT"));
  const std::vector<ovhost::HostCommandRecord> log = ovhost::hostCommandLog();
  ASSERT_EQ(log.size(), logged + 2);
  EXPECT_EQ(log[logged].command, 5322);
  EXPECT_EQ(log[logged + 1].command, 4232);
  EXPECT_EQ(layout->storedValue(), 3u);
  EXPECT_EQ(layout->activeView().get(), viewOf(right));
  // Without its will-change the codes are still sent, and nothing else happens.
  manager->sysVarChanged(db, OdString(u"CVPORT"));
  EXPECT_EQ(ovhost::hostCommandLog().size(), logged + 4);
}

}  // namespace

// Views made before the device has a size are placed again once it has one: the sheet shows its white
// paper, and the model's red line inside the viewport.
TEST_F(PaperTest, ASizedSheetShowsItsPaperAndTheModelInItsViewport) {
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setStartPoint(OdGePoint3d(-40, -40, 0));
    line->setEndPoint(OdGePoint3d(40, 40, 0));
    line->setColorIndex(1);
    space->appendOdDbEntity(line.get());
  }
  addViewport(2, OdGePoint3d(150, 100, 0), 200, 150);
  setText(u"GSPRIMARY", u"WinBitmap");
  surface = attached();
  surface->resize(OdGsDCRect(0, 800, 500, 0));
  surface->onResize();
  surface->refresh(nullptr, false, 0);
  const Pixels shown = rasterPixels(surface->activeLayout()->device());
  ASSERT_EQ(shown.width, 800);
  int white = 0, red = 0;
  for (uint32_t c : shown.data) {
    white += (c & 0xFFFFFF) == 0xFFFFFF;
    red += (c & 0xFF0000) == 0xFF0000 && (c & 0xFF00) < 0x4000;
  }
  EXPECT_GT(white, 800 * 500 / 2);
  EXPECT_GT(red, 100);
}

// GRIDMODE on a sheet turns on the grid of its active viewport (the host keeps it in that viewport
// entity): the dots show inside that viewport only, on the paper, and GRIDMODE 0 takes them away again.
TEST_F(PaperTest, GridmodeShowsAndRemovesTheActiveViewportsGrid) {
  const OdDbObjectId inner = addViewport(2, OdGePoint3d(150, 100, 0), 200, 150);
  db->setLIMMIN(OdGePoint2d(-40, -40));
  db->setLIMMAX(OdGePoint2d(40, 40));
  setText(u"GSPRIMARY", u"WinBitmap");
  surface = attached();
  ovhost::setViewDrawingSurface(surface.get());
  surface->resize(OdGsDCRect(0, 800, 500, 0));
  surface->onResize();
  sds_resbuf number{};
  number.restype = RTSHORT;
  number.resval.rint = 2;
  ASSERT_EQ(sds_setvar(u"CVPORT", &number), RTNORM);
  ASSERT_EQ(surface->activeView().get(), viewOf(inner));
  surface->refresh(nullptr, false, 0);
  OdGsDevice* device = surface->activeLayout()->device();
  const Pixels before = rasterPixels(device);
  auto picture = [&](int gridmode) {
    setVar(u"GRIDMODE", gridmode);
    EXPECT_EQ(OdDbViewportPtr(inner.safeOpenObject())->isGridOn(), gridmode == 1);
    surface->refresh(nullptr, false, 0);
    return rasterPixels(device);
  };
  const Pixels grid = picture(1), none = picture(0);
  ASSERT_EQ(grid.data.size(), before.data.size());
  ASSERT_EQ(none.data.size(), before.data.size());
  // The viewport's place in the picture's rows, which run down from the top.
  OdGsDCRect place;
  viewOf(inner)->getViewport(place);
  const int x0 = std::min(place.m_min.x, place.m_max.x), x1 = std::max(place.m_min.x, place.m_max.x);
  const int y0 = grid.height - 1 - std::max(place.m_min.y, place.m_max.y);
  const int y1 = grid.height - 1 - std::min(place.m_min.y, place.m_max.y);
  int dots = 0, outside = 0, left = 0, white = 0;
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      const size_t i = size_t(y) * size_t(grid.width) + size_t(x);
      const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
      white += (grid.data[i] & 0xFFFFFF) == 0xFFFFFF;
      if (grid.data[i] != none.data[i]) (in ? dots : outside)++;
      left += in && none.data[i] != before.data[i];
    }
  EXPECT_GT(dots, 20);  // 9 x 9 dots 10 units apart over the limits
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(left, 0);
  EXPECT_GT(white, 800 * 500 / 2);
}

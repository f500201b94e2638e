// The exported Gs classes, the manager's registries, selectors, Gs paths and the Gi context.
#include <gtest/gtest.h>

#include "DbLine.h"
#include "OdResult.h"
#include "OvDbGsPath.h"
#include "OvGiContextForDbDatabase.h"
#include "OvGsSelector.h"
#include "OvGsSystemManager.h"
#include "OvGsTransientGraphics.h"
#include "graphics_fixture.h"

namespace {

// The count is the screen size times the viewport's share, divided by the field: 1000 x 0.5 / 250
// = 2 across and 800 x 0.25 / 100 = 2 down. The view keeps its default lower-left corner (0, 0),
// so the upper-right corner is itself the share.
TEST(GsClasses, PixelsInUnitSquareAreTheScreenOverTheFieldTimesTheViewportShare) {
  OdStaticRxObject<FakeView> view;
  view.screen = OdGsDCRectDouble(0, 1000, 0, 800);
  view.ur = OdGePoint2d(0.5, 0.25);
  view.width = 250;
  view.height = 100;
  OdGePoint2d pixels;
  view.getNumPixelsInUnitSquare(OdGePoint3d(123, -4, 9), pixels);
  EXPECT_DOUBLE_EQ(pixels.x, 2.0);
  EXPECT_DOUBLE_EQ(pixels.y, 2.0);
  // A reversed screen rectangle still gives a count.
  view.screen = OdGsDCRectDouble(1000, 0, 800, 0);
  // The point does not enter the result: a default point gives the same count across as (123, -4,
  // 9) did.
  view.getNumPixelsInUnitSquare(OdGePoint3d(), pixels);
  EXPECT_DOUBLE_EQ(pixels.x, 2.0);
}

TEST(GsClasses, RunTimeMembersCastCreateAndRegistrationErrors) {
  // Registers the classes for the whole body. Two of them are taken away by hand below, and the
  // destructor passes over the error their second removal raises.
  GsClassesRegistered classes;
  EXPECT_TRUE(OvGsDevice::cast(nullptr).isNull());
  EXPECT_TRUE(OvGsDevice::createObject().isNull());  // no constructor in its description
  OdStaticRxObject<FakeView> view;
  EXPECT_EQ(OvGsView::cast(&view).get(), &view);
  EXPECT_TRUE(OvGsDevice::cast(&view).isNull());
  try {
    // The class is already registered through the fixture object, so this second registration has
    // to throw. FAIL is reached when nothing is thrown.
    OvGsModel::rxInit();
    FAIL() << "registered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);
  }
  // The first removal succeeds and the second throws, so removing a class twice is an error and
  // not a silent no-op.
  OvGsModel::rxUninit();
  try {
    OvGsModel::rxUninit();
    FAIL() << "unregistered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
  // A registered class without a constructor gives null from createObject, as OvGsDevice did
  // above; a class that is not registered throws instead.
  OvGsGraphicManager::rxUninit();
  try {
    OvGsGraphicManager::createObject();
    FAIL() << "created without a class";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
}

// The classes member is built with the fixture, before SetUp, and destroyed after TearDown, so the
// manager is made and destroyed while its classes are registered. GoogleTest makes a new fixture
// for each test, and destroying the manager in TearDown keeps one test's registries out of the
// next.
class ManagerTest : public ::testing::Test {
protected:
  void SetUp() override { manager = OvGsSystemManagerImpl::object(); }
  void TearDown() override { OvGsSystemManagerImpl::destroy(); }
  GsClassesRegistered classes;
  OvGsSystemManagerImpl* manager = nullptr;
};

TEST_F(ManagerTest, SurfacesReactorsAndWindowsKeepTheirRegistries) {
  // The registry never touches a surface it is given.
  auto* a = reinterpret_cast<OvGsDrawingSurface*>(0x1000);
  auto* b = reinterpret_cast<OvGsDrawingSurface*>(0x2000);
  manager->addDrawingSurface(a);
  // A surface is entered once however often it is added, hence one entry after two calls.
  manager->addDrawingSurface(a);
  EXPECT_EQ(manager->drawingSurfaces().size(), 1u);
  EXPECT_FALSE(manager->removeDrawingSurface(b));
  EXPECT_EQ(manager->drawingSurfaces().size(), 1u);

  OdSmartPtr<OvGsReactor> first = OdRxObjectImpl<CountingReactor>::createObject();
  OdSmartPtr<OvGsReactor> second = OdRxObjectImpl<CountingReactor>::createObject();
  // Reactors, unlike surfaces, may be entered twice. The list becomes first, second, first;
  // removing first takes index 0 and leaves second, first, so index 1 is first again.
  EXPECT_EQ(manager->addReactor(first.get()), 0);
  manager->addReactor(second.get());
  manager->addReactor(first.get());
  EXPECT_EQ(manager->removeReactor(first.get()), 0);  // the first entry only
  EXPECT_EQ(manager->numOfReactors(), 2);
  EXPECT_EQ(manager->getReactor(1).get(), first.get());
  EXPECT_EQ(manager->removeReactor(second.get()), 0);
  // Removing a reactor that is not in the list gives -1. One entry is left here, so the loop below
  // tries index 1, just past the end, and -1.
  EXPECT_EQ(manager->removeReactor(second.get()), -1);
  for (int bad : {manager->numOfReactors(), -1}) EXPECT_THROW(manager->getReactor(bad), OdError_InvalidIndex);

  HWND w = reinterpret_cast<HWND>(0x10), l1 = reinterpret_cast<HWND>(0x20), l2 = reinterpret_cast<HWND>(0x30);
  // Both calls name the same window w. Removal gives back l2, the later one, and then null, so l1
  // was replaced and not stacked under it.
  manager->addLayeredHWND(l1, w);
  manager->addLayeredHWND(l2, w);
  EXPECT_EQ(manager->removeLayeredHWND(w), l2);
  EXPECT_EQ(manager->removeLayeredHWND(w), nullptr);

  manager->setSystemInfo(OvGsSystemInfo());
  EXPECT_EQ(manager->getSystemInfo(), nullptr);
  EXPECT_EQ(manager->getGraphicsSelector(), nullptr);
  // An index past the end gives null here, where getReactor throws.
  EXPECT_TRUE(manager->getGraphicManager(0).isNull());  // past the empty list
  EXPECT_FALSE(manager->getOrvaDisplayManager().isNull());
  EXPECT_EQ(manager->getOrvaDisplayManager()->value, -1);
  // No host: no active surface, nothing refreshed, no space.
  manager->updateDisplay(nullptr);
  EXPECT_EQ(manager->activeSpace(), OvGs::kSpaceUnknown);
  EXPECT_EQ(manager->getOrvaDraw(), nullptr);
  manager->setGridVisibility(nullptr, true);  // no grid manager: nothing
  // The surface is taken out once although it was added twice, which leaves the list empty before
  // TearDown destroys the manager.
  EXPECT_TRUE(manager->removeDrawingSurface(a));
}

// The flag says whether the state is also taken out. The first call reads 1 and leaves it, the
// second takes 1, the third takes 2 and the fourth finds nothing.
TEST_F(ManagerTest, CachedStatesComeBackOldestFirstWithoutRegardToCase) {
  manager->addCachedState(OdString(u"GRIDMODE"), OdResBuf::newRb(5003, OdInt32(1)));
  manager->addCachedState(OdString(u"GridMode"), OdResBuf::newRb(5003, OdInt32(2)));
  EXPECT_EQ(manager->getCachedState(OdString(u"gridmode"), false)->getInt16(), 1);
  EXPECT_EQ(manager->getCachedState(OdString(u"gridmode"), true)->getInt16(), 1);
  EXPECT_EQ(manager->getCachedState(OdString(u"gridmode"), true)->getInt16(), 2);
  EXPECT_TRUE(manager->getCachedState(OdString(u"gridmode"), true).isNull());
}

// Each shape reaches the view's operation of that shape, with the stored method and reactor.
TEST(Selectors, EachShapeReachesItsViewOperation) {
  GsClassesRegistered classes;
  OdStaticRxObject<FakeView> view;
  // The view and the reactor are declared before the selectors and so destroyed after them; the
  // pointers given to setView and select stay valid as long as the selectors live.
  RecordingReactor reactor;
  OdArray<OdGePoint2d> pts;
  pts.append(OdGePoint2d(1, 2));
  OvGsPointSelector point(OdGePoint2d(3, 4));
  OvGsFenceSelector fence(pts);
  OvGsWindowSelector window(OdGePoint2d(0, 0), OdGePoint2d(5, 6));
  OvGsCircleSelector circle(OdGePoint2d(7, 8), 9);
  OvGsPolygonSelector polygon;  // empty: the empty array still goes to the view
  window.setSelectionMethod(OvGs::kInside);
  circle.setSelectionMethod(OvGs::kCrossing);
  polygon.setSelectionMethod(OvGs::kInside);
  EXPECT_EQ(window.getSelectionMethod(), OvGs::kInside);
  // The expected text is FakeView's log line. The point and fence operations have no method
  // parameter, so their lines carry no m part; kInside is logged as m0 and kCrossing as m1.
  struct Case {
    OvGsSelector* selector;
    const char* call;
  } cases[] = {{&point, "point 3 4"}, {&fence, "fence 1"}, {&window, "window 0 0 5 6 m0"},
               {&circle, "circle 7 8 9 m1"}, {&polygon, "polygon 0 m0"}};
  for (const Case& c : cases) {
    view.calls.clear();
    // Without a view the reactor is not stored either, as the null reactor two lines down shows.
    c.selector->select(&reactor);  // no view yet: nothing
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(c.selector->reactor(), nullptr);
    c.selector->setView(&view);
    c.selector->select(&reactor);
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0], c.call);
    EXPECT_EQ(view.reactor, &reactor);
    // With a null reactor the view is not called: the log still holds the one line from the call
    // before.
    c.selector->select(nullptr);
    EXPECT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(c.selector->reactor(), &reactor) << "a null reactor leaves the last one";
  }
  // The selector's points are its own after the caller's array changes.
  fence.setPointArray(pts);
  pts[0] = OdGePoint2d(99, 99);
  EXPECT_EQ(fence.getPointArray()[0], OdGePoint2d(1, 2));
  // Through the run-time class a selector is counted.
  OdRxObjectPtr counted = OvGsPointSelector::desc()->create();
  EXPECT_EQ(counted->numRefs(), 1);
  // This class is registered but its pseudo-constructor gives null, so no object can be made
  // through it.
  EXPECT_TRUE(OvGsCloseSelector::pseudoConstructor().isNull());
}

TEST(GsPath, ChainsHoldOnlyTransientDrawablesAndFreeFromTheInside) {
  OvDbGsPath::Node* none = nullptr;
  OvDbGsPath::freeChain(none);
  EXPECT_EQ(none, nullptr);
  OdDbLinePtr loose = OdDbLine::createObject();
  // The count is measured and not assumed, so the checks below rest on the difference the chain
  // makes.
  const long before = loose->numRefs();
  // With a null id and a drawable the chain has two nodes. The pointer returned is the inner one,
  // which holds a reference to the line; its parent is the outermost.
  OvDbGsPath::Node* chain = OvDbGsPath::entityPath(OdDbObjectId(), loose.get());
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(chain->parent(), nullptr);
  EXPECT_EQ(chain->parent()->parent(), nullptr);
  EXPECT_EQ(chain->transientDrawable(), loose.get());
  EXPECT_EQ(chain->selectionMarker(), 0);
  EXPECT_EQ(loose->numRefs(), before + 1);
  // Freeing gives the line's reference back and sets the caller's pointer to null, so the chain
  // cannot be reached through it afterwards.
  OvDbGsPath::freeChain(chain);
  EXPECT_EQ(chain, nullptr);
  EXPECT_EQ(loose->numRefs(), before);
}

TEST(GiContext, AbortFlagsAndCasts) {
  GsClassesRegistered classes;
  OvGiContextForDbDatabasePtr context = OvGiContextForDbDatabase::createObject();
  ASSERT_FALSE(context.isNull());
  EXPECT_FALSE(context->ignoreRegenAbort());
  EXPECT_FALSE(context->regenAbort());
  // The flags are set through static functions and read through the context, so they are shared
  // state. Each is set back to false here, or later tests in the same process would start with it
  // on.
  OvGiContextForDbDatabase::setRegenAbort(true);
  EXPECT_TRUE(context->regenAbort());
  OvGiContextForDbDatabase::setRegenAbort(false);
  EXPECT_FALSE(context->regenAbort());
  OvGiContextForDbDatabase::setIgnoreAbortForSwapBuffer(true);
  EXPECT_TRUE(context->ignoreRegenAbort());
  OvGiContextForDbDatabase::setIgnoreAbortForSwapBuffer(false);
  EXPECT_TRUE(OvGiContextForDbDatabase::cast(nullptr).isNull());
  OdStaticRxObject<FakeView> other;
  EXPECT_TRUE(OvGiContextForDbDatabase::cast(&other).isNull());
  EXPECT_EQ(OvGiContextForDbDatabase::cast(context.get()).get(), context.get());
}

}  // namespace

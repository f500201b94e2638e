// The graphic system's entry points: start-up with and without the host's services, surfaces of windows,
// and shut-down with a surface still held.
#include <gtest/gtest.h>

#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsGraphicSystem.h"
#include "host_test_util.h"
#include "ui/user.h"

namespace {

// Each test starts with the host running but the graphic system not initialized, and calls
// initialize itself. TearDown ends the system whatever state the test left it in.
class EntryTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    db = CastToOrvaDoc(curDoc())->database();
    window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 640, 400, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The host lets go of its surface first, so it does not hold one while the system is shut down
    // and the window destroyed.
    ovhost::setViewDrawingSurface(nullptr);
    OvGsSystemManagerImpl::object();  // so that the classes are taken away whatever the test left
    OvGsGraphicSystem::uninitialize();
    if (window) DestroyWindow(window);
    HostTest::TearDown();
  }
  OdDbDatabase* db = nullptr;
  HWND window = nullptr;
};

TEST_F(EntryTest, StartWithoutServicesLeavesTheManagerToItsFirstUse) {
  EXPECT_EQ(OvGsGraphicSystem::getSystemManager(), nullptr);
  OvGsGraphicSystem::uninitialize();  // nothing to end
  EXPECT_TRUE(OvGsGraphicSystem::initialize(nullptr));
  EXPECT_EQ(OvGsGraphicSystem::getSystemManager(), nullptr);
  // The classes are registered even though there is no manager yet, which is why the second
  // initialize below throws.
  EXPECT_NE(OvGsDrawingSurfaceImpl::desc(), nullptr);
  EXPECT_THROW(OvGsGraphicSystem::getCurrentDrawingSurface(), OdError);
  EXPECT_THROW(OvGsGraphicSystem::initialize(nullptr), OdError) << "registered twice";
  // A missing database or window gives a null surface and no exception.
  EXPECT_TRUE(OvGsGraphicSystem::createDrawingSurface(window, nullptr).isNull());
  EXPECT_TRUE(OvGsGraphicSystem::createDrawingSurface(nullptr, db).isNull());
  // The first use makes the manager, and getSystemManager reports it from then on.
  OvGsSystemManagerImpl::object();
  EXPECT_NE(OvGsGraphicSystem::getSystemManager(), nullptr);
  EXPECT_TRUE(OvGsGraphicSystem::getDrawingSurfaceByGsView(nullptr).isNull());
}

TEST_F(EntryTest, SurfacesOfWindowsAndShutDownWithOneStillHeld) {
  ASSERT_TRUE(OvGsGraphicSystem::initialize(getOrvaInterfaces()));
  ASSERT_NE(OvGsGraphicSystem::getSystemManager(), nullptr);
  OvGsDrawingSurfacePtr surface = OvGsGraphicSystem::createDrawingSurface(window, db);
  ASSERT_FALSE(surface.isNull());
  EXPECT_TRUE(surface->isValid());
  EXPECT_FALSE(surface->activeLayout().isNull());
  // Creating a surface does not make it current: the current one is the surface set as the host's
  // view.
  EXPECT_TRUE(OvGsGraphicSystem::getCurrentDrawingSurface().isNull());
  ovhost::setViewDrawingSurface(surface.get());
  EXPECT_EQ(OvGsGraphicSystem::getCurrentDrawingSurface().get(), surface.get());
  OdGsViewPtr view = surface->activeView();
  EXPECT_EQ(OvGsGraphicSystem::getDrawingSurfaceByGsView(view.get()).get(), surface.get());
  // The view and the host's hold are given up here, so the test's own pointer to the surface is
  // what remains across the shut-down.
  view.release();
  ovhost::setViewDrawingSurface(nullptr);

  OvGsGraphicSystem::uninitialize();
  EXPECT_EQ(OvGsGraphicSystem::getSystemManager(), nullptr);
  EXPECT_EQ(OvGsDrawingSurfaceImpl::desc(), nullptr);
  // The object still exists through that pointer but reports itself invalid. Releasing it
  // afterwards must work without the manager and must not make a new one.
  EXPECT_FALSE(surface->isValid());
  EXPECT_NO_THROW(surface.release());
  EXPECT_EQ(OvGsGraphicSystem::getSystemManager(), nullptr) << "no manager made again";
  // Started again, surfaces work as before.
  ASSERT_TRUE(OvGsGraphicSystem::initialize(getOrvaInterfaces()));
  EXPECT_TRUE(OvGsGraphicSystem::createDrawingSurface(window, db)->isValid());
}

}  // namespace

// A drawing surface's operations on a view's geometry, with the host in the process: the virtual screen
// published in VSMIN and VSMAX, the test of a box against the views' virtual screens, and the drawing
// with the regeneration-abort hook.
#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "graphics_fixture.h"
#include "host_test_util.h"
#include "ui/user.h"

namespace {

// Tests call attach() themselves, after any addLine, so the drawing can already hold its lines
// when the surface is bound to it. The window and the graphics system manager last for one test
// only.
class ViewGeometryTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    // The interfaces and the current document are asked for only after startHost(), and the
    // manager receives the interfaces before any surface is created.
    manager = OvGsSystemManagerImpl::object();
    manager->setIOrvaInterfaces(getOrvaInterfaces());
    db = CastToOrvaDoc(curDoc())->database();
    oddbHostAppServices()->layoutManager()->ensureLayouts(db);
    // WS_POPUP gives a window without caption or border, so the whole 800 by 400 is drawing area.
    // That 2:1 shape is also the shape of the 10 by 5 view the tests set.
    window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The surface was attached to the window, so it goes first, then the window, then the manager.
    // Left to the member's destructor, it would be released only after TearDown, when the other
    // two are gone.
    surface.release();
    if (window) DestroyWindow(window);
    OvGsSystemManagerImpl::destroy();
    HostTest::TearDown();
  }
  void attach() {
    surface = OvGsDrawingSurfaceImpl::createObject();
    surface->attach(window, db);
    ASSERT_FALSE(surface->activeView().isNull());
  }
  // The line goes to model space in world coordinates. The block table record is held open for
  // write by its smart pointer and closed when that leaves scope, so successive calls can each
  // open it again.
  void addLine(const OdGePoint3d& from, const OdGePoint3d& to) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setStartPoint(from);
    line->setEndPoint(to);
    space->appendOdDbEntity(line.get());
  }
  // A plan view of the world showing (0, 0)-(width, height).
  OdGsView* planView(double width, double height) {
    // The eye stands one unit above the target on Z and Y points up, so view axes equal world
    // axes. For 10 by 5 the target is (5, 2.5), which puts the lower left corner of the field at
    // the origin.
    OdGsView* view = surface->activeView().get();
    view->setView(OdGePoint3d(width / 2, height / 2, 1), OdGePoint3d(width / 2, height / 2, 0), OdGeVector3d::kYAxis, width,
                  height);
    return view;
  }
  // A failed read is reported but does not stop the test; the zeroed buffer then yields (0, 0, 0).
  static OdGePoint3d var(const char16_t* name) {
    sds_resbuf rb{};
    EXPECT_EQ(sds_getvar(name, &rb), RTNORM);
    return OdGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  }

  // Declared first and therefore destroyed last, after the surface pointer below it.
  GsClassesRegistered classes;
  OvGsSystemManagerImpl* manager = nullptr;
  OdDbDatabase* db = nullptr;
  HWND window = nullptr;
  OvGsDrawingSurfaceImplPtr surface;
};

// Only x and y are compared, within an absolute 1e-6; z is not looked at.
void expectPoint(const OdGePoint3d& got, double x, double y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-6) << what;
  EXPECT_NEAR(got.y, y, 1e-6) << what;
}

// One row of the table. The expected corners serve for the view and for VSMIN and VSMAX alike,
// because these cases leave the UCS at the world.
struct VirtualScreenCase {
  const char* what;
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines;
  // Replaces the field height of 5 set by planView when it differs; the width stays 10.
  double fieldHeight;
  // With force the drawing's extents play no part: the same 1000 by 100 line gives different
  // corners with and without it.
  bool force;
  double minX, minY, maxX, maxY;
};
// GoogleTest prints a failing parameter through this operator, so the case shows its description
// instead of raw bytes. It has to stay in the namespace of the struct to be found.
std::ostream& operator<<(std::ostream& out, const VirtualScreenCase& c) { return out << c.what; }

class VirtualScreenTest : public ViewGeometryTest, public ::testing::WithParamInterface<VirtualScreenCase> {};

// A plan view of the world showing (0, 0)-(10, 5).
TEST_P(VirtualScreenTest, OfAPlanView) {
  const VirtualScreenCase& c = GetParam();
  // The lines go in before attach() and before the update, whose unforced result depends on the
  // drawing's extents.
  for (auto& [from, to] : c.lines) addLine(from, to);
  attach();
  OdGsView* view = planView(10, 5);
  if (c.fieldHeight != 5) view->setView(view->position(), view->target(), view->upVector(), view->fieldWidth(), c.fieldHeight);
  // No view is named, yet the corners are then read from the active view: null stands for that
  // one.
  surface->updateVirtualScreen(nullptr, c.force);
  expectPoint(view->getVSmin(), c.minX, c.minY, "the view's lower corner");
  expectPoint(view->getVSmax(), c.maxX, c.maxY, "the view's upper corner");
  expectPoint(var(u"VSMIN"), c.minX, c.minY, "VSMIN");
  expectPoint(var(u"VSMAX"), c.maxX, c.maxY, "VSMAX");
}

// The window is (0, 0)-(10, 5). Twice its size added on every side gives x from 0 - 20 to 10 + 20
// and y from 0 - 10 to 5 + 10. In the heightened case the enlarged width of 5000 needs a height of
// 2500 at 2:1, laid evenly about y = 50: -1200 to 1300. In the widened case a height of 500 needs
// a width of 1000 about x = 50: -450 to 550. The limit is 400 * 10 and 400 * 5 added on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualScreenTest,
    ::testing::Values(
        VirtualScreenCase{"forced: the window enlarged twice its size on every side",
                          {{OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 100, 0)}}, 5, true, -20, -10, 30, 15},
        VirtualScreenCase{"an empty drawing gives the forced result", {}, 5, false, -20, -10, 30, 15},
        VirtualScreenCase{"a drawing inside the window gives the forced result",
                          {{OdGePoint3d(1, 1, 0), OdGePoint3d(4, 2, 0)}}, 5, false, -20, -10, 30, 15},
        // Extents (0,0)-(1000,100) enlarged to (-2000,-200)-(3000,300), heightened to the view's 2:1.
        VirtualScreenCase{"a far larger drawing: its extents enlarged and heightened",
                          {{OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 100, 0)}}, 5, false, -2000, -1200, 3000, 1300},
        // Square extents (0,0)-(100,100) enlarged to (-200,-200)-(300,300), widened to 2:1, never narrowed.
        VirtualScreenCase{"square extents in a view twice as wide are widened",
                          {{OdGePoint3d(0, 0, 0), OdGePoint3d(100, 100, 0)}}, 5, false, -450, -200, 550, 300},
        VirtualScreenCase{"never beyond the window enlarged 400 times", {{OdGePoint3d(0, 0, 0), OdGePoint3d(1e6, 0, 0)}},
                          5, false, -4000, -2000, 4010, 2005},
        // A view of no height has no shape to fit to: the window enlarged, as when forced, and no corners
        // that are not numbers.
        VirtualScreenCase{"a view of zero field height", {{OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 100, 0)}}, 0, false,
                          -20, 2.5, 30, 2.5}));

TEST_F(ViewGeometryTest, VirtualScreenVariablesAreInTheUcsAndReadOnly) {
  attach();
  OdGsView* view = planView(10, 5);
  // The UCS origin lies at world (100, 0, 0), so a published x is the world x less 100: -20
  // becomes -120 and 30 becomes -70, while y is unchanged.
  ASSERT_TRUE(ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0))));
  surface->updateVirtualScreen(view, true);
  expectPoint(view->getVSmin(), -20, -10, "the view keeps world corners");
  expectPoint(var(u"VSMIN"), -120, -10, "VSMIN in the UCS");
  expectPoint(var(u"VSMAX"), -70, 15, "VSMAX in the UCS");
  sds_resbuf rb{};
  // The buffer carries a point, the type such a variable holds, so the refusal cannot be put down
  // to a wrong type.
  rb.restype = RT3DPOINT;
  EXPECT_NE(sds_setvar(u"VSMIN", &rb), RTNORM) << "only the graphics system writes it";
  // Without a surface's view nothing is published.
  OvGsDrawingSurfaceImplPtr unbound = OvGsDrawingSurfaceImpl::createObject();
  unbound->updateVirtualScreen(nullptr, true);
  expectPoint(var(u"VSMIN"), -120, -10, "VSMIN as before");
}

TEST_F(ViewGeometryTest, ExtentsAreVisibleWhenTheyMeetAViewsVirtualScreen) {
  attach();
  OdGsView* view = planView(10, 5);
  // The layout factory gave the active view its virtual screen; the other views have none yet.
  for (OdGsView* v : surface->activeLayout()->views())
    EXPECT_EQ(v->getVSmin().x < v->getVSmax().x, v == view);
  surface->updateVirtualScreen(view, true);  // (-20,-10)-(30,15)
  struct Case {
    OdGePoint3d lo, hi;
    bool visible;
  } cases[] = {
      {OdGePoint3d(25, 10, 0), OdGePoint3d(40, 20, 0), true},     // in part: the test is one of overlap
      {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), true},         // within
      {OdGePoint3d(-100, -100, 0), OdGePoint3d(100, 100, 0), true},  // round it
      {OdGePoint3d(31, 0, 0), OdGePoint3d(40, 5, 0), false},      // beside it
      {OdGePoint3d(100, 100, 0), OdGePoint3d(110, 110, 0), false},
  };
  // The boxes are held against x -20 to 30 and y -10 to 15. The one starting at x = 31 lies within
  // the y range and misses by a single unit in x, so both axes have to count.
  for (const Case& c : cases)
    EXPECT_EQ(surface->isExtentsVisible(OdGeExtents3d(c.lo, c.hi)), c.visible) << c.lo.x << "," << c.lo.y;
  // The same kind of box is visible on the attached surface above; with no layout there is no view
  // it could meet.
  OvGsDrawingSurfaceImplPtr unbound = OvGsDrawingSurfaceImpl::createObject();
  EXPECT_FALSE(unbound->isExtentsVisible(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0))));
}

// A host context and target that log what the drawing asks of them.
struct LoggingContext : OvGsRegenAbortContext {
  // The target appends here too, so one list shows the order of calls across both objects.
  std::vector<std::string> log;
  bool on = false;
  int first = 0, second = 0;
  void (*hook)(bool) = nullptr;
  OdGiContext* giContext = nullptr;
  // The answer completed() gives; the target reads it as well, to decide whether to raise the
  // abort.
  bool completes = true;
  // Starts as true, so an aborted run in which closeAborted() is never called fails the check for
  // false.
  bool abortSeenAtClose = true;
  void setRegenAbortHook(bool o, int f, int s, void (*h)(bool)) override {
    log.push_back("hook");
    on = o, first = f, second = s, hook = h;
  }
  void setGiContext(OdGiContext* c) override {
    log.push_back("context");
    giContext = c;
  }
  bool completed() override {
    log.push_back("completed?");
    return completes;
  }
  void closeAborted() override {
    log.push_back("close");
    // Copies the global flag at the moment of closing, which shows whether the abort was already
    // cleared by then and not just after the whole call.
    abortSeenAtClose = OvGiContextForDbDatabase::m_bRegenAbort;
  }
};
// Records the arguments of draw() so the test can compare them with those given to the surface.
// Both pointers must be set before drawing, since draw() uses them unchecked.
struct LoggingTarget : OvGsRegenAbortTarget {
  LoggingContext* expected = nullptr;
  std::vector<std::string>* log = nullptr;
  void* request = nullptr;
  OdInt32 number = 0, value = 0;
  OdUInt8 flag = 0;
  void draw(void* r, OdInt32 n, OvGsRegenAbortContext* c, OdInt32 v, OdUInt8 f) override {
    // A foreign context logs another word, which makes the comparison of the call order fail.
    log->push_back(c == expected ? "draw" : "draw elsewhere");
    request = r, number = n, value = v, flag = f;
    // The drawing is stopped through the hook it was given.
    if (!expected->completes) expected->hook(true);
  }
};

TEST_F(ViewGeometryTest, DrawWithRegenAbortHandsTheHookAndTheLayoutsContextOn) {
  attach();
  int request = 0;
  // A new context and target for each pass keep the log and the recorded values of the completed
  // run out of the aborted one.
  for (bool completes : {true, false}) {
    SCOPED_TRACE(completes ? "completed" : "aborted");
    LoggingContext context;
    context.completes = completes;
    LoggingTarget target;
    target.expected = &context;
    target.log = &context.log;
    surface->drawWithRegenAbort(&request, 7, &context, &target, -3, 1);
    // The hook and the drawing context must be in place before draw(), and completion is asked
    // only after it; closing follows only when the answer was no.
    std::vector<std::string> expected{"hook", "context", "draw", "completed?"};
    if (!completes) expected.push_back("close");
    EXPECT_EQ(context.log, expected);
    EXPECT_TRUE(context.on);
    EXPECT_EQ(context.first, 512);
    EXPECT_EQ(context.second, 2);
    EXPECT_EQ(context.hook, &OvGiContextForDbDatabase::setRegenAbort);
    EXPECT_EQ(context.giContext, surface->activeLayout()->giContext());
    // Compared by address: the request has to arrive as the same pointer.
    EXPECT_EQ(target.request, &request);
    EXPECT_EQ(target.number, 7);
    EXPECT_EQ(target.value, -3);
    EXPECT_EQ(target.flag, 1);
    // An aborted drawing leaves no abort behind for the next regeneration.
    EXPECT_FALSE(OvGiContextForDbDatabase::m_bRegenAbort);
    if (!completes) {
      EXPECT_FALSE(context.abortSeenAtClose);
    }
  }
  // Without both objects, or without an active layout, nothing happens.
  LoggingContext context;
  LoggingTarget target;
  target.expected = &context;
  target.log = &context.log;
  surface->drawWithRegenAbort(&request, 1, nullptr, &target, 0, 0);
  surface->drawWithRegenAbort(&request, 1, &context, nullptr, 0, 0);
  OvGsDrawingSurfaceImplPtr unbound = OvGsDrawingSurfaceImpl::createObject();
  unbound->drawWithRegenAbort(&request, 1, &context, &target, 0, 0);
  // One log serves all three calls, so a single entry from any of them fails here.
  EXPECT_TRUE(context.log.empty());
}

}  // namespace

// Shared pieces of the graphics tests: the classes registered for a test, a view that logs what it is
// asked, and reactors.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OvGiContextForDbDatabase.h"
#include "OvGsClasses.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsLayout.h"
#include "OvGsSelector.h"
#include "OvGsSystemManager.h"
#include "OvGsTransientGraphics.h"
#include "RxObjectImpl.h"

// Registers the classes the tests use and takes them away again (a class a test took away already is
// passed over).
struct GsClassesRegistered {
  // Base classes come before those derived from them: OvGsDrawingSurface before its Impl,
  // OvGsSelector before the shapes. Registering a class twice throws and nothing is caught here,
  // so two of these objects cannot be alive at once, nor can one be made while the classes are
  // registered by other means.
  GsClassesRegistered() {
    OvGsTransientGraphics::rxInit();
    OvGsView::rxInit();
    OvGsDevice::rxInit();
    OvGsDrawingSurface::rxInit();
    OvGsDrawingSurfaceImpl::rxInit();
    OvGsLayout::rxInit();
    OvGsLayoutReactor::rxInit();
    OvGsLayoutManagerReactor::rxInit();
    OvGsDbTransactionReactor::rxInit();
    OvGsDeviceReactor::rxInit();
    OvGsGraphicManager::rxInit();
    OvGsSelector::rxInit();
    OvGsPointSelector::rxInit();
    OvGsFenceSelector::rxInit();
    OvGsCloseSelector::rxInit();
    OvGsWindowSelector::rxInit();
    OvGsCircleSelector::rxInit();
    OvGsPolygonSelector::rxInit();
    OvGiContextForDbDatabase::rxInit();
    OvGsReactor::rxInit();
    OvGsModule::rxInit();
    OvGsClassFactory::rxInit();
    OvGsManager::rxInit();
    OvGsModel::rxInit();
  }
  // Takes away the same classes as the constructor registers, derived ones before their bases. A
  // class added to one list has to be added to the other: left registered, it would make the
  // constructor throw in the next test.
  ~GsClassesRegistered() {
    for (void (*uninit)() : {&OvGsTransientGraphics::rxUninit, &OvGsDevice::rxUninit, &OvGsView::rxUninit,
                             &OvGsModel::rxUninit, &OvGsClassFactory::rxUninit, &OvGsManager::rxUninit,
                             &OvGsModule::rxUninit, &OvGsLayout::rxUninit, &OvGsLayoutReactor::rxUninit,
                             &OvGsLayoutManagerReactor::rxUninit, &OvGsDbTransactionReactor::rxUninit,
                             &OvGsDeviceReactor::rxUninit, &OvGsDrawingSurfaceImpl::rxUninit,
                             &OvGsDrawingSurface::rxUninit, &OvGsGraphicManager::rxUninit,
                             &OvGsPolygonSelector::rxUninit, &OvGsCircleSelector::rxUninit,
                             &OvGsWindowSelector::rxUninit, &OvGsCloseSelector::rxUninit,
                             &OvGsFenceSelector::rxUninit, &OvGsPointSelector::rxUninit, &OvGsSelector::rxUninit,
                             &OvGiContextForDbDatabase::rxUninit, &OvGsReactor::rxUninit}) {
      // The try stands inside the loop so that an error for one class does not keep the rest
      // registered. It also keeps the error from leaving the destructor, which would end the
      // program.
      try {
        uninit();
      } catch (const OdError&) {
      }
    }
  }
};

// A view of given rectangles and field that logs the selection calls it gets.
class FakeView : public OvGsView {
public:
  OdGsDCRectDouble screen;
  // The viewport's corners as fractions of the screen. The defaults cover the whole screen, so a
  // test sets just what it needs.
  OdGePoint2d ll = OdGePoint2d(0, 0), ur = OdGePoint2d(1, 1);
  double width = 1, height = 1;
  std::vector<std::string> calls;
  // The reactor passed with the latest logged call. It is not owned and stays set when a test
  // clears the calls.
  OdGsSelectionReactor* reactor = nullptr;

  void setViewport(const OdGsDCRect&) override {}
  void getViewport(OdGsDCRect& r) const override {
    // The casts drop the fraction, so 10.9 becomes 10; the version for doubles below gives the
    // rectangle unchanged. A reversed rectangle stays reversed in both.
    r = OdGsDCRect(long(screen.m_min.x), long(screen.m_max.x), long(screen.m_min.y), long(screen.m_max.y));
  }
  void getViewport(OdGePoint2d& a, OdGePoint2d& b) const override { a = ll, b = ur; }
  void getViewport(OdGsDCRectDouble& r) const override { r = screen; }
  double fieldWidth() const override { return width; }
  double fieldHeight() const override { return height; }

  void viewOperation1() override {}
  void viewOperation2() override {}
  void viewOperation5() override {}
  void viewOperation10() override {}
  void viewOperation11() override {}
  void viewOperation12() override {}
  void selectAtPoint(const OdGePoint2d& p, OdGsSelectionReactor* r) override { log("point " + xy(p), r); }
  void selectByWindow(const OdGePoint2d& a, const OdGePoint2d& b, OvGs::SelectionMethod m, OdGsSelectionReactor* r) override {
    // The method is logged as its enum number, for example "window 0 0 5 6 m0" for kInside. The
    // tests compare the whole text, so a change of format here has to be made there too.
    log("window " + xy(a) + " " + xy(b) + " m" + std::to_string(m), r);
  }
  void selectByCircle(const OdGePoint2d& c, double radius, OvGs::SelectionMethod m, OdGsSelectionReactor* r) override {
    log("circle " + xy(c) + " " + num(radius) + " m" + std::to_string(m), r);
  }
  void selectByFence(const OdArray<OdGePoint2d>& p, OdGsSelectionReactor* r) override {
    // Just the number of points is logged, so an empty array still leaves a line, with 0 in it.
    log("fence " + std::to_string(p.size()), r);
  }
  void selectByPolygon(const OdArray<OdGePoint2d>& p, OvGs::SelectionMethod m, OdGsSelectionReactor* r) override {
    log("polygon " + std::to_string(p.size()) + " m" + std::to_string(m), r);
  }
  void setIsOverallView(bool) override {}
  bool drawBlock(OdDbStub*, bool) override { return false; }

private:
  // Gives a number without trailing zeros: to_string makes 9 into "9.000000", the trim leaves "9."
  // and the last step "9". For 10 the trim stops at the point, so the zero before it stays, and
  // 2.5 stays "2.5". Values are cut to six decimals.
  static std::string num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  static std::string xy(const OdGePoint2d& p) { return num(p.x) + " " + num(p.y); }
  // The selection operations all end here, so the text and the reactor belong to the same call.
  void log(const std::string& call, OdGsSelectionReactor* r) {
    calls.push_back(call);
    reactor = r;
  }
};

// Keeps no record itself: the selector test compares its address with the reactor that reached the
// view and the one the selector holds.
class RecordingReactor : public OdGsSelectionReactor {
public:
  bool selected(const OdGiPathNode&, const OdGiViewport&) override { return true; }
};

// A concrete reactor for the manager's list, where two instances serve as distinct entries.
class CountingReactor : public OvGsReactor {
public:
  int layouts = 0;
  void layoutMadeActive(const OdString&) override { ++layouts; }
};

// The explorer window opened over a host started in the test's process, with a host main window of the
// framework's own and two drawings.
#pragma once

#include "DbSymbolTable.h"
#include "OEXP_CDetailView.h"
#include "OEXP_CItemListView.h"
#include "HostWindows.h"
#include "OrvaCommon.h"
#include "win/module.h"
#include "OEXP_Explorer.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvLangResources.h"
#include "host_test_util.h"
#include "sds.h"

// Prints rectangles and points readably in failed assertions, and gives each test a running host,
// a visible 1280 by 800 main window and the explorer's resource library. Setup starts the host
// before it asks for the current drawing, which it keeps as the first one. Tests then open the
// explorer through the fixture and read its effects back from system variables, window rectangles
// and menus.
inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const OdGePoint3d& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

class ExplorerWindow : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    resources = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
    ASSERT_NE(resources, nullptr);
    main = new CFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, u"Orva", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 800)));
    first = curDoc()->database();
  }
  // Runs even when an assertion stopped the setup, so the main window may still be null. The
  // explorer goes first because the main window owns it, and the host goes last.
  void TearDown() override {
    if (OEXP_Explorer* frame = OEXP_Explorer::instance()) frame->DestroyWindow();
    if (main) main->DestroyWindow();
    HostTest::TearDown();
  }
  static OdEdCommandContext* context() {
    return getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext();
  }
  // Returns the instance rather than the call's result: null if none exists, the same frame if one
  // was already open.
  OEXP_Explorer* open(int category) {
    OpenExplorerWindow(context(), main, resources, category);
    return OEXP_Explorer::instance();
  }
  // A second drawing, made current.
  OdDbDatabase* openSecond() {
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
    return curDoc()->database();
  }
  static int32_t intVar(const char16_t* name) {
    // A read that writes nothing shows up as -99.
    int32_t value = -99;
    getSysvarManagerInterface(nullptr)->getInt(name, value);
    return value;
  }
  static void setIntVar(const char16_t* name, int32_t value) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    // Only values from -32768 to 32767 survive the cast.
    rb.resval.rint = static_cast<int16_t>(value);
    getSysvarManagerInterface(nullptr)->setVar(name, &rb);
  }
  static OdGePoint3d pointVar(const char16_t* name) {
    OdGePoint3d point(-1, -1, -1);
    getSysvarManagerInterface(nullptr)->getPoint3d(name, point);
    return point;
  }
  static CRect rectOf(CWnd& window) {
    CRect r;
    window.GetWindowRect(&r);
    return r;
  }
  // Tests the window's own style bit, so a hidden parent makes no difference, unlike with
  // IsWindowVisible.
  static bool shown(CWnd& window) { return (window.GetStyle() & WS_VISIBLE) != 0; }
  // The item of the menu with that command, or -1.
  static int positionOf(CMenu* menu, UINT id) {
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i)
      if (menu->GetMenuItemID(i) == id) return i;
    return -1;
  }
  static std::u16string itemText(CMenu* menu, UINT id) {
    CString text;
    if (menu) menu->GetMenuString(id, text, MF_BYCOMMAND);
    return text.GetString();
  }

  HINSTANCE resources = nullptr;
  CFrameWnd* main = nullptr;
  OdDbDatabase* first = nullptr;
};

// The item manager's 3D view over a stand-in for the plug-in's points: the chain of lines of a mark, a mark
// of one point or none, a left click that tells the window and leaves the camera, and an empty view.
#include <gtest/gtest.h>

#include <vector>

#include "GLScene.h"
#include "ViewGL.h"
#include "ui/controls.h"
#include "ui/user.h"

namespace {

struct Point {
  double x, y, z;
};
std::vector<Point> g_points;
bool g_answer = true;

bool fillScene(int32_t, int32_t (*callback)(const void*)) {
  for (const Point& p : g_points) callback(&p);
  return g_answer;
}

// A parent that keeps the commands and property requests posted to it.
std::vector<WPARAM> g_commands;
std::vector<LPARAM> g_requests;
LRESULT parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(wParam);
  if (message == 0x8064) g_requests.push_back(lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TEST(ItemView, ShowsTheMarksPointsAsAChainOfLines) {
  CViewGL bare(true, true);
  bare.fillScene = reinterpret_cast<void*>(&fillScene);
  EXPECT_FALSE(bare.ShowMark(3));  // no window, no scene
  EXPECT_EQ(bare.GetMark(), 0);

  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = &parentProc;
  type.lpszClassName = u"ItemViewParent";
  RegisterClassExW(&type);
  HWND parent = CreateWindowExW(0, u"ItemViewParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr,
                                nullptr, nullptr);
  HWND button = CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 200, 200, parent,
                                reinterpret_cast<HMENU>(2114), nullptr, nullptr);
  {
    CViewGL view(false, true);
    view.fillScene = reinterpret_cast<void*>(&fillScene);
    ASSERT_TRUE(view.SubclassWindow(button));
    ASSERT_NE(view.getScene(), nullptr);
    struct Case {
      const char* what;
      std::vector<Point> points;
      bool answer;
      bool ok;
      size_t entities;  // the name marker and the lines
    } cases[] = {
        {"an L", {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, true, true, 3},
        {"one point", {{2, 2, 0}}, true, true, 1},
        {"none", {}, true, true, 1},
        {"the plug-in fails", {{0, 0, 0}, {1, 0, 0}}, false, false, 0},
    };
    for (const Case& c : cases) {
      g_points = c.points;
      g_answer = c.answer;
      EXPECT_EQ(view.ShowMark(7), c.ok) << c.what;
      EXPECT_EQ(view.GetMark(), 7) << c.what;
      EXPECT_EQ(view.Points().size(), c.points.size()) << c.what;
      EXPECT_EQ(view.getScene()->getEntityCount(), c.entities) << c.what;
    }
    // A left click tells the window which view it was and leaves the camera where it is.
    g_points = {{0, 0, 0}, {1, 1, 0}};
    g_answer = true;
    ASSERT_TRUE(view.ShowMark(7));
    const double angles[3] = {view.getCameraAngleX(), view.getCameraAngleY(), view.getCameraAngleZ()};
    g_commands.clear();
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 90));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(120, 90));
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(2114, 0)}));
    EXPECT_EQ(view.getCameraAngleX(), angles[0]);
    EXPECT_EQ(view.getCameraAngleY(), angles[1]);
    EXPECT_EQ(view.getCameraAngleZ(), angles[2]);
    // A right click asks for the shown mark's properties, not with properties off nor on an empty view.
    auto rightClick = [&] {
      g_requests.clear();
      SendMessageW(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 50));
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      return g_requests;
    };
    EXPECT_EQ(rightClick(), (std::vector<LPARAM>{7}));
    view.EnableProperties(false);
    EXPECT_TRUE(rightClick().empty());
    view.EnableProperties(true);
    view.Clear();
    EXPECT_EQ(view.GetMark(), 0);
    EXPECT_TRUE(view.Points().empty());
    EXPECT_EQ(view.getScene()->getEntityCount(), 0u);
    EXPECT_TRUE(rightClick().empty());
    view.UnsubclassWindow();
  }
  DestroyWindow(parent);
}

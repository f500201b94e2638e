// The running-metre dialog's preview refilled through the bar plug-in's callback, which the test stands in
// for: it adds a line from (10, 20) to (30, 40) to the view and answers as the test says.
#include <gtest/gtest.h>

#include "BarApp.h"
#include "BmViewGl.h"
#include "ui/controls.h"
#include "ui/user.h"

namespace {

CBmViewGl* g_view = nullptr;
bool g_answer = true;
int g_calls = 0;

uint8_t fillScene()
{
    ++g_calls;
    if (g_view) g_view->addLine(GLVector(10, 20, 0), GLVector(30, 40, 0), 1, 0);
    return g_answer ? 1 : 0;
}

TEST(BmView, RefreshSceneFromThePlugIn)
{
    BarApp().bar.GetGlFormwork5 = reinterpret_cast<void*>(&fillScene);
    // Without a window there is no scene: false, after the callback has run.
    CBmViewGl bare;
    g_view = &bare;
    EXPECT_FALSE(bare.refreshScene());
    EXPECT_EQ(g_calls, 1);

    HWND parent = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND button = CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 150, parent,
                                  reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    {
        CBmViewGl view;
        ASSERT_TRUE(view.SubclassWindow(button));
        ASSERT_NE(view.getScene(), nullptr);
        g_view = &view;
        g_answer = false;
        EXPECT_FALSE(view.refreshScene());

        view.setViewAxes(GLVector(0, 1, 0), GLVector(-1, 0, 0), GLVector(0, 0, 1));
        g_answer = true;
        EXPECT_TRUE(view.refreshScene());
        GLScene& scene = *view.getScene();
        EXPECT_EQ(scene.getEntityCount(), 1u);  // the earlier line went with the scene's reset
        GLVector x, y, z;
        view.getViewAxes(x, y, z);  // back to the plan view
        EXPECT_EQ(x, GLVector(1, 0, 0));
        EXPECT_EQ(y, GLVector(0, 1, 0));
        GLVector corner(10, 20, 0);
        corner.transformPoint(scene.getSceneTransform());
        EXPECT_EQ(corner, GLVector(0, 0, 0));
        view.UnsubclassWindow();
    }
    g_view = nullptr;
    BarApp().bar.GetGlFormwork5 = nullptr;
    DestroyWindow(parent);
}

}  // namespace

// The laying preview on the scene tests' dialog, filled through newGLObj1: a click on a named cut
// highlights its group and posts its number to the dialog; the element, empty space and a disabled
// preview post nothing.
#include <gtest/gtest.h>

#include <optional>

#include "GLScene.h"
#include "GLViewport.h"
#include "GlKladeni.h"
#include "GlObjectFactory.h"
#include "InsertExports.h"
#include "preview_dialog.h"
#include "ui/raster.h"

namespace {

// The element a square, the named cut a narrow strip at its right with its diagonals (lines are what
// the pick finds).
const double e0[3] = {0, 0, 0}, e1[3] = {6, 0, 0}, e2[3] = {6, 10, 0}, e3[3] = {0, 10, 0};
const double c0[3] = {8, 0, 0}, c1[3] = {10, 0, 0}, c2[3] = {10, 10, 0}, c3[3] = {8, 10, 0};

std::optional<POINT> pointPicking(GlKladeni& view, int32_t name)
{
    RECT r{};
    ::GetClientRect(view.m_hWnd, &r);
    if (GLViewport* viewport = view.getScene()->getCurrentViewport()) viewport->makeCurrent();
    for (int y = 2; y < r.bottom; y += 4)
        for (int x = 2; x < r.right; x += 4)
            if (view.getScene()->pickName(x, y) == name) return POINT{x, y};
    return std::nullopt;
}

// The group numbers posted to the dialog by a click at the point.
std::vector<LPARAM> click(GlKladeni& view, POINT p, UINT message = WM_LBUTTONDOWN)
{
    ::SendMessageW(view.m_hWnd, message, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::SendMessageW(view.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    std::vector<LPARAM> posted;
    MSG msg;
    while (::PeekMessageW(&msg, ::GetParent(view.m_hWnd), kMsgCutPicked, kMsgCutPicked, PM_REMOVE))
        posted.push_back(msg.lParam);
    return posted;
}

bool highlighted(GlKladeni& view, int32_t name)
{
    GLScene* scene = view.getScene();
    bool inGroup = false;
    for (uint32_t i = 0; i < scene->getEntityCount(); ++i) {
        GLEntity* entity = scene->getEntity(i);
        if (GLName* marker = GLName::cast(entity)) {
            inGroup = marker->getNumber() == name;
            continue;
        }
        if (inGroup && entity->isSelected()) return true;
    }
    return false;
}

TEST(LayingPreview, ClicksChooseNamedCuts)
{
    GlKladeni view;
    preview::PreviewDialog dialog(view);
    dialog.init = [&](preview::PreviewDialog&) {
        ASSERT_TRUE(view.isGlReady());
        PreviewGroupNumber() = 0;
        RegisterPreview(PreviewSlot::LayingPage, &view, nullptr);
        newGLObj1(-1, u"Element", 3, 0);
        newGLObj1(3, e0, e1, e2, e3, 1, 15);
        newGLObj1(-1, u"A-A", 6, 0);
        newGLObj1(3, c0, c1, c2, c3, 2, 15);
        newGLObj1(1, c0, c2, 2);
        newGLObj1(1, c1, c3, 2);
        RegisterPreview(PreviewSlot::LayingPage, nullptr, nullptr);
        view.fitView();
        ui::paint(view.m_hWnd);

        const std::optional<POINT> onCut = pointPicking(view, 0);
        ASSERT_TRUE(onCut.has_value());
        EXPECT_EQ(click(view, *onCut), std::vector<LPARAM>{0});
        EXPECT_TRUE(highlighted(view, 0));
        EXPECT_EQ(::GetFocus(), view.m_hWnd);
        // Again on the same cut: posted again.
        EXPECT_EQ(click(view, *onCut, WM_LBUTTONDBLCLK), std::vector<LPARAM>{0});

        // The element and the empty corner choose nothing and keep the highlight.
        EXPECT_TRUE(click(view, POINT{1, 1}).empty());
        EXPECT_TRUE(highlighted(view, 0));

        view.highlightName(5);
        EXPECT_FALSE(highlighted(view, 0));
        view.highlightName(0);
        EXPECT_TRUE(highlighted(view, 0));

        // Picking off: no message, no focus.
        ::SetFocus(::GetDlgItem(dialog.m_hWnd, IDCANCEL));
        view.pickingEnabled = false;
        EXPECT_TRUE(click(view, *onCut).empty());
        EXPECT_NE(::GetFocus(), view.m_hWnd);
    };
    preview::run(dialog, u"cancel");
}

}  // namespace

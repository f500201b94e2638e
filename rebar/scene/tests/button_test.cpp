// The preview control on a test dialog, driven by the scripted user: right clicks told to the parent, the
// pop-up menu, the wheel, the drags of the mouse modes, the frame on the parent and the messages it swallows.
#include <gtest/gtest.h>

#include <cmath>

#include "ProcAddress.h"
#include "preview_dialog.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "win/text.h"

using preview::Observed;
using preview::PreviewDialog;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Two lines, so that the view has extents to fit; the camera then looks at them.
void fillAndFit(COpenGLBtn& view) {
    view.addLine(GLVector(0, 0, 0), GLVector(100, 0, 0), 1, 0);
    view.addLine(GLVector(0, 0, 0), GLVector(0, 60, 0), 1, 7);
    view.zoomExtents(false);
}

// The zoom and pan checks divide pixels by the shorter side of the client area, which this
// supplies.
int minSide(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return std::min(r.right, r.bottom);
}

// Returns a reference without checks, so the view must already have a scene with a camera.
GLCamera& cameraOf(COpenGLBtn& view) {
    return *view.getScene()->getCurrentCamera();
}

}  // namespace

TEST(PreviewButton, SubclassingSetsUpTheScene) {
    Observed<COpenGLBtn> view(false, true);
    PreviewDialog dialog(view);
    dialog.init = [](PreviewDialog& d) {
        GLScene* scene = d.view.getScene();
        // A failed ASSERT inside the lambda leaves only the lambda; the dialog still runs its
        // script to the end.
        ASSERT_TRUE(d.view.isGlReady());
        ASSERT_NE(scene, nullptr);
        GLCamera* camera = scene->getCurrentCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->isPerspective());
        EXPECT_EQ(camera->getNearClip(), 1.0);
        EXPECT_EQ(camera->getFarClip(), 99999999.0);
        EXPECT_EQ(scene->getViewportCount(), 1u);
        ASSERT_EQ(scene->getLightCount(), 1u);
        EXPECT_FALSE(scene->getLight(0)->isFixedInScene());
        EXPECT_GT(scene->getMatLib().getCount(), 9u);
        // An entity helper puts its name first and widens the selected line.
        ASSERT_TRUE(d.view.addCircle(GLVector(1, 2, 0), 5, 3, 12));
        // One helper call adds two entities, the name and the circle, so the name number 12 can be
        // looked up at index 0.
        ASSERT_EQ(scene->getEntityCount(), 2u);
        EXPECT_EQ(GLName::cast(scene->getEntity(0))->getNumber(), 12);
        EXPECT_EQ(scene->getEntity(1)->getSelectedLineWidth(), 3.0f);
        // Orbiting leaves the stored axes; resetView brings the camera back to them.
        d.view.orbitAboutZ(0.3);
        d.view.setViewAxes(GLXAxis, GLYAxis, GLZAxis);
        // The angle is measured against the stored axes, which is why an orbit of 0.3 reads as
        // -0.3.
        EXPECT_NEAR(d.view.getCameraAngleZ(), -0.3, 1e-12);
        d.view.resetView(false);
        EXPECT_NEAR(d.view.getCameraAngleZ(), 0.0, 1e-12);
        d.view.resetScene();
        // The scene itself survives the reset; only its entities go, so the pointer taken above is
        // still good.
        EXPECT_EQ(scene->getEntityCount(), 0u);
        // TRUE tells Windows that the background is dealt with, so it is not erased before the
        // view is drawn.
        EXPECT_EQ(SendMessageW(d.view.m_hWnd, WM_ERASEBKGND, 0, 0), TRUE);
    };
    EXPECT_EQ(preview::run(dialog, u"ok"), IDOK);
}

TEST(PreviewButton, RightClickWithoutAMenuTellsTheParent) {
    // The log is shared by the tests of the process, so the check compares sizes instead of
    // expecting an empty log.
    const size_t popupsBefore = ui::popupLog().size();
    Observed<COpenGLBtn> view(false, true);
    PreviewDialog dialog(view);
    POINT expected{};
    HWND control = nullptr;
    dialog.init = [&](PreviewDialog& d) {
        expected = preview::centre(d.view.m_hWnd);
        control = d.view.m_hWnd;
    };
    preview::run(dialog, u"rclick 1001\nok");
    ASSERT_EQ(dialog.heard.size(), 1u);
    const preview::Heard& h = dialog.heard[0];
    EXPECT_EQ(h.message, 0x8078u);
    EXPECT_EQ(h.wParam, static_cast<WPARAM>(MK_RBUTTON));
    EXPECT_EQ(h.from, control);
    // The message carries the point in the control's client coordinates, the system in which
    // preview::centre gave it.
    EXPECT_EQ(h.point.x, expected.x);
    EXPECT_EQ(h.point.y, expected.y);
    EXPECT_EQ(ui::popupLog().size(), popupsBefore);
}

TEST(PreviewButton, RightClickWithAMenuOpensItAndItsCommandReachesTheParent) {
    const size_t popupsBefore = ui::popupLog().size();
    Observed<COpenGLBtn> view(false, true);
    PreviewDialog dialog(view);
    POINT screen{};
    HWND parent = nullptr;
    dialog.init = [&](PreviewDialog& d) {
        d.view.setPopupMenu(184, 0);
        screen = preview::centre(d.view.m_hWnd);
        // The pop-up is placed in screen coordinates, so the centre is converted here, unlike in
        // the test without a menu.
        ClientToScreen(d.view.m_hWnd, &screen);
        parent = d.m_hWnd;
    };
    // The choice of command 32775 is given ahead of the click, because the menu opens and waits
    // for it while the click is being handled.
    preview::run(dialog, u"menu 32775\nrclick 1001\nok");
    ASSERT_EQ(dialog.heard.size(), 1u);
    // With a menu set, the parent hears this message in place of 0x8078, and hears it once.
    EXPECT_EQ(dialog.heard[0].message, 0x8079u);
    EXPECT_EQ(dialog.heard[0].menuItems, 4);
    EXPECT_EQ(dialog.heard[0].firstCommand, 32774u);
    const auto popups = ui::popupLog();
    ASSERT_EQ(popups.size(), popupsBefore + 1);
    // The parent owns the pop-up, so the chosen command is sent to it and not to the preview
    // control.
    EXPECT_EQ(popups.back().owner, parent);
    EXPECT_EQ(popups.back().at.x, screen.x);
    EXPECT_EQ(popups.back().at.y, screen.y);
    EXPECT_EQ(dialog.commands, (std::vector<UINT>{32775}));
}

// Each notch zooms by 25 pixels whatever its size: in for turns away from the user, out towards.
TEST(PreviewButton, WheelTurnsZoomByAQuarterOfAHundredPixels) {
    struct Case {
        bool panAndWheel;
        std::vector<int> expectedSteps;  // the k of each zoom, 0 for none
    };
    // The second turn is twice as large as the first and still counts as one step of 25; with the
    // wheel switched off each step is 0 and the size must not move.
    const Case cases[] = {{true, {-25, -25, 25}}, {false, {0, 0, 0}}};
    for (const Case& c : cases) {
        Observed<COpenGLBtn> view(false, c.panAndWheel);
        PreviewDialog dialog(view);
        std::vector<std::pair<double, double>> sizes;
        int side = 0;
        dialog.init = [&](PreviewDialog& d) {
            fillAndFit(d.view);
            side = minSide(d.view.m_hWnd);
            double w = 0, h = 0;
            cameraOf(d.view).getViewSize(w, h);
            sizes.emplace_back(w, h);
        };
        // The hook runs once the control has handled the message, so each entry is the size after
        // that turn.
        view.after = [&](UINT message, WPARAM) {
            if (message != WM_MOUSEWHEEL) return;
            double w = 0, h = 0;
            cameraOf(view).getViewSize(w, h);
            sizes.emplace_back(w, h);
        };
        preview::run(dialog, u"wheel 1001 120\nwheel 1001 240\nwheel 1001 -120\nok");
        // The starting size and one entry per turn; a missing entry would shift the pairs compared
        // below.
        ASSERT_EQ(sizes.size(), 4u);
        for (size_t i = 0; i < 3; ++i) {
            auto [w, h] = sizes[i];
            // Both sides change by the same amount, taken from the larger one. For a 100 by 60
            // view on a 200 pixel side, k = -25 gives g = -25 and a new size of 75 by 35.
            const double g = double(c.expectedSteps[i]) / side * std::max(w, h) * 2.0;
            EXPECT_DOUBLE_EQ(sizes[i + 1].first, w + g) << "turn " << i << " wheel " << c.panAndWheel;
            EXPECT_DOUBLE_EQ(sizes[i + 1].second, h + g);
        }
    }
}

// What a drag does in each mouse mode: who holds the capture meanwhile, whether the view pans, and the
// mode afterwards.
TEST(PreviewButton, DragsOfTheMouseModes) {
    struct Case {
        const char* what;
        bool panAndWheel;
        int32_t mode;
        const char16_t* script;
        bool captured;
        bool pans;
        int32_t modeDuring;
    };
    const Case cases[] = {
        {"left drag in mode 0", true, 0, u"drag 1001 20 20 80 50\nok", false, false, 0},
        {"left drag in pan mode", false, 1, u"drag 1001 20 20 80 50\nok", true, true, 1},
        {"middle drag pans in zoom mode", true, 2, u"mdrag 1001 20 20 80 50\nok", true, true, 1},
        {"middle drag without pan and wheel", false, 2, u"mdrag 1001 20 20 80 50\nok", false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Observed<COpenGLBtn> view(false, c.panAndWheel);
        PreviewDialog dialog(view);
        GLVector target0;
        double width0 = 0, scale = 0;
        int side = 0;
        dialog.init = [&](PreviewDialog& d) {
            fillAndFit(d.view);
            d.view.setMouseMode(c.mode);
            target0 = *cameraOf(d.view).getTarget();
            width0 = cameraOf(d.view).getViewWidth();
            // Pixels become view units through the larger view side over the shorter window side:
            // with 120 units on 300 pixels, a move of 30 pixels is worth 12 units.
            scale = std::max(width0, cameraOf(d.view).getViewHeight());
            side = minSide(d.view.m_hWnd);
        };
        std::vector<bool> capturedDuring;
        std::vector<int32_t> modesDuring;
        view.after = [&](UINT message, WPARAM) {
            if (message != WM_MOUSEMOVE) return;
            // The capture must be sampled while the button is down, since it is gone by the time
            // the script returns.
            capturedDuring.push_back(GetCapture() == view.m_hWnd);
            int32_t m = -1;
            view.getMouseMode(m);
            modesDuring.push_back(m);
        };
        EXPECT_EQ(preview::run(dialog, c.script), IDOK);
        // The scripted drag produces two mouse moves; the checks use the first, which falls within
        // the drag.
        ASSERT_EQ(capturedDuring.size(), 2u);
        EXPECT_EQ(capturedDuring[0], c.captured);
        EXPECT_EQ(modesDuring[0], c.modeDuring);
        int32_t after = -1;
        view.getMouseMode(after);
        // A middle drag switches to pan mode 1 for its duration, so in the third case the mode
        // goes from 2 to 1 and back to 2.
        EXPECT_EQ(after, c.mode);
        EXPECT_FALSE(view.isDragging());
        EXPECT_EQ(GetCapture(), nullptr);
        const GLVector target = *cameraOf(view).getTarget();
        // An unchanged width shows that the drag panned without zooming, which matters for the
        // case that starts in zoom mode.
        EXPECT_EQ(cameraOf(view).getViewWidth(), width0);
        if (c.pans) {
            // 60 pixels right and 30 down move the target left and up, in view units per pixel.
            EXPECT_NEAR(target.x, target0.x - 60.0 / side * scale, 1e-9);
            EXPECT_NEAR(target.y, target0.y + 30.0 / side * scale, 1e-9);
        } else {
            // Compared exactly, with no tolerance, because without a pan the camera's target is
            // not touched at all.
            EXPECT_EQ(target.x, target0.x);
            EXPECT_EQ(target.y, target0.y);
        }
    }
}

TEST(PreviewButton, OrbitDragOfNinetyPixelsTurnsTheViewAQuarterAboutZ) {
    Observed<COpenGLBtn> view(false, false);
    PreviewDialog dialog(view);
    dialog.init = [](PreviewDialog& d) {
        fillAndFit(d.view);
        d.view.setMouseMode(3);
        d.view.setOrbitCursors(185, 187);
    };
    HCURSOR pressed = nullptr;
    view.after = [&](UINT message, WPARAM) {
        // The cursor is taken right at the press, while the orbit drag still determines it.
        if (message == WM_LBUTTONDOWN) pressed = GetCursor();
    };
    // From x = 20 to 110 is 90 pixels, one degree each. The y stays at 60, so no other rotation
    // mixes in.
    preview::run(dialog, u"drag 1001 20 60 110 60\nok");
    EXPECT_EQ(pressed, LoadCursorW(nullptr, MAKEINTRESOURCEW(187)));
    // A camera of its own, turned directly by a quarter, supplies the expected axes, so all three
    // directions are compared and not just an angle.
    GLCamera reference;
    reference.orbitWorldZ(-kHalfPi);
    GLVector x, y, z, rx, ry, rz;
    cameraOf(view).getAxes(x, y, z);
    reference.getAxes(rx, ry, rz);
    for (auto [a, b] : {std::pair{x, rx}, {y, ry}, {z, rz}}) {
        EXPECT_NEAR(a.x, b.x, 1e-12);
        EXPECT_NEAR(a.y, b.y, 1e-12);
        EXPECT_NEAR(a.z, b.z, 1e-12);
    }
    // Guards against both cameras having stayed unturned, which the comparison above would accept:
    // after a quarter turn the x axis lies along y.
    EXPECT_NEAR(std::fabs(x.y), 1.0, 1e-12);
}

// The cursor jumps from the left border of the desktop to its right one; the view moves on as if the
// desktop went on.
TEST(PreviewButton, DragAcrossTheLeftDesktopEdgeGoesOnWithoutAJump) {
    Observed<COpenGLBtn> view(false, false);
    PreviewDialog dialog(view);
    RECT placed{};
    GLVector target0;
    double scale = 0;
    int side = 0;
    dialog.init = [&](PreviewDialog& d) {
        fillAndFit(d.view);
        d.view.setMouseMode(1);
        GetWindowRect(d.view.m_hWnd, &placed);
        target0 = *cameraOf(d.view).getTarget();
        scale = std::max(cameraOf(d.view).getViewWidth(), cameraOf(d.view).getViewHeight());
        side = minSide(d.view.m_hWnd);
    };
    // The drag ends on the desktop's left border: computed once the view's place is known.
    Observed<COpenGLBtn> probe(false, false);
    PreviewDialog measure(probe);
    measure.init = [&](PreviewDialog& d) { GetWindowRect(d.view.m_hWnd, &placed); };
    preview::run(measure, u"ok");
    // The start of the control must lie on the desktop, so that its negated left edge is a client
    // position at or left of the control's own border.
    ASSERT_GE(placed.left, 0);
    // Client x of -placed.left is screen x 0: for a control at 100 the drag ends at client -100.
    const std::u16string script =
        u"drag 1001 40 60 " + win::utf8ToUtf16(std::to_string(-placed.left)) + u" 60\nok";
    POINT cursor{};
    view.after = [&](UINT message, WPARAM) {
        if (message == WM_MOUSEMOVE) GetCursorPos(&cursor);
    };
    preview::run(dialog, script.c_str());
    // The jump lands just inside the right border, not on it, where the next move could trigger a
    // jump back.
    EXPECT_EQ(cursor.x, kDesktopWidth - 2);
    EXPECT_EQ(cursor.y, placed.top + 60);
    // The expected travel ignores the jump: with the control at 100, going from 40 to -100 is -140
    // pixels, and the target moves right by that much in view units.
    const double dx = -placed.left - 40.0;
    EXPECT_NEAR(cameraOf(view).getTarget()->x, target0.x - dx / side * scale, 1e-9);
    EXPECT_NEAR(cameraOf(view).getTarget()->y, target0.y, 1e-12);
}

// A release of the middle button that no middle press of this control began must not end the left
// button's drag nor hand its capture away.
TEST(PreviewButton, AStrayMiddleReleaseIsIgnored) {
    for (bool panAndWheel : {true, false}) {
        Observed<COpenGLBtn> view(false, panAndWheel);
        PreviewDialog dialog(view);
        dialog.init = [&](PreviewDialog& d) {
            fillAndFit(d.view);
            d.view.setMouseMode(1);
            HWND h = d.view.m_hWnd;
            // Messages sent directly are handled before SendMessageW returns, so the state can be
            // checked between press, stray release and real release.
            SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            ASSERT_TRUE(d.view.isDragging());
            SendMessageW(h, WM_MBUTTONUP, 0, MAKELPARAM(10, 10));
            int32_t mode = -1;
            d.view.getMouseMode(mode);
            EXPECT_EQ(mode, 1) << panAndWheel;
            EXPECT_TRUE(d.view.isDragging());
            EXPECT_EQ(GetCapture(), h);
            // The matching left release must still work after the stray one, ending the drag and
            // giving up the capture.
            SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(12, 10));
            EXPECT_FALSE(d.view.isDragging());
            EXPECT_EQ(GetCapture(), nullptr);
        };
        preview::run(dialog, u"ok");
    }
}

TEST(PreviewButton, FrameOnTheParentRedWhenHighlightedElseInTheDialogColour) {
    Observed<COpenGLBtn> view(true, false);
    PreviewDialog dialog(view);
    dialog.init = [](PreviewDialog& d) {
        RECT r{};
        GetWindowRect(d.view.m_hWnd, &r);
        // Passing the rectangle as two points converts both corners at once from screen to the
        // parent's client coordinates, in which the frame is drawn.
        MapWindowPoints(nullptr, d.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        // The frame runs one pixel outside the control. The fifth corner repeats the first, so
        // that line i goes from corner i to i + 1 and the fourth closes the frame.
        const POINT corners[5] = {{r.left - 1, r.top - 1}, {r.right + 1, r.top - 1}, {r.right + 1, r.bottom + 1},
                                  {r.left - 1, r.bottom + 1}, {r.left - 1, r.top - 1}};
        struct Case {
            bool highlight;
            COLORREF color;
            int width;
        };
        for (const Case& c : {Case{true, RGB(255, 0, 0), 1}, Case{false, GetSysColor(COLOR_BTNFACE), 2}}) {
            d.view.setHighlight(c.highlight, true);
            EXPECT_EQ(d.view.isHighlighted(), c.highlight);
            // Clearing first leaves only the lines of this paint to count, not those of the
            // earlier case.
            ui::clearDrawing(d.m_hWnd);
            ui::paint(d.view.m_hWnd);
            std::vector<ui::DrawOp> lines;
            for (const ui::DrawOp& op : ui::drawing(d.m_hWnd))
                if (op.kind == ui::DrawOp::Line) lines.push_back(op);
            ASSERT_EQ(lines.size(), 4u) << c.highlight;
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(lines[i].from.x, corners[i].x);
                EXPECT_EQ(lines[i].from.y, corners[i].y);
                EXPECT_EQ(lines[i].to.x, corners[i + 1].x);
                EXPECT_EQ(lines[i].to.y, corners[i + 1].y);
                EXPECT_EQ(lines[i].penColor, c.color);
                EXPECT_EQ(lines[i].penWidth, c.width);
            }
        }
    };
    preview::run(dialog, u"ok");
}

// A double click and the space bar would press and click a plain button; the preview swallows them.
TEST(PreviewButton, DoubleClicksAndKeysDoNothing) {
    Observed<COpenGLBtn> view(false, true);
    PreviewDialog dialog(view);
    dialog.init = [](PreviewDialog& d) {
        fillAndFit(d.view);
        HWND h = d.view.m_hWnd;
        for (UINT m : {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK}) SendMessageW(h, m, 0, MAKELPARAM(10, 10));
        EXPECT_EQ(GetCapture(), nullptr);
        // A release without a press before it must not produce a click either.
        SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    };
    preview::run(dialog, u"key 1001 space\nok");
    // A button that took the key or the clicks would notify its parent with a command, so an empty
    // list shows that none got through.
    EXPECT_TRUE(dialog.commands.empty());
}

// The menu comes in the resource's language until the text service is in the process; then in the
// user's (Czech here), from the texts of group 18 under the menu's id.
TEST(PreviewButton, PopupMenuIsTranslatedWhenTheTextServiceIsLoaded) {
    ASSERT_NE(preview::previewResources(), nullptr);
    // The first reading expects the untranslated texts, so the service must not have been loaded
    // by anything earlier in the process.
    ASSERT_EQ(GetModuleHandleW(u"PvReoODBC.dll"), nullptr);
    // Builds a new view on each call, so that its menu is set up under the conditions of that
    // moment.
    auto texts = [] {
        Observed<COpenGLBtn> view(false, true);
        view.setPopupMenu(184, 0);
        CMenu& menu = view.topMenu();
        char16_t pop[64] = {}, item[64] = {};
        // The top entry opens a submenu and is fetched by position, while the item inside it is
        // found by its command id.
        menu.GetMenuString(0, pop, 64, MF_BYPOSITION);
        menu.GetSubMenu(0)->GetMenuString(32776, item, 64, MF_BYCOMMAND);
        return std::u16string(pop) + u"/" + item;
    };
    EXPECT_EQ(texts(), u"View/Zoom to extents");
    HMODULE service = LoadLibraryW(u"PvReoODBC.dll");
    ASSERT_NE(service, nullptr);
    using Init = int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t);
    auto init = GetProcAs<Init>(service, "tzODBCInitW");
    auto exit = GetProcAs<void (*)()>(service, "tzODBCExit");
    ASSERT_TRUE(init && exit);
    const std::u16string folder = win::utf8ToUtf16(SCENE_BIN) + u"/";
    ASSERT_EQ(init(folder.c_str(), 1, 1029, nullptr, -1), 1);
    EXPECT_EQ(texts(), u"Pohled/Zobrazit vše");
    // The service is shut down before its library is freed; after that its functions can no longer
    // be called, and later tests find the process without it.
    exit();
    FreeLibrary(service);
}

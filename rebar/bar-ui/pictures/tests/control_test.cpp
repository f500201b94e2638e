// The shape picture control: colours from its flags, the paint sequence, click cycling with the picked-type
// message, dragging under the scripted user, and the drawing primitives.
#include <gtest/gtest.h>

#include <optional>

#include "fixture.h"
#include "picturedlg_ids.h"
#include "ui/script.h"
#include "win/module.h"

using namespace recording;
using pictures_test::Host;

namespace {

// Drives the picture control from outside, by window messages, paints and direct calls, and
// compares the recorded drawing, the public state and the messages its parent receives. Host
// supplies a parent, the control and a font, and its paint returns what was drawn after the black
// frame. Clicks sent straight to the control leave posted messages in the queue, which pickedTypes
// must drain. The last test instead runs a modal dialog under a script, so there the message map
// receives the picks and the dialog records its own position for the drag.
const COLORREF kWindow = GetSysColor(COLOR_WINDOW);

// Takes the picked-type messages out of the parent's queue in posting order, so a second call sees
// just the newer ones. The control has to post them: a sent message would go to the window
// procedure and never be returned here.
std::vector<LPARAM> pickedTypes(HWND parent) {
    std::vector<LPARAM> posted;
    MSG msg;
    while (PeekMessageW(&msg, parent, WM_SHAPE_TYPE_PICKED, WM_SHAPE_TYPE_PICKED, PM_REMOVE)) {
        EXPECT_EQ(msg.wParam, 0u);
        posted.push_back(msg.lParam);
    }
    return posted;
}

TEST(PictureControl, FlagsSetTheBehaviourAndTheActiveLabelColour) {
    CTtBObr plain(0), all(1 | 2 | 4 | 8 | 0x30);
    EXPECT_FALSE(plain.cycleOnClick || plain.notifyParent || plain.dragOnMove);
    EXPECT_TRUE(all.cycleOnClick && all.notifyParent && all.dragOnMove);
    EXPECT_EQ(plain.activeTextColor, kWindow) << "without flag 1 the active labels vanish";
    EXPECT_EQ(all.activeTextColor, RGB(0, 0, 0));
    EXPECT_EQ(plain.labelTextColor, RGB(255, 0, 0));
    EXPECT_EQ(plain.labelBackColor, kWindow);
    EXPECT_EQ(plain.backColor, kWindow);
    // Hiding works by colour alone: the active labels take the background colour of the control,
    // whatever that is at the time.
    all.hideActiveLabels();
    EXPECT_EQ(all.activeTextColor, all.backColor);
}

// The odd client size shows the truncation: 301 / 2 gives cx 150 and 121 / 2 gives cy 60. The
// edges lie 10 inside, so xr is 291 and yb is 111.
TEST(PictureControl, NewControlPaintsAFramedEmptyBoxAndSetsItsReferenceValues) {
    Host host(301, 121);
    host.paint(0);
    ASSERT_EQ(host.all.size(), 2u);
    EXPECT_EQ(host.all[0].kind, ui::DrawOp::Fill);
    EXPECT_EQ(host.all[0].brushColor, kWindow);
    EXPECT_EQ(host.all[1].kind, ui::DrawOp::Frame);
    EXPECT_EQ(host.all[1].rect.right, 301);
    const CTtBObr& c = host.control;
    EXPECT_EQ((std::vector<int>{c.cx, c.cy, c.xl, c.xr, c.yt, c.yb}), (std::vector<int>{150, 60, 10, 291, 10, 111}));

    // Types without a picture draw nothing more, whatever their number.
    for (int type : {-1, 22, 49, 70, 99, 124, 199, 201}) EXPECT_TRUE(host.paint(type).empty()) << type;
}

// The sign of the font height does not matter. The nonzero cases fit four thirds of it rounded up:
// 12 gives 16, 13 gives 17.33 and so 18, 1 gives 2. Height 0 has its own result, 15.
TEST(PictureControl, TextHeightFollowsTheFontHeight) {
    struct Case {
        LONG fontHeight;
        int textHeight;
    } cases[] = {{-12, 16}, {-13, 18}, {12, 16}, {0, 15}, {-1, 2}};
    for (const Case& c : cases) {
        Host host(300, 200, 1, c.fontHeight);
        host.paint(1);
        EXPECT_EQ(host.control.textHeight, c.textHeight) << c.fontHeight;
    }
}

TEST(PictureControl, WithoutAFontOnlyTheBoxIsPainted) {
    Host host(300, 200, 1, -12, false);
    for (int type : CTtBObr::typesWithPictures()) EXPECT_TRUE(host.paint(type).empty()) << type;
    // Host::paint also returns an empty list when it finds no frame, so this count confirms that
    // the fill and the frame were still drawn.
    EXPECT_EQ(host.all.size(), 2u);
}

// Left steps forward and right steps back, with double-click messages acting like presses. Group 0
// wraps between 1 and 20, group 1 between 50 and 67, group 2 between 100 and 120. A type beyond
// the wrap just counts on, as 21 to 22, and in group 3 type 20 goes to 21.
TEST(PictureControl, ClicksStepThroughTheGroupAndPostThePickedType) {
    struct Case {
        int group, type;
        UINT message;
        int expected;
    } cases[] = {
        {0, 20, WM_LBUTTONDOWN, 1},    {0, 1, WM_RBUTTONDOWN, 20},     {0, 21, WM_LBUTTONDOWN, 22},
        {0, 5, WM_LBUTTONDBLCLK, 6},   {0, 5, WM_RBUTTONDBLCLK, 4},    {1, 67, WM_LBUTTONDOWN, 50},
        {1, 50, WM_RBUTTONDOWN, 67},   {1, 68, WM_LBUTTONDOWN, 69},    {2, 120, WM_LBUTTONDOWN, 100},
        {2, 100, WM_RBUTTONDOWN, 120}, {2, 200, WM_LBUTTONDOWN, 201},  {3, 20, WM_LBUTTONDOWN, 21},
    };
    for (const Case& c : cases) {
        Host host(200, 120, 2 | 4);
        host.control.setShapeGroup(c.group);
        host.control.setShapeType(c.type);
        // A nonzero start value makes the reset to 0 by the step visible.
        host.control.activeDimension = 5;
        host.control.SendMessage(c.message, c.message == WM_RBUTTONDOWN || c.message == WM_RBUTTONDBLCLK ? MK_RBUTTON : MK_LBUTTON, 0);
        EXPECT_EQ(host.control.shapeType, c.expected) << c.group << " " << c.type;
        EXPECT_EQ(host.control.activeDimension, 0);
        EXPECT_EQ(pickedTypes(host.parent.GetSafeHwnd()), std::vector<LPARAM>{c.expected});
    }

    // A double click is a press and then a double-click message: two steps. Releases do nothing.
    Host host(200, 120, 2);
    // From 19 the press gives 20 and the double click wraps to 1. No group is set here, so this
    // also shows that a new control wraps at 20.
    host.control.setShapeType(19);
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_RBUTTONUP})
        host.control.SendMessage(m, 0, 0);
    EXPECT_EQ(host.control.shapeType, 1);
    EXPECT_TRUE(pickedTypes(host.parent.GetSafeHwnd()).empty()) << "no notify flag";

    // Notifying without cycling posts the unchanged type, negative ones sign-extended.
    Host notify(200, 120, 4);
    for (int type : {7, -3}) {
        notify.control.setShapeType(type);
        notify.control.activeDimension = 3;
        notify.control.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, 0);
        EXPECT_EQ(notify.control.shapeType, type);
        // The active dimension survives, because it is the step to another type that resets it,
        // not the click.
        EXPECT_EQ(notify.control.activeDimension, 3);
        EXPECT_EQ(pickedTypes(notify.parent.GetSafeHwnd()), std::vector<LPARAM>{type});
    }
}

TEST(PictureControl, PrimitivesDrawTheirStrokes) {
    Host host(100, 100);
    HDC h = GetDC(host.control.GetSafeHwnd());
    CDC* dc = CDC::FromHandle(h);
    CTtBObr& c = host.control;
    c.drawCrossMark(dc, 50, 50);
    c.drawPointMark(dc, 50, 50);
    c.drawSteepTick(dc, 50, 50);
    c.drawFlatTick(dc, 50, 50);
    // The last four arguments are the extension lengths before and after the line at each end,
    // with -1 meaning 10. At x 10 the pair -1, 3 gives y 30 to 43 around 40; at x 90 the pair 0,
    // -1 gives 40 to 50.
    c.drawDimensionH(dc, 10, 90, 40, -1, 3, 0, -1);
    c.drawDimensionV(dc, 20, 10, 90, 4, -1, -1, 0);
    // The open forms draw an extension line at the second end alone, here at x 30 from y 60 to 80,
    // but ticks at both ends.
    c.drawDimensionHOpen(dc, 10, 30, 70);
    c.drawDimensionVOpen(dc, 80, 30, 10);
    ReleaseDC(host.control.GetSafeHwnd(), h);
    Ops ops = ui::drawing(host.control.GetSafeHwnd());
    std::vector<std::pair<POINT, POINT>> expected = {
        {{45, 45}, {55, 55}}, {{45, 55}, {55, 45}},                                          // cross
        {{50, 45}, {50, 55}}, {{45, 50}, {55, 50}},                                          // point mark
        {{48, 55}, {52, 45}}, {{45, 50}, {55, 50}},                                          // steep, flat
        {{10, 40}, {90, 40}}, {{10, 30}, {10, 43}}, {{90, 40}, {90, 50}}, {{5, 45}, {15, 35}}, {{85, 45}, {95, 35}},
        {{20, 10}, {20, 90}}, {{16, 10}, {30, 10}}, {{10, 90}, {20, 90}}, {{15, 15}, {25, 5}}, {{15, 95}, {25, 85}},
        {{10, 70}, {30, 70}}, {{30, 60}, {30, 80}}, {{5, 75}, {15, 65}}, {{25, 75}, {35, 65}},
        {{80, 30}, {80, 10}}, {{70, 10}, {90, 10}}, {{75, 35}, {85, 25}}, {{75, 15}, {85, 5}},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by i. Order and
    // direction of the strokes count too.
    ASSERT_EQ(ops.size(), expected.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_TRUE(same(ops[i].from, expected[i].first) && same(ops[i].to, expected[i].second))
            << i << ": " << ops[i].from.x << "," << ops[i].from.y << " " << ops[i].to.x << "," << ops[i].to.y;
    }
}

// SafeUnitVector2d changes its argument and also returns the result. A zero vector stays zero
// instead of being divided by its length; (3, -4) has length 5 and becomes (0.6, -0.8).
TEST(PictureControl, UnitVectorsAndDistances) {
    OdGeVector2d zero(0, 0), v(3, -4);
    OdGeVector2d copy = SafeUnitVector2d(zero);
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(copy.y, 0.0);
    copy = SafeUnitVector2d(v);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, -0.8);
    EXPECT_DOUBLE_EQ(copy.y, -0.8);
    EXPECT_EQ(PointDistance(OdGePoint2d(7, 9), OdGePoint2d(7, 9)), 0.0);
    EXPECT_DOUBLE_EQ(PointDistance(OdGePoint2d(1, 1), OdGePoint2d(4, 5)), 5.0);
}

class FocusOwner : public CWnd {
public:
    bool focused = false;

protected:
    void OnSetFocus(CWnd*) { focused = true; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FocusOwner, CWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

// The control as the bar dialogs hold it: control 1000 of a template, bound by data exchange.
class PictureDlg : public CDialog {
public:
    PictureDlg() : CDialog(IDD_PICTURE) {}
    CTtBObr picture{2 | 4 | 8};
    // A popup without a parent, so closing the dialog does not destroy it; the test does that
    // itself after DoModal.
    FocusOwner owner;
    std::vector<LPARAM> picked;
    CRect startRect;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_PICTURE, picture); }
    BOOL OnInitDialog() override {
        // Has to come first: it runs DoDataExchange, which binds picture to its window before the
        // settings below are made.
        CDialog::OnInitDialog();
        owner.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
        picture.setShapeGroup(0);
        picture.setShapeType(19);
        picture.dragWindow = this;
        picture.ownerWindow = &owner;
        return TRUE;
    }
    LRESULT OnPicked(WPARAM, LPARAM type) {
        // The first pick arrives before the drag, so this is the position the dialog is dragged
        // from.
        if (picked.empty()) GetWindowRect(&startRect);
        picked.push_back(type);
        return 0;
    }
    void OnCancel() override {
        // Read before the base class ends the dialog, as its window no longer exists once DoModal
        // returns.
        GetWindowRect(&endRect);
        capturedAtEnd = picture.captured;
        CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()

public:
    CRect endRect;
    // Starts as true so that the check fails if OnCancel never ran.
    bool capturedAtEnd = true;
};
BEGIN_MESSAGE_MAP(PictureDlg, CDialog)
    ON_MESSAGE(WM_SHAPE_TYPE_PICKED, OnPicked)
END_MESSAGE_MAP()

TEST(PictureControl, ScriptedUserCyclesAndDragsTheDialog) {
    ui::script::clear();
    HMODULE resources = LoadLibraryW(u"PictureTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    // Held in an optional so that the module state can be switched back by reset before the
    // library is freed.
    std::optional<AFX_MAINTAIN_STATE2> state(AfxGetStaticModuleState());
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
    {
        PictureDlg dlg;
        // Two clicks step 19, 20, 1; a right click back to 20. The hover takes the offset of the cursor in the
        // dialog; the drag's press steps on to 1 and its two moves carry the dialog; the move after the
        // release ends the drag.
        ASSERT_TRUE(ui::script::load(u"click 1000; click 1000; rclick 1000; move 1000 10 10; "
                                     u"drag 1000 10 10 30 20; move 1000 30 20; cancel"));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The three clicks give 20, 1 and 20, and the press that begins the drag gives the last 1.
        EXPECT_EQ(dlg.picked, (std::vector<LPARAM>{20, 1, 20, 1}));
        EXPECT_EQ(dlg.picture.shapeType, 1);
        // The first move carries the cursor from (10, 10) to (20, 15); the second to (30, 20) of the control
        // as it then lies.
        EXPECT_EQ(dlg.endRect.left - dlg.startRect.left, 30);
        // The moves add up: 5 down from y 10 to 15, then 10 more because y 20 is measured on the
        // control already moved, 15 in all. Across it is 10 and 20, so 30.
        EXPECT_EQ(dlg.endRect.top - dlg.startRect.top, 15);
        EXPECT_FALSE(dlg.capturedAtEnd);
        EXPECT_TRUE(dlg.owner.focused) << "the end of the drag gives the focus to the owner window";
        EXPECT_EQ(ui::script::errorCount(), 0u);
        dlg.owner.DestroyWindow();
    }
    // The resource handle goes back while the switched module state is still current, then the
    // state, and the library last, when the dialog that used its template is gone.
    AfxSetResourceHandle(previous);
    state.reset();
    FreeLibrary(resources);
    ui::script::clear();
}

}  // namespace

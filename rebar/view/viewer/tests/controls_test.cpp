// The viewer dialogs' controls on a test page driven by the scripted user: what each tells the page, and
// that Enter applies a value without closing the dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ViewerControls.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Stands in for both the dialog that owns the controls and the view the rotate button turns, and
// records what reaches it: turns, entry notices and OK presses. The fixture builds a new page for
// each of its tests, runs scripted input on the page's window and pumps the message queue; the
// assertions then read the records. The records only grow, so a test that wants the effect of one
// action clears them just before it.
class Page : public CDialog, public ViewTurner {
public:
    Edit edit, other;
    Roletka combo;
    ColorButton colour;
    BitmapBtn rotate;
    // What the rotate button asked of the view: "on", "off", "z <degrees>", "x <degrees>", "step".
    std::vector<std::string> turns;
    void setInteracting(bool on) override { turns.push_back(on ? "on" : "off"); }
    // Rounded to the nearest degree, because a cast alone would cut -19.9999 to -19 and upset the
    // sums taken from these strings.
    void rotateAboutWorldZ(double a) override { turns.push_back("z " + std::to_string(long(std::lround(a * kDegreesPerRadian)))); }
    void rotateAboutViewX(double a) override { turns.push_back("x " + std::to_string(long(std::lround(a * kDegreesPerRadian)))); }
    void endDragStep() override { turns.push_back("step"); }
    // The notice code and the window of the control that sent it, in order of arrival.
    std::vector<std::pair<WPARAM, HWND>> notices;
    int oks = 0;

protected:
    // Ties the members to the template's controls by id; the scripts address the controls by the
    // same numbers.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 1001, edit);
        DDX_Control(dx, 1002, combo);
        DDX_Control(dx, 1003, colour);
        DDX_Control(dx, 1004, other);
        DDX_Control(dx, 1005, rotate);
    }
    BOOL OnInitDialog() override {
        // The base class comes first: its data exchange attaches combo to its window, and the
        // strings can only be added after that.
        CDialog::OnInitDialog();
        for (const char16_t* lens : {u"20", u"35", u"50"}) combo.AddString(lens);
        return TRUE;
    }
    // Counts instead of calling the base class, which would end the dialog. An Enter that slips
    // past a control therefore shows up as a number and the page stays open.
    void OnOK() override { ++oks; }
    LRESULT onEntry(WPARAM code, LPARAM control) {
        notices.emplace_back(code, reinterpret_cast<HWND>(control));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Page, CDialog)
    ON_MESSAGE(kMsgEntryDone, onEntry)
END_MESSAGE_MAP()

void pump() {
    MSG msg;
    // Peeking returns once the queue is empty, where GetMessage would block. Messages posted by a
    // handler during the loop are still handled in the same call.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

class ViewerControls : public ::testing::Test {
protected:
    void SetUp() override {
        ui::script::clear();
        resources = LoadLibraryW(win::utf8ToUtf16(CONTROLS_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        previous = AfxGetResourceHandle();
        // Must come before Create, which looks for dialog template 900 in the current resource
        // module.
        AfxSetResourceHandle(resources);
        page = std::make_unique<Page>();
        ASSERT_TRUE(page->Create(900, nullptr));
        page->ShowWindow(SW_SHOW);
        pump();
        // Creating and showing the page may already have caused notices; each test starts without
        // them.
        page->notices.clear();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, so there may be no page or no
        // window. The window goes before its object, while the object can still handle the closing
        // messages.
        if (page && page->m_hWnd) page->DestroyWindow();
        page.reset();
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    void run(const char16_t* actions) {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(page->m_hWnd, actions, &error)) << error;
        // Notices still waiting in the queue arrive before the caller looks at the records.
        pump();
    }
    // The notices of one control, by their first parameter.
    std::vector<WPARAM> noticesOf(const CWnd& control) const {
        // Repeats are kept, so comparing with a one-element list also proves that a control told
        // the page once and not twice.
        std::vector<WPARAM> out;
        for (const auto& [code, hwnd] : page->notices)
            if (hwnd == control.m_hWnd) out.push_back(code);
        return out;
    }

    HMODULE resources = nullptr;
    HINSTANCE previous = nullptr;
    std::unique_ptr<Page> page;
};

TEST_F(ViewerControls, EnterInAnEditAppliesWithoutClosing) {
    run(u"type 1001 \"42.5\"");
    page->notices.clear();
    run(u"key 1001 enter");
    EXPECT_EQ(noticesOf(page->edit), (std::vector<WPARAM>{kEntryDoneText}));
    EXPECT_EQ(page->oks, 0);
    // Applying leaves the whole text selected: the four characters of "42.5" give 0 to 4. The -1
    // start values show that GetSel really filled both in.
    int start = -1, end = -1;
    page->edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
}

TEST_F(ViewerControls, LeavingAnEditApplies) {
    run(u"type 1001 \"7\"");
    page->notices.clear();
    run(u"type 1004 \"x\"");  // the focus moves on
    EXPECT_EQ(noticesOf(page->edit), (std::vector<WPARAM>{kEntryDoneText}));
    EXPECT_TRUE(noticesOf(page->other).empty());
}

TEST_F(ViewerControls, AComboAppliesAChoiceAndEnter) {
    run(u"select 1002 \"35\"");
    // How many notices a choice causes is left open; there must be at least one, and each must
    // carry the text code.
    EXPECT_FALSE(noticesOf(page->combo).empty());
    for (WPARAM code : noticesOf(page->combo)) EXPECT_EQ(code, kEntryDoneText);
    run(u"type 1002 \"85\"");
    page->notices.clear();
    // Enter as it reaches the combo in pre-translation from its edit field: the key-down applies, neither
    // goes on to the dialog; other keys pass.
    HWND field = ::GetWindow(page->combo.m_hWnd, GW_CHILD);
    ASSERT_NE(field, nullptr);
    struct Case { UINT message; WPARAM key; BOOL swallowed; size_t notices; } cases[] = {
        {WM_KEYDOWN, VK_RETURN, TRUE, 1}, {WM_KEYUP, VK_RETURN, TRUE, 0}, {WM_KEYDOWN, 'A', FALSE, 0}};
    for (const Case& c : cases) {
        // The sums differ, so a failure names its case: 269 for Enter down, 270 for Enter up, 321
        // for A.
        SCOPED_TRACE(c.message + c.key);
        page->notices.clear();
        MSG msg{field, c.message, c.key, 1, 0, {0, 0}};
        EXPECT_EQ(page->combo.PreTranslateMessage(&msg), c.swallowed);
        pump();
        EXPECT_EQ(noticesOf(page->combo).size(), c.notices);
    }
    // The start of the selection is in the low word and its end in the high word; 0 and 2 cover
    // the whole of "85".
    DWORD selection = DWORD(page->combo.GetEditSel());
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 2);
    EXPECT_EQ(page->oks, 0);

    // Leaving it applies too.
    page->notices.clear();
    // Enter has already applied "85", yet leaving the field with the same text sends one more
    // notice.
    run(u"type 1004 \"x\"");
    EXPECT_EQ(noticesOf(page->combo), (std::vector<WPARAM>{kEntryDoneText}));
}

TEST_F(ViewerControls, TheColourDialogBehindTheSwatch) {
    CString caption;
    page->colour.GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    page->colour.setColor(RGB(1, 2, 3));

    // The answer to the colour dialog stands before the click, since the click opens the dialog
    // that uses it. The empty notices below cover setColor as well as the cancelled dialog.
    run(u"color cancel\nclick 1003");
    EXPECT_EQ(page->colour.getColor(), RGB(1, 2, 3));
    EXPECT_TRUE(page->notices.empty());

    run(u"color 200 100 50\nclick 1003");
    EXPECT_EQ(page->colour.getColor(), RGB(200, 100, 50));
    EXPECT_EQ(noticesOf(page->colour), (std::vector<WPARAM>{kEntryDoneColour}));

    bool filled = false;
    // Looks at what the button draws, as a stored colour alone would not prove that the swatch
    // shows it.
    for (const ui::DrawOp& op : ui::paint(page->colour.m_hWnd))
        filled = filled || (op.kind == ui::DrawOp::Fill && op.brushColor == RGB(200, 100, 50));
    EXPECT_TRUE(filled);
}

TEST_F(ViewerControls, TheRotateButtonsPictures) {
    HMODULE viewerResources = LoadLibraryW(win::utf8ToUtf16(VIEWER_TZR).c_str());
    ASSERT_NE(viewerResources, nullptr) << win::moduleLoadError();
    // The pictures live in another module than the page's template. TearDown puts the earlier
    // handle back.
    AfxSetResourceHandle(viewerResources);
    page->rotate.setBitmaps(130, 0);  // a missing id changes nothing
    EXPECT_EQ(page->rotate.getWidth(), 0);
    EXPECT_EQ(page->rotate.getPalette(), nullptr);
    page->rotate.setBitmaps(130, 129);
    EXPECT_EQ(page->rotate.getWidth(), 32);
    EXPECT_EQ(page->rotate.getHeight(), 32);
    ASSERT_NE(page->rotate.getPalette(), nullptr);
    const std::vector<PALETTEENTRY> entries = ui::paletteEntries(page->rotate.getPalette());
    ASSERT_EQ(entries.size(), 16u);  // a 4-bit picture's colour table
    EXPECT_EQ(entries[1].peBlue, 128);
    EXPECT_EQ(entries[2].peRed, 200);
    EXPECT_EQ(entries[2].peFlags, 0);
    std::vector<DWORD> rops;
    bool face = false;
    for (const ui::DrawOp& op : ui::paint(page->rotate.m_hWnd)) {
        if (op.kind == ui::DrawOp::Blit) rops.push_back(op.rop);
        face = face || (op.kind == ui::DrawOp::Fill && op.brushColor == GetSysColor(COLOR_BTNFACE));
    }
    EXPECT_TRUE(face);
    // The order matters: SRCAND first blackens the picture's place through the mask, then SRCPAINT
    // ORs the picture in. The other way round, the mask would wipe the picture out.
    EXPECT_EQ(rops, (std::vector<DWORD>{SRCAND, SRCPAINT}));
    FreeLibrary(viewerResources);
}

// Left to right turns the view about the world's vertical axis by minus a degree a pixel; the cursor goes
// back to where the drag began.
TEST_F(ViewerControls, ARotateDragTurnsTheView) {
    // Twenty pixels to the right, from 5 to 25, with the height unchanged: -20 degrees about z and
    // none about x.
    run(u"drag 1005 5 10 25 10");
    ASSERT_GE(page->turns.size(), 4u);
    EXPECT_EQ(page->turns.front(), "on");
    long z = 0, x = 0;
    for (const std::string& t : page->turns) {
        // The turns are summed because a drag may arrive in one move or several. The search at
        // position 0 only matches the prefix, and the number starts after its two characters.
        if (t.rfind("z ", 0) == 0) z += std::stol(t.substr(2));
        if (t.rfind("x ", 0) == 0) x += std::stol(t.substr(2));
    }
    EXPECT_EQ(z, -20);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(page->turns[page->turns.size() - 2], "off");
    EXPECT_EQ(page->turns.back(), "step");
    EXPECT_FALSE(page->rotate.isDragging());
    // The press is in the button's client coordinates and GetCursorPos answers in screen
    // coordinates, so it is converted before comparing.
    POINT cursor{}, press{5, 10};
    GetCursorPos(&cursor);
    ::ClientToScreen(page->rotate.m_hWnd, &press);
    EXPECT_EQ(cursor.x, press.x);
    EXPECT_EQ(cursor.y, press.y);
}

TEST(ViewerDrag, TheCursorWrapsAtTheDesktopsEdges) {
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const LONG l = desktop.left, r = desktop.right, t = desktop.top, b = desktop.bottom;
    // A jump moves the last position along with the cursor, so the step between them survives. In
    // the first case it is l - (l + 3) = -3 before and (r - 2) - (r + 1) = -3 after; the last
    // position may thus lie outside the desktop. The right and bottom bounds are exclusive, which
    // makes r - 1 and b - 1 the edge pixels.
    struct Case { POINT cursor, last, cursorAfter, lastAfter; bool jumped; } cases[] = {
        {{l, 100}, {l + 3, 100}, {r - 2, 100}, {r + 1, 100}, true},  // leftwards on from the right
        {{r - 1, 100}, {r - 5, 100}, {l + 4, 100}, {l, 100}, true},  // rightwards on from the left
        {{200, t}, {200, t + 2}, {200, b - 2}, {200, b}, true},
        {{200, b - 1}, {200, b - 4}, {200, t + 3}, {200, t}, true},
        {{300, 300}, {310, 290}, {300, 300}, {310, 290}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor.x * 10000 + c.cursor.y);
        // Copies, since the call changes both points in place.
        POINT cursor = c.cursor, last = c.last;
        EXPECT_EQ(WrapCursorAtDesktop(cursor, last), c.jumped);
        EXPECT_EQ(cursor.x, c.cursorAfter.x);
        EXPECT_EQ(cursor.y, c.cursorAfter.y);
        EXPECT_EQ(last.x, c.lastAfter.x);
        EXPECT_EQ(last.y, c.lastAfter.y);
        // The real cursor must have moved too, not just the variable. Without a jump nothing has
        // placed it, so there is nothing to compare.
        if (c.jumped) {
            POINT now{};
            GetCursorPos(&now);
            EXPECT_EQ(now.x, c.cursorAfter.x);
            EXPECT_EQ(now.y, c.cursorAfter.y);
        }
    }
}

TEST(ViewerColourButton, FloatsAndBytes) {
    // Fractions are cut, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.999 * 255 = 254.7 gives
    // 254.
    struct Case { float r, g, b; COLORREF bytes; } cases[] = {
        {1.0f, 0.5f, 0.0f, RGB(255, 127, 0)},
        {0.999f, 0.004f, 0.2f, RGB(254, 1, 51)},
        {-1.0f, 2.0f, 1e30f, RGB(0, 255, 255)},  // out of range: the nearest end
    };
    for (const Case& c : cases) {
        // No window is created; the colour is kept and converted without one.
        ColorButton button;
        button.setColorFromFloats(c.r, c.g, c.b);
        EXPECT_EQ(button.getColor(), c.bytes);
    }
    ColorButton button;
    button.setColor(RGB(255, 0, 51));
    // The nines must be overwritten, with 51 / 255 giving 0.2, while the fourth value must keep
    // its 0.25: the button writes three components and leaves alpha to the caller.
    float rgba[4] = {9, 9, 9, 0.25f};
    button.getColorAsFloats(rgba);
    EXPECT_EQ(rgba[0], 1.0f);
    EXPECT_EQ(rgba[1], 0.0f);
    EXPECT_FLOAT_EQ(rgba[2], 0.2f);
    EXPECT_EQ(rgba[3], 0.25f);
}

}  // namespace

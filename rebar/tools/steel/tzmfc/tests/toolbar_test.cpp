// The toolbar of button objects: creation and its failure, drop-down selections and their menu, icons
// loaded once, tooltips cut to the notification's buffer, and the callbacks of controls on the bar.
#include <gtest/gtest.h>

#include "tzToolBar.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "ui/tooltips.h"

using namespace tzMFC;
using Bar = tzToolBar;

namespace {

// Notes the commands that arrive at the frame, which is the bar's parent and so the receiver of a
// drop-down's choice.
class Owner : public CFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // lParam is the control's window when a control sends the command and 0 for a menu, so
        // only commands sent like a menu's are noted.
        if (!lParam) commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

class SteelToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Not deleted in the fixture: an MFC frame deletes itself when its window is destroyed.
        owner = new Owner;
        ASSERT_TRUE(owner->Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
    }
    void TearDown() override
    {
        // The bar goes first, while the owner that holds its window still exists.
        bar.reset();
        if (owner->GetSafeHwnd()) owner->DestroyWindow();
    }
    // Gives a separator 50 wide, a check button 100 that starts checked, and a drop-down of two
    // items, at indexes 0, 1 and 2. Each call points dropDown at the new list's button, which
    // lives only as long as that list.
    Bar::buttonList* buttons(size_t selected = 1)
    {
        auto* list = new Bar::buttonList;
        list->buttons.emplace_back(new Bar::buttonSeparator(50));
        list->buttons.emplace_back(new Bar::buttonNormal(100, 2, 1, u"toggle", 9001));
        dropDown = new Bar::buttonDropDown(true, selected, new Bar::buttonNormal(201, 0, 0, u"first", 9002),
                                           new Bar::buttonNormal(202, 0, 0, u"second", 9003), nullptr);
        dropDown->m_tooltip = u"modes";
        list->buttons.emplace_back(dropDown);
        return list;
    }
    bool make(Bar::buttonList* list)
    {
        bar = std::make_unique<Bar>();
        // 40000 is the bar's control id; the tests use it when they send its notices to the owner.
        // The list belongs to the bar from here on, even if creation fails.
        return bar->createButtons(owner, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x800, 40000, list, CSize(16, 16));
    }
    // Sends the request straight to the bar and returns the handler's result, which is 0 for an
    // unknown id.
    LRESULT tooltip(UINT id, NMTTDISPINFOW& info)
    {
        info.hdr.code = TTN_NEEDTEXTW;
        info.hdr.idFrom = id;
        return bar->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
    }

    Owner* owner = nullptr;
    std::unique_ptr<Bar> bar;
    Bar::buttonDropDown* dropDown = nullptr;
};

}  // namespace

TEST_F(SteelToolBarTest, ButtonsTakeTheirCommandsStylesAndStates)
{
    ASSERT_TRUE(make(buttons()));
    CToolBarCtrl& ctrl = bar->GetToolBarCtrl();
    ASSERT_EQ(ctrl.GetButtonCount(), 3);
    TBBUTTON b{};
    ASSERT_TRUE(ctrl.GetButton(0, &b));
    EXPECT_TRUE(b.fsStyle & TBSTYLE_SEP);
    // For a separator the control keeps the width in the image field.
    EXPECT_EQ(b.iBitmap, 50);
    EXPECT_TRUE(ctrl.IsButtonChecked(100));
    EXPECT_EQ(dropDown->m_command, 0xFFE0u) << "the first automatic command";
    EXPECT_EQ(dropDown->m_selected, 1u);
    EXPECT_TRUE(bar->GetStyle() & 0x800);
    EXPECT_EQ(ctrl.GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS, static_cast<DWORD>(TBSTYLE_EX_DRAWDDARROWS));
    // A toolbar that has its window already is not made again, and the list given is let go.
    EXPECT_FALSE(bar->createButtons(owner, WS_CHILD | WS_VISIBLE, 0, 40001, buttons(), CSize(16, 16)));
    // The refused call has deleted its list, and dropDown pointed into it, so only the control is
    // looked at from here.
    EXPECT_EQ(ctrl.GetButtonCount(), 3);
}

TEST_F(SteelToolBarTest, ADropDownsSelectionPastItsItemsStartsAtTheFirst)
{
    ASSERT_TRUE(make(buttons(7)));
    EXPECT_EQ(dropDown->m_selected, 0u);
    // The style is taken even though the selection is refused: 10 is the check style 2 plus the
    // drop-down style 8.
    bar->setDropDownState(2, 5, 10);
    EXPECT_EQ(dropDown->m_selected, 0u) << "an item it does not have is not selected";
    EXPECT_EQ(dropDown->m_style, 10u);
    bar->setDropDownState(2, 1, 2);
    EXPECT_EQ(dropDown->m_selected, 1u);
    TBBUTTON b{};
    ASSERT_TRUE(bar->GetToolBarCtrl().GetButton(2, &b));
    EXPECT_EQ(b.fsStyle, 2);
    bar->setDropDownState(1, 0, 10);  // a normal button is left alone
    ASSERT_TRUE(bar->GetToolBarCtrl().GetButton(1, &b));
    // Still the 2 it was made with, not the 10 passed in.
    EXPECT_EQ(b.fsStyle, 2);
}

TEST_F(SteelToolBarTest, TheMenuSendsTheChosenItemsCommandOnlyWhenItChanges)
{
    ASSERT_TRUE(make(buttons(0)));
    NMTOOLBARW notice{};
    notice.hdr.hwndFrom = bar->GetSafeHwnd();
    notice.hdr.code = TBN_DROPDOWN;
    notice.iItem = static_cast<int>(dropDown->m_command);
    ui::popupClear();
    // The commands add up over the steps, as the owner's list is never cleared. Choosing 1 keeps
    // the first item and sends nothing, 2 sends 202, 0 is a cancelled menu, and 1 then goes back
    // and sends 201.
    struct Step {
        UINT answer;
        std::vector<UINT> commands;
        size_t selected;
    } steps[] = {{1, {}, 0}, {2, {202}, 1}, {0, {202}, 1}, {1, {202, 201}, 0}};
    for (const Step& s : steps) {
        // Queued beforehand, because the menu opens and returns inside the SendMessage below.
        ui::menuPushAnswer(s.answer);
        // Goes to the owner, as a toolbar control would send it; MFC reflects it back to the bar.
        owner->SendMessage(WM_NOTIFY, 40000, reinterpret_cast<LPARAM>(&notice));
        EXPECT_EQ(owner->commands, s.commands) << s.answer;
        EXPECT_EQ(dropDown->m_selected, s.selected) << s.answer;
    }
    // The menu opened every time, also in the two steps that changed nothing.
    ASSERT_EQ(ui::popupLog().size(), 4u);
    // A notice of a command no button handles opens nothing.
    notice.iItem = 4242;
    owner->SendMessage(WM_NOTIFY, 40000, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(ui::popupLog().size(), 4u);
}

TEST_F(SteelToolBarTest, AMissingIconIsTriedOnce)
{
    ASSERT_TRUE(make(buttons()));
    int cached = -1;
    EXPECT_EQ(bar->iconIndex(31999, cached), -1);
    // The failure is kept in the caller's variable, so the second call does not look for the
    // resource.
    EXPECT_EQ(cached, -2);
    EXPECT_EQ(bar->iconIndex(31999, cached), -1);
    EXPECT_EQ(cached, -2) << "not tried again";
    int fromCache = 3;
    // A known index is returned as it is, whatever the icon number.
    EXPECT_EQ(bar->iconIndex(31999, fromCache), 3);
}

TEST_F(SteelToolBarTest, TooltipsComeFromTheButtonsCutToTheirBuffer)
{
    auto* list = buttons();
    // Longer than the buffer of 80, so 79 characters must arrive.
    const std::u16string long_(120, u'w');
    list->buttons.emplace_back(new Bar::buttonNormal(300, 0, 0, long_.c_str(), 0));
    ASSERT_TRUE(make(list));
    // 201 is an item inside the drop-down and not a button, so it is refused just like the unknown
    // 4242.
    struct Case {
        UINT id;
        bool handled;
        std::u16string text;
    } cases[] = {{100, true, u"toggle"}, {0xFFE0, true, u"modes"}, {201, false, u""}, {4242, false, u""},
                 {300, true, std::u16string(79, u'w')}};
    for (const Case& c : cases) {
        // Zeroed for each case, so an unhandled request leaves the text empty.
        NMTTDISPINFOW info{};
        const LRESULT r = tooltip(c.id, info);
        EXPECT_EQ(r != 0, c.handled) << c.id;
        EXPECT_EQ(std::u16string(info.szText), c.text) << c.id;
    }
    // A tool given by its window answers for the window's control id.
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, bar->GetSafeHwnd(),
                               reinterpret_cast<HMENU>(uintptr_t{100})));
    NMTTDISPINFOW byWindow{};
    byWindow.hdr.code = TTN_NEEDTEXTW;
    byWindow.hdr.idFrom = reinterpret_cast<UINT_PTR>(child.GetSafeHwnd());
    byWindow.uFlags = TTF_IDISHWND;
    // wParam is 0 here, so the right text can only come from the control id of the child window,
    // 100.
    EXPECT_NE(bar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&byWindow)), 0);
    EXPECT_EQ(std::u16string(byWindow.szText), u"toggle");
    child.DestroyWindow();
    // The single-byte request is answered in the ANSI code page.
    NMTTDISPINFOA narrow{};
    narrow.hdr.code = TTN_NEEDTEXTA;
    narrow.hdr.idFrom = 100;
    EXPECT_NE(bar->SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&narrow)), 0);
    EXPECT_STREQ(narrow.szText, "toggle");
    EXPECT_EQ(tooltipText(nullptr), u"");
    // Below 0x10000 the value is taken as a resource id and never read as a pointer.
    EXPECT_EQ(tooltipText(reinterpret_cast<const char16_t*>(uintptr_t{31998})), u"") << "a string it cannot find";
}

TEST_F(SteelToolBarTest, CallbacksTakeTheCommandsOfControlsOnTheBar)
{
    ASSERT_TRUE(make(buttons()));
    struct Seen {
        std::vector<std::pair<WPARAM, size_t>> calls;
    } seen;
    // The callback is a plain function and the lambda captures nothing, so its state travels
    // through the user pointer.
    bar->addCommandCallback(30000, &seen, [](void* user, WPARAM w, LPARAM, size_t index) -> BOOL {
        static_cast<Seen*>(user)->calls.emplace_back(w, index);
        return TRUE;
    });
    // The 9 in the high word plays no part in the match; 30001 matches no callback and goes on to
    // the base class.
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(30000, 9), 0);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(30001, 9), 0);
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0].first, MAKEWPARAM(30000, 9));
    // The index is the callback's place in the order of registration.
    EXPECT_EQ(seen.calls[0].second, 0u);
}

TEST_F(SteelToolBarTest, MenuImagesAreMeasuredAndDrawnByTheBar)
{
    ASSERT_TRUE(make(buttons(0)));
    // Two images of their own for the items (icon handles stand for numbers no module has).
    for (auto& item : dropDown->m_items) item->m_image = bar->images().Add(reinterpret_cast<HICON>(uintptr_t{31990}));
    // The items now hold valid image indexes, so iconIndex returns those and does not try to load
    // 9002 and 9003.
    dropDown->m_imagesInMenu = true;
    NMTOOLBARW notice{};
    notice.hdr.hwndFrom = bar->GetSafeHwnd();
    notice.hdr.code = TBN_DROPDOWN;
    notice.iItem = static_cast<int>(dropDown->m_command);
    ui::popupClear();
    // Cancels the menu; only what was drawn in it matters here.
    ui::menuPushAnswer(0);
    owner->SendMessage(WM_NOTIFY, 40000, reinterpret_cast<LPARAM>(&notice));
    ASSERT_EQ(ui::popupLog().size(), 1u);
    size_t blits = 0;
    for (const ui::DrawOp& op : ui::popupDrawing(0))
        if (op.kind == ui::DrawOp::Blit) {
            ++blits;
            EXPECT_EQ(op.rect.right - op.rect.left, 16);
        }
    EXPECT_EQ(blits, 2u) << "one image per item, centred in its row";
    // Proposes a height of 10; the image's 16 plus 4 is larger and wins.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 1, 0, 10, 0};
    bar->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemWidth, 20u);
    EXPECT_EQ(measure.itemHeight, 20u);
    measure.itemHeight = 30;
    bar->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, 30u) << "the larger of the proposed and the image's";
}

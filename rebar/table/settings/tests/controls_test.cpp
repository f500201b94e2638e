// The library's controls on a dialog of the test's own, driven by the scripted user, in the host started
// in the test's process with the base plug-in of bin (the drawing's settings: sizes on paper in
// millimetres with one decimal, the drawing at 1:50 in millimetres; the host's colour palette), the
// formwork plug-in of bin (the host's background) and a registry file of the test's own. A picture of the dialog is left in
// build/tests/table_settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ComboWithStore.h"
#include "ProcAddress.h"
#include "SettingButton.h"
#include "TableData.h"
#include "TableControls.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "base_host.h"
#include "ui/clipboard.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Registered while the program's globals are initialised, so the host is started before the first
// test of the run. GoogleTest takes ownership of the environment and deletes it.
const auto* const g_host = ::testing::AddGlobalTestEnvironment(new settings_test::BaseHost);

// One message the controls sent to the dialog. The defaulted comparison lets a test compare a
// whole recorded sequence, including its order, with an expected list.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// Carries the controls under test and stands in for their real parent dialog. Some controls come
// from template 300 and are attached by DoDataExchange, the others are created in OnInitDialog.
// What they report ends up in `posted` and `escapes`, which the tests read and clear.
class ControlsDialog : public CDialog {
public:
    ControlsDialog() : CDialog(300), real(0, 1), notifying(0, 1) {}

    tables::TZEdit real, notifying;
    ComboWithStore history;
    tables::EditAlongScale paper, drawing;
    EditBox box;
    TZComboNotify choice;
    CListCtrl list;
    TZEditEnter cellEdit;
    TZToolBar strip;
    CScrollBar bar;
    SlideColor swatch;
    SettingButton picture;
    UnitsAndInputs units;
    // In metres, shared by the two size edits: 0.0035 m shows as 3.5 on paper and, at 1:50, as 175
    // in the drawing.
    double size = 0.0035;
    std::vector<Posted> posted;
    int escapes = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1001, real);
        DDX_Control(dx, 1002, notifying);
        DDX_Control(dx, 1004, history);
        DDX_Control(dx, 1005, paper);
        DDX_Control(dx, 1006, drawing);
        DDX_Control(dx, 1007, box);
        DDX_Control(dx, 1008, choice);
        DDX_Control(dx, 1058, list);
    }
    BOOL OnInitDialog() override
    {
        // Attaches the template's controls through DoDataExchange, so it has to run before they
        // are used below.
        CDialog::OnInitDialog();
        notifying.setNotify(true);
        // Bound crosswise, each edit with the other as partner. Both are bound before either shows
        // a value.
        paper.bind(&units, &size, 0, &drawing);
        drawing.bind(&units, &size, 1, &paper);
        paper.showValue();
        drawing.showValue();
        // The code comes back as wParam of the box's notifications, in place of its control ID.
        box.setCode(7);
        choice.AddString(u"One");
        choice.AddString(u"Two");
        strip.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 200, 160, 220), this, 1010);
        bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 222, 160, 236), this, 1011);
        strip.setScrollBar(&bar);
        swatch.Create(u"", WS_CHILD | WS_VISIBLE, CRect(190, 120, 220, 150), this, 1012);
        picture.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(230, 120, 436, 222), this, 1013);
        // A child of the list and not of the dialog, so its notifications have to climb one level
        // further to arrive here.
        cellEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(2, 2, 60, 18), &list, 1099);
        return TRUE;
    }
    // Counts without calling the base class, so Escape does not close the dialog in the middle of
    // a test.
    void OnCancel() override { ++escapes; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range starts at WM_APP, where applications define their own messages. They are
        // recorded and not passed on; everything else takes the normal way.
        if (message >= 0x8000 && message < 0x8100) {
            posted.push_back({message, wParam, lParam});
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a fresh dialog, an empty registry file and a cleared script. The host's drawing
// settings and the loaded modules are set up once and shared by the tests of this suite.
class TableControls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TZDataStore* settings = settings_test::drawingSettings();
        ASSERT_NE(settings, nullptr) << "the host did not load the base plug-in";
        // These values fix the numbers the size tests expect. Paper: 0.0035 * 1000 with one
        // decimal gives 3.5. Drawing: 0.0035 * 50 * 1000 with no decimals gives 175.
        settings->common.TextUnits = 1000;
        settings->common.ScalePrecision = 1;
        settings->common.Scale = 50;
        settings->common.Units = 1000;
        settings->common.DrawPrecision = 0;
        // The table picture asks the formwork plug-in for the drawing's background, a dark grey here.
        settings_test::loadFormwork();
        settings_test::setBackground(0x303030);
        HMODULE odbc = LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
        ASSERT_NE(odbc, nullptr) << win::moduleLoadError();
        // Puts a known text into the catalogue; the picture test later expects it as the tooltip
        // of the row lines.
        GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText")(13, 5674, u"Lines between rows");
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(TABLE_SETTINGS_MODS) + "/layers/PvReoLayerManager.orx").c_str()),
                  nullptr)
            << win::moduleLoadError();
        HMODULE resources = LoadLibraryW(win::utf8ToUtf16(CONTROLS_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        // The dialog template is looked up in this module from here on, so this has to precede the
        // first Create.
        AfxSetResourceHandle(resources);
    }
    void SetUp() override
    {
        // The process ID keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("table_controls_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Set before the dialog exists, so that nothing its controls store or load can reach
        // another registry file.
        win::registrySetPath((dir / "registry.db").string());
        ui::script::clear();
        dialog = std::make_unique<ControlsDialog>();
        // Created modeless: control returns to the test, which then drives the window itself
        // through run().
        ASSERT_TRUE(dialog->Create(300, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The window goes before its C++ object, and the directory with the registry file goes
        // last.
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
        ui::script::clear();
        fs::remove_all(dir);
    }
    // Plays script actions on the dialog. A failing action is reported with the script's error
    // text, but the test carries on.
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    std::u16string text(int id) const
    {
        CString value;
        dialog->GetDlgItemText(id, value);
        return value.GetString();
    }
    std::vector<std::u16string> entries(CComboBox& combo) const
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString entry;
            combo.GetLBText(i, entry);
            out.push_back(entry.GetString());
        }
        return out;
    }
    // The strip filled with `count` visible columns named C0, C1...
    void fillStrip(int count)
    {
        // Removes the columns of an earlier fill; otherwise a second call in the same test would
        // add to them.
        dialog->strip.clear();
        for (int i = 0; i < count; ++i) dialog->strip.addColumn(win::format(u"C%d", i).c_str(), true);
        dialog->strip.layout(nullptr, true);
    }
    // The column indices in the order of their buttons from left to right; hidden columns are
    // absent.
    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        dialog->strip.getOrder(out);
        return out;
    }
    // Goes through screen coordinates to the strip's client area, so a button scrolled out on the
    // left has a negative left edge.
    CRect rectInStrip(CWnd* button) const
    {
        CRect r;
        button->GetWindowRect(&r);
        dialog->strip.ScreenToClient(&r);
        return r;
    }
    fs::path dir;
    std::unique_ptr<ControlsDialog> dialog;
};

// Needs no dialog. In the escaped form a line feed is the two characters backslash and n; a
// backslash followed by anything else, or standing at the end, is kept as it is.
TEST(TableControlTexts, LineFeedsBothWays)
{
    struct Case {
        std::u16string escaped, real;
    };
    for (const Case& c : {Case{u"A\\nB", u"A\nB"}, Case{u"A\\B", u"A\\B"}, Case{u"\\n\\n", u"\n\n"},
                          Case{u"end\\", u"end\\"}, Case{u"", u""}}) {
        std::u16string out;
        UnescapeLineFeeds(c.escaped, out);
        EXPECT_EQ(out, c.real);
        // The way back is checked for texts with an escaped line feed or with no backslash at all;
        // the two cases with a lone backslash are checked in one direction.
        if (c.escaped.find(u"\\n") != std::u16string::npos || c.escaped.find(u'\\') == std::u16string::npos) {
            // The same string is source and target, so the function must cope with overwriting its
            // own input.
            EscapeLineFeeds(out, out);
            EXPECT_EQ(out, c.escaped) << "back again";
        }
    }
}

TEST_F(TableControls, NumberEditReformats)
{
    // Enter commits the text: 2.46 is rounded to the one decimal the edit was constructed with.
    run(u"type 1001 \"2.46\"; key 1001 enter");
    EXPECT_EQ(text(1001), u"2.5");
    // Only digits and the point can be typed; Ctrl+V still pastes.
    const size_t beeps = ui::beepCount();
    // The minus and the letter are refused with one beep each, and the two digits remain.
    run(u"type 1001 \"1-a2\"");
    EXPECT_EQ(text(1001), u"12");
    EXPECT_EQ(ui::beepCount() - beeps, 2u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The size includes the terminating zero that CF_UNICODETEXT requires. After SetClipboardData
    // succeeds the block belongs to the system, so the test does not free it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(u"-7"));
    std::memcpy(GlobalLock(block), u"-7", sizeof(u"-7"));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    run(u"key 1001 ctrl+v");
    // The pasted minus gets in without a beep: the filter acts on typed characters, not on the
    // clipboard's text.
    EXPECT_EQ(text(1001), u"12-7");
    EXPECT_EQ(ui::beepCount() - beeps, 2u);
}

TEST_F(TableControls, NumberEditNotifies)
{
    const HWND edit = dialog->notifying.m_hWnd;
    // Enter, Escape and the loss of focus each give one message with the edit's ID in wParam. The
    // Escape is used up by the edit, so the dialog's counter stays at zero.
    run(u"type 1002 \"3\"; key 1002 enter; key 1002 esc; click 1001");
    EXPECT_EQ(dialog->posted, (std::vector<Posted>{{kTableEnter, 1002, 0}, {kTableEscape, 1002, 0}, {kTableFocusLost, 1002, 0}}));
    EXPECT_EQ(text(1002), u"3.0");
    EXPECT_EQ(dialog->escapes, 0);
    (void)edit;
    // Without the notification Escape is the dialog's.
    dialog->posted.clear();
    // This edit never had setNotify called, so the same key reaches OnCancel and nothing is
    // posted.
    run(u"key 1001 esc");
    EXPECT_EQ(dialog->escapes, 1);
    EXPECT_TRUE(dialog->posted.empty());
}

TEST_F(TableControls, CellEditTellsTheListsParent)
{
    // The edit is a child of the list: the keys go to the focus.
    dialog->cellEdit.SetFocus();
    run(u"key focus enter; key focus esc; click 1001");
    // The same three messages as from a number edit, but with 0 in wParam instead of the control's
    // ID 1099.
    EXPECT_EQ(dialog->posted, (std::vector<Posted>{{kTableEnter, 0, 0}, {kTableEscape, 0, 0}, {kTableFocusLost, 0, 0}}));
}

TEST_F(TableControls, ComboAndEditBoxNotify)
{
    run(u"select 1008 1");
    // Asserted, not expected, because the next line reads the first element.
    ASSERT_EQ(dialog->posted.size(), 1u);
    EXPECT_EQ(dialog->posted[0], (Posted{kTableNewSelection, 1008, 0}));
    dialog->posted.clear();
    run(u"type 1007 \"x\"; key 1007 enter; click 1001");
    const LPARAM box = reinterpret_cast<LPARAM>(&dialog->box);
    // Enter and the loss of focus are reported by the same message, hence two equal entries: the
    // code 7 set in OnInitDialog and the address of the control.
    EXPECT_EQ(dialog->posted, (std::vector<Posted>{{kTableButtonStep, 7, box}, {kTableButtonStep, 7, box}}));

    CComboBox& combo = dialog->choice;
    // Entry 1 is still selected from the script above. A text that is not found moves the
    // selection to the first entry; in an empty list there is nothing to select, which gives -1.
    SelectComboText(combo, u"two");
    EXPECT_EQ(combo.GetCurSel(), 0) << "case counts";
    SelectComboText(combo, u"Two");
    EXPECT_EQ(combo.GetCurSel(), 1);
    combo.ResetContent();
    SelectComboText(combo, u"Two");
    EXPECT_EQ(combo.GetCurSel(), -1);
}

TEST_F(TableControls, HistoryOfTen)
{
    ComboWithStore& history = dialog->history;
    // Newest first: after the loop the list runs from T9 down to T0 and is full.
    for (int i = 0; i < 10; ++i) {
        history.SetWindowText(win::format(u"T%d", i).c_str());
        history.commitText();
    }
    EXPECT_EQ(history.GetCount(), 10);
    // Committing a text already in the list moves it to the front: T6, T9, T8, T7, T5 and so on
    // down to T0. Committing it again while it is in front changes nothing.
    history.SetWindowText(u"T6");
    history.commitText();
    EXPECT_EQ(entries(history).front(), u"T6");
    EXPECT_EQ(history.GetCount(), 10) << "moved, not added";
    history.commitText();
    EXPECT_EQ(entries(history).front(), u"T6");
    // A new text in a full list pushes out the last entry, T0, which leaves T1 at the end.
    history.SetWindowText(u"New");
    history.commitText();
    const std::vector<std::u16string> full = entries(history);
    ASSERT_EQ(full.size(), 10u);
    EXPECT_EQ(full.front(), u"New");
    EXPECT_EQ(full.back(), u"T1") << "the oldest, T0, dropped";

    history.ResetContent();
    // Committed in reverse, so that the list reads a, b, c.
    for (const char16_t* t : {u"c", u"b", u"a"}) {
        history.SetWindowText(t);
        history.commitText();
    }
    history.saveHistory(u"DOC_COMBO_STORE", u"TEST");
    // The same control under another name. It is emptied first, so the entries compared below can
    // only come from the registry.
    ComboWithStore& other = dialog->history;
    other.ResetContent();
    other.loadHistory(u"DOC_COMBO_STORE", u"TEST");
    EXPECT_EQ(entries(other), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"DOC_COMBO_STORE", u"TEST"));
    // Filled beforehand to show that the read really writes the buffer. Just three entries were
    // saved, yet the value named 9 exists and is empty, so unused places are written too.
    char16_t value[500] = u"unchanged";
    EXPECT_TRUE(registry.GetTzString(u"9", value, 500));
    EXPECT_EQ(std::u16string(value), u"");
    registry.CloseTzKey();
}

TEST_F(TableControls, SizeEditsKeepEachOtherInStep)
{
    // 3.5 on paper (1000 per metre, one decimal); the drawing at scale 50 in millimetres.
    EXPECT_EQ(text(1005), u"3.5");
    EXPECT_EQ(text(1006), u"175");
    const size_t beeps = ui::beepCount();
    // Comma and minus are both refused, with one beep each.
    run(u"type 1005 \"5,-\"");
    EXPECT_EQ(ui::beepCount() - beeps, 2u);
    // Enter commits: 5 / 1000 = 0.005 m, which the drawing edit shows as 0.005 * 50 * 1000 = 250.
    run(u"type 1005 \"5\"; key 1005 enter");
    EXPECT_DOUBLE_EQ(dialog->size, 0.005);
    EXPECT_EQ(text(1006), u"250") << "the partner shows the committed value";
    // Losing the focus commits as well: 100 / 1000 / 50 = 0.002 m, shown on paper as 2.0.
    run(u"type 1006 \"100\"; click 1001");
    EXPECT_DOUBLE_EQ(dialog->size, 0.002);
    EXPECT_EQ(text(1005), u"2.0");
}

TEST_F(TableControls, StripSlotsAndScrolling)
{
    fillStrip(10);
    const auto& buttons = dialog->strip.buttons();
    ASSERT_EQ(buttons.size(), 10u);
    // The slots start at 3 and are 20 wide, so the tenth button ends at 3 + 10 * 20 = 203.
    EXPECT_EQ(rectInStrip(buttons.front()).left, 3);
    EXPECT_EQ(rectInStrip(buttons.front()).Width(), 20);
    EXPECT_EQ(rectInStrip(buttons.back()).right, 203);
    int low = -1, high = -1;
    ::GetScrollRange(dialog->bar.m_hWnd, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    // The strip is 150 wide and the buttons reach 203; the missing 53 take three steps of one
    // button width.
    EXPECT_EQ(high, 3);
    EXPECT_TRUE(dialog->bar.IsWindowEnabled());
    // One step is one button: the offset becomes 20 and the first button moves from 3 to -17.
    dialog->strip.onHScroll(SB_LINERIGHT, 0, nullptr);
    EXPECT_EQ(dialog->strip.scrollOffset(), 20);
    EXPECT_EQ(rectInStrip(buttons.front()).left, -17);
    // Position 3 gives an offset of 60 at once, while the bar's own position stays at 1 from the
    // step before.
    dialog->strip.onHScroll(SB_THUMBTRACK, 3, nullptr);
    EXPECT_EQ(::GetScrollPos(dialog->bar.m_hWnd, SB_CTL), 1) << "tracking leaves the bar";
    EXPECT_EQ(dialog->strip.scrollOffset(), 60);
    // More steps than there are to go back; the offset stops at 0 and does not turn negative.
    for (int i = 0; i < 5; ++i) dialog->strip.onHScroll(SB_LINELEFT, 0, nullptr);
    EXPECT_EQ(dialog->strip.scrollOffset(), 0);
    // Five buttons end at 103, inside the strip.
    fillStrip(5);
    EXPECT_FALSE(dialog->bar.IsWindowEnabled()) << "everything fits";
}

TEST_F(TableControls, StripOrderAndHiding)
{
    fillStrip(4);
    // Fewer entries than buttons: the visible order is not touched by this call. The full order
    // that follows is applied at once.
    dialog->strip.setOrder({3, 1});
    EXPECT_EQ(order(), (std::vector<uint32_t>{0, 1, 2, 3})) << "a short order leaves the buttons";
    dialog->strip.setOrder({3, 1, 0, 2});
    EXPECT_EQ(order(), (std::vector<uint32_t>{3, 1, 0, 2}));
    dialog->strip.layout(nullptr, true);
    EXPECT_EQ(order(), (std::vector<uint32_t>{3, 1, 0, 2})) << "rebuilt in the stored order";
    // An order that misses columns or names others: the listed ones first, the rest in column order.
    dialog->strip.setOrder({9, 2});
    dialog->strip.layout(nullptr, true);
    EXPECT_EQ(order(), (std::vector<uint32_t>{2, 0, 1, 3}));
    // The remaining buttons close the gap, so the second one sits at 3 + 20 = 23.
    dialog->strip.showColumn(0, false, true);
    EXPECT_EQ(order(), (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_EQ(rectInStrip(dialog->strip.buttons()[1]).left, 23);
    // A column shown again goes to the end, not back to its former place.
    dialog->strip.showColumn(0, true, true);
    EXPECT_EQ(order(), (std::vector<uint32_t>{2, 1, 3, 0}));
    // Takes the escaped form and turns it into a real line feed. The 1 is the column's index,
    // which here is also its position in the order 2, 1, 3, 0.
    dialog->strip.setColumnText(1, u"Two\\nlines", true);
    CString caption;
    dialog->strip.buttons()[1]->GetWindowText(caption);
    EXPECT_EQ(std::u16string(caption.GetString()), u"Two\nlines");
    // Painted, the line feed breaks the caption: each line drawn on its own, one below the other, and no
    // line feed drawn as a character.
    std::vector<const ui::DrawOp*> lines;
    // Kept in a variable of its own because `lines` holds pointers into it.
    const std::vector<ui::DrawOp> ops = ui::paint(dialog->strip.buttons()[1]->m_hWnd);
    for (const ui::DrawOp& op : ops)
        if (op.kind == ui::DrawOp::Text && !op.text.empty()) lines.push_back(&op);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->text, u"Two");
    EXPECT_EQ(lines[1]->text, u"lines");
    EXPECT_GT(lines[1]->rect.top, lines[0]->rect.top);
}

TEST_F(TableControls, DraggingSwapsAndCancelPutsBack)
{
    fillStrip(4);
    TableButton* first = dialog->strip.buttons()[0];
    // Pressed at (10, 10) of the button, moved, released; the posted steps handled after each message.
    const auto drag = [&](int toX) {
        // The coordinates are relative to the button. The cast to WORD keeps a negative x within
        // the low half of lParam, from where it is read back with its sign.
        first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        run(u"wait 0");
        first->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(toX), 10));
        run(u"wait 0");
        first->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(toX), 10));
        run(u"wait 0");
    };
    // The first button's centre (13) into the third slot (43 to 63) and back.
    drag(40);
    EXPECT_EQ(order(), (std::vector<uint32_t>{2, 1, 0, 3}));
    EXPECT_EQ(rectInStrip(first).left, 43);
    // From 10 to -30 is 40 to the left, so the centre returns from 53 to 13, in the first slot.
    drag(-30);
    EXPECT_EQ(order(), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(rectInStrip(first).left, 3);

    // Escape or the right button while dragging: the button and the order as they were, step 3.
    for (const char16_t* cancel : {u"esc", u"right"}) {
        dialog->posted.clear();
        // Taken before the press, to compare the button's place after the cancelled drag.
        const CRect before = rectInStrip(first);
        first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        first->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 10));
        EXPECT_EQ(order(), (std::vector<uint32_t>{0, 1, 2, 3})) << "steps are posted, not yet handled";
        if (std::u16string(cancel) == u"esc") {
            MSG msg{};
            msg.hwnd = first->m_hWnd;
            msg.message = WM_KEYDOWN;
            msg.wParam = VK_ESCAPE;
            // Called directly, because a key sent with SendMessage would bypass this step. TRUE
            // means the button has used the key, so it goes no further.
            EXPECT_TRUE(first->PreTranslateMessage(&msg));
        } else {
            first->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 10));
        }
        EXPECT_EQ(first->SendMessage(BM_GETSTATE) & BST_PUSHED, 0);
        // Handles the steps still waiting from before the cancel; they must not move the button
        // any more.
        run(u"wait 0");
        EXPECT_EQ(order(), (std::vector<uint32_t>{0, 1, 2, 3})) << win::utf16ToUtf8(cancel);
        EXPECT_EQ(rectInStrip(first), before);
    }
}

// The host's palette, red in the low byte: 1 red, 5 blue, 7 white, 250 dark grey; by layer and by block
// the layer group's colour 5.
TEST_F(TableControls, SwatchShowsTheGroupColourByLayerAndByBlock)
{
    SlideColor& swatch = dialog->swatch;
    // The colour of a swatch nobody has set yet.
    EXPECT_EQ(swatch.getColor(), 1);
    EXPECT_EQ(swatch.rgb(), 0x0000FF);
    // 256 (by layer) and 0 (by block) both show the group's blue, while getColor still returns the
    // index that was set. Colours have blue in the high byte, so blue is 0xFF0000.
    for (const auto& [index, rgb] : {std::pair{256, 0xFF0000}, {0, 0xFF0000}, {7, 0xFFFFFF}, {250, 0x333333}}) {
        swatch.setColor(index);
        EXPECT_EQ(swatch.getColor(), index);
        EXPECT_EQ(swatch.rgb(), rgb) << index;
    }
}

TEST_F(TableControls, TablePictureZonesColoursAndClicks)
{
    SettingButton& picture = dialog->picture;
    // The zones' first colours, then those of a table's records (256 the layer group's).
    EXPECT_EQ(picture.zoneColour(1), 0xFFFF00u) << "4: cyan";
    EXPECT_EQ(picture.zoneColour(8), 0xFFFFFFu);
    EXPECT_EQ(picture.backgroundColour(), 0x303030u) << "the drawing's";
    // Four zones get colours from the record, the title and the foot from texts, the row lines and
    // the sum row line from lines.
    TableData record;
    record.inscrText.colour = 1;
    record.footText.colour = 250;
    record.horzLine.colour = 256;
    record.sumRowLine.colour = 0;
    picture.setTableData(record);
    EXPECT_EQ(picture.zoneColour(1), 0x0000FFu);
    EXPECT_EQ(picture.zoneColour(5), 0x333333u);
    EXPECT_EQ(picture.zoneColour(8), 0xFF0000u) << "the layer group's 5: blue";
    EXPECT_EQ(picture.zoneColour(10), 0xFF0000u);
    picture.setZoneColor(9, 1);
    EXPECT_EQ(picture.zoneColour(9), 0x0000FFu);
    picture.setZoneColor(11, 1);  // no such zone
    // Setting an unknown zone has no effect; asking for its colour gives the background.
    EXPECT_EQ(picture.zoneColour(11), picture.backgroundColour());

    // UpdateWindow paints at once instead of leaving it to the message loop, so the results can be
    // checked in the next statement.
    const auto paint = [&] {
        picture.Invalidate();
        picture.UpdateWindow();
    };
    // Returns what a single click at this point of the picture sent to the dialog; earlier
    // messages are cleared first.
    const auto clicks = [&](int x, int y) {
        dialog->posted.clear();
        run(win::format(u"click 1013 %d %d\nwait 0", x, y));
        return dialog->posted;
    };
    // No tooltip control yet: nothing posted, nothing registered.
    paint();
    EXPECT_DOUBLE_EQ(picture.columnWidth(), 48.5);
    EXPECT_DOUBLE_EQ(picture.rowHeight(), 11.25);
    EXPECT_TRUE(clicks(100, 45).empty());

    ASSERT_TRUE(picture.m_toolTip.Create(&picture));
    // Painted twice on purpose: the areas are registered while painting, and the second time must
    // not add them again.
    paint();
    paint();
    // Lines 4 + 1 + 1 + 3 + 3, text boxes 1 + 4 + 4 + 2 + 12, registered once.
    ASSERT_EQ(picture.m_toolTip.GetToolCount(), 35);
    TOOLINFOW tool{};
    // The frame's left side from 90.375 up to 17.25, one pixel around.
    ASSERT_TRUE(picture.m_toolTip.EnumTools(3, &tool));
    EXPECT_EQ(tool.uId, 6u);
    EXPECT_EQ(CRect(tool.rect), CRect(5, 16, 7, 91));
    // The twelve lines take indices 0 to 11, so index 12 is the first text box, the title.
    ASSERT_TRUE(picture.m_toolTip.EnumTools(12, &tool));
    EXPECT_EQ(tool.uId, 1u);
    EXPECT_EQ(CRect(tool.rect), CRect(6, 8, 90, 14));

    EXPECT_EQ(clicks(100, 45), (std::vector<Posted>{{kPictureZoneClicked, 8, 0}})) << "a row line";
    EXPECT_EQ(clicks(10, 10), (std::vector<Posted>{{kPictureZoneClicked, 1, 0}})) << "the title";
    // With the tooltips in place a click beside all areas is reported too, by a message of its
    // own.
    EXPECT_EQ(clicks(30, 69), (std::vector<Posted>{{kPictureMissed, 0, 0}})) << "between the first column's texts";
    EXPECT_EQ(picture.SendMessage(BM_GETSTATE) & BST_PUSHED, 0);

    // Mouse messages but the double clicks reach the tooltips.
    MSG move{picture.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 45)};
    picture.PreTranslateMessage(&move);
    ASSERT_TRUE(picture.m_toolTip.GetCurrentTool(&tool));
    EXPECT_EQ(tool.uId, 8u);
    EXPECT_EQ(std::u16string(tool.lpszText), u"Lines between rows");
    // Over the title, zone 1. Had the double click been passed on, the current tool would have
    // changed from 8 to 1.
    MSG doubleClick{picture.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10)};
    picture.PreTranslateMessage(&doubleClick);
    ASSERT_TRUE(picture.m_toolTip.GetCurrentTool(&tool));
    EXPECT_EQ(tool.uId, 8u);
}

TEST_F(TableControls, Picture)
{
    // Ten columns, so the picture shows the strip with more buttons than fit and its scroll bar
    // enabled.
    fillStrip(10);
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    // Needs the directory and the environment variable from above; the snapshot's name becomes the
    // name of the PNG file.
    run(u"snapshot table_controls");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_controls.png"));
}

}  // namespace

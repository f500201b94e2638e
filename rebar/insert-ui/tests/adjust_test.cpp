// The adjust panel in the test's own process: its pictures as recorded drawing calls, its history and
// value in a registry file of its own, the focus following the mouse, and the position points over the
// bar dialog tests' bar plug-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AdjustDlg.h"
#include "InsertApp.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/timer.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

class AdjustPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        HMODULE resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoInsert.tzr");
        ASSERT_NE(resources, nullptr);
        AfxSetResourceHandle(resources);
        win::clockSetManual(true);
        parent = CreateWindowExW(0, u"Edit", u"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        elsewhere = CreateWindowExW(0, u"Edit", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        // SQLite's companions too: the registry may still hold the file open.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(registryFile() + suffix);
    }
    static std::string registryFile()
    {
        return (fs::temp_directory_path() / ("adjust_panel_" + std::to_string(::getpid()) + ".db")).string();
    }
    void SetUp() override
    {
        fs::remove(registryFile());
        win::registrySetPath(registryFile());
        CAdjustDlg::registryLibrary = u"PvReoReg.dll";
        ui::script::clear();
    }
    void TearDown() override
    {
        if (panel && panel->m_hWnd) panel->DestroyWindow();
        panel = nullptr;
    }
    CAdjustDlg* open(int32_t mode, double* value)
    {
        panel = new CAdjustDlg(mode, value, CWnd::FromHandle(parent));
        EXPECT_TRUE(panel->created);
        panel->ShowWindow(SW_SHOW);
        return panel;
    }
    static void store(const std::vector<double>& history, const double* real)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(kInsertAppName, u"CAdjustDlg"));
        const uint32_t count = uint32_t(history.size());
        registry.SetTzDword(u"ComboCount", &count);
        for (size_t i = 0; i < history.size(); ++i)
            registry.SetTzBin((u"Combo" + win::intToText(int(i))).c_str(), &history[i], 8);
        if (real) registry.SetTzBin(u"Real", real, 8);
        registry.CloseTzKey();
    }
    static std::u16string shown(double storage)
    {
        UnitsAndInputs units;
        char16_t text[400] = {};
        units.rozmerProNacteni(&storage, text, -1, 0);
        return text;
    }
    std::u16string boxText() const
    {
        CString text;
        panel->valueBox.GetWindowText(text);
        return std::u16string(static_cast<const char16_t*>(text));
    }
    std::vector<std::u16string> boxList() const
    {
        std::vector<std::u16string> items;
        for (int i = 0; i < panel->valueBox.GetCount(); ++i) {
            CString text;
            panel->valueBox.GetLBText(i, text);
            items.emplace_back(static_cast<const char16_t*>(text));
        }
        return items;
    }
    void enter(const char16_t* text)
    {
        const std::u16string script = u"type 1178 \"" + std::u16string(text) + u"\"\nkey 1178 enter";
        std::string error;
        ASSERT_TRUE(ui::script::runOnWindow(panel->m_hWnd, script, &error)) << error;
    }
    // The panel's box at (20,40)-(110,62) of a 200 x 140 panel whose client area is the whole window.
    void layOut()
    {
        panel->ModifyStyle(WS_CAPTION | WS_SYSMENU, 0);
        panel->SetWindowPos(nullptr, 300, 200, 200, 140, SWP_NOZORDER | SWP_FRAMECHANGED);
        panel->valueBox.MoveWindow(20, 40, 90, 22);
    }
    // Actions on the open panel; "wait 500" is one tick of its focus timer.
    void act(const char16_t* actions)
    {
        std::string error;
        ASSERT_TRUE(ui::script::runOnWindow(panel->m_hWnd, actions, &error)) << error;
    }

    static inline HMODULE plugin = nullptr;
    static inline HWND parent = nullptr;
    static inline HWND elsewhere = nullptr;
    CAdjustDlg* panel = nullptr;
    double value = 1;  // outlives the panel, as a caller's must
};

struct Segment {
    POINT from, to;
    int width;
};

std::vector<Segment> lines(const std::vector<ui::DrawOp>& ops)
{
    std::vector<Segment> out;
    for (const auto& op : ops)
        if (op.kind == ui::DrawOp::Line) out.push_back({op.from, op.to, op.penWidth});
    return out;
}

TEST_F(AdjustPanel, ValueModeDrawsTheDimensionAroundTheBox)
{
    value = 1;
    open(0, &value);
    layOut();
    const auto ops = ui::paint(panel->m_hWnd);
    const std::vector<Segment> expected = {
        {{15, 51}, {15, 77}, 1},   {{115, 51}, {115, 77}, 1}, {{15, 72}, {115, 72}, 1},
        {{10, 77}, {20, 67}, 1},   {{110, 77}, {120, 67}, 1}, {{160, 27}, {15, 27}, 2},
        {{15, 27}, {15, 35}, 2},   {{15, 35}, {160, 35}, 2},
    };
    const auto drawn = lines(ops);
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].from.x, expected[i].from.x) << i;
        EXPECT_EQ(drawn[i].from.y, expected[i].from.y) << i;
        EXPECT_EQ(drawn[i].to.x, expected[i].to.x) << i;
        EXPECT_EQ(drawn[i].to.y, expected[i].to.y) << i;
        EXPECT_EQ(drawn[i].width, expected[i].width) << i;
    }
    int ellipses = 0;
    for (const auto& op : ops)
        if (op.kind == ui::DrawOp::Ellipse) {
            ++ellipses;
            EXPECT_EQ(op.rect.left, 110);
            EXPECT_EQ(op.rect.top, 16);
            EXPECT_EQ(op.rect.right, 120);
            EXPECT_EQ(op.rect.bottom, 27);
            EXPECT_EQ(op.brushColor, RGB(0, 0, 0));
            EXPECT_FALSE(op.hollow);
        }
    EXPECT_EQ(ellipses, 1);
}

TEST_F(AdjustPanel, OpeningTakesTheStoredValueOnlyWithAHistory)
{
    const double real = 2.5;
    store({}, &real);
    value = 7;
    open(0, &value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(boxText(), u"");
    panel->DestroyWindow();

    {
        // No "Real": the caller's value becomes 0.05 storage units, shown in display units.
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.deleteTzKey(kInsertAppName, u"CAdjustDlg"));
    }
    store({1.5, 3.0}, nullptr);
    value = 7;
    open(0, &value);
    EXPECT_EQ(boxText(), shown(0.05));
    UnitsAndInputs units;
    char16_t buffer[400] = {};
    double converted = 0.05;
    units.rozmerProNacteni(&converted, buffer, -1, 0);
    EXPECT_DOUBLE_EQ(value, converted);
    EXPECT_EQ(boxList(), (std::vector<std::u16string>{shown(1.5), shown(3.0)}));
    // Right after that opening the value from before it comes back.
    panel->restorePreviousValue();
    EXPECT_EQ(value, 7);
}

TEST_F(AdjustPanel, CommitsKeepFiveNewestAndRestoreTheLastRealChange)
{
    value = 1;
    open(0, &value);
    for (const char16_t* text : {u"1", u"2", u"3", u"4", u"5", u"6"}) enter(text);
    EXPECT_EQ(value, 6);
    UnitsAndInputs units;
    auto fmt = [&](double v) {
        char16_t buffer[400] = {};
        units.formatujDouble(buffer, v, 0);
        return std::u16string(buffer);
    };
    EXPECT_EQ(boxList(), (std::vector<std::u16string>{fmt(6), fmt(5), fmt(4), fmt(3), fmt(2)}));
    // A value already listed is neither added again nor moved; the same value twice keeps the previous one.
    enter(u"4");
    enter(u"4");
    EXPECT_EQ(boxList(), (std::vector<std::u16string>{fmt(6), fmt(5), fmt(4), fmt(3), fmt(2)}));
    panel->restorePreviousValue();
    EXPECT_EQ(value, 6);
    EXPECT_EQ(boxText(), fmt(6));
    panel->restorePreviousValue();
    EXPECT_EQ(value, 6);
    enter(u"abc");
    EXPECT_EQ(value, 0);

    // Closing stores the history; the next panel lists it and takes the last value.
    enter(u"8");
    panel->DestroyWindow();
    value = 1;
    open(0, &value);
    // The 0 the text that was no number committed is read back with the others.
    EXPECT_EQ(boxList(), (std::vector<std::u16string>{fmt(8), fmt(0), fmt(6), fmt(5), fmt(4)}));
    EXPECT_EQ(value, 8);
}

TEST_F(AdjustPanel, EscAndTheSystemMenuDoNotClose)
{
    value = 1;
    open(0, &value);
    std::string error;
    ASSERT_TRUE(ui::script::runOnWindow(panel->m_hWnd, u"key focus esc", &error)) << error;
    EXPECT_TRUE(::IsWindow(panel->m_hWnd));
    EXPECT_TRUE(::GetMenuState(::GetSystemMenu(panel->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

// The focus goes back to the parent once, when the pointer leaves, and only when the panel holds it.
TEST_F(AdjustPanel, FocusFollowsThePointerOnlyOnLeaving)
{
    value = 1;
    open(0, &value);
    act(u"cursor 5 5; wait 500");
    EXPECT_TRUE(::GetFocus() == panel->m_hWnd || ::IsChild(panel->m_hWnd, ::GetFocus()));
    EXPECT_EQ(panel->SendMessage(CAdjustDlg::kKeepFocusQuery), 1);

    act(u"cursor 1000 1000; wait 500");
    EXPECT_EQ(::GetFocus(), parent);
    EXPECT_EQ(panel->SendMessage(CAdjustDlg::kKeepFocusQuery), 0);

    // The user types elsewhere: later ticks outside leave that focus alone.
    ::SetFocus(elsewhere);
    act(u"wait 500; wait 500");
    EXPECT_EQ(::GetFocus(), elsewhere);
    // Left with the focus already elsewhere: not taken either.
    act(u"cursor 5 5; wait 500");
    ::SetFocus(elsewhere);
    act(u"cursor 1000 1000; wait 500");
    EXPECT_EQ(::GetFocus(), elsewhere);
}

// Without the settings library only the settings are skipped: the focus still follows the pointer and
// Enter still commits.
TEST_F(AdjustPanel, WithoutTheSettingsLibraryThePanelStillWorks)
{
    const double real = 2.5;
    store({1.5}, &real);
    CAdjustDlg::registryLibrary = u"PvReoRegMissing.dll";
    value = 7;
    open(0, &value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(panel->valueBox.GetCount(), 0);
    act(u"cursor 5 5; wait 500");
    EXPECT_EQ(panel->SendMessage(CAdjustDlg::kKeepFocusQuery), 1);
    enter(u"3");
    EXPECT_EQ(value, 3);
}

TEST_F(AdjustPanel, PositionPointsReportTheLowestHit)
{
    value = 1;
    open(1, &value);
    layOut();
    EXPECT_FALSE(panel->valueBox.IsWindowVisible());
    std::vector<COLORREF> spotColours;
    for (const auto& op : ui::paint(panel->m_hWnd))
        if (op.kind == ui::DrawOp::Region) spotColours.push_back(op.brushColor);
    EXPECT_EQ(spotColours, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)}));

    auto take = [] {
        int32_t out[8] = {};
        const int32_t n = GetProcAs<int32_t (*)(int32_t*, int32_t)>(plugin, "PositionCb_Take")(out, 8);
        return std::vector<int32_t>(out, out + n);
    };
    take();
    // Box width 90: c = 45, centre x 65, y1 = 120, y0 = 112, cy = 90, rs = 15.5: spot 0 (65,105),
    // spot 1 (52,97), spot 2 (55,80).
    EXPECT_EQ(panel->spots[0].x, 65);
    EXPECT_EQ(panel->spots[0].y, 105);
    EXPECT_EQ(panel->spots[1].x, 52);
    EXPECT_EQ(panel->spots[1].y, 97);
    EXPECT_EQ(panel->spots[2].x, 55);
    EXPECT_EQ(panel->spots[2].y, 80);
    const struct {
        int x, y;
        std::vector<int32_t> reported;
    } clicks[] = {
        {65, 105, {0}},  // spot 0 alone
        {52, 95, {1}},
        {55, 80, {2}},
        {150, 20, {}},   // outside every circle
    };
    for (const auto& click : clicks) {
        panel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
        EXPECT_EQ(take(), click.reported) << click.x << "," << click.y;
    }
    // A box 30 wide puts all three circles on one another: the lowest number answers.
    panel->valueBox.MoveWindow(20, 40, 30, 22);
    ui::paint(panel->m_hWnd);
    panel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(36, 106));
    EXPECT_EQ(take(), std::vector<int32_t>{0});
}

}  // namespace

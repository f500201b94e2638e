// The segment editor in the test's own process, driven on its open window as the host's loop would: what
// it writes into the shared record, the line feeds it posts to the drawing view, what it enables, how it
// closes. Over the real base plug-in with the host in the test's process (the drawing's settings: 1000
// drawing units a metre, lengths with two decimals, angles with one), the real registry library and
// PvReoCommon.dll over fixture tables; the template comes from the library's resource file, or from the
// tests' one whose captions are no formats of one text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "HostWindows.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include "SegmentEditor.h"
#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "definition_env.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/timer.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

int g_lineFeeds = 0;
WNDPROC g_viewProc = nullptr;

LRESULT countingView(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && wParam == 10) ++g_lineFeeds;
    return CallWindowProcW(g_viewProc, window, message, wParam, lParam);
}

class SegmentEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("segment_editor_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "EUROSFMB.DAT", std::ios::binary) << "B500B | 500 | 435 | 1.15 | 200000 | 0.9 | 3 | 8,10\n";
        std::ofstream(dir / "EUROBFC.DAT", std::ios::binary) << "C25/30 | 25 | 30 | 1.8 | 1.2\n";
        win::registrySetPath((dir / "registry.db").string());
        SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        const std::string bin = ORVA_BIN_DIR;
        for (const std::string& path : {bin + "/PvReoReg.dll", bin + "/PvReoCommon.dll"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        resources = loadBy(bin + "/PvReoEdit.tzr");
        oddCaptions = loadBy(SEGMENT_TEST_TZR);
        ASSERT_NE(resources, nullptr);
        ASSERT_NE(oddCaptions, nullptr) << win::moduleLoadError();
        win::clockSetManual(true);
        mainWindow = CreateWindowExW(0, u"Edit", u"main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                     nullptr, nullptr);
        view = CreateWindowExW(0, u"Static", u"view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_viewProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countingView)));
        fs::create_directories(PICTURE_DIR);
    }
    static void TearDownTestSuite()
    {
        win::clockSetManual(false);
        DestroyWindow(view);
        DestroyWindow(mainWindow);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        AfxSetResourceHandle(resources);
        setDrawing(0);
        win::msgBoxClear();
        ui::script::clear();
        record = SegmentDialogParams{};
        record.mainWindow = mainWindow;
        record.viewWindow = view;
        record.segmentLength = 1500;
        record.segmentAngle = 0.5;
        record.secondAngle = M_PI / 2;
        record.auxValue = 40;
        record.shiftDistance = 35;
        record.anchorageLength = 250;
        record.cover = 30;
        anchorage = AnchorLengthData{};
        const std::u16string steel = u"B500B", concrete = u"C25/30";
        std::copy(steel.begin(), steel.end(), anchorage.steelGrade);
        std::copy(concrete.begin(), concrete.end(), anchorage.concreteClass);
        anchorage.diameter = 10;
    }
    void TearDown() override
    {
        if (currentSegmentEditor) currentSegmentEditor->DestroyWindow();
        EXPECT_EQ(currentSegmentEditor, nullptr);
    }
    // The current drawing's settings: the design code, 1000 units a metre, lengths with two decimals and
    // angles with one.
    static void setDrawing(int32_t standard)
    {
        TZDataStore* settings = GetSettingPtr();
        ASSERT_NE(settings, nullptr);
        settings->common.Units = 1000.0;
        settings->common.DrawPrecision = 2;
        settings->common.AnglePrecision = 1;
        settings->concrete.Standard = standard;
        settings->concrete.SizeTextScale = true;
    }
    CChangeSection* open()
    {
        EXPECT_EQ(OpenSegmentEditor(&record, &anchorage), 1);
        EXPECT_NE(currentSegmentEditor, nullptr);
        flush();
        g_lineFeeds = 0;
        return currentSegmentEditor;
    }
    // The actions on the open editor, each one's messages handled before the next.
    static void act(const std::u16string& actions)
    {
        ASSERT_NE(currentSegmentEditor, nullptr);
        std::string error;
        ASSERT_TRUE(ui::script::runOnWindow(currentSegmentEditor->m_hWnd, actions, &error)) << error;
        EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
        flush();
    }
    // Posted messages (the line feeds) delivered.
    static void flush()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    static std::u16string text(int id)
    {
        char16_t buffer[257] = {};
        GetDlgItemTextW(currentSegmentEditor->m_hWnd, id, buffer, 256);
        return buffer;
    }
    static bool enabled(int id) { return IsWindowEnabled(GetDlgItem(currentSegmentEditor->m_hWnd, id)) != FALSE; }
    // The value controls enabled, in the order of the mode table.
    static std::vector<int> enabledValues()
    {
        std::vector<int> on;
        for (int id : {1074, 1075, 1073, 1078, 1061, 1062, 1079, 1080, 1081, 1068})
            if (enabled(id)) on.push_back(id);
        return on;
    }

    static inline fs::path dir;
    static inline HMODULE resources = nullptr, oddCaptions = nullptr;
    static inline HWND mainWindow = nullptr, view = nullptr;
    SegmentDialogParams record;
    AnchorLengthData anchorage;
};

// Opening: the values and captions from the record (the radius caption with the shown radius, the second
// angle in degrees), the multiple of the bar diameter, the mode written as 0 and the state as 1, OK
// disabled while the plug-in does not allow it, only the length edit enabled, and no line feed.
TEST_F(SegmentEditor, OpeningShowsTheRecord)
{
    record.editKind = 2;
    open();
    EXPECT_EQ(text(1074), u"1500.00");
    EXPECT_EQ(text(1075), u"28.6");
    EXPECT_EQ(text(1071), u"Length (1500.00)");
    EXPECT_EQ(text(1072), u"Angle (28.6)");
    EXPECT_EQ(text(1076), u"Second angle: 90.0");
    EXPECT_EQ(text(1082), u"Bend radius (40.00)");
    EXPECT_EQ(text(1068), u"35.00");
    EXPECT_EQ(text(1078), u"250.00");
    EXPECT_EQ(text(1062), u"25");  // 250 for a bar of 10 mm
    EXPECT_EQ(text(1081), u"30.00");
    EXPECT_EQ(record.editKind, 0);
    EXPECT_EQ(record.dialogState, SegmentDialogParams::kRequest);
    EXPECT_FALSE(enabled(IDOK));
    EXPECT_EQ(enabledValues(), std::vector<int>{1074});
    EXPECT_EQ(g_lineFeeds, 0);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    act(u"snapshot segment_editor");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "segment_editor.png"));
}

// A cover not given yet becomes the design code's minimum for the bar diameter (the larger of 20 mm and
// one diameter under the CSN), written back; a bar of no diameter shows the multiple 0.
TEST_F(SegmentEditor, MinimumCoverAndNoDiameter)
{
    struct Case {
        double diameter;
        const char16_t* cover;
        const char16_t* multiple;
    } cases[] = {{10, u"20.00", u"25"}, {25, u"25.00", u"10"}, {0, u"20.00", u"0"}};
    for (const Case& c : cases) {
        SetUp();
        record.cover = 0;
        anchorage.diameter = c.diameter;
        open();
        EXPECT_EQ(text(1081), c.cover) << c.diameter;
        EXPECT_EQ(record.cover, win::toDouble(c.cover)) << c.diameter;
        EXPECT_EQ(text(1062), c.multiple) << c.diameter;
        currentSegmentEditor->DestroyWindow();
    }
}

// Each mode radio writes the mode, sets the state to 1 and wakes the plug-in once, and enables that mode's
// value fields; the cover follows the bent anchorage, the radius the plug-in's permission.
TEST_F(SegmentEditor, ModesEnableTheirFields)
{
    open();
    struct Step {
        const char16_t* action;
        int32_t mode;
        int32_t bent;
        std::vector<int> on;
    } steps[] = {
        {u"click 1072", 1, 0, {1075}},
        {u"click 1077", 2, 0, {1073, 1078, 1061, 1062, 1079, 1080}},
        {u"click 1080", 2, 1, {1073, 1078, 1061, 1062, 1079, 1080, 1081}},
        {u"click 1082", 3, 1, {}},
        {u"click 1077", 2, 1, {1073, 1078, 1061, 1062, 1079, 1080, 1081}},
        {u"click 1079", 2, 0, {1073, 1078, 1061, 1062, 1079, 1080}},
        {u"click 1071", 0, 0, {1074}},
    };
    for (const Step& s : steps) {
        record.dialogState = SegmentDialogParams::kNone;
        g_lineFeeds = 0;
        act(s.action);
        const std::string what = win::utf16ToUtf8(s.action);
        EXPECT_EQ(record.editKind, s.mode) << what;
        EXPECT_EQ(record.anchorageVariant, s.bent) << what;
        EXPECT_EQ(record.dialogState, SegmentDialogParams::kRequest) << what;
        EXPECT_EQ(g_lineFeeds, 1) << what;
        EXPECT_EQ(enabledValues(), s.on) << what;
    }
}

// The plug-in's flags and values reach the editor on UpdateSegmentsDlg: OK follows bit 0, the radius edit
// bit 1 in the radius mode only; the values and the two captions that follow the record are shown again.
TEST_F(SegmentEditor, RefreshFollowsThePlugIn)
{
    open();
    act(u"click 1082");
    EXPECT_FALSE(enabled(1068));
    record.flags = SegmentDialogParams::kOkAllowed | SegmentDialogParams::kShiftEditable;
    record.segmentLength = 1800;
    record.secondAngle = M_PI / 4;
    record.auxValue = 55;
    record.anchorageLength = 120;
    g_lineFeeds = 0;
    UpdateSegmentEditor();
    flush();
    EXPECT_TRUE(enabled(IDOK));
    EXPECT_TRUE(enabled(1068));
    EXPECT_EQ(text(1074), u"1800.00");
    EXPECT_EQ(text(1076), u"Second angle: 45.0");
    EXPECT_EQ(text(1082), u"Bend radius (55.00)");
    EXPECT_EQ(text(1071), u"Length (1500.00)");  // the opening's
    EXPECT_EQ(text(1062), u"12");
    EXPECT_EQ(g_lineFeeds, 0);

    act(u"click 1071");
    record.flags = SegmentDialogParams::kShiftEditable;
    UpdateSegmentEditor();
    EXPECT_FALSE(enabled(IDOK));
    EXPECT_FALSE(enabled(1068));  // not in the radius mode
}

// Leaving an edit the user changed (Enter here) writes every value and wakes the plug-in once; the text is
// reformatted. The multiple and the anchorage length follow each other through the bar diameter; without
// a diameter the anchorage length wakes nobody. An edit left untouched writes nothing.
TEST_F(SegmentEditor, EditedValuesReachTheRecord)
{
    struct Case {
        const char* what;
        double diameter;
        const char16_t* actions;
        int lineFeeds;
        std::vector<std::pair<int, const char16_t*>> texts;
        double length, angleDegrees, anchorageLength;
    } cases[] = {
        {"untouched", 10, u"key 1074 enter", 0, {{1074, u"1500.00"}}, 0, 0, 0},
        {"length", 10, u"type 1074 \"1750.5\"; key 1074 enter", 1, {{1074, u"1750.50"}}, 1750.5, 28.6, 250},
        {"angle", 10, u"click 1072; type 1075 \"45\"; key 1075 enter", 2, {{1075, u"45.0"}}, 1500, 45, 250},
        {"multiple", 10, u"click 1077; type 1062 \"30\"; key 1062 enter", 2, {{1062, u"30.00"}, {1078, u"300.00"}},
         1500, 28.6, 300},
        {"anchorage", 10, u"click 1077; type 1078 \"400\"; key 1078 enter", 2, {{1078, u"400.00"}, {1062, u"40.00"}},
         1500, 28.6, 400},
        {"anchorage, no diameter", 0, u"click 1077; type 1078 \"400\"; key 1078 enter", 1, {{1062, u"0"}}, 1500,
         28.6, 250},
    };
    for (const Case& c : cases) {
        SetUp();
        anchorage.diameter = c.diameter;
        open();
        record.segmentLength = record.segmentAngle = record.anchorageLength = 0;
        act(c.actions);
        EXPECT_EQ(g_lineFeeds, c.lineFeeds) << c.what;
        for (const auto& [id, expected] : c.texts) EXPECT_EQ(text(id), expected) << c.what << ": " << id;
        if (c.lineFeeds > 0 && c.length != 0) {
            EXPECT_DOUBLE_EQ(record.segmentLength, c.length) << c.what;
            EXPECT_NEAR(record.segmentAngle * 57.29577951308232, c.angleDegrees, 1e-9) << c.what;
            EXPECT_DOUBLE_EQ(record.anchorageLength, c.anchorageLength) << c.what;
        } else {
            EXPECT_EQ(record.segmentLength, 0) << c.what;  // nothing written
        }
        currentSegmentEditor->DestroyWindow();
    }
}

// OK: state 2 with the values, a line feed, the focus back on the main window, the editor gone; Cancel:
// state 3 without writing the values (a click on a button first leaves the edit, which is a change of its
// own, told by the same one line feed as the end); the plug-in's own end closes the editor without a line
// feed. A later refresh finds nothing.
TEST_F(SegmentEditor, ClosingTheEditor)
{
    struct Case {
        const char* what;
        const char16_t* actions;
        int32_t state;
        int lineFeeds;
        double length;
    } cases[] = {
        {"ok", u"type 1074 \"2000\"; click 1", SegmentDialogParams::kFinished, 1, 2000},
        {"ok, edit left before", u"type 1074 \"2000\"; key 1074 enter; click 1", SegmentDialogParams::kFinished, 2, 2000},
        {"cancel", u"type 1074 \"2000\"; click 2", SegmentDialogParams::kClosed, 1, 2000},
        {"escape while typing", u"type 1074 \"2000\"; key 1074 esc", SegmentDialogParams::kClosed, 1, 1500},
        {"plug-in", u"", SegmentDialogParams::kClosed, 0, 1500},
    };
    for (const Case& c : cases) {
        SetUp();
        record.flags = SegmentDialogParams::kOkAllowed;
        open();
        ::SetFocus(GetDlgItem(currentSegmentEditor->m_hWnd, 1074));
        if (c.actions[0]) {
            act(c.actions);
        } else {
            record.dialogState = SegmentDialogParams::kClosed;
            UpdateSegmentEditor();
            flush();
        }
        EXPECT_EQ(currentSegmentEditor, nullptr) << c.what;
        EXPECT_EQ(record.dialogState, c.state) << c.what;
        EXPECT_EQ(g_lineFeeds, c.lineFeeds) << c.what;
        EXPECT_EQ(record.segmentLength, c.length) << c.what;
        EXPECT_EQ(GetFocus(), mainWindow) << c.what;
        record.dialogState = SegmentDialogParams::kRequest;
        UpdateSegmentEditor();
        EXPECT_EQ(record.dialogState, SegmentDialogParams::kRequest) << c.what;
    }
}

// One editor at a time; no record, no main window, no editor; a template that cannot be found: text 5156.
TEST_F(SegmentEditor, RefusedOpenings)
{
    open();
    SegmentDialogParams second = record;
    EXPECT_EQ(OpenSegmentEditor(&second, &anchorage), -1);
    currentSegmentEditor->DestroyWindow();
    EXPECT_EQ(OpenSegmentEditor(nullptr, &anchorage), -1);
    second.mainWindow = nullptr;
    EXPECT_EQ(OpenSegmentEditor(&second, &anchorage), -1);
    EXPECT_TRUE(win::msgBoxLog().empty());

    const HMODULE base = GetModuleHandleW(u"PvReoBase.orx");
    ASSERT_NE(base, nullptr);
    AfxSetResourceHandle(base);  // no template 138 there
    EXPECT_EQ(OpenSegmentEditor(&record, &anchorage), -1);
    EXPECT_EQ(currentSegmentEditor, nullptr);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
}

// The focus follows the pointer on the hover timer's ticks, and 0x7101 answers whether it is over the editor.
TEST_F(SegmentEditor, HoverTakesAndGivesBackTheFocus)
{
    open();
    act(u"cursor 5 5; wait 250");
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == currentSegmentEditor->m_hWnd || IsChild(currentSegmentEditor->m_hWnd, focus));
    EXPECT_EQ(currentSegmentEditor->SendMessage(CChangeSection::kHoverQuery), 1);
    act(u"cursor 2000 2000; wait 250");
    EXPECT_EQ(GetFocus(), mainWindow);
    EXPECT_EQ(currentSegmentEditor->SendMessage(CChangeSection::kHoverQuery), 0);
}

// The anchorage length by the design code's dialog (Eurocode here): its result in millimetres becomes the
// anchorage length in display units and its multiple, the record's kind goes to the calculation, and the
// plug-in is woken; a calculation cancelled changes nothing.
TEST_F(SegmentEditor, AnchorageLengthByTheDesignCode)
{
    setDrawing(1);
    record.anchorageCodeHint = 2;
    anchorage.diameter = 12;
    open();
    act(u"click 1077");
    g_lineFeeds = 0;
    act(u"expect 140 { cancel }; click 1073");
    EXPECT_EQ(g_lineFeeds, 0);
    EXPECT_EQ(text(1078), u"250.00");

    act(u"expect 140 { ok }; click 1073");
    EXPECT_EQ(anchorage.bondCondition, 2);
    EXPECT_EQ(g_lineFeeds, 1);
    const double shown = win::toDouble(text(1078).c_str());
    EXPECT_GT(shown, 0);
    EXPECT_NEAR(anchorage.anchorValue, shown, 0.006);
    EXPECT_NEAR(record.anchorageLength, shown, 0.006);
    EXPECT_EQ(text(1062), win::utf8ToUtf16(std::to_string(std::lround(shown / 12))));
}

// The host's loop reaches the editor through its filter: Enter in a changed edit is its leaving, messages of
// other windows are not the editor's; closing removes the filter.
TEST_F(SegmentEditor, HostFilterReachesTheEditor)
{
    MSG elsewhere{mainWindow, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(ovhost::runMessageFilters(&elsewhere));
    open();
    act(u"type 1074 \"1750\"");
    EXPECT_EQ(g_lineFeeds, 0);
    EXPECT_FALSE(ovhost::runMessageFilters(&elsewhere));
    HWND edit = GetDlgItem(currentSegmentEditor->m_hWnd, 1074);
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(ovhost::runMessageFilters(&enter));
    flush();
    EXPECT_EQ(g_lineFeeds, 1);
    EXPECT_EQ(record.segmentLength, 1750);
    EXPECT_EQ(text(1074), u"1750.00");
    act(u"click 2");
    EXPECT_EQ(currentSegmentEditor, nullptr);
    // Closed: its filter is gone, the host's loop passes the messages on.
    EXPECT_FALSE(ovhost::runMessageFilters(&enter));
    EXPECT_FALSE(ovhost::runMessageFilters(&elsewhere));
}

// The design code picks the calculation: CSN 139, DIN 141 with the mandrel diameter from the plug-in's
// factor times the bar diameter; a code without one (BS) opens nothing.
TEST_F(SegmentEditor, AnchorageCalculationByCode)
{
    struct Case {
        int32_t standard;
        const char16_t* actions;
        double bendDiameter;
    } cases[] = {{0, u"expect 139 { cancel }; click 1073", 0}, {2, u"expect 141 { cancel }; click 1073", 48},
                 {3, u"click 1073", 0}};
    for (const Case& c : cases) {
        SetUp();
        setDrawing(c.standard);
        record.anchorageFactor = 4;
        anchorage.diameter = 12;
        open();
        act(u"click 1077");
        g_lineFeeds = 0;
        act(c.actions);
        EXPECT_EQ(anchorage.bendDiameter, c.bendDiameter) << c.standard;
        EXPECT_EQ(g_lineFeeds, 0) << c.standard;
        EXPECT_EQ(text(1078), u"250.00") << c.standard;
        currentSegmentEditor->DestroyWindow();
    }
}

// Captions whose conversions are not one text are shown as they stand (the tests' template: "%d", two
// "%s", "%n", "%%" alone).
TEST_F(SegmentEditor, CaptionsThatAreNoFormatOfOneText)
{
    AfxSetResourceHandle(oddCaptions);
    open();
    EXPECT_EQ(text(1071), u"Length %d");
    EXPECT_EQ(text(1072), u"Angle %s %s");
    EXPECT_EQ(text(1076), u"Second %n");
    EXPECT_EQ(text(1082), u"Radius 100%%");
    record.auxValue = 1;
    UpdateSegmentEditor();
    EXPECT_EQ(text(1082), u"Radius 100%%");
}

}  // namespace

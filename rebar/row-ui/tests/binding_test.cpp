// The multiple rows dialog, the binding cover dialog and the binding progress window, each open while the
// scripted user works in it, as the commands keep them.
#include <algorithm>
#include <fstream>

#include "library_fixture.h"
#include "PvReoCommon.h"
#include "win/env.h"
#include "win/msgbox.h"
#include "win/timer.h"

namespace row_ui_test {
namespace {

// Opens the dialogs through functions bound from the loaded libraries, works in them with scripts
// and checks what comes of it. The traces compared are the control texts, the log of calls that
// reached the bar library and the characters that arrived in a plain child window used as the
// view. That character list is a static shared by the window procedure and the tests, so SetUp
// empties it. The dialogs stay open after OK and Cancel, and TearDown closes them through the same
// functions that opened them.
std::vector<WPARAM>& viewChars()
{
    static std::vector<WPARAM> chars;
    return chars;
}

// Records the character and still hands each message on to the default procedure. Enter arrives as
// 13 and Escape as 27, so the list shows in which order the dialogs ended a prompt.
LRESULT viewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR) viewChars().push_back(wp);
    return DefWindowProcW(h, msg, wp, lp);
}

// Adds the view window and the bound functions to the editor fixture. A test opens a dialog, calls
// find with its template number, and after that addresses controls by number alone.
class WindowsTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base part has to come first: the view is created as a child of main, which belongs
        // to the base fixture.
        EditorTest::SetUp();
        // A class name can be registered once per process and a second attempt fails, so the
        // result of the first test's registration is kept for the later ones.
        static const bool registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &viewProc;
            wc.lpszClassName = u"RowTestView";
            return RegisterClassExW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        view = CreateWindowExW(0, u"RowTestView", u"", WS_CHILD | WS_VISIBLE, 10, 10, 600, 500, main, nullptr, nullptr,
                               nullptr);
        // The list outlives a test; characters left from an earlier one would break the exact
        // comparisons.
        viewChars().clear();
        win::msgBoxClear();
        Library& l = library();
        bind(l.dll, "MakeBinding", makeBinding);
        bind(l.dll, "IsActiveSettingView", isActiveSettingView);
        bind(l.dll, "SetSettingView", setSettingView);
        bind(l.dll, "BindingWarning", bindingWarning);
        bind(l.dll, "MultiRowsDlg", multiRowsDlg);
        bind(l.dll, "GetDataMultiRowsDlg", getDataMultiRowsDlg);
        bind(l.bar, "RowBar_SetMultiRowAnswer", setMultiRowAnswer);
        setMultiRowAnswer(1);
        // The anchorage table of the real edit dialogs: 25 d for a straight end of B500B in C25/30.
        static const bool tables = [] {
            // Written once per process, and before any dialog is opened. With the 6 mm bars used
            // below, 25 d gives the 150 that the multiple rows test expects.
            const std::filesystem::path dir = std::filesystem::path(ORVA_TEST_DIR_PARENT) / "row_ui_tables";
            std::filesystem::create_directories(dir);
            std::ofstream(dir / "CSNBSA.DAT", std::ios::binary) << "B500B | C25/30 | B | 25\n";
            SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
            return true;
        }();
        ASSERT_TRUE(tables);
    }
    void TearDown() override
    {
        // A closing call answers 5100 whether or not its window is open, so a test may leave its
        // dialog open or never open one.
        EXPECT_EQ(makeBinding(main, view, nullptr, false, false), 5100);
        EXPECT_EQ(bindingWarning(main, view, 0, false), 5100);
        EXPECT_EQ(multiRowsDlg(main, view, nullptr, nullptr, nullptr, false), 5100);
        EditorTest::TearDown();
    }
    // Goes through the windows owned by main and keeps the match in dialog. When nothing matches,
    // dialog keeps its former value, so callers assert the result before they go on.
    HWND find(UINT templateId)
    {
        for (HWND h : ui::ownedWindows(main))
            if (ui::dialogTemplateId(h) == templateId) return dialog = h;
        return nullptr;
    }

    HWND view = nullptr;
    // Null until SetUp binds them. For the three functions that open a window the last argument is
    // true to open or update it, answered with 1, and false to close it, answered with 5100.
    int32_t (*makeBinding)(HWND, HWND, double*, bool, bool) = nullptr;
    bool (*isActiveSettingView)() = nullptr;
    void (*setSettingView)(bool) = nullptr;
    int32_t (*bindingWarning)(HWND, HWND, int32_t, bool) = nullptr;
    int32_t (*multiRowsDlg)(HWND, HWND, double*, double*, AnchorLengthData*, bool) = nullptr;
    int32_t (*getDataMultiRowsDlg)(double*, double*, double*) = nullptr;
    void (*setMultiRowAnswer)(int32_t) = nullptr;
};

TEST_F(WindowsTest, BindingCoverAsksForSettingsAndEndsThePrompt)
{
    EXPECT_FALSE(isActiveSettingView());
    setSettingView(true);  // nothing open: nothing to set
    EXPECT_FALSE(isActiveSettingView());
    double cover = 25;
    EXPECT_EQ(makeBinding(main, view, &cover, false, true), 1);
    // The second call must find the open window; the count of owned windows below would be 2
    // otherwise.
    EXPECT_EQ(makeBinding(main, view, &cover, false, true), 1);
    ASSERT_TRUE(find(140));
    EXPECT_EQ(ui::ownedWindows(main).size(), 1u);
    EXPECT_EQ(text(1015), u"25.00");
    EXPECT_FALSE(isActiveSettingView());

    // The 0 is not handed on: the log has 25, the cover held before it, and then 30. Escape in the
    // edit adds nothing to the log.
    run(u"type 1015 \"0\"; key 1015 enter; type 1015 \"30\"; key 1015 enter; key 1015 esc");
    EXPECT_EQ(text(1015), u"30.00");
    EXPECT_EQ(barLog(), "cover 25;cover 30;");
    EXPECT_TRUE(IsWindow(dialog));

    // The settings button sends Enter to the view and raises a flag, which tells the command why
    // its prompt ended. The flag stays up until setSettingView(false).
    run(u"click 1014");
    EXPECT_TRUE(isActiveSettingView());
    EXPECT_EQ(viewChars(), (std::vector<WPARAM>{13}));
    setSettingView(false);
    EXPECT_FALSE(isActiveSettingView());
    // In this dialog OK and Cancel both send Escape; in the multiple rows dialog OK sends Enter.
    run(u"ok; cancel");
    EXPECT_EQ(viewChars(), (std::vector<WPARAM>{13, 27, 27}));
    EXPECT_EQ(GetFocus(), view);
    EXPECT_TRUE(IsWindow(dialog));

    EXPECT_EQ(makeBinding(main, view, nullptr, false, false), 5100);
    EXPECT_FALSE(IsWindow(dialog));
    // With true as the fourth argument the settings button is disabled.
    EXPECT_EQ(makeBinding(main, view, &cover, true, true), 1);
    ASSERT_TRUE(find(140));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1014)));
    run(u"snapshot binding-cover");
}

TEST_F(WindowsTest, BindingProgressMovesItsBar)
{
    EXPECT_EQ(bindingWarning(main, view, 0, true), 1);
    ASSERT_TRUE(find(141));
    HWND bar = GetDlgItem(dialog, 1019);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(bindingWarning(main, view, 40, true), 1);
    EXPECT_EQ(ui::ownedWindows(main).size(), 1u);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 40);
    // A value past the end stops at 100.
    EXPECT_EQ(bindingWarning(main, view, 150, true), 1);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
    run(u"snapshot binding-progress");
    EXPECT_EQ(bindingWarning(main, view, 0, false), 5100);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(bindingWarning(main, view, 0, false), 5100);
}

TEST_F(WindowsTest, MultipleRowsKeepTheMinimumBelowTheMaximum)
{
    // With no dialog open the answer is 0 and the first output keeps its -1.
    double outputs[3] = {-1, -1, -1};
    EXPECT_EQ(getDataMultiRowsDlg(&outputs[0], &outputs[1], &outputs[2]), 0);
    EXPECT_EQ(outputs[0], -1);

    double distance = 200, maxOffset = 500;
    AnchorLengthData record{};
    record.anchorValue = 100;
    record.diameter = 6;
    // The copies bring no terminating zero along, so the strings end where record{} left the
    // arrays zero.
    const std::u16string steel = u"B500B", concrete = u"C25/30";
    std::copy(steel.begin(), steel.end(), record.steelGrade);
    std::copy(concrete.begin(), concrete.end(), record.concreteClass);
    EXPECT_EQ(multiRowsDlg(main, view, &distance, &maxOffset, &record, true), 1);
    EXPECT_EQ(multiRowsDlg(main, view, &distance, &maxOffset, &record, true), 1);
    ASSERT_TRUE(find(142));
    EXPECT_EQ(text(1022), u"200.00");
    EXPECT_EQ(text(1025), u"500.00");
    EXPECT_EQ(text(1027), u"100.00");

    // The maximum equal to the minimum: text 5498 and the old maximum.
    run(u"type 1025 \"100\"; key 1025 enter");
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    // The mask leaves the icon bits of the message box type; 0x30 is the warning icon.
    EXPECT_EQ(win::msgBoxLog()[0].type & 0xF0u, 0x30u);
    EXPECT_EQ(text(1025), u"500.00");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1025));
    // The refused entry still leads to one preview, made with the restored 500.
    EXPECT_EQ(barLog(), "multirow 200 500 100 1;");

    library().barReset();
    run(u"type 1022 \"250\"; key 1022 enter");
    EXPECT_EQ(text(1022), u"250.00");
    setMultiRowAnswer(0);  // the preview cannot be built: the distance stays
    run(u"type 1022 \"900\"; key 1022 enter");
    EXPECT_EQ(text(1022), u"250.00");
    setMultiRowAnswer(1);
    // The 900 is in the log although it was refused: the preview is tried with the new distance
    // first, and its answer decides whether the distance is kept.
    EXPECT_EQ(barLog(), "multirow 250 500 100 1;multirow 900 500 100 1;");

    library().barReset();
    // The real anchorage dialog: the lap length (its Kj list on) of 25 x 6 mm, then the anchorage length
    // (Kj off) cancelled: unchanged, the preview refreshed all the same.
    run(u"click 1023\nexpect 139 { select 1087 0; ok }");
    EXPECT_EQ(text(1027), u"150.00");
    run(u"click 1024\nexpect 139 { select 1087 0; cancel }");
    EXPECT_EQ(text(1027), u"150.00");
    // This one error is wanted: the second script fails to select in the disabled list.
    EXPECT_EQ(ui::script::errorCount(), 1u) << ::testing::PrintToString(ui::script::log());  // Kj is off
    EXPECT_EQ(barLog(), "multirow 250 500 150 1;multirow 250 500 150 1;");

    // Typed without Enter: handed over unchecked; Escape leaves the dialog open.
    run(u"type 1022 \"-7\"; key 1022 esc");
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(getDataMultiRowsDlg(&outputs[0], &outputs[1], &outputs[2]), 1);
    EXPECT_EQ(outputs[0], -7);
    EXPECT_EQ(outputs[1], 500);
    EXPECT_EQ(outputs[2], 150);

    run(u"snapshot multiple-rows; ok; cancel");
    // Just OK and Cancel reached the view; the Enter and Escape keys pressed in the edits did not.
    EXPECT_EQ(viewChars(), (std::vector<WPARAM>{13, 27}));
    EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(WindowsTest, FocusFollowsTheMouse)
{
    double distance = 200, maxOffset = 500;
    AnchorLengthData record{};
    ASSERT_EQ(multiRowsDlg(main, view, &distance, &maxOffset, &record, true), 1);
    ASSERT_TRUE(find(142));
    // Time now moves with the script's waits, so the test decides when the dialog notices that the
    // mouse has gone.
    win::clockSetManual(true);
    // The dialog answers this message with 1 while it counts the mouse as inside and with 0
    // otherwise.
    EXPECT_EQ(SendMessageW(dialog, 0x7101, 0, 0), 0);
    run(u"hover 0 2 2");
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(SendMessageW(dialog, 0x7101, 0, 0), 1);
    EXPECT_TRUE(GetFocus() == dialog || IsChild(dialog, GetFocus()));
    run(u"wait 100");
    EXPECT_EQ(SendMessageW(dialog, 0x7101, 0, 0), 1);  // still inside
    // The cursor is put 50 pixels beyond the lower right corner; the change shows after the next
    // wait, and the focus then goes to main, not to the view.
    SetCursorPos(r.right + 50, r.bottom + 50);
    run(u"wait 100");
    EXPECT_EQ(SendMessageW(dialog, 0x7101, 0, 0), 0);
    EXPECT_EQ(GetFocus(), main);
    // The clock must be put back for later tests. A failing ASSERT between the two calls would
    // skip this line, so the checks there are EXPECTs.
    win::clockSetManual(false);
}

}  // namespace
}  // namespace row_ui_test

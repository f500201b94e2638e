// The row distribution dialog in the library from bin, opened, refreshed and closed by its export with a
// caller's record. The dialog is modeless, so the test is its user: it clicks, types and presses Enter with
// the messages a person's mouse and keyboard give, and pumps them. Numbers show two decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ProcAddress.h"
#include "RowDistPart.h"
#include "library_fixture.h"
#include "ui/controls.h"
#include "ui/transcript.h"
#include "win/env.h"
#include "win/module.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

using RowDistFn = int32_t (*)(int32_t, RowDistPartParams*);

std::u16string g_typed;  // what the command window received

// Keeps each typed character as WM_CHAR delivers it, so Enter arrives as \r. Other messages take
// the default handling.
LRESULT commandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        g_typed += char16_t(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Drains the thread's queue without waiting. TranslateMessage turns a posted WM_KEYDOWN into a
// WM_CHAR in the same queue, and the loop picks that up before it ends, so one call sees a
// keystroke through.
void pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Takes client coordinates. Both messages are queued before either is dispatched, because a list
// view's button-down handler can run its own loop waiting for the button to come up; sending the
// down message alone could block.
void clickAt(HWND control, POINT p)
{
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    pump();
}

// The library and the two windows are shared by the suite, while state and record are new for each
// test. record.states holds the address of state, so the tests compare the dialog's edits directly
// in state. The helpers act through posted messages and pump before returning, so a result can be
// read straight after a call.
class RowDist : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("row_dist_" + std::to_string(::getpid()));
        HMODULE odbc = bar_library_fixture::prepare(dir);
        ASSERT_NE(odbc, nullptr);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        // The texts must be in place before a dialog opens, since its labels are built from them:
        // "offset" shows up in the row label "a offset".
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {6075, u"Part"}, {6076, u"Length"}, {6077, u"Spacing"}, {6078, u"Count"}, {6079, u"offset"}})
            set(13, id, text);
        for (const char* module : {"/plugin/PvReoBar.orx", "/host/PvReoSetView.dll"})
            ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(BAR_UI_MODS) + module).c_str()), nullptr)
                << win::moduleLoadError();
        HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll").c_str());
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        rowDist = GetProcAs<RowDistFn>(library, "RowDistPartDlgFunct");
        ASSERT_NE(rowDist, nullptr);
        // A class of its own gives the command window a procedure that records characters, which
        // the plain STATIC host does not have.
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = &commandWindowProc;
        cls.lpszClassName = u"RowDistCommandLine";
        RegisterClassExW(&cls);
        host = CreateWindowExW(0, u"STATIC", u"Host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        commandLine = CreateWindowExW(0, u"RowDistCommandLine", u"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                      nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The first distribution totals 50 + 10 * 100 + 50 = 1100 and the second 10 + 2 * 200 + 1 *
    // 300 + 20 = 730. The expected values in the tests start from these sums.
    void SetUp() override
    {
        g_typed.clear();
        state.start0 = 50;
        state.end0 = 50;
        state.spacings0 = OdArray<double>{100.0};
        state.counts0 = OdArray<int32_t>{10};
        state.start1 = 10;
        state.end1 = 20;
        state.spacings1 = OdArray<double>{200.0, 300.0};
        state.counts1 = OdArray<int32_t>{2, 1};
        record.parentWindow = host;
        record.commandWindow = commandLine;
        record.appendSpacing = [](OdArray<double>* a, double v) { a->append(v); };
        record.removeLastSpacing = [](OdArray<double>* a) { a->removeLast(); };
        record.appendCount = [](OdArray<int32_t>* a, int32_t v) { a->append(v); };
        record.removeLastCount = [](OdArray<int32_t>* a) { a->removeLast(); };
        record.minOffset = 0;
        record.minSpacing = 1;
        record.states.append(&state);
    }
    // The modeless dialog works on record and state, which are destroyed with the fixture, so it
    // has to be closed first. This also runs after tests that closed the dialog or never got one,
    // so closing must accept a record without a dialog.
    void TearDown() override
    {
        rowDist(2, &record);
        pump();
    }
    // keepMode picks what stays fixed when a part is edited: 0 the part lengths, 1 the counts, 2
    // the spacings. Returns the dialog's window, which is null if opening failed, as the checks
    // here do not stop the test.
    HWND open(int32_t keepMode = 0)
    {
        record.keepMode = keepMode;
        EXPECT_EQ(rowDist(1, &record), 1);
        pump();
        EXPECT_NE(record.dialog, nullptr);
        return record.dialogWindow;
    }
    HWND item(int id) const { return GetDlgItem(record.dialogWindow, id); }
    std::u16string text(int id) const
    {
        char16_t buffer[200] = {};
        GetWindowTextW(item(id), buffer, 200);
        return buffer;
    }
    std::u16string cell(int row, int column) const
    {
        char16_t buffer[200] = {};
        LVITEMW it{};
        it.iSubItem = column;
        it.pszText = buffer;
        it.cchTextMax = 200;
        SendMessageW(item(1327), LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&it));
        return buffer;
    }
    int rows() const { return int(SendMessageW(item(1327), LVM_GETITEMCOUNT, 0, 0)); }
    // Clicks into the cell until its editor opens; false when it does not.
    bool startEdit(int row, int column)
    {
        HWND list = item(1327);
        // The first click may do no more than select the row, so a second is tried. The rectangle
        // is read again each time in case the list has moved.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The bounds of sub-item 0 are the whole row; its label is the first column.
            RECT r{column == 0 ? LVIR_LABEL : LVIR_BOUNDS, column, 0, 0};
            // The message takes its input in the rectangle it fills: left says which part is
            // wanted and top is the column.
            SendMessageW(list, LVM_GETSUBITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
            clickAt(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            if (SendMessageW(list, LVM_GETEDITCONTROL, 0, 0)) return true;
        }
        return false;
    }
    // Types into a cell and presses Enter.
    void edit(int row, int column, const std::u16string& typed)
    {
        ASSERT_TRUE(startEdit(row, column)) << row << "," << column;
        HWND editor = HWND(SendMessageW(item(1327), LVM_GETEDITCONTROL, 0, 0));
        // A newly opened editor must start with the text the cell shows.
        EXPECT_EQ(cell(row, column), editorText(editor));
        // With everything selected, the first typed character replaces the old text instead of
        // adding to it.
        SendMessageW(editor, EM_SETSEL, 0, -1);
        for (char16_t ch : typed) PostMessageW(editor, WM_CHAR, ch, 1);
        pump();
        // Read before Enter, because the editor goes away when the value is taken. It shows which
        // characters the editor let through.
        lastTyped = editorText(editor);
        PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
        pump();
    }
    static std::u16string editorText(HWND editor)
    {
        char16_t buffer[200] = {};
        GetWindowTextW(editor, buffer, 200);
        return buffer;
    }
    // A client rectangle starts at 0,0, so half of right and bottom is the centre.
    void click(int id)
    {
        RECT r{};
        GetClientRect(item(id), &r);
        clickAt(item(id), POINT{r.right / 2, r.bottom / 2});
    }
    // Works like edit, but on a permanent edit field, so there is no editor to open first. The
    // value counts once Enter is pressed.
    void partCount(const char16_t* typed)
    {
        HWND edit = item(1321);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        for (const char16_t* c = typed; *c; ++c) PostMessageW(edit, WM_CHAR, *c, 1);
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        pump();
    }
    double number(int id) const { return win::toDouble(text(id).c_str()); }

    static inline fs::path dir;
    static inline RowDistFn rowDist = nullptr;
    static inline HWND host = nullptr, commandLine = nullptr;
    RowDistPartState state;
    RowDistPartParams record;
    std::u16string lastTyped;
};

TEST_F(RowDist, OpensWithTheRowsAndTotalsOfTheShownDistribution)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(0, 0), u"a offset");
    EXPECT_EQ(cell(1, 0), u"b");
    EXPECT_EQ(cell(2, 0), u"c offset");
    EXPECT_EQ(cell(0, 1), u"50.00");
    EXPECT_EQ(cell(1, 1), u"1000.00");
    EXPECT_EQ(cell(1, 2), u"10.00");
    EXPECT_EQ(cell(1, 3), u"100.00");
    EXPECT_EQ(cell(2, 2), u"-");
    EXPECT_EQ(text(1320), u"1100.00");
    EXPECT_EQ(text(1321), u"1");
    // Ten spaces need eleven bars; the second distribution has 2 + 1 spaces and so four.
    EXPECT_EQ(text(1322), u"11");
    EXPECT_TRUE(IsWindowEnabled(item(IDOK)));
    EXPECT_FALSE(IsWindowEnabled(item(1318)));  // fewer than three states
    // A second open keeps the object; the other distribution is shown when chosen.
    RowDistPartDlg* dialog = record.dialog;
    // Opening again without closing first must also succeed.
    EXPECT_EQ(rowDist(1, &record), 1);
    EXPECT_EQ(record.dialog, dialog);
    click(1325);
    EXPECT_EQ(state.distribution, 1u);
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(text(1322), u"4");
    EXPECT_EQ(text(1320), u"730.00");
}

// Keeping the lengths: a new count or spacing changes the other, the total stays; letters cannot be typed.
TEST_F(RowDist, KeepingLengthsCountAndSpacingFollowEachOther)
{
    open(0);
    // The x is dropped, leaving 20 spaces in the kept length of 1000, so the spacing becomes 1000
    // / 20 = 50.
    edit(1, 2, u"2x0");
    EXPECT_EQ(lastTyped, u"20");
    EXPECT_EQ(state.counts0[0], 20);
    EXPECT_DOUBLE_EQ(state.spacings0[0], 50.0);
    EXPECT_EQ(cell(1, 3), u"50.00");
    EXPECT_EQ(text(1320), u"1100.00");
    // 1000 / 30 is 33.3, so 33 whole spaces are taken and the spacing is stretched to 1000 / 33,
    // about 30.30, to fill the length exactly.
    edit(1, 3, u"30");
    EXPECT_EQ(state.counts0[0], 33);
    EXPECT_DOUBLE_EQ(state.spacings0[0], 1000.0 / 33);
    EXPECT_DOUBLE_EQ(state.end0, 50.0);
    // The kept column is not edited; the label column never is.
    EXPECT_FALSE(startEdit(1, 1));
    EXPECT_FALSE(startEdit(1, 0));
    EXPECT_FALSE(startEdit(0, 2));
}

TEST_F(RowDist, OffsetsAndPartLengthsMoveTheOtherOffset)
{
    open(2);
    // The total of 1100 is fixed and the part takes 1000, which leaves 100 for both offsets: 80 at
    // the start gives 20 at the end.
    edit(0, 1, u"80");
    EXPECT_DOUBLE_EQ(state.start0, 80.0);
    EXPECT_DOUBLE_EQ(state.end0, 20.0);
    edit(2, 1, u"50");
    EXPECT_DOUBLE_EQ(state.start0, 50.0);
    // Keeping spacings: 1520 gives 15 spaces and the end goes below the smallest offset.
    edit(1, 1, u"1520");
    // 15 spaces of 100 take 1500, so the end is 1100 - 50 - 1500 = -450. The value is stored and
    // shown although it is below the minimum; only OK is disabled.
    EXPECT_EQ(state.counts0[0], 15);
    EXPECT_DOUBLE_EQ(state.end0, -450.0);
    EXPECT_EQ(cell(2, 1), u"-450.00");
    EXPECT_FALSE(IsWindowEnabled(item(IDOK)));
    // Shares the offsets equally: 50 - 450 = -400, so -200 each.
    click(1323);
    EXPECT_DOUBLE_EQ(state.start0, -200.0);
    EXPECT_DOUBLE_EQ(state.end0, -200.0);
}

// A part length that would give a spacing not above the minimum, or fewer than one space, is not taken.
TEST_F(RowDist, PartLengthsOutOfRangeAreIgnored)
{
    record.minSpacing = 5;
    open(1);
    edit(1, 1, u"40");  // spacing 4
    EXPECT_DOUBLE_EQ(state.spacings0[0], 100.0);
    // With 10 spaces kept, 2000 gives a spacing of 200, and the end drops to 1100 - 50 - 2000 =
    // -950.
    edit(1, 1, u"2000");
    EXPECT_DOUBLE_EQ(state.spacings0[0], 200.0);
    EXPECT_DOUBLE_EQ(state.end0, -950.0);
    click(1330);
    // Neither -300 nor 10 holds one whole space of 200, so count and end stay as they were.
    edit(1, 1, u"-300");
    edit(1, 1, u"10");
    EXPECT_EQ(state.counts0[0], 10);
    EXPECT_DOUBLE_EQ(state.end0, -950.0);
    edit(0, 1, u"-1");  // below the smallest offset
    EXPECT_DOUBLE_EQ(state.start0, 50.0);
}

TEST_F(RowDist, PartCountAppendsCopiesOfTheLastPartAndRemovesFromTheEnd)
{
    open(0);
    partCount(u"3");
    EXPECT_EQ(state.counts0, (OdArray<int32_t>{10, 10, 10}));
    EXPECT_EQ(state.spacings0, (OdArray<double>{100.0, 100.0, 100.0}));
    // Three parts of 1000 leave 1100 - 50 - 3000 = -1950 for the end; the start is not touched.
    EXPECT_DOUBLE_EQ(state.end0, -1950.0);
    EXPECT_EQ(rows(), 5);
    // Zero parts is refused and the three stay.
    partCount(u"0");
    EXPECT_EQ(state.counts0.length(), 3u);
    partCount(u"1");
    EXPECT_EQ(state.counts0.length(), 1u);
    EXPECT_DOUBLE_EQ(state.end0, 50.0);
}

TEST_F(RowDist, ButtonsAnswerTheCommandLineAndCloseClearsTheRecord)
{
    RowDistPartState older, oldest;
    // Both go in front, so the fixture's state remains the last of the three.
    record.states.insertAt(0, &older);
    record.states.insertAt(0, &oldest);
    open();
    ASSERT_TRUE(IsWindowEnabled(item(1318)));
    const std::u16string keyword = u"DBOX\r";
    // The dialog stays open after each of these buttons, even Cancel. It only stores a code in the
    // record and types the keyword to the command window, so all three can be clicked in one
    // opening.
    for (const auto& [button, code] : {std::pair{IDOK, 5}, std::pair{1318, 6}, std::pair{IDCANCEL, 7}}) {
        g_typed.clear();
        click(button);
        EXPECT_EQ(record.resultCode, code);
        EXPECT_EQ(g_typed, keyword);
    }
    EXPECT_EQ(GetFocus(), commandLine);
    EXPECT_EQ(rowDist(5, &record), 1);
    EXPECT_EQ(rowDist(2, &record), 1);
    EXPECT_EQ(record.dialog, nullptr);
    EXPECT_EQ(record.dialogWindow, nullptr);
    // These codes return 1 even with the dialog already closed.
    EXPECT_EQ(rowDist(6, &record), 1);
    EXPECT_EQ(rowDist(9, &record), 1);
}

// Help opens topic 137 and leaves the dialog open.
TEST_F(RowDist, HelpTopic)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    // The help control loaded here records its calls; clearing them first makes the count below
    // cover this click alone.
    GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
    const std::u16string bin = win::utf8ToUtf16(ORVA_BIN_DIR);
    SetEnvironmentVariableW(u"TZRCHLP", bin.c_str());
    open();
    click(1319);
    // Removes the variable again so that it does not reach later tests in this process.
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
    EXPECT_TRUE(IsWindowVisible(record.dialogWindow));
    ASSERT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), 1u);
    EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(0)),
              bin + u"\\DOZIZUduziDI.rur::/bars/row_distribution.htm");
}

TEST_F(RowDist, NoWindowGivesThree)
{
    // A handle that belongs to no window makes creating the dialog fail, which is reported as 3
    // and leaves the record's window null.
    record.parentWindow = HWND(uintptr_t(0x4242));
    EXPECT_EQ(rowDist(1, &record), 3);
    EXPECT_EQ(record.dialogWindow, nullptr);
}

TEST_F(RowDist, Snapshot)
{
    open(1);
    // Two parts, so the picture has a row that was added by the part count.
    partCount(u"2");
    std::string error;
    EXPECT_TRUE(ui::transcript::snapshot(record.dialogWindow, "row_distribution", &error)) << error;
}

}  // namespace

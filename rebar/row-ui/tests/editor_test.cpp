// The row distance editor driven by the scripted user while it stays open, as a row command keeps it.
#include <cstring>

#include "library_fixture.h"
#include "ui/listdrag.h"
#include "ui/controls.h"

namespace row_ui_test {
namespace {

// Runs the row distance editor through scripts and compares its list, its edits and the log of
// calls to the bar library. A test fills the record and its spacings first, then opens the editor,
// which reads them, and then runs its script. The expected numbers follow from one sum: lead,
// spacings and trail together make the total, by default 50 + 300 + 40 = 390. OK and Cancel do not
// close the window, so tests with several cases end each pass with ChangeDistance(nullptr) and
// open the editor afresh.
constexpr int kList = 1001, kLead = 1002, kTrail = 1003, kApply = 1004, kCount = 1006, kBalance = 1007,
              kUndo = 1012, kBarToBar = 1017, kRowLine = 1018;

using Rows = std::vector<std::u16string>;

TEST_F(EditorTest, OpensWithTheRecordAndAnswersTheExports)
{
    EXPECT_EQ(library().ChangeDistance(nullptr), 5100);  // nothing open
    ASSERT_TRUE(open());
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(text(kLead), u"50.00");
    EXPECT_EQ(text(kTrail), u"40.00");
    EXPECT_EQ(text(1009), u"390.00");
    EXPECT_EQ(text(kCount), u"2");
    EXPECT_EQ(rows(), (Rows{u"1:300.00"}));
    EXPECT_FALSE(enabled(kUndo));
    EXPECT_TRUE(enabled(kBarToBar));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kBarToBar), BST_CHECKED);
    EXPECT_EQ(ui::messageHookCount(), 1u);
    EXPECT_EQ(library().filterCount(), 1);
    EXPECT_EQ(SendMessageW(dialog, 0x7101, 0, 0), 0);
    // The callback fails the test if it is called at all; the answer has to be 0.
    EXPECT_EQ(library().SetDistArray([](double*) { ADD_FAILURE(); }), 0u);  // no list handed over now

    // The command picked another stretch: the same window shows it, Undo off.
    record.perpBefore = 20;
    // Set 0 holds the bar to bar spacings and set 1 those along the row line. The log prints the
    // same numbers after "get".
    spacings(0, {100, 200});
    // An open editor takes the new record into the same window and answers 1; null closes it and
    // answers 5100.
    EXPECT_EQ(library().ChangeDistance(&record), 1);
    EXPECT_EQ(ui::ownedWindows(main).size(), 1u);
    EXPECT_EQ(text(kLead), u"20.00");
    EXPECT_EQ(rows(), (Rows{u"1:100.00", u"2:200.00"}));

    EXPECT_EQ(library().ChangeDistance(nullptr), 5100);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(ui::ownedWindows(main).empty());
}

// Escape normally acts as Cancel in a dialog. Here it must do nothing to the window, whether the
// focus is in the list or in one of the edits.
TEST_F(EditorTest, EscapeLeavesTheEditorOpen)
{
    ASSERT_TRUE(open());
    run(u"key 1002 esc; key 1001 esc; key 1003 esc");
    EXPECT_TRUE(IsWindowVisible(dialog));
}

// With pathOnly set there is no bar to bar set to switch to, so its button is disabled and the
// editor starts on set 1, with the lead of 60 that belongs to the row line.
TEST_F(EditorTest, ARowLineOnlyRecordEditsTheRowLineSet)
{
    record.pathOnly = 1;
    spacings(1, {150, 150});
    ASSERT_TRUE(open());
    EXPECT_FALSE(enabled(kBarToBar));
    EXPECT_EQ(text(kLead), u"60.00");
    EXPECT_EQ(rows(), (Rows{u"1:150.00", u"2:150.00"}));
}

// Edits in the list: each case starts from its spacings, lead 50 and trail 40 (the total follows).
struct ListCase {
    const char* name;
    std::vector<double> spacings;
    // The trail the record starts with; the loop derives the total from it.
    double trail;
    std::u16string script;
    Rows rows;
    // What the edit shows after the script: total less lead less the spacings then in the list.
    std::u16string trailText;
};

TEST_F(EditorTest, ListEditsRefillDeleteAndDrop)
{
    // An edited spacing is repeated as often as it fits. 300 set to 100 gives three and leaves the
    // trail at 40. 100 confirmed with a trail of 400 gives four and a trail of 100, as a fifth
    // would bring the trail to 0. 350 in place of 300 stays single and pushes the trail to 390 -
    // 50 - 350 = -10, which the list accepts. The 400 nines are beyond the range of a double and
    // therefore read as infinite.
    const ListCase cases[] = {
        {"300 edited to 100 splits it", {300}, 40, u"cell 1001 0 1; type focus \"100\"; key focus enter",
         {u"1:100.00", u"2:100.00", u"3:100.00"}, u"40.00"},
        {"100 confirmed fills the trail", {100}, 400, u"cell 1001 0 1; type focus \"100\"; key focus enter",
         {u"1:100.00", u"2:100.00", u"3:100.00", u"4:100.00"}, u"100.00"},
        {"a larger value stays one spacing", {300}, 40, u"cell 1001 0 1; type focus \"350\"; key focus enter",
         {u"1:350.00"}, u"-10.00"},
        {"at or below the smallest spacing keeps the value", {300}, 40,
         u"cell 1001 0 1; type focus \"10\"; key focus enter", {u"1:300.00"}, u"40.00"},
        {"a number read as infinite keeps the value", {300}, 40,
         u"cell 1001 0 1; type focus \"" + std::u16string(400, u'9') + u"\"; key focus enter", {u"1:300.00"},
         u"40.00"},
        {"Escape in the editor keeps the value", {300}, 40, u"cell 1001 0 1; type focus \"100\"; key focus esc",
         {u"1:300.00"}, u"40.00"},
        {"two runs refilled each against the trail", {100, 999, 100}, 40,
         u"cell 1001 0 0; cell 1001 2 0 ctrl; cell 1001 2 1; type focus \"50\"; key focus enter",
         {u"1:50.00", u"2:50.00", u"3:999.00", u"4:50.00", u"5:50.00"}, u"40.00"},
        {"deleting all puts everything in the trail", {100, 200}, 40,
         u"cell 1001 0 0; cell 1001 1 0 ctrl; key 1001 delete", {}, u"340.00"},
        {"a drop above the list goes before the top item", {100, 200, 300}, 40, u"drag 1001 10 40 10 -40",
         {u"1:300.00", u"2:100.00", u"3:200.00"}, u"40.00"},
        {"a drop below the last item goes to the end", {100, 200, 300}, 40, u"drag 1001 10 8 10 200",
         {u"1:200.00", u"2:300.00", u"3:100.00"}, u"40.00"},
        {"a drop between items", {100, 200, 300}, 40, u"drag 1001 10 8 10 20",
         {u"1:200.00", u"2:100.00", u"3:300.00"}, u"40.00"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        double sum = 0;
        for (double v : c.spacings) sum += v;
        record.perpAfter = c.trail;
        // The total has to match the case, or the trail shown would not be the one given. For 100,
        // 999, 100 it is 50 + 1199 + 40 = 1289.
        record.perpTotal = 50 + sum + c.trail;
        spacings(0, c.spacings);
        ASSERT_TRUE(open());
        run(c.script);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(text(kTrail), c.trailText);
        // Checked for every case, so that neither a drop nor an edit leaves a drag image or the
        // mouse capture behind.
        EXPECT_FALSE(ui::imageDragging());
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(library().ChangeDistance(nullptr), 5100);
    }
}

// The drag is built from posted messages, because it has to stop halfway with the button still
// down for Escape to arrive.
TEST_F(EditorTest, EscapeDuringADragKeepsTheOrder)
{
    spacings(0, {100, 200, 300});
    record.perpTotal = 690;
    ASSERT_TRUE(open());
    HWND list = GetDlgItem(dialog, kList);
    // Emptied so that the first entry checked below belongs to this drag.
    ui::clearImageDragLog();
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 40));
    PostMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10));
    // The empty script lets the posted messages be handled; without it the drag would not have
    // begun at the next check.
    run(u"");
    ASSERT_TRUE(ui::imageDragging());
    EXPECT_EQ(GetCapture(), list);
    run(u"key 1001 esc");
    // The button is released above the list, where a drop would move the item to the top. After
    // Escape this release must change nothing.
    PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(10, -40));
    run(u"");
    EXPECT_FALSE(ui::imageDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(rows(), (Rows{u"1:100.00", u"2:200.00", u"3:300.00"}));
    const auto log = ui::imageDragLog();
    ASSERT_FALSE(log.empty());
    // The log has to end with EndDrag, which shows that the cancelled drag was also finished
    // properly.
    EXPECT_EQ(log.front(), "DragShowNolock 1");
    EXPECT_EQ(log.back(), "EndDrag");
}

struct FieldCase {
    const char* name;
    std::u16string script;
    Rows rows;
    std::u16string count, trail;
    // The beeps this script alone must cause.
    size_t beeps;
};

TEST_F(EditorTest, CountLeadAndTrailEntries)
{
    // A count of n bars means n - 1 spacings. 4 bars share the stretch of 300 as three times 100;
    // 1 bar leaves no spacing, and the trail becomes 300 + 40 = 340; 40 bars would need 300 / 39,
    // about 7.7, which is too small. A lead of 0 gives its 50 to the trail, making 90. A value
    // typed into the trail is cut off it as a new last spacing: 15 leaves 25. 40.004 is more than
    // the 40 there is, but by less than the 0.01 shown, so it counts as all of it.
    const FieldCase cases[] = {
        {"the same count changes nothing", u"type 1006 \"2\"; key 1006 enter", {u"1:300.00"}, u"2", u"40.00", 0},
        {"a count of 0 beeps and is restored", u"type 1006 \"0\"; key 1006 enter", {u"1:300.00"}, u"2", u"40.00", 1},
        {"a new count spreads the stretch", u"type 1006 \"4\"; key 1006 enter",
         {u"1:100.00", u"2:100.00", u"3:100.00"}, u"4", u"40.00", 0},
        {"a count of 1 empties the list", u"type 1006 \"1\"; key 1006 enter", {}, u"1", u"340.00", 0},
        {"a count below the smallest spacing beeps", u"type 1006 \"40\"; key 1006 enter", {u"1:300.00"}, u"2",
         u"40.00", 1},
        {"a lead of 0 is taken", u"type 1002 \"0\"; key 1002 enter", {u"1:300.00"}, u"2", u"90.00", 0},
        {"appending from the trail", u"type 1003 \"15\"; key 1003 enter", {u"1:300.00", u"2:15.00"}, u"3",
         u"25.00", 0},
        {"appending within one display step leaves no trail", u"type 1003 \"40.004\"; key 1003 enter",
         {u"1:300.00", u"2:40.00"}, u"3", u"0.00", 0},
        {"appending 0 restores the trail", u"type 1003 \"0\"; key 1003 enter", {u"1:300.00"}, u"2", u"40.00", 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open());
        // The counter runs on from case to case, so the difference is compared.
        const size_t beeps = ui::beepCount();
        run(c.script);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(text(kCount), c.count);
        EXPECT_EQ(text(kTrail), c.trail);
        EXPECT_EQ(ui::beepCount() - beeps, c.beeps);
        EXPECT_EQ(library().ChangeDistance(nullptr), 5100);
    }
}

// The edits round to two places and could hide a small remainder; the log shows what is handed
// over. It must be a spacing of 40 and a trail of 0, not 40.004 and -0.004.
TEST_F(EditorTest, AppendingWithinOneStepHandsAnExactTrail)
{
    ASSERT_TRUE(open());
    run(u"type 1003 \"40.004\"; key 1003 enter; click 1004");
    EXPECT_EQ(barLog(), "get 0;modify 0 0 got 2 300 40 again 0 lead 50 trail 0;");
    EXPECT_TRUE(enabled(kUndo));
}

TEST_F(EditorTest, ANegativeTrailStopsOkAndApply)
{
    // Both cases reach a trail of -10. Balance shares out lead plus trail: 50 - 10 = 40 gives 20
    // on each side, and OK is allowed again. With a lead of 5 the sum is -5, nothing can be shared
    // out, and the button stays disabled.
    struct {
        double lead;
        bool balance;
    } const cases[] = {{50, true}, {5, false}};
    for (const auto& c : cases) {
        record.perpBefore = c.lead;
        // 340 is the spacing of 300 plus the trail of 40, so the record adds up for either lead.
        record.perpTotal = c.lead + 340;
        ASSERT_TRUE(open());
        run(u"cell 1001 0 1; type focus \"350\"; key focus enter");
        EXPECT_EQ(text(kTrail), u"-10.00");
        EXPECT_FALSE(enabled(IDOK));
        EXPECT_FALSE(enabled(kApply));
        EXPECT_EQ(enabled(kBalance), c.balance);
        if (c.balance) {
            run(u"click 1007");
            EXPECT_EQ(text(kLead), u"20.00");
            EXPECT_EQ(text(kTrail), u"20.00");
            EXPECT_TRUE(enabled(IDOK));
        }
        EXPECT_EQ(library().ChangeDistance(nullptr), 5100);
    }
}

TEST_F(EditorTest, ApplyUndoAndSetSwitches)
{
    spacings(1, {120, 180});
    // Four different values, so that the texts below show which field of the returned record was
    // read.
    RowDistRecord undone;
    undone.perpBefore = 11;
    undone.perpAfter = 22;
    undone.pathBefore = 33;
    undone.pathAfter = 44;
    library().setUndo(&undone, 1);
    ASSERT_TRUE(open());
    // Undo becomes available with Apply, and lasts until it is used or the set is changed.
    run(u"click 1004");
    EXPECT_TRUE(enabled(kUndo));
    run(u"click 1018");  // another set: Undo off, its values shown
    EXPECT_FALSE(enabled(kUndo));
    EXPECT_EQ(text(kLead), u"60.00");
    EXPECT_EQ(rows(), (Rows{u"1:120.00", u"2:180.00"}));
    // Applied again because the change of set had dropped the first Undo. The 33 and 44 that
    // follow are the row line values of the returned record.
    run(u"click 1004; click 1012");
    EXPECT_FALSE(enabled(kUndo));
    EXPECT_EQ(text(kLead), u"33.00");
    EXPECT_EQ(text(kTrail), u"44.00");
    EXPECT_EQ(text(kCount), u"3");
    // The bar to bar lead is 11 now, although the undo was made for set 1: the returned record
    // replaces the values of both sets.
    run(u"click 1017");
    EXPECT_EQ(text(kLead), u"11.00");
    // The spacings are fetched again on opening, on each change of set and after the undo. Apply
    // sends "modify 0"; Cancel, in the next test, sends "modify 1".
    EXPECT_EQ(barLog(),
              "get 0;modify 0 0 got 1 300 again 0 lead 50 trail 40;get 1;modify 0 1 got 2 120 180 again 0 lead 60 "
              "trail 30;undo 1 own;get 1;get 0;");
}

// OK without changes sends nothing to the bar library, while Cancel does. Both leave the window
// standing, so one test can press them in turn; the focus goes to main for the prompt.
TEST_F(EditorTest, OkAndCancelLeaveTheWindowToTheCommand)
{
    ASSERT_TRUE(open());
    run(u"ok");
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(barLog(), "get 0;");
    run(u"cancel");
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(barLog(), "get 0;modify 1 0;");
}

TEST_F(EditorTest, DigitsOnlyInTheDistanceEdits)
{
    ASSERT_TRUE(open());
    // A negative lead (it cannot be typed, but pasted) is refused.
    SetDlgItemTextW(dialog, kLead, u"-5");
    run(u"key 1002 enter");
    EXPECT_EQ(text(kLead), u"50.00");
    EXPECT_EQ(text(kTrail), u"40.00");
    const size_t beeps = ui::beepCount();
    // The letter is dropped with one beep and the digits on either side stay. The text is still
    // the bare 12 here, as it gets its two decimals when the entry is taken.
    run(u"type 1002 \"1a2\"");
    EXPECT_EQ(text(kLead), u"12");
    EXPECT_EQ(ui::beepCount() - beeps, 1u);
    run(u"type 1006 \"-3\"");  // the count takes anything
    EXPECT_EQ(text(kCount), u"-3");
    EXPECT_EQ(text(kLead), u"12.00");  // taken on leaving the edit
}

TEST_F(EditorTest, PlacementFollowsTheWindowAndTheScreen)
{
    // No place kept yet: the template's place and size.
    ASSERT_TRUE(open());
    RECT first;
    GetWindowRect(dialog, &first);
    const int width = first.right - first.left, height = first.bottom - first.top;
    // Moved and made 48 higher in two calls; the flags make each call leave the other property
    // alone.
    SetWindowPos(dialog, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(dialog, nullptr, 0, 0, width, height + 48, SWP_NOMOVE | SWP_NOZORDER);
    run(u"ok");
    EXPECT_EQ(library().ChangeDistance(nullptr), 5100);

    // Reopened where it was left, as high as it was left.
    ASSERT_TRUE(open());
    RECT again;
    GetWindowRect(dialog, &again);
    EXPECT_EQ(again.left, 300);
    EXPECT_EQ(again.top, 200);
    EXPECT_EQ(again.bottom - again.top, height + 48);
    run(u"ok");
    EXPECT_EQ(library().ChangeDistance(nullptr), 5100);

    // Kept at another resolution: the template's place.
    ui::setScreenDpi(120);
    ASSERT_TRUE(open());
    GetWindowRect(dialog, &again);
    EXPECT_EQ(again.left, first.left);
    EXPECT_EQ(again.bottom - again.top, height);
}

// The template's size fixes the width and is the smallest height, so both the wider and the lower
// size are turned down.
TEST_F(EditorTest, ResizingChangesOnlyTheHeightAndTheList)
{
    ASSERT_TRUE(open());
    RECT window, list, ok;
    GetWindowRect(dialog, &window);
    GetWindowRect(GetDlgItem(dialog, kList), &list);
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    const int width = window.right - window.left, height = window.bottom - window.top;

    SetWindowPos(dialog, nullptr, 0, 0, width + 50, height, SWP_NOMOVE | SWP_NOZORDER);
    RECT now;
    GetWindowRect(dialog, &now);
    EXPECT_EQ(now.right - now.left, width);
    SetWindowPos(dialog, nullptr, 0, 0, width, height - 30, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(dialog, &now);
    EXPECT_EQ(now.bottom - now.top, height);

    // All of the 40 added goes to the list, whose top stays in place. The OK button moves down by
    // 40 and keeps its width.
    SetWindowPos(dialog, nullptr, 0, 0, width, height + 40, SWP_NOMOVE | SWP_NOZORDER);
    RECT list2, ok2;
    GetWindowRect(GetDlgItem(dialog, kList), &list2);
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok2);
    EXPECT_EQ(list2.top, list.top);
    EXPECT_EQ(list2.bottom - list2.top, list.bottom - list.top + 40);
    EXPECT_EQ(ok2.top, ok.top + 40);
    EXPECT_EQ(ok2.right - ok2.left, ok.right - ok.left);
}

TEST_F(EditorTest, Snapshot)
{
    // The values agree with each other: 4 bars, three spacings of 100, and 50 + 300 + 40 = 390.
    spacings(0, {100, 100, 100});
    record.perpTotal = 390;
    record.perpAfter = 40;
    record.perpBefore = 50;
    record.barCount = 4;
    ASSERT_TRUE(open());
    run(u"cell 1001 1 0; snapshot row-distance-editor");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ORVA_TEST_DIR_PARENT) / "row-distance-editor.png"));
}

}  // namespace
}  // namespace row_ui_test

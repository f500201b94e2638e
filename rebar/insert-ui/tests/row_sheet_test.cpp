// The row laying sheet and its four pages under the scripted user, in the test's own process, over the
// bar plug-in of the tests, which solves rows simply over a set length and answers as queued.
#include <cmath>
#include <cstring>
#include <limits>

#include "ContextHelp.h"
#include "InsSheetRow.h"
#include "InsertLoops.h"
#include "laying_fixture.h"

using namespace laying_tests;

namespace {

// Runs the row laying sheet modally under queued user actions and checks what its controls showed,
// what the bar plug-in was handed and what reached the records and the registry. A test fills the
// records, queues the plug-in's answers with setRows and calls run; the probe reads the controls
// as OK or Cancel arrives, while the windows still exist. After DoModal returns, the test compares
// those readings with the records, with lastRow and with the stored settings. Plug-in answers,
// message boxes and settings can outlive one run, so cases queue, clear or store them again before
// opening a sheet.
class RowProbe : public CInsSheetRow {
public:
    using CInsSheetRow::CInsSheetRow;
    // Kept apart because the sheet, its modification page and its parameters page are separate
    // windows; the tests read them after the windows have closed.
    Seen sheetSeen, modifySeen, paramsSeen;
    RECT shownAt{};

    // Works on live windows, so it has to run before the base class ends the sheet. A run that
    // ends some other way, such as the pick's 113, does not come through OnOK or OnCancel here.
    void look()
    {
        // Cleared first because one probe may be run twice, as in the pick test; readings of the
        // first run would otherwise mix with the second.
        sheetSeen = modifySeen = paramsSeen = {};
        lookAt(m_hWnd, {1024}, sheetSeen);
        lookAtTabs(tabs.GetSafeHwnd(), sheetSeen);
        char16_t caption[100] = {};
        ::GetWindowTextW(m_hWnd, caption, 100);
        sheetSeen.caption = caption;
        GetWindowRect(&shownAt);
        // One list serves the straight and the arc pages alike. A control that a test wants to
        // read from a page must have its id here.
        const std::initializer_list<int> ids = {1041, 1042, 1043, 1044, 1045, 1046, 1047, 1079, 1038, 1039,
                                                1072, 1073, 1061, 1074, 1064, 1075, 1067, 1068, 1069, 1070,
                                                1136, 1117, 1137, 1138, 1139, 1140, 1118, 1119, 1134, 1030,
                                                1029, 1028, 1176, 1177, 1025, 1026, 1027, 1031, 1032, 1033};
        // The row is either straight or an arc, so a page may be missing, and one that exists may
        // have no window; both are skipped and leave the reading empty.
        for (CRowPage* page : std::initializer_list<CRowPage*>{lineModify, curveModify})
            if (page && page->GetSafeHwnd()) lookAt(page->GetSafeHwnd(), ids, modifySeen);
        for (CRowPage* page : std::initializer_list<CRowPage*>{lineParams, curveParams})
            if (page && page->GetSafeHwnd()) lookAt(page->GetSafeHwnd(), ids, paramsSeen);
    }

protected:
    // Reads before the base handler, so a refused text such as the "1" typed for the bar count is
    // still seen in its edit.
    void OnOK() override
    {
        look();
        CInsSheetRow::OnOK();
    }
    void OnCancel() override
    {
        look();
        CInsSheetRow::OnCancel();
    }
};

// Builds the records, queues the script and writes the plane dialog's settings for the tests
// below. Styles pick what the row is given by: 0 spacing, 1 a count, 3 bars per metre on straight
// and arc rows.
class RowSheet : public LayingFixture {
protected:
    // A running-metre row of seven bars and the laying copies the sheet works on.
    struct MetreRow {
        // The running-metre pair is what setRunningMetreRecords takes, the laying pair what the
        // constructor takes. All four must outlive the sheet, which gets their addresses.
        CKladeniBmData first, second;
        CKladeniData in, out;
        MetreRow()
        {
            // The values go into the first record before the copy, since the laying record is made
            // from it; the second stays at its defaults.
            first.mainWindow = parent;
            first.layingMode = 2;
            first.spacing = 150;
            first.edgeDistance = 30;
            first.countBars = 7;
            copyRunningMetreToLaying(first, in);
            copyRunningMetreToLaying(second, out);
        }
    };
    // Lengths are in millimetres but the diameter is in metres, as the sheet expects on entry. The
    // covers fit the axis distances: 30 less half of the 12 mm bar is 24.
    static CKladeniData laying(int32_t style)
    {
        CKladeniData record;
        record.mainWindow = parent;
        record.style = style;
        record.diameter = 0.012;
        record.cenDistance = 150;
        record.firstDistance = record.lastDistance = 30;
        record.firstCover = record.lastCover = 24;
        record.countBars = 4;
        record.countBarsM = 5;
        return record;
    }
    // The script has to be queued before DoModal, which does not return until the sheet ends. The
    // result is IDOK, IDCANCEL, 113 after a pick or -1 after a failed recompute.
    INT_PTR run(RowProbe& sheet, const char16_t* actions)
    {
        script(actions);
        return sheet.DoModal();
    }
    // Writes the record that the plane dialog would have left, of any size, so that a wrong size
    // can be tried too.
    static void storePlane(uint32_t type, size_t size, int32_t first, int32_t last)
    {
        std::vector<uint8_t> image(size, 0);
        // The last value ends at byte 56, so a smaller image stays all zero. Both pairs get the
        // same two choices, which makes the result independent of the pair that is read.
        if (size >= 56) {
            std::memcpy(&image[44], &first, 4);
            std::memcpy(&image[52], &last, 4);
            std::memcpy(&image[40], &first, 4);
            std::memcpy(&image[48], &last, 4);
        }
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", u"InsertToPlaneCSN"));
        reg.SetTzDword(u"Type", &type);
        reg.SetTzBin(u"CInsertToPlaneData", image.data(), uint32_t(image.size()));
        reg.CloseTzKey();
    }
};

// The parameters page of a straight row: counts, ends and the length rule, each followed by the recompute.
TEST_F(RowSheet, LineParametersCommitAndRecompute)
{
    // Counts lose their fraction: 3.7 becomes 3 and 0.5 per metre becomes 0. Axis and cover differ
    // by half the bar, so axis 40 gives cover 34 and cover -6 gives axis 0. A refused value stays
    // in its edit while the record keeps the old one. Styles 0 and 3 open on the modification
    // page, hence their "tab 1".
    const struct {
        const char* name;
        int32_t style;
        const char16_t* actions;
        int id;
        const char16_t* text;
        double CKladeniData::*field;
        double value;
        const char16_t* boxes;
    } cases[] = {
        {"3.7 bars", 2, u"type 1118 \"3.7\"; key 1118 enter", 1118, u"3", &CKladeniData::countBars, 3, u""},
        {"1 bar refused", 2, u"type 1118 \"1\"; key 1118 enter", 1118, u"1", &CKladeniData::countBars, 4,
         u"msg 5149|"},
        {"0.5 per metre", 3, u"tab 1; type 1119 \"0.5\"; key 1119 enter", 1119, u"0", &CKladeniData::countBarsM, 0, u""},
        {"axis 40 of a 12 mm bar", 0, u"tab 1; type 1067 \"40\"; key 1067 enter", 1068, u"34.00",
         &CKladeniData::firstCover, 34, u""},
        {"cover -6", 0, u"tab 1; check 1074 1; type 1068 \"-6\"; key 1068 enter", 1067, u"0.00",
         &CKladeniData::firstDistance, 0, u""},
        {"spacing 0 refused", 1, u"type 1136 \"0\"; key 1136 enter", 1136, u"0", &CKladeniData::cenDistance, 150,
         u"msg 5120|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        CKladeniData in = laying(c.style), out;
        RowProbe sheet(0, &in, &out, CWnd::FromHandle(parent));
        run(sheet, (std::u16string(c.actions) + u"; ok").c_str());
        EXPECT_EQ(sheet.paramsSeen.text[c.id], c.text);
        EXPECT_DOUBLE_EQ(in.*c.field, c.value);
        // Compares only the beginning, so the same refusal raised once more as the focus leaves
        // does not fail the case; an empty expectation puts no condition on the boxes.
        EXPECT_EQ(boxes().substr(0, std::u16string_view(c.boxes).size()), c.boxes);
    }
}

// A row given by its count has its length worked out from that count, so a refusal has to undo two
// fields, not one.
TEST_F(RowSheet, StyleOneLengthBeforeTheRecomputeAndRefusalPutsBack)
{
    CKladeniData in = laying(1), out;
    in.cenDistance = 150;
    in.firstCover = 30;
    in.lastCover = 40;
    RowProbe sheet(0, &in, &out, CWnd::FromHandle(parent));
    run(sheet, u"type 1118 \"5\"; key 1118 enter; cancel");
    CKladeniData seen;
    lastRow(&seen);
    // 5 bars times the spacing of 150, plus the covers 30 and 40, make 820. The old count of 4
    // would give 670, so this shows the length is renewed before the plug-in is called.
    EXPECT_DOUBLE_EQ(seen.length, 820);
    EXPECT_DOUBLE_EQ(seen.countBars, 5);

    // The plug-in refuses the new count (and the same count committed again as the focus leaves): the count
    // and the length come back.
    setRows({1, 0, 0}, 1000);
    // The queued answers are 1 for the opening, then 0 for Enter and 0 for the focus leaving,
    // which is why the plug-in has been called three times at the end. The length 700 fits no
    // count here, so it can only be the old value put back.
    CKladeniData refused = laying(1), result;
    refused.length = 700;
    RowProbe again(0, &refused, &result, CWnd::FromHandle(parent));
    run(again, u"type 1118 \"5\"; key 1118 enter; cancel");
    EXPECT_DOUBLE_EQ(refused.countBars, 4);
    EXPECT_DOUBLE_EQ(refused.length, 700);
    EXPECT_EQ(again.paramsSeen.text[1118], u"4");
    EXPECT_EQ(lastRow(nullptr), 3);
}

// With a laying type the end choices come from the plane dialog's record; a record of another size is
// not taken.
TEST_F(RowSheet, PlaneEndChoices)
{
    // Cover choices show as 1074 and 1075, axis choices as 1061 and 1064. Type 5 checks none of
    // the four, while the record one byte short is ignored and leaves the axis choices.
    const struct {
        const char* name;
        uint32_t type;
        size_t size;
        bool firstCover, lastCover, none;
    } cases[] = {
        {"plane type 2", 2, 208, true, true, false},
        {"plane type 0", 0, 208, true, true, false},
        {"plane type 5", 5, 208, false, false, true},
        {"a short record", 2, 207, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storePlane(c.type, c.size, 1, 1);
        CKladeniData in = laying(2), out;
        // Field kind 0 is what makes this a row with a laying type; the other tests of straight
        // rows leave it alone and get the page's own settings.
        in.fieldKind = 0;
        RowProbe sheet(0, &in, &out, CWnd::FromHandle(parent));
        run(sheet, u"ok");
        Seen& page = sheet.paramsSeen;
        EXPECT_EQ(page.checked[1074], c.firstCover);
        EXPECT_EQ(page.checked[1075], c.lastCover);
        EXPECT_EQ(page.checked[1061], !c.firstCover && !c.none);
        EXPECT_EQ(page.checked[1064], !c.lastCover && !c.none);
        // A plane laying keeps the page's own settings as they were.
        uint32_t stored = 0;
        EXPECT_FALSE(storedDword(u"CInsPageCSN", u"FirstR", stored));
    }
}

TEST_F(RowSheet, TabsCaptionsAndRepick)
{
    // A straight row given by its count has no modification tab, and modify 7 on a field row
    // leaves only that tab. Repicking is off for the laying type, for field kind 12 and for
    // running-metre rows. The caption follows the field kind: 11 and 12 give "Field", -1 and 0 do
    // not.
    const struct {
        const char* name;
        int32_t mode, style, fieldKind, modify;
        std::vector<std::u16string> tabs;
        bool repick;
        const char16_t* repickText;
        const char16_t* caption;
    } cases[] = {
        {"spacing given", 0, 0, -1, 0, {u"Modify", u"Parameters"}, true, u"Pick the line", u"Row of bars"},
        {"count given", 0, 1, -1, 0, {u"Parameters"}, true, u"Pick the line", u"Row of bars"},
        {"per metre on an arc", 1, 3, -1, 0, {u"Modify", u"Parameters"}, true, u"Pick the arc", u"Row of bars"},
        {"arc with a laying type", 1, 2, 0, 0, {u"Parameters"}, false, u"Pick the arc", u"Row of bars"},
        {"field row, modify 7", 0, 0, 11, 7, {u"Modify"}, true, u"Pick the line", u"Field"},
        {"field row", 0, 0, 12, 0, {u"Modify", u"Parameters"}, false, u"Pick the line", u"Field"},
        {"running metre per metre", 2, 2, -1, 0, {u"Modify", u"Parameters"}, false, u"Pick the line", u"Row of bars"},
        {"running metre count", 2, 1, -1, 0, {u"Parameters"}, false, u"Pick the line", u"Row of bars"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKladeniData in = laying(c.style), out;
        in.fieldKind = c.fieldKind;
        in.modify = c.modify;
        CKladeniBmData first, second;
        RowProbe sheet(c.mode, &in, &out, CWnd::FromHandle(parent));
        sheet.setRunningMetreRecords(&first, &second);
        EXPECT_EQ(run(sheet, u"cancel"), IDCANCEL);
        EXPECT_EQ(sheet.sheetSeen.tabs, c.tabs);
        EXPECT_EQ(sheet.sheetSeen.enabled[1024], c.repick);
        EXPECT_EQ(sheet.sheetSeen.text[1024], c.repickText);
        EXPECT_EQ(sheet.sheetSeen.caption, c.caption);
        // Without a stored rectangle the sheet opens at the origin.
        EXPECT_EQ(sheet.shownAt.left, 0);
        EXPECT_EQ(sheet.shownAt.top, 0);
    }
}

TEST_F(RowSheet, HelpTopicPerMode)
{
    // This control exports calls that report the help requests it got, so the test can see which
    // file was asked for without a help window.
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    // Must be set before the click, as the help path is built from it; it is removed at the end so
    // that later tests do not inherit it.
    SetEnvironmentVariableW(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR).c_str());
    for (auto [mode, topic] : {std::pair{0, 41}, std::pair{1, 42}, std::pair{2, 101}}) {
        // Forgets the previous mode's request, so the count of 1 and the file at index 0 belong to
        // this mode.
        GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
        CKladeniData in = laying(1), out;
        CKladeniBmData first, second;
        RowProbe sheet(mode, &in, &out, CWnd::FromHandle(parent));
        sheet.setRunningMetreRecords(&first, &second);
        run(sheet, u"click 1004; cancel");
        ASSERT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), 1u);
        char16_t path[260] = {};
        ASSERT_TRUE(GetHelpTopicPath(topic, path));
        EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(0)), path);
    }
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
}

// The count rule of the straight modification page: the solver's count against a stored choice 0.
TEST_F(RowSheet, CountRuleOfTheStraightPage)
{
    // With 30 at both ends and a spacing of 150, length 400 leaves 340, which is two spacings and
    // so three bars; 1000 leaves 940, six spacings and seven bars. Choice 0 is button 1041, 2 is
    // 1043 and 4 is 1045. A disabled choice moves to 2 for three bars and to 4 for one; with no
    // bar every button is off and the choice stays.
    const struct {
        const char* name;
        double length;
        int chosen;
        std::vector<int> enabled, disabled;
        int lastModify;
    } cases[] = {
        {"no bar", 40, 0, {}, {1041, 1042, 1043, 1044, 1045, 1046, 1047, 1079}, 0},
        {"one bar", 100, 1045, {1045, 1046, 1047, 1079}, {1041, 1042, 1043, 1044}, 4},
        {"three bars", 400, 1043, {1043, 1045, 1046, 1047}, {1041, 1042, 1044}, 2},
        {"seven bars", 1000, 1041, {1041, 1042, 1043, 1044, 1045, 1046, 1047}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, because the sheet saves the moved choice: the 4 left by "one
        // bar" would otherwise be the start of "three bars".
        store(u"CInsPageLineModify", {{u"Modify", 0}});
        setRows({}, c.length);
        CKladeniData in = laying(0), out;
        RowProbe sheet(0, &in, &out, CWnd::FromHandle(parent));
        run(sheet, u"ok");
        Seen& page = sheet.modifySeen;
        if (c.chosen) EXPECT_TRUE(page.checked[c.chosen]);
        for (int id : c.enabled) EXPECT_TRUE(page.enabled[id]) << id;
        for (int id : c.disabled) EXPECT_FALSE(page.enabled[id]) << id;
        // The changed choice was committed at once through the posted message.
        CKladeniData seen;
        // Takes the record of the plug-in's last call, which shows that the moved choice was also
        // used for a new recompute and not merely shown.
        lastRow(&seen);
        EXPECT_EQ(seen.modify, c.lastModify);
        EXPECT_EQ(in.modify, c.lastModify);
        uint32_t stored = 99;
        ASSERT_TRUE(storedDword(u"CInsPageLineModify", u"Modify", stored));
        EXPECT_EQ(stored, uint32_t(c.lastModify));
    }
}

// A count no 32-bit integer holds is any other count: nothing changes.
TEST_F(RowSheet, CountRuleTakesOnlyWholeCounts)
{
    // The page has no window here, so the rule has to work on the choice alone.
    CInsPageCurveModify page;
    for (double count : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12,
                         -3e9, 7.0}) {
        page.choice = 0;
        EXPECT_FALSE(page.applyCountRule(count)) << count;
        EXPECT_EQ(page.choice, 0);
    }
    page.choice = 3;
    // The fraction is dropped, not rounded: 2.9 counts as two bars and moves choice 3 to 2, and
    // 1.5 below counts as one bar and moves choice 1 to 4.
    EXPECT_TRUE(page.applyCountRule(2.9));
    EXPECT_EQ(page.choice, 2);
    page.choice = 1;
    EXPECT_TRUE(page.applyCountRule(1.5));
    EXPECT_EQ(page.choice, 4);
}

TEST_F(RowSheet, RunningMetreRowOffersOnlyThreeChoices)
{
    // Choice 2 belongs to button 1043, which a running-metre row does not offer, so the sheet has
    // to fall back to 1041 and hand the plug-in rule 0.
    store(u"CInsPageLineModify", {{u"Modify", 2}});
    setRows({}, 1000);
    MetreRow row;
    RowProbe sheet(2, &row.in, &row.out, CWnd::FromHandle(parent));
    sheet.setRunningMetreRecords(&row.first, &row.second);
    run(sheet, u"tab 1; cancel");
    EXPECT_TRUE(sheet.modifySeen.checked[1041]);
    for (int id : {1043, 1044, 1046, 1047}) EXPECT_FALSE(sheet.modifySeen.enabled[id]) << id;
    EXPECT_EQ(sheet.modifySeen.text[1177], u"Length");
    // The parameters page shows the laid length where a straight row shows its count.
    EXPECT_EQ(sheet.paramsSeen.text[1029], u"1000.00");
    EXPECT_FALSE(sheet.paramsSeen.visible[1028]);
    EXPECT_FALSE(sheet.paramsSeen.enabled[1069]);
    CKladeniBmData got;
    lastRow(nullptr, &got);
    EXPECT_EQ(got.distributionRule, 0);
}

// The running-metre recompute hands the bar plug-in fresh copies that leave the coefficient out (the
// records' 0.95 never reaches it), and its -1 ends the sheet with -1 (a page's failed recompute).
TEST_F(RowSheet, RunningMetreRecomputeWithoutTheCoefficientAndItsFailure)
{
    // An answer of -1 is not a refusal like 0, after which the old values come back and the sheet
    // stays open; it closes the sheet, so the queued "cancel" does not decide the result.
    const struct {
        const char* name;
        std::vector<int32_t> answers;
        INT_PTR ended;
    } cases[] = {{"solved", {1}, IDCANCEL}, {"failed", {-1}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRows(c.answers, 1000);
        MetreRow row;
        row.first.extraValue = row.second.extraValue = 0.95;
        RowProbe sheet(2, &row.in, &row.out, CWnd::FromHandle(parent));
        sheet.setRunningMetreRecords(&row.first, &row.second);
        EXPECT_EQ(run(sheet, u"tab 1; type 1067 \"55\"; key 1067 enter; cancel"), c.ended);
        CKladeniBmData got;
        // Without at least one call the record read here would say nothing about what the plug-in
        // was handed.
        ASSERT_GE(lastRow(nullptr, &got), 1);
        EXPECT_EQ(got.extraValue, 0.0);
        EXPECT_EQ(row.first.extraValue, 0.95);
    }
}

TEST_F(RowSheet, ArcPages)
{
    // A refused maximum: the previous choice and its edit come back (the one bar of the empty result has
    // first moved the modification choice to 4, committed at once).
    setRows({1, 0}, 1000);
    CKladeniData in = laying(0), out;
    RowProbe sheet(1, &in, &out, CWnd::FromHandle(parent));
    run(sheet, u"tab 1; check 1140 1; cancel");
    // Button 1138 stands for distance kind 0 and goes with edit 1117; edit 1137 must be off again,
    // or the page would take a value for a choice that is not set.
    EXPECT_TRUE(sheet.paramsSeen.checked[1138]);
    EXPECT_TRUE(sheet.paramsSeen.enabled[1117]);
    EXPECT_FALSE(sheet.paramsSeen.enabled[1137]);
    EXPECT_EQ(in.distanceKind, 0);

    // Bars per metre below 1 are refused on the arc.
    win::msgBoxClear();
    // A straight row accepts the same 0.5 and stores 0; the arc answers with message 5202 instead.
    CKladeniData perMetre = laying(3), result;
    RowProbe second(1, &perMetre, &result, CWnd::FromHandle(parent));
    run(second, u"tab 1; type 1119 \"0.5\"; key 1119 enter; cancel");
    EXPECT_EQ(boxes().substr(0, 9), u"msg 5202|");

    // A refused choice on the modification page restores the choice, measuring and skip together.
    setRows({0}, 1000);
    CKladeniData arc = laying(1), arcResult;
    // Both flags and a choice other than 0 are set beforehand, so putting back just some of them
    // would show in the two comparisons.
    arc.flags = CKladeniData::kAngleGiven | CKladeniData::kAlongLine;
    arc.modify = 3;
    RowProbe third(1, &arc, &arcResult, CWnd::FromHandle(parent));
    run(third, u"click 1046; cancel");
    EXPECT_EQ(arc.modify, 3);
    EXPECT_EQ(arc.flags, CKladeniData::kAngleGiven | CKladeniData::kAlongLine);
}

// The skip length is checked; flag and length are kept apart in the registry and both come back.
TEST_F(RowSheet, SkipFlagAndLengthRoundTrip)
{
    win::msgBoxClear();
    CKladeniData in = laying(0), out;
    // Both flags are set so that the click on 1038 can be seen to clear kAlongLine and leave
    // kAngleGiven.
    in.flags = CKladeniData::kAngleGiven | CKladeniData::kAlongLine;
    RowProbe sheet(1, &in, &out, CWnd::FromHandle(parent));
    EXPECT_EQ(run(sheet, u"check 1072 1; type 1073 \"-0.5\"; key 1073 enter; type 1073 \"0\"; key 1073 enter; "
                         u"type 1073 \"25\"; key 1073 enter; click 1038; ok"),
              IDOK);
    // Exactly one box: -0.5 is refused once, while 0 and 25 pass without a message.
    EXPECT_EQ(boxes(), u"msg 5129|");
    EXPECT_EQ(in.skipBars, 1);
    EXPECT_DOUBLE_EQ(in.skipWidth, 25);
    uint32_t flag = 0, measure = 0;
    double length = 0;
    ASSERT_TRUE(storedDword(u"CInsPageCurveModify", u"VynechatFlag", flag));
    ASSERT_TRUE(storedDword(u"CInsPageCurveModify", u"Measure", measure));
    ASSERT_TRUE(storedDouble(u"CInsPageCurveModify", u"Vynechat", length));
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(measure, 0u);
    EXPECT_EQ(in.flags, CKladeniData::kAngleGiven);
    // The registry holds metres and the record millimetres, so 25 is stored as 0.025.
    EXPECT_DOUBLE_EQ(length, 0.025);

    // A fresh record, in which laying() sets no skip; the checked box and skipBars come from the
    // saved settings.
    CKladeniData again = laying(0), result;
    RowProbe reopened(1, &again, &result, CWnd::FromHandle(parent));
    run(reopened, u"cancel");
    EXPECT_TRUE(reopened.modifySeen.checked[1072]);
    EXPECT_TRUE(reopened.modifySeen.enabled[1073]);
    EXPECT_EQ(again.skipBars, 1);
}

TEST_F(RowSheet, SettingsAndRectangleRoundTrip)
{
    CKladeniData in = laying(0), out;
    RowProbe sheet(0, &in, &out, CWnd::FromHandle(parent));
    EXPECT_EQ(run(sheet, u"tab 1; check 1074 1; check 1075 1; type 1136 \"180\"; key 1136 enter; ok"), IDOK);
    // The sheet works in millimetres while open, and OK has to bring the diameter back to metres.
    EXPECT_DOUBLE_EQ(in.diameter, 0.012);
    uint32_t first = 0, last = 0;
    double spacing = 0;
    ASSERT_TRUE(storedDword(u"CInsPageCSN", u"FirstR", first));
    ASSERT_TRUE(storedDword(u"CInsPageCSN", u"LastR", last));
    ASSERT_TRUE(storedDouble(u"CInsPageCSN", u"CenDistance", spacing));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 1u);
    EXPECT_DOUBLE_EQ(spacing, 0.18);

    store(u"CInsSheetRowCSN", {});
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(kInsertAppName, u"CInsSheetRowCSN"));
        // Left and top come first, which are the 40 and 30 checked below. The value is binary, so
        // it is written through the registry class.
        const int32_t rect[4] = {40, 30, 400, 300};
        reg.SetTzBin(u"Rect", rect, sizeof rect);
    }
    CKladeniData again = laying(0), result;
    RowProbe reopened(0, &again, &result, CWnd::FromHandle(parent));
    // Switched on for this run alone, so that scripts of other tests write no pictures.
    snapshots(true);
    run(reopened, u"snapshot row_sheet_modify; tab 1; snapshot row_sheet_params; cancel");
    snapshots(false);
    EXPECT_EQ(reopened.shownAt.left, 40);
    EXPECT_EQ(reopened.shownAt.top, 30);
    EXPECT_TRUE(reopened.paramsSeen.checked[1074]);
    EXPECT_TRUE(reopened.paramsSeen.checked[1075]);
    for (const char* name : {"row_sheet_modify.png", "row_sheet_params.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / name)) << name;
}

// The arc and the running-metre row as pictures, both tabs each, for a person to look at.
TEST_F(RowSheet, PicturesOfTheArcAndTheRunningMetreRow)
{
    // Length 1000 gives seven bars, enough for the straight page to offer all its choices.
    setRows({}, 1000);
    CKladeniData arc = laying(0), arcResult;
    RowProbe arcSheet(1, &arc, &arcResult, CWnd::FromHandle(parent));
    snapshots(true);
    run(arcSheet, u"snapshot row_sheet_arc_modify; tab 1; snapshot row_sheet_arc_params; cancel");

    MetreRow row;
    RowProbe metreSheet(2, &row.in, &row.out, CWnd::FromHandle(parent));
    metreSheet.setRunningMetreRecords(&row.first, &row.second);
    run(metreSheet, u"snapshot row_sheet_metre_modify; tab 1; snapshot row_sheet_metre_params; cancel");
    snapshots(false);
    EXPECT_EQ(arcSheet.sheetSeen.tabs.size(), 2u);
    EXPECT_EQ(metreSheet.sheetSeen.tabs.size(), 2u);
    for (const char* name : {"row_sheet_arc_modify.png", "row_sheet_arc_params.png", "row_sheet_metre_modify.png",
                             "row_sheet_metre_params.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / name)) << name;
}

// A pick closes the sheet with 113 and the same object is run again afterwards, so pages, texts
// and units must carry over between two DoModal calls.
TEST_F(RowSheet, PickKeepsThePagesAndTheUnits)
{
    CKladeniData in = laying(0), out;
    RowProbe sheet(0, &in, &out, CWnd::FromHandle(parent));
    EXPECT_EQ(run(sheet, u"tab 1; check 1074 1; type 1136 \"170\"; key 1136 enter; click 1134"), 113);
    EXPECT_TRUE(sheet.afterPick);
    // Still millimetres, because the sheet will go on. The second run must not convert again, and
    // its OK then returns 0.012.
    EXPECT_DOUBLE_EQ(in.diameter, 12);
    ASSERT_NE(sheet.paramsPage(), nullptr);
    // Baseline for the plug-in's calls: finishing the pick adds one, and showing the sheet again
    // adds none.
    const int32_t before = lastRow(nullptr);
    EXPECT_TRUE(sheet.paramsPage()->pick(113));
    EXPECT_EQ(lastRow(nullptr), before + 1);
    // Shown again: the page keeps its choice and text, recomputes nothing and reads no settings.
    store(u"CInsPageCSN", {{u"FirstR", 0}});
    EXPECT_EQ(run(sheet, u"ok"), IDOK);
    EXPECT_EQ(lastRow(nullptr), before + 1);
    EXPECT_TRUE(sheet.paramsSeen.checked[1074]);
    EXPECT_EQ(sheet.paramsSeen.text[1136], u"170.00");
    EXPECT_DOUBLE_EQ(in.diameter, 0.012);
}

}  // namespace

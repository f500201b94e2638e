// The laying sheet and its page under the scripted user, in the test's own process: a probe reads the
// sheet and the page as the user ends them.
#include <cmath>

#include "InsSheet.h"
#include "UiKit.h"
#include "gl/record.h"
#include "laying_fixture.h"

using namespace laying_tests;

namespace {

// Runs the laying sheet modally under a text script and then checks what it showed, wrote and
// stored. A test builds a record with fresh, runOnce or run puts a Probe over it, script queues
// the actions and DoModal plays them. The Probe copies the state of the controls when OK or Cancel
// arrives, before the base class handles it, so the tests compare plain copies after the windows
// are gone. Stored settings and the message log outlive a single sheet, and several tests rely on
// that by opening a second sheet or clearing the log between runs.
class Probe : public CInsSheet {
public:
    using CInsSheet::CInsSheet;
    Seen sheetSeen, pageSeen;
    bool clearLayer = false;  // no layer selected as OK is pressed

    // Needs live windows, so the two handlers call it before passing on to the base class. Both
    // copies are emptied first, so a second call cannot mix old values with new ones.
    void look()
    {
        sheetSeen = {};
        pageSeen = {};
        lookAt(m_hWnd, {1, 1122}, sheetSeen);
        lookAtTabs(tabs.GetSafeHwnd(), sheetSeen);
        // Without a page window pageSeen stays empty, and the sheet's own controls are still
        // recorded.
        if (page && page->GetSafeHwnd())
            lookAt(page->GetSafeHwnd(), {1117, 1136, 1137, 1067, 1068, 1069, 1070, 1118, 1119, 1023, 1125, 1126,
                                         1127, 1112, 1138, 1139, 1140, 1061, 1074, 1064, 1075, 1020, 1021,
                                         1015, 1016, 1080, 1018, 1153, 1111, 1154, 1082},
                   pageSeen);
    }

protected:
    void OnOK() override
    {
        look();
        // Cleared after look, so the copy still shows the selection the user had while the base
        // OnOK finds none.
        if (clearLayer) page->layerList.SetCurSel(-1);
        CInsSheet::OnOK();
    }
    void OnCancel() override
    {
        look();
        CInsSheet::OnCancel();
    }
};

class LayingSheet : public LayingFixture {
protected:
    // The diameter goes in as metres. An open sheet works in millimetres, so 0.020 reads as 20 in
    // a record whose sheet was cancelled.
    CKladeniData fresh() const
    {
        CKladeniData record;
        record.mainWindow = parent;
        record.diameter = 0.020;
        return record;
    }
    // The script is queued before DoModal, which does not return until the sheet has ended. The
    // sheet keeps a pointer to the record, so the record must outlive the call.
    INT_PTR run(Probe& sheet, CKladeniData& record, const char16_t* actions)
    {
        sheet.record = &record;
        script(actions);
        return sheet.DoModal();
    }
    // A fresh sheet over the record, run once.
    INT_PTR runOnce(CKladeniData& record, const char16_t* actions, Seen* page = nullptr, Seen* sheetSeen = nullptr)
    {
        // The constructor gets the same barPicked as the record holds, so sheet and record agree
        // on whether the cut is given.
        Probe sheet(record.barPicked, CWnd::FromHandle(parent));
        const INT_PTR code = run(sheet, record, actions);
        // The copies are handed out only when asked for; they are needed because the Probe dies
        // with this function.
        if (page) *page = sheet.pageSeen;
        if (sheetSeen) *sheetSeen = sheet.sheetSeen;
        return code;
    }
};

// Formats as the page does, with two decimals: 30 becomes "30.00".
std::u16string length(double value) { return win::format(u"%.2f", value); }

TEST_F(LayingSheet, FirstOpeningShowsTheDefaultsInMillimetres)
{
    CKladeniData record = fresh();
    Seen page;
    EXPECT_EQ(runOnce(record, u"tab 2; cancel", &page), IDCANCEL);
    // GetMinCover takes the diameter in millimetres, and its result is scaled by 1000 to match the
    // page's millimetres.
    const double cover = GetMinCover(20) * 1000;
    EXPECT_EQ(page.text[1117], u"150.00");
    EXPECT_EQ(page.text[1136], u"150.00");
    EXPECT_EQ(page.text[1137], u"150.00");
    EXPECT_EQ(page.text[1118], u"2");
    EXPECT_EQ(page.text[1119], u"1");
    EXPECT_EQ(page.text[1023], u"0.0");
    EXPECT_EQ(page.text[1068], length(cover));
    // The axis distance is the cover plus half the diameter, here 20 / 2 = 10.
    EXPECT_EQ(page.text[1067], length(cover + 10));
    EXPECT_EQ(page.text[1070], length(cover));
    // Cancel writes nothing and leaves the diameter in display units.
    EXPECT_DOUBLE_EQ(record.diameter, 20);
    uint32_t kind = 0;
    EXPECT_FALSE(storedDword(u"CInsSheetCSN", u"SelectPage", kind));
    // The arc tab was in front when the sheet was cancelled, yet the kind in the record stays 0.
    EXPECT_EQ(record.layingKind, 0);
}

// Each case types a value, leaves the field with enter and then cancels. Cover and axis distance
// are a pair half a diameter apart: an axis of 40 gives a cover of 30, and a single bar's cover of
// -100 gives an axis of -90. In a row the cover stops at -10, which puts the axis at 0.
TEST_F(LayingSheet, EditsCheckedWhenLeft)
{
    const struct {
        const char* name;
        const char16_t* actions;
        int id;
        const char16_t* text;
        // The id of the field that must follow the edited one; 0 means there is none to check.
        int partner;
        const char16_t* partnerText;
        const char16_t* boxes;
    } cases[] = {
        {"count floored", u"tab 1; check 1127 1; type 1118 \"2.7\"; key 1118 enter", 1118, u"2", 0, nullptr, u""},
        {"count of 1", u"tab 1; check 1127 1; type 1118 \"1\"; key 1118 enter", 1118, u"1", 0, nullptr, u"msg 5149|"},
        {"per metre 2.5", u"tab 1; check 1112 1; type 1119 \"2.5\"; key 1119 enter", 1119, u"2", 0, nullptr, u""},
        {"per metre 0", u"tab 1; check 1112 1; type 1119 \"0\"; key 1119 enter", 1119, u"0", 0, nullptr, u"msg 5202|"},
        {"spacing 0", u"tab 1; type 1136 \"0\"; key 1136 enter", 1136, u"0", 0, nullptr, u"msg 5120|"},
        {"angle 360", u"tab 2; check 1021 1; type 1023 \"360\"; key 1023 enter", 1023, u"360", 0, nullptr,
         u"msg 5150|"},
        {"angle 359.5", u"tab 2; check 1021 1; type 1023 \"359.5\"; key 1023 enter", 1023, u"359.5", 0, nullptr,
         u""},
        // A row clamps the cover at minus half the diameter; a single bar does not.
        {"row cover -100", u"tab 1; check 1074 1; type 1068 \"-100\"; key 1068 enter", 1068, u"-10.00", 1067,
         u"0.00", u""},
        {"single cover -100", u"check 1074 1; type 1068 \"-100\"; key 1068 enter", 1068, u"-100.00", 1067,
         u"-90.00", u""},
        {"axis 40", u"type 1067 \"40\"; key 1067 enter", 1067, u"40.00", 1068, u"30.00", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, so it is emptied before each one.
        win::msgBoxClear();
        CKladeniData record = fresh();
        Seen page;
        // Cancel is added because the Probe reads the page when the sheet ends. The joined string
        // is a temporary that lives until runOnce has returned.
        runOnce(record, (std::u16string(c.actions) + u"; cancel").c_str(), &page);
        EXPECT_EQ(page.text[c.id], c.text);
        if (c.partner) EXPECT_EQ(page.text[c.partner], c.partnerText);
        // Leaving a refused value once more shows its message again.
        EXPECT_EQ(boxes().substr(0, std::u16string_view(c.boxes).size()), c.boxes);
        // An empty expected text matches as a prefix of everything, so the cases without a message
        // need this separate check.
        if (!*c.boxes) EXPECT_TRUE(win::msgBoxLog().empty());
    }
}

// The stored kind is 0 for a single bar, 1 for a row and 2 for an arc, while the tab number counts
// the tabs present. In a continuation of an arc the stored 2 leaves one tab, so the arc sits at
// tab 0. With a single bar only, the stored 2 has no tab to go to and the sheet opens at 0.
TEST_F(LayingSheet, TabsPerKindSingleAndContinuation)
{
    const struct {
        const char* name;
        uint8_t single, continuation;
        uint32_t stored;
        std::vector<std::u16string> tabs;
        int tab;
        bool okEnabled;
        const char16_t* place;
        bool arcShown;
    } cases[] = {
        {"all kinds", 0, 0, 1, {u"Single bar", u"Row", u"Arc"}, 1, false, u"Place", false},
        {"single only", 1, 0, 2, {u"Single bar"}, 0, false, u"Place", false},
        {"continuation of an arc", 0, 1, 2, {u"Arc"}, 0, true, u"Place next", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(u"CInsSheetCSN", {{u"SelectPage", c.stored}});
        CKladeniData record = fresh();
        // Either flag cuts the sheet down to one tab; barsPlaced also enables OK and changes the
        // text of the place button.
        record.spatialShape = c.single;
        record.barsPlaced = c.continuation;
        Seen page, sheet;
        runOnce(record, u"cancel", &page, &sheet);
        EXPECT_EQ(sheet.tabs, c.tabs);
        EXPECT_EQ(sheet.tab, c.tab);
        EXPECT_EQ(sheet.enabled[1], c.okEnabled);
        EXPECT_EQ(sheet.text[1122], c.place);
        EXPECT_EQ(page.visible[1080], c.arcShown);
        // In a continuation the cut can no longer be changed.
        EXPECT_EQ(page.enabled[1153], !c.continuation);
    }
}

// Places a row and then an arc, and reads the settings back with a third sheet. The stored
// settings carry over from one sheet to the next, so the order of the three runs matters.
TEST_F(LayingSheet, PlaceWritesTheRecordTheSettingsAndTheModification)
{
    // Row and arc read their modification from different keys; the different values 3 and 5 show
    // which key was used.
    store(u"CInsPageLineModify", {{u"Modify", 3}});
    store(u"CInsPageCurveModify", {{u"Modify", 5}, {u"Measure", 0}, {u"VynechatFlag", 1}}, {{u"Vynechat", 0.05}});

    CKladeniData row = fresh();
    // The place button ends the sheet with code 14, not with IDOK.
    EXPECT_EQ(runOnce(row, u"tab 1; type 1136 \"200\"; key 1136 enter; select 1153 1; click 1122"), 14);
    EXPECT_EQ(row.layingKind, 1);
    EXPECT_EQ(row.distanceKind, 1);
    // The record holds the spacing in millimetres, but the settings store it in metres, hence the
    // 0.2 further down.
    EXPECT_DOUBLE_EQ(row.cenDistance, 200);
    EXPECT_DOUBLE_EQ(row.countBars, 2);
    // Placing turns the diameter back into metres, unlike Cancel, which leaves it at 20.
    EXPECT_DOUBLE_EQ(row.diameter, 0.020);
    EXPECT_EQ(row.cutIndex, 1);
    EXPECT_EQ(row.modify, 3);
    EXPECT_EQ(row.flags, 0);
    EXPECT_EQ(row.skipBars, 0);  // only "Modify" is read for a row
    EXPECT_EQ(std::u16string(row.layerName), u"Set A");
    uint32_t dword = 0;
    double value = 0;
    ASSERT_TRUE(storedDword(u"CInsSheetCSN", u"SelectPage", dword));
    EXPECT_EQ(dword, 1u);
    ASSERT_TRUE(storedDword(u"CInsPageCSN", u"DistanceR", dword));
    EXPECT_EQ(dword, 1u);
    ASSERT_TRUE(storedDouble(u"CInsPageCSN", u"CenDistance", value));
    EXPECT_DOUBLE_EQ(value, 0.2);

    CKladeniData arc = fresh();
    // Bit 0 is set beforehand so that its clearing by the stored Measure of 0 can be seen.
    arc.flags = 1;
    EXPECT_EQ(runOnce(arc, u"tab 2; check 1021 1; type 1023 \"30\"; key 1023 enter; click 1122"), 14);
    EXPECT_EQ(arc.layingKind, 2);
    EXPECT_EQ(arc.modify, 5);
    EXPECT_EQ(arc.flags, CKladeniData::kAngleGiven);  // measuring 0 clears bit 0
    EXPECT_EQ(arc.skipBars, 1);
    // The stored width of 0.05 metres arrives as 50 millimetres.
    EXPECT_DOUBLE_EQ(arc.skipWidth, 50);
    // The page takes degrees and the record holds radians: 30 degrees is about 0.5236.
    EXPECT_NEAR(arc.angle, 30 * 0.017453292519943295, 1e-12);

    // Every value comes back at the next opening.
    Seen page;
    CKladeniData again = fresh();
    // No tab is chosen here: the arc appears because the last placing stored its page. The spacing
    // of 200 still comes from the row placed before it.
    runOnce(again, u"cancel", &page);
    EXPECT_TRUE(page.checked[1021]);
    EXPECT_EQ(page.text[1023], u"30.0");
    EXPECT_EQ(page.text[1136], u"200.00");
    EXPECT_TRUE(page.visible[1080]);
}

// A damaged choice keeps the construction value: every radio group shows one choice.
TEST_F(LayingSheet, StoredChoicesOutsideTheirGroupsAreIgnored)
{
    store(u"CInsSheetCSN", {{u"SelectPage", 7}});
    // 0xFFFFFFFF is -1 when read as a signed number, so values below a group are covered as well
    // as values above it. The spacing of -4 and the count of 1 are refused too, and the page shows
    // 150.00 and 2.
    store(u"CInsPageCSN", {{u"Style", 9}, {u"DistanceR", 5}, {u"FirstR", 3}, {u"LastR", 0xFFFFFFFF}, {u"AngleR", 2}},
          {{u"CenDistance", -4}, {u"CountBars", 1}});
    CKladeniData record = fresh();
    Seen page, sheet;
    runOnce(record, u"tab 2; cancel", &page, &sheet);
    // One button from each of the five radio groups, the one that must be checked when the stored
    // choice is dropped.
    for (int id : {1125, 1138, 1061, 1064, 1020}) EXPECT_TRUE(page.checked[id]) << id;
    EXPECT_TRUE(page.enabled[1117]);
    EXPECT_EQ(page.text[1136], u"150.00");
    EXPECT_EQ(page.text[1118], u"2");

    // The minimum spacing given: the check asks about it and the place goes on.
    CKladeniData placed = fresh();
    // The answer is queued ahead of the click, because the message box opens while the click is
    // still being handled.
    EXPECT_EQ(runOnce(placed, u"tab 2; type 1117 \"5\"; key 1117 enter; answer yes; click 1122"), 14);
    EXPECT_EQ(boxes(), u"msg 5174|");
    EXPECT_EQ(placed.distanceKind, 0);
}

TEST_F(LayingSheet, SpacingWarningAskedOncePerRecord)
{
    CKladeniData record = fresh();
    // Answering no keeps the sheet open, so the second click asks again; yes lets it place. That
    // makes two messages in the log.
    EXPECT_EQ(runOnce(record, u"tab 1; type 1136 \"10\"; key 1136 enter; answer no; click 1122; answer yes; click 1122"),
              14);
    EXPECT_EQ(boxes(), u"msg 5174|msg 5174|");
    EXPECT_EQ(record.spacingConfirmed, 1);
    win::msgBoxClear();
    record.diameter = 0.020;
    // The spacing of 10 is still in force, but the confirmed bit in the record suppresses the
    // question.
    EXPECT_EQ(runOnce(record, u"tab 1; click 1122"), 14);
    EXPECT_TRUE(win::msgBoxLog().empty());
    // Too wide a spacing is the other bit.
    win::msgBoxClear();
    CKladeniData wide = fresh();
    EXPECT_EQ(runOnce(wide, u"tab 1; type 1136 \"100000\"; key 1136 enter; answer yes; click 1122"), 14);
    EXPECT_EQ(boxes(), u"msg 5175|");
    EXPECT_EQ(wide.spacingConfirmed, 2);
}

TEST_F(LayingSheet, ContinuationOkWritesWithoutLayerAsZero)
{
    CKladeniData record = fresh();
    record.barsPlaced = 1;
    // Built by hand instead of through runOnce, because clearLayer has to be set before the sheet
    // runs.
    Probe sheet(0, CWnd::FromHandle(parent));
    sheet.clearLayer = true;
    EXPECT_EQ(run(sheet, record, u"type 1067 \"50\"; key 1067 enter; ok"), IDOK);
    EXPECT_EQ(std::u16string(record.layerName), u"0");
    EXPECT_DOUBLE_EQ(record.firstDistance, 50);
    EXPECT_DOUBLE_EQ(record.diameter, 0.020);
}

TEST_F(LayingSheet, GivenCutCompactLayoutWithoutCutList)
{
    store(u"CInsSheetCSN", {{u"SelectPage", 2}});
    CKladeniData record = fresh();
    record.barPicked = 1;
    snapshots(true);
    Seen page;
    Probe sheet(1, CWnd::FromHandle(parent));
    EXPECT_EQ(run(sheet, record, u"snapshot laying_sheet_cut_given; click 1122"), 14);
    snapshots(false);
    EXPECT_EQ(record.cutIndex, 0);
    TzRegistry reg(0, u"PvReoReg.dll");
    char16_t cut[100] = {};
    ASSERT_TRUE(reg.openTzKey(kInsertAppName, u"CInsPageCSN"));
    // With the cut given there is no choice of cut to remember, so placing must not store a name.
    EXPECT_FALSE(reg.GetTzString(u"Cut", cut, 100));
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "laying_sheet_cut_given.png"));

    Seen shown;
    CKladeniData again = fresh();
    again.barPicked = 1;
    runOnce(again, u"cancel", &shown);
    EXPECT_FALSE(shown.visible[1153]);
    EXPECT_FALSE(shown.visible[1111]);
    // The arc controls are still there: the compact layout drops the two cut controls checked
    // above, not the page's kind.
    EXPECT_TRUE(shown.visible[1080]);
}

// Help: the sheet's topic, the compact one when the cut is given (the help library from bin).
TEST_F(LayingSheet, HelpTopicFollowsTheGivenCut)
{
    // This library records the help calls it receives, and the three HtmlHelp_ functions fetched
    // below read and clear that record.
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    SetEnvironmentVariableW(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR).c_str());
    for (auto [given, topic] : {std::pair{0, u"::/placing/laying_sheet.htm"},
                                std::pair{1, u"::/placing/laying_sheet_cut_given.htm"}}) {
        // Cleared in each round, so the count of 1 below belongs to this sheet alone.
        GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
        CKladeniData record = fresh();
        record.barPicked = uint8_t(given);
        runOnce(record, u"click 1004; cancel");
        // Stops the test if there is no call, since the next line reads entry 0.
        ASSERT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), 1u);
        const std::u16string file = GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(0);
        // The folder in front depends on the machine, so just the end of the path is compared.
        EXPECT_TRUE(file.ends_with(topic)) << win::utf16ToUtf8(file);
    }
    // A null value removes the variable, so later tests in this process do not see it.
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
}

TEST_F(LayingSheet, CutsFromThePreviewAndTheRememberedCut)
{
    CKladeniData record = fresh();
    // The cut is picked by its name here; it is the second in the list, so the record gets number
    // 1.
    EXPECT_EQ(runOnce(record, u"select 1153 \"B-B\"; click 1122"), 14);
    EXPECT_EQ(record.cutIndex, 1);
    // The remembered name wins over the record's number at the next opening.
    CKladeniData again = fresh();
    Seen page;
    runOnce(again, u"cancel", &page);
    EXPECT_EQ(page.text[1153], u"B-B");

    // A formwork that cannot be sent ends the sheet; so does an empty cut list leave place off.
    call<void (*)(uint8_t, const char16_t*, void (*)(int32_t, ...))>(plugin, "LayingCb_SetFormwork")(0, u"", &newGLObj1);
    CKladeniData failed = fresh();
    EXPECT_EQ(runOnce(failed, u"cancel"), -1);
    // Sending works again from here on, but with no cuts in the list.
    call<void (*)(uint8_t, const char16_t*, void (*)(int32_t, ...))>(plugin, "LayingCb_SetFormwork")(1, u"", &newGLObj1);
    CKladeniData empty = fresh();
    Seen sheet;
    // The click on the disabled button does nothing, so the sheet is still open for the cancel
    // that reads it.
    runOnce(empty, u"click 1122; cancel", nullptr, &sheet);
    EXPECT_FALSE(sheet.enabled[1122]);

    // A preview without its OpenGL view ends the sheet with -1 after text 5135.
    gl::failSetPixelFormat(2000);
    win::msgBoxClear();
    CKladeniData blind = fresh();
    EXPECT_EQ(runOnce(blind, u"cancel"), -1);
    // Switched off at once, so that sheets opened later get their OpenGL view again.
    gl::failSetPixelFormat(0);
    EXPECT_NE(boxes().find(u"msg 5135|"), std::u16string::npos) << win::utf16ToUtf8(boxes());
}

TEST_F(LayingSheet, Pictures)
{
    snapshots(true);
    for (const char16_t* actions : {u"snapshot laying_sheet_single; cancel", u"tab 1; snapshot laying_sheet_row; cancel",
                                    u"tab 2; snapshot laying_sheet_arc; cancel"}) {
        CKladeniData record = fresh();
        runOnce(record, actions);
    }
    snapshots(false);
    // Checks that the pictures were written; their content is not compared.
    for (const char* name : {"laying_sheet_single.png", "laying_sheet_row.png", "laying_sheet_arc.png"})
        EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / name)) << name;
}

}  // namespace

// The bar and concrete settings dialog, the cover dialogs and the minimum reinforcement dialogs in the
// test's own process over the folder's base plug-in (lengths in millimetres, no decimals) and the small
// tables of tables_fixture.h, driven by the scripted user; the registry is a file of the test's own.
// Pictures of every dialog are left in build/tests/settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>

#include "BarSetting.h"
#include "CoverDialogs.h"
#include "DimensionDlg.h"
#include "FormworkDrawDlg.h"
#include "TZDataConcreteDim.h"
#include "TZDataFormworkDraw.h"
#include "MaxLenDlg.h"
#include "ReinfDialogs.h"
#include "TZDataBar.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "tables_fixture.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/msgbox.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_test;

// Shared ground for the tests below: SetUp sets units, scripted answers, messages, script and
// registry afresh, so a test states just what differs. The static helpers store and read registry
// values and ask a dialog's controls for their state by id.
class SettingsRuns : public DesignCodeFolderTest {
protected:
    static void SetUpTestSuite() { loadModules(); }
    void SetUp() override
    {
        // A thousand drawing units to the metre and no decimals: a record value of 0.025 m shows
        // as "25" and a typed "150" is stored as 0.15. The expected texts in the tests rest on
        // this pair, so a test that needs other units sets them before it builds its dialog.
        setUnits(1000, 0);
        setAnswers({});
        win::msgBoxClear();
        ui::script::clear();
        // The resource handle is process-wide. It is kept here so that TearDown can put it back
        // after the dialogs have taken their templates from the module's resources.
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
        DesignCodeFolderTest::SetUp();
        writeDesignCodeTables();
        // The registry file lies in the test's own folder, so choices kept by one test do not
        // become the starting values of the next.
        win::registrySetPath((dir / "registry.db").string());
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    }
    void TearDown() override
    {
        // The registry is pointed away from the file in dir before the base fixture's teardown
        // runs, as that file belongs to the folder the base looks after.
        win::registrySetPath("");
        DesignCodeFolderTest::TearDown();
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    static void script(const char16_t* actions)
    {
        std::string error;
        // A fatal assertion leaves just the function it stands in. A script that does not parse is
        // reported here, but the calling test still goes on to its dialog.
        ASSERT_TRUE(ui::script::load(actions, &error)) << error;
    }
    static void storeInt(const char16_t* section, const char16_t* name, int32_t value)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(section, nullptr));
        registry.SetTzBin(name, &value, sizeof value);
        registry.CloseTzKey();
    }
    // The size is the caller's choice, so a test can store a value whose width differs from what
    // the dialog expects.
    static void storeBytes(const char16_t* section, const char16_t* name, const void* data, uint32_t size)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(section, nullptr));
        registry.SetTzBin(name, data, size);
        registry.CloseTzKey();
    }
    // A value of exactly `size` bytes, or -1 when there is none of that size.
    template <class T>
    static T stored(const char16_t* section, const char16_t* name, T missing)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (!registry.openTzKey(section, nullptr)) return missing;
        // The buffer starts as the fallback, so a read that finds nothing of the right size
        // returns missing. T is therefore a size check too: a four-byte value asked for as int64_t
        // gives missing.
        T value = missing;
        ReadExactBin(registry, name, &value, sizeof value);
        registry.CloseTzKey();
        return value;
    }
    static std::u16string itemText(HWND dialog, int id)
    {
        // The buffer holds 199 characters and the terminator; a longer control text would come
        // back cut.
        char16_t text[200] = {};
        ::GetDlgItemTextW(dialog, id, text, 200);
        return text;
    }
    static bool enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
    static int count(HWND dialog, int id) { return static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0)); }
    // The row counts from zero, and CB_ERR, which is -1, means that no row is selected.
    static int selection(HWND dialog, int id) { return static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)); }

    HINSTANCE previous = nullptr;
    // Dialogs take this by pointer. As a member of the fixture it outlives the dialogs that tests
    // create as locals.
    UnitsAndInputs units;
};

// ---------------------------------------------------------------- cover dialogs

TEST_F(SettingsRuns, CoverCsnOpensOnTheEighthTypeAndKeepsItsChoicesOnOk)
{
    // The dialogs do not produce -1 as a result, so a value still at -1 afterwards shows that
    // nothing was written through the pointer.
    double factor = -1, cover = -1;
    {
        script(u"select 1005 1; select 1006 \"Humid\"; snapshot cover_csn; ok");
        CoverCSN dialog(&units, &factor, &cover, u"B20", nullptr);
        // With nothing stored yet, the type comes from the constructor's default, row 7 counted
        // from zero. It can be checked before the window exists.
        EXPECT_EQ(dialog.type, 7);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // Other (30) + B20 (5) + Rough (5) + Humid (10), in millimetres on screen.
    EXPECT_DOUBLE_EQ(cover, 50);
    EXPECT_DOUBLE_EQ(factor, 1.2);
    EXPECT_EQ(stored<int32_t>(u"COVER_CSN", u"COVER_TYPE", -1), 7);
    EXPECT_EQ(stored<int32_t>(u"COVER_CSN", u"COVER_CONCRETE", -1), 1);
    EXPECT_EQ(stored<int32_t>(u"COVER_CSN", u"COVER_ENV", -1), 1);
    EXPECT_EQ(stored<int64_t>(u"COVER_CSN", u"COVER_TYPE", -1), -1);  // four bytes exactly

    // Cancel: neither results nor registry.
    storeInt(u"COVER_CSN", u"COVER_TYPE", 2);
    // Both results go back to the marker, since the first run left 50 and 1.2 in them. The script
    // also moves the type to row 0, so a Cancel that stored its choices would show as 0 instead of
    // 2.
    factor = cover = -1;
    script(u"select 1004 0; cancel");
    CoverCSN cancelled(&units, &factor, &cover, u"B20", nullptr);
    EXPECT_EQ(cancelled.type, 2);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cover, -1);
    EXPECT_EQ(stored<int32_t>(u"COVER_CSN", u"COVER_TYPE", -1), 2);

    // A value of another size is ignored; without a concrete class nothing is worked out.
    const int64_t wide = 3;
    // Eight bytes where the dialog reads four. Taking the low half on a little-endian machine
    // would give type 3, so the default 7 below shows that the whole value is passed over.
    storeBytes(u"COVER_CSN", u"COVER_TYPE", &wide, sizeof wide);
    script(u"ok");
    CoverCSN noClass(&units, &factor, &cover, nullptr, nullptr);
    EXPECT_EQ(noClass.type, 7);
    EXPECT_EQ(noClass.DoModal(), IDOK);
    // Still -1 from the reset before the cancelled run: OK closes the dialog with IDOK but leaves
    // the results alone when there is no class to work from.
    EXPECT_EQ(cover, -1);
}

TEST_F(SettingsRuns, CoverResultsInDrawingUnitsForEveryCode)
{
    struct Case {
        const char* name;
        double units;
        const char16_t* actions;
        // A factory instead of a finished dialog, because the units and the script must be set
        // before the constructor runs, and because it needs the addresses of the result variables
        // made anew for each case.
        std::function<std::unique_ptr<CoverDialog>(double*, double*)> make;
        // The cover is expected in drawing units: the same 35 mm is 35 at 1000 units to the metre
        // and 0.035 at one unit to the metre.
        double cover, factor;
    };
    const Case cases[] = {
        {"EUR in millimetres", 1000, u"select 1004 1; snapshot cover_eur; ok",
         [&](double* f, double* c) { return std::make_unique<CoverEUR>(&units, f, c, u"C25/30", nullptr); }, 35, 1.5},
        {"EUR in metres", 1, u"select 1004 1; ok",
         [&](double* f, double* c) { return std::make_unique<CoverEUR>(&units, f, c, u"C25/30", nullptr); }, 0.035,
         1.5},
        {"DIN", 1000, u"select 1004 1; select 1005 2; snapshot cover_din; ok",
         [&](double* f, double* c) {
             return std::make_unique<CoverDIN>(&units, f, c, u"B15", u"BSt 420", nullptr);
         },
         30, 1},
        {"NEN with S1, S2 and B15", 1000, u"select 1004 0; select 1005 1; snapshot cover_nen; ok",
         [&](double* f, double* c) { return std::make_unique<CoverNEN>(&units, f, c, u"b15", nullptr); }, 35, 1},
        {"NEN with S3 only", 1000, u"check 1032 0; check 1055 0; check 1056 1; select 1005 1; ok",
         [&](double* f, double* c) { return std::make_unique<CoverNEN>(&units, f, c, u"B25", nullptr); }, 15, 1},
    };
    for (const Case& c : cases) {
        setUnits(c.units, 3);
        double factor = -1, cover = -1;
        script(c.actions);
        std::unique_ptr<CoverDialog> dialog = c.make(&factor, &cover);
        EXPECT_EQ(dialog->DoModal(), IDOK) << c.name;
        EXPECT_NEAR(cover, c.cover, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.name;
    }
    // The registry holds what the latest OK wrote. DIN ran once, with row 2 chosen; for NEN these
    // are the boxes of the last case, which replaced those of the case before it.
    EXPECT_EQ(stored<int32_t>(u"COVER_DIN", u"COVER_DIA", -1), 2);
    EXPECT_EQ(stored<int32_t>(u"COVER_NEN", u"S3", -1), 1);
    EXPECT_EQ(stored<int32_t>(u"COVER_NEN", u"S1", -1), 0);
    EXPECT_EQ(win::msgBoxLog().size(), 0u);
}

// A missing table is told once, by its name; the dialog's lists stay empty and OK gives what the others hold.
TEST_F(SettingsRuns, CoverWithoutATableIsToldOnce)
{
    setText(13, 5102, u"%s was not found.");
    fs::remove(dir / "CSNELCO.DAT");
    double factor = -1, cover = -1;
    script(u"ok");
    CoverCSN dialog(&units, &factor, &cover, u"B20", nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Both results have left -1, so OK still writes them without the table. The factor becomes 0,
    // not the 1.2 that the full set of tables gives for this dialog.
    EXPECT_DOUBLE_EQ(cover, 5);
    EXPECT_DOUBLE_EQ(factor, 0);
    // Fatal on purpose: the next line indexes the first message and must not run on an empty log.
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, u"CSNELCO.DAT was not found.");
}

// ---------------------------------------------------------------- minimum reinforcement

// The owner's loop of a kept minimum reinforcement dialog: each pick code picks into its text and the
// same object is shown again.
template <class Dialog>
int32_t runPicks(Dialog& dialog)
{
    for (;;) {
        // Showing the same object again builds a new window from its members, which is how texts
        // typed before a pick and the picked value reach the next round.
        const int32_t answer = static_cast<int32_t>(dialog.DoModal());
        // IDOK is 1 and IDCANCEL is 2, so codes below 10 end the loop, as does the -1 of a dialog
        // that could not be made. Codes from 10 up name a pick.
        if (answer < 10) return answer;
        dialog.pick(answer);
    }
}

TEST_F(SettingsRuns, ReinfCsnByLengthAndHeightWithPicks)
{
    storeInt(u"MIN_REINFORCEMENT_CSN", u"TYPE", 1);
    // One answer for two picks. The first pick, of the height, takes 2000; the second finds none
    // left and counts as cancelled, so the length keeps its 10000.
    setAnswers({2000});
    double result = -1;
    ReinfCSN dialog(&units, nullptr, u"B30", u"10 425");
    EXPECT_EQ(dialog.lengthText, u"10000");
    EXPECT_EQ(dialog.heightText, u"500");
    dialog.setResult(&result);
    // The height picked (2000), then the length left as it was by a cancelled pick.
    script(u"expect 115 { click 1003 } expect 115 { click 1002 } expect 115 { snapshot reinf_csn; ok }");
    EXPECT_EQ(runPicks(dialog), IDOK);
    // The last part of an entry is the text the field held when the pick began: 500 for the
    // height, then 10000 for the length. The order in the log is the order of the clicks.
    EXPECT_EQ(pickLog(), u"12288|Pick |500;12288|Pick |10000;");
    EXPECT_EQ(dialog.heightText, u"2000");
    EXPECT_EQ(dialog.lengthText, u"10000");
    EXPECT_DOUBLE_EQ(result, 0.05);  // 10000 / 2000 × 0.01, raised
    // The registry keeps metres whatever the drawing units are: 2000 on screen is stored as 2.0.
    EXPECT_DOUBLE_EQ(stored<double>(u"MIN_REINFORCEMENT_CSN", u"HEIGHT", -1), 2.0);
    EXPECT_EQ(stored<int32_t>(u"MIN_REINFORCEMENT_CSN", u"TYPE", -1), 1);

    // Type 0: the tables, the edits and their pick buttons off.
    script(u"click 1046; ok");
    // The constructor reads back type 1, stored by the run above, so the script has to click 1046
    // before the tables are used.
    ReinfCSN tables(&units, nullptr, u"B30", u"10 425");
    tables.setResult(&result);
    EXPECT_EQ(tables.DoModal(), IDOK);
    // A percentage: 1.2 / 375 is 0.0032, a third of it is about 0.001067, and times 100 that is
    // about 0.107. The length and height do not enter.
    EXPECT_NEAR(result, 1.2 / 375 / 3 * 100, 1e-12);
}

TEST_F(SettingsRuns, ReinfEurRulesAndItsTextsAcrossAPick)
{
    setAnswers({800});
    double result = -1;
    ReinfEUR dialog(&units, nullptr);
    dialog.prepare(&result, 1.15, u"B500B");
    // Shown without a modal loop, so the controls can be examined between script steps; DoModal
    // would return only when the dialog had ended.
    ASSERT_TRUE(dialog.Create(ReinfEUR::IDD, nullptr));
    const HWND d = dialog.m_hWnd;
    EXPECT_EQ(count(d, 1004), 5);
    EXPECT_EQ(itemText(d, 1013), u"500.00");
    EXPECT_EQ(itemText(d, 1016), u"125");
    // Type 0 with the area given: the area on, length and height off.
    EXPECT_TRUE(enabled(d, 1016) && enabled(d, 1013));
    EXPECT_FALSE(enabled(d, 1014) || enabled(d, 1015) || enabled(d, 1003) || enabled(d, 1009));
    std::string error;
    EXPECT_TRUE(ui::script::runOnWindow(d, u"click 1047", &error)) << error;
    EXPECT_TRUE(enabled(d, 1014) && enabled(d, 1009));
    EXPECT_FALSE(enabled(d, 1016));
    EXPECT_TRUE(ui::script::runOnWindow(d, u"select 1004 2", &error)) << error;
    // Row 2 of the rule list needs none of these inputs, so the radios go off together with the
    // edits and the pick buttons.
    for (int id : {1013, 1014, 1015, 1016, 1046, 1047, 1003, 1009}) EXPECT_FALSE(enabled(d, id)) << id;
    dialog.DestroyWindow();

    // Type 1 and the length-times-height radio survive a pick of the height; fy 500 gives at least 0.12.
    script(u"expect 116 { select 1004 0; click 1047; type 1014 \"2000\"; click 1009 } "
           u"expect 116 { snapshot reinf_eur; ok }");
    ReinfEUR kept(&units, nullptr);
    kept.prepare(&result, 1.15, u"B500B");
    EXPECT_EQ(runPicks(kept), IDOK);
    // The second window of the script is given nothing but OK, so the rule, the radio and the
    // typed length must have come through the pick in the object's members.
    EXPECT_EQ(kept.type, 0);
    EXPECT_EQ(kept.areaRadio, 1);
    EXPECT_EQ(kept.lengthText, u"2000");
    EXPECT_EQ(kept.heightText, u"800");
    EXPECT_DOUBLE_EQ(kept.height, 0.8);
    // The floor decides here. 0.15 × 500000 / (500e6 / 1.15) is 0.0001725; divided by 2.0 × 0.8 =
    // 1.6 it is about 0.000108, below 0.002, so the expected percentage is 0.2.
    EXPECT_NEAR(result, std::max(0.15 * 500000 / (500e6 / 1.15) / (2.0 * 0.8), 0.002) * 100, 1e-12);
    EXPECT_EQ(stored<int32_t>(u"MIN_REINFORCEMENT_EUR", u"AREARADIO", -1), 1);
    EXPECT_DOUBLE_EQ(stored<double>(u"MIN_REINFORCEMENT_EUR", u"LEN", -1), 2.0);

    script(u"select 1004 1; ok");
    ReinfEUR second(&units, nullptr);
    second.prepare(&result, 1.15, u"B500B");
    EXPECT_EQ(second.areaRadio, 1);  // read back at construction
    EXPECT_EQ(second.DoModal(), IDOK);
    // Row 1 of the rule list gives its own value, different from the 0.2 of the run before, so a
    // result left over from that run would fail here.
    EXPECT_NEAR(result, 0.13, 1e-12);
}

TEST_F(SettingsRuns, ReinfNenShowsTheTextOfItsSteelGroup)
{
    double result = -1;
    script(u"snapshot reinf_nen; ok");
    ReinfNEN dialog(&units, nullptr, u"B35", u"FeB 500");
    dialog.setResult(&result);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(result, 0.24);
    script(u"ok");
    ReinfNEN missing(&units, nullptr, u"B99", u"FeB 500");
    missing.setResult(&result);
    EXPECT_EQ(missing.DoModal(), IDOK);
    // A concrete class without a row writes 0 over the 0.24 of the first dialog; the result is not
    // left as it was.
    EXPECT_DOUBLE_EQ(result, 0);
}

// ---------------------------------------------------------------- bar settings

void fillSample(TZDataBar& record)
{
    record.setSteelClassCSN(u"b500b");
    record.setSteelClassEUR(u"B500B");
    record.setSteelClassDIN(u"BSt 420");
    // These values carry more digits than the edits show: 4.567 appears as 4.57, 0.12345 m as 123
    // and 0.1234 as 0.123. After OK, a field written from its text can thus be told from one that
    // was left alone.
    record.BarTo20Hook = 4.567;
    record.MinLenSectBar = 0.12345;
    record.MinReinforcementCSN = 0.1234;
    record.MinReinforcementDIN = 2.3456;
    record.CoverLenMinCSN = 0.025;
    record.CoverDiaMinCSN = 1.0;
    record.GammaS = 1.0;
    record.FirstItem = 7;
}

// Keeps a bar settings dialog open without a modal loop for the length of a scope, so a test can
// look at its controls and then open the next design code on the same record. The record is the
// caller's and must outlive the run.
class BarSettingRun {
public:
    BarSettingRun(TZDataBar& record, int32_t standard) : dialog(record, u"B30", standard, nullptr)
    {
        // A non-fatal check, since googletest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(dialog.Create(BarSetting::IDD, nullptr));
    }
    ~BarSettingRun()
    {
        // The handle is null if the window was not made or is already gone, and then there is
        // nothing to destroy.
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
    HWND window() const { return dialog.m_hWnd; }
    BarSetting dialog;
};

TEST_F(SettingsRuns, BarSettingShowsTheSlotOfTheDesignCode)
{
    TZDataBar record;
    fillSample(record);
    {
        BarSettingRun csn(record, 0);
        const HWND d = csn.window();
        EXPECT_EQ(count(d, 1004), 2);
        EXPECT_EQ(count(d, 1005), 2);
        EXPECT_EQ(selection(d, 1004), 1);  // "b500b" without regard to case
        EXPECT_EQ(selection(d, 1005), 1);
        EXPECT_EQ(itemText(d, 1026), u"0.123");
        EXPECT_EQ(itemText(d, 1029), u"25");
        EXPECT_EQ(itemText(d, 1030), u"1.00");
        EXPECT_EQ(itemText(d, 1013), u"4.57");
        // 0.12345 m is 123.45 in drawing units and loses its fraction in the display.
        EXPECT_EQ(itemText(d, 1022), u"123");
        EXPECT_EQ(itemText(d, 1031), u"7");
        EXPECT_FALSE(enabled(d, 1006));
        EXPECT_EQ(selection(d, 1006), 0);
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(d, u"select 1005 0", &error)) << error;
        // For this code the lists 1004 and 1005 are two views of the same steel rows: choosing a
        // row in one moves the other to it.
        EXPECT_EQ(selection(d, 1004), 0);
    }
    {
        // NEN: its steel class in the CSN slot, no parallel list.
        record.setSteelClassCSN(u"FeB 500");
        BarSettingRun nen(record, 4);
        const HWND d = nen.window();
        EXPECT_EQ(selection(d, 1004), 1);
        EXPECT_EQ(count(d, 1005), 0);
        EXPECT_FALSE(enabled(d, 1005));
        // NEN also takes its minimum reinforcement from the CSN slot: 0.1234 as 0.123, and not the
        // 2.3456 of the DIN slot.
        EXPECT_EQ(itemText(d, 1026), u"0.123");
    }
    {
        BarSettingRun din(record, 2);
        const HWND d = din.window();
        // For DIN the value and its button are switched off, yet the text is still filled from the
        // DIN slot. The OK test relies on that, because the text is what gets stored.
        EXPECT_FALSE(enabled(d, 1026) || enabled(d, 1027));
        EXPECT_EQ(itemText(d, 1026), u"2.346");
    }
}

TEST_F(SettingsRuns, BarSettingOkWritesEveryFieldFromItsText)
{
    struct Case {
        int32_t standard;
        double gammaS;
        const char16_t* actions;
    };
    // Three ways to the partial factor: code 0 keeps its 1.0, code 2 starts from 1.2, which the
    // list does not offer, and code 1 has its second row picked by the script.
    for (const Case c : {Case{0, 1.0, u"ok"}, Case{2, 1.2, u"ok"}, Case{1, 1.0, u"select 1006 1; ok"}}) {
        TZDataBar record;
    fillSample(record);
        record.GammaS = c.gammaS;
        record.setSteelClassCSN(u"S355");  // no such row: the first row is stored
        script(c.actions);
        BarSetting dialog(record, u"B30", c.standard, nullptr);
        EXPECT_EQ(RunConcretePickLoop(dialog), IDOK);
        EXPECT_DOUBLE_EQ(record.BarTo20Hook, 4.57) << c.standard;
        // Through the text and back: 0.12345 m shows as 123 and returns as 0.123. The cover of
        // 0.025 m shows as 25 and comes back unchanged.
        EXPECT_DOUBLE_EQ(record.MinLenSectBar, 0.123);
        EXPECT_EQ(record.FirstItem, 7);
        EXPECT_TRUE(record.CheckHideItem);
        if (c.standard == 0) {
            EXPECT_EQ(std::u16string(record.getSteelClassCSN()), u"10 425");
            EXPECT_DOUBLE_EQ(record.MinReinforcementCSN, 0.123);
            EXPECT_DOUBLE_EQ(record.CoverLenMinCSN, 0.025);
            EXPECT_DOUBLE_EQ(record.GammaS, 1.0);
        }
        if (c.standard == 2) {
            // Disabled, and still written back from its text; 1.2 shows as 1.15.
            EXPECT_DOUBLE_EQ(record.MinReinforcementDIN, 2.346);
            EXPECT_DOUBLE_EQ(record.GammaS, 1.15);
            EXPECT_EQ(std::u16string(record.getSteelClassDIN()), u"BSt 420");
        }
        if (c.standard == 1) EXPECT_DOUBLE_EQ(record.GammaS, 1.15);
    }
}

// The three pick outcomes: 11 cancelled keeps 1022; 10 from the maximum length dialog; 12 from the kept
// minimum reinforcement dialog, which is shown again with the pick and then ends with OK.
TEST_F(SettingsRuns, BarSettingPicksAndReopensItsSubDialogs)
{
    TZDataBar record;
    fillSample(record);
    setAnswers({});
    // An inner expect stands before the click that opens its dialog, because that click does not
    // return until the inner dialog has ended. In the third window there is no click on 1027: the
    // bar dialog brings the kept reinforcement dialog up again by itself.
    script(u"expect 105 { type 1022 \"150\"; click 1021 } "
           u"expect 105 { expect 115 { click 1047; click 1003 } click 1027 } "
           u"expect 105 { expect 115 { ok } snapshot bar_setting; ok }");
    BarSetting dialog(record, u"B30", 0, nullptr);
    EXPECT_EQ(RunConcretePickLoop(dialog), IDOK);
    // 11 cancelled: "150" stays; 13 cancelled: the height rewritten with its own number.
    EXPECT_EQ(pickLog(), u"12288|Pick |150;12288|Pick |500;");
    // The typed "150" in metres. It was entered in the first of three windows, so it has lived
    // through two rebuilds before OK stored it.
    EXPECT_DOUBLE_EQ(record.MinLenSectBar, 0.15);
    // 10000 / 500 × 0.01 = 0.2, shown with two decimals.
    EXPECT_DOUBLE_EQ(record.MinReinforcementCSN, 0.2);
    EXPECT_EQ(dialog.reinfCSN(), nullptr);  // deleted after its OK
    // No code is left waiting, so a further showing of this object would not reopen a sub-dialog.
    EXPECT_EQ(dialog.pendingCode(), 0);

    // Setting the answers also starts a new pick log, so the check below sees just the pick of the
    // second dialog.
    setAnswers({9000});
    TZDataBar second;
    fillSample(second);
    // The length pick closes both dialogs; afterwards the maximum length dialog is shown again,
    // ends with OK, and the bar dialog is cancelled. The kept sub-dialog has to be released on
    // this way out too.
    script(u"expect 105 { expect 123 { click 1002 } click 1019 } expect 105 { expect 123 { ok } cancel }");
    BarSetting picks(second, u"B30", 0, nullptr);
    EXPECT_EQ(RunConcretePickLoop(picks), IDCANCEL);
    EXPECT_EQ(pickLog(), u"12288|Pick the length |12000;");
    EXPECT_EQ(picks.maxLengthDialog(), nullptr);
}

// After a pick the window is made anew: the steel class row comes back from the record, the edited texts
// stay; the rounding values too.
TEST_F(SettingsRuns, BarSettingAfterAPickTakesTheSteelRowFromTheRecord)
{
    TZDataBar record;
    fillSample(record);
    setAnswers({});
    // The cancelled pick at 1021 is there to force a rebuild of the window between the edits and
    // OK. Row 0 of the steel list is lost in it, while the 12 typed into 1014 is not.
    script(u"expect 105 { select 1004 0; type 1014 \"12\"; click 1021 } expect 105 { ok }");
    BarSetting dialog(record, u"B30", 0, nullptr);
    EXPECT_EQ(RunConcretePickLoop(dialog), IDOK);
    // The spelling is the table's, not the "b500b" of the record: the lookup ignores case and OK
    // stores the text of the row it found.
    EXPECT_EQ(std::u16string(record.getSteelClassCSN()), u"B500B");
    EXPECT_DOUBLE_EQ(record.BarTo20Bend, 12.0);
}

// A steel table that cannot be read is told once; OK keeps the record's class rather than an empty one.
TEST_F(SettingsRuns, BarSettingWithoutItsSteelTableKeepsTheClass)
{
    fs::remove(dir / "CSNTMSDS.DAT");
    TZDataBar record;
    fillSample(record);
    script(u"type 1013 \"5\"; ok");
    BarSetting dialog(record, u"B30", 0, nullptr);
    EXPECT_EQ(RunConcretePickLoop(dialog), IDOK);
    EXPECT_EQ(std::u16string(record.getSteelClassCSN()), u"b500b");
    // The missing steel table holds back the class alone; the other fields are still taken from
    // their texts.
    EXPECT_DOUBLE_EQ(record.BarTo20Hook, 5.0);
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
}

// Cancel after the sub-dialogs ended with OK leaves the record as it was.
TEST_F(SettingsRuns, BarSettingCancelAfterSubDialogs)
{
    TZDataBar record;
    fillSample(record);
    script(u"expect 105 { expect 117 { ok } click 1028; expect 115 { ok } click 1027; cancel }");
    BarSetting dialog(record, u"B30", 0, nullptr);
    EXPECT_EQ(RunConcretePickLoop(dialog), IDCANCEL);
    EXPECT_DOUBLE_EQ(record.CoverLenMinCSN, 0.025);
    // The fourth digit is still there, so the value did not pass through its three-decimal text.
    // The results of the sub-dialogs reach the record only through the bar dialog's own OK.
    EXPECT_DOUBLE_EQ(record.MinReinforcementCSN, 0.1234);
    EXPECT_DOUBLE_EQ(record.MinLenSectBar, 0.12345);
}

TEST_F(SettingsRuns, BarSettingCoverAndReinforcementOnOk)
{
    TZDataBar record;
    fillSample(record);
    script(u"expect 105 { expect 117 { select 1005 1; select 1006 1; ok } click 1028; "
           u"expect 115 { click 1047; ok } click 1027; ok }");
    BarSetting dialog(record, u"B30", 0, nullptr);
    EXPECT_EQ(RunConcretePickLoop(dialog), IDOK);
    // Other (30) + B30 (0) + Rough (5) + Humid (10) = 45 mm.
    EXPECT_DOUBLE_EQ(record.CoverLenMinCSN, 0.045);
    EXPECT_DOUBLE_EQ(record.CoverDiaMinCSN, 1.2);
    // 10000 / 500 × 0.01 = 0.2, from the reinforcement dialog's default length and height after
    // 1047 selects that way of working.
    EXPECT_DOUBLE_EQ(record.MinReinforcementCSN, 0.2);
    EXPECT_EQ(stored<int32_t>(u"COVER_CSN", u"COVER_CONCRETE", -1), 1);
}

// ---------------------------------------------------------------- formwork drawing

void setColourAnswer(int32_t index)
{
    // The function is looked up by name in the loaded base plug-in, so the modules must be loaded
    // first. The compiler cannot compare the type given here with the exported function; the two
    // have to be changed together.
    GetProcAs<void (*)(int32_t)>(modules().base, "SettingsBase_SetColourAnswer")(index);
}

TEST_F(SettingsRuns, FormworkDrawingTypeAndColour)
{
    TZDataFormworkDraw record;
    record.DrawType = 0;
    record.Color = 1;
    {
        FormworkDrawDlg dialog(&record, nullptr);
        ASSERT_TRUE(dialog.Create(FormworkDrawDlg::IDD, nullptr));
        const HWND d = dialog.m_hWnd;
        EXPECT_FALSE(enabled(d, 1003));
        // A COLORREF has red in its lowest byte, so 0x0000FF is red, the colour of index 1.
        EXPECT_EQ(dialog.swatch().color(), 0x0000FFu);
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(d, u"click 1047", &error)) << error;
        EXPECT_TRUE(enabled(d, 1003));
        EXPECT_TRUE(ui::script::runOnWindow(d, u"click 1046", &error)) << error;
        EXPECT_FALSE(enabled(d, 1003));
        // The swatch swallows the mouse: no focus, no press.
        EXPECT_TRUE(ui::script::runOnWindow(d, u"click 1002; rclick 1002; dblclick 1002", &error)) << error;
        EXPECT_NE(::GetFocus(), ::GetDlgItem(d, 1002));
        EXPECT_EQ(::SendDlgItemMessageW(d, 1002, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
        const auto ops = ui::paint(::GetDlgItem(d, 1002));
        // Fatal, because the first operation is read next. A single fill in the swatch's colour is
        // the whole of the painting.
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].brushColor, 0x0000FFu);
        dialog.DestroyWindow();
    }
    // By layer and by block are stored as chosen and shown as index 7.
    struct Case {
        int32_t chosen;
        COLORREF shown;
    };
    // 256 is by layer and 0 by block. The order counts: each round starts from the colour stored
    // by the round before, and the last one leaves 250 and type 1 for the cancel checks below.
    for (const Case c : {Case{256, 0xFFFFFF}, Case{0, 0xFFFFFF}, Case{250, 0}}) {
        // Clears the pick log in each round, so that after the loop it holds just the colour
        // dialog of the last round, which started from 0.
        setAnswers({});
        setColourAnswer(c.chosen);
        script(u"click 1047; click 1003; snapshot formwork_draw; ok");
        FormworkDrawDlg dialog(&record, nullptr);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(record.DrawType, 1);
        EXPECT_EQ(record.Color, c.chosen);
        EXPECT_EQ(dialog.swatch().color(), c.shown);
    }
    // The host's colour dialog starts at the swatch's index, with by layer and by block offered.
    EXPECT_EQ(pickLog(), u"colour 1 from 0;");
    // Cancel after a colour change, and a cancelled colour dialog, leave the record.
    setColourAnswer(1);
    // Both the colour and the type are changed before Cancel, so a write of either would show
    // against the 250 and 1 left by the loop.
    script(u"click 1003; click 1046; cancel");
    FormworkDrawDlg cancelled(&record, nullptr);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(record.Color, 250);
    EXPECT_EQ(record.DrawType, 1);
    setColourAnswer(-1);
    script(u"click 1003; ok");
    FormworkDrawDlg unchosen(&record, nullptr);
    EXPECT_EQ(unchosen.DoModal(), IDOK);
    EXPECT_EQ(record.Color, 250);
}

TEST_F(SettingsRuns, ColourSwatchOnItsBackground)
{
    struct Case {
        int32_t index, background;
        COLORREF shown;
    };
    // Index 7 and index 250 are drawn to stand out from the background: white on 0, black on 7. A
    // plain colour such as index 1 stays red. The index itself is not altered, so what would be
    // stored does not depend on the background.
    for (const Case c : {Case{250, 0, 0xFFFFFF}, Case{7, 7, 0}, Case{250, 7, 0}, Case{7, 0, 0xFFFFFF}, Case{1, 0, 0x0000FF}}) {
        ColorBtn swatch;
        swatch.setColorIndexOnBackground(c.index, c.background);
        EXPECT_EQ(swatch.colorIndex(), c.index);
        EXPECT_EQ(swatch.color(), c.shown) << c.index << " on " << c.background;
    }
}

// ---------------------------------------------------------------- dimension settings


class DimensionRuns : public SettingsRuns {
protected:
    void SetUp() override
    {
        SettingsRuns::SetUp();
        setTextStyles(u"Standard|ISO|Roman");
        setStyleAnswer(u"");
        setColourAnswer(-1);
        // The settings object is shared and outlives the test, so the paper-size mode is set here
        // and set again in TearDown, whatever a test switched it to.
        currentSettings().SizeTextScale = true;
        // ISO is the middle one of the three styles, so a selected row 1 cannot be mistaken for a
        // fallback to the first.
        record.setDimTextStyle(u"ISO");
    }
    void TearDown() override
    {
        currentSettings().SizeTextScale = true;
        setTextStyles(u"");
        SettingsRuns::TearDown();
    }
    void run(HWND d, const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(d, actions, &error)) << error;
    }
    TZDataConcreteDim record;
};

TEST_F(DimensionRuns, OneEditOfEachPairIsTypedIntoAndItsPartnerFollows)
{
    // The two lists are matched by position: paper[i] and drawing[i] show the same size, and i is
    // also the index for workingSize. Position 2, for instance, pairs 1021 with 1018.
    const int paper[] = {1014, 1017, 1021, 1025, 1027, 1029}, drawing[] = {1013, 1016, 1018, 1024, 1026, 1028};
    for (bool onPaper : {true, false}) {
        // The mode is set before the dialog is built, since it determines which edit of a pair is
        // enabled when the window opens.
        currentSettings().SizeTextScale = onPaper;
        DimensionDlg dialog(&record, nullptr);
        ASSERT_TRUE(dialog.Create(DimensionDlg::IDD, nullptr));
        const HWND d = dialog.m_hWnd;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(enabled(d, paper[i]), onPaper) << paper[i];
            EXPECT_EQ(enabled(d, drawing[i]), !onPaper) << drawing[i];
        }
        // 2.5 mm on paper is 125 in the drawing at 1:50 in millimetres.
        EXPECT_EQ(itemText(d, 1014), u"2.5");
        EXPECT_EQ(itemText(d, 1013), u"125");
        if (onPaper) {
            run(d, u"type 1021 \"3\"; key 1021 enter");
            EXPECT_EQ(itemText(d, 1018), u"150");
            // The working size is the paper size in metres in either mode. Here 3 mm gives 0.003
            // and 3 × 50 = 150 in the drawing; in the other branch 400 / 50 = 8 mm gives 0.008.
            EXPECT_DOUBLE_EQ(dialog.workingSize(2), 0.003);
        } else {
            run(d, u"type 1024 \"400\"; key 1024 enter");
            EXPECT_EQ(itemText(d, 1025), u"8.0");
            EXPECT_DOUBLE_EQ(dialog.workingSize(3), 0.008);
        }
        EXPECT_TRUE(::IsWindow(d));  // Enter commits the edit and closes nothing
        dialog.DestroyWindow();
    }
    EXPECT_DOUBLE_EQ(record.BoundaryMarkSize, 0.002);  // nothing written without OK
}

TEST_F(DimensionRuns, TheTextOverTheLineGovernsItsOffsetAndThePreview)
{
    struct Case {
        bool onPaper;
        int enabledEdit, disabledEdit;
    };
    for (const Case c : {Case{true, 1017, 1016}, Case{false, 1016, 1017}}) {
        currentSettings().SizeTextScale = c.onPaper;
        DimensionDlg dialog(&record, nullptr);
        ASSERT_TRUE(dialog.Create(DimensionDlg::IDD, nullptr));
        const HWND d = dialog.m_hWnd;
        EXPECT_EQ(dialog.preview().style(), 1);
        EXPECT_TRUE(enabled(d, c.enabledEdit) && enabled(d, 1110));
        EXPECT_FALSE(enabled(d, c.disabledEdit));
        run(d, u"click 1032");
        EXPECT_EQ(dialog.preview().style(), 0);
        // With the text off the line's top the offset has no use, so both edits of the pair go off
        // whatever the mode. The second click must bring back just the one that belongs to the
        // mode.
        EXPECT_FALSE(enabled(d, 1016) || enabled(d, 1017) || enabled(d, 1110));
        run(d, u"click 1032");
        EXPECT_EQ(dialog.preview().style(), 1);
        EXPECT_TRUE(enabled(d, c.enabledEdit));
        EXPECT_FALSE(enabled(d, c.disabledEdit));
        dialog.DestroyWindow();
    }
}

TEST_F(DimensionRuns, OkWritesTheDialogsValuesAndCancelNothing)
{
    // Chosen because one decimal cannot show it: it stays 0.75 after Cancel and becomes 0.8 after
    // OK, which tells the two ways out apart.
    record.WidthFactor = 0.75;
    record.TextOverDimLine = true;
    setColourAnswer(250);
    script(u"click 1009; click 1032; click 1055; type 1029 \"4\"; key 1029 enter; snapshot dimension_settings; cancel");
    {
        DimensionDlg dialog(&record, nullptr);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(record.TextColor, 7);
    EXPECT_TRUE(record.TextOverDimLine);
    EXPECT_FALSE(record.ExtendLinealways);
    EXPECT_DOUBLE_EQ(record.ExtensionLineMinOff, 0.005);
    EXPECT_DOUBLE_EQ(record.WidthFactor, 0.75);
    EXPECT_EQ(std::u16string(record.getDimTextStyle()), u"ISO");

    // The same edits as in the cancelled run but ending with OK, so the differences in the record
    // come from the way the dialog was closed.
    script(u"click 1009; click 1032; click 1055; type 1029 \"4\"; key 1029 enter; ok");
    DimensionDlg dialog(&record, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(record.TextColor, 250);
    // The colour picked through 1009 goes to the text alone; the dimension line keeps its own
    // index.
    EXPECT_EQ(record.DimLineColor, 7);
    EXPECT_FALSE(record.TextOverDimLine);
    EXPECT_TRUE(record.ExtendLinealways);
    EXPECT_DOUBLE_EQ(record.ExtensionLineMinOff, 0.004);
    EXPECT_DOUBLE_EQ(record.TextHeight, 0.0025);
    EXPECT_DOUBLE_EQ(record.WidthFactor, 0.8);  // shown with one decimal
    EXPECT_EQ(std::u16string(record.getDimTextStyle()), u"ISO");
    // The chosen black is drawn black on the white background; the colour dialog started at index 7.
    EXPECT_EQ(dialog.preview().textColor(), 0u);
    EXPECT_EQ(dialog.colourButton(1019).colorIndex(), 250);
    // Searched for instead of compared whole, because the log is not cleared between the two
    // dialogs of this test.
    EXPECT_NE(pickLog().find(u"colour 1 from 7;"), std::u16string::npos);
}

TEST_F(DimensionRuns, TheTextStyleIsKeptByNameAcrossTheStyleDialog)
{
    {
        DimensionDlg dialog(&record, nullptr);
        ASSERT_TRUE(dialog.Create(DimensionDlg::IDD, nullptr));
        const HWND d = dialog.m_hWnd;
        EXPECT_EQ(count(d, 1004), 3);
        EXPECT_EQ(selection(d, 1004), 1);
        // The style dialog comes back with a name the list now holds elsewhere.
        setTextStyles(u"Roman|Standard|ISO");
        run(d, u"click 1003");
        // ISO has moved from row 1 to row 2. Keeping the row number instead of the name would have
        // selected Standard.
        EXPECT_EQ(selection(d, 1004), 2);
        EXPECT_NE(pickLog().find(u"style from ISO;"), std::u16string::npos);
        // The longest name the host writes fits the dialog's buffer whole.
        const std::u16string longest(259, u'x');
        setTextStyles((u"Roman|" + longest).c_str());
        setStyleAnswer(longest.c_str());
        run(d, u"click 1003");
        // The long name is row 1 after Roman. A name cut short on its way back would match no row,
        // and the selection would not land here.
        EXPECT_EQ(selection(d, 1004), 1);
        dialog.DestroyWindow();
    }
    // A style the drawing lacks becomes the first; no styles at all keep the record's.
    struct Case {
        const char16_t *styles, *stored;
    };
    for (const Case c : {Case{u"Standard|Roman", u"Standard"}, Case{u"", u"Standard"}}) {
        setTextStyles(c.styles);
        setStyleAnswer(u"");
        record.setDimTextStyle(u"Gothic");
        // With no styles to choose from, the record must already hold the expected name, since OK
        // is to leave it alone. In the other case Gothic is missing from the list and gives way to
        // the first entry.
        if (!*c.styles) record.setDimTextStyle(u"Standard");
        script(u"ok");
        DimensionDlg dialog(&record, nullptr);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(std::u16string(record.getDimTextStyle()), c.stored) << win::utf16ToUtf8(c.styles);
    }
}

}  // namespace


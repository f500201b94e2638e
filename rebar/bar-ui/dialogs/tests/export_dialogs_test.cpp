// The warnings, the bar breaks dialog and the shape change dialog driven by the scripted user in the test's
// own process.
#include <cmath>
#include <functional>

#include "BarWarnings.h"
#include "DeleniUseku.h"
#include "LomPrutuDlg.h"
#include "PlacementDialogs.h"
#include "ZmenaTvaru.h"
#include "fixture.h"

// Each test queues script actions, runs a dialog modally and then compares its end code, public
// fields, stored registry values and transcript with what the actions should give. The actions
// have to be queued before DoModal, because that call returns only once the dialog has ended.
// Registry values outlive a dialog object, so a second object in the same test shows what the
// first one stored, and the fixtures of the dialogs with stored state drop their key before each
// test. The warnings and placement dialogs are checked through tables of cases. The application
// object is a function-local static, built at the first call and shared by later callers.
CBarApp& BarApp()
{
    static CBarApp app;
    return app;
}

using namespace dialog_tests;

namespace {

class Warnings : public DialogFixture {};

TEST_F(Warnings, EndCodesOfEachButton)
{
    setText(5101, u"Bar");
    struct Case {
        const char* name;
        const char16_t* actions;
        int code;
    };
    const uint32_t marks[2] = {3, 4};
    const double diameters[2] = {0.012, 0.016};
    const double twelve = 12;
    // A new temporary dialog is built for each call, so nothing kept in an earlier object can
    // change the next end code. The index is the first member of a case, and 5 falls through to
    // the default branch.
    auto run = [&](int which) -> int {
        switch (which) {
        case 0: return int(CBarWarning(u"7", nullptr).DoModal());
        case 1: return int(CBarWarning_1(marks, diameters, u"B500B", nullptr, nullptr).DoModal());
        case 2: return int(CBarWarning_2(nullptr).DoModal());
        case 3: return int(CBmWarning(&twelve, u"B500B", u"7", nullptr).DoModal());
        case 4: return int(CCutWarning(nullptr).DoModal());
        default: return int(CWarning2D_Dlg(0, nullptr).DoModal());
        }
    };
    // Cancel does not give 2 everywhere: the two bars warning ends with 1 for both cancel and Esc.
    // The cut warning stays open on Esc and on cancel, so its script can go on to click 1055 and
    // end with 21.
    const struct {
        int dialog;
        Case c;
    } cases[] = {
        {0, {"mark ok", u"ok", 1}},           {0, {"mark cancel", u"cancel", 2}},
        {0, {"mark other", u"click 1291", 18}}, {1, {"two bars cancel", u"cancel", 1}},
        {1, {"two bars esc", u"key focus esc", 1}}, {2, {"fixed ok", u"ok", 1}},
        {2, {"fixed cancel", u"cancel", 2}},  {3, {"equal ok", u"ok", 1}},
        {3, {"equal cancel", u"cancel", 2}},  {4, {"cut ok", u"ok", 1}},
        {4, {"cut esc then other", u"key focus esc; cancel; click 1055", 21}},
        {5, {"plan ok", u"ok", 1}},           {5, {"plan cancel", u"cancel", 2}},
        {5, {"plan other", u"click 1295", 17}},
    };
    for (const auto& c : cases) {
        // Reset before loading, so that leftover actions or errors of one case are not counted
        // against the next.
        ui::script::clear();
        script(c.c.actions);
        EXPECT_EQ(run(c.dialog), c.c.code) << c.c.name;
        // An end code can be right although an action missed its control, so the script's own
        // errors are checked too.
        EXPECT_EQ(ui::script::errorCount(), 0u) << c.c.name;
    }
}

TEST_F(Warnings, LinesOfTheTwoBars)
{
    const char16_t* format = u"Mark %u: %s mm, %s";
    // The diameter comes in metres and is shown in millimetres with one decimal: 0.012 becomes
    // 12.0.
    EXPECT_EQ(CBarWarning_1::barLine(format, 3, 0.012, u"B500B"), u"Mark 3: 12.0 mm, B500B");
    // An empty steel name leaves its separator in place, so the line ends with a comma and a
    // space.
    EXPECT_EQ(CBarWarning_1::barLine(format, 4, 0.016, u""), u"Mark 4: 16.0 mm, ");
    // A translation whose conversions do not fit the arguments is shown as it stands.
    EXPECT_EQ(CBarWarning_1::barLine(u"Mark %s %f", 3, 0.012, u"B500B"), u"Mark %s %f");
    // Too few conversions also count as a misfit: two of them for three arguments leave the format
    // unfilled.
    EXPECT_EQ(CBarWarning_1::barLine(u"Mark %u %s", 3, 0.012, u"B500B"), u"Mark %u %s");

    // Unlike barLine, the message takes the diameter in millimetres and prints 12 without
    // decimals.
    EXPECT_EQ(CBmWarning::message(u"%s mm %s, mark %s", 12, u"B500B", u"7"), u"12 mm B500B, mark 7");
    EXPECT_EQ(CBmWarning::message(u"%d mm", 12, u"B500B", u"7"), u"%d mm");
}

TEST_F(Warnings, TextsShown)
{
    setText(5101, u"Bar");
    setText(5744, u"Continue");
    setText(5745, u"Go on");
    setText(5746, u"First wording");
    setText(5747, u"Second wording");
    script(u"ok");
    CBarWarning(u"0", nullptr).DoModal();
    EXPECT_TRUE(shown("\"Mark 0: how should it be used?\"")) << ::testing::PrintToString(ui::transcript::lines());
    // Any nonzero flag selects the second wording; 200 shows that the choice is not a comparison
    // with 1.
    for (uint8_t flag : {0, 1, 200}) {
        // Flags 1 and 200 expect the same texts, so without clearing, the run for 1 would satisfy
        // the check for 200.
        ui::transcript::clear();
        script(u"ok");
        CWarning2D_Dlg(flag, nullptr).DoModal();
        EXPECT_TRUE(shown(flag ? "\"Second wording\"" : "\"First wording\"")) << int(flag);
        EXPECT_TRUE(shown(flag ? "\"Go on\"" : "\"Continue\"")) << int(flag);
    }
}

class BarBreaks : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the key goes, so that each test starts without a
        // remembered style.
        DialogFixture::SetUp();
        dropKey(u"CLomPrutuDlg");
    }
    // Runs the dialog; the style it holds after the run.
    int run(const char16_t* actions, int expected)
    {
        ui::transcript::clear();
        script(actions);
        // The object is new in each run, so a style that survives from one run to the next can
        // only come from the registry.
        CLomPrutuDlg dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), expected);
        return dialog.style;
    }
};

// The runs build on each other through the stored value, so their order matters.
TEST_F(BarBreaks, RemembersTheConfirmedStyleOnly)
{
    // With nothing stored the dialog opens on style 0, and OK writes that default as well.
    EXPECT_EQ(run(u"ok", 1), 0);
    EXPECT_TRUE(shown("radio 1216 \"Style 1\" (o)"));
    EXPECT_EQ(storedDword(u"CLomPrutuDlg", u"Style"), 0);

    // The radio buttons from 1216 to 1218 stand for styles 0 to 2, so checking 1218 gives 2.
    EXPECT_EQ(run(u"check 1218 1; ok", 1), 2);
    EXPECT_EQ(storedDword(u"CLomPrutuDlg", u"Style"), 2);

    // Style 1 is chosen but cancelled, so the stored 2 stays and the next run opens with it.
    run(u"check 1217 1; cancel", 2);
    EXPECT_EQ(storedDword(u"CLomPrutuDlg", u"Style"), 2);
    EXPECT_EQ(run(u"ok", 1), 2);
    EXPECT_TRUE(shown("radio 1218 \"Style 3\" (o)"));
}

TEST_F(BarBreaks, StoredStyleOutsideTheGroupReadsAsTheFirst)
{
    // Valid styles are 0 to 2. 3 is the first value past the group, and 0xFFFFFFFF reads as -1
    // when taken as signed, which a check of the upper bound alone would let through.
    for (uint32_t stored : {3u, 7u, 0xFFFFFFFFu}) {
        storeDword(u"CLomPrutuDlg", u"Style", stored);
        EXPECT_EQ(run(u"ok", 1), 0) << stored;
        EXPECT_TRUE(shown("radio 1216 \"Style 1\" (o)")) << stored;
        // OK replaces the invalid stored value with the style actually shown.
        EXPECT_EQ(storedDword(u"CLomPrutuDlg", u"Style"), 0);
    }
}

// Keeps what the controls show as the dialog opens.
class ShapeChangeProbe : public CZmenaTvaru {
public:
    using CZmenaTvaru::CZmenaTvaru;
    bool enabled[4] = {};  // 1175, 1176, 1177, 1178
    CString symbols[2];
    // The states are copied here because the control windows no longer exist once DoModal has
    // returned. The base must run first, since it brings the controls into the state that is
    // recorded.
    BOOL OnInitDialog() override
    {
        CZmenaTvaru::OnInitDialog();
        const int ids[4] = {1175, 1176, 1177, 1178};
        for (int i = 0; i < 4; ++i) enabled[i] = GetDlgItem(ids[i])->IsWindowEnabled();
        // A symbol without text is kept as an empty string, so a null pointer never reaches
        // CString.
        symbols[0] = CString(symbol1004.text ? symbol1004.text : u"");
        symbols[1] = CString(symbol1005.text ? symbol1005.text : u"");
        return TRUE;
    }
};

class ShapeChange : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dropKey(u"CZmenaTvaru");
    }
};

TEST_F(ShapeChange, AngleInDegreesStoredInRadians)
{
    {
        script(u"type 1165 \"90\"; key 1165 enter; ok");
        CZmenaTvaru dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), 1);
        // 90 degrees times pi / 180 is pi / 2, about 1.5708.
        EXPECT_DOUBLE_EQ(dialog.angle, M_PI / 2);
    }
    // The hex text lists the bytes of the double from lowest to highest; read backwards they are
    // 3ff921fb54442d18, which is pi / 2.
    EXPECT_EQ(storedHex(u"CZmenaTvaru", u"NUhel"), "182d4454fb21f93f");
    script(u"cancel");
    CZmenaTvaru again(nullptr);
    EXPECT_EQ(again.DoModal(), 2);
    // The second object converts the stored radians back to degrees and shows four decimals.
    // Cancelling does not clear the text it loaded.
    EXPECT_EQ(std::u16string(again.angleText.GetString()), u"90.0000");
}

TEST_F(ShapeChange, StoredValuesGoldenAndBack)
{
    {
        // No Enter follows the typed values, so OK itself has to take them from the edit fields.
        // 1183 is checked before 1176 is used, because that list is enabled only with the start
        // treatment.
        script(u"type 1164 \"1500\"; type 1166 \"12\"; type 1169 \"3\"; type 1058 \"30\";"
               u"check 1183 1; check 1158 1; select 1176 2; ok");
        CZmenaTvaru dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
    }
    // Lengths in metres (the display is in millimetres), the angle in radians, the choices as numbers.
    EXPECT_EQ(storedHex(u"CZmenaTvaru", u"NDelka"), "000000000000f83f");      // 1.5
    EXPECT_EQ(storedHex(u"CZmenaTvaru", u"NPrumer"), "fa7e6abc7493883f");     // 0.012
    EXPECT_EQ(storedHex(u"CZmenaTvaru", u"PocetPrum"), "fa7e6abc7493683f");   // 0.003
    EXPECT_EQ(storedHex(u"CZmenaTvaru", u"Kryti"), "b81e85eb51b89e3f");       // 0.03
    // The angle was not edited, yet OK writes it too, as zero.
    EXPECT_EQ(storedHex(u"CZmenaTvaru", u"NUhel"), "0000000000000000");
    EXPECT_EQ(storedDword(u"CZmenaTvaru", u"KoncUpr"), 1);
    EXPECT_EQ(storedDword(u"CZmenaTvaru", u"ZpZmeny"), 1);
    // The selection is stored as a zero-based index, so 2 is the third entry.
    EXPECT_EQ(storedDword(u"CZmenaTvaru", u"KuZac"), 2);
    EXPECT_EQ(storedDword(u"CZmenaTvaru", u"KuKonec"), 0);

    script(u"cancel");
    ShapeChangeProbe back(nullptr);
    EXPECT_EQ(back.DoModal(), 2);
    // The stored 1.5 m comes back as 1500 in the field, which holds display millimetres.
    EXPECT_DOUBLE_EQ(back.length, 1500);
    EXPECT_DOUBLE_EQ(back.diameter, 12);
    EXPECT_DOUBLE_EQ(back.diameterCount, 3);
    EXPECT_DOUBLE_EQ(back.cover, 30);
    EXPECT_EQ(std::u16string(back.lengthText.GetString()), u"1500.00");
    EXPECT_EQ(back.endTreatment, 1);
    EXPECT_EQ(back.wayOfChange, 1);
    EXPECT_EQ(back.startKind, 2);
    // End treatment 1 means the start only, so the first pair of controls is enabled and the
    // second is not.
    EXPECT_TRUE(back.enabled[0] && back.enabled[1]);
    EXPECT_FALSE(back.enabled[2] || back.enabled[3]);
}

TEST_F(ShapeChange, StoredKindsOutsideTheListsSelectTheFirst)
{
    // The lists end at index 4, which is kept further down, so 5 is the first value outside them;
    // 0xFFFFFFFF stands for -1.
    for (uint32_t stored : {5u, 0xFFFFFFFFu}) {
        storeDword(u"CZmenaTvaru", u"KoncUpr", 3);
        storeDword(u"CZmenaTvaru", u"KuZac", stored);
        storeDword(u"CZmenaTvaru", u"KuKonec", stored);
        script(u"ok");
        CZmenaTvaru dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(dialog.startKind, 0) << stored;
        EXPECT_EQ(dialog.endKind, 0) << stored;
        EXPECT_EQ(storedDword(u"CZmenaTvaru", u"KuZac"), 0) << stored;
        EXPECT_EQ(storedDword(u"CZmenaTvaru", u"KuKonec"), 0) << stored;
    }
    // A kind in the lists stays.
    storeDword(u"CZmenaTvaru", u"KuKonec", 4);
    script(u"ok");
    CZmenaTvaru dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(storedDword(u"CZmenaTvaru", u"KuKonec"), 4);
}

TEST_F(ShapeChange, EndTreatmentFromTheRegistry)
{
    // The stored number is a pair of bits: 1 for the start and 2 for the end, so 3 sets both.
    const struct {
        uint32_t stored;
        bool start, end;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases) {
        storeDword(u"CZmenaTvaru", u"KoncUpr", c.stored);
        ui::transcript::clear();
        script(u"cancel");
        ShapeChangeProbe dialog(nullptr);
        dialog.DoModal();
        EXPECT_EQ(dialog.enabled[0], c.start) << c.stored;
        EXPECT_EQ(dialog.enabled[1], c.start) << c.stored;
        EXPECT_EQ(dialog.enabled[2], c.end) << c.stored;
        EXPECT_EQ(dialog.enabled[3], c.end) << c.stored;
        // The transcript prints a checked box as [x] and an unchecked one as [ ].
        EXPECT_EQ(shown(c.start ? "check 1183 \"Start\" [x]" : "check 1183 \"Start\" [ ]"), true) << c.stored;
        EXPECT_EQ(shown(c.end ? "check 1145 \"End\" [x]" : "check 1145 \"End\" [ ]"), true) << c.stored;
    }
}

TEST_F(ShapeChange, PickKeepsTheEditedValuesAndStoresNothing)
{
    script(u"type 1164 \"2000\"; click 1170");
    CZmenaTvaru dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), 104);
    EXPECT_TRUE(dialog.pickPending);
    // An empty result means that no value exists: the fixture dropped the key and the pick wrote
    // nothing.
    EXPECT_EQ(storedHex(u"CZmenaTvaru", u"NDelka"), "");
    storeDword(u"CZmenaTvaru", u"KoncUpr", 3);  // not read again while a pick is pending
    script(u"cancel");
    // The same object is opened again, as a caller does after a pick, and it shows its own 2000
    // instead of reloading.
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(std::u16string(dialog.lengthText.GetString()), u"2000.00");
    EXPECT_EQ(dialog.endTreatment, 0);

    // Each button ends the dialog with its own code. 104 is absent here because button 1170 was
    // covered above.
    const int buttons[][2] = {{1161, 100}, {1162, 101}, {1163, 102}, {1057, 103}, {1171, 105},
                              {1092, 106}, {1079, 107}, {1175, 108}, {1177, 109}};
    for (const auto& b : buttons) {
        ui::script::clear();
        // The end treatment buttons are enabled by their check boxes.
        script(win::utf8ToUtf16("check 1183 1; check 1145 1; click " + std::to_string(b[0])).c_str());
        CZmenaTvaru other(nullptr);
        EXPECT_EQ(other.DoModal(), b[1]) << b[0];
    }
}

TEST_F(ShapeChange, EnterReformatsAndKeepsTheDialogOpen)
{
    // The later actions can run only if Enter leaves the dialog open; the end code 2 then comes
    // from the final cancel.
    script(u"type 1164 \"1234.5\"; key 1164 enter; type 1166 \"abc\"; key 1166 enter; cancel");
    CZmenaTvaru dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(std::u16string(dialog.lengthText.GetString()), u"1234.50");
    EXPECT_DOUBLE_EQ(dialog.length, 1234.5);
    // Text that is not a number is read as zero and reformatted.
    EXPECT_EQ(std::u16string(dialog.diameterText.GetString()), u"0.00");
}

TEST_F(ShapeChange, NegativeAngleRefused)
{
    setText(5121, u"The angle cannot be negative.");
    // The answer is queued ahead of the second Enter, because the message box opens while that key
    // is being handled.
    script(u"type 1165 \"30\"; key 1165 enter; answer ok; type 1165 \"-5\"; key 1165 enter; cancel");
    CZmenaTvaru dialog(nullptr);
    dialog.DoModal();
    // The refused -5 leaves the last accepted angle in place: 30 degrees, or pi / 6.
    EXPECT_DOUBLE_EQ(dialog.angle, M_PI / 6);
    const auto boxes = win::msgBoxLog();
    // Stops the test here if no box was shown, since back() on an empty log is undefined.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The angle cannot be negative.");
    EXPECT_EQ(boxes.back().type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
}

TEST_F(ShapeChange, SegmentDivisionNestedAndSymbolTexts)
{
    // The expectation for dialog 142 comes before the click, because the nested dialog runs inside
    // the handling of that click.
    script(u"expect 142 { ok }; click 1159; cancel");
    ShapeChangeProbe dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
    EXPECT_TRUE(shown("142")) << ::testing::PrintToString(ui::script::log());
    // The nested dialog ends before its parent, so its line comes first in the log.
    EXPECT_EQ(ui::script::log().front(), "dialog 142: ended: 1");
    // The template's "%c" take the diameter sign's code.
    EXPECT_EQ(std::u16string(dialog.symbols[0].GetString()), u"New \u00c6 / \u00c6");
    EXPECT_EQ(std::u16string(dialog.symbols[1].GetString()), u"Number of \u00c6");
}

class PlacementDialogs : public DialogFixture {};

TEST_F(PlacementDialogs, EndCodesOfTheirButtons)
{
    BarPlacementData record;
    double level = 0;
    // The callables capture the record and the level by reference, so both must outlive the loop.
    // Each call builds its dialog only when its case runs.
    const struct {
        const char* name;
        std::function<INT_PTR()> run;
        const char16_t* actions;
        INT_PTR code;
    } cases[] = {
        {"placement 1110", [&] { return CDefinePlace(true, &record, nullptr).DoModal(); }, u"click 1110", 15},
        {"placement ok", [&] { return CDefinePlace(true, &record, nullptr).DoModal(); }, u"ok", 1},
        {"marks ok", [&] { return CSelectLMPos(nullptr, nullptr).DoModal(); }, u"ok", 0},
        {"division without a parent", [&] { return CDeleniUseku(nullptr).DoModal(); }, u"cancel", 2},
        // Without a placing command there are no levels to show.
        {"levels without a command", [&] { return CDefLevelDlg(0.03, &level, false, false, nullptr).DoModal(); },
         u"ok", -1},
    };
    for (const auto& c : cases) {
        ui::script::clear();
        script(c.actions);
        EXPECT_EQ(c.run(), c.code) << c.name;
        // A dialog that ends as it opens leaves its actions undone.
        if (c.code != -1) {
            EXPECT_EQ(ui::script::errorCount(), 0u) << c.name;
        }
    }
    // The level dialog that ended while opening must not stay registered as the open one.
    EXPECT_EQ(OpenLevelDialog(), nullptr);
}

}  // namespace

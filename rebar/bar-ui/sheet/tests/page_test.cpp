// The shape type page in the real library, loaded from bin and run by StartBar under the scripted user. What
// the page shows at a moment is read when a message box opens: a typed mark of 0 (Enter in 1052) asks for
// text 5120, and the box's observer reads the page's controls then.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "ProcAddress.h"
#include "ShapeGroupSettings.h"
#include "TypTvaryData.h"
#include "VybKrivkyData.h"
#include "VybPricPrutuData.h"
#include "ZadBoduData.h"
#include "TzRegistry.h"
#include "library_fixture.h"
#include "ui/script.h"
#include "ui/controls.h"
#include "ui/user.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

using StartBarFn = int32_t (*)(BarSheetCall*, BarPlacementData*);

// The page's controls as the box found them.
struct Seen {
    std::map<int, bool> enabled;
    std::map<int, int> checked, selection;
    std::map<int, std::u16string> text;
    std::map<int, int> items;  // list items of the point page's cover combos
    bool okEnabled = false;
    bool sameEnabled = false;  // the sheet's 1116
    std::u16string box;  // the text of the box
};

// The box, then a valid mark again so that leaving 1052 asks nothing more.
constexpr const char16_t* kProbe = u"type 1052 \"0\"; key 1052 enter; type 1052 \"5\"";
// The bending diameter dialog of the real PvReoEdit.dll (bin), between two showings of the sheet: a CSN bend
// of the third type, 2.5 d.
const std::u16string kRealMandrel = u"expect 137 { click 1066; ok }\n";
// OK waits for the shape's points: a first showing takes them (pick 203).
constexpr const char16_t* kPicked = u"expect 135 { click 1015 }\n";

class ShapePage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("bar_page_" + std::to_string(::getpid()));
        HMODULE odbc = bar_library_fixture::prepare(dir);
        ASSERT_NE(odbc, nullptr);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        set(13, 5120, u"Give a positive number.");
        set(13, 5130, u"Give a mark within %s.");
        set(13, 5717, u"Bars");
        set(13, 5718, u"Stirrups");
        set(13, 5719, u"Others");
        for (int32_t id = 6727; id <= 6731; ++id) set(13, id, (u"End " + win::utf8ToUtf16(std::to_string(id))).c_str());
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        concrete = loadBy(std::string(BAR_UI_MODS) + "/host/PvReoConcrete.dll");
        ASSERT_NE(concrete, nullptr) << win::moduleLoadError();
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        startBar = GetProcAs<StartBarFn>(library, "StartBar");
        ASSERT_NE(startBar, nullptr);
        win::msgBoxSetObserver(&observe);
    }
    static void TearDownTestSuite()
    {
        win::msgBoxSetObserver(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        seen.clear();
        GetProcAs<void (*)(uint8_t, uint8_t)>(plugin, "PageCb_Set")(1, 1);
        GetProcAs<void (*)(uint8_t, double)>(plugin, "BarUi_SetPickAnswers")(1, 0);
        GetProcAs<void (*)(int32_t, const double*, const uint8_t*, int32_t)>(concrete, "Concrete_SetAnswer")(
            2, nullptr, nullptr, 0);
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetDefinitions")(nullptr, 0);
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(bar_library_fixture::startOnTheShapeTypePage(reg, keyOf(u"BarSheet").c_str()));
        reg.deleteTzKey(u"PvReoBar", keyOf(u"BarPage_1").c_str());
        reg.deleteTzKey(u"PvReoBar", u"KU");
    }

    static void observe(const win::MsgBoxRecord& record)
    {
        Seen s;
        s.box = record.text;
        HWND page = record.owner;
        if (!::IsWindow(page)) return;
        for (int id : {1013, 1015, 1035, 1038, 1039, 1040, 1041, 1042, 1045, 1047, 1052, 1057, 1059, 1060, 1061,
                       1063, 1094, 1109, 1111, 1113, 1115, 1188, 1189, 1190, 1264, 1266, 1024, 1027, 1028, 1030,
                       1037, 1064, 1065, 1079, 1129, 1130, 1131, 1132, 1133, 1134, 1230, 1232, 1281, 1283})
            s.enabled[id] = ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE;
        for (int id : {1035, 1038, 1188, 1109, 1111, 1288, 1287, 1277, 1279, 1280, 1282, 1281, 1283})
            s.checked[id] = int(::SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0));
        for (int id : {1113, 1107, 1114, 1094, 1013})
            s.selection[id] = int(::SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
        for (int id : {1033, 1034, 1037})
            s.items[id] = int(::SendDlgItemMessageW(page, id, CB_GETCOUNT, 0, 0));
        for (int id : {1190, 1107, 1054, 1063, 1033, 1034, 1037, 1028, 1131, 1132, 1133, 1134, 1232}) {
            char16_t text[100] = {};
            ::GetDlgItemTextW(page, id, text, 100);
            s.text[id] = text;
        }
        char16_t title[200] = {};
        ::GetWindowTextW(::GetParent(page), title, 200);
        s.text[0] = title;
        s.okEnabled = ::IsWindowEnabled(::GetDlgItem(::GetParent(page), IDOK)) != FALSE;
        s.sameEnabled = ::IsWindowEnabled(::GetDlgItem(::GetParent(page), 1116)) != FALSE;
        s.selection[1002] = int(::SendDlgItemMessageW(::GetParent(page), 1002, TCM_GETCURSEL, 0, 0));
        seen.push_back(s);
    }

    // A plain sheet (or one for a placement) under the script; StartBar's answer. The script may hold
    // actions that are to be refused.
    int32_t run(const std::u16string& script, BarPlacementData* placement = nullptr, size_t refused = 0)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetDefinitions")(std::vector<int32_t>{1, 1, 5}.data(),
                                                                                    1);
        EXPECT_TRUE(ui::script::load(script));
        BarSheetCall call;
        call.marks[0] = 5;
        const int32_t answer = startBar(&call, placement);
        EXPECT_EQ(ui::script::errorCount(), refused);
        return answer;
    }
    // The records a list of the tests' plug-in holds, read through its export by index (the count when
    // the record is null).
    std::vector<BarDialogParams> recordsOf(const char* list)
    {
        auto get = GetProcAs<int32_t (*)(int32_t, BarDialogParams*)>(plugin, list);
        std::vector<BarDialogParams> out(get(-1, nullptr));
        for (size_t i = 0; i < out.size(); ++i) get(int32_t(i), &out[i]);
        return out;
    }
    std::vector<BarDialogParams> defined() { return recordsOf("BarUi_Defined"); }
    // The rounding dialogs the settings library was asked for so far.
    int32_t roundingDialogs()
    {
        auto read = GetProcAs<int (*)(int, char*, int)>(concrete, "Concrete_Log");
        int32_t count = 0;
        for (int i = 0, n = read(-1, nullptr, 0); i < n; ++i) {
            char line[512] = {};
            read(i, line, sizeof line);
            count += std::string(line).rfind("CONCRETE RoundingDlg", 0) == 0;
        }
        return count;
    }
    int32_t callbacks(int32_t which) { return GetProcAs<int32_t (*)(int32_t)>(plugin, "PageCb_Count")(which); }
    BarDialogParams lastPreview()
    {
        BarDialogParams record;
        GetProcAs<void (*)(BarDialogParams*)>(plugin, "PageCb_LastPreview")(&record);
        return record;
    }
    static std::u16string keyOf(const char16_t* name)
    {
        char16_t key[64] = {};
        AppendStandardSuffix(name, key, 64);
        return key;
    }
    // The page's record and group as the registry holds them before the sheet opens.
    void storePage(const CTypTvaryData& record, int32_t group, const ShapeGroupSettings* groups = nullptr)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_1").c_str()));
        uint8_t image[CTypTvaryData::kImageSize];
        record.write(image);
        reg.SetTzBin(u"CTypTvaryData", image, sizeof image);
        const uint32_t g = uint32_t(group);
        reg.SetTzDword(u"Ohyby", &g);
        reg.CloseTzKey();
        if (!groups) return;
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarSheet").c_str()));
        uint8_t sheet[ShapeGroupSettings::kImageSize];
        groups->toImage(sheet);
        reg.SetTzBin(u"CSheetData", sheet, sizeof sheet);
        reg.CloseTzKey();
    }
    // A DWORD or the group settings of the sheet's or the page's key (its standard suffix added).
    uint32_t storedDword(const char16_t* key, const char16_t* name)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        uint32_t value = 99;
        if (reg.openTzKey(u"PvReoBar", keyOf(key).c_str())) {
            reg.GetTzDword(name, &value);
            reg.CloseTzKey();
        }
        return value;
    }
    // A binary value of such a key; false when it is missing.
    bool storedImage(const char16_t* key, const char16_t* name, uint8_t* image, size_t size)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        if (!reg.openTzKey(u"PvReoBar", keyOf(key).c_str())) return false;
        const bool read = reg.GetTzBin(name, image, uint32_t(size));
        reg.CloseTzKey();
        return read;
    }
    ShapeGroupSettings storedGroups()
    {
        ShapeGroupSettings groups;
        uint8_t image[ShapeGroupSettings::kImageSize] = {};
        if (storedImage(u"BarSheet", u"CSheetData", image, sizeof image)) groups.fromImage(image, sizeof image);
        return groups;
    }
    // A page's record as a value of its key holds it (the record's defaults when it is missing).
    template <typename Record>
    Record storedRecord(const char16_t* key, const char16_t* name)
    {
        Record record;
        uint8_t image[Record::kImageSize] = {};
        if (storedImage(key, name, image, sizeof image)) record.read(image, sizeof image);
        return record;
    }
    CTypTvaryData storedPage() { return storedRecord<CTypTvaryData>(u"BarPage_1", u"CTypTvaryData"); }

    static inline fs::path dir;
    static inline HMODULE plugin = nullptr, concrete = nullptr, library = nullptr;
    static inline StartBarFn startBar = nullptr;
    static inline std::vector<Seen> seen;
};

}  // namespace

// First run without stored values: group 0, shape type 1 (no mandrel diameter of the user's), end treatment
// 0; Enter in 1052 holding 0 asks once; OK hands the page's values to TypeForms and stores the page.
TEST_F(ShapePage, FirstRunAndDefinition)
{
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR_PARENT, 1);
    EXPECT_EQ(run(std::u16string(u"expect 135 { ") + kProbe + u"; click 1015 }\nexpect 135 { snapshot bar_shape_page; ok }"),
              1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR_PARENT) / "bar_shape_page.png"));
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_EQ(s.checked.at(1035), 1);
    EXPECT_FALSE(s.enabled.at(1189));
    EXPECT_FALSE(s.enabled.at(1190));
    EXPECT_EQ(s.selection.at(1113), 0);
    EXPECT_TRUE(s.enabled.at(1113));
    EXPECT_TRUE(s.enabled.at(1115));
    EXPECT_TRUE(s.enabled.at(1015));  // the view exists
    EXPECT_FALSE(s.okEnabled);        // no shape points taken yet
    EXPECT_EQ(s.text.at(0), u"Bar definition >> Bars");
    EXPECT_EQ(s.selection.at(1094), 0);
    EXPECT_EQ(win::msgBoxLog().size(), 1u);

    EXPECT_GE(callbacks(2), 1);
    EXPECT_EQ(callbacks(4), 0);  // the preview of group 0
    const BarDialogParams preview = lastPreview();
    EXPECT_EQ(preview.bendKind, 0);
    EXPECT_EQ(preview.shapeType, 1);
    EXPECT_EQ(preview.anchor.anchorChoice, 0);

    ASSERT_EQ(defined().size(), 1u);
    const BarDialogParams record = defined()[0];
    EXPECT_EQ(record.shapeType, 1);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_EQ(record.anchor.startAnchorAngle, 0.25);  // the preview's end angles
    EXPECT_EQ(record.anchor.endAnchorAngle, 0.5);
    EXPECT_GT(record.bendDiameter, 0.0);  // the default of the bar settings, stored for the group
    EXPECT_GT(storedPage().mandrelDiameter(0), 0.0);
}

// Group 1 opened the first time: type 50 fixes its hooks; changing the group keeps the finishing buttons off.
// Cancel writes nothing.
TEST_F(ShapePage, StirrupGroupTakesItsHooks)
{
    EXPECT_EQ(run(std::u16string(u"expect 135 { click 1038; ") + kProbe + u"; cancel }"), 0);
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_EQ(s.checked.at(1038), 1);
    EXPECT_EQ(s.selection.at(1113), 3);
    EXPECT_EQ(s.checked.at(1109), 1);
    EXPECT_EQ(s.checked.at(1111), 1);
    EXPECT_FALSE(s.enabled.at(1113));
    EXPECT_FALSE(s.enabled.at(1109));
    EXPECT_FALSE(s.enabled.at(1111));
    EXPECT_TRUE(s.enabled.at(1115));
    EXPECT_FALSE(s.okEnabled);
    EXPECT_EQ(s.text.at(0), u"Bar definition >> Stirrups");
    EXPECT_EQ(callbacks(4), 1);
    EXPECT_EQ(lastPreview().shapeType, 50);
    EXPECT_TRUE(defined().empty());
    EXPECT_EQ(storedPage().shapeType(1), 50);  // the default: nothing stored
    TzRegistry reg(0, u"PvReoReg.dll");
    uint8_t image[48];
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_1").c_str()));
    EXPECT_FALSE(reg.GetTzBin(u"CTypTvaryData", image, sizeof image));
    reg.CloseTzKey();
}

// Shape type 54 keeps end treatment 2, turns 4 into 3, and its end check boxes stay off.
TEST_F(ShapePage, ShapeType54EndTreatment)
{
    CTypTvaryData record;
    record.setShapeType(1, 54);
    ShapeGroupSettings groups;
    groups.endTreatment[1] = 2;
    storePage(record, 1, &groups);
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { ") + kProbe + u"; select 1113 4; " + kProbe + u"; ok }"), 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].selection.at(1113), 2);
    EXPECT_EQ(seen[1].selection.at(1113), 3);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.enabled.at(1109));
        EXPECT_FALSE(s.enabled.at(1111));
    }
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_EQ(defined()[0].shapeType, 54);
    EXPECT_EQ(defined()[0].anchor.anchorChoice, 3);
}

// A stored group record of another size is not taken in part: the groups keep their defaults (end treatment 2
// of the stirrups' group) rather than the front of the value and whatever followed it.
TEST_F(ShapePage, ShortGroupRecordLeavesTheDefaults)
{
    CTypTvaryData record;
    record.setShapeType(1, 54);
    ShapeGroupSettings groups;
    groups.endTreatment[1] = 0;
    storePage(record, 1, &groups);
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarSheet").c_str()));
        uint8_t sheet[ShapeGroupSettings::kImageSize];
        groups.toImage(sheet);
        reg.SetTzBin(u"CSheetData", sheet, 40);  // up to and with the end treatments
        reg.CloseTzKey();
    }
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { ") + kProbe + u"; cancel }"), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].selection.at(1113), 2);
}

// A typed mandrel diameter is rewritten with the drawing's precision and becomes the group's; 0 asks for a
// number and changes nothing.
TEST_F(ShapePage, MandrelDiameterEdit)
{
    CTypTvaryData record;
    record.setShapeType(0, 2);
    record.setMandrelDiameter(0, 0.05);  // storage units: 50 in the page
    storePage(record, 0);
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { type 1190 \"0\"; key 1190 enter; type 1190 \"12.345\"; key 1190 "
                                            u"enter; ok }")),
              1);
    const auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Give a positive number.");
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_NEAR(defined()[0].bendDiameter, 12.35, 1e-9);
    EXPECT_NEAR(storedPage().mandrelDiameter(0), 0.01235, 1e-12);
}

// Sheet mode 1: group 0 whatever "Ohyby" holds, the other groups and their bend type buttons off, "Ohyby"
// neither read nor written.
TEST_F(ShapePage, SheetModeOneFixesGroupZero)
{
    CTypTvaryData record;
    storePage(record, 2);
    BarPlacementData placement;
    placement.layingType = 1;
    placement.layout = 1;
    placement.diameter = 16;
    std::u16string(u"B500B").copy(placement.steelClass, 5);
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { ") + kProbe + u"; ok }", &placement), 1);
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_EQ(s.checked.at(1035), 1);
    for (int id : {1038, 1188, 1040, 1041, 1094, 1013}) EXPECT_FALSE(s.enabled.at(id)) << id;
    EXPECT_EQ(s.selection.at(1013), 3);  // 16 of the placement's class
    EXPECT_TRUE(s.enabled.at(1264));  // laying kind 1 numbers items
    EXPECT_EQ(callbacks(4), -1);      // the preview is asked without a group
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_EQ(defined()[0].bendKind, 0);
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_1").c_str()));
    uint32_t group = 9;
    EXPECT_TRUE(reg.GetTzDword(u"Ohyby", &group));
    EXPECT_EQ(group, 2u);
    reg.CloseTzKey();
}

// Button 1015 asks for the group's view and ends the sheet with pick 203; taken points enable the finishing
// buttons when the sheet is back, and a failed view keeps the sheet open.
TEST_F(ShapePage, ShapePointsPick)
{
    GetProcAs<void (*)(uint8_t, uint8_t)>(plugin, "PageCb_Set")(1, 0);
    const int32_t restores = callbacks(1);
    EXPECT_EQ(run(std::u16string(u"expect 135 { click 1015; ") + kProbe + u"; cancel }"), 0);
    EXPECT_EQ(callbacks(1), restores + 1);
    EXPECT_EQ(seen.size(), 1u);  // the sheet stayed

    GetProcAs<void (*)(uint8_t, uint8_t)>(plugin, "PageCb_Set")(1, 1);
    seen.clear();
    auto shapePointCalls = GetProcAs<int32_t (*)()>(plugin, "BarUi_ShapePointCalls");
    const int32_t picks = shapePointCalls();
    // A selected cover row offers its measuring at once, the covers from bars only once the points are taken.
    EXPECT_EQ(run(std::u16string(u"expect 135 { select 1056 0; ") + kProbe + u"; click 1015 }\nexpect 135 { select 1056 1; " +
                  kProbe + u"; ok }"),
              1);
    EXPECT_EQ(shapePointCalls(), picks + 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].okEnabled);
    EXPECT_TRUE(seen[0].enabled.at(1057));
    EXPECT_FALSE(seen[0].enabled.at(1060));
    EXPECT_TRUE(seen[1].okEnabled);
    EXPECT_TRUE(seen[1].enabled.at(1057));
    EXPECT_TRUE(seen[1].enabled.at(1060));
    EXPECT_EQ(defined().size(), 1u);
}

// The rounding dialog's answer 1 refills the lists with its steps, which the definition takes; another
// answer leaves the lists.
TEST_F(ShapePage, RoundingDialog)
{
    const double steps[3] = {0.005, 0.005, 0.1};
    GetProcAs<void (*)(int32_t, const double*, const uint8_t*, int32_t)>(concrete, "Concrete_SetAnswer")(
        1, steps, nullptr, 0);
    const int32_t before = roundingDialogs();
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { select 1107 1; click 1105; ") + kProbe + u"; ok }"), 1);
    EXPECT_EQ(roundingDialogs(), before + 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.at(1107), u"5.0000");
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_NEAR(defined()[0].barRounding[2], 5.0, 1e-9);
}

// The free mark from the gaps of the drawing: the next gap, a mark outside it refused with the gap named, one
// inside it taken by the definition.
TEST_F(ShapePage, MarkFromAGap)
{
    const std::vector<int32_t> gaps = {2, 3, 12, 15, 40, 50};
    GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetGaps")(gaps.data(), 3);
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { click 1045; click 1059; type 1063 \"16\"; key 1063 enter; "
                                           u"type 1063 \"15\"; key 1063 enter; ok }")),
              1);
    GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetGaps")(gaps.data(), 0);
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_EQ(s.box, u"Give a mark within 12 - 15.");
    EXPECT_EQ(s.text.at(1054), u"12 - 15");
    EXPECT_TRUE(s.enabled.at(1059));  // a gap before and after
    EXPECT_TRUE(s.enabled.at(1061));
    EXPECT_FALSE(s.enabled.at(1052));
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_EQ(defined()[0].marks[0], 15);
}

// A numbering without a gap shows no gap: the greyed gap text is empty, not "0 - 0".
TEST_F(ShapePage, NoGapShowsNoGapText)
{
    GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetGaps")(nullptr, 0);
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { ") + kProbe + u"; ok }"), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.at(1054), u"");
}

// A value edited in a list goes into the catalogue entry: the definition takes it and OK writes it into
// TTvary.dat.
TEST_F(ShapePage, EditedCoverReachesTheDefinitionAndTheCatalogue)
{
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { cell 1056 0 0; cell 1056 0 1; type focus \"35\"; "
                                           u"key focus enter; ok }")),
              1);
    ASSERT_EQ(defined().size(), 1u);
    BarDialogParams record = defined()[0];
    EXPECT_NEAR(record.dims().covers[0], 35.0, 1e-9);
    EXPECT_NEAR(lastPreview().dims().covers[0], 35.0, 1e-9);  // the preview was rebuilt with it
    std::ifstream in(dir / "TTvary.dat");
    std::string line;
    while (std::getline(in, line) && line.rfind("1|", 0) != 0) {}
    EXPECT_NE(line.find("|0.035|"), std::string::npos) << line;
}

// 1039 opens the bend type dialog of group 0, where a double click chooses type 21; 1042 then chooses its
// third variant in the parameters dialog. The page shows both, the shape's points are to be taken again,
// and the definition and the stored page take type and variant.
TEST_F(ShapePage, BendTypeAndParametersDialogsChooseTypeAndVariant)
{
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 {\nexpect 140 { dblclick 1077 }\nclick 1039\n"
                                           u"expect 138 { click 5002; ok }\nclick 1042\n") +
                      kProbe + u"\nclick 1015 }\nexpect 135 { ok }"),
              1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].okEnabled);
    EXPECT_EQ(seen[0].checked.at(1035), 1);
    EXPECT_EQ(seen[0].text.at(0), u"Bar definition >> Bars");
    EXPECT_EQ(lastPreview().dims().shapeType, 21);
    EXPECT_EQ(lastPreview().dims().variant, 2);
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_EQ(defined()[0].dims().shapeType, 21);
    EXPECT_EQ(defined()[0].dims().variant, 2);
    EXPECT_EQ(defined()[0].bendKind, 0);
    EXPECT_EQ(storedPage().shapeType(0), 21);
    EXPECT_EQ(storedPage().variant(0), 2);
}

// The type already shown, chosen again, changes nothing: the points stay taken. A type of another group
// moves the page to that group and asks for the points again. Cancel in the dialogs changes nothing.
TEST_F(ShapePage, BendTypeOfTheShownTypeOrAnotherGroup)
{
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 {\nexpect 140 { dblclick 1062 }\nclick 1039\n"
                                           u"expect 138 { click 5001; cancel }\nclick 1042\n") +
                      kProbe + u"\nexpect 140 { dblclick 1062 }\nclick 1040\n" + kProbe + u"\ncancel }"),
              0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].okEnabled);
    EXPECT_EQ(seen[0].checked.at(1035), 1);
    EXPECT_FALSE(seen[1].okEnabled);
    EXPECT_EQ(seen[1].checked.at(1038), 1);
    EXPECT_EQ(seen[1].checked.at(1035), 0);
    EXPECT_EQ(seen[1].text.at(0), u"Bar definition >> Stirrups");
    EXPECT_EQ(seen[1].selection.at(1113), 3);  // type 50 takes its hooks
    EXPECT_EQ(lastPreview().dims().shapeType, 50);
}

// 1266 switches the item numbering on and opens the item dialog with the mark to use: its style and separator
// are taken on OK only; OK of the sheet stores all three.
TEST_F(ShapePage, ItemDialogChoosesTheSubNumbering)
{
    BarPlacementData placement;
    placement.layingType = 1;
    placement.layout = 1;
    placement.diameter = 12;
    std::u16string(u"B500B").copy(placement.steelClass, 5);
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 {\nexpect 148 { select 1199 2; select 1198 5; ok }\n"
                                           u"click 1266\nexpect 148 { select 1199 1; select 1198 0; cancel }\n"
                                           u"click 1266\nok }"),
                  &placement),
              1);
    EXPECT_EQ(storedDword(u"BarPage_1", u"Item"), 1u);
    EXPECT_EQ(storedDword(u"BarPage_1", u"Separation"), 2u);
    EXPECT_EQ(storedDword(u"BarPage_1", u"Seperator"), 5u);
}

// 1115 ends the sheet with pick 105: the sheet's end treatment dialog opens with the page's kind; its OK
// gives the page and its group the chosen kind, and the previews and the definition take the end treatment
// part from the values it stored.
TEST_F(ShapePage, EndTreatmentDialogFromItsButton)
{
    EXPECT_EQ(run(kPicked + std::u16string(u"expect 135 { click 1115 }\nexpect 136 { select 1120 1; ok }\n"
                                           u"expect 135 { ok }")),
              1);
    ASSERT_EQ(defined().size(), 1u);
    for (const BarDialogParams& record : {defined()[0], lastPreview()}) {
        const BarAnchorParams& end = record.anchor;
        EXPECT_EQ(end.anchorChoice, 1);
        EXPECT_NEAR(end.anchorAngle, 3.141592653589793 / 6, 1e-12);  // the kind's default
        EXPECT_EQ(end.anchorLength, -1.0);                            // the tail as a multiple
        EXPECT_EQ(end.anchorLengthFactor, 3.0);
        EXPECT_EQ(end.anchorBendValue, 4.0);  // the settings' mandrel multiple of bars up to 16 mm
    }
    EXPECT_EQ(storedGroups().endTreatment[0], 1);
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(u"PvReoBar", u"KU"));
    uint8_t image[208];
    EXPECT_TRUE(reg.GetTzBin(u"CKuData1", image, sizeof image));
    reg.CloseTzKey();
}

// The stirrup type 50 fixes its end treatment: the dialog's kind box is locked, and Cancel keeps the kind.
TEST_F(ShapePage, EndTreatmentKindLockedByTheShapeType)
{
    EXPECT_EQ(run(std::u16string(u"expect 135 { click 1038; click 1015 }\nexpect 135 { click 1115 }\n"
                                 u"expect 136 { select 1120 0; ok }\nexpect 135 { click 1115 }\n"
                                 u"expect 136 { cancel }\nexpect 135 { ok }"),
                  nullptr, 1),
              1);
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_EQ(defined()[0].anchor.anchorChoice, 3);
    EXPECT_EQ(defined()[0].anchor.anchorLengthFactor, 5.0);
    EXPECT_EQ(storedGroups().endTreatment[1], 3);
}

// ---------------------------------------------------------------- the point input page (tab 1)

namespace {

class PointPage : public ShapePage {
protected:
    void SetUp() override
    {
        ShapePage::SetUp();
        openOnTab(1, u"BarPage_2");
        points(1, 0, 1);
    }
    // The sheet opens on the tab, whose page has nothing stored.
    void openOnTab(uint32_t select, const char16_t* pageKey)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        reg.deleteTzKey(u"PvReoBar", keyOf(pageKey).c_str());
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarSheet").c_str()));
        reg.SetTzDword(u"Select", &select);
        reg.CloseTzKey();
    }
    void points(uint8_t answer, uint8_t bends, uint8_t covering)
    {
        GetProcAs<void (*)(uint8_t, uint8_t, uint8_t)>(plugin, "PointsCb_Set")(answer, bends, covering);
    }
    std::vector<BarDialogParams> pointCalls() { return recordsOf("PointsCb_Calls"); }
    int32_t runWith(const std::u16string& script, std::vector<int32_t> answers)
    {
        EXPECT_TRUE(ui::script::load(script));
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetDefinitions")(answers.data(),
                                                                                    int32_t(answers.size() / 3));
        BarSheetCall call;
        call.marks[0] = 5;
        const int32_t answer = startBar(&call, nullptr);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        return answer;
    }
    CZadBoduData storedPoints() { return storedRecord<CZadBoduData>(u"BarPage_2", u"CZadBoduData"); }
};

}  // namespace

// First use: the defaults shown in display units; a typed cover goes to Points with its axis distance, and
// OK hands the group's record to CreateDef and stores it in storage units with the group.
TEST_F(PointPage, PointsThenDefinition)
{
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR_PARENT, 1);
    EXPECT_EQ(runWith(u"expect 135 { snapshot bar_point_page; type 1033 \"30\"; click 1015 }\n"
                      u"expect 135 { click 1019; type 1028 \"100\"; ok }",
                      {1, 1, 5}),
              1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR_PARENT) / "bar_point_page.png"));
    const std::vector<BarDialogParams> picks = pointCalls();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].inputMethod, 1);
    EXPECT_DOUBLE_EQ(picks[0].cover, 30);
    EXPECT_DOUBLE_EQ(picks[0].defaultEndValue, 20);
    EXPECT_FALSE(picks[0].perSegmentOffsets);
    ASSERT_EQ(defined().size(), 1u);
    const BarDialogParams record = defined()[0];
    EXPECT_EQ(record.inputMethod, 1);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_GT(record.diameter, 0.0);
    EXPECT_DOUBLE_EQ(record.cover, 30);
    EXPECT_DOUBLE_EQ(record.segmentOffset, 30 + record.diameter / 2);
    EXPECT_DOUBLE_EQ(record.defaultEndValue, 20);
    EXPECT_EQ(record.coverFlags, 1);
    EXPECT_DOUBLE_EQ(record.startCover, 100);
    const CZadBoduData stored = storedPoints();
    EXPECT_DOUBLE_EQ(stored.cover[0], 0.03);
    EXPECT_DOUBLE_EQ(stored.endCover[0], 0.02);
    EXPECT_DOUBLE_EQ(stored.startExtension[0], 0.1);
    EXPECT_EQ(stored.extensionFlags[0], 1);
    EXPECT_EQ(storedDword(u"BarPage_2", u"Ohyby"), 0u);
}

// A cancelled outline leaves the finishing buttons off and the sheet ends without a definition; the
// stored group opens with its own values.
TEST_F(PointPage, CancelledPointsAndStoredGroup)
{
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_2").c_str()));
        CZadBoduData record;
        record.cover[2] = 0.045;
        record.endCoverCount[2] = 7;
        uint8_t image[CZadBoduData::kImageSize];
        record.write(image);
        reg.SetTzBin(u"CZadBoduData", image, sizeof image);
        const uint32_t group = 2;
        reg.SetTzDword(u"Ohyby", &group);
        reg.CloseTzKey();
    }
    points(0, 0, 1);
    EXPECT_EQ(runWith(u"expect 135 { click 1015 }\nexpect 135 { type 1052 \"0\"; key 1052 enter; type 1052 \"5\"; cancel }",
                      {}),
              0);
    ASSERT_EQ(pointCalls().size(), 1u);
    EXPECT_DOUBLE_EQ(pointCalls()[0].cover, 45);
    EXPECT_EQ(pointCalls()[0].bendKind, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].okEnabled);
    EXPECT_EQ(seen[0].checked.at(1188), 1);
    EXPECT_TRUE(defined().empty());
}

// A definition the plug-in refuses shows the sheet again, which loads the page again without a pick: the
// values stay in display units (once converted), whether or not anything was stored in between.
TEST_F(PointPage, SheetAgainKeepsUnits)
{
    EXPECT_EQ(runWith(u"expect 135 { click 1015 }\nexpect 135 { ok }\nexpect 135 { ok }", {0, 1, 5, 1, 1, 5}), 1);
    const std::vector<BarDialogParams> records = defined();
    ASSERT_EQ(records.size(), 2u);
    for (const BarDialogParams& record : records) {
        EXPECT_DOUBLE_EQ(record.cover, 20);
        EXPECT_DOUBLE_EQ(record.defaultEndValue, 20);
    }
    EXPECT_DOUBLE_EQ(storedPoints().cover[0], 0.02);
}

// The cover and the axis distance follow each other with the bar's diameter; an axis distance below half the
// diameter gives cover 0; both extension checks take the end cover away. A stored count above 5 shows 5
// items and is written back as 5.
TEST_F(PointPage, CoverAxisAndExtensions)
{
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_2").c_str()));
        CZadBoduData record;
        record.endCoverCount[0] = 7;
        uint8_t image[CZadBoduData::kImageSize];
        record.write(image);
        reg.SetTzBin(u"CZadBoduData", image, sizeof image);
        reg.CloseTzKey();
    }
    const std::u16string probe = kProbe;
    EXPECT_EQ(runWith(u"expect 135 { " + probe + u"; type 1033 \"25\"; " + probe + u"; type 1034 \"1\"; " + probe +
                          u"; click 1019; click 1021; " + probe + u"; click 1021; " + probe + u"; click 1015 }\n" +
                          u"expect 135 { ok }",
                      {1, 1, 5}),
              1);
    ASSERT_EQ(seen.size(), 5u);
    const double d = lastPreview().diameter;
    ASSERT_GT(d, 0.0);
    // The units' formatting of the test's drawing: two decimals.
    auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return win::utf8ToUtf16(text);
    };
    // First showing: the defaults in display units, the axis list only the derived value.
    EXPECT_EQ(seen[0].text.at(1033), number(20));
    EXPECT_EQ(seen[0].text.at(1034), number(20 + d / 2));
    EXPECT_EQ(seen[0].items.at(1033), 3);
    EXPECT_EQ(seen[0].items.at(1034), 1);
    EXPECT_EQ(seen[0].items.at(1037), 5);
    EXPECT_FALSE(seen[0].enabled.at(1028));
    EXPECT_TRUE(seen[0].enabled.at(1037));
    // A typed cover: the axis distance follows, both lists take the new values.
    EXPECT_EQ(seen[1].text.at(1034), number(25 + d / 2));
    EXPECT_EQ(seen[1].items.at(1033), 4);
    EXPECT_EQ(seen[1].items.at(1034), 2);
    // An axis distance below half the diameter.
    EXPECT_EQ(seen[2].text.at(1033), number(0));
    EXPECT_EQ(seen[2].text.at(1034), number(d / 2));
    EXPECT_TRUE(seen[3].enabled.at(1028));
    EXPECT_TRUE(seen[3].enabled.at(1030));
    EXPECT_FALSE(seen[3].enabled.at(1037));
    EXPECT_TRUE(seen[4].enabled.at(1037));
    EXPECT_FALSE(seen[4].enabled.at(1030));

    ASSERT_EQ(defined().size(), 1u);
    EXPECT_DOUBLE_EQ(defined()[0].cover, 0);
    EXPECT_EQ(defined()[0].coverFlags, 1);
    const CZadBoduData stored = storedPoints();
    EXPECT_EQ(stored.endCoverCount[0], 5);
    EXPECT_EQ(stored.coverCount[0], 5);
}

// An outline with bends opens the mandrel diameter; the dialog of the edit library sets it for the group
// (pick 106), and the definition and the stored record carry it.
TEST_F(PointPage, MandrelDiameterFromEditLibrary)
{
    points(1, 1, 1);
    EXPECT_EQ(runWith(u"expect 135 { click 1015 }\nexpect 135 { click 1189 }\n" + kRealMandrel + u"expect 135 { ok }",
                      {1, 1, 5}),
              1);
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_DOUBLE_EQ(defined()[0].bendDiameter, 20);
    EXPECT_DOUBLE_EQ(storedPoints().mandrelDiameter[0], 0.02);
}

// Each shape group keeps its own values: a cover typed in group 0 is back after a visit to group 1.
TEST_F(PointPage, GroupSwitchAndBack)
{
    const std::u16string probe = kProbe;
    EXPECT_EQ(runWith(u"expect 135 { type 1033 \"35\"; click 1038; " + probe + u"; click 1035; " + probe + u"; cancel }",
                      {}),
              0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].checked.at(1038), 1);
    EXPECT_EQ(seen[0].text.at(1033), u"20.00");
    EXPECT_EQ(seen[1].checked.at(1035), 1);
    EXPECT_EQ(seen[1].text.at(1033), u"35.00");
    EXPECT_EQ(seen[1].items.at(1033), 4);
}

// ---------------------------------------------------------------- the curve selection page (tab 2)

namespace {

class CurvePage : public PointPage {
protected:
    void SetUp() override
    {
        PointPage::SetUp();
        openOnTab(2, u"BarPage_3");
        answers({{1, 1}});
    }
    // The polyline and bar picks' answers in turn: result and has-bends byte.
    void answers(std::vector<std::pair<uint8_t, uint8_t>> list)
    {
        std::vector<uint8_t> flat;
        for (auto [answer, bends] : list) flat.insert(flat.end(), {answer, bends});
        GetProcAs<void (*)(const uint8_t*, int32_t)>(plugin, "CurveCb_Set")(flat.data(), int32_t(list.size()));
    }
    std::vector<BarDialogParams> selections() { return recordsOf("CurveCb_Calls"); }
    void storeCurve(const CVybKrivkyData& record, uint32_t group)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_3").c_str()));
        uint8_t image[CVybKrivkyData::kImageSize];
        record.write(image);
        reg.SetTzBin(u"CVybKrivkyData", image, sizeof image);
        reg.SetTzDword(u"Ohyby", &group);
        reg.CloseTzKey();
    }
    CVybKrivkyData storedCurve() { return storedRecord<CVybKrivkyData>(u"BarPage_3", u"CVybKrivkyData"); }
};

}  // namespace

// "Select" 2 opens the sheet on tab 2. First opening without stored values: group 0, placement 0 with the
// offset disabled, the default mandrel diameter, end treatment 0, no geometry. A negative offset at
// placement 1 goes to SelectCurve and, after OK, to DefineFromCurve with the erase flag, and is stored.
TEST_F(CurvePage, FirstOpeningPickAndDefinition)
{
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR_PARENT, 1);
    const std::u16string probe = kProbe;
    EXPECT_EQ(runWith(u"expect 135 { snapshot bar_curve_page; " + probe + u"; click 1279; type 1232 \"-40\"; click 1282; " +
                          probe + u"; click 1064 }\nexpect 135 { " + probe + u"; ok }",
                      {1, 1, 5}),
              1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR_PARENT) / "bar_curve_page.png"));
    ASSERT_EQ(seen.size(), 3u);
    const Seen& first = seen[0];
    EXPECT_EQ(first.selection.at(1002), 2);
    EXPECT_EQ(first.text.at(0), u"Bar definition >> Bars");
    EXPECT_EQ(first.checked.at(1035), 1);
    EXPECT_EQ(first.checked.at(1277), 1);
    EXPECT_FALSE(first.enabled.at(1230));
    EXPECT_FALSE(first.enabled.at(1232));
    EXPECT_EQ(first.text.at(1232), u"0.00");
    EXPECT_EQ(first.checked.at(1282), 0);
    EXPECT_EQ(first.selection.at(1113), 0);
    EXPECT_TRUE(first.enabled.at(1189));
    EXPECT_TRUE(first.enabled.at(1064));
    EXPECT_FALSE(first.okEnabled);
    const double mandrel = win::toDouble(first.text.at(1190).c_str());
    EXPECT_GT(mandrel, 0.0);
    EXPECT_TRUE(seen[1].enabled.at(1230));
    EXPECT_TRUE(seen[1].enabled.at(1232));
    EXPECT_TRUE(seen[2].okEnabled);
    EXPECT_EQ(seen[2].text.at(1232), u"-40.00");

    const std::vector<BarDialogParams> picks = selections();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].inputMethod, 2);
    EXPECT_EQ(picks[0].curveMode, 1);
    EXPECT_DOUBLE_EQ(picks[0].cover, -40);
    EXPECT_TRUE(picks[0].eraseCurve);
    EXPECT_FALSE(picks[0].shapeDefined);
    EXPECT_GT(picks[0].diameter, 0.0);
    const BarDialogParams preview = lastPreview();
    EXPECT_EQ(preview.inputMethod, 2);
    EXPECT_TRUE(preview.shapeDefined);

    ASSERT_EQ(defined().size(), 1u);
    const BarDialogParams record = defined()[0];
    EXPECT_EQ(record.inputMethod, 2);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_EQ(record.curveMode, 1);
    EXPECT_DOUBLE_EQ(record.cover, -40);
    EXPECT_TRUE(record.eraseCurve);
    EXPECT_DOUBLE_EQ(record.bendDiameter, mandrel);
    EXPECT_EQ(record.anchor.startAnchorAngle, 0.25);
    EXPECT_EQ(record.anchor.endAnchorAngle, 0.5);
    const CVybKrivkyData stored = storedCurve();
    EXPECT_DOUBLE_EQ(stored.offset[0], -0.04);
    EXPECT_EQ(stored.placement[0], 1);
    EXPECT_EQ(stored.eraseCurve[0], 1);
    EXPECT_DOUBLE_EQ(stored.mandrelDiameter[0], mandrel / 1000);
    EXPECT_EQ(storedDword(u"BarPage_3", u"Ohyby"), 0u);
    EXPECT_EQ(storedDword(u"BarSheet", u"Select"), 2u);
}

// What the last pick said of its geometry: a curve without bends (a two-vertex polyline, a single arc)
// turns the mandrel diameter off; a failed pick leaves the page without geometry and the bends as the last
// good pick said. A bar is picked the same way (1065, pick 303).
TEST_F(CurvePage, PicksSetGeometryAndBends)
{
    struct Case {
        const char16_t* picks;
        std::vector<std::pair<uint8_t, uint8_t>> answers;
        bool ready, bends;
    } cases[] = {
        {u"click 1064", {{1, 0}}, true, false},
        {u"click 1064", {{1, 1}}, true, true},
        {u"click 1064", {{0, 0}}, false, true},
        {u"click 1065", {{1, 0}}, true, false},
        {u"click 1064 }\nexpect 135 { click 1064", {{1, 0}, {0, 1}}, false, false},
    };
    for (const Case& c : cases) {
        seen.clear();
        answers(c.answers);
        EXPECT_EQ(runWith(u"expect 135 { " + std::u16string(c.picks) + u" }\nexpect 135 { " + kProbe + u"; cancel }", {}),
                  0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].okEnabled, c.ready) << win::utf16ToUtf8(c.picks);
        EXPECT_EQ(seen[0].enabled.at(1189), c.bends) << win::utf16ToUtf8(c.picks);
        EXPECT_EQ(seen[0].enabled.at(1190), c.bends);
        const bool barPicked = std::u16string_view(c.picks).find(u"1065") != std::u16string_view::npos;
        EXPECT_EQ(GetProcAs<int32_t (*)()>(plugin, "CurveCb_BarPicks")(), barPicked ? 1 : 0);
    }
}

// Stored values open the group they were stored for; a stored mandrel diameter shows formatted. Pick 300
// keeps what the page showed (not what the registry holds) and takes the edit library's diameter. Each
// group keeps its own offset, placement, erase flag and mandrel diameter across a switch.
TEST_F(CurvePage, StoredGroupMandrelPickAndGroupSwitch)
{
    CVybKrivkyData record;
    record.setMandrelDiameter(2, 0.032);
    record.setOffset(2, 0.07);
    record.setPlacement(2, 2);
    record.setEraseCurve(2, 1);
    storeCurve(record, 2);
    const std::u16string probe = kProbe;
    EXPECT_EQ(runWith(u"expect 135 { " + probe + u"; click 1279; type 1232 \"15\"; click 1189 }\n" + kRealMandrel +
                          u"expect 135 { " + probe + u"; click 1035; " + probe + u"; click 1188; " + probe + u"; cancel }",
                      {}),
              0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].checked.at(1188), 1);
    EXPECT_EQ(seen[0].text.at(1190), u"32.00");
    EXPECT_EQ(seen[0].checked.at(1280), 1);
    EXPECT_EQ(seen[0].text.at(1232), u"70.00");
    EXPECT_FALSE(seen[0].enabled.at(1232));
    EXPECT_EQ(seen[0].checked.at(1282), 1);
    // After pick 300: the page's own values, the dialog's diameter.
    EXPECT_EQ(seen[1].text.at(1190), u"20.00");
    EXPECT_EQ(seen[1].checked.at(1279), 1);
    EXPECT_EQ(seen[1].text.at(1232), u"15.00");
    EXPECT_TRUE(seen[1].enabled.at(1232));
    // Group 0 has its own (empty) values; back in group 2 its values return.
    EXPECT_EQ(seen[2].checked.at(1277), 1);
    EXPECT_EQ(seen[2].text.at(1232), u"0.00");
    EXPECT_EQ(seen[2].checked.at(1282), 0);
    EXPECT_NE(seen[2].text.at(1190), u"20.00");
    EXPECT_EQ(seen[3].text.at(1190), u"20.00");
    EXPECT_EQ(seen[3].checked.at(1279), 1);
    EXPECT_EQ(seen[3].text.at(1232), u"15.00");
    EXPECT_EQ(seen[3].checked.at(1282), 1);
    EXPECT_DOUBLE_EQ(storedCurve().offset[2], 0.07);  // Cancel writes nothing
}

// A definition the plug-in refuses shows the sheet again with the same numbers, in display units.
TEST_F(CurvePage, SheetAgainKeepsValues)
{
    CVybKrivkyData record;
    record.setOffset(0, 0.07);
    record.setPlacement(0, 1);
    storeCurve(record, 0);
    EXPECT_EQ(runWith(std::u16string(u"expect 135 { click 1064 }\nexpect 135 { ok }\nexpect 135 { ") + kProbe + u"; ok }",
                      {0, 1, 5, 1, 1, 5}),
              1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.at(1232), u"70.00");
    const std::vector<BarDialogParams> records = defined();
    ASSERT_EQ(records.size(), 2u);
    for (const BarDialogParams& r : records) EXPECT_DOUBLE_EQ(r.cover, 70);
    EXPECT_DOUBLE_EQ(storedCurve().offset[0], 0.07);
}

// ---------------------------------------------------------------- the transverse bars page (tab 3)

namespace {

class TransversePage : public PointPage {
protected:
    void SetUp() override
    {
        PointPage::SetUp();
        openOnTab(3, u"BarPage_4");
        selections({1});
    }
    void selections(std::vector<uint8_t> answers)
    {
        GetProcAs<void (*)(const uint8_t*, int32_t)>(plugin, "SelectBarsCb_Set")(answers.data(),
                                                                                 int32_t(answers.size()));
    }
    std::vector<BarDialogParams> selectCalls() { return recordsOf("SelectBarsCb_Calls"); }
    CVybPricPrutuData storedTransverse()
    {
        return storedRecord<CVybPricPrutuData>(u"BarPage_4", u"CVybPricPrutuData");
    }
};

}  // namespace

// First opening: group 0, bend mode 0 with the mandrel diameter off, the overhangs 0, nothing to finish with.
// With a bar of 20 mm a length of 500 shows the multiple 25 and the multiple 30 the length 600. Cancel
// writes nothing.
TEST_F(TransversePage, FirstOpeningAndOverhangsFollowTheDiameter)
{
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR_PARENT, 1);
    const std::u16string probe = kProbe;
    EXPECT_EQ(runWith(u"expect 135 { snapshot bar_transverse_page; " + probe + u"; select 1013 4; type 1132 \"500\"; "
                          u"key 1132 enter; " + probe + u"; type 1131 \"30\"; key 1131 enter; " + probe + u"; cancel }",
                      {}),
              0);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR_PARENT) / "bar_transverse_page.png"));
    ASSERT_EQ(seen.size(), 3u);
    const Seen& first = seen[0];
    EXPECT_EQ(first.text.at(0), u"Bar definition >> Bars");
    EXPECT_EQ(first.checked.at(1035), 1);
    EXPECT_EQ(first.checked.at(1281), 1);
    EXPECT_EQ(first.checked.at(1283), 0);
    EXPECT_FALSE(first.enabled.at(1189));
    EXPECT_FALSE(first.enabled.at(1190));
    EXPECT_TRUE(first.enabled.at(1079));
    for (int id : {1131, 1132, 1133, 1134}) EXPECT_EQ(first.text.at(id), u"0.00") << id;
    EXPECT_EQ(first.selection.at(1113), 0);
    EXPECT_FALSE(first.okEnabled);
    EXPECT_FALSE(first.sameEnabled);
    EXPECT_EQ(lastPreview().inputMethod, 3);
    EXPECT_FALSE(lastPreview().shapeDefined);

    EXPECT_EQ(seen[1].text.at(1132), u"500.00");
    EXPECT_EQ(seen[1].text.at(1131), u"25.00");
    EXPECT_EQ(seen[2].text.at(1131), u"30.00");
    EXPECT_EQ(seen[2].text.at(1132), u"600.00");
    EXPECT_DOUBLE_EQ(lastPreview().diameter, 20);
    EXPECT_TRUE(selectCalls().empty());
    EXPECT_TRUE(defined().empty());
    EXPECT_EQ(storedDword(u"BarPage_4", u"Ohyby"), 99u);
}

// Pick 403 hands the page's values to SelectBars; the sheet comes back ready (1116 left as the template has
// it) with the same numbers. OK hands them to DefineFromSelected and stores them in metres, the multiples
// too. A definition the plug-in refuses shows the same numbers again.
TEST_F(TransversePage, SelectedBarsThenDefinition)
{
    const std::u16string probe = kProbe;
    EXPECT_EQ(runWith(u"expect 135 { select 1013 4; click 1283; type 1190 \"80\"; type 1132 \"500\"; "
                      u"type 1133 \"3\"; key 1133 enter; click 1079 }\n"
                      u"expect 135 { " + probe + u"; ok }\nexpect 135 { " + probe + u"; ok }",
                      {0, 1, 5, 1, 1, 5}),
              1);
    const std::vector<BarDialogParams> asked = selectCalls();
    ASSERT_EQ(asked.size(), 1u);
    const BarDialogParams& pick = asked[0];
    EXPECT_EQ(pick.bendKind, 0);
    EXPECT_EQ(pick.uniformBend, 1);
    EXPECT_DOUBLE_EQ(pick.bendDiameter, 80);
    EXPECT_DOUBLE_EQ(pick.diameter, 20);
    EXPECT_DOUBLE_EQ(pick.startLengthMin, 500);
    EXPECT_DOUBLE_EQ(pick.startLengthFactor, 25);
    EXPECT_DOUBLE_EQ(pick.endLengthMin, 60);
    EXPECT_DOUBLE_EQ(pick.endLengthFactor, 3);

    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.okEnabled);
        EXPECT_TRUE(s.sameEnabled);
        EXPECT_EQ(s.checked.at(1283), 1);
        EXPECT_TRUE(s.enabled.at(1190));
        EXPECT_EQ(s.text.at(1190), u"80.00");
        EXPECT_EQ(s.text.at(1132), u"500.00");
        EXPECT_EQ(s.text.at(1131), u"25.00");
        EXPECT_EQ(s.text.at(1133), u"3.00");
        EXPECT_EQ(s.text.at(1134), u"60.00");
    }
    EXPECT_TRUE(lastPreview().shapeDefined);

    const std::vector<BarDialogParams> records = defined();
    ASSERT_EQ(records.size(), 2u);
    for (const BarDialogParams& record : records) {
        EXPECT_EQ(record.inputMethod, 3);
        EXPECT_EQ(record.bendKind, 0);
        EXPECT_EQ(record.uniformBend, 1);
        EXPECT_DOUBLE_EQ(record.bendDiameter, 80);
        EXPECT_DOUBLE_EQ(record.diameter, 20);
        EXPECT_DOUBLE_EQ(record.startLengthMin, 500);
        EXPECT_DOUBLE_EQ(record.endLengthMin, 60);
        EXPECT_DOUBLE_EQ(record.startLengthFactor, 25);
        EXPECT_DOUBLE_EQ(record.endLengthFactor, 3);
        EXPECT_EQ(record.anchor.startAnchorAngle, 0.25);  // the preview's end angles
        EXPECT_EQ(record.anchor.endAnchorAngle, 0.5);
    }
    const CVybPricPrutuData stored = storedTransverse();
    EXPECT_DOUBLE_EQ(stored.startOverhang[0], 0.5);
    EXPECT_DOUBLE_EQ(stored.endOverhang[0], 0.06);
    EXPECT_DOUBLE_EQ(stored.startMultiple[0], 0.025);
    EXPECT_DOUBLE_EQ(stored.endMultiple[0], 0.003);
    EXPECT_DOUBLE_EQ(stored.mandrelDiameter[0], 0.08);
    EXPECT_EQ(stored.bendMode[0], 1);
    EXPECT_EQ(storedDword(u"BarPage_4", u"Ohyby"), 0u);
}

// A failed selection after a successful one leaves the page not ready; each shape group keeps its own
// overhang and bend mode.
TEST_F(TransversePage, FailedSelectionAndGroupsOfTheirOwn)
{
    selections({1, 0});
    const std::u16string probe = kProbe;
    EXPECT_EQ(runWith(u"expect 135 { click 1079 }\nexpect 135 { " + probe + u"; click 1079 }\n"
                      u"expect 135 { " + probe + u"; type 1132 \"100\"; click 1038; " + probe +
                          u"; click 1283; type 1132 \"200\"; click 1035; " + probe + u"; click 1038; " + probe +
                          u"; cancel }",
                      {}),
              0);
    EXPECT_EQ(selectCalls().size(), 2u);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[0].okEnabled);
    EXPECT_FALSE(seen[1].okEnabled);
    EXPECT_FALSE(seen[1].sameEnabled);
    EXPECT_EQ(seen[2].checked.at(1038), 1);
    EXPECT_EQ(seen[2].text.at(1132), u"0.00");
    EXPECT_EQ(seen[2].text.at(0), u"Bar definition >> Stirrups");
    EXPECT_EQ(seen[3].checked.at(1035), 1);
    EXPECT_EQ(seen[3].text.at(1132), u"100.00");
    EXPECT_EQ(seen[3].checked.at(1281), 1);
    EXPECT_FALSE(seen[3].enabled.at(1190));
    EXPECT_EQ(seen[4].text.at(1132), u"200.00");
    EXPECT_EQ(seen[4].checked.at(1283), 1);
    EXPECT_TRUE(seen[4].enabled.at(1190));
    EXPECT_TRUE(defined().empty());
}

// Opened on the shape type page, then on this tab with a bar of 20 mm: the page shown last gives the shape
// group its diameter, which the hidden shape type page does not take back before the selection.
TEST_F(TransversePage, ShownPageKeepsItsDiameterOverAHiddenOne)
{
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarSheet").c_str()));
        const uint32_t select = 0;
        reg.SetTzDword(u"Select", &select);
        reg.CloseTzKey();
    }
    EXPECT_EQ(runWith(u"expect 135 { tab 3; select 1013 4; click 1079 }\nexpect 135 { cancel }", {}), 0);
    ASSERT_EQ(selectCalls().size(), 1u);
    EXPECT_DOUBLE_EQ(selectCalls()[0].diameter, 20);
    EXPECT_DOUBLE_EQ(lastPreview().diameter, 20);
}

// Bend mode 1 opens the mandrel diameter; the dialog of the edit library sets it for the group (pick 400),
// and the selection, the definition and the stored record carry it.
TEST_F(TransversePage, MandrelDiameterFromEditLibrary)
{
    EXPECT_EQ(runWith(u"expect 135 { click 1283; click 1189 }\n" + kRealMandrel +
                          u"expect 135 { click 1079 }\nexpect 135 { ok }",
                      {1, 1, 5}),
              1);
    ASSERT_EQ(selectCalls().size(), 1u);
    EXPECT_DOUBLE_EQ(selectCalls()[0].bendDiameter, 20);
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_DOUBLE_EQ(defined()[0].bendDiameter, 20);
    EXPECT_DOUBLE_EQ(storedTransverse().mandrelDiameter[0], 0.02);
}

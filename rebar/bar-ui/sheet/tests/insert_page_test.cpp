// The insert-to-plane page in the real library, loaded from bin and run by StartBar in sheet mode 0 under
// the scripted user, over the tests' bar plug-in with its placing command (two levels: "Top", a cover of 25,
// and "Bottom", an axis distance of 40 on the other side). Lengths are shown in millimetres with two
// decimals; the bar is 16. What the page shows at a moment is read when its visibility button (1211) opens
// the view library's dialog, whose stand-in hands its parent to the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "library_fixture.h"
#include "mods/plane_calls.h"
#include "LevelParamRecord.h"
#include "gl/record.h"
#include "ui/controls.h"
#include "ui/raster.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

using StartBarFn = int32_t (*)(BarSheetCall*, BarPlacementData*);

struct Seen {
    std::map<int, bool> enabled, visible;
    std::map<int, int> checked, selection, items;
    std::map<int, std::u16string> text;
    std::map<int, RECT> sheetButton;  // in screen coordinates
    std::u16string firstLevel;         // the text of item 1 of 1309
    bool okEnabled = false;
};

std::u16string keyOf(const char16_t* name)
{
    char16_t key[64] = {};
    AppendStandardSuffix(name, key, 64);
    return key;
}

class InsertPage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("bar_insert_page_" + std::to_string(::getpid()));
        HMODULE odbc = bar_library_fixture::prepare(dir);
        ASSERT_NE(odbc, nullptr);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        set(13, 5845, u"No level");
        for (int32_t id = 6727; id <= 6731; ++id) set(13, id, (u"End " + win::utf8ToUtf16(std::to_string(id))).c_str());
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        ASSERT_NE(loadBy(std::string(BAR_UI_MODS) + "/host/PvReoConcrete.dll"), nullptr) << win::moduleLoadError();
        HMODULE views = loadBy(std::string(BAR_UI_MODS) + "/host/PvReoSetView.dll");
        ASSERT_NE(views, nullptr) << win::moduleLoadError();
        GetProcAs<void (*)(void (*)(void*))>(views, "SetView_SetProbe")(&probe);
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        startBar = GetProcAs<StartBarFn>(library, "StartBar");
        ASSERT_NE(startBar, nullptr);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        ui::script::clear();
        win::msgBoxClear();
        seen.clear();
        flipStartArrow = false;
        GetProcAs<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
            1, nullptr, 0, 0);
        GetProcAs<void (*)(const PlaneAnswer*, uint8_t)>(plugin, "PlaneCb_SetAnswer")(nullptr, 1);
        GetProcAs<void (*)(uint8_t, uint8_t)>(plugin, "PageCb_Set")(1, 1);
        TzRegistry reg(0, u"PvReoReg.dll");
        reg.deleteTzKey(u"PvReoBar", keyOf(u"BarSheet").c_str());
        reg.deleteTzKey(u"PvReoBar", keyOf(u"BarPage_5").c_str());
    }

    static void probe(void* parent)
    {
        HWND page = static_cast<HWND>(parent);
        Seen s;
        for (int id : {1019, 1021, 1059, 1061, 1113, 1115, 1200, 1201, 1202, 1203, 1204, 1229, 1230, 1231, 1232, 1262,
                       1264, 1266, 1309})
            s.enabled[id] = ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE;
        for (int id : {1019, 1021, 1200, 1233, 1234, 1264})
            s.checked[id] = int(::SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0));
        for (int id : {1113, 1309, 1107, 1114}) {
            s.selection[id] = int(::SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
            s.items[id] = int(::SendDlgItemMessageW(page, id, CB_GETCOUNT, 0, 0));
        }
        for (int id : {1231, 1232}) {
            char16_t text[100] = {};
            ::GetDlgItemTextW(page, id, text, 100);
            s.text[id] = text;
        }
        char16_t level[600] = {};
        if (::SendDlgItemMessageW(page, 1309, CB_GETLBTEXTLEN, 1, 0) < 600)
            ::SendDlgItemMessageW(page, 1309, CB_GETLBTEXT, 1, LPARAM(level));
        s.firstLevel = level;
        HWND sheet = ::GetParent(page);
        for (int id : {1146, IDOK, IDCANCEL, 1256}) {
            HWND button = ::GetDlgItem(sheet, id);
            s.visible[id] = ::IsWindowVisible(button) != FALSE;
            ::GetWindowRect(button, &s.sheetButton[id]);
        }
        s.okEnabled = ::IsWindowEnabled(::GetDlgItem(sheet, IDOK)) != FALSE;
        seen.push_back(s);
        if (flipStartArrow) clickStartArrow(::GetDlgItem(page, 1044));
    }
    // A click on the first pixel of an arrow in the left half of the preview, where the bar starts.
    static void clickStartArrow(HWND preview)
    {
        ui::paint(preview);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = gl::windowPixels(preview, &w, &h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x) {
                const uint32_t c = pixels[size_t(y) * w + x];
                if (c == 0 || c == 0xFFFF00) continue;  // the background, the bar's line
                ::SendMessageW(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                ::SendMessageW(preview, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                return;
            }
        ADD_FAILURE() << "no arrow in the preview";
    }

    // The sheet of placing into a plane for a laying kind; StartBar's answer.
    // The definitions answer from triples (result, mark count, first mark); the script may hold actions that
    // are never done.
    int32_t run(const std::u16string& script, int32_t layingKind = 0, std::vector<int32_t> answers = {1, 1, 5},
                size_t undone = 0)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetDefinitions")(answers.data(),
                                                                                    int32_t(answers.size() / 3));
        EXPECT_TRUE(ui::script::load(script));
        BarPlacementData placement;
        placement.layingType = 0;
        placement.layout = layingKind;
        placement.diameter = 16;
        placement.length = 3000;
        placement.extraCover1 = 10;
        placement.extraCover2 = 20;
        placement.barCount = 1;
        std::u16string(u"B500B").copy(placement.steelClass, 5);
        BarSheetCall call;
        call.marks[0] = 5;
        const int32_t answer = startBar(&call, &placement);
        EXPECT_EQ(ui::script::errorCount(), undone);
        return answer;
    }
    std::vector<PlaneCall> calls(int32_t kind)
    {
        auto get = GetProcAs<int32_t (*)(int32_t, PlaneCall*)>(plugin, "PlaneCb_Calls");
        std::vector<PlaneCall> out;
        for (int32_t i = 0, n = get(-1, nullptr); i < n; ++i) {
            PlaneCall call;
            get(i, &call);
            if (call.kind == kind) out.push_back(call);
        }
        return out;
    }
    std::vector<BarDialogParams> defined()
    {
        auto get = GetProcAs<int32_t (*)(int32_t, BarDialogParams*)>(plugin, "BarUi_Defined");
        std::vector<BarDialogParams> out(get(-1, nullptr));
        for (size_t i = 0; i < out.size(); ++i) get(int32_t(i), &out[i]);
        return out;
    }
    void storeDword(const char16_t* name, uint32_t value)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_5").c_str()));
        reg.SetTzDword(name, &value);
        reg.CloseTzKey();
    }
    void storeCover(double metres)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_5").c_str()));
        reg.SetTzBin(u"Cover", &metres, sizeof metres);
        reg.CloseTzKey();
    }
    // The page's values in the registry's order, each as a number (the cover in storage units).
    std::vector<std::pair<std::u16string, double>> stored()
    {
        std::vector<std::pair<std::u16string, double>> out;
        HKEY key = nullptr;
        const std::u16string path = u"Software\\Yldon\\MOBREL RC\\PvReoBar\\" + keyOf(u"BarPage_5");
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
        for (DWORD i = 0;; ++i) {
            char16_t name[100] = {};
            DWORD nameLength = 100, type = 0, size = 8;
            uint8_t data[8] = {};
            if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
            double value = 0;
            if (type == REG_DWORD) value = double(*reinterpret_cast<const int32_t*>(data));
            else std::memcpy(&value, data, sizeof value);
            out.emplace_back(name, value);
        }
        RegCloseKey(key);
        return out;
    }

    static inline fs::path dir;
    static inline HMODULE plugin = nullptr, library = nullptr;
    static inline StartBarFn startBar = nullptr;
    static inline std::vector<Seen> seen;
    static inline bool flipStartArrow = false;
};

constexpr const char16_t* kLook = u"click 1211";

}  // namespace

// Lengths in millimetres, bar 16, the cover entered: the first opening shows the minimum cover and the axis
// half a bar further; a typed cover of 30 gives the axis distance 38, leaves level mode and has the command
// place the bar at 38. Leaving the edit unchanged asks nothing more. Without a gap in the numbering the mark
// is the typed one; a typed 0 is refused once.
TEST_F(InsertPage, CoverTypedGivesTheAxisDistance)
{
    storeDword(u"BoundR", 1);
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR_PARENT, 1);
    EXPECT_EQ(run(std::u16string(u"expect 135 { snapshot bar_insert_page; ") + kLook +
                  u"; type 1232 \"30\"; key 1232 enter; " + kLook +
                  u"; key 1232 enter; type 1202 \"0\"; key 1202 enter; type 1202 \"5\"; cancel }"),
              0);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR_PARENT) / "bar_insert_page.png"));
    ASSERT_EQ(seen.size(), 2u);
    const double minimum = win::toDouble(seen[0].text.at(1232).c_str());
    EXPECT_GT(minimum, 0.0);
    EXPECT_DOUBLE_EQ(win::toDouble(seen[0].text.at(1231).c_str()), minimum + 8);
    EXPECT_FALSE(seen[0].okEnabled);  // no plane yet
    EXPECT_FALSE(seen[0].enabled.at(1262));
    EXPECT_FALSE(seen[0].enabled.at(1231));
    EXPECT_TRUE(seen[0].enabled.at(1232));
    EXPECT_EQ(seen[0].items.at(1309), 3);  // no level, "Top", "Bottom"
    EXPECT_FALSE(seen[0].enabled.at(1200));
    EXPECT_EQ(seen[0].checked.at(1200), 0);
    EXPECT_TRUE(seen[0].enabled.at(1202));
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(seen[1].text.at(1231), u"38.00");
    EXPECT_EQ(seen[1].text.at(1232), u"30.00");

    const std::vector<PlaneCall> placed = calls(PlaneCall::InsertInCover);
    ASSERT_EQ(placed.size(), 2u);  // the opening and the edit
    EXPECT_DOUBLE_EQ(placed[0].distance, minimum + 8);
    EXPECT_DOUBLE_EQ(placed[1].distance, 38);
    EXPECT_EQ(placed[1].levelMode, 0);
    EXPECT_EQ(placed[1].pick, 0);
    const std::vector<PlaneCall> levels = calls(PlaneCall::SetLevelParam);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].index, 0);
    EXPECT_TRUE(defined().empty());
}

// A level with the surface flag at 25 puts the axis at 33 and the cover at 25; another level after it keeps
// the hand-set distance, which the no-level item brings back.
TEST_F(InsertPage, LevelsAndTheNoLevelItem)
{
    storeCover(0.03);
    const std::u16string look = kLook;
    EXPECT_EQ(run(u"expect 135 { select 1309 1; " + look + u"; select 1309 2; " + look + u"; select 1309 0; " + look +
                  u"; cancel }"),
              0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text.at(1231), u"33.00");
    EXPECT_EQ(seen[0].text.at(1232), u"25.00");
    EXPECT_EQ(seen[1].text.at(1231), u"40.00");
    EXPECT_EQ(seen[1].text.at(1232), u"32.00");
    EXPECT_EQ(seen[2].text.at(1231), u"38.00");
    EXPECT_EQ(seen[2].text.at(1232), u"30.00");
    EXPECT_EQ(seen[2].selection.at(1309), 0);

    const std::vector<PlaneCall> placed = calls(PlaneCall::InsertInCover);
    ASSERT_EQ(placed.size(), 4u);
    struct Expected {
        double distance;
        uint8_t side, levelMode;
    } expected[] = {{38, 0, 0}, {33, 0, 1}, {40, 1, 1}, {38, 1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(placed[i].distance, expected[i].distance) << i;
        EXPECT_EQ(placed[i].side, expected[i].side) << i;
        EXPECT_EQ(placed[i].levelMode, expected[i].levelMode) << i;
    }
    std::vector<int32_t> indexes;
    for (const PlaneCall& call : calls(PlaneCall::SetLevelParam)) indexes.push_back(call.index);
    EXPECT_EQ(indexes, (std::vector<int32_t>{1, 2, 0}));
}

// A level whose name fills its 256 characters without a terminator is listed with its first 255.
TEST_F(InsertPage, UnterminatedLevelName)
{
    LevelParamRecord level;
    for (char16_t& c : level.name) c = u'L';
    level.surface = 1;
    level.distance = 25;
    level.secondValue = 1e300;  // what follows the name
    GetProcAs<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
        1, &level, 1, 0);
    EXPECT_EQ(run(std::u16string(u"expect 135 { select 1309 1; ") + kLook + u"; cancel }"), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].firstLevel, std::u16string(255, u'L'));
    EXPECT_EQ(seen[0].text.at(1232), u"25.00");
}

// The plane picked (502), a level chosen before it, OK: TypeForms gets shape type 200 with the placement
// and the command's answer in its rows; the state goes to the registry in its order.
TEST_F(InsertPage, PlaneThenDefinition)
{
    EXPECT_EQ(run(u"expect 135 { select 1309 1; click 1256 }\nexpect 135 { ok }"), 1);
    const std::vector<PlaneCall> placed = calls(PlaneCall::InsertInCover);
    ASSERT_GE(placed.size(), 3u);
    EXPECT_EQ(placed[2].pick, 1);
    EXPECT_DOUBLE_EQ(placed[2].distance, 33);
    const std::vector<PlaneCall> turned = calls(PlaneCall::GetBarNewAngles);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_DOUBLE_EQ(turned[0].angles[0], 1.0);
    EXPECT_DOUBLE_EQ(turned[0].angles[1], 1.0);
    EXPECT_DOUBLE_EQ(turned[0].angles[2], 1.0);

    ASSERT_EQ(defined().size(), 1u);
    const BarDialogParams record = defined()[0];
    EXPECT_EQ(record.shapeType, 200);
    EXPECT_EQ(record.shapeRow, 0);
    EXPECT_EQ(record.bendKind, 0);
    EXPECT_EQ(record.diameter, 16);
    const double first[] = {3000, 1.0, 1.0};
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(record.sideLengths[i], first[i]) << i;
    const double second[] = {10, 25, 20, 0, 0, 0, 1000, 0, 0, 0, 0, 1, 1.0};
    for (int i = 0; i < 13; ++i) EXPECT_DOUBLE_EQ(record.shapeDims[i], second[i]) << i;
    EXPECT_FALSE(record.freeLengthItem);

    std::vector<std::u16string> names;
    for (const auto& value : stored()) names.push_back(value.first);
    const std::vector<std::u16string> order = {u"Item",      u"Useky",     u"CelkDelka",  u"BoundR",
                                               u"Mereni",    u"KoncUprava", u"NaZacatku", u"NaKonci",
                                               u"Separation", u"Seperator", u"Cover",     u"ChangeCover"};
    EXPECT_EQ(names, order);
}

// Laying kind 9 always numbers its items; kind 11 has no end treatment and stores none; with 1264 disabled
// "Item" is stored as 0.
TEST_F(InsertPage, LayingKinds)
{
    storeDword(u"Item", 1);
    storeDword(u"KoncUprava", 2);
    storeDword(u"NaZacatku", 1);
    EXPECT_EQ(run(std::u16string(u"expect 135 { click 1256 }\nexpect 135 { ") + kLook + u"; click 1264; ok }", 9), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].checked.at(1264), 1);
    EXPECT_TRUE(seen[0].enabled.at(1264));
    EXPECT_TRUE(seen[0].enabled.at(1266));
    EXPECT_EQ(seen[0].selection.at(1113), 2);
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_TRUE(defined()[0].freeLengthItem);
    EXPECT_EQ(defined()[0].anchor.anchorChoice, 2);
    EXPECT_EQ(defined()[0].anchor.anchorEnds, 1);

    seen.clear();
    storeDword(u"Item", 1);
    EXPECT_EQ(run(std::u16string(u"expect 135 { click 1256 }\nexpect 135 { ") + kLook + u"; ok }", 11), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].selection.at(1113), 4);
    EXPECT_EQ(seen[0].checked.at(1019), 0);
    EXPECT_EQ(seen[0].checked.at(1021), 0);
    for (int id : {1113, 1115, 1019, 1021, 1264, 1266, 1200, 1201, 1202})
        EXPECT_FALSE(seen[0].enabled.at(id)) << id;
    ASSERT_EQ(defined().size(), 1u);
    const BarDialogParams record = defined()[0];
    EXPECT_EQ(record.shapeType, 9999);  // SetRadArcData's, as the tests' plug-in marks them
    EXPECT_EQ(record.anchor.anchorChoice, 4);
    EXPECT_EQ(record.anchor.anchorEnds, 0);
    EXPECT_DOUBLE_EQ(record.shapeDims[6], 1000);

    std::map<std::u16string, double> values;
    for (const auto& value : stored()) values[value.first] = value.second;
    EXPECT_EQ(values.at(u"Item"), 0);
    EXPECT_EQ(values.at(u"KoncUprava"), 2);  // left from kind 9: kind 11 writes none of the three
    EXPECT_EQ(values.at(u"NaZacatku"), 1);
}

// Laying kind 10: button 1146 stands in Cancel's place, OK and 1256 follow to its left.
TEST_F(InsertPage, LayingKindTenCloseButton)
{
    EXPECT_EQ(run(std::u16string(u"expect 135 { ") + kLook + u" }", 10), 0);
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_FALSE(s.visible.at(IDCANCEL));
    for (int id : {1146, IDOK, 1256}) EXPECT_TRUE(s.visible.at(id)) << id;
    EXPECT_EQ(s.sheetButton.at(1146).right, s.sheetButton.at(IDCANCEL).right);
    EXPECT_LT(s.sheetButton.at(IDOK).right, s.sheetButton.at(1146).left);
    EXPECT_LT(s.sheetButton.at(1256).right, s.sheetButton.at(IDOK).left);
}

// The stored values come back as they were; a definition the plug-in refuses shows the sheet again with the
// same texts, converted from storage units once.
TEST_F(InsertPage, StoredStateRoundTrip)
{
    const std::pair<const char16_t*, uint32_t> values[] = {{u"KoncUprava", 3}, {u"BoundR", 1}, {u"Mereni", 1},
                                                           {u"NaZacatku", 1}, {u"NaKonci", 1}, {u"Separation", 2},
                                                           {u"Seperator", 5}, {u"ChangeCover", 1}};
    for (const auto& value : values) storeDword(value.first, value.second);
    storeCover(0.045);
    const std::u16string look = kLook;
    EXPECT_EQ(run(u"expect 135 { click 1256 }\nexpect 135 { " + look + u"; ok }\nexpect 135 { " + look + u"; ok }", 0,
                  {0, 1, 5, 1, 1, 5}),
              1);
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.text.at(1232), u"45.00");
        EXPECT_EQ(s.text.at(1231), u"53.00");
        EXPECT_EQ(s.checked.at(1234), 1);
        EXPECT_EQ(s.selection.at(1113), 3);
    }
    EXPECT_EQ(defined().size(), 2u);
    std::map<std::u16string, double> stored;
    for (const auto& value : this->stored()) stored[value.first] = value.second;
    for (const auto& value : values) EXPECT_EQ(stored.at(value.first), value.second) << win::utf16ToUtf8(value.first);
    EXPECT_DOUBLE_EQ(stored.at(u"Cover"), 0.045);
    EXPECT_EQ(stored.at(u"Item"), 0);
    // The opening places the bar on the stored side.
    ASSERT_FALSE(calls(PlaneCall::InsertInCover).empty());
    EXPECT_EQ(calls(PlaneCall::InsertInCover)[0].side, 1);
}

// The arrow at the start of the bar turned over in the preview: the first angle of the definition is the
// plane angle plus pi, the second stays the plane angle.
TEST_F(InsertPage, FlippedStartArrow)
{
    storeDword(u"NaZacatku", 1);
    storeDword(u"NaKonci", 1);
    flipStartArrow = true;
    EXPECT_EQ(run(std::u16string(u"expect 135 { click 1256 }\nexpect 135 { ") + kLook + u"; ok }"), 1);
    const double pi = 3.14159265358979323846;
    const std::vector<PlaneCall> turned = calls(PlaneCall::GetBarNewAngles);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_DOUBLE_EQ(turned[0].angles[0], 1.0 + pi);
    EXPECT_DOUBLE_EQ(turned[0].angles[1], 1.0);
    EXPECT_DOUBLE_EQ(turned[0].angles[2], 1.0);
    ASSERT_EQ(defined().size(), 1u);
    EXPECT_DOUBLE_EQ(defined()[0].sideLengths[1], 1.0 + pi);
    EXPECT_EQ(defined()[0].anchor.anchorEnds, 3);
}

// The cover of a bar picked in the drawing (503, once the plane is there) becomes the cover, the axis
// follows and the bar is placed there; the level dialog (504) runs between two showings.
TEST_F(InsertPage, CoverOfAPickedBarAndTheLevelDialog)
{
    GetProcAs<void (*)(uint8_t, double)>(plugin, "BarUi_SetPickAnswers")(1, 0.035);  // metres
    const int32_t before = GetProcAs<int32_t (*)()>(plugin, "BarUi_CoverBarCalls")();
    const std::u16string look = kLook;
    EXPECT_EQ(run(u"expect 135 { click 1256 }\nexpect 135 { click 1262 }\nexpect 135 { " + look +
                  u"; click 1311 }\nexpect 183 { ok }\nexpect 135 { " + look + u"; cancel }"),
              0);
    EXPECT_EQ(GetProcAs<int32_t (*)()>(plugin, "BarUi_CoverBarCalls")(), before + 1);
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.text.at(1232), u"35.00");
        EXPECT_EQ(s.text.at(1231), u"43.00");
        EXPECT_TRUE(s.enabled.at(1262));
        EXPECT_TRUE(s.okEnabled);
    }
    const std::vector<PlaneCall> placed = calls(PlaneCall::InsertInCover);
    ASSERT_FALSE(placed.empty());
    EXPECT_DOUBLE_EQ(placed.back().distance, 43);
}

// OK in the level dialog hands its rows to the plug-in through the library's export while it runs, then
// the chosen current level.
TEST_F(InsertPage, LevelDialogHandsItsLevelsBack)
{
    GetProcAs<void (*)(uint8_t, double)>(plugin, "BarUi_SetPickAnswers")(1, 0.035);
    const std::u16string look = kLook;
    run(u"expect 135 { click 1256 }\nexpect 135 { click 1262 }\nexpect 135 { " + look +
        u"; click 1311 }\nexpect 183 { cell 1302 2 1; click 1303; cell 1302 1 1; click 1306; ok }\nexpect 135 { " +
        look + u"; cancel }");
    const std::vector<PlaneCall> writes = calls(PlaneCall::SetLevelParam);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().index, 1);
    EXPECT_EQ(writes.back().pick, 1);
    auto levels = GetProcAs<int32_t (*)(int32_t, LevelParamRecord*)>(plugin, "PlaneCb_Levels");
    ASSERT_EQ(levels(0, nullptr), 1);
    LevelParamRecord level;
    levels(0, &level);
    EXPECT_EQ(std::u16string(level.name), u"Bottom");
    EXPECT_EQ(level.side, 1);
    EXPECT_DOUBLE_EQ(level.distance, 40);
    EXPECT_EQ(GetProcAs<int32_t (*)(void (*)(void*))>(library, "GetLevelParamDlg")([](void*) { FAIL(); }), 1);
}

// Without a running placing command the sheet ends at once (-1): nothing is placed or defined.
TEST_F(InsertPage, NoPlacingCommand)
{
    GetProcAs<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
        0, nullptr, 0, 0);
    EXPECT_EQ(run(std::u16string(u"expect 135 { ") + kLook + u"; ok }", 0, {1, 1, 5}, 1), -1);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(calls(PlaneCall::InsertInCover).empty());
    EXPECT_TRUE(defined().empty());
}

// With a level current, OK needs no plane: a definition the plug-in refuses shows the sheet again without a
// pick, which reads the stored state again and converts it once. The no-level item then brings back the
// distance stored at the first OK (the level's cover, 25, and its axis, 33).
TEST_F(InsertPage, SheetAgainWithoutAPickConvertsOnce)
{
    storeCover(0.045);
    GetProcAs<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
        1, nullptr, 0, 1);
    EXPECT_EQ(run(std::u16string(u"expect 135 { ok }\nexpect 135 { select 1309 0; ") + kLook + u"; cancel }", 0,
                  {0, 1, 5}),
              0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.at(1231), u"33.00");
    EXPECT_EQ(seen[0].text.at(1232), u"25.00");
    EXPECT_EQ(defined().size(), 1u);
}

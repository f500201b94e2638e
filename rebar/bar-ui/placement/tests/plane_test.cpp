// The insert-to-plane dialog in the real library, loaded from bin and run by its export InsertToPlane under
// the scripted user, over the shell tests' bar plug-in and view settings library, the placement tests' layer
// manager and formwork plug-in, and the catalogue tests' base plug-in (lengths in millimetres) and text
// database. What the dialog shows at a moment is read when a message box opens.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "InsertToPlaneData.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "library_fixture.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

using InsertToPlaneFn = int32_t (*)(InsertToPlaneParams*);

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// The dialog's controls as a message box found them.
struct Seen {
    std::u16string box, caption;
    std::map<int, bool> enabled;
    std::map<int, int> checked;
};

// The drawing's millimetres: the diameter combo's first entry, 8 mm, and the default distance of 0.15 m.
constexpr double kDiameter = 8.0;

class PlaneDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("plane_dialog_" + std::to_string(::getpid()));
        HMODULE odbc = bar_library_fixture::prepare(dir);
        ASSERT_NE(odbc, nullptr);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        const std::pair<int32_t, const char16_t*> texts[] = {
            {5120, u"Give a positive number."}, {5149, u"Give a whole number of bars."},
            {5150, u"Give an angle from 0 up to 360."}, {5171, u"The axis lies beyond the distance."},
            {5174, u"The spacing is below the minimum. Use it?"}, {5175, u"The spacing is above the maximum. Use it?"},
            {5724, u"Bars"}, {5717, u"Stirrups"}, {5718, u"Others"}, {5102, u"Missing %s."},
            {5742, u"No steel classes."}, {5743, u"No diameters."}};
        for (const auto& [id, text] : texts) set(13, id, text);
        const std::string shellMods = BAR_UI_MODS, mods = PLANE_MODS;
        for (const std::string& path : {shellMods + "/plugin/PvReoBar.orx", shellMods + "/host/PvReoSetView.dll",
                                        mods + "/PvReoLayerManager.orx", mods + "/PvReoFormwork.orx"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        plugin = GetModuleHandleW(u"PvReoBar.orx");
        layers = GetModuleHandleW(u"PvReoLayerManager.orx");
        formwork = GetModuleHandleW(u"PvReoFormwork.orx");
        HMODULE library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        insertToPlane = GetProcAs<InsertToPlaneFn>(library, "InsertToPlane");
        ASSERT_NE(insertToPlane, nullptr);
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
        setLayers(u"Bars|Mesh");
        GetProcAs<void (*)(const char16_t*)>(formwork, "Formwork_SetElement")(nullptr);
        GetProcAs<void (*)(uint8_t, uint8_t)>(plugin, "PageCb_Set")(1, 1);
        GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(1, u"Cut A");
        GetProcAs<void (*)(const char16_t*, double)>(plugin, "ViewCb_SetPickedBar")(u"", 0.0);
        TzRegistry reg(0, u"PvReoReg.dll");
        reg.deleteTzKey(u"PvReoBar", key().c_str());
        reg.deleteTzKey(u"PvReoInsert", u"CInsPageCurveModify");
        reg.deleteTzKey(u"PvReoInsert", u"CInsPageLineModify");
    }

    static void observe(const win::MsgBoxRecord& record)
    {
        Seen s;
        s.box = record.text;
        HWND dialog = record.owner;
        if (!::IsWindow(dialog)) return;
        for (int id : {1223, 1224, 1225, 1213, 1221, 1222, 1214, 1215, 1217, 1103, 1187, 1104, 1106, 1137, 1138, 1254,
                       1255, 1242, 1243, 1228, IDOK})
            s.enabled[id] = ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
        for (int id : {1216, 1217, 1218, 1208, 1223, 1224, 1225})
            s.checked[id] = int(::SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
        char16_t caption[200] = {};
        ::GetWindowTextW(dialog, caption, 200);
        s.caption = caption;
        seen.push_back(s);
    }

    static std::u16string key()
    {
        char16_t name[64] = {};
        AppendStandardSuffix(u"InsertToPlane", name, 64);
        return name;
    }
    static void setLayers(const char16_t* joined, int32_t groupAnswer = 1)
    {
        GetProcAs<void (*)(const char16_t*, int32_t)>(layers, "Layers_Set")(joined, groupAnswer);
    }
    // The remembered settings as the dialog finds them (storage units) and the laying type.
    void store(const CInsertToPlaneData& data, uint32_t type = 0)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", key().c_str()));
        ASSERT_TRUE(data.write(reg));
        reg.SetTzDword(u"Type", &type);
        reg.CloseTzKey();
    }
    // Whether the dialog's key holds its values; the record when it does.
    bool stored(CInsertToPlaneData* data = nullptr, uint32_t* type = nullptr)
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        if (!reg.openTzKey(u"PvReoBar", key().c_str())) return false;
        CInsertToPlaneData read;
        uint32_t t = 99;
        const bool found = read.read(reg) && reg.GetTzDword(u"Type", &t);
        reg.CloseTzKey();
        if (data) *data = read;
        if (type) *type = t;
        return found;
    }
    // One exchange under the script; the export's answer.
    int32_t run(const std::u16string& script, InsertToPlaneParams& record, size_t refused = 0)
    {
        EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
        if (!record.mainWindow) record.mainWindow = parentWindow();
        const int32_t answer = insertToPlane(&record);
        EXPECT_EQ(ui::script::errorCount(), refused) << ::testing::PrintToString(ui::script::log());
        return answer;
    }
    static HWND parentWindow()
    {
        static HWND parent = ::CreateWindowExW(0, u"STATIC", u"Host", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        return parent;
    }
    std::vector<std::u16string> boxes()
    {
        std::vector<std::u16string> out;
        for (const auto& box : win::msgBoxLog()) out.push_back(box.text);
        return out;
    }
    // A record of one laying type's set with the given layout and style, else the defaults.
    static CInsertToPlaneData settings(int32_t type, int32_t layout, int32_t style)
    {
        CInsertToPlaneData data;
        data.setLayout(type, layout);
        data.setStyle(type, style);
        return data;
    }

    static inline fs::path dir;
    static inline HMODULE plugin = nullptr, layers = nullptr, formwork = nullptr;
    static inline InsertToPlaneFn insertToPlane = nullptr;
    static inline std::vector<Seen> seen;
};

// A fresh registry: the defaults are taken as storage values (150 mm, a length of 1000 mm), the first layer
// and the steel table's first diameter; OK writes the record and remembers the settings.
TEST_F(PlaneDialog, DefaultsAndTheRecordAtOk)
{
    InsertToPlaneParams record;
    record.flags = 0x10;
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(record.layingType, 0);
    EXPECT_EQ(record.layout, 0);
    EXPECT_EQ(record.style, 0);
    EXPECT_EQ(record.distanceChoice, 1);  // layout 0 gives distance 1
    EXPECT_EQ(record.flags, 0x10);        // angle mode 0, layout 0 not above 4: other bits kept
    EXPECT_DOUBLE_EQ(record.diameter, kDiameter);
    for (double distance : record.distances) EXPECT_DOUBLE_EQ(distance, 150.0);
    EXPECT_DOUBLE_EQ(record.length, 1000.0);
    EXPECT_DOUBLE_EQ(record.cover1, 0.0);
    EXPECT_DOUBLE_EQ(record.axis1, kDiameter / 2);
    EXPECT_DOUBLE_EQ(record.axis2, kDiameter / 2);
    EXPECT_DOUBLE_EQ(record.barCount, 2.0);
    EXPECT_EQ(std::u16string(record.steelClass), u"B500B");
    EXPECT_EQ(std::u16string(record.layerName), u"Bars");
    EXPECT_TRUE(boxes().empty());

    CInsertToPlaneData data;
    uint32_t type = 99;
    ASSERT_TRUE(stored(&data, &type));
    EXPECT_EQ(type, 0u);
    EXPECT_DOUBLE_EQ(data.getDistance(0, 1), 0.15);  // storage units again
    EXPECT_DOUBLE_EQ(data.getLength(0), 1.0);
    EXPECT_EQ(data.getSteelClass(0), 0);  // the class the filling chose, for both sets
    EXPECT_EQ(data.getSteelClass(2), 0);
    EXPECT_EQ(data.getDistanceChoice(0), 1);
}

// Without a registry to read, the defaults are storage values all the same: they are shown converted.
TEST_F(PlaneDialog, DefaultsConvertedWithoutARegistry)
{
    win::registrySetPath((dir / "missing" / "registry.db").string());
    InsertToPlaneParams record;
    const int32_t answer = run(u"ok", record);
    win::registrySetPath((dir / "registry.db").string());
    EXPECT_EQ(answer, 1);
    EXPECT_DOUBLE_EQ(record.distances[1], 150.0);
    EXPECT_DOUBLE_EQ(record.length, 1000.0);
    EXPECT_FALSE(stored());
}

// Cancel, a failed exchange and the picks write nothing into the registry; the current cut is made the
// current view at the first showing only, and not at all for a given bar.
TEST_F(PlaneDialog, SettingsWrittenOnlyAtOk)
{
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"expect 145 { click 1228 }\nexpect 145 { click 1101 }\nexpect 145 { cancel }", record), 0);
    EXPECT_FALSE(stored());
    char16_t name[100] = {};
    EXPECT_EQ(GetProcAs<int32_t (*)(char16_t*)>(plugin, "ViewCb_MadeCurrent")(name), 1);
    EXPECT_EQ(std::u16string(name), u"Cut A");

    setLayers(u"Bars", -1);  // the layer dialog fails: the exchange ends with -1
    EXPECT_EQ(run(u"expect 145 { click 1196 }", record), -1);
    EXPECT_FALSE(stored());
    EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)()>(layers, "Layers_Log")()), u"list 2;group 2 0 1;");

    GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(1, u"Cut A");
    InsertToPlaneParams given;
    given.barGiven = 1;
    EXPECT_EQ(run(u"ok", given), 1);
    EXPECT_EQ(GetProcAs<int32_t (*)(char16_t*)>(plugin, "ViewCb_MadeCurrent")(nullptr), 0);
    EXPECT_TRUE(stored());

    // Without the current cut's name the exchange fails before anything shows.
    GetProcAs<void (*)(uint8_t, const char16_t*)>(plugin, "ViewCb_SetCut")(0, u"");
    EXPECT_EQ(run(u"", record), -1);
}

// The settings are read once per exchange: a distance typed before a pick is still there at the second
// showing, though the registry holds another one.
TEST_F(PlaneDialog, SettingsReadOncePerExchange)
{
    CInsertToPlaneData data = settings(0, 3, 0);
    data.setDistanceChoice(0, 0);
    data.setDistance(0, 0, 0.2);
    store(data);
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"expect 145 { type 1213 \"300\"; key 1213 enter; click 1228 }\nexpect 145 { ok }", record), 1);
    EXPECT_EQ(record.layout, 3);
    EXPECT_EQ(record.distanceChoice, 0);
    EXPECT_DOUBLE_EQ(record.distances[0], 300.0);
    EXPECT_TRUE(boxes().empty());
}

// Layouts 0, 1 and 5 to 9 give distance 1 whatever was stored; 2 to 4 keep it. Bit 1 of the flags tells a
// layout above 4.
TEST_F(PlaneDialog, LayoutsThatForceDistanceOne)
{
    for (int32_t layout = 0; layout <= 9; ++layout) {
        CInsertToPlaneData data = settings(0, layout, 0);
        data.setDistanceChoice(0, 2);
        store(data);
        InsertToPlaneParams record;
        EXPECT_EQ(run(u"ok", record), 1) << layout;
        EXPECT_EQ(record.layout, layout);
        EXPECT_EQ(record.distanceChoice, layout >= 2 && layout <= 4 ? 2 : 1) << layout;
        EXPECT_EQ((record.flags & 2) != 0, layout > 4) << layout;
    }
}

// Layout 2: style 1 cannot be chosen (a remembered 1 becomes 2), edge 2 is disabled; the bar count is open
// with style 2 (the box of a refused count shows it).
TEST_F(PlaneDialog, LayoutTwoTurnsStyleOneIntoTwo)
{
    store(settings(0, 2, 1));
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"type 1214 \"1\"; key 1214 enter; type 1214 \"4\"; key 1214 enter; ok", record), 1);
    EXPECT_EQ(record.style, 2);
    EXPECT_DOUBLE_EQ(record.barCount, 4.0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].box, u"Give a whole number of bars.");
    for (int id : {1217, 1103, 1187, 1104, 1106, 1137, 1138}) EXPECT_FALSE(seen[0].enabled[id]) << id;
    EXPECT_EQ(seen[0].checked[1218], 1);
    for (int id : {1223, 1224, 1225, 1213, 1221, 1222}) EXPECT_FALSE(seen[0].enabled[id]) << id;
    EXPECT_TRUE(seen[0].enabled[1214]);
    EXPECT_FALSE(seen[0].enabled[1215]);

    CInsertToPlaneData data;
    ASSERT_TRUE(stored(&data));
    EXPECT_EQ(data.getStyle(0), 2);
}

// The typed checks, before any rounding: a refused value shows its message (again when OK takes the focus
// from it) and is not taken.
TEST_F(PlaneDialog, TypedValuesCheckedBeforeRounding)
{
    const struct {
        int32_t layout, style, edit;
        const char16_t* typed;
        const char16_t* message;  // null: taken
        double InsertToPlaneParams::*field;
        double expected;
    } cases[] = {
        {0, 2, 1214, u"1", u"Give a whole number of bars.", &InsertToPlaneParams::barCount, 2.0},
        {0, 2, 1214, u"0.5", u"Give a whole number of bars.", &InsertToPlaneParams::barCount, 2.0},
        {0, 2, 1214, u"2.7", nullptr, &InsertToPlaneParams::barCount, 2.0},
        {0, 2, 1214, u"7.9", nullptr, &InsertToPlaneParams::barCount, 7.0},
        {0, 3, 1215, u"0", u"Give a whole number of bars.", &InsertToPlaneParams::barsPerLength, 1.0},
        {0, 3, 1215, u"1.9", nullptr, &InsertToPlaneParams::barsPerLength, 1.0},
        {0, 3, 1215, u"3.5", nullptr, &InsertToPlaneParams::barsPerLength, 3.0},
        {5, 2, 1243, u"360", u"Give an angle from 0 up to 360.", &InsertToPlaneParams::angle, 0.0},
        {5, 2, 1243, u"359.9", nullptr, &InsertToPlaneParams::angle, 359.9 * M_PI / 180},
        {0, 2, 1255, u"0", u"Give a positive number.", &InsertToPlaneParams::length, 1000.0},
        {0, 2, 1255, u"2500", nullptr, &InsertToPlaneParams::length, 2500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        win::msgBoxClear();
        store(settings(0, c.layout, c.style));
        InsertToPlaneParams record;
        const std::u16string edit = win::intToText(c.edit);
        EXPECT_EQ(run(u"type " + edit + u" \"" + c.typed + u"\"; key " + edit + u" enter; ok", record), 1);
        const std::vector<std::u16string> shown = boxes();
        if (c.message) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown, std::vector<std::u16string>(shown.size(), c.message));
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_NEAR(record.*c.field, c.expected, 1e-9);
    }
}

// Typing an edge-1 axis below half the diameter keeps the negative cover; with layout 2 and style 0 the
// axis may not lie beyond the given distance, and a smaller distance becomes the axis.
TEST_F(PlaneDialog, EdgeOneAxisTyped)
{
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"type 1135 \"3\"; key 1135 enter; ok", record), 1);
    EXPECT_DOUBLE_EQ(record.axis1, 3.0);
    EXPECT_DOUBLE_EQ(record.cover1, 3.0 - kDiameter / 2);

    CInsertToPlaneData data = settings(0, 2, 0);
    data.setDistanceChoice(0, 0);
    store(data);
    EXPECT_EQ(run(u"type 1135 \"200\"; key 1135 enter; type 1135 \"50\"; key 1135 enter; "
                  u"type 1213 \"30\"; key 1213 enter; ok",
                  record),
              1);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{u"The axis lies beyond the distance."});
    EXPECT_DOUBLE_EQ(record.distances[0], 30.0);
    EXPECT_DOUBLE_EQ(record.axis1, 30.0);
    EXPECT_DOUBLE_EQ(record.cover1, 30.0 - kDiameter / 2);
}

// The spacing questions: a spacing below the minimum asks 5174 until it is accepted, and the record
// remembers the acceptance; one above the maximum still asks 5175, and accepting that makes 5174 ask again.
TEST_F(PlaneDialog, SpacingQuestionsRememberedInTheRecord)
{
    InsertToPlaneParams record;
    const std::u16string below = u"The spacing is below the minimum. Use it?",
                         above = u"The spacing is above the maximum. Use it?";
    EXPECT_EQ(run(u"type 1221 \"10\"; key 1221 enter; answer no; ok; answer yes; ok", record), 1);
    EXPECT_EQ(boxes(), (std::vector<std::u16string>{below, below}));
    EXPECT_EQ(record.spacingAnswer, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen[0].enabled[1221]);

    win::msgBoxClear();
    EXPECT_EQ(run(u"ok", record), 1);  // the remembered 10 mm, accepted before
    EXPECT_TRUE(boxes().empty());

    EXPECT_EQ(run(u"type 1221 \"500\"; key 1221 enter; answer yes; ok", record), 1);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{above});
    EXPECT_EQ(record.spacingAnswer, 2);

    win::msgBoxClear();
    EXPECT_EQ(run(u"type 1221 \"10\"; key 1221 enter; answer no; ok; cancel", record), 0);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{below});
    EXPECT_EQ(record.spacingAnswer, 2);

    // Styles 2 and 3 give no spacing: nothing is asked.
    win::msgBoxClear();
    store(settings(0, 0, 2));
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_TRUE(boxes().empty());
}

// The layer name is cut to 49 characters; without a layer the record names layer "0".
TEST_F(PlaneDialog, LayerNames)
{
    const std::u16string sixty = u"L" + std::u16string(58, u'x') + u"9";
    ASSERT_EQ(sixty.size(), 60u);
    setLayers(sixty.c_str());
    InsertToPlaneParams record;
    std::fill(std::begin(record.layerName), std::end(record.layerName), u'#');
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(std::u16string(record.layerName), sixty.substr(0, 49));
    EXPECT_EQ(record.layerName[50], u'\0');

    setLayers(u"");
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(std::u16string(record.layerName), u"0");
}

// An angle pick whose input cannot run (the base plug-in without angle input) ends and keeps the angle.
TEST_F(PlaneDialog, AnglePickWithoutInputKeepsTheAngle)
{
    store(settings(0, 5, 0));
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"expect 145 { type 1243 \"30\"; key 1243 enter; click 1242 }\nexpect 145 { ok }", record), 1);
    EXPECT_NEAR(record.angle, 30 * M_PI / 180, 1e-12);
}

// The steel class and the diameter of a bar picked in the drawing (picks 11 and 13) become the current
// type's; without a bar they stay.
TEST_F(PlaneDialog, SteelAndDiameterOfAPickedBar)
{
    auto pickedBar = GetProcAs<void (*)(const char16_t*, double)>(plugin, "ViewCb_SetPickedBar");
    pickedBar(u"B500B", 12.0);
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"expect 145 { click 1312 }\nexpect 145 { click 1236 }\nexpect 145 { ok }", record), 1);
    EXPECT_DOUBLE_EQ(record.diameter, 12.0);
    EXPECT_DOUBLE_EQ(record.axis1, 12.0 / 2);
    EXPECT_EQ(std::u16string(record.steelClass), u"B500B");
    CInsertToPlaneData data;
    ASSERT_TRUE(stored(&data));
    EXPECT_EQ(data.getDiameterIndex(0), 2);  // 8, 10, 12
    EXPECT_EQ(data.getDiameterIndex(2), 0);

    pickedBar(u"", 0.0);
    EXPECT_EQ(run(u"expect 145 { click 1312 }\nexpect 145 { ok }", record), 1);
    EXPECT_DOUBLE_EQ(record.diameter, 12.0);
    pickedBar(u"B500B", 14.0);  // a diameter the class lacks
    EXPECT_EQ(run(u"expect 145 { click 1312 }\nexpect 145 { ok }", record), 1);
    EXPECT_DOUBLE_EQ(record.diameter, 12.0);
}

// Types 0 and 1 share their settings, type 2 has its own; the caption names the element and the type; the
// type is remembered.
TEST_F(PlaneDialog, LayingTypesAndCaption)
{
    GetProcAs<void (*)(const char16_t*)>(formwork, "Formwork_SetElement")(u"Wall 1");
    CInsertToPlaneData data = settings(0, 4, 2);
    data.setLayout(2, 6);
    data.setStyle(2, 2);
    data.setBarCount(2, 9.0);
    store(data, 1);
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"type 1214 \"1\"; key 1214 enter; type 1214 \"3\"; key 1214 enter; click 1206; "
                  u"type 1214 \"0\"; key 1214 enter; type 1214 \"5\"; key 1214 enter; ok",
                  record),
              1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, u"Insert to plane Wall 1 >> Stirrups");
    EXPECT_EQ(seen[1].caption, u"Insert to plane Wall 1 >> Others");
    EXPECT_EQ(record.layingType, 2);
    EXPECT_EQ(record.layout, 6);
    EXPECT_DOUBLE_EQ(record.barCount, 5.0);
    uint32_t type = 99;
    ASSERT_TRUE(stored(&data, &type));
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(data.getLayout(0), 4);
    EXPECT_DOUBLE_EQ(data.getBarCount(1), 3.0);
    EXPECT_DOUBLE_EQ(data.getBarCount(2), 5.0);
}

// A stored record of another size keeps the defaults, a choice out of range takes its default.
TEST_F(PlaneDialog, StoredRecordsOfOtherSizesOrChoices)
{
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", key().c_str()));
        uint8_t image[CInsertToPlaneData::kImageSize];
        settings(0, 3, 2).toImage(image);
        reg.SetTzBin(u"CInsertToPlaneData", image, sizeof image - 8);
        reg.CloseTzKey();
    }
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(record.layout, 0);
    EXPECT_EQ(record.style, 0);

    CInsertToPlaneData data = settings(0, 12, 7);
    data.setDistanceChoice(0, 5);
    data.setEdge1Given(0, -3);
    store(data);
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(record.layout, 0);
    EXPECT_EQ(record.style, 0);
    EXPECT_EQ(record.distanceChoice, 1);
}

// After OK the record takes "Modify" of the placing dialogs' line page for layouts 0 and 1, and "Modify",
// the skip flag and the skip length of their curve page for the other layouts.
TEST_F(PlaneDialog, ModificationValuesOfThePlacingPages)
{
    InsertToPlaneParams record;
    record.skipFlag = 7;
    EXPECT_EQ(run(u"ok", record), 1);  // nothing stored: the fields stay
    EXPECT_EQ(record.modifyMode, 0);
    EXPECT_EQ(record.skipFlag, 7);
    {
        TzRegistry reg(0, u"PvReoReg.dll");
        EXPECT_FALSE(reg.testTzKey(u"PvReoInsert", u"CInsPageLineModify"));
        const uint32_t lineModify = 2, curveModify = 3, skip = 1;
        const double length = 0.25;
        ASSERT_TRUE(reg.openTzKey(u"PvReoInsert", u"CInsPageLineModify"));
        reg.SetTzDword(u"Modify", &lineModify);
        reg.CloseTzKey();
        ASSERT_TRUE(reg.openTzKey(u"PvReoInsert", u"CInsPageCurveModify"));
        reg.SetTzDword(u"Modify", &curveModify);
        reg.SetTzDword(u"VynechatFlag", &skip);
        reg.SetTzBin(u"Vynechat", &length, sizeof length);
        reg.CloseTzKey();
    }
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(record.modifyMode, 2);
    EXPECT_EQ(record.skipFlag, 7);
    store(settings(0, 3, 0));
    EXPECT_EQ(run(u"ok", record), 1);
    EXPECT_EQ(record.modifyMode, 3);
    EXPECT_EQ(record.skipFlag, 1);
    EXPECT_DOUBLE_EQ(record.skipLength, 250.0);
}

// The dialog after a scripted run, for a person to look at.
TEST_F(PlaneDialog, Snapshot)
{
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR_PARENT, 1);
    GetProcAs<void (*)(const char16_t*)>(formwork, "Formwork_SetElement")(u"Slab 2");
    store(settings(0, 3, 1));
    InsertToPlaneParams record;
    EXPECT_EQ(run(u"type 1214 \"5\"; key 1214 enter; snapshot insert_to_plane; ok", record), 1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR_PARENT) / "insert_to_plane.png"));
}

}  // namespace

// The sheet's per-group settings as stored bytes, and the mark gaps walked through a bar plug-in of the
// tests' own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "ItemNumberSpace.h"
#include "ProcAddress.h"
#include "ShapeGroupSettings.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

std::string hex(const uint8_t* bytes, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) out += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
    return out;
}

}  // namespace

TEST(ShapeGroupSettings, DefaultsAsStoredBytes)
{
    uint8_t image[ShapeGroupSettings::kImageSize];
    ShapeGroupSettings().toImage(image);
    EXPECT_EQ(hex(image, sizeof image),
              "ffffffffffffffffffffffff"  // steel class
              "000000000000000000000000"  // diameter
              "000000000200000000000000"  // end treatment
              "ffffffffffffffffffffffff"  // first rounding
              "000000000000000000000000"  // second rounding
              "000000000000000000000000"  // end flags
              "ffffffffffffffffffffffff");  // dimension reference
}

TEST(ShapeGroupSettings, RoundTripAndValuesOutOfRangeReadAsDefaults)
{
    ShapeGroupSettings s;
    s.setSteelClass(1, 4);
    s.setDiameter(2, 7);
    s.setEndTreatment(0, 3);
    s.setRounding(1, 2, 5);
    s.setEndFlags(2, 1, 1);
    s.setDimensionReference(0, 1);
    uint8_t image[ShapeGroupSettings::kImageSize];
    s.toImage(image);
    ShapeGroupSettings back;
    ASSERT_TRUE(back.fromImage(image, sizeof image));
    EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);

    // A damaged value: end treatment 9 of group 1, end flags -4 of group 0, dimension reference 7 of
    // group 2, steel class -5 of group 0; the neighbours stay.
    auto put = [&](int field, int group, int32_t v) { std::memcpy(image + 4 * (3 * field + group), &v, 4); };
    put(2, 1, 9);
    put(5, 0, -4);
    put(6, 2, 7);
    put(0, 0, -5);
    ASSERT_TRUE(back.fromImage(image, sizeof image));
    EXPECT_EQ(back.endTreatment[1], 2);
    EXPECT_EQ(back.endTreatment[0], 3);
    EXPECT_EQ(back.endFlags[0], 0);
    EXPECT_EQ(back.endFlags[2], 3);
    EXPECT_EQ(back.dimensionReference[2], -1);
    EXPECT_EQ(back.dimensionReference[0], 1);
    EXPECT_EQ(back.steelClass[0], -1);
    EXPECT_EQ(back.steelClass[1], 4);

    ShapeGroupSettings untouched;
    EXPECT_FALSE(untouched.fromImage(image, 80));
    EXPECT_EQ(untouched.endTreatment[1], 2);
}

TEST(ShapeGroupSettings, AccessorsAndApply)
{
    ShapeGroupSettings s;
    int32_t start = 9, end = 9;
    s.endFlags[0] = 3;
    s.getEndFlags(0, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
    s.endFlags[1] = 0;
    s.setEndFlags(1, 1, 5);
    EXPECT_EQ(s.endFlags[1], 1);
    s.setEndFlags(1, 0, 1);
    EXPECT_EQ(s.endFlags[1], 2);
    int32_t d = 9;
    s.diameter[0] = -1;
    s.getDiameter(0, d);
    EXPECT_EQ(d, 0);
    d = 9;
    s.getDiameter(3, d);
    EXPECT_EQ(d, 9);
    s.setSteelClass(-1, 5);
    EXPECT_EQ(s.steelClass[0], -1);

    BarDialogParams record;
    record.bendKind = 1;
    s.applyTo(&record);
    EXPECT_EQ(record.outerDimensions, -1);
    EXPECT_EQ(record.anchor.anchorEnds, 2);
    EXPECT_EQ(record.anchor.anchorChoice, 2);
    s.applyTo(nullptr);
}

namespace {

class MarkGaps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        HMODULE odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        set(13, 5120, u"Give a positive mark.");
        set(13, 5130, u"Give a mark within %s.");
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
    }
    void SetUp() override { win::msgBoxClear(); }
    void setGaps(const std::vector<int32_t>& bounds)
    {
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetGaps")(bounds.data(),
                                                                              int32_t(bounds.size() / 2));
    }
    static std::vector<std::u16string> shown()
    {
        std::vector<std::u16string> texts;
        for (const win::MsgBoxRecord& r : win::msgBoxLog()) texts.push_back(r.text);
        return texts;
    }
    static inline HMODULE plugin = nullptr;
};

}  // namespace

TEST_F(MarkGaps, WalkThreeGapsAndBack)
{
    setGaps({2, 2, 4, 6, 9, 9});
    ItemNumberSpace space;
    ASSERT_TRUE(space.initFirstSpace());
    EXPECT_EQ(space.mode, 3);
    EXPECT_EQ(space.chosenMark, 2);
    CString range, mark;
    struct Step {
        bool forward;
        int32_t mode;
        const char16_t* range;
        const char16_t* mark;
    };
    for (const Step& s : std::vector<Step>{{true, 4, u"4 - 6", u"4"},
                                           {true, 2, u"9 - 9", u"9"},
                                           {false, 4, u"4 - 6", u"4"},
                                           {false, 3, u"2 - 2", u"2"}}) {
        ASSERT_TRUE(s.forward ? space.nextSpace(range, mark) : space.prevSpace(range, mark));
        EXPECT_EQ(space.mode, s.mode);
        EXPECT_EQ(std::u16string(range.GetString()), s.range);
        EXPECT_EQ(std::u16string(mark.GetString()), s.mark);
    }
}

TEST_F(MarkGaps, FailedStepKeepsTheGap)
{
    setGaps({5, 5});
    ItemNumberSpace space;
    ASSERT_TRUE(space.initFirstSpace());
    EXPECT_EQ(space.mode, 1);
    CString range = u"kept", mark = u"kept";
    EXPECT_FALSE(space.nextSpace(range, mark));
    EXPECT_FALSE(space.prevSpace(range, mark));
    EXPECT_EQ(space.gapFirst, 5);
    EXPECT_EQ(space.gapLast, 5);
    EXPECT_EQ(space.chosenMark, 5);
    EXPECT_EQ(space.mode, 1);
    EXPECT_EQ(std::u16string(range.GetString()), u"kept");
    space.formatRange(range);
    EXPECT_EQ(std::u16string(range.GetString()), u"5 - 5");
    EXPECT_EQ(space.gapSize(), 1);
}

TEST_F(MarkGaps, NoGapLeavesModeZero)
{
    setGaps({});
    ItemNumberSpace space;
    EXPECT_TRUE(space.initFirstSpace());
    EXPECT_EQ(space.mode, 0);
    space.setTypedMark(8);
    EXPECT_EQ(space.markToUse(), 8);
}

TEST_F(MarkGaps, ParsingTypedAndGapMarks)
{
    setGaps({12, 15});
    ItemNumberSpace space;
    ASSERT_TRUE(space.initFirstSpace());
    space.setTypedMark(3);
    struct Case {
        const char16_t* text;
        bool ok;
        int32_t typed;
    };
    for (const Case& c : std::vector<Case>{{u"0", false, 3}, {u"-3", false, 3}, {u"12abc", true, 12}, {u" 7", true, 7}})
        EXPECT_EQ(space.parseItem(nullptr, CString(c.text)), c.ok) << win::utf16ToUtf8(c.text);
    EXPECT_EQ(space.typedMark, 7);
    for (const char16_t* text : {u"12", u"15", u"11", u"16"}) space.parseItemInSpace(nullptr, CString(text));
    EXPECT_EQ(space.chosenMark, 15);
    EXPECT_EQ(shown(), (std::vector<std::u16string>{u"Give a positive mark.", u"Give a positive mark.",
                                                    u"Give a mark within 12 - 15.", u"Give a mark within 12 - 15."}));
    EXPECT_EQ(space.markToUse(), 7);
    space.choice = 0;
    EXPECT_EQ(space.markToUse(), 15);
}

// ---- the shape type page's record

#include <filesystem>

#include "TypTvaryData.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "win/registry.h"

namespace {

class PageRecord : public MarkGaps {
protected:
    void SetUp() override
    {
        MarkGaps::SetUp();
        file = (std::filesystem::temp_directory_path() /
                ("bar_ui_page_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                   .string();
        std::filesystem::remove(file);
        win::registrySetPath(file);
        HMODULE base = GetModuleHandleW(u"PvReoBase.orx");
        GetProcAs<void (*)(double)>(base, "CatalogueBase_SetUnits")(1000.0);  // display units: mm
    }
    void TearDown() override
    {
        // The registry may still hold the file open: SQLite's companions go too.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
        MarkGaps::TearDown();
    }
    std::string file;
};

}  // namespace

TEST_F(PageRecord, GoldenBytesAndRegistryRoundTrip)
{
    CTypTvaryData record;
    uint8_t image[CTypTvaryData::kImageSize];
    record.write(image);
    EXPECT_EQ(hex(image, sizeof image),
              "0100000032000000640000000000000000000000000000000000000000000000"
              "00000000000000000000000000000000");

    record.setShapeType(1, 54);
    record.setVariant(1, 2);
    record.setMandrelDiameter(1, 32.0);  // display units
    record.setShapeType(3, 7);
    TzRegistry registry(0, u"PvReoReg.dll");
    UnitsAndInputs units;
    ASSERT_TRUE(registry.openTzKey(u"PvReoBar", u"BarPage_1"));
    ASSERT_TRUE(record.store(registry, units));
    EXPECT_EQ(record.mandrelDiameter(1), 32.0);
    uint8_t stored[CTypTvaryData::kImageSize] = {};
    ASSERT_TRUE(registry.GetTzBin(u"CTypTvaryData", stored, sizeof stored));
    double storedDiameter = 0;
    std::memcpy(&storedDiameter, stored + 32, 8);
    EXPECT_DOUBLE_EQ(storedDiameter, 0.032);

    CTypTvaryData back;
    EXPECT_TRUE(back.load(registry, units));
    registry.CloseTzKey();
    EXPECT_EQ(back.shapeType(1), 54);
    EXPECT_EQ(back.variant(1), 2);
    EXPECT_DOUBLE_EQ(back.mandrelDiameter(1), 32.0);
    EXPECT_EQ(back.shapeType(3), 0);
}

TEST(PageRecordImage, ValuesOutOfRangeReadAsDefaults)
{
    CTypTvaryData source;
    source.shapeTypes[0] = 54;   // a stirrup in group 0
    source.shapeTypes[1] = 69;
    source.shapeTypes[2] = 124;  // no such type
    source.variants[1] = -3;
    source.variants[2] = 4;
    source.mandrelDiameters[0] = -1.0;
    source.mandrelDiameters[1] = std::nan("");
    source.mandrelDiameters[2] = 25.0;
    uint8_t image[CTypTvaryData::kImageSize];
    source.write(image);
    CTypTvaryData read;
    ASSERT_TRUE(read.read(image, sizeof image));
    EXPECT_EQ(read.shapeType(0), 1);
    EXPECT_EQ(read.shapeType(1), 69);
    EXPECT_EQ(read.shapeType(2), 100);
    EXPECT_EQ(read.variant(1), 0);
    EXPECT_EQ(read.variant(2), 4);
    EXPECT_EQ(read.mandrelDiameter(0), 0.0);
    EXPECT_EQ(read.mandrelDiameter(1), 0.0);
    EXPECT_EQ(read.mandrelDiameter(2), 25.0);
    EXPECT_FALSE(read.read(image, 40));
}

// Without a stored value the record keeps its display units: it is not converted a second time.
TEST_F(PageRecord, NothingReadNothingConverted)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    UnitsAndInputs units;
    ASSERT_TRUE(registry.openTzKey(u"PvReoBar", u"BarPage_1"));
    CTypTvaryData record;
    record.setMandrelDiameter(0, 40.0);
    EXPECT_FALSE(record.load(registry, units));
    EXPECT_FALSE(record.load(registry, units));
    registry.CloseTzKey();
    EXPECT_EQ(record.mandrelDiameter(0), 40.0);
}

TEST(MandrelRequest, TextsCutTo49Characters)
{
    const std::u16string longGrade(80, u'G');
    const BarStartParams request = MandrelRequest(longGrade.c_str(), u"C30/37", 12.0, 2.0);
    EXPECT_EQ(std::u16string(request.steelClassText), std::u16string(49, u'G'));
    EXPECT_EQ(std::u16string(request.concreteClassText), u"C30/37");
    EXPECT_EQ(request.barDiameterMm, 12.0);
    EXPECT_EQ(request.scale, 2.0);
    EXPECT_EQ(request.mandrelDiameter, 0.0);
    const BarStartParams none = MandrelRequest(nullptr, nullptr, 0.0, 1.0);
    EXPECT_EQ(none.steelClassText[0], 0);
}

// ---- helpers of the application object

#include "BarApp.h"

TEST_F(MarkGaps, CoverAndAxisTexts)
{
    struct Case {
        const char16_t* first;
        const char16_t* second;
        bool firstEdited;
        const char16_t* firstAfter;
        const char16_t* secondAfter;
    };
    for (const Case& c : std::vector<Case>{{u"0.05", u"x", true, u"0.05", u"0.04"},
                                           {u"x", u"0.03", false, u"0.04", u"0.03"},
                                           {u"", u"", true, u"0.00", u"-0.01"}}) {
        CString first(c.first), second(c.second);
        CBarApp::SyncCoverAxisTexts(first, second, c.firstEdited, 0.02);
        EXPECT_EQ(std::u16string(first.GetString()), c.firstAfter);
        EXPECT_EQ(std::u16string(second.GetString()), c.secondAfter);
    }
}

TEST_F(MarkGaps, MarksIntoACombo)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, u"Static", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 1001));
    CBarApp app;
    ASSERT_TRUE(app.bar.bindAll());
    ASSERT_TRUE(app.fillBarNumberCombo(combo, true));
    ASSERT_EQ(combo.GetCount(), 2);
    CString text;
    combo.GetLBText(1, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"5,1");
    EXPECT_EQ(combo.GetItemData(1), 1u);
    combo.ResetContent();
    ASSERT_TRUE(app.fillBarNumberCombo(combo, false));
    EXPECT_EQ(combo.GetCount(), 3);
    combo.GetLBText(2, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"8");
    EXPECT_EQ(combo.GetItemData(2), 2u);  // a null text is passed over
    parent.DestroyWindow();
}

// ---- the shape type page's state and its end treatment rules

#include "CallFunctions.h"
#include "TypTvaryState.h"

namespace {

// The page's key under the concrete standard in force.
std::u16string pageKey()
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"BarPage_1", key, 64);
    return key;
}

}  // namespace

// Nothing stored, plain definition: group 0 with type 1 (no mandrel diameter of the user's) and end
// treatment 0; group 1 opened the first time fixes the stirrup's hooks.
TEST_F(PageRecord, FirstRunGroupZeroThenGroupOne)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    UnitsAndInputs units;
    TypTvaryState page;
    page.load(registry, units, -1);
    ASSERT_TRUE(page.applySheetMode(-1));
    EXPECT_EQ(page.shapeGroup, 0);
    EXPECT_EQ(page.itemNumbering, 0);
    EXPECT_EQ(page.record.shapeType(0), 1);
    EXPECT_TRUE(BendDiameterFixed(page.record.shapeType(0)));

    ShapeGroupSettings groups;
    int32_t index = -1, atStart = -1, atEnd = -1;
    groups.getEndTreatment(0, index);
    groups.getEndFlags(0, atStart, atEnd);
    EXPECT_EQ(ShapeTypeEndRule(1, 0, index, atStart, atEnd).endTreatment, 0);

    EXPECT_EQ(page.record.shapeType(1), 50);
    groups.getEndTreatment(1, index);
    groups.getEndFlags(1, atStart, atEnd);
    const EndRule rule = ShapeTypeEndRule(50, 1, index, atStart, atEnd);
    StoreEndRule(rule, groups, 1);
    groups.getEndTreatment(1, index);
    groups.getEndFlags(1, atStart, atEnd);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(atEnd, 1);
    EXPECT_TRUE(rule.locked);
    EXPECT_EQ(rule.combo, Enable::Off);
    EXPECT_EQ(rule.atStartCheck, Enable::Off);
    EXPECT_EQ(rule.atEndCheck, Enable::Off);
    EXPECT_EQ(rule.button, Enable::On);
}

// The shape group is the caller's when the sheet serves one group: "Ohyby" is neither read nor written.
TEST_F(PageRecord, SheetModeFixesTheGroupAndLeavesOhyby)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    UnitsAndInputs units;
    ASSERT_TRUE(registry.openTzKey(u"PvReoBar", pageKey().c_str()));
    const uint32_t two = 2, one = 1, seven = 7;
    registry.SetTzDword(u"Ohyby", &two);
    registry.SetTzDword(u"Item", &one);
    registry.CloseTzKey();

    TypTvaryState page;
    page.load(registry, units, 1);
    ASSERT_TRUE(page.applySheetMode(1));
    EXPECT_EQ(page.shapeGroup, 0);
    EXPECT_EQ(page.itemNumbering, 1);
    page.separator = 3;
    page.save(registry, units, 1);

    TypTvaryState plain;
    plain.load(registry, units, -1);
    EXPECT_EQ(plain.shapeGroup, 2);
    EXPECT_EQ(plain.separator, 3);

    TypTvaryState second;
    second.load(registry, units, 2);
    EXPECT_TRUE(second.applySheetMode(2));
    EXPECT_EQ(second.shapeGroup, 1);
    EXPECT_FALSE(TypTvaryState().applySheetMode(0));

    // A damaged group reads as group 0 rather than indexing past the three groups.
    ASSERT_TRUE(registry.openTzKey(u"PvReoBar", pageKey().c_str()));
    registry.SetTzDword(u"Ohyby", &seven);
    registry.CloseTzKey();
    TypTvaryState damaged;
    damaged.load(registry, units, -1);
    EXPECT_EQ(damaged.shapeGroup, 0);
}

TEST(ShapeTypeEndRule, ByShapeType)
{
    struct Case {
        int32_t type, group, index, atStart, atEnd;
        int32_t wantIndex, wantStart, wantEnd, viewMode;
        Enable combo, button, checks;
        bool storeTreatment;
    };
    const Enable on = Enable::On, off = Enable::Off, same = Enable::Unchanged;
    const Case cases[] = {
        {54, 1, 2, 0, 0, 2, 1, 1, 3, on, on, off, true},
        {54, 1, 0, 0, 0, 3, 1, 1, 3, on, on, off, true},
        {54, 1, 4, 0, 0, 3, 1, 1, 3, on, on, off, true},
        {14, 0, 1, 1, 1, 4, 0, 0, 0, on, off, off, true},
        {56, 1, 1, 1, 1, 4, 0, 0, 0, off, off, off, true},
        {51, 1, 0, 0, 0, 2, 1, 1, 0, off, on, off, true},
        {67, 1, 0, 0, 0, 3, 1, 1, 3, on, on, on, true},
        {2, 1, -1, 0, 0, 2, 0, 0, 0, on, on, on, true},   // first showing of the group: its default
        {2, 2, -1, 1, 0, 0, 1, 0, 1, on, on, on, true},
        {2, 0, 4, 1, 1, 4, 1, 1, 0, on, off, off, false},
        {2, 0, 1, 0, 1, 1, 0, 1, 2, on, on, on, false},
        {2, 0, 9, 1, 1, 9, 1, 1, 3, on, same, same, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.index);
        const EndRule rule = ShapeTypeEndRule(c.type, c.group, c.index, c.atStart, c.atEnd);
        EXPECT_EQ(rule.endTreatment, c.wantIndex);
        EXPECT_EQ(rule.atStart, c.wantStart);
        EXPECT_EQ(rule.atEnd, c.wantEnd);
        EXPECT_EQ(rule.viewMode, c.viewMode);
        EXPECT_EQ(rule.combo, c.combo);
        EXPECT_EQ(rule.button, c.button);
        EXPECT_EQ(rule.atStartCheck, c.checks);
        EXPECT_EQ(rule.atEndCheck, c.checks);
        EXPECT_EQ(rule.storeTreatment, c.storeTreatment);
        EXPECT_EQ(rule.flipEnabled, c.type != 54);
        EXPECT_EQ(rule.locked, c.type == 51);
    }
}

// The page's part of the definition: the group's stored mandrel diameter (not what the edit shows), the
// item flag by laying kind, the sub-numbering into the call.
TEST(TypTvaryState, FillBarParams)
{
    TypTvaryState page;
    page.shapeGroup = 1;
    page.record.setMandrelDiameter(1, 48.0);
    page.record.setMandrelDiameter(0, 20.0);
    page.itemNumbering = 1;
    page.separator = 2;
    page.numberingStyle = 3;
    const struct {
        int32_t layingKind, itemNumbering;
        bool item;
    } cases[] = {{1, 0, true}, {6, 0, true}, {9, 0, true}, {-1, 1, false}, {2, 1, true}, {2, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layingKind);
        page.itemNumbering = c.itemNumbering;
        BarDialogParams params;
        params.bendDiameter = 99.0;
        BarSheetCall call;
        page.fillBarParams(call, params, c.layingKind, nullptr);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&params);
        int32_t group = 0;
        double mandrel = 0;
        std::memcpy(&group, bytes + 28, 4);
        std::memcpy(&mandrel, bytes + 128, 8);
        EXPECT_EQ(group, 1);
        EXPECT_EQ(mandrel, 48.0);
        EXPECT_EQ(bytes[836], c.item ? 1 : 0);
        EXPECT_EQ(call.itemNumbering, c.itemNumbering);
        EXPECT_EQ(call.itemSeparator, 2);
        EXPECT_EQ(call.itemStyle, 3);
    }
}

namespace {

struct ShapePointsCall {
    int32_t type, variant, group;
    int64_t cutView;
    OdDbObjectId second;
};
std::vector<ShapePointsCall> g_shapePointsCalls;
bool g_shapePointsAnswer = false;

bool recordShapePoints(int32_t type, int32_t variant, int32_t group, int64_t cutView, OdDbObjectId second)
{
    g_shapePointsCalls.push_back({type, variant, group, cutView, second});
    return g_shapePointsAnswer;
}

}  // namespace

// The current group's type and variant go to the plug-in, the group itself only for a plain definition;
// a cancelled input keeps the points taken before.
TEST(TypTvaryState, PickShapePoints)
{
    TypTvaryState page;
    page.shapeGroup = 1;
    page.record.setShapeType(1, 54);
    page.record.setVariant(1, 2);
    BarSheetCall call;
    std::memset(static_cast<void*>(&call.cutViewId), 0x21, sizeof call.cutViewId);
    std::memset(static_cast<void*>(&call.secondId), 0x42, sizeof call.secondId);
    g_shapePointsCalls.clear();

    g_shapePointsAnswer = false;
    page.pickShapePoints(recordShapePoints, call, -1);
    EXPECT_FALSE(page.geometryReady);
    g_shapePointsAnswer = true;
    page.pickShapePoints(recordShapePoints, call, 2);
    EXPECT_TRUE(page.geometryReady);
    g_shapePointsAnswer = false;
    page.pickShapePoints(recordShapePoints, call, -1);
    EXPECT_TRUE(page.geometryReady);
    page.pickShapePoints(nullptr, call, -1);

    ASSERT_EQ(g_shapePointsCalls.size(), 3u);
    EXPECT_EQ(g_shapePointsCalls[0].type, 54);
    EXPECT_EQ(g_shapePointsCalls[0].variant, 2);
    EXPECT_EQ(g_shapePointsCalls[0].group, 1);
    EXPECT_EQ(g_shapePointsCalls[1].group, -1);
    EXPECT_EQ(g_shapePointsCalls[0].cutView, 0x2121212121212121);
    EXPECT_EQ(std::memcmp(&g_shapePointsCalls[0].second, &call.secondId, sizeof call.secondId), 0);
}

namespace {

BarStartParams g_mandrelRequest;
int32_t g_mandrelAnswer = 2;

int32_t mandrelDialog(HWND, BarStartParams* request)
{
    g_mandrelRequest = *request;
    if (g_mandrelAnswer == 1) request->mandrelDiameter = 48.0;
    return g_mandrelAnswer;
}

}  // namespace

// The request carries the bar diameter in millimetres; only the dialog's OK (1) sets the group's mandrel
// diameter, in display units (millimetres here).
TEST_F(PageRecord, PickMandrelDiameter)
{
    UnitsAndInputs units;
    TypTvaryState page;
    page.shapeGroup = 2;
    page.record.setMandrelDiameter(2, 30.0);
    for (const int32_t answer : {2, -1, 1}) {
        SCOPED_TRACE(answer);
        g_mandrelAnswer = answer;
        page.pickMandrelDiameter(mandrelDialog, nullptr, u"B500B", 12.0, 50.0, units);
        EXPECT_EQ(std::u16string(g_mandrelRequest.steelClassText), u"B500B");
        EXPECT_DOUBLE_EQ(g_mandrelRequest.barDiameterMm, 12.0);
        EXPECT_EQ(g_mandrelRequest.scale, 50.0);
        EXPECT_DOUBLE_EQ(page.record.mandrelDiameter(2), answer == 1 ? 48.0 : 30.0);
    }
    EXPECT_EQ(page.record.mandrelDiameter(0), 0.0);
}

// The picks between two showings of a scheme dialog over the tests' base plug-in (its inputs answer from a
// queue, cancelled when it is empty), the view direction over doubles of the scheme plug-in and the 3D view
// dialog, the element and layer table over its double and the mark over the placement tests' item manager.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BarDllApp.h"
#include "ProcAddress.h"
#include "SchemePicks.h"
#include "SchemeRecords.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr int32_t kOk = 5100, kCancel = 5101;

HMODULE g_base = nullptr, g_plugin = nullptr, g_view = nullptr, g_items = nullptr, g_table = nullptr;

HMODULE Load(const char* path)
{
    HMODULE module = LoadLibraryW(win::utf8ToUtf16(path).c_str());
    EXPECT_NE(module, nullptr) << path << ": " << win::moduleLoadError();
    return module;
}

class SchemePicks_ : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_base = Load(SCHEME_TEST_CONTROLS_BASE);
        g_plugin = Load(SCHEME_TEST_PICKS "/PvReoBarSummary.orx");
        g_view = Load(SCHEME_TEST_PICKS "/PvReoSetView.dll");
        g_items = Load(SCHEME_TEST_ITEMS);
        g_table = Load(SCHEME_TEST_PICKS "/PvReoBarTable.dll");
    }
    void SetUp() override { GetProcAs<void (*)()>(g_base, "SchemeBase_Clear")(); }
    static void answer(std::vector<std::pair<int32_t, double>> answers)
    {
        for (const auto& [code, value] : answers)
            GetProcAs<void (*)(int32_t, double)>(g_base, "SchemeBase_Answer")(code, value);
    }
    static std::u16string log() { return GetProcAs<const char16_t* (*)()>(g_base, "SchemeBase_Log")(); }
    static size_t count(const std::u16string& what)
    {
        size_t n = 0;
        const std::u16string text = log();
        for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    UnitsAndInputs units;
};

// The field's degrees are the default; a pick comes back in degrees with three decimals, a distance with
// one; a cancelled pick leaves the field as it was.
TEST_F(SchemePicks_, AngleAndDistance)
{
    std::u16string field = u"45";
    answer({{kOk, 1.0}});
    EXPECT_TRUE(SchemePicks::PickAngle(units, 5638, field));
    EXPECT_EQ(field, u"57.296");
    EXPECT_NE(log().find(u"angle  0.785398;"), std::u16string::npos) << win::utf16ToUtf8(log());
    answer({{kCancel, 0.0}});
    EXPECT_FALSE(SchemePicks::PickAngle(units, 5638, field));
    EXPECT_EQ(field, u"57.296");

    field = u"12.5";
    answer({{kOk, 250.26}});
    EXPECT_TRUE(SchemePicks::PickDistance(units, 5636, field));
    EXPECT_EQ(field, u"250.3");
    EXPECT_NE(log().find(u"dist  12.5;"), std::u16string::npos) << win::utf16ToUtf8(log());
    EXPECT_FALSE(SchemePicks::PickDistance(units, 5636, field));
    EXPECT_EQ(field, u"250.3");
    double value = 3.0;
    answer({{kOk, 7.25}});
    EXPECT_TRUE(SchemePicks::PickDistanceValue(units, 5636, value));
    EXPECT_EQ(value, 7.25);
}

// The secondary direction is asked again while it lies outside the first quadrant; a cancelled pick ends
// the asking with the field as it was, even when the field itself is outside (which asked for ever).
TEST_F(SchemePicks_, SecondaryDirectionInTheFirstQuadrant)
{
    const struct {
        const char16_t* stored;
        std::vector<std::pair<int32_t, double>> answers;
        const char16_t* shown;
        size_t asks;
    } cases[] = {
        {u"10", {{kOk, 91 * kDegree}, {kOk, 90 * kDegree}}, u"90.000", 2},
        {u"10", {{kOk, kPi / 2 + 0.0000004}}, u"90.000", 1},
        {u"10", {{kOk, -5 * kDegree}, {kOk, 30 * kDegree}}, u"30.000", 2},
        {u"10", {{kOk, 91 * kDegree}, {kCancel, 0.0}}, u"10", 2},
        {u"120", {}, u"120", 1},
        {u"10", {{kOk, 0.0}}, u"0.000", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.shown));
        GetProcAs<void (*)()>(g_base, "SchemeBase_Clear")();
        answer(c.answers);
        std::u16string field = c.stored;
        SchemePicks::PickSecondaryDirection(units, field);
        EXPECT_EQ(field, c.shown);
        EXPECT_EQ(count(u"angle"), c.asks);
    }
}

// Rotation from the X axis in the XY plane (0 for a direction along Z), elevation above the plane.
TEST(SchemeViewAngles, FromTheDirection)
{
    const struct {
        double x, y, z, rotation, elevation;
    } cases[] = {
        {1, 1, 0, 45, 0}, {0, 0, 1, 0, 90}, {0, 0, -1, 0, -90}, {1, 0, 1, 0, 45}, {0, -2, 0, -90, 0},
        {0.0000001, 0, 1, 0, 90},
    };
    for (const auto& c : cases) {
        const double direction[3] = {c.x, c.y, c.z};
        double rotation = -1, elevation = -1;
        SchemePicks::ViewAngles(direction, rotation, elevation);
        EXPECT_NEAR(rotation / kDegree, c.rotation, 1e-4) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(elevation / kDegree, c.elevation, 1e-4) << c.x << " " << c.y << " " << c.z;
    }
}

// The 3D view dialog runs on the sample bar drawing, which is made before and removed after; a drawing
// that cannot be made or a dialog not confirmed gives no direction.
TEST_F(SchemePicks_, ViewDirectionOnTheSampleDrawing)
{
    auto plugin = GetProcAs<void (*)(int32_t)>(g_plugin, "PicksPlugin_Set");
    auto calls = GetProcAs<int32_t (*)(int32_t*)>(g_plugin, "PicksPlugin_Calls");
    auto view = GetProcAs<void (*)(int64_t, double, double, double)>(g_view, "PicksView_Set");
    const HWND window = reinterpret_cast<HWND>(0x1234);
    double rotation = 0, elevation = 0;
    int32_t deleted = 0;

    plugin(0);
    view(1, 0, 1, 1);
    EXPECT_TRUE(SchemePicks::AskViewDirection(window, rotation, elevation));
    EXPECT_NEAR(rotation / kDegree, 90, 1e-9);
    EXPECT_NEAR(elevation / kDegree, 45, 1e-9);
    EXPECT_EQ(GetProcAs<HWND (*)()>(g_view, "PicksView_Window")(), window);
    EXPECT_EQ(calls(&deleted), 1);
    EXPECT_EQ(deleted, 1);

    view(2, 1, 0, 0);
    rotation = elevation = 7;
    EXPECT_FALSE(SchemePicks::AskViewDirection(window, rotation, elevation));
    EXPECT_EQ(rotation, 7);
    EXPECT_EQ(calls(&deleted), 2);
    EXPECT_EQ(deleted, 2) << "the sample drawing goes whatever the dialog answered";

    plugin(3);
    view(1, 1, 0, 0);
    EXPECT_FALSE(SchemePicks::AskViewDirection(window, rotation, elevation));
    EXPECT_EQ(calls(&deleted), 3);
    EXPECT_EQ(deleted, 2) << "no drawing made, none removed";
    EXPECT_EQ(rotation, 7);
}

// The item manager's mark on 1, nothing otherwise; it gets an empty buffer of 195 characters and the
// main window.
TEST_F(SchemePicks_, MarkFromTheItemManager)
{
    auto set = GetProcAs<void (*)(int32_t, const char16_t*)>(g_items, "ItemManager_Set");
    std::u16string mark = u"old";
    set(1, u"A12");
    EXPECT_TRUE(SchemePicks::ChooseManagedMark(nullptr, mark));
    EXPECT_EQ(mark, u"A12");
    EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)()>(g_items, "ItemManager_Given")()), u"");
    set(2, u"B7");
    EXPECT_FALSE(SchemePicks::ChooseManagedMark(nullptr, mark));
    EXPECT_EQ(mark, u"A12");
    const std::u16string longMark(300, u'M');
    set(1, longMark.c_str());
    EXPECT_TRUE(SchemePicks::ChooseManagedMark(nullptr, mark));
    EXPECT_EQ(mark.size(), 194u) << "what the buffer of 195 holds";
}

char16_t* Copied(const char16_t* text)
{
    const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    return static_cast<char16_t*>(std::memcpy(std::malloc(bytes), text, bytes));
}

// The table gets the record's elements, layers and switches with the mode; on 1 the switches, counts and
// choices come back, the names stay the command's; not confirmed, nothing changes.
TEST_F(SchemePicks_, ElementAndLayerTable)
{
    auto set = GetProcAs<void (*)(int32_t)>(g_table, "PicksTable_Set");
    auto given = GetProcAs<const char16_t* (*)()>(g_table, "PicksTable_Given");
    SchemeData data;
    data.ElemNames.append(Copied(u"Wall 1"));
    data.ElemNames.append(Copied(u"Slab 2"));
    data.LayerNames.append(Copied(u"BAR"));
    data.ElemCounts.append(1.0);
    data.ElemCounts.append(3.0);
    data.ElemWorkOut.append(1);
    data.ElemWorkOut.append(0);
    data.LayerSel.append(0);
    data.SelElem = true;

    set(2);
    EXPECT_FALSE(SchemePicks::ChooseElementsAndLayers(data, 3));
    EXPECT_EQ(std::u16string(given()), u"mode 3 elements 1: Wall 1=1/1 Slab 2=3/0; layers 0: BAR/0; over 0");
    EXPECT_TRUE(data.SelElem);
    EXPECT_EQ(data.ElemWorkOut[0], 1);

    set(1);
    EXPECT_TRUE(SchemePicks::ChooseElementsAndLayers(data, 1));
    EXPECT_EQ(std::u16string(given()).substr(0, 6), u"mode 1");
    EXPECT_FALSE(data.SelElem);
    EXPECT_TRUE(data.SelLayer);
    ASSERT_EQ(data.ElemWorkOut.size(), 2u);
    EXPECT_EQ(data.ElemWorkOut[0], 0);
    EXPECT_EQ(data.ElemWorkOut[1], 1);
    EXPECT_EQ(data.ElemCounts[1], 6.0);
    ASSERT_EQ(data.LayerSel.size(), 1u);
    EXPECT_EQ(data.LayerSel[0], 1);
    ASSERT_EQ(data.ElemNames.size(), 2u);
    EXPECT_EQ(std::u16string(data.ElemNames[0]), u"Wall 1");
    for (char16_t* name : data.ElemNames) std::free(name);
    for (char16_t* name : data.LayerNames) std::free(name);
}

}  // namespace

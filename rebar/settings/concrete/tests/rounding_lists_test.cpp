// The rounding step lists: what the three lists offer for given steps, where the indexes go, and the total
// list tied to the segment steps; in millimetres with four decimals (the folder's base plug-in).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "UnitsAndInputs.h"
#include "settings_fixture.h"
#include "ui/afx.h"
#include "ui/controls.h"

namespace {

using namespace settings_test;

const std::vector<std::u16string> kSegmentTexts = {u"1.0000",  u"2.5000",  u"5.0000",
                                                   u"10.0000", u"25.0000", u"50.0000"};

class RoundingLists : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        setUnits(1000, 0);
    }
    void SetUp() override
    {
        parent.CreateEx(0, u"Static", u"lists", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
        for (int i = 0; i < 3; ++i)
            lists[i].Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 30 * i, 120, 30 * i + 200), &parent,
                            1004 + i);
    }
    void TearDown() override { parent.DestroyWindow(); }
    static std::vector<std::u16string> entries(CComboBox& list)
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetLBText(i, text);
            out.push_back(text.GetString());
        }
        return out;
    }
    CWnd parent;
    CComboBox lists[3];
    UnitsAndInputs units;
};

std::optional<double> none;

TEST_F(RoundingLists, StepsAndIndexes)
{
    const struct {
        const char* name;
        std::optional<double> values[3];
        int32_t indexes[3];  // as the caller gives them
        int32_t expected[3];
        std::vector<std::u16string> totals;
    } cases[] = {
        // 0.001, 0.0025 and 0.005 are finer than the segments, 0.025 beside a segment step of 0.01.
        {"0.005/0.01/0.05", {0.005, 0.01, 0.05}, {-1, -1, 5}, {2, 3, 1}, {u"10.0000", u"50.0000", u"100.0000"}},
        {"all 0.0025", {0.0025, 0.0025, 0.0025}, {-1, -1, 1}, {1, 1, 0},
         {u"2.5000", u"5.0000", u"10.0000", u"25.0000", u"50.0000", u"100.0000"}},
        // 0.0025 only when both segment steps are 0.0025.
        {"0.001/0.001", {0.001, 0.001, 0.001}, {-1, -1, -1}, {0, 0, 0},
         {u"1.0000", u"5.0000", u"10.0000", u"25.0000", u"50.0000", u"100.0000"}},
        {"0.05/0.001", {0.05, 0.001, 0.1}, {-1, -1, -1}, {5, 0, 1}, {u"50.0000", u"100.0000"}},
        // Within 0.0001 of a step is that step; 0.0012 is none, and its index stays as given.
        // The total index then keeps its place among the steps left in the list.
        {"0.00105", {0.00105, 0.0012, 0.0052}, {-1, 0, 3}, {0, 0, 2},
         {u"1.0000", u"5.0000", u"10.0000", u"25.0000", u"50.0000", u"100.0000"}},
        // An index outside the table takes part in no rule: the finest step is the limit, and the rule of
        // 0.0025 looks at the valid index alone.
        {"no segment step", {0.003, 0.003, 0.01}, {-1, -1, -1}, {-1, -1, 3},
         {u"1.0000", u"2.5000", u"5.0000", u"10.0000", u"25.0000", u"50.0000", u"100.0000"}},
        {"one segment step", {0.003, 0.01, 0.01}, {-1, -1, -1}, {-1, 3, 0}, {u"10.0000", u"50.0000", u"100.0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double values[3] = {*c.values[0], *c.values[1], *c.values[2]};
        int32_t indexes[3] = {c.indexes[0], c.indexes[1], c.indexes[2]};
        units.fillRoundingStepLists(lists[0], lists[1], lists[2], indexes[0], indexes[1], indexes[2], &values[0],
                                    &values[1], &values[2]);
        EXPECT_EQ(std::vector<int32_t>(indexes, indexes + 3), std::vector<int32_t>(c.expected, c.expected + 3));
        EXPECT_EQ(entries(lists[0]), kSegmentTexts);
        EXPECT_EQ(entries(lists[1]), kSegmentTexts);
        EXPECT_EQ(entries(lists[2]), c.totals);
        // Nothing selected, the callers' values as they were.
        for (CComboBox& list : lists) EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_EQ(values[0], *c.values[0]);
    }
}

// A null value reads all three from the entries at the lists' indexes before refilling them; an index
// outside a list reads as no step.
TEST_F(RoundingLists, ValuesFromTheLists)
{
    double values[3] = {0.01, 0.01, 0.01};
    int32_t indexes[3] = {-1, -1, -1};
    units.fillRoundingStepLists(lists[0], lists[1], lists[2], indexes[0], indexes[1], indexes[2], &values[0],
                                &values[1], &values[2]);
    ASSERT_EQ(entries(lists[2]), (std::vector<std::u16string>{u"10.0000", u"50.0000", u"100.0000"}));
    // The straight step becomes 0.05 in the list and the total 50; the arc step given is read from its
    // list too (10), since that list has a window.
    indexes[0] = 5;
    indexes[2] = 1;
    double arc = 0.0025;
    units.fillRoundingStepLists(lists[0], lists[1], lists[2], indexes[0], indexes[1], indexes[2], nullptr, &arc,
                                nullptr);
    EXPECT_EQ(std::vector<int32_t>(indexes, indexes + 3), (std::vector<int32_t>{5, 3, 0}));
    EXPECT_EQ(entries(lists[2]), (std::vector<std::u16string>{u"50.0000", u"100.0000"}));

    indexes[0] = 9;  // past the list: no step, its index stays
    indexes[1] = 0;
    units.fillRoundingStepLists(lists[0], lists[1], lists[2], indexes[0], indexes[1], indexes[2], nullptr, nullptr,
                                nullptr);
    EXPECT_EQ(std::vector<int32_t>(indexes, indexes + 3), (std::vector<int32_t>{9, 0, 4}));
    EXPECT_EQ(entries(lists[2]), (std::vector<std::u16string>{u"1.0000", u"5.0000", u"10.0000", u"25.0000", u"50.0000",
                                                              u"100.0000"}));
}

// A second list without a window (SetComboBox's) is neither read nor filled, but its value still takes part
// in the total steps.
TEST_F(RoundingLists, SecondListWithoutWindow)
{
    CComboBox noList;
    double values[3] = {0.005, 0.01, 0.025};
    int32_t indexes[3] = {-1, 0, -1};
    units.fillRoundingStepLists(lists[0], noList, lists[2], indexes[0], indexes[1], indexes[2], &values[0], &values[1],
                                &values[2]);
    // The total 0.025 is not offered beside 0.01: its index lands on the next step.
    EXPECT_EQ(std::vector<int32_t>(indexes, indexes + 3), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(entries(lists[1]), std::vector<std::u16string>{});
    EXPECT_EQ(entries(lists[2]), (std::vector<std::u16string>{u"10.0000", u"50.0000", u"100.0000"}));
}

}  // namespace

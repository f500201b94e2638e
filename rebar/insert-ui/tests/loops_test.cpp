// The code tables of the entry points against dialogs of the test's own that end with given codes, and
// the copies between the running-metre and the laying record.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "InsertLoops.h"
#include "SmallDialogs.h"

namespace {

class ScriptedDialog : public InsertLoopDialog {
public:
    ScriptedDialog(std::initializer_list<int32_t> codes, int32_t pickAnswer = 1) : codes(codes), pickAnswer(pickAnswer) {}
    int32_t showModal() override
    {
        ++shown;
        if (codes.empty()) return -1;
        const int32_t code = codes.front();
        codes.pop_front();
        return code;
    }
    int32_t pick(int32_t code) override
    {
        picks.push_back(code);
        return pickAnswer;
    }
    void confirm(int32_t code) override { confirmed.push_back(code); }

    std::deque<int32_t> codes;
    int32_t pickAnswer;
    int shown = 0;
    std::vector<int32_t> picks;
    std::vector<int32_t> confirmed;
};

// The running-metre, radial and tangential dialogs: 1 and 2 end the call, a request shows the dialog
// again unless it fails; codes below the requests and failed requests give -1.
TEST(InsertLoops, PlacingDialogs)
{
    const struct {
        std::initializer_list<int32_t> codes;
        int32_t pickAnswer;
        int32_t result;
        std::vector<int32_t> picks;
    } cases[] = {
        {{1}, 1, 1, {}},
        {{2}, 1, 2, {}},
        {{106, 143, 110, 1}, 1, 1, {106, 143, 110}},
        {{107, 1}, -1, -1, {107}},
        {{15}, 1, -1, {}},
        {{-1}, 1, -1, {}},
    };
    for (const auto& c : cases) {
        ScriptedDialog dialog(c.codes, c.pickAnswer);
        EXPECT_EQ(RunPlacingLoop(dialog), c.result) << *c.codes.begin();
        EXPECT_EQ(dialog.picks, c.picks) << *c.codes.begin();
    }
}

TEST(InsertLoops, ModifyRow)
{
    const struct {
        std::initializer_list<int32_t> codes;
        int32_t result;
        std::vector<int32_t> confirmed;
        int shown;
    } cases[] = {
        {{1}, 1, {1}, 1},
        {{110, 110, 24}, 24, {24}, 3},
        {{2}, 17, {}, 1},
        {{110, 17}, 17, {}, 2},
        {{-1}, -1, {}, 1},
        {{14}, -1, {}, 1},
        {{107}, -1, {}, 1},
    };
    for (const auto& c : cases) {
        ScriptedDialog dialog(c.codes);
        EXPECT_EQ(RunModifyRowLoop(dialog), c.result) << *c.codes.begin();
        EXPECT_EQ(dialog.confirmed, c.confirmed) << *c.codes.begin();
        EXPECT_EQ(dialog.shown, c.shown) << *c.codes.begin();
    }
}

TEST(InsertLoops, RowSheet)
{
    const struct {
        std::initializer_list<int32_t> codes;
        int32_t pickAnswer;
        int32_t result;
        size_t confirmed;
    } cases[] = {
        {{1}, 1, 1, 1},
        {{2}, 1, 2, 0},
        {{15}, 1, 15, 0},
        {{113, 118, 119, 120, 121, 1}, 1, 1, 1},
        {{113, 1}, -1, -1, 0},  // a pick after which the row cannot be recomputed
        {{16}, 1, -1, 0},       // the arc sheet's own code is not this sheet's
        {{114}, 1, -1, 0},
    };
    for (const auto& c : cases) {
        ScriptedDialog dialog(c.codes, c.pickAnswer);
        EXPECT_EQ(RunRowSheetLoop(dialog, 15), c.result) << *c.codes.begin();
        EXPECT_EQ(dialog.confirmed.size(), c.confirmed) << *c.codes.begin();
    }
}

TEST(InsertLoops, ZmenaVKladeniCodes)
{
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 17}, {25, 25}, {26, 26}, {27, 27},
                                                 {-1, -1}, {17, -1}, {24, -1}, {0, -1}};
    for (const auto& [code, result] : cases) EXPECT_EQ(ZmenaVKladeniResult(code), result) << code;
}

// The running-metre row works on laying copies; confirmed, each copy's first end goes back.
TEST(InsertLoops, RunningMetreCopies)
{
    CKladeniBmData record;
    record.mainWindow = reinterpret_cast<HWND>(0x10);
    record.markNumber = 12;
    record.layingMode = 2;
    record.distributionRule = 3;
    record.spacingConfirmed = 1;
    record.cut2dGiven = 1;
    record.angle = 0.5;
    record.spacing = 150;
    record.edgeDistance = 40;
    record.extraLength = 30;
    record.endCover = 25;
    record.countBars = 7;
    record.barsPerMetre = 5;
    record.viewScale = 2;
    record.endSpacing = 60;
    record.laidWidth = 900;
    record.diameter = 0.012;

    CKladeniData laying;
    copyRunningMetreToLaying(record, laying);
    EXPECT_EQ(laying.mainWindow, record.mainWindow);
    EXPECT_EQ(laying.style, 2);
    EXPECT_EQ(laying.modify, 3);
    EXPECT_EQ(laying.spacingConfirmed, 1);
    EXPECT_EQ(laying.barPicked, 1);
    EXPECT_EQ(laying.cenDistance, 150);
    EXPECT_EQ(laying.firstDistance, 40);
    EXPECT_EQ(laying.lastDistance, 40);
    EXPECT_EQ(laying.firstCover, 30);
    EXPECT_EQ(laying.lastCover, 30);
    EXPECT_EQ(laying.countBars, 7);
    EXPECT_EQ(laying.countBarsM, 5);
    EXPECT_EQ(laying.length, 900);
    EXPECT_EQ(laying.firstSpacing, 60);
    EXPECT_EQ(laying.lastSpacing, 60);
    EXPECT_EQ(laying.diameter, 0.012);
    EXPECT_EQ(laying.scale, 2);
    // What the running-metre record does not carry keeps the laying record's defaults.
    EXPECT_EQ(laying.angle, 0);
    EXPECT_EQ(laying.flags, 1);
    EXPECT_EQ(laying.fieldKind, -1);

    laying.firstDistance = 41;
    laying.lastDistance = 99;
    laying.firstCover = 31;
    laying.lastCover = 98;
    laying.firstSpacing = 61;
    laying.lastSpacing = 97;
    laying.cenDistance = 175;
    laying.angle = 1.0;
    copyLayingToRunningMetre(laying, record);
    EXPECT_EQ(record.edgeDistance, 41);
    EXPECT_EQ(record.extraLength, 31);
    EXPECT_EQ(record.endSpacing, 61);
    EXPECT_EQ(record.spacing, 175);
    EXPECT_EQ(record.markNumber, 12);
    EXPECT_EQ(record.angle, 0.5);
    EXPECT_EQ(record.endCover, 25);
}

// The count check compares in doubles: no overflow for a tiny spacing, none fits at zero or below.
TEST(InsertLoops, ModifyRowCountCheck)
{
    CModifyRow dialog(200, 1, nullptr);
    dialog.rowLength = 1000;
    dialog.countLimit = 4;
    const std::pair<double, bool> cases[] = {{200, false}, {250, true}, {249.9, true}, {199.9, false}, {1000, true},
                                             {1e-300, false}, {0, false}, {-5, false}};
    for (const auto& [spacing, fits] : cases) {
        dialog.spacing = spacing;
        EXPECT_EQ(dialog.countFits(), fits) << spacing;
    }
    dialog.countLimit = 2147483647;
    dialog.spacing = 1e-300;
    EXPECT_FALSE(dialog.countFits());
    dialog.spacing = 1e-3;
    EXPECT_TRUE(dialog.countFits());
}

}  // namespace

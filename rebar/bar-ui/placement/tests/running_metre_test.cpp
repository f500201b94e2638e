// The running-metre placement dialog under the scripted user, against the tests' bar plug-in: the command's
// levels "Top" (a cover of 25) and "Bottom" (an axis distance of 40), bars of diameter 10, and the
// placements the plug-in is asked for. In the test's own process a probe reads the dialog as it is
// cancelled; the whole exchange runs through the library's export InsertToBm.
#include <functional>

#include "CKladeniBmData.h"
#include "InsertToBm.h"
#include "LevelParamRecord.h"
#include "plane_calls.h"
#include "placement_fixture.h"
#include "running_metre_calls.h"

// The sheet, linked for the library's level callback, refers to this export of the library's main module.
extern "C" int32_t ErrBarExists(HWND, int32_t) { return 0; }

using namespace placement_tests;

namespace {

constexpr const char16_t* kBmKey = u"CInsertToBmCSN";

// What the dialog showed as it was cancelled.
struct Shown {
    std::u16string axis, cover, level;
    bool insert = false, atBar = false, axisEdit = false, coverEdit = false;
};

class BmProbe : public CInsertToBm {
public:
    using CInsertToBm::CInsertToBm;
    Shown shown, opened;
    std::function<void(BmProbe&)> atInit;

    Shown look()
    {
        Shown s;
        CString text;
        GetDlgItemText(1231, text);
        s.axis = text.GetString();
        GetDlgItemText(1232, text);
        s.cover = text.GetString();
        GetDlgItemText(1309, text);
        s.level = text.GetString();
        s.insert = GetDlgItem(1300)->IsWindowEnabled();
        s.atBar = GetDlgItem(1262)->IsWindowEnabled();
        s.axisEdit = GetDlgItem(1231)->IsWindowEnabled();
        s.coverEdit = GetDlgItem(1232)->IsWindowEnabled();
        return s;
    }

protected:
    BOOL OnInitDialog() override
    {
        CInsertToBm::OnInitDialog();
        if (GetDlgItem(1231)) opened = look();
        if (atInit) atInit(*this);
        return TRUE;
    }
    void OnCancel() override
    {
        shown = look();
        CInsertToBm::OnCancel();
    }
};

class RunningMetre : public PlacementFixture {
protected:
    void SetUp() override
    {
        PlacementFixture::SetUp();
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5845, u"(none)"}, {6041, u"Distance"}, {5840, u"No."}, {5841, u"Name"}})
            setText(id, text);
        call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
            1, nullptr, 0, 0);
        call<void (*)(const PlaneAnswer*, uint8_t)>(plugin, "PlaneCb_SetAnswer")(nullptr, 1);
        call<void (*)(const RunningMetreAnswer*)>(plugin, "BmCb_SetAnswer")(nullptr);
        call<void (*)(uint8_t, double)>(plugin, "BarUi_SetPickAnswers")(0, -1);
        TzRegistry reg(0, u"PvReoReg.dll");
        reg.deleteTzKey(kBarAppName, kBmKey);
        record.mainWindow = parent;
        record.diameter = 10;
        record.endCover = 50;
        record.viewScale = 1;
        record.wallThickness = 300;
    }
    void answer(const RunningMetreAnswer& a)
    {
        call<void (*)(const RunningMetreAnswer*)>(plugin, "BmCb_SetAnswer")(&a);
    }
    void currentLevel(int32_t index)
    {
        call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
            1, nullptr, 0, index);
    }
    // The placements the plug-in was asked for: the axis distance, and whether interactive and at a level.
    std::vector<RunningMetreCall> placements()
    {
        auto read = call<int32_t (*)(int32_t, RunningMetreCall*)>(plugin, "BmCb_Calls");
        std::vector<RunningMetreCall> out;
        for (int32_t i = 0, n = read(0, nullptr); i < n; ++i) {
            RunningMetreCall c;
            read(i, &c);
            if (c.kind == RunningMetreCall::InsertInCoverBM) out.push_back(c);
        }
        return out;
    }
    std::vector<double> placedAxes()
    {
        std::vector<double> axes;
        for (const RunningMetreCall& c : placements()) axes.push_back(c.axis);
        return axes;
    }
    // The level indexes handed to the command, with the replace flag.
    std::vector<std::pair<int32_t, int>> levelWrites()
    {
        auto read = call<int32_t (*)(int32_t, PlaneCall*)>(plugin, "PlaneCb_Calls");
        std::vector<std::pair<int32_t, int>> writes;
        for (int32_t i = 0, n = read(0, nullptr); i < n; ++i) {
            PlaneCall c;
            read(i, &c);
            if (c.kind == PlaneCall::SetLevelParam) writes.emplace_back(c.index, c.pick);
        }
        return writes;
    }
    INT_PTR run(BmProbe& dialog, const char16_t* actions)
    {
        script(actions);
        return dialog.DoModal();
    }
    int32_t exchange(const char16_t* actions)
    {
        script(actions);
        return call<int32_t (*)(void*)>(library, "InsertToBm")(&record);
    }

    CKladeniBmData record;
};

// The cover given as 30 shows an axis of 35; in axis mode an axis of 50 shows a cover of 45. Each typed
// value places the bars at its axis, without a level, and leaves level mode in the command.
TEST_F(RunningMetre, CoverAndAxisFollowEachOther)
{
    BmProbe dialog(&record, CWnd::FromHandle(parent));
    EXPECT_EQ(run(dialog, u"click 1234; type 1232 \"30\"; key 1232 enter; click 1233; type 1231 \"50\"; "
                          u"key 1231 enter; cancel"),
              IDCANCEL);
    EXPECT_TRUE(dialog.opened.axisEdit);
    EXPECT_FALSE(dialog.opened.coverEdit);
    EXPECT_EQ(dialog.shown.axis, u"50.00");
    EXPECT_EQ(dialog.shown.cover, u"45.00");
    const std::vector<RunningMetreCall> placed = placements();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_DOUBLE_EQ(placed[1].axis, 35);
    EXPECT_DOUBLE_EQ(placed[2].axis, 50);
    for (const RunningMetreCall& c : placed) {
        EXPECT_EQ(c.interactive, 0);
        EXPECT_EQ(c.levelGiven, 0);
    }
    EXPECT_EQ(levelWrites(), (std::vector<std::pair<int32_t, int>>{{0, 0}, {0, 0}}));
}

// The remembered cover is read at the first opening; an edit left unchanged places nothing.
TEST_F(RunningMetre, RememberedCoverAndUnchangedEdit)
{
    storeDouble(u"Cover", 0.03, kBmKey);
    storeDword(u"ChangeCover", 1, kBmKey);
    BmProbe dialog(&record, CWnd::FromHandle(parent));
    run(dialog, u"key 1231 home; key 1234 space; key 1232 home; key 1233 space; cancel");
    EXPECT_EQ(dialog.opened.axis, u"35.00");
    EXPECT_EQ(dialog.opened.cover, u"30.00");
    ASSERT_EQ(placements().size(), 1u);
    EXPECT_DOUBLE_EQ(placements()[0].axis, 35);
    EXPECT_EQ(placements()[0].side, 1);
    EXPECT_TRUE(levelWrites().empty());
}

// A level places the bars at its axis (a cover plus half the diameter, or its distance) from its own side;
// the first item goes back to the axis used before. "No level" before any level keeps the axis shown.
TEST_F(RunningMetre, LevelsAndBack)
{
    const struct {
        const char* name;
        const char16_t* actions;
        std::vector<double> axes;
        std::vector<int> levelGiven;
        const char16_t* axis;
        bool insert;
        int lastSide;
    } cases[] = {
        {"cover level", u"select 1309 1; cancel", {35, 30}, {0, 1}, u"30.00", true, 0},
        {"axis level", u"select 1309 2; cancel", {35, 40}, {0, 1}, u"40.00", true, 1},
        {"level and back", u"type 1231 \"60\"; key 1231 enter; select 1309 1; select 1309 2; select 1309 0; cancel",
         {35, 60, 30, 40, 60}, {0, 0, 1, 1, 0}, u"60.00", false, 1},
        {"no level first", u"type 1231 \"60\"; key 1231 enter; select 1309 0; cancel", {35, 60, 60}, {0, 0, 0},
         u"60.00", false, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        storeDouble(u"Cover", 0.03, kBmKey);
        BmProbe dialog(&record, CWnd::FromHandle(parent));
        run(dialog, c.actions);
        EXPECT_EQ(placedAxes(), c.axes) << c.name;
        std::vector<int> given;
        for (const RunningMetreCall& p : placements()) given.push_back(p.levelGiven);
        EXPECT_EQ(given, c.levelGiven) << c.name;
        EXPECT_EQ(dialog.shown.axis, c.axis) << c.name;
        EXPECT_EQ(dialog.shown.insert, c.insert) << c.name;
        EXPECT_FALSE(dialog.shown.atBar) << c.name;
        // The bottom level is measured from the other face, and the bars stay there after it.
        EXPECT_EQ(placements().back().side, c.lastSide) << c.name;
    }
}

// The picks in the drawing leave level mode here and in the command; defining levels keeps the level.
TEST_F(RunningMetre, PicksResetTheLevel)
{
    for (const auto& [button, code] : {std::pair{1229, 115}, std::pair{1230, 116}, std::pair{1262, 137},
                                        std::pair{1299, 138}, std::pair{1311, 141}}) {
        currentLevel(1);
        BmProbe dialog(&record, CWnd::FromHandle(parent));
        dialog.atInit = [](BmProbe& d) {
            // The pick buttons a mode or a level disables are there to press.
            for (int id : {1229, 1230, 1262}) d.GetDlgItem(id)->EnableWindow(TRUE);
        };
        const std::u16string actions = u"click " + std::u16string(win::utf8ToUtf16(std::to_string(button)));
        EXPECT_EQ(run(dialog, actions.c_str()), code) << button;
        EXPECT_EQ(dialog.opened.level, u"Top") << button;
        const bool keeps = code == 141;
        EXPECT_EQ(dialog.levelIndex, keeps ? 1 : 0) << button;
        using Writes = std::vector<std::pair<int32_t, int>>;
        const Writes writes = keeps ? Writes{} : Writes{{0, 0}};
        EXPECT_EQ(levelWrites(), writes) << button;
    }
}

// Insert is offered once a level is chosen or an interactive placement succeeded, the cover at a bar only
// after an interactive placement; a typed distance offers neither.
TEST_F(RunningMetre, WhenInsertAndCoverAtBarAreOffered)
{
    const struct {
        const char* name;
        uint8_t dragged;
        bool interactive;
        const char16_t* actions;
        bool insert, atBar;
    } cases[] = {
        {"opened", 1, false, u"cancel", false, false},
        {"typed", 1, false, u"type 1231 \"60\"; key 1231 enter; cancel", false, false},
        {"level", 1, false, u"select 1309 1; cancel", true, false},
        {"placed", 1, true, u"cancel", true, true},
        {"placed and level", 1, true, u"select 1309 1; cancel", true, true},
        {"placed and back", 1, true, u"select 1309 1; select 1309 0; cancel", true, true},
        {"not placed", 0, true, u"cancel", false, false},
        {"not placed and level", 0, true, u"select 1309 1; cancel", true, false},
    };
    for (const auto& c : cases) {
        SetUp();
        RunningMetreAnswer a;
        a.dragged = c.dragged;
        answer(a);
        BmProbe dialog(&record, CWnd::FromHandle(parent));
        if (c.interactive) {
            ASSERT_EQ(run(dialog, u"click 1299"), 138) << c.name;
            EXPECT_EQ(dialog.pick(138), 0) << c.name;
        }
        run(dialog, c.actions);
        EXPECT_EQ(dialog.shown.insert, c.insert) << c.name;
        EXPECT_EQ(dialog.shown.atBar, c.atBar) << c.name;
    }
}

// The whole exchange through the export: an interactive placement that turns the side, the cover picked
// at a bar (40 in the drawing's units), "no level" and insert, which remembers the cover and the side. A
// snapshot of the dialog is left in build/tests.
TEST_F(RunningMetre, ExchangeThroughTheExport)
{
    RunningMetreAnswer a;
    a.turnSide = 1;
    answer(a);
    call<void (*)(uint8_t, double)>(plugin, "BarUi_SetPickAnswers")(1, 0.04);
    // The view renders as the first picture is taken; the second shows it.
    EXPECT_EQ(exchange(u"expect 152 { click 1299 }\nexpect 152 { click 1262 }\n"
                       u"expect 152 { select 1309 0; snapshot running_metre; snapshot running_metre; click 1300 }"),
              14);
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR) / "running_metre.png"));
    const std::vector<RunningMetreCall> placed = placements();
    // The first item chosen again keeps the bars where the pick put them.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[1].interactive, 1);
    EXPECT_DOUBLE_EQ(placed[2].axis, 45);
    EXPECT_DOUBLE_EQ(placed[3].axis, 45);
    double cover = 0;
    ASSERT_TRUE(storedDouble(u"Cover", cover, kBmKey));
    EXPECT_DOUBLE_EQ(cover, 0.04);
    EXPECT_EQ(storedDword(u"ChangeCover", kBmKey), 1);

    // Cancel remembers nothing; element end points that cannot be read end the exchange.
    SetUp();
    EXPECT_EQ(exchange(u"cancel"), 2);
    EXPECT_FALSE(storedDouble(u"Cover", cover, kBmKey));
    a = RunningMetreAnswer{};
    a.endPoints = 0;
    answer(a);
    EXPECT_EQ(exchange(u"expect 152 { click 1299 }\nexpect 152 { click 1262 }"), -1);
}

// Defining levels (141) runs the level dialog with the cover shown as the default of a new level; its OK
// hands the levels to the command, and the next showing lists them.
TEST_F(RunningMetre, DefinedLevelsAtTheNextShowing)
{
    for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
             {5842, u"Side"}, {5843, u"Cover"}, {5844, u"Axis"}, {5846, u"--"}, {5847, u"=="}, {5848, u"Level"}})
        setText(id, text);
    call<void (*)(const char16_t*)>(plugin, "LevelCb_SetTaken")(nullptr);
    storeDouble(u"Cover", 0.03, kBmKey);
    EXPECT_EQ(exchange(u"expect 152 { click 1311 }\nexpect 183 { cell 1302 0 1; click 1305; ok }\n"
                       u"expect 152 { select 1309 1; cancel }"),
              2);
    const std::vector<RunningMetreCall> placed = placements();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_DOUBLE_EQ(placed[1].axis, 35);
    EXPECT_EQ(placed[1].levelGiven, 1);
    LevelParamRecord first;
    ASSERT_EQ(call<int32_t (*)(int32_t, LevelParamRecord*)>(plugin, "PlaneCb_Levels")(0, &first), 3);
    EXPECT_EQ(std::u16string(first.name), u"Level1");
    EXPECT_DOUBLE_EQ(first.distance, 30);
}

// Help opens the dialog's topic and leaves the dialog open.
TEST_F(RunningMetre, HelpTopic)
{
    BmProbe dialog(&record, CWnd::FromHandle(parent));
    const std::vector<std::u16string> opened =
        helpOpened([&] { EXPECT_EQ(run(dialog, u"click 1003; cancel"), IDCANCEL); });
    EXPECT_EQ(opened, std::vector<std::u16string>{helpTopic(u"bars/running_metre_placement.htm")});
}

// Without a placing command, or when the bars cannot be placed, the dialog gives up as it opens.
TEST_F(RunningMetre, GivesUpWithoutCommand)
{
    call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(0, nullptr, 0, 0);
    EXPECT_EQ(exchange(u""), -1);
    currentLevel(0);
    RunningMetreAnswer a;
    a.placed = 0;
    answer(a);
    EXPECT_EQ(exchange(u""), -1);
}

}  // namespace

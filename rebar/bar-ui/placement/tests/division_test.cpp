// The segment division dialog in the test's own process under the scripted user: what it shows, what it
// remembers in its key and what it reads back (lengths in millimetres, two decimals, metres stored).
#include <string>
#include <vector>

#include "DeleniUseku.h"
#include "placement_fixture.h"

using namespace placement_tests;

namespace {

// All tests share this one registry key: the fixture deletes it before each test, and its helpers
// read and write their values in it.
constexpr const char16_t* kDivisionKey = u"CDeleniUseku";

// What the dialog showed as it was ended.
struct Shown {
    std::u16string length1, length2;
    std::vector<std::u16string> list1, list2;
    bool enabled1 = false, enabled2 = false;
    // Index of the checked type button, 0 to 5; stays -1 when no type is checked.
    int checked = -1;
};

// Takes its picture of the controls on the way out, before the base handler ends the dialog: once
// DoModal has returned, the windows can no longer be asked.
class DivisionProbe : public CDeleniUseku {
public:
    using CDeleniUseku::CDeleniUseku;
    Shown shown;

protected:
    // Appends to the lists without clearing them, so a probe serves for one DoModal; run() makes a
    // new one each time.
    void look()
    {
        CString text;
        GetDlgItem(1184)->GetWindowText(text);
        shown.length1 = text.str();
        GetDlgItem(1186)->GetWindowText(text);
        shown.length2 = text.str();
        for (auto [combo, list] : {std::pair{&length1Combo, &shown.list1}, std::pair{&length2Combo, &shown.list2}})
            for (int i = 0; i < combo->GetCount(); ++i) {
                combo->GetLBText(i, text);
                list->push_back(text.str());
            }
        shown.enabled1 = GetDlgItem(1184)->IsWindowEnabled();
        shown.enabled2 = GetDlgItem(1186)->IsWindowEnabled();
        // The six type buttons have consecutive ids, so id 1143 gives type 4, the number expected
        // in Typ.
        for (int id = 1139; id <= 1144; ++id)
            if (IsDlgButtonChecked(id)) shown.checked = id - 1139;
    }
    void OnOK() override
    {
        look();
        CDeleniUseku::OnOK();
    }
    void OnCancel() override
    {
        look();
        CDeleniUseku::OnCancel();
    }
};

class Division : public PlacementFixture {
protected:
    // Every test starts with nothing stored. Within a test the key survives from one run to the
    // next, which the tests use to check what is read back.
    void SetUp() override
    {
        PlacementFixture::SetUp();
        TzRegistry(0, u"PvReoReg.dll").deleteTzKey(kBarAppName, kDivisionKey);
    }
    // The script has to be queued before DoModal, which returns only when the script ends the
    // dialog.
    Shown run(const char16_t* actions, INT_PTR expected = IDOK)
    {
        script(actions);
        DivisionProbe dialog(CWnd::FromHandle(parent));
        EXPECT_EQ(dialog.DoModal(), expected);
        EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
        return dialog.shown;
    }
    static bool stored(const char16_t* name, double& value) { return storedDouble(name, value, kDivisionKey); }
    // The signed 64-bit result leaves room for -1, meaning no such value, beside every 32-bit
    // count.
    static int64_t storedCount(const char16_t* name) { return storedDword(name, kDivisionKey); }
    static void store(const char16_t* name, double value) { storeDouble(name, value, kDivisionKey); }
    static void storeCount(const char16_t* name, uint32_t value) { storeDword(name, value, kDivisionKey); }
};

TEST_F(Division, NothingStoredShowsZeroLengthsAndNoTypeAndCancelWritesNothing)
{
    const Shown shown = run(u"cancel", IDCANCEL);
    EXPECT_EQ(shown.length1, u"0.00");
    EXPECT_EQ(shown.length2, u"0.00");
    EXPECT_TRUE(shown.list1.empty());
    EXPECT_TRUE(shown.list2.empty());
    EXPECT_EQ(shown.checked, -1);
    EXPECT_FALSE(shown.enabled1);
    EXPECT_FALSE(shown.enabled2);
    EXPECT_EQ(storedCount(u"Typ"), -1);
}

TEST_F(Division, OnlyTheLengthOfTheChosenTypeCanBeEdited)
{
    const struct {
        const char16_t* actions;
        int type;
        bool length1, length2;
    } cases[] = {{u"click 1143; ok", 4, true, false}, {u"click 1144; ok", 5, false, true},
                 {u"click 1144; click 1140; ok", 1, false, false}, {u"click 1142; ok", 3, false, false}};
    // The key is not cleared between cases, so each run opens with the type the previous one
    // stored. The third case picks 5 and then 1 to prove that an enabled length is disabled again.
    for (const auto& c : cases) {
        const Shown shown = run(c.actions);
        EXPECT_EQ(shown.checked, c.type);
        EXPECT_EQ(shown.enabled1, c.length1) << c.type;
        EXPECT_EQ(shown.enabled2, c.length2) << c.type;
        EXPECT_EQ(storedCount(u"Typ"), c.type);
    }
    // The stored type is shown again with its length enabled.
    const Shown again = run(u"cancel", IDCANCEL);
    EXPECT_EQ(again.checked, 3);
    EXPECT_FALSE(again.enabled1 || again.enabled2);
}

TEST_F(Division, HistoryKeepsTheFiveNewestOnceEachAndIsStoredInMetres)
{
    // After 1 to 5 the list is 5 4 3 2 1. The second 3 is already there and does not move; 6
    // pushes out the 1 and 1.5 the 2, leaving 1.5 6 5 4 3.
    run(u"click 1143; type 1184 \"1\"; key 1184 enter; type 1184 \"2\"; key 1184 enter; type 1184 \"3\"; "
        u"key 1184 enter; type 1184 \"4\"; key 1184 enter; type 1184 \"5\"; key 1184 enter; type 1184 \"3\"; "
        u"key 1184 enter; type 1184 \"6\"; key 1184 enter; type 1184 \"1.5\"; key 1184 enter; ok");
    EXPECT_EQ(storedCount(u"PocetA"), 5);
    EXPECT_EQ(storedCount(u"PocetB"), 0);
    double length = 0;
    ASSERT_TRUE(stored(u"Delka1", length));
    EXPECT_DOUBLE_EQ(length, 0.0015);
    const Shown shown = run(u"cancel", IDCANCEL);
    EXPECT_EQ(shown.length1, u"1.50");
    EXPECT_EQ(shown.list1, (std::vector<std::u16string>{u"1.50", u"6.00", u"5.00", u"4.00", u"3.00"}));
    EXPECT_EQ(shown.checked, 4);
    EXPECT_TRUE(shown.enabled1);
}

// A damaged count reads no more than the history keeps; items beyond the stored ones read as 0.
TEST_F(Division, DamagedCountReadsAtMostFiveItems)
{
    store(u"b0", 0.25);
    storeCount(u"PocetB", 0xFFFFFFFFu);
    // A count of 2 with only a0 stored: the count decides the number of items, and the absent a1
    // shows as 0.00.
    storeCount(u"PocetA", 2);
    store(u"a0", 0.1);
    const Shown shown = run(u"cancel", IDCANCEL);
    EXPECT_EQ(shown.list2, (std::vector<std::u16string>{u"250.00", u"0.00", u"0.00", u"0.00", u"0.00"}));
    EXPECT_EQ(shown.list1, (std::vector<std::u16string>{u"100.00", u"0.00"}));
}

// A negative second length is refused and the focus goes back to its own combo, where the next typing lands.
TEST_F(Division, NegativeLengthIsRefusedInTheComboThatHoldsIt)
{
    // The answer is queued before the typing because the message box appears while Enter is
    // handled. Typing into "focus" instead of an id makes the counts below show which combo took
    // the 7; the refused -5 enters neither history.
    run(u"click 1144; answer ok; type 1186 \"-5\"; key focus enter; type focus \"7\"; key focus enter; ok");
    EXPECT_EQ(messages(), std::vector<std::u16string>{u"msg 5120"});
    EXPECT_EQ(storedCount(u"PocetA"), 0);
    EXPECT_EQ(storedCount(u"PocetB"), 1);
    double length = 0;
    ASSERT_TRUE(stored(u"Delka2", length));
    EXPECT_DOUBLE_EQ(length, 0.007);
}

// For a width of 110 the results fit end marks at 10 and 100, with the step cut to a whole number
// before it is added up: three marks give 90 / 4 = 22, hence 32, 54, 76.
TEST(DivisionPicture, InnerMarksDivideTheBarBetweenItsEndMarks)
{
    EXPECT_EQ(CDuObr::innerMarks(0, 110), std::vector<int>{});
    EXPECT_EQ(CDuObr::innerMarks(1, 110), std::vector<int>{55});
    EXPECT_EQ(CDuObr::innerMarks(2, 110), (std::vector<int>{40, 70}));
    EXPECT_EQ(CDuObr::innerMarks(3, 110), (std::vector<int>{32, 54, 76}));
}

TEST_F(Division, Snapshot)
{
    // One stored length of 0.5 m gives the history an earlier entry, 500.00, before 750 is typed.
    store(u"a0", 0.5);
    storeCount(u"PocetA", 1);
    run(u"click 1143; type 1184 \"750\"; key 1184 enter; snapshot segment_division; ok");
}

}  // namespace

// The column table and the column dialog of PvReoInfo.dll, loaded from bin as the plug-in binds it and
// driven by the scripted user. Pictures are left in build/tests/bar-info.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "DlgDetails.h"
#include "InfoColumnTable.h"
#include "ProcAddress.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Paths are held as UTF-8 and widened for LoadLibraryW; a failed load gives a null handle, which
// SetUpTestSuite checks for all three modules at once.
HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

InfoColumnTable defaults()
{
    InfoColumnTable table;
    initInfoColumnTable(table);
    return table;
}

// The modules are loaded once for the suite and shared through static members, while the message
// log and the script are reset around each test.
class ColumnDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base = loadBy(std::string(SETTINGS_MODS) + "/base/PvReoBase.orx");
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoInfo.dll");
        ASSERT_TRUE(base && odbc && library) << win::moduleLoadError();
        auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        // One caption per slot, in the order of the default ids; the loop below reads kInfoSlots
        // entries, so the array must grow along with that constant.
        const char16_t* captions[] = {u"Mark", u"Diameter", u"Length", u"Material", u"Name",
                                      u"Element", u"In drawing", u"Material name", u"In element"};
        for (int i = 0; i < kInfoSlots; ++i) setText(19, kInfoFirstColumn + i, captions[i]);
        details = GetProcAs<DlgDetailsFunction>(library, "DlgDetails");
        ASSERT_NE(details, nullptr);
        std::filesystem::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    }
    // The message box log and the script queue outlive a test, so leftovers from an earlier one
    // would distort the checks on logs and counts.
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
    }
    void TearDown() override { ui::script::clear(); }
    // The dialog over the table with the actions; its answer. Every action must have been done.
    static int64_t run(InfoColumnTable& table, const char16_t* actions)
    {
        // The script is queued before the call because details returns only once the dialog has
        // its answer: 1 after ok, 2 after cancel.
        EXPECT_TRUE(ui::script::load(actions));
        const int64_t result = details(nullptr, &table);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        // Catches a dialog that ends too early: if Enter closed it, the ok that follows would
        // still be pending.
        EXPECT_EQ(ui::script::pendingCount(), 0u);
        return result;
    }
    static inline HMODULE base = nullptr, odbc = nullptr, library = nullptr;
    static inline DlgDetailsFunction details = nullptr;
};

TEST(InfoColumnTableBytes, DefaultsAsStored)
{
    // Nine ids, then nine widths starting with 100, then nine flags starting with 8, making 27
    // values of 4 bytes, or 108 in all.
    const int32_t expected[27] = {104, 105, 106, 107, 108, 109, 110, 111, 112, 100, 0, 0, 0, 0,
                                  0,   0,   0,   0,   8,   0,   0,   0,   0,   0,   0, 0, 0};
    unsigned char golden[108];
    // The bytes are laid out low byte first by shifting, so 104 becomes 68 00 00 00 in hex
    // whatever the host's byte order.
    for (int i = 0; i < 27; ++i)
        for (int b = 0; b < 4; ++b) golden[i * 4 + b] = static_cast<unsigned char>(uint32_t(expected[i]) >> (8 * b));
    const InfoColumnTable table = defaults();
    EXPECT_EQ(std::memcmp(&table, golden, sizeof golden), 0);
}

TEST(InfoColumnTableBytes, UsableOnlyAsPermutationWithFlagsAndWidths)
{
    EXPECT_TRUE(isUsableInfoColumnTable(defaults()));
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer; each one changes a
        // fresh default table, so a refusal comes from that change alone.
        void (*spoil)(InfoColumnTable&);
        bool usable;
    } cases[] = {
        {"moved and sized", [](InfoColumnTable& t) { std::swap(t.ids[0], t.ids[8]); t.widths[3] = 70; t.visible[3] = 8; }, true},
        {"id below", [](InfoColumnTable& t) { t.ids[4] = 103; }, false},
        {"id above", [](InfoColumnTable& t) { t.ids[4] = 113; }, false},
        {"repeated", [](InfoColumnTable& t) { t.ids[4] = 105; }, false},
        {"flag 1", [](InfoColumnTable& t) { t.visible[2] = 1; }, false},
        {"flag -8", [](InfoColumnTable& t) { t.visible[2] = -8; }, false},
        {"negative width", [](InfoColumnTable& t) { t.widths[5] = -1; }, false},
    };
    for (const Case& c : cases) {
        InfoColumnTable table = defaults();
        c.spoil(table);
        EXPECT_EQ(isUsableInfoColumnTable(table), c.usable) << c.what;
    }
}

TEST(InfoEdit, InputKindBits)
{
    // Kind 0 takes every character tried here, bit 1 limits input to digits, and bit 2 also lets
    // the point through. With both bits set (3) the digit rule wins and the point is refused.
    // Backspace passes in each kind, so typed text can still be corrected.
    struct Case {
        int32_t kind;
        const char16_t* accepted;
        const char16_t* refused;
    } cases[] = {{0, u"a.5-\b", u""}, {1, u"09\b", u"a.-"}, {2, u"09.\b", u"a-,"}, {3, u"09\b", u".a"}};
    for (const Case& c : cases) {
        for (const char16_t* p = c.accepted; *p; ++p) EXPECT_TRUE(info::CEditNew::accepts(c.kind, *p)) << c.kind;
        for (const char16_t* p = c.refused; *p; ++p) EXPECT_FALSE(info::CEditNew::accepts(c.kind, *p)) << c.kind;
    }
}

TEST_F(ColumnDialog, NullTableShowsNothing)
{
    const size_t windows = ui::windowCount();
    // The answer -1 is distinct from 1 for ok and 2 for cancel, so a caller can tell that no
    // dialog ran.
    EXPECT_EQ(details(nullptr, nullptr), -1);
    EXPECT_TRUE(ui::script::log().empty());
    EXPECT_TRUE(win::msgBoxLog().empty());
    EXPECT_EQ(ui::windowCount(), windows);
}

TEST_F(ColumnDialog, DefaultsAndOkGiveTheSameTable)
{
    InfoColumnTable table = defaults();
    EXPECT_EQ(run(table, u"snapshot info-columns\nok"), 1);
    // The cast binds the temporary to a const reference, which makes its address available; it
    // lives until the end of the whole expression.
    EXPECT_EQ(std::memcmp(&table, &static_cast<const InfoColumnTable&>(defaults()), sizeof table), 0);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(ColumnDialog, EnterCommitsTheWidthAndKeepsTheDialogOpen)
{
    InfoColumnTable table = defaults();
    // Enter must not end the dialog: the OK after it is still needed.
    EXPECT_EQ(run(table, u"type 8 \"150\"\nkey 8 enter\nok"), 1);
    EXPECT_EQ(table.widths[0], 150);

    // Letters beep and stay out of the field.
    table = defaults();
    const size_t beeps = ui::beepCount();
    EXPECT_EQ(run(table, u"type 8 \"1x2\"\nkey 8 enter\nok"), 1);
    // Compared with the earlier count because SetUp does not reset the beeps; only the x of 1x2 is
    // refused, leaving 12.
    EXPECT_EQ(ui::beepCount(), beeps + 1);
    EXPECT_EQ(table.widths[0], 12);
}

TEST_F(ColumnDialog, MovingLineThreeUpExchangesSlotsTwoAndThree)
{
    InfoColumnTable table = defaults();
    // Slots 2 and 3 get different widths and flags, so the test fails if a move exchanges the ids
    // alone and leaves the other values behind.
    table.widths[2] = 40;
    table.visible[2] = kInfoShown;
    table.widths[3] = 70;
    EXPECT_EQ(run(table, u"select 3 3\nclick 4\nsnapshot info-columns-moved\nok"), 1);
    EXPECT_EQ(table.ids[2], 107);
    EXPECT_EQ(table.ids[3], 106);
    EXPECT_EQ(table.widths[2], 70);
    EXPECT_EQ(table.widths[3], 40);
    EXPECT_EQ(table.visible[2], kInfoHidden);
    EXPECT_EQ(table.visible[3], kInfoShown);
    EXPECT_TRUE(isUsableInfoColumnTable(table));
}

TEST_F(ColumnDialog, CheckMarksCountOnOkOnly)
{
    InfoColumnTable shownTwo = defaults();
    shownTwo.visible[2] = kInfoShown;
    // A press on line 2's check box (lines are 16 high).
    InfoColumnTable table = shownTwo;
    EXPECT_EQ(run(table, u"click 3 5 40\nok"), 1);
    EXPECT_EQ(table.visible[2], kInfoHidden);
    EXPECT_EQ(table.visible[0], kInfoShown);

    table = shownTwo;
    EXPECT_EQ(run(table, u"click 3 5 40\nselect 3 4\nclick 6\nselect 3 5\nclick 4\ncancel"), 2);
    EXPECT_EQ(std::memcmp(&table, &shownTwo, sizeof table), 0);

    // The mark line's box does not change.
    table = defaults();
    EXPECT_EQ(run(table, u"click 3 5 8\nok"), 1);
    EXPECT_EQ(table.visible[0], kInfoShown);
}

TEST_F(ColumnDialog, ShowAndHideButtons)
{
    InfoColumnTable table = defaults();
    EXPECT_EQ(run(table, u"select 3 4\nclick 6\nselect 3 0\nclick 7\nok"), 1);
    EXPECT_EQ(table.visible[4], kInfoShown);
    EXPECT_EQ(table.visible[0], kInfoHidden);
}

TEST_F(ColumnDialog, NoMoveLeavesTheNineSlots)
{
    // The mark column walks down to the last slot; there the down button is disabled.
    InfoColumnTable table = defaults();
    std::u16string actions;
    // Eight clicks carry id 104 from slot 0 to slot 8, which works only if the selection follows
    // the moved line. If it stayed on slot 0, the clicks would just swap 104 and 105 back and
    // forth.
    for (int slot = 0; slot < kInfoSlots - 1; ++slot) actions += u"click 5\n";
    actions += u"ok";
    EXPECT_EQ(run(table, actions.c_str()), 1);
    EXPECT_EQ(table.ids[8], 104);
    EXPECT_EQ(table.ids[0], 105);
    EXPECT_EQ(table.visible[8], kInfoShown);
    EXPECT_TRUE(isUsableInfoColumnTable(table));

    // On slot 0 the up button, on slot 8 the down button is disabled.
    for (const char16_t* script : {u"click 4\nok", u"select 3 8\nclick 5\nok"}) {
        table = defaults();
        ASSERT_TRUE(ui::script::load(script));
        EXPECT_EQ(details(nullptr, &table), 1);
        EXPECT_EQ(ui::script::errorCount(), 1u) << win::utf16ToUtf8(script);
        EXPECT_EQ(std::memcmp(&table, &static_cast<const InfoColumnTable&>(defaults()), sizeof table), 0);
        ui::script::clear();
    }
}

}  // namespace

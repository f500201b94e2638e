// The combo box with a registry history, its private messages and filter, and the colour button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TzRegistry.h"
#include "controls_fixture.h"
#include "win/registry.h"

namespace {

using kit::ControlsDialog;

// Each test gets a registry file named after itself, so the values one test writes do not show up
// in the counts and histories of another.
class ComboControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::initTexts();
        ASSERT_NE(kit::base(), nullptr);
        // One storage unit is 1000 drawing units, which is why a stored 0.25 is expected as 250.00
        // in the number tests.
        kit::baseFn<void (*)(double)>("BaseKit_SetUnits")(1000.0);
        win::registrySetPath((kit::tempDir() / (std::string(::testing::UnitTest::GetInstance()
                                                                 ->current_test_info()
                                                                 ->name()) +
                                                ".db"))
                                 .string());
        win::msgBoxClear();
        // Checked here so that a missing resource library stops the test with the load error,
        // before a dialog is opened.
        ASSERT_NE(kit::controlsResources(), nullptr) << win::moduleLoadError();
    }
    void TearDown() override { win::registrySetPath(""); }

    // Every item is followed by a semicolon, so an empty item would still show: "a" and an empty
    // item give "a;;".
    static std::u16string items(const CComboBox& combo)
    {
        std::u16string all;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            all += std::u16string(static_cast<const char16_t*>(text)) + u";";
        }
        return all;
    }
    // Runs the body inside the open test dialog, with the settings key "CFormworkPage_1" open.
    static void withCombo(const std::function<void(ControlsDialog&, TzRegistry&)>& body)
    {
        ControlsDialog d;
        // The body runs from the dialog's init, when the combo windows exist and can be filled.
        d.init = [&](ControlsDialog& dialog) {
            TzRegistry registry(0, u"PvReoReg.dll");
            // A failed assertion leaves only this lambda: the body is skipped and the dialog still
            // runs to its end.
            ASSERT_NE(registry.openTzKey(u"CFormworkPage_1", nullptr), 0);
            body(dialog, registry);
            // Also reached when an assertion inside the body fails, since that returns from the
            // body alone. The key opened above is therefore closed again.
            registry.CloseTzKey();
        };
        kit::runDialog(d, u"");
    }
};

TEST_F(ComboControls, TextHistoriesInTheRegistry)
{
    withCombo([](ControlsDialog& d, TzRegistry& reg) {
        // Twenty items, "item 0" to "item 19", so that a limit of 15 cuts, -1 means no limit and
        // 30 is more than there is.
        for (int i = 0; i < 20; ++i) d.combo.AddString(win::format(u"item %d", i).c_str());
        struct Case {
            const char16_t* prefix;
            int32_t limit;
            uint32_t count;
        };
        for (const Case& c : {Case{u"ComboElement", 15, 15}, Case{u"ComboCut", -1, 20}, Case{u"ComboAll", 30, 20}}) {
            d.combo.saveHistory(reg, c.prefix, c.limit);
            uint32_t count = 0;
            EXPECT_TRUE(reg.GetTzDword((std::u16string(c.prefix) + u"Count").c_str(), &count));
            EXPECT_EQ(count, c.count) << win::utf16ToUtf8(c.prefix);
            char16_t text[64] = {};
            // Entries are numbered from 0, so the last is at count - 1. With the limit of 15,
            // ComboElement14 holds "item 14" and ComboElement15 must not exist.
            EXPECT_TRUE(reg.GetTzString((std::u16string(c.prefix) + win::intToText(c.count - 1)).c_str(), text, 64));
            EXPECT_EQ(std::u16string(text), win::format(u"item %d", c.count - 1));
            EXPECT_FALSE(reg.GetTzString((std::u16string(c.prefix) + win::intToText(c.count)).c_str(), text, 64));
        }
        // Count 5 with entry 3 missing: entries 0 to 2.
        const uint32_t five = 5;
        reg.SetTzDword(u"GapCount", &five);
        // Each value is its own name. Gap4 exists, yet it may not appear: a text history ends at
        // the first missing entry.
        for (const char16_t* name : {u"Gap0", u"Gap1", u"Gap2", u"Gap4"}) reg.SetTzString(name, name);
        d.combo.ResetContent();
        EXPECT_TRUE(d.combo.loadHistory(reg, u"Gap"));
        EXPECT_EQ(items(d.combo), u"Gap0;Gap1;Gap2;");
        // No values at all: an empty list.
        d.combo.ResetContent();
        // A missing history is not a failure; the result is still true.
        EXPECT_TRUE(d.combo.loadHistory(reg, u"Nothing"));
        EXPECT_EQ(d.combo.GetCount(), 0);
    });
}

TEST_F(ComboControls, NamesThatDoNotFitAreNeitherReadNorWritten)
{
    withCombo([](ControlsDialog& d, TzRegistry& reg) {
        d.combo.AddString(u"kept");
        const std::u16string fits(98, u'p');   // "<p>Count" is 103 characters: fits the 104 of the buffer
        const std::u16string over(99, u'q');   // "<q>Count" is 104: does not
        d.combo.saveHistory(reg, fits.c_str(), -1);
        // Each name is measured on its own. With 99 characters of prefix the count's name has 104
        // and is left out, while entry 0's name has 100 and is written.
        d.combo.saveHistory(reg, over.c_str(), -1);
        uint32_t count = 0;
        EXPECT_TRUE(reg.GetTzDword((fits + u"Count").c_str(), &count));
        EXPECT_FALSE(reg.GetTzDword((over + u"Count").c_str(), &count));
        char16_t text[16] = {};
        EXPECT_TRUE(reg.GetTzString((over + u"0").c_str(), text, 16)) << "entry 0's name still fits";
        // Stored under a name the reader would have to cut: not read.
        const uint32_t one = 1;
        // Written straight through the registry, past the combo's own length check, so that the
        // reader's check is tested too.
        reg.SetTzDword((over + u"Count").c_str(), &one);
        d.combo.ResetContent();
        d.combo.loadHistory(reg, over.c_str());
        EXPECT_EQ(d.combo.GetCount(), 0);
        // The refused load above left the list empty, so the single item seen here comes from the
        // shorter prefix.
        d.combo.loadHistory(reg, fits.c_str());
        EXPECT_EQ(items(d.combo), u"kept;");
    });
}

TEST_F(ComboControls, NumberHistories)
{
    withCombo([](ControlsDialog& d, TzRegistry& reg) {
        // Lengths in storage units: 0 shows nothing, the others in drawing units (millimetres here).
        const double stored[] = {0.25, 0, 1.5};
        const uint32_t three = 3;
        reg.SetTzDword(u"LenCount", &three);
        // A number entry is the raw 8 bytes of a double, stored as a binary value and not as text.
        for (int i = 0; i < 3; ++i) reg.SetTzBin((u"Len" + win::intToText(i)).c_str(), &stored[i], 8);
        // 0.25 becomes 250.00 and 1.5 becomes 1500.00; the 0 between them is skipped without
        // ending the list, unlike a gap in a text history.
        d.numbers.loadNumberHistory(reg, u"Len");
        EXPECT_EQ(items(d.numbers), u"250.00;1500.00;");

        // A non-numeric item is stored as 0 and lost on the next load.
        d.numbers.ResetContent();
        d.numbers.AddString(u"120");
        d.numbers.AddString(u"abc");
        d.numbers.saveNumberHistory(reg, u"Saved", -1);
        double value = -1;
        // Saved1 is the entry for "abc". It keeps its place in the key as 0, and the plain load
        // then drops it.
        EXPECT_TRUE(reg.GetTzBin(u"Saved1", &value, 8));
        EXPECT_EQ(value, 0.0);
        d.numbers.ResetContent();
        d.numbers.loadNumberHistory(reg, u"Saved");
        // The 120 returns with two decimals, because loading formats the number anew instead of
        // keeping the typed text.
        EXPECT_EQ(items(d.numbers), u"120.00;");

        // A history of committed values keeps its 0; an entry missing from the key still shows nothing.
        const uint32_t four = 4;
        reg.SetTzDword(u"KeptCount", &four);
        // Three entries for a count of four: entry 3 is the missing one.
        for (int i = 0; i < 3; ++i) reg.SetTzBin((u"Kept" + win::intToText(i)).c_str(), &stored[i], 8);
        d.numbers.ResetContent();
        // The last argument keeps a stored 0 as "0.00". A missing entry must not be mistaken for
        // such a 0, so three items are expected and not four.
        d.numbers.loadNumberHistory(reg, u"Kept", true);
        EXPECT_EQ(items(d.numbers), u"250.00;0.00;1500.00;");

        // A damaged count of four billion reads no more entries than the key holds values.
        const uint32_t damaged = 0xFFFFFFFFu;
        // 0xFFFFFFFF is 4294967295. The three Len entries are still in the key from the start of
        // the test, so the list must come out as it did then.
        reg.SetTzDword(u"LenCount", &damaged);
        d.numbers.ResetContent();
        d.numbers.loadNumberHistory(reg, u"Len");
        EXPECT_EQ(items(d.numbers), u"250.00;1500.00;");
    });
}

TEST_F(ComboControls, UniqueInsertsIgnoreCase)
{
    withCombo([](ControlsDialog& d, TzRegistry&) {
        d.combo.AddString(u"XYZ");
        d.combo.AddString(u"100");
        // Differs from "XYZ" only in case and counts as present. Empty and null texts are refused
        // as well, all with false and an unchanged list.
        EXPECT_FALSE(d.combo.insertUnique(u"xyz"));
        EXPECT_FALSE(d.combo.insertUnique(u""));
        EXPECT_FALSE(d.combo.insertUnique(nullptr));
        // A new text goes to the front, ahead of XYZ; addUniqueAndSelect below appends at the end
        // instead.
        EXPECT_TRUE(d.combo.insertUnique(u"abc"));
        EXPECT_EQ(items(d.combo), u"abc;XYZ;100;");
        // "10" is also the beginning of "100" at index 2. Selecting by prefix would stop there;
        // the whole text has to match, which gives index 3.
        EXPECT_TRUE(d.combo.addUniqueAndSelect(u"10"));
        EXPECT_EQ(d.combo.GetCurSel(), 3) << "10, not 100";
        EXPECT_FALSE(d.combo.addUniqueAndSelect(u"ABC"));
        // saveItems keeps the non-empty items; fillFromArray appends them.
        d.combo.AddString(u"");
        d.combo.saveItems();
        // Five items are in the list, but the empty one is not saved.
        EXPECT_EQ(d.combo.items.size(), 4u);
        d.combo.ResetContent();
        d.combo.AddString(u"first");
        // Appends without clearing, so "first" stays ahead of the four saved items.
        d.combo.fillFromArray();
        EXPECT_EQ(items(d.combo), u"first;abc;XYZ;100;10;");
    });
}

TEST_F(ComboControls, KeysOfTheComboBecomePrivateMessages)
{
    ControlsDialog d;
    d.init = [](ControlsDialog& dialog) {
        for (const char16_t* t : {u"a", u"b", u"c", u"d"}) dialog.combo.AddString(t);
        // Index 2 is what the delete message must carry as its lParam.
        dialog.combo.SetCurSel(2);
    };
    std::u16string typed;
    // The field is read while the message is handled, because the dialog's windows are gone once
    // runDialog returns. The window check leaves out an Enter from the other combo.
    d.onPrivate = [&](ControlsDialog& dialog, const MSG& msg) {
        if (msg.message == kMsgComboEnter && msg.hwnd == dialog.numbers.m_hWnd) typed = dialog.text(1006);
    };
    // The counter runs on across tests, so only the difference to this value counts.
    const size_t beeps = ui::beepCount();
    kit::runDialog(d, u"key 1005 delete\ndrop 1005\nkey focus delete\ntype 1006 \"1,5\"\nkey 1006 enter\n");
    // Delete while closed is nothing special; open with item 2 selected it is 0x803D with lParam 2; the
    // list closing is told as 0x803E; Enter in the kind-4 combo's field is 0x803C.
    ASSERT_GE(d.seen.size(), 3u);
    // The first message seen belongs to the second delete key, the one after the drop. The first
    // delete, with the list closed, must have sent none.
    EXPECT_EQ(d.seen[0], kMsgComboDelete);
    EXPECT_EQ(d.lParams[0], 2);
    // Searched for instead of indexed: the test requires the closing message but not its exact
    // place.
    EXPECT_NE(std::find(d.seen.begin(), d.seen.end(), kMsgComboClosed), d.seen.end());
    EXPECT_EQ(d.seen.back(), kMsgComboEnter);
    EXPECT_EQ(typed, u"15") << "a kind-4 combo refuses ','";
    // Typing "1,5" leaves "15" and one beep for the refused comma; no other step of the script may
    // beep.
    EXPECT_EQ(ui::beepCount() - beeps, 1u);
}

TEST_F(ComboControls, InsertAddsTheTextWhenTheFlagAsksForIt)
{
    // Bit 1 is set in both runs, so the different outcome comes from bit 2 alone: 1 leaves the
    // list empty, 3 adds "new".
    for (int32_t flags : {1, 3}) {
        ControlsDialog d;
        std::u16string list;
        d.init = [flags](ControlsDialog& dialog) { dialog.combo.flags = flags; };
        // Enter is pressed after Insert, so its message is the moment to read the list with the
        // dialog still open.
        d.onPrivate = [&](ControlsDialog& dialog, const MSG& msg) {
            if (msg.message == kMsgComboEnter) list = items(dialog.combo);
        };
        kit::runDialog(d, u"type 1005 \"new\"\nkey 1005 insert\nkey 1005 enter\n");
        EXPECT_EQ(list, flags & 2 ? u"new;" : u"") << flags;
    }
}

TEST_F(ComboControls, ColourButton)
{
    CColorBtn early;
    early.setColor(0x00336699);  // no window yet: stored, nothing painted
    // A COLORREF keeps red in its lowest byte: 0x00336699 splits into red 0x99, green 0x66 and
    // blue 0x33.
    uint8_t r = 0, g = 0, b = 0;
    early.getRgb(r, g, b);
    EXPECT_EQ(r, 0x99);
    EXPECT_EQ(g, 0x66);
    EXPECT_EQ(b, 0x33);
    COLORREF out = 0;
    // The colour comes back both as the result and through the reference, and both are checked.
    EXPECT_EQ(early.getColor(out), 0x00336699u);
    EXPECT_EQ(out, 0x00336699u);

    ControlsDialog d;
    std::vector<ui::DrawOp> drawn;
    d.init = [&](ControlsDialog& dialog) {
        // Set and painted inside init, while the button has a window; the recorded drawing is
        // examined after the dialog has closed.
        dialog.color.setRgb(10, 20, 30);
        drawn = ui::paint(dialog.color.m_hWnd);
    };
    EXPECT_EQ(kit::runDialog(d, u"click 1009\nkey 1009 space\nrclick 1009\n"), IDCANCEL);
    // The script clicks, presses space and right-clicks, but one notification is expected: neither
    // the key nor the right button counts as a click.
    EXPECT_EQ(d.colorClicks, (std::vector<UINT>{BN_CLICKED})) << "the left button's release only";
    bool filled = false;
    // At least one fill must use the colour set above, and no operation may draw text.
    for (const auto& op : drawn) {
        if (op.kind == ui::DrawOp::Fill && op.brushColor == RGB(10, 20, 30)) filled = true;
        EXPECT_NE(op.kind, ui::DrawOp::Text) << "a swatch only";
    }
    EXPECT_TRUE(filled);
}

}  // namespace

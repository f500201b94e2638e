// Numeric edits and the editable lists on the test dialog, driven by the scripted user.
#include <gtest/gtest.h>

#include <cstring>

#include "controls_fixture.h"
#include "ui/clipboard.h"

namespace {

using kit::ControlsDialog;

class EditControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::initTexts();
        ASSERT_NE(kit::base(), nullptr);
        kit::baseFn<void (*)()>("BaseKit_ClearLog")();
        win::msgBoxClear();
        ASSERT_NE(kit::controlsResources(), nullptr) << win::moduleLoadError();
    }
    // The edit's text at each Enter (0x8032 reaching the dialog).
    static void keepEditText(ControlsDialog& d, std::vector<std::u16string>& texts)
    {
        d.onPrivate = [&texts](ControlsDialog& dialog, const MSG& msg) {
            if (msg.message == kMsgEditEnter) texts.push_back(dialog.text(1001));
        };
    }
};

TEST_F(EditControls, CharacterFiltersByInputKind)
{
    std::vector<std::u16string> texts;
    ControlsDialog d;
    keepEditText(d, texts);
    const size_t beeps = ui::beepCount();
    // Kind 4: a comma becomes a point, a letter beeps; a second point is refused.
    EXPECT_EQ(kit::runDialog(d, u"type 1001 \"1,5\"\nkey 1001 enter\ntype 1001 \"2a\"\nkey 1001 enter\n"
                                u"type 1001 \"1.2.3\"\nkey 1001 enter\n"),
              IDCANCEL)
        << "Enter became 0x8032 and did not press OK";
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"1.5", u"2", u"1.23"}));
    EXPECT_EQ(ui::beepCount() - beeps, 2u);

    // Kind 1 with Ctrl held: Ctrl+V pastes unfiltered, Ctrl+A beeps.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(u"7x"));
    std::memcpy(GlobalLock(block), u"7x", sizeof(u"7x"));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    texts.clear();
    ControlsDialog k;
    keepEditText(k, texts);
    k.init = [](ControlsDialog& dialog) { dialog.edit.setInputKind(1); };
    const size_t before = ui::beepCount();
    kit::runDialog(k, u"type 1001 \"12\"\nkey 1001 ctrl+v\nkey 1001 ctrl+a\ntype 1001 \"3.\"\nkey 1001 enter\n");
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"3"}));
    EXPECT_EQ(ui::beepCount() - before, 2u) << "Ctrl+A and the point";

    // The same run without the last type shows the pasted text.
    texts.clear();
    ControlsDialog p;
    keepEditText(p, texts);
    p.init = [](ControlsDialog& dialog) { dialog.edit.setInputKind(1); };
    kit::runDialog(p, u"type 1001 \"12\"\nkey 1001 ctrl+v\nkey 1001 enter\n");
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"127x"}));
}

TEST_F(EditControls, KeysBecomePrivateMessages)
{
    // Not in place: Enter is 0x8032, Tab and Esc stay keys (Esc cancels the dialog).
    ControlsDialog plain;
    EXPECT_EQ(kit::runDialog(plain, u"key 1001 enter\nkey 1001 esc\nok\n"), IDCANCEL);
    EXPECT_EQ(plain.seen, (std::vector<UINT>{kMsgEditEnter}));

    // In place with tabNext: Tab 0x8035, Esc 0x8033; losing the focus is told by a direct call (0x8034).
    ControlsDialog inPlace;
    inPlace.init = [](ControlsDialog& d) {
        d.edit.setInPlace(true);
        d.edit.setTabNext(true);
    };
    EXPECT_EQ(kit::runDialog(inPlace, u"key 1001 tab\nkey 1001 esc\nclick 1009\nok\n"), IDOK);
    ASSERT_GE(inPlace.seen.size(), 3u);
    EXPECT_EQ(std::vector<UINT>(inPlace.seen.begin(), inPlace.seen.begin() + 3),
              (std::vector<UINT>{kMsgEditTabNext, kMsgEditCancel, kMsgEditLeft}));

    ControlsDialog tabCancels;
    tabCancels.init = [](ControlsDialog& d) { d.edit.setInPlace(true); };
    kit::runDialog(tabCancels, u"key 1001 tab\n");
    ASSERT_FALSE(tabCancels.seen.empty());
    EXPECT_EQ(tabCancels.seen[0], kMsgEditCancel);
}

TEST_F(EditControls, RowKindsAndPositiveRowsByShape)
{
    struct Case {
        int32_t mode, shape;
        const char* positive;  // rows A..E that must be positive
        const char* kinds;     // input kind of each row's editor
    };
    const Case cases[] = {
        {0, 66, "-----", "22444"},  {0, 100, "ABCDE", "44444"}, {0, 104, "A--D-", "44444"},
        {0, 110, "ABC--", "44444"}, {0, 108, "ABC-E", "44444"}, {0, 116, "ABCD-", "44444"},
        {0, 119, "ABCDE", "44444"}, {1, 108, "ABC-E", "44444"}, {1, 117, "ABCD-", "44444"},
        {1, 100, "-----", "44444"}, {2, 108, "-----", "44444"}, {1, 66, "-----", "44444"},
    };
    ControlsDialog d;
    d.init = [&](ControlsDialog& dialog) {
        CListEdit* lists[] = {&dialog.dimensions, &dialog.angles, &dialog.third};
        for (const Case& c : cases) {
            CListEdit& list = *lists[c.mode];
            list.setShapeCode(c.shape);
            for (int row = 0; row < 5; ++row) {
                EXPECT_EQ(list.needsPositive(row), c.positive[row] != '-') << c.mode << " " << c.shape << " " << row;
                EXPECT_EQ(list.editInputKind(row), c.kinds[row] - '0') << c.mode << " " << c.shape << " " << row;
            }
        }
        // Only a single letter is a label.
        dialog.dimensions.SetItemText(0, 0, u"AB");
        EXPECT_FALSE(dialog.dimensions.rowLabelIn(0, 31));
        dialog.dimensions.SetItemText(0, 0, u"F");
        EXPECT_FALSE(dialog.dimensions.rowLabelIn(0, 0xFFFFFFFF));
    };
    kit::runDialog(d, u"");
}

TEST_F(EditControls, ListEditsThroughTheScriptedUser)
{
    // Shape 66: row A's editor is unsigned (the '-' beeps), row C's signed.
    ControlsDialog d;
    d.init = [](ControlsDialog& dialog) { dialog.dimensions.setShapeCode(66); };
    kit::runDialog(d, u"cell 1002 0 0\ncell 1002 0 1\ntype focus \"-5\"\nkey focus enter\n"
                      u"cell 1002 2 0\ncell 1002 2 1\ntype focus \"-5\"\nkey focus enter\n");
    ASSERT_EQ(d.values.size(), 2u);
    EXPECT_EQ(d.values[0], u"5.00;1;1;1;1;");
    EXPECT_EQ(d.values[1], u"5.00;1;-5.00;1;1;");
    EXPECT_NE(kit::baseLog().find(u"FormatujDouble 0;"), std::u16string::npos) << "the drawing precision";

    // Shape 108: 0 in row E is refused with text 5120 and Esc then cancels; 0 in row D is taken.
    ControlsDialog z;
    z.init = [](ControlsDialog& dialog) { dialog.dimensions.setShapeCode(108); };
    kit::runDialog(z, u"cell 1002 4 0\ncell 1002 4 1\ntype focus \"0\"\nanswer ok\nkey focus enter\nkey focus esc\n"
                      u"cell 1002 3 0\ncell 1002 3 1\ntype focus \"0\"\nkey focus enter\n");
    ASSERT_EQ(kit::boxes().size(), 1u);
    EXPECT_EQ(kit::boxes()[0].text, u"Enter a number greater than zero.");
    EXPECT_EQ(kit::boxes()[0].type & 0xF0u, 48u);
    ASSERT_EQ(z.values.size(), 1u);
    EXPECT_EQ(z.values[0], u"1;1;1;0.00;1;");

    // Three selected rows take one value; the angle list formats with the angle precision.
    ControlsDialog many;
    many.init = [](ControlsDialog& dialog) {
        for (int row : {0, 2, 3}) dialog.dimensions.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    };
    kit::runDialog(many, u"cell 1002 2 1\ntype focus \"25\"\nkey focus enter\n");
    ASSERT_EQ(many.values.size(), 1u);
    EXPECT_EQ(many.values[0], u"25.00;1;25.00;25.00;1;");
    EXPECT_EQ(many.refreshes, 1);

    // A click into column 2 opens nothing.
    ControlsDialog third;
    kit::runDialog(third, u"cell 1002 1 0\ncell 1002 1 2\ncell 1002 1 2\n");
    EXPECT_FALSE(third.editorSeen);
    EXPECT_EQ(third.refreshes, 0);
}

TEST_F(EditControls, ListRowsAreOwnerDrawn)
{
    ControlsDialog d;
    std::vector<ui::DrawOp> drawn;
    d.init = [&](ControlsDialog& dialog) {
        dialog.dimensions.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        drawn = ui::paint(dialog.dimensions.m_hWnd);
    };
    kit::runDialog(d, u"");
    std::vector<std::u16string> texts;
    bool highlighted = false;
    for (const ui::DrawOp& op : drawn) {
        // The rows' texts, below the list's header of column titles.
        if (op.kind == ui::DrawOp::Text && op.rect.top >= kListHeaderHeight) texts.push_back(op.text);
        if (op.kind == ui::DrawOp::Fill && op.brushColor == GetSysColor(COLOR_HIGHLIGHT)) {
            highlighted = true;
            EXPECT_EQ(op.rect.right, 30) << "only the first column shows the selection";
        }
        if (op.kind == ui::DrawOp::Text && op.text == u"B") {
            EXPECT_EQ(op.textColor, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        if (op.kind == ui::DrawOp::Text && op.text == u"A") {
            EXPECT_EQ(op.rect.left, 2);
        }
    }
    EXPECT_TRUE(highlighted);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], u"A");
    EXPECT_EQ(texts[1], u"1");
}

}  // namespace

// The numeric edit and the in-place edited list on a dialog of the tests' own, driven by the scripted
// user: modeless where the test looks between the actions, modal where the dialog's end is the point. The
// settings tests' base plug-in formats lengths with no decimals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProcAddress.h"
#include "TZEdit.h"
#include "TZListCtrl.h"
#include "UnitsAndInputs.h"
#include "controls_fixture.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace {


class ControlsDialog : public CDialog {
public:
    explicit ControlsDialog(UnitsAndInputs* units)
        : CDialog(200, nullptr), real(TZEdit::kReal, 1), integer(TZEdit::kReal, 1), notifying(TZEdit::kReal, 1),
          length(TZEdit::kReal, 1), list(units), units(units)
    {
    }
    TZEdit real, integer, notifying, length;
    TZListCtrl list;
    UnitsAndInputs* units;
    std::vector<std::pair<WPARAM, LPARAM>> notes;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1001, real);
        DDX_Control(dx, 1002, integer);
        DDX_Control(dx, 1003, notifying);
        DDX_Control(dx, 1004, length);
        DDX_Control(dx, 1058, list);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // As the settings dialogs build them: real with one decimal, changed afterwards where needed.
        integer.setMode(TZEdit::kInteger);
        notifying.setNotifyParent(true);
        length.setFormat(0, units);
        list.InsertColumn(0, u"Row", LVCFMT_LEFT, 60);
        list.InsertColumn(1, u"Value", LVCFMT_LEFT, 80);
        for (int row = 0; row < 5; ++row) {
            list.InsertItem(row, win::format(u"%c", u'A' + row).c_str());
            list.SetItemText(row, 1, win::format(u"%d", (row + 1) * 1000).c_str());
        }
        return TRUE;
    }
    LRESULT onNote(WPARAM code, LPARAM edit)
    {
        notes.emplace_back(code, edit);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
    ON_MESSAGE(WM_USER, onNote)
END_MESSAGE_MAP()

class SettingsControls : public ControlsDialogTest<ControlsDialog> {
protected:
    void SetUp() override { open(std::make_unique<ControlsDialog>(&units), 200); }
    std::vector<std::u16string> values() const
    {
        std::vector<std::u16string> out;
        for (int row = 0; row < 5; ++row) out.push_back(dialog->list.GetItemText(row, 1).GetString());
        return out;
    }
    std::vector<int> selected() const
    {
        std::vector<int> out;
        for (int row = -1; (row = dialog->list.GetNextItem(row, LVNI_SELECTED)) >= 0;) out.push_back(row);
        return out;
    }
    int image(int row) const
    {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        dialog->list.GetItem(&item);
        return item.iImage;
    }
    bool editorShown() const
    {
        const TZEdit* edit = dialog->list.inPlaceEdit();
        return edit && edit->GetSafeHwnd() && edit->IsWindowVisible();
    }
    UnitsAndInputs units;
};

// Enter and the loss of the focus write the text in the edit's kind: one decimal, whole numbers, lengths in
// the drawing's precision; what is no number reads as 0, and only the leading number counts.
TEST_F(SettingsControls, TextsNormalisedByKind)
{
    const struct {
        int id;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {1001, u"2.26", u"2.3"}, {1001, u"7", u"7.0"}, {1001, u"", u"0.0"}, {1001, u"1.2.3", u"1.2"},
        {1002, u"12.9", u"12"}, {1002, u"", u"0"}, {1004, u"1234.6", u"1235"}, {1004, u".", u"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        run(win::format(u"type %d \"%s\"; key %d enter", c.id, c.typed, c.id).c_str());
        EXPECT_EQ(text(c.id), c.shown);
        // Leaving the edit does the same.
        run(win::format(u"type %d \"%s\"; click %d", c.id, c.typed, c.id == 1001 ? 1002 : 1001).c_str());
        EXPECT_EQ(text(c.id), c.shown);
    }
}

// Only digits, the point and backspace can be typed: a minus sign and a comma beep (the information sound)
// and leave the text as it was.
TEST_F(SettingsControls, MinusAndCommaRefusedWithABeep)
{
    const std::vector<UINT> before = ui::beepTypes();
    run(u"type 1001 \"1-2,5\"");
    EXPECT_EQ(text(1001), u"125");
    const std::vector<UINT> after = ui::beepTypes();
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after[before.size()], 0x40u);
    EXPECT_EQ(after[before.size() + 1], 0x40u);
}

// With its notification on, the edit tells its parent of Enter, Esc and the loss of the focus, the edit's
// window in lParam; without it, nothing.
TEST_F(SettingsControls, NotificationsToTheParent)
{
    const LPARAM notifying = reinterpret_cast<LPARAM>(dialog->notifying.GetSafeHwnd());
    run(u"type 1003 \"3\"; key 1003 enter; key 1003 esc; click 1001; type 1001 \"4\"; key 1001 enter; click 1002");
    EXPECT_EQ(dialog->notes, (std::vector<std::pair<WPARAM, LPARAM>>{{13, notifying}, {27, notifying}, {8, notifying}}));
    EXPECT_EQ(text(1003), u"3.0");
}

// Enter never presses the default button; Esc closes the dialog only without the notification.
TEST_F(SettingsControls, EnterAndEscInAModalDialog)
{
    dialog->DestroyWindow();
    const struct {
        const char16_t* actions;
        INT_PTR result;
    } cases[] = {
        {u"type 1001 \"5\"; key 1001 enter", IDCANCEL},  // ends only when the actions run out
        {u"key 1003 esc; ok", IDOK},
        {u"key 1001 esc; ok", IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        ControlsDialog modal(&units);
        ASSERT_TRUE(ui::script::load(c.actions));
        EXPECT_EQ(modal.DoModal(), c.result);
        ui::script::clear();
    }
}

// A click on a row's label selects as a list does and opens no editor; a click right of it selects the row
// as well and edits its value. What the editor takes goes into every selected row when it loses the focus;
// the selected rows show image 1.
TEST_F(SettingsControls, ListEditsTheSelectedRows)
{
    run(u"cell 1058 0 0; cell 1058 1 0 ctrl");
    EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(editorShown());
    run(u"cell 1058 3 1");
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 3}));
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(dialog->list.inPlaceEdit()->item(), 3);
    EXPECT_EQ(std::vector<int>({image(0), image(1), image(2), image(3), image(4)}), (std::vector<int>{1, 1, 0, 1, 0}));
    CString shown;
    dialog->list.inPlaceEdit()->GetWindowText(shown);
    EXPECT_EQ(std::u16string(shown.GetString()), u"4000");
    run(u"type focus \"7000.4\"; click 1001");
    EXPECT_FALSE(editorShown());
    // Lengths of the list's units object: no decimals.
    EXPECT_EQ(values(), (std::vector<std::u16string>{u"7000", u"7000", u"3000", u"7000", u"5000"}));

    // One selected row: the value goes there alone, also through Enter.
    run(u"cell 1058 4 0; cell 1058 4 1; type focus \"9\"; key focus enter");
    EXPECT_EQ(values(), (std::vector<std::u16string>{u"7000", u"7000", u"3000", u"7000", u"9"}));
    EXPECT_EQ(std::vector<int>({image(0), image(4)}), (std::vector<int>{0, 1}));
}

// Esc and scrolling put the editor away without its value; a click on another row's value ends the edit
// into its own row and goes on editing the new one.
TEST_F(SettingsControls, ListEditsLeftWithoutTheirValue)
{
    run(u"cell 1058 2 0; cell 1058 2 1; type focus \"1\"; key focus esc");
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(values()[2], u"3000");
    run(u"cell 1058 2 1; type focus \"2\"");
    ASSERT_TRUE(editorShown());
    dialog->list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(editorShown());
    run(u"click 1001");
    EXPECT_EQ(values()[2], u"3000");
    // The edit after them takes its value as usual.
    run(u"cell 1058 2 1; type focus \"3\"; click 1001");
    EXPECT_EQ(values()[2], u"3");

    run(u"cell 1058 0 0; cell 1058 1 1; type focus \"4444\"; cell 1058 2 1");
    EXPECT_EQ(values(), (std::vector<std::u16string>{u"1000", u"4444", u"3", u"4000", u"5000"}));
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(dialog->list.inPlaceEdit()->item(), 2);
    run(u"type focus \"5\"; click 1001");
    EXPECT_EQ(values(), (std::vector<std::u16string>{u"5", u"5", u"5", u"4000", u"5000"}));
}

}  // namespace

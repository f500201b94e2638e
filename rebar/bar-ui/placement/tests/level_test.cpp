// The level definition dialog under the scripted user, against the tests' bar plug-in: its levels "Top" (a
// cover of 25) and "Bottom" (an axis distance of 40, the other face), names another level set holds, and
// the distance a pick answers. What the dialog would hand back on OK is read through exportLevels.
#include <algorithm>
#include <functional>

#include "LevelParamRecord.h"
#include "PlacementDialogs.h"
#include "plane_calls.h"
#include "placement_fixture.h"
#include "ui/gdi.h"
#include "ui/menu.h"

using namespace placement_tests;

namespace {

std::vector<LevelParamRecord>* g_exported = nullptr;
double g_shown = 12;  // the caller's value shown below the list

class LevelProbe : public CDefLevelDlg {
public:
    LevelProbe() : CDefLevelDlg(30, &g_shown, false, true, nullptr) {}
    std::vector<LevelParamRecord> exported;
    std::vector<std::vector<std::u16string>> rows;
    bool deleteEnabled = false, beforeEnabled = false;
    std::u16string shownName, valueShown;
    std::function<void(LevelProbe&)> atInit;

    BOOL OnInitDialog() override
    {
        CDefLevelDlg::OnInitDialog();
        if (atInit) atInit(*this);
        return TRUE;
    }
    void OnOK() override
    {
        capture();
        g_exported = &exported;
        exportLevels([](void* record) { g_exported->push_back(*static_cast<LevelParamRecord*>(record)); });
        CDefLevelDlg::OnOK();
    }
    void OnCancel() override
    {
        capture();
        CDefLevelDlg::OnCancel();
    }
    void capture()
    {
        rows.clear();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < 5; ++column) rows.back().push_back(list.GetItemText(row, column).GetString());
        }
        deleteEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, 1306));
        beforeEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, 1304));
        CString text;
        GetDlgItemText(1307, text);
        shownName = text.GetString();
        GetDlgItemText(1308, text);
        valueShown = text.GetString();
    }
    // A right click on the cell; true when the pop-up menu showed.
    bool rightClick(int row, int column)
    {
        const size_t before = ui::popupLog().size();
        CRect cell;
        if (!list.GetSubItemRect(row, column, LVIR_BOUNDS, cell)) return false;
        list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
        return ui::popupLog().size() > before;
    }
};

class LevelDialog : public PlacementFixture {
protected:
    void SetUp() override
    {
        PlacementFixture::SetUp();
        for (const auto& [id, text] : std::vector<std::pair<int32_t, const char16_t*>>{
                 {5840, u"No."}, {5841, u"Name"}, {5842, u"Side"}, {5843, u"Cover"}, {5844, u"Axis"},
                 {5845, u"(none)"}, {5846, u"--"}, {5847, u"=="}, {5848, u"Level"}, {5849, u"msg 5849"}})
            setText(id, text);
        call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
            1, nullptr, 0, 1);
        call<void (*)(const char16_t*)>(plugin, "LevelCb_SetTaken")(nullptr);
        call<void (*)(uint8_t, uint8_t, double)>(plugin, "LevelCb_SetPick")(1, 1, 55);
        ui::popupClear();
    }
    std::vector<PlaneCall> levelWrites()
    {
        auto read = call<int32_t (*)(int32_t, PlaneCall*)>(plugin, "PlaneCb_Calls");
        std::vector<PlaneCall> writes;
        for (int32_t i = 0, n = read(0, nullptr); i < n; ++i) {
            PlaneCall c;
            read(i, &c);
            if (c.kind == PlaneCall::SetLevelParam) writes.push_back(c);
        }
        return writes;
    }
    static std::u16string nameOf(const LevelParamRecord& r) { return r.name; }
};

}  // namespace

// The plug-in's levels below the base row; the base row cannot be deleted nor have a level put before it.
TEST_F(LevelDialog, LoadsTheLevelsBelowTheBaseRow)
{
    LevelProbe dialog;
    script(u"cell 1302 0 1\nok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::vector<std::vector<std::u16string>> rows = {{u"0", u"(none)", u"", u"", u""},
                                                           {u"1", u"Top", u"0", u"--", u"25.00"},
                                                           {u"2", u"Bottom", u"1", u"40.00", u"=="}};
    EXPECT_EQ(dialog.rows, rows);
    EXPECT_EQ(dialog.shownName, u"Top");
    EXPECT_EQ(dialog.valueShown, u"12.00");
    EXPECT_FALSE(dialog.deleteEnabled);
    EXPECT_FALSE(dialog.beforeEnabled);
    ASSERT_EQ(dialog.exported.size(), 2u);
    EXPECT_EQ(nameOf(dialog.exported[0]), u"Top");
    EXPECT_EQ(dialog.exported[0].surface, 1);
    EXPECT_DOUBLE_EQ(dialog.exported[0].distance, 25);
    EXPECT_EQ(dialog.exported[1].side, 1);
    EXPECT_EQ(dialog.exported[1].surface, 0);
    EXPECT_DOUBLE_EQ(dialog.exported[1].distance, 40);
    const std::vector<PlaneCall> writes = levelWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].index, 1);
    EXPECT_EQ(writes[0].pick, 1);
}

// New names count up and skip the ones used in the list and those another level set holds, in any case;
// 1305 on the base row puts a level with the default cover at row 1, on a level a copy after it.
TEST_F(LevelDialog, InsertedLevelsGetUnusedNames)
{
    call<void (*)(const char16_t*)>(plugin, "LevelCb_SetTaken")(u"LEVEL2");
    LevelProbe dialog;
    script(u"cell 1302 0 1\nclick 1305\nclick 1305\ncell 1302 3 1\nsnapshot level_definition\nok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR) / "level_definition.png"));
    ASSERT_EQ(dialog.rows.size(), 5u);
    EXPECT_EQ(dialog.rows[1], (std::vector<std::u16string>{u"1", u"Level1", u"0", u"--", u"30.00"}));
    EXPECT_EQ(dialog.rows[2], (std::vector<std::u16string>{u"2", u"Level3", u"0", u"--", u"30.00"}));
    EXPECT_EQ(dialog.rows[3][1], u"Top");
    EXPECT_EQ(dialog.rows[4][0], u"4");
    ASSERT_EQ(dialog.exported.size(), 4u);
    EXPECT_EQ(dialog.exported[1].surface, 1);
    EXPECT_DOUBLE_EQ(dialog.exported[1].distance, 30);
    EXPECT_DOUBLE_EQ(dialog.exported[1].secondValue, 0);
}

// The chosen current level cannot be deleted and is the index handed back; deleting another level selects
// the row that takes its place.
TEST_F(LevelDialog, CurrentLevelAndDeletion)
{
    LevelProbe dialog;
    script(u"cell 1302 2 1\nclick 1303\nok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.shownName, u"Bottom");
    EXPECT_FALSE(dialog.deleteEnabled);
    ASSERT_EQ(levelWrites().size(), 1u);
    EXPECT_EQ(levelWrites()[0].index, 2);

    call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
        1, nullptr, 0, 2);
    LevelProbe again;
    script(u"cell 1302 1 1\nclick 1306\nok");
    EXPECT_EQ(again.DoModal(), IDOK);
    ASSERT_EQ(again.rows.size(), 2u);
    EXPECT_EQ(again.rows[1][1], u"Bottom");
    EXPECT_EQ(again.rows[1][0], u"1");
    EXPECT_EQ(levelWrites().back().index, 1);
}

// A pick from the axis column makes the level's distance an axis distance, from the cover column a cover;
// the rows come back without a selection. No menu on the side column or the base row. Cancel after a pick
// writes nothing.
TEST_F(LevelDialog, PicksInTheDrawing)
{
    for (const auto& [column, surface] : {std::pair{3, 0}, std::pair{4, 1}}) {
        call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
            1, nullptr, 0, 1);
        LevelProbe dialog;
        bool menus[3] = {};
        dialog.atInit = [&](LevelProbe& d) {
            if (d.restore) return;
            menus[0] = d.rightClick(1, 2);
            menus[1] = d.rightClick(0, 3);
            ui::menuPushAnswer(32771);
            menus[2] = d.rightClick(1, column);
        };
        script(u"expect 183 { }\nexpect 183 { ok }");
        INT_PTR code = 0;
        while ((code = dialog.DoModal()) == 116) dialog.pickLevelDistance();
        EXPECT_EQ(code, IDOK) << column;
        EXPECT_FALSE(menus[0]);
        EXPECT_FALSE(menus[1]);
        EXPECT_TRUE(menus[2]);
        ASSERT_EQ(dialog.exported.size(), 2u) << column;
        EXPECT_EQ(dialog.exported[0].side, 1);
        EXPECT_EQ(dialog.exported[0].surface, surface) << column;
        EXPECT_DOUBLE_EQ(dialog.exported[0].distance, 55) << column;
        EXPECT_FALSE(dialog.deleteEnabled);
        EXPECT_EQ(dialog.shownName, u"Top");
    }

    call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(
        1, nullptr, 0, 1);
    LevelProbe cancelled;
    cancelled.atInit = [](LevelProbe& d) {
        if (d.restore) return;
        ui::menuPushAnswer(32771);
        d.rightClick(1, 3);
    };
    script(u"expect 183 { }\nexpect 183 { cancel }");
    while (cancelled.DoModal() == 116) cancelled.pickLevelDistance();
    EXPECT_TRUE(levelWrites().empty());
}

// A new name is checked without case against the list and the other level sets, whose check gets a copy:
// a taken name keeps the editor open; a longer name than a record holds is cut.
TEST_F(LevelDialog, EditedNames)
{
    call<void (*)(const char16_t*)>(plugin, "LevelCb_SetTaken")(u"OTHER");
    LevelProbe dialog;
    int limit = 0;
    dialog.atInit = [&](LevelProbe& d) {
        d.list.insertLevel(2, true);
        limit = d.list.editor ? int(d.list.editor->GetLimitText()) : 0;
        for (const char16_t* name : {u"bottom", u"other"}) {
            d.list.editor->SetWindowText(name);
            d.list.endEdit();
            EXPECT_TRUE(d.list.editOpen) << win::utf16ToUtf8(name);
        }
        d.list.editor->SetWindowText(u"Free");
        d.list.endEdit();
        EXPECT_FALSE(d.list.editOpen);
        d.list.SetItemText(1, 1, std::u16string(300, u'x').c_str());
    };
    script(u"ok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(limit, 255);
    EXPECT_EQ(messages(), (std::vector<std::u16string>{u"msg 5849", u"msg 5849"}));
    ASSERT_EQ(dialog.exported.size(), 3u);
    EXPECT_EQ(nameOf(dialog.exported[0]), std::u16string(255, u'x'));
    EXPECT_EQ(nameOf(dialog.exported[2]), u"Free");
}

// Renaming the current level renames it below the list at once; a click switches the side flag; an edited distance clears the other column
// to its placeholder, and an axis distance of 0 goes back as a cover.
TEST_F(LevelDialog, EditedCells)
{
    LevelProbe dialog;
    std::u16string shownAfterRename;
    dialog.atInit = [&](LevelProbe& d) {
        const struct {
            int row, column;
            const char16_t* text;
        } edits[] = {{1, 1, u"Roof"}, {1, 3, u"0"}, {2, 4, u"33"}};
        for (const auto& e : edits) {
            ASSERT_TRUE(d.list.beginEdit(e.row, e.column, CRect(0, 0, 50, 16)));
            d.list.editor->SetWindowText(e.text);
            d.list.endEdit();
            if (e.column == 1) {
                CString shown;
                d.GetDlgItemText(1307, shown);
                shownAfterRename = shown.GetString();
            }
        }
    };
    // A click on the side flag switches it.
    script(u"cell 1302 2 2\nok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shownAfterRename, u"Roof");
    EXPECT_EQ(dialog.rows[1], (std::vector<std::u16string>{u"1", u"Roof", u"0", u"0.00", u"=="}));
    EXPECT_EQ(dialog.rows[2], (std::vector<std::u16string>{u"2", u"Bottom", u"0", u"--", u"33.00"}));
    ASSERT_EQ(dialog.exported.size(), 2u);
    EXPECT_EQ(dialog.exported[0].surface, 1);
    EXPECT_DOUBLE_EQ(dialog.exported[0].distance, 0);
    EXPECT_EQ(dialog.exported[1].surface, 1);
    EXPECT_DOUBLE_EQ(dialog.exported[1].distance, 33);
    EXPECT_EQ(levelWrites().at(0).index, 1);
}

// Help opens the dialog's topic and leaves the dialog open.
TEST_F(LevelDialog, HelpTopic)
{
    LevelProbe dialog;
    const std::vector<std::u16string> opened = helpOpened([&] {
        script(u"click 1003; cancel");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    });
    EXPECT_EQ(opened, std::vector<std::u16string>{helpTopic(u"bars/levels.htm")});
}

// Without a placing command the dialog ends as it opens.
TEST_F(LevelDialog, NoPlacingCommand)
{
    call<void (*)(uint8_t, const LevelParamRecord*, int32_t, int32_t)>(plugin, "PlaneCb_SetLevels")(0, nullptr, 0, 0);
    LevelProbe dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(levelWrites().empty());
}

// The list draws each level's side flag as a picture (the unselected rows a second time with AND), shows
// only the number and name of the base row, and fills its rows grey while it is disabled.
TEST_F(LevelDialog, ListDrawsSidePicturesAndGreysWhenDisabled)
{
    LevelProbe dialog;
    std::vector<ui::DrawOp> enabled, disabled;
    dialog.atInit = [&](LevelProbe& d) {
        enabled = ui::paint(d.list.GetSafeHwnd());
        d.list.EnableWindow(FALSE);
        disabled = ui::paint(d.list.GetSafeHwnd());
        d.list.EnableWindow(TRUE);
    };
    script(u"ok");
    EXPECT_EQ(dialog.DoModal(), IDOK);

    std::vector<const ui::DrawOp*> blits;
    std::vector<std::u16string> texts;
    for (const ui::DrawOp& op : enabled) {
        if (op.kind == ui::DrawOp::Blit && op.image) blits.push_back(&op);
        if (op.kind == ui::DrawOp::Text) texts.push_back(op.text);
    }
    // Row 1 ("Top", side 0) is the current level and selected: its picture once; row 2 (side 1) twice.
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits[0]->rop, 0x00BB0226u);  // MERGEPAINT
    EXPECT_EQ(blits[1]->rop, 0x00BB0226u);
    EXPECT_EQ(blits[2]->rop, SRCAND);
    EXPECT_LT(blits[0]->rect.top, blits[1]->rect.top);
    EXPECT_EQ(blits[1]->rect.top, blits[2]->rect.top);
    EXPECT_NE(blits[0]->image->pixels, blits[1]->image->pixels);
    // Centred in the side column: 35 + 190 to 35 + 190 + 50 - 2.
    EXPECT_EQ(blits[0]->rect.left, 225 + (48 - blits[0]->image->width) / 2);
    for (const char16_t* shown : {u"(none)", u"Top", u"Bottom", u"25.00", u"40.00", u"--", u"=="})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << win::utf16ToUtf8(shown);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), u"0"), 1);  // the base row's number, no side text

    const auto greyFills = [](const std::vector<ui::DrawOp>& ops) {
        return std::count_if(ops.begin(), ops.end(), [](const ui::DrawOp& op) {
            return op.kind == ui::DrawOp::Fill && op.brushColor == RGB(0xC0, 0xC0, 0xC0);
        });
    };
    EXPECT_EQ(greyFills(enabled), 0);
    EXPECT_EQ(greyFills(disabled), 3);
}

// Menu 168 is loaded and translated once for the list's life, and shown for every right click on a
// distance of a level.
TEST_F(LevelDialog, MenuTranslatedOnce)
{
    auto menus = call<int32_t (*)(int32_t*, int32_t*)>(odbc, "OdbcDouble_MenuCalls");
    const int32_t before = menus(nullptr, nullptr);
    LevelProbe dialog;
    bool shown[2] = {};
    dialog.atInit = [&](LevelProbe& d) {
        shown[0] = d.rightClick(1, 3);
        shown[1] = d.rightClick(2, 4);
    };
    script(u"ok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(shown[0]);
    EXPECT_TRUE(shown[1]);
    int32_t project = 0, id = 0;
    EXPECT_EQ(menus(&project, &id), before + 1);
    EXPECT_EQ(project, 9);
    EXPECT_EQ(id, 168);
}

// The scheme dialogs' small controls on a dialog of the tests' own, driven by the scripted user over a base
// plug-in that formats with the decimals asked for; the parent's messages are the ones the controls post.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BarDllApp.h"
#include "SchemeControls.h"
#include "UnitsAndInputs.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using Note = std::pair<WPARAM, LPARAM>;

// What the common controls library's DeleteComboLayer was asked (key word, index); it removes the entry.
std::vector<std::pair<uint16_t, int32_t>> g_deleted;
uint8_t DeleteLayer(uint16_t keyWord, CComboBox* combo, int32_t index)
{
    g_deleted.emplace_back(keyWord, index);
    return combo->DeleteString(static_cast<UINT>(index)) != CB_ERR ? 1 : 0;
}

class ControlsDialog : public CDialog {
public:
    explicit ControlsDialog(UnitsAndInputs* units) : CDialog(300, nullptr), size(1, units), button(400)
    {
        angle.units = units;
        angle.precision = 3;
        angle.bounded = true;
        angle.upperBound = 360.0;
        plain.bounded = true;
        plain.upperBound = 360.0;
        size.tag = 4;
        combo.keyWord = 8;
        button.notificationId = 1234;
    }
    CEditAbsDouble angle, plain;
    CEditTextSize size;
    LayerCombo combo;
    MyBitmapBtn button;
    std::vector<Note> notes;
    int clicks = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1001, angle);
        DDX_Control(dx, 1002, plain);
        DDX_Control(dx, 1003, size);
        DDX_Control(dx, 1004, combo);
        DDX_Control(dx, 1005, button);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (const char16_t* layer : {u"POS", u"POS_USER", u"POS_OTHER"}) combo.AddString(layer);
        return TRUE;
    }
    LRESULT onNote(WPARAM first, LPARAM second)
    {
        notes.emplace_back(first, second);
        return 0;
    }
    void onClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
    ON_MESSAGE(SchemeDialogs::kParentMessage, onNote)
    ON_BN_CLICKED(1005, onClicked)
END_MESSAGE_MAP()

class SchemeControls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_CONTROLS_BASE).c_str()), nullptr) << win::moduleLoadError();
        s_resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_CONTROLS_TZR).c_str());
        ASSERT_NE(s_resources, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        // After the application object, which makes its own module the resource source.
        AfxSetResourceHandle(s_resources);
        ui::script::clear();
        g_deleted.clear();
        app.DeleteComboLayer = reinterpret_cast<void*>(&DeleteLayer);
        dialog = std::make_unique<ControlsDialog>(&units);
        ASSERT_TRUE(dialog->Create(300, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
    }
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    std::u16string text(int id) const
    {
        CString value;
        dialog->GetDlgItemText(id, value);
        return value.GetString();
    }
    static inline HMODULE s_resources = nullptr;
    CBarDllApp app;  // binds nothing: only the combo's delete function is set
    UnitsAndInputs units;
    std::unique_ptr<ControlsDialog> dialog;
};

// Enter clamps a bounded value and writes it with the edit's decimals; without the formatter the text
// stays as typed, bounds or not.
TEST_F(SchemeControls, AbsoluteValueOnEnter)
{
    const struct {
        int id;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {1001, u"400", u"360.000"}, {1001, u"12.5", u"12.500"}, {1001, u"360", u"360.000"}, {1001, u"", u"0.000"},
        {1002, u"400", u"400"},     {1002, u"7.25", u"7.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        run(win::format(u"type %d \"%s\"; key %d enter", c.id, c.typed, c.id));
        EXPECT_EQ(text(c.id), c.shown);
        int start = -1, end = -1;
        dialog->GetDlgItem(c.id)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                              reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, static_cast<int>(std::u16string(c.shown).size())) << "the whole text selected";
    }
}

// Only digits, the point and backspace are typed; anything else beeps (the information sound) and is lost.
TEST_F(SchemeControls, RefusedCharactersBeep)
{
    for (int id : {1001, 1003}) {
        SCOPED_TRACE(id);
        const size_t before = ui::beepCount();
        run(win::format(u"type %d \"-1a2\"", id));
        EXPECT_EQ(text(id), u"12");
        ASSERT_EQ(ui::beepCount(), before + 2);
        EXPECT_EQ(ui::beepTypes().back(), 0x40u);
    }
}

// A text size is written with two decimals on Enter and on leaving the edit; each posts (kind, tag), an
// empty text too, which stays empty.
TEST_F(SchemeControls, TextSizeTellsTheParent)
{
    run(u"type 1003 \"2.5\"; key 1003 enter");
    EXPECT_EQ(text(1003), u"2.50");
    run(u"type 1003 \"\"; key 1003 enter");
    EXPECT_EQ(text(1003), u"");
    run(u"type 1003 \"3\"; click 1006");
    EXPECT_EQ(text(1003), u"3.00");
    EXPECT_EQ(dialog->notes, (std::vector<Note>{{1, 4}, {1, 4}, {1, 4}}));
}

// Delete asks for the selected entry of the combo's key word; without a selection or a layer object it
// asks nothing.
TEST_F(SchemeControls, DeleteRemovesTheSelectedLayer)
{
    TZConcreteLayer* layers = reinterpret_cast<TZConcreteLayer*>(&units);  // only its presence counts
    dialog->combo.layers = layers;
    run(u"key 1004 delete");
    EXPECT_TRUE(g_deleted.empty()) << "no selection";
    dialog->combo.layers = nullptr;
    dialog->combo.SetCurSel(1);
    run(u"key 1004 delete");
    EXPECT_TRUE(g_deleted.empty()) << "no layer object";
    dialog->combo.layers = layers;
    run(u"key 1004 delete");
    EXPECT_EQ(g_deleted, (std::vector<std::pair<uint16_t, int32_t>>{{8, 1}}));
    EXPECT_EQ(dialog->combo.GetCount(), 2);
}

// A press posts the notification once and a double click twice; the button sends no click of its own.
TEST_F(SchemeControls, BitmapButtonPostsItsId)
{
    run(u"click 1005");
    EXPECT_EQ(dialog->notes, (std::vector<Note>{{1234, 0}}));
    run(u"dblclick 1005");
    EXPECT_EQ(dialog->notes.size(), 3u);
    EXPECT_EQ(dialog->clicks, 0);
}

// The bitmap is stretched over the whole button and framed black, red when selected.
TEST_F(SchemeControls, BitmapButtonPicture)
{
    CRect client;
    dialog->button.GetClientRect(&client);
    for (bool selected : {false, true}) {
        dialog->button.selected = selected;
        const std::vector<ui::DrawOp> ops = ui::paint(dialog->button.m_hWnd);
        const ui::DrawOp* blit = nullptr;
        const ui::DrawOp* frame = nullptr;
        for (const ui::DrawOp& op : ops) {
            if (op.kind == ui::DrawOp::Blit) blit = &op;
            if (op.kind == ui::DrawOp::Frame) frame = &op;
        }
        ASSERT_NE(blit, nullptr);
        EXPECT_EQ(CRect(blit->rect), client);
        EXPECT_EQ(blit->rop, static_cast<DWORD>(SRCCOPY));
        EXPECT_GT(blit->sourceExtent.cx, 0) << "stretched from the bitmap's own size";
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(CRect(frame->rect), client);
        EXPECT_EQ(frame->brushColor, selected ? RGB(255, 0, 0) : RGB(0, 0, 0));
    }
}

TEST_F(SchemeControls, Snapshot)
{
    std::filesystem::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    dialog->combo.SetCurSel(0);
    run(u"type 1001 \"45\"; key 1001 enter; type 1003 \"2.5\"; key 1003 enter; snapshot scheme_controls");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SCHEME_TEST_PICTURES) / "scheme_controls.png"));
}

}  // namespace

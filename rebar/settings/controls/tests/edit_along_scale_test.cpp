// The scale-following edits over the settings tests' base plug-in: text sizes on paper in millimetres with
// one decimal (TextUnits 1000), in the drawing at 1:50 in millimetres without decimals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EditAlongScale.h"
#include "UnitsAndInputs.h"
#include "controls_fixture.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

class SizesDialog : public CDialog {
public:
    SizesDialog() : CDialog(202, nullptr) {}
    EditAlongScale paper, drawing, alone;
    double size = 0.0025, single = 0.004;
    UnitsAndInputs units;
    std::vector<std::pair<WPARAM, LPARAM>> notes;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1001, paper);
        DDX_Control(dx, 1002, drawing);
        DDX_Control(dx, 1003, alone);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        paper.attach(&units, &size, EditAlongScale::kPaper, &drawing);
        drawing.attach(&units, &size, EditAlongScale::kDrawing, &paper);
        alone.attach(&units, &single, EditAlongScale::kPaper, nullptr);
        paper.setNotifyParent(true);
        for (EditAlongScale* e : {&paper, &drawing, &alone}) e->refresh();
        return TRUE;
    }
    LRESULT onNote(WPARAM code, LPARAM edit)
    {
        notes.emplace_back(code, edit);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizesDialog, CDialog)
    ON_MESSAGE(WM_USER, onNote)
END_MESSAGE_MAP()

class ScaleEdits : public ControlsDialogTest<SizesDialog> {
protected:
    void SetUp() override
    {
        win::msgBoxClear();
        open(std::make_unique<SizesDialog>(), 202);
    }
};

TEST_F(ScaleEdits, PartnersShowOneSizeOnPaperAndInTheDrawing)
{
    EXPECT_EQ(text(1001), u"2.5");
    EXPECT_EQ(text(1002), u"125");
    run(u"type 1001 \"2.54\"; key 1001 enter");
    EXPECT_EQ(text(1001), u"2.5");
    EXPECT_DOUBLE_EQ(dialog->size, 0.0025);
    EXPECT_EQ(text(1002), u"125");
    run(u"type 1002 \"300\"; key 1002 enter");
    EXPECT_DOUBLE_EQ(dialog->size, 0.006);
    EXPECT_EQ(text(1001), u"6.0");
    EXPECT_EQ(text(1002), u"300");
    // An empty text commits as 0.
    run(u"type 1001 \"\"; key 1001 enter");
    EXPECT_DOUBLE_EQ(dialog->size, 0);
    EXPECT_EQ(text(1001), u"0.0");
    EXPECT_EQ(text(1002), u"0");
    // Without a partner only itself.
    run(u"type 1003 \"7\"; key 1003 enter");
    EXPECT_DOUBLE_EQ(dialog->single, 0.007);
    EXPECT_EQ(text(1003), u"7.0");
    EXPECT_DOUBLE_EQ(dialog->size, 0);
}

TEST_F(ScaleEdits, KeysAndNotifications)
{
    const std::vector<UINT> before = ui::beepTypes();
    run(u"type 1001 \"-3,5\"");
    // The minus sign and the comma beep (the information sound) and are not typed.
    EXPECT_EQ(text(1001), u"35");
    const std::vector<UINT> after = ui::beepTypes();
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after.back(), 0x40u);
    run(u"key 1001 enter");
    EXPECT_DOUBLE_EQ(dialog->size, 0.035);
    // The paper edit notifies (Enter 13, then focus loss 8); the drawing edit does not.
    run(u"key 1002 enter");
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    ASSERT_FALSE(dialog->notes.empty());
    EXPECT_EQ(dialog->notes.front().first, EditAlongScale::kNotifyEnter);
    EXPECT_EQ(dialog->notes.front().second, reinterpret_cast<LPARAM>(dialog->paper.m_hWnd));
    for (const auto& [code, edit] : dialog->notes) EXPECT_EQ(edit, reinterpret_cast<LPARAM>(dialog->paper.m_hWnd));
}

}  // namespace

// The insertion form: the grid points a side view leaves, the switches of cross-sections and side views,
// the values stored back, and the outline drawn around the grid for each shape kind.
#include "YlSForm.h"
#include "pane_fixture.h"
#include "ui/script.h"

namespace {

using tzMFC::tzSplitterLayout;

// Runs a real form in a splitter frame over the fixture's document. The tests change the
// document's choice through view(), then compare the form's controls with `document.settings`.
class SteelFormTest : public SteelPaneTest {
protected:
    void SetUp() override
    {
        // The base comes first, because item(), chooseView() and makeFrame() work on what it
        // prepares. A failed ASSERT further down skips the test body, but TearDown still runs.
        SteelPaneTest::SetUp();
        // An angle has all four side views.
        angle = item(u"EXT_Angle_eq", u"L 100x100x10");
        ASSERT_NE(angle, nullptr);
        // Chosen before the frame exists, so the form finds a cross-section as the current choice
        // when it is created.
        chooseView(angle, 0);
        frame = makeFrame(new tzSplitterLayout(RUNTIME_CLASS(YlSForm), 0));
        ASSERT_NE(frame, nullptr);
        form = dynamic_cast<YlSForm*>(frame->getRoot()->m_pane);
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        // `frame` is still null when SetUp stopped early, and its window may already be gone. The
        // frame goes before the base is torn down.
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        SteelPaneTest::TearDown();
    }
    // Chooses a view of the angle and has the frame pass the change on. The ASSERTs leave only
    // this helper, not the test that called it.
    void view(int32_t number)
    {
        ASSERT_NE(chooseView(angle, number), nullptr);
        ASSERT_EQ(document.getCurrentViewNumber(), number);
        frame->updateAllViews(nullptr);
    }
    // One character for each grid radio, 102 to 110, row by row, so character i is point i. The
    // tenth radio, 111, is left out.
    std::string enabledPoints()
    {
        std::string s;
        for (int id = 102; id <= 110; ++id) s += form->GetDlgItem(id)->IsWindowEnabled() ? '1' : '0';
        return s;
    }
    // Gives 0 to 8 for the grid and 9 for radio 111; with none checked it gives -102.
    int checkedPoint() { return form->GetCheckedRadioButton(102, 111) - 102; }

    YlSHandleItem* angle = nullptr;
    tzMFC::tzSplitterFrame* frame = nullptr;
    YlSForm* form = nullptr;
};

}  // namespace

// Points count along rows of three. Views 1 and 3 keep the row and move to the right or left
// column (0 becomes 2, 2 becomes 0); views 2 and 4 keep the column and move to the top or bottom
// row (8 becomes 2, 0 becomes 6). Point 9 lies outside the grid and stays.
TEST_F(SteelFormTest, SideViewsMoveThePointToTheirEdge)
{
    struct Case {
        int view, from, to;
        const char* enabled;
    } cases[] = {
        {1, 4, 5, "001001001"}, {1, 0, 2, "001001001"}, {2, 4, 1, "111000000"}, {2, 8, 2, "111000000"},
        {3, 4, 3, "100100100"}, {3, 2, 0, "100100100"}, {4, 4, 7, "000000111"}, {4, 0, 6, "000000111"},
        {0, 4, 4, "111111111"}, {1, 9, 9, "001001001"}, {3, 9, 9, "100100100"},
    };
    for (const Case& c : cases) {
        // Each case starts from the cross-section, where the whole grid is enabled again after the
        // previous side view.
        view(0);
        // This sets the radios without a click, so the expected point shows that the form picks up
        // the checked radio when the view changes.
        form->CheckRadioButton(102, 111, 102 + c.from);
        view(c.view);
        EXPECT_EQ(document.settings.insertPoint, c.to) << "view " << c.view << " from " << c.from;
        EXPECT_EQ(checkedPoint(), c.to) << "view " << c.view << " from " << c.from;
        EXPECT_EQ(enabledPoints(), c.enabled) << "view " << c.view;
    }
    // Back at the cross-section every point is offered again and the moved point stays.
    form->CheckRadioButton(102, 111, 106);
    // Moves point 4 to 5 and stores it; the 4 is not remembered for the way back.
    view(1);
    EXPECT_EQ(document.settings.insertPoint, 5);
    view(0);
    EXPECT_EQ(enabledPoints(), "111111111");
    EXPECT_EQ(document.settings.insertPoint, 5);
    EXPECT_TRUE(form->GetDlgItem(111)->IsWindowEnabled());
}

// The same controls show the axisCut settings at a cross-section and the axisView ones at a side
// view. The two sets start with different values, so a mix-up would show.
TEST_F(SteelFormTest, CrossSectionAndSideViewSwitches)
{
    document.settings.axisCutVert = 1;
    document.settings.axisCutHor = 0;
    document.settings.axisViewHor = 1;
    document.settings.axisCutMode = 2;
    document.settings.axisViewMode = 0;
    view(0);
    EXPECT_TRUE(form->GetDlgItem(121)->IsWindowEnabled());
    EXPECT_EQ(form->IsDlgButtonChecked(121), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(form->IsDlgButtonChecked(120), static_cast<UINT>(BST_UNCHECKED));
    // Radios 112 to 114 stand for modes 0 to 2, so mode 2 checks 114.
    EXPECT_EQ(form->GetCheckedRadioButton(112, 114), 114);
    for (int id : {115, 118, 119}) EXPECT_FALSE(form->GetDlgItem(id)->IsWindowEnabled()) << id;

    view(3);
    // Box 121 has no counterpart for side views: it is disabled and shown unchecked while its
    // setting stays 1.
    EXPECT_FALSE(form->GetDlgItem(121)->IsWindowEnabled());
    EXPECT_EQ(form->IsDlgButtonChecked(121), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(document.settings.axisCutVert, 1) << "kept for the next cross-section";
    EXPECT_EQ(form->IsDlgButtonChecked(120), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(form->GetCheckedRadioButton(112, 114), 112);
    EXPECT_TRUE(form->GetDlgItem(118)->IsWindowEnabled());
    // The length box is usable only while radio 118 is checked. The two are compared with each
    // other because this test sets no length mode.
    EXPECT_EQ(form->GetDlgItem(115)->IsWindowEnabled(), form->IsDlgButtonChecked(118) == BST_CHECKED);

    // The axis switches go to the side view's settings while a side view is chosen.
    ui::script::runOnWindow(form->GetSafeHwnd(), u"click 113\nclick 120");
    // Radio 113 is mode 1, and the click on 120 turned a checked box off. The cut values are still
    // the 2 and 0 set at the start.
    EXPECT_EQ(document.settings.axisViewMode, 1);
    EXPECT_EQ(document.settings.axisCutMode, 2);
    EXPECT_EQ(document.settings.axisViewHor, 0);
    EXPECT_EQ(document.settings.axisCutHor, 0);
    view(0);
    // The click gives 0 only if the return to the cross-section checked the box again from the
    // kept setting.
    ui::script::runOnWindow(form->GetSafeHwnd(), u"click 121");
    EXPECT_EQ(document.settings.axisCutVert, 0);
}

TEST_F(SteelFormTest, StoredValuesAndTheLengthsLeadingNumber)
{
    view(1);
    struct Case {
        const char16_t* text;
        double length;
    } cases[] = {{u"1250.5", 1250.5}, {u"12.5 mm", 12.5}, {u"abc", 0.0}, {u"", 0.0}};
    // The text after the number is dropped. "abc" follows a stored 12.5, so its 0 shows that text
    // without a number overwrites the old length.
    for (const Case& c : cases) {
        form->SetDlgItemText(115, c.text);
        form->storeValues();
        EXPECT_DOUBLE_EQ(document.settings.length, c.length) << win::utf16ToUtf8(c.text);
    }
    form->CheckRadioButton(118, 119, 118);
    // Radio 110 is point 8, one of the three that view 1 leaves enabled.
    form->CheckRadioButton(102, 111, 110);
    form->storeValues();
    EXPECT_EQ(document.settings.lengthMode, 0);
    EXPECT_EQ(document.settings.insertPoint, 8);
    // The initial fill shows the length with one decimal.
    document.settings.length = 1000;
    // The fill copies settings into the controls, so the length has to be set before it.
    form->OnInitialUpdate();
    CString text;
    form->GetDlgItem(115)->GetWindowText(text);
    EXPECT_EQ(std::u16string(text.GetString()), u"1000.0");
}

TEST(SteelFormOutline, EachShapeKindHasItsOutline)
{
    // Three columns of 10-pixel radios at x 0, 20, 40 and rows at y 0, 20, 40.
    RECT r[9];
    // Radio 5, for example, is in column 2 and row 1: left 40, top 20, right 50, bottom 30.
    for (int i = 0; i < 9; ++i) r[i] = RECT{(i % 3) * 20, (i / 3) * 20, (i % 3) * 20 + 10, (i / 3) * 20 + 10};
    auto text = [](const std::vector<std::vector<POINT>>& polygons) {
        std::string s;
        for (const auto& polygon : polygons) {
            for (const POINT& p : polygon) s += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
            s += "| ";
        }
        return s;
    };
    // With a gap of 1 the outline runs one pixel clear of the radios: the grid's 0 to 50 becomes
    // -1 to 51, and the middle column's 20 to 30 becomes a web from 19 to 31. Kind 99 is unknown
    // and gets the I; the hollow kinds add an inner polygon.
    struct Case {
        int32_t kind;
        const char* expected;
    } cases[] = {
        {kShapeI, "-1,-1 51,-1 51,11 31,11 31,39 51,39 51,51 -1,51 -1,39 19,39 19,11 -1,11 | "},
        {99, "-1,-1 51,-1 51,11 31,11 31,39 51,39 51,51 -1,51 -1,39 19,39 19,11 -1,11 | "},
        {kShapeU, "-1,-1 51,-1 51,11 11,11 11,39 51,39 51,51 -1,51 | "},
        {kShapeW, "-1,-1 11,-1 11,39 51,39 51,51 -1,51 | "},
        {kShapeT, "-1,-1 51,-1 51,11 31,11 31,51 19,51 19,11 -1,11 | "},
        {kShapeO, "-1,-1 51,-1 51,51 -1,51 | 11,11 39,11 39,39 11,39 | "},
        {kShapeH, "-1,-1 51,-1 51,51 -1,51 | 11,11 39,11 39,39 11,39 | "},
        {kShapeQ, "-1,-1 51,-1 51,51 -1,51 | "},
        {kShapeD, "-1,-1 51,-1 51,51 -1,51 | "},
    };
    for (const Case& c : cases) EXPECT_EQ(text(YlSForm::outline(c.kind, r, 1)), c.expected) << c.kind;
    EXPECT_EQ(text(YlSForm::outline(kShapeQ, r, 3)), "-3,-3 53,-3 53,53 -3,53 | ") << "the pen's width outside";
}

TEST_F(SteelFormTest, PaintDrawsTheOutlineWithTheSectionPen)
{
    // The colour and width together pick the outline's lines out of everything else the form
    // paints.
    document.styleRgb[1] = 0x00FF00;
    document.stylePenWidth[1] = 2;
    struct Case {
        const char16_t* table;
        // One line for each side: 12 for the I, 6 for the angle, and 4 outside plus 4 inside for
        // the pipe.
        size_t lines;
    } cases[] = {{u"EXT_IPE", 12}, {u"EXT_Square", 4}, {u"EXT_Pipe", 8}, {u"EXT_Angle_eq", 6}};
    const ui::GdiCounts before = ui::liveGdiObjects();
    for (const Case& c : cases) {
        YlSHandleProfile* p = profile(c.table);
        ASSERT_NE(p, nullptr);
        // A profile without a chosen item is enough to decide the outline.
        document.setCurrentHandle(p);
        size_t lines = 0;
        for (const ui::DrawOp& op : ui::paint(form->GetSafeHwnd()))
            if (op.kind == ui::DrawOp::Line && op.penColor == 0x00FF00u && op.penWidth == 2) ++lines;
        EXPECT_EQ(lines, c.lines) << win::utf16ToUtf8(c.table);
    }
    EXPECT_EQ(ui::liveGdiObjects().pens, before.pens) << "the pen is released after each paint";
}

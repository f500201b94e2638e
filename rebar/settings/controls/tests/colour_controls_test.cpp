// The self-drawn controls, the bend picture and the symbol labels on a dialog of the tests' own, read as
// the drawing calls they record; a picture of the dialog is left in build/tests/settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ColorControls.h"
#include "GreekChar.h"
#include "Slide.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Holds the controls as members so that the tests can reach them directly; DoDataExchange ties
// each to its window by control id.
class ColourDialog : public CDialog {
public:
    // The second GreekChar argument chooses the face: the tests below find Times New Roman for
    // gamma with 0 and Symbol for diameter with 1. The slide gets a bar pen 10 wide.
    ColourDialog() : CDialog(201, nullptr), slide(10), gamma(u".c", 0), diameter(u"\u00C6", 1), sigma(u"s", 0),
                     stop(u"..", 0) {}
    CColorBox frame, empty;
    CColorCheck check, emptyCheck;
    CColorRadio first, second;
    CColorStatic label;
    Slide slide;
    GreekChar gamma, diameter, sigma, stop;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1101, frame);
        DDX_Control(dx, 1102, empty);
        DDX_Control(dx, 1103, check);
        DDX_Control(dx, 1104, first);
        DDX_Control(dx, 1105, second);
        DDX_Control(dx, 1106, emptyCheck);
        DDX_Control(dx, 1107, label);
        DDX_Control(dx, 1108, slide);
        DDX_Control(dx, 1109, gamma);
        DDX_Control(dx, 1110, diameter);
        DDX_Control(dx, 1111, sigma);
        DDX_Control(dx, 1112, stop);
    }
};

using Ops = std::vector<ui::DrawOp>;

// Keeps the order in which the calls were recorded; the tests rely on it when they compare the
// first and last line or address an arc by index.
Ops ofKind(const Ops& ops, ui::DrawOp::Kind kind)
{
    Ops out;
    for (const ui::DrawOp& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

// Each test gets a dialog of its own, so colours, check marks and disabled states set in one test
// do not carry over to the next. The resource library is loaded once for the suite.
class ColourControls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        HMODULE resources = LoadLibraryW(win::utf8ToUtf16(CONTROLS_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        // Has to precede Create, which looks up dialog template 201 in this module.
        AfxSetResourceHandle(resources);
    }
    void SetUp() override
    {
        dialog = std::make_unique<ColourDialog>();
        ASSERT_TRUE(dialog->Create(201, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (dialog->m_hWnd) dialog->DestroyWindow();
    }
    static Ops paint(CWnd& control) { return ui::paint(control.m_hWnd); }
    std::unique_ptr<ColourDialog> dialog;
};

TEST_F(ColourControls, BoxFrameLeavesAGapForItsCaptionAndClosesWithoutOne)
{
    const Ops ops = paint(dialog->frame);
    const Ops texts = ofKind(ops, ui::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u" Frame ");
    EXPECT_EQ(texts[0].face, u"MS Sans Serif");
    // The negative sign asks for character height rather than cell height; 8 pt at 96 dpi is 8 *
    // 96 / 72 = 10.67, rounded to 11.
    EXPECT_EQ(texts[0].fontHeight, -11);  // 8 pt
    EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
    const Ops lines = ofKind(ops, ui::DrawOp::Line);
    // Three whole sides plus the top edge in two pieces, one on either side of the caption.
    ASSERT_EQ(lines.size(), 5u);
    const CRect& f = dialog->frame.frameRect();
    // Starts at the caption's left end and comes back to its right end on the same top line.
    EXPECT_EQ(lines.front().from.x, f.left + 4);
    // The gap's width is taken from the recorded text rectangle, so the check holds whatever the
    // font measures.
    EXPECT_EQ(lines.back().to.x, f.left + 4 + (texts[0].rect.right - texts[0].rect.left));
    EXPECT_EQ(lines.front().from.y, lines.back().to.y);
    for (const ui::DrawOp& line : lines) {
        EXPECT_EQ(line.penColor, GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(line.penEndCap, static_cast<int>(PS_ENDCAP_SQUARE));
    }
    // Four corner arcs of radius 1 (the 1 × 1 square of each corner).
    const Ops arcs = ofKind(ops, ui::DrawOp::Arc);
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(arcs[0].rect.right - arcs[0].rect.left, 1);

    const Ops closed = paint(dialog->empty);
    EXPECT_TRUE(ofKind(closed, ui::DrawOp::Text).empty());
    const Ops closedLines = ofKind(closed, ui::DrawOp::Line);
    // The top is still drawn in two pieces, but without a caption they meet at one x and the frame
    // is closed.
    ASSERT_EQ(closedLines.size(), 5u);
    EXPECT_EQ(closedLines.front().from.x, closedLines.back().to.x);
}

TEST_F(ColourControls, BoxColoursAlignmentAndDisabledState)
{
    dialog->frame.setFrameColor(RGB(200, 0, 0), RGB(0, 0, 200));
    COLORREF frame = 0, second = 0;
    dialog->frame.frameColors(&frame, &second);
    EXPECT_EQ(frame, RGB(200, 0, 0));
    EXPECT_EQ(second, RGB(0, 0, 200));
    EXPECT_EQ(ofKind(paint(dialog->frame), ui::DrawOp::Line)[0].penColor, RGB(200, 0, 0));

    // Disabled: the default colour whatever was set, the caption embossed.
    dialog->frame.EnableWindow(FALSE);
    const Ops disabled = paint(dialog->frame);
    EXPECT_EQ(ofKind(disabled, ui::DrawOp::Line)[0].penColor, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_TRUE(ofKind(disabled, ui::DrawOp::Text).empty());
    const Ops embossed = ofKind(disabled, ui::DrawOp::StateText);
    ASSERT_EQ(embossed.size(), 1u);
    EXPECT_EQ(embossed[0].text, u" Frame ");
    EXPECT_EQ(embossed[0].format, DST_PREFIXTEXT | DSS_DISABLED);
    dialog->frame.EnableWindow(TRUE);

    // A pair of zeros brings back the system colours instead of setting black.
    dialog->frame.setFrameColor(0, 0);
    dialog->frame.frameColors(&frame, &second);
    EXPECT_EQ(frame, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(second, GetSysColor(COLOR_BTNHIGHLIGHT));

    struct Case {
        int32_t given, stored;
    };
    // 256, 512 and 768 are kept as given; the other values tried, 100 and 0, are stored as 256.
    for (const Case c : {Case{100, 256}, Case{512, 512}, Case{768, 768}, Case{256, 256}, Case{0, 256}}) {
        dialog->frame.setAlignment(c.given);
        EXPECT_EQ(dialog->frame.alignment(), c.stored) << c.given;
    }
    // Right aligned: the caption ends its indent before the frame's right edge.
    dialog->frame.setAlignment(CColorBox::kAlignRight);
    const Ops right = ofKind(paint(dialog->frame), ui::DrawOp::Line);
    // The last line ends at the caption's right end, here 4 pixels inside the frame, the same
    // indent the left-aligned caption has on its side.
    EXPECT_EQ(right.back().to.x, dialog->frame.frameRect().right - 4);
}

TEST_F(ColourControls, ButtonsDrawTheirMarksByTypeAndCheckState)
{
    dialog->first.SetCheck(BST_CHECKED);
    dialog->check.SetCheck(BST_UNCHECKED);
    struct Case {
        CColorButton* button;
        UINT state;
    };
    // The mark's state combines the button type with DFCS_CHECKED, so an unchecked button must
    // show the bare type flag.
    for (const Case c : {Case{&dialog->first, DFCS_BUTTONRADIO | DFCS_CHECKED}, Case{&dialog->second, DFCS_BUTTONRADIO},
                         Case{&dialog->check, DFCS_BUTTONCHECK}}) {
        const Ops marks = ofKind(paint(*c.button), ui::DrawOp::FrameControl);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].format, DFC_BUTTON);
        EXPECT_EQ(marks[0].controlState, c.state);
        EXPECT_EQ(marks[0].rect.right - marks[0].rect.left, 13);
    }
    dialog->check.SetCheck(BST_CHECKED);
    const Ops checked = paint(dialog->check);
    EXPECT_EQ(ofKind(checked, ui::DrawOp::FrameControl)[0].controlState, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // The caption right of the mark and its margin (13 + 2).
    const Ops texts = ofKind(checked, ui::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Check");

    // No caption: the background only as wide as the mark.
    const Ops bare = paint(dialog->emptyCheck);
    // Only the last fill is examined, the one left showing under the mark; earlier fills may cover
    // other areas.
    const Ops fills = ofKind(bare, ui::DrawOp::Fill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().rect.right - fills.back().rect.left, 13);
    EXPECT_EQ(fills.back().brushColor, 0xFFFFFFu);
    EXPECT_TRUE(ofKind(bare, ui::DrawOp::Text).empty());
}

TEST_F(ColourControls, LabelOnItsOwnBackground)
{
    dialog->label.setBackColor(RGB(255, 255, 0));
    dialog->label.setTextColor(RGB(0, 0, 255));
    const Ops ops = paint(dialog->label);
    const Ops texts = ofKind(ops, ui::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u" Label ");
    EXPECT_EQ(texts[0].textColor, RGB(0, 0, 255));
    const Ops fills = ofKind(ops, ui::DrawOp::Fill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().brushColor, RGB(255, 255, 0));
    // The background starts 4 pixels above the client area, so the fill is not simply the client
    // rectangle.
    EXPECT_EQ(fills.back().rect.top, -4);
}

TEST_F(ColourControls, SlideStationsMandrelAndBarCircle)
{
    struct Case {
        int32_t pen;
        int barRadius;
    };
    // At 300 wide a station is 100 and the mandrel radius 100 / 4 = 25. The bar's radius adds half
    // the pen in whole numbers plus 1: 10 / 2 + 1 = 6 gives 31, and 5 / 2 + 1 = 3 gives 28.
    for (const Case c : {Case{10, 25 + 6}, Case{5, 25 + 3}}) {
        Slide slide(c.pen);
        ASSERT_TRUE(slide.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), dialog.get(), 1200));
        const Ops ops = ui::paint(slide.m_hWnd);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops[0].kind, ui::DrawOp::Fill);
        EXPECT_EQ(ops[0].brushColor, GetSysColor(COLOR_BTNFACE));
        const Ops arcs = ofKind(ops, ui::DrawOp::Arc);
        // Two arcs per station, the mandrel before the bar, hence the indices 2 * station and 2 *
        // station + 1.
        ASSERT_EQ(arcs.size(), 6u);
        const int centres[] = {50, 150, 250};
        for (int station = 0; station < 3; ++station) {
            const ui::DrawOp& mandrel = arcs[size_t(2 * station)];
            const ui::DrawOp& bar = arcs[size_t(2 * station + 1)];
            EXPECT_EQ(mandrel.penStyle, PS_DOT);
            EXPECT_EQ((mandrel.rect.left + mandrel.rect.right) / 2, centres[station]);
            EXPECT_EQ(mandrel.rect.right - mandrel.rect.left, 50);
            EXPECT_EQ(bar.rect.right - bar.rect.left, 2 * c.barRadius);
            EXPECT_EQ(bar.penColor, RGB(255, 0, 255));
            EXPECT_EQ(bar.penWidth, c.pen);
            EXPECT_EQ(bar.penEndCap, static_cast<int>(PS_ENDCAP_FLAT));
            EXPECT_FALSE(bar.clockwise);
        }
        // The 180 degree hook runs down the right half: from the bottom to the top.
        EXPECT_EQ(arcs[5].from.y, arcs[5].rect.bottom - 1);
        EXPECT_EQ(arcs[5].to.y, arcs[5].rect.top);
        // The 135 degree hook's tail: from the centre stepped by R at 222 degrees, a quarter station at 315.
        const Ops lines = ofKind(ops, ui::DrawOp::Line);
        // Two straight lines per station in drawing order, so lines[1] is the tail of the first
        // hook.
        ASSERT_EQ(lines.size(), 6u);
        const int R = c.barRadius;
        // The cast truncates towards zero as the drawing does: for R = 28 the step is -20.8 and
        // becomes -20, giving x = 30, where rounding would give 29.
        EXPECT_EQ(lines[1].from.x, 50 + static_cast<int>(R * std::cos(222 * 3.14159265358979323846 / 180)));
        EXPECT_EQ(lines[1].to.x - lines[1].from.x, static_cast<int>(25 * std::cos(315 * 3.14159265358979323846 / 180)));
        // The next pass creates another slide with the same id, 1200, on the same dialog.
        slide.DestroyWindow();
    }
}

TEST_F(ColourControls, GreekLettersAndTheSymbolFace)
{
    struct Case {
        const char16_t* given;
        std::u16string shown;
    };
    // A point turns the letter after it into Greek and a doubled point yields one point; a letter
    // without a point before it, or a point at the end, stays as it is.
    for (const Case& c : {Case{u".c", u"\u03B3"}, Case{u"s", u"s"}, Case{u"..", u"."}, Case{u".a.D", u"\u03B1\u0394"},
                          Case{u"d.", u"d."}, Case{u".", u"."}, Case{u"", u""}})
        EXPECT_EQ(GreekChar::greekText(c.given), c.shown) << win::utf16ToUtf8(c.given);

    // With the Symbol face the text is held as single bytes and the wide form is absent.
    EXPECT_EQ(dialog->diameter.narrowText(), std::optional<std::string>("\xC6"));
    EXPECT_FALSE(dialog->diameter.wideText());
    EXPECT_EQ(std::u16string(dialog->diameter.logFont().lfFaceName), u"Symbol");
    EXPECT_EQ(dialog->diameter.logFont().lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(std::u16string(dialog->gamma.logFont().lfFaceName), u"Times New Roman");
    // A null text together with a kind other than the 0 and 1 used above leaves both text forms
    // absent and the face name empty.
    GreekChar blank(nullptr, 7);
    EXPECT_FALSE(blank.narrowText());
    EXPECT_FALSE(blank.wideText());
    EXPECT_EQ(blank.logFont().lfFaceName[0], 0);

    // At the control's full height, on white.
    const Ops ops = paint(dialog->gamma);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].kind, ui::DrawOp::Fill);
    EXPECT_EQ(ops[0].brushColor, 0xFFFFFFu);
    const Ops texts = ofKind(ops, ui::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"\u03B3");
    CRect client;
    dialog->gamma.GetClientRect(&client);
    // Positive, unlike the -11 of the box caption: the font's cell height, line spacing included,
    // fills the control.
    EXPECT_EQ(texts[0].fontHeight, client.Height());
    EXPECT_EQ(texts[0].rect.left, 0);
    EXPECT_EQ(texts[0].rect.top, 0);
    const Ops symbol = ofKind(paint(dialog->diameter), ui::DrawOp::Text);
    ASSERT_EQ(symbol.size(), 1u);
    EXPECT_EQ(symbol[0].text, u"\u00C6");
    EXPECT_EQ(symbol[0].face, u"Symbol");
}

TEST_F(ColourControls, Snapshot)
{
    // The directory and the variable naming it must both be in place before the script runs, since
    // the picture is expected there afterwards.
    std::filesystem::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    dialog->first.SetCheck(BST_CHECKED);
    dialog->check.SetCheck(BST_CHECKED);
    std::string error;
    // The name after "snapshot" becomes the file name, colour_controls.png.
    EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, u"snapshot colour_controls", &error)) << error;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PICTURE_DIR) / "colour_controls.png"));
}

}  // namespace

// The markup statics on the recording device context, and a picture of both for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "controls_fixture.h"
#include "ui/gdi.h"
#include "ui/raster.h"

namespace {

using kit::ControlsDialog;

struct Drawn {
    std::u16string text;
    int x, y;
    std::u16string face;
    LONG height, weight;
    COLORREF color;
};

std::vector<Drawn> texts(const std::vector<ui::DrawOp>& ops)
{
    std::vector<Drawn> out;
    for (const auto& op : ops)
        if (op.kind == ui::DrawOp::Text)
            out.push_back({op.text, op.rect.left, op.rect.top, op.face, op.fontHeight, op.fontWeight, op.textColor});
    return out;
}

class StaticControls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(kit::controlsResources(), nullptr) << win::moduleLoadError(); }

    // The markup static's drawing with the given text and parameters (and width, when given).
    static std::vector<Drawn> markup(const char16_t* text, std::vector<int32_t> params, bool enabled = true,
                                     int width = 0)
    {
        std::vector<ui::DrawOp> ops;
        ControlsDialog d;
        d.init = [&](ControlsDialog& dialog) {
            dialog.markup.setText(text);
            dialog.markup.setParams(params.data(), static_cast<int32_t>(params.size()));
            if (!enabled) dialog.markup.EnableWindow(FALSE);
            if (width) dialog.markup.SetWindowPos(nullptr, 0, 0, width, 20, SWP_NOMOVE | SWP_NOZORDER);
            ops = ui::paint(dialog.markup.m_hWnd);
        };
        kit::runDialog(d, u"");
        return texts(ops);
    }
};

TEST_F(StaticControls, MarkupSwitchesFontsAndDrawsCharactersByNumber)
{
    // "x _f1_h_c_f0 y" with {14, 198}: character 198 of the Symbol font, 14 units high, between blanks.
    const auto example = markup(u"x _f1_h_c_f0 y", {14, 198});
    ASSERT_EQ(example.size(), 5u);
    const std::u16string own = example[0].face;
    EXPECT_NE(own, u"Symbol");
    EXPECT_EQ(example[0].text, u"x");
    EXPECT_EQ(example[1].text, u" ");
    EXPECT_EQ(example[2].text, std::u16string(1, char16_t(198)));
    EXPECT_EQ(example[2].face, u"Symbol");
    EXPECT_EQ(example[2].height, -14);
    EXPECT_EQ(example[3].face, own);
    EXPECT_EQ(example[4].text, u"y");
    for (size_t i = 1; i < example.size(); ++i) EXPECT_GT(example[i].x, example[i - 1].x) << i;
    EXPECT_EQ(example[2].x, example[1].x + ui::charWidth(ui::defaultFont(), u' '))
        << "a font sequence does not move the pen";

    // "_f1_h_w" with {16, 700}: Symbol, 16 high, bold, until "_f0".
    const auto bold = markup(u"_f1_h_wab_f0c", {16, 700});
    ASSERT_EQ(bold.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bold[i].face, u"Symbol");
        EXPECT_EQ(bold[i].height, -16);
        EXPECT_EQ(bold[i].weight, 700);
    }
    EXPECT_EQ(bold[2].face, own);

    // Characters beyond the parameters are 0 and still use up an index; "__" is an underscore; "_u" wide.
    const auto beyond = markup(u"_c_u_c__", {65, 0x3A9});
    ASSERT_EQ(beyond.size(), 4u);
    EXPECT_EQ(beyond[0].text, u"A");
    EXPECT_EQ(beyond[1].text, u"\u03A9");
    EXPECT_EQ(beyond[2].text, std::u16string(1, char16_t(0)));
    EXPECT_EQ(beyond[3].text, u"_");

    // Size codes against the control's own height, and a face of each digit.
    const auto sizes = markup(u"_f2_p_m_aa_f3b_f4c_f9d", {4, 1, 238});
    ASSERT_EQ(sizes.size(), 5u);
    EXPECT_EQ(sizes[0].face, u"Times New Roman");
    EXPECT_EQ(sizes[0].height, -(std::labs(ui::defaultFont().lfHeight) + 3));
    EXPECT_EQ(sizes[1].face, u"Arial");
    EXPECT_EQ(sizes[2].face, u"Courier New");
    EXPECT_EQ(sizes[3].text, u"9") << "another digit stays to be drawn";
    EXPECT_EQ(sizes[3].face, own);
}

TEST_F(StaticControls, DisabledTextIsEmbossedAndLongTextIsCut)
{
    const auto grey = markup(u"ab", {}, false);
    ASSERT_EQ(grey.size(), 4u);
    EXPECT_EQ(grey[0].color, 0xFFFFFFu);
    EXPECT_EQ(grey[1].color, 0x808080u);
    EXPECT_EQ(grey[0].x, grey[1].x + 1);
    EXPECT_EQ(grey[0].y, grey[1].y + 1);
    EXPECT_EQ(grey[2].text, u"b");

    const auto cut = markup(u"mmmmmmmmmmmmmmmmmmmm", {}, true, 40);
    ASSERT_FALSE(cut.empty());
    EXPECT_LT(cut.size(), 20u);
    const int w = ui::charWidth(ui::defaultFont(), u'm');
    EXPECT_LE(cut.back().x + w, 40) << "nothing drawn beyond the width";
    EXPECT_GT(cut.back().x + 2 * w, 40) << "the next would not fit";
}

TEST_F(StaticControls, SymbolStaticRightAlignedAndItsFontNotLeaked)
{
    std::vector<ui::DrawOp> first, second;
    RECT client{};
    ui::GdiCounts afterFirst, afterSecond;
    const ui::GdiCounts before = ui::liveGdiObjects();
    {
        ControlsDialog d;
        d.init = [&](ControlsDialog& dialog) {
            dialog.symbols.setText(u"A|aB");
            ::GetClientRect(dialog.symbols.m_hWnd, &client);
            first = ui::paint(dialog.symbols.m_hWnd);
            afterFirst = ui::liveGdiObjects();
            second = ui::paint(dialog.symbols.m_hWnd);
            afterSecond = ui::liveGdiObjects();
        };
        kit::runDialog(d, u"");
    }
    EXPECT_EQ(afterFirst, afterSecond) << "the Symbol font of the last paint is deleted before the next";
    EXPECT_EQ(ui::liveGdiObjects(), before) << "and with the control";
    const auto drawn = texts(second);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, u"A");
    EXPECT_NE(drawn[0].face, u"Symbol");
    EXPECT_EQ(drawn[1].text, u"a");
    EXPECT_EQ(drawn[1].face, u"Symbol");
    EXPECT_EQ(drawn[1].weight, 400);
    EXPECT_EQ(drawn[2].text, u"B");
    LOGFONTW own = ui::defaultFont();
    EXPECT_EQ(drawn[2].x + ui::charWidth(own, u'B'), client.right) << "ends at the right edge";
}

TEST_F(StaticControls, PictureOfBothControls)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "ui-pictures";
    fs::create_directories(folder);
    const fs::path file = folder / "markup-statics.png";
    std::string error;
    bool written = false;
    ControlsDialog d;
    d.init = [&](ControlsDialog& dialog) {
        static const int32_t params[] = {14, 198, 0x3A9};
        dialog.markup.setText(u"Angle _f1_h_c_f0 = 90, _u");
        dialog.markup.setParams(params, 3);
        dialog.symbols.setText(u"|a + |b");
        dialog.dimensions.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        dialog.color.setRgb(200, 40, 40);
    };
    // Painted once the dialog is shown: at the Enter of the edit.
    d.onPrivate = [&](ControlsDialog& dialog, const MSG&) {
        written = ui::renderWindowPng(dialog.m_hWnd, file.string(), &error);
    };
    kit::runDialog(d, u"type 1001 \"12.5\"\nkey 1001 enter\n");
    EXPECT_TRUE(written) << error;
    EXPECT_GT(fs::file_size(file), 0u);
}

}  // namespace

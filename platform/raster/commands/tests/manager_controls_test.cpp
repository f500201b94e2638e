// The numeric edit with its slider, and the tree control with item colours and fonts painted through a
// bitmap of its client area.
#include <gtest/gtest.h>

#include <string>

#include "SmartEdit.h"
#include "TreeCtrlEx.h"
#include "png_reader.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/raster.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

std::string utf8(const std::u16string& text) { return win::utf16ToUtf8(text); }

// A parent that reflects its controls' notifications, an edit and a slider, both linked.
class NumericEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources_ = LoadLibraryW(u"" ORVA_BIN_DIR "/lang/ENU/MirenRasterRes.dll");
        ASSERT_TRUE(resources_);
        // The resource handle is shared by the whole process, so the old one is kept here and
        // TearDown puts it back before it frees the library. Otherwise later tests would look up
        // resources in a module that is gone.
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(static_cast<HINSTANCE>(resources_));
        edit_ = std::make_unique<CSmartEdit>();
        ASSERT_TRUE(parent_.CreateEx(0, u"Static", u"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr));
        ASSERT_TRUE(edit_->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 10, 110, 30}, &parent_, 100));
        ASSERT_TRUE(slider_.Create(TRACKBAR_CLASS, u"", WS_CHILD | WS_VISIBLE, RECT{10, 40, 200, 60}, &parent_, 101));
        // The link is made from both ends: the slider writes its position into the edit, and the
        // edit moves the slider when its value changes. Both come before the Setup calls in the
        // tests, because SetupInteger also sets the range of the linked slider.
        slider_.LinkEdit(edit_.get());
        edit_->SetLinkedSlider(&slider_);
    }
    void TearDown() override
    {
        // The edit goes first, while the slider it is linked to and the parent window still exist.
        edit_.reset();
        slider_.DestroyWindow();
        parent_.DestroyWindow();
        AfxSetResourceHandle(previous_);
        if (resources_) FreeLibrary(resources_);
    }
    std::string text() const
    {
        char16_t buffer[128] = {};
        ::GetWindowTextW(edit_->GetSafeHwnd(), buffer, 128);
        return utf8(buffer);
    }
    // Typed over the whole text, as a user replaces it.
    void type(const std::u16string& chars)
    {
        ::SendMessageW(edit_->GetSafeHwnd(), EM_SETSEL, 0, -1);
        // Each character is sent as its own message, so the edit judges every intermediate text
        // just as with real typing. The first accepted character replaces the selection; refused
        // ones leave the old text, which is why "a.-" over "50" still shows "50".
        for (char16_t c : chars) ::SendMessageW(edit_->GetSafeHwnd(), WM_CHAR, c, 1);
    }
    // Sends the parent the scroll message a trackbar would send it, and relies on the parent
    // reflecting it back to the slider. The position travels in the high word, so it has to fit in
    // 16 bits.
    void drag(UINT code, int position)
    {
        ::SendMessageW(parent_.GetSafeHwnd(), (slider_.GetStyle() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL,
                       MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(slider_.GetSafeHwnd()));
    }
    HMODULE resources_ = nullptr;
    HINSTANCE previous_ = nullptr;
    CWnd parent_;
    std::unique_ptr<CSmartEdit> edit_;
    CLinkSlider slider_;
};

TEST_F(NumericEdits, AnIntegerEditTakesDigitsWithinItsRangeAndMovesItsSlider)
{
    // Without arguments the range is 0 to 100, which the slider maximum and the refused 101 below
    // confirm.
    edit_->SetupInteger();
    EXPECT_EQ(slider_.GetRangeMax(), 100);
    ASSERT_TRUE(edit_->SetIntValue(50));
    EXPECT_EQ(slider_.GetPos(), 50);
    EXPECT_FALSE(edit_->SetIntValue(101)) << "outside the range: nothing happens";
    EXPECT_EQ(text(), "50");

    struct Case {
        const char* what;
        std::u16string typed;
        const char* shown;
        int value;
        size_t beeps;
    } cases[] = {
        {"letters, the point and the minus are refused", u"a.-", "50", 50, 3},
        {"digits in range", u"37", "37", 37, 0},
        {"past the maximum: clamped", u"150", "100", 100, 1},
        // Past the 32-bit range: the maximum, not a wrapped number.
        {"a number beyond any integer", u"99999999999", "100", 100, 9},
        {"backspace always works", std::u16string(1, u'\b'), "", 0, 0},
    };
    // The beeps follow from clamping after each character. In "99999999999" the texts 9 and 99
    // fit; the third digit exceeds 100 and is clamped with a beep, and so is each of the eight
    // after it, giving 9 beeps for 11 digits. "150" passes 1 and 15 and beeps once.
    for (const Case& c : cases) {
        // The backspace row starts from the 100 left by the row before it. The whole text is
        // selected, so one backspace empties the edit, and an empty edit reads as 0.
        if (c.typed != u"\b") edit_->SetIntValue(50);
        // The counter keeps running, so only the difference across the typing is compared.
        const size_t before = ui::beepCount();
        type(c.typed);
        EXPECT_EQ(text(), c.shown) << c.what;
        EXPECT_EQ(edit_->GetIntValue(), c.value) << c.what;
        EXPECT_EQ(ui::beepCount() - before, c.beeps) << c.what;
    }
    // Typing "1" "5" "0": 150 is 100 and the slider follows.
    edit_->SetIntValue(20);
    type(u"150");
    EXPECT_EQ(slider_.GetPos(), 100);
    // A text set by the program is held to the range as well.
    const size_t before = ui::beepCount();
    // A text set in one go is clamped once, hence a single beep here against nine when the same
    // digits are typed.
    edit_->SetWindowText(u"99999999999");
    EXPECT_EQ(text(), "100");
    EXPECT_EQ(ui::beepCount() - before, 1u);
    edit_->SetWindowText(u"-99999999999");
    EXPECT_EQ(text(), "0");
}

TEST_F(NumericEdits, ARealEditClampsToItsRangeInItsFormat)
{
    edit_->SetupReal(0, 1000000, u"%.4f");
    const size_t before = ui::beepCount();
    // The first six digits give 200000, still in range; the seventh makes 2000000, and the clamped
    // maximum is written back in the "%.4f" format.
    type(u"2000000");
    EXPECT_EQ(text(), "1000000.0000");
    EXPECT_EQ(edit_->GetRealValue(), 1000000);
    EXPECT_GE(ui::beepCount() - before, 1u);
    // Text in range is left as typed. Were it reformatted after every key, the "1" would become
    // "1.0000" and the exponent could not be completed.
    type(u"1e3");
    EXPECT_EQ(text(), "1e3") << "E is a real character";
    EXPECT_EQ(edit_->GetRealValue(), 1000);
    EXPECT_EQ(edit_->GetIntValue(), 1) << "the slider position of 1000 on 0..1000000";
    ASSERT_TRUE(edit_->SetRealValue(12.5));
    EXPECT_EQ(text(), "12.5000");
    EXPECT_FALSE(edit_->SetIntValue(5)) << "not in integer mode";
    // Reading the changed mark also clears it, so the second call returns false.
    EXPECT_TRUE(edit_->TakeChanged());
    EXPECT_FALSE(edit_->TakeChanged());
}

TEST_F(NumericEdits, TheSliderWritesItsPositionAndAVerticalOneRunsFromTheTop)
{
    edit_->SetupInteger();
    edit_->SetIntValue(50);
    // Clears any mark left by the setup, so that the one checked after the drag can only come from
    // the slider.
    edit_->TakeChanged();
    drag(SB_THUMBTRACK, 37);
    EXPECT_EQ(text(), "37");
    EXPECT_TRUE(edit_->TakeChanged()) << "the slider marks a set value";
    EXPECT_FALSE(edit_->SetPosition(37)) << "the position the edit holds already writes nothing";

    // A vertical slider at the top is the maximum.
    CLinkSlider vertical;
    CSmartEdit second;
    ASSERT_TRUE(vertical.Create(TRACKBAR_CLASS, u"", WS_CHILD | TBS_VERT, RECT{300, 10, 320, 150}, &parent_, 102));
    ASSERT_TRUE(second.Create(WS_CHILD, RECT{200, 10, 250, 30}, &parent_, 103));
    vertical.LinkEdit(&second);
    second.SetLinkedSlider(&vertical);
    second.SetupInteger();
    EXPECT_TRUE(vertical.IsInverted());
    ::SendMessageW(parent_.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0),
                   reinterpret_cast<LPARAM>(vertical.GetSafeHwnd()));
    EXPECT_EQ(second.GetIntValue(), 100);
    // An inverted slider holds the maximum minus the value: 100 - 30 puts it at 70, just as
    // position 0 above read as 100.
    second.SetIntValue(30);
    EXPECT_EQ(vertical.GetPos(), 70);
    second.DestroyWindow();
    vertical.DestroyWindow();
}

TEST_F(NumericEdits, ThePlaceholderGivesWayToTypingAndComesBackWhenNothingWasTyped)
{
    edit_->SetupInteger();
    // An empty placeholder would let the text comparisons below hold without proving anything.
    ASSERT_FALSE(CSmartEdit::PlaceholderText().empty()) << "library text 9";
    edit_->SetPlaceholder(true);
    EXPECT_EQ(text(), utf8(CSmartEdit::PlaceholderText()));
    EXPECT_EQ(edit_->GetIntValue(), 0) << "the placeholder reads as 0";
    ::SetFocus(edit_->GetSafeHwnd());
    EXPECT_EQ(text(), "");
    ::SetFocus(parent_.GetSafeHwnd());
    EXPECT_EQ(text(), utf8(CSmartEdit::PlaceholderText()));
    // Gaining the focus only hides the placeholder text; the state ends with the first typed
    // character, as the second round shows.
    EXPECT_TRUE(edit_->IsPlaceholder());
    ::SetFocus(edit_->GetSafeHwnd());
    type(u"7");
    EXPECT_FALSE(edit_->IsPlaceholder());
    ::SetFocus(parent_.GetSafeHwnd());
    EXPECT_EQ(text(), "7");
}

// ---------------------------------------------------------------- the tree control

class ItemTrees : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent_.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
        ASSERT_TRUE(plain_.Create(style, RECT{0, 0, 180, 100}, &parent_, 200));
        ASSERT_TRUE(ex_.Create(style, RECT{200, 0, 380, 100}, &parent_, 201));
        // Both trees get the same items, so their pictures can be compared. Expanded, the rows
        // from 0 are Drawing, Site, Site (1), Site (2) and Detail; the tests address items by
        // these numbers. Expanding comes after the inserts because an item without children has
        // nothing to expand.
        for (CTreeCtrl* tree : {static_cast<CTreeCtrl*>(&plain_), static_cast<CTreeCtrl*>(&ex_)}) {
            HTREEITEM root = tree->InsertItem(u"Drawing");
            HTREEITEM site = tree->InsertItem(u"Site", root);
            tree->InsertItem(u"Site (1)", site);
            tree->InsertItem(u"Site (2)", site);
            tree->InsertItem(u"Detail", root);
            tree->Expand(root, TVE_EXPAND);
            tree->Expand(site, TVE_EXPAND);
        }
        dir_ = std::string(ORVA_BIN_DIR) + "/../tests/raster";
        std::system(("mkdir -p '" + dir_ + "'").c_str());
    }
    void TearDown() override
    {
        ex_.DestroyWindow();
        plain_.DestroyWindow();
        parent_.DestroyWindow();
    }
    Picture picture(CWnd& tree, const char* name)
    {
        const std::string path = dir_ + "/" + name;
        std::string error;
        // A fatal ASSERT needs a function returning void, so a failed rendering is only recorded
        // here and the reading goes on.
        EXPECT_TRUE(ui::renderWindowPng(tree.GetSafeHwnd(), path, &error)) << error;
        return readPng(path);
    }
    // Counts from 0 at the first visible item and returns null when the items run out.
    HTREEITEM row(CTreeCtrl& tree, int n)
    {
        HTREEITEM item = tree.GetFirstVisibleItem();
        for (int i = 0; i < n && item; ++i) item = tree.GetNextVisibleItem(item);
        return item;
    }
    CWnd parent_;
    CTreeCtrl plain_;
    CTreeCtrlWrapper ex_;
    std::string dir_;
};

TEST_F(ItemTrees, WithoutEntriesTheTreePaintsAsThePlainControlPixelForPixel)
{
    plain_.SelectItem(row(plain_, 2));
    ex_.SelectItem(row(ex_, 2));
    const Picture a = picture(plain_, "tree_plain.png");
    const Picture b = picture(ex_, "tree_buffered.png");
    // Two empty pictures would compare as equal, and the equal sizes keep the index into the
    // second picture within its pixels.
    ASSERT_GT(a.width, 0);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(ItemTrees, EntriesColourAndEmboldenTheirItemsButTheFocusedSelectionKeepsItsHighlight)
{
    HTREEITEM site = row(ex_, 1), first = row(ex_, 2);
    // COLORREF(-1) stands for an item without a colour of its own.
    EXPECT_EQ(ex_.GetItemColor(site), COLORREF(-1));
    ex_.SetItemColor(site, RGB(200, 0, 0));
    LOGFONTW font{};
    EXPECT_FALSE(ex_.GetItemFont(site, &font)) << "a colour entry has no font of its own";
    ex_.SetItemBold(site, true);
    EXPECT_TRUE(ex_.GetItemBold(site));
    ex_.SetItemColor(first, RGB(0, 0, 200));
    font.lfHeight = -11;
    font.lfWeight = 400;
    // Eleven characters of the name and the terminating null.
    std::char_traits<char16_t>::copy(font.lfFaceName, u"DejaVu Sans", 12);
    ex_.SetItemFont(first, font);
    LOGFONTW back{};
    ASSERT_TRUE(ex_.GetItemFont(first, &back));
    EXPECT_EQ(ex_.GetItemColor(first), RGB(0, 0, 200)) << "the colour stays with a new font";

    ex_.SelectItem(first);
    ::SetFocus(ex_.GetSafeHwnd());
    std::vector<ui::DrawOp> ops = ui::paint(ex_.GetSafeHwnd());
    // The blit of the bitmap carries the picture; the overdrawn texts went into it.
    ASSERT_FALSE(ops.empty());
    EXPECT_TRUE(ops.back().image) << "one copy of the memory bitmap";
    const Picture focused = picture(ex_, "tree_entries_focused.png");
    RECT label{};
    ASSERT_TRUE(ex_.GetItemRect(site, &label, TRUE));
    RECT selected{};
    ASSERT_TRUE(ex_.GetItemRect(first, &selected, TRUE));
    // Counts exact matches only, so blended edge pixels of the text are left out. The pictures
    // hold colours as 0xRRGGBB while a COLORREF has red in the low byte: RGB(200, 0, 0) is looked
    // for as 0xC80000 and RGB(0, 0, 200) as 0x0000C8.
    auto count = [](const Picture& p, const RECT& r, uint32_t colour) {
        size_t n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += p.at(x, y) == colour;
        return n;
    };
    EXPECT_GT(count(focused, label, 0xC80000), 0u) << "the bold red item";
    EXPECT_EQ(count(focused, selected, 0x0000C8), 0u) << "the selection with the focus keeps its highlight";
    ::SetFocus(parent_.GetSafeHwnd());
    const Picture unfocused = picture(ex_, "tree_entries.png");
    EXPECT_GT(count(unfocused, selected, 0x0000C8), 0u) << "without the focus it is drawn in its colour";

    // Bold widens the label: the text rectangle is measured at weight 700.
    RECT plainLabel{};
    // Row 1 is Site in both trees, so the same text is measured in the plain and in the bold font.
    ASSERT_TRUE(plain_.GetItemRect(row(plain_, 1), &plainLabel, TRUE));
    EXPECT_GT(label.right - label.left, plainLabel.right - plainLabel.left);
}

TEST_F(ItemTrees, APartlyVisibleLastItemIsPaintedToo)
{
    // 100 pixels hold six rows of 16 and part of a seventh.
    for (int i = 0; i < 3; ++i) ex_.InsertItem((u"More " + std::u16string(1, char16_t(u'1' + i))).c_str());
    EXPECT_EQ(ex_.GetVisibleCount(), 6u);
    // The three new items follow Detail at the root, so row 6 is "More 2". It is not among the six
    // counted as visible, yet walking the visible items still reaches it.
    HTREEITEM last = row(ex_, 6);
    ASSERT_TRUE(last);
    ex_.SetItemColor(last, RGB(0, 160, 0));
    const Picture p = picture(ex_, "tree_last_row.png");
    size_t green = 0;
    // Six rows of 16 end at 96, so only the strip of the cut-off seventh row is searched and green
    // found there must come from that item.
    for (int y = 96; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) green += p.at(x, y) == 0x00A000;
    EXPECT_GT(green, 0u);
}

}  // namespace

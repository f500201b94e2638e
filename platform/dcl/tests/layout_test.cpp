// What a built dialog's tiles answer: the extra sizes and places of the layout, the tiles' own answers
// (attributes, mnemonics, inherited actions, lists) and the colours of image tiles through the host's
// colour functions, which the tests' program exports.
#include <gtest/gtest.h>

#include <string>

#include "DialogFunctions.h"
#include "Main.h"
#include "ScreenObject.h"
#include "TileTree.h"
#include "dcl_fixture.h"
#include "sds.h"
#include "win/text.h"

namespace {

using dcltest::DclTest;

// The host's colours: index 8 is a grey; the background index is what the test sets (unread: 0).
int32_t g_background = 0;
// Switches sds_getvar between answering and failing. While it is false the background counts as
// unread, whatever g_background holds.
bool g_hostColours = false;

}  // namespace

// C linkage and default visibility keep the plain name in the program's export table, where it can
// be found at run time. The variable's name is ignored, so a request for any variable gets
// g_background.
extern "C" __attribute__((visibility("default"))) int32_t sds_getvar(const char16_t*, sds_resbuf* value)
{
    if (!g_hostColours || !value) return -5001;
    value->resval.rlong = g_background;
    return 5100;
}
extern "C" __attribute__((visibility("default"))) int32_t sds_getColorIndex(int32_t index) { return index; }
// Only 7 and 8 have a colour of their own; every other index, 1 and 256 included, gives black.
extern "C" __attribute__((visibility("default"))) int32_t sds_getrgbvalue(int32_t index)
{
    return index == 8 ? 0x808080 : index == 7 ? 0xFFFFFF : 0x000000;
}

namespace {

// Each build loads a further file and replaces m_handle, and the lookups by key work on that
// latest dialog. A test that builds twice must therefore end the first dialog itself, because
// TearDown ends only the one in m_handle.
class LayoutTest : public DclTest {
protected:
    void SetUp() override
    {
        DclTest::SetUp();
        dcltest::initialiseEngine();
        // Cleared last, so that boxes raised while the engine starts do not count in tests that
        // expect an exact number.
        win::msgBoxClear();
    }
    void TearDown() override
    {
        // The dialog is ended before the file that defines it is unloaded, and the base fixture
        // goes last. The handle is null when nothing was built or the test has already ended its
        // dialog.
        if (m_handle) dclfn::done_dialog(m_handle, 0);
        for (int32_t n : m_files) dclfn::unload_dialog(n);
        DclTest::TearDown();
    }
    // Builds the one dialog "d" of the text; the handle.
    int32_t* build(const std::string& body)
    {
        // The count of loaded files makes the name, layout0.dcl and then layout1.dcl, so a second
        // build does not write over a file that is still loaded.
        int32_t n = 0;
        EXPECT_EQ(dclMain().m_parser.Load(write("layout" + std::to_string(m_files.size()) + ".dcl",
                                                "d : dialog { label = \"D\"; " + body + " }\n"),
                                          &n),
                  DCL_OK);
        m_files.push_back(n);
        // Reset so that a failed creation does not return the previous dialog's handle. The EXPECT
        // checks here do not stop the test, so callers assert on the returned handle.
        m_handle = nullptr;
        EXPECT_EQ(dclfn::new_dialog(u"d", n, nullptr, &m_handle), DCL_OK);
        return m_handle;
    }
    ScreenObject* tile(const std::string& key) { return dclMain().FindTile(m_handle, key); }
    TreeNode* node(const std::string& key) { return tile(key) ? tile(key)->node() : nullptr; }
    // A failed call gives "<failed>", which keeps it apart from an attribute that is merely empty.
    std::string get(const char16_t* key, const char16_t* attribute)
    {
        char16_t buffer[128] = u"";
        if (dclfn::get_attr(m_handle, key, attribute, buffer, 128) != DCL_OK) return "<failed>";
        return win::wideToNarrow(buffer);
    }
    std::string value(const char16_t* key)
    {
        char16_t buffer[128] = u"";
        if (dclfn::get_tile(m_handle, key, buffer, 128) != DCL_OK) return "<failed>";
        return win::wideToNarrow(buffer);
    }

    std::vector<int32_t> m_files;
    int32_t* m_handle = nullptr;
};

TEST_F(LayoutTest, RowsGetTheirExtraWidthBySpacers)
{
    struct Case {
        const char* what;
        const char* row;
        int32_t extra;
    };
    // A spacer written between the buttons leaves nothing to add, while two bare buttons cost the
    // row 6 more in width.
    for (const Case& c : {Case{"button, spacer, button", ": button { key = \"a\"; label = \"A\"; } spacer; : button { key = \"b\"; label = \"B\"; }", 0},
                          Case{"button, button", ": button { key = \"a\"; label = \"A\"; } : button { key = \"b\"; label = \"B\"; }", 6}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(build(std::string(": row { key = \"r\"; ") + c.row + " } ok_only;"), nullptr);
        ASSERT_NE(node("r"), nullptr);
        EXPECT_EQ(node("r")->m_extraWidth, c.extra);
        // Ends this dialog before the next build replaces the handle; the null then keeps TearDown
        // from ending it a second time.
        dclfn::done_dialog(m_handle, 0);
        m_handle = nullptr;
    }
}

TEST_F(LayoutTest, ALabelledColumnIsBoxedWithTheBoxedMargins)
{
    ASSERT_NE(build(": column { key = \"c\"; label = \"Box\"; : button { key = \"a\"; label = \"A\"; } "
                    ": button { key = \"b\"; label = \"B\"; } } ok_only;"),
              nullptr);
    TreeNode* c = node("c");
    ASSERT_NE(c, nullptr);
    // The text says "column"; the label alone turns the type into "boxed_column".
    EXPECT_EQ(c->tile().m_typeName, "boxed_column");
    EXPECT_EQ(c->m_extraWidth, 20);
    EXPECT_EQ(c->m_extraHeight, 3 * 2 + 22);
}

TEST_F(LayoutTest, ThreeButtonsOfARowAndTheRowsRightEdge)
{
    ASSERT_NE(build(": row { key = \"r\"; : button { key = \"a\"; label = \"A\"; } : button { key = \"b\"; label = \"B\"; } "
                    ": button { key = \"c\"; label = \"C\"; } } ok_only;"),
              nullptr);
    const RECT row = tile("r")->m_rect, a = tile("a")->m_rect, b = tile("b")->m_rect, c = tile("c")->m_rect;
    // The last button ends exactly at the row's edge, with no gap after it, while neighbours stand
    // 6 apart.
    EXPECT_EQ(c.right, row.right);
    EXPECT_EQ(b.left, a.right + 6);
}

TEST_F(LayoutTest, TilesAnswerFromTheirOwnAttributes)
{
    // The mnemonic is marked only where it can work: c1 has its "C" in "Cancel", c2 has it too but
    // is no tab stop, and the "x" of c3 is not in the label.
    ASSERT_NE(build(": text { key = \"t\"; } : button { key = \"c1\"; label = \"Cancel\"; mnemonic = \"C\"; } "
                    ": button { key = \"c2\"; label = \"Cancel\"; mnemonic = \"C\"; is_tab_stop = false; } "
                    ": button { key = \"c3\"; label = \"Cancel\"; mnemonic = \"x\"; } "
                    ": text { key = \"t\"; label = \"second\"; } ok_only;"),
              nullptr);
    // A duplicated key: one box, and the key reaches the first tile.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front(), "t : redefining key");
    // An empty value shows that the first text answered, since the second one has the label
    // "second".
    EXPECT_EQ(value(u"t"), "");
    // An attribute the text never set still answers: is_enabled reads "true", while width reads
    // empty without the call failing.
    EXPECT_EQ(get(u"t", u"is_enabled"), "true");
    EXPECT_EQ(get(u"t", u"width"), "");
    EXPECT_EQ(tile("c1")->LabelWithMnemonic(), "&Cancel");
    EXPECT_EQ(tile("c2")->LabelWithMnemonic(), "Cancel");
    EXPECT_EQ(tile("c3")->LabelWithMnemonic(), "Cancel");
}

TEST_F(LayoutTest, ARadioColumnHandsItsCallbackToButtonsWithoutOne)
{
    ASSERT_NE(build(": radio_column { key = \"rc\"; : radio_button { key = \"r1\"; label = \"1\"; } "
                    ": radio_button { key = \"r2\"; label = \"2\"; } } ok_only;"),
              nullptr);
    auto first = [](DclCallbackPacket*) {};
    auto second = [](DclCallbackPacket*) {};
    // Setting the action on the column passes it to both buttons and marks it as inherited. A
    // button's own action then replaces it and clears the mark, without touching the other button.
    ASSERT_EQ(dclfn::action_tile(m_handle, u"rc", first), DCL_OK);
    EXPECT_EQ(tile("r1")->m_action, DclCallback(first));
    EXPECT_EQ(tile("r1")->m_inheritedAction, 1);
    ASSERT_EQ(dclfn::action_tile(m_handle, u"r2", second), DCL_OK);
    EXPECT_EQ(tile("r2")->m_action, DclCallback(second));
    EXPECT_EQ(tile("r2")->m_inheritedAction, 0);
    EXPECT_EQ(tile("r1")->m_action, DclCallback(first));
    // A tile handle of an inherited action reads the cluster's key, whatever is asked.
    void* handle = tile("r1");
    char16_t buffer[32] = u"";
    // The button's own label is "1", yet the answer is "rc".
    ASSERT_EQ(dclfn::get_attr_string(&handle, u"label", buffer, 32), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "rc");
}

TEST_F(LayoutTest, ListBoxesTakeTheirItemsAndSelections)
{
    // The first list has an empty item in the middle, and reading stops there: only "a" and "b"
    // count, so the expected number is 2 and "c" is left out. Items are numbered from 0, which
    // makes item 1 "b".
    ASSERT_NE(build(": list_box { key = \"l\"; list = \"a\\nb\\n\\nc\"; } "
                    ": list_box { key = \"m\"; multiple_select = true; list = \"0\\n1\\n2\\n3\"; } ok_only;"),
              nullptr);
    char16_t buffer[32] = u"";
    ASSERT_EQ(dclfn::get_list_string(m_handle, u"l", buffer, 32, 1), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "b");
    auto* list = dynamic_cast<CListBox*>(tile("l"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(value(u"m"), "");
    // Several selections are written and read back as item numbers separated by a blank.
    ASSERT_EQ(dclfn::set_tile(m_handle, u"m", u"1 3"), DCL_OK);
    EXPECT_EQ(value(u"m"), "1 3");
    // An operation of 7 is not refused at the start; the error appears only when an item is added,
    // and ending the list still succeeds. With 2 the same sequence works throughout.
    ASSERT_EQ(dclfn::start_list(m_handle, u"l", 7, 0), DCL_OK);
    EXPECT_EQ(dclfn::add_list(u"x"), DCL_ERROR);
    EXPECT_EQ(dclfn::end_list(), DCL_OK);
    ASSERT_EQ(dclfn::start_list(m_handle, u"l", 2, 0), DCL_OK);
    EXPECT_EQ(dclfn::add_list(u"x"), DCL_OK);
    EXPECT_EQ(dclfn::end_list(), DCL_OK);
}

TEST_F(LayoutTest, ImageColoursThroughTheHost)
{
    struct Case {
        const char* what;
        bool host;
        int32_t background;
        const char* colour;
        COLORREF normal;
    };
    // When 8 is also the background, each channel comes out one lower, 0x7F for 0x80, so the two
    // colours differ. COLORREF keeps red in its lowest byte, so 0x0000FF is red; it cannot come
    // from sds_getrgbvalue above, which returns 0 for index 1.
    for (const Case& c : {Case{"8 from the host", true, 0, "8", 0x808080}, Case{"8 as background", true, 8, "8", 0x7F7F7F},
                          Case{"256", true, 0, "256", 0x000000}, Case{"8, background unread", false, 0, "8", 0x808080},
                          Case{"red", false, 0, "1", 0x0000FF}}) {
        SCOPED_TRACE(c.what);
        g_hostColours = c.host;
        g_background = c.background;
        EXPECT_EQ(dclctl::normalColour(c.colour, nullptr), c.normal);
    }
    // The flag is global to the program, so it is put back for the tests that run after this one.
    g_hostColours = false;
}

}  // namespace

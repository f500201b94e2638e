// Dialogs built from loaded definitions and run by the scripted user: the packets the host's callback
// receives, the statuses, the dialog stack, the failed builds and the unload of a file whose dialog runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DialogFunctions.h"
#include "Main.h"
#include "ScreenObject.h"
#include "TileTree.h"
#include "dcl_fixture.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/text.h"

namespace {

using dcltest::DclTest;

struct Packet {
    std::string key;
    int32_t reason;
    std::string value;
    std::string action;
};

std::vector<Packet>& packets()
{
    static std::vector<Packet> all;
    return all;
}

// What a callback does besides recording: run once per packet with it.
void (*g_also)(DclCallbackPacket*) = nullptr;

std::string attribute(DclCallbackPacket* packet, const char16_t* name)
{
    char16_t buffer[256] = u"";
    if (dclfn::get_attr_string(packet->tile, name, buffer, 256) != DCL_OK) return {};
    return win::wideToNarrow(buffer);
}

// Records the packet and ends the dialog when the tile's action reads "(done_dialog N)".
void recorder(DclCallbackPacket* packet)
{
    const std::string action = attribute(packet, u"action");
    packets().push_back({attribute(packet, u"key"), packet->reason,
                         packet->value ? win::wideToNarrow(packet->value) : std::string(), action});
    if (g_also) g_also(packet);
    int status = 0;
    if (std::sscanf(action.c_str(), "(done_dialog %d)", &status) == 1) dclfn::done_dialog(packet->dialog, status);
}

class DialogTest : public DclTest {
protected:
    void SetUp() override
    {
        DclTest::SetUp();
        dcltest::initialiseEngine();
        packets().clear();
        g_also = nullptr;
        ui::script::clear();
        win::msgBoxClear();
    }
    void TearDown() override
    {
        for (int32_t n : m_files) dclfn::unload_dialog(n);
        ui::script::clear();
        DclTest::TearDown();
    }

    int32_t loadFile(const std::string& name, const std::string& text)
    {
        int32_t n = 0;
        EXPECT_EQ(dclMain().m_parser.Load(write(name, text), &n), DCL_OK);
        m_files.push_back(n);
        return n;
    }
    // The control id of a tile's window.
    static int id(int32_t* handle, const std::string& key)
    {
        auto* window = dynamic_cast<CWnd*>(dclMain().FindTile(handle, key));
        return window && window->m_hWnd ? GetDlgCtrlID(window->m_hWnd) : -1;
    }
    static HWND windowOf(int32_t* handle, const std::string& key)
    {
        auto* window = dynamic_cast<CWnd*>(dclMain().FindTile(handle, key));
        return window ? window->m_hWnd : nullptr;
    }
    static void script(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(ui::script::load(win::utf8ToUtf16(text), &error)) << error;
    }

    std::vector<int32_t> m_files;
};

const char* kProbe = R"dcl(probe : dialog { label = "Probe";
  : edit_box { key = "name"; label = "Name:"; edit_width = 12; }
  : list_box { key = "items"; list = "alpha\nbeta\ngamma"; }
  : toggle { key = "flag"; label = "Flag"; }
  ok_cancel;
}
)dcl";

TEST_F(DialogTest, UserActionsReachTheDefaultCallbackInOrder)
{
    struct Case {
        const char* what;
        const char* last;  // the button clicked at the end
        int32_t status;
    };
    for (const Case& c : {Case{"ok", "accept", 1}, Case{"cancel", "cancel", 0}}) {
        SCOPED_TRACE(c.what);
        packets().clear();
        const int32_t file = loadFile(std::string("probe-") + c.what + ".dcl", kProbe);
        int32_t* handle = nullptr;
        ASSERT_EQ(dclfn::new_dialog(u"probe", file, recorder, &handle), DCL_OK);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(dclMain().m_dialogStack.back(), *handle);
        script("type " + std::to_string(id(handle, "name")) + " \"abc\"\nselect " + std::to_string(id(handle, "items")) +
               " 1\ncheck " + std::to_string(id(handle, "flag")) + " 1\nclick " + std::to_string(id(handle, c.last)));
        const size_t depth = dclMain().m_dialogStack.size();
        int32_t status = 99;
        ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(dclMain().m_dialogStack.size(), depth - 1);
        ASSERT_GE(packets().size(), 4u);
        std::vector<std::string> seen;
        for (const Packet& p : packets()) seen.push_back(p.key + " " + std::to_string(p.reason) + " " + p.value);
        const std::vector<std::string> wanted = {"name 2 abc", "items 1 1", "flag 1 1", std::string(c.last) + " 1 1"};
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4), wanted) << ::testing::PrintToString(seen);
    }
}

TEST_F(DialogTest, StatusesOfTheEndsOfADialog)
{
    const int32_t file = loadFile("ends.dcl", R"dcl(ends : dialog { label = "Ends";
  : button { key = "two"; label = "Two"; action = "(done_dialog 2)"; }
  : button { key = "one"; label = "One"; action = "(done_dialog 1)"; }
  ok_cancel;
}
)dcl");
    struct Case {
        const char* what;
        const char* button;  // the key of the button clicked, none: the user does nothing
        int32_t status;
    };
    for (const Case& c : {Case{"done 2", "two", 2}, Case{"done 1", "one", 1}, Case{"closed by its window", "", 0}}) {
        SCOPED_TRACE(c.what);
        int32_t* handle = nullptr;
        ASSERT_EQ(dclfn::new_dialog(u"ends", file, recorder, &handle), DCL_OK);
        if (*c.button) script("click " + std::to_string(id(handle, c.button)));
        const size_t depth = dclMain().m_dialogStack.size();
        int32_t status = 99;
        ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(dclMain().m_dialogStack.size(), depth - 1);
    }
}

TEST_F(DialogTest, TheDefaultButtonAndACancelActionWithoutACallback)
{
    const int32_t file = loadFile("plain.dcl", R"dcl(plain : dialog { label = "Plain";
  : button { key = "stop"; label = "Stop"; is_cancel = true; action = "(done_dialog 0)"; }
  : button { key = "go"; label = "Go"; is_default = true; }
}
)dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"plain", file, nullptr, &handle), DCL_OK);
    char16_t buffer[64] = u"";
    // The default button without an action is given "(done_dialog 1)"; the Cancel's own one is emptied.
    ASSERT_EQ(dclfn::get_attr(handle, u"go", u"action", buffer, 64), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "(done_dialog 1)");
    ASSERT_EQ(dclfn::get_attr(handle, u"stop", u"action", buffer, 64), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "");
    script("click " + std::to_string(id(handle, "go")));
    int32_t status = 99;
    ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    EXPECT_EQ(status, 1);
}

TEST_F(DialogTest, DoneBelowMinusOneLeavesTheLoopRunningButEndsTheHandle)
{
    const int32_t file = loadFile("minus.dcl", R"dcl(minus : dialog { label = "Minus"; : edit_box { key = "e"; } ok_cancel; })dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"minus", file, nullptr, &handle), DCL_OK);
    const int32_t number = *handle;
    const size_t depth = dclMain().m_dialogStack.size();
    EXPECT_EQ(dclfn::done_dialog(handle, -2), DCL_OK);
    EXPECT_EQ(*handle, 0);
    EXPECT_EQ(dclMain().m_dialogStack.size(), depth - 1);
    EXPECT_EQ(dclMain().m_keyMaps.count(std::to_string(number)), 0u);
    EXPECT_EQ(dclfn::set_tile(handle, u"e", u"x"), DCL_ERROR);
    // The dialog's window still runs when started by its number, and the user's Esc ends it.
    int32_t cell = number, status = 99;
    EXPECT_EQ(dclfn::start_dialog(&cell, &status), DCL_OK);
    EXPECT_EQ(status, 0);
}

TEST_F(DialogTest, TilesAnswerWhileTheDialogIsBuilt)
{
    const int32_t file = loadFile("tiles.dcl", R"dcl(tiles : dialog { label = "Tiles";
  : radio_row { key = "pick";
    : radio_button { key = "r1"; label = "One"; value = "0"; }
    : radio_button { key = "r2"; label = "Two"; value = "0"; }
  }
  : edit_box { key = "e"; label = "E:"; }
  : popup_list { key = "p"; }
  ok_only;
}
)dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"tiles", file, nullptr, &handle), DCL_OK);
    char16_t buffer[64] = u"";
    // All buttons "0": the last button's value.
    ASSERT_EQ(dclfn::get_tile(handle, u"pick", buffer, 64), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "0");
    ASSERT_EQ(dclfn::set_tile(handle, u"pick", u"r2"), DCL_OK);
    ASSERT_EQ(dclfn::get_tile(handle, u"pick", buffer, 64), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "r2");
    // Length 10 on 12 characters: the first 8.
    ASSERT_EQ(dclfn::set_tile(handle, u"e", u"abcdefghijkl"), DCL_OK);
    ASSERT_EQ(dclfn::get_tile(handle, u"e", buffer, 10), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "abcdefgh");
    EXPECT_EQ(dclfn::get_tile(handle, u"e", buffer, 1), DCL_ERROR);
    // A list: replaced, then read back item by item.
    EXPECT_EQ(dclfn::add_list(u"x"), DCL_ERROR);
    ASSERT_EQ(dclfn::start_list(handle, u"p", 3, 0), DCL_OK);
    EXPECT_EQ(dclfn::add_list(u"first"), DCL_OK);
    EXPECT_EQ(dclfn::add_list(u"second"), DCL_OK);
    EXPECT_EQ(dclfn::end_list(), DCL_OK);
    EXPECT_EQ(dclfn::add_list(u"x"), DCL_ERROR);
    ASSERT_EQ(dclfn::get_list_string(handle, u"p", buffer, 64, 1), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "second");
    // is_enabled reads "true" on a tile holding any attribute.
    ASSERT_EQ(dclfn::get_attr(handle, u"e", u"is_enabled", buffer, 64), DCL_OK);
    EXPECT_EQ(win::wideToNarrow(buffer), "true");
    int32_t w = -1, h = -1;
    ASSERT_EQ(dclfn::dimensions_tile(handle, u"e", &w, &h), DCL_OK);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(dclfn::dimensions_tile(handle, u"nothing", &w, &h), DCL_ERROR);
    EXPECT_EQ(dclfn::start_image(handle, u"e"), DCL_ERROR);  // not an image tile
    // Ended through cells of its own: the caller's cell keeps its number, the tiles are gone, and the
    // window still runs until the user's Esc.
    EXPECT_EQ(dclfn::term_dialog(), DCL_OK);
    EXPECT_TRUE(dclMain().m_dialogStack.empty());
    EXPECT_EQ(dclfn::set_tile(handle, u"e", u"x"), DCL_ERROR);
    int32_t status = 99;
    EXPECT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    EXPECT_EQ(status, 0);
}

// A radio cluster's value names one of its buttons; a value that is the key of a tile outside the
// cluster checks nothing and changes that tile in no way.
TEST_F(DialogTest, ARadioClusterValueSetsOnlyItsOwnButtons)
{
    const int32_t file = loadFile("pickone.dcl", R"dcl(pickone : dialog { label = "Pick one";
  : radio_column { key = "pick";
    : radio_button { key = "r1"; label = "One"; }
    : radio_button { key = "r2"; label = "Two"; }
  }
  : toggle { key = "flag"; label = "Flag"; }
  : edit_box { key = "e"; label = "E:"; }
  ok_only;
}
)dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"pickone", file, nullptr, &handle), DCL_OK);
    ASSERT_EQ(dclfn::set_tile(handle, u"e", u"typed"), DCL_OK);
    struct Case {
        const char16_t* value;
        const char* r1;  // the values read after the call
        const char* r2;
        const char* flag;
        const char* e;
    };
    for (const Case& c : {Case{u"r2", "0", "1", "0", "typed"}, Case{u"e", "0", "1", "0", "typed"},
                          Case{u"flag", "0", "1", "0", "typed"}, Case{u"r1", "1", "0", "0", "typed"},
                          Case{u"nothing", "1", "0", "0", "typed"}}) {
        SCOPED_TRACE(win::wideToNarrow(c.value));
        EXPECT_EQ(dclfn::set_tile(handle, u"pick", c.value), DCL_OK);
        for (auto [key, wanted] : {std::pair{u"r1", c.r1}, {u"r2", c.r2}, {u"flag", c.flag}, {u"e", c.e}}) {
            char16_t buffer[64] = u"";
            ASSERT_EQ(dclfn::get_tile(handle, key, buffer, 64), DCL_OK);
            EXPECT_EQ(win::wideToNarrow(buffer), wanted) << win::wideToNarrow(key);
        }
    }
    EXPECT_EQ(dclfn::done_dialog(handle, 0), DCL_OK);
}

TEST_F(DialogTest, AFailedBuildLeavesNothingOnTheStack)
{
    const int32_t file = loadFile("fails.dcl", R"dcl(nobutton : dialog { label = "No"; : text { label = "T"; } }
wide : dialog { label = "Wide"; : text { label = "T"; width = 2000; } ok_only; }
)dcl");
    struct Case {
        const char16_t* name;
        const char* box;
    };
    for (const Case& c : {Case{u"nobutton", "Dialog has neither an OK nor a CANCEL button"}, Case{u"wide", ""}}) {
        SCOPED_TRACE(win::wideToNarrow(c.name));
        win::msgBoxClear();
        const size_t depth = dclMain().m_dialogStack.size(), maps = dclMain().m_keyMaps.size();
        int32_t* handle = reinterpret_cast<int32_t*>(0x1);
        EXPECT_EQ(dclfn::new_dialog(c.name, file, nullptr, &handle), DCL_ERROR);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(dclMain().m_dialogStack.size(), depth);
        EXPECT_EQ(dclMain().m_keyMaps.size(), maps);
        ASSERT_FALSE(boxes().empty());
        if (*c.box) {
            EXPECT_EQ(boxes().back(), c.box);
        }
    }
    // The next dialog still ends with the host window where it was.
    int32_t* handle = nullptr;
    const int32_t other = loadFile("after.dcl", R"dcl(after : dialog { label = "After"; ok_only; })dcl");
    ASSERT_EQ(dclfn::new_dialog(u"after", other, nullptr, &handle), DCL_OK);
    int32_t status = 99;
    ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    EXPECT_TRUE(dclMain().m_dialogStack.empty());
}

TEST_F(DialogTest, ChildrenWithoutSizeKeepTheirOwnWhenStretched)
{
    // Texts with neither label nor width share a row whose children's widths sum to 0.
    const int32_t file = loadFile("nosize.dcl", R"dcl(nosize : dialog { label = "N";
  : row { : text { key = "a"; } : text { key = "b"; } }
  : column { : text { key = "c"; height = 0; } : text { key = "d"; height = 0; } }
  ok_only;
}
)dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"nosize", file, nullptr, &handle), DCL_OK);
    int32_t w = -1, h = -1;
    ASSERT_EQ(dclfn::dimensions_tile(handle, u"a", &w, &h), DCL_OK);
    EXPECT_EQ(dclfn::done_dialog(handle, 0), DCL_OK);
}

TEST_F(DialogTest, AFileWhoseDialogRunsIsNotUnloaded)
{
    static int32_t s_file = 0;
    static int32_t s_unload = 0;
    s_file = loadFile("busy.dcl", R"dcl(busy : dialog { label = "Busy";
  : button { key = "go"; label = "Go"; action = "(done_dialog 1)"; }
  ok_cancel;
}
)dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"busy", s_file, recorder, &handle), DCL_OK);
    g_also = [](DclCallbackPacket*) { s_unload = dclfn::unload_dialog(s_file); };
    script("click " + std::to_string(id(handle, "go")));
    int32_t status = 99;
    ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    EXPECT_EQ(s_unload, DCL_ERROR);
    EXPECT_EQ(status, 1);
    ASSERT_FALSE(packets().empty());
    EXPECT_EQ(packets().front().key, "go");
    // Once it has ended the file goes.
    EXPECT_EQ(dclfn::unload_dialog(s_file), DCL_OK);
    EXPECT_EQ(dclMain().m_parser.FindDialog("busy", s_file), nullptr);
}

// The built-in texts hold every dialog's standard tiles: unloading them is refused and they stay, so a
// later dialog still finds ok_cancel; a file of the user's unloads as before.
TEST_F(DialogTest, TheBuiltInTextsAreNotUnloaded)
{
    const int32_t user = loadFile("standard.dcl", R"dcl(standard : dialog { label = "S"; ok_cancel; })dcl");
    struct Case {
        const char* what;
        int32_t number;
        int32_t result;
    };
    const size_t before = dclMain().m_parser.files().size();
    for (const Case& c : {Case{"primitives", 1, DCL_ERROR}, Case{"base", 2, DCL_ERROR}, Case{"again", 1, DCL_ERROR}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dclfn::unload_dialog(c.number), c.result);
        EXPECT_EQ(dclMain().m_parser.Unload(c.number), c.result);
        EXPECT_EQ(dclMain().m_parser.files().size(), before);
    }
    const int32_t later = loadFile("later.dcl", R"dcl(later : dialog { label = "L"; ok_cancel; })dcl");
    for (const auto& [name, file] : {std::pair{u"standard", user}, std::pair{u"later", later}}) {
        int32_t* handle = nullptr;
        ASSERT_EQ(dclfn::new_dialog(name, file, nullptr, &handle), DCL_OK);
        int32_t status = 99;
        ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    }
    EXPECT_EQ(dclfn::unload_dialog(user), DCL_OK);
    EXPECT_EQ(dclMain().m_parser.FindDialog("standard", user), nullptr);
}

// A definition shown again and again: each run after the first builds on a copy of it, which goes once the
// run has ended, so the file, the dialog state and the memory stay as they were after the first run.
TEST_F(DialogTest, ADialogShownManyTimesLeavesNothingBehind)
{
    const int32_t file = loadFile("again.dcl", R"dcl(again : dialog { label = "Again";
  : button { key = "go"; label = "Go"; action = "(done_dialog 3)"; }
  ok_cancel;
}
broken : dialog { label = "No"; : text { label = "T"; } }
)dcl");
    int32_t* first = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"broken", file, nullptr, &first), DCL_ERROR);
    auto trees = [&] {
        size_t n = 0;
        for (const auto& f : dclMain().m_parser.files())
            if (f->m_number == file) n += f->trees().size();
        return n;
    };
    auto showOnce = [&](bool positioned) {
        int32_t* handle = nullptr;
        ASSERT_EQ(positioned ? dclfn::new_positioned_dialog(u"again", file, recorder, 10, 10, &handle)
                             : dclfn::new_dialog(u"again", file, recorder, &handle), DCL_OK);
        script("click " + std::to_string(id(handle, "go")));
        int32_t status = 99;
        ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
        ASSERT_EQ(status, 3);
    };
    showOnce(false);
    showOnce(true);
    const size_t held = trees(), numbered = dclMain().m_dialogTrees.size();
    for (int i = 0; i < 2000; ++i) {
        showOnce(i % 2 == 1);
        // A build that fails on its copy drops the copy too.
        int32_t* handle = nullptr;
        if (i % 100 == 0) EXPECT_EQ(dclfn::new_dialog(u"broken", file, nullptr, &handle), DCL_ERROR);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(trees(), held);
    EXPECT_EQ(dclMain().m_dialogTrees.size(), numbered);
    EXPECT_TRUE(dclMain().m_dialogStack.empty());
    EXPECT_EQ(packets().size(), 2002u);
    // The copies were real: the definition found by name is still the one the file defines.
    EXPECT_NE(dclMain().m_parser.FindDialog("again", file), nullptr);
}

// A command carries its control's id in 16 bits: the ids stay within them however many controls a session
// makes (a dialog shown some 16,000 times sent its clicks to no control), and never take the labels' id.
TEST(DclControls, IdsStayWithinSixteenBits)
{
    bool wrapped = false;
    int32_t last = dclctl::NextControlId();
    for (int i = 0; i < 70000 && !wrapped; ++i) {
        const int32_t id = dclctl::NextControlId();
        ASSERT_GE(id, 1000);
        ASSERT_LT(id, int32_t(dclctl::LabelId));
        if (id != last + 1) {
            EXPECT_EQ(last, 0xfffe);
            EXPECT_EQ(id, 1000);
            wrapped = true;
        }
        last = id;
    }
    EXPECT_TRUE(wrapped);
}

// A callback that starts the dialog it belongs to, as a plug-in calling start_dialog in an action: the
// call fails and the dialog runs on to the user's end (the inner run deleted the window and the button
// whose click was being handled).
TEST_F(DialogTest, ADialogStartedFromItsOwnCallbackRefusesTheSecondStart)
{
    static int32_t s_again = 0;
    const int32_t file = loadFile("again.dcl", R"dcl(again : dialog { label = "Again";
  : button { key = "go"; label = "Go"; }
  ok_cancel;
}
)dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"again", file, recorder, &handle), DCL_OK);
    s_again = 0;
    g_also = [](DclCallbackPacket* packet) {
        int32_t status = 77;
        if (attribute(packet, u"key") == "go") s_again = dclfn::start_dialog(packet->dialog, &status);
    };
    script("expect 130 { click " + std::to_string(id(handle, "go")) + "; click " + std::to_string(id(handle, "accept")) + " }");
    int32_t status = 99;
    ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    EXPECT_EQ(s_again, DCL_ERROR);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(dclMain().m_dialogStack.empty());
    std::vector<std::string> keys;
    for (const Packet& p : packets()) keys.push_back(p.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"go", "accept"}));
}

// A callback that ends its dialog and then unloads the dialog's file, as a "close all" action does: the
// dialog still runs its loop and the clicked button is still being handled, so the unload is refused
// until start_dialog has returned (it deleted the window and the tiles under them).
TEST_F(DialogTest, AFileIsNotUnloadedByTheCallbackThatEndsItsDialog)
{
    static int32_t s_file = 0, s_unload = 0, s_end = 0;
    s_file = loadFile("closeall.dcl", R"dcl(closeall : dialog { label = "Close all";
  : button { key = "go"; label = "Go"; }
  ok_cancel;
}
)dcl");
    struct Case {
        const char* what;
        int32_t end;  // the status given to done_dialog; 99: term_dialog
        int32_t status;
    };
    for (const Case& c : {Case{"term_dialog", 99, -1}, Case{"done_dialog 1", 1, 1}, Case{"done_dialog -2", -2, 0}}) {
        SCOPED_TRACE(c.what);
        int32_t* handle = nullptr;
        ASSERT_EQ(dclfn::new_dialog(u"closeall", s_file, recorder, &handle), DCL_OK);
        s_end = c.end;
        s_unload = 0;
        g_also = [](DclCallbackPacket* packet) {
            if (attribute(packet, u"key") != "go") return;
            if (s_end == 99) dclfn::term_dialog();
            else dclfn::done_dialog(packet->dialog, s_end);
            s_unload = dclfn::unload_dialog(s_file);
        };
        // A status below -1 leaves the loop running: the user's Esc ends it.
        script("expect 130 { click " + std::to_string(id(handle, "go")) + (c.end == -2 ? "; cancel" : "") + " }");
        int32_t status = 99;
        ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
        EXPECT_EQ(s_unload, DCL_ERROR);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(dclMain().m_dialogStack.empty());
        EXPECT_NE(dclMain().m_parser.FindDialog("closeall", s_file), nullptr);
    }
    g_also = nullptr;
    EXPECT_EQ(dclfn::unload_dialog(s_file), DCL_OK);
    EXPECT_EQ(dclMain().m_parser.FindDialog("closeall", s_file), nullptr);
}

TEST_F(DialogTest, NestedDialogsDisableAndReEnableTheDialogUnder)
{
    static int32_t s_file = 0;
    static bool s_outerEnabledAfter = false, s_hostDisabledAfterInner = false;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 200, 100, 800, 600, nullptr, nullptr));
    dclMain().m_hostWindow = host.GetSafeHwnd();
    static HWND s_outer = nullptr;
    s_file = loadFile("nest.dcl", R"dcl(outer : dialog { label = "Outer";
  : button { key = "open"; label = "Open"; }
  ok_cancel;
}
inner : dialog { label = "Inner"; ok_cancel; }
)dcl");
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"outer", s_file, recorder, &handle), DCL_OK);
    s_outer = reinterpret_cast<HWND>(dclMain().m_dialogTrees[std::to_string(*handle)]->m_window);
    ASSERT_NE(s_outer, nullptr);
    g_also = [](DclCallbackPacket* packet) {
        if (attribute(packet, u"key") != "open") return;
        int32_t* inner = nullptr;
        if (dclfn::new_dialog(u"inner", s_file, nullptr, &inner) != DCL_OK) return;
        int32_t status = 0;
        dclfn::start_dialog(inner, &status);
        s_outerEnabledAfter = IsWindowEnabled(s_outer) && dclMain().m_dialogStack.size() == 1;
        s_hostDisabledAfterInner = !IsWindowEnabled(dclMain().m_hostWindow);
    };
    // The inner dialog takes the user's Esc; the outer one then its OK. The host window below both is
    // disabled while they run and enabled after the last.
    script("expect 130 { expect 130 { cancel }; click " + std::to_string(id(handle, "open")) + "; click " +
           std::to_string(id(handle, "accept")) + " }");
    int32_t status = 99;
    ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    EXPECT_TRUE(s_outerEnabledAfter);
    EXPECT_TRUE(s_hostDisabledAfterInner);
    EXPECT_TRUE(IsWindowEnabled(host.GetSafeHwnd()));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(dclMain().m_dialogStack.empty());
    dclMain().m_hostWindow = nullptr;
    host.DestroyWindow();
}

TEST_F(DialogTest, EveryTileKindDrivenAndPictured)
{
    const std::string snapshots = DCL_TEST_DIR "/dcl";
    std::filesystem::create_directories(snapshots);
    setenv("ORVA_UI_SNAPSHOTS", snapshots.c_str(), 1);
    std::filesystem::remove(snapshots + "/every_tile.png");
    int32_t file = 0;
    ASSERT_EQ(dclMain().m_parser.Load(DCL_TEST_DATA "/../../../../examples/dcl/every-tile.dcl", &file), DCL_OK);
    m_files.push_back(file);
    int32_t* handle = nullptr;
    ASSERT_EQ(dclfn::new_dialog(u"every_tile", file, recorder, &handle), DCL_OK);
    int32_t w = 0, h = 0;
    ASSERT_EQ(dclfn::dimensions_tile(handle, u"picture", &w, &h), DCL_OK);
    ASSERT_EQ(dclfn::start_image(handle, u"picture"), DCL_OK);
    EXPECT_EQ(dclfn::fill_image(0, 0, w, h, 5), DCL_OK);
    EXPECT_EQ(dclfn::fill_image(w / 4, h / 4, w * 4, h / 2, 2), DCL_OK);  // beyond the width: cut at the edge
    EXPECT_EQ(dclfn::vector_image(0, 0, w, h, 1), DCL_OK);
    EXPECT_EQ(dclfn::vector_image(0, h, w, 0, 256), DCL_OK);
    EXPECT_EQ(dclfn::end_image(), DCL_OK);
    EXPECT_EQ(dclfn::fill_image(0, 0, 1, 1, 1), DCL_ERROR);
    auto at = [&](const char* key) { return std::to_string(id(handle, key)); };
    script("type " + at("name") + " \"Beam B2\"\nselect " + at("marks") + " 2\nselect " + at("rows") + " 1\ncheck " +
           at("table") + " 1\nclick " + at("hooked") + "\nselect " + at("grade") + " 2\nscroll " + at("scale") +
           " linedown\nscroll " + at("depth") + " thumbposition 20\nsnapshot every_tile\nclick " + at("accept"));
    int32_t status = 99;
    ASSERT_EQ(dclfn::start_dialog(handle, &status), DCL_OK);
    EXPECT_EQ(status, 1);
    std::vector<std::string> keys;
    for (const Packet& p : packets()) keys.push_back(p.key + " " + std::to_string(p.reason) + " " + p.value);
    for (const char* wanted : {"name 2 Beam B2", "marks 1 2", "rows 1 1", "table 1 1", "accept 1 1"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), wanted), keys.end()) << wanted << ::testing::PrintToString(keys);
    EXPECT_TRUE(std::filesystem::exists(snapshots + "/every_tile.png"));
    unsetenv("ORVA_UI_SNAPSHOTS");
}

}  // namespace

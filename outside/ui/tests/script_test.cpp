// The action language of the scripted user.
#include <gtest/gtest.h>

#include "ui/script.h"

namespace {

using ui::script::Kind;

// Feeds action scripts to the parser and checks the list of actions that comes back, or the error
// text when none does. Actions are separated by semicolons or line ends and stand in one flat list
// in script order, so the tests address them by position. Different kinds of action share the same
// fields (id, number, text, values), and a block in braces becomes a nested list inside its own
// action. Apart from the load at the very end, nothing here reaches the queue of the scripted
// user.
TEST(ScriptParse, ActionsAndTheirArguments) {
    std::string error;
    auto a = ui::script::parse(uR"(# a comment
        click 1005; type focus "a \"b\"\n"
        key 1001 ctrl+v
        select 1008 "B500"; select 1010 2
        check IDOK 1
        tab 2
        tab 1 1016
        spin 1013 -3
        answer yes
        cell 1011 2 1
        expect 101 { ok }
        wait 100
        cancel
        settle)",
                               &error);
    // Stops here on a failed parse, since the lines below dereference the result; the parser's own
    // message is printed.
    ASSERT_TRUE(a) << error;
    // Counts actions, not lines: the comment yields none, two of the lines hold two actions each,
    // and the expect block counts once.
    ASSERT_EQ(a->size(), 15u);
    EXPECT_EQ((*a)[0].kind, Kind::Click);
    EXPECT_EQ((*a)[0].id, 1005);
    EXPECT_EQ((*a)[1].id, ui::script::kFocus);
    // The script is a raw string, so its backslashes reach the parser, which turns \" into a quote
    // and \n into a line end.
    EXPECT_EQ((*a)[1].text, u"a \"b\"\n");
    EXPECT_EQ((*a)[2].text, u"ctrl+v");
    // Quoted, the choice is a text and byText is set; the unquoted 2 of the next select goes into
    // number instead.
    EXPECT_TRUE((*a)[3].byText);
    EXPECT_EQ((*a)[4].number, 2);
    EXPECT_EQ((*a)[5].id, 1);
    // With one argument, tab names no control and id stays 0; the second argument of "tab 1 1016"
    // is what fills it.
    EXPECT_EQ((*a)[6].id, 0);
    EXPECT_EQ((*a)[7].id, 1016);
    EXPECT_EQ((*a)[8].number, -3);
    // The button's name is stored as its dialog result: yes is IDYES, 6.
    EXPECT_EQ((*a)[9].number, 6);
    EXPECT_EQ((*a)[10].column, 1);
    ASSERT_EQ((*a)[11].nested.size(), 1u);
    EXPECT_EQ((*a)[11].nested[0].kind, Kind::Ok);
    EXPECT_EQ((*a)[13].kind, Kind::Cancel);
    EXPECT_EQ((*a)[14].kind, Kind::Settle);
}

TEST(ScriptParse, PointerActionsAndCommonDialogAnswers) {
    std::string error;
    auto a = ui::script::parse(uR"(
        click 1021 40003; rclick 1020
        drag 1023 102 10 142 -4
        wheel 1020 -120
        file "C:\\plan.dwg"; file cancel
        color 255 0 16; color cancel
        expect 101 { font "Arial" 12 italic bold }
        folder "D:\\"
        mdrag 1020 5 6 -7 8
        click 1020 -3 4; dblclick 1020 5 6; cursor -7 8
        drag 1023 1 2 1000 30 40 ctrl; drag 1023 1 2 3 4 ctrl)",
                               &error);
    ASSERT_TRUE(a) << error;
    // A single number after the id is a command. Two numbers are a point: "click 1020 -3 4"
    // further down gives values {-3, 4} and leaves number at -1.
    EXPECT_EQ((*a)[0].number, 40003);
    EXPECT_EQ((*a)[1].kind, Kind::RightClick);
    EXPECT_EQ((*a)[2].values, (std::vector<int>{102, 10, 142, -4}));
    EXPECT_EQ((*a)[3].number, -120);
    // The doubled backslash of the raw script comes out as a single one.
    EXPECT_EQ((*a)[4].text, u"C:\\plan.dwg");
    EXPECT_TRUE((*a)[5].cancel);
    EXPECT_EQ((*a)[6].values, (std::vector<int>{255, 0, 16}));
    EXPECT_TRUE((*a)[7].cancel);
    ASSERT_EQ((*a)[8].nested.size(), 1u);
    EXPECT_EQ((*a)[8].nested[0].text, u"Arial");
    // The point size comes first, then one flag for each style. Both are set here, so this holds
    // whichever flag stands first.
    EXPECT_EQ((*a)[8].nested[0].values, (std::vector<int>{12, 1, 1}));
    EXPECT_EQ((*a)[9].kind, Kind::Folder);
    EXPECT_EQ((*a)[10].kind, Kind::MiddleDrag);
    EXPECT_EQ((*a)[10].values, (std::vector<int>{5, 6, -7, 8}));
    ASSERT_EQ(a->size(), 16u);
    // A release in another control, with Ctrl held; the other control is optional.
    EXPECT_EQ((*a)[14].number, 1000);
    // With five numbers the third is the control of the release and is taken out of the points: 1
    // 2 1000 30 40 gives number 1000 and four values. With four numbers, as in the next drag,
    // number is -1.
    EXPECT_EQ((*a)[14].values, (std::vector<int>{1, 2, 30, 40}));
    EXPECT_EQ((*a)[14].text, u"ctrl");
    EXPECT_EQ((*a)[15].number, -1);
    EXPECT_EQ((*a)[15].values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ((*a)[11].values, (std::vector<int>{-3, 4}));
    EXPECT_EQ((*a)[11].number, -1);
    EXPECT_EQ((*a)[12].kind, Kind::DoubleClick);
    EXPECT_EQ((*a)[12].values, (std::vector<int>{5, 6}));
    EXPECT_EQ((*a)[13].kind, Kind::Cursor);
    EXPECT_EQ((*a)[13].values, (std::vector<int>{-7, 8}));
}

// A right click at a point of the control; two numbers or none.
TEST(ScriptParse, RightClickAtAPoint) {
    std::string error;
    auto a = ui::script::parse(u"rclick 1020 12 -3; rclick 1020", &error);
    ASSERT_TRUE(a) << error;
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[0].kind, Kind::RightClick);
    EXPECT_EQ((*a)[0].values, (std::vector<int>{12, -3}));
    EXPECT_TRUE((*a)[1].values.empty());
    // One number is half a point and is refused here, although click accepts one as a command.
    EXPECT_FALSE(ui::script::parse(u"rclick 1020 12", &error));
    EXPECT_EQ(error, "line 1: rclick <id> [<x> <y>]");
    // The window with the focus takes a click only at a point.
    auto focused = ui::script::parse(u"click focus 4 5; hover focus 6 7", &error);
    ASSERT_TRUE(focused) << error;
    EXPECT_EQ((*focused)[0].id, ui::script::kFocus);
    EXPECT_EQ((*focused)[0].values, (std::vector<int>{4, 5}));
    EXPECT_EQ((*focused)[1].id, ui::script::kFocus);
    EXPECT_FALSE(ui::script::parse(u"click focus", &error));
}

TEST(ScriptParse, MalformedScriptsSayWhereAndWhy) {
    struct Case {
        const char16_t* script;
        const char* error;
    };
    // Several rows hold well-formed numbers that are out of range: 70000 as an id or a coordinate,
    // 300 as a colour part, 0 as a font size, -1 as an index or a command.
    const Case cases[] = {
        {u"click", "line 1: click <id> [<command>|<x> <y>]"},
        {u"ok\nclick x", "line 2: click <id> [<command>|<x> <y>]"},
        {u"type 1001 abc", "line 1: type <id> \"text\""},
        {u"type 1001 \"abc", "line 1: unterminated text"},
        {u"check 1004 5", "line 1: check <id> 0|1"},
        {u"select 1008 -1", "line 1: select <id> <index|\"text\">"},
        {u"expect 101 { ok", "line 1: missing '}'"},
        {u"}", "line 1: unexpected '}'"},
        {u"jump 3", "line 1: unknown action \"jump\""},
        {u"ok 1", "line 1: too many arguments to ok"},
        {u"answer maybe", "line 1: answer <button>"},
        {u"click 70000", "line 1: click <id> [<command>|<x> <y>]"},
        {u"click 1021 1 2 3", "line 1: click <id> [<command>|<x> <y>]"},
        {u"click 1021 1 y", "line 1: click <id> [<command>|<x> <y>]"},
        {u"dblclick 1021 1", "line 1: dblclick <id> [<x> <y>]"},
        {u"cursor 5", "line 1: cursor <x> <y>"},
        {u"cursor 5 70000", "line 1: cursor <x> <y>"},
        {u"drag 1023 1 2 3", "line 1: drag <id> <x1> <y1> [<id2>] <x2> <y2> [ctrl]"},
        {u"mdrag 1023 1 2 3 x", "line 1: mdrag <id> <x1> <y1> [<id2>] <x2> <y2> [ctrl]"},
        {u"drag 1023 1 2 focus 3 4", "line 1: drag <id> <x1> <y1> [<id2>] <x2> <y2> [ctrl]"},
        {u"drag 1023 1 2 3 4 shift", "line 1: drag <id> <x1> <y1> [<id2>] <x2> <y2> [ctrl]"},
        {u"move 1023 1", "line 1: move <id> <x> <y>"},
        {u"wheel 1 many", "line 1: wheel <id> <delta>"},
        {u"file C:\\a.dwg", "line 1: file \"path\"|cancel"},
        {u"color 1 2 300", "line 1: color <red> <green> <blue>|cancel"},
        {u"font \"Arial\" 0", "line 1: font \"face\" <points> [bold] [italic]|cancel"},
        {u"font \"Arial\" 10 heavy", "line 1: font \"face\" <points> [bold] [italic]|cancel"},
        {u"folder cancel 1", "line 1: too many arguments to folder"},
        {u"drop focus", "line 1: drop <id>"},
        {u"menu -1", "line 1: menu <command> [snapshot <name>]"},
        {u"menu 5 snapshot", "line 1: menu <command> [snapshot <name>]"},
        {u"menu 5 snapshot a/b", "line 1: menu <command> [snapshot <name>]"},
        {u"menu 5 picture a", "line 1: menu <command> [snapshot <name>]"},
        {u"cell 1011 2", "line 1: cell <id> <row> <column> [ctrl]"},
        {u"cell 1011 2 1 shift", "line 1: cell <id> <row> <column> [ctrl]"},
        {u"cell 1011 2 1 ctrl 1", "line 1: cell <id> <row> <column> [ctrl]"},
        {u"ok\ntype 1017\nok", "line 2: type <id> \"text\""},
        {u"ok\nclick\n", "line 2: click <id> [<command>|<x> <y>]"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(ui::script::parse(c.script, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Emptied first so that the count below speaks for this load alone: the valid ok in front of
    // the bad action must not stay queued.
    ui::script::clear();
    EXPECT_FALSE(ui::script::load(u"ok; bad", &error));
    EXPECT_EQ(ui::script::pendingCount(), 0u);  // a malformed script queues nothing
}

}  // namespace

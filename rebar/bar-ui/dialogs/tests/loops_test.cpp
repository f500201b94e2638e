// The code tables of the exports that run their dialog in a loop, against scripted dialogs: which codes
// end the loop with which result, which run a pick (with which arguments) and show the dialog again.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbTextFormat.h"
#include "ExportLoops.h"

namespace {

// Answers its codes in turn (-1 when they run out) and writes down every pick.
class ScriptedDialog : public AnchorLoopDialog, public DefinePlaceLoopDialog {
public:
    // A code listed in failing makes its pick return -1 each time it comes up.
    ScriptedDialog(std::initializer_list<int32_t> codes, std::initializer_list<int32_t> failing = {})
        : codes(codes), failing(failing)
    {
    }
    int32_t showModal() override
    {
        // Counted before the throw and before the empty check, so a call that fails is part of the
        // count.
        ++shown;
        if (throws) throw std::runtime_error("dialog failed");
        // A loop that asks for more codes than a case lists gets the failure code here, instead of
        // reading the front of an empty deque.
        if (codes.empty()) return -1;
        const int32_t code = codes.front();
        codes.pop_front();
        return code;
    }
    int32_t pick(int32_t code) override
    {
        // Written down before the failure is decided, so a failing pick still shows in the text.
        // Each entry ends in a space, which the expected strings must carry too.
        picks += std::to_string(code) + " ";
        for (int32_t f : failing)
            if (f == code) return -1;
        return 0;
    }
    void confirm() override { picks += "confirm "; }
    // The two arguments stand side by side without a separator: (3, 0) is written "p30 ". The
    // alternative call differs only in its letter, so the text tells which of the two ran.
    void pickPlacement(int32_t a, int32_t b) override { picks += "p" + std::to_string(a) + std::to_string(b) + " "; }
    void pickPlacementAlt(int32_t a, int32_t b) override { picks += "a" + std::to_string(a) + std::to_string(b) + " "; }
    bool checkPlacement() override
    {
        // The check is recorded whether it holds or not; checkFails decides only the answer.
        picks += "check ";
        return !checkFails;
    }

    std::deque<int32_t> codes;
    std::vector<int32_t> failing;
    std::string picks;
    int shown = 0;
    bool checkFails = false;
    bool throws = false;
};

// The lists refer to arrays that live as long as the table they are written in, so a copy of a
// case must not outlive its table.
struct LoopCase {
    const char* name;
    std::initializer_list<int32_t> codes;
    std::initializer_list<int32_t> failing;
    int32_t result;
    const char* picks;
    int shown;
};

// Codes 100 to 103 each run a pick and show the dialog again, so four of them and the closing 1
// make five shows. Code 104 lies just past the picks and only shows the dialog again. Cancel comes
// back as 2 here, where the placement, plane and cut loops return 0.
TEST(ExportLoops, EndTreatment)
{
    const LoopCase cases[] = {
        {"ok", {1}, {}, 1, "confirm ", 1},
        {"cancel", {2}, {}, 2, "", 1},
        {"failed", {-1}, {}, -1, "", 1},
        {"the four picks, then ok", {100, 101, 102, 103, 1}, {}, 1, "100 101 102 103 confirm ", 5},
        {"other codes show it again", {7, 104, 2}, {}, 2, "", 3},
    };
    for (const LoopCase& c : cases) {
        ScriptedDialog d(c.codes, c.failing);
        EXPECT_EQ(RunAnchorLoop(d), c.result) << c.name;
        EXPECT_EQ(d.picks, c.picks) << c.name;
        EXPECT_EQ(d.shown, c.shown) << c.name;
    }
}

// An unknown code such as 19 ends this loop with -1 instead of showing the dialog again. Laying
// kind 12 changes codes 14 and 15 alone: p21 and p01 become the alternative calls a31 and a11,
// while code 10 stays p30. A check that fails ends the loop with -1 before the 1 behind it is
// read; one that holds lets the loop go on to that 1.
TEST(ExportLoops, PlacementDefinition)
{
    const struct {
        const char* name;
        std::initializer_list<int32_t> codes;
        int32_t layingKind;
        bool checkFails;
        int32_t result;
        const char* picks;
    } cases[] = {
        {"ok", {1}, 0, false, 1, ""},
        {"cancel", {2}, 0, false, 0, ""},
        {"17", {17}, 0, false, 2, ""},
        {"18", {18}, 0, false, 3, ""},
        {"failed", {-1}, 0, false, -1, ""},
        {"unknown", {19}, 0, false, -1, ""},
        {"picks", {10, 11, 12, 13, 14, 15, 1}, 0, false, 1, "p30 p31 p10 p11 p21 p01 "},
        {"laying kind 12", {14, 15, 10, 1}, 12, false, 1, "a31 a11 p30 "},
        {"check holds", {16, 1}, 0, false, 1, "check "},
        {"check fails", {16, 1}, 0, true, -1, "check "},
    };
    for (const auto& c : cases) {
        ScriptedDialog d(c.codes);
        d.checkFails = c.checkFails;
        EXPECT_EQ(RunDefinePlaceLoop(d, c.layingKind), c.result) << c.name;
        EXPECT_EQ(d.picks, c.picks) << c.name;
    }
}

// The three loops differ in which failing picks end them: 109 for the plane, 138 for the element,
// 102 and 103 for the cut, each with -1 after one show. A failure of 115 or 104 is passed over and
// the dialog is shown again. In the plane's long row, code 5 is no pick, so eight shows leave six
// entries. For the element, 1 does not close the dialog; 2 and 14 do.
TEST(ExportLoops, InsertToPlaneIntoElementAndCut)
{
    using Loop = int32_t (*)(PickLoopDialog&);
    const struct {
        const char* name;
        Loop loop;
        // The name inside the nested case stays empty; failures are reported with the outer name.
        LoopCase c;
    } cases[] = {
        {"plane ok", RunInsertToPlaneLoop, {"", {1}, {}, 1, "", 1}},
        {"plane cancel", RunInsertToPlaneLoop, {"", {2}, {}, 0, "", 1}},
        {"plane failed", RunInsertToPlaneLoop, {"", {-1}, {}, -1, "", 1}},
        {"plane picks", RunInsertToPlaneLoop, {"", {11, 12, 13, 100, 108, 109, 5, 1}, {}, 1, "11 12 13 100 108 109 ", 8}},
        {"plane callback fails", RunInsertToPlaneLoop, {"", {109, 1}, {109}, -1, "109 ", 1}},
        {"element 2", RunInsertToBmLoop, {"", {2}, {}, 2, "", 1}},
        {"element 14", RunInsertToBmLoop, {"", {14}, {}, 14, "", 1}},
        {"element 1 shows again", RunInsertToBmLoop, {"", {1, 14}, {}, 14, "", 2}},
        {"element failed", RunInsertToBmLoop, {"", {-1}, {}, -1, "", 1}},
        {"element picks", RunInsertToBmLoop, {"", {115, 116, 141, 137, 138, 2}, {}, 2, "115 116 141 137 138 ", 6}},
        {"element step fails", RunInsertToBmLoop, {"", {138, 2}, {138}, -1, "138 ", 1}},
        {"element pick failure ignored", RunInsertToBmLoop, {"", {115, 2}, {115}, 2, "115 ", 2}},
        {"cut ok", RunUmisteniLoop, {"", {1}, {}, 1, "", 1}},
        {"cut cancel", RunUmisteniLoop, {"", {2}, {}, 0, "", 1}},
        {"cut 14", RunUmisteniLoop, {"", {14}, {}, 2, "", 1}},
        {"cut other", RunUmisteniLoop, {"", {17}, {}, -1, "", 1}},
        {"cut picks", RunUmisteniLoop, {"", {102, 103, 104, 105, 1}, {}, 1, "102 103 104 105 ", 5}},
        {"cut 102 fails", RunUmisteniLoop, {"", {102, 1}, {102}, -1, "102 ", 1}},
        {"cut 103 fails", RunUmisteniLoop, {"", {103, 1}, {103}, -1, "103 ", 1}},
        {"cut 104 failure ignored", RunUmisteniLoop, {"", {104, 1}, {104}, 1, "104 ", 2}},
    };
    for (const auto& c : cases) {
        ScriptedDialog d(c.c.codes, c.c.failing);
        EXPECT_EQ(c.loop(d), c.c.result) << c.name;
        EXPECT_EQ(d.picks, c.c.picks) << c.name;
        EXPECT_EQ(d.shown, c.c.shown) << c.name;
    }
}

// These dialogs run once, so a plain function from code to result is enough and no scripted dialog
// is needed. The mapping is not always the identity: BarWarningDlg turns 2 into 17 but a code 17
// into -1, and WarningCut turns 1 into 29.
TEST(ExportLoops, SingleRunResults)
{
    using Map = int32_t (*)(int32_t);
    const struct {
        const char* name;
        Map map;
        std::vector<std::pair<int32_t, int32_t>> table;
    } cases[] = {
        {"BarWarning1", BarWarning1Result, {{1, 1}, {2, 1}, {-1, -1}, {18, -1}}},
        {"BarWarning2", BarWarning2Result, {{1, 1}, {2, 2}, {-1, -1}, {17, -1}}},
        {"BarWarningDlg", BarWarningDlgResult, {{1, 1}, {2, 17}, {18, 18}, {-1, -1}, {17, -1}}},
        {"Warning2D", Warning2DResult, {{1, 1}, {2, 2}, {17, 17}, {-1, -1}, {18, -1}}},
        {"WarningCut", WarningCutResult, {{1, 29}, {21, 21}, {2, -1}, {-1, -1}}},
        {"LomyPrutuDlg", LomyPrutuResult, {{1, 1}, {2, 2}, {-1, -1}}},
    };
    // The code is added to the message because several codes share one table name.
    for (const auto& c : cases)
        for (const auto& [code, result] : c.table) EXPECT_EQ(c.map(code), result) << c.name << " " << code;
}

// The first argument is what the caller gets when the body throws. It differs per export, so -1, 0
// and 1 are each tried, with two kinds of exception.
TEST(ExportLoops, AnExceptionBecomesTheFailureValue)
{
    ScriptedDialog d({1});
    // showModal throws before it reads a code, so the scripted 1 is never used and both loops
    // below fail at their first show.
    d.throws = true;
    EXPECT_EQ(GuardedExport(-1, [&] { return RunAnchorLoop(d); }), -1);
    EXPECT_EQ(GuardedExport(0, [&] { return RunInsertToPlaneLoop(d); }), 0);
    // The return type is spelled out because a body that only throws would be deduced as void.
    EXPECT_EQ(GuardedExport(1, [&]() -> int32_t { throw std::bad_alloc(); }), 1);
    // Without an exception the body's own value passes through, not the failure value.
    EXPECT_EQ(GuardedExport(-1, [] { return 14; }), 14);
}

// A pattern whose conversions do not fit the arguments in kind and number comes back unchanged,
// percent signs included. A width is allowed, so %5s pads 7 with four spaces, and %% takes no
// argument, so "100%% %s" still fits a single text.
TEST(DbTextFormats, ArgumentsCheckedAgainstTheText)
{
    using A = DbTextArgument;
    const struct {
        const char16_t* pattern;
        std::u16string expected;
    } withText[] = {
        {u"Use %s?", u"Use 7?"},
        {u"Use %5s!", u"Use     7!"},
        {u"100%% %s", u"100% 7"},
        {u"Use %d?", u"Use %d?"},      // an integer conversion for a text
        {u"Use %s %s?", u"Use %s %s?"},  // more conversions than arguments
        {u"Use it?", u"Use it?"},      // fewer
        {u"Use %ls?", u"Use %ls?"},    // a length modifier
        {u"Use %*s?", u"Use %*s?"},    // a width read from the arguments
        {u"Use %n", u"Use %n"},
    };
    for (const auto& c : withText)
        EXPECT_EQ(FormatDbTextArgs(c.pattern, {A::text(u"7")}), c.expected) ;
    // Character 198 is U+00C6. A character argument fits %c but not %s, which is why the next
    // pattern is returned as it stands.
    EXPECT_EQ(FormatDbTextArgs(u"%c%c", {A::character(198), A::character(198)}), u"\u00c6\u00c6");
    EXPECT_EQ(FormatDbTextArgs(u"%s", {A::character(198)}), u"%s");
    // A null text prints as nothing and leaves the closing slash, while a null pattern gives an
    // empty string.
    EXPECT_EQ(FormatDbTextArgs(u"%u/%s/%s", {A::integer(3), A::text(u"12.0"), A::text(nullptr)}), u"3/12.0/");
    EXPECT_EQ(FormatDbTextArgs(nullptr, {A::text(u"7")}), u"");
}

}  // namespace

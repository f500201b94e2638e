// The definition loop over a scripted sheet, the copy of the definition back into the call, and the
// formats of the database texts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "DbTextFormat.h"
#include "StartBar.h"

namespace {

// Shows the scripted codes in turn; the definition answers come from a list of its own.
struct ScriptedSheet : BarSheetSession {
    // Codes are used up from the front, one for each showing.
    std::vector<int32_t> codes;
    struct Answer {
        bool ok;
        bool again;
        // For example, code 14 arrives with 4 preset: -2 leaves the 4, while 0 replaces it and the
        // loop returns 0.
        int32_t result;  // -2 keeps the result the loop set
    };
    std::vector<Answer> answers;
    // The calls in the order the loop made them. The test compares the whole list, so an extra
    // showing or a definition in the wrong place fails even when the result is right.
    std::vector<std::string> seen;

    int32_t showModal() override
    {
        seen.push_back("show");
        // A drained list answers 2, the Cancel code, so a loop that shows the sheet too often
        // still ends; the surplus "show" then fails the comparison.
        if (codes.empty()) return 2;
        const int32_t code = codes.front();
        codes.erase(codes.begin());
        // The code is already taken off the list here, so a further showing would go on with the
        // next code rather than throw again.
        if (code == -99) throw std::runtime_error("page failed");
        return code;
    }
    bool defineBar(BarSheetCall*, int32_t code, int32_t& result, bool& again) override
    {
        // Logs the result as the loop preset it, before the answer can change it: code 13 gives
        // "define 13 2".
        seen.push_back("define " + std::to_string(code) + " " + std::to_string(result));
        // With no answer scripted the definition succeeds, asks for no repeat and keeps the preset
        // result, so plain cases leave their list empty.
        const Answer a = answers.empty() ? Answer{true, false, -2} : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        again = a.again;
        if (a.result != -2) result = a.result;
        return a.ok;
    }
    void runPick(int32_t code) override { seen.push_back("pick " + std::to_string(code)); }
};

// RunBarSheet takes the cancel callback as a plain function, which has no object to count in;
// hence a global, set to 0 before each case.
int g_cancels = 0;
void countCancel() { ++g_cancels; }

}  // namespace

TEST(StartBarLoop, CodeTable)
{
    struct Case {
        const char* name;
        std::vector<int32_t> codes;
        std::vector<ScriptedSheet::Answer> answers;
        int32_t result;
        int cancels;
        std::vector<std::string> seen;
    };
    // A failed showing and a failed definition both return -1, but only the failed showing runs
    // the cancel callback. Code 17 runs neither the callback nor a definition.
    const std::vector<Case> cases = {
        {"17 closes without a definition", {17}, {}, 6, 0, {"show"}},
        {"an unknown code fails after CancelDialog", {99}, {}, -1, 1, {"show"}},
        {"Cancel", {2}, {}, 0, 1, {"show"}},
        {"a failing page", {-1}, {}, -1, 1, {"show"}},
        {"an exception counts as -1", {-99}, {}, -1, 1, {"show"}},
        {"OK, the plug-in answers 0: the sheet again, then OK",
         {1, 1},
         {{true, true, -2}, {true, false, -2}},
         1,
         0,
         {"show", "define 1 1", "show", "define 1 1"}},
        {"14, existing mark declined (No)", {14}, {{true, false, 0}}, 0, 0, {"show", "define 14 4"}},
        {"14, existing mark kept (Yes)", {14}, {{true, false, -2}}, 4, 0, {"show", "define 14 4"}},
        {"13, 19, 20 give 2, 3, 5", {13}, {}, 2, 0, {"show", "define 13 2"}},
        {"19", {19}, {}, 3, 0, {"show", "define 19 3"}},
        {"20", {20}, {}, 5, 0, {"show", "define 20 5"}},
        {"a failed definition callback", {1}, {{false, false, -2}}, -1, 0, {"show", "define 1 1"}},
        {"picks show the sheet again",
         {203, 105, 504, 1},
         {},
         1,
         0,
         {"show", "pick 203", "show", "pick 105", "show", "pick 504", "show", "define 1 1"}},
        {"109 and 206 are not picks", {109}, {}, -1, 1, {"show"}},
    };
    for (const Case& c : cases) {
        ScriptedSheet sheet;
        sheet.codes = c.codes;
        sheet.answers = c.answers;
        BarSheetCall call;
        g_cancels = 0;
        EXPECT_EQ(RunBarSheet(sheet, &call, countCancel), c.result) << c.name;
        EXPECT_EQ(g_cancels, c.cancels) << c.name;
        EXPECT_EQ(sheet.seen, c.seen) << c.name;
    }
}

TEST(StartBarLoop, MarksCopiedBackHeldToFive)
{
    struct Case {
        int32_t count;
        int32_t copied;
    };
    // Counts on both sides of the limit of five: 6 and 1000 are cut to 5, and -3 becomes 0.
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 2}, {5, 5}, {6, 5}, {1000, 5}, {-3, 0}}) {
        BarDialogParams record;
        for (int i = 0; i < 5; ++i) record.marks[i] = 10 + i;
        // markSlot carries the number of marks here, and the copy must bound it before using it as
        // a length.
        record.markSlot = c.count;
        record.insertPoint[0] = 1.5, record.insertPoint[2] = -2.0;
        BarSheetCall call;
        // A mark already in the call shows whether an empty copy leaves the array alone.
        call.marks[0] = 7;
        CopyDefinitionBack(record, call);
        EXPECT_EQ(call.markCount, c.copied) << c.count;
        // Count 2 expects 10, 11, 0, 0, 0; count -3 expects 7, 0, 0, 0, 0. Slots past the copied
        // marks keep what the call held.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(call.marks[i], i < c.copied ? 10 + i : (i == 0 ? 7 : 0)) << c.count;
        // The insertion point is copied whatever the count, even when no mark is.
        EXPECT_EQ(call.insertPoint[0], 1.5);
        EXPECT_EQ(call.insertPoint[2], -2.0);
    }
}

TEST(DbTextFormat, OneConversionOfTheArgumentsKindOrTheTextAsItStands)
{
    struct Case {
        const char16_t* pattern;
        DbTextArgument argument;
        std::u16string shown;
    };
    // A pattern is filled only if it has exactly one conversion and that matches the argument's
    // kind; a width is allowed, so %5d pads 3 to five places. Otherwise the text comes back
    // unchanged, including with %*d and %lld, which would read other arguments than the one given.
    const std::vector<Case> cases = {
        {u"Mark %d already exists.", DbTextArgument::integer(12), u"Mark 12 already exists."},
        {u"Mark %5d (100%%)", DbTextArgument::integer(3), u"Mark     3 (100%)"},
        {u"Choose within %s.", DbTextArgument::text(u"12 - 15"), u"Choose within 12 - 15."},
        {u"Mark %s", DbTextArgument::integer(12), u"Mark %s"},
        {u"Gap %d", DbTextArgument::text(u"1 - 2"), u"Gap %d"},
        {u"Mark %d of %d", DbTextArgument::integer(1), u"Mark %d of %d"},
        {u"Mark %f", DbTextArgument::integer(1), u"Mark %f"},
        {u"Mark %*d", DbTextArgument::integer(1), u"Mark %*d"},
        {u"Mark %lld", DbTextArgument::integer(1), u"Mark %lld"},
        {u"No mark", DbTextArgument::integer(1), u"No mark"},
        {u"Ends in %", DbTextArgument::integer(1), u"Ends in %"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDbText(c.pattern, c.argument), c.shown);
    // The question about an existing mark names it twice.
    EXPECT_EQ(FormatDbText(u"Mark %d exists. Use %d again?", DbTextArgument::integer(4), 2),
              u"Mark 4 exists. Use 4 again?");
    // The last argument is the number of conversions expected: one %d where two are due leaves the
    // text as it stands.
    EXPECT_EQ(FormatDbText(u"Mark %d exists.", DbTextArgument::integer(4), 2), u"Mark %d exists.");
    // One conversion of the wrong kind holds back the whole text, so the matching %d before it
    // stays unfilled too.
    EXPECT_EQ(FormatDbText(u"Mark %d exists. Use %s?", DbTextArgument::integer(4), 2), u"Mark %d exists. Use %s?");
}

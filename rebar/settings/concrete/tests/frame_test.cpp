// The frame of the settings dialogs: the prompt of a length pick, the pick itself, the loop that serves the
// picks between two runs of a dialog, and the resource library's scope.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ConcreteFrame.h"
#include "UnitsAndInputs.h"
#include "settings_fixture.h"
#include "TZDataConcrete.h"
#include "win/msgbox.h"
#include "win/resource.h"

namespace {

using namespace settings_test;

TEST(ConcreteFrame, TrimPickPrompt)
{
    const struct {
        const char16_t *caption, *prompt;
    } cases[] = {
        {u"", u""},
        {u"<", u"<"},                          // one character stays whole
        {u"Length <", u"Length "},             // the last non-blank goes, the blank before it stays
        {u"Length <   ", u"Length "},          // and the blanks after it
        {u"Cover", u"Cove"},                   // whatever the last character is
        {u"<  ", u"<  "},                      // the only non-blank is the first
        {u"   ", u"   "},                      // nothing to take
        {u" <", u" "},                         // a blank first: the '<' is not the first character
        {u"Pick the length\t<\t", u"Pick the length\t"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimPickPrompt(c.caption), c.prompt) << win::utf16ToUtf8(c.caption);
}

class ConcretePicks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadModules(); }
};

// The pick asks with flags 0x3000 and offers the default; a cancelled pick leaves the default in the result.
TEST_F(ConcretePicks, LengthPick)
{
    UnitsAndInputs units;
    double result = 0;
    setAnswers({250});
    EXPECT_EQ(PickLength(units, u"Cover ", 100, &result), 5100);
    EXPECT_EQ(result, 250);
    EXPECT_EQ(PickLength(units, u"Cover ", 100, &result), -5002);
    EXPECT_EQ(result, 100);
    EXPECT_EQ(pickLog(), u"12288|Cover |100;" u"12288|Cover |100;");
    EXPECT_EQ(PickLength(units, u"Cover ", 100, nullptr), UnitsAndInputs::kUnbound);
}

// A dialog that ends with its results in turn, logging the picks it is asked for.
class ScriptedLoop : public ConcreteLoopDialog {
public:
    explicit ScriptedLoop(std::deque<int32_t> results) : results(std::move(results)) {}
    int32_t showModal() override
    {
        ++runs;
        if (results.empty()) return 2;
        const int32_t r = results.front();
        results.pop_front();
        return r;
    }
    void pick(int32_t code) override { picks.push_back(code); }
    std::deque<int32_t> results;
    std::vector<int32_t> picks;
    int runs = 0;
};

// The loop hands every result of 10 and up to the dialog, known or not, shows the same object again, and
// ends with the first result below 10.
TEST(ConcreteFrame, PickLoop)
{
    const struct {
        std::deque<int32_t> results;
        int32_t result;
        std::vector<int32_t> picks;
    } cases[] = {
        {{1}, 1, {}},
        {{2}, 2, {}},
        {{-1}, -1, {}},
        {{10, 15, 99, 12, 1}, 1, {10, 15, 99, 12}},
        {{10, 10, 9}, 9, {10, 10}},
    };
    for (const auto& c : cases) {
        ScriptedLoop dialog(c.results);
        EXPECT_EQ(RunConcretePickLoop(dialog), c.result);
        EXPECT_EQ(dialog.picks, c.picks);
        EXPECT_EQ(dialog.runs, static_cast<int>(c.picks.size()) + 1);
    }
}

// An owning entry point works on the drawing's record and stores it back on OK only.
TEST_F(ConcretePicks, OwningEntryPointStoresOnOkOnly)
{
    TZDataConcrete& drawing = *GetProcAs<TZDataConcrete* (*)()>(modules().base, "SettingsBase_Concrete")();
    auto counts = [] {
        int32_t gets = 0, sets = 0;
        GetProcAs<void (*)(int32_t*, int32_t*)>(modules().base, "SettingsBase_Counts")(&gets, &sets);
        return std::pair<int32_t, int32_t>(gets, sets);
    };
    for (int32_t result : {2, -1, 1}) {
        SCOPED_TRACE(result);
        drawing.Standard = 2;
        const auto before = counts();
        EXPECT_EQ(RunOwningConcreteExport([&](TZDataConcrete& settings) {
                      EXPECT_EQ(settings.Standard, 2);
                      EXPECT_EQ(AfxGetResourceHandle(), modules().resources);
                      settings.Standard = 4;
                      return result;
                  }),
                  result);
        EXPECT_EQ(counts().first, before.first + 1);
        EXPECT_EQ(counts().second, before.second + (result == 1 ? 1 : 0));
        EXPECT_EQ(drawing.Standard, result == 1 ? 4 : 2);
    }
    // An error of the work is told in the exception's box and stores nothing.
    win::msgBoxClear();
    const auto before = counts();
    EXPECT_EQ(RunOwningConcreteExport([](TZDataConcrete&) -> int32_t { throw std::runtime_error("broken"); }), -1);
    EXPECT_EQ(counts().second, before.second);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, u"An unexpected error occurred.");
}

// The resource library is the module's resource handle while a scope holds it; a nested scope takes the
// same library and its end leaves the outer one's templates; the handle found before comes back.
TEST_F(ConcretePicks, ResourceScopesNest)
{
    const HINSTANCE before = AfxGetResourceHandle();
    {
        ConcreteResources outer;
        ASSERT_TRUE(outer.isLoaded());
        EXPECT_EQ(AfxGetResourceHandle(), modules().resources);
        {
            ConcreteResources inner;
            EXPECT_TRUE(inner.isLoaded());
            EXPECT_EQ(AfxGetResourceHandle(), modules().resources);
        }
        EXPECT_EQ(AfxGetResourceHandle(), modules().resources);
        EXPECT_TRUE(win::findDialogTemplate(AfxGetResourceHandle(), 113).has_value());
        EXPECT_NE(LoadConcreteIcon(), nullptr);
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

}  // namespace

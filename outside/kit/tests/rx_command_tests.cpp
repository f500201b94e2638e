// The command stack and the prompts of the user-input base.
#include <gtest/gtest.h>

#include "plugin_log/KitTestPrint.h"

#include <deque>

#include "EdCommandStack.h"
#include "RxObjectImpl.h"

namespace {

// Filled by runA and runB in the order they run, and emptied by the fixture before each of its
// tests. `fails` throws without leaving an entry.
std::vector<OdString> g_ran;

void runA(OdEdCommandContext*) { g_ran.push_back(u"A"); }
void runB(OdEdCommandContext*) { g_ran.push_back(u"B"); }
void fails(OdEdCommandContext*) { throw OdError(eInvalidInput); }

class Context : public OdEdCommandContext {
public:
  OdEdUserIO* io = nullptr;
  OdEdUserIO* userIO() override { return io; }
  OdRxObject* baseDatabase() override { return nullptr; }
};

// Writes down each notice with the command's name in order of arrival, so comparing one vector
// checks both which notices came and their sequence.
class Recorder : public OdEdCommandStackReactor {
public:
  std::vector<OdString> events;
  OdEdCommandPtr fallback;
  void commandAdded(OdEdCommand* c) override { events.push_back(u"added " + c->globalName()); }
  void commandWillBeRemoved(OdEdCommand* c) override { events.push_back(u"removed " + c->globalName()); }
  void commandWillStart(OdEdCommand* c, OdEdCommandContext*) override { events.push_back(u"start " + c->globalName()); }
  void commandEnded(OdEdCommand* c, OdEdCommandContext*) override { events.push_back(u"end " + c->globalName()); }
  void commandCancelled(OdEdCommand* c, OdEdCommandContext*) override { events.push_back(u"cancel " + c->globalName()); }
  void commandFailed(OdEdCommand* c, OdEdCommandContext*) override { events.push_back(u"fail " + c->globalName()); }
  OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext*) override {
    // Logged whether or not there is a fallback. A null answer leaves the command unknown, and
    // executeCommand then throws eKeyNotFound.
    events.push_back(u"unknown " + name);
    return fallback;
  }
};

std::vector<OdString> globalNames(OdRxIteratorPtr it) {
  std::vector<OdString> names;
  for (; !it->done(); it->next()) names.push_back(OdEdCommand::cast(it->object())->globalName());
  return names;
}

}  // namespace

class CommandStackTest : public ::testing::Test {
protected:
  OdEdCommandStack* stack = odedRegCmds();
  void SetUp() override { g_ran.clear(); }
  // The stack from odedRegCmds() outlives a single test, so leftover commands would clash with the
  // same names in the next one. Groups that a test never made are removed too, which has to be
  // harmless.
  void TearDown() override {
    for (const char16_t* g : {u"G1", u"G2", u"G3"}) stack->removeGroup(g);
  }
};

TEST_F(CommandStackTest, LookupByGlobalOrLocalNameWithoutRegardToCase) {
  stack->addCommand(u"G1", u"_ALPHA", u"ALFA", 0, runA);
  stack->addCommand(u"G1", u"_BETA", u"", OdEdCommand::kUsePickset, runB);
  struct Case {
    const char16_t* name;
    int flags;
    const char16_t* group;
    const char16_t* found;  // global name, or null
  };
  // Flag 1 searches global names and 2 local ones: "alfa" with 1 finds nothing, nor does "_ALPHA"
  // with 2. "_beta" is found with 2 because its empty local name was replaced by the global one. A
  // group narrows the search, so "ALFA" is found in "g1" but not in "G2".
  const Case cases[] = {
      {u"_alpha", 3, u"", u"_ALPHA"}, {u"alfa", 3, u"", u"_ALPHA"},   {u"alfa", 1, u"", nullptr},
      {u"_ALPHA", 2, u"", nullptr},   {u"ALFA", 2, u"g1", u"_ALPHA"}, {u"ALFA", 3, u"G2", nullptr},
      {u"_beta", 2, u"", u"_BETA"},   {u"_BETA", 0, u"", u"_BETA"},   {u"GAMMA", 3, u"", nullptr},
  };
  for (const Case& c : cases) {
    OdEdCommandPtr cmd = stack->lookupCmd(c.name, c.flags, c.group);
    if (c.found) {
      ASSERT_FALSE(cmd.isNull()) << OdAnsiString(c.name).c_str();
      EXPECT_EQ(cmd->globalName(), c.found);
    } else {
      EXPECT_TRUE(cmd.isNull()) << OdAnsiString(c.name).c_str();
    }
  }
  OdEdCommandPtr beta = stack->lookupCmd(u"_BETA");
  EXPECT_EQ(beta->localName(), u"_BETA");  // an empty local name takes the global one
  EXPECT_EQ(beta->groupName(), u"G1");
  EXPECT_EQ(beta->flags(), OdEdCommand::kUsePickset);
}

TEST_F(CommandStackTest, NamesAreUniqueWithinAGroupAndTheNewestGroupWins) {
  stack->addCommand(u"G1", u"_CMD", u"CMD", 0, runA);
  // The first pair clashes on the global name and the second on the local one, each differing from
  // the existing command in case alone.
  for (auto [global, local] : {std::pair{u"_cmd", u"OTHER"}, std::pair{u"_OTHER", u"cmd"}}) {
    try {
      stack->addCommand(u"G1", global, local, 0, runB);
      ADD_FAILURE() << "duplicate accepted";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eDuplicateKey);
    }
  }
  EXPECT_THROW(stack->addCommand(u"G1", u"", u"X", 0, runB), OdError);
  stack->addCommand(u"G2", u"_CMD", u"CMD", 0, runB);  // another group may use the name

  // Three runs of the same name: G2 is the newer group, so B runs first; with G1 moved to the top
  // A runs; naming G2 outright gives B again.
  OdStaticRxObject<Context> context;
  stack->executeCommand(u"CMD", &context);
  stack->popGroupToTop(u"G1");
  stack->executeCommand(u"CMD", &context);
  stack->executeCommand(u"CMD", &context, 3, u"G2");
  EXPECT_EQ(g_ran, (std::vector<OdString>{u"B", u"A", u"B"}));
}

TEST_F(CommandStackTest, RemovalIterationAndReactors) {
  OdSmartPtr<Recorder> recorder = OdRxObjectImpl<Recorder>::createObject();
  stack->addReactor(recorder.get());
  stack->addCommand(u"G1", u"_ONE", u"ONE", 0, runA);
  stack->addCommand(u"G1", u"_TWO", u"TWO", 0, fails);
  stack->addCommand(u"G2", u"_THREE", u"THREE", 0, runB);
  EXPECT_EQ(globalNames(stack->newGroupIterator(u"g1")), (std::vector<OdString>{u"_ONE", u"_TWO"}));
  std::vector<OdString> all = globalNames(stack->newIterator());
  // The full iteration starts with the newest group, so G2's _THREE comes before G1's commands,
  // which keep the order they were added in. Just the first three are compared, as the shared
  // stack may hold commands from elsewhere.
  EXPECT_EQ(std::vector<OdString>(all.begin(), all.begin() + 3), (std::vector<OdString>{u"_THREE", u"_ONE", u"_TWO"}));

  OdStaticRxObject<Context> context;
  stack->executeCommand(u"ONE", &context);
  // The error reaches the caller, and the reactor hears of it as well: "fail _TWO" stands in the
  // expected list in place of an "end".
  EXPECT_THROW(stack->executeCommand(u"TWO", &context), OdError);
  try {
    stack->executeCommand(u"NOPE", &context);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eKeyNotFound);
  }
  // The stack asks the reactor again for NOPE and runs what it returns, so the notices that follow
  // name _THREE and not NOPE.
  recorder->fallback = stack->lookupCmd(u"_THREE");
  stack->executeCommand(u"NOPE", &context);  // a reactor supplies the command

  stack->removeCmd(u"G1", u"_one");
  EXPECT_TRUE(stack->lookupCmd(u"ONE").isNull());
  stack->removeGroup(u"G2");
  EXPECT_TRUE(stack->lookupCmd(u"THREE").isNull());
  // Taken off before TearDown removes G1, so the expected list has no "removed _TWO".
  stack->removeReactor(recorder.get());
  recorder->fallback.release();
  std::vector<OdString> expected = {u"added _ONE",    u"added _TWO",    u"added _THREE", u"start _ONE",
                                    u"end _ONE",      u"start _TWO",    u"fail _TWO",    u"unknown NOPE",
                                    u"unknown NOPE",  u"start _THREE",  u"end _THREE",   u"removed _ONE",
                                    u"removed _THREE"};
  EXPECT_EQ(recorder->events, expected);
}

namespace {
// Answers prompts from a list.
class ScriptedIO : public OdEdUserIO {
public:
  std::deque<OdString> answers;
  OdString getString(const OdString&, int, const OdString&, const OdString&) override {
    // An exhausted list acts like a user who cancels; the last check of the test below depends on
    // it.
    if (answers.empty()) throw OdEdCancel();
    OdString a = answers.front();
    answers.pop_front();
    return a;
  }
  void putString(const OdString&) override {}
};
}  // namespace

TEST(EdUserIOTest, AnswersBecomeValuesKeywordsOrOtherInput) {
  OdStaticRxObject<ScriptedIO> io;
  // Each prompt takes the next answer, so adding or dropping a prompt shifts all later ones. Seven
  // answers serve eight prompts, which leaves the last one to be cancelled.
  io.answers = {u"12", u"ex", u"1.5e1", u"", u"zz", u"", u"b"};
  EXPECT_EQ(io.getInt(u"n", 0, 0, u"Exit"), 12);
  try {
    // The answer "ex" is enough for the keyword Exit: a beginning that fits one keyword matches
    // without regard to case, and index 0 is its place in the list.
    io.getInt(u"n", 0, 0, u"Exit Undo");
    FAIL();
  } catch (const OdEdKeyword& k) {
    EXPECT_EQ(k.keywordIndex(), 0);
  }
  EXPECT_DOUBLE_EQ(io.getReal(u"r"), 15.0);
  EXPECT_DOUBLE_EQ(io.getReal(u"r", 0, 2.5), 2.5);  // Enter takes the default
  try {
    io.getReal(u"r");
    FAIL();
  } catch (const OdEdOtherInput& o) {
    EXPECT_EQ(o.string(), u"zz");
  }
  // An empty answer with no default to fall back on is reported by an exception of its own, apart
  // from text that matches nothing.
  EXPECT_THROW(io.getKeyword(u"k", u"Bar Baz"), OdEdEmptyInput);
  EXPECT_THROW(io.getKeyword(u"k", u"Bar Baz"), OdEdOtherInput);  // "b" is ambiguous
  // The override in ScriptedIO hides the base declaration with its default arguments, so the short
  // call has to go through the base class.
  EXPECT_THROW(static_cast<OdEdUserIO&>(io).getString(u"s"), OdEdCancel);
}

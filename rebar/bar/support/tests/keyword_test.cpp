// Keyword lists and prompts read from the text database (a stand-in loaded by the test): parsing of the
// three texts, the host's keyword set-up, the option list and the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OdError.h"
#include "ProcAddress.h"
#include "YlRcKeywordArray.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using SetText = void (*)(int32_t group, int32_t id, int32_t neutral, const char16_t* text);
using ClearTexts = void (*)();

constexpr int32_t kKeywords = 100, kDisplay = 101, kPrompt = 200, kPromptOnNewLine = 201, kMissing = 999;

struct Entry {
  std::u16string local, global, display;
  bool operator==(const Entry& o) const { return local == o.local && global == o.global && display == o.display; }
};

std::vector<Entry> entries(const YlRcKeywordArray& list) {
  std::vector<Entry> out;
  for (int32_t i = 0; i < list.getCount(); ++i)
    out.push_back({list.getAt(i)->getLocal().str(), list.getAt(i)->getGlobal().str(), list.getAt(i)->getDisplay().str()});
  return out;
}

std::u16string initGet(const YlRcKeywordArray& list) {
  OdString text;
  list.getInitGetString(text);
  return text.str();
}

std::u16string display(const YlRcKeywordArray& list) {
  OdString text;
  list.getKeywordDisplay(text);
  return text.str();
}

class Keywords : public ::testing::Test {
protected:
  void SetUp() override {
    odbc = LoadLibraryW(win::utf8ToUtf16(std::string(BAR_SUPPORT_MODS) + "/PvReoODBC.dll").c_str());
    ASSERT_NE(odbc, nullptr);
    set = GetProcAs<SetText>(odbc, "OdbcTexts_Set");
    texts(u"A/B/C", u"a/b/c", u"x/y/z");
    set(13, kPrompt, 0, u"Pick a point %KWDS%: ");
    set(13, kPromptOnNewLine, 0, u"\nAgain %KWDS%");
  }
  void TearDown() override {
    GetProcAs<ClearTexts>(odbc, "OdbcTexts_Clear")();
    FreeLibrary(odbc);
  }
  void texts(const char16_t* neutral, const char16_t* local, const char16_t* shown) {
    set(13, kKeywords, 1, neutral);
    set(13, kKeywords, 0, local);
    set(13, kDisplay, 0, shown);
  }

  HMODULE odbc = nullptr;
  SetText set = nullptr;
};

TEST_F(Keywords, ThreeTextsMakeEntriesSetUpAndOptionList) {
  YlRcKeywordArray list(kKeywords, kDisplay);
  EXPECT_EQ(entries(list), (std::vector<Entry>{{u"a", u"A", u"x"}, {u"b", u"B", u"y"}, {u"c", u"C", u"z"}}));
  EXPECT_EQ(initGet(list), u"a b c _ A B C");
  EXPECT_EQ(display(list), u"[x/y/z]");
  list.setDefault(1);
  EXPECT_EQ(display(list), u"[x/y/z] <b>");
  // A default outside the list is refused.
  list.setDefault(3);
  list.setDefault(-1);
  EXPECT_EQ(list.getDefault(), 1);
  // The set-up string is appended to what the text holds.
  OdString text(u"x ");
  list.getInitGetString(text);
  EXPECT_EQ(text.str(), u"x a b c _ A B C");
}

TEST_F(Keywords, ExcludedAndHiddenEntries) {
  struct Case {
    const char* what;
    void (*change)(YlRcKeywordArray&);
    std::u16string initGet, display;
  } cases[] = {
      {"excluded", [](YlRcKeywordArray& l) { l.setKeywordFlag(true, 0); }, u"b c _ B C", u"[y/z]"},
      {"hidden", [](YlRcKeywordArray& l) { l.setKeywordShown(false, 0); }, u"a b c _ A B C", u"[y/z]"},
      {"index count",
       [](YlRcKeywordArray& l) {
         l.setKeywordFlag(true, 3);
         l.setKeywordShown(false, 3);
       },
       u"a b c _ A B C", u"[x/y/z]"},
      {"index -1",
       [](YlRcKeywordArray& l) {
         l.setKeywordFlag(true, -1);
         l.setKeywordShown(false, -1);
       },
       u"a b c _ A B C", u"[x/y/z]"},
      {"nothing shown",
       [](YlRcKeywordArray& l) {
         for (int i = 0; i < 3; ++i) l.setKeywordShown(false, i);
       },
       u"a b c _ A B C", u"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcKeywordArray list(kKeywords, kDisplay);
    c.change(list);
    EXPECT_EQ(initGet(list), c.initGet);
    EXPECT_EQ(display(list), c.display);
  }
}

TEST_F(Keywords, TextsWithUnequalSeparatorsEndAfterTheShortest) {
  struct Case {
    const char16_t *neutral, *local, *shown;
    std::vector<Entry> expected;
  } cases[] = {
      {u"A/B/C/D", u"a/b", u"x/y/z", {{u"a", u"A", u"x"}, {u"b", u"B", u"y"}}},
      {u"A", u"a/b/c", u"x/y", {{u"a", u"A", u"x"}}},
      {u"A/", u"a/", u"x/", {{u"a", u"A", u"x"}, {u"", u"", u""}}},
      {u"", u"", u"", {{u"", u"", u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.neutral));
    texts(c.neutral, c.local, c.shown);
    YlRcKeywordArray list(kKeywords, kDisplay);
    EXPECT_EQ(entries(list), c.expected);
  }
}

TEST_F(Keywords, FindingAndPositions) {
  YlRcKeywordArray list(kKeywords, kDisplay);
  EXPECT_EQ(list.findKeyword(OdString(u"B")), 1);
  EXPECT_EQ(list.findKeyword(OdString(u"b")), -1);  // a local keyword
  EXPECT_EQ(list.findKeyword(OdString(u"BB")), -1);
  int32_t index = 7;
  EXPECT_TRUE(list.toIndex(3, index));
  EXPECT_EQ(index, 2);
  for (int32_t position : {0, 4, -1}) {
    index = 7;
    EXPECT_FALSE(list.toIndex(position, index));
    EXPECT_EQ(index, 7);
  }
  EXPECT_THROW(list.getAt(3), OdError);
  // Loading again replaces the entries; the default stays, and one beyond the shorter list is not shown.
  list.setDefault(2);
  texts(u"P/Q", u"p/q", u"s/t");
  list.load(kKeywords, kDisplay);
  EXPECT_EQ(list.getCount(), 2);
  EXPECT_EQ(list.getDefault(), 2);
  EXPECT_EQ(display(list), u"[s/t]");
  list.setDefault(1);
  EXPECT_EQ(display(list), u"[s/t] <q>");
  list.clear();
  EXPECT_EQ(list.getCount(), 0);
}

TEST_F(Keywords, PromptsTakeTheOptionListAndOneLineFeed) {
  YlRcKeywordArray list(kKeywords, kDisplay);
  list.setDefault(0);
  struct Case {
    int32_t id;
    bool lineFeed;
    std::u16string expected;
  } cases[] = {
      {kPrompt, false, u"Pick a point [x/y/z] <a>: "},
      {kPrompt, true, u"\nPick a point [x/y/z] <a>: "},
      {kPromptOnNewLine, true, u"\nAgain [x/y/z] <a>"},
      {kMissing, true, u"\n"},
      {kMissing, false, u""},
  };
  for (const Case& c : cases) {
    OdString text(u"old");
    list.getPrompt(text, c.id, c.lineFeed);
    EXPECT_EQ(text.str(), c.expected) << c.id << " " << c.lineFeed;
  }
}

// Without the text database every text is empty; the list has one empty entry.
TEST(KeywordsWithoutTexts, ReadEmpty) {
  ASSERT_EQ(GetModuleHandleW(u"PvReoODBC.dll"), nullptr);
  OdString text(u"old");
  GetTextById(text, kPrompt);
  EXPECT_TRUE(text.isEmpty());
  YlRcKeywordArray list(kKeywords, kDisplay);
  EXPECT_EQ(entries(list), (std::vector<Entry>{{u"", u"", u""}}));
  EXPECT_EQ(initGet(list), u" _ ");
}

}  // namespace

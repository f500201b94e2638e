// Keyword lists and prompts read from the text database (the real PvReoODBC.dll over a translation database
// the test writes): parsing of the three texts, the host's keyword set-up, the option list and the prompt.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "OdError.h"
#include "ProcAddress.h"
#include "YlRcKeywordArray.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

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

// The translation database of a folder of the test's own, written as the build writes the delivered one: the
// neutral wording of a text in the DEV column, the user's (English, the language the service is started
// with) in EN. Each change rewrites it and starts the service on it again.
class TextDatabase {
public:
  TextDatabase() : m_dir(fs::temp_directory_path() / ("bar_keyword_texts_" + std::to_string(::getpid()))) {
    fs::create_directories(m_dir);
    m_odbc = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoODBC.dll").c_str());
  }
  ~TextDatabase() {
    if (m_odbc) GetProcAs<void (*)()>(m_odbc, "tzODBCExit")();
    if (m_odbc) FreeLibrary(m_odbc);
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  bool loaded() const { return m_odbc != nullptr; }
  // The wording of a text of the CONCRETE group (13): neutral or the user's.
  bool set(int32_t id, bool neutral, const char16_t* text) {
    (neutral ? m_texts[id].first : m_texts[id].second) = text;
    return write();
  }

private:
  bool write() {
    const fs::path file = m_dir / "RcTranslations.sqlite";
    fs::remove(file);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    ok = ok && sqlite3_exec(db,
                            "CREATE TABLE Languages (LANGID INTEGER NOT NULL, LanguageName TEXT NOT NULL);"
                            "INSERT INTO Languages VALUES (127, 'DEV'), (1029, 'CZ'), (1033, 'EN');"
                            "CREATE TABLE Strings (ProjectName TEXT NOT NULL, IdDialog INTEGER NOT NULL, IdControl "
                            "INTEGER NOT NULL, [DEV] TEXT, [CZ] TEXT, [EN] TEXT, PRIMARY KEY (ProjectName, IdDialog, "
                            "IdControl));"
                            "CREATE TABLE Commands AS SELECT * FROM Strings WHERE 0;",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO Strings VALUES ('CONCRETE', 0, ?, ?, NULL, ?)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    for (const auto& [id, wordings] : m_texts) {
      if (!ok) break;
      const std::string neutral = win::utf16ToUtf8(wordings.first), user = win::utf16ToUtf8(wordings.second);
      sqlite3_bind_int(insert, 1, id);
      sqlite3_bind_text(insert, 2, neutral.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, user.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    if (!ok || !m_odbc) return false;
    GetProcAs<void (*)()>(m_odbc, "tzODBCExit")();
    auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(m_odbc, "tzODBCInitW");
    std::u16string folder = win::windowsPath(m_dir.string());
    folder += folder.rfind(u'/', 0) == 0 ? u'/' : u'\\';
    return init && init(folder.c_str(), 1, 1033, nullptr, -1) == 1;
  }

  fs::path m_dir;
  HMODULE m_odbc = nullptr;
  std::map<int32_t, std::pair<std::u16string, std::u16string>> m_texts;
};

class Keywords : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.loaded()) << win::moduleLoadError();
    texts(u"A/B/C", u"a/b/c", u"x/y/z");
    ASSERT_TRUE(db.set(kPrompt, false, u"Pick a point %KWDS%: "));
    ASSERT_TRUE(db.set(kPromptOnNewLine, false, u"\nAgain %KWDS%"));
  }
  void texts(const char16_t* neutral, const char16_t* local, const char16_t* shown) {
    ASSERT_TRUE(db.set(kKeywords, true, neutral));
    ASSERT_TRUE(db.set(kKeywords, false, local));
    ASSERT_TRUE(db.set(kDisplay, false, shown));
  }

  TextDatabase db;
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

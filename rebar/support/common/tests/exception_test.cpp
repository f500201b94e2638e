/*
 * Builds exceptions with chosen text numbers, lines and extra strings and checks the message,
 * caption and box type they yield. Tests that need texts write them through a temporary database,
 * which the library loaded for the test then serves. Reported boxes land in a log shared by the
 * whole process, so the fixture empties it before and after each test. The fallback tests depend
 * on the library being unloaded again, which the database helper does when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "ProcAddress.h"
#include "YlTzException.h"
#include "translation_db.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/text.h"

namespace {

// The real text database PvReoODBC.dll of the module folder over a translation database of the test's own
// (the columns the reader asks for: DEV, CZ and English; group 12, the base texts), for the length of a test; each text set writes it again.
class TextDatabase {
public:
    // The process id in the folder name keeps test processes running at the same time apart. A
    // failed load or a missing export raises nothing here: the function pointers stay null and
    // ok() answers false, so tests assert ok() before setting texts.
    TextDatabase()
        : m_dir(std::filesystem::temp_directory_path() / ("support_common_texts_" + std::to_string(::getpid()))),
          m_module(LoadLibraryW(u"PvReoODBC.dll"))
    {
        std::filesystem::create_directories(m_dir);
        if (!m_module) return;
        m_init = GetProcAs<InitFn>(m_module, "tzODBCInitW");
        m_exit = GetProcAs<ExitFn>(m_module, "tzODBCExit");
        if (ok()) reload();
    }
    // The order matters: m_exit points into the library, so it must run before FreeLibrary, and
    // the folder goes last, once the database in it is no longer in use.
    ~TextDatabase()
    {
        if (m_exit) m_exit();
        if (m_module) FreeLibrary(m_module);
        std::filesystem::remove_all(m_dir);
    }
    // A copy would shut down and free the library a second time and delete the folder under the
    // first object.
    TextDatabase(const TextDatabase&) = delete;
    TextDatabase& operator=(const TextDatabase&) = delete;
    bool ok() const { return m_init && m_exit; }
    void set(int32_t group, int32_t id, const char16_t* text)
    {
        // ASSERT_EQ returns from this function only; the calling test goes on with the text not
        // written.
        ASSERT_EQ(group, 12) << "only the base texts are written";
        m_texts[id] = win::utf16ToUtf8(text);
        reload();
    }

private:
    using InitFn = int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t);
    using ExitFn = void (*)();
    // Shuts the reader down, writes the whole database anew and starts the reader on it, so the
    // file is never replaced while in use. The constructor calls this too, so m_exit also runs
    // before the first m_init.
    void reload()
    {
        m_exit();
        std::vector<textdb::Row> rows;
        // The same text goes into all three language columns, so the result does not depend on the
        // column read.
        for (const auto& [id, text] : m_texts) rows.push_back({"Strings", "BASE", 0, id, {text, text, text}});
        textdb::makeDb(m_dir / "RcTranslations.sqlite", {{127, "DEV"}, {1029, "CZ"}, {1033, "EN"}},
                       {"DEV", "CZ", "EN"}, rows);
        const std::u16string folder = win::windowsPath(m_dir.string()) + u"\\";
        ASSERT_EQ(m_init(folder.c_str(), 1, 1033, nullptr, -1), 1);
    }
    std::filesystem::path m_dir;
    HMODULE m_module;
    InitFn m_init = nullptr;
    ExitFn m_exit = nullptr;
    // Holds every text set so far by id, because each reload writes the file from scratch; an
    // earlier text survives a later set(), and a repeated id replaces its text.
    std::map<int32_t, std::string> m_texts;
};

class ExceptionTest : public ::testing::Test {
protected:
    void SetUp() override { win::msgBoxClear(); }
    void TearDown() override { win::msgBoxClear(); }
};
}  // namespace

TEST_F(ExceptionTest, StoresTextNumberAndLine)
{
    struct Case {
        int textId;
        int line;
        int wantId;
        const char16_t* wantLine;
    };
    // Text number 0 turns into 1001, while a negative number is kept. The smallest int has 11
    // characters, "-2147483648", of which "-21474836" remains.
    const Case cases[] = {
        {0, 42, 1001, u"42"},
        {15004, 0, 15004, u"0"},
        {-3, 123456789, -3, u"123456789"},
        // Longer numbers are cut to the 9 characters that fit the field.
        {1, -2147483647 - 1, 1, u"-21474836"},
        {1, 1234567890, 1, u"123456789"},
    };
    for (const Case& c : cases) {
        YlTzException e(u"file.cpp", c.line, nullptr, nullptr, c.textId);
        EXPECT_EQ(e.textId(), c.wantId) << c.textId;
        EXPECT_EQ(std::u16string(e.lineText()), std::u16string(c.wantLine)) << c.line;
    }
}

TEST_F(ExceptionTest, WithoutTextDatabaseShowsFallbackTexts)
{
    // A library still loaded from elsewhere could supply texts, and the fallbacks below would not
    // be tested.
    ASSERT_EQ(GetModuleHandleW(u"PvReoODBC.dll"), nullptr);
    YlTzException(nullptr, 0, nullptr, nullptr, 0).report();
    auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, u"Unknown exception");
    EXPECT_EQ(log[0].caption, u"MOBREL Exception");
    EXPECT_EQ(log[0].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(log[0].owner, nullptr);
}

TEST_F(ExceptionTest, ComposesTextOnlyWhenAllThreeTextsAreGiven)
{
    TextDatabase db;
    ASSERT_TRUE(db.ok());
    db.set(12, 1000, u"Rebar error");
    db.set(12, 15000, u"Bad bar");
    struct Case {
        const char16_t* file;
        const char16_t* extra1;
        const char16_t* extra2;
        const char16_t* want;
    };
    const Case cases[] = {
        {u"bar.cpp", u"first", u"second", u"Bad bar\n\nbar.cpp\nLine: 42\nfirst\nsecond"},
        {u"bar.cpp", nullptr, u"second", u"Bad bar"},
        {u"bar.cpp", u"first", nullptr, u"Bad bar"},
        {nullptr, u"first", u"second", u"Bad bar"},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty log, so log[0] is its own box.
        win::msgBoxClear();
        YlRcException(c.file, 42, c.extra1, c.extra2, 15000).report();
        auto log = win::msgBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, std::u16string(c.want));
        EXPECT_EQ(log[0].caption, u"Rebar error");
    }
}

TEST_F(ExceptionTest, MissingTextsFallBackSeparately)
{
    TextDatabase db;
    ASSERT_TRUE(db.ok());
    db.set(12, 1001, u"Data file missing");
    // The default exception takes text 1001, the same number that 0 turns into.
    YlTzException e;
    EXPECT_EQ(e.messageText(), u"Data file missing");
    EXPECT_EQ(e.captionText(), u"MOBREL Exception");
    db.set(12, 1000, u"Caption");
    // Number 77 has no text, and the one stored under 1001 does not stand in for it.
    EXPECT_EQ(YlTzException(nullptr, 0, nullptr, nullptr, 77).messageText(), u"Unknown exception");
    // The exception was built before the caption was set, so texts are looked up when asked for,
    // not at construction.
    EXPECT_EQ(e.captionText(), u"Caption");
}

TEST_F(ExceptionTest, LongTextIsCutAtTheBuffer)
{
    TextDatabase db;
    ASSERT_TRUE(db.ok());
    db.set(12, 5, std::u16string(150, u'x').c_str());
    EXPECT_EQ(YlTzException(nullptr, 0, nullptr, nullptr, 5).messageText(), std::u16string(99, u'x'));
}

TEST_F(ExceptionTest, CopyAndReportTwiceGiveTheSameBox)
{
    YlRcException original(u"f", 7, u"a", u"b", 15001);
    YlRcException copy(original);
    EXPECT_EQ(copy.sourceFile(), original.sourceFile());
    EXPECT_EQ(copy.extraText1(), original.extraText1());
    EXPECT_EQ(std::u16string(copy.lineText()), u"7");
    copy.report();
    copy.report();
    auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, log[1].text);
}

TEST_F(ExceptionTest, HandlersTellTheClassesApart)
{
    int caughtRc = 0, caughtTz = 0;
    for (int i = 0; i < 2; ++i) {
        try {
            // The bare throw passes the same object on with its real type, so the first round
            // counts in both handlers and the second only in the outer one: 1 and 2.
            try {
                if (i == 0) throw YlRcException(nullptr, 0, nullptr, nullptr, 15002);
                throw YlTzException(nullptr, 0, nullptr, nullptr, 3);
            } catch (const YlRcException&) {
                ++caughtRc;
                throw;
            }
        } catch (const YlTzException& e) {
            ++caughtTz;
        }
    }
    EXPECT_EQ(caughtRc, 1);
    EXPECT_EQ(caughtTz, 2);
}

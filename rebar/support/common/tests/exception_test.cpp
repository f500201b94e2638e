#include <gtest/gtest.h>

#include <string>

#include "ProcAddress.h"
#include "YlTzException.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {
std::u16string modPath(const char* file)
{
    return win::utf8ToUtf16(std::string(COMMON_TEST_MODS) + "/" + file);
}

using SetTextFn = void (*)(int32_t, int32_t, const char16_t*);

// Loads the stand-in text database for the length of a test.
class TextDatabase {
public:
    TextDatabase() : m_module(LoadLibraryW(modPath("PvReoODBC.dll").c_str()))
    {
        if (m_module) m_setText = GetProcAs<SetTextFn>(m_module, "OdbcDouble_SetText");
    }
    ~TextDatabase()
    {
        if (m_module) FreeLibrary(m_module);
    }
    bool ok() const { return m_setText != nullptr; }
    void set(int32_t group, int32_t id, const char16_t* text) { m_setText(group, id, text); }

private:
    HMODULE m_module;
    SetTextFn m_setText = nullptr;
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
    YlTzException e;
    EXPECT_EQ(e.messageText(), u"Data file missing");
    EXPECT_EQ(e.captionText(), u"MOBREL Exception");
    db.set(12, 1000, u"Caption");
    EXPECT_EQ(YlTzException(nullptr, 0, nullptr, nullptr, 77).messageText(), u"Unknown exception");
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

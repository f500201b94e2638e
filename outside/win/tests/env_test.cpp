// The environment with Windows semantics over the POSIX environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "win/env.h"
#include "win/text.h"

namespace {

// Checks that the wide environment calls follow Windows rules for sizes, letter case, expansion
// and deletion while the values live in the POSIX environment. Tests set a variable on one side
// and read it on the other, through getenv and setenv or through the wide calls and win::getEnv.
// The environment belongs to the whole process, so TearDown removes the names the tests set.
class WinEnvironment : public ::testing::Test {
protected:
    void TearDown() override
    {
        // unsetenv minds case, so both spellings of the one variable are listed. A test that sets
        // a new name has to add it here.
        for (const char* n : {"OrvaSysVar", "ORVASYSVAR", "OrvaSysA", "OrvaSysEmpty", "OrvaSysPut"}) unsetenv(n);
    }
};

TEST_F(WinEnvironment, SizesFollowTheWindowsRules)
{
    ASSERT_TRUE(SetEnvironmentVariableW(u"OrvaSysVar", u"abc"));
    char16_t buf[8] = {u'!', u'!', u'!', u'!', u'!', u'!', u'!', u'!'};
    EXPECT_EQ(GetEnvironmentVariableW(u"OrvaSysVar", nullptr, 0), 4u);  // terminator included
    // "abc" needs 3 characters and a terminator. A buffer of 3 gets the needed size, 4; a buffer
    // of 4 gets the length copied, 3.
    EXPECT_EQ(GetEnvironmentVariableW(u"OrvaSysVar", buf, 3), 4u);
    EXPECT_EQ(buf[0], u'!');  // too small: untouched
    EXPECT_EQ(GetEnvironmentVariableW(u"OrvaSysVar", buf, 4), 3u);
    EXPECT_EQ(std::u16string(buf), u"abc");

    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableW(u"OrvaSysMissing", buf, 8), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
    // An empty value exists: 0 characters, but no error.
    ASSERT_TRUE(SetEnvironmentVariableW(u"OrvaSysEmpty", u""));
    EXPECT_EQ(GetEnvironmentVariableW(u"OrvaSysEmpty", buf, 8), 0u);
    // A return of 0 alone is ambiguous. The last error tells an empty value from a missing one, so
    // the earlier not-found code must be gone.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    EXPECT_FALSE(SetEnvironmentVariableW(u"Bad=Name", u"x"));
    EXPECT_FALSE(SetEnvironmentVariableW(u"", u"x"));
}

TEST_F(WinEnvironment, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ASSERT_TRUE(SetEnvironmentVariableW(u"OrvaSysVar", u"1"));
    ASSERT_TRUE(SetEnvironmentVariableW(u"ORVASYSVAR", u"2 \u010d"));
    // One variable, under the spelling it was first set with, seen by plain POSIX code too.
    ASSERT_NE(std::getenv("OrvaSysVar"), nullptr);
    EXPECT_STREQ(std::getenv("OrvaSysVar"), "2 \xc4\x8d");
    EXPECT_EQ(std::getenv("ORVASYSVAR"), nullptr);
    EXPECT_EQ(win::getEnv(u"orvasysvar"), std::u16string(u"2 \u010d"));

    ASSERT_TRUE(SetEnvironmentVariableW(u"orvaSYSvar", nullptr));  // null value deletes
    EXPECT_EQ(std::getenv("OrvaSysVar"), nullptr);
    EXPECT_EQ(win::getEnv(u"OrvaSysVar"), std::nullopt);

    // What POSIX code sets is seen at once.
    setenv("OrvaSysA", "posix", 1);
    EXPECT_EQ(win::getEnv(u"ORVASYSA"), std::u16string(u"posix"));
}

TEST_F(WinEnvironment, ExpansionReplacesKnownNamesOnly)
{
    ASSERT_TRUE(SetEnvironmentVariableW(u"OrvaSysA", u"val"));
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"%OrvaSysA%\\x", u"val\\x"},
        {u"%orvasysa%%ORVASYSA%", u"valval"},
        {u"%OrvaSysUnknown%\\x", u"%OrvaSysUnknown%\\x"},
        {u"100% sure", u"100% sure"},
        {u"%%OrvaSysA%", u"%val"},
        {u"a%OrvaSysA", u"a%OrvaSysA"},
        {u"", u""},
    };
    // In "%%OrvaSysA%" the first two signs enclose no known name, so the first stays as text and
    // the second opens the name: "%val". An unpaired sign stays too.
    for (auto& c : cases) {
        char16_t buf[64];
        DWORD n = ExpandEnvironmentStringsW(c.in.c_str(), buf, 64);
        // The count includes the terminator: "val\x" returns 6, and the empty string 1.
        ASSERT_EQ(n, c.out.size() + 1) << win::utf16ToUtf8(c.in);
        EXPECT_EQ(std::u16string(buf), c.out);
    }
    char16_t small[3] = {u'!', u'!', u'!'};
    // "valx" and its terminator need 5; with room for 3 nothing is written.
    EXPECT_EQ(ExpandEnvironmentStringsW(u"%OrvaSysA%x", small, 3), 5u);
    EXPECT_EQ(small[0], u'!');
}

TEST_F(WinEnvironment, RunTimeForms)
{
    EXPECT_EQ(_wputenv(u"OrvaSysPut=one"), 0);
    ASSERT_NE(_wgetenv(u"ORVASYSPUT"), nullptr);
    EXPECT_EQ(std::u16string(_wgetenv(u"orvasysput")), u"one");
    EXPECT_EQ(_wputenv(u"OrvaSysPut="), 0);  // an empty value deletes
    EXPECT_EQ(_wgetenv(u"OrvaSysPut"), nullptr);
    EXPECT_EQ(_wputenv(u"NoEqualsSign"), -1);
}

}  // namespace

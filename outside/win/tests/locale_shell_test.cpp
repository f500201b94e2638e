// Locale names by language id and the recorded shell verbs.
#include <gtest/gtest.h>

#include "win/locale.h"
#include "win/process.h"
#include "win/shell.h"
#include "win/systext.h"
#include "win/text.h"

namespace {

std::u16string info(LCID id, DWORD type)
{
    char16_t buffer[86] = {};
    return GetLocaleInfoW(id, type, buffer, 86) > 0 ? std::u16string(buffer) : u"<none>";
}

TEST(LocaleInfo, NamesLanguagesInThemselvesAndInEnglish)
{
    struct Case {
        LCID id;
        DWORD type;
        const char16_t* expected;
    } cases[] = {
        {1029, LOCALE_SNATIVELANGNAME, u"čeština"},   {1051, LOCALE_SNATIVELANGNAME, u"slovenčina"},
        {1031, LOCALE_SNATIVELANGNAME, u"Deutsch"},    {1029, LOCALE_SENGLANGUAGE, u"Czech"},
        {1029, LOCALE_SISO639LANGNAME, u"cs"},         {0x7FF, LOCALE_SNATIVELANGNAME, u"<none>"},
        {1033, LOCALE_SABBREVLANGNAME, u"ENU"},        {1031, LOCALE_SABBREVLANGNAME, u"DEU"},
        {1029, LOCALE_SABBREVLANGNAME, u"CSY"},        {2055, LOCALE_SABBREVLANGNAME, u"DES"},
        {1031, LOCALE_SENGLANGUAGE, u"German"},        {2055, LOCALE_ILANGUAGE, u"0807"},
        {0x7FF, LOCALE_SABBREVLANGNAME, u"<none>"},    {0x7FF, LOCALE_ILANGUAGE, u"<none>"},
        {1029, 0x7777, u"<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(info(c.id, c.type), c.expected) << c.id << " " << c.type;
}

TEST(LocaleInfo, SizeZeroAsksAndShortBufferIsRefused)
{
    int needed = GetLocaleInfoW(1029, LOCALE_SNATIVELANGNAME, nullptr, 0);
    // The size counts the terminator: "čeština" has 7 characters, so 8 are needed.
    EXPECT_EQ(needed, 8);
    // The marker in the first place shows that a refused call leaves the buffer as it was; 4
    // places are too few for 8.
    char16_t small[4] = {u'x', 0, 0, 0};
    EXPECT_EQ(GetLocaleInfoW(1029, LOCALE_SNATIVELANGNAME, small, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[0], u'x');
}

TEST(LocaleInfo, LanguageIdAsNumber)
{
    DWORD value = 0;
    // LOCALE_RETURN_NUMBER writes a DWORD instead of text. The size still counts char16_t units,
    // so the 4 bytes of value are passed, and reported, as 2.
    EXPECT_EQ(GetLocaleInfoW(2055, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 2), 2);
    EXPECT_EQ(value, 2055u);
}

TEST(ShellExecute, RecordsTheCallAndAnswersForOpen)
{
    // The log outlives a single call, so it is emptied first; otherwise entries from earlier calls
    // would upset the count of 2 below.
    win::shellExecuteClear();
    HINSTANCE r = ShellExecuteW(nullptr, u"open", u"https://example.org/", nullptr, nullptr, 5);
    EXPECT_GT(reinterpret_cast<intptr_t>(r), 32);
    // ShellExecuteW reports success by a value above 32. The refused "print" call is recorded too,
    // which makes the second log entry.
    EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, u"print", u"a.txt", nullptr, nullptr, 1)), 32);
    auto log = win::shellExecuteLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].file, u"https://example.org/");
    EXPECT_EQ(log[0].verb, u"open");
    EXPECT_EQ(log[0].show, 5);
    win::shellExecuteClear();
    EXPECT_TRUE(win::shellExecuteLog().empty());
}

}  // namespace

TEST(ShellExecute, ExStartsAProgramFromTheSystemFolderAndHandsBackItsProcess)
{
    // regedit.exe lies beside the library: an export of a missing key fails, and says so by its exit code.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Without this flag no process handle is handed back, and there would be nothing to wait on.
    // The caller owns the handle and must close it.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = u"regedit";
    info.lpParameters = u"/s /e \"/nonexistent/x.reg\" \"HKEY_CURRENT_USER\\No\\Such\\Key\"";
    ASSERT_TRUE(ShellExecuteExW(&info));
    EXPECT_GT(reinterpret_cast<intptr_t>(info.hInstApp), 32);
    ASSERT_NE(info.hProcess, nullptr);
    // The exit code is final only once the process has ended, so the wait comes before
    // GetExitCodeProcess.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 1u);
    CloseHandle(info.hProcess);

    // The structure is reused with the old handle value still in it, so the null check below shows
    // that a failed call resets hProcess.
    info.lpFile = u"no-such-program";
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(reinterpret_cast<intptr_t>(info.hInstApp), SE_ERR_FNF);
    EXPECT_EQ(info.hProcess, nullptr);
}

TEST(SystemText, MessagesAndTheUnicodeTest)
{
    char16_t text[128] = {};
    ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, text, 128, nullptr), 0u);
    EXPECT_EQ(std::u16string(text), u"The system cannot find the file specified.\r\n");
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, text, 128, nullptr), 0u);
    // The message takes 44 characters with its line end, so a buffer of 10 gives 0 rather than a
    // shortened text.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, text, 10, nullptr), 0u);

    struct Case {
        // Samples with zero bytes need an explicit length, because a plain literal would end at
        // the first zero.
        std::string bytes;
        bool unicode;
    } cases[] = {
        {std::string("\xFF\xFEW\0i\0", 6), true},   {std::string("W\0i\0n\0", 6), true},
        {"Windows Registry", false},                  {std::string("\xFE\xFF\0W\0i", 6), false},
        {std::string("W\0\0\0", 4), false},          {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTextUnicode(c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr) != 0, c.unicode) << c.bytes;
    // The pointer names the tests to run: with statistics alone requested, a bare byte order mark
    // does not count as Unicode.
    int tests = IS_TEXT_UNICODE_STATISTICS;
    EXPECT_FALSE(IsTextUnicode("\xFF\xFE", 2, &tests));
}

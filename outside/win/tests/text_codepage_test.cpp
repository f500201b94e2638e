/*
 * Checks the conversions between code page bytes and UTF-16, both through the Windows-style calls
 * and through the win:: helpers. Most cases go through toWide and toNarrow, which ask for the size
 * first and then convert, so a refused conversion shows up as an empty string. The ANSI code page
 * is a setting shared by the cases, and CP_ACP, CP_THREAD_ACP and CP_OEMCP depend on it; the
 * fixture therefore sets 1252 around each case. Error cases clear the last error before the call,
 * so that a code left by an earlier call cannot pass for the expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "win/text.h"

namespace {

// Every case starts and ends on the default ANSI code page.
class TextCodePage : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no case runs on the wrong code
    // page.
    void SetUp() override { ASSERT_TRUE(win::setAnsiCodePage(1252)); }
    void TearDown() override { win::setAnsiCodePage(1252); }
};

// The byte count is passed explicitly, so zero bytes inside the text survive and no terminator is
// added to the result. Empty input has a count of 0, which the call refuses with 0, and the result
// is then empty as well.
std::u16string toWide(UINT cp, const std::string& bytes, DWORD flags = 0)
{
    const int32_t n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int32_t>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0) MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int32_t>(bytes.size()), out.data(), n);
    return out;
}

// Both calls receive used, so after a conversion it holds the answer of the second one. Pass null
// for CP_UTF8, which refuses a non-null pointer here.
std::string toNarrow(UINT cp, const std::u16string& text, DWORD flags, BOOL* used)
{
    const int32_t n = WideCharToMultiByte(cp, flags, text.data(), static_cast<int32_t>(text.size()), nullptr, 0,
                                          nullptr, used);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(cp, flags, text.data(), static_cast<int32_t>(text.size()), out.data(), n, nullptr, used);
    return out;
}

TEST_F(TextCodePage, TerminatedSourceConvertsItsTerminatorAndSizesAreAskedWithZero)
{
    char16_t buf[8];
    // The count of -1 includes the terminator: three letters and the zero make 4.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buf, 8), 4);
    EXPECT_EQ(std::u16string(buf), u"abc");

    char out[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    // With an explicit count of 3 no terminator is written, so the text has to be read back by
    // length.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", 3, out, 8, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(out, 3), "abc");
}

TEST_F(TextCodePage, TooSmallDestinationFailsWithInsufficientBuffer)
{
    char16_t buf[2];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buf, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char out[3];
    SetLastError(0);
    // Each of the two letters takes two bytes in UTF-8, so 4 bytes are needed and 3 are offered.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u010D\u010D", 2, out, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(TextCodePage, BadArgumentsAreRefused)
{
    // The buffers are static so that the lambdas below can use them without a capture; only a
    // lambda without captures converts to the plain function pointer in Case.
    static char16_t w[8];
    static char n[8];
    static BOOL used;
    struct Case {
        const char* what;
        int32_t (*call)();
        DWORD error;
    } cases[] = {
        {"null source", [] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 3, w, 8); }, ERROR_INVALID_PARAMETER},
        {"zero count", [] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, w, 8); }, ERROR_INVALID_PARAMETER},
        {"count -2", [] { return MultiByteToWideChar(CP_ACP, 0, "a", -2, w, 8); }, ERROR_INVALID_PARAMETER},
        {"no destination", [] { return MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 8); }, ERROR_INVALID_PARAMETER},
        {"unknown code page", [] { return MultiByteToWideChar(4242, 0, "a", 1, w, 8); }, ERROR_INVALID_PARAMETER},
        {"UTF-16", [] { return MultiByteToWideChar(1200, 0, "a", 1, w, 8); }, ERROR_INVALID_PARAMETER},
        {"unknown flag", [] { return MultiByteToWideChar(CP_ACP, 0x100, "a", 1, w, 8); }, ERROR_INVALID_FLAGS},
        {"composite and precomposed",
         [] { return MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED | MB_COMPOSITE, "a", 1, w, 8); }, ERROR_INVALID_FLAGS},
        {"UTF-8 flags", [] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, w, 8); }, ERROR_INVALID_FLAGS},
        {"UTF-8 default flag",
         [] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, n, 8, nullptr, &used); }, ERROR_INVALID_PARAMETER},
        {"error flag outside UTF-8",
         [] { return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"a", 1, n, 8, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
        {"negative room", [] { return WideCharToMultiByte(1252, 0, u"a", 1, n, -1, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Each row must set its own error, not inherit the one from the row before.
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

// Each row is checked in both directions. Byte 0x81 has no character in 1252 and still maps to the
// control unit U+0081, so it can come back as the same byte.
TEST_F(TextCodePage, ByteTablesOfTheAnsiCodePages)
{
    struct Case {
        UINT cp;
        unsigned char byte;
        char16_t wide;
    } cases[] = {
        {1252, 0x80, u'\u20AC'}, {1252, 0x9A, u'\u0161'}, {1252, 0xE9, u'\u00E9'}, {1252, 0x81, u'\u0081'},
        {1250, 0x80, u'\u20AC'}, {1250, 0x8A, u'\u0160'}, {1250, 0xE8, u'\u010D'}, {1250, 0xF8, u'\u0159'},
        {1250, 0xEC, u'\u011B'}, {1250, 0xF9, u'\u016F'}, {1250, 0x9D, u'\u0165'}, {852, 0x9F, u'\u010D'},
    };
    for (const Case& c : cases) {
        const std::string b(1, static_cast<char>(c.byte));
        EXPECT_EQ(toWide(c.cp, b), std::u16string(1, c.wide)) << c.cp << " byte " << int(c.byte);
        // Starting from TRUE shows that the call clears the flag when no default character was
        // needed.
        BOOL used = TRUE;
        EXPECT_EQ(toNarrow(c.cp, std::u16string(1, c.wide), WC_NO_BEST_FIT_CHARS, &used), b) << c.cp;
        EXPECT_FALSE(used);
    }
}

TEST_F(TextCodePage, EveryByteOfTheAnsiCodePagesComesBackUnchanged)
{
    std::string all;
    // Zero is left out, which makes 255 bytes. The counter is an int because an unsigned char
    // would wrap to 0 after 255 and the loop would not end.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (UINT cp : {1250u, 1252u}) {
        // MB_ERR_INVALID_CHARS makes the whole call fail on one unmapped byte, so the size check
        // below also shows that these pages have none.
        const std::u16string wide = toWide(cp, all, MB_ERR_INVALID_CHARS);
        ASSERT_EQ(wide.size(), all.size()) << cp;
        BOOL used = TRUE;
        EXPECT_EQ(toNarrow(cp, wide, WC_NO_BEST_FIT_CHARS, &used), all) << cp;
        EXPECT_FALSE(used) << cp;
    }
}

TEST_F(TextCodePage, BestFitAndDefaultCharacter)
{
    struct Case {
        UINT cp;
        char16_t wide;
        char bestFit;  // without WC_NO_BEST_FIT_CHARS
        // True only where even best fit finds nothing similar and falls back to '?'. A best-fit
        // letter such as 'A' for U+0100 does not count as a default character.
        bool bestFitUsesDefault;
    } cases[] = {
        {1252, u'\u0100', 'A', false},  // A with macron: accent dropped
        {1252, u'\u010D', 'c', false},  // c with caron, not in 1252
        {1252, u'\u0141', 'L', false},  // L with stroke has no decomposition
        {1252, u'\uFF21', 'A', false},  // full-width A
        {1252, u'\u2212', '-', false},  // minus sign
        {1252, u'\u03B1', '?', true},   // alpha: nothing like it
        {1250, u'\u00E0', 'a', false},  // a with grave, not in 1250
        {1250, u'\u00F1', 'n', false},
        {1250, u'\u4E2D', '?', true},
    };
    for (const Case& c : cases) {
        const std::u16string w(1, c.wide);
        BOOL used = FALSE;
        EXPECT_EQ(toNarrow(c.cp, w, 0, &used), std::string(1, c.bestFit)) << c.cp << " U+" << std::hex << int(c.wide);
        EXPECT_EQ(used != FALSE, c.bestFitUsesDefault) << std::hex << int(c.wide);
        used = FALSE;
        // With best fit forbidden, every row ends as '?' and sets the flag, also those that had a
        // similar letter.
        EXPECT_EQ(toNarrow(c.cp, w, WC_NO_BEST_FIT_CHARS, &used), "?") << std::hex << int(c.wide);
        EXPECT_TRUE(used) << std::hex << int(c.wide);
    }
}

TEST_F(TextCodePage, CallerDefaultCharacterAndSurrogatePairs)
{
    char out[8];
    BOOL used = FALSE;
    const char def = '#';
    // Alpha has no byte in 1252, so the caller's '#' takes its place and the result keeps its
    // length of 3.
    EXPECT_EQ(WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, u"a\u03B1b", 3, out, 8, &def, &used), 3);
    EXPECT_EQ(std::string(out, 3), "a#b");
    EXPECT_TRUE(used);
    // Each unit of a pair is converted on its own.
    EXPECT_EQ(toNarrow(1252, u"x\U0001F600y", 0, &used), "x??y");
    EXPECT_TRUE(used);
}

// The one setting moves the OEM page too: 1252 goes with 850 and 1250 with 852. The same byte 0xE8
// then reads as U+00E8 under the first and as U+010D under the second.
TEST_F(TextCodePage, AnsiCodePageSetting)
{
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 850u);
    EXPECT_EQ(toWide(CP_ACP, "\xE8"), u"\u00E8");
    ASSERT_TRUE(win::setAnsiCodePage(1250));
    EXPECT_EQ(GetACP(), 1250u);
    EXPECT_EQ(GetOEMCP(), 852u);
    EXPECT_EQ(toWide(CP_ACP, "\xE8"), u"\u010D");
    EXPECT_EQ(toWide(CP_THREAD_ACP, "\xE8"), u"\u010D");
    EXPECT_EQ(toWide(CP_OEMCP, "\x9F"), u"\u010D");
    // What cannot be an ANSI code page leaves the setting alone.
    EXPECT_FALSE(win::setAnsiCodePage(4242));
    EXPECT_FALSE(win::setAnsiCodePage(CP_UTF7));
    // CP_ACP means the current setting, so it cannot itself be the value of that setting.
    EXPECT_FALSE(win::setAnsiCodePage(CP_ACP));
    EXPECT_EQ(GetACP(), 1250u);
}

TEST_F(TextCodePage, Utf8IllFormedInputAndLoneSurrogates)
{
    // E2 82 begins a three-byte sequence that b interrupts. The two bytes together become one
    // U+FFFD and b is kept. The literal is split because b would otherwise be read as another hex
    // digit of the escape.
    EXPECT_EQ(toWide(CP_UTF8, "a\xE2\x82" "b"), u"a\uFFFD" u"b");
    char16_t w[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xE2\x82", 3, w, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    // A high surrogate without its partner is written as the three bytes of U+FFFD.
    EXPECT_EQ(toNarrow(CP_UTF8, u"a\xD800" u"b", 0, nullptr), "a\xEF\xBF\xBD" "b");
    char n[8];
    SetLastError(0);
    // The array has no terminator, so the call below must be given the count of 2.
    const char16_t lone[] = {u'a', 0xDC00};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, n, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST_F(TextCodePage, DoubleByteCodePage)
{
    const std::u16string text = u"\u65E5\u672C abc";
    BOOL used = TRUE;
    // The two Japanese characters take two bytes each and the four ASCII characters one each, 8
    // bytes in all. The last trail byte, 0x7B, is also the code of '{', so a byte cannot be judged
    // without the one before it.
    const std::string bytes = toNarrow(932, text, WC_NO_BEST_FIT_CHARS, &used);
    EXPECT_EQ(bytes, "\x93\xFA\x96\x7B abc");
    EXPECT_FALSE(used);
    EXPECT_EQ(toWide(932, bytes), text);
    // A lead byte without its trail byte.
    EXPECT_EQ(toWide(932, "a\x93"), u"a\uFFFD");
    char16_t w[8];
    EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "a\x93", 2, w, 8), 0);
    EXPECT_EQ(toNarrow(932, u"\u0158", WC_NO_BEST_FIT_CHARS, &used), "?");
    EXPECT_TRUE(used);
}

TEST_F(TextCodePage, CompositionFlags)
{
    EXPECT_EQ(toWide(1252, "\xE9", MB_COMPOSITE), u"e\u0301");
    BOOL used = TRUE;
    // WC_COMPOSITECHECK joins e and the combining accent before the lookup. The accent alone has
    // no byte in 1252 and would need the default character.
    EXPECT_EQ(toNarrow(1252, u"e\u0301", WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS, &used), "\xE9");
    EXPECT_FALSE(used);
}

TEST_F(TextCodePage, ConvenienceConversions)
{
    EXPECT_EQ(win::narrowToWide("\x8A\xE8", 1250), u"\u0160\u010D");
    bool used = true;
    EXPECT_EQ(win::wideToNarrow(u"\u0160\u010D", 1250, false, &used), "\x8A\xE8");
    EXPECT_FALSE(used);
    // With best fit allowed the first letter becomes c. Alpha has no similar letter, becomes '?'
    // and is what sets used.
    EXPECT_EQ(win::wideToNarrow(u"\u010D\u03B1", CP_ACP, true, &used), "c?");
    EXPECT_TRUE(used);
    EXPECT_EQ(win::narrowToWide("", 1252), u"");
    EXPECT_TRUE(win::isValidCodePage(1250));
    EXPECT_TRUE(win::isValidCodePage(CP_UTF8));
    EXPECT_FALSE(win::isValidCodePage(1200));
    EXPECT_FALSE(win::isValidCodePage(4242));
}

TEST_F(TextCodePage, ThreadsConvertIndependently)
{
    std::vector<std::thread> threads;
    // One slot per thread, made before any thread starts, so the threads share no counter and need
    // no lock.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            // Odd threads use the double-byte page and even ones 1250, so both kinds of conversion
            // overlap. The pages are named outright, which keeps the shared ANSI setting out of
            // it.
            const UINT cp = (t % 2) ? 932u : 1250u;
            const std::u16string text = (t % 2) ? u"\u65E5\u672C" : u"\u010D\u0159";
            for (int i = 0; i < 200; ++i) {
                const std::string n = win::wideToNarrow(text, cp, false);
                if (win::narrowToWide(n, cp) != text) ++failures[static_cast<size_t>(t)];
            }
        });
    }
    // The counters may be read only after every thread has been joined.
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace

// The lexer: token kinds, texts and lines, and the first lexical error of a file.
#include <gtest/gtest.h>

#include <tuple>

#include "DLGLexer.h"
#include "dcl_fixture.h"

namespace {

using Tok = std::tuple<int32_t, std::string, int32_t>;

// Reads tokens up to and including Eof, which is stored before the loop breaks, so every expected
// list must end with the Eof entry and its line. A lexer that never reached Eof would stop after
// 100 tokens and fail the comparison instead of hanging the test.
std::vector<Tok> lex(const std::string& text)
{
    // The size is passed along with the pointer, so a zero byte inside the text doesn't end it:
    // "a\0b" is read as three bytes.
    MemoryInput input(text.data(), text.size());
    DLGLexer lexer(input, "t.dcl", nullptr);
    std::vector<Tok> out;
    for (int i = 0; i < 100; ++i) {
        DclToken t = lexer.next();
        out.emplace_back(t.kind, t.text, t.line);
        if (t.kind == dcltok::Eof) break;
    }
    return out;
}

// The text is a std::string because one case holds a zero byte, which a plain C string would be
// cut at.
struct LexCase {
    const char* what;
    std::string text;
    std::vector<Tok> tokens;
};

class LexerTokens : public dcltest::DclTest, public ::testing::WithParamInterface<LexCase> {};

TEST_P(LexerTokens, KindsTextsAndLines)
{
    EXPECT_EQ(lex(GetParam().text), GetParam().tokens) << GetParam().what;
}

const LexCase kLexCases[] = {
    {"keywords are exact lower-case words", "button buttons Button _x1 1abc",
     {{14, "button", 1}, {96, "buttons", 1}, {96, "Button", 1}, {96, "_x1", 1}, {7, "1", 1}, {96, "abc", 1}, {1, "", 1}}},
    {"signs belong to numbers", "-5 +2.50", {{7, "-5", 1}, {8, "+2.50", 1}, {1, "", 1}}},
    {"no exponents", "3.14e2", {{8, "3.14", 1}, {96, "e2", 1}, {1, "", 1}}},
    {"value, include and container words", "true include tile audit_level",
     {{79, "true", 1}, {95, "include", 1}, {43, "tile", 1}, {96, "audit_level", 1}, {1, "", 1}}},
    {"backslash n is a comma", "\"a\\nb\"", {{117, "a,b", 1}, {1, "", 1}}},
    {"two quotes are one", "\"x\"\"y\"", {{117, "x\"y", 1}, {1, "", 1}}},
    {"an unknown escape stays", "\"\\d\"", {{117, "\\d", 1}, {1, "", 1}}},
    {"escapes", "\"\\t\\\\\\\"\\'\\?\"", {{117, "\t\\\"'?", 1}, {1, "", 1}}},
    {"a string cut by a line end", "\"open\nnext", {{116, "open", 2}, {96, "next", 2}, {1, "", 2}}},
    {"an open block comment ends the input", "a /* never closed\n", {{96, "a", 1}, {1, "", 2}}},
    {"an open string ends the input with its text", "\"open string", {{1, "open string", 1}}},
    {"at sign and include", "@include @ include",
     {{94, "@", 1}, {95, "include", 1}, {94, "@", 1}, {95, "include", 1}, {1, "", 1}}},
    {"a last line comment counts a line", "a // c", {{96, "a", 1}, {1, "", 2}}},
    {"a zero byte is skipped", std::string("a\0b", 3), {{96, "a", 1}, {96, "b", 1}, {1, "", 1}}},
    {"braces and a lone carriage return", "}{a\rb", {{93, "}", 1}, {92, "{", 1}, {96, "a", 1}, {96, "b", 1}, {1, "", 1}}},
    {"lines in comments", "a\n\nb /* x\n y */ c", {{96, "a", 1}, {96, "b", 3}, {96, "c", 4}, {1, "", 4}}},
    {"CR LF is one line end", "a\r\nb", {{96, "a", 1}, {96, "b", 2}, {1, "", 2}}},
    {"punctuation", ":;={}", {{89, ":", 1}, {90, ";", 1}, {91, "=", 1}, {92, "{", 1}, {93, "}", 1}, {1, "", 1}}},
    {"a byte-order mark at the start is passed over", "\xEF\xBB\xBF" "a\nb", {{96, "a", 1}, {96, "b", 2}, {1, "", 2}}},
    {"a byte-order mark alone is an empty file", "\xEF\xBB\xBF", {{1, "", 1}}},
};
INSTANTIATE_TEST_SUITE_P(Table, LexerTokens, ::testing::ValuesIn(kLexCases), dcltest::CaseName());

// The failed text and its line, counted from 1, go into both expected messages, the one on stderr
// and the one in the box.
struct BadCase {
    std::string text;
    std::string failed;
    int32_t line;
};

class LexerErrors : public dcltest::DclTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LexerErrors, FirstErrorEndsTheRead)
{
    const BadCase& c = GetParam();
    Parser parser;
    MemoryInput input(c.text.data(), c.text.size());
    DLGLexer lexer(input, "t.dcl", &parser);
    testing::internal::CaptureStderr();
    // Stays -1 when nothing is thrown, so an input that lexes to Eof without an error fails the
    // check for code 4.
    int32_t code = -1;
    try {
        for (int i = 0; i < 100; ++i)
            if (lexer.next().kind == dcltok::Eof) break;
    } catch (const CExceptionManager& e) {
        code = e.code();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 4);
    EXPECT_TRUE(parser.loadFailed());
    const std::string line = "Lexical error near line " + std::to_string(c.line) + " (text was '" + c.failed + "')\n";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    // Stops the test here if no box was shown, as the checks below index the first one.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Error in DCL file t.dcl. Line " + std::to_string(c.line) + ": Lexical error (text was '" +
                              c.failed + "').");
    EXPECT_EQ(captions()[0], "DCL Syntax Error");
    EXPECT_EQ(win::msgBoxLog()[0].type, MB_TOPMOST | MB_SETFOREGROUND | MB_ICONERROR);
    EXPECT_EQ(win::msgBoxLog()[0].owner, nullptr);
}

// A sign must touch its digit, so "- 5" fails on the sign alone, and a point needs digits on both
// sides: "x .5" fails on "." but "1.;" on "1.". A misplaced or partial mark fails on its first
// byte only.
const BadCase kBadCases[] = {
    {"a\n\n#", "#", 3},  {"- 5", "-", 1},         {"x .5", ".", 1}, {"1.;", "1.", 1},
    {"a , b", ",", 1},   {"tile (", "(", 1},      {"/x", "/", 1},   {"\n+", "+", 2},
    {"\x80", "\x80", 1}, {"ok\n!", "!", 2},       {"\f", "\f", 1},
    // A byte-order mark only counts at the very start, and only whole.
    {"a \xEF\xBB\xBF", "\xEF", 1}, {"\n\xEF\xBB\xBF", "\xEF", 2}, {"\xEF\xBB" "a", "\xEF", 1},
    {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF", 1}, {"\xEF", "\xEF", 1},
};
// Cases are named by index because their texts hold characters that a test name can't.
INSTANTIATE_TEST_SUITE_P(Table, LexerErrors, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

using dcltest::DclTest;

// Long names and strings (a list of many items) are kept whole: a cut one would lose the items past it.
TEST_F(DclTest, LexerKeepsLongTextsWhole)
{
    // The doubled quote stands at characters 1000 and 1001 of the string and becomes one quote, so
    // the token is 999 + 1 + 4 = 1004 characters long.
    const std::string word(3000, 'w'), text(1500, 's'), escaped = std::string(999, 'e') + "\"\"" + "tail";
    auto tokens = lex(word + " \"" + text + "\" \"" + escaped + "\"");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0], Tok(dcltok::Ident, word, 1));
    EXPECT_EQ(tokens[1], Tok(dcltok::StringLiteral, text, 1));
    EXPECT_EQ(tokens[2], Tok(dcltok::StringLiteral, std::string(999, 'e') + "\"tail", 1));
}

}  // namespace

// The grammar: what it builds, its messages by string number and display name, which reports raise code
// 4, the load-failed flag, and one box for errors at the end of the input.
#include <gtest/gtest.h>

#include "DLGLexer.h"
#include "Grammer.h"
#include "TileTree.h"
#include "dcl_fixture.h"

namespace {

using dcltest::DclTest;

// Parses a text into a file record of its own; the exception code it left with, or -1.
struct Parsed {
    int32_t code = -1;
    std::unique_ptr<FileInfo> file;
};

Parsed parse(Parser& parser, const std::string& text)
{
    Parsed p;
    p.file = std::make_unique<FileInfo>(7, "g.dcl", 0);
    MemoryInput input(text.data(), text.size());
    try {
        DLGLexer lexer(input, "g.dcl", &parser);
        Grammer grammar(lexer, "g.dcl", p.file.get(), parser);
        grammar.dcl_file();
    } catch (const CExceptionManager& e) {
        p.code = e.code();
    }
    return p;
}

// What a report shows: nothing, a failed match (string 4, string 8 and the display name in quotes), a
// failed decision (string 4 alone), the pair decision's message with a line end, or string 11.
enum class Shows { Nothing, Match, Decision, PairWithLineEnd, EndOfInput };

struct SyntaxCase {
    const char* what;
    std::string text;
    int32_t code;  // 4 when the report raises, -1 when parsing went on
    Shows shows;
    int line;
    std::string shown;
    std::string name;
};

class GrammarReports : public DclTest, public ::testing::WithParamInterface<SyntaxCase> {};

std::string s4(int line, const std::string& shown) { return dcl::formatString(4, {"g.dcl", std::to_string(line), shown}); }

std::string boxOf(const SyntaxCase& c)
{
    switch (c.shows) {
    case Shows::Match: return s4(c.line, c.shown) + dcl::loadString(8) + "\"" + c.name + "\"";
    case Shows::Decision: return s4(c.line, c.shown);
    case Shows::PairWithLineEnd: return s4(c.line, c.shown) + "\n";
    case Shows::EndOfInput: return dcl::formatString(11, {"g.dcl", std::to_string(c.line)});
    default: return "";
    }
}

TEST_P(GrammarReports, MessageAndException)
{
    const SyntaxCase& c = GetParam();
    Parser parser;
    Parsed p = parse(parser, c.text);
    EXPECT_EQ(p.code, c.code) << c.what;
    EXPECT_TRUE(parser.loadFailed()) << c.what;
    if (c.shows == Shows::Nothing) {
        EXPECT_TRUE(boxes().empty()) << c.what;
    } else {
        ASSERT_EQ(boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes()[0], boxOf(c)) << c.what;
        EXPECT_EQ(captions()[0], "DCL Syntax Error");
    }
}

const SyntaxCase kSyntaxCases[] = {
    {"include of a bare name", "@include foo;", 4, Shows::Match, 1, "foo", "STRING_LITERAL"},
    {"missing semicolon after a child name", "a : tile { b }", 4, Shows::Match, 1, "}", " ;"},
    {"missing colon before a prototype", "a tile {}", 4, Shows::Match, 1, "tile", " :"},
    {"missing brace", "a : tile\nlabel = \"x\";", 4, Shows::Match, 2, "label", " {"},
    {"a prototype that is a number", "a : 5 {}", 4, Shows::Match, 1, "5", "IDENT"},
    {"at sign without include", "@ foo", 4, Shows::Match, 1, "foo", " include"},
    {"an include inside a body is a failed decision", "a : tile { @include \"x.dcl\"; }", 4, Shows::Decision, 1, "@", ""},
    {"a setting named by a tile word", "a : tile { text = \"x\"; }", 4, Shows::Match, 1, "=", " ;"},
    {"a string where a setting stands shows without blanks", "a : tile { \"x y z\" }", 4, Shows::Decision, 1, "xyz", ""},
    {"a brace where a definition stands", "}", 4, Shows::Decision, 1, "}", ""},
    {"a stray semicolon: the pair is shown, parsing goes on", "a : tile { ; }", -1, Shows::PairWithLineEnd, 1, ";", ""},
    // Whatever follows a stray token, the failed load says where it is.
    {"a stray equals before a number", "a : tile { = 5; }", -1, Shows::PairWithLineEnd, 1, "=", ""},
    {"two stray semicolons", "a : tile {\n label = \"x\";\n ;; }", -1, Shows::PairWithLineEnd, 3, ";", ""},
    {"two stray semicolons before a child", "d : dialog { ;;\nok_cancel; }", -1, Shows::PairWithLineEnd, 1, ";", ""},
    {"the file ends inside a body: one box for every report", "a : column {\n : button {", -1, Shows::EndOfInput, 2, "", ""},
    // A long text stays whole in the file; its box shows the first 1,000 bytes, a letter never cut in two.
    {"a long string where a setting stands shows its beginning", "a : tile { \"" + std::string(5000, 'x') + "\" }", 4,
     Shows::Decision, 1, std::string(1000, 'x') + "...", ""},
    {"a long string of two-byte letters is cut after a letter",
     "a : tile { \"" + std::string(999, 'x') + [] {
         std::string e;
         for (int i = 0; i < 1000; ++i) e += "\xC3\xA9";
         return e;
     }() + "\" }",
     4, Shows::Decision, 1, std::string(999, 'x') + "\xC3\xA9...", ""},
    {"a long run of stray continuation bytes is cut too", "a : tile { \"x" + std::string(5000, '\x80') + "\" }", 4,
     Shows::Decision, 1, "x" + std::string(1002, '\x80') + "...", ""},
};
INSTANTIATE_TEST_SUITE_P(Table, GrammarReports, ::testing::ValuesIn(kSyntaxCases), dcltest::CaseName());

TEST_F(DclTest, GrammarBuildsTreesAndReferences)
{
    Parser& parser = *m_parser;
    builtIns();
    Parsed p = parse(parser, "dialog { }\nA : tile { key = \"1\"; label = \"l\"; key = \"2\"; }\n"
                             "d : dialog { : column { : button { key = \"k\"; } label = \"after\"; } later; }\n");
    ASSERT_EQ(p.code, -1);
    EXPECT_FALSE(parser.loadFailed());
    ASSERT_EQ(p.file->trees().size(), 3u);
    // A second dialog root is read without a message.
    EXPECT_EQ(p.file->trees()[0]->m_kind, Tree::BaseDialog);
    EXPECT_TRUE(boxes().empty());
    // The same setting twice keeps the second value, placed last.
    const ListOfAttributes& a = p.file->trees()[1]->root()->tile().m_attributes;
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a.records().back().m_name, "key");
    EXPECT_EQ(a.records().back().m_value, "2");
    // A setting after an inline child belongs to the enclosing tile.
    TreeNode* d = p.file->trees()[2]->root();
    EXPECT_EQ(p.file->trees()[2]->m_kind, Tree::DialogDefinition);
    ASSERT_EQ(d->children().size(), 2u);
    TreeNode* column = d->children()[0].get();
    EXPECT_EQ(column->tile().m_typeName, "column");
    EXPECT_EQ(column->tile().m_attributes.label(), "after");
    EXPECT_EQ(column->children()[0]->tile().m_attributes.label(), "");
    // A child named before its definition waits, incomplete, for the loader.
    TreeNode* later = d->children()[1].get();
    EXPECT_EQ(later->m_complete, 0);
    ASSERT_EQ(parser.references().size(), 1u);
    EXPECT_EQ(parser.references()[0]->m_node, later);
    EXPECT_EQ(parser.references()[0]->m_useKind, NonDefinedNode::Child);
    EXPECT_EQ(parser.references()[0]->m_line, 3);
}

TEST_F(DclTest, GrammarReadsOnAfterADefinitionNamedTwice)
{
    const std::string path = write("twice.dcl", "a : tile {}\na : tile { b; }\nc : tile {}\n");
    EXPECT_EQ(m_parser->Load(path, nullptr), DCL_ERROR);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], dcl::formatString(5, {path, "2", "a"}));
    // The file is dropped, with both definitions.
    EXPECT_TRUE(m_parser->files().empty());
}

TEST_F(DclTest, GrammarEmptyFilesDefineNothing)
{
    for (const std::string text : {"", "/* only */ // comments\n"}) {
        Parser parser;
        Parsed p = parse(parser, text);
        EXPECT_EQ(p.code, -1);
        EXPECT_FALSE(parser.loadFailed());
        EXPECT_TRUE(p.file->trees().empty());
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DclTest, GrammarChildrenOfALeafTileAreAnError)
{
    builtIns();
    ASSERT_EQ(load("leaf.dcl", "d : dialog { : button { key = \"b\"; label = \"x\"; : text { label = \"in\"; } } ok_cancel; }"),
              DCL_ERROR);
    const std::string expected = dcl::formatString(39, {"d", "button", "b"}) + dcl::loadString(21);
    EXPECT_NE(logText().find(expected), std::string::npos) << logText();
}

// A body nested deeper than the grammar allows is one syntax error at its opening brace; the file fails,
// and nothing recurses per level (100,000 levels once overflowed the stack).
TEST_F(DclTest, GrammarRefusesBodiesNestedTooDeep)
{
    std::string text = "deep : tile {\n";
    for (int i = 0; i < 100000; ++i) text += ": tile {";
    for (int i = 0; i < 100000; ++i) text += "}";
    text += "\n}\n";
    Parser parser;
    Parsed p = parse(parser, text);
    EXPECT_EQ(p.code, 4);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], s4(2, "{"));
    // Nesting up to the limit reads.
    std::string fits = "fits : tile {";
    for (int i = 1; i < Grammer::MaxDepth; ++i) fits += ": tile {";
    for (int i = 0; i < Grammer::MaxDepth; ++i) fits += "}";
    Parser other;
    EXPECT_EQ(parse(other, fits).code, -1);
    EXPECT_FALSE(other.loadFailed());
}

}  // namespace

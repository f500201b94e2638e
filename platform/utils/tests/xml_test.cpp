/*
 * Writes and reads XML through XMLDocument and works on trees of XMLNode by hand. Most reading
 * tests go through XmlTest::read, which puts the bytes into a file, opens it with a new document
 * and keeps that document for inspection. Writing tests call setFile for output first, then set
 * the encoding and fill the root, and then call write; the bytes are compared after the document
 * is gone or has moved on to another file. Nodes made with new belong to the tree once added,
 * while a top node without a parent is held by NodePtr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvaXML.h"
#include "utils_fixture.h"

namespace {

std::string utf8(const OrvaXMLString& s) { return win::utf16ToUtf8(s.str()); }

// A node made by a caller is released by destroy.
struct NodeDeleter {
    // False is for a node that has no parent. A node inside a tree is destroyed with true, which
    // also takes it out of its parent's list.
    void operator()(XMLNode* n) const { n->destroy(false); }
};
using NodePtr = std::unique_ptr<XMLNode, NodeDeleter>;

// Holds the last document read and the macros for the next one. A further read replaces the
// document, so node pointers taken from the earlier tree are no longer valid.
class XmlTest : public UtilsTest {
protected:
    // Reads the bytes as a file; the document stays for inspection.
    bool read(const std::string& bytes, int flags = 0)
    {
        writeBytes(dir / "in.xml", bytes);
        doc = std::make_unique<XMLDocument>(flags);
        // Macros have to be known before setFile, because reading starts there and the conditions
        // are decided while reading.
        for (auto& [name, value] : macros) doc->addPredefinedMacro(OrvaXMLString(name), OrvaXMLString(value));
        return doc->setFile(OrvaXMLString(path("in.xml")), true, true);
    }
    std::string rootValue() { return utf8(doc->rootNode().value()); }

    std::unique_ptr<XMLDocument> doc;
    std::vector<std::pair<std::u16string, std::u16string>> macros;
};

}  // namespace

TEST_F(XmlTest, ColorBookIsWrittenByteForByte)
{
    {
        XMLDocument out(0);
        ASSERT_TRUE(out.setFile(OrvaXMLString(path("book.xml")), false, true));
        out.rootNode().name() = OrvaXMLString(u"colorBook");
        // The tree takes over the node with addChild, so the test does not free it.
        auto* name = new XMLNode(OrvaXMLString(u"bookName"));
        name->value() = OrvaXMLString(u"abc");
        out.rootNode().addChild(name);
        ASSERT_TRUE(out.write(0));
    }
    // With 0 a line break of CR LF goes before an opening tag, but none before a closing one.
    EXPECT_EQ(readBytes(dir / "book.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<colorBook>\r\n<bookName>abc</bookName></colorBook>");

    {
        XMLDocument flat(0);
        ASSERT_TRUE(flat.setFile(OrvaXMLString(path("flat.xml")), false, true));
        flat.rootNode().name() = OrvaXMLString(u"colorBook");
        flat.rootNode().addChild(new XMLNode(OrvaXMLString(u"empty")));
        // With 2 no line breaks are written. An element without content still gets an opening and
        // a closing tag.
        ASSERT_TRUE(flat.write(2));
    }
    EXPECT_EQ(readBytes(dir / "flat.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><colorBook><empty></empty></colorBook>");

    // And it reads back as the colour tools read it.
    XMLDocument in(0);
    ASSERT_TRUE(in.setFile(OrvaXMLString(path("book.xml")), true, true));
    EXPECT_EQ(utf8(in.rootNode().name()), "colorBook");
    XMLNode* name = in.rootNode().childNode(OrvaXMLString(u"bookName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(utf8(name->value()), "abc");
    EXPECT_EQ(in.lastErrorCode(), 0);
}

TEST_F(XmlTest, QuotesAndAmpersandsSurviveEveryEncoding)
{
    for (const char16_t* encoding : {u"UTF-8", u"UCS-2", u"ASCII"}) {
        // ASCII writes one byte per character, which reads back unchanged only below 0x80.
        std::u16string value = u"say \"hi\" & 'bye' <now>";
        // Both characters lie above 0x7F: one takes two bytes in UTF-8 and one in Latin-1, the
        // other, U+0142, does not fit into a single byte at all.
        if (std::u16string(encoding) != u"ASCII") value += u" \u00e9\u0142";
        {
            XMLDocument out(0);
            ASSERT_TRUE(out.setFile(OrvaXMLString(path("q.xml")), false, true));
            // The encoding can be set only once the document has a file.
            ASSERT_TRUE(out.setEncoding(OrvaXMLString(encoding)));
            out.rootNode().name() = OrvaXMLString(u"r");
            auto* item = new XMLNode(OrvaXMLString(u"item"), OrvaXMLString(value));
            item->addAttribute(OrvaXMLString(u"a"), OrvaXMLString(value));
            // The name itself holds an ampersand, so names need the same replacement as values.
            item->addAttribute(OrvaXMLString(u"b & c"), OrvaXMLString(u"x"));
            out.rootNode().addChild(item);
            ASSERT_TRUE(out.write(0));
        }
        if (std::u16string(encoding) == u"UTF-8") {
            // All five special characters are replaced in an attribute value, the apostrophe
            // included, although the value stands in double quotes.
            EXPECT_NE(readBytes(dir / "q.xml").find("a=\"say &quot;hi&quot; &amp; &apos;bye&apos; &lt;now&gt; "),
                      std::string::npos);
        }
        XMLDocument in(0);
        // The reader is not told the encoding; it has to find it from the file.
        ASSERT_TRUE(in.setFile(OrvaXMLString(path("q.xml")), true, true)) << utf8(OrvaXMLString(encoding));
        XMLNode* item = in.rootNode().childNode(OrvaXMLString(u"item"));
        ASSERT_NE(item, nullptr) << utf8(OrvaXMLString(encoding));
        EXPECT_EQ(item->value().str(), value);
        EXPECT_EQ(item->attribute(OrvaXMLString(u"a"))->str(), value);
        EXPECT_EQ(item->attribute(OrvaXMLString(u"b & c"))->str(), u"x");
    }
}

TEST_F(XmlTest, TwoByteFilesAreLowByteFirst)
{
    // The three names differ in letter case and in the byte order they speak of, yet give the same
    // bytes.
    for (const char16_t* name : {u"UTF-16BE", u"utf-16le", u"Unicode"}) {
        XMLDocument out(0);
        ASSERT_TRUE(out.setFile(OrvaXMLString(path("two.xml")), false, true));
        ASSERT_TRUE(out.setEncoding(OrvaXMLString(name)));
        out.rootNode().name() = OrvaXMLString(u"A\u0142");
        ASSERT_TRUE(out.write(2));
        out.setFile(OrvaXMLString(path("other.xml")), false, true);  // closes the first file
        std::string bytes = readBytes(dir / "two.xml");
        // The file begins with "<?" at once, without a byte order mark.
        EXPECT_EQ(hex(bytes.substr(0, 4)), "3C 00 3F 00");
        // The length is given because the text holds zero bytes and would otherwise end at the
        // first one. U+0142 appears as 42 01.
        EXPECT_NE(bytes.find(std::string("<\0A\0\x42\x01>\0", 8)), std::string::npos);
    }
}

TEST_F(XmlTest, Utf8SequencesBothWays)
{
    {
        XMLDocument out(0);
        ASSERT_TRUE(out.setFile(OrvaXMLString(path("u.xml")), false, true));
        out.rootNode().name() = OrvaXMLString(u"r");
        // The values sit at the limits: U+07FF is the last to take two bytes, U+0800 the first to
        // take three, and U+1F600 is a surrogate pair that has to become one sequence of four.
        out.rootNode().value() = OrvaXMLString(u"\u07FF\u0800\U0001F600");
        ASSERT_TRUE(out.write(2));
    }
    std::string bytes = readBytes(dir / "u.xml");
    EXPECT_NE(bytes.find("<r>\xDF\xBF\xE0\xA0\x80\xF0\x9F\x98\x80</r>"), std::string::npos);
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(doc->rootNode().value().str(), u"\u07FF\u0800\U0001F600");
    // A file of any beginning is UTF-8.
    ASSERT_TRUE(read("<r>\xC3\xA9</r>"));
    EXPECT_EQ(doc->rootNode().value().str(), u"\u00e9");
}

TEST_F(XmlTest, ReaderCases)
{
    // Result and error text are separate: a doubled attribute leaves a message although the read
    // succeeds. Text made of white space alone is dropped, so "<r> <c/> </r>" has an empty value;
    // with flag 4 both blanks stay and the value is two blanks. Text before and after a child or a
    // comment is joined, as in "vw".
    struct Case {
        const char* text;
        int flags;
        bool ok;
        const char* value;   // the root's value
        const char* errors;  // the error text
    } cases[] = {
        {"<r>\n  x\n</r>", 0, true, "\n  x\n", ""},
        {"<r> <c/> </r>", 0, true, "", ""},
        {"<r> <c/> </r>", 4, true, "  ", ""},
        {"<r>&lt;&gt;&apos;&quot;&amp;&#xD;&nbsp;!</r>", 0, true, "<>'\"& !", ""},
        {"<r>a & b</r>", 0, false, "", "Bad lexical token (lexical error)\n"},
        {"<?xml version=\"1.0\"?><!-- a -- comment --><r>v<!--x-->w</r>", 0, true, "vw", ""},
        {"\xEF\xBB\xBF<r/>", 0, false, "", "unexpected token 0\n"},
        {"<r></s>", 0, false, "", "Closing of unopen tag: s\n"},
        {"<r>", 0, false, "", "Unexpected end of file '%s'\n"},
        {"<r/>", 0, false, "", "Unexpected end of file '%s'\n"},
        {"<r a='1' a='2'></r>", 0, true, "", "Double attribute a\n"},
        {"<r a='x<y'></r>", 0, false, "", "Bad lexical token (lexical error)\n"},
        {"<r a='x>y'>t</r>", 0, true, "t", ""},
        {"<r a='1'/>", 0, false, "", "Unexpected end of file '%s'\n"},
        {"</r>", 0, false, "", "Closing of unopen tag: r\n"},
        {"<r>></r>", 0, true, ">", ""},
        {"<!DOCTYPE r><r/>", 0, false, "", "Bad lexical token (lexical error)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text, c.flags), c.ok) << c.text;
        EXPECT_EQ(rootValue(), c.value) << c.text;
        std::string expected = c.errors;
        // The path differs from run to run, so the table holds a mark that is replaced by it here.
        if (size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, (dir / "in.xml").string());
        EXPECT_EQ(utf8(doc->lastErrorText()), expected) << c.text;
        // The code is 1 exactly when there is a message, whatever read returned.
        EXPECT_EQ(doc->lastErrorCode(), expected.empty() ? 0 : 1) << c.text;
    }
}

TEST_F(XmlTest, AttributeNamesKeepTheirBlanks)
{
    // The result is not tested, since a root in the empty form makes setFile return false.
    read("<r k ='v' m=\"w\"/>");
    XMLNode& root = doc->rootNode();
    EXPECT_EQ(utf8(root.name()), "r");
    EXPECT_EQ(root.nAttribute(), 2);
    // The blank before "=" belongs to the name, while the one between two attributes does not.
    EXPECT_EQ(utf8(*root.attribute(OrvaXMLString(u"k "))), "v");
    std::vector<std::string> names;
    for (auto it = root.attrBegin(); it != root.attrEnd(); ++it) names.push_back(utf8(it->first));
    EXPECT_EQ(names, (std::vector<std::string>{"k ", "m"}));
    // The empty form still is a complete tree, though setFile tells of the end of the file.
    EXPECT_EQ(root.nChild(), 0);
}

TEST_F(XmlTest, DocumentsAndFiles)
{
    XMLDocument early(0);
    // No file is open yet, so the encoding is refused and the document keeps UTF-8, as the bytes
    // below show.
    EXPECT_FALSE(early.setEncoding(OrvaXMLString(u"ASCII")));
    ASSERT_TRUE(early.setFile(OrvaXMLString(path("e.xml")), false, true));
    early.rootNode().name() = OrvaXMLString(u"r");
    early.rootNode().value() = OrvaXMLString(u"\u00e9");
    ASSERT_TRUE(early.write(2));
    // Opening another file closes the first, so all its bytes can be read.
    early.setFile(OrvaXMLString(path("other.xml")), false, true);
    EXPECT_EQ(readBytes(dir / "e.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC3\xA9</r>");  // UTF-8 still

    XMLDocument missing(0);
    EXPECT_FALSE(missing.setFile(OrvaXMLString(path("none.xml")), true, true));
    // A file that cannot be opened is reported by the result alone, with no error code.
    EXPECT_EQ(missing.lastErrorCode(), 0);
    EXPECT_FALSE(missing.write(0));

    // A complete root is not read again; the old tree stays.
    ASSERT_TRUE(read("<a><b/></a>"));
    writeBytes(dir / "second.xml", "<z/>");
    // The call succeeds, but the root is still "a" and not "z".
    EXPECT_TRUE(doc->setFile(OrvaXMLString(path("second.xml")), true, true));
    EXPECT_EQ(utf8(doc->rootNode().name()), "a");
}

TEST_F(XmlTest, ElementsReadOnWhenAsked)
{
    writeBytes(dir / "lazy.xml", "<r><a><x/><y/></a><b/><b k='2'/></r>");
    XMLDocument d(0);
    ASSERT_TRUE(d.setFile(OrvaXMLString(path("lazy.xml")), true, true));
    XMLNode* a = d.rootNode().childNode(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nChild(), 2);
    EXPECT_EQ(d.rootNode().nChild(), 3);
    // A search by name alone gives the last match, here the "b" with k='2'.
    XMLNode* b = d.rootNode().childNode(OrvaXMLString(u"b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(utf8(*b->attribute(OrvaXMLString(u"k"))), "2");
    // A missing attribute counts as empty, so the search for an empty k finds the first "b", which
    // has no k.
    EXPECT_EQ(d.rootNode().childNode(OrvaXMLString(u"b"), OrvaXMLString(u"k"), OrvaXMLString(u"")), d.rootNode().childNode(1));
    EXPECT_EQ(d.rootNode().childNode(7), nullptr);
    EXPECT_EQ(d.rootNode().childNode(-1), nullptr);

    // An element left open by an error counts what was read.
    ASSERT_FALSE(read("<r><a><x/><y/><z></a></r>"));
    XMLNode* open = doc->rootNode().childNode(0);
    ASSERT_NE(open, nullptr);
    // The three are x, y and z: the closing tag of "a" came while z was still open, and z had
    // already been added.
    EXPECT_EQ(open->nChild(), 3);
    EXPECT_EQ(utf8(doc->lastErrorText()), "Closing of unopen tag: a\n");
}

TEST_F(XmlTest, NodeSearches)
{
    NodePtr top(new XMLNode(OrvaXMLString(u"top")));
    auto* parent = new XMLNode(OrvaXMLString(u"parent"));
    top->addChild(parent);
    auto* first = new XMLNode(OrvaXMLString(u"item"), OrvaXMLString(u"1"));
    auto* second = new XMLNode(OrvaXMLString(u"item"), OrvaXMLString(u"2"));
    second->addAttribute(OrvaXMLString(u"k"), OrvaXMLString(u"v"));
    parent->addChild(first);
    parent->addChild(second);

    // Both items match by name, and the later one is returned.
    EXPECT_EQ(parent->childNode(OrvaXMLString(u"item")), second);
    // This search also goes below the direct children: the items are two levels under top.
    EXPECT_EQ(top->findChildNode(OrvaXMLString(u"item")), second);
    EXPECT_EQ(top->findChildNode(OrvaXMLString(u"nothing")), nullptr);
    EXPECT_EQ(parent->childNode(OrvaXMLString(u"item"), OrvaXMLString(u"k"), OrvaXMLString(u"")), first);
    // The three-argument search never takes the node's own children.
    EXPECT_EQ(parent->findChildNode(OrvaXMLString(u"item"), OrvaXMLString(u"k"), OrvaXMLString(u"v")), nullptr);
    EXPECT_EQ(top->findChildNode(OrvaXMLString(u"item"), OrvaXMLString(u"k"), OrvaXMLString(u"v")), second);

    EXPECT_TRUE(first->addAttribute(OrvaXMLString(u"n"), OrvaXMLString(u"a")));
    // An attribute of the same name gets the new value, and false says that none was added.
    EXPECT_FALSE(first->addAttribute(OrvaXMLString(u"n"), OrvaXMLString(u"b")));
    EXPECT_EQ(utf8(*first->attribute(OrvaXMLString(u"n"))), "b");
    // The result for a missing attribute is not null but a string that is not present, has length
    // 0 and equals an empty one.
    OrvaXMLString* none = first->attribute(OrvaXMLString(u"absent"));
    EXPECT_FALSE(none->isPresent());
    EXPECT_EQ(none->length(), 0);
    EXPECT_TRUE(*none == OrvaXMLString(u""));

    // Without true the copy has the name but none of the children.
    NodePtr shallow(parent->clone(false));
    EXPECT_EQ(utf8(shallow->name()), "parent");
    EXPECT_EQ(shallow->nChild(), 0);
    NodePtr deep(top->clone(true));
    XMLNode* copied = deep->findChildNode(OrvaXMLString(u"item"), OrvaXMLString(u"k"), OrvaXMLString(u"v"));
    ASSERT_NE(copied, nullptr);
    // The copy has nodes of its own, so the attribute search finds a different object with the
    // same content.
    EXPECT_NE(copied, second);
    EXPECT_EQ(utf8(copied->value()), "2");

    auto* third = new XMLNode(OrvaXMLString(u"third"));
    parent->addChild(third);
    // The parent's list closes the gap, which leaves first and third in order.
    second->destroy(true);
    std::vector<XMLNode*> left(parent->childBegin(), parent->childEnd());
    EXPECT_EQ(left, (std::vector<XMLNode*>{first, third}));
    parent->eraseAllChildren();
    EXPECT_EQ(parent->nChild(), 0);
}

// Adding a node to itself or below itself is refused: the tree stays a tree, every walk ends.
TEST_F(XmlTest, ANodeIsNoChildOfItselfOrItsSubtree)
{
    NodePtr top(new XMLNode(OrvaXMLString(u"top")));
    auto* mid = new XMLNode(OrvaXMLString(u"mid"));
    auto* leaf = new XMLNode(OrvaXMLString(u"leaf"));
    top->addChild(mid);
    mid->addChild(leaf);
    // The pairs cover a node added to itself, to its child and to its grandchild.
    struct Case {
        XMLNode* parent;
        XMLNode* child;
    } cases[] = {{top.get(), top.get()}, {mid, mid}, {leaf, mid}, {leaf, top.get()}, {mid, top.get()}};
    for (const Case& c : cases) {
        c.parent->addChild(c.child);
        // A name that does not occur forces a walk over the whole tree, which would not end if a
        // loop had been made.
        EXPECT_EQ(top->findChildNode(OrvaXMLString(u"nothing")), nullptr);
    }
    EXPECT_EQ(top->nChild(), 1);
    EXPECT_EQ(mid->nChild(), 1);
    EXPECT_EQ(leaf->nChild(), 0);
    // Copying follows the child links too, so it shows once more that leaf has gained no children.
    NodePtr copy(top->clone(true));
    EXPECT_EQ(copy->findChildNode(OrvaXMLString(u"leaf"))->nChild(), 0);
}

// A node reset from a node of its own subtree, which the reset's erasing of children would free.
TEST_F(XmlTest, ResetFromANodeOfTheOwnSubtree)
{
    NodePtr top(new XMLNode(OrvaXMLString(u"top"), OrvaXMLString(u"t")));
    auto* child = new XMLNode(OrvaXMLString(u"child"), OrvaXMLString(u"c"));
    child->addAttribute(OrvaXMLString(u"k"), OrvaXMLString(u"1"));
    auto* grand = new XMLNode(OrvaXMLString(u"grand"), OrvaXMLString(u"g"));
    child->addChild(grand);
    grand->addChild(new XMLNode(OrvaXMLString(u"leaf")));
    top->addChild(child);

    // The content of grand has to be secured before the old children go, since grand is one of
    // their descendants. Afterwards child and grand are dangling and are not used again.
    top->reset(*grand, true);  // two levels down
    EXPECT_EQ(utf8(top->name()), "grand");
    // The attribute k belonged to child, the level that was skipped, and must not turn up here.
    EXPECT_EQ(top->nAttribute(), 0);
    ASSERT_EQ(top->nChild(), 1);
    EXPECT_EQ(utf8(top->childNode(0)->name()), "leaf");
    EXPECT_EQ(top->childNode(0)->nChild(), 0);

    auto* again = new XMLNode(OrvaXMLString(u"again"), OrvaXMLString(u"a"));
    again->addAttribute(OrvaXMLString(u"m"), OrvaXMLString(u"2"));
    top->childNode(0)->addChild(again);
    // Here the source hangs directly below the target. Its own child "again" comes along with
    // value and attribute.
    top->reset(*top->childNode(0), true);  // a direct child
    EXPECT_EQ(utf8(top->name()), "leaf");
    ASSERT_EQ(top->nChild(), 1);
    EXPECT_EQ(utf8(top->childNode(0)->value()), "a");
    EXPECT_EQ(utf8(*top->childNode(0)->attribute(OrvaXMLString(u"m"))), "2");
    // With true the node has to be removed from its parent's list, which works only if the copy
    // points to top and not to the node it was copied from.
    top->childNode(0)->destroy(true);  // the copy knows its new parent
    EXPECT_EQ(top->nChild(), 0);
}

TEST_F(XmlTest, DeepTreesDoNotExhaustTheStack)
{
    // So many levels would overflow the stack if reading, searching, copying, writing or releasing
    // used one nested call for each.
    constexpr int kDepth = 100000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<e>";
    text += "<leaf k='1'/>";
    for (int i = 0; i < kDepth; ++i) text += "</e>";
    ASSERT_TRUE(read(text));
    XMLNode& root = doc->rootNode();
    XMLNode* leaf = root.findChildNode(OrvaXMLString(u"leaf"));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(root.findChildNode(OrvaXMLString(u"leaf"), OrvaXMLString(u"k"), OrvaXMLString(u"1")), leaf);
    NodePtr copy(root.clone(true));
    NodePtr other(new XMLNode(OrvaXMLString(u"x")));
    // The source is itself a deep copy, so reset and the later release of both trees are put to
    // the same depth.
    other->reset(*copy, true);
    EXPECT_NE(other->findChildNode(OrvaXMLString(u"leaf")), nullptr);

    XMLDocument out(0);
    ASSERT_TRUE(out.setFile(OrvaXMLString(path("deep.xml")), false, true));
    // The tree is copied into the document's own root, so doc and out each release their own.
    out.rootNode().reset(root, true);
    ASSERT_TRUE(out.write(2));
    out.setFile(OrvaXMLString(path("other.xml")), false, true);
    // The declaration has 38 characters, each level 3 for the opening and 4 for the closing tag,
    // and the leaf is written as <leaf k="1"></leaf> with 19. Together that is 700057.
    EXPECT_EQ(readBytes(dir / "deep.xml").size(), 38 + 7 * kDepth + 19);
}

TEST_F(XmlTest, Preprocessor)
{
    // Only B is defined, with an empty value; A is unknown in the cases below.
    macros = {{u"B", u""}};
    // In the first case the value starts with the line break after the root tag. The hidden part
    // up to #else leaves one line break, then come b, one for #endif, and c. Blanks before a
    // directive stay in the text, but other characters before it turn the line into plain text.
    struct Case {
        const char* body;
        const char* value;
    } cases[] = {
        {"#ifdef A\na\n#else\nb\n#endif\nc\n", "\n\nb\n\nc\n"},
        {"#ifndef A\na\n#endif\n", "\n\na\n\n"},
        {"#ifdef A\n#ifdef B\ninner\n#endif\nouter\n#endif\n", "\n\ninner\n\n"},
        {"   #ifdef A\nx\n#endif\ny\n", "\n   \ny\n"},
        {"a #ifdef A\nb\n", "\na #ifdef A\nb\n"},
        {"#if A\nshown\n#endif\n", "\n\nshown\n\n"},
        {"#ifdef A\n#define C 1\n#endif\n#ifdef C\nyes\n#endif\n", "\n\n\nyes\n\n"},
        {"#define D\n#undef D\n#ifdef D\nno\n#endif\nz\n", "\n\n\n\nz\n"},
        {"# ifdef A\nkept\n", "\n\nkept\n"},
        {"#else\n#endif\nfree\n", "\n\n\nfree\n"},
    };
    for (const Case& c : cases) {
        // The line break puts the first directive at the start of a line and is also the first
        // character of each expected value.
        ASSERT_TRUE(read(std::string("<r>\n") + c.body + "</r>")) << c.body;
        EXPECT_EQ(rootValue(), c.value) << c.body;
    }
    // Without the preprocessor the lines are text.
    ASSERT_TRUE(read("<r>\n#ifdef A\nx\n#endif\n</r>", 1));
    EXPECT_EQ(rootValue(), "\n#ifdef A\nx\n#endif\n");
}

TEST_F(XmlTest, ConditionsBeyondSixteenLevels)
{
    macros = {{u"B", u""}};
    std::string body;
    // One level more than the sixteen that are followed. B is defined, so the condition itself
    // would hold at each of them.
    for (int i = 0; i < 17; ++i) body += "#ifdef B\n";
    // The seventeenth level stays hidden in both branches, and its #endif returns to level 16,
    // where text is shown again.
    body += "deepest\n#else\nstill\n#endif\nlevel16\n";
    for (int i = 0; i < 16; ++i) body += "#endif\n";
    // Two more #endif than there are open levels: they are passed over and the text after them
    // still appears.
    body += "#endif\n#endif\nout\n";
    ASSERT_TRUE(read("<r>\n" + body + "</r>"));
    std::string v = rootValue();
    EXPECT_EQ(v.find("deepest"), std::string::npos);
    EXPECT_EQ(v.find("still"), std::string::npos);
    EXPECT_NE(v.find("level16"), std::string::npos);
    EXPECT_NE(v.find("out"), std::string::npos);
}

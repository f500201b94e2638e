/*
 * Tests reading and writing plot configuration containers, which are a 60-byte head followed by a
 * zlib body of text lines. container() and textOf() build and open them with zlib alone, so the
 * reader and the writer are each checked against something other than their counterpart.
 * CPIAParser turns a file into a tree of blocks and items, CPIAOutput takes such a tree to a file,
 * and dump() flattens a tree into one line for comparison. The later tests go below the tree, to
 * the line reader, the line writer and the zlib engine. Many tests end by checking that no
 * temporary file is left.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "PIAItem.h"
#include "utils_fixture.h"

namespace {

// A container holding the text, built with zlib directly (the head as the format has it).
std::string container(const std::string& text)
{
    // compressBound gives the largest size the body can need. compress2 then sets n to the size
    // used, and the body is cut to it.
    uLongf n = compressBound(static_cast<uLong>(text.size()));
    std::string body(n, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &n, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 6);
    body.resize(n);
    uint32_t lengths[2] = {static_cast<uint32_t>(text.size()), static_cast<uint32_t>(body.size())};
    // The checksum runs over the two lengths and then the body, starting from 0 instead of
    // Adler-32's usual 1. For an empty text the lengths 0 and 8 give the sums 8 and 32, and the
    // eight body bytes take them to 0x120 and 0x877. The result 0x08770120 is stored as 20 01 77
    // 08, as EmptyTextContainerGolden shows.
    uLong sum = adler32(0, reinterpret_cast<const Bytef*>(lengths), 8);
    auto check = static_cast<uint32_t>(adler32(sum, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    // The first line takes 37 bytes and the codec name 11, so the checksum lies at 48, the text
    // length at 52, the body length at 56 and the body at 60. Tests below patch heads at these
    // offsets.
    std::string head = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
    head.append(reinterpret_cast<const char*>(&check), 4);
    head.append(reinterpret_cast<const char*>(lengths), 8);
    return head + body;
}

// The text of a container (its body decompressed).
std::string textOf(const std::string& file)
{
    // "?" stands for a file that cannot be opened as a container, so a comparison with the
    // expected text fails visibly. A text above the 1 MB buffer ends the same way.
    if (file.size() < 60) return "?";
    std::string out(1 << 20, '\0');
    uLongf n = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(file.data() + 60),
                   static_cast<uLong>(file.size() - 60)) != Z_OK)
        return "?";
    out.resize(n);
    return out;
}

std::string utf8(const std::u16string& s) { return win::utf16ToUtf8(s); }

// kind letter, label, '=' and value; blocks as label{...}; children separated by ','.
std::string dump(const CPBlock& block)
{
    std::string out;
    for (uint32_t i = 0; i < block.size(); ++i) {
        if (i) out += ",";
        // The casts below rely on type() naming the real class. An item of another kind would add
        // nothing but its comma.
        const CPItem* item = block.data(static_cast<int>(i)).get();
        switch (item->type()) {
        case CPItem::eBlock: out += utf8(item->label()) + "{" + dump(*static_cast<const CPBlock*>(item)) + "}"; break;
        case CPItem::eBool: out += "B" + utf8(item->label()) + "=" + (static_cast<const CPBool*>(item)->value() ? "1" : "0"); break;
        case CPItem::eStr: out += "S" + utf8(item->label()) + "=" + utf8(static_cast<const CPStr*>(item)->value()); break;
        case CPItem::eNum: out += "N" + utf8(item->label()) + "=" + utf8(static_cast<const CPNum*>(item)->value()); break;
        case CPItem::eBin: out += "b" + utf8(item->label()) + "=" + utf8(static_cast<const CPBin*>(item)->value()); break;
        }
    }
    return out;
}

class PiaTest : public UtilsTest {
protected:
    // Wraps the text in a container in the test folder and returns its path. The name matters,
    // since the extension influences how the text is read.
    std::u16string file(const std::string& name, const std::string& text)
    {
        writeBytes(dir / name, container(text));
        return path(name);
    }
};

}  // namespace

TEST_F(PiaTest, GrammarCases)
{
    // The start of a value decides its kind. A quote makes a string that runs to the end of the
    // line, so a closing quote belongs to the value. A backslash starts binary data, which may
    // span lines and ends at the next backslash, with the rest of that line dropped. TRUE or FALSE
    // in any letter case is a bool when nothing follows it, and other values count as numbers,
    // even "abc".
    struct Case {
        const char* text;
        // What read() returns. A block left open at the end of the text is accepted, while binary
        // data without its closing backslash is not.
        bool whole;
        // The tree that remains, also after a failure. Items finished at the top level stay, so a
        // repeated "n" leaves Nn=1. One label may be used twice in a block if the kinds differ, as
        // with the number x beside the block x.
        const char* tree;
    } cases[] = {
        {"", true, ""},
        {"\n\n", true, ""},
        {"a=", false, ""},
        {"=5", false, ""},
        {"a b=5", false, ""},
        {"  k  =5", true, "Nk=5"},
        {"a\t=5", true, "Na\t=5"},  // a tab is no blank
        {"a=b=c", true, "Na=b=c"},
        {"t=tRuE\nf=FALSE", true, "Bt=1,Bf=0"},
        {"t=TRUE ", true, "Nt=TRUE "},
        {"n=abc", true, "Nn=abc"},
        {"s=\"abc\"", true, "Ss=abc\""},
        {"s=\"a{b", true, "Ss=a{b"},  // the first '=' comes before any brace: an item
        {"blk{\n s=\"{x}\n b=\\7B{\\\n}", true, "blk{Ss={x},bb=7B{}"},
        {"a{=1", false, ""},
        {"   ", false, ""},
        {"}", false, ""},
        {"n=1\nn=2", false, "Nn=1"},
        {"x=1\nx{\n}", true, "Nx=1,x{}"},
        {"blk{ ignored\n a=1", true, "blk{Na=1}"},
        {"blk{\n s=\"x}\n}", true, "blk{Ss=x}}"},
        {"blk{\n a}=1\n}", false, ""},
        {"blk{\n}\nblk{\n}", false, "blk{}"},
        {"blk{\n a=1\n}\nz=2", true, "blk{Na=1},Nz=2"},
        {"o{\n i{\n  a=1\n }\n b=2\n}", true, "o{i{Na=1},Nb=2}"},
        {"o{\n a=1\n a=2\n}", false, ""},  // a rejected line drops its open block
        {"b=\\ab\ncd\nef\\rest", true, "bb=abcdef"},
        {"b=\\x\\tail\nc=1", true, "bb=x,Nc=1"},
        {"b=\\\\", true, "bb="},
        {"b=\\abc\nmore", false, ""},
        {"{", false, ""},
    };
    for (const Case& c : cases) {
        CPIAParser parser;
        EXPECT_EQ(parser.read(file("case.pc3", c.text).c_str()), c.whole) << c.text;
        // A text that breaks the grammar still leaves a root, unlike a container that cannot be
        // opened.
        ASSERT_NE(parser.root(), nullptr) << c.text;
        EXPECT_EQ(dump(*parser.root()), c.tree) << c.text;
    }
    EXPECT_EQ(tempFiles(), 0u);
}

TEST_F(PiaTest, MissingOrDamagedContainerGivesNoTree)
{
    CPIAParser parser;
    EXPECT_FALSE(parser.read(path("missing.pc3").c_str()));
    EXPECT_EQ(parser.root(), nullptr);
    std::string damaged = container("a=1\nb=2\n");
    // The last four bytes of a zlib stream are its checksum, so cutting six also removes two bytes
    // of compressed data. The stream then ends early, which zlib reports as a buffer error.
    damaged.resize(damaged.size() - 6);
    writeBytes(dir / "cut.pc3", damaged);
    CPIAFileIn in;
    EXPECT_EQ(in.startRead(path("cut.pc3").c_str()), Z_BUF_ERROR);
    in.clear();
    EXPECT_FALSE(parser.read(path("cut.pc3").c_str()));
    EXPECT_EQ(parser.root(), nullptr);
    EXPECT_EQ(tempFiles(), 0u);
}

TEST_F(PiaTest, SixLineExampleIsWrittenExactly)
{
    CPBlock root(u"ignored");
    root.add(new CPNum(u"num", 5));
    OdSharedPtr<CPItem> blk(new CPBlock(u"blk"));
    // The block is held as a CPItem, the type under which it joins the root, so it is cast back to
    // receive children.
    static_cast<CPBlock*>(blk.get())->add(new CPStr(u"s", u"text"));
    static_cast<CPBlock*>(blk.get())->add(new CPBool(u"flag", true));
    root.add(blk);
    root.add(new CPBin(u"bin", u"0A0B"));
    root.add(new CPBin(u"none", u""));  // empty binary data is not written
    CPIAOutput out;
    ASSERT_TRUE(out.write(&root, path("six.pc3").c_str()));
    // The root's own label is not written. Each level indents by one blank, a string has an
    // opening quote but no closing one, and binary data stands between backslashes.
    EXPECT_EQ(textOf(readBytes(dir / "six.pc3")), "num=5\nblk{\n s=\"text\n flag=TRUE\n}\nbin=\\0A0B\\\n");
    EXPECT_EQ(tempFiles(), 0u);
}

TEST_F(PiaTest, WrittenTreeReadsBack)
{
    CPBlock root(u"");
    root.add(new CPNum(u"d", 0.1, -1));
    root.add(new CPStr(u"s", u"with blanks and \"quotes\""));
    OdSharedPtr<CPItem> outer(new CPBlock(u"outer"));
    OdSharedPtr<CPItem> inner(new CPBlock(u"inner"));
    static_cast<CPBlock*>(inner.get())->add(new CPBool(u"b", false));
    static_cast<CPBlock*>(outer.get())->add(inner);
    static_cast<CPBlock*>(outer.get())->add(new CPNum(u"d", 3));  // a number beside a block of its own label
    static_cast<CPBlock*>(outer.get())->add(new CPBlock(u"d"));
    root.add(outer);
    // 1500 digits make two pieces of 502 and one of 496, which the parser has to join again.
    root.add(new CPBin(u"long", std::u16string(1500, u'7')));  // pieces of 502 do not show
    // A line break inside a value would end its item, so each of its characters becomes a blank.
    // "\r\n" therefore reads back as two blanks and "\n" as one.
    root.add(new CPStr(u"lines", u"one\r\ntwo\nthree"));
    CPIAOutput out;
    ASSERT_TRUE(out.write(&root, path("tree.pc3").c_str()));

    CPIAParser parser;
    ASSERT_TRUE(parser.read(path("tree.pc3").c_str()));
    EXPECT_EQ(dump(*parser.root()), "Nd=0.1,Ss=with blanks and \"quotes\",outer{inner{Bb=0},Nd=3,d{}},blong=" +
                                        std::string(1500, '7') + ",Slines=one  two three");
    double d = 0;
    ASSERT_TRUE(parser.root()->getDbl(d, u"d"));
    // The number passes through float precision, so the result is the double nearest to 0.1f and
    // not 0.1 itself.
    EXPECT_EQ(d, static_cast<double>(0.1f));
}

TEST_F(PiaTest, NumbersAndAccessors)
{
    // A precision of 3 gives three decimals. With -1 up to six significant digits are kept, so
    // 1234567 becomes 1.23457e+06.
    EXPECT_EQ(CPNum(u"n", 1.5, 3).value(), u"1.500");
    EXPECT_EQ(CPNum(u"n", 0.1, -1).value(), u"0.1");
    EXPECT_EQ(CPNum(u"n", 1234567.0, -1).value(), u"1.23457e+06");
    EXPECT_EQ(CPNum(u"n", -42).value(), u"-42");

    // getInt takes the whole number at the start of the text: blanks before it and a sign are
    // accepted, and reading stops at the first character that is no digit. In "- 1" the blank
    // comes before any digit, so nothing is read. On failure the target keeps its value, here the
    // 99 set before the call.
    struct IntCase {
        const char16_t* text;
        bool ok;
        int value;
    } ints[] = {{u"7.9", true, 7}, {u" -12abc", true, -12}, {u"+3", true, 3}, {u"abc", false, 99}, {u"", false, 99},
                {u"- 1", false, 99}};
    for (auto& c : ints) {
        int v = 99;
        EXPECT_EQ(CPNum(u"n", std::u16string(c.text)).getInt(v), c.ok) << utf8(c.text);
        EXPECT_EQ(v, c.value) << utf8(c.text);
    }
    double d = -1;
    EXPECT_TRUE(CPNum(u"n", std::u16string(u"0.1")).getDbl(d));
    EXPECT_EQ(d, static_cast<double>(0.1f));
    EXPECT_NE(d, 0.1);
    d = -1;
    EXPECT_FALSE(CPNum(u"n", std::u16string(u"x1")).getDbl(d));
    EXPECT_EQ(d, -1);

    CPBlock block(u"b");
    EXPECT_TRUE(block.add(new CPNum(u"v", std::u16string(u"12"))));
    EXPECT_TRUE(block.add(new CPStr(u"v", u"text")));
    // Label and kind together identify a child. The number v is taken, so this one is refused and
    // the size stays 2.
    EXPECT_FALSE(block.add(new CPNum(u"v", 3)));
    EXPECT_EQ(block.size(), 2u);
    int i = 0;
    std::u16string s;
    // Starts as true so that a failed getBool which cleared its target would be noticed.
    bool b = true;
    EXPECT_TRUE(block.getInt(i, u"v"));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(block.getStr(s, u"v"));
    EXPECT_EQ(s, u"text");
    EXPECT_FALSE(block.getBool(b, u"v"));
    EXPECT_TRUE(b);
    EXPECT_EQ(block.find(u"V", CPItem::eNum), nullptr);  // labels compare exactly
    EXPECT_EQ(block.typeToStr(), u"eBlock");
    EXPECT_EQ(CPBin(u"x", u"").typeToStr(), u"eBin");
}

TEST_F(PiaTest, UnknownKindNamesItself)
{
    struct Odd : CPItem {
        // 9 is a kind for which typeToStr has no name.
        Odd() : CPItem(static_cast<EType>(9), u"odd") {}
    };
    EXPECT_EQ(Odd().typeToStr(), u"UNKNOWN");
}

TEST_F(PiaTest, LargeBlocksFindByIndex)
{
    CPBlock block(u"");
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(block.add(new CPNum(u"n" + win::intToText(i), i)));
    // The duplicate check must still hold for the last of 2000 children: the same label is refused
    // as a number and accepted as a string.
    EXPECT_FALSE(block.add(new CPNum(u"n1999", 0)));
    EXPECT_TRUE(block.add(new CPStr(u"n1999", u"")));
    int v = 0;
    ASSERT_TRUE(block.getInt(v, u"n1500"));
    EXPECT_EQ(v, 1500);
    CPBlock copy = block;
    EXPECT_EQ(copy.find(u"n7", CPItem::eNum), block.find(u"n7", CPItem::eNum));  // children are shared
}

TEST_F(PiaTest, DeepTreesDoNotExhaustTheStack)
{
    std::string text;
    // Equal labels do not clash here, since each block is the sole child of the one before. None
    // is closed, and the end of the text has to close them all.
    for (int i = 0; i < 100000; ++i) text += "b{\n";
    CPIAParser parser;
    ASSERT_TRUE(parser.read(file("deep.pc3", text).c_str()));
    // Walked in a loop, because dump() calls itself once per level and would go 100,000 calls
    // deep.
    const CPBlock* b = parser.root();
    int depth = 0;
    while (b->size()) b = static_cast<const CPBlock*>(b->data(0).get()), ++depth;
    EXPECT_EQ(depth, 100000);
    // A writer refuses what would not fit its lines rather than overrunning them.
    CPIAOutput out;
    EXPECT_FALSE(out.write(parser.root(), path("deep-out.pc3").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir / "deep-out.pc3"));
    // Releasing the tree belongs to the test too. Destructors that call one another once per level
    // would need as much stack as a recursive parser.
    parser.clear();
    EXPECT_EQ(tempFiles(), 0u);
}

// ---- the envelope --------------------------------------------------------------------------------------

TEST_F(PiaTest, EmptyTextContainerGolden)
{
    CPIAFileOut out;
    ASSERT_EQ(out.startWrite(), 0);
    ASSERT_EQ(out.endWrite(path("empty.pc3").c_str()), 0);
    EXPECT_EQ(hex(readBytes(dir / "empty.pc3")),
              "50 49 41 46 49 4C 45 56 45 52 53 49 4F 4E 5F 32 2E 30 2C 53 54 42 56 45 52 31 2C 63 6F 6D 70 72 65 "
              "73 73 0D 0A 70 6D 7A 6C 69 62 63 6F 64 65 63 20 01 77 08 00 00 00 00 08 00 00 00 78 9C 03 00 00 00 "
              "00 01");
    // This also ties container(), on which the other tests build, to the bytes spelled out above.
    EXPECT_EQ(readBytes(dir / "empty.pc3"), container(""));
    CPIAFileIn in;
    ASSERT_EQ(in.startRead(path("empty.pc3").c_str()), 0);
    EXPECT_EQ(in.readString(), nullptr);
    EXPECT_EQ(tempFiles(), 0u);  // the text is read in memory
    in.clear();
    EXPECT_EQ(tempFiles(), 0u);
}

TEST_F(PiaTest, HeadIsNotChecked)
{
    std::string bytes = container("a=1\n");
    // Neither change alters the length of the head, so the two lengths and the body stay where the
    // reader looks for them.
    bytes[48] ^= 0x55;                     // the checksum
    std::memcpy(bytes.data(), "FOREIGN", 7);  // the first line
    writeBytes(dir / "odd.pc3", bytes);
    CPIAParser parser;
    ASSERT_TRUE(parser.read(path("odd.pc3").c_str()));
    EXPECT_EQ(dump(*parser.root()), "Na=1");
}

TEST_F(PiaTest, LegacyColourNamesOfPlotStyleTables)
{
    const std::string text = "plot_style{\n 0{\n  name=\"Colore_12\n  description=\"a b  c\n }\n}\n";
    // The extension decides, in any letter case: the name is rewritten in a .CTB file and left
    // alone in a .pc3 file with the same text.
    for (const char* name : {"old.CTB", "old.pc3"}) {
        CPIAParser parser;
        ASSERT_TRUE(parser.read(file(name, text).c_str())) << name;
        std::u16string value, description;
        const auto* style = static_cast<const CPBlock*>(parser.root()->find(u"plot_style", CPItem::eBlock));
        ASSERT_NE(style, nullptr);
        const auto* pen = static_cast<const CPBlock*>(style->find(u"0", CPItem::eBlock));
        ASSERT_NE(pen, nullptr);
        ASSERT_TRUE(pen->getStr(value, u"name"));
        ASSERT_TRUE(pen->getStr(description, u"description"));
        EXPECT_EQ(value, std::string(name) == "old.CTB" ? u"Color_12" : u"Colore_12");
        EXPECT_EQ(description, u"a b  c");  // lines and blanks stay
    }
    // A token longer than any buffer, with the name at its end.
    std::string longToken = "x=" + std::string(5000, 'y') + "Colore_1\n";
    CPIAFileIn in;
    ASSERT_EQ(in.startRead(file("long.ctb", longToken).c_str()), 0);
    // Lines arrive in pieces of at most 511 characters. The 5009 that remain after the rewriting
    // make nine full pieces and one of 410, so they are joined before the comparison.
    std::u16string all;
    while (const char16_t* line = in.readString()) all += line;
    EXPECT_EQ(utf8(all), "x=" + std::string(5000, 'y') + "Color_1");
    in.clear();
    EXPECT_EQ(tempFiles(), 0u);
}

TEST_F(PiaTest, LinesArePiecesOf511AndLoseTheirCarriageReturns)
{
    CPIAFileIn in;
    ASSERT_EQ(in.startRead(file("long.pc3", std::string(600, 'x') + "\na=1\r\nb=2\r\n\r\n").c_str()), 0);
    std::vector<std::string> lines;
    while (const char16_t* line = in.readString()) lines.push_back(utf8(line));
    // 600 characters are split into 511 and 89. The lone "\r\n" at the end is an empty line and
    // not the end of the text, which a null pointer marks.
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(511, 'x'), std::string(89, 'x'), "a=1", "b=2", ""}));
}

namespace {
// An engine that records its progress and messages, and can stop a run at its first progress report.
struct WatchedEngine : ZlibEngine {
    std::vector<unsigned> progress;
    std::vector<std::u16string> messages;
    bool stopAtFirst = false;
    void onProgress(unsigned percent) override
    {
        progress.push_back(percent);
        // Raising the flag inside the callback is how a run is stopped. The engine then returns -7
        // and reports "User Abort".
        if (stopAtFirst) m_abort = true;
    }
    void onMessage(const char16_t* text) override { messages.emplace_back(text); }
    bool filesClosed() const { return !m_in && !m_out; }
};
}  // namespace

TEST_F(PiaTest, EngineReportsProgressMessagesAndAborts)
{
    std::string text;
    // The multiplication and remainder scatter the numbers without randomness, so the text is the
    // same in each run yet does not shrink to almost nothing. Its 50,000 bytes are enough for a
    // progress report before the final one.
    for (int i = 0; text.size() < 50000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + "\n";
    writeBytes(dir / "plain.txt", text);
    {
        WatchedEngine e;
        ASSERT_EQ(e.deflateFile(path("plain.txt").c_str(), path("packed.z").c_str()), 0);
        ASSERT_GE(e.progress.size(), 2u);
        EXPECT_TRUE(std::is_sorted(e.progress.begin(), e.progress.end()));
        EXPECT_EQ(e.progress.back(), 100u);
        EXPECT_EQ(e.messages, std::vector<std::u16string>{u"Success"});
        EXPECT_TRUE(e.filesClosed());
    }
    {
        WatchedEngine e;
        // Reads the file packed by the block above, so the order of these blocks matters. The
        // damaged copy further down is made from it as well.
        ASSERT_EQ(e.inflateFile(path("packed.z").c_str(), path("back.txt").c_str()), 0);
        EXPECT_EQ(readBytes(dir / "back.txt"), text);
        EXPECT_EQ(e.messages, std::vector<std::u16string>{u"Success"});
    }
    {
        WatchedEngine e;
        e.stopAtFirst = true;
        EXPECT_EQ(e.deflateFile(path("plain.txt").c_str(), path("stopped.z").c_str()), -7);
        EXPECT_EQ(e.progress.size(), 2u);  // the stopping report and the final one
        EXPECT_EQ(e.messages, std::vector<std::u16string>{u"User Abort"});
        EXPECT_TRUE(e.filesClosed());
    }
    {
        std::string broken = readBytes(dir / "packed.z");
        // Xor with a value other than 0 is certain to change the byte. Should the damaged codes
        // still decode, the checksum at the end of the stream is there to catch it.
        broken[broken.size() / 2] ^= 0x5A;
        broken[broken.size() / 2 + 1] ^= 0x33;
        writeBytes(dir / "broken.z", broken);
        WatchedEngine e;
        EXPECT_LT(e.inflateFile(path("broken.z").c_str(), path("broken.txt").c_str()), 0);
        EXPECT_EQ(e.messages, std::vector<std::u16string>{u"Zlib Error"});
        EXPECT_TRUE(e.filesClosed());
    }
    // A source or target that cannot be opened is -2 for both directions, not a zlib result.
    for (bool compress : {false, true}) {
        WatchedEngine e;
        auto run = [&](const std::u16string& from, const std::u16string& to) {
            return compress ? e.deflateFile(from.c_str(), to.c_str()) : e.inflateFile(from.c_str(), to.c_str());
        };
        EXPECT_EQ(run(path("missing.z"), path("out.txt")), -2) << compress;
        // The source does open here, so filesClosed() also checks that it is closed again when the
        // target fails.
        EXPECT_EQ(run(path("packed.z"), path("no/such/folder/out.txt")), -2) << compress;
        EXPECT_TRUE(e.filesClosed());
    }
}

namespace {
// A writer whose text file runs into a full disk.
struct FullDiskWriter : CPIAFileOut {
    void breakDisk()
    {
        // Needs a started writer, since it closes the open text file and puts another in its
        // place. On Linux each write to /dev/full fails for lack of space. Without a buffer the
        // failure shows at the write itself, not at a later flush or close.
        std::fclose(m_out);
        m_out = std::fopen("/dev/full", "w");
        setvbuf(m_out, nullptr, _IONBF, 0);
    }
};
}  // namespace

TEST_F(PiaTest, FailedWritesStick)
{
    FullDiskWriter out;
    ASSERT_EQ(out.startWrite(), 0);
    EXPECT_EQ(out.writeString(u"a=1", true), 0);
    out.breakDisk();
    EXPECT_EQ(out.writeString(u"b=2", true), -2);
    EXPECT_EQ(out.writeString(u"c=3", true), -2);
    // The first failure is remembered: later lines return the same -2, and no container is made
    // from the incomplete text.
    EXPECT_EQ(out.endWrite(path("x.pc3").c_str()), -2);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.pc3"));
    out.clear();
    EXPECT_EQ(tempFiles(), 0u);

    CPIAFileOut other;
    ASSERT_EQ(other.startWrite(), 0);
    EXPECT_EQ(other.endWrite(nullptr), -2);
    other.clear();
    CPIAOutput writer;
    EXPECT_FALSE(writer.write(nullptr, path("y.pc3").c_str()));
}

// Values holding braces are written and read back; a label the grammar would not read back as written is
// refused by the writer, which then leaves the file as it was.
TEST_F(PiaTest, BracesInValuesReadBackAndUnreadableLabelsAreRefused)
{
    CPBlock root(u"");
    root.add(new CPStr(u"s", u"a{b}c"));
    root.add(new CPBin(u"b", u"{7B}"));
    OdSharedPtr<CPItem> blk(new CPBlock(u"blk"));
    // A lone brace as a value must neither open nor close a block. This holds because the first
    // '=' of the line comes before the brace.
    static_cast<CPBlock*>(blk.get())->add(new CPStr(u"open", u"{"));
    static_cast<CPBlock*>(blk.get())->add(new CPNum(u"close", u"}"));
    root.add(blk);
    CPIAOutput out;
    ASSERT_TRUE(out.write(&root, path("braces.pc3").c_str()));
    CPIAParser parser;
    ASSERT_TRUE(parser.read(path("braces.pc3").c_str()));
    EXPECT_EQ(dump(*parser.root()), "Ss=a{b}c,bb={7B},blk{Sopen={,Nclose=}}");
    const std::string before = readBytes(dir / "braces.pc3");

    struct Case {
        const char16_t* label;
        bool block;
    } cases[] = {{u"two words", false}, {u"two words", true}, {u"a=b", false}, {u"a{", false},
                 {u"a}", true},         {u"", true},          {u"line\nend", false}};
    for (const Case& c : cases) {
        CPBlock bad(u"");
        // A good item goes first, so the refusal comes in a tree that also has something to write.
        bad.add(new CPNum(u"first", 1));
        if (c.block)
            bad.add(new CPBlock(c.label));
        else
            bad.add(new CPStr(c.label, u"x"));
        EXPECT_FALSE(out.write(&bad, path("braces.pc3").c_str())) << utf8(c.label);
        // Compared after each case, since all of them aim at the same good file and any one could
        // spoil it.
        EXPECT_EQ(readBytes(dir / "braces.pc3"), before) << utf8(c.label);
    }
    EXPECT_EQ(tempFiles(), 0u);
}

TEST_F(PiaTest, AFailedContainerWriteKeepsTheOldFile)
{
    CPBlock old(u"");
    old.add(new CPStr(u"keep", std::u16string(400, u'k')));
    CPIAOutput out;
    ASSERT_TRUE(out.write(&old, path("user.pc3").c_str()));
    const std::string before = readBytes(dir / "user.pc3");

    // Files may grow to 64 bytes: the text and the compressed body fit, the container (60 + 13) does not.
    CPBlock small(u"");
    small.add(new CPNum(u"a", 1));
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error that the writer can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // Lowering just the soft limit allows it to be raised again without privileges.
    limit.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The result is checked after the limit is restored, because the limit holds for the whole
    // process and would also hit a report file the test framework writes.
    bool written = out.write(&small, path("user.pc3").c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(dir / "user.pc3"), before);
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file() && e.path().filename() != "registry.db";
    EXPECT_EQ(files, 1u);  // no half-written file beside the container
    EXPECT_EQ(tempFiles(), 0u);

    // A read-only container is not replaced behind the user's back.
    std::filesystem::permissions(dir / "user.pc3", std::filesystem::perms::owner_read);
    // Renaming a new file over an old one needs write permission for the folder, not for the old
    // file. A read-only target must therefore be noticed separately.
    EXPECT_FALSE(out.write(&small, path("user.pc3").c_str()));
    EXPECT_EQ(readBytes(dir / "user.pc3"), before);
    files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file() && e.path().filename() != "registry.db";
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(tempFiles(), 0u);
}

// A container whose body inflates to more than its head declares is refused as damaged, and nothing is
// written to the temporary folder to find out: here a file of about 1 MB that inflates to 1 GB while its
// head says 4,000 bytes, and one whose head itself claims more text than any plot file holds.
TEST_F(PiaTest, ABodyInflatingBeyondItsDeclaredTextIsRefusedWithoutTouchingTheDisk)
{
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, 9), Z_OK);
    std::string body;
    std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 16);
    // Feeds the same 1 MB of zeros 1024 times, so 1 GB is compressed without being held in memory.
    // Z_FINISH goes with the last round alone, as it ends the stream.
    for (int i = 0; i < 1024; ++i) {
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(zeros.size());
        const int flush = i == 1023 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may have more to give, so it is called again until
        // some room is left.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            body.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    ASSERT_GT(body.size(), 900u * 1024);
    // The head comes from a good container and just its lengths are replaced. Its checksum no
    // longer fits, which does not matter, as HeadIsNotChecked shows.
    std::string bomb = container("a=1\n").substr(0, 60) + body;
    // The body length is true, so the text length of 4000 is the single false one.
    const uint32_t declared[2] = {4000, static_cast<uint32_t>(body.size())};
    std::memcpy(bomb.data() + 52, declared, 8);
    writeBytes(dir / "bomb.pc3", bomb);
    CPIAFileIn in;
    EXPECT_EQ(in.startRead(path("bomb.pc3").c_str()), Z_DATA_ERROR);
    EXPECT_EQ(in.readString(), nullptr);
    EXPECT_EQ(tempFiles(), 0u);
    CPIAParser parser;
    EXPECT_FALSE(parser.read(path("bomb.pc3").c_str()));
    EXPECT_EQ(tempFiles(), 0u);

    std::string claim = container("a=1\n");
    const uint32_t huge = CPIAFileIn::kMaxTextLength + 1;
    // Four bytes replace the text length at 52 and leave the body length at 56 as it was. The
    // value is one above the limit, the smallest that must be refused.
    std::memcpy(claim.data() + 52, &huge, 4);
    writeBytes(dir / "claim.pc3", claim);
    EXPECT_EQ(in.startRead(path("claim.pc3").c_str()), Z_DATA_ERROR);
    // The declared length itself is no limit a good file meets: what it states is what it holds.
    EXPECT_EQ(in.startRead(file("fine.pc3", "a=1\nb=2\n").c_str()), 0);
    EXPECT_EQ(utf8(in.readString()), "a=1");
}

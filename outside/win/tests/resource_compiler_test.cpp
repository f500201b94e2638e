// The resource compiler, run as the build runs it: exact bytes of small images, the preprocessor, and
// the errors that bad scripts get.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/accelerators.h"
#include "win/resource.h"

namespace fs = std::filesystem;

namespace {

// Each script is written to a temporary directory, compiled by the real tool through the shell,
// and judged by exit code, messages and the bytes of its image. Tests call compile() when they
// need the messages or several resources, and payload() when a script holds a single resource.
// Expected bytes are spelled as hex text, laid out field by field, and turned into vectors for
// comparison. Some tests feed the image back to the win:: parsers, which holds the tool and the
// readers to one layout. The accelerator parser is also tested alone, on hand-made tables and
// without the tool.
std::vector<uint8_t> fromHex(const std::string& hex)
{
    // Blanks go first, so the digits may be grouped freely and adjacent literals may join without
    // a space: "4f 52" becomes "4f52", then 0x4f and 0x52.
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits.push_back(c);
    std::vector<uint8_t> out;
    // Written as k + 1 < size because size() - 1 would wrap round for an empty string, which here
    // gives no bytes.
    for (size_t k = 0; k + 1 < digits.size(); k += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(k, 2), nullptr, 16)));
    return out;
}

// GoogleTest builds a new fixture object for each test, so every test has a directory of its own
// and the fixed file names in compile() cannot clash between tests. Compiles within one test share
// the directory and overwrite each other's script.
class Compiler : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef ORVA_RC_TOOL
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, with dir_
        // empty.
        GTEST_SKIP() << "the resource compiler is not known to this build";
#else
        tool_ = ORVA_RC_TOOL;
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/orva-rc-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
#endif
    }
    void TearDown() override
    {
        std::error_code ec;
        // dir_ is empty after a skip or a failed mkdtemp, and then there is nothing to remove. The
        // error_code form keeps a failed removal from throwing out of TearDown.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    void write(const std::string& name, const std::string& text)
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the tool is started. Binary mode and std::string let bytes such as 0xff
        // through unchanged.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // Compiles the script; the exit code, with the image and the messages.
    int compile(const std::string& script, std::vector<uint8_t>& image, std::string& messages)
    {
        write("test.rc", script);
        // Nothing here deletes the outputs of an earlier compile, so a test that expects no output
        // must not first compile a good script in the same directory.
        fs::path img = dir_ / "test.bin", cpp = dir_ / "test.cpp", err = dir_ / "err.txt";
        // The single quotes keep blanks in the paths from splitting the arguments. Only stderr is
        // redirected, as that is where the messages are read from.
        std::string cmd = "'" + tool_ + "' -o '" + cpp.string() + "' --image '" + img.string() + "' '" +
                          (dir_ / "test.rc").string() + "' 2> '" + err.string() + "'";
        // std::system waits for the command to end, so the files are complete when they are read
        // below.
        int status = std::system(cmd.c_str());
        std::ifstream e(err);
        messages.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
        std::ifstream in(img, std::ios::binary);
        // If the tool wrote no image the stream never opened, and the iterators give an empty
        // vector. The bad-script test relies on that.
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // std::system returns a wait status, not the exit code. The -1 for an abnormal end matches
        // neither the 0 nor the 1 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The payload of the only resource of a script.
    std::vector<uint8_t> payload(const std::string& script)
    {
        std::vector<uint8_t> image;
        std::string messages;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
        // returns one. After a failed compile the check below still gives an empty result.
        EXPECT_EQ(compile(script, image, messages), 0) << messages;
        auto items = win::readResourceImage(image.data(), image.size());
        if (!items || items->size() != 1) {
            ADD_FAILURE() << "expected one resource";
            return {};
        }
        // The payload is copied out, since the item holds a bare pointer and a length, and the
        // image ends with this call.
        return std::vector<uint8_t>(items->front().data, items->front().data + items->front().size);
    }

    std::string tool_;
    fs::path dir_;
};

}  // namespace

TEST_F(Compiler, ImageOfOneStringIsExact)
{
    std::vector<uint8_t> image;
    std::string messages;
    // LANGUAGE 9, 1 is stored as (1 << 10) | 9 = 0x0409. String 1 lies in block 1 / 16 + 1 = 1.
    // The block has 16 length words and one character, 32 + 2 = 34 bytes; from offset 56 it ends
    // at 90, and the image is padded to 96.
    ASSERT_EQ(compile("LANGUAGE 9, 1\nSTRINGTABLE BEGIN 1 \"A\" END\n", image, messages), 0) << messages;
    EXPECT_EQ(image, fromHex(
                         // header: magic, version 1, header size 32, image size 96, 1 entry at 32,
                         // name pool at 52 of 0 bytes
                         "4f 52 45 53 01 00 20 00 60 00 00 00 01 00 00 00 20 00 00 00 34 00 00 00 00 00 00 00 00 00 00 00"
                         // entry: type 6, name (block) 1, language 0x0409, data at 56, 34 bytes; padding
                         "06 00 00 00 01 00 00 00 09 04 00 00 38 00 00 00 22 00 00 00 00 00 00 00"
                         // block: string 0 empty, string 1 "A", strings 2..15 empty; padding to 96
                         "00 00 01 00 41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                         "00 00 00 00 00 00 00 00"));
}

TEST_F(Compiler, MenuAndDialogPayloadsHaveTheWindowsLayout)
{
    // A pop-up has flags and text but no id, and its children follow at once. The mark 0x80 closes
    // each level separately: the separator ends "F" and "X" ends the menu, while "F" itself has no
    // mark because "X" comes after it.
    EXPECT_EQ(payload("1 MENU BEGIN POPUP \"F\" BEGIN MENUITEM \"O\", 5, CHECKED\n MENUITEM SEPARATOR END\n"
                      "MENUITEM \"X\", 6 END\n"),
              fromHex("00 00 00 00"                          // version, header size
                      "10 00 46 00 00 00"                    // pop-up "F"
                      "08 00 05 00 4f 00 00 00"              // "O", id 5, checked
                      "80 08 00 00 00 00"                    // separator, last of the pop-up
                      "80 00 06 00 58 00 00 00"));           // "X", id 6, last of the menu

    // The header takes 10 + 8 + 6 = 24 bytes, already a multiple of 4, so the control follows
    // without padding. In this classic form the style comes before the extended style and the id
    // has 16 bits.
    EXPECT_EQ(payload("7 DIALOG 1, 2, 30, 40\nSTYLE WS_CHILD\nBEGIN PUSHBUTTON \"B\", 9, 3, 4, 5, 6 END\n"),
              fromHex("00 00 00 40 00 00 00 00 01 00"        // style, extended style, 1 control
                      "01 00 02 00 1e 00 28 00"              // x, y, cx, cy
                      "00 00 00 00 00 00"                    // no menu, no class, empty caption
                      "00 00 01 50 00 00 00 00"              // WS_CHILD|WS_VISIBLE|WS_TABSTOP, no ex style
                      "03 00 04 00 05 00 06 00 09 00"        // x, y, cx, cy, id
                      "ff ff 80 00 42 00 00 00 00 00"));     // class Button, "B", no creation data

    // The extended form puts the extended style before the style and widens ids to 32 bits. FONT
    // adds DS_SETFONT, so WS_POPUP becomes 0x80000040. The header ends at 42 and is padded to 44
    // before the control. The text given as the number 5 is stored as ff ff and then the number,
    // not as characters.
    EXPECT_EQ(payload("7 DIALOGEX 0, 0, 8, 8, 77\nSTYLE WS_POPUP\nFONT 9, \"F\", 700, 1, 238\n"
                      "BEGIN CONTROL 5, -1, \"Static\", SS_ICON, 0, 0, 0, 0, WS_EX_CLIENTEDGE, 3 END\n"),
              fromHex("01 00 ff ff 4d 00 00 00 00 00 00 00 40 00 00 80"  // version, help id 77, ex, style
                      "01 00 00 00 00 00 08 00 08 00"                    // 1 control, rectangle
                      "00 00 00 00 00 00"                                // menu, class, caption
                      "09 00 bc 02 01 ee 46 00 00 00"                    // font 9, weight 700, italic, charset
                      "00 00"                                            // padding to 4
                      "03 00 00 00 00 02 00 00 03 00 00 50"              // help id 3, ex style, style
                      "00 00 00 00 00 00 00 00 ff ff ff ff"              // rectangle, id -1
                      "ff ff 82 00 ff ff 05 00 00 00"));                 // Static, icon 5, no data

    // Separators count as buttons and are stored as command 0, so the three lines of the script
    // give a count of 3.
    EXPECT_EQ(payload("3 TOOLBAR 16, 15\nBEGIN\n BUTTON 57600\n SEPARATOR\n BUTTON 57603\nEND\n"),
              fromHex("01 00 10 00 0f 00 03 00"      // version 1, 16 by 15, 3 buttons
                      "00 e1 00 00 03 e1"));         // 57600, a separator, 57603
}

TEST_F(Compiler, AcceleratorTablesHaveTheWindowsLayout)
{
    // flags, key, command, padding; the last entry's flags carry 0x80.
    EXPECT_EQ(payload("9 ACCELERATORS\nBEGIN\n \"L\", 10047, VIRTKEY, CONTROL\n \"^C\", 7\n"
                      " \"a\", 8, ASCII, ALT, NOINVERT\n VK_F5, 9, VIRTKEY, SHIFT, ALT\n 13, 10\nEND\n"),
              fromHex("09 00 4c 00 3f 27 00 00"     // VIRTKEY | CONTROL, 'L'
                      "00 00 03 00 07 00 00 00"     // the character Ctrl+C
                      "12 00 61 00 08 00 00 00"     // 'a' with Alt, NOINVERT
                      "15 00 74 00 09 00 00 00"     // F5 with Shift and Alt
                      "80 00 0d 00 0a 00 00 00"));  // the character 13, last

    // The same layout read back by the library: the entry is the last one, yet its flags come out
    // as 1 (VIRTKEY) without the 0x80 mark.
    std::vector<uint8_t> image;
    std::string messages;
    ASSERT_EQ(compile("3 ACCELERATORS BEGIN VK_DELETE, 4, VIRTKEY END\n", image, messages), 0) << messages;
    auto items = win::readResourceImage(image.data(), image.size());
    ASSERT_TRUE(items && items->size() == 1);
    EXPECT_EQ(items->front().type.number, 9u);
    auto table = win::parseAcceleratorTable(items->front().data, items->front().size);
    ASSERT_TRUE(table && table->size() == 1);
    EXPECT_EQ(table->front().flags, 1);
    EXPECT_EQ(table->front().key, 0x2E);
    EXPECT_EQ(table->front().command, 4);
}

TEST(AcceleratorTable, ReadsUpToTheLastMarkAndNoFurther)
{
    // Two entries of 8 bytes, the second with the end mark in its flags.
    const std::vector<uint8_t> two = fromHex("09 00 4c 00 05 00 00 00 80 00 0d 00 06 00 00 00");
    auto t = win::parseAcceleratorTable(two.data(), two.size());
    ASSERT_TRUE(t && t->size() == 2);
    EXPECT_EQ((*t)[1].flags, 0);  // the mark is not a flag of the entry
    EXPECT_EQ((*t)[1].command, 6);
    // Running out of data does not end a table: without the mark even a whole entry is refused.
    const std::vector<uint8_t> unmarked = fromHex("09 00 4c 00 05 00 00 00");
    EXPECT_FALSE(win::parseAcceleratorTable(unmarked.data(), unmarked.size()));
    // The missing byte is only padding, but an entry counts only with all of its 8 bytes.
    EXPECT_FALSE(win::parseAcceleratorTable(two.data(), two.size() - 1));  // the last entry cut short
    EXPECT_FALSE(win::parseAcceleratorTable(two.data(), 0));
    EXPECT_FALSE(win::parseAcceleratorTable(nullptr, 8));
}

TEST_F(Compiler, PreprocessorDefinesConditionsAndHeaders)
{
    // The header must exist before the script that includes it is compiled. Its C declaration has
    // to be passed over, and the #error must stay silent because APSTUDIO_INVOKED is not defined.
    write("ids.h", "#pragma once\n#define BASE 100\n#define NEXT (BASE + 1)\nint ignored(char c = 'x');\n"
                   "#ifdef APSTUDIO_INVOKED\n#error not for us\n#endif\n");
    std::vector<uint8_t> image;
    std::string messages;
    // NEXT expands to (100 + 1), so the first branch is taken and PICK is 1; BASE + PICK * 2 is
    // then 102. Another branch would give 104 or 106 and leave slot 102 empty. The comment over
    // two lines, the continued #define and the joining of "next " with L"you" are covered by the
    // same script.
    ASSERT_EQ(compile("#include \"ids.h\"\n"
                      "#define WHO L\"you\" /* a comment\n spanning lines */\n"
                      "#if defined(NEXT) && NEXT == 101\n#define PICK 1\n#elif 1\n#define PICK 2\n#else\n"
                      "#define PICK 3\n#endif\n"
                      "#define LONG_ONE \\\n  \"joined\"\n"
                      "STRINGTABLE\nBEGIN\n  BASE \"base\"\n  NEXT, \"next \" WHO\n  BASE + PICK * 2, LONG_ONE\n"
                      "  0x70 \"caf\\xe9 \\x263A caf\xc3\xa9\"\nEND\n",
                      image, messages),
              0)
        << messages;
    auto items = win::readResourceImage(image.data(), image.size());
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);  // blocks 7 (ids 96..111) and 8 (112..127)
    auto block7 = win::parseStringBlock((*items)[0].data, (*items)[0].size);
    auto block8 = win::parseStringBlock((*items)[1].data, (*items)[1].size);
    ASSERT_TRUE(block7 && block8);
    // A block holds 16 strings indexed by id % 16, so id 100 is slot 4 of block 100 / 16 + 1 = 7.
    EXPECT_EQ((*block7)[100 % 16], u"base");
    EXPECT_EQ((*block7)[101 % 16], u"next you");
    EXPECT_EQ((*block7)[102 % 16], u"joined");
    // Id 0x70 is 112, slot 0 of block 8. The byte escape, the wide escape and the raw UTF-8 must
    // all arrive as UTF-16.
    EXPECT_EQ((*block8)[0], u"caf\u00e9 \u263a caf\u00e9");
}

TEST_F(Compiler, VersionInformationHasTheWindowsLayout)
{
    // Lengths include the children: 40 bytes of header and key, 52 of fixed data, 28 for "S" and
    // 16 for "T" make 136. Version 1,2,3,4 is stored as the words 2, 1, 4, 3. The value length
    // counts characters for text ("v" and its terminator, 2) but bytes for numbers (4).
    EXPECT_EQ(payload("1 VERSIONINFO FILEVERSION 1,2,3,4 FILEOS VOS_NT_WINDOWS32\nBEGIN\n BLOCK \"S\"\n BEGIN\n"
                      "  VALUE \"K\", \"v\"\n END\n VALUE \"T\", 0x409, 1200\nEND\n"),
              fromHex("88 00 34 00 00 00"                                // 136 bytes, a 52-byte binary value
                      "56 00 53 00 5f 00 56 00 45 00 52 00 53 00 49 00 4f 00 4e 00 5f 00 49 00 4e 00 46 00 4f 00 00 00"
                      "00 00"                                            // VS_VERSION_INFO, padding
                      "bd 04 ef fe 00 00 01 00 02 00 01 00 04 00 03 00"  // signature, structure, file version
                      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // product version, mask, flags
                      "04 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // os, type, subtype, date
                      "1c 00 00 00 01 00 53 00 00 00 00 00"              // block "S", 28 bytes
                      "10 00 02 00 01 00 4b 00 00 00 00 00 76 00 00 00"  // "K": the text "v" and its terminator
                      "10 00 04 00 00 00 54 00 00 00 00 00 09 04 b0 04"));  // "T": two 16-bit numbers
}

TEST_F(Compiler, BadScriptsGetAClearErrorAndNoOutput)
{
    // The line counts from 1 and is where the error must be reported: a repeated id at its second
    // use, an empty pop-up at its END, a missing #endif at the #if. The message is a part of the
    // expected text, not the whole.
    struct Case {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", 4, "repeats"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n LTEXT \"x\", IDC_NOWHERE, 0, 0, 1, 1\nEND\n", 3, "'IDC_NOWHERE' is not defined"},
        {"STRINGTABLE BEGIN\n 1 \"abc\nEND\n", 2, "unterminated string"},
        {"STRINGTABLE BEGIN 1 \"\\q\" END\n", 1, "unknown escape"},
        {"STRINGTABLE BEGIN 1 \"\xff\" END\n", 1, "not valid UTF-8"},
        {"\n1 ICON \"missing.ico\"\n", 2, "cannot find 'missing.ico'"},
        {"1 MENU\nBEGIN\n POPUP \"x\"\n BEGIN\n END\nEND\n", 5, "empty menu"},
        {"#include \"nothere.h\"\n", 1, "cannot find include file"},
        {"1 MENUEX BEGIN END\n", 1, "not supported"},
        {"1 ACCELERATORS\nBEGIN\nEND\n", 1, "empty accelerator table"},
        {"1 ACCELERATORS BEGIN\n \"ab\", 5\nEND\n", 2, "one character or ^ and a letter"},
        {"1 ACCELERATORS BEGIN\n \"^1\", 5\nEND\n", 2, "^A to ^Z"},
        {"1 ACCELERATORS BEGIN\n \"^C\", 5, VIRTKEY\nEND\n", 2, "not with VIRTKEY"},
        {"1 ACCELERATORS BEGIN\n \"a\", 5, VIRTKEY\nEND\n", 2, "upper case"},
        {"1 ACCELERATORS BEGIN\n \"a\", 5, CONTROL\nEND\n", 2, "SHIFT or CONTROL without VIRTKEY"},
        {"1 ACCELERATORS BEGIN\n VK_F1, 5, VIRTKEY, ASCII\nEND\n", 2, "given twice"},
        {"1 ACCELERATORS BEGIN\n VK_F1, 5, VIRTKEY, CTRL\nEND\n", 2, "CONTROL expected"},
        {"1 ACCELERATORS BEGIN\n VK_F1 5\nEND\n", 2, "',' expected"},
        {"1 TOOLBAR 16, 15\nBEGIN\n MENUITEM 5\nEND\n", 3, "BUTTON or SEPARATOR expected"},
        {"1 VERSIONINFO\nBEGIN\n BLOCK \"S\"\n BEGIN\n  FOO\n END\nEND\n", 5, "BLOCK or VALUE expected"},
        {"#if 1\nSTRINGTABLE BEGIN 1 \"a\" END\n", 1, "#if without #endif"},
        {"1 DIALOG 0, 0, 70000, 10 BEGIN END\n", 1, "out of range"},
        {"1 DIALOG 0, 0, 1, 1 STYLE DS_SETFONT BEGIN END\n", 1, "DS_SETFONT without a FONT"},
        {"1 RCDATA BEGIN 70000 END\n", 1, "does not fit in 16 bits"},
        {"STRINGTABLE BEGIN 1 \"a\"\n", 1, "END expected"},
        {"1 DIALOG 0, 0, 1, 1 BEGIN LTEXT \"x\" 1, 0, 0, 1, 1 END\n", 1, "',' expected"},
        {"#define SELF SELF\nSTRINGTABLE BEGIN SELF \"a\" END\n", 2, "expands into itself"},
    };
    // The checks are EXPECTs, so one failing script does not hide the rest.
    for (const Case& c : cases) {
        std::vector<uint8_t> image;
        std::string messages;
        EXPECT_EQ(compile(c.script, image, messages), 1) << c.script;
        EXPECT_NE(messages.find("test.rc:" + std::to_string(c.line) + ": error: "), std::string::npos)
            << c.script << "\n" << messages;
        EXPECT_NE(messages.find(c.message), std::string::npos) << c.script << "\n" << messages;
        EXPECT_TRUE(image.empty());
        // The cases share one directory, so output left by any script also fails the cases after
        // it.
        EXPECT_FALSE(fs::exists(dir_ / "test.cpp"));
    }
}

TEST_F(Compiler, ComboBoxTypeGivenReplacesTheDefaultType)
{
    struct Case {
        const char* style;
        uint32_t type;
    };
    // The low two bits are a number, not separate flags. Or-ing the default 1 into CBS_DROPDOWN
    // (2) would give 3, a drop-down list, so a given type must replace the default. CBS_SORT is no
    // type and leaves the default in place.
    const Case cases[] = {{"", 0x1}, {", CBS_DROPDOWN | WS_VSCROLL", 0x2}, {", CBS_DROPDOWNLIST", 0x3},
                          {", CBS_SORT", 0x1}};
    for (const Case& c : cases) {
        auto data = payload(std::string("7 DIALOG 0, 0, 50, 50\nBEGIN COMBOBOX 9, 1, 1, 40, 40") + c.style +
                            "\nEND\n");
        auto t = win::parseDialogTemplate(data.data(), data.size());
        // ASSERT, because controls[0] is read next.
        ASSERT_TRUE(t && t->controls.size() == 1) << c.style;
        EXPECT_EQ(t->controls[0].style & 0x3u, c.type) << c.style;
        EXPECT_NE(t->controls[0].style & 0x00010000u, 0u) << "keeps WS_TABSTOP: " << c.style;
    }
}

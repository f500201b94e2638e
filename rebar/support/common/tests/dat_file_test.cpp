/*
 * Runs DatFile against small files written to a temporary folder. The fixture points TZRCDAT at a
 * folder of its own before a test, and clears the variable and the folder afterwards. write stores
 * the bytes, while next and field call the reader through a fresh buffer and return the text up to
 * its terminator. Statuses start at -1, which is no line status, so a passing check shows that the
 * reader set them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "DatFile.h"
#include "YlTzException.h"
#include "win/env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {
class DatFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep runs in parallel processes from sharing a folder.
        m_dir = fs::temp_directory_path() / ("datfile-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(m_dir.string()));
    }
    void TearDown() override
    {
        // Unset first, so the variable never names a folder that is already gone.
        win::setEnv(u"TZRCDAT", std::nullopt);
        fs::remove_all(m_dir);
    }
    void write(const char* name, const std::string& bytes)
    {
        // Binary mode keeps CR LF and zero bytes as given; the temporary stream closes at the end
        // of the statement, before a reader opens the file.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    std::u16string field(DatFile& f, int index, int size = 100)
    {
        // Filled with '?' so that an output the reader failed to write would show up in the
        // comparison.
        std::u16string buf(static_cast<size_t>(size), u'?');
        f.getField(index, buf.data(), size);
        return buf.c_str();
    }
    std::u16string next(DatFile& f, int index, int* status, int size = 100)
    {
        std::u16string buf(static_cast<size_t>(size), u'?');
        f.nextLine(index, buf.data(), size, status);
        return buf.c_str();
    }
    fs::path m_dir;
};
}  // namespace

TEST_F(DatFileTest, RefusesMissingFolderVariableOrFile)
{
    win::setEnv(u"TZRCDAT", std::nullopt);
    try {
        DatFile f(u"CSNTMSDS.DAT");
        FAIL() << "opened without TZRCDAT";
    } catch (const YlTzException& e) {
        // The reader throws with text number 0, which the exception's constructor turns into 1001.
        EXPECT_EQ(e.textId(), 1001);
        EXPECT_EQ(e.sourceFile(), nullptr);
    }
    win::setEnv(u"TZRCDAT", win::utf8ToUtf16(m_dir.string()));
    EXPECT_THROW(DatFile(u"NOSUCH.DAT"), YlTzException);
}

TEST_F(DatFileTest, PathIsFolderBackslashName)
{
    write("A.DAT", "x\n");
    DatFile f(u"A.DAT");
    // The joint is a backslash even where the host uses another separator.
    EXPECT_EQ(f.path(), win::utf8ToUtf16(m_dir.string()) + u"\\A.DAT");
}

TEST_F(DatFileTest, SplitsFieldsAtBarsThenBlanks)
{
    struct Case {
        const char* line;
        std::vector<const char16_t*> fields;  // then one empty field past the last
    };
    // In the first case "some value" keeps its inner blank because a bar still follows; after the
    // last bar, 12 and 34 are split at the blanks.
    const Case cases[] = {
        {"KEY | some value |  12  34", {u"KEY", u"some value", u"12", u"34"}},
        {"two words|third", {u"two words", u"third"}},
        {"A\tB  C", {u"A", u"B", u"C"}},
        {"K ||  v", {u"K", u"", u"v"}},
        {"K |   | v", {u"K", u"", u"v"}},
    };
    for (const Case& c : cases) {
        write("T.DAT", std::string(c.line) + "\n");
        DatFile f(u"T.DAT");
        int status = -1;
        EXPECT_EQ(next(f, 0, &status), std::u16string(c.fields[0])) << c.line;
        EXPECT_EQ(status, DatFile::kLineRead);
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(field(f, static_cast<int>(i)), std::u16string(c.fields[i])) << c.line << " field " << i;
        // An index well past the last field: skipField stays at the end of the line, and readField
        // then leaves the output empty.
        EXPECT_EQ(field(f, static_cast<int>(c.fields.size()) + 2), u"") << c.line;
        // Copying a field leaves the line as it was.
        EXPECT_EQ(field(f, 1), std::u16string(c.fields[1])) << c.line;
    }
}

TEST_F(DatFileTest, LineStatuses)
{
    // Two comments come before ROW, so its status is kLineAfterComment; the line " # not a
    // comment" starts with a blank and is read as data with the key "#".
    write("S.DAT", "#comment\n#more\nROW 1\n \t \n # not a comment\nLAST 2");
    DatFile f(u"S.DAT");
    int status = -1;
    EXPECT_EQ(next(f, 1, &status), u"1");
    EXPECT_EQ(status, DatFile::kLineAfterComment);
    EXPECT_EQ(next(f, 0, &status), u"");
    EXPECT_EQ(status, DatFile::kLineBlank);
    EXPECT_EQ(next(f, 0, &status), u"#");
    EXPECT_EQ(status, DatFile::kLineRead);
    // No final line end: the last line is read normally, the read after it finds nothing.
    EXPECT_EQ(next(f, 1, &status), u"2");
    EXPECT_EQ(status, DatFile::kLineRead);
    EXPECT_EQ(next(f, 0, &status), u"");
    EXPECT_EQ(status, DatFile::kNoLine);
    EXPECT_EQ(next(f, 0, &status), u"");
    EXPECT_EQ(status, DatFile::kNoLine);
    // Seeking back makes the reader usable again after the end of the file was reported.
    f.seek(0, SEEK_SET);
    EXPECT_EQ(next(f, 0, &status), u"ROW");
}

TEST_F(DatFileTest, CommentAtEndGivesNoLine)
{
    write("C.DAT", "ROW 1\r\n#trailing comment\r\n");
    DatFile f(u"C.DAT");
    int status = -1;
    EXPECT_EQ(next(f, 1, &status), u"1");  // CR LF removed
    EXPECT_EQ(next(f, 0, &status), u"");
    // The status set for the comment is replaced once no line follows it.
    EXPECT_EQ(status, DatFile::kNoLine);
}

TEST_F(DatFileTest, OverlongLineFailsAndItsRestIsReadNext)
{
    // 499 characters are the longest line that fits the buffer with its terminator.
    std::string exact(499, 'a');
    std::string tooLong = "B" + std::string(520, 'b');
    write("L.DAT", exact + "\n" + tooLong + "\nNEXT 1\n");
    DatFile f(u"L.DAT");
    int status = -1;
    EXPECT_EQ(next(f, 0, &status, 600).size(), 499u);
    EXPECT_EQ(status, DatFile::kLineRead);
    EXPECT_EQ(next(f, 0, &status, 600), u"");
    EXPECT_EQ(status, DatFile::kNoLine);
    // The long line has 521 characters: 499 are consumed by the failed read and the 500th is put
    // back, which leaves 22.
    EXPECT_EQ(next(f, 0, &status, 600), std::u16string(22, u'b'));
    EXPECT_EQ(status, DatFile::kLineRead);
    EXPECT_EQ(next(f, 1, &status), u"1");
}

TEST_F(DatFileTest, FieldIsCutToTheBuffer)
{
    write("W.DAT", "K " + std::string(150, 'w') + "\n");
    DatFile f(u"W.DAT");
    int status = -1;
    // 99 characters plus the terminator fill the buffer of 100.
    EXPECT_EQ(next(f, 1, &status, 100), std::u16string(99, u'w'));
    // A buffer of one character has room for the terminator alone.
    EXPECT_EQ(field(f, 1, 1), u"");
    f.getField(1, nullptr, 0);  // no buffer: nothing written
}

TEST_F(DatFileTest, FieldsAreAnsiText)
{
    write("A.DAT", "K \xE9t\xE9\n");  // 1252: é
    DatFile f(u"A.DAT");
    int status = -1;
    EXPECT_EQ(next(f, 1, &status), u"\u00e9t\u00e9");
}

TEST_F(DatFileTest, KeyedRowSearch)
{
    write("K.DAT", "#table\nAB 1 2\nCD|x y|3\n\nEF 9\n");
    DatFile f(u"K.DAT");
    char16_t out[50];
    int status = -1;
    // The lower-case key matches "CD", and the bars keep "x y" together as field 1.
    f.readKeyedRow(u"cd", 1, out, 50, &status);
    EXPECT_EQ(std::u16string(out), u"x y");
    // The reader stands behind the CD row, so this search meets the blank line and stops without
    // reaching the AB row above.
    f.readKeyedRow(u"ab", 2, out, 50, &status);  // forward only
    EXPECT_EQ(std::u16string(out), u"");
    f.seek(0, SEEK_SET);
    f.readKeyedRow(u"ab", 2, out, 50, &status);
    EXPECT_EQ(std::u16string(out), u"2");
    // The status belongs to the matching row: AB directly follows "#table".
    EXPECT_EQ(status, DatFile::kLineAfterComment);
    // A blank line ends the search.
    f.readKeyedRow(u"EF", 1, out, 50, &status);
    // The search passes the CD row, then consumes the blank line, so the next call begins at EF.
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(status, DatFile::kLineBlank);
    // Starting after the blank line finds it.
    f.readKeyedRow(u"EF", 1, out, 50, &status);
    EXPECT_EQ(std::u16string(out), u"9");
    int pos = f.tell();
    EXPECT_GT(pos, 0);
    f.seek(0, SEEK_SET);
    EXPECT_EQ(f.tell(), 0);
}

TEST_F(DatFileTest, MalformedBytesStayInsideTheLine)
{
    // Zero bytes, lone CRs, bars at the edges and a key-less line give plain results, never a crash.
    write("M.DAT", std::string("|lead\nA\0B C\nX\rY Z\n|\ntrail|\n", 27));
    // The explicit length of 27 above keeps the bytes after the embedded zero, where a plain
    // literal would end.
    DatFile f(u"M.DAT");
    int status = -1;
    char16_t out[20];
    f.readKeyedRow(u"A", 1, out, 20, &status);
    // The search gives up on that line but has consumed it, so the next read gets the A line.
    EXPECT_EQ(std::u16string(out), u"");  // the first line begins with '|': no key
    EXPECT_EQ(next(f, 0, &status), u"A");
    EXPECT_EQ(field(f, 1), u"");  // the zero byte ends the line
    EXPECT_EQ(next(f, 1, &status), u"Y");  // a lone CR is a blank inside the line
    EXPECT_EQ(field(f, 2), u"Z");
    // Skipping the only bar puts the cursor at 1, the length of the line, so field 1 is empty.
    EXPECT_EQ(next(f, 1, &status), u"");
    EXPECT_EQ(next(f, 0, &status), u"trail");
    // A bar at the end is followed by an empty field.
    EXPECT_EQ(field(f, 1), u"");
}

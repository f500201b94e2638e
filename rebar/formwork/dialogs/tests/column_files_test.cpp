// The column record's layout and its parameter files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ColumnData.h"
#include "ColumnFiles.h"
#include "ColumnGenerator.h"
#include "win/text.h"

namespace fs = std::filesystem;
using namespace column_files;

// The generator reads the dialog's record as its own: every field at the same place.
#define SAME_PLACE(field) static_assert(offsetof(ColumnData, field) == offsetof(ColumnDialogParams, field));
SAME_PLACE(ColDepth) SAME_PLACE(ColWidth) SAME_PLACE(ColHeight) SAME_PLACE(ColThick) SAME_PLACE(ColumnType)
SAME_PLACE(ColDepthA1) SAME_PLACE(ColWidthB1) SAME_PLACE(BClass) SAME_PLACE(BMark) SAME_PLACE(BLayer)
SAME_PLACE(BMainDiam) SAME_PLACE(BMainCover) SAME_PLACE(BMainLenD1) SAME_PLACE(BMainLenD2) SAME_PLACE(BMainLenD3)
SAME_PLACE(BMainPitchD1) SAME_PLACE(BMainPitchD2) SAME_PLACE(BMainPitchD3) SAME_PLACE(BMainOffD1)
SAME_PLACE(BMainOffD3) SAME_PLACE(BStructDiam) SAME_PLACE(BStructCover) SAME_PLACE(BStruct1) SAME_PLACE(BStructPos1)
SAME_PLACE(BStruct2) SAME_PLACE(BStructPos2) SAME_PLACE(BMeasureType) SAME_PLACE(BRoundSeg) SAME_PLACE(BRoundAll)
SAME_PLACE(BDivideSame) SAME_PLACE(BFirstLonger) SAME_PLACE(BRoundType) SAME_PLACE(VertClass) SAME_PLACE(VertMark)
SAME_PLACE(VertLayer) SAME_PLACE(CornerDiam) SAME_PLACE(CornerXNum) SAME_PLACE(CornerXPitch) SAME_PLACE(CornerYNum)
SAME_PLACE(CornerYPitch) SAME_PLACE(InterX) SAME_PLACE(InterXDiam) SAME_PLACE(InterXNum) SAME_PLACE(InterY)
SAME_PLACE(InterYDiam) SAME_PLACE(InterYNum) SAME_PLACE(Clasp) SAME_PLACE(ClaspLayer) SAME_PLACE(ClaspDiam)
SAME_PLACE(ClaspPitch) SAME_PLACE(CornerType) SAME_PLACE(CornerCover) SAME_PLACE(CornerLen) SAME_PLACE(InterXType)
SAME_PLACE(InterXCover) SAME_PLACE(InterXLen) SAME_PLACE(InterYType) SAME_PLACE(InterYCover) SAME_PLACE(InterYLen)
SAME_PLACE(BottomCover)
#undef SAME_PLACE
static_assert(sizeof(ColumnData) == sizeof(ColumnDialogParams));

namespace {

class ColumnFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("column-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::u16string file(const char* name) const { return win::utf8ToUtf16((dir / name).string()); }
    static std::string text(const std::u16string& path)
    {
        std::ifstream in(win::utf16ToUtf8(path), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void write(const std::u16string& path, const std::string& content)
    {
        std::ofstream(win::utf16ToUtf8(path), std::ios::binary) << content;
    }
    // A record whose every field differs from zero.
    static ColumnData filled()
    {
        ColumnData r{};
        double v = 0;  // steps that six decimals hold exactly
        for (const ParameterKey& key : kParameterKeys) {
            char* field = reinterpret_cast<char*>(&r) + key.offset;
            switch (key.kind) {
            case ValueKind::Number: v += 0.125; std::memcpy(field, &v, sizeof v); break;
            case ValueKind::Integer: { const int32_t n = static_cast<int32_t>(key.offset % 7) + 1; std::memcpy(field, &n, 4); break; }
            case ValueKind::Flag: *field = 1; break;
            case ValueKind::Text: {
                const std::u16string t = std::u16string(u"B500B-") + key.key;
                std::memcpy(field, t.c_str(), (t.size() + 1) * 2);
                break;
            }
            }
        }
        return r;
    }
    fs::path dir;
};

}  // namespace

// A default record saved: the four sections in order, every number in six decimals with a point; read back
// over a filled record it gives the default one again.
TEST_F(ColumnFiles, DefaultRecordSavedLineByLineAndReadBack)
{
    ColumnData record{};
    record.ColHeight = 3.0;
    record.ColDepth = 0.3;
    const std::u16string path = file("default.dat");
    ASSERT_TRUE(WriteParameterFile(path.c_str(), record));
    std::string expected = "[CShape]\r\nColDepth=0.300000\r\nColWidth=0.000000\r\nColHeight=3.000000\r\n"
                           "ColThick=0.000000\r\nColumnType=0\r\nColDepthA1=0.000000\r\nColWidthB1=0.000000\r\n";
    const std::string saved = text(path);
    ASSERT_EQ(saved.substr(0, expected.size()), expected);
    expected.clear();
    for (const ParameterKey& key : kParameterKeys) {
        const std::string section = "[" + win::utf16ToUtf8(key.section) + "]\r\n";
        if (expected.find(section) == std::string::npos) expected += section;
        expected += win::utf16ToUtf8(key.key) + "=" +
                    (key.kind == ValueKind::Number ? (key.offset == offsetof(ColumnData, ColDepth) ? "0.300000"
                                                      : key.offset == offsetof(ColumnData, ColHeight) ? "3.000000"
                                                                                                      : "0.000000")
                     : key.kind == ValueKind::Text ? "" : "0") +
                    "\r\n";
    }
    // The profile functions may part sections with a blank line.
    std::string compact = saved;
    for (size_t at; (at = compact.find("\r\n\r\n")) != std::string::npos;) compact.erase(at, 2);
    EXPECT_EQ(compact, expected);

    ColumnData again = filled();
    ReadParameterFile(path.c_str(), again);
    // Empty texts keep what was there; everything else is the saved record's.
    ColumnData want = record;
    const ColumnData before = filled();
    for (const ParameterKey& key : kParameterKeys)
        if (key.kind == ValueKind::Text)
            std::memcpy(reinterpret_cast<char*>(&want) + key.offset, reinterpret_cast<const char*>(&before) + key.offset,
                        key.room * 2);
    EXPECT_EQ(std::memcmp(&again, &want, sizeof want), 0);
}

// A filled record survives a save and a load byte for byte; the element fields are not in the file.
TEST_F(ColumnFiles, FilledRecordRoundTrips)
{
    ColumnData record = filled();
    win::formatToBuffer(record.ElemName, 50, u"S1");
    const std::u16string path = file("filled.dat");
    ASSERT_TRUE(WriteParameterFile(path.c_str(), record));
    EXPECT_EQ(text(path).find("S1"), std::string::npos);
    ColumnData read{};
    ReadParameterFile(path.c_str(), read);
    std::memset(record.ElemName, 0, sizeof record.ElemName);
    EXPECT_EQ(std::memcmp(&read, &record, sizeof record), 0);
}

// Saving over a file with other sections and keys leaves only the record's keys.
TEST_F(ColumnFiles, SavingReplacesTheWholeFile)
{
    const std::u16string path = file("old.dat");
    write(path, "[Other]\r\nA=1\r\n[CShape]\r\nExtra=5\r\nColDepth=9\r\n");
    ColumnData record{};
    ASSERT_TRUE(WriteParameterFile(path.c_str(), record));
    const std::string saved = text(path);
    EXPECT_EQ(saved.find("Other"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Extra"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ColDepth=0.000000"), std::string::npos) << saved;
}

// What a hand-written file gives: only the keys present change their fields; the corner and intermediate
// counts are keys of their own; texts are cut to their room; a comma reads as the integer part; an empty or
// non-finite number keeps its field; any nonzero flag sets it.
TEST_F(ColumnFiles, HandWrittenFiles)
{
    const ColumnData start = filled();
    struct Case {
        const char* content;
        void (*check)(const ColumnData& read, const ColumnData& start);
    } cases[] = {
        {"[CShape]\nColDepth=0.45\nColumnType=2\n",
         [](const ColumnData& r, const ColumnData& s) {
             EXPECT_DOUBLE_EQ(r.ColDepth, 0.45);
             EXPECT_EQ(r.ColumnType, 2);
             ColumnData w = s;
             w.ColDepth = r.ColDepth, w.ColumnType = 2;
             EXPECT_EQ(std::memcmp(&r, &w, sizeof w), 0) << "the other fields as they were";
         }},
        {"[CVertPos]\nCornerXNum=2\nInterXNum=3\nCornerYNum=4\nInterYNum=5\n",
         [](const ColumnData& r, const ColumnData&) {
             EXPECT_EQ(r.CornerXNum, 2);
             EXPECT_EQ(r.InterXNum, 3);
             EXPECT_EQ(r.CornerYNum, 4);
             EXPECT_EQ(r.InterYNum, 5);
         }},
        {"[CBinder]\nBClass=0123456789012345678901234567890123456789012345678901234\nBLayer=\n",
         [](const ColumnData& r, const ColumnData& s) {
             EXPECT_EQ(std::u16string(r.BClass), u"0123456789012345678901234567890123456789012345678");
             EXPECT_EQ(std::u16string(r.BLayer), std::u16string(s.BLayer));
         }},
        {"[CShape]\nColHeight=3,5\nColWidth=0,5\nColThick=\nColDepthA1=nan\nColWidthB1= inf\n",
         [](const ColumnData& r, const ColumnData& s) {
             EXPECT_EQ(r.ColHeight, 3.0);
             EXPECT_EQ(r.ColWidth, 0.0);
             EXPECT_EQ(r.ColThick, s.ColThick);
             EXPECT_EQ(r.ColDepthA1, s.ColDepthA1);
             EXPECT_EQ(r.ColWidthB1, s.ColWidthB1);
         }},
        {"[CBinder]\nBDivideSame=0\nBFirstLonger=7\nBStruct1=-3\n",
         [](const ColumnData& r, const ColumnData&) {
             EXPECT_EQ(r.BDivideSame, 0);
             EXPECT_EQ(r.BFirstLonger, 1);
             EXPECT_EQ(r.BStruct1, -3);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::u16string path = file(("hand" + std::to_string(n++) + ".dat").c_str());
        write(path, c.content);
        ColumnData read = start;
        ReadParameterFile(path.c_str(), read);
        c.check(read, start);
    }
    // No such file: nothing changes.
    ColumnData read = start;
    ReadParameterFile(file("missing.dat").c_str(), read);
    EXPECT_EQ(std::memcmp(&read, &start, sizeof start), 0);
}

// The folder of a saved file: cut before the file name; a drive's root leaves the drive; a path longer than
// the field is cut to its room first, and a name beyond the room or at 0 leaves the cut path.
TEST(ColumnParameterFolder, CutBeforeTheFileName)
{
    struct Case {
        std::u16string path;
        size_t nameAt;
        std::u16string folder;
    };
    const std::u16string deep = u"C:\\" + std::u16string(1200, u'a') + u"\\c.dat";
    const std::u16string room(999, u'a');
    const Case cases[] = {
        {u"C:\\Data\\Columns\\c1.dat", 16, u"C:\\Data\\Columns"},
        {u"C:\\c1.dat", 3, u"C:"},
        {u"c1.dat", 0, u"c1.dat"},
        {deep, deep.size() - 5, deep.substr(0, 999)},
        {room + u"\\x.dat", 1000, room},
        {room.substr(0, 990) + u"\\x.dat", 991, room.substr(0, 990)},
    };
    for (const Case& c : cases) {
        ColumnData record{};
        std::fill(std::begin(record.paramFolder), std::end(record.paramFolder), u'#');
        record.ElemName[0] = u'N';
        StoreParameterFolder(record, c.path.c_str(), c.nameAt);
        EXPECT_EQ(std::u16string(record.paramFolder), c.folder) << c.nameAt;
        EXPECT_EQ(record.ElemName[0], u'N') << "nothing written past the field";
    }
}

// The file dialogs start in the last saved folder, else the one TZRCUDAT names, else their own.
TEST(ColumnParameterFolder, StartFolder)
{
    ColumnData record{};
    ::unsetenv("TZRCUDAT");
    EXPECT_EQ(ParameterStartFolder(record), u"");
    ::setenv("TZRCUDAT", "D:\\Tzr\\Data", 1);
    EXPECT_EQ(ParameterStartFolder(record), u"D:\\Tzr\\Data");
    StoreParameterFolder(record, u"E:\\Mine\\c.dat", 8);
    EXPECT_EQ(ParameterStartFolder(record), u"E:\\Mine");
    ::unsetenv("TZRCUDAT");
}

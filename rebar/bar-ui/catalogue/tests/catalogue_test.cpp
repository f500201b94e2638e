// Reading and writing TTvary.dat: the grammar of a line and its faults as one table, load then save giving
// the same bytes (also under a process locale with a decimal comma), and the file's failures.
#include <clocale>

#include "write_limit.h"
#include "fixture.h"
#include "decimal_comma.h"

using namespace catalogue_test;

namespace {

// What one line should become. The cases fill it by position: type, the three counts, then the
// covers, dimensions and masks themselves. Header fields missing here, such as the variant, are
// not compared by the table.
struct Entry {
    int32_t type, pointCount, coverCount, dimensionCount;
    std::vector<double> covers, dimensions;
    std::vector<uint32_t> masks;
};

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<Entry> entries;
};

// ReadShapeCatalogue reports no fault to its caller here, so each one is judged by the entries
// left behind. A bad count leaves the type with all counts zero, a bad value leaves zeros from
// there on and no masks, and a bad mask keeps only the masks before it: "|6|-1|7" gives {6}. The
// next line is read normally in each case.
TEST(ShapeCatalogueReading, LinesAndTheirFaults) {
    // Nine header fields, ending in 5 columns = 3 points + 1 cover + 1 dimension, then the cover
    // and the dimension. Masks and line ending are left off so that each case can append its own.
    const std::string one = "1|0|0|1|0|5|3|1|1|-999999|1.5";  // P1-P3, K1, A
    // The limits are 20 covers, 20 dimensions and 32 columns in all, as each column needs its own
    // bit in a 32-bit mask. So 30 + 2 + 1 = 33 is refused although covers and dimensions are
    // within bounds, while 0 + 20 + 12 = 32 passes.
    const ReadCase cases[] = {
        {"type 5 without masks", "5|0|0|0|0|0|0|0|0\r\n", {{5, 0, 0, 0, {}, {}, {}}}},
        {"a blank last line adds type 0", one + "|3\r\n\r\n", {{1, 3, 1, 1, {-999999}, {1.5}, {3}}, {0, 0, 0, 0, {}, {}, {}}}},
        {"a missing mask", one + "\r\n", {{1, 3, 1, 1, {-999999}, {1.5}, {}}}},
        {"bare line feeds", one + "|1|2\n" + one + "\n", {{1, 3, 1, 1, {-999999}, {1.5}, {1, 2}}, {1, 3, 1, 1, {-999999}, {1.5}, {}}}},
        {"a trailing separator before CR LF adds no mask and keeps the next type",
         one + "|4|\r\n7|0|0|0|0|0|0|0|0\r\n", {{1, 3, 1, 1, {-999999}, {1.5}, {4}}, {7, 0, 0, 0, {}, {}, {}}}},
        {"a trailing separator at the end of the file", one + "|4|", {{1, 3, 1, 1, {-999999}, {1.5}, {4}}}},
        {"a separator before a bare line feed", one + "|\n8|0|0|0|0|0|0|0|0", {{1, 3, 1, 1, {-999999}, {1.5}, {}}, {8, 0, 0, 0, {}, {}, {}}}},
        {"a negative count", "3|0|0|0|0|0|0|-1|0|5\r\n" + one + "\r\n", {{3, 0, 0, 0, {}, {}, {}}, {1, 3, 1, 1, {-999999}, {1.5}, {}}}},
        {"21 covers", "3|0|0|0|0|21|0|21|0\r\n9|0|0|0|0|0|0|0|0\r\n", {{3, 0, 0, 0, {}, {}, {}}, {9, 0, 0, 0, {}, {}, {}}}},
        {"21 dimensions", "3|0|0|0|0|21|0|0|21|1\r\n9|0|0|0|0|0|0|0|0\r\n", {{3, 0, 0, 0, {}, {}, {}}, {9, 0, 0, 0, {}, {}, {}}}},
        {"33 columns", "3|0|0|0|0|33|30|2|1|1|2|3\r\n9|0|0|0|0|0|0|0|0\r\n", {{3, 0, 0, 0, {}, {}, {}}, {9, 0, 0, 0, {}, {}, {}}}},
        {"20 covers and 12 dimensions fit", "3|0|0|0|0|32|0|20|12\r\n", {{3, 0, 20, 12, std::vector<double>(20), std::vector<double>(12), {}}}},
        {"a value that is no number", "4|0|0|0|0|2|0|1|1|x|2\r\n" + one + "\r\n", {{4, 0, 1, 1, {0}, {0}, {}}, {1, 3, 1, 1, {-999999}, {1.5}, {}}}},
        {"a mask that is no number", one + "|6|-1|7\r\n9|0|0|0|0|0|0|0|0", {{1, 3, 1, 1, {-999999}, {1.5}, {6}}, {9, 0, 0, 0, {}, {}, {}}}},
        {"a mask beyond 32 bits", one + "|4294967296\r\n9|0|0|0|0|0|0|0|0", {{1, 3, 1, 1, {-999999}, {1.5}, {}}, {9, 0, 0, 0, {}, {}, {}}}},
        {"the largest mask", one + "|4294967295", {{1, 3, 1, 1, {-999999}, {1.5}, {4294967295u}}}},
        {"a line cut short", "6|0|0|0|0|2|0|1", {{6, 0, 1, 0, {0}, {}, {}}}},
        {"exponents and white space before numbers", "2|0|0|0|0|2|0|1|1| 1e-05|\t2.5E+2", {{2, 0, 1, 1, {1e-5}, {250}, {}}}},
    };
    for (const ReadCase& c : cases) {
        CSeznam list;
        ReadShapeCatalogue(c.text, list);
        // Stops the test on a wrong count, since the loop below indexes the list by the expected
        // entries.
        ASSERT_EQ(list.getCount(), static_cast<int32_t>(c.entries.size())) << c.name;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const CTtData& e = entryAt(list, static_cast<int>(i));
            const Entry& want = c.entries[i];
            EXPECT_EQ(e.type, want.type) << c.name << " #" << i;
            EXPECT_EQ(e.pointCount, want.pointCount) << c.name << " #" << i;
            EXPECT_EQ(e.coverCount, want.coverCount) << c.name << " #" << i;
            EXPECT_EQ(e.dimensionCount, want.dimensionCount) << c.name << " #" << i;
            EXPECT_EQ(e.covers, want.covers) << c.name << " #" << i;
            // Exact comparison of doubles: the parsed text must give the very value of the literal
            // in the table.
            EXPECT_EQ(e.dimensions, want.dimensions) << c.name << " #" << i;
            EXPECT_EQ(masksOf(e), want.masks) << c.name << " #" << i;
        }
    }
}

TEST(ShapeCatalogueReading, MasksAndLabels) {
    CSeznam list;
    // P1 P2, K1 K2, A B C: variant 1 hides K2 (bit 3) and B (bit 1).
    ReadShapeCatalogue("2|1|1|2|0|7|2|2|3|0|0|1|0.5|3|0|10\r\n", list);
    const CTtData& e = entryAt(list, 0);
    // The third field. Its bits cover the dimensions alone, with the last one lowest: of A B C,
    // bit 0 is C, hence isAngle(2).
    EXPECT_EQ(e.angleMask, 1u);
    EXPECT_TRUE(e.isAngle(2));
    EXPECT_FALSE(e.isAngle(0));
    // Bits run down from the leftmost column. With 7 columns P1 is bit 6, so K1 is bit 4 (16) and
    // A is bit 2 (4).
    EXPECT_EQ(e.coverBit(0), 16u);
    EXPECT_EQ(e.dimensionBit(0), 4u);
    // Index 0 has a stored mask of 0, while 2 and -1 lie outside the two variants and must give 0
    // as well.
    for (auto [index, mask] : {std::pair{0, 0u}, {1, 10u}, {2, 0u}, {-1, 0u}}) EXPECT_EQ(e.variantMask(index), mask) << index;

    // Labels depend on the type: letters may be skipped (type 5 has no B or C) or repeated (H H),
    // so a label does not identify a column by itself.
    struct Label {
        int32_t type;
        std::u16string labels;
    } labels[] = {
        {1, u"A B C D E"},          {5, u"A D E F G"},       {8, u"A B D E F"},
        {10, u"A C D E F"},         {121, u"A B C R S"},     {123, u"A B C R S"},
        {21, u"A B D E F G H I J R Q R Q R"},
        {103, u"A C1 C2 C3 D1 D2 D3 D H H"}, {104, u"A C1 C2 C3 D1 D2 D3 H H"},
    };
    for (const Label& l : labels) {
        std::u16string got;
        // One label more than there are spaces: "A B C D E" has 4, so indices 0 to 4 are asked
        // for.
        const int count = static_cast<int>(std::count(l.labels.begin(), l.labels.end(), u' ')) + 1;
        for (int j = 0; j < count; ++j) got += (j ? u" " : u"") + CTtData::dimensionLabel(l.type, j);
        EXPECT_EQ(got, l.labels) << l.type;
    }
    EXPECT_EQ(CTtData::coverLabel(0), u"K1");
    EXPECT_EQ(CTtData::coverLabel(11), u"K12");
}

TEST_F(Folder, LoadThenSaveGivesTheSameBytes) {
    // The values have at most six significant digits and are already in the form the writer uses,
    // such as 1e-05. Otherwise the bytes could not come back unchanged.
    const std::string text =
        "1|0|0|1|0|5|3|1|1|-999999|1.5|1|2\r\n"
        "8|-1|2|2|1|8|2|2|4|0.025|0.03|1.5708|0.785398|0.123457|1e-05|0|15|4294967295\r\n"
        "5|0|0|0|0|0|0|0|0\r\n"
        "0|0|0|0|0|0|0|0|0\r\n";
    writeFile(file(), text);
    std::unique_ptr<CSeznam> catalogue;
    // Set before both load and save, because either could go wrong with a decimal comma. Without
    // such a locale the test still runs, and the failure message tells the two apart.
    const bool comma = useDecimalCommaLocale();
    ASSERT_TRUE(LoadShapeCatalogue(catalogue));
    EXPECT_EQ(catalogue->getCount(), 4);
    EXPECT_EQ(entryAt(*catalogue, 1).variant, -1);
    EXPECT_EQ(entryAt(*catalogue, 1).dimensions[0], 1.5708);
    ASSERT_TRUE(SaveShapeCatalogue(catalogue.get()));
    // The locale belongs to the whole process, so it is put back for the code that follows.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(readFile(file()), text) << (comma ? "under a decimal-comma locale" : "");
    EXPECT_FALSE(fs::exists(dir / "TTvary.dat.new"));

    // A blank last line comes back as a line of nine zeros; values are written with six digits.
    writeFile(file(), "2|0|0|0|0|1|0|0|1|3.14159265358979\r\n\r\n");
    // The pointer still holds the four entries of the first load. The two lines saved below show
    // that loading replaces them.
    ASSERT_TRUE(LoadShapeCatalogue(catalogue));
    ASSERT_TRUE(SaveShapeCatalogue(catalogue.get()));
    EXPECT_EQ(readFile(file()), "2|0|0|0|0|1|0|0|1|3.14159\r\n0|0|0|0|0|0|0|0|0\r\n");
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(Folder, MalformedLineDoesNotLoseTheLinesAfterIt) {
    // The -4 is the cover count. Its line keeps only the type and is saved with zero counts, so a
    // faulty line does not come back byte for byte.
    writeFile(file(), "3|0|0|0|0|0|0|-4|0\r\n7|2|0|1|0|1|0|0|1|0.5|0\r\n");
    std::unique_ptr<CSeznam> catalogue;
    ASSERT_TRUE(LoadShapeCatalogue(catalogue));
    ASSERT_TRUE(SaveShapeCatalogue(catalogue.get()));
    EXPECT_EQ(readFile(file()), "3|0|0|0|0|0|0|0|0\r\n7|2|0|1|0|1|0|0|1|0.5|0\r\n");
}

TEST_F(Folder, SavingReplacesTheFileOnlyWhenWritten) {
    writeFile(file(), "1|0|0|0|0|0|0|0|0\r\n");
    std::unique_ptr<CSeznam> catalogue;
    ASSERT_TRUE(LoadShapeCatalogue(catalogue));
    // Makes the catalogue differ from the file, so that a save that did get through would show up
    // in the comparison below.
    entryAt(*catalogue, 0).type = 2;
    // The new file cannot be written (a full disk): the old one stays as it was.
    {
        WriteLimit full(8);
        EXPECT_FALSE(SaveShapeCatalogue(catalogue.get()));
    }
    EXPECT_EQ(readFile(file()), "1|0|0|0|0|0|0|0|0\r\n");
    EXPECT_FALSE(SaveShapeCatalogue(nullptr));
    // Neither failed save shows a box; the return value is the only sign.
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(Folder, FolderMissingUnreadableOrTooLong) {
    std::unique_ptr<CSeznam> catalogue;
    // Not null, so the saves below fail because of the path and not because of a null catalogue.
    CSeznam empty;
    // No file.
    EXPECT_FALSE(LoadShapeCatalogue(catalogue));
    // Even a failed load leaves an empty catalogue behind, so the pointer can be used afterwards.
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->getCount(), 0);
    auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Cannot read " + win::utf8ToUtf16(dir.string()) + u"\\TTvary.dat.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));

    // A folder whose path with the file name needs 260 characters or more.
    win::msgBoxClear();
    // Comes to 249 characters: dir, the slash and the padding. "\TTvary.dat" adds 11, making 260.
    // The subtraction is unsigned, so dir must not exceed 248 characters.
    const std::u16string longFolder = win::utf8ToUtf16(dir.string()) + u"/" + std::u16string(248 - dir.string().size(), u'x');
    // The second folder already ends in a backslash: 250 characters plus the 10 of the file name
    // also reach 260.
    for (const std::u16string& folder : {longFolder, longFolder + u"\\"}) {
        win::setEnv(u"TZRCUDAT", folder);
        bool tooLong = false;
        ShapeCataloguePath(&tooLong);
        EXPECT_TRUE(tooLong) << folder.size();
        EXPECT_FALSE(LoadShapeCatalogue(catalogue));
        EXPECT_FALSE(SaveShapeCatalogue(&empty));
    }
    boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 2u) << "one box per load, none when saving";
    EXPECT_EQ(boxes[0].text.substr(0, 12), u"Cannot read ");
    // One character shorter fits: 259 characters and the terminator.
    win::setEnv(u"TZRCUDAT", longFolder.substr(0, longFolder.size() - 1));
    // Starts as true, the opposite of the loop above, so the call has to clear the flag itself.
    bool tooLong = true;
    EXPECT_EQ(ShapeCataloguePath(&tooLong).size(), 259u);
    EXPECT_FALSE(tooLong);

    // TZRCUDAT not set.
    win::msgBoxClear();
    win::setEnv(u"TZRCUDAT", std::nullopt);
    EXPECT_FALSE(LoadShapeCatalogue(catalogue));
    EXPECT_FALSE(SaveShapeCatalogue(&empty));
    boxes = win::msgBoxLog();
    // One box from the load and one from the save: unlike a path that is too long, an unset
    // variable is reported when saving too.
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, u"TZRCUDAT is not set.");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR));
    }
    // The long folders lie below dir as well, so this shows that no failed save created a folder
    // or left a file.
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace

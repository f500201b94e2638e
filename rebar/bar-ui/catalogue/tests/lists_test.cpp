// An entry in the three lists of the shape page and back, values set from selected rows, and the copy into
// the bar dialog's record. The base plug-in's stand-in converts with a unit factor of 1000 and shows
// lengths with two decimals and angles with one.
#include <numbers>

#include "fixture.h"

using namespace catalogue_test;

namespace {

// Parses catalogue text straight from memory, without the test's folder, so a test can state an
// entry as one line.
std::unique_ptr<CSeznam> read(const std::string& text) {
    auto list = std::make_unique<CSeznam>();
    ReadShapeCatalogue(text, *list);
    return list;
}

class ValueLists : public Folder {
protected:
    Lists lists;
};

// Checks which row each value lands in, its label and its shown text, for one catalogue line per
// case. Stored lengths are multiplied by 1000, so 0.1 shows as 100.00.
TEST_F(ValueLists, RowsByVariant) {
    struct Case {
        const char* name;
        // Nine header numbers, the values (covers first, then dimensions), then one mask of hidden
        // values per variant. Among the header numbers are type, variant, angle mask, count of
        // variant masks, and the counts of values, covers and dimensions. Mask bits count from the
        // last value: with K1 K2 K3 A, bit 0 is A and bit 2 is K2, so mask 4 hides K2 and mask 5
        // hides K2 and A.
        std::string line;
        int32_t variant;
        double diameter;
        bool keepPlaceholders;
        std::string lengths, angles, covers;
    } cases[] = {
        {"type 5 with four dimensions", "5|0|0|0|0|4|0|0|4|0.1|0.2|0.3|0.4", 0, 0, true, "A=100.00 D=200.00 E=300.00 F=400.00", "", ""},
        {"type 104", "104|0|0|0|0|8|0|0|8|1|2|3|4|5|6|7|8", 0, 0, true,
         "A=1000.00 C1=2000.00 C2=3000.00 C3=4000.00 D1=5000.00 D2=6000.00 D3=7000.00 H=8000.00", "", ""},
        // K2 hidden: the cover rows keep the labels of their positions.
        {"K2 hidden", "2|0|0|2|0|4|0|3|1|0.01|0.02|0.03|0.5|0|4", 1, 0, true, "A=500.00", "", "K1=10.00 K3=30.00"},
        {"a missing mask shows everything", "2|0|0|2|0|4|0|3|1|0.01|0.02|0.03|0.5|0", 1, 0, true, "A=500.00", "",
         "K1=10.00 K2=20.00 K3=30.00"},
        {"-1 takes the entry's variant", "2|1|0|2|0|4|0|3|1|0.01|0.02|0.03|0.5|0|5", -1, 0, true, "", "", "K1=10.00 K3=30.00"},
        {"the placeholder kept", "2|0|0|0|0|1|0|1|0|-999999", 0, 25, true, "", "", "K1=-999999000.00"},
        {"the placeholder replaced", "2|0|0|0|0|1|0|1|0|-999999", 0, 25, false, "", "", "K1=25.00"},
        {"an angle of pi/2", "3|0|1|0|0|2|0|0|2|0.5|1.5707963267949", 0, 0, true, "A=500.00", "B=90.0", ""},
        // Type 15: D = C - K2 while D is 0.
        {"type 15, D stored 0", "15|0|0|0|0|6|0|2|4|0.03|0.04|1|0.5|0.3|0", 0, 0, true, "A=1000.00 B=500.00 C=300.00 D=260.00", "", "K1=30.00 K2=40.00"},
        {"type 15, D stored", "15|0|0|0|0|6|0|2|4|0.03|0.04|1|0.5|0.3|0.1", 0, 0, true, "A=1000.00 B=500.00 C=300.00 D=100.00", "", "K1=30.00 K2=40.00"},
        {"type 14, D is the diameter", "14|0|0|0|0|4|0|0|4|1|0.5|0.3|0", 0, 12, true, "A=1000.00 B=500.00 C=300.00 D=12.00", "", ""},
        {"type 103, H = D + K2 + K3", "103|0|0|0|0|12|0|3|9|0|0.02|0.03|1|0|0|0|0|0|0|0.2|0", 0, 0, true,
         "A=1000.00 C1=0.00 C2=0.00 C3=0.00 D1=0.00 D2=0.00 D3=0.00 D=200.00 H=250.00", "", "K1=0.00 K2=20.00 K3=30.00"},
        {"type 104, H = D1 + D2 + D3 + K2 + K3", "104|0|0|0|0|11|0|3|8|0|0.02|0.03|1|0|0|0|0.1|0.2|0.3|0", 0, 0, true,
         "A=1000.00 C1=0.00 C2=0.00 C3=0.00 D1=100.00 D2=200.00 D3=300.00 H=650.00", "", "K1=0.00 K2=20.00 K3=30.00"},
        {"type 103 without its covers derives nothing", "103|0|0|0|0|9|0|0|9|1|0|0|0|0|0|0|0.2|0", 0, 0, true,
         "A=1000.00 C1=0.00 C2=0.00 C3=0.00 D1=0.00 D2=0.00 D3=0.00 D=200.00 H=0.00", "", ""},
    };
    for (const Case& c : cases) {
        auto list = read(c.line);
        lists.clear();
        // A copy, because the call writes the variant it used back into its argument: -1 comes
        // back as the entry's own variant, 1 in that case.
        int32_t variant = c.variant;
        entryAt(*list, 0).fillValueLists(lists.lengths, lists.angles, lists.covers, variant, c.diameter, c.keepPlaceholders);
        EXPECT_EQ(Lists::rows(lists.lengths), c.lengths) << c.name;
        EXPECT_EQ(Lists::rows(lists.angles), c.angles) << c.name;
        EXPECT_EQ(Lists::rows(lists.covers), c.covers) << c.name;
        // Only -1 asks for the entry's variant; the other cases pass the variant to show.
        if (c.variant == -1) EXPECT_EQ(variant, entryAt(*list, 0).variant) << c.name;
    }
}

// A fill can change the entry itself: with the placeholder kept only the variant -1 becomes 0, and
// with it replaced the diameter is stored too, 25 / 1000 = 0.025. The saved line then carries both
// changes.
TEST_F(ValueLists, ReplacedPlaceholderStaysInTheFile) {
    writeFile(file(), "2|-1|0|0|0|2|0|2|0|-999999|0.05\r\n");
    std::unique_ptr<CSeznam> catalogue;
    ASSERT_TRUE(LoadShapeCatalogue(catalogue));
    CTtData& entry = entryAt(*catalogue, 0);
    int32_t variant = -1;
    entry.fillValueLists(lists.lengths, lists.angles, lists.covers, variant, 25, true);
    EXPECT_EQ(entry.covers[0], kCoverPlaceholder);
    EXPECT_EQ(entry.variant, 0);
    lists.clear();
    entry.fillValueLists(lists.lengths, lists.angles, lists.covers, variant, 25, false);
    EXPECT_DOUBLE_EQ(entry.covers[0], 0.025);
    ASSERT_TRUE(SaveShapeCatalogue(catalogue.get()));
    EXPECT_EQ(readFile(file()), "2|0|0|0|0|2|0|2|0|0.025|0.05\r\n");
}

// Rows are matched to values through the variant's mask, so reading must use the same variant as
// the fill. Mask 8 is bit 3 counted from the last of K1 K2 K3 A B, which is K2.
TEST_F(ValueLists, EditedRowsGoBackIntoTheEntry) {
    // K1 K2 K3, A (length) and B (angle); variant 0 hides K2.
    auto list = read("3|0|1|1|0|5|0|3|2|0.01|0.02|0.03|0.5|0.1|8");
    CTtData& e = entryAt(*list, 0);
    int32_t variant = 0;
    e.fillValueLists(lists.lengths, lists.angles, lists.covers, variant, 0, true);
    lists.lengths.SetItemText(0, 1, u"750");
    lists.angles.SetItemText(0, 1, u"45");
    lists.covers.SetItemText(1, 1, u"35");
    e.readValueLists(lists.lengths, lists.angles, lists.covers, 0);
    // 750 / 1000 gives 0.75, while the angle is typed in degrees and stored in radians, 45
    // becoming pi / 4.
    EXPECT_DOUBLE_EQ(e.dimensions[0], 0.75);
    EXPECT_DOUBLE_EQ(e.dimensions[1], std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(e.covers[0], 0.01);
    EXPECT_DOUBLE_EQ(e.covers[1], 0.02) << "hidden K2 keeps its value";
    EXPECT_DOUBLE_EQ(e.covers[2], 0.035) << "row 1 is K3";
}

// Row numbers count only the shown values of one kind. Over K1 K2 K3 A B C D, mask 34 is 32 + 2,
// hiding K2 and C, and angle mask 4 marks B. The new values are in stored units and are not
// converted.
TEST_F(ValueLists, SelectedRowsSetShownValuesOfTheirKind) {
    // K1 K2 K3; A, B (angle), C, D; variant 0 hides K2 and C.
    auto list = read("4|0|4|1|0|7|0|3|4|0.01|0.02|0.03|1|2|3|4|34");
    CTtData& e = entryAt(*list, 0);
    e.setCoverDefaults({1}, 0.05, 0);
    EXPECT_EQ(e.covers, (std::vector<double>{0.01, 0.02, 0.05})) << "row 1 of the covers is K3";
    e.setLengthDefaults({0, 1}, 9, 0);
    EXPECT_EQ(e.dimensions, (std::vector<double>{9, 2, 3, 9})) << "length rows A and D; C hidden, B an angle";
    e.setAngleDefaults({0}, 0.5, 0);
    EXPECT_EQ(e.dimensions, (std::vector<double>{9, 0.5, 3, 9}));
    // Variant 1 has no mask, so C is shown again and length rows 0, 1, 2 are A, C, D; B stays 0.5
    // as an angle.
    e.setLengthDefaults({0, 1, 2}, 7, 1);
    EXPECT_EQ(e.dimensions, (std::vector<double>{7, 0.5, 7, 7})) << "variant without a mask";

    // Starts with bits set so that a result merely added to the old value would show.
    uint32_t bits = 0xFF;
    // These bits count from the first cover, unlike the masks in the catalogue line: K1 is 1, K2
    // is 2, K3 is 4. Row 1 is K3 while K2 is hidden.
    EXPECT_TRUE(e.coverSelectionMask({1}, 0, bits));
    EXPECT_EQ(bits, 4u) << "K3";
    EXPECT_TRUE(e.coverSelectionMask({0, 1, 2}, 1, bits));
    EXPECT_EQ(bits, 7u);
    // An empty selection still succeeds and clears the mask to 0.
    EXPECT_TRUE(e.coverSelectionMask({}, 0, bits));
    EXPECT_EQ(bits, 0u);
}

TEST_F(ValueLists, ShapeRecordInDrawingUnits) {
    auto list = read("6|2|1|1|0|4|0|2|2|0.02|-999999|0.5|0.25|3");
    BarDialogDims record;
    // Markers in slots beyond the entry's two dimensions and two covers, which the copy must leave
    // alone.
    record.dimensions[2] = 42;
    record.covers[2] = 43;
    // The variant passed in goes into the record, not the entry's stored 2. Covers and lengths are
    // multiplied by 1000, the placeholder included.
    entryAt(*list, 0).fillShapeRecord(record, 1);
    EXPECT_EQ(record.shapeType, 6);
    EXPECT_EQ(record.variant, 1);
    EXPECT_DOUBLE_EQ(record.covers[0], 20);
    EXPECT_DOUBLE_EQ(record.covers[1], -999999000) << "every value is copied, whatever the variant hides";
    EXPECT_DOUBLE_EQ(record.dimensions[0], 500);
    EXPECT_DOUBLE_EQ(record.dimensions[1], 0.25) << "an angle stays in radians";
    EXPECT_EQ(record.dimensions[2], 42);
    EXPECT_EQ(record.covers[2], 43);
}

}  // namespace

// The row table: the grouping by grade and diameter, the diameter columns and headers, the foot sums per
// column and grade with the left-over, the label kind in the extended data, filing.
#include "SteelsAndDiaArray.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"

namespace {

// The first five heads name the fixed columns. The last one spans the diameter columns, so a body
// row has five cells plus one per diameter.
const std::vector<std::u16string> kHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};
// The number of foot texts picks the foot: five give the left-over row before the total, four
// leave it out, and three give no foot.
const std::vector<std::u16string> kFive = {u"Length", u"Weight per m", u"Weight", u"Left-over", u"Total"};

// The cells after the five fixed columns.
std::vector<std::u16string> columns(const std::vector<std::u16string>& row) {
    // The row must hold at least five cells, or the start iterator would pass the end.
    return std::vector<std::u16string>(row.begin() + 5, row.end());
}

// The lowest titles of the header tree under the last head cell, which are the titles of the
// diameter columns from left to right.
std::vector<std::u16string> leaves(const YlShTable* table) {
    std::vector<std::u16string> texts;
    const TableRow* head = table->getHeadRow(-1);
    OdArray<TableCell*> cells;
    head->lastCell()->collectLeaves(cells);
    // A string cannot be built from a null pointer, so a leaf without text counts as empty.
    for (const TableCell* c : cells) texts.emplace_back(c->text() ? c->text() : u"");
    return texts;
}

}  // namespace

TEST_F(BodyTest, RowTableOfTheWorkedExample) {
    const OdDbObjectId one = mark(u"1", 0.012, 2.5), two = mark(u"2", 0.010, 3.2);
    const OdDbObjectId e = element(2.0);
    // Five bars in an element of factor 2.0 give the 10 expected in column n. The two single bars
    // of the other mark give 2 * 2 = 4.
    row(e, one, 5);
    single(e, two);
    single(e, two);
    YlShBarRowTableBodyPtr body = YlShBarRowTableBody::createObject();
    YlShTablePtr table = build(body.get(), kHeads, kFive, -1, {e});
    const auto rows = BodyTexts(table.get());
    ASSERT_EQ(rows.size(), 2u);
    // 10 bars of 2.5 make 25.000, placed under diameter 12. That is the second diameter column,
    // because 10 sorts before 12 although this mark comes first.
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"1", u"10", u"0.012", u"12", u"2.500", u"", u"25.000"}));
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"2", u"4", u"0.01", u"10", u"3.200", u"12.800", u""}));
    const auto foot = FootTexts(table.get());
    ASSERT_EQ(foot.size(), 5u);
    // Per column: 12.8 * 0.617 = 7.898 and 25 * 0.888 = 22.200. The left-over is 5 % of 30.0976,
    // so 1.505, and the total is 31.602. It comes from unrounded values, since adding the printed
    // 7.898, 22.200 and 1.505 would give 31.603.
    const std::vector<std::vector<std::u16string>> expected = {
        {u"12.800", u"25.000"}, {u"0.617", u"0.888"}, {u"7.898", u"22.200"}, {u"", u"1.505"}, {u"", u"31.602"}};
    for (size_t j = 0; j < foot.size(); ++j) {
        // Asserted before the cells are read, because columns() skips five cells without checking.
        ASSERT_EQ(foot[j].size(), 7u) << j;
        EXPECT_EQ(foot[j][0], kFive[j]);
        EXPECT_EQ(columns(foot[j]), expected[j]) << j;
    }
    // The grade's value is drawn over its columns.
    EXPECT_EQ(table->getFootRow(3)->cellAt(5)->mergeWithNext(), 1);
    EXPECT_EQ(table->getFootRow(4)->cellAt(5)->mergeWithNext(), 1);
    // The last column ends the merged run, and the grade's value is stored in this cell.
    EXPECT_EQ(table->getFootRow(4)->cellAt(6)->mergeWithNext(), 0);
    EXPECT_EQ(leaves(table.get()), (std::vector<std::u16string>{u"10", u"12"}));
}

TEST(SteelsAndDiaArray, OrderOfGradesAndDiameters) {
    const OdDbObjectId none;
    // Writes each entry as grade/millimetres, with :text when the diameter has one and - for a
    // missing grade. Adding 0.5 before the cast rounds, so 0.012 cannot come out as 11.
    auto names = [](const SteelsAndDiaArray& g) {
        std::vector<std::string> out;
        for (const Steel& s : g.steels)
            for (const Diameter& d : s.diameters)
                out.push_back(Utf8(s.steelName.get() ? s.steelName.get() : u"-") + "/" +
                              std::to_string(static_cast<int>(d.diaValue * 1000 + 0.5)) +
                              (d.diaText.empty() ? "" : ":" + Utf8(d.diaText.get())));
        return out;
    };
    struct Bar {
        const char16_t* steel;
        double d;
        const char16_t* text;
    };
    // The order can depend on the sequence of adding, so the bars of a case must not be
    // rearranged.
    const struct {
        std::vector<Bar> bars;
        std::vector<std::string> order;
    } cases[] = {
        {{{u"B500B", 0.012, nullptr}, {u"B500B", 0.010, nullptr}, {u"B500A", 0.012, nullptr}},
         {"B500A/12", "B500B/10", "B500B/12"}},
        // A name that the earlier one is a prefix of goes before it, and the other way round too.
        {{{u"B500", 0.01, nullptr}, {u"B500B", 0.01, nullptr}}, {"B500B/10", "B500/10"}},
        {{{u"B500B", 0.01, nullptr}, {u"B500", 0.01, nullptr}}, {"B500/10", "B500B/10"}},
        // Equal values with other texts: the later one first; the same text shares the entry.
        {{{u"S", 0.01, u"R"}, {u"S", 0.01, u"Z"}, {u"S", 0.01, u"R"}}, {"S/10:Z", "S/10:R"}},
        // Missing names precede nothing.
        {{{nullptr, 0.01, nullptr}, {u"A", 0.01, nullptr}}, {"A/10", "-/10"}},
    };
    for (const auto& c : cases) {
        SteelsAndDiaArray g;
        // Each bar gets the same null id, as these cases look only at the order of grades and
        // diameters.
        for (const Bar& b : c.bars) g.addBar(b.steel, &b.d, b.text, none);
        EXPECT_EQ(names(g), c.order);
    }
    SteelsAndDiaArray g;
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbObjectId ids[3];
    // The objects serve only to provide distinct ids for findBar to tell apart.
    for (auto& id : ids) id = db->addOdDbObject(OdDbObject::cast(YlShBarTableBody::createObject()).get());
    const double d12 = 0.012, d10 = 0.010;
    g.addBar(u"B500B", &d12, nullptr, ids[0]);
    g.addBar(u"B500B", &d10, nullptr, ids[1]);
    g.addBar(u"B500B", &d12, nullptr, ids[2]);
    int32_t s = -1, d = -1, p = -1;
    ASSERT_TRUE(g.findBar(ids[2], s, d, p));
    // Grade 0, diameter 1 and position 1: 10 was added later but sorts before 12, and ids[2] is
    // the second bar filed under 12.
    EXPECT_EQ(std::vector<int>({s, d, p}), std::vector<int>({0, 1, 1}));
    EXPECT_EQ(g.columnOf(s, d), 1);
    // Preset to 9 to show that a failed search leaves all three outputs as they were.
    s = d = p = 9;
    EXPECT_FALSE(g.findBar(db->addOdDbObject(OdDbObject::cast(YlShBarTableBody::createObject()).get()), s, d, p));
    EXPECT_EQ(std::vector<int>({s, d, p}), std::vector<int>({9, 9, 9}));
}

TEST_F(BodyTest, RowTableHeadersByLabelKindAndGrade) {
    const OdDbObjectId e = element(1.0);
    // The part after the comma becomes the diameter's text, while the grade stays B500B. The third
    // mark has no such part, which gives the bare and empty titles expected below.
    single(e, mark(u"1", 0.012, 1.0, u"B500B,R"));
    single(e, mark(u"2", 0.010, 1.0, u"B500B,R"));
    single(e, mark(u"3", 0.012, 1.0, u"B500A"));
    // The columns keep the order B500A/12, B500B/10, B500B/12 in every case. Without grade titles,
    // 12 therefore appears twice, once per grade.
    const struct {
        Mobrel::SteelMarkType kind;
        bool grades;
        std::vector<std::u16string> leaves;
        std::u16string cell2;  // of mark 1
    } cases[] = {
        {Mobrel::kSteelMarkNameAndDiameter, true, {u"12", u"R10", u"R12"}, u"0.012"},
        {Mobrel::kSteelMarkDiameter, false, {u"12", u"10", u"12"}, u"0.012"},
        {Mobrel::kSteelMarkName, true, {u"", u"R", u"R"}, u"R"},
    };
    for (const auto& c : cases) {
        YlShBarRowTableBodyPtr body = YlShBarRowTableBody::createObject();
        body->SetSteelMark(c.kind);
        body->SetDrawClassSteel(c.grades);
        YlShTablePtr table = build(body.get(), kHeads, {u"a", u"b", u"c"}, -1, {e});
        EXPECT_EQ(leaves(table.get()), c.leaves);
        // The cast relies on the last head cell being a text cell, the kind that carries
        // sub-cells.
        const TableCellStr* group = static_cast<const TableCellStr*>(table->getHeadRow(-1)->lastCell());
        if (c.grades) {
            // Sibling titles hang on the first one: the group has a single sub-cell, B500A, and
            // B500B is that cell's next cell, not a second sub-cell.
            ASSERT_EQ(group->subCellCount(), 1);
            EXPECT_EQ(std::u16string(group->subCell(0)->text()), u"B500A");
            ASSERT_EQ(group->subCell(0)->nextCellCount(), 1);
            EXPECT_EQ(std::u16string(group->subCell(0)->nextCell(0)->text()), u"B500B");
            // B500B spans its two diameters, 10 and 12.
            EXPECT_EQ(group->subCell(0)->nextCell(0)->leafCount(), 2);
        }
        const auto rows = BodyTexts(table.get());
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0][2], c.cell2);
        // The first cell knows its mark's definition.
        EXPECT_FALSE(table->getTable().firstRow()->firstCell()->sourceId().isNull());
        // Three foot texts: no foot.
        EXPECT_EQ(table->FootRows(), 0);
    }
}

TEST_F(BodyTest, RowTableFootOfFour) {
    const OdDbObjectId e = element(1.0);
    single(e, mark(u"1", 0.012, 0.5));
    single(e, mark(u"2", 0.010, 2.0));
    YlShBarRowTableBodyPtr body = YlShBarRowTableBody::createObject();
    YlShTablePtr table = build(body.get(), kHeads, {u"L", u"w", u"G", u"Sum"}, -1, {e});
    const auto foot = FootTexts(table.get());
    ASSERT_EQ(foot.size(), 4u);
    // Bars of different marks land by diameter: mark 2 fills the first column with 2.000 and mark
    // 1 the second with 0.500.
    EXPECT_EQ(columns(foot[0]), (std::vector<std::u16string>{u"2.000", u"0.500"}));
    EXPECT_EQ(columns(foot[1]), (std::vector<std::u16string>{u"0.617", u"0.888"}));
    // Length times weight per metre: 2.0 * 0.617 = 1.234 and 0.5 * 0.888 = 0.444, which add up to
    // the 1.678 of the last row.
    EXPECT_EQ(columns(foot[2]), (std::vector<std::u16string>{u"1.234", u"0.444"}));
    // The total without a left-over.
    EXPECT_EQ(columns(foot[3]), (std::vector<std::u16string>{u"", u"1.678"}));
}

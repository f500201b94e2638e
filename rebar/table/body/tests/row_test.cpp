// The row table: the grouping by grade and diameter, the diameter columns and headers, the foot sums per
// column and grade with the left-over, the label kind in the extended data, filing.
#include "SteelsAndDiaArray.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"

namespace {

const std::vector<std::u16string> kHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};
const std::vector<std::u16string> kFive = {u"Length", u"Weight per m", u"Weight", u"Left-over", u"Total"};

// The cells after the five fixed columns.
std::vector<std::u16string> columns(const std::vector<std::u16string>& row) {
    return std::vector<std::u16string>(row.begin() + 5, row.end());
}

std::vector<std::u16string> leaves(const YlShTable* table) {
    std::vector<std::u16string> texts;
    const TableRow* head = table->getHeadRow(-1);
    OdArray<TableCell*> cells;
    head->lastCell()->collectLeaves(cells);
    for (const TableCell* c : cells) texts.emplace_back(c->text() ? c->text() : u"");
    return texts;
}

}  // namespace

TEST_F(BodyTest, RowTableOfTheWorkedExample) {
    const OdDbObjectId one = mark(u"1", 0.012, 2.5), two = mark(u"2", 0.010, 3.2);
    const OdDbObjectId e = element(2.0);
    row(e, one, 5);
    single(e, two);
    single(e, two);
    YlShBarRowTableBodyPtr body = YlShBarRowTableBody::createObject();
    YlShTablePtr table = build(body.get(), kHeads, kFive, -1, {e});
    const auto rows = BodyTexts(table.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"1", u"10", u"0.012", u"12", u"2.500", u"", u"25.000"}));
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"2", u"4", u"0.01", u"10", u"3.200", u"12.800", u""}));
    const auto foot = FootTexts(table.get());
    ASSERT_EQ(foot.size(), 5u);
    const std::vector<std::vector<std::u16string>> expected = {
        {u"12.800", u"25.000"}, {u"0.617", u"0.888"}, {u"7.898", u"22.200"}, {u"", u"1.505"}, {u"", u"31.602"}};
    for (size_t j = 0; j < foot.size(); ++j) {
        ASSERT_EQ(foot[j].size(), 7u) << j;
        EXPECT_EQ(foot[j][0], kFive[j]);
        EXPECT_EQ(columns(foot[j]), expected[j]) << j;
    }
    // The grade's value is drawn over its columns.
    EXPECT_EQ(table->getFootRow(3)->cellAt(5)->mergeWithNext(), 1);
    EXPECT_EQ(table->getFootRow(4)->cellAt(5)->mergeWithNext(), 1);
    EXPECT_EQ(table->getFootRow(4)->cellAt(6)->mergeWithNext(), 0);
    EXPECT_EQ(leaves(table.get()), (std::vector<std::u16string>{u"10", u"12"}));
}

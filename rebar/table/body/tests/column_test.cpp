// The column table: pieces over elements and layers, the fifteen cells, the foot sums by kind, the
// bending diameters, the update, filing and copies.
#include "body_env.h"

#include "YlRcFormwork.h"

namespace {

const std::vector<std::u16string> kHeads = {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w",
                                            u"nL", u"G", u"wL", u"name", u"use", u"D", u"Da"};

// Cells 1, 2 and 6 to 10 of a body row.
std::vector<std::u16string> counted(const std::vector<std::u16string>& row) {
    return {row[1], row[2], row[6], row[7], row[8], row[9], row[10]};
}

}  // namespace

TEST_F(BodyTest, ColumnTableOfTheWorkedExample) {
    const OdDbObjectId one = mark(u"1", 0.012, 2.5), two = mark(u"2", 0.010, 3.2);
    const OdDbObjectId e = element(2.0);
    row(e, one, 5);
    single(e, two);
    single(e, two);
    for (const auto& kind : std::vector<std::pair<int, std::u16string>>{{9, u"30.098"}, {8, u"37.800"}, {1, u"14.000"}}) {
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        YlShTablePtr table = build(body.get(), kHeads, {u"Total"}, kind.first, {e});
        const auto rows = BodyTexts(table.get());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0], u"1");
        EXPECT_EQ(counted(rows[0]),
                  (std::vector<std::u16string>{u"10", u"0.012", u"2.500", u"0.888", u"25.000", u"22.200", u"2.220"}));
        EXPECT_EQ(counted(rows[1]),
                  (std::vector<std::u16string>{u"4", u"0.01", u"3.200", u"0.617", u"12.800", u"7.898", u"1.974"}));
        const auto foot = FootTexts(table.get());
        ASSERT_EQ(foot.size(), 1u);
        ASSERT_EQ(foot[0].size(), kHeads.size());
        EXPECT_EQ(foot[0][0], u"Total");
        for (size_t v = 1; v < foot[0].size(); ++v)
            EXPECT_EQ(foot[0][v], static_cast<int>(v) == kind.first ? kind.second : u"") << kind.first << " " << v;
    }
}

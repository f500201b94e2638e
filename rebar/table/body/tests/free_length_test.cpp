// The free-length table: variant counts over the elements' rows, groups of equal variants, the title,
// diameter, segment labels and oblique columns, the summaries in the extended data, updates, filing.
#include "YlShBarFreeLengthTableBody.h"
#include "body_env.h"

namespace {

const std::vector<std::u16string> kHeads = {u"Item", u"n", u"L", u"nL", u"Segments"};

YlShBarFreeLengthTableBodyPtr freeBody(const OdDbObjectId& item, const std::vector<SummTxtData>& summaries) {
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
    body->SetItemId(item);
    body->setSignItem(u"Mark &I");
    OdArray<SummTxtData*> list;
    for (const SummTxtData& s : summaries) list.append(const_cast<SummTxtData*>(&s));
    body->setSummDatas(list);
    return body;
}

}  // namespace

TEST_F(BodyTest, FreeLengthTableOfTheWorkedExample) {
    // Variants 2.0, 2.0 and 2.4 long; counts 2, 1.5 (shown 2, merged with the first) and 0.5 (shown 1).
    const OdDbObjectId item = freeMark(u"7", 0.012, 2.0, {0.0, 0.0, 0.4});
    const OdDbObjectId whole = element(1.0), half = element(0.5);
    row(whole, item, 3, {0, 0, 1});
    row(half, item, 2, {1, 2});
    YlShBarFreeLengthTableBodyPtr body = freeBody(item, {SummTxtData(0, u"Total"), SummTxtData(1, u"Weight")});
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {whole, half});
    const auto rows = BodyTexts(table.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"a", u"4", u"2.000", u"8.000", u"2.000"}));
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"b", u"1", u"2.400", u"2.400", u"2.400"}));
    const auto foot = FootTexts(table.get());
    ASSERT_EQ(foot.size(), 2u);
    EXPECT_EQ(foot[0], (std::vector<std::u16string>{u"Total", u"", u"", u"10.400", u""}));
    EXPECT_EQ(foot[1], (std::vector<std::u16string>{u"Weight", u"", u"", u"9.235", u""}));
    const TableRowArray& head = table->getHead();
    ASSERT_EQ(head.rowCount(), 3);
    EXPECT_EQ(Texts(head.rowAt(0)), (std::vector<std::u16string>{u"Mark 7", u"%%c12"}));
    EXPECT_EQ(head.rowAt(1)->firstCell()->kind(), 4);
    const TableCellStr* segments = static_cast<const TableCellStr*>(head.rowAt(2)->lastCell());
    ASSERT_EQ(segments->subCellCount(), 1);
    EXPECT_EQ(std::u16string(segments->subCell(0)->text()), u"x1");
}

// The free-length table: variant counts over the elements' rows, groups of equal variants, the title,
// diameter, segment labels and oblique columns, the summaries in the extended data, updates, filing.
#include "YlRcBarVertex.h"
#include "YlShBarFreeLengthTableBody.h"
#include "body_env.h"

namespace {

// The tests index cells by this order: n is cell 1 of a body row, and the segment texts start at
// cell 4, one cell for each segment column, though the head has one text for them all.
const std::vector<std::u16string> kHeads = {u"Item", u"n", u"L", u"nL", u"Segments"};

// Makes a body for the mark but no table yet; build() does that. "&I" in the sign stands for the
// mark's number, so mark 7 gets the title "Mark 7". The order of the summaries is the order of the
// foot rows.
YlShBarFreeLengthTableBodyPtr freeBody(const OdDbObjectId& item, const std::vector<SummTxtData>& summaries) {
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
    body->SetItemId(item);
    body->setSignItem(u"Mark &I");
    OdArray<SummTxtData*> list;
    // The array takes non-const pointers, hence the cast; it holds the addresses of the caller's
    // elements.
    for (const SummTxtData& s : summaries) list.append(const_cast<SummTxtData*>(&s));
    body->setSummDatas(list);
    return body;
}

}  // namespace

TEST_F(BodyTest, FreeLengthTableOfTheWorkedExample) {
    // Variants 2.0, 2.0 and 2.4 long; counts 2, 1.5 (shown 2, merged with the first) and 0.5 (shown 1).
    const OdDbObjectId item = freeMark(u"7", 0.012, 2.0, {0.0, 0.0, 0.4});
    const OdDbObjectId whole = element(1.0), half = element(0.5);
    // The last list gives each bar's variant, counted from 0. With the element counts 1 and 0.5,
    // variant 0 has 2 bars, variant 1 has 1 + 0.5 and variant 2 has 0.5.
    row(whole, item, 3, {0, 0, 1});
    row(half, item, 2, {1, 2});
    YlShBarFreeLengthTableBodyPtr body = freeBody(item, {SummTxtData(0, u"Total"), SummTxtData(1, u"Weight")});
    // No foot texts are passed: the two foot rows come from the summaries set on the body.
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {whole, half});
    const auto rows = BodyTexts(table.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"a", u"4", u"2.000", u"8.000", u"2.000"}));
    // The letter counts the groups, not the variants: the third variant is "b" because the first
    // two share "a".
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"b", u"1", u"2.400", u"2.400", u"2.400"}));
    const auto foot = FootTexts(table.get());
    ASSERT_EQ(foot.size(), 2u);
    // The totals use the counts as shown: 4 x 2.000 + 1 x 2.400 = 10.400. The exact counts would
    // give 3.5 x 2.0 + 0.5 x 2.4 = 8.2.
    EXPECT_EQ(foot[0], (std::vector<std::u16string>{u"Total", u"", u"", u"10.400", u""}));
    // The weight per metre is rounded before it is multiplied: 0.888 x 10.4 = 9.235, where the
    // unrounded 0.8878 would give 9.233.
    EXPECT_EQ(foot[1], (std::vector<std::u16string>{u"Weight", u"", u"", u"9.235", u""}));
    const TableRowArray& head = table->getHead();
    ASSERT_EQ(head.rowCount(), 3);
    EXPECT_EQ(Texts(head.rowAt(0)), (std::vector<std::u16string>{u"Mark 7", u"%%c12"}));
    EXPECT_EQ(head.rowAt(1)->firstCell()->kind(), 4);
    const TableCellStr* segments = static_cast<const TableCellStr*>(head.rowAt(2)->lastCell());
    ASSERT_EQ(segments->subCellCount(), 1);
    EXPECT_EQ(std::u16string(segments->subCell(0)->text()), u"x1");
}

// A row its cut does not list counts in its element's table; a row in no cut only in a table of the whole
// drawing (no element chosen), once.
TEST_F(BodyTest, FreeLengthTableCountsTheRowsNoCutListHolds) {
    const OdDbObjectId item = freeMark(u"7", 0.012, 2.0, {0.0, 0.4});
    const OdDbObjectId e = element(2.0);
    row(e, item, 1, {0});
    // The closing false keeps the row out of the cut's list. Its two bars of variant 1 still count
    // with the element's 2, which makes 4 in both cases.
    row(e, item, 2, {1, 1}, {}, false);
    // This row has no element, so no element count multiplies it: its one bar raises variant 0
    // from 2 to 3 when no element is chosen.
    row(OdDbObjectId(), item, 1, {0}, {}, false);
    const struct {
        bool chosen;
        const char16_t* first;
        const char16_t* second;
    } cases[] = {{true, u"2", u"4"}, {false, u"3", u"4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen ? "E chosen" : "the whole drawing");
        YlShBarFreeLengthTableBodyPtr body = freeBody(item, {});
        if (c.chosen) body->setElementIds(OdArray<OdDbObjectId>({e}));
        YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
        const auto rows = BodyTexts(table.get());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][1], c.first);
        EXPECT_EQ(rows[1][1], c.second);
    }
}

// Labels count from 1. Styles 0 and 1 put x or X before the number, 2 and 3 use small or capital
// letters that go on with two after z (26 is z, 27 is aa). An unknown style such as 9 falls back
// to x, and 258 acts as 2 because 258 - 256 = 2.
TEST_F(BodyTest, FreeLengthLabelsByStyle) {
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
    const struct {
        int style;
        int n;
        const char16_t* label;
    } cases[] = {{0, 1, u"x1"}, {0, 12, u"x12"}, {1, 3, u"X3"}, {2, 1, u"a"}, {2, 26, u"z"}, {2, 27, u"aa"},
                 {3, 28, u"AB"}, {9, 2, u"x2"}, {258, 2, u"b"}};
    for (const auto& c : cases) {
        body->setSegStyle(c.style);
        char16_t* label = nullptr;
        body->GetMask(label, c.n);
        EXPECT_EQ(std::u16string(label), c.label) << c.style << " " << c.n;
        // GetMask hands out a new buffer for each label, and the caller has to free it.
        std::free(label);
    }
    EXPECT_EQ(body->segStyle(), 2);  // the low eight bits
    char16_t name[16];
    body->setSegStyle(3);
    // Here the number counts from 0, unlike in GetMask: 27 is the 28th name, the same "AB" that
    // GetMask gives for 28.
    body->getSubItemName(27, name);
    EXPECT_EQ(std::u16string(name), u"AB");
}

TEST_F(BodyTest, FreeLengthTitleAndDiameterTexts) {
    const OdDbObjectId e = element(1.0);
    // Each "&I" is replaced, in capitals only; a lone "&" and "&i" stay as typed, and a null sign
    // gives an empty title. The diameter is in metres and shown in whole millimetres, 6.5 as 6.
    // Style 1 puts an R before the number, which style 0 leaves out for marks of the same steel
    // text. "%%c" is the drawing code of the diameter sign.
    const struct {
        const char16_t* sign;
        double d;
        int style;
        const char16_t* title;
        const char16_t* diameter;
    } cases[] = {{u"&", 0.012, 0, u"&", u"%%c12"},      {u"Pos &I", 0.0065, 0, u"Pos 5", u"%%c6"},
                 {u"&I&x&I", 0.012, 1, u"5&x5", u"%%cR12"}, {u"&i", 0.012, 0, u"&i", u"%%c12"},
                 {nullptr, 0.01, 0, u"", u"%%c10"}};
    for (const auto& c : cases) {
        const OdDbObjectId item = freeMark(u"5", c.d, 1.0, {0.0}, u"B500B,R");
        row(e, item, 1, {0});
        YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
        body->SetItemId(item);
        body->setSignItem(c.sign);
        body->setDiaStyle(c.style);
        YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
        EXPECT_EQ(Texts(table->getHead().rowAt(0)), (std::vector<std::u16string>{c.title, c.diameter}));
    }
    // A mark that does not open: no rows, the mask without the number, a diameter of 0.
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
    body->setSignItem(u"M&I");
    SummTxtData total(0, u"Total");
    body->setSummDatas(OdArray<SummTxtData*>({&total}));
    // The element still holds the rows of the loop's marks, so the empty body shows that none of
    // them is taken for a mark that is not set. The summary row stays, with a total of zero.
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
    EXPECT_EQ(Texts(table->getHead().rowAt(0)), (std::vector<std::u16string>{u"M", u"%%c0"}));
    EXPECT_TRUE(BodyTexts(table.get()).empty());
    EXPECT_EQ(FootTexts(table.get())[0], (std::vector<std::u16string>{u"Total", u"", u"", u"0.000", u""}));
}

TEST_F(BodyTest, FreeLengthGroupsFollowTheVariantsInOrder) {
    // Variants b and c are equal; d differs; a variant without bars between equal ones does not part them.
    const OdDbObjectId item = freeMark(u"3", 0.01, 1.0, {0.1, 0.2, 0.2, 0.5, 0.2, 0.2});
    const OdDbObjectId e = element(1.0);
    // The sixth bar has variant -1 and counts nowhere. Variant 3, 1.5 long, has no bar and gets no
    // row, so variants 1, 2, 4 and 5 join into one group of 4 bars: 4 x 1.2 = 4.8.
    row(e, item, 6, {0, 1, 2, 4, 5, -1});
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
    body->SetItemId(item);
    SummTxtData kinds[] = {SummTxtData(7, u"Note"), SummTxtData(1, u"kg")};
    body->setSummDatas(OdArray<SummTxtData*>({&kinds[0], &kinds[1]}));
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
    const auto rows = BodyTexts(table.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"a", u"1", u"1.100", u"1.100", u"1.100"}));
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"b", u"4", u"1.200", u"4.800", u"1.200"}));
    const auto foot = FootTexts(table.get());
    // A summary of kind 7 keeps its row and its text but gets no value.
    EXPECT_EQ(foot[0], (std::vector<std::u16string>{u"Note", u"", u"", u"", u""}));
    // 0.617 x 5.9
    EXPECT_EQ(foot[1][3], u"3.640");
}

TEST_F(BodyTest, FreeLengthUpdateFollowsWhatConcernsIt) {
    const OdDbObjectId item = freeMark(u"7", 0.012, 2.0, {0.0, 0.4});
    const OdDbObjectId other = mark(u"8", 0.01, 1.0);
    const OdDbObjectId e = element(1.0), elsewhere = element(1.0);
    const OdDbObjectId bars = row(e, item, 2, {0, 1});
    YlShBarFreeLengthTableBodyPtr body = freeBody(item, {SummTxtData(0, u"Total")});
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
    ASSERT_EQ(BodyTexts(table.get()).size(), 2u);
    // Extended data needs its application name registered in the drawing, so this comes before
    // setToXData.
    db->newRegApp(OdString(u"YLSHTABLE_OTHERDATA"));
    body->setToXData();
    const OdArray<OdDbObjectId> elements({e});

    // Nothing of the mark changed: the table stays as it is, even when its rows are gone.
    table->removeAllRow();
    // The emptied body is the marker: a rebuild would bring the two rows back. Neither changed id
    // concerns the table, as one element is not in the list in effect and the other id is a
    // different mark.
    body->UpdateTable(OdArray<OdDbObjectId>({elsewhere, other}), nullptr, elements);
    EXPECT_TRUE(BodyTexts(table.get()).empty());
    // A changed element in effect rebuilds it.
    body->UpdateTable(OdArray<OdDbObjectId>({e}), nullptr, elements);
    EXPECT_EQ(BodyTexts(table.get()).size(), 2u);
    // An erased bar row of the mark rebuilds it too.
    {
        // The inner block lets go of the row before the update has to look at it.
        OdDbObjectPtr r = bars.safeOpenObject(OdDb::kForWrite);
        r->erase(true);
    }
    // The changed id is that of the erased row itself. With its bars gone the body is empty, yet
    // the summary row is still written.
    body->UpdateTable(OdArray<OdDbObjectId>({bars}), nullptr, elements);
    EXPECT_TRUE(BodyTexts(table.get()).empty());
    EXPECT_EQ(FootTexts(table.get())[0][0], u"Total");

    // The mark replaced by one that is no longer free-length: table and body go.
    body->SetItemId(other);
    body->setItemIdChanged(true);
    // The list of changed ids is empty, so the flag set above is what makes the update act. It is
    // cleared on the way, and both objects can still be asked because the pointers here hold them.
    body->UpdateTable(OdArray<OdDbObjectId>(), nullptr, elements);
    EXPECT_FALSE(body->itemIdChanged());
    EXPECT_TRUE(table->isErased());
    EXPECT_TRUE(body->isErased());
}

TEST_F(BodyTest, FreeLengthObliqueSegmentGetsTwoColumns) {
    // Segment 0 along x and the oblique segment 1 both vary, each in its own way: marks 1 and 2.
    YlRcBarVertexArray a;
    // The second segment runs 0.5 along x and 1 across it, so its length is the root of 1.25,
    // 1.118.
    for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1.5, 1, 0)})
        a.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.001,
                                                 0.001, 0.001, u"9", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                           kOdRxObjAttach);
    ASSERT_EQ(d->solveBar(false, false), 0);
    d->barFreeLengthItem = true;
    d->subItemNaming = 1;
    for (double shift : {0.0, 0.2}) {
        auto* record = new YlRcDistVector(d->vertices);
        // Moving the middle vertex by 0.2 along x makes segment 0 1.2 long and leaves the oblique
        // one 0.3 along x: the root of 0.09 + 1 is 1.044. The component across x stays 1.000.
        record->vectors[1] = OdGeVector3d(shift, 0, 0);
        d->appendDistVec(record);
    }
    const OdDbObjectId item = db->addOdDbObject(d.get());
    const OdDbObjectId e = element(1.0);
    row(e, item, 2, {0, 1});
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
    body->SetItemId(item);
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
    const TableCellStr* segments = static_cast<const TableCellStr*>(table->getHead().rowAt(2)->lastCell());
    ASSERT_EQ(segments->subCellCount(), 1);
    std::vector<std::u16string> labels = {segments->subCell(0)->text()};
    // The labels after the first hang on the one sub cell as its next cells, so the sub cell count
    // alone does not tell how many columns there are.
    for (int32_t i = 0; i < segments->subCell(0)->nextCellCount(); ++i)
        labels.emplace_back(segments->subCell(0)->nextCell(i)->text());
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"x1", u"x2", u"x3", u"x4"}));
    const auto rows = BodyTexts(table.get());
    ASSERT_EQ(rows.size(), 2u);
    // Segment lengths, then the oblique segment's components along and across x.
    EXPECT_EQ(std::vector<std::u16string>(rows[0].begin() + 4, rows[0].end()),
              (std::vector<std::u16string>{u"1.000", u"1.118", u"0.500", u"1.000"}));
    EXPECT_EQ(std::vector<std::u16string>(rows[1].begin() + 4, rows[1].end()),
              (std::vector<std::u16string>{u"1.200", u"1.044", u"0.300", u"1.000"}));
}

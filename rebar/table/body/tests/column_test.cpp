// The column table: pieces over elements and layers, the fifteen cells, the foot sums by kind, the
// bending diameters, the update, filing and copies.
#include "body_env.h"

#include "YlRcBarBaseDefinition.h"
#include "YlRcBarVertex.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarRowTableBody.h"
#include "DbHostAppServices.h"
#include "yard_rings.h"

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

namespace {

// The protected column codes, for the tests.
struct Exposed : YlShBarTableBody {
    using YlShBarTableBody::GetColumnPrec;
    using YlShBarTableBody::GetColumnUnits;
};

std::u16string piecesOf(const YlShTable* table, size_t row = 0) {
    const auto rows = BodyTexts(table);
    return row < rows.size() ? rows[row][1] : u"(no row)";
}

}  // namespace

TEST_F(BodyTest, ColumnPiecesRoundStartedPiecesUpAndSkipNone) {
    const struct {
        double count;
        int singles;
        const char16_t* pieces;
    } cases[] = {{1.2, 2, u"3"}, {3.0000005, 1, u"3.0000005"}, {0.5, 1, u"1"}, {1.0, 3, u"3"}, {0.0, 2, u"(no row)"}};
    for (const auto& c : cases) {
        const OdDbObjectId e = element(c.count);
        const OdDbObjectId m = mark(u"1", 0.01, 1.0);
        for (int i = 0; i < c.singles; ++i) single(e, m);
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        YlShTablePtr table = build(body.get(), kHeads, {u"Sum"}, 1, {e});
        EXPECT_EQ(piecesOf(table.get()), c.pieces) << c.count;
        // The head and the foot are built whatever the rows.
        EXPECT_EQ(table->getHeadRow(-1)->cellCount(), static_cast<int32_t>(kHeads.size()));
        EXPECT_EQ(table->FootRows(), 1);
    }
}

TEST_F(BodyTest, ColumnLayerFilterAndOverwrittenCounts) {
    const OdDbObjectId a = layer(u"A"), b = layer(u"B"), c = layer(u"C");
    const OdDbObjectId e = element(2.0);
    const OdDbObjectId m = filedMark(u"1", 0.01, 1.0);
    row(e, m, 3, {}, a);
    single(e, m, b);
    const OdDbObjectId plain = mark(u"2", 0.012, 1.0);
    single(e, plain, b);
    struct Case {
        std::vector<OdDbObjectId> layers;
        bool overwritten;
        bool include;
        std::vector<std::u16string> pieces;  // marks 1 and 2, none when a mark has no row
    } cases[] = {
        {{}, false, true, {u"8", u"2"}},     {{a}, false, true, {u"6"}},        {{b}, false, true, {u"2", u"2"}},
        {{c}, false, true, {}},              {{}, true, true, {u"14", u"2"}},   {{c}, true, true, {u"14"}},
        {{c}, true, false, {}},              {{b}, true, false, {u"2"}},
    };
    for (const Case& k : cases) {
        {
            YlRcFormworkPtr f = YlRcFormwork::cast(e.safeOpenObject(OdDb::kForWrite));
            EXPECT_EQ(f->SetDefOverCount(m, k.overwritten ? 7 : 0), 0);
        }
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        OdArray<OdDbObjectId> layers;
        for (const OdDbObjectId& l : k.layers) layers.append(l);
        body->setLayerIds(layers);
        body->setInclOverwritten(k.include);
        // The element's number counts only for a mark the bar plug-in lists as overwritten.
        {
            YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(m.safeOpenObject(OdDb::kForWrite));
            d->setCountOverwrite(k.overwritten);
        }
        YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
        std::vector<std::u16string> pieces;
        for (const auto& r : BodyTexts(table.get())) pieces.push_back(r[1]);
        EXPECT_EQ(pieces, k.pieces) << k.layers.size() << k.overwritten << k.include;
    }
}

TEST_F(BodyTest, ColumnBendingAndAnchorDiameters) {
    struct Case {
        std::vector<double> radii;  // one per vertex of an open bar (2 at least)
        double anchors[2];
        bool millimetres;
        const char16_t* bending;
        const char16_t* anchor;
        int32_t types[2] = {1, 1};
    } cases[] = {
        {{0, 0.016, 0.024, 0}, {0, 0}, false, u"32 - 48", u""},
        {{0, 0.016, 0.024, 0}, {0, 0}, true, u"32 - 48", u""},
        {{0, 0.009, 0.009, 0}, {4, 4}, false, u"0.018", u"0.04"},
        {{0, 0.009, 0.009, 0}, {4, 4}, true, u"18", u"40"},
        // Rounding noise does not cost the last millimetre: 3 x 18 mm and 5 x 22 mm.
        {{0, 1.5 * 0.018, 0}, {4, 5}, true, u"54", u"40 - 50"},
        {{0, 2.5 * 0.022, 0}, {5, 4}, true, u"110", u"50 - 40"},
        {{0, 0, 1e-9, 0}, {0, 0}, true, u"", u""},
        // The column generator bends every vertex by 3.5 d, the ends too (16 mm: 0.028); some drawings hold
        // its bars bent at the inner vertices only. Either way an end bends nothing: a straight bar shows no
        // bending diameter, a hooked or a cranked one its inner bends, and an end's radius widens no range.
        {{0.028, 0.028}, {0, 0}, true, u"", u""},
        {{0.028, 0.028, 0.028}, {0, 0}, true, u"56", u""},
        {{0, 0.028, 0}, {0, 0}, true, u"56", u""},
        {{0.028, 0.028, 0.028, 0.028}, {0, 0}, true, u"56", u""},
        {{0, 0.028, 0.028, 0}, {0, 0}, true, u"56", u""},
        {{0.04, 0.028, 0.01}, {0, 0}, true, u"56", u""},
        // An end without anchorage has no bending diameter, whatever factor it keeps (a straight bar of the
        // column generator keeps 2.5; one of the bar dialog the factor the anchor dialog last gave). A type
        // below 0 (a damaged file) anchors nothing, as for the length.
        {{0, 0}, {2.5, 2.5}, true, u"", u"", {0, 0}},
        {{0, 0}, {4, 2.5}, true, u"", u"40", {1, 0}},
        {{0, 0}, {2.5, 5}, true, u"", u"50", {0, 7}},
        {{0, 0}, {4, 2.5}, true, u"", u"40", {1, -1}},
        {{0, 0}, {2.5, 5}, true, u"", u"", {-3, -1}},
    };
    for (const Case& c : cases) {
        const OdDbObjectId m = bentMark(u"1", 0.01, static_cast<int>(c.radii.size()));
        {
            YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(m.safeOpenObject(OdDb::kForWrite));
            ASSERT_EQ(d->vertices->length(), static_cast<int>(c.radii.size()));
            for (int i = 0; i < d->vertices->length(); ++i) d->vertices->getAt(i)->fillet = c.radii[i];
            for (int end = 0; end < 2; ++end) {
                d->anchors[end].type = c.types[end];
                d->anchors[end].bendDiameter = c.anchors[end];
            }
        }
        const OdDbObjectId elementOfCase = element(1.0);
        single(elementOfCase, m);
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        OdArray<int32_t> flags;
        for (int i = 0; i < 11; ++i) flags.append(c.millimetres ? 1 : 0);
        body->SetColumnUnitFlags(flags);
        YlShTablePtr table = build(body.get(), kHeads, {}, -1, {elementOfCase});
        const auto rows = BodyTexts(table.get());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][13], c.bending) << c.radii.size() << " " << c.radii[0];
        EXPECT_EQ(rows[0][14], c.anchor) << c.types[0] << " " << c.types[1];
    }
}

TEST_F(BodyTest, ColumnCodesOfPrecisionAndUnit) {
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    const Exposed* exposed = static_cast<const Exposed*>(body.get());
    body->SetColumnPrecs(OdArray<int32_t>({2, 6, -1, 0}));
    const int precs[][2] = {{0, 2}, {1, 3}, {2, 0}, {3, 0}, {4, 3}, {7, 3}, {-1, 3}};
    for (const auto& p : precs) EXPECT_EQ(exposed->GetColumnPrec(p[0]), p[1]) << p[0];
    body->SetColumnUnitFlags(OdArray<int32_t>({1, 0, 1, 1, 1, 1}));
    const int units[][2] = {{0, 3}, {1, 1}, {2, 3}, {3, 3}, {4, -1}, {5, 3}, {6, -1}, {7, -1}, {8, 1}, {9, 1},
                            {10, 1}, {11, -1}, {-1, -1}};
    for (const auto& u : units) EXPECT_EQ(exposed->GetColumnUnits(u[0]), u[1]) << u[0];
}

TEST_F(BodyTest, ColumnFreeLengthMarkShowsNoLength) {
    const OdDbObjectId m = freeMark(u"4", 0.01, 2.0, {0.0, 0.5});
    const OdDbObjectId e = element(1.0);
    row(e, m, 2, {0, 1});
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
    const auto rows = BodyTexts(table.get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][6], u"-x-");
    // The total is the sum of the mark's bars, 2.0 + 2.5.
    EXPECT_EQ(rows[0][8], u"4.500");
}

// A free-length mark's total length and weight in the column and row tables sum its bars over the table's
// elements, each element by its count, as its free-length table does; one bar's weight (wL) stays that of
// the mark's mean bar. A plain mark beside keeps its n x L.
TEST_F(BodyTest, FreeLengthMarkTotalsSumItsBarsElementByElement) {
    // Bars 2.0, 2.0, 2.4 and 2.8 in E1 (counted once), 2.4 and 2.4 on layer A in E2 (twice); the mean
    // bar is 14 / 6 long whatever the counts. Mark 6 is 1.5 long, one bar on A in E2.
    const OdDbObjectId item = filedFreeMark(u"5", 0.012, 2.0, {0.0, 0.4, 0.8});
    const OdDbObjectId plain = mark(u"6", 0.012, 1.5);
    const OdDbObjectId a = layer(u"A");
    const OdDbObjectId e1 = element(1.0, u"E1"), e2 = element(2.0, u"E2");
    row(e1, item, 4, {0, 0, 1, 2});
    row(e2, item, 2, {1, 1}, a);
    single(e2, plain, a);
    const struct {
        const char* name;
        std::vector<OdDbObjectId> elements;
        bool onA;
        int32_t overwritten;  // E1's pieces of mark 5, 0 for none
        const char16_t* pieces;
        const char16_t* length;
        const char16_t* weight;
        const char16_t* total;  // the weight of both marks
    } cases[] = {
        {"both elements", {e1, e2}, false, 0, u"8", u"18.800", u"16.694", u"19.358"},
        {"E1 alone", {e1}, false, 0, u"4", u"9.200", u"8.170", u"8.170"},
        {"E2 alone", {e2}, false, 0, u"4", u"9.600", u"8.525", u"11.189"},
        {"layer A", {e1, e2}, true, 0, u"4", u"9.600", u"8.525", u"11.189"},
        // E1's 3 pieces at the mean of its own bars, 2.3.
        {"E1's count overwritten", {e1, e2}, false, 3, u"7", u"16.500", u"14.652", u"17.316"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            YlRcFormworkPtr f = YlRcFormwork::cast(e1.safeOpenObject(OdDb::kForWrite));
            EXPECT_EQ(f->SetDefOverCount(item, c.overwritten), 0);
            YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(item.safeOpenObject(OdDb::kForWrite));
            d->setCountOverwrite(c.overwritten != 0);
        }
        const OdArray<OdDbObjectId> layers = c.onA ? OdArray<OdDbObjectId>({a}) : OdArray<OdDbObjectId>();
        YlShBarTableBodyPtr columnBody = YlShBarTableBody::createObject();
        columnBody->setLayerIds(layers);
        YlShTablePtr column = build(columnBody.get(), kHeads, {u"Sum"}, 9, c.elements);
        const auto rows = BodyTexts(column.get());
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows[0][0], u"5");
        EXPECT_EQ(counted(rows[0]),
                  (std::vector<std::u16string>{c.pieces, u"0.012", u"-x-", u"0.888", c.length, c.weight, u"2.072"}));
        if (rows.size() > 1)
            EXPECT_EQ(counted(rows[1]),
                      (std::vector<std::u16string>{u"2", u"0.012", u"1.500", u"0.888", u"3.000", u"2.664", u"1.332"}));
        EXPECT_EQ(FootTexts(column.get())[0][9], c.total);

        YlShBarRowTableBodyPtr rowBody = YlShBarRowTableBody::createObject();
        rowBody->setLayerIds(layers);
        YlShTablePtr byRow = build(rowBody.get(), {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"},
                                   {u"Length", u"Weight per m", u"Weight", u"Total"}, -1, c.elements);
        const auto lines = BodyTexts(byRow.get());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0][4], u"-x-");
        EXPECT_EQ(lines[0][5], c.length);
        // One column of 12 mm: its weight is both marks'.
        EXPECT_EQ(FootTexts(byRow.get())[2][5], c.total);
    }
}

TEST_F(BodyTest, ColumnUpdateKeepsHeadTextsAndWidthsTogether) {
    const OdDbObjectId m = mark(u"1", 0.01, 1.0);
    const OdDbObjectId e = element(1.0);
    single(e, m);
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    YlShTablePtr table = build(body.get(), kHeads, {u"Sum"}, 8, {e});
    // The user empties the third heading and widens the fourth; a second bar comes.
    {
        std::unique_ptr<TableRow> head(new TableRow());
        int i = 0;
        for (const auto& h : kHeads) {
            TableCellStr* cell = new TableCellStr(i == 2 ? nullptr : h.c_str());
            cell->setFixedWidth(i == 3 ? 7.5 : 0.0);
            head->appendCell(cell);
            ++i;
        }
        table->setHeadRow(*head, -1);
    }
    single(e, m);
    body->UpdateTable({}, nullptr, OdArray<OdDbObjectId>({e}));
    const TableRow* head = table->getHeadRow(-1);
    ASSERT_EQ(head->cellCount(), static_cast<int32_t>(kHeads.size()));
    EXPECT_EQ(head->cellAt(2)->text(), nullptr);
    EXPECT_EQ(std::u16string(head->cellAt(3)->text()), u"md");
    EXPECT_EQ(head->cellAt(3)->fixedWidth(), 7.5);
    EXPECT_EQ(piecesOf(table.get()), u"2");
    // The sum kind comes back from the foot row.
    EXPECT_EQ(FootTexts(table.get())[0][8], u"2.000");
}

TEST_F(BodyTest, ColumnMissingWidthsAreAutomatic) {
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    YlShTablePtr table = YlShTable::createObject();
    TableFootData foot;
    for (const char16_t* h : {u"a", u"b", u"c"}) foot.appendHeadText(h);
    foot.columnWidths.append(4.0);
    body->makeTable(table.get(), &foot, {});
    const TableRow* head = table->getHeadRow(-1);
    ASSERT_EQ(head->cellCount(), 3);
    EXPECT_EQ(head->cellAt(0)->fixedWidth(), 4.0);
    EXPECT_EQ(head->cellAt(2)->fixedWidth(), 0.0);
}

TEST_F(BodyTest, ColumnBaseDefinitionCountsOnePiece) {
    const OdDbObjectId baseId = baseMark();
    const OdDbObjectId yardId = yardOf(baseId, u"5");
    const OdDbObjectId l = layer(u"L"), other = layer(u"O");
    const OdDbObjectId e = element(3.0);
    row(e, yardId, 4, {}, l);
    single(e, yardId, l);
    for (const std::vector<OdDbObjectId>& layers :
         std::vector<std::vector<OdDbObjectId>>{{}, {l}, {other}}) {
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        OdArray<OdDbObjectId> filter;
        for (const OdDbObjectId& id : layers) filter.append(id);
        body->setLayerIds(filter);
        YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e});
        if (layers.size() == 1 && layers[0] == other) {
            EXPECT_TRUE(body->definitionIds().empty());
            continue;
        }
        // The yard members count under their base, as one piece.
        ASSERT_EQ(body->definitionIds().size(), 1u);
        EXPECT_EQ(body->definitionIds()[0], baseId);
        EXPECT_EQ(piecesOf(table.get()), u"1");
    }
}

// Yard rings tally under the base that lists them, one piece each base, read back (their records name no
// base) and after U of a join (the ring names that base in memory still) as when they were placed.
TEST_F(BodyTest, ColumnYardRingsTallyUnderTheBaseListingThem) {
    const OdDbObjectId a = yardrings::fileBase(db.get(), u"12"), b = yardrings::fileBase(db.get(), u"13"),
                       joinedOnce = yardrings::fileBase(db.get(), u"14");
    const OdDbObjectId e = element(2.0);
    YlRcFormworkCut::cast(cutOf(e).safeOpenObject(OdDb::kForWrite))
        ->setCoordSystem(OdGePoint3d(4000, 2500, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                         OdGeVector3d::kZAxis);
    const OdDbObjectId loose = yardrings::fileRing(db.get(), u"4");
    for (const OdDbObjectId& ring : {yardrings::fileRing(db.get(), u"1", a), yardrings::fileRing(db.get(), u"2", a),
                                     yardrings::fileRing(db.get(), u"3", b), loose})
        single(e, ring);
    // The tallied definitions by handle, with their pieces.
    const auto tallied = [&]() {
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        build(body.get(), kHeads, {}, -1, {db->getOdDbObjectId(e.getHandle())});
        std::vector<std::pair<OdUInt64, double>> out;
        for (unsigned i = 0; i < body->definitionIds().size(); ++i)
            out.emplace_back(OdUInt64(body->definitionIds()[i].getHandle()),
                             i < body->pieceCounts().size() ? body->pieceCounts()[i] : -1.0);
        return out;
    };
    const std::vector<std::pair<OdUInt64, double>> placed = tallied();
    // The ring no base lists tallies as a mark of its own: its bar in the element counted twice.
    ASSERT_EQ(placed, (std::vector<std::pair<OdUInt64, double>>{{OdUInt64(a.getHandle()), 1.0},
                                                                  {OdUInt64(b.getHandle()), 1.0},
                                                                  {OdUInt64(loose.getHandle()), 2.0}}));
    const OdDbDatabasePtr drawn = db;
    db = yardrings::readBack(drawn.get());
    oddbHostAppServices()->setWorkingDatabase(db.get());
    EXPECT_EQ(tallied(), placed) << "read back";
    db = drawn;
    oddbHostAppServices()->setWorkingDatabase(db.get());
    yardrings::joinAndUndo(joinedOnce, loose);
    EXPECT_EQ(tallied(), placed) << "after U of a join";
}

// A mark's many references across elements, interleaved with other marks, an erased mark and yard
// members of one base: each definition tallies where its first reference puts it, the erased one never.
TEST_F(BodyTest, ColumnMarksOfManyReferencesInOrderOfTheirFirstReference) {
    const OdDbObjectId baseId = baseMark();
    const OdDbObjectId a = mark(u"1", 0.012, 2.5), b = mark(u"2", 0.010, 3.2), gone = mark(u"3", 0.008, 1.0);
    const OdDbObjectId y1 = yardOf(baseId, u"5"), y2 = yardOf(baseId, u"6");
    const OdDbObjectId e1 = element(2.0), e2 = element(3.0);
    single(e1, b);
    single(e1, a);
    single(e1, gone);
    row(e1, b, 3);
    single(e1, y1);
    single(e2, y2);
    single(e2, a);
    single(e2, gone);
    single(e2, b);
    row(e2, a, 4);
    single(e2, y1);
    gone.safeOpenObject(OdDb::kForWrite)->erase();
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    YlShTablePtr table = build(body.get(), kHeads, {}, -1, {e1, e2});
    ASSERT_EQ(body->definitionIds().size(), 3u);
    EXPECT_EQ(body->definitionIds()[0], b);
    EXPECT_EQ(body->definitionIds()[1], a);
    EXPECT_EQ(body->definitionIds()[2], baseId);
    // b: (1 + 3) x 2 + 1 x 3; a: 1 x 2 + (1 + 4) x 3; the yard members count under their base as one piece.
    ASSERT_EQ(body->pieceCounts().size(), 3u);
    EXPECT_EQ(body->pieceCounts()[0], 11.0);
    EXPECT_EQ(body->pieceCounts()[1], 17.0);
    EXPECT_EQ(body->pieceCounts()[2], 1.0);

    // An element listed again counts its references again, at its one count: b (4 + 4) x 2 + 1 x 3,
    // a (1 + 1) x 2 + 5 x 3, in the order of the first references still.
    YlShBarTableBodyPtr twice = YlShBarTableBody::createObject();
    build(twice.get(), kHeads, {}, -1, {e1, e2, e1});
    ASSERT_EQ(twice->definitionIds().size(), 3u);
    EXPECT_EQ(twice->definitionIds()[0], b);
    EXPECT_EQ(twice->definitionIds()[1], a);
    EXPECT_EQ(twice->definitionIds()[2], baseId);
    ASSERT_EQ(twice->pieceCounts().size(), 3u);
    EXPECT_EQ(twice->pieceCounts()[0], 19.0);
    EXPECT_EQ(twice->pieceCounts()[1], 19.0);
    EXPECT_EQ(twice->pieceCounts()[2], 1.0);
}

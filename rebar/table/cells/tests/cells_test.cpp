// Cells and rows: the natural order of texts and the sorting of rows, measuring and wrapping, header
// trees and their export to a spreadsheet, copies by kind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Excel.h"
#include "TableCellScheme.h"
#include "cells_env.h"
#include "win/text.h"

namespace {

TableRow* keyRow(const char16_t* key, int32_t arrival) {
    auto* row = new TableRow;
    row->appendCell(new TableCellStr(key));
    row->appendCell(new TableCellInt(arrival));
    return row;
}

std::vector<std::u16string> keys(const TableRowArray& rows) {
    std::vector<std::u16string> out;
    for (TableRow* r = rows.firstRow(); r; r = r->next()) {
        std::u16string key = r->cellAt(0)->text();
        out.push_back(key + u"#" + win::intToText(r->cellAt(1)->intValue()));
    }
    return out;
}

// Texts that begin with a digit come first, by number then letters; the others by letters then number.
// Rows with equal keys keep the order they came in; a list without a sort column keeps every arrival.
TEST_F(CellsTest, RowsSortByTheNaturalOrderOfTheirKey) {
    struct Case {
        const char* what;
        int32_t sortColumn;
        std::vector<const char16_t*> arrivals;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"digits first", 0, {u"10", u"2", u"A1", u"1"}, {u"1#3", u"2#1", u"10#0", u"A1#2"}},
        {"letters then number", 0, {u"B1", u"A10", u"A9"}, {u"A9#2", u"A10#1", u"B1#0"}},
        {"equal keys in arrival order", 0, {u"5", u"3", u"5", u"3"}, {u"3#1", u"3#3", u"5#0", u"5#2"}},
        {"no sort column", -1, {u"10", u"2", u"A1", u"1"}, {u"10#0", u"2#1", u"A1#2", u"1#3"}},
    };
    for (const Case& c : cases) {
        TableRowArray rows;
        rows.setSortColumn(c.sortColumn);
        for (size_t i = 0; i < c.arrivals.size(); ++i) rows.appendRow(keyRow(c.arrivals[i], int32_t(i)));
        EXPECT_EQ(keys(rows), c.expected) << c.what;
    }

    // The cells' own comparisons: a text against a number takes the number written out.
    TableCellStr ten(u"10"), a1(u"A1"), none;
    EXPECT_TRUE(a1.greaterThan(ten));
    EXPECT_FALSE(ten.greaterThan(a1));
    EXPECT_TRUE(ten.equalTo(TableCellInt(10)));
    EXPECT_TRUE(TableCellStr(u"2.500000").equalTo(TableCellDbl(2.5)));
    EXPECT_FALSE(none.greaterThan(ten));
    EXPECT_FALSE(none.equalTo(none));
    EXPECT_TRUE(none.lessThan(ten));

    // resort puts a list back in order after its keys changed.
    TableRowArray rows;
    rows.setSortColumn(0);
    for (const char16_t* key : {u"1", u"2", u"3"}) rows.appendRow(keyRow(key, 0));
    static_cast<TableCellStr*>(rows.rowAt(0)->cellAt(0))->setText(u"9");
    rows.resort();
    EXPECT_EQ(keys(rows), (std::vector<std::u16string>{u"2#0", u"3#0", u"9#0"}));
}

// A row read back keeps the stored order of its cells, even when it sorts its cells, and its byte.
TEST_F(CellsTest, StoredRowKeepsItsCellOrderAndSortedByte) {
    TableRow row(0);
    for (const char16_t* text : {u"C", u"A1", u"1"}) row.appendCell(new TableCellStr(text));
    row.setSorted(1);
    OdDbMemoryFilerPtr filer = strictFiler();
    row.dwgOut(filer.get());
    filer->rewind();
    TableRow back(0);
    ASSERT_EQ(back.dwgIn(filer.get()), eOk);
    EXPECT_EQ(back.sorted(), 1);
    ASSERT_EQ(back.cellCount(), 3);
    EXPECT_EQ(std::u16string(back.cellAt(0)->text()), u"C");
    EXPECT_EQ(std::u16string(back.cellAt(2)->text()), u"1");
    // New cells of a sorted row go before the first greater one.
    back.appendCell(new TableCellStr(u"2"));
    EXPECT_EQ(std::u16string(back.cellAt(0)->text()), u"2");
}

// Cells and rows are linked in and out at any place; the last one follows, and a place past the end
// links nothing.
TEST_F(CellsTest, RowsAndListsLinkAndUnlink) {
    TableRow row;
    auto texts = [&row] {
        std::u16string all;
        for (TableCell* c = row.firstCell(); c; c = c->next()) all += c->text();
        return all + u"|" + (row.lastCell() ? row.lastCell()->text() : u"-");
    };
    for (const char16_t* t : {u"b", u"d"}) row.appendCell(new TableCellStr(t));
    EXPECT_TRUE(row.insertCellAt(0, new TableCellStr(u"a")));
    EXPECT_TRUE(row.insertCellAt(2, new TableCellStr(u"c")));
    TableCellStr extra(u"x");
    EXPECT_FALSE(row.insertCellAt(4, &extra));
    EXPECT_EQ(texts(), u"abcd|d");
    row.removeCellAt(3);
    EXPECT_EQ(texts(), u"abc|c");
    row.removeCellAt(0);
    row.removeCellAt(7);
    EXPECT_EQ(texts(), u"bc|c");
    row.appendCell(new TableCellStr(u"e"));
    EXPECT_EQ(texts(), u"bce|e");
    EXPECT_EQ(row.cellCount(), 3);
    int32_t at = -1;
    EXPECT_TRUE(row.findEqualCell(TableCellStr(u"e"), at, 1));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(row.findEqualCell(TableCellStr(u"b"), at, 1));

    TableRowArray rows;
    for (const char16_t* key : {u"1", u"3"}) rows.appendRow(keyRow(key, 0));
    const std::unique_ptr<TableRow> two(keyRow(u"2", 0));
    rows.insertCopyAt(1, *two);
    rows.removeRowAt(2);
    rows.appendRow(keyRow(u"4", 1));
    EXPECT_EQ(keys(rows), (std::vector<std::u16string>{u"1#0", u"2#0", u"4#1"}));
    EXPECT_EQ(rows.lastRow()->cellAt(1)->intValue(), 1);
    int32_t r = -1, c = -1;
    EXPECT_TRUE(rows.findEqualCell(TableCellInt(1), r, c));
    EXPECT_EQ(r, 0);  // the key "1" of the first row equals the integer 1
    EXPECT_EQ(c, 0);
    rows.removeAll();
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.lastRow(), nullptr);
}

// Rows are read by index walking on from the last row read; every change of the list starts the walk
// again from its head, so an index always names the row at that place now.
TEST_F(CellsTest, RowsByIndexFollowEveryChangeOfTheList) {
    TableRowArray rows;
    std::vector<std::u16string> expected;
    for (int i = 0; i < 6; ++i) {
        rows.appendRow(keyRow(u"k", i));
        expected.push_back(u"k#" + win::intToText(i));
    }
    auto at = [&rows](int32_t i) {
        const TableRow* r = rows.rowAt(i);
        return r ? r->cellAt(0)->text() + std::u16string(u"#") + win::intToText(r->cellAt(1)->intValue())
                 : std::u16string(u"-");
    };
    auto matches = [&] {
        // Forward, backward and then forward again from the middle.
        for (int32_t i = 0; i < rows.rowCount(); ++i) EXPECT_EQ(at(i), expected[i]) << i;
        for (int32_t i = rows.rowCount(); i-- > 0;) EXPECT_EQ(at(i), expected[i]) << i;
        for (int32_t i = rows.rowCount() / 2; i < rows.rowCount(); ++i) EXPECT_EQ(at(i), expected[i]) << i;
        EXPECT_EQ(at(rows.rowCount()), u"-");
        EXPECT_EQ(at(-1), u"-");
    };
    matches();
    EXPECT_EQ(at(4), expected[4]);  // the walk now stands at 4
    rows.removeRowAt(2);
    expected.erase(expected.begin() + 2);
    matches();
    EXPECT_EQ(at(3), expected[3]);
    const std::unique_ptr<TableRow> extra(keyRow(u"x", 9));
    rows.insertCopyAt(1, *extra);
    expected.insert(expected.begin() + 1, u"x#9");
    matches();
    TableRowArray other;
    other.appendRow(keyRow(u"o", 7));
    EXPECT_EQ(at(5), expected[5]);
    rows.takeRows(other);
    expected = {u"o#7"};
    matches();
    EXPECT_EQ(other.rowAt(0), nullptr);
    rows.clear();
    EXPECT_EQ(rows.rowAt(0), nullptr);
}

// Wrapping breaks at the last blank that fits and marks the breaks as soft breaks; measuring again starts
// from the text, so breaks never add up. Without a fixed width nothing wraps.
TEST_F(CellsTest, TextCellsMeasureAndWrap) {
    TableCell::setColumnMarginFactor(0.25);  // 0.25 on each side
    TableCellStr lines(u"m\nmmm");
    lines.measure(true, style, &units, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(lines.wantedWidth(), 3.5);
    EXPECT_EQ(shown(&lines), u"m\nmmm");
    lines.measure(false, style, &units, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(lines.width(), 3.5);

    TableCellStr words(u"mm mm mm");
    words.setFixedWidth(5.5);  // 5.0 inside the margins: "mm mm" is 4.5, "mm mm mm" 7.0
    for (int pass = 0; pass < 2; ++pass) {
        words.measure(true, style, &units, nullptr, 0, 0);
        EXPECT_EQ(shown(&words), u"mm mm\x0Bmm") << "pass " << pass;
        EXPECT_DOUBLE_EQ(words.wantedWidth(), 5.0);
        EXPECT_EQ(words.ownLineCount(), 2);
    }
    words.measure(false, style, &units, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(words.width(), 5.5);
    words.setWrap(false);
    words.measure(true, style, &units, nullptr, 0, 0);
    EXPECT_EQ(shown(&words), u"mm mm mm");

    // The wrapping itself: a word wider than the width keeps a line of its own; line feeds stay.
    struct Case {
        std::u16string text;
        double available;
        std::u16string wrapped;
        double widest;
    } cases[] = {
        {u"mm mm mm", 5.0, u"mm mm\x0Bmm", 4.5},
        {u"mmmmmm m", 3.0, u"mmmmmm\x0Bm", 6.0},
        {u"m m\nmm mm", 2.6, u"m m\nmm\x0Bmm", 2.5},
        {u"m\x0Bm", 10.0, u"m m", 2.5},
        {u"", 1.0, u"", 0.0},
    };
    for (Case& c : cases) {
        std::u16string text = c.text;
        EXPECT_DOUBLE_EQ(TableCell::wrapText(text, c.available, style), c.widest) << utf8(c.text);
        EXPECT_EQ(text, c.wrapped) << utf8(c.text);
    }

    EXPECT_EQ(TableCell::countLines(u"a\nb\x0B" u"c"), 3);
    EXPECT_EQ(TableCell::getLine(2, u"a\nb\x0B" u"cd"), u"cd");
    EXPECT_EQ(TableCell::getLine(3, u"a\nb"), u"");
    EXPECT_EQ(TableCell::softBreaksToLineFeeds(u"a\x0B" u"b"), u"a\nb");
    TableCell::setRowMarginFactor(0.5);
    EXPECT_DOUBLE_EQ(TableCell::textBlockHeight(u"a\nb", style), 2 * 1.0 + 2 * 2 * 0.5);
}

// A number is formatted by the base plug-in with its precision and unit; its width holds the text and
// the margins, never less than the fixed width, whether the display text is made or not.
TEST_F(CellsTest, NumberCellsFormatThroughTheBasePlugIn) {
    TableCell::setColumnMarginFactor(0.5);
    for (double fixed : {0.0, 100.0}) {
        for (bool make : {true, false}) {
            TableCellDbl number(2.5);
            number.setPrecision(3);
            number.setUnitType(Cell::kUnitsNone);
            number.setFixedWidth(fixed);
            number.measure(make, style, &units, nullptr, 0, 0);
            EXPECT_EQ(shown(&number), make ? u"2.500" : u"(none)");
            EXPECT_DOUBLE_EQ(number.width(), std::max(width(u"2.500") + 1.0, fixed)) << fixed << make;
        }
    }
    TableCellDbl metres(2.5);
    metres.setUnitType(Cell::kUnitsMillimetres);
    metres.setPrecision(0);
    std::u16string text;
    metres.formatText(text, &units, nullptr, 0, 0);
    EXPECT_EQ(text, u"2500");
    EXPECT_EQ(metres.value(), 2.5);  // formatting leaves the value

    TableCellInt count(-42);
    count.measure(true, style, &units, nullptr, 0, 0);
    EXPECT_EQ(shown(&count), u"-42");
    EXPECT_EQ(count.alignment(), 3);
    EXPECT_EQ(TableCellStr().alignment(), 1);

    // Values of numbers outside the integer range, and integer arithmetic that would trap.
    EXPECT_EQ(TableCellDbl(-7.9).intValue(), -7);
    EXPECT_EQ(TableCellDbl(1e300).intValue(), INT32_MIN);
    EXPECT_EQ(TableCellDbl(std::nan("")).intValue(), INT32_MIN);
    TableCellInt value(7);
    value.divideAssign(TableCellInt(0));
    EXPECT_EQ(value.intValue(), 7);
    TableCellInt lowest(INT32_MIN);
    lowest.divideAssign(TableCellInt(-1));
    EXPECT_EQ(lowest.intValue(), INT32_MIN);
    value.addAssign(TableCellDbl(2.9));
    EXPECT_EQ(value.intValue(), 9);
}

// A header over a sub-row of three leaves: its span, leaves and depth; a title wider than the leaves
// widens each by the same ratio, a narrower one takes their total.
TEST_F(CellsTest, HeaderTreesLayOutTheirLeaves) {
    auto header = [](const char16_t* title) {
        auto* top = new TableCellStr(title);
        auto* first = new TableCellStr(u"m");
        first->appendNextCell(new TableCellStr(u"mm"));
        first->appendNextCell(new TableCellStr(u"mmm"));
        top->appendSubCell(first);
        return std::unique_ptr<TableCellStr>(top);
    };
    auto wide = header(u"mmmmmmmmmmmm");  // 12 over leaves of 1, 2 and 3
    EXPECT_EQ(wide->columnSpan(), 3);
    EXPECT_EQ(wide->leafCount(), 3);
    EXPECT_EQ(wide->depth(), 2);
    EXPECT_EQ(wide->treeLineCount(), 2);
    EXPECT_TRUE(wide->hasSubCells());
    EXPECT_DOUBLE_EQ(wide->layoutWidths(style, &units, nullptr, 0, 0), 12.0);
    OdArray<TableCell*> leaves;
    wide->collectLeaves(leaves);
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_DOUBLE_EQ(leaves[0]->width(), 2.0);
    EXPECT_DOUBLE_EQ(leaves[1]->width(), 4.0);
    EXPECT_DOUBLE_EQ(leaves[2]->width(), 6.0);
    EXPECT_DOUBLE_EQ(wide->width(), 12.0);

    auto narrow = header(u"m");
    EXPECT_DOUBLE_EQ(narrow->layoutWidths(style, &units, nullptr, 0, 0), 6.0);
    narrow->collectLeaves(leaves);
    EXPECT_DOUBLE_EQ(leaves[3]->width(), 1.0);
    EXPECT_DOUBLE_EQ(narrow->width(), 6.0);

    // A first leaf with a fixed width keeps it, and passes the stretch on to none of the cells beside it.
    auto fixed = header(u"mmmmmmmmmmmm");
    fixed->subCell(0)->setFixedWidth(1.0);
    fixed->layoutWidths(style, &units, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(fixed->subCell(0)->width(), 1.0);
    EXPECT_DOUBLE_EQ(fixed->subCell(0)->nextCell(1)->width(), 3.0);

    // Heights add down the tree and take the tallest beside.
    double height = 0;
    TableCell::setRowMarginFactor(0.0);
    wide->measureHeight(height, style, &units, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(height, 2.0);
}

// Under a group narrower than its leaves, the groups beside it start after all of its leaves: the title
// over both groups sees their whole width.
TEST_F(CellsTest, GroupsBesideANarrowGroupStartAfterItsLeaves) {
    TableCellStr top(u"m");
    auto* first = new TableCellStr(u"m");  // over leaves of 3 and 3
    auto* leaf = new TableCellStr(u"mmm");
    leaf->appendNextCell(new TableCellStr(u"mmm"));
    first->appendSubCell(leaf);
    first->appendNextCell(new TableCellStr(u"mm"));
    top.appendSubCell(first);
    EXPECT_DOUBLE_EQ(top.layoutWidths(style, &units, nullptr, 0, 0), 8.0);
    EXPECT_DOUBLE_EQ(top.width(), 8.0);
}

// A spreadsheet that records what it is asked to do.
class RecordingSheet : public Excel {
public:
    std::vector<std::string> calls;
    std::pair<int32_t, int32_t> from{0, 0}, to{0, 0};
    std::vector<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> texts;

    bool NewWorkbook() override { return true; }
    bool NewSheet() override { return true; }
    bool SelectWorkbook(int32_t) override { return true; }
    bool SelectSheet(int32_t) override { return true; }
    void SelectRange(int32_t c1, int32_t r1, int32_t c2, int32_t r2) override {
        from = {c1, r1};
        to = {c2, r2};
        calls.push_back("range " + std::to_string(c1) + "," + std::to_string(r1) + " " + std::to_string(c2) + "," +
                        std::to_string(r2));
    }
    void SelectCell(int32_t c, int32_t r) override {
        from = to = {c, r};
        calls.push_back("cell " + std::to_string(c) + "," + std::to_string(r));
    }
    void SetMerge(bool merge) override { calls.push_back(merge ? "merge" : "unmerge"); }
    void SetNumber(double) override {}
    void SetInteger(int32_t) override {}
    void SetText(const char16_t* text) override {
        calls.push_back("text " + win::utf16ToUtf8(text ? text : u"(null)"));
        texts.push_back({from, to});
    }
    double GetWidth() override { return 0; }
    double GetHeight() override { return 0; }
    void SetWidth(double) override {}
    void SetHeight(double) override {}
    void ApplyBorders(int32_t, int32_t, int32_t, int32_t) override {}
    void SetBorder(int32_t, bool) override {}
    void SetOutline(bool) override {}
    void SetInside(bool) override {}
    void SetAllBorders(bool) override {}
    bool GetBorder(int32_t) override { return false; }
    void AddRowBreak(int32_t) override {}
    void AddColumnBreak(int32_t) override {}
    void SetPage(double, double, double, double, double, double, double, double) override {}
    void SetAlignment(int32_t, int32_t) override {}
    bool Close() override { return true; }
};

// A header of three levels: each group starts after the columns of the groups before it, titles over
// several columns are merged ranges, and no two written areas overlap.
TEST_F(CellsTest, ThreeLevelHeaderExportsToTheSheet) {
    TableCellStr top(u"T");
    auto* g1 = new TableCellStr(u"G1");
    auto* a = new TableCellStr(u"a");
    a->appendNextCell(new TableCellStr(u"b"));
    g1->appendSubCell(a);
    auto* g2 = new TableCellStr(u"G2");
    g2->appendSubCell(new TableCellStr(u"c"));
    auto* g3 = new TableCellStr(u"G3");
    auto* d = new TableCellStr(u"d");
    d->appendNextCell(new TableCellStr(u"e"));
    d->appendNextCell(new TableCellStr(u"f"));
    g3->appendSubCell(d);
    g1->appendNextCell(g2);
    g1->appendNextCell(g3);
    top.appendSubCell(g1);
    EXPECT_EQ(top.columnSpan(), 6);
    EXPECT_EQ(top.depth(), 3);
    double height = 0;
    top.measureHeight(height, style, &units, nullptr, 0, 0);

    RecordingSheet sheet;
    top.exportToSheet(&sheet, 1, 2, true);  // the table writes the top cell itself
    // Headings go in as they stand: after an apostrophe, which the sheet drops.
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{
                               "range 2,2 3,2", "merge", "text 'G1", "cell 2,3", "text 'a", "cell 3,3", "text 'b",
                               "cell 4,2", "text 'G2", "cell 4,3", "text 'c", "range 5,2 7,2", "merge", "text 'G3",
                               "cell 5,3", "text 'd", "cell 6,3", "text 'e", "cell 7,3", "text 'f"}));
    std::set<std::pair<int32_t, int32_t>> used;
    for (const auto& area : sheet.texts)
        for (int32_t c = area.first.first; c <= area.second.first; ++c)
            EXPECT_TRUE(used.insert({c, area.first.second}).second) << c << "," << area.first.second;
}

TableRow* rowOfEveryKind(const OdDbObjectId& id) {
    auto* row = new TableRow;
    auto* header = new TableCellStr(u"Head");
    auto* sub = new TableCellStr(u"left");
    sub->appendNextCell(new TableCellStr(u"right"));
    header->appendSubCell(sub);
    header->setWrap(false);
    header->setSourceId(id);
    header->setMergeWithNext(1);
    row->appendCell(header);
    auto* number = new TableCellDbl(12.25);
    number->setPrecision(2);
    number->setSpare(7);
    number->setUnitType(Cell::kUnitsMillimetres);
    number->setFixedWidth(3.5);
    row->appendCell(number);
    row->appendCell(new TableCellInt(-4));
    auto* form = new TableCellForm(u"[1:A] * 2");
    form->setPrefix(u"L=");
    form->setSuffix(u" m");
    form->setPrecision(1);
    form->setValue(24.5);
    row->appendCell(form);
    auto* bar = new TableCellSchemeByBar(id);
    const uint8_t state[] = {1, 2, 3, 0, 255};
    bar->setSchemeData(state, sizeof state);
    row->appendCell(bar);
    auto* block = new TableCellSchemeByBlock(id);
    block->setExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 20, 0)));
    row->appendCell(block);
    row->appendCell(new TableCellCount(u"3x", 3));
    for (TableCell* c = row->firstCell(); c; c = c->next()) c->setChanged(0);
    return row;
}

// A copied row holds cells of the same kinds with the same values, texts and trees, marked changed.
TEST_F(CellsTest, RowsCopyCellsByKind) {
    std::unique_ptr<TableRow> row(rowOfEveryKind(db->getModelSpaceId()));
    TableRow copy(*row);
    ASSERT_EQ(copy.cellCount(), 7);
    for (int32_t i = 0; i < 7; ++i) {
        const TableCell* a = row->cellAt(i);
        const TableCell* b = copy.cellAt(i);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->kind(), b->kind()) << i;
        EXPECT_TRUE(b->equalTo(*a)) << i;
        EXPECT_EQ(a->value(), b->value()) << i;
        EXPECT_EQ(b->changed(), 1) << i;
        EXPECT_EQ(b->sourceId(), a->sourceId()) << i;
    }
    EXPECT_TRUE(copy.equals(*row));
    const auto* header = static_cast<const TableCellStr*>(copy.cellAt(0));
    ASSERT_EQ(header->subCellCount(), 1);
    EXPECT_EQ(std::u16string(header->subCell(0)->nextCell(0)->text()), u"right");
    EXPECT_FALSE(header->wrap());
    EXPECT_NE(header->subCell(0), static_cast<const TableCellStr*>(row->cellAt(0))->subCell(0));
    EXPECT_EQ(static_cast<const TableCellDbl*>(copy.cellAt(1))->spare(), 7);
    EXPECT_EQ(std::u16string(static_cast<const TableCellForm*>(copy.cellAt(3))->suffix()), u" m");
    uint32_t length = 0;
    EXPECT_EQ(static_cast<const TableCellSchemeByBar*>(copy.cellAt(4))->schemeData(length)[4], 255);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(static_cast<const TableCellCount*>(copy.cellAt(6))->count(), 3);

    // assign takes what every kind shares, and a text cell the other's text as the order sees it.
    TableCellStr text(u"old");
    text.assign(*row->cellAt(1));
    EXPECT_EQ(std::u16string(text.text()), u"12.250000");
    EXPECT_DOUBLE_EQ(text.fixedWidth(), 3.5);
    text.assign(*row->cellAt(0));
    EXPECT_EQ(text.subCellCount(), 1);
    EXPECT_EQ(text.sourceId(), db->getModelSpaceId());
    TableCellForm form;
    form.setValue(1.0);
    form.assign(*row->cellAt(3));
    EXPECT_EQ(std::u16string(form.prefix()), u"L=");
    EXPECT_EQ(form.value(), 1.0);  // the value stays
    // A formula differs from another with a different prefix, not from one it has none of.
    TableCellForm plain(u"[1:A] * 2");
    EXPECT_FALSE(row->cellAt(3)->equalTo(plain));
    EXPECT_TRUE(plain.equalTo(*row->cellAt(3)));

    // A kind of no class copies as a text cell holding the source's text.
    struct Odd : TableCellStr {
        Odd() : TableCellStr(u"odd") {}
        int32_t kind() const override { return 9; }
    } odd;
    std::unique_ptr<TableCell> made(TableCell::copyByKind(odd));
    EXPECT_EQ(made->kind(), TableCell::kText);
    EXPECT_EQ(std::u16string(made->text()), u"odd");
}

}  // namespace

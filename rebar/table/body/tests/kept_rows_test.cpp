// An update keeps the rows that come out as before, with what the last layout measured in them. After
// every change of a table of changes (bars added, erased and moved to another mark, a mark renamed,
// numbered as another and regraded, an element's count, the text style, a column hidden, the table filed
// out and in as undo and an opened drawing restore it) the updated column and row tables hold the same
// cells, heights, widths and drawing as a copy filed from them, which measures every text again, and the
// same texts, heights and widths as tables made new from the same drawing.
#include <cstdlib>
#include <functional>
#include <set>

#include "DbBlockTableRecord.h"
#include "GiRecorder.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"

namespace {

const std::vector<std::u16string> kColumnHeads = {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w",
                                                  u"nL", u"G", u"wL", u"name", u"use", u"D", u"Da"};
const std::vector<std::u16string> kRowHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};
const std::vector<std::u16string> kRowFeet = {u"L", u"w", u"G", u"Left", u"Total"};

std::vector<OdUInt8> RowBytes(const TableRowArray& rows) {
    OdDbMemoryFilerPtr filer = StrictFiler();
    rows.dwgOut(filer.get());
    return filer->data();
}

// What a table draws, primitive by primitive: its kind, points and text.
std::vector<std::u16string> Drawn(const YlShTable* table) {
    OdGiRecorder recorder;
    recorder.draw(table);
    std::vector<std::u16string> drawn;
    for (const OdGiRecord& r : recorder.records()) {
        std::u16string line = win::utf8ToUtf16(std::to_string(r.kind)) + u":" + r.text.c_str();
        for (const OdGePoint3d& p : r.points)
            line += win::utf8ToUtf16(" " + std::to_string(p.x) + "," + std::to_string(p.y));
        drawn.push_back(line);
    }
    return drawn;
}

// The first cells of the body rows: the same cells stand for rows kept.
std::vector<const TableCell*> FirstCells(const YlShTable* table) {
    std::vector<const TableCell*> cells;
    for (const TableRow* r = table->getTable().firstRow(); r; r = r->next()) cells.push_back(r->firstCell());
    return cells;
}

void CopyFields(const OdDbObject* from, OdDbObject* to) {
    OdDbMemoryFilerPtr filer = StrictFiler();
    from->dwgOutFields(filer.get());
    filer->rewind();
    ASSERT_EQ(to->dwgInFields(filer.get()), eOk);
}

void Refile(YlShTable* table) { CopyFields(table, table); }

void Erase(const OdDbObjectId& id) { ASSERT_EQ(id.safeOpenObject(OdDb::kForWrite)->erase(), eOk); }

}  // namespace

class KeptRowsTest : public BodyTest {
protected:
    struct Kind {
        const char* name;
        std::function<YlShBarTableBodyPtr()> body;
        std::vector<std::u16string> heads, feet;
        int32_t sum;
    };

    void SetUp() override {
        BodyTest::SetUp();
        for (int e = 0; e < 3; ++e) elements.push_back(element(1.0 + e));
        const char16_t* numbers[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"};
        const double diameters[] = {0.008, 0.010, 0.012, 0.016};
        for (int m = 0; m < 8; ++m) marks.push_back(filedMark(numbers[m], diameters[m % 4], 0.5 + 0.25 * m));
        for (int r = 0; r < 30; ++r) {
            const OdDbObjectId& e = elements[r % 3];
            const OdDbObjectId& m = marks[(r * 5) % 8];
            references.push_back(r % 3 == 0 ? single(e, m) : row(e, m, 2 + r % 7));
        }
    }

    YlShTablePtr made(const Kind& kind) {
        YlShBarTableBodyPtr body = kind.body();
        YlShTablePtr table = build(body.get(), kind.heads, kind.feet, kind.sum, elements);
        shape(table.get());
        table->calculate();
        return table;
    }

    // The settings a step changed, given to the tables made new as well.
    void shape(YlShTable* table) const {
        table->setTableTxtParams(textHeight, 1.0, OdDbObjectId(), 256);
        if (!columnOrder.empty()) table->setColumnOrder(columnOrder);
    }

    // A copy of the table and of its body, filed from them. Its rows hold no note of a measure, so its
    // next update measures every text again: the whole recount the kept rows must match, sketch states
    // and all.
    YlShTablePtr twinOf(const YlShTable* table, const Kind& kind) {
        YlShTablePtr twin = YlShTable::createObject();
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        const OdDbObjectId twinId = space->appendOdDbEntity(twin.get());
        CopyFields(table, twin.get());
        YlShBarTableBodyPtr body = kind.body();
        const OdDbObjectId bodyId = AddBarTableBody(db.get(), body.get());
        OdDbObjectPtr source = table->getTableBody().safeOpenObject();
        CopyFields(source.get(), body.get());
        body->setTableId(twinId);
        twin->setTableBody(bodyId);
        return twin;
    }

    void update(YlShTable* table) {
        OdArray<OdDbObjectId> list;
        for (const OdDbObjectId& id : elements) list.append(id);
        YlShBarTableBodyPtr body = YlShBarTableBody::cast(table->getTableBody().safeOpenObject(OdDb::kForWrite));
        body->UpdateTable({}, nullptr, list);
    }

    std::vector<OdDbObjectId> elements, marks, references;
    double textHeight = 1.0;
    OdArray<int32_t> columnOrder;
};

TEST_F(KeptRowsTest, AnUpdateEndsAsTablesMadeNew) {
    const std::vector<Kind> kinds = {
        {"column", [] { return YlShBarTableBody::createObject(); }, kColumnHeads, {u"Total"}, 9},
        {"row", [] { return YlShBarTableBodyPtr(YlShBarRowTableBody::createObject()); }, kRowHeads, kRowFeet, -1},
    };
    struct Step {
        const char* name;
        std::function<void(std::vector<YlShTablePtr>&)> change;
        // Rows the change leaves as they were are kept: the body rows' first cells stay the same cells.
        bool keepsEveryRow;
    };
    const std::vector<Step> steps = {
        {"nothing", [](auto&) {}, true},
        {"a bar added", [&](auto&) { references.push_back(single(elements[0], marks[3])); }, false},
        {"a bar erased", [&](auto&) {
             OdDbObjectPtr bar = references[4].safeOpenObject(OdDb::kForWrite);
             ASSERT_EQ(bar->erase(), eOk);
         }, false},
        {"a bar moved to another mark", [&](auto&) {
             YlRcBarReferencePtr bar = YlRcBarReference::cast(references[7].safeOpenObject(OdDb::kForWrite));
             bar->barDefinitionId = marks[6];
         }, false},
        {"a mark renamed", [&](auto&) {
             YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(marks[2].safeOpenObject(OdDb::kForWrite));
             d->setNrItemSimple(u"12");
         }, false},
        {"a mark numbered as another", [&](auto&) {
             YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(marks[3].safeOpenObject(OdDb::kForWrite));
             d->setNrItemSimple(u"1");
         }, false},
        {"a mark regraded", [&](auto&) {
             YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(marks[5].safeOpenObject(OdDb::kForWrite));
             std::free(d->barMaterial);
             d->barMaterial = static_cast<OdChar*>(std::calloc(6, sizeof(OdChar)));
             std::char_traits<char16_t>::copy(d->barMaterial, u"B420", 5);
         }, false},
        {"an element's count", [&](auto&) {
             YlRcFormworkPtr f = YlRcFormwork::cast(elements[1].safeOpenObject(OdDb::kForWrite));
             f->setCount(5.0);
         }, false},
        {"the text style", [&](auto& tables) {
             textHeight = 1.5;
             for (auto& t : tables) shape(t.get());
         }, false},
        {"a column hidden", [&](auto& tables) {
             columnOrder = OdArray<int32_t>({0, 1, 2, 4});
             for (auto& t : tables) shape(t.get());
         }, false},
        {"all columns again", [&](auto& tables) {
             columnOrder = OdArray<int32_t>({0, 1, 2, 3, 4, 5});
             for (auto& t : tables) shape(t.get());
         }, false},
        {"filed out and in", [&](auto& tables) {
             for (auto& t : tables) Refile(t.get());
         }, false},
        {"nothing after the filing", [](auto&) {}, true},
        {"a bar added after the filing", [&](auto&) { references.push_back(row(elements[2], marks[1], 4)); }, false},
    };

    std::vector<YlShTablePtr> tables;
    for (const Kind& kind : kinds) tables.push_back(made(kind));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<std::vector<const TableCell*>> before;
        std::vector<YlShTablePtr> twins;
        for (size_t k = 0; k < kinds.size(); ++k) {
            before.push_back(FirstCells(tables[k].get()));
            twins.push_back(twinOf(tables[k].get(), kinds[k]));
        }
        // Once on the drawing; the table settings of a step go to the copies too.
        std::vector<YlShTablePtr> all = tables;
        all.insert(all.end(), twins.begin(), twins.end());
        step.change(all);
        for (size_t k = 0; k < kinds.size(); ++k) {
            SCOPED_TRACE(kinds[k].name);
            YlShTable* kept = tables[k].get();
            YlShTable* twin = twins[k].get();
            update(kept);
            update(twin);
            if (step.keepsEveryRow) EXPECT_EQ(FirstCells(kept), before[k]);
            for (int drawn = 0; drawn < 2; ++drawn) {
                // Drawing places the sketches: the cells are filed alike after it too.
                SCOPED_TRACE(drawn ? "drawn" : "not drawn yet");
                EXPECT_EQ(RowBytes(kept->getHead()), RowBytes(twin->getHead()));
                EXPECT_EQ(RowBytes(kept->getTable()), RowBytes(twin->getTable()));
                EXPECT_EQ(RowBytes(kept->getFoot()), RowBytes(twin->getFoot()));
                EXPECT_EQ(kept->rowHeights(), twin->rowHeights());
                EXPECT_EQ(kept->GetWidthTable(), twin->GetWidthTable());
                EXPECT_EQ(Drawn(kept), Drawn(twin));
            }
            // And what a table made new shows.
            const YlShTablePtr fresh = made(kinds[k]);
            EXPECT_EQ(BodyTexts(kept), BodyTexts(fresh.get()));
            EXPECT_EQ(FootTexts(kept), FootTexts(fresh.get()));
            EXPECT_EQ(kept->rowHeights(), fresh->rowHeights());
            EXPECT_EQ(kept->GetWidthTable(), fresh->GetWidthTable());
            for (YlShTable* other : {twin, fresh.get()}) {
                Erase(other->getTableBody());
                other->upgradeOpen();
                ASSERT_EQ(other->erase(), eOk);
            }
        }
    }
}

// The note of a measure goes with every change of what it read or wrote.
TEST(KeptCellTest, AChangeOfTheCellForgetsItsMeasure) {
    const std::vector<std::pair<const char*, std::function<void(TableCellStr&)>>> changes = {
        {"text", [](TableCellStr& c) { c.setText(u"other"); }},
        {"same text again", [](TableCellStr& c) { c.setText(u"12.5"); }},
        {"joined text", [](TableCellStr& c) { c.addAssign(TableCellStr(u"x")); }},
        {"assigned", [](TableCellStr& c) { c.assign(TableCellStr(u"12.5")); }},
        {"wrap", [](TableCellStr& c) { c.setWrap(false); }},
        {"width", [](TableCellStr& c) { c.setWidth(3.0); }},
        {"wanted width", [](TableCellStr& c) { c.setWantedWidth(3.0); }},
        {"sub cell", [](TableCellStr& c) { c.appendSubCell(new TableCellStr(u"s")); }},
        {"next cell", [](TableCellStr& c) { c.appendNextCell(new TableCellStr(u"n")); }},
        {"measured again", [](TableCellStr& c) { c.measure(true, OdGiTextStyle(), nullptr, nullptr, 0, 0); }},
        {"layout cleared", [](TableCellStr& c) { c.clearLayout(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TableCellStr cell(u"12.5");
        cell.noteMeasure(7, 2);
        ASSERT_TRUE(cell.measuredUnder(7, 2));
        EXPECT_FALSE(cell.measuredUnder(8, 2));
        EXPECT_FALSE(cell.measuredUnder(7, 3));
        change(cell);
        EXPECT_FALSE(cell.measuredUnder(7, 2));
    }
    // Neither filed nor copied.
    TableCellStr cell(u"12.5");
    cell.noteMeasure(7, 2);
    EXPECT_FALSE(TableCellStr(cell).measuredUnder(7, 2));
    std::unique_ptr<TableCell> copy(TableCell::copyByKind(cell));
    EXPECT_FALSE(copy->measuredUnder(7, 2));
    OdDbMemoryFilerPtr filer = StrictFiler();
    cell.dwgOut(filer.get());
    filer->rewind();
    TableCellStr read;
    read.noteMeasure(7, 2);
    ASSERT_EQ(read.dwgIn(filer.get()), eOk);
    EXPECT_FALSE(read.measuredUnder(7, 2));
}

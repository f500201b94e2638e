// Cells, rows and row lists in the kit's strict memory filer and in a drawing file: every kind reads back
// as it was written, old blocks read as old files wrote them, and damaged blocks are refused without
// reading past the data or changing what was there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbObject.h"
#include "TableCellScheme.h"
#include "YlTzException.h"
#include "cells_env.h"

namespace {

// A drawing object that carries rows, as the table entity does.
class TableRowsHolder : public OdDbObject {
    // The macros here and below the class give it its runtime class, which createObject and cast
    // in the drawing file test rely on. That test calls rxInit before the first object is made and
    // rxUninit after the last one is gone.
    ODRX_DECLARE_MEMBERS(TableRowsHolder);

public:
    TableRowArray rows;
    OdResult dwgInFields(OdDbDwgFiler* filer) override {
        const OdResult r = OdDbObject::dwgInFields(filer);
        // The rows follow the base object's fields in the stream, so a failed base read returns
        // its own error and leaves the rows alone. Reading on would start at an unknown place.
        return r != eOk ? r : rows.dwgIn(filer);
    }
    void dwgOutFields(OdDbDwgFiler* filer) const override {
        // The base fields go out first because dwgInFields reads them first; the two methods must
        // keep the same order.
        OdDbObject::dwgOutFields(filer);
        rows.dwgOut(filer);
    }
};
typedef OdSmartPtr<TableRowsHolder> TableRowsHolderPtr;
ODRX_CONS_DEFINE_MEMBERS(TableRowsHolder, OdDbObject, DBOBJECT_CONSTR)

// Every kind, a header tree, texts and ids, numbers that a byte-exact reader would notice.
void fillRows(TableRowArray& rows, const OdDbObjectId& id) {
    auto* head = new TableRow;
    // \xe9 lies outside ASCII, so a text path that keeps only seven bits would change it. The
    // blank after it also ends the hex escape.
    auto* top = new TableCellStr(u"Bar \xe9 mark");
    auto* sub = new TableCellStr(u"a");
    sub->appendNextCell(new TableCellStr(u"b\nc"));
    top->appendSubCell(sub);
    top->setWrap(false);
    top->setSourceId(id);
    top->setFixedWidth(2.25);
    top->setAlignment(3);
    top->setMergeWithNext(1);
    top->setUnitType(Cell::kUnitsInches);
    head->appendCell(top);
    // A null text must come back as null and not as an empty string; the strict test checks text()
    // against nullptr.
    head->appendCell(new TableCellStr());  // no text at all
    rows.appendRow(head);

    auto* body = new TableRow(0);
    // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3, so a value rounded on its way through
    // the filer would fail the exact comparison later.
    auto* number = new TableCellDbl(0.1 + 0.2);
    number->setPrecision(-2);
    // The value must differ from -1, which a number cell reports when no spare was read; otherwise
    // a lost spare would go unnoticed.
    number->setSpare(11);
    body->appendCell(number);
    body->appendCell(new TableCellInt(INT32_MIN));
    auto* form = new TableCellForm(u"sum([1:0], [1:M])");
    form->setPrefix(u"\x3a3 ");
    // Negative zero compares equal to 0.0 and differs only in its sign bit, so the strict test
    // looks at it with signbit.
    form->setValue(-0.0);
    body->appendCell(form);
    auto* bar = new TableCellSchemeByBar(id);
    // The state starts with a zero byte and holds 0xfe and 0xff, so it survives only if it is
    // filed by length, not as a text that ends at the first zero.
    const uint8_t state[] = {0, 1, 0xfe, 0xff, 7};
    bar->setSchemeData(state, sizeof state);
    body->appendCell(bar);
    body->appendCell(new TableCellSchemeByBar(id));  // no state yet
    auto* block = new TableCellSchemeByBlock(id);
    block->setExtents(OdGeExtents3d(OdGePoint3d(-1, -2, 0), OdGePoint3d(10, 20, 0.5)));
    body->appendCell(block);
    body->appendCell(new TableCellCount(u"2x", 2));
    // The flag is set after all cells are in: appending to a sorted row puts a cell before the
    // first greater one, and the tests read these cells by their place.
    body->setSorted(1);
    rows.appendRow(body);
}

// Writing and reading back gives every field again: the list files itself to the same bytes, ids and
// texts included.
TEST_F(CellsTest, EveryKindReadsBackStrictly) {
    TableRowArray rows;
    fillRows(rows, db->getModelSpaceId());
    TableCellScheme::setSharedExtents(OdGeExtents3d(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6)));
    OdDbMemoryFilerPtr filer = strictFiler();
    rows.dwgOut(filer.get());
    // The bytes are kept so that the list read back can be written again and compared as a whole.
    // That also covers fields with no check of their own below, such as the wrap flag and the
    // alignment.
    const std::vector<OdUInt8> image = filer->data();
    filer->rewind();
    // The shared extents belong to the class, not to a cell, so they would still hold the written
    // box. Clearing them first means the check of (4, 5, 6) passes only if dwgIn restores them.
    TableCellScheme::setSharedExtents(OdGeExtents3d());
    TableRowArray back;
    ASSERT_EQ(back.dwgIn(filer.get()), eOk);
    // Bytes left over would mean that reader and writer disagree about some field, even if every
    // value looked right.
    EXPECT_TRUE(filer->atEnd());
    EXPECT_EQ(rowBytes(back), image);
    EXPECT_EQ(TableCellScheme::sharedExtents().maxPoint(), OdGePoint3d(4, 5, 6));

    ASSERT_EQ(back.rowCount(), 2);
    const auto* top = static_cast<const TableCellStr*>(back.rowAt(0)->cellAt(0));
    EXPECT_EQ(std::u16string(top->text()), u"Bar \xe9 mark");
    EXPECT_EQ(std::u16string(top->subCell(0)->nextCell(0)->text()), u"b\nc");
    EXPECT_EQ(top->sourceId(), db->getModelSpaceId());
    EXPECT_EQ(top->unitType(), Cell::kUnitsInches);
    EXPECT_EQ(top->mergeWithNext(), 1);
    EXPECT_EQ(back.rowAt(0)->cellAt(1)->text(), nullptr);
    const TableRow* body = back.rowAt(1);
    EXPECT_EQ(body->sorted(), 1);
    EXPECT_EQ(body->cellAt(0)->value(), 0.1 + 0.2);
    EXPECT_EQ(static_cast<const TableCellDbl*>(body->cellAt(0))->spare(), 11);
    EXPECT_EQ(body->cellAt(1)->intValue(), INT32_MIN);
    EXPECT_TRUE(std::signbit(body->cellAt(2)->value()));
    uint32_t length = 0;
    const uint8_t* state = static_cast<const TableCellSchemeByBar*>(body->cellAt(3))->schemeData(length);
    ASSERT_EQ(length, 5u);
    EXPECT_EQ(std::vector<uint8_t>(state, state + length), (std::vector<uint8_t>{0, 1, 0xfe, 0xff, 7}));
    static_cast<const TableCellSchemeByBar*>(body->cellAt(4))->schemeData(length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(static_cast<const TableCellSchemeByBlock*>(body->cellAt(5))->extents().minPoint(),
              OdGePoint3d(-1, -2, 0));
    EXPECT_EQ(static_cast<const TableCellCount*>(body->cellAt(6))->count(), 2);
}

// The same rows inside a drawing object, saved and opened strictly: handles stand for the ids.
TEST_F(CellsTest, RowsSurviveADrawingFile) {
    TableRowsHolder::rxInit();
    TableRowsHolderPtr holder = TableRowsHolder::createObject();
    fillRows(holder->rows, db->getModelSpaceId());
    {
        // The inner block closes the dictionary, open for write here, before the drawing is saved.
        OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
        named->setAt(u"TABLE_ROWS", holder.get());
    }
    // Ids belong to one database and cannot be compared with those of another. Filed as handles,
    // which a saved drawing keeps, the rows of both databases should give the same bytes.
    auto handles = [](OdDbDatabase* database, const TableRowArray& rows) {
        OdDbMemoryFilerPtr filer = strictFiler();
        filer->setDatabase(database);
        filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
        rows.dwgOut(filer.get());
        return filer->data();
    };
    // The image is taken now because the holder is let go on the next line and its rows can no
    // longer be reached through it.
    const std::vector<OdUInt8> before = handles(db.get(), holder->rows);
    holder.release();  // closed
    const std::vector<OdUInt8> file = odDbSaveDrawing(db.get());
    OdDbFileReadOptions strict;
    strict.strict = true;
    OdDbDatabasePtr opened = odDbLoadDrawing(file.data(), file.size(), strict);
    ASSERT_FALSE(opened.isNull());
    OdDbDictionaryPtr named = opened->getNamedObjectsDictionaryId().safeOpenObject();
    TableRowsHolderPtr back = TableRowsHolder::cast(named->getAt(u"TABLE_ROWS", OdDb::kForRead));
    // The cast gives null when the stored object did not come back as a TableRowsHolder, so this
    // also checks that the class was found on loading.
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(handles(opened.get(), back->rows), before);
    // The id must point into the opened drawing; equal handles alone would not show that it had
    // been moved over from the old database.
    EXPECT_EQ(back->rows.rowAt(0)->cellAt(0)->sourceId().database(), opened.get());
    // The order matters from here on: objects are closed before their database goes, the host lets
    // go of the working database before db is released, and the class is unregistered once no
    // object of it is left. TearDown then puts the previous working database back.
    back.release();
    named.release();
    opened.release();
    oddbHostAppServices()->setWorkingDatabase(nullptr);
    db.release();
    TableRowsHolder::rxUninit();
}

// The base block as the format gives it, for blocks written by hand.
void writeBaseBlock(OdDbDwgFiler* filer, int32_t unitType) {
    filer->wrInt32(1);
    filer->wrInt32(2);
    // The x of this vector is what the cell reports as its fixed width, 1.5.
    filer->wrVector3d(OdGeVector3d(1.5, 0, 0));
    filer->wrDouble(2.0);
    filer->wrDouble(3.0);
    filer->wrDouble(4.0);
    const uint8_t alignment[4] = {2, 0, 0, 0};
    filer->wrBytes(alignment, 4);
    const uint8_t changed = 1;
    filer->wrBytes(&changed, 1);
    filer->wrInt32(4);  // narrow display text "2.5" with its zero byte
    filer->wrBytes("2.5", 4);
    filer->wrBool(false);
    const uint8_t merge = 0;
    filer->wrBytes(&merge, 1);
    // The unit goes out as four plain bytes, low byte first, whatever the byte order of the
    // machine: 0x0102 would become 02 01 00 00.
    const uint8_t unit[4] = {uint8_t(unitType), uint8_t(unitType >> 8), uint8_t(unitType >> 16), uint8_t(unitType >> 24)};
    filer->wrBytes(unit, 4);
}

// Files a value as four plain bytes, low byte first, where the format does not use wrInt32; 7
// becomes 07 00 00 00. The hand-written blocks use it for cell kinds, units and precisions.
void writeRaw(OdDbDwgFiler* filer, int32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    filer->wrBytes(bytes, 4);
}

// Old number and formula blocks: version 0 leads with the unit of the base, and a number reads its spare
// only above version 1.
TEST_F(CellsTest, OldNumberAndFormulaBlocksRead) {
    struct Case {
        int32_t version;
        Cell::CellDblUnits unit;
        int32_t spare;
    } cases[] = {{0, Cell::kUnitsMillimetres, -1}, {1, Cell::kUnitsCentimetres, -1}, {2, Cell::kUnitsCentimetres, 9}};
    for (const Case& c : cases) {
        OdDbMemoryFilerPtr filer = strictFiler();
        // The base always says centimetres, so the millimetres expected for version 0 can only
        // come from the number's own leading unit. Versions 1 and 2 have no such unit and keep
        // that of the base.
        writeBaseBlock(filer.get(), Cell::kUnitsCentimetres);
        filer->wrInt32(1);
        filer->wrInt32(c.version);
        if (c.version == 0) writeRaw(filer.get(), Cell::kUnitsMillimetres);
        writeRaw(filer.get(), 4);
        filer->wrDouble(2.5);
        // Versions 0 and 1 end at the value, and the cell then reports a spare of -1.
        if (c.version > 1) filer->wrInt32(9);
        filer->rewind();
        TableCellDbl number;
        ASSERT_EQ(number.dwgIn(filer.get()), eOk) << c.version;
        // A reader that looked for a spare in version 1, or skipped the one in version 2, would
        // not stop exactly here.
        EXPECT_TRUE(filer->atEnd()) << c.version;
        EXPECT_EQ(number.unitType(), c.unit) << c.version;
        EXPECT_EQ(number.precision(), 4);
        EXPECT_EQ(number.value(), 2.5);
        EXPECT_EQ(number.spare(), c.spare) << c.version;
        EXPECT_EQ(std::u16string(number.displayText()), u"2.5");
        EXPECT_EQ(number.alignment(), 2);
        EXPECT_DOUBLE_EQ(number.fixedWidth(), 1.5);
    }

    OdDbMemoryFilerPtr filer = strictFiler();
    // A formula is filed as a whole text cell followed by its own block, so the text cell's writer
    // supplies the first part.
    TableCellStr(u"[1:0]").dwgOut(filer.get());
    filer->wrInt32(1);
    filer->wrInt32(0);
    writeRaw(filer.get(), Cell::kUnitsMetres);
    writeRaw(filer.get(), 2);
    const double value = 7.25;
    filer->wrBytes(&value, 8);
    // Each flag tells whether a text follows: no prefix, so no string, then a suffix with its
    // string.
    filer->wrBool(false);
    filer->wrBool(true);
    filer->wrString(u" kg");
    filer->rewind();
    TableCellForm form;
    // The cell starts with a prefix so that the test sees the missing one clear it, rather than
    // leave the old text standing.
    form.setPrefix(u"old");
    ASSERT_EQ(form.dwgIn(filer.get()), eOk);
    EXPECT_EQ(form.unitType(), Cell::kUnitsMetres);
    EXPECT_EQ(form.precision(), 2);
    EXPECT_EQ(form.value(), 7.25);
    EXPECT_EQ(form.prefix(), nullptr);
    EXPECT_EQ(std::u16string(form.suffix()), u" kg");
    EXPECT_EQ(std::u16string(form.text()), u"[1:0]");
}

// A row with a cell kind of no class stops with text 15004; the cells before it stay in the row.
TEST_F(CellsTest, UnknownCellKindFailsWith15004) {
    OdDbMemoryFilerPtr filer = strictFiler();
    filer->wrInt32(1);
    filer->wrInt32(0);
    filer->wrBool(true);
    // Two cells are promised and two are written, so the read stops because of the kind 7 and not
    // because data runs out.
    filer->wrInt32(2);
    writeRaw(filer.get(), TableCell::kText);
    TableCellStr(u"first").dwgOut(filer.get());
    writeRaw(filer.get(), 7);
    TableCellStr(u"second").dwgOut(filer.get());
    filer->rewind();
    TableRow row(0);
    // This cell is gone after the failed read, unlike in the tests of refused counts, where the
    // target keeps its content.
    row.appendCell(new TableCellStr(u"old"));
    try {
        row.dwgIn(filer.get());
        FAIL() << "no exception";
    } catch (const YlRcException& e) {
        EXPECT_EQ(e.textId(), 15004);
    }
    ASSERT_EQ(row.cellCount(), 1);
    EXPECT_EQ(std::u16string(row.cellAt(0)->text()), u"first");
}

// Counts that promise more than the data holds are refused as damage: nothing is read past the end,
// nothing huge is allocated, and the target keeps what it held.
TEST_F(CellsTest, CountsBeyondTheDataAreRefused) {
    struct Case {
        const char* what;
        void (*write)(OdDbDwgFiler*);
        bool list;  // read as a row list, else as a row
    } cases[] = {
        {"rows of a list", [](OdDbDwgFiler* f) { f->wrInt32(1), f->wrInt32(0), f->wrInt32(1000000); }, true},
        {"cells of a row",
         [](OdDbDwgFiler* f) { f->wrInt32(1), f->wrInt32(0), f->wrBool(false), f->wrInt32(0x7fffffff); }, false},
        {"negative cells", [](OdDbDwgFiler* f) { f->wrInt32(1), f->wrInt32(0), f->wrBool(false), f->wrInt32(-1); },
         false},
        {"narrow text",
         [](OdDbDwgFiler* f) {
             // The row around it is sound and promises a single cell, so the refusal has to come
             // from the text length inside that cell. The cases below are built the same way
             // around their own count.
             f->wrInt32(1), f->wrInt32(0), f->wrBool(false), f->wrInt32(1);
             writeRaw(f, TableCell::kText);
             f->wrInt32(1), f->wrInt32(2), f->wrVector3d(OdGeVector3d()), f->wrDouble(0), f->wrDouble(0),
                 f->wrDouble(0), writeRaw(f, 0);
             const uint8_t b = 0;
             f->wrBytes(&b, 1);
             // The block stops right after this length, so none of the promised bytes exist.
             f->wrInt32(2000000000);
         },
         false},
        {"sub-cells",
         [](OdDbDwgFiler* f) {
             f->wrInt32(1), f->wrInt32(0), f->wrBool(false), f->wrInt32(1);
             writeRaw(f, TableCell::kText);
             writeBaseBlock(f, 0);
             f->wrInt32(1), f->wrInt32(0), f->wrInt32(0), f->wrInt32(50000000);
         },
         false},
        {"next cells",
         [](OdDbDwgFiler* f) {
             f->wrInt32(1), f->wrInt32(0), f->wrBool(false), f->wrInt32(1);
             writeRaw(f, TableCell::kText);
             writeBaseBlock(f, 0);
             // Compared with the case above there is one more zero: an empty list of sub-cells,
             // which lets the reader get as far as the count of next cells.
             f->wrInt32(1), f->wrInt32(0), f->wrInt32(0), f->wrInt32(0), f->wrInt32(50000000);
         },
         false},
        {"sketch state",
         [](OdDbDwgFiler* f) {
             f->wrInt32(1), f->wrInt32(0), f->wrBool(false), f->wrInt32(1);
             writeRaw(f, TableCell::kSchemeByBar);
             writeBaseBlock(f, 0);
             f->wrInt32(1), f->wrInt32(0), f->wrSoftPointerId(OdDbObjectId::kNull), f->wrPoint3d(OdGePoint3d()),
                 f->wrPoint3d(OdGePoint3d()), f->wrInt32(1), f->wrInt32(0), f->wrInt32(0x7ffffff0);
         },
         false},
    };
    for (const Case& c : cases) {
        OdDbMemoryFilerPtr filer = strictFiler();
        c.write(filer.get());
        filer->rewind();
        if (c.list) {
            TableRowArray rows;
            // One row is put in beforehand, so that a list emptied before the count was checked
            // would show.
            rows.appendRow(new TableRow);
            EXPECT_EQ(rows.dwgIn(filer.get()), eDwgObjectImproperlyRead) << c.what;
            EXPECT_EQ(rows.rowCount(), 1) << c.what;
        } else {
            TableRow row;
            row.appendCell(new TableCellInt(5));
            EXPECT_EQ(row.dwgIn(filer.get()), eDwgObjectImproperlyRead) << c.what;
            ASSERT_EQ(row.cellCount(), 1) << c.what;
            EXPECT_EQ(row.cellAt(0)->intValue(), 5) << c.what;
        }
    }
    // A cell keeps its fields when its block is cut short.
    OdDbMemoryFilerPtr filer = strictFiler();
    TableCellStr(u"new").dwgOut(filer.get());
    std::vector<OdUInt8> image = filer->data();
    // Losing the last two bytes leaves everything before them readable, so the cell has already
    // read most of its block when it fails. Its old text survives only if fields are taken over
    // after the whole block has been read.
    image.resize(image.size() - 2);
    filer->setData(image);
    TableCellStr cell(u"kept");
    // Here the filer's exception comes out of dwgIn, while the bad counts above are reported by a
    // returned code. Callers have to expect both.
    EXPECT_THROW(cell.dwgIn(filer.get()), OdError);
    EXPECT_EQ(std::u16string(cell.text()), u"kept");
}

// A header tree read from a drawing nests no deeper than the reader allows; trees the tables make are
// far shallower.
TEST_F(CellsTest, DeepHeaderTreesAreRefused) {
    // The two depths sit on either side of the limit, so a check that is off by one fails in one
    // of the rounds.
    for (int depth : {TableCellStr::kMaxTreeDepth, TableCellStr::kMaxTreeDepth + 1}) {
        TableCellStr top(u"0");
        TableCellStr* cell = &top;
        for (int i = 1; i <= depth; ++i) {
            auto* sub = new TableCellStr(u"x");
            // Each new cell hangs below the one before and top holds the whole chain, so cell only
            // walks down it and owns nothing.
            cell->appendSubCell(sub);
            cell = sub;
        }
        OdDbMemoryFilerPtr filer = strictFiler();
        top.dwgOut(filer.get());
        filer->rewind();
        TableCellStr back;
        EXPECT_EQ(back.dwgIn(filer.get()), depth <= TableCellStr::kMaxTreeDepth ? eOk : eDwgObjectImproperlyRead)
            << depth;
        if (depth <= TableCellStr::kMaxTreeDepth) {
            // The loop adds depth cells below top, and depth() counts top as well: two rounds give
            // the chain 0, x, x with a depth of 3.
            EXPECT_EQ(back.depth(), depth + 1);
        }
    }
}

}  // namespace

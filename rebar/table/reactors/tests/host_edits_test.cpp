// The tables of a drawing through a user's edits in the host: a column and a row table of the whole
// drawing and a free-length table, the drawing moved far from the origin, rows erased and taken back, bars
// and whole elements copied and mirrored, marks edited, a row exploded, the drawing saved and opened again;
// after each, counts, lengths and weights against a count of the drawing's bars made here. A copied table
// beside its original, and a free-length table whose mark some or all of its rows leave.
#include <sys/types.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "AutoApp.h"
#include "AutoDoc.h"
#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvApp.h"
#include "OvEd.h"
#include "OvHost.h"
#include "TableCellScheme.h"
#include "TableReactors.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcBarRowReference.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"
#include "host_document.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::u16string> kColumnHeads = {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w",
                                                  u"nL", u"G", u"wL", u"name", u"use", u"D", u"Da"};
const std::vector<std::u16string> kRowHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};
const std::vector<std::u16string> kRowFeet = {u"Length", u"Weight per m", u"Weight", u"Total"};

double value(const std::u16string& text) { return text.empty() ? 0.0 : std::stod(win::utf16ToUtf8(text)); }

std::string handleOf(const OdDbObjectId& id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

// What the drawing holds of one mark: pieces, one bar's length and diameter.
struct Held {
    double pieces = 0.0;
    double length = 0.0;
    double diameter = 0.0;
};

// The count of the element whose cut the bar names; 1 for a bar in no live cut.
double countOfItsElement(const YlRcBarReference* bar) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(bar->getFormworkCutId().openObject());
    if (cut.isNull()) return 1.0;
    YlRcFormworkPtr element = YlRcFormwork::cast(OdDbObjectId(cut->getFormworkId()).openObject());
    return element.isNull() ? 1.0 : element->count();
}

// The marks the editing command changes.
OdDbObjectId g_one, g_two;
// The rows the remarking command gives mark g_one.
std::vector<OdDbObjectId> g_rows;

}  // namespace

class TableHostEdits : public HostDocumentTest {
protected:
    void SetUp() override {
        HostDocumentTest::SetUp();
        odedRegCmds()->addCommand(u"TABLE_HOST_EDITS", u"TBLEDITMARKS", u"TBLEDITMARKS", 0, [](OdEdCommandContext*) {
            YlRcBarDefinitionPtr renumbered = YlRcBarDefinition::cast(g_one.safeOpenObject(OdDb::kForWrite));
            renumbered->setNrItem(u"7", false);
            YlRcBarDefinitionPtr thicker = YlRcBarDefinition::cast(g_two.safeOpenObject(OdDb::kForWrite));
            thicker->setBarDiameterPrivate(0.020, nullptr, nullptr, nullptr);
        });
        odedRegCmds()->addCommand(u"TABLE_HOST_EDITS", u"TBLREMARKROW", u"TBLREMARKROW", 0, [](OdEdCommandContext*) {
            for (const OdDbObjectId& id : g_rows) {
                YlRcBarReferencePtr bars = YlRcBarReference::cast(id.safeOpenObject(OdDb::kForWrite));
                bars->setBarDefinitionId(g_one, false);
            }
        });
        dir = fs::temp_directory_path() / ("orva-table-edits-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        odedRegCmds()->removeGroup(u"TABLE_HOST_EDITS");
        db = nullptr;
        if (opened) ovDocManagerPtr()->closeDocument(opened);
        HostDocumentTest::TearDown();
        fs::remove_all(dir);
    }

    // Two marks in two elements (counts 1 and 2): mark 1 as a single bar and rows in both, mark 2 of another
    // grade in the second; a column and a row table of the whole drawing.
    void drawing() {
        bars();
        YlShBarTableBodyPtr columnBody = YlShBarTableBody::createObject();
        YlShTablePtr columnTable = build(columnBody.get(), kColumnHeads, {u"Sum"}, 9, {first, second});
        columnTableId = columnTable->objectId();
        YlShBarRowTableBodyPtr rowBody = YlShBarRowTableBody::createObject();
        YlShTablePtr rowTable = build(rowBody.get(), kRowHeads, kRowFeet, -1, {first, second});
        rowTableId = rowTable->objectId();
    }
    // The drawing's marks, elements and bars, without tables.
    void bars() {
        one = mark(u"1", 0.010, 1.0);
        two = mark(u"2", 0.016, 2.5, u"B420");
        g_one = one;
        g_two = two;
        first = element(1.0, u"E1");
        second = element(2.0, u"E2");
        singleOne = single(first, one);
        rowOfFive = row(first, one, 5);
        rowOfThree = row(second, one, 3);
        singleTwo = single(second, two);
    }

    bool run(const std::string& script) {
        ovhost::scriptClear();
        ovhost::scriptAppend(win::utf8ToUtf16(script));
        return ovhost::runCommands() == 0;
    }

    // A free-length table of the mark over the elements, titled "Mark <mark>"; with the total length and
    // weight below when asked.
    OdDbObjectId freeLengthTable(const OdDbObjectId& item, const std::vector<OdDbObjectId>& elements,
                                 bool summaries = false) {
        YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::createObject();
        body->SetItemId(item);
        body->setSignItem(u"Mark &I");
        SummTxtData total(0, u"Total"), weight(1, u"Weight");
        if (summaries) body->setSummDatas(OdArray<SummTxtData*>({&total, &weight}));
        const OdDbObjectId id =
            build(body.get(), {u"Item", u"n", u"L", u"nL", u"Segments"}, {}, -1, elements)->objectId();
        if (summaries) {
            db->newRegApp(OdString(u"YLSHTABLE_OTHERDATA"));
            body->setToXData();
        }
        return id;
    }

    // SAVEAS into the file of the name, then OPEN it: the opened drawing is the one the test reads.
    bool saveAndOpen(const std::string& name) {
        const std::string file = (dir / name).string();
        if (!run("SAVEAS\n" + file + "\nOPEN\n" + file + "\n") || curDoc() == document) return false;
        opened = curDoc();
        db = opened->database();
        return true;
    }

    // The pieces of each mark as the drawing holds them: every bar that is not erased, times the count of
    // the element its cut belongs to (1 for a bar in no live cut).
    std::map<std::u16string, Held> held() const {
        std::map<std::u16string, Held> marks;
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
            YlRcBarReferencePtr bar = YlRcBarReference::cast(it->objectId().openObject());
            if (bar.isNull()) continue;
            YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
            if (definition.isNull()) continue;
            const double count = countOfItsElement(bar.get());
            Held& h = marks[definition->getNrItem()];
            h.pieces += bar->getNrBar(false) * count;
            h.length = definition->getLength(true, true, false, 0);
            h.diameter = definition->getBarDiameter();
        }
        return marks;
    }

    static double unitWeight(double d) { return std::round(1000.0 * 0.7853981633974483 * d * d * 7850.0) / 1000.0; }

    // Both tables of the drawing against what it holds.
    void expectTablesShowTheDrawing(const char* step) {
        SCOPED_TRACE(step);
        const std::map<std::u16string, Held> marks = held();
        YlShTablePtr column = YlShTable::cast(columnTableId.openObject());
        YlShTablePtr rows = YlShTable::cast(rowTableId.openObject());
        ASSERT_FALSE(column.isNull());
        ASSERT_FALSE(rows.isNull());

        double weight = 0.0;
        std::map<std::u16string, std::vector<std::u16string>> shown;
        for (const auto& texts : BodyTexts(column.get())) shown[texts[0]] = texts;
        EXPECT_EQ(shown.size(), marks.size());
        for (const auto& [number, h] : marks) {
            SCOPED_TRACE(Utf8(number));
            ASSERT_EQ(shown.count(number), 1u);
            const auto& texts = shown[number];
            const double w = unitWeight(h.diameter);
            EXPECT_NEAR(value(texts[1]), h.pieces, 1e-9);
            EXPECT_NEAR(value(texts[8]), h.pieces * h.length, 5e-4);
            EXPECT_NEAR(value(texts[9]), h.pieces * h.length * w, 5e-4);
            weight += h.pieces * h.length * w;
        }
        const auto foot = FootTexts(column.get());
        ASSERT_EQ(foot.size(), 1u);
        EXPECT_NEAR(value(foot[0][9]), weight, 5e-4);

        // The row table: the length of each mark in its diameter's column, the weight of each column.
        std::map<std::u16string, double> lengthOf;
        for (const auto& texts : BodyTexts(rows.get())) {
            double inColumns = 0.0;
            for (size_t c = 5; c < texts.size(); ++c) inColumns += value(texts[c]);
            lengthOf[texts[0]] = inColumns;
        }
        EXPECT_EQ(lengthOf.size(), marks.size());
        double columns = 0.0;
        for (const auto& [number, h] : marks) {
            EXPECT_NEAR(lengthOf[number], h.pieces * h.length, 5e-4) << Utf8(number);
            columns += h.pieces * h.length * unitWeight(h.diameter);
        }
        const auto rowFoot = FootTexts(rows.get());
        ASSERT_EQ(rowFoot.size(), kRowFeet.size());
        double weights = 0.0;
        for (size_t c = 5; c < rowFoot[2].size(); ++c) weights += value(rowFoot[2][c]);
        EXPECT_NEAR(weights, columns, 1e-3);
    }

    // What the tables and their bodies file, by id.
    static std::map<OdDbStub*, std::vector<OdUInt8>> filed(const std::vector<OdDbObjectId>& tables) {
        std::map<OdDbStub*, std::vector<OdUInt8>> bytes;
        for (const OdDbObjectId& id : tables) {
            YlShTablePtr table = YlShTable::cast(id.openObject());
            if (table.isNull()) continue;
            const OdDbObjectPtr body = table->getTableBody().openObject();
            for (const OdDbObject* object : {static_cast<OdDbObject*>(table.get()), body.get()}) {
                if (!object) continue;
                OdDbMemoryFilerPtr filer = StrictFiler();
                object->dwgOutFields(filer.get());
                bytes[object->objectId().stub()] = filer->data();
            }
        }
        return bytes;
    }

    OvApDocument* opened = nullptr;
    fs::path dir;
    OdDbObjectId one, two, first, second, singleOne, rowOfFive, rowOfThree, singleTwo, columnTableId, rowTableId;
};

TEST_F(TableHostEdits, TablesFollowTheUsersEdits) {
    drawing();
    expectTablesShowTheDrawing("as made");

    // Whole elements: the element, its cut and its bars.
    const std::string firstWhole = "#" + handleOf(first) + " #" + handleOf(cutOf(first)) + " #" + handleOf(singleOne) +
                                   " #" + handleOf(rowOfFive) + "\n\n";
    const std::string secondWhole = "#" + handleOf(second) + " #" + handleOf(cutOf(second)) + " #" +
                                    handleOf(rowOfThree) + " #" + handleOf(singleTwo) + "\n\n";
    const struct {
        const char* step;
        std::string script;
    } steps[] = {
        {"moved to 2e6", "MOVE\nALL\n\n0,0\n2000000,2000000\n"},
        {"a row erased", "ERASE\n#" + handleOf(rowOfFive) + "\n\n"},
        {"the erase taken back", "U\n"},
        {"a row copied", "COPY\n#" + handleOf(rowOfThree) + "\n\n2000000,2000000\n2000000,2003000\n"},
        {"a bar mirrored", "MIRROR\n#" + handleOf(singleTwo) + "\n\n2000000,2000000\n2000000,2001000\nNo\n"},
        {"an element copied", "COPY\n" + firstWhole + "2000000,2000000\n2010000,2000000\n"},
        {"an element mirrored", "MIRROR\n" + secondWhole + "2000000,2000000\n2000000,2001000\nNo\n"},
        // A mark renumbered and another given a new diameter, in one command.
        {"marks edited", "TBLEDITMARKS\n"},
        {"the edit taken back", "U\n"},
        {"a row exploded", "EXPLODE\n#" + handleOf(rowOfFive) + "\n\n"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(run(s.script)) << s.step;
        expectTablesShowTheDrawing(s.step);
    }
    EXPECT_TRUE(rowOfFive.isErased());

    // Saved and opened again: the tables of the opened drawing still follow an edit.
    ASSERT_TRUE(saveAndOpen("edits.dwg"));
    columnTableId = db->getOdDbObjectId(columnTableId.getHandle());
    rowTableId = db->getOdDbObjectId(rowTableId.getHandle());
    expectTablesShowTheDrawing("opened again");
    ASSERT_TRUE(run("ERASE\n#" + handleOf(rowOfThree) + "\n\n"));
    expectTablesShowTheDrawing("a row erased in the opened drawing");
}

// A free-length table of the whole drawing: one mark of three variants in rows of two elements.
TEST_F(TableHostEdits, AFreeLengthTableFollowsTheUsersEdits) {
    OdDbObjectId item = freeMark(u"5", 0.012, 2.0, {0.0, 0.4, 0.8});
    first = element(1.0, u"E1");
    second = element(2.0, u"E2");
    const OdDbObjectId inFirst = row(first, item, 4, {0, 1, 2, 2});
    const OdDbObjectId inSecond = row(second, item, 2, {1, 1});
    OdDbObjectId tableId = freeLengthTable(item, {first, second}, true);

    // The pieces and the length of the mark's rows in the drawing, each bar by its variant.
    const auto expectShown = [&](const char* step) {
        SCOPED_TRACE(step);
        double pieces = 0.0, length = 0.0;
        YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(item.openObject());
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
            YlRcBarRowReferencePtr bars = YlRcBarRowReference::cast(it->objectId().openObject());
            if (bars.isNull() || bars->getBarDefinitionId() != item) continue;
            const double count = countOfItsElement(bars.get());
            OdArray<int> variants;
            bars->getIndDefArray(variants);
            for (int v : variants) {
                pieces += count;
                length += count * definition->getLength(true, true, true, v);
            }
        }
        YlShTablePtr table = YlShTable::cast(tableId.openObject());
        ASSERT_FALSE(table.isNull());
        double shownPieces = 0.0, shownLength = 0.0;
        for (const auto& texts : BodyTexts(table.get())) {
            shownPieces += value(texts[1]);
            shownLength += value(texts[3]);
        }
        EXPECT_NEAR(shownPieces, pieces, 1e-9);
        EXPECT_NEAR(shownLength, length, 5e-4);
        const auto foot = FootTexts(table.get());
        ASSERT_EQ(foot.size(), 2u);
        EXPECT_NEAR(value(foot[0][3]), length, 5e-4);
        EXPECT_NEAR(value(foot[1][3]), length * unitWeight(definition->getBarDiameter()), 5e-4);
    };
    expectShown("as made");
    ASSERT_TRUE(run("MOVE\nALL\n\n0,0\n2000000,2000000\n"));
    expectShown("moved to 2e6");
    ASSERT_TRUE(run("COPY\n#" + handleOf(inFirst) + "\n\n2000000,2000000\n2000000,2003000\n"));
    expectShown("a row copied");
    ASSERT_TRUE(run("MIRROR\n#" + handleOf(inSecond) + "\n\n2000000,2000000\n2000000,2001000\nNo\n"));
    expectShown("a row mirrored");
    ASSERT_TRUE(run("ERASE\n#" + handleOf(inFirst) + "\n\n"));
    expectShown("a row erased");
    ASSERT_TRUE(run("U\n"));
    expectShown("the erase taken back");
    // One row given a mark of its own, as an edit of the selected bars does it.
    g_one = mark(u"6", 0.016, 2.0);
    g_rows = {inSecond};
    ASSERT_TRUE(run("TBLREMARKROW\n"));
    EXPECT_FALSE(tableId.isErased());
    expectShown("a row given another mark");
    ASSERT_TRUE(run("U\n"));
    expectShown("the mark taken back");
    ASSERT_TRUE(saveAndOpen("free.dwg"));
    item = db->getOdDbObjectId(item.getHandle());
    tableId = db->getOdDbObjectId(tableId.getHandle());
    const OdDbObjectId reopenedRow = db->getOdDbObjectId(inSecond.getHandle());
    expectShown("opened again");
    ASSERT_TRUE(run("ERASE\n#" + handleOf(reopenedRow) + "\n\n"));
    expectShown("a row erased in the opened drawing");
}

// Rows of a free-length mark given another mark: while some of its rows are left the table stays with it,
// also when they lie in an element counted 0 times; when all went, it follows the new mark, or goes when
// that one is not free-length.
TEST_F(TableHostEdits, AFreeLengthTableStaysWithItsMarkWhileItHasRows) {
    const struct {
        const char* name;
        bool all;
        bool toFreeLength;
        double keptCount;       // the count of the element of the row left
        const char16_t* title;  // none: the table is gone
        const char16_t* pieces; // none: no variant counted
    } cases[] = {{"one of two rows, to a plain mark", false, false, 1.0, u"Mark 5", u"3"},
                 {"one of two rows, to a free-length mark", false, true, 1.0, u"Mark 5", u"3"},
                 {"the row left counted 0 times, to a plain mark", false, false, 0.0, u"Mark 5", nullptr},
                 {"the row left counted 0 times, to a free-length mark", false, true, 0.0, u"Mark 5", nullptr},
                 {"both rows, to a free-length mark", true, true, 1.0, u"Mark 6", u"5"},
                 {"both rows, to a plain mark", true, false, 1.0, nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OdDbObjectId item = freeMark(u"5", 0.012, 2.0, {0.0});
        const OdDbObjectId e = element(1.0), other = element(c.keptCount);
        const OdDbObjectId kept = row(other, item, 3, {0, 0, 0}), moved = row(e, item, 2, {0, 0});
        const OdDbObjectId tableId = freeLengthTable(item, {e, other});
        g_one = c.toFreeLength ? freeMark(u"6", 0.012, 2.0, {0.0}) : mark(u"6", 0.012, 2.0);
        g_rows = c.all ? std::vector<OdDbObjectId>{kept, moved} : std::vector<OdDbObjectId>{moved};
        ASSERT_TRUE(run("TBLREMARKROW\n"));
        if (!c.title) {
            EXPECT_TRUE(tableId.isErased());
            continue;
        }
        if (tableId.isErased()) {
            ADD_FAILURE() << "the table is gone";
            continue;
        }
        YlShTablePtr table = YlShTable::cast(tableId.openObject());
        EXPECT_EQ(Texts(table->getHead().rowAt(0))[0], c.title);
        const auto rows = BodyTexts(table.get());
        ASSERT_EQ(rows.size(), c.pieces ? 1u : 0u);
        if (c.pieces) EXPECT_EQ(rows[0][1], c.pieces);
    }
}

// Edits of a free-length mark's bars taken back by U and done again by REDO: the column, row and
// free-length tables of its two elements (counts 1 and 2), with their bodies, file byte for byte as they
// did before the edit and after it.
TEST_F(TableHostEdits, UAndRedoOfAFreeLengthMarksEditsGiveTheTablesBackByteForByte) {
    const OdDbObjectId item = freeMark(u"5", 0.012, 2.0, {0.0, 0.4, 0.8});
    first = element(1.0, u"E1");
    second = element(2.0, u"E2");
    const OdDbObjectId inFirst = row(first, item, 4, {0, 0, 1, 2});
    const OdDbObjectId inSecond = row(second, item, 2, {1, 1});
    const OdDbObjectId another = row(second, item, 3, {2, 2, 0});
    // The bodies are let go once built: a body still held stays open, and U cannot give it back.
    columnTableId = build(YlShBarTableBodyPtr(YlShBarTableBody::createObject()).get(), kColumnHeads, {u"Sum"}, 9,
                          {first, second})->objectId();
    rowTableId = build(YlShBarRowTableBodyPtr(YlShBarRowTableBody::createObject()).get(), kRowHeads, kRowFeet, -1,
                       {first, second})->objectId();
    const std::vector<OdDbObjectId> tables = {columnTableId, rowTableId, freeLengthTable(item, {first, second}, true)};
    g_one = mark(u"6", 0.012, 2.0);
    g_rows = {another};
    // A table the fixture built is not laid out: the first update lays it out.
    ASSERT_TRUE(run("MOVE\n#" + handleOf(inFirst) + "\n\n0,0\n0,1000\n"));
    const struct {
        const char* name;
        std::string script;
        const char16_t* length;  // the column table's n x L of mark 5 after it
    } steps[] = {{"a row erased", "ERASE\n#" + handleOf(inSecond) + "\n\n", u"24.400"},
                 {"a row given a plain mark", "TBLREMARKROW\n", u"9.200"},
                 {"a row exploded", "EXPLODE\n#" + handleOf(inFirst) + "\n\n", nullptr}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto before = filed(tables);
        ASSERT_TRUE(run(step.script));
        const auto after = filed(tables);
        EXPECT_NE(after, before);
        if (step.length) {
            std::u16string shown;
            for (const auto& texts : BodyTexts(YlShTable::cast(columnTableId.openObject()).get()))
                if (texts[0] == u"5") shown = texts[8];
            EXPECT_EQ(shown, step.length);
        }
        ASSERT_TRUE(run("U\n"));
        EXPECT_EQ(filed(tables), before);
        ASSERT_TRUE(run("REDO\n"));
        EXPECT_EQ(filed(tables), after);
    }
}

// A table copied by COPY follows the drawing beside its original, through an erase of either and U.
TEST_F(TableHostEdits, ACopiedTableFollowsBesideItsOriginal) {
    drawing();
    ASSERT_TRUE(run("COPY\n#" + handleOf(columnTableId) + "\n\n0,0\n0,5000\n"));
    OdDbObjectId copyId;
    {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            if (YlShTable::cast(it->objectId().openObject()).get() && it->objectId() != columnTableId &&
                it->objectId() != rowTableId)
                copyId = it->objectId();
    }
    ASSERT_FALSE(copyId.isNull());
    const OdDbObjectId original = columnTableId;
    ASSERT_TRUE(run("ERASE\n#" + handleOf(rowOfFive) + "\n\n"));
    expectTablesShowTheDrawing("original after erase");
    columnTableId = copyId;
    expectTablesShowTheDrawing("copy after erase");
    ASSERT_TRUE(run("ERASE\n#" + handleOf(original) + "\n\nU\nERASE\n#" + handleOf(singleOne) + "\n\n"));
    columnTableId = original;
    expectTablesShowTheDrawing("original after its U");
    columnTableId = copyId;
    expectTablesShowTheDrawing("copy after U");
    ASSERT_TRUE(run("ERASE\n#" + handleOf(copyId) + "\n\nERASE\n#" + handleOf(rowOfThree) + "\n\n"));
    columnTableId = original;
    expectTablesShowTheDrawing("original after the copy erased");
}

// One of a free-length mark's rows exploded: each of its bars takes a mark of its own, the table stays with
// the mark and counts the row left.
TEST_F(TableHostEdits, AFreeLengthTableStaysWithItsMarkWhenOneOfItsRowsIsExploded) {
    const OdDbObjectId item = freeMark(u"5", 0.012, 2.0, {0.0, 0.4, 0.8});
    first = element(1.0, u"E1");
    row(first, item, 4, {0, 1, 2, 2});
    const OdDbObjectId exploded = row(first, item, 2, {1, 1});
    const OdDbObjectId tableId = freeLengthTable(item, {first});
    ASSERT_TRUE(run("EXPLODE\n#" + handleOf(exploded) + "\n\n"));
    ASSERT_TRUE(exploded.isErased());
    ASSERT_FALSE(tableId.isErased());
    YlShTablePtr table = YlShTable::cast(tableId.openObject());
    EXPECT_EQ(Texts(table->getHead().rowAt(0))[0], u"Mark 5");
    std::vector<std::u16string> pieces;
    for (const auto& texts : BodyTexts(table.get())) pieces.push_back(texts[0] + u" " + texts[1]);
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"a 1", u"b 1", u"c 2"}));
}

// Tables set up otherwise than by default, far from the origin: a column table of one element with some
// columns hidden and others moved, lengths and diameters in millimetres at other precisions, a title and
// a larger text; a row table of both elements by grade with a left-over. Through an erase, an element
// copied, a mark renumbered and an element moved, the cells against a count by hand, and U and REDO give
// both tables back byte for byte.
TEST_F(TableHostEdits, TablesSetUpOtherwiseFollowAndUGivesThemBack) {
    bars();
    const OdDbObjectId base = baseMark();
    const OdDbObjectId yard = single(first, yardOf(base, u"3"));
    odedRegCmds()->addCommand(u"TABLE_HOST_EDITS", u"TBLBENDMARK", u"TBLBENDMARK", 0, [](OdEdCommandContext*) {
        YlRcBarDefinitionPtr bent = YlRcBarDefinition::cast(g_one.safeOpenObject(OdDb::kForWrite));
        YlRcBarVertexArray a;
        a.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
        a.append(new YlRcBarVertex(OdGePoint3d(1.0, 0, 0), OdGeVector3d(), 0.0, false));
        a.append(new YlRcBarVertex(OdGePoint3d(1.0, 0.5, 0), OdGeVector3d(), 0.0, false));
        bent->setBarVertex(a);
        bent->solveBar(false, false);
    });
    {
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        body->setElementIds(OdArray<OdDbObjectId>({first}));
        body->SetColumnUnitFlags(OdArray<int32_t>({1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
        body->SetColumnPrecs(OdArray<int32_t>({1, 2, 0, 0}));
        YlShTablePtr table = build(body.get(), kColumnHeads, {u"Sum"}, 9, {first, second});
        table->setColumnOrder(OdArray<int32_t>({0, 2, 1, 8, 6, 9}));
        table->setInscription(u"Beam B1", true);
        table->setTableTxtParams(2.5, 1.0, OdDbObjectId(), 256);
        columnTableId = table->objectId();
    }
    {
        YlShBarRowTableBodyPtr body = YlShBarRowTableBody::createObject();
        body->SetDrawClassSteel(true);
        body->SetLeftOver(10.0);
        body->SetColumnUnitFlags(OdArray<int32_t>({0, 0, 1, 0, 0, 0}));
        body->SetColumnPrecs(OdArray<int32_t>({0, 1, 2, 2, 0, 1}));
        YlShTablePtr table = build(body.get(), kRowHeads, {u"Length", u"Weight per m", u"Weight", u"Left-over", u"Total"},
                                   -1, {first, second});
        table->setColumnOrder(OdArray<int32_t>({0, 1, 2, 4, 5}));
        rowTableId = table->objectId();
    }
    const std::vector<OdDbObjectId> tables = {columnTableId, rowTableId};
    ASSERT_TRUE(run("MOVE\nALL\n\n0,0\n2000000,2000000\n"));
    // A column table's mark row as "mark n L nL G" and its sum; a row table's length and total rows.
    auto shown = [&]() {
        auto joined = [](const std::vector<std::u16string>& texts, std::initializer_list<size_t> at) {
            std::string s;
            for (size_t i : at) s += (s.empty() ? "" : " ") + (i < texts.size() ? Utf8(texts[i]) : "?");
            return s;
        };
        auto from = [](const std::vector<std::u16string>& texts, size_t first) {
            std::string s;
            for (size_t i = first; i < texts.size(); ++i) s += (s.empty() ? "" : " ") + Utf8(texts[i]);
            return s;
        };
        YlShTablePtr column = YlShTable::cast(columnTableId.openObject());
        YlShTablePtr rows = YlShTable::cast(rowTableId.openObject());
        std::string marked;
        for (const auto& texts : BodyTexts(column.get()))
            if (!texts[0].empty()) marked = joined(texts, {0, 1, 6, 8, 9});
        const auto columnFoot = FootTexts(column.get());
        const auto rowFoot = FootTexts(rows.get());
        return marked + " | " + (columnFoot.empty() ? "" : joined(columnFoot[0], {9})) + " | " +
               (rowFoot.size() == 5 ? from(rowFoot[0], 5) + " | " + from(rowFoot[4], 5) : "");
    };
    // By hand: mark 1 of 10 mm (0.617 kg/m), 6 bars in E1 and 3 x 2 in E2; mark 2 of 16 mm (1.578 kg/m),
    // 1 x 2 in E2; the yard bar of 10 m at 12 mm (0.888 kg/m) in E1. Per grade the total takes 10 % more.
    EXPECT_EQ(shown(), "1 6 1000 6000.0 3.70 | 13 | 5000.0 10000.0 12000.0 | 8.68 9.77 8.14");
    const std::string firstWhole = "#" + handleOf(first) + " #" + handleOf(cutOf(first)) + " #" + handleOf(singleOne) +
                                   " #" + handleOf(rowOfFive) + "\n\n";
    // Each step stays done for the next.
    const struct {
        const char* step;
        std::string script;
        const char* shown;
    } steps[] = {
        {"a row erased", "ERASE\n#" + handleOf(rowOfFive) + "\n\n",
         "1 1 1000 1000.0 0.62 | 9 | 5000.0 10000.0 7000.0 | 8.68 9.77 4.75"},
        // The copy is an element of its own: the table of E1 stays; the row table of the drawing counts it.
        {"an element copied", "COPY\n" + firstWhole + "2000000,2000000\n2010000,2000000\n",
         "1 1 1000 1000.0 0.62 | 9 | 5000.0 10000.0 8000.0 | 8.68 9.77 5.43"},
        // Mark 1 becomes 7, mark 2 becomes 20 mm (2.466 kg/m).
        {"marks edited", "TBLEDITMARKS\n", "7 1 1000 1000.0 0.62 | 9 | 5000.0 10000.0 8000.0 | 13.56 9.77 5.43"},
        {"an element moved", "MOVE\n" + firstWhole + "2000000,2000000\n2000000,2005000\n",
         "7 1 1000 1000.0 0.62 | 9 | 5000.0 10000.0 8000.0 | 13.56 9.77 5.43"},
        {"a bar mirrored", "MIRROR\n#" + handleOf(singleTwo) + "\n\n2000000,2000000\n2000000,2001000\nNo\n",
         "7 1 1000 1000.0 0.62 | 9 | 10000.0 10000.0 8000.0 | 27.13 9.77 5.43"},
        // Mark 7 bent to legs of 1 m and 0.5 m.
        {"a mark bent", "TBLBENDMARK\n", "7 1 1500 1500.0 0.93 | 10 | 10000.0 10000.0 12000.0 | 27.13 9.77 8.14"},
        {"the yard bar erased", "ERASE\n#" + handleOf(yard) + "\n\n",
         "7 1 1500 1500.0 0.93 | 1 | 10000.0 12000.0 | 27.13 8.14"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const auto before = filed(tables);
        ASSERT_TRUE(run(s.script));
        const auto after = filed(tables);
        EXPECT_EQ(shown(), s.shown);
        ASSERT_TRUE(run("U\n"));
        EXPECT_EQ(filed(tables), before);
        ASSERT_TRUE(run("REDO\n"));
        EXPECT_EQ(filed(tables), after);
    }
}

// The bar sketches of a table: what the scheme plug-in makes of them is filed by the command that changed
// the table, in its step (here a bar of a new mark placed, which gives the table a new row); a draw after it
// (PNGOUT) files nothing, and U and REDO give the tables back as the command found and left them. A drawing
// filed with sketches never drawn draws without a change as well.
TEST_F(TableHostEdits, TheSketchesAreFiledByTheCommandNotByADraw) {
    static decltype(this) self;
    self = this;
    odedRegCmds()->addCommand(u"TABLE_HOST_EDITS", u"TBLNEWMARK", u"TBLNEWMARK", 0, [](OdEdCommandContext*) {
        self->single(self->first, self->mark(u"3", 0.012, 1.5));
    });
    drawing();
    const std::vector<OdDbObjectId> tables = {columnTableId, rowTableId};
    // The states of the column table's sketches, in its order.
    const auto sketchStates = [&]() {
        std::vector<std::vector<uint8_t>> states;
        YlShTablePtr opened = YlShTable::cast(columnTableId.openObject());
        const YlShTable* table = opened.get();
        for (const TableRow* row = table->getTable().firstRow(); row; row = row->next())
            for (const TableCell* cell = row->firstCell(); cell; cell = cell->next())
                if (cell->kind() == TableCell::kSchemeByBar) {
                    uint32_t length = 0;
                    const uint8_t* data = static_cast<const TableCellSchemeByBar*>(cell)->schemeData(length);
                    states.emplace_back(data, data + length);
                }
        return states;
    };
    const auto picture = [&](const char* name) { return "PNGOUT\n" + (dir / name).string() + "\n\n\n"; };
    ASSERT_NE(TableCellSchemeByBar::schemeModule(), nullptr);
    // A table the fixture built is not laid out: the first update lays it out.
    ASSERT_TRUE(run("MOVE\n#" + handleOf(singleOne) + "\n\n0,0\n0,1000\n"));
    const auto laidOut = sketchStates();
    ASSERT_EQ(laidOut.size(), 2u);
    for (const auto& state : laidOut) EXPECT_FALSE(state.empty()) << "the command left a sketch unfiled";

    const auto before = filed(tables);
    ASSERT_TRUE(run("TBLNEWMARK\n"));
    const auto placed = filed(tables);
    const auto states = sketchStates();
    ASSERT_EQ(states.size(), 3u);
    for (const auto& state : states) EXPECT_FALSE(state.empty()) << "the command left the new sketch unfiled";
    ASSERT_TRUE(run(picture("placed.png")));
    EXPECT_EQ(filed(tables), placed) << "the picture filed the sketches";
    ASSERT_TRUE(run("U\n"));
    EXPECT_EQ(filed(tables), before);
    ASSERT_TRUE(run("REDO\n"));
    EXPECT_EQ(filed(tables), placed);

    // Filed unsettled: the sketches' states blanked outside any command, then saved and opened.
    {
        YlShTablePtr table = YlShTable::cast(columnTableId.safeOpenObject(OdDb::kForWrite));
        for (const TableRow* row = table->getTable().firstRow(); row; row = row->next())
            for (TableCell* cell = row->firstCell(); cell; cell = cell->next())
                if (cell->kind() == TableCell::kSchemeByBar) static_cast<TableCellSchemeByBar*>(cell)->freeSchemeData();
    }
    ASSERT_TRUE(saveAndOpen("blank.dwg"));
    columnTableId = db->getOdDbObjectId(columnTableId.getHandle());
    rowTableId = db->getOdDbObjectId(rowTableId.getHandle());
    const std::vector<OdDbObjectId> opened = {columnTableId, rowTableId};
    for (const auto& state : sketchStates()) ASSERT_TRUE(state.empty());
    const auto read = filed(opened);
    ASSERT_TRUE(run(picture("opened.png")));
    EXPECT_EQ(filed(opened), read) << "the picture of the opened drawing filed the sketches";
}

// The tables' drawing with the host's application object published, as Orva.exe publishes it, for the
// script's automation blocks.
class TableAutomationEdits : public TableHostEdits {
protected:
    void SetUp() override {
        ovhost::setDocumentAutomation(autoDocumentAutomation());
        app = CreateOrvaAutoApplication();
        static_cast<CAutoApp*>(app)->Init(orvaApp());
        orvaApp()->m_pAutoApp = app;
        IClassFactory* factory = nullptr;
        app->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory));
        CoRegisterClassObject(ORVA_AUTOMATION::CLSID_Application, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                              &cookie);
        factory->Release();
        OrvaRegisterProgID(u"Orvalis.Application", ORVA_AUTOMATION::CLSID_Application);
        TableHostEdits::SetUp();
    }
    void TearDown() override {
        TableHostEdits::TearDown();
        OrvaRegisterProgID(u"Orvalis.Application", CLSID_NULL);
        CoRevokeClassObject(cookie);
        com::release(orvaApp()->m_pAutoApp);
        ovhost::setDocumentAutomation({});
    }
    ORVA_AUTOMATION::IOrvaApplication* app = nullptr;
    uint32_t cookie = 0;
};

// An automation block at the prompt edits bars in no command: the tables follow in the block's own step. A
// command after it changes no table (its U took the update back), U and REDO take the block back and bring it
// again whole, and a save right after it files tables that count without the erased bars.
TEST_F(TableAutomationEdits, AnAutomationBlocksEditsAreTabledInItsOwnStep) {
    drawing();
    const std::vector<OdDbObjectId> tables = {columnTableId, rowTableId};
    const std::string line = "LINE\n0,0\n1,0\n\n";  // a command that changes no bar
    ASSERT_TRUE(run(line));  // lays the fixture's tables out, a step before the block for U to go back to
    const auto before = filed(tables);
    ASSERT_TRUE(run("!auto\nd = App.ActiveDocument\nd.HandleToObject(\"" + handleOf(rowOfThree) +
                    "\").Delete()\nd.HandleToObject(\"" + handleOf(singleTwo) + "\").Delete()\n!end\n"))
        << Utf8(ovhost::output());
    ASSERT_TRUE(rowOfThree.isErased());
    expectTablesShowTheDrawing("after the block");
    const auto edited = filed(tables);
    ASSERT_TRUE(run(line));
    EXPECT_EQ(filed(tables), edited) << "the command after the block changed the tables";
    ASSERT_TRUE(run("U\n"));
    EXPECT_EQ(filed(tables), edited) << "U of the command after the block took back tables";
    ASSERT_TRUE(run("U\n"));
    EXPECT_FALSE(rowOfThree.isErased());
    EXPECT_EQ(filed(tables), before);
    ASSERT_TRUE(run("REDO\n"));
    EXPECT_EQ(filed(tables), edited);

    ASSERT_TRUE(saveAndOpen("after-the-block.dwg"));
    columnTableId = db->getOdDbObjectId(columnTableId.getHandle());
    rowTableId = db->getOdDbObjectId(rowTableId.getHandle());
    expectTablesShowTheDrawing("saved right after the block brought again, and opened");
}

// Saves that run before the block's step is over file the drawing as the block left it: a save inside the
// block, and a typed save of a drawing the block edited while another one was current. The update joins the
// block's step there, so that U takes both back and REDO brings both.
TEST_F(TableAutomationEdits, ADrawingSavedBeforeTheBlocksStepIsOverIsFiledWithItsTablesUpToDate) {
    drawing();
    const std::vector<OdDbObjectId> tables = {columnTableId, rowTableId};
    ASSERT_TRUE(run("LINE\n0,0\n1,0\n\n"));  // lays the fixture's tables out, a step before the block
    const auto before = filed(tables);
    const std::string deletes = "HandleToObject(\"" + handleOf(rowOfThree) + "\").Delete()\n";
    const std::string inBlock = (dir / "in-the-block.dwg").string();
    ASSERT_TRUE(run("!auto\nd = App.ActiveDocument\nd." + deletes + "d.SaveAs(\"" + inBlock + "\")\n!end\n"))
        << Utf8(ovhost::output());
    ASSERT_TRUE(rowOfThree.isErased());
    const auto edited = filed(tables);
    ASSERT_TRUE(run("U\n"));
    EXPECT_FALSE(rowOfThree.isErased());
    EXPECT_EQ(filed(tables), before) << "U took the block back without the tables' update";

    // The same edit made from another drawing, which then hands the edited one the focus.
    ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
    OvApDocument* other = curDoc();
    const bool ran = run("!auto\na = App.Documents.Item(\"" + Utf8(document->docTitle()) + "\")\na." + deletes +
                         "a.Activate()\n!end\n");
    EXPECT_EQ(curDoc(), document);
    ovDocManagerPtr()->closeDocument(other);
    ovDocManagerPtr()->setCurDocument(document);
    ASSERT_TRUE(ran) << Utf8(ovhost::output());
    ASSERT_TRUE(rowOfThree.isErased());
    EXPECT_EQ(filed(tables), edited);
    ASSERT_TRUE(run("U\n"));
    EXPECT_FALSE(rowOfThree.isErased());
    EXPECT_EQ(filed(tables), before) << "U in the edited drawing took the block back without the tables' update";
    ASSERT_TRUE(run("REDO\n"));
    EXPECT_EQ(filed(tables), edited);
    ASSERT_TRUE(saveAndOpen("typed-after-the-block.dwg"));
    const OdDbHandle column = columnTableId.getHandle(), row = rowTableId.getHandle();
    columnTableId = db->getOdDbObjectId(column);
    rowTableId = db->getOdDbObjectId(row);
    expectTablesShowTheDrawing("saved after the block that edited it from another drawing, and opened");

    ASSERT_TRUE(run("OPEN\n" + inBlock + "\n"));
    ovDocManagerPtr()->closeDocument(opened);
    opened = curDoc();
    db = opened->database();
    columnTableId = db->getOdDbObjectId(column);
    rowTableId = db->getOdDbObjectId(row);
    expectTablesShowTheDrawing("saved inside the block, and opened");
}

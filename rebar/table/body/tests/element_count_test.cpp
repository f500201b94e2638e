// The column table's pieces of an element against the description's count of the same element's bars, while
// a bar is left live in an erased cut of the element: both count it nowhere, and U gives both counts back.
#include <filesystem>

#include "body_env.h"

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DescMask.h"
#include "DescString.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowTableBody.h"
#include "cut_modules.h"
#include "left_bar_fixture.h"

namespace {

const std::vector<std::u16string> kHeads = {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w",
                                            u"nL", u"G", u"wL", u"name", u"use", u"D", u"Da"};

// The cut-view and description plug-ins' loading, reached from a fixture of the body tests.
struct CutModules : CutModulesTest {
    using CutModulesTest::SetUpTestSuite;
    using CutModulesTest::TearDownTestSuite;
};

class ElementCount : public BodyTest {
protected:
    static void SetUpTestSuite() {
        CutModules::SetUpTestSuite();
        LockedLayerBar::rxInit();
    }
    static void TearDownTestSuite() {
        LockedLayerBar::rxUninit();
        CutModules::TearDownTestSuite();
    }

    OdDbObjectId inModel(OdDbEntity* entity) {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        return space->appendOdDbEntity(entity);
    }
    OdDbObjectId formwork(const char16_t* name) {
        YlRcFormworkPtr f(new YlRcFormwork(300, name), kOdRxObjAttach);
        f->setCount(1.0);
        return inModel(f.get());
    }
    // A cut of the element (unnamed when name is null), its coordinate system at the origin given (a plan,
    // or a side view when side).
    OdDbObjectId cutOf(const OdDbObjectId& element, const char16_t* name, const OdGePoint3d& origin,
                       bool side = false) {
        YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
        if (name) cut->setName(name);
        if (side)
            cut->setCoordSystem(origin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
        else
            cut->setCoordSystem(origin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
        const OdDbObjectId id = inModel(cut.get());
        cut->setFormworkId(element);
        YlRcFormworkPtr(element.safeOpenObject(OdDb::kForWrite))->appendFormworkCut(cut.get(), false);
        return id;
    }
    // The bar named its cut and listed by the cut given (by none when null).
    OdDbObjectId place(YlRcBarReference* bar, const OdDbObjectId& cut, const OdDbObjectId& definition,
                       const OdDbObjectId& listedBy) {
        bar->formworkCutId = cut;
        bar->barDefinitionId = definition;
        const OdDbObjectId id = inModel(bar);
        if (!listedBy.isNull()) {
            EXPECT_EQ(YlRcFormworkCutPtr(listedBy.safeOpenObject(OdDb::kForWrite))->appendBarReference(id), 0);
        }
        return id;
    }
    OdDbObjectId bar(const OdDbObjectId& cut, const OdDbObjectId& definition) {
        return place(YlRcBarReference::createObject().get(), cut, definition, cut);
    }
    OdDbObjectId barCut(const OdDbObjectId& of, const OdDbObjectId& cut, const OdDbObjectId& element,
                        const OdGePoint3d& viewAt) {
        return BarCutInView([&](OdDbEntity* entity) { return inModel(entity); }, of, cut, element, viewAt);
    }
    // The body rows of the column table over the elements, in the drawing given: of the elements chosen, or
    // of the whole drawing (the elements given as the drawing's all).
    std::vector<std::vector<std::u16string>> tableRows(OdDbDatabase* in, const std::vector<OdDbObjectId>& elements,
                                                       bool chosen) {
        const OdDbDatabasePtr own = db;
        db = in;
        YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
        if (chosen) {
            OdArray<OdDbObjectId> ids;
            for (const OdDbObjectId& id : elements) ids.append(id);
            body->setElementIds(ids);
        }
        YlShTablePtr table = build(body.get(), kHeads, {u"Sum"}, 1, elements);
        db = own;
        return BodyTexts(table.get());
    }
    // The pieces cell of the column table over the element (its one mark), in the drawing given.
    std::u16string tablePieces(OdDbDatabase* in, const OdDbObjectId& element, bool chosen = false) {
        const auto rows = tableRows(in, {element}, chosen);
        return rows.size() == 1 ? rows[0][1] : u"(rows: " + win::utf8ToUtf16(std::to_string(rows.size())) + u")";
    }
    OdDbObjectId describe(const OdDbObjectId& barCutId) {
        YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
        d->setDescObjectId(barCutId);
        return inModel(d.get());
    }
    static std::u16string described(OdDbDatabase* in, const OdDbHandle& description) {
        YlShBarDescriptionPtr d =
            YlShBarDescription::cast(in->getOdDbObjectId(description).openObject(OdDb::kForWrite));
        if (d.isNull()) return u"gone";
        char16_t buffer[Mobrel::kDescTextSize] = {};
        char16_t* text = buffer;
        const auto status = d->getDescString(Mobrel::kElementCount, text);
        return static_cast<OdResult>(status) == eOk ? std::u16string(buffer) : u"failed";
    }
};

// The drawings of a bar left in the erased cut A1 of element E (cuts A1, A2), beside a listed bar of A1 or
// alone in it: on a locked layer (the erase cannot open it), in an unnamed cut (whose erase tells no bar),
// or listed by A2 though it names A1 (so A1's erase does not reach it); the locked one also filed and read
// back. A far element B holds two bars and a row of 5 in a cut and a view far from the origin. E and B are
// counted by the table and by a description of a bar cut of each.
TEST_F(ElementCount, TheTableCountsABarLeftInAnErasedCutInNoElementAsTheDescriptionDoes) {
    enum class Left { kLocked, kUnnamedCut, kListedByTheOtherCut };
    const struct {
        const char* what;
        Left left;
        bool alone;
        bool fromFile;
    } cases[] = {
        {"locked, beside a listed bar", Left::kLocked, false, false},
        {"locked, alone", Left::kLocked, true, false},
        {"unnamed cut, beside a listed bar", Left::kUnnamedCut, false, false},
        {"unnamed cut, alone", Left::kUnnamedCut, true, false},
        {"listed by the other cut, beside a listed bar", Left::kListedByTheOtherCut, false, false},
        {"listed by the other cut, alone", Left::kListedByTheOtherCut, true, false},
        {"locked, read from a file", Left::kLocked, false, true},
    };
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "table-left-in-erased-cut.dwg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        cuts.clear();
        const OdDbObjectId locked = layer(u"Locked");
        const OdDbObjectId definition = mark(u"1", 0.01, 1.0);
        const OdGePoint3d away(1.0e6, -2.0e6, 3.0e3);
        const OdDbObjectId element = formwork(u"E"), farElement = formwork(u"B");
        const OdDbObjectId gone = cutOf(element, c.left == Left::kUnnamedCut ? nullptr : u"A1", OdGePoint3d());
        const OdDbObjectId kept = cutOf(element, u"A2", OdGePoint3d(0, 0, 100));
        const OdDbObjectId farCut = cutOf(farElement, u"B1", away);
        if (!c.alone) bar(gone, definition);
        OdDbObjectId left;
        if (c.left == Left::kLocked) {
            OdSmartPtr<LockedLayerBar> made = LockedLayerBar::createObject();
            made->setLayer(locked);
            left = place(made.get(), gone, definition, gone);
        } else {
            left = place(YlRcBarReference::createObject().get(), gone, definition,
                         c.left == Left::kListedByTheOtherCut ? kept : gone);
        }
        const OdDbObjectId inKept = bar(kept, definition);
        const OdDbObjectId inFar = bar(farCut, definition);
        bar(farCut, definition);
        cuts.emplace_back(farElement, farCut);
        row(farElement, definition, 5);
        OdDbHandle descriptions[2];
        {
            const OdDbObjectId of[2] = {barCut(inKept, kept, element, OdGePoint3d(0, -5000, 0)),
                                        barCut(inFar, farCut, farElement, away + OdGeVector3d(20000, 0, 0))};
            for (int i = 0; i < 2; ++i) descriptions[i] = describe(of[i]).getHandle();
        }
        OdDbLayerTableRecordPtr(locked.safeOpenObject(OdDb::kForWrite))->setIsLocked(true);

        using Counts = std::vector<std::u16string>;  // E by the table and the description, then B
        const auto counts = [&](OdDbDatabase* in, const OdDbObjectId& e, const OdDbObjectId& b) {
            return Counts{tablePieces(in, e), described(in, descriptions[0]), tablePieces(in, b),
                          described(in, descriptions[1])};
        };
        const std::u16string inElement = c.alone ? u"2" : u"3";
        const Counts before{inElement, inElement, u"7", u"7"}, erased{u"1", u"1", u"7", u"7"};
        ASSERT_EQ(counts(db.get(), element, farElement), before);

        db->startUndoRecord();
        YlRcFormworkCutPtr(gone.safeOpenObject(OdDb::kForWrite))->erase();
        ASSERT_TRUE(gone.isErased());
        ASSERT_FALSE(left.isErased());
        EXPECT_EQ(counts(db.get(), element, farElement), erased);
        if (c.fromFile) {
            odDbWriteFile(db.get(), OdString(file.u16string().c_str()), OdDb::kDwg);
            OdDbDatabasePtr read = odDbReadFile(OdString(file.u16string().c_str()));
            ASSERT_FALSE(read.isNull());
            oddbHostAppServices()->setWorkingDatabase(read.get());
            EXPECT_EQ(counts(read.get(), read->getOdDbObjectId(element.getHandle()),
                             read->getOdDbObjectId(farElement.getHandle())),
                      erased);
            oddbHostAppServices()->setWorkingDatabase(db.get());
            std::filesystem::remove(file);
            continue;
        }
        db->undo();
        ASSERT_FALSE(gone.isErased());
        EXPECT_EQ(counts(db.get(), element, farElement), before);
    }
}

// Element E, far from the origin, holds in its cut A1 a listed bar and a bar A1 names but does not list (an
// old copy left it so); a bar of the same mark lies in no cut. E's table counts the unlisted bar as the
// description of E's bars does, and a table of the whole drawing counts the bar in no cut too: each row as
// the twin drawing's, where A1 lists both of its bars. In a plan and a side view of the cut, read back from
// a file, across the undo of a further unlisted bar, and across the undo of A1 taking the bar into its list.
TEST_F(ElementCount, TheTablesCountTheBarsNoCutListHoldsAsTheDescriptionDoes) {
    const struct {
        const char* what;
        bool side;
        bool fromFile;
    } cases[] = {
        {"plan", false, false},
        {"side view", true, false},
        {"read from a file", false, true},
    };
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "table-unlisted-bars.dwg";
    const OdGePoint3d away(1.0e6, -2.0e6, 3.0e3);
    using Rows = std::vector<std::vector<std::u16string>>;
    struct Drawing {
        OdDbObjectId element, cut, definition, unlisted;
        OdDbHandle description;  // of the listed bar's cut
    };
    // The drawing, or its twin when listed.
    const auto drawing = [&](bool side, bool listed) {
        TearDown();
        SetUp();
        cuts.clear();
        Drawing d;
        d.definition = mark(u"1", 0.01, 1.0);
        d.element = formwork(u"E");
        d.cut = cutOf(d.element, u"A1", away, side);
        const OdDbObjectId inCut = bar(d.cut, d.definition);
        d.unlisted =
            place(YlRcBarReference::createObject().get(), d.cut, d.definition, listed ? d.cut : OdDbObjectId());
        place(YlRcBarReference::createObject().get(), OdDbObjectId(), d.definition, OdDbObjectId());
        d.description = describe(barCut(inCut, d.cut, d.element, away + OdGeVector3d(0, -5000, 0))).getHandle();
        return d;
    };
    const auto pieces = [](const Rows& rows) { return rows.size() == 1 ? rows[0][1] : u"(not one row)"; };
    const auto weight = [](const Rows& rows) {
        return rows.size() == 1 ? std::stod(win::utf16ToUtf8(rows[0][9])) : -1.0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d = drawing(c.side, true);
        const Rows twinOfE = tableRows(db.get(), {d.element}, true);
        const Rows twinOfAll = tableRows(db.get(), {d.element}, false);
        ASSERT_EQ(pieces(twinOfE), u"2");
        ASSERT_EQ(described(db.get(), d.description), u"2");

        d = drawing(c.side, false);
        OdDbDatabase* in = db.get();
        OdDbDatabasePtr read;
        if (c.fromFile) {
            odDbWriteFile(db.get(), OdString(file.u16string().c_str()), OdDb::kDwg);
            read = odDbReadFile(OdString(file.u16string().c_str()));
            ASSERT_FALSE(read.isNull());
            std::filesystem::remove(file);
            in = read.get();
            d.element = in->getOdDbObjectId(d.element.getHandle());
            oddbHostAppServices()->setWorkingDatabase(in);
        }
        const Rows ofE = tableRows(in, {d.element}, true), ofAll = tableRows(in, {d.element}, false);
        EXPECT_EQ(ofE, twinOfE);
        EXPECT_EQ(described(in, d.description), u"2");
        EXPECT_EQ(pieces(ofAll), u"3");
        EXPECT_DOUBLE_EQ(weight(ofAll), weight(ofE) * 1.5);
        if (c.fromFile) {
            oddbHostAppServices()->setWorkingDatabase(db.get());
            continue;
        }
        EXPECT_EQ(ofAll, twinOfAll);

        // A further unlisted bar, appended after the tables asked, and its undo.
        db->startUndoRecord();
        place(YlRcBarReference::createObject().get(), d.cut, d.definition, OdDbObjectId());
        EXPECT_EQ(pieces(tableRows(in, {d.element}, true)), u"3");
        EXPECT_EQ(described(in, d.description), u"3");
        EXPECT_EQ(pieces(tableRows(in, {d.element}, false)), u"4");
        db->undo();
        EXPECT_EQ(tableRows(in, {d.element}, true), twinOfE);
        EXPECT_EQ(described(in, d.description), u"2");
        EXPECT_EQ(tableRows(in, {d.element}, false), twinOfAll);

        // The cut takes the bar into its list (as a repair of the bindings does), and U takes it out again.
        db->startUndoRecord();
        EXPECT_EQ(YlRcFormworkCutPtr(d.cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(d.unlisted), 0);
        EXPECT_EQ(tableRows(in, {d.element}, true), twinOfE);
        db->undo();
        ASSERT_FALSE(YlRcFormworkCutPtr(d.cut.safeOpenObject())->holdsReference(d.unlisted));
        EXPECT_EQ(tableRows(in, {d.element}, true), twinOfE);
        EXPECT_EQ(tableRows(in, {d.element}, false), twinOfAll);
    }
}

// A base listing a yard of 10 m whose bars lie in element E, far from the origin, and in no cut. A table of
// the whole drawing counts the bars in no cut into the base's length, as it counts them into its pieces and
// into a plain mark's length; a table of E leaves them out. The column and the row table alike, with no layer
// filter and with one that only the bar in no cut fails.
TEST_F(ElementCount, AWholeDrawingTableCountsTheBasesBarsInNoCutIntoItsLength) {
    const struct {
        const char* what;
        int inE, inNoCut;
        bool filtered;
        const char16_t* ofAll;  // the base's length in a table of the whole drawing
        const char16_t* ofE;    // in a table of E, or null for no row
    } cases[] = {
        {"all in no cut", 0, 2, false, u"20.000", nullptr},
        {"one in E, one in no cut", 1, 1, false, u"20.000", u"10.000"},
        {"one in E, one in no cut off the filter's layer", 1, 1, true, u"10.000", u"10.000"},
    };
    const std::vector<std::u16string> rowHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};
    const OdGePoint3d away(1.0e6, -2.0e6, 3.0e3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        cuts.clear();
        const OdDbObjectId baseId = baseMark();
        const OdDbObjectId yardId = yardOf(baseId, u"5");
        ASSERT_EQ(YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForWrite))->addYardDef(yardId, 0), 0);
        const OdDbObjectId on = layer(u"L"), off = layer(u"O");
        const OdDbObjectId element = formwork(u"E");
        const OdDbObjectId cut = cutOf(element, u"A1", away);
        for (int i = 0; i < c.inE; ++i) {
            YlRcBarReferencePtr bar = YlRcBarReference::createObject();
            bar->setLayer(on);
            place(bar.get(), cut, yardId, cut);
        }
        for (int i = 0; i < c.inNoCut; ++i) {
            YlRcBarReferencePtr bar = YlRcBarReference::createObject();
            bar->setLayer(off);
            place(bar.get(), OdDbObjectId(), yardId, OdDbObjectId());
        }
        // The base's row (pieces, length) in each table; none when it has no row.
        const auto baseRow = [&](YlShBarTableBody* body, const std::vector<std::u16string>& heads, size_t lengthAt,
                                 bool chosen) {
            if (chosen) body->setElementIds(OdArray<OdDbObjectId>({element}));
            if (c.filtered) body->setLayerIds(OdArray<OdDbObjectId>({on}));
            const auto rows = BodyTexts(build(body, heads, {u"Sum"}, 1, {element}).get());
            if (rows.empty()) return std::vector<std::u16string>();
            EXPECT_EQ(rows.size(), 1u);
            return std::vector<std::u16string>{rows[0][1], rows[0][lengthAt]};
        };
        const auto expected = [](const char16_t* length) {
            return length ? std::vector<std::u16string>{u"1", length} : std::vector<std::u16string>();
        };
        for (bool chosen : {false, true}) {
            SCOPED_TRACE(chosen ? "of E" : "of the whole drawing");
            const auto want = expected(chosen ? c.ofE : c.ofAll);
            EXPECT_EQ(baseRow(YlShBarTableBody::createObject().get(), kHeads, 6, chosen), want);
            EXPECT_EQ(baseRow(YlShBarRowTableBody::createObject().get(), rowHeads, 4, chosen), want);
        }
    }
}

}  // namespace

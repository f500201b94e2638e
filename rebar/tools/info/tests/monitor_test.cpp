// The bars under the cursor: what the monitor collects from references, cuts and schemes, when it rewrites
// the list, the rows' texts and the counts of a mark in the drawing and in the element.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "DbBlockTableRecord.h"
#include "InfoColumnTable.h"
#include "RxDynamicLinker.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "filed_base.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcInfo1.h"
#include "YlRcInputPointMonitor.h"
#include "definition_env.h"
#include "row_env.h"
#include "variants_env.h"
#include "yard_rings.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

using Row = YlRcInputPointMonitor::Row;

class InfoMonitor : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"PvReoCutView.orx", "PvReoBarSummary.orx"}) {
            const OdString module(win::utf8ToUtf16(name).c_str());
            if (!odrxDynamicLinker()->getModule(module).isNull()) continue;
            ASSERT_FALSE(odrxDynamicLinker()
                             ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str()), false)
                             .isNull());
        }
    }

    OdDbObjectId append(OdDbEntity* entity) {
        OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        return space->appendOdDbEntity(entity);
    }
    OdDbObjectId mark(const char16_t* text, double diameter = 0.012) {
        YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {2, 0, 0}}, diameter);
        return fileUnder(bar.get(), text, false);
    }
    // A named element and a cut of it for bars to lie in.
    struct Element {
        OdDbObjectId id, cut;
    };
    Element element(const char16_t* name) {
        YlRcFormworkPtr formwork = YlRcFormwork::createObject();
        formwork->setName(name);
        Element e;
        e.id = append(formwork.get());
        OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
        e.cut = drawing.get()->addOdDbObject(cut.get());
        cut->setFormworkId(e.id);
        return e;
    }
    OdDbObjectId bar(const OdDbObjectId& definition, const Element& in = {}) {
        YlRcBarReferencePtr reference = YlRcBarReference::createObject();
        reference->barDefinitionId = definition;
        if (!in.cut.isNull()) reference->setFormworkCutId(in.cut);
        return append(reference.get());
    }
    // A row of spaces + 1 bars; without spaces a row without path, which has none.
    OdDbObjectId row(const OdDbObjectId& definition, const Element& in, double spaces) {
        YlRcBarRowReferencePtr r = spaces > 0 ? makeRow(definition, {{0, 0}, {10, 0}}, 0.0, {{spaces, 0.1}}, 0.0)
                                              : makeRow(definition, {}, 0.0, {}, 0.0);
        if (!in.cut.isNull()) r->setFormworkCutId(in.cut);
        return append(r.get());
    }
    OdDbObjectId cutOf(const OdDbObjectId& reference) {
        YlRcBarCutPtr cut = YlRcBarCut::createObject();
        cut->setRefId(reference);
        const OdDbObjectId id = append(cut.get());
        // The cut keeps the definition of its bar from the last look.
        YlRcBarCut::cast(id.openObject())->getDefId();
        return id;
    }
    OdDbObjectId scheme(const OdDbObjectId& definition) {
        YlRcBarSummaryPtr s = YlRcBarSummary::createObject();
        s->setBarDefId(definition);
        return append(s.get());
    }
    static OdDbObjectIdArray ids(std::initializer_list<OdDbObjectId> list) {
        OdDbObjectIdArray out;
        for (const OdDbObjectId& id : list) out.append(id);
        return out;
    }
    // The rows the monitor writes for the entities under the pick box, read back from a list window that
    // shows every column in id order.
    std::vector<Row> hover(std::initializer_list<OdDbObjectId> picked) {
        monitor.onInputPoint(true, 0, OdGePoint3d(), ids(picked));
        return shown();
    }
    std::vector<Row> shown() {
        std::vector<Row> rows;
        CListCtrl* list = static_cast<CListCtrl*>(window->GetDlgItem(kInfoListControl));
        for (int i = 0; i < list->GetItemCount(); ++i) {
            Row r;
            for (int c = 0; c < kInfoSlots; ++c) r[c] = std::u16string(list->GetItemText(i, c).GetString());
            rows.push_back(r);
        }
        return rows;
    }

    void SetUp() override {
        // The window restores its state at opening: from a registry of the test's own, never the user's.
        registry = std::filesystem::temp_directory_path() / ("orva-info-monitor-" + std::to_string(::getpid()) + ".db");
        win::registrySetPath(registry.string());
        saved = infoColumns();
        for (int slot = 0; slot < kInfoSlots; ++slot) infoColumns().visible[slot] = kInfoShown;
        window = new YlRcInfo1(nullptr);
        ASSERT_TRUE(window->Create(kInfoWindowTemplate, nullptr));
        CListCtrl* list = static_cast<CListCtrl*>(window->GetDlgItem(kInfoListControl));
        while (list->DeleteColumn(0)) {
        }
        for (int c = 0; c < kInfoSlots; ++c) list->InsertColumn(c, u"", LVCFMT_CENTER, 50, c);
    }
    void TearDown() override {
        closeInfoWindow();
        infoColumns() = saved;
        // The registry may still hold the file open: SQLite's companions go too.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(registry.string() + suffix);
    }

    ScratchDrawing drawing;
    YlRcInputPointMonitor monitor;
    YlRcInfo1* window = nullptr;
    InfoColumnTable saved;
    std::filesystem::path registry;
};

TEST_F(InfoMonitor, TheListChangesOnlyWhenTheMarksUnderTheCursorChange) {
    const Element wall = element(u"W1");
    const OdDbObjectId one = mark(u"1"), two = mark(u"2");
    const OdDbObjectId a = bar(one, wall), b = bar(one, wall), c = bar(two);
    const std::vector<Row> first = hover({a, c});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0][0], u"1");
    EXPECT_EQ(first[1][0], u"2");
    // The same marks in another order, or another reference of them: untouched (a row written into the
    // list by hand stays).
    CListCtrl* list = static_cast<CListCtrl*>(window->GetDlgItem(kInfoListControl));
    list->InsertItem(2, u"kept");
    EXPECT_EQ(hover({c, b}).size(), 3u);
    // Two references of one mark give one row.
    const std::vector<Row> same = hover({a, b});
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0][0], u"1");
    EXPECT_EQ(monitor.definitions, ids({one, one}));
    // Empty space clears the list once; further empty samples leave it alone.
    EXPECT_TRUE(hover({}).empty());
    list->InsertItem(0, u"kept");
    EXPECT_EQ(hover({}).size(), 1u);
    // Entities that are no bars, and ids that do not open, are passed over.
    EXPECT_EQ(hover({wall.id, OdDbObjectId()}).size(), 1u);
}

TEST_F(InfoMonitor, RowsOfReferencesCutsAndSchemesWithTheirCounts) {
    const Element wall = element(u"W1"), slab = element(u"S2");
    const OdDbObjectId one = mark(u"1"), five = mark(u"5", 0.0125);
    const OdDbObjectId inWall = bar(one, wall);
    bar(one, wall);
    bar(one, slab);
    bar(one);
    const OdDbObjectId gone = bar(five, wall);
    bar(five);
    const OdDbObjectId cut = cutOf(gone);
    OdDbEntity::cast(OdDbObjectId(gone).openObject(OdDb::kForWrite))->erase();

    // A reference: its element, 4 bars in the drawing, 2 in the wall.
    std::vector<Row> rows = hover({inWall});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], u"1");
    EXPECT_EQ(rows[0][1], u"12");
    const double length = YlRcBarDefinition::cast(OdDbObjectId(one).openObject())->getLength(true, true, false, 0);
    EXPECT_EQ(rows[0][2], win::format(u"%.3f", length));
    EXPECT_EQ(rows[0][5], u"W1");
    EXPECT_EQ(rows[0][6], u"4");
    EXPECT_EQ(rows[0][8], u"2");
    // A scheme: no element; its in-element count is that of the bars without one.
    EXPECT_TRUE(hover({}).empty());
    rows = hover({scheme(one)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][5], u"");
    EXPECT_EQ(rows[0][6], u"4");
    EXPECT_EQ(rows[0][8], u"1");
    // A cut whose reference is gone: the definition it kept, no element; the erased bar not counted.
    rows = hover({cut});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], u"5");
    EXPECT_EQ(rows[0][1], u"12.5");
    EXPECT_EQ(rows[0][5], u"");
    EXPECT_EQ(rows[0][6], u"1");
    EXPECT_EQ(rows[0][8], u"1");
}

TEST_F(InfoMonitor, MarksReadAsTheSameIntegerGiveTheFirstRow) {
    struct Case {
        std::vector<const char16_t*> marks;
        std::vector<std::u16string> rows;
    } cases[] = {
        {{u"A", u"B"}, {u"A"}},
        {{u"7", u"07", u"7a"}, {u"7"}},
        {{u"12", u"1", u"x2"}, {u"12", u"1", u"x2"}},
    };
    for (const Case& c : cases) {
        std::vector<OdDbObjectId> picked;
        for (const char16_t* text : c.marks) picked.push_back(bar(mark(text)));
        OdDbObjectIdArray set;
        for (const OdDbObjectId& id : picked) set.append(id);
        monitor.onInputPoint(true, 0, OdGePoint3d(), set);
        std::vector<std::u16string> got;
        for (const Row& r : shown()) got.push_back(r[0]);
        EXPECT_EQ(got, c.rows) << win::utf16ToUtf8(c.marks[0]);
    }
}

TEST_F(InfoMonitor, DiameterTexts) {
    const std::pair<double, const char16_t*> cases[] = {
        {0.012, u"12"}, {0.0125, u"12.5"}, {0.01224, u"12"}, {0.01226, u"12.3"}, {0.006, u"6"},
        {0.0, u"0"}, {0.02, u"20"}, {0.01296, u"13.0"},
    };
    for (const auto& [diameter, text] : cases)
        EXPECT_EQ(YlRcInputPointMonitor::diameterText(diameter), text) << diameter;
}

TEST_F(InfoMonitor, RowsCountTheirBarsAndABaseCountsItsYardMembers) {
    const Element wall = element(u"W1");
    const OdDbObjectId one = mark(u"1");
    const OdDbObjectId five = row(one, wall, 4);
    const OdDbObjectId none = row(one, wall, 0);
    bar(one);
    ASSERT_EQ(YlRcBarRowReference::cast(OdDbObjectId(five).openObject())->getNrBar(false), 5);
    ASSERT_EQ(YlRcBarRowReference::cast(OdDbObjectId(none).openObject())->getNrBar(false), 0);
    std::vector<Row> rows = hover({five});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][6], u"6");
    EXPECT_EQ(rows[0][8], u"5");

    // A base definition: the references of its yard members count, not those of the base itself.
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
    base->barDiameter = 0.012;
    const OdDbObjectId baseId = fileUnder(base.get(), u"20", false);
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {3, 0, 0}});
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                            OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                            0.0, 0.0, 0.0, u"1", 0, -1, true, -1, 0, u"Y", -1, -1),
                                  kOdRxObjAttach);
    yard->solveBar(true, false);
    yard->setBaseId(baseId);
    const OdDbObjectId yardId = fileUnder(yard.get(), u"1", true);
    YlRcBarBaseDefinition::cast(OdDbObjectId(baseId).openObject(OdDb::kForWrite))->addYardDef(yardId, 1);
    const OdDbObjectId onBase = bar(baseId);
    bar(yardId, wall);
    bar(yardId);
    monitor.label = u"Yard";

    rows = hover({onBase});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], u"20");
    EXPECT_EQ(rows[0][6], u"2");
    EXPECT_EQ(rows[0][8], u"1");
    // The yard definition itself: its base's mark, the label, no counts.
    rows = hover({bar(yardId)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], u"20");
    EXPECT_EQ(rows[0][4], u"Yard");
    EXPECT_EQ(rows[0][6], u"");
    EXPECT_EQ(rows[0][8], u"");
}

// A yard ring's bar shows the mark of the base listing the ring: read back, where the ring's record names
// no base, and not once U took back its join, where the ring still names the base in memory.
TEST_F(InfoMonitor, AYardRingsBarShowsTheMarkOfTheBaseListingIt) {
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId base = yardrings::fileBase(db, u"20");
    const OdDbObjectId listed = yardrings::fileRing(db, u"1", base), loose = yardrings::fileRing(db, u"2");
    const Element wall = element(u"W1");
    YlRcFormworkCut::cast(wall.cut.openObject(OdDb::kForWrite))
        ->setCoordSystem(OdGePoint3d(4000, 2500, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                         OdGeVector3d::kZAxis);
    const OdDbObjectId listedBar = bar(listed, wall), looseBar = bar(loose, wall);
    monitor.label = u"Yard";
    // The mark and name columns of the bar's row.
    const auto shownFor = [&](const OdDbObjectId& id) {
        const std::vector<Row> rows = hover({id});
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::make_pair(std::u16string(), std::u16string()) : std::make_pair(rows[0][0], rows[0][4]);
    };
    const auto ofTheBase = std::make_pair(std::u16string(u"20"), std::u16string(u"Yard"));
    ASSERT_EQ(shownFor(listedBar), ofTheBase);
    const auto looseBefore = shownFor(looseBar);
    EXPECT_NE(looseBefore.first, u"20");
    OdDbDatabasePtr back = yardrings::readBack(db);
    EXPECT_EQ(shownFor(yardrings::in(back.get(), listedBar)), ofTheBase);
    yardrings::joinAndUndo(base, loose);
    EXPECT_EQ(shownFor(looseBar), looseBefore);
}

// A base whose member lists are out of step (an older drawing) counts the bars of every yard it lists.
TEST_F(InfoMonitor, ABaseWithListsOutOfStepCountsEveryYard) {
    const Element wall = element(u"W1");
    const std::vector<int16_t> one = {1}, three = {1, 1, 1};
    const std::pair<const char*, const std::vector<int16_t>*> cases[] = {
        {"ids longer", &one}, {"counts longer", &three}, {"no counts", nullptr}};
    int next = 30;
    for (const auto& [name, counts] : cases) {
        SCOPED_TRACE(name);
        OdArray<OdDbObjectId> yards;
        for (int i = 0; i < 2; ++i) {
            const std::u16string mark = win::format(u"%d", ++next);
            YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {3.0 + i, 0, 0}});
            YlRcBarYardDefinitionPtr yard(
                new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(),
                                          nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.0, 0.0, 0.0, mark.c_str(), 0,
                                          -1, true, -1, 0, u"Y", -1, -1),
                kOdRxObjAttach);
            yard->solveBar(true, false);
            yards.append(fileUnder(yard.get(), mark.c_str(), true));
        }
        // Placed before the yards name the base, so that the placing counts nothing into its lists.
        bar(yards[0], wall);
        bar(yards[1]);
        bar(yards[1], wall);
        OdSmartPtr<FiledBase> base(new FiledBase(yards, counts), kOdRxObjAttach);
        const OdDbObjectId baseId = fileUnder(base.get(), win::format(u"%d", ++next).c_str(), false);
        base.release();
        for (const OdDbObjectId& id : yards)
            YlRcBarYardDefinition::cast(OdDbObjectId(id).openObject(OdDb::kForWrite))->setBaseId(baseId);
        // Hovered outside every element: of the three, the one outside too is in its element.
        const std::vector<Row> rows = hover({bar(baseId)});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][6], u"3");
        EXPECT_EQ(rows[0][8], u"1");
    }
}

TEST_F(InfoMonitor, NoPointComputedPrintsTheOsnapLineAndLeavesTheList) {
    const OdDbObjectId a = bar(mark(u"1"));
    ASSERT_EQ(hover({a}).size(), 1u);
    EXPECT_EQ(monitor.onInputPoint(false, 0x40, OdGePoint3d(1, 2.5, 3), ids({})), eOk);
    EXPECT_EQ(monitor.onInputPoint(false, 0, OdGePoint3d(), ids({})), eOk);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(monitor.definitions.size(), 1u);
}

TEST_F(InfoMonitor, RowsWithoutAWindowAreDroppedAndTheSetIsStillKept) {
    const OdDbObjectId one = mark(u"1");
    closeInfoWindow();
    window = nullptr;
    EXPECT_EQ(monitor.onInputPoint(true, 0, OdGePoint3d(), ids({bar(one)})), eOk);
    EXPECT_EQ(monitor.definitions, ids({one}));
    clearInfoRows();
    showInfoRow(0, u"1", u"", u"", u"", u"", u"", u"", u"", u"");
}

}  // namespace

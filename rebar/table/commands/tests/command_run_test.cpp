// The four table commands in the host, over the settings library of bin driven by the scripted user:
// the bar dictionary's message, the filter's answer written back into the elements and handed to the
// table, a new table stored, a free-length table per mark, and the edit of a stored table found by
// pick-first or by a pick; and a column table of every kind of scheme moved by its grip in Orva.exe.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "HostScript.h"
#include "LayerStandardCopy.h"
#include "OvEd.h"
#include "TableCellScheme.h"
#include "TableCommands.h"
#include "TableData.h"
#include "TableRow.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarVertex.h"
#include "YlRcFormwork.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"
#include "sds.h"
#include "texts_env.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"

namespace {

HMODULE g_library = nullptr;

void script(const std::u16string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
}

// The settings window's and the filter's openings and ends in the UI log, in order: "open" and "close"
// for the window, "filter" for each filter shown.
std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const std::string& line : ui::transcript::lines()) {
        if (line.find(" 126 ") != std::string::npos && line.find(" opened") != std::string::npos)
            out.push_back("open");
        else if (line.find(" 126 ") != std::string::npos && line.find(" closed") != std::string::npos)
            out.push_back("close");
        else if (line.find(" 165 ") != std::string::npos && line.find(" ended") != std::string::npos)
            out.push_back("filter");
    }
    return out;
}

// An insertion object that takes nothing: the window opened by the test itself.
class IdleTable : public InsertTable {
public:
    void setValue(int32_t, int32_t, intptr_t) override {}
    void getValue(int32_t, int32_t, void*) override {}
    const char16_t* drawingName() override { return u"Idle"; }
    void getErrorTexts(void (*)(const char16_t*, const char16_t*, const char16_t*, uint8_t)) override {}
    int32_t enumerateItems(void (*)(int32_t, int32_t)) override { return 0; }
};

using SheetFunction = int32_t (*)(int32_t mode, int32_t kind, InsertTable* table, int32_t edit);

// The starting points of the texts the table draws, in drawing order.
std::vector<OdGePoint3d> TextPlaces(const YlShTable* table) {
    OdGiRecorder recorder;
    recorder.draw(table);
    std::vector<OdGePoint3d> at;
    for (const OdGiRecord& r : recorder.records())
        if (r.kind == OdGiRecord::kText) at.push_back(r.points[0]);
    return at;
}

}  // namespace

// A drawing of the host made the current document, a registry of the test's own; the layer manager and
// the settings library of bin loaded once by their paths (the commands then find the library among the
// loaded modules by its name).
class TableCommandTest : public BodyTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(StartLayerManager(), nullptr);
        static HMODULE resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.tzr").c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        g_library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.dll").c_str());
        ASSERT_NE(g_library, nullptr) << win::moduleLoadError();
    }
    void SetUp() override {
        registry = std::filesystem::temp_directory_path() / ("table_commands_" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(registry);
        win::registrySetPath(registry.string());
        previous = curDoc();
        ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
        document = curDoc();
        db = document->database();
        ui::script::clear();
        ui::transcript::clear();
        win::msgBoxClear();
    }
    void TearDown() override {
        sds_sssetfirst(nullptr, nullptr);
        db = nullptr;
        ovDocManagerPtr()->closeDocument(document);
        if (previous) ovDocManagerPtr()->setCurDocument(previous);
        ui::script::clear();
        win::registrySetPath("");
        std::filesystem::remove(registry);
    }
    static SheetFunction sheet() { return reinterpret_cast<SheetFunction>(win::moduleSymbol(g_library, "ColumnBarTable")); }

    std::vector<YlShTablePtr> tables() const { return ModelSpaceTables(db.get()); }
    // The element "A" (count 2) with marks 1 and 2, the unnamed element of mark 3 and the element "B"
    // (count 1, not worked out) with mark 2.
    void drawing() {
        a = element(2.0, u"A");
        single(a, filedMark(u"1", 0.010, 1.5));
        const OdDbObjectId two = filedMark(u"2", 0.012, 3.0);
        row(a, two, 4);
        unnamed = element(1.0, nullptr);
        single(unnamed, filedMark(u"3", 0.008, 1.0));
        b = element(1.0, u"B");
        YlRcFormwork::cast(b.safeOpenObject(OdDb::kForWrite))->setWorkOut(false);
        single(b, two);
    }
    double count(const OdDbObjectId& e) const { return YlRcFormwork::cast(e.safeOpenObject())->count(); }
    bool workOut(const OdDbObjectId& e) const { return YlRcFormwork::cast(e.safeOpenObject())->workOut(); }

    std::filesystem::path registry;
    OvApDocument* previous = nullptr;
    OvApDocument* document = nullptr;
    OdDbObjectId a, b, unnamed;
};

TEST_F(TableCommandTest, WithoutBarsTheColumnAndRowTablesOnlySayIt) {
    BarTable_cmd();
    BarRowTable_cmd();
    const auto boxes = win::msgBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, u"The drawing holds no bar marks.");
        EXPECT_EQ(box.type, 16u);
    }
    EXPECT_TRUE(Shown().empty());
    // The free-length table asks no dictionary: its filter opens, and a cancel ends it untouched.
    ui::script::load(u"cancel");
    BarFreeLengthTable_cmd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filter"}));
    EXPECT_TRUE(tables().empty());
}

// The filter shows the named elements with their counts and work-out flags and the user layers of the
// element key word; what the user changed goes back into the elements.
TEST_F(TableCommandTest, FilterWritesTheUsersChoiceBackIntoTheElements) {
    drawing();
    // A and B listed in that order, A on and B off: both rows toggled; A's count moved by less than a
    // thousandth is not written.
    ui::script::load(u"check 1001 1\ncell 1109 0 1\ncell 1109 1 1\n"
                     u"cell 1109 0 2\ntype focus \"2.0005\"\nkey focus enter\nok");
    OdArray<OdDbObjectId> elements, layers, all;
    int32_t over = 1;
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 0), 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filter"}));
    EXPECT_EQ(over, 1);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0], b);
    EXPECT_EQ(all.size(), 3u);  // the unnamed element too
    EXPECT_TRUE(layers.isEmpty());
    EXPECT_FALSE(workOut(a));
    EXPECT_TRUE(workOut(b));
    EXPECT_DOUBLE_EQ(count(a), 2.0);
    EXPECT_DOUBLE_EQ(count(b), 1.0);

    // Counts changed by more than a thousandth are written; the layer of the one key word kept on comes
    // back (the layers are all on, as the last table took them: the heading click turns them off).
    ui::script::load(u"cell 1109 0 2\ntype focus \"2.01\"\nkey focus enter\n"
                     u"cell 1109 1 2\ntype focus \"3\"\nkey focus enter\n"
                     u"check 1005 1\nclick 1133 85 5\ncell 1133 0 1\nok");
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 0), 1);
    EXPECT_DOUBLE_EQ(count(a), 2.01);
    EXPECT_DOUBLE_EQ(count(b), 3.0);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0], b);
    ASSERT_EQ(layers.size(), 1u);
    OdDbLayerTableRecordPtr layer = layers[0].safeOpenObject();
    EXPECT_FALSE(layer->getName().isEmpty());
    const OdDbObjectId taken = layers[0];

    // An existing table's elements and layers start the dialog (mode 2): confirmed as they are, they
    // come back; a cancel leaves the lists.
    elements = {a};
    ui::script::load(u"ok");
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 2), 1);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0], a);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0], taken);
    EXPECT_FALSE(workOut(a)) << "the edit's choice is the table's, not the element's work-out flag";
    ui::script::load(u"check 1001 0\ncancel");
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 2), 2);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0], a);
    // With no elements given an edit starts from the work-out flags, as a new table does.
    elements.clear();
    ui::script::load(u"check 1001 1\nok");
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 2), 1);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0], b);
}

// A new column table: the filter's elements go to the body, the window opens, stays while the table
// follows the cursor and closes after the pick; table and body are stored and know each other and the
// table has the columns of the window's setup.
TEST_F(TableCommandTest, NewColumnTableIsStoredFromTheChosenElements) {
    drawing();
    ui::script::load(u"check 1001 1\nok");  // A alone, as it is worked out
    script(u"drag 5,5\n5,5\n");
    BarTable_cmd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filter", "open", "close"}));
    const auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    YlShBarTableBodyPtr body = YlShBarTableBody::cast(stored[0]->getTableBody().openObject());
    ASSERT_FALSE(body.isNull());
    EXPECT_EQ(body->getTableId(), stored[0]->objectId());
    ASSERT_EQ(body->getElementIds().size(), 1u);
    EXPECT_EQ(body->getElementIds()[0], a);
    const auto rows = BodyTexts(stored[0].get());
    ASSERT_EQ(rows.size(), 2u);  // marks 1 and 2 of A; mark 3 is in no chosen element
    EXPECT_EQ(rows[0][0], u"1");
    EXPECT_EQ(rows[1][0], u"2");
    OdArray<int32_t> order;
    stored[0]->getColumnOrder(order);
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.end()), (std::vector<int32_t>{0, 1, 3, 5, 6, 7, 8, 9}));

    // The edit of the picked table: its body's element starts the filter, the window opens for the
    // stored table and Enter rewrites it in place.
    ui::transcript::clear();
    ui::script::load(u"ok");
    script(u"#" + std::u16string(stored[0]->objectId().getHandle().ascii().c_str()) + u"\n\n");
    BarTableEdit_cmd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filter", "open", "close"}));
    ASSERT_EQ(tables().size(), 1u);
    body = YlShBarTableBody::cast(tables()[0]->getTableBody().openObject());
    ASSERT_FALSE(body.isNull());
    ASSERT_EQ(body->getElementIds().size(), 1u);
    EXPECT_EQ(body->getElementIds()[0], a);
}

// The shape column draws each mark's scheme through the scheme plug-in: one outline per mark in its
// cell, with its length; the cells keep the scheme's state, so a second drawing draws the same.
TEST_F(TableCommandTest, TheShapeColumnDrawsTheSchemeOfEachMark) {
    drawing();
    ui::script::load(u"check 1001 1\nok");
    script(u"drag 5,5\n5,5\n");
    BarTable_cmd();
    const auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    for (int round = 0; round < 2; ++round) {
        OdGiRecorder recorder;
        recorder.draw(stored[0].get());
        std::vector<const OdGiRecord*> outlines;
        for (const OdGiRecord& r : recorder.records())
            if (r.depth > 0) outlines.push_back(&r);  // the kit polyline of each scheme's line
        ASSERT_EQ(outlines.size(), 2u) << round;  // marks 1 and 2
        for (const OdGiRecord* r : outlines) {
            EXPECT_EQ(r->kind, OdGiRecord::kPolyline) << round;
            ASSERT_EQ(r->points.size(), 2u) << round;  // straight bars
            EXPECT_GT(std::fabs(r->points[1].x - r->points[0].x), 0.0) << round;
        }
        // The longer bar's scheme sits in the lower row, both in the same column.
        EXPECT_NEAR(outlines[0]->points[0].x, outlines[1]->points[0].x, 1e-6) << round;
        EXPECT_GT(outlines[0]->points[0].y, outlines[1]->points[0].y) << round;
    }
}

// A scheme text of the shape column moved by its grip (the grips after the table's own: its insertion, its
// corner and one per column) is drawn at its new place from then on; every other text stays.
TEST_F(TableCommandTest, AShapeTextMovedByItsGripStaysMoved) {
    drawing();
    ui::script::load(u"check 1001 1\nok");
    script(u"drag 5,5\n5,5\n");
    BarTable_cmd();
    const auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    auto texts = [&] { return TextPlaces(stored[0].get()); };
    const std::vector<OdGePoint3d> before = texts();
    OdGePoint3dArray grips;
    ASSERT_EQ(stored[0]->getGripPoints(grips), eOk);
    OdArray<int32_t> order;
    stored[0]->getColumnOrder(order);
    const unsigned first = 2 + order.size();
    ASSERT_EQ(grips.size(), first + 2);
    // The first scheme grip is where one of the drawn texts starts.
    size_t moved = before.size();
    for (size_t k = 0; k < before.size(); ++k)
        if (before[k].isEqualTo(grips[first], OdGeTol(1e-6))) moved = k;
    ASSERT_LT(moved, before.size()) << "the grip is a text's place";
    const OdGeVector3d offset(0.01, -0.004, 0.0);
    {
        YlShTablePtr table = YlShTable::cast(stored[0]->objectId().openObject(OdDb::kForWrite));
        ASSERT_FALSE(table.isNull());
        OdIntArray indices;
        indices.append(static_cast<int>(first));
        ASSERT_EQ(table->moveGripPointsAt(indices, offset), eOk);
    }
    for (int round = 0; round < 2; ++round) {
        const std::vector<OdGePoint3d> after = texts();
        ASSERT_EQ(after.size(), before.size()) << round;
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_TRUE(after[k].isEqualTo(k == moved ? before[k] + offset : before[k], OdGeTol(1e-6))) << k << " " << round;
    }
    // Saved and read back strictly, the table draws the moved text where it was left.
    const std::vector<OdUInt8> file = odDbSaveDrawing(db.get());
    OdDbFileReadOptions strict;
    strict.strict = true;
    OdDbDatabasePtr opened = odDbLoadDrawing(file.data(), file.size(), strict);
    ASSERT_FALSE(opened.isNull());
    const auto reopened = ModelSpaceTables(opened.get());
    ASSERT_EQ(reopened.size(), 1u);
    const std::vector<OdGePoint3d> back = TextPlaces(reopened[0].get());
    ASSERT_EQ(back.size(), before.size());
    EXPECT_TRUE(back[moved].isEqualTo(before[moved] + offset, OdGeTol(1e-6)));
    // Straight after reading, nothing drawn and no grips asked for, as a script's GRIP after OPEN: the move
    // still finds the text where the table lays it out.
    OdDbDatabasePtr fresh = odDbLoadDrawing(file.data(), file.size(), strict);
    ASSERT_FALSE(fresh.isNull());
    const auto unseen = ModelSpaceTables(fresh.get());
    ASSERT_EQ(unseen.size(), 1u);
    {
        YlShTablePtr table = YlShTable::cast(unseen[0]->objectId().openObject(OdDb::kForWrite));
        ASSERT_FALSE(table.isNull());
        OdIntArray indices;
        indices.append(static_cast<int>(first));
        ASSERT_EQ(table->moveGripPointsAt(indices, offset), eOk);
    }
    const std::vector<OdGePoint3d> twice = TextPlaces(unseen[0].get());
    ASSERT_EQ(twice.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(twice[k].isEqualTo(k == moved ? before[k] + 2.0 * offset : before[k], OdGeTol(1e-6))) << k;
}

namespace {

struct P {
    double x, y, z;
    bool arc = false;
};
YlRcBarDefinitionPtr Bent(std::initializer_list<P> points, int32_t closing = -1) {
    YlRcBarVertexArray a;
    for (const P& p : points) a.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, p.z), OdGeVector3d(), 0.0, p.arc));
    YlRcBarDefinitionPtr d(
        new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                              nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01, 0.01, 0.01, u"1", 0, closing, true,
                              -1, 0, u"21;x", -1.0, -1.0),
        kOdRxObjAttach);
    EXPECT_EQ(d->solveBar(false, false), 0);
    return d;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The length of the scheme state each mark's shape cell keeps.
std::map<std::u16string, uint32_t> SchemeStates(const YlShTable* table) {
    std::map<std::u16string, uint32_t> states;
    for (const TableRow* r = table->getTable().firstRow(); r; r = r->next())
        for (const TableCell* cell = r->firstCell(); cell; cell = cell->next())
            if (const auto* scheme = dynamic_cast<const TableCellSchemeByBar*>(cell)) {
                uint32_t length = 0;
                scheme->schemeData(length);
                states[r->firstCell()->text() ? r->firstCell()->text() : u""] = length;
            }
    return states;
}

}  // namespace

// Every kind of scheme in the shape column of a placed table, through Orva.exe: the drawing opened there,
// the first scheme text moved by its grip at once, saved and pictured. Read back strictly, the moved text is at its
// new place, every other text where it was, and the closed stirrup that no bar places any more keeps an empty
// cell.
TEST_F(TableCommandTest, SchemeCellsOfEveryKindGripMovedInTheHost) {
    a = element(1.0, u"A");
    auto add = [&](YlRcBarDefinitionPtr bar, const char16_t* number) {
        bar->setNrItemSimple(number);
        OdDbObjectId id;
        EXPECT_EQ(YlRcBarItems(db.get()).mergeDef(bar.get(), id), 0);
        return id;
    };
    // A bent bar, two closed stirrups, a ring, a spring, a spatial bar and a straight bar.
    const std::vector<std::pair<std::u16string, OdDbObjectId>> marks = {
        {u"1", add(Bent({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1.6, 0.5, 0}}), u"1")},
        {u"2", add(Bent({{0, 0, 0}, {0.4, 0, 0}, {0.4, 0.3, 0}, {0, 0.3, 0}, {0, 0, 0}}, 0), u"2")},
        {u"3", add(Bent({{0, 0, 0}, {0.3, 0, 0}, {0.3, 0.2, 0}, {0, 0.2, 0}, {0, 0, 0}}, 0), u"3")},
        {u"4", add(YlRcBarDefinitionPtr(new YlRcBarDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 2.0 * 3.141592653589793,
                                                                  0, 0, nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0,
                                                                  u"4", 0, -1, true, -1, 0, u"R", -1.0, -1.0),
                                        kOdRxObjAttach),
                   u"4")},
        {u"5", [&] {
             OdArray<double> pitches, lengths;
             for (double v : {0.05, 0.1, 0.05}) pitches.append(v);
             for (double v : {0.2, 0.4, 0.2}) lengths.append(v);
             return add(YlRcBarDefinitionPtr(new YlRcBarDefinitionSpring(&pitches, &lengths, OdGeMatrix3d::kIdentity,
                                                                         0.2, 0, OdGeVector3d(), OdGeVector3d(), 0.0,
                                                                         0.0, 0.0, 0.01, u"B500B", 0.0, u"5", 0, -2,
                                                                         false, -1, u"S", -1.0, -1.0),
                                             kOdRxObjAttach),
                        u"5");
         }()},
        {u"6", [&] {
             YlRcBarDefinitionPtr bar = Bent({{0, 0, 0}, {0.5, 0, 0, true}, {0.7, 0.2, 0}, {0.7, 0.4, 0.1},
                                              {0.7, 0.8, 0.3, true}, {0.7, 1.0, 0.6}, {0.9, 1.1, 0.6}, {1.4, 1.1, 0.6}});
             // Solved as a spatial bar is when made: the copy of another bar keeps none of its lengths.
             YlRcBarDefinitionPtr spatial(new YlRcBarDefinitionSpatial(*bar, u"6"), kOdRxObjAttach);
             EXPECT_EQ(spatial->solveBar(false, false), 0);
             EXPECT_NEAR(spatial->getLength(true, true, false, 0), 2.61, 1e-9);
             return add(spatial, u"6");
         }()},
        {u"7", add(Bent({{0, 0, 0}, {2, 0, 0}}), u"7")},
    };
    std::map<std::u16string, OdDbObjectId> placed;
    for (const auto& [number, id] : marks) placed[number] = single(a, id);
    ui::script::load(u"check 1001 1\nok");
    script(u"drag 5,5\n5,5\n");
    BarTable_cmd();
    auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    // The bar of the closed stirrup 3 is erased after the table listed it: no bar places it any more.
    placed[u"3"].safeOpenObject(OdDb::kForWrite)->erase();
    // What the sketches make of their bars is filed as the host's command ends (run here without the host):
    // a draw files nothing.
    ASSERT_TRUE(stored[0]->sketchesDrawnAnew());
    stored[0]->upgradeOpen();
    stored[0]->fileDrawnSketches();
    stored[0]->downgradeOpen();
    const std::vector<OdGePoint3d> before = TextPlaces(stored[0].get());
    std::map<std::u16string, uint32_t> states = SchemeStates(stored[0].get());
    ASSERT_EQ(states.size(), marks.size());
    for (const auto& [number, length] : states) EXPECT_EQ(length == 0, number == u"3") << Utf8(number);
    {
        // The spatial bar's row shows its length as every other row does.
        OdGiRecorder recorder;
        recorder.draw(stored[0].get());
        int shown = 0;
        for (const OdGiRecord& r : recorder.records()) shown += r.kind == OdGiRecord::kText && r.text == OdString(u"2.610");
        EXPECT_GE(shown, 1) << "the spatial bar's length";
    }
    OdGePoint3dArray grips;
    ASSERT_EQ(stored[0]->getGripPoints(grips), eOk);
    OdArray<int32_t> order;
    stored[0]->getColumnOrder(order);
    const unsigned first = 2 + order.size();
    ASSERT_GT(grips.size(), first);
    size_t moved = before.size();
    for (size_t k = 0; k < before.size(); ++k)
        if (before[k].isEqualTo(grips[first], OdGeTol(1e-6))) moved = k;
    ASSERT_LT(moved, before.size()) << "the first scheme grip is a text's place";
    const std::string handle = Utf8(stored[0]->objectId().getHandle().ascii().c_str());
    stored.clear();

    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("orva-scheme-cells-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        const std::vector<OdUInt8> file = odDbSaveDrawing(db.get());
        std::ofstream(dir / "cells.dwg", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // GRIP straight after OPEN, nothing drawn yet: the cells take their places from the table's layout.
    std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "cells.dwg").string() << "\nGRIP\n#" << handle << "\n" << first
                                   << "\n0.01,-0.004\nSAVEAS\n" << (dir / "moved.dwg").string() << "\nPNGOUT\n"
                                   << (dir / "cells.png").string() << "\n900\n600\nQUIT\n";
    std::string modules;
    for (const char* m : {"PvReoFormwork.orx", "PvReoBase.orx", "PvReoBar.orx", "PvReoBarTable.orx", "PvReoBarSummary.orx"})
        modules += std::string("/ld ") + m + " ";
    const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' timeout 120 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo " + modules +
                                "/b run.scr > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadAll(dir / "out.txt");
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("cells.png written (900 x 600)"), std::string::npos) << out;

    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    OdDbDatabasePtr back = odDbReadFile(OdString(win::utf8ToUtf16((dir / "moved.dwg").string()).c_str()), strict);
    ASSERT_FALSE(back.isNull()) << out;
    for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
    const auto reopened = ModelSpaceTables(back.get());
    ASSERT_EQ(reopened.size(), 1u);
    const std::vector<OdGePoint3d> after = TextPlaces(reopened[0].get());
    ASSERT_EQ(after.size(), before.size()) << out;
    const OdGeVector3d offset(0.01, -0.004, 0.0);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(after[k].isEqualTo(k == moved ? before[k] + offset : before[k], OdGeTol(1e-6)))
            << k << " of " << before.size() << " (moved " << moved << "): " << after[k].x << "," << after[k].y
            << " was " << before[k].x << "," << before[k].y;
    states = SchemeStates(reopened[0].get());
    ASSERT_EQ(states.size(), marks.size());
    for (const auto& [number, length] : states) EXPECT_EQ(length == 0, number == u"3") << Utf8(number);

    // For a person to look at.
    const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "table";
    fs::create_directories(pictures);
    ASSERT_TRUE(fs::exists(dir / "cells.png")) << out;
    fs::copy_file(dir / "cells.png", pictures / "scheme-cells.png", fs::copy_options::overwrite_existing);
    if (!HasFailure()) fs::remove_all(dir);
}

// The row table's body class decides the edit's worker; a pre-selected object that is no table ends the
// edit at once, without a prompt.
TEST_F(TableCommandTest, EditFollowsTheBodyClassAndRefusesOtherObjects) {
    drawing();
    ui::script::load(u"ok");
    script(u"drag 5,5\n5,5\n");
    BarRowTable_cmd();
    auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_FALSE(YlShBarRowTableBody::cast(stored[0]->getTableBody().openObject()).isNull());

    // Pre-selected: the table alone edits it without a prompt.
    ui::transcript::clear();
    sds_name set, entity;
    ASSERT_EQ(sds_ssget(u"_L", nullptr, nullptr, nullptr, set), RTNORM);
    ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
    ui::script::load(u"ok");
    script(u"\n");
    BarTableEdit_cmd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filter", "open", "close"}));
    EXPECT_FALSE(YlShBarRowTableBody::cast(tables()[0]->getTableBody().openObject()).isNull());
    sds_ssfree(set);

    // Pre-selected: an element alone. Nothing runs, and the script's pick is left unread.
    ui::transcript::clear();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    ASSERT_EQ(sds_ssget(u"_X", nullptr, nullptr, nullptr, set), RTNORM);
    int64_t length = 0;
    sds_sslength(set, &length);
    for (int64_t i = length; i-- > 0;) {
        ASSERT_EQ(sds_ssname(set, i, entity), RTNORM);
        OdDbObjectId id;
        ovdbGetObjectId(id, entity);
        if (id != a) sds_ssdel(entity, set);
    }
    sds_sslength(set, &length);
    ASSERT_EQ(length, 1);
    ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
    BarTableEdit_cmd();
    EXPECT_TRUE(Shown().empty());
    sds_ssfree(set);
}

// A free-length table: the marks of the chosen elements, or of all elements when none is chosen; none at
// all ends the command before the window.
TEST_F(TableCommandTest, FreeLengthTableTakesTheMarksOfTheElements) {
    drawing();  // no free-length mark yet
    ui::script::load(u"ok");
    BarFreeLengthTable_cmd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filter"}));

    const OdDbObjectId other = element(1.0, u"C");
    row(other, freeMark(u"7", 0.010, 2.0, {0.0, 0.5, 1.0}), 3, {0, 1, 2});
    ui::transcript::clear();
    ui::script::load(u"ok");
    script(u"drag 5,5\n5,5\n");
    BarFreeLengthTable_cmd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filter", "open", "close"}));
    const auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::cast(stored[0]->getTableBody().openObject());
    ASSERT_FALSE(body.isNull());
}

// A window that is open already (the library refuses a second one): nothing is placed, and the command
// still closes the window.
TEST_F(TableCommandTest, WindowOpenAlreadyPlacesNothing) {
    drawing();
    IdleTable idle;
    ASSERT_EQ(sheet()(0, 1, &idle, 0), 1);
    ui::script::load(u"ok");
    script(u"5,5\n");
    BarTable_cmd();
    EXPECT_TRUE(tables().empty());
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
    EXPECT_TRUE(named->getAt(OdString(u"BARTABLEBODYDICT")).isNull());
    EXPECT_EQ(sheet()(1, 0, nullptr, 0), 0) << "closed by the command";
}

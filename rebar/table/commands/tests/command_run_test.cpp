// The four table commands in the host, over the tests' settings library (sheet/): the bar dictionary's
// message, the filter's answer written back into the elements and handed to the table, a new table
// stored, a free-length table per mark, and the edit of a stored table found by pick-first or by a pick.
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "LayerStandardCopy.h"
#include "OvEd.h"
#include "TableCommands.h"
#include "YlRcFormwork.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"
#include "sds.h"
#include "sheet/ScriptedSheet.h"
#include "texts_env.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

ScriptedSheet* g_sheet = nullptr;

void script(const std::u16string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
}

std::vector<int32_t> Modes() {
    std::vector<int32_t> modes;
    for (const auto& c : g_sheet->calls) modes.push_back(c.mode);
    return modes;
}

}  // namespace

// A drawing of the host made the current document; the layer manager of bin and the tests' settings
// library loaded once (the commands then find it among the loaded modules by its name).
class TableCommandTest : public BodyTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(StartLayerManager(), nullptr);
        static HMODULE sheet = LoadLibraryW(win::utf8ToUtf16(SCRIPTED_SHEET).c_str());
        ASSERT_NE(sheet, nullptr);
        g_sheet = reinterpret_cast<ScriptedSheetStateFunction>(win::moduleSymbol(sheet, "ScriptedSheetState"))();
    }
    void SetUp() override {
        previous = curDoc();
        ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
        document = curDoc();
        db = document->database();
        *g_sheet = ScriptedSheet();
        g_sheet->data.pageWidth = 400;
        g_sheet->data.pageHeight = 200;
        g_sheet->data.tableKind = -1;
        win::msgBoxClear();
    }
    void TearDown() override {
        sds_sssetfirst(nullptr, nullptr);
        db = nullptr;
        ovDocManagerPtr()->closeDocument(document);
        if (previous) ovDocManagerPtr()->setCurDocument(previous);
    }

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
    EXPECT_TRUE(g_sheet->filters.empty());
    // The free-length table asks no dictionary: its filter opens, and a cancel ends it untouched.
    g_sheet->filterResult = 2;
    BarFreeLengthTable_cmd();
    ASSERT_EQ(g_sheet->filters.size(), 1u);
    EXPECT_EQ(g_sheet->filters[0].mode, 0);
    EXPECT_TRUE(g_sheet->calls.empty());
    EXPECT_TRUE(tables().empty());
}

// The filter shows the named elements with their counts and work-out flags and the user layers of the
// element key word; what the user changed goes back into the elements.
TEST_F(TableCommandTest, FilterWritesTheUsersChoiceBackIntoTheElements) {
    drawing();
    g_sheet->answer = true;
    g_sheet->selectElements = 1;
    g_sheet->flags = {0, 1};         // A off, B on
    g_sheet->counts = {2.0005, 0};  // below a thousandth, and 0: neither written
    OdArray<OdDbObjectId> elements, layers, all;
    int32_t over = 1;
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 0), 1);
    ASSERT_EQ(g_sheet->filters.size(), 1u);
    const auto& shown = g_sheet->filters[0];
    EXPECT_EQ(shown.names, (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(shown.counts, (std::vector<double>{2.0, 1.0}));
    EXPECT_EQ(shown.flags, (std::vector<int32_t>{1, 0}));
    EXPECT_FALSE(shown.keyWords.empty());
    EXPECT_EQ(shown.keyWordFlags, std::vector<int32_t>(shown.keyWords.size(), 1));
    EXPECT_EQ(shown.includeOverwritten, 1);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0], b);
    EXPECT_EQ(all.size(), 3u);  // the unnamed element too
    EXPECT_FALSE(workOut(a));
    EXPECT_TRUE(workOut(b));
    EXPECT_DOUBLE_EQ(count(a), 2.0);
    EXPECT_DOUBLE_EQ(count(b), 1.0);

    // A count changed by more than a thousandth is written; the layers of the chosen key words come back.
    g_sheet->counts = {2.01, 3};
    g_sheet->selectLayers = 1;
    g_sheet->keyWordFlags = std::vector<int32_t>(shown.keyWords.size(), 0);
    g_sheet->keyWordFlags[0] = 1;
    const std::u16string keyWord = shown.keyWords[0];
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 0), 1);
    EXPECT_DOUBLE_EQ(count(a), 2.01);
    EXPECT_DOUBLE_EQ(count(b), 3.0);
    ASSERT_EQ(layers.size(), 1u);
    OdDbLayerTableRecordPtr layer = layers[0].safeOpenObject();
    EXPECT_FALSE(layer->getName().isEmpty());

    // An existing table's elements and layers start the dialog (mode 2); a cancel leaves the lists.
    g_sheet->filterResult = 2;
    elements = {a};
    ASSERT_EQ(ChooseElementsAndLayers(elements, layers, &over, all, 2), 2);
    const auto& edit = g_sheet->filters.back();
    EXPECT_EQ(edit.mode, 2);
    EXPECT_EQ(edit.selectElements, 1);
    EXPECT_EQ(edit.flags, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(edit.selectLayers, 1);
    ASSERT_FALSE(edit.keyWordFlags.empty());
    EXPECT_EQ(edit.keyWordFlags[0], 1) << win::utf16ToUtf8(keyWord);
    EXPECT_EQ(elements.size(), 1u);
    // With no elements given an edit starts from the work-out flags, as a new table does.
    elements.clear();
    ChooseElementsAndLayers(elements, layers, &over, all, 2);
    EXPECT_EQ(g_sheet->filters.back().selectElements, 0);
    EXPECT_EQ(g_sheet->filters.back().flags, (std::vector<int32_t>{0, 1}));
}

// A new column table: the filter's elements go to the body, the sheet opens (0), applies once more on the
// pick (3) and closes (1); table and body are stored and know each other.
TEST_F(TableCommandTest, NewColumnTableIsStoredFromTheChosenElements) {
    drawing();
    g_sheet->answer = true;
    g_sheet->selectElements = 1;
    g_sheet->flags = {1, 0};
    g_sheet->counts = {2.0, 1.0};
    script(u"drag 5,5\n5,5\n");
    BarTable_cmd();
    EXPECT_EQ(Modes(), (std::vector<int32_t>{0, 3, 1}));
    EXPECT_EQ(g_sheet->calls[0].kind, 1);
    EXPECT_EQ(g_sheet->calls[0].edit, 0);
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

    // The edit of the picked table: its body's elements start the filter (mode 2), the sheet opens in edit
    // mode and Enter rewrites it in place.
    g_sheet->calls.clear();
    g_sheet->answer = false;
    script(u"#" + std::u16string(stored[0]->objectId().getHandle().ascii().c_str()) + u"\n\n");
    BarTableEdit_cmd();
    EXPECT_EQ(g_sheet->filters.back().mode, 2);
    EXPECT_EQ(g_sheet->filters.back().flags, (std::vector<int32_t>{1, 0}));
    ASSERT_FALSE(g_sheet->calls.empty());
    EXPECT_EQ(g_sheet->calls[0].mode, 0);
    EXPECT_EQ(g_sheet->calls[0].kind, 1);
    EXPECT_EQ(g_sheet->calls[0].edit, 1);
    EXPECT_EQ(g_sheet->calls.back().mode, 1);
    EXPECT_EQ(tables().size(), 1u);
}

// The row table's body class decides the edit's worker; a pre-selected object that is no table ends the
// edit at once, without a prompt.
TEST_F(TableCommandTest, EditFollowsTheBodyClassAndRefusesOtherObjects) {
    drawing();
    script(u"drag 5,5\n5,5\n");
    BarRowTable_cmd();
    auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_FALSE(YlShBarRowTableBody::cast(stored[0]->getTableBody().openObject()).isNull());
    EXPECT_EQ(g_sheet->calls[0].kind, 2);

    // Pre-selected: the table alone edits it without a prompt.
    g_sheet->calls.clear();
    sds_name set, entity;
    ASSERT_EQ(sds_ssget(u"_L", nullptr, nullptr, nullptr, set), RTNORM);
    ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
    script(u"\n");
    BarTableEdit_cmd();
    ASSERT_FALSE(g_sheet->calls.empty());
    EXPECT_EQ(g_sheet->calls[0].kind, 2);
    EXPECT_EQ(g_sheet->calls[0].edit, 1);
    sds_ssfree(set);

    // Pre-selected: an element alone. Nothing runs, and the script's pick is left unread.
    g_sheet->calls.clear();
    const size_t filters = g_sheet->filters.size();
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
    EXPECT_TRUE(g_sheet->calls.empty());
    EXPECT_EQ(g_sheet->filters.size(), filters);
    sds_ssfree(set);
}

// A free-length table: the marks of the chosen elements, or of all elements when none is chosen; none at
// all ends the command before the sheet.
TEST_F(TableCommandTest, FreeLengthTableTakesTheMarksOfTheElements) {
    drawing();  // no free-length mark yet
    BarFreeLengthTable_cmd();
    EXPECT_EQ(g_sheet->filters.size(), 1u);
    EXPECT_TRUE(g_sheet->calls.empty());

    const OdDbObjectId other = element(1.0, u"C");
    row(other, freeMark(u"7", 0.010, 2.0, {0.0, 0.5, 1.0}), 3, {0, 1, 2});
    script(u"drag 5,5\n5,5\n");
    BarFreeLengthTable_cmd();
    EXPECT_EQ(Modes(), (std::vector<int32_t>{0, 3, 1}));
    EXPECT_EQ(g_sheet->calls[0].kind, 3);
    const auto stored = tables();
    ASSERT_EQ(stored.size(), 1u);
    YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::cast(stored[0]->getTableBody().openObject());
    ASSERT_FALSE(body.isNull());
}

// A sheet that is open already (mode 0 answers 0): nothing is placed, and mode 1 still closes it.
TEST_F(TableCommandTest, SheetOpenAlreadyPlacesNothing) {
    drawing();
    g_sheet->openAnswer = 0;
    script(u"5,5\n");
    BarTable_cmd();
    EXPECT_EQ(Modes(), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(tables().empty());
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
    EXPECT_TRUE(named->getAt(OdString(u"BARTABLEBODYDICT")).isNull());
}

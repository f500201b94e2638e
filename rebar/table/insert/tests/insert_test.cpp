// The insertion object: its coded settings, the build of table and body from them, the placement that
// stores a new table (one per item for free-length tables), the reading back of a stored table, the
// exports and the search for the OpenOffice installation.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "HostScript.h"
#include "InsertColumnTable.h"
#include "TableCell.h"
#include "TableRow.h"
#include "YlShBarFreeLengthTableBody.h"
#include "BookListing.h"
#include "body_env.h"
#include "texts_env.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/process.h"
#include "win/registry.h"

namespace {

const std::vector<std::u16string> kHeads = {u"Mark", u"Dia", u"Length", u"Count", u"Total", u"Sketch"};

void script(const std::u16string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
}

// What the settings sheet does: a whole apply is clear, the page codes, the export mode, the record and
// the build. The dialog entry of the tests answers the rebuild and the text file choice.
struct Sheet {
    std::vector<std::u16string> heads = kHeads;
    std::vector<double> widths = {10, 12, 14, 16, 18, 30};
    std::vector<std::u16string> feet;
    int32_t exportMode = 0;
    int32_t stack = 0;
    TableData data;
    std::u16string textFile;
    std::vector<int32_t> modes;

    void apply(InsertColumnTable& object) {
        object.setValue(-2, 0, 0);
        for (const auto& h : heads) object.setValue(0, 0, reinterpret_cast<intptr_t>(h.c_str()));
        for (double& w : widths) object.setValue(1, 0, reinterpret_cast<intptr_t>(&w));
        for (const auto& f : feet) object.setValue(5, 0, reinterpret_cast<intptr_t>(f.c_str()));
        object.setValue(14, 0, reinterpret_cast<intptr_t>(&stack));
        object.setValue(13, 0, reinterpret_cast<intptr_t>(u"Total"));
        object.setValue(12, 0, reinterpret_cast<intptr_t>(&exportMode));
        object.setValue(3, 0, reinterpret_cast<intptr_t>(&data));
        object.setValue(-1, 0, 0);
    }
};
Sheet* g_sheet = nullptr;
InsertColumnTable* g_object = nullptr;

int32_t SheetEntry(int32_t mode, int32_t, InsertTable* object, int32_t) {
    g_sheet->modes.push_back(mode);
    if (mode == 3) g_sheet->apply(*g_object);
    if (mode == 4 && !g_sheet->textFile.empty())
        object->setValue(4, 0, reinterpret_cast<intptr_t>(g_sheet->textFile.c_str()));
    return mode == 4 ? !g_sheet->textFile.empty() : 1;
}

class InsertTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        sheet.data.pageWidth = 400;
        sheet.data.pageHeight = 200;
        sheet.data.tableKind = -1;
        g_sheet = &sheet;
    }

    // A new run of the type: the drawing's elements chosen, the sheet applied once, the script dragged.
    std::unique_ptr<InsertColumnTable> run(int32_t type, const std::u16string& drag,
                                           const OdArray<OdDbObjectId>& items = {},
                                           const OdArray<int32_t>& numbers = {}) {
        auto object = std::make_unique<InsertColumnTable>(type, 0);
        g_object = object.get();
        object->setFormworkIds(elements);
        object->setItemIds(items);
        object->setItemNumbers(numbers);
        object->prepareNewTable();
        sheet.apply(*object);
        object->setDialogCallback(&SheetEntry);
        script(drag);
        object->placeTable();
        return object;
    }

    OdDbDictionaryPtr bodies() const {
        OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
        return OdDbDictionary::cast(named->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForRead));
    }
    std::vector<YlShTablePtr> tables() const { return ModelSpaceTables(db.get()); }
    // Two marks in one element.
    void twoMarks() {
        const OdDbObjectId e = element(2.0);
        single(e, mark(u"1", 0.010, 1.5), OdDbObjectId());
        row(e, mark(u"2", 0.012, 3.0), 4);
        elements.append(e);
    }

    // Free-length marks 7, 8 and 9 in rows of 2, 3 and 4 bars of one element: the items and their numbers.
    void threeFreeMarks(OdArray<OdDbObjectId>& items, OdArray<int32_t>& numbers) {
        const OdDbObjectId e = element(1.0);
        for (int i = 0; i < 3; ++i) {
            const char16_t* names[] = {u"7", u"8", u"9"};
            items.append(freeMark(names[i], 0.012, 2.0, {0.0, 0.2 * (i + 1)}));
            row(e, items[i], 2 + i, std::vector<int>(2 + i, 1));
            numbers.append(7 + i);
        }
        elements.append(e);
    }

    Sheet sheet;
    OdArray<OdDbObjectId> elements;
};

// FakeSheet.dll loaded from a folder of its own as PvReoToXl.dll, which the export then finds loaded; each
// Close answers in turn from `saves`. The folder is this process's: a copy over a module another test
// process has loaded would crash that process.
struct FakeExcel {
    HMODULE module = nullptr;
    std::filesystem::path folder =
        std::filesystem::path(INSERT_WORK_DIR) / ("fake-excel-" + std::to_string(GetCurrentProcessId()));
    explicit FakeExcel(const char* saves) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::canonical("/proc/self/exe").parent_path() / "FakeSheet.dll",
                                   folder / "PvReoToXl.dll", std::filesystem::copy_options::overwrite_existing);
        setenv("ORVA_FAKE_SAVES", saves, 1);
        module = LoadLibraryW(win::utf8ToUtf16((folder / "PvReoToXl.dll").string()).c_str());
    }
    ~FakeExcel() {
        if (module) FreeLibrary(module);
        unsetenv("ORVA_FAKE_SAVES");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// An OpenOffice installation at the location, in the registry the tests chose.
bool RegisterOffice(const std::u16string& location) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1", 0, nullptr, 0,
                        KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG set = RegSetValueExW(key, u"UREINSTALLLOCATION", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                                    static_cast<DWORD>((location.size() + 1) * 2));
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

// The texts of the error boxes shown since the last clear.
std::vector<std::u16string> ErrorTexts() {
    std::vector<std::u16string> texts;
    for (const auto& box : win::msgBoxLog())
        if ((box.type & MB_ICONMASK) == MB_ICONERROR) texts.push_back(box.text);
    return texts;
}

const char16_t* Text(InsertColumnTable& o, int32_t code, int32_t index) {
    const char16_t* t = u"untouched";
    o.getValue(code, index, &t);
    return t;
}

}  // namespace

TEST_F(InsertTest, TheCodedSettings) {
    InsertColumnTable o(InsertColumnTable::kFreeLengthTable, 0);
    // The line weights: the by-layer entry first, a null past the list.
    ASSERT_EQ(o.lineWeightCount(), 27u);
    LineWeightName* weight = nullptr;
    o.getValue(12, 0, &weight);
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->value, -1);
    EXPECT_EQ(std::u16string(weight->name), u"ByLayer");
    o.getValue(12, 26, &weight);
    EXPECT_EQ(weight->value, 211);
    o.getValue(12, 27, &weight);
    EXPECT_EQ(weight, nullptr);

    // A precision past the list pads with 3.
    const int32_t precision[2] = {5, 1};
    o.setValue(11, 0, reinterpret_cast<intptr_t>(precision));
    EXPECT_EQ(o.columnPrecs(), (std::vector<int32_t>{3, 3, 3, 3, 3, 1}));
    int32_t n = -7;
    o.getValue(11, 6, &n);
    EXPECT_EQ(n, -7) << "an index outside the list leaves the output";

    // Documentation entries: codes up to 50 as they are, a larger value is a text.
    o.setValue(9, 0, 0);
    o.setValue(9, 0, 7);
    o.setValue(9, 0, reinterpret_cast<intptr_t>(u"Drawn by"));
    ASSERT_EQ(o.documentationCount(), 3u);
    intptr_t entry = -1;
    o.getValue(9, 1, &entry);
    EXPECT_EQ(entry, 7);
    o.getValue(9, 2, &entry);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(entry)), u"Drawn by");

    // Counts at index -1.
    for (int32_t v : {4, 2}) o.setValue(2, 0, reinterpret_cast<intptr_t>(&v));
    o.setValue(5, 0, reinterpret_cast<intptr_t>(u"Sum"));
    o.getValue(2, -1, &n);
    EXPECT_EQ(n, 2);
    o.getValue(2, 1, &n);
    EXPECT_EQ(n, 2);
    intptr_t count = -1;
    o.getValue(5, -1, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::u16string(Text(o, 5, 0)), u"Sum");
    EXPECT_EQ(Text(o, 5, 3), nullptr) << "a foot text is cleared first";
    EXPECT_EQ(std::u16string(Text(o, 0, 0)), u"untouched") << "no head text: left as it was";

    // Summaries by type; the current item by its number.
    o.setValue(13, 1, reinterpret_cast<intptr_t>(u"Weight"));
    o.setValue(13, 0, 0);
    EXPECT_EQ(std::u16string(Text(o, 13, 1)), u"Weight");
    EXPECT_EQ(Text(o, 13, 0), nullptr);
    OdArray<OdDbObjectId> items;
    items.append(mark(u"3", 0.01, 1.0));
    items.append(mark(u"4", 0.01, 1.0));
    o.setItemIds(items);
    o.setItemNumbers(OdArray<int32_t>({3, 4}));
    o.setValue(10, 0, 4);
    EXPECT_EQ(o.currentItemId(), items[1]);
    o.setValue(10, 0, 9);
    EXPECT_TRUE(o.currentItemId().isNull());

    // A record handed in is copied; the object's own is handed out.
    TableData data;
    data.pageWidth = 123;
    o.setValue(3, 0, reinterpret_cast<intptr_t>(&data));
    data.pageWidth = 1;
    TableData* own = nullptr;
    o.getValue(3, 0, &own);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &data);
    EXPECT_EQ(own->pageWidth, 123);
    RowTableData row;
    row.leftOver = 7.5;
    o.setValue(7, 0, reinterpret_cast<intptr_t>(&row));
    RowTableData back;
    o.getValue(7, 0, &back);
    EXPECT_EQ(back.leftOver, 7.5);
    o.setValue(7, 0, 0);
    EXPECT_EQ(o.rowTableData(), nullptr);

    // Clearing drops the settings, not the choice.
    o.setValue(-2, 0, 0);
    EXPECT_EQ(o.documentationCount(), 0u);
    EXPECT_TRUE(o.columnPrecs().empty());
    EXPECT_EQ(o.tableData(), nullptr);
    EXPECT_EQ(o.itemIds().size(), 2u);
    EXPECT_EQ(o.lineWeightCount(), 27u);
    for (int32_t code : {6, 15, -3}) o.setValue(code, 0, 1);  // nothing
}

// The texts of the text database that the element choice and the edit dialogs show name what they show:
// the taken column's yes and no, the "various" of values that differ, the mark comparison's end types.
TEST(DialogTexts, SayWhatTheyShow) {
  auto text = reinterpret_cast<int32_t (*)(int32_t, int32_t, char16_t*, int32_t, int32_t, HMODULE, int32_t)>(
      win::moduleSymbol(g_texts_module(), "tzODBCStringW"));
  ASSERT_NE(text, nullptr);
  const std::pair<int32_t, std::u16string> cases[] = {
      {5732, u"Yes"}, {5733, u"No"}, {6013, u"Various"},
      {6014, u"Bar end, 90 to 150 degrees"}, {6015, u"Bar end, 150 to 180 degrees"},
      {6016, u"Stirrup end, 90 to 150 degrees"}, {6017, u"Stirrup end, 150 to 180 degrees"},
      // The error page's kinds keep theirs.
      {5687, u"Information"}, {5688, u"Error"}};
  for (const auto& [id, expected] : cases) {
    char16_t buffer[100] = {};
    text(13, id, buffer, 100, 0, nullptr, 0);
    EXPECT_EQ(std::u16string(buffer), expected) << id;
  }
}

TEST_F(InsertTest, DrawingNameAndItems) {
    InsertColumnTable o(InsertColumnTable::kFreeLengthTable, 0);
    for (const auto& [file, name] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"C:\\work\\plan.rev.dwg", u"C:\\work\\plan.rev"}, {u"plan", u"plan"}, {u"", u""},
             // A dot in a folder's name stays, with either separator.
             {u"C:\\a.b\\plan", u"C:\\a.b\\plan"}, {u"/home/u/a.b/plan", u"/home/u/a.b/plan"},
             {u"/home/u/a.b/plan.dwg", u"/home/u/a.b/plan"}, {u"C:\\a.b/plan", u"C:\\a.b/plan"}}) {
        db->setFilename(OdString(file.c_str()));
        EXPECT_EQ(std::u16string(o.drawingName()), name);
    }
    static std::vector<int32_t> seen;
    const auto collect = [](int32_t mark, int32_t) { seen.push_back(mark); };
    seen.clear();
    EXPECT_EQ(o.enumerateItems(collect), 0);
    EXPECT_EQ(seen, std::vector<int32_t>{-1});
    o.setItemNumbers(OdArray<int32_t>({3, 8}));
    seen.clear();
    EXPECT_EQ(o.enumerateItems(collect), 2);
    EXPECT_EQ(seen, (std::vector<int32_t>{-1, 3, 8}));
    InsertColumnTable edit(InsertColumnTable::kFreeLengthTable, 1);
    edit.setItemNumbers(OdArray<int32_t>({5}));
    seen.clear();
    EXPECT_EQ(edit.enumerateItems(collect), 1);
    EXPECT_EQ(seen, std::vector<int32_t>{5});
}

TEST_F(InsertTest, APickedPointStoresTableAndBodyUnderTheFirstFreeKey) {
    twoMarks();
    {
        OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
        OdDbDictionaryPtr dict = OdDbDictionary::createObject();
        named->setAt(OdString(u"BARTABLEBODYDICT"), dict.get());
        for (const char16_t* key : {u"1", u"2", u"4"}) {
            OdDbDictionaryPtr filler = OdDbDictionary::createObject();
            dict->setAt(OdString(key), filler.get());
        }
    }
    sheet.data.setInscription(u"Bars of the wall");
    auto object = run(InsertColumnTable::kColumnTable, u"drag 5,5\n5,5\n");
    EXPECT_EQ(sheet.modes, std::vector<int32_t>{3}) << "a picked point applies the sheet once more";
    const auto all = tables();
    ASSERT_EQ(all.size(), 1u);
    const YlShTable* table = all[0].get();
    EXPECT_TRUE(table->insPoint().isEqualTo(OdGePoint3d(5, 5, 0)));
    EXPECT_EQ(std::u16string(table->inscription()), u"Bars of the wall");
    EXPECT_EQ(bodies()->getAt(OdString(u"5")), table->getTableBody());
    YlShBarTableBodyPtr body = YlShBarTableBody::cast(table->getTableBody().openObject());
    ASSERT_FALSE(body.isNull());
    EXPECT_EQ(body->getTableId(), table->objectId());
    EXPECT_EQ(BodyTexts(table).size(), 2u);
    // The widths of the sheet reach the columns.
    std::vector<double> widths;
    for (const TableCell* c = table->getHeadRow(-1)->firstCell(); c; c = c->next()) widths.push_back(c->fixedWidth());
    EXPECT_EQ(widths, sheet.widths);
    EXPECT_EQ(object->table(), nullptr);
    EXPECT_EQ(object->body(), nullptr);
}

TEST_F(InsertTest, ACancelOrAnExportStoresNothing) {
    twoMarks();
    run(InsertColumnTable::kColumnTable, u"drag 5,5\n^C\n");
    EXPECT_TRUE(tables().empty());
    EXPECT_TRUE(sheet.modes.empty());

    // The spreadsheet through OpenOffice without an installation: the message, nothing stored.
    win::msgBoxClear();
    sheet.exportMode = InsertColumnTable::kOpenOffice;
    win::registrySetPath((std::filesystem::path(INSERT_WORK_DIR) / "empty-registry.db").string());
    run(InsertColumnTable::kColumnTable, u"7,7\n");
    win::registrySetPath("");
    EXPECT_TRUE(tables().empty());
    std::vector<win::MsgBoxRecord> errors;
    for (const auto& box : win::msgBoxLog())
        if ((box.type & MB_ICONMASK) == MB_ICONERROR) errors.push_back(box);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, u"OpenOffice or its export library PvReoToOO.dll is missing: nothing is exported.");
}

TEST_F(InsertTest, TheTextListOfAColumnTable) {
    twoMarks();
    std::filesystem::create_directories(INSERT_WORK_DIR);
    const std::filesystem::path file = std::filesystem::path(INSERT_WORK_DIR) / "list.lst";
    {
        std::ofstream old(file);
        old << "an older list that is longer than the new one ................................................"
               "...................................................................................................."
               "...................................................................................................."
               "...................................................................................................."
               "....................................................................................................";
    }
    sheet.exportMode = InsertColumnTable::kTextFile;
    sheet.textFile = win::utf8ToUtf16(file.string());
    win::msgBoxClear();
    run(InsertColumnTable::kColumnTable, u"2,2\n");
    EXPECT_EQ(sheet.modes, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(tables().empty()) << "an exported table is not stored";
    EXPECT_TRUE(ErrorTexts().empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string list = text.str();
    EXPECT_EQ(list.find("older"), std::string::npos) << "the file is truncated";
    EXPECT_NE(list.find("Mark"), std::string::npos);
    EXPECT_NE(list.find("Summary by diameter"), std::string::npos);
    EXPECT_NE(list.find("Summary by grade"), std::string::npos);

    // A file that cannot be written, in a folder that is gone or where a folder stands: the user is told
    // which, and nothing is made.
    for (const std::filesystem::path& unwritable : {std::filesystem::path(INSERT_WORK_DIR) / "gone" / "list.lst",
                                                    std::filesystem::path(INSERT_WORK_DIR)}) {
        SCOPED_TRACE(unwritable.string());
        std::filesystem::remove_all(std::filesystem::path(INSERT_WORK_DIR) / "gone");
        sheet.textFile = win::utf8ToUtf16(unwritable.string());
        win::msgBoxClear();
        run(InsertColumnTable::kColumnTable, u"2,2\n");
        EXPECT_EQ(ErrorTexts(),
                  std::vector<std::u16string>{u"The list " + sheet.textFile + u" could not be written: it is not exported."});
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(INSERT_WORK_DIR) / "gone"));
    }

    // No file chosen: nothing written.
    std::filesystem::remove(file);
    sheet.textFile.clear();
    sheet.modes.clear();
    run(InsertColumnTable::kColumnTable, u"2,2\n");
    EXPECT_EQ(sheet.modes, (std::vector<int32_t>{3, 4}));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(InsertTest, OneFreeLengthTablePerItemSideBySideOrStacked) {
    OdArray<OdDbObjectId> items;
    OdArray<int32_t> numbers;
    threeFreeMarks(items, numbers);
    for (int32_t stack : {0, 1}) {
        sheet.stack = stack;
        const size_t before = tables().size();
        auto object = run(InsertColumnTable::kFreeLengthTable, u"10,20\n", items, numbers);
        const auto all = tables();
        ASSERT_EQ(all.size(), before + 3);
        OdGePoint3d at(10, 20, 0);
        for (size_t i = 0; i < 3; ++i) {
            const YlShTable* t = all[before + i].get();
            EXPECT_TRUE(t->insPoint().isEqualTo(at)) << stack << " " << i;
            OdGePoint3d p;
            OdGeVector3d x, y;
            t->GetInsertPoint(p, x, y);
            at = stack ? at - y * t->GetHeightPageAll() : at + x * t->GetWidthPageAll();
            YlShBarFreeLengthTableBodyPtr body = YlShBarFreeLengthTableBody::cast(t->getTableBody().openObject());
            ASSERT_FALSE(body.isNull());
            OdDbObjectId item;
            body->GetItemId(item);
            EXPECT_EQ(item, items[i]);
            EXPECT_EQ(body->getTableId(), t->objectId());
        }
        EXPECT_FALSE(all[before + 1]->insPoint().isEqualTo(all[before]->insPoint()));
        EXPECT_TRUE(object->currentItemId().isNull());
    }
    EXPECT_EQ(bodies()->numEntries(), 6u);

    // No item offered: nothing stored.
    const size_t before = tables().size();
    run(InsertColumnTable::kFreeLengthTable, u"10,20\n");
    EXPECT_EQ(tables().size(), before);
}

// A free-length run exports one workbook per item: the box says how many of them failed, and says
// nothing is exported only when none was saved.
TEST_F(InsertTest, AFreeLengthExportTellsWhichWorkbooksFailed) {
    OdArray<OdDbObjectId> items;
    OdArray<int32_t> numbers;
    threeFreeMarks(items, numbers);
    sheet.exportMode = InsertColumnTable::kExcel;
    const struct {
        const char* saves;
        std::vector<std::u16string> errors;
    } cases[] = {
        {"111", {}},
        {"101", {u"1 of 3 workbooks could not be made or saved in the documents folder; the others are there."}},
        {"000", {u"The workbook could not be made or saved in the documents folder: nothing is exported."}},
    };
    for (const auto& c : cases) {
        FakeExcel fake(c.saves);
        ASSERT_NE(fake.module, nullptr);
        win::msgBoxClear();
        run(InsertColumnTable::kFreeLengthTable, u"10,20\n", items, numbers);
        EXPECT_EQ(ErrorTexts(), c.errors) << c.saves;
    }
    EXPECT_TRUE(tables().empty()) << "an exported table is not stored";
}

// A stored table that is gone by the export has no workbook: the user is told, not left guessing.
TEST_F(InsertTest, AnExportOfATableThatIsGoneIsNoExport) {
    twoMarks();
    run(InsertColumnTable::kColumnTable, u"1,1\n");
    ASSERT_EQ(tables().size(), 1u);
    const OdDbObjectId tableId = tables()[0]->objectId();
    InsertColumnTable edit(InsertColumnTable::kColumnTable, 1);
    edit.loadFromTable(tables()[0]->getTableBody(), tableId);
    tableId.safeOpenObject(OdDb::kForWrite)->erase();
    FakeExcel fake("1");
    ASSERT_NE(fake.module, nullptr);
    g_object = &edit;
    sheet.exportMode = InsertColumnTable::kExcel;
    edit.setDialogCallback(&SheetEntry);
    win::msgBoxClear();
    script(u"drag 9,9\n\n");
    edit.placeTable();
    EXPECT_EQ(ErrorTexts(), std::vector<std::u16string>{
                                u"The workbook could not be made or saved in the documents folder: nothing is exported."});
}

// The texts of a workbook are those the table shows, through either back end: a mark "01" or "2E1", a grade
// "10505", a heading "1.10" and a foot label "2021" stay texts; the counts and sizes are numbers.
TEST_F(InsertTest, AWorkbookHoldsTheTextsAsTheTableShowsThem) {
    if (!HaveWorkbookReader()) GTEST_SKIP() << "no python3-openpyxl";
    const OdDbObjectId e = element(1.0);
    single(e, mark(u"01", 0.012, 2.5, u"10505,R"), OdDbObjectId());
    row(e, mark(u"2E1", 0.010, 3.0, u"10505,R"), 4);
    elements.append(e);
    sheet.heads = {u"Mark", u"n", u"d", u"md", u"grade", u"1.10"};
    sheet.feet = {u"2021"};
    const std::filesystem::path work = std::filesystem::path(INSERT_WORK_DIR) / ("books-" + std::to_string(GetCurrentProcessId()));
    // The OpenOffice library finds an installation in the registry and its bridge beside it.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    win::registrySetPath((work / "oo-registry.db").string());
    ASSERT_TRUE(RegisterOffice(u"/opt/office/"));
    const struct {
        InsertColumnTable::ExportMode mode;
        const char* library;
    } backEnds[] = {{InsertColumnTable::kExcel, "PvReoToXl.dll"}, {InsertColumnTable::kOpenOffice, "PvReoToOO.dll"}};
    for (const auto& b : backEnds) {
        const std::filesystem::path documents = work / b.library;
        std::filesystem::create_directories(documents);
        setenv("ORVA_PERSONAL", documents.c_str(), 1);
        // Loaded first from the build, so that the export's bare-name load finds it.
        HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + b.library).c_str());
        ASSERT_NE(library, nullptr) << b.library;
        sheet.exportMode = b.mode;
        win::msgBoxClear();
        run(InsertColumnTable::kColumnTable, u"10,20\n");
        FreeLibrary(library);
        unsetenv("ORVA_PERSONAL");
        EXPECT_TRUE(ErrorTexts().empty()) << b.library;
        const std::string cells = WorkbookListing(documents / "Book1.xlsx");
        ASSERT_FALSE(cells.empty()) << b.library;
        for (const char* expected : {"A1 s 'Mark' ", "F1 s '1.10' ", "A2 s '01' ", "B2 n 1 ", "C2 n 0.012 ",
                                     "D2 s 'R0.012' ", "E2 s '10505' ", "A3 s '2E1' ", "B3 n 4 ", "E3 s '10505' ",
                                     "A4 s '2021' "})
            EXPECT_NE(cells.find(std::string("\n") + expected), std::string::npos) << b.library << ": " << expected
                                                                                    << "\n" << cells;
    }
    win::registrySetPath("");
    std::filesystem::remove_all(work);
}

TEST_F(InsertTest, AStoredTableReadBackAndEdited) {
    twoMarks();
    // Columns 1 and 3 take the width their texts ask for: read back they stay automatic, not fixed at the
    // width the layout gave them.
    sheet.widths = {10, 0, 14, 0, 18, 30};
    sheet.feet = {u"Length", u"Weight"};
    sheet.data.tableKind = 9;
    sheet.data.setInscription(u"Wall");
    sheet.data.headText.height = 0.004;
    sheet.data.frameLine.lineType = 1;
    sheet.data.drawLogo = 0;
    run(InsertColumnTable::kColumnTable, u"1,1\n");
    ASSERT_EQ(tables().size(), 1u);
    const OdDbObjectId tableId = tables()[0]->objectId();
    const OdDbObjectId bodyId = tables()[0]->getTableBody();

    InsertColumnTable edit(InsertColumnTable::kRowTable, 1);
    edit.loadFromTable(bodyId, tableId);
    EXPECT_EQ(edit.tableType(), InsertColumnTable::kColumnTable) << "the type follows the body";
    EXPECT_EQ(edit.headerTexts(), kHeads);
    EXPECT_EQ(edit.columnWidths(), sheet.widths);
    EXPECT_EQ(edit.footTexts(), (std::vector<std::u16string>{u"Length", u"Weight"}));
    ASSERT_NE(edit.tableData(), nullptr);
    const TableData& d = *edit.tableData();
    EXPECT_EQ(std::u16string(d.inscription), u"Wall");
    EXPECT_EQ(d.pageWidth, 400);
    EXPECT_DOUBLE_EQ(d.headText.height, 0.004);
    EXPECT_EQ(d.frameLine.lineType, 1);
    EXPECT_EQ(std::u16string(d.headText.styleName), u"Standard") << "the name of the drawing's style";
    EXPECT_EQ(edit.table(), nullptr);

    // Enter applies the sheet once more and ends the edit: the stored table is rewritten in place.
    g_object = &edit;
    sheet.data.setInscription(u"Wall, second issue");
    edit.setDialogCallback(&SheetEntry);
    sheet.modes.clear();
    script(u"drag 9,9\n\n");
    edit.placeTable();
    EXPECT_EQ(sheet.modes, std::vector<int32_t>{3});
    const auto all = tables();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(std::u16string(all[0]->inscription()), u"Wall, second issue");
    EXPECT_TRUE(all[0]->insPoint().isEqualTo(OdGePoint3d(1, 1, 0)));

    // A table that cannot be opened leaves the settings as they were.
    InsertColumnTable none(InsertColumnTable::kRowTable, 1);
    none.loadFromTable(OdDbObjectId(), OdDbObjectId());
    EXPECT_EQ(none.tableType(), InsertColumnTable::kRowTable);
    EXPECT_EQ(none.tableData(), nullptr);
    EXPECT_TRUE(none.buildTable());
}

TEST_F(InsertTest, OpenOfficeFolderOnThePathOnce) {
    std::filesystem::create_directories(INSERT_WORK_DIR);
    std::filesystem::remove(std::filesystem::path(INSERT_WORK_DIR) / "oo-registry.db");
    win::registrySetPath((std::filesystem::path(INSERT_WORK_DIR) / "oo-registry.db").string());
    const std::u16string saved = _wgetenv(u"PATH") ? _wgetenv(u"PATH") : u"";
    EXPECT_FALSE(AddOpenOfficeToPath()) << "no installation";
    ASSERT_TRUE(RegisterOffice(u"C:\\Program Files\\OpenOffice\\URE\\"));
    const std::u16string folder = u"C:\\Program Files\\OpenOffice\\URE\\bin";
    const struct {
        std::u16string path, after;
    } cases[] = {
        {u"/usr/bin", folder + u";/usr/bin"},
        {u"c:\\program files\\openoffice\\ure\\BIN;/usr/bin", u"c:\\program files\\openoffice\\ure\\BIN;/usr/bin"},
        {u"/usr/bin;C:\\Program Files\\OpenOffice\\URE\\bin\\more", u"/usr/bin;C:\\Program Files\\OpenOffice\\URE\\bin\\more"},
    };
    for (const auto& c : cases) {
        _wputenv((u"PATH=" + c.path).c_str());
        EXPECT_TRUE(AddOpenOfficeToPath());
        EXPECT_TRUE(AddOpenOfficeToPath()) << "twice: once on the path";
        EXPECT_EQ(std::u16string(_wgetenv(u"PATH")), c.after);
    }
    _wputenv((u"PATH=" + saved).c_str());
    win::registrySetPath("");
}

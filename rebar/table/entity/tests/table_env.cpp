/*
 * Starts the host once for the whole test program, gives each test a drawing of its own, and
 * builds, files and draws tables for the tests. The fixture's database has to be the working one
 * before MakeTable runs, since its text styles are those of the current drawing. Draw turns a
 * table into a list of records, which Texts, TextRecord and Polylines then search.
 */
#include "table_env.h"

#include "OvHost.h"
#include "ProcAddress.h"
#include "test_body.h"
#include "win/module.h"

namespace {

// The host with the table plug-in, as the loader starts it, the text database loaded (the page label
// comes from it) and the tests' body class registered.
class TableHostEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.orx")};
    // A failed ASSERT leaves SetUp at once, so the steps below run only with a started host.
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    m_texts = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoODBC.dll").c_str());
    ASSERT_NE(m_texts, nullptr);
    auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(m_texts, "tzODBCInitW");
    ASSERT_NE(init, nullptr);
    const std::u16string folder = win::utf8ToUtf16(ORVA_BIN_DIR) + u"/";
    ASSERT_EQ(init(folder.c_str(), 1, 127, nullptr, -1), 1);
    TestTableBody::rxInit();
  }
  void TearDown() override {
    TestTableBody::rxUninit();
    ovhost::stop();
    // The exit function lies inside the library, so it has to run before FreeLibrary unmaps it.
    GetProcAs<void (*)()>(m_texts, "tzODBCExit")();
    FreeLibrary(m_texts);
  }

private:
  HMODULE m_texts = nullptr;
};

// Runs during static initialization, so the environment is registered before the tests start;
// googletest owns the object and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TableHostEnvironment);

}  // namespace

void TableTest::SetUp() {
  previous = oddbHostAppServices()->workingDatabase();
  db = OdDbDatabase::create();
  oddbHostAppServices()->setWorkingDatabase(db.get());
}

// The fixture still holds db here and releases it only when it is destroyed, after the former
// working database is back.
void TableTest::TearDown() { oddbHostAppServices()->setWorkingDatabase(previous); }

// The caller owns the row returned.
TableRow* TextRow(const std::vector<std::u16string>& texts) {
  TableRow* row = new TableRow();
  for (const std::u16string& text : texts) row->appendCell(new TableCellStr(text.empty() ? nullptr : text.c_str()));
  return row;
}

YlShTablePtr MakeTable(const TableShape& shape) {
  YlShTablePtr table = YlShTable::createObject();
  for (auto set : {&YlShTable::setInscrTxtParams, &YlShTable::setHeadTxtParams, &YlShTable::setFootTxtParams,
                   &YlShTable::setColumnTxtParams, &YlShTable::setTableTxtParams,
                   &YlShTable::setDocumenationTxtParams})
    (table.get()->*set)(1.0, 1.0, OdDbObjectId(), 256);
  table->setSize(shape.width, shape.height, shape.sizeMode);
  std::unique_ptr<TableRow> heading(TextRow(shape.heads));
  table->appendHeadRow(*heading);
  for (const auto& texts : shape.rows) {
    std::unique_ptr<TableRow> row(TextRow(texts));
    table->appendRow(*row);
  }
  for (const auto& texts : shape.foot) {
    std::unique_ptr<TableRow> row(TextRow(texts));
    table->appendFootRow(*row);
  }
  // Lays out what was set above; a test that changes a width or text size afterwards has to call
  // calculate() again.
  table->calculate();
  return table;
}

std::vector<OdUInt8> Bytes(const OdDbObject* object) {
  OdDbMemoryFilerPtr filer = StrictFiler();
  object->dwgOutFields(filer.get());
  return filer->data();
}

std::vector<OdGiRecord> Draw(const YlShTable* table) {
  OdGiRecorder recorder;
  recorder.draw(table);
  return recorder.records();
}

std::vector<std::u16string> Texts(const std::vector<OdGiRecord>& records) {
  std::vector<std::u16string> texts;
  for (const OdGiRecord& r : records)
    if (r.kind == OdGiRecord::kText) texts.emplace_back(r.text.c_str());
  return texts;
}

// The result points into `records`, so the caller must keep that vector alive and unchanged while
// using it.
const OdGiRecord* TextRecord(const std::vector<OdGiRecord>& records, const std::u16string& text) {
  for (const OdGiRecord& r : records)
    if (r.kind == OdGiRecord::kText && std::u16string(r.text.c_str()) == text) return &r;
  return nullptr;
}

// Counts vertices exactly: with points = 2, a polyline of 3 is left out. The pointers refer to
// elements of `records`, not to copies.
std::vector<const OdGiRecord*> Polylines(const std::vector<OdGiRecord>& records, size_t points) {
  std::vector<const OdGiRecord*> found;
  for (const OdGiRecord& r : records)
    if (r.kind == OdGiRecord::kPolyline && r.points.size() == points) found.push_back(&r);
  return found;
}

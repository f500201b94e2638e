/*
 * Starts one host process with the plug-ins for the whole test program and gives each test
 * short-lived helpers for working in it. A drawing helper makes a new document current, fills it
 * through plug-in calls or direct database writes, and restores the earlier document when it ends.
 * The mark calls are passed no database, while bars, rows and elements go to the helper's own. The
 * window helper reads back what the replacement library logged and sets the answers it gives.
 * Libraries are reached by export name, so a missing export shows up as a null function pointer.
 */
#include "item_env.h"

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DefinitionFactory.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "drawing_parts.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace {

class ItemEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ovhost::Options o;
    o.nologo = true;
    for (const char* module : {"PvReoFormwork.orx", "PvReoBar.orx", "PvReoCutView.orx", "PvReoBarSummary.orx", "PvReoDescription.orx",
                                "PvReoItemManager.orx"})
      o.modules.push_back(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module));
    // A fatal failure here makes GoogleTest skip the tests, so none runs against a host that did
    // not start.
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
  }
  void TearDown() override { ovhost::stop(); }
};

// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ItemEnvironment);

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

template <class F>
F bind(void* module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(static_cast<HMODULE>(module), name));
}

}  // namespace

void OpenTextDatabase() {
  HMODULE odbc = LoadLibraryW(u"PvReoODBC.dll");
  ASSERT_NE(odbc, nullptr);
  auto init = reinterpret_cast<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(
      GetProcAddress(odbc, "tzODBCInitW"));
  // The init call gets the folder with a trailing separator, matched to the path style: "/a/b"
  // becomes "/a/b/", "C:\a" becomes "C:\a\".
  std::u16string folder = win::windowsPath(ORVA_BIN_DIR);
  folder += folder.rfind(u'/', 0) == 0 ? u'/' : u'\\';
  ASSERT_TRUE(init && init(folder.c_str(), 1, 1033, nullptr, -1) == 1);
}

std::string Narrow(const char16_t* text) { return win::utf16ToUtf8(text ? text : u""); }

// The current document is saved before the body replaces it. If creation fails, m_document stays
// null and db() returns null.
ItemDrawing::ItemDrawing() : m_previous(curDoc()) {
  if (ovDocManagerPtr()->appContextNewDocument(nullptr) == eOk) m_document = curDoc();
}

// The plug-in's undo records name this drawing's objects and outlive its close: they are taken back while
// the drawing is open, so that none reaches the next test's drawing.
ItemDrawing::~ItemDrawing() {
  if (m_document) {
    bool more = true;
    // Stops when no record is left, when an undo fails, or after 1000 steps, so a record that
    // never clears cannot hang the test run.
    for (int left = 1000; more && left > 0 && UndoRecord(&more); --left) {
    }
  }
  if (m_document) ovDocManagerPtr()->closeDocument(m_document);
  if (m_previous) ovDocManagerPtr()->setCurDocument(m_previous);
}

OdDbDatabase* ItemDrawing::db() const { return m_document ? m_document->database() : nullptr; }

OdDbObjectId ItemDrawing::mark(int32_t mark, double d, const char16_t* material, const char16_t* name) {
  const OdDbObjectId id = itemtest::AddMark(mark, d, material, name);
  EXPECT_FALSE(id.isNull()) << mark;
  return id;
}

OdDbObjectId ItemDrawing::definitionOf(int32_t mark) const {
  // A default id is null, so a mark the lookup does not fill in comes back as a null id.
  OdDbObjectId id;
  GetBarDefinitionIdByName(win::format(u"%d", mark).c_str(), id);
  return id;
}

OdDbObjectId ItemDrawing::bar(const OdDbObjectId& definition, const OdDbObjectId& cut) {
  return itemtest::AddBar(db(), definition, cut);
}

OdDbObjectId ItemDrawing::row(const OdDbObjectId& definition, int32_t bars) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = definition;
  row->angleInsert = -1.0;
  // The line runs 50 past a full 100 per bar: 3 bars end at x = 350, with a distance entry of 2 at
  // 100 below. With 0 bars it is 50 long and gets no entry.
  row->createPoly(OdArray<OdGePoint3d>({OdGePoint3d(0, 0, 0), OdGePoint3d(100.0 * bars + 50, 0, 0)}),
                  OdArray<double>({0.0, 0.0}), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  if (bars > 0) row->appendDist(bars - 1.0, 100.0);
  row->prvOds = row->prvOdsBase = 100.0;
  const OdDbObjectId id = appendToModelSpace(db(), row.get());
  return id;
}

OdDbObjectId ItemDrawing::element(const char16_t* name) { return itemtest::AddElement(db(), name); }

OdDbObjectId ItemDrawing::formworkOf(const OdDbObjectId& cut) const {
  YlRcFormworkCutPtr c = cut.safeOpenObject(OdDb::kForRead);
  return c->getFormworkId();
}

std::vector<int32_t> ItemDrawing::marks() const {
  OdArray<int32_t> list;
  CollectUsedMarks(list);
  return std::vector<int32_t>(list.begin(), list.end());
}

int32_t ItemDrawing::markOf(const OdDbObjectId& definition) const {
  PvReoDbObjectPointer<YlRcBarDefinition> d(definition, OdDb::kForRead);
  // -1 means the definition could not be opened, for example because the id is null or erased.
  return d.openStatus() == eOk ? d.object()->getNrItemInt() : -1;
}

RecordingWindow::RecordingWindow(const char* variant) {
  const std::string path = std::string(ITEM_WINDOW_DIR) + "/" + variant + "/PvReoItemManager.dll";
  m_module = LoadLibraryW(win::utf8ToUtf16(path).c_str());
  EXPECT_NE(m_module, nullptr) << path;
  // Sets a known start state, since a library still loaded from earlier use would keep its old log
  // and answers.
  clear();
  setManagerAnswer(1);
  setFilterActive(false);
}

RecordingWindow::~RecordingWindow() {
  if (m_module) FreeLibrary(static_cast<HMODULE>(m_module));
}

std::vector<std::string> RecordingWindow::log() const {
  std::vector<std::string> out;
  auto fn = bind<int32_t (*)(int32_t, char*, int32_t)>(m_module, "Window_Log");
  if (!fn) return out;
  std::vector<char> buffer(1024);
  // Index -1 asks for the number of lines; indexes from 0 then copy one line each into the shared
  // buffer.
  const int32_t n = fn(-1, nullptr, 0);
  for (int32_t i = 0; i < n; ++i) {
    fn(i, buffer.data(), int32_t(buffer.size()));
    out.emplace_back(buffer.data());
  }
  return out;
}

std::vector<std::string> RecordingWindow::lines(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : log())
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

std::vector<ItemRowData> RecordingWindow::rows() const {
  std::vector<ItemRowData> out;
  for (const std::string& line : lines("UpdateManager ")) {
    // Skips the 14 characters of "UpdateManager " to reach the hex dump of the row.
    const std::string hex = line.substr(14);
    ItemRowData row;
    auto* bytes = reinterpret_cast<unsigned char*>(&row);
    // Two digits make one byte in memory order, so "0A1B" gives 0x0A, 0x1B. A short dump leaves
    // the remaining bytes as they were, and extra digits are ignored. The library must therefore
    // share this build's ItemRowData layout.
    for (size_t i = 0; i < sizeof row && 2 * i + 1 < hex.size(); ++i)
      bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    out.push_back(row);
  }
  return out;
}

void RecordingWindow::clear() {
  if (auto fn = bind<void (*)()>(m_module, "Window_Clear")) fn();
}
void RecordingWindow::setManagerAnswer(int32_t answer) {
  if (auto fn = bind<void (*)(int32_t)>(m_module, "Window_SetManagerAnswer")) fn(answer);
}
void RecordingWindow::setFilterActive(bool active) {
  if (auto fn = bind<void (*)(bool)>(m_module, "Window_SetFilterActive")) fn(active);
}

OpenManager::~OpenManager() { RunCommand(u"YlRcShutdownManager"); }

TableProbe::TableProbe() {
#ifdef ITEM_TABLE_PROBE
  m_module = LoadLibraryW(win::utf8ToUtf16(ITEM_TABLE_PROBE).c_str());
  if (m_module) m_updates = reinterpret_cast<int32_t (*)()>(GetProcAddress(m_module, "TableProbeUpdates"));
#endif
}

TableProbe::~TableProbe() {
  if (m_module) FreeLibrary(m_module);
}

int32_t TableProbe::updatesAsked() const { return m_updates ? m_updates() : -1; }

void RunCommand(const char16_t* name) {
  OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(name));
  // A fatal assertion only leaves this function; the calling test goes on after an unknown
  // command.
  ASSERT_FALSE(command.isNull()) << Narrow(name);
  command->execute(nullptr);
}

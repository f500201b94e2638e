// The item manager plug-in over drawings of marks: the window's opening and closing, the filter, the
// queries, the reactors, renumbering with undo, and overwrites.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbFile.h"
#include "DbXrecord.h"
#include "RxObjectImpl.h"
#include "EdCommandStack.h"
#include "Ge/GeMatrix3d.h"
#include "DbHostAppServices.h"
#include "DbMemoryFiler.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcIMFilterData.h"
#include "drawing_parts.h"
#include "item_env.h"
#include "HostScript.h"
#include "OvHost.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/text.h"
#include "ui/user.h"

namespace {

using Lines = std::vector<std::string>;

std::map<std::string, int> g_offered;  // "kind:text" -> chosen
void offer(int32_t kind, const char16_t* text, bool chosen) {
  g_offered[std::to_string(kind) + ":" + Narrow(text)] = chosen ? 1 : 0;
}

std::vector<std::string> g_tree;
void tree(const char16_t* text, bool notPlaced, bool subItem) {
  g_tree.push_back(Narrow(text) + (notPlaced ? " np" : " p") + (subItem ? " sub" : ""));
}

std::vector<ItemRowData> g_rows;
void rowOf(ItemRowData* row) { g_rows.push_back(*row); }

std::vector<std::pair<std::string, double>> g_overwrites;
void overwriteOf(const char16_t* name, double count) { g_overwrites.emplace_back(Narrow(name), count); }

ItemFilterParams noFilter() {
  ItemFilterParams p{};
  p.allDiameters = 1;
  return p;
}

std::vector<int32_t> passing(ItemDrawing& d, const ItemFilterParams& p) {
  EXPECT_TRUE(SetFilter(&p));
  std::vector<int32_t> out;
  g_rows.clear();
  EXPECT_TRUE(GetBarData(nullptr, &rowOf, true));
  for (const ItemRowData& r : g_rows) out.push_back(r.mark);
  (void)d;
  return out;
}

// The least processor time of this thread over a few runs: a busy machine that takes the processor away
// does not count, where the clock on the wall would.
double fastest(const std::function<void()>& run) {
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double start = now();
    run();
    best = std::min(best, now() - start);
  }
  return best;
}

}  // namespace

TEST(ItemManagerModule, OpensShowsAndClosesTheWindow) {
  ItemDrawing d;
  RecordingWindow window;
  ItemManager_cmd();
  ItemManager_cmd();
  RunCommand(u"YlRcShutdownManager");
  RunCommand(u"YlRcShutdownManager");  // closed: nothing
  EXPECT_EQ(window.log(), (Lines{"ManagerDlg owner", "ShowManager", "DestroyManager"}));
  // Closed: the reactors are gone, a new definition reaches no window.
  window.clear();
  d.mark(3);
  EXPECT_TRUE(window.log().empty());
}

TEST(ItemManagerModule, AWindowThatCannotBeMadeOrDestroyedLeavesNoReactors) {
  ItemDrawing d;
  {
    RecordingWindow window;
    window.setManagerAnswer(-1);
    ItemManager_cmd();
    d.mark(1);
    ItemManager_cmd();  // closed: loads anew
    EXPECT_EQ(window.log(), (Lines{"ManagerDlg owner", "ManagerDlg owner"}));
    window.setManagerAnswer(1);
    ItemManager_cmd();
    RunCommand(u"YlRcShutdownManager");
  }
  {
    RecordingWindow window("nodestroy");
    ItemManager_cmd();
    RunCommand(u"YlRcShutdownManager");
    ItemManager_cmd();  // a second opening attaches one set of reactors only
    window.clear();
    d.mark(2);
    EXPECT_EQ(window.lines("UpdateManager").size(), 1u);
    RunCommand(u"YlRcShutdownManager");
    window.clear();
    d.mark(4);
    EXPECT_TRUE(window.log().empty());
  }
  {
    RecordingWindow window("nodialog");
    ItemManager_cmd();
    d.mark(5);
    EXPECT_TRUE(window.log().empty());
  }
}

TEST(ItemManagerQueries, PlacedCountsAndTheDrawingSummary) {
  ItemDrawing d;
  const OdDbObjectId seven = d.mark(3);
  d.mark(5);
  d.mark(9);
  for (int i = 0; i < 2; ++i) d.bar(d.definitionOf(5));
  d.row(d.definitionOf(5), 5);
  d.row(d.definitionOf(5), 0);
  const OdDbObjectId erased = d.bar(d.definitionOf(5));
  OdDbObjectPtr(erased.safeOpenObject(OdDb::kForWrite))->erase();
  int32_t count = -1;
  PvReoDbObjectPointer<YlRcBarDefinition> five(d.definitionOf(5), OdDb::kForRead);
  EXPECT_TRUE(GetBarInsertCount(five.object(), &count));
  EXPECT_EQ(count, 7);
  int32_t first = -1, last = -1, placed = -1, notPlaced = -1;
  EXPECT_TRUE(GetDwgData(nullptr, &first, &last, &placed, &notPlaced));
  EXPECT_EQ(std::vector<int32_t>({first, last, placed, notPlaced}), std::vector<int32_t>({3, 9, 1, 2}));
  g_tree.clear();
  EXPECT_TRUE(GetTreeItems(&tree, false, false));
  EXPECT_EQ(g_tree, (Lines{"3 np", "5 p", "9 np"}));
  ItemRowData row{};
  row.mark = 5;
  EXPECT_TRUE(GetItemParameters(&row));
  EXPECT_EQ(row.insertCount, 7);
  EXPECT_EQ(Narrow(row.material), "B500B");
  EXPECT_DOUBLE_EQ(row.diameter, 10.0);
  (void)seven;
  EXPECT_TRUE(EraseUninsertedItems());
  EXPECT_EQ(d.marks(), std::vector<int32_t>({5}));
}

TEST(ItemManagerQueries, AnEmptyDrawing) {
  ItemDrawing d;
  int32_t v[4] = {-1, -1, -1, -1};
  EXPECT_TRUE(GetDwgData(nullptr, &v[0], &v[1], &v[2], &v[3]));
  EXPECT_EQ(std::vector<int32_t>(v, v + 4), std::vector<int32_t>({0, 0, 0, 0}));
  g_rows.clear();
  EXPECT_TRUE(GetBarData(nullptr, &rowOf, false));
  EXPECT_TRUE(g_rows.empty());
}

TEST(ItemManagerFilter, TheTestsOfTheFilter) {
  ItemDrawing d;
  d.mark(1, 0.012, u"B500B", u"21;x");
  d.mark(2, 0.014, u"b500b,2", u"TT21;4,5");
  d.mark(3, 0.010, u"B420", u"21");
  d.bar(d.definitionOf(2));
  struct Case {
    const char* what;
    ItemFilterParams params;
    std::vector<int32_t> pass;
  };
  ItemFilterParams above = noFilter();
  above.allDiameters = 0, above.aboveThreshold = 1, above.thresholdMm = 12;
  ItemFilterParams below = above;
  below.aboveThreshold = 0;
  ItemFilterParams neither = noFilter();
  neither.placementFilter = 1;
  ItemFilterParams placed = neither;
  placed.keepPlaced = 1;
  const std::u16string b500 = MakeMultiString({u"B500B"});
  ItemFilterParams material = noFilter();
  material.materialFilter = 1, material.materials = b500.c_str();
  const std::u16string tt21 = MakeMultiString({u"TT21"});
  ItemFilterParams name = noFilter();
  name.nameFilter = 1, name.shapeNames = tt21.c_str();
  const std::u16string whole = MakeMultiString({u"21;x"});
  ItemFilterParams wholeName = noFilter();
  wholeName.nameFilter = 1, wholeName.shapeNames = whole.c_str();
  const std::u16string empty = MakeMultiString({});
  ItemFilterParams emptyElements = noFilter();
  emptyElements.elementFilter = 1, emptyElements.elements = empty.c_str();
  const Case cases[] = {
      {"none", noFilter(), {1, 2, 3}},
      {"above 12 mm: 12 fails", above, {2}},
      {"below 12 mm", below, {3}},
      {"placement, keep nothing", neither, {}},
      {"placement, keep placed", placed, {2}},
      {"material without regard to case", material, {1, 2}},
      {"TT2 name cut at ';'", name, {2}},
      {"other name offered whole", wholeName, {1}},
      {"empty element list: inactive", emptyElements, {1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(passing(d, c.params), c.pass) << c.what;
}

// The placement filter reads its placed counts from one walk of model space for all the marks of a query,
// not from a walk per mark: over 400 marks and 4,000 bars the filtered tree and bar list cost a few times
// what the unfiltered tree costs (a walk per mark made them a hundred times dearer), and keep exactly the
// placed marks.
TEST(ItemManagerFilter, ThePlacementFilterOverManyMarksWalksModelSpaceOnce) {
  ItemDrawing d;
  std::vector<int32_t> placed;
  for (int32_t mark = 1; mark <= 400; ++mark) {
    const OdDbObjectId definition = d.mark(mark);
    if (mark % 2 == 0) continue;
    placed.push_back(mark);
    for (int i = 0; i < 20; ++i) d.bar(definition);
  }
  const double unfiltered = fastest([] { EXPECT_TRUE(GetTreeItems(&tree, false, false)); });
  ItemFilterParams keepPlaced = noFilter();
  keepPlaced.placementFilter = 1, keepPlaced.keepPlaced = 1;
  ASSERT_TRUE(SetFilter(&keepPlaced));
  g_tree.clear();
  const double filteredTree = fastest([] {
    g_tree.clear();
    EXPECT_TRUE(GetTreeItems(&tree, false, true));
  });
  EXPECT_EQ(g_tree.size(), placed.size());
  std::vector<int32_t> listed;
  const double filteredList = fastest([&] {
    g_rows.clear();
    EXPECT_TRUE(GetBarData(nullptr, &rowOf, true));
    listed.clear();
    for (const ItemRowData& r : g_rows) listed.push_back(r.mark);
  });
  EXPECT_EQ(listed, placed);
  EXPECT_LT(filteredTree, 10 * unfiltered + 0.01) << unfiltered;
  EXPECT_LT(filteredList, 10 * unfiltered + 0.01) << unfiltered;
  ASSERT_TRUE(SetFilter(&(keepPlaced = noFilter())));
}

// Many marks made in proportion to their number: a free-length definition is filed without the search
// for an equal shape among those filed, which makes a drawing of plain marks quadratic to build.
void manyFreeLengthMarks(int32_t from, int32_t to) {
  for (int32_t mark = from; mark <= to; ++mark) {
    const double leg = 1.0 + (mark % 1000) / 100.0, rise = 0.5 + (mark / 1000) / 100.0;
    YlRcBarVertexArray a;
    for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(leg, 0, 0), OdGePoint3d(leg, rise, 0)})
      a.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false));
    const std::u16string text = win::format(u"%d", mark);
    YlRcBarDefinitionPtr definition(
        new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                              nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01, 0.01, 0.01, text.c_str(), 0, -1, true, -1, 0,
                              u"21;x", -1.0, -1.0),
        kOdRxObjAttach);
    definition->barFreeLengthItem = true;
    OdChar out[20] = {0};
    OdDbObjectId id;
    ASSERT_EQ(definition->appendToDatabase(out, &id, nullptr, nullptr, false), 0) << mark;
    definition->downgradeOpen();
  }
}

// The tree's fill collects the used marks and notes each listed definition with its mark for the
// reactors; either searched along a list made the fill quadratic in the marks (20,000 marks: 3.0 s,
// against 0.21 s for 5,000). Eight times the marks cost about eight times as much (either list search
// alone made it 30 to 50 times), held under twice that; a mark changed outside the window afterwards
// still takes its old row away.
TEST(ItemManagerQueries, TheTreeOverManyMarksCostsInProportion) {
  ItemDrawing d;
  auto fill = [] {
    g_tree.clear();
    EXPECT_TRUE(GetTreeItems(&tree, false, false));
  };
  constexpr int32_t kFew = 2500, kMany = 8 * kFew;
  ASSERT_NO_FATAL_FAILURE(manyFreeLengthMarks(1, kFew));
  const double few = fastest(fill);
  ASSERT_NO_FATAL_FAILURE(manyFreeLengthMarks(kFew + 1, kMany));
  const double many = fastest(fill);
  ASSERT_EQ(g_tree.size(), size_t(kMany));
  EXPECT_LT(many, 16 * few + 0.01) << few << " s for " << kFew << " marks, " << many << " s for " << kMany;

  RecordingWindow window;
  OpenManager open;
  fill();
  window.clear();
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(d.definitionOf(kMany), OdDb::kForWrite);
    definition.object()->setNrItem(win::utf8ToUtf16(std::to_string(kMany + 1)).c_str(), false);
  }
  const Lines log = window.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "RemoveBarFromDlg " + std::to_string(kMany));
  EXPECT_EQ(window.rows().back().mark, kMany + 1);
}

TEST(ItemManagerFilter, ChoicesKeptInTheDrawingAndOffered) {
  ItemDrawing d;
  d.mark(1, 0.01, u"B500B", u"TT21;1,2");
  d.mark(2, 0.01, u"b500b", u"21;x");
  const OdDbObjectId w1 = d.element(u"W1");
  d.element(u"W2");
  d.bar(d.definitionOf(1), w1);
  g_offered.clear();
  EXPECT_TRUE(GetFilterData(&offer));
  EXPECT_EQ(g_offered, (std::map<std::string, int>{{"0:W1", 0}, {"0:W2", 0}, {"1:B500B", 0}, {"2:TT21", 0}, {"2:21;x", 0}}));
  OdDbDictionaryPtr dict = d.db()->getNamedObjectsDictionaryId().safeOpenObject();
  EXPECT_FALSE(dict->has(OdString(u"YlRcIMFilterData")));
  dict.release();
  const std::u16string w = MakeMultiString({u"W1"});
  ItemFilterParams p = noFilter();
  p.elementFilter = 1, p.elements = w.c_str();
  EXPECT_EQ(passing(d, p), std::vector<int32_t>({1}));
  g_offered.clear();
  EXPECT_TRUE(GetFilterData(&offer));
  EXPECT_EQ(g_offered["0:W1"], 1);
  EXPECT_EQ(g_offered["0:W2"], 0);
  // A null list restores all three from the drawing; repeatable.
  ItemFilterParams restore = noFilter();
  restore.elementFilter = 1;
  EXPECT_EQ(passing(d, restore), std::vector<int32_t>({1}));
  EXPECT_EQ(passing(d, restore), std::vector<int32_t>({1}));
}

TEST(ItemManagerFilter, TheRecordGoldenAndReadBack) {
  ItemDrawing d;
  d.mark(1, 0.01, u"B500B", u"TT21;1,2");
  const OdDbObjectId w1 = d.element(u"W1");
  d.bar(d.definitionOf(1), w1);
  const std::u16string w = MakeMultiString({u"W1"}), m = MakeMultiString({u"B500B"}), n = MakeMultiString({u"TT21"});
  ItemFilterParams p = noFilter();
  p.elementFilter = 1, p.elements = w.c_str(), p.materialFilter = 1, p.materials = m.c_str(), p.nameFilter = 1,
  p.shapeNames = n.c_str();
  ASSERT_TRUE(SetFilter(&p));
  OdDbDictionaryPtr dict = d.db()->getNamedObjectsDictionaryId().safeOpenObject();
  const OdDbObjectId id = dict->getAt(OdString(u"YlRcIMFilterData"));
  dict.release();
  ASSERT_FALSE(id.isNull());
  // The memory filer tags its fields: 04 an Int32, 08 a byte block with its length.
  auto i32 = [](uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "04%02x%02x%02x%02x", v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, v >> 24);
    return std::string(b);
  };
  auto text = [&](const std::string& t) {
    std::string hex = i32(uint32_t(t.size() + 1)) + "08" + i32(uint32_t(t.size() + 1)).substr(2);
    char b[3];
    for (char c : t) std::snprintf(b, 3, "%02x", (unsigned char)c), hex += b;
    return hex + "00";
  };
  const std::string levels = i32(31) + i32(1001) + i32(31) + i32(1);
  auto fields = [](OdDbObject* object) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setFilerType(OdDb::kFileFiler);
    object->dwgOutFields(f.get());
    OdDbMemoryFilerPtr base = OdDbMemoryFiler::createObject();
    base->setFilerType(OdDb::kFileFiler);
    static_cast<OdDbObject*>(object)->OdDbObject::dwgOutFields(base.get());
    std::string hex;
    char b[3];
    const std::vector<OdUInt8> data = f->data();
    for (size_t i = base->data().size(); i < data.size(); ++i) std::snprintf(b, 3, "%02x", data[i]), hex += b;
    return hex;
  };
  {
    OdDbObjectPtr object = id.safeOpenObject();
    EXPECT_EQ(fields(object.get()), levels + i32(1) + text("W1") + i32(1) + text("B500B") + i32(1) + text("TT21"));
    EXPECT_EQ(i32(1) + text("W1"), "0401000000" "0403000000" "0803000000" "573100");
  }
  {
    YlRcIMFilterDataPtr none(new YlRcIMFilterData, kOdRxObjAttach);
    EXPECT_EQ(fields(none.get()), levels + i32(0) + i32(0) + i32(0));
  }
  std::vector<OdString> warnings;
  const std::vector<OdUInt8> saved = odDbSaveDrawing(d.db());
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr backDict = back->getNamedObjectsDictionaryId().safeOpenObject();
  YlRcIMFilterDataPtr read = YlRcIMFilterData::cast(backDict->getAt(OdString(u"YlRcIMFilterData"), OdDb::kForRead));
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(Narrow(static_cast<const char16_t*>(read->barNameArray()[0])), "TT21");
  EXPECT_EQ(Narrow(static_cast<const char16_t*>(read->materialArray()[0])), "B500B");
  // A byte count past the record: 431, the lists stay.
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  static_cast<OdDbObject*>(read.get())->OdDbObject::dwgOutFields(f.get());
  for (OdInt32 v : {31, 1001, 31, 1, 1, 400}) f->wrInt32(v);
  f->wrBytes("W1", 2);
  f->seek(0, OdDb::kSeekFromStart);
  read->upgradeOpen();
  EXPECT_EQ(read->dwgInFields(f.get()), static_cast<OdResult>(431));
  EXPECT_EQ(read->barNameArray().size(), 1u);
}

TEST(ItemManagerWatching, RowsFollowTheDrawing) {
  ItemDrawing d;
  RecordingWindow window;
  OpenManager open;
  window.clear();
  d.mark(0 + 5);
  ASSERT_EQ(window.rows().size(), 1u);
  EXPECT_EQ(window.rows()[0].mark, 5);
  EXPECT_EQ(window.rows()[0].notInserted, 1);
  window.clear();
  const OdDbObjectId five = d.definitionOf(5);
  d.bar(five);
  ASSERT_EQ(window.rows().size(), 1u);
  EXPECT_EQ(window.rows()[0].insertCount, 1);
  window.clear();
  {  // the mark changed outside the item manager
    PvReoDbObjectPointer<YlRcBarDefinition> def(five, OdDb::kForWrite);
    def.object()->setNrItem(u"8", false);
  }
  const Lines log = window.log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "RemoveBarFromDlg 5");
  EXPECT_EQ(window.rows().back().mark, 8);
  // The filter on: a definition that does not pass is removed instead.
  window.setFilterActive(true);
  ItemFilterParams p = noFilter();
  p.placementFilter = 1, p.keepNotPlaced = 1;
  ASSERT_TRUE(SetFilter(&p));
  window.clear();
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(five, OdDb::kForWrite);
    def.object()->setName(u"22;y");
    def.object()->assertWriteEnabled();
  }
  EXPECT_EQ(window.lines("RemoveBarFromDlg"), (Lines{"RemoveBarFromDlg 8"})) << testing::PrintToString(window.log());
  window.setFilterActive(false);
}

TEST(ItemManagerWatching, DrawingsComeAndGo) {
  RecordingWindow window;
  auto first = std::make_unique<ItemDrawing>();
  OpenManager open;
  window.clear();
  first.reset();  // closing the watched drawing
  Lines log = window.lines("ChangeDwg");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "ChangeDwg 0");
  ItemDrawing second;
  window.clear();
  second.mark(4);  // the activated drawing is watched
  EXPECT_EQ(window.rows().size(), 1u);
}

TEST(ItemManagerRenumbering, TheExamplesWithTheWindowsRenames) {
  RecordingWindow window;
  // The bar tables name the marks as well: once per operation, not per mark, the table plug-in is asked to
  // update them (outside a command, as in the window, no command end would).
  const TableProbe tables;
  ASSERT_GE(tables.updatesAsked(), 0);
  struct Case {
    const char* what;
    std::vector<int32_t> marks;
    std::function<bool()> run;
    std::vector<int32_t> after;
    Lines renames;
  } cases[] = {
      {"2 to 9", {1, 2, 4}, [] { return RenameItemEx(2, 9, false); }, {1, 4, 9}, {"2 9"}},
      {"1 to 2", {1, 2, 3, 5}, [] { return RenameItemEx(1, 2, false); }, {2, 3, 4, 5}, {"3 4", "2 3", "1 2"}},
      {"4 to 2", {1, 2, 3, 4, 5}, [] { return RenameItemEx(4, 2, false); }, {1, 2, 3, 4, 5}, {"4 6", "3 4", "2 3", "6 2"}},
      {"6 to 2", {1, 2, 3, 5, 6, 7}, [] { return RenameItemEx(6, 2, false); }, {1, 2, 3, 4, 6, 7},
       {"6 8", "5 6", "3 4", "2 3", "8 2"}},
      {"join", {3, 4, 7}, [] { return JoinItemChains(); }, {1, 2, 3}, {"3 1", "4 2", "7 3"}},
      {"first 10", {1, 2, 5}, [] { return SetFirstItemNumber(10, 0, 0); }, {10, 11, 14}, {"5 14", "2 11", "1 10"}},
      {"block 5..6 first 2", {1, 2, 3, 4, 5, 6}, [] { return SetFirstItemNumber(2, 5, 6); }, {1, 2, 3, 4, 5, 6},
       {"5 9", "6 10", "4 6", "3 5", "2 4", "9 2", "10 3"}},
  };
  for (const Case& c : cases) {
    ItemDrawing d;
    std::map<int32_t, OdDbObjectId> ids;
    for (int32_t m : c.marks) ids[m] = d.mark(m);
    OpenManager open;
    window.clear();
    const int32_t asked = tables.updatesAsked();
    EXPECT_TRUE(c.run()) << c.what;
    EXPECT_EQ(tables.updatesAsked() - asked, 1) << c.what;
    EXPECT_EQ(d.marks(), c.after) << c.what;
    Lines renames;
    for (const std::string& l : window.lines("RenameBarNumber ")) renames.push_back(l.substr(16));
    EXPECT_EQ(renames, c.renames) << c.what;
    bool more = true;
    EXPECT_TRUE(UndoRecord(&more)) << c.what;
    EXPECT_FALSE(more);
    for (const auto& [m, id] : ids) EXPECT_EQ(d.markOf(id), m) << c.what;
    EXPECT_FALSE(UndoRecord(&more));
  }
}

// The window's undo takes back only what was done in the drawing current: after the drawing it renumbered
// is closed, or while another is current, nothing is left to undo there (replayed, the records renumbered the
// other drawing, or reached the closed drawing's objects); back in the first, its renumbering is undone.
TEST(ItemManagerRenumbering, UndoStaysWithTheDrawingItWasDoneIn) {
  for (const bool closed : {true, false}) {
    const char* what = closed ? "the drawing closed" : "another drawing current";
    OvApDocument* before = curDoc();
    ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
    OvApDocument* first = curDoc();
    const OdDbObjectId one = itemtest::AddMark(1, 0.01, u"B500B", u"21;x"), two = itemtest::AddMark(2, 0.01, u"B500B", u"21;x");
    {
      OpenManager open;
      ASSERT_TRUE(RenameItemEx(2, 5, false)) << what;
      ItemDrawing other;  // current now
      if (closed) ovDocManagerPtr()->closeDocument(first);
      other.mark(7);
      bool more = true;
      EXPECT_FALSE(UndoRecord(&more)) << what;
      EXPECT_EQ(other.marks(), std::vector<int32_t>{7}) << what;
    }
    if (!closed) {
      ovDocManagerPtr()->setCurDocument(first);
      EXPECT_EQ(OdString(YlRcBarDefinitionPtr(one.safeOpenObject())->getNrItem()), OdString(u"1")) << what;
      EXPECT_EQ(OdString(YlRcBarDefinitionPtr(two.safeOpenObject())->getNrItem()), OdString(u"5")) << what;
      bool more = true;
      EXPECT_TRUE(UndoRecord(&more)) << what;
      EXPECT_FALSE(more) << what;
      EXPECT_EQ(OdString(YlRcBarDefinitionPtr(two.safeOpenObject())->getNrItem()), OdString(u"2")) << what;
      ovDocManagerPtr()->closeDocument(first);
    }
    ovDocManagerPtr()->setCurDocument(before);
  }
}

TEST(ItemManagerRenumbering, RefusalsChangeNothing) {
  ItemDrawing d;
  for (int32_t m : {1, 2, 3}) d.mark(m);
  EXPECT_FALSE(RenameItemEx(2, 2, false));
  EXPECT_FALSE(RenameItemEx(7, 3, false));
  EXPECT_FALSE(RenameItemEx(2, 0, false));
  EXPECT_FALSE(SetFirstItemNumber(0, 0, 0));
  EXPECT_FALSE(SetLastItemNumber(-1, 0, 0));
  EXPECT_FALSE(SetLastItemNumber(1, 0, 0));  // 1 would go to -1
  EXPECT_FALSE(SetFirstItemNumber(-2, 2, 3));
  EXPECT_TRUE(JoinItemChains());  // nothing to join
  bool more = true;
  EXPECT_FALSE(UndoRecord(&more));
  EXPECT_EQ(d.marks(), std::vector<int32_t>({1, 2, 3}));
}

TEST(ItemManagerRenumbering, ShapeNamesUndoneOneByOne) {
  ItemDrawing d;
  const OdDbObjectId a = d.mark(1, 0.01, u"B500B", u"21;x"), b = d.mark(2, 0.01, u"B500B", u"33");
  const int32_t marks[] = {1, 2, 7};
  EXPECT_TRUE(SetShapeName(marks, 3, u"40"));
  auto nameOf = [](const OdDbObjectId& id) {
    PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
    return Narrow(def.object()->getName());
  };
  EXPECT_EQ(nameOf(a), "40;x");
  EXPECT_EQ(nameOf(b), "40");
  bool more = true;
  EXPECT_TRUE(UndoRecord(&more));
  EXPECT_EQ(nameOf(a), "21;x");
  EXPECT_EQ(nameOf(b), "33");
}

TEST(ItemManagerOverwrites, CountsPerElement) {
  ItemDrawing d;
  const OdDbObjectId def = d.mark(1);
  const OdDbObjectId w1 = d.element(u"W1"), w2 = d.element(u"W2");
  d.bar(def, w1);
  d.bar(def, w2);
  EXPECT_FALSE(OverwritePossible(1));
  const double values[] = {2.9, 1e12};
  SetOverwritesForItem(1, values, 2);
  g_overwrites.clear();
  GetOverwritesForItem(1, &overwriteOf);
  ASSERT_EQ(g_overwrites.size(), 2u);
  EXPECT_EQ(g_overwrites[0].first, "W1");
  EXPECT_EQ(g_overwrites[1].first, "W2");
  EXPECT_TRUE(OverwritePossible(1));
  EXPECT_FALSE(OverwriteState(1));
  SetOverwrite(1, true);
  EXPECT_TRUE(OverwriteState(1));
  SetOverwrite(9, true);  // no definition: nothing
  const double overwritten = g_overwrites[0].second;
  EXPECT_GT(overwritten, 0.0);
  EXPECT_LE(g_overwrites[1].second, 0.0);  // the out-of-range value was not written
}

TEST(ItemManagerRenumbering, ThePromptAsksWithTheThreeMarks) {
  OpenTextDatabase();
  if (::testing::Test::HasFatalFailure()) return;
  for (const int answer : {IDYES, IDNO}) {
    win::msgBoxClear();
    win::msgBoxPushAnswer(answer);
    EXPECT_EQ(ShiftPrompt(4, 4, 9), answer == IDYES);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(Narrow(win::msgBoxLog()[0].text.c_str()), "Mark 4 is in use. Shift the marks from 4 to 9 up to make room?");
    EXPECT_EQ(win::msgBoxLog()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
  }
  // A No before any change: nothing moves.
  ItemDrawing d;
  for (int32_t m : {1, 2, 3}) d.mark(m);
  win::msgBoxClear();
  win::msgBoxPushAnswer(IDNO);
  EXPECT_FALSE(RenameItem(3, 1));
  EXPECT_EQ(d.marks(), std::vector<int32_t>({1, 2, 3}));
  win::msgBoxClear();
}

// A step that fails half way takes the steps before it back: no mark stays parked or shifted, no record.
TEST(ItemManagerRenumbering, AFailureHalfWayTakesTheChangesBack) {
  ItemDrawing d;
  std::map<int32_t, OdDbObjectId> ids;
  for (int32_t m : {1, 2, 3, 4, 5}) ids[m] = d.mark(m);
  {
    // Mark 2 is held open for notify: its step fails after 4 was parked and 3 shifted.
    OdDbObjectPtr held = ids[2].openObject(OdDb::kForNotify);
    EXPECT_FALSE(RenameItemEx(4, 2, false));
  }
  for (const auto& [m, id] : ids) EXPECT_EQ(d.markOf(id), m);
  bool more = true;
  EXPECT_FALSE(UndoRecord(&more));
}

TEST(ItemManagerQueries, AFreeLengthMarkWithThreeSubItems) {
  ItemDrawing d;
  RecordingWindow window;
  OpenManager open;
  const OdDbObjectId id = d.mark(3);
  window.clear();
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForWrite);
    def.object()->barFreeLengthItem = true;
    for (int i = 0; i < 3; ++i) def.object()->appendDistVec(new YlRcDistVector(def.object()->vertices));
    def.object()->assertWriteEnabled();
  }
  g_tree.clear();
  EXPECT_TRUE(GetTreeItems(&tree, false, false));
  EXPECT_EQ(g_tree, (Lines{"3 np", "3.1 np sub", "3.2 np sub", "3.3 np sub"}));
  // The window gets the mark's own row, then one per sub-item.
  const std::vector<ItemRowData> rows = window.rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].subItem, 0);
  EXPECT_EQ(rows[0].counted, 0);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(rows[i].subItem, 1);
    EXPECT_EQ(Narrow(rows[i].subItemText), "3." + std::to_string(i));
  }
}

TEST(ItemManagerWatching, ErasingAndSaving) {
  ItemDrawing d;
  RecordingWindow window;
  OpenManager open;
  const OdDbObjectId id = d.mark(6);
  const OdDbObjectId placed = d.bar(id);
  window.clear();
  OdDbObjectPtr(placed.safeOpenObject(OdDb::kForWrite))->erase();
  ASSERT_FALSE(window.rows().empty());  // the row anew, without the bar
  EXPECT_EQ(window.rows().back().insertCount, 0) << window.rows().front().insertCount;
  window.clear();
  OdDbObjectPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
  // Undone: the notification removes the row, which comes back as the definition closes.
  OdDbObjectPtr(id.safeOpenObject(OdDb::kForWrite, true))->erase(false);
  const Lines log = window.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 2), (Lines{"RemoveBarFromDlg 6", "RemoveBarFromDlg 6"}));
  EXPECT_EQ(window.rows().back().mark, 6);
  window.clear();
  const std::string path = testing::TempDir() + "item-manager-slab.dwg";
  ovhost::scriptAppend(win::utf8ToUtf16("SAVEAS\n" + path + "\n"));
  EXPECT_EQ(ovhost::runCommands(), 0);
  EXPECT_EQ(window.log(), (Lines{"ChangeDwgName item-manager-slab.dwg"}));
  std::remove(path.c_str());
}

namespace {

// What the command below changes: every bar of marks 1 and 2 (every fourth of mark 1 erased), ten new bars
// of mark 3, mark 2 renamed and mark 4 renumbered to 8.
struct ManyBars {
  ItemDrawing* drawing = nullptr;
  std::map<int32_t, OdDbObjectId> definitions;
  std::map<int32_t, std::vector<OdDbObjectId>> bars;
};
ManyBars* g_manyBars = nullptr;

void changeManyBars(OdEdCommandContext*) {
  ManyBars& m = *g_manyBars;
  for (int32_t mark : {1, 2})
    for (size_t i = 0; i < m.bars[mark].size(); ++i) {
      OdDbEntityPtr bar = m.bars[mark][i].safeOpenObject(OdDb::kForWrite);
      bar->transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
      if (mark == 1 && i % 4 == 0) bar->erase();
    }
  for (int i = 0; i < 10; ++i) m.drawing->bar(m.definitions[3]);
  {
    PvReoDbObjectPointer<YlRcBarDefinition> two(m.definitions[2], OdDb::kForWrite);
    two.object()->setName(u"22;y");
  }
  PvReoDbObjectPointer<YlRcBarDefinition> four(m.definitions[4], OdDb::kForWrite);
  four.object()->setNrItem(u"8", false);
}

// Moves the bars of mark 3 made before the command as that command's write lock goes, as the cut views
// bring their bar cuts up to date then. Added before the window opens, it hears the lock before the
// window's reactor does, as the plug-ins loaded at start do.
class ChangesAsTheLockGoes : public OdStaticRxObject<OvApDocManagerReactor> {
public:
  ChangesAsTheLockGoes() { ovDocManagerPtr()->addReactor(this); }
  ~ChangesAsTheLockGoes() override { ovDocManagerPtr()->removeReactor(this); }
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode current, OvApDocument::LockMode next,
                                  OvApDocument::LockMode, const char16_t* command) override {
    if (!g_manyBars || current != OvApDocument::kWrite || next != OvApDocument::kNotLocked || !command ||
        std::u16string(command) != u"#ItemTestManyBars")
      return;
    for (const OdDbObjectId& id : g_manyBars->bars[3]) {
      OdDbEntityPtr bar = id.safeOpenObject(OdDb::kForWrite);
      bar->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0)));
    }
  }
};

// The last row the window got of each mark, and how many it got.
struct SentRows {
  std::map<int32_t, ItemRowData> last;
  std::map<int32_t, int> count;
};
SentRows sentRows(const RecordingWindow& window) {
  SentRows sent;
  for (const ItemRowData& row : window.rows()) {
    sent.last[row.mark] = row;
    ++sent.count[row.mark];
  }
  return sent;
}

bool sameRow(const ItemRowData& a, const ItemRowData& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each definition's row as the window gets it outside a command, for the drawing as it is.
SentRows rowsSentAtOnce(RecordingWindow& window, const std::map<int32_t, OdDbObjectId>& definitions) {
  window.clear();
  for (const auto& [mark, id] : definitions) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
    definition.object()->assertWriteEnabled();
  }
  SentRows sent = sentRows(window);
  window.clear();
  return sent;
}

}  // namespace

// A command that changes many bars with the window open: each changed row is filled once, when the command
// ends and its lock has gone, from the drawing as it is then, and U and REDO alike. Filled per changed
// object, marks 1, 2 and 3 would come 50, 41 and 30 times, each fill a walk of the drawing.
TEST(ItemManagerWatching, ACommandOverManyBarsFillsEachRowOnceAtItsEnd) {
  ItemDrawing d;
  RecordingWindow window;
  ChangesAsTheLockGoes lockReactor;
  OpenManager open;
  ManyBars m;
  m.drawing = &d;
  g_manyBars = &m;
  const OdDbObjectId cut = d.element(u"Beam");
  for (int32_t mark = 1; mark <= 4; ++mark) m.definitions[mark] = d.mark(mark);
  for (int32_t mark = 1; mark <= 3; ++mark)
    for (int i = 0; i < (mark == 3 ? 20 : 40); ++i) m.bars[mark].push_back(d.bar(m.definitions[mark], mark == 1 ? cut : OdDbObjectId()));
  const SentRows before = rowsSentAtOnce(window, m.definitions);
  ASSERT_EQ(before.last.size(), 4u);
  ASSERT_EQ(before.last.at(1).insertCount, 40);

  const std::map<int32_t, int> once{{1, 1}, {2, 1}, {3, 1}, {8, 1}};
  odedRegCmds()->addCommand(u"ITEM_TEST", u"ItemTestManyBars", u"ItemTestManyBars", 0, &changeManyBars);
  ASSERT_TRUE(ovhost::runCommand(u"ItemTestManyBars"));
  odedRegCmds()->removeGroup(u"ITEM_TEST");
  SentRows after = sentRows(window);
  EXPECT_EQ(after.count, once);
  EXPECT_EQ(window.lines("RemoveBarFromDlg"), (Lines{"RemoveBarFromDlg 4"}));
  EXPECT_EQ(after.last[1].insertCount, 30);
  EXPECT_EQ(after.last[2].insertCount, 40);
  EXPECT_EQ(Narrow(after.last[2].name), "22");
  EXPECT_EQ(after.last[3].insertCount, 30);
  EXPECT_EQ(after.last[8].notInserted, 1);

  window.clear();
  ASSERT_TRUE(ovhost::runCommand(u"U"));
  const SentRows undone = sentRows(window);
  EXPECT_EQ(undone.count, (std::map<int32_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(window.lines("RemoveBarFromDlg"), (Lines{"RemoveBarFromDlg 8"}));
  for (int32_t mark = 1; mark <= 4; ++mark) EXPECT_TRUE(sameRow(undone.last.at(mark), before.last.at(mark))) << mark;

  window.clear();
  ASSERT_TRUE(ovhost::runCommand(u"REDO"));
  const SentRows redone = sentRows(window);
  EXPECT_EQ(redone.count, once);
  for (int32_t mark : {1, 2, 3, 8}) EXPECT_TRUE(sameRow(redone.last.at(mark), after.last.at(mark))) << mark;

  const SentRows now = rowsSentAtOnce(window, m.definitions);
  for (int32_t mark : {1, 2, 3, 8}) EXPECT_TRUE(sameRow(now.last.at(mark), after.last.at(mark))) << mark;
  g_manyBars = nullptr;
}

TEST(ItemManagerRenumbering, ABlockOntoUsedMarksAndPairs) {
  RecordingWindow window;
  {
    ItemDrawing d;
    std::map<int32_t, OdDbObjectId> ids;
    for (int32_t m : {1, 2, 3, 6, 9}) ids[m] = d.mark(m);
    OpenManager open;
    window.clear();
    win::msgBoxClear();
    EXPECT_TRUE(SetLastItemNumber(9, 2, 3));
    EXPECT_EQ(d.marks(), std::vector<int32_t>({1, 6, 8, 9, 10}));
    Lines renames;
    for (const std::string& l : window.lines("RenameBarNumber ")) renames.push_back(l.substr(16));
    EXPECT_EQ(renames, (Lines{"9 10", "3 9", "2 8"}));
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
    win::msgBoxClear();
  }
  {
    ItemDrawing d;
    const OdDbObjectId four = d.mark(4, 0.01, u"B500B", u"25;4,7"), seven = d.mark(7, 0.01, u"B500B", u"25;4,7");
    for (const OdDbObjectId& id : {four, seven}) {
      PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForWrite);
      def.object()->typeShape = 25;
    }
    auto nameOf = [](const OdDbObjectId& id) {
      PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
      return Narrow(def.object()->getName());
    };
    EXPECT_TRUE(RenameItemEx(4, 12, false));
    EXPECT_EQ(nameOf(four), "25;12,7");
    EXPECT_EQ(nameOf(seven), "25;12,7");
  }
}

TEST(ItemManagerModule, TheCloseMessage) {
  ItemDrawing d;
  RecordingWindow window;
  ItemManager_cmd();
  MSG other;
  other.message = 0x80C7;
  MessageFilter(&other);
  MSG close;
  close.message = 0x80C8;
  MessageFilter(&close);
  MessageFilter(&close);  // closed: only the wait
  EXPECT_EQ(window.log(), (Lines{"ManagerDlg owner", "DestroyManager"}));
}

// An entry of the filter's name that holds another object is left alone: the filter is set, nothing saved.
TEST(ItemManagerFilter, AForeignEntryIsNotUsed) {
  ItemDrawing d;
  d.mark(1);
  {
    OdDbDictionaryPtr named = d.db()->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    named->setAt(OdString(u"YlRcIMFilterData"), OdDbXrecord::createObject().get());
  }
  const std::u16string m = MakeMultiString({u"B500B"});
  ItemFilterParams p = noFilter();
  p.materialFilter = 1, p.materials = m.c_str();
  EXPECT_EQ(passing(d, p), std::vector<int32_t>({1}));
  g_offered.clear();
  EXPECT_TRUE(GetFilterData(&offer));
  EXPECT_EQ(g_offered["1:B500B"], 0);
  OdDbDictionaryPtr named = d.db()->getNamedObjectsDictionaryId().safeOpenObject();
  EXPECT_FALSE(OdDbXrecord::cast(named->getAt(OdString(u"YlRcIMFilterData"), OdDb::kForRead)).isNull());
}

// The bars of the shown mark are highlighted while the prompt waits, and only they; none after the answer.
TEST(ItemManagerShowing, TheMarksBarsHighlightedUntilThePromptIsAnswered) {
  ItemDrawing d;
  const OdDbObjectId three = d.bar(d.mark(3));
  const OdDbObjectId threeToo = d.row(d.definitionOf(3), 4);
  const OdDbObjectId one = d.bar(d.mark(1));
  auto lit = [&](const OdDbObjectId& id) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
    return entity.openStatus() == eOk && entity.object()->isHighlighted();
  };
  std::vector<bool> during;
  ovhost::scriptClear();
  bool asked = false;
  ovhost::scriptSetFeeder([&](std::u16string& line) {
    if (asked) return false;
    asked = true;
    during = {lit(three), lit(threeToo), lit(one)};
    line = u"";
    return true;
  });
  ShowBarsByItem(3);
  ovhost::scriptSetFeeder(nullptr);
  EXPECT_TRUE(asked);
  EXPECT_EQ(during, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(lit(three));
  EXPECT_FALSE(lit(threeToo));
  // A mark without bars prompts all the same and lights nothing.
  asked = false;
  ovhost::scriptSetFeeder([&](std::u16string& line) {
    if (asked) return false;
    asked = true;
    during = {lit(three), lit(one)};
    line = u"";
    return true;
  });
  ShowBarsByItem(9);
  ovhost::scriptSetFeeder(nullptr);
  EXPECT_TRUE(asked);
  EXPECT_EQ(during, (std::vector<bool>{false, false}));
}

// Bars of several marks placed in turn, rows among them and a bar without a definition: exactly the shown
// mark's bars are lit, however the walk meets them (each definition's mark is read once per walk).
TEST(ItemManagerShowing, OnlyTheMarksBarsAmongManyMarks) {
  ItemDrawing d;
  for (int32_t mark = 1; mark <= 4; ++mark) d.mark(mark);
  std::map<int32_t, std::vector<OdDbObjectId>> placed;
  for (int i = 0; i < 40; ++i) {
    const int32_t mark = 1 + i % 4;
    placed[mark].push_back(i % 5 == 0 ? d.row(d.definitionOf(mark), 3) : d.bar(d.definitionOf(mark)));
  }
  const OdDbObjectId orphan = d.bar(OdDbObjectId());
  auto lit = [&](const OdDbObjectId& id) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
    return entity.openStatus() == eOk && entity.object()->isHighlighted();
  };
  for (int32_t shown : {3, 1}) {
    SCOPED_TRACE(shown);
    std::map<int32_t, int> litOf;
    bool orphanLit = true, asked = false;
    ovhost::scriptClear();
    ovhost::scriptSetFeeder([&](std::u16string& line) {
      if (asked) return false;
      asked = true;
      for (const auto& [mark, ids] : placed)
        for (const OdDbObjectId& id : ids) litOf[mark] += lit(id) ? 1 : 0;
      orphanLit = lit(orphan);
      line = u"";
      return true;
    });
    ShowBarsByItem(shown);
    ovhost::scriptSetFeeder(nullptr);
    EXPECT_TRUE(asked);
    for (int32_t mark = 1; mark <= 4; ++mark)
      EXPECT_EQ(litOf[mark], mark == shown ? 10 : 0) << "mark " << mark;
    EXPECT_FALSE(orphanLit);
    for (const OdDbObjectId& id : placed[shown]) EXPECT_FALSE(lit(id));
  }
}

namespace {
std::vector<int32_t> g_picked;
void picked(int32_t mark) { g_picked.push_back(mark); }
}  // namespace

// A selection of everything gives the marks of the rebar entities in selection order, duplicates kept;
// with the window's filter on, marks it leaves out are passed over; a cancelled selection gives none.
TEST(ItemManagerShowing, SelectedEntitiesGiveTheirMarks) {
  ItemDrawing d;
  RecordingWindow window;
  OpenManager open;
  d.bar(d.mark(3, 0.012));
  d.bar(d.mark(1, 0.008));
  d.row(d.definitionOf(3), 2);
  struct Case {
    const char* what;
    bool filter;
    const char16_t* answer;
    bool ok;
    std::vector<int32_t> marks;
  } cases[] = {
      {"all", false, u"ALL\n\n", true, {3, 1, 3}},
      {"diameters above 10 mm", true, u"ALL\n\n", true, {3, 3}},
      {"cancelled", false, u"<ESC>\n", false, {}},
  };
  const ItemFilterParams none = noFilter();
  ItemFilterParams above = noFilter();
  above.allDiameters = 0, above.aboveThreshold = 1, above.thresholdMm = 10;
  for (const Case& c : cases) {
    EXPECT_TRUE(SetFilter(c.filter ? &above : &none)) << c.what;
    window.setFilterActive(c.filter);
    g_picked.clear();
    ovhost::scriptClear();
    ovhost::scriptAppend(c.answer);
    EXPECT_EQ(SelBars(&picked), c.ok) << c.what;
    EXPECT_EQ(g_picked, c.marks) << c.what;
  }
  ovhost::scriptClear();
  window.setFilterActive(false);
  EXPECT_TRUE(SetFilter(&none));
}

// Picking one bar: Escape ends with false at once, Enter asks again; the mark itself comes back.
TEST(ItemManagerShowing, PickingOneBar) {
  ItemDrawing d;
  d.bar(d.mark(3));
  struct Case {
    const char* what;
    const char16_t* answers;
    bool ok;
  } cases[] = {{"escape", u"<ESC>\n", false}, {"enter, then escape", u"\n<ESC>\n", false}};
  for (const Case& c : cases) {
    ovhost::scriptClear();
    ovhost::scriptAppend(c.answers);
    int32_t mark = -7;
    EXPECT_EQ(SelBar(&mark), c.ok) << c.what;
    EXPECT_EQ(mark, -7) << c.what;
    EXPECT_TRUE(ovhost::scriptExhausted()) << c.what;
  }
  ovhost::scriptClear();
}

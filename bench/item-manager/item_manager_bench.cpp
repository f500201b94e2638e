// The item manager's mark list (GetBarData) over 10,000 marks and 100,000 placed bars, and closing the gaps
// of 10,000 marks (JoinItemChains), each against one walk of model space that opens every entity for read
// (BM_WalkModelSpace). The figures are the ratios to that walk: a query that walked model space once per
// mark would cost thousands of walks. The window (PvReoItemManager.dll of the module folder) following
// 10,000 updates, one per mark, against one fill of its bar list with the same marks (BM_WindowFillBars):
// an update that searched or reordered every row would cost thousands of fills. Hiding 1,000 marks with
// their annotations and showing them again by the undo (SetVisibilityIM, UndoRecord) against the same walk:
// one walk per mark would cost a thousand. One mark's bars shown (ShowBarsByItem) against the same walk. A
// command that changes 1,000 bars of 100 marks with the window open, opened by its command with the
// reactors (BM_CommandOverManyBarsWithTheWindowOpen), against the same walk: a row filled per changed bar
// would cost two thousand walks. The same command with the window closed (BM_CommandOverManyBars) shows
// what the command itself costs. The same command with the window's drawing summary shown
// (BM_CommandOverManyBarsWithTheSummaryShown), against the same walk: a summary that counted the tree's
// 10,000 marks at each row would cost about 150 walks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "YlRcBarItems.h"
#include "DefinitionFactory.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "ItemManagerExports.h"
#include "ModelSpaceIterator.h"
#include "bench_host.h"
#include "bench_marks.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "win/text.h"
#include "ui/commctl.h"
#include "ui/hooks.h"
#include "ui/user.h"
#include "win/module.h"

namespace {

constexpr int kMarks = 10000;
constexpr int kReferences = 100000;

// Marks 1, 3, 5 ... with ten placed bars each.
OdDbDatabase* scene() {
  static OdDbDatabase* db = [] {
    OdDbDatabase* made = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoDescription.orx", "/PvReoItemManager.orx"});
    OdDbDictionaryPtr dict = orvabench::barDictionary(made);
    OdDbBlockTableRecordPtr space = made->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int m = 0; m < kMarks; ++m) {
      const OdDbObjectId definition = orvabench::storeMark(
          made, dict.get(), 2 * m + 1, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 0.5, 0)});
      for (int r = 0; r < kReferences / kMarks; ++r) {
        YlRcBarReferencePtr bar = YlRcBarReference::createObject();
        bar->barDefinitionId = definition;
        space->appendOdDbEntity(bar.get());
      }
    }
    return made;
  }();
  return db;
}

int g_rows = 0;
void countRow(ItemRowData*) { ++g_rows; }

void BM_GetBarData(benchmark::State& state) {
  scene();
  for (auto _ : state) {
    g_rows = 0;
    if (!GetBarData(nullptr, &countRow, false) || g_rows != kMarks) state.SkipWithError("the rows are wrong");
  }
  state.SetLabel("peer BM_WalkModelSpace");
}
BENCHMARK(BM_GetBarData)->Unit(benchmark::kMillisecond);

// Closes the gaps, then opens them again by one shift of every mark but the first (undone through the
// item manager's own stack), so every iteration renumbers the same 9,999 marks twice.
void BM_JoinItemChains(benchmark::State& state) {
  scene();
  for (auto _ : state) {
    if (!JoinItemChains()) state.SkipWithError("the join failed");
    bool more = false;
    UndoRecord(&more);
  }
  state.SetLabel("peer BM_WalkModelSpace");
}
// One iteration: every mark change re-keys the kit's bar dictionary, which re-indexes all its entries.
BENCHMARK(BM_JoinItemChains)->Unit(benchmark::kMillisecond)->Iterations(1);

std::vector<ItemRowData> g_marks;
void keepRow(ItemRowData* row) { g_marks.push_back(*row); }

// The window open on the scene with its bar list shown; null when it cannot be.
HWND window() {
  static HWND open = [] {
    scene();
    // The resource and registry libraries are found by name in the module folder.
    if (::chdir(ORVA_BIN_DIR) != 0) return HWND(nullptr);
    HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoItemManager.dll").c_str());
    auto managerDlg = library ? reinterpret_cast<int32_t (*)(HWND)>(reinterpret_cast<void*>(GetProcAddress(library, "ManagerDlg"))) : nullptr;
    if (!managerDlg || managerDlg(nullptr) != 1) return HWND(nullptr);
    for (HWND h : ui::ownedWindows(nullptr))
      if (ui::dialogTemplateId(h) == 2000) return h;
    return HWND(nullptr);
  }();
  return open;
}

HTREEITEM treeItem(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// Selects the root's child `index` (0 the marks node: the bar list is filled).
void selectNode(HWND tree, int index) {
  HTREEITEM node = treeItem(tree, treeItem(tree, nullptr, TVGN_ROOT), TVGN_CHILD);
  for (int i = 0; i < index && node; ++i) node = treeItem(tree, node, TVGN_NEXT);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
}

void BM_WindowFillBars(benchmark::State& state) {
  HWND w = window();
  if (!w) {
    state.SkipWithError("the window cannot be opened");
    return;
  }
  HWND tree = GetDlgItem(w, 2101), bars = GetDlgItem(w, 2112);
  for (auto _ : state) {
    selectNode(tree, 1);  // empties the list
    selectNode(tree, 0);
    if (SendMessageW(bars, LVM_GETITEMCOUNT, 0, 0) != kMarks) state.SkipWithError("the rows are wrong");
  }
}
BENCHMARK(BM_WindowFillBars)->Unit(benchmark::kMillisecond);

void BM_WindowFollowsUpdates(benchmark::State& state) {
  HWND w = window();
  if (!w) {
    state.SkipWithError("the window cannot be opened");
    return;
  }
  auto update = reinterpret_cast<void (*)(const ItemRowData*)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(u"PvReoItemManager.dll"), "UpdateManager")));
  g_marks.clear();
  GetBarData(nullptr, &keepRow, false);
  selectNode(GetDlgItem(w, 2101), 0);
  for (auto _ : state)
    for (const ItemRowData& row : g_marks) update(&row);
  state.SetLabel("peer BM_WindowFillBars");
}
BENCHMARK(BM_WindowFollowsUpdates)->Unit(benchmark::kMillisecond);

void BM_SetVisibilityIM(benchmark::State& state) {
  scene();
  std::vector<int32_t> marks;
  for (int m = 0; m < 1000; ++m) marks.push_back(2 * m + 1);
  for (auto _ : state) {
    if (!SetVisibilityIM(marks.data(), static_cast<uint32_t>(marks.size()), 0)) state.SkipWithError("not hidden");
    bool more = false;
    if (!UndoRecord(&more)) state.SkipWithError("not shown again");
  }
  state.SetLabel("peer BM_WalkModelSpace");
}
BENCHMARK(BM_SetVisibilityIM)->Unit(benchmark::kMillisecond);

// One mark's bars shown (ShowBarsByItem, its prompt answered at once) among 100,000 bars of 10,000 marks:
// one walk that opens every entity, each definition's mark read once, not once per bar.
void BM_ShowBarsByItem(benchmark::State& state) {
  scene();
  for (auto _ : state) {
    ovhost::scriptClear();
    ovhost::scriptAppend(u"\n");
    if (!ShowBarsByItem(5)) state.SkipWithError("not shown");
  }
  ovhost::scriptClear();
  state.SetLabel("peer BM_WalkModelSpace");
}
BENCHMARK(BM_ShowBarsByItem)->Unit(benchmark::kMillisecond);

std::vector<OdDbObjectId> g_changed;  // the first 1,000 bars: ten of each of the first 100 marks
int g_colour = 1;
void changeBars(OdEdCommandContext*) {
  g_colour = 3 - g_colour;
  for (const OdDbObjectId& id : g_changed) {
    OdDbEntityPtr bar = id.safeOpenObject(OdDb::kForWrite);
    bar->setColorIndex(OdUInt16(g_colour));
  }
}

// The command over the scene's first 1,000 bars, the item manager open or not. It is opened as its command
// opens it, reactors and all, and closed again after the timing, so that the benchmarks after it run
// without its reactors; the window that window() made directly goes first (the library keeps one).
enum class Page { none, marks, summary };
void runChangeBars(benchmark::State& state, Page page) {
  const bool windowOpen = page != Page::none;
  scene();
  if (g_changed.empty())
    for (ModelSpaceIterator it; !it.done() && g_changed.size() < 1000; it.step()) {
      OdDbObjectId id;
      if (it.getObjectId(id, false) != 0) break;
      g_changed.push_back(id);
    }
  if (windowOpen) {
    if (::chdir(ORVA_BIN_DIR) != 0) {
      state.SkipWithError("no module folder");
      return;
    }
    if (HMODULE library = GetModuleHandleW(u"PvReoItemManager.dll"))
      if (auto destroy = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(library, "DestroyManager"))))
        destroy();
    ItemManager_cmd();
    // The mark list shown, as in BM_WindowFollowsUpdates, or the drawing's summary.
    HWND opened = nullptr;
    for (HWND h : ui::ownedWindows(nullptr))
      if (ui::dialogTemplateId(h) == 2000) opened = h;
    if (!opened) {
      state.SkipWithError("the window cannot be opened");
      return;
    }
    HWND tree = GetDlgItem(opened, 2101);
    if (page == Page::marks) selectNode(tree, 0);
    else SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(treeItem(tree, nullptr, TVGN_ROOT)));
    if (IsWindowVisible(GetDlgItem(opened, page == Page::marks ? 2112 : 2122)) == 0) {
      state.SkipWithError("the page is not shown");
      return;
    }
  }
  odedRegCmds()->addCommand(u"ITEM_BENCH", u"ItemBenchBars", u"ItemBenchBars", 0, &changeBars);
  for (auto _ : state)
    if (!ovhost::runCommand(u"ItemBenchBars")) state.SkipWithError("the command failed");
  odedRegCmds()->removeGroup(u"ITEM_BENCH");
  if (windowOpen) ovhost::runCommand(u"YlRcShutdownManager");
}

void BM_CommandOverManyBars(benchmark::State& state) { runChangeBars(state, Page::none); }
BENCHMARK(BM_CommandOverManyBars)->Unit(benchmark::kMillisecond);

void BM_CommandOverManyBarsWithTheWindowOpen(benchmark::State& state) {
  runChangeBars(state, Page::marks);
  state.SetLabel("peer BM_WalkModelSpace");
}
BENCHMARK(BM_CommandOverManyBarsWithTheWindowOpen)->Unit(benchmark::kMillisecond);

void BM_CommandOverManyBarsWithTheSummaryShown(benchmark::State& state) {
  runChangeBars(state, Page::summary);
  state.SetLabel("peer BM_WalkModelSpace");
}
BENCHMARK(BM_CommandOverManyBarsWithTheSummaryShown)->Unit(benchmark::kMillisecond);

void BM_WalkModelSpace(benchmark::State& state) {
  scene();
  for (auto _ : state) {
    int opened = 0;
    for (ModelSpaceIterator it; !it.done(); it.step()) {
      OdDbEntityPtr entity;
      it.getEntity(entity, OdDb::kForRead, false, false);
      opened += entity.isNull() ? 0 : 1;
    }
    benchmark::DoNotOptimize(opened);
  }
}
BENCHMARK(BM_WalkModelSpace)->Unit(benchmark::kMillisecond);

}  // namespace

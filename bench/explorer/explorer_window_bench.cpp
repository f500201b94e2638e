// The explorer window over a drawing of 10,000 layers, OrvaExplorer.orx loaded by a host started in the
// benchmark's process: from the command typed (EXPLAYERS) to the first page of its layer list painted,
// against the layer list's fill alone (the same list class attached to the same drawing in a window of its
// own). EXPLORER, the window on the drawing's summary of 14 rows, shows what the window costs of itself.
// The window is closed between rounds, outside the timing. Its own program: the module carries its own
// copy of the list classes that the peer links.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "DbSymbolTable.h"
#include "HostScript.h"
#include "HostWindows.h"
#include "bench_host.h"
#include "layer_list_window.h"
#include "ui/hooks.h"
#include "win/registry.h"

namespace {

constexpr int kLayers = 10000;

struct Scene {
  CFrameWnd* main = nullptr;
  OdDbDatabase* db = nullptr;
  std::filesystem::path folder;  // the registry's, with the files its database keeps beside it
};

// The host with its main window and the explorer module, its drawing given 10,000 layers more.
Scene& scene() {
  static Scene* made = [] {
    auto* s = new Scene;
    s->folder = std::filesystem::temp_directory_path() / ("orva-bench-explorer-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(s->folder);
    win::registrySetPath((s->folder / "registry.db").string());
    std::atexit([] { std::filesystem::remove_all(scene().folder); });
    s->main = new CFrameWnd;
    s->main->Create(nullptr, u"Orva", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 800));
    ovhost::setHostWindows(s->main->GetSafeHwnd(), nullptr);
    orvabench::startHostOnce(ORVA_BIN_DIR, {"/OrvaExplorer.orx"});
    s->db = curDoc()->database();
    OdDbLayerTablePtr layers = s->db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kLayers; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString().format(u"LAYER%d", i));
      layers->add(layer);
    }
    return s;
  }();
  return *made;
}

bool runCommand(const char16_t* line) {
  ovhost::scriptAppend(std::u16string(line) + u"\n", u"bench");
  return ovhost::runCommands() == 0;
}

// The explorer window: the shown window the host main window owns.
HWND explorerWindow() {
  for (HWND h : ui::ownedWindows(scene().main->GetSafeHwnd()))
    if (IsWindowVisible(h)) return h;
  return nullptr;
}

// The shown list of the detail pane (the tree pane holds a tree).
HWND shownList(HWND frame) {
  HWND found = nullptr;
  EnumChildWindows(
      frame,
      [](HWND h, LPARAM param) -> BOOL {
        char16_t name[64] = {};
        GetClassNameW(h, name, 64);
        if (std::u16string_view(name) != WC_LISTVIEW || !IsWindowVisible(h)) return TRUE;
        *reinterpret_cast<HWND*>(param) = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The rows a list shows at first, drawn as the system paints a list: only what its page holds (the
// stand-in's paint draws every row, as though none were scrolled off).
int paintFirstPage(HWND list) {
  const int rows = std::min(static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)),
                            static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) + 1);
  const bool ownerDrawn = (GetWindowLongW(list, GWL_STYLE) & LVS_OWNERDRAWFIXED) != 0;
  HDC dc = GetDC(list);
  for (int i = 0; i < rows && ownerDrawn; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = i;
    item.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    DRAWITEMSTRUCT dis{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(list)), static_cast<UINT>(i), ODA_DRAWENTIRE, 0,
                       list, dc, {}, static_cast<ULONG_PTR>(item.lParam)};
    if (item.state & LVIS_SELECTED) dis.itemState |= ODS_SELECTED;
    dis.rcItem.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&dis.rcItem));
    SendMessageW(GetParent(list), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }
  ReleaseDC(list, dc);
  return rows;
}

// One round: the command, then the first page of the list it shows; the window closed untimed. The list
// must hold `rows` rows.
void openAndPaint(benchmark::State& state, const char16_t* command, int rows, const char* label) {
  scene();
  int painted = 0;
  for (auto _ : state) {
    if (!runCommand(command)) return state.SkipWithError("the command failed");
    HWND list = shownList(explorerWindow());
    if (!list) return state.SkipWithError("no list shown");
    painted = paintFirstPage(list);
    state.PauseTiming();
    const int shown = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    runCommand(u"EXPCLOSE");
    if (shown != rows) return state.SkipWithError(("the list holds " + std::to_string(shown) + " rows").c_str());
    if (explorerWindow()) return state.SkipWithError("the window stayed open");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLayers);
  state.counters["page_rows"] = painted;
  if (label) state.SetLabel(label);
}

}  // namespace

// The window on the layers: every layer a row (with layer "0").
void BM_ExplorerOnLayers(benchmark::State& state) { openAndPaint(state, u"EXPLAYERS", kLayers + 1, "peer BM_LayerListFill"); }
BENCHMARK(BM_ExplorerOnLayers)->Unit(benchmark::kMillisecond);

// The window on the drawing (no category): its summary, nine categories and the five kinds of references.
void BM_ExplorerOnTheDrawing(benchmark::State& state) { openAndPaint(state, u"EXPLORER", 14, nullptr); }
BENCHMARK(BM_ExplorerOnTheDrawing)->Unit(benchmark::kMillisecond);

// The peer: the explorer's layer list attached to the same drawing, every row inserted.
void BM_LayerListFill(benchmark::State& state) {
  Scene& s = scene();
  static LayerListWindow* w = new LayerListWindow;
  for (auto _ : state) {
    w->list.setDatabase(s.db, true);
    benchmark::DoNotOptimize(w->list.GetItemCount());
  }
  if (w->list.GetItemCount() != kLayers + 1) state.SkipWithError("the list misses layers");
  state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(BM_LayerListFill)->Unit(benchmark::kMillisecond);

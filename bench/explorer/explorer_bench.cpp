// The explorer's storages over a drawing of 10,000 layers and 10,000 blocks: ids, counts, names and
// lookups by name, each against the kit's own table walk or getAt (the peer in its label). A storage adds
// its checks (listable blocks, true names) to the kit's work; a lookup is never a walk of the table.
// Then the record operations: a layer's users moved to another and layers pasted between drawings. Last the
// layer list: attached to the 10,000 layers and its first page painted, against the kit's walk opening
// every layer; and sorted by name. Then the block list of 1,000 blocks in thumbnail view, every row filled
// as it is shown, against the host's preview renderer drawing the same blocks alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BlockListCtrl.h"
#include "BlockTableStorage.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DeleteRecordUI.h"
#include "OvHostInterfaces.h"
#include "ui/bitmap.h"
#include "OrvaExplorerModel.h"
#include "OdaKit.h"
#include "OrvaRecordsStorage.h"
#include "layer_list_window.h"
#include "win/registry.h"

namespace {

// Sizes both tables and bounds the numbers in their record names, which run from LAYER0 and BLOCK0
// to LAYER9999 and BLOCK9999. The lookups build their names from the same constant and the same
// formats, so the three have to change together.
constexpr int kRecords = 10000;

// The drawing is built by the first call and shared by the benchmarks that follow, so none of them
// may add, rename or erase records in it. The static smart pointer owns the database; callers get
// a plain pointer and must not release it.
OdDbDatabase* drawing() {
  static OdDbDatabasePtr db = [] {
    odInitialize(nullptr);
    OdDbDatabasePtr made = OdDbDatabase::create();
    // Both tables are held open for write only inside this lambda. Their smart pointers close them
    // when it returns, which leaves the benchmarks free to open them for read.
    OdDbLayerTablePtr layers = made->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTablePtr blocks = made->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kRecords; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      // The name is set before the record is added, because the table finds its records by name.
      layer->setName(OdString().format(u"LAYER%d", i));
      layers->add(layer);
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(OdString().format(u"BLOCK%d", i));
      blocks->add(block);
    }
    return made;
  }();
  return db.get();
}

void BM_StorageLayerIds(benchmark::State& state) {
  // The storage is constructed before the loop, so the figure holds the calls to getRecordIds and
  // not the set-up. The rate is worked out on the 10,000 added layers; the layer "0" of a new
  // drawing is walked as well but not counted.
  SymbolTableStorage storage(drawing(), 0, drawing()->getLayerTableId());
  OdDbObjectIdArray ids;
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordIds(ids));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetLabel("peer BM_KitLayerWalk");
}
BENCHMARK(BM_StorageLayerIds);

void BM_KitLayerWalk(benchmark::State& state) {
  // The table is opened once and stays open through all rounds, so the open is not in the figure.
  // The iterator is made anew each round, since one that has reached done() has nothing left to
  // give.
  OdDbSymbolTablePtr table = drawing()->getLayerTableId().safeOpenObject();
  OdDbObjectIdArray ids;
  for (auto _ : state) {
    // Without this the array would carry the ids of earlier rounds and grow with each one.
    ids.clear();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) ids.append(it->getRecordId());
    benchmark::DoNotOptimize(ids.size());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_KitLayerWalk);

// The label sets the count against a full walk of the table, not against a count by the kit: it
// shows what asking for the number costs beside visiting the records. No item rate is reported, as
// one round is one call.
void BM_StorageLayerCount(benchmark::State& state) {
  SymbolTableStorage storage(drawing(), 0, drawing()->getLayerTableId());
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordCount());
  state.SetLabel("peer BM_KitLayerWalk");
}
BENCHMARK(BM_StorageLayerCount);

void BM_StorageLayerLookup(benchmark::State& state) {
  SymbolTableStorage storage(drawing(), 0, drawing()->getLayerTableId());
  int i = 0;
  // The name is formatted inside the timed loop, and in the peer's loop too, so both figures carry
  // the same formatting cost and their difference is the lookup's.
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordId(OdString().format(u"LAYER%d", (i++ * 7919) % kRecords)));
  state.SetLabel("peer BM_KitGetAt");
}
BENCHMARK(BM_StorageLayerLookup);

void BM_KitGetAt(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getLayerTableId().safeOpenObject();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(table->getAt(OdString().format(u"LAYER%d", (i++ * 7919) % kRecords)));
}
BENCHMARK(BM_KitGetAt);

// Blocks: every record is opened to see whether it is listed, as the kit's walk with an open of each does.
void BM_StorageBlockIds(benchmark::State& state) {
  BlockTableStorage storage(drawing(), 6, drawing()->getBlockTableId());
  OdDbObjectIdArray ids;
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordIds(ids));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetLabel("peer BM_KitBlockWalkOpening");
}
BENCHMARK(BM_StorageBlockIds);

void BM_KitBlockWalkOpening(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getBlockTableId().safeOpenObject();
  OdDbObjectIdArray ids;
  for (auto _ : state) {
    ids.clear();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      // Each record is closed again when its smart pointer leaves the loop body, so the peer pays
      // for an open and a close per block. Model space and paper space are layouts and are passed
      // over, which leaves the 10,000 BLOCK records.
      OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject();
      if (!record->isLayout()) ids.append(it->getRecordId());
    }
    benchmark::DoNotOptimize(ids.size());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_KitBlockWalkOpening);

void BM_StorageBlockNames(benchmark::State& state) {
  BlockTableStorage storage(drawing(), 6, drawing()->getBlockTableId());
  OdDbObjectIdArray ids;
  // The ids are gathered before the timing starts, so only the reading of names is measured.
  storage.getRecordIds(ids);
  for (auto _ : state)
    for (const OdDbObjectId& id : ids) benchmark::DoNotOptimize(GetBlockDisplayName(id));
  state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
  state.SetLabel("peer BM_KitBlockNames");
}
BENCHMARK(BM_StorageBlockNames);

void BM_KitBlockNames(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getBlockTableId().safeOpenObject();
  OdDbObjectIdArray ids;
  // This list is not filtered: the layout blocks are in it, unlike the walk that tests isLayout.
  // That is why both name benchmarks count their items from the size of their own list and not
  // from kRecords; compare them by items per second.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) ids.append(it->getRecordId());
  for (auto _ : state)
    for (const OdDbObjectId& id : ids) {
      OdDbSymbolTableRecordPtr record = id.safeOpenObject();
      benchmark::DoNotOptimize(record->getName());
    }
  state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
}
BENCHMARK(BM_KitBlockNames);

void BM_StorageBlockLookup(benchmark::State& state) {
  BlockTableStorage storage(drawing(), 6, drawing()->getBlockTableId());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(storage.getRecordId(OdString().format(u"BLOCK%d", (i++ * 7919) % kRecords)));
  state.SetLabel("peer BM_KitBlockGetAt");
}
BENCHMARK(BM_StorageBlockLookup);

void BM_KitBlockGetAt(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getBlockTableId().safeOpenObject();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(table->getAt(OdString().format(u"BLOCK%d", (i++ * 7919) % kRecords)));
}
BENCHMARK(BM_KitBlockGetAt);

}  // namespace

// Record operations between drawings and inside one: the records' own work against the kit's one call or
// loop that does the same (the peer in each label).
namespace {

constexpr int kEntities = 100000;
constexpr int kPastedLayers = 1000;

// A drawing of 100,000 lines on layer "Old", with an empty layer "New" beside it.
struct ReplaceDrawing {
  OdDbDatabasePtr db;
  OdDbObjectId oldLayer, newLayer;
  // Kept for the peer alone, which goes straight to the lines by these ids; replaceReferences is
  // given only the two layers.
  OdDbObjectIdArray lines;
};

// Both layer benchmarks work on this one drawing and change it, so the layer the lines are on
// carries over from one to the other. The struct is returned by value, but only the pointer to the
// database moves, so the ids stay valid.
ReplaceDrawing& replaceDrawing() {
  static ReplaceDrawing d = [] {
    odInitialize(nullptr);
    ReplaceDrawing made;
    made.db = OdDbDatabase::create();
    OdDbLayerTablePtr layers = made.db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    // The first letter of the name decides where the new layer's id is stored: the 'O' of "Old"
    // fills oldLayer, anything else fills newLayer. Another name in this list would overwrite one
    // of the two.
    for (const char16_t* name : {u"Old", u"New"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      (name[0] == u'O' ? made.oldLayer : made.newLayer) = layers->add(layer);
    }
    OdDbBlockTableRecordPtr model = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kEntities; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      line->setLayer(made.oldLayer);
      made.lines.append(model->appendOdDbEntity(line));
    }
    return made;
  }();
  return d;
}

// Every reference to a layer moved to another, as the delete dialog's "Replace it by" does: each
// iteration moves the lines back and forth, so every one does the same work.
void BM_ReplaceLayerOf100000Entities(benchmark::State& state) {
  ReplaceDrawing& d = replaceDrawing();
  CDeleteSymbolTableRecordUI ui(d.db.get(), nullptr, nullptr);
  bool forth = true;
  for (auto _ : state) {
    ui.replaceReferences(forth ? d.oldLayer : d.newLayer, forth ? d.newLayer : d.oldLayer);
    forth = !forth;
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetLabel("peer BM_SetLayerOfEach100000Entities");
}
BENCHMARK(BM_ReplaceLayerOf100000Entities)->Unit(benchmark::kMillisecond);

// The peer: the lines' layer set one by one, knowing which entities they are.
void BM_SetLayerOfEach100000Entities(benchmark::State& state) {
  ReplaceDrawing& d = replaceDrawing();
  bool forth = true;
  for (auto _ : state) {
    const OdDbObjectId to = forth ? d.newLayer : d.oldLayer;
    for (const OdDbObjectId& id : d.lines) {
      // The open for write and the close at the end of the body are part of the measured work,
      // once for each line.
      OdDbEntityPtr line = id.safeOpenObject(OdDb::kForWrite);
      line->setLayer(to);
    }
    forth = !forth;
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_SetLayerOfEach100000Entities)->Unit(benchmark::kMillisecond);

// Builds the source drawing once and hands out the ids of its layers through the parameter,
// replacing what the caller's array held. The database stays owned by the static pointer here.
OdDbDatabase* pasteSource(OdDbObjectIdArray& ids) {
  // Declared ahead of the database because the lambda that builds the database fills it. Being
  // static, it needs no capture and is filled just once.
  static OdDbObjectIdArray layerIds;
  static OdDbDatabasePtr db = [] {
    odInitialize(nullptr);
    OdDbDatabasePtr made = OdDbDatabase::create();
    OdDbLayerTablePtr layers = made->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kPastedLayers; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString().format(u"PASTED%d", i));
      // Colours run from 1 to 255 and start over: layer 254 gets 255, layer 255 gets 1. So 0
      // (ByBlock) and 256 (ByLayer), which are no colours for a layer, do not occur.
      layer->setColorIndex(OdInt16(1 + i % 255));
      layerIds.append(layers->add(layer));
    }
    return made;
  }();
  ids = layerIds;
  return db.get();
}

// 1,000 layers copied and pasted into a new drawing through the explorer's clipboard.
void BM_Paste1000Layers(benchmark::State& state) {
  OdDbObjectIdArray ids;
  OdDbDatabase* source = pasteSource(ids);
  for (auto _ : state) {
    state.PauseTiming();
    // Each round needs an empty target: in a drawing already pasted into, the names PASTED0 to
    // PASTED999 would be taken, and later rounds would measure clashes instead of new layers.
    OdDbDatabasePtr target = OdDbDatabase::create();
    auto model = std::make_unique<COrvaExplorerModel>(nullptr, nullptr, nullptr);
    model->setCategoryAndDatabase(0, target.get());
    // The buffer is filled by hand, as a copy in the source drawing would leave it, so that only
    // the paste is timed.
    ExplorerTransferBuffer& clipboard = model->clipboardBuffer();
    clipboard.ids = ids;
    clipboard.category = 0;
    clipboard.database = source;
    clipboard.mode = 0;
    state.ResumeTiming();
    model->pasteRecords();
    state.PauseTiming();
    // The model goes before the drawing it was pointed at. Both are let go while the clock is
    // stopped; left to the end of the loop body, their destruction would count as pasting.
    model.reset();
    target.release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPastedLayers);
  state.SetLabel("peer BM_WblockClone1000Layers");
}
BENCHMARK(BM_Paste1000Layers)->Unit(benchmark::kMillisecond);

// The peer: one wblockCloneObjects of the same layers into a new drawing's layer table.
void BM_WblockClone1000Layers(benchmark::State& state) {
  OdDbObjectIdArray ids;
  pasteSource(ids);
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabasePtr target = OdDbDatabase::create();
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcWblkObjects);
    mapping->setDestDb(target.get());
    state.ResumeTiming();
    // kDrcIgnore keeps a record the target already has under the same name. None clashes here, as
    // the target is new and its layer "0" is not among the ids.
    target->wblockCloneObjects(ids, target->getLayerTableId(), *mapping, OdDb::kDrcIgnore);
    state.PauseTiming();
    mapping.release();
    target.release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPastedLayers);
}
BENCHMARK(BM_WblockClone1000Layers)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

LayerListWindow& layerList() {
  static LayerListWindow* window = [] {
    // A registry of its own: no sort order stored before the sort benchmark stores one.
    win::registrySetPath((std::filesystem::temp_directory_path() / ("orva-bench-explorer-" + std::to_string(::getpid()) + ".db")).string());
    // Created only after the registry path is set, so nothing the window reads can come from the
    // user's own registry file. It is never deleted, which keeps its destructor from running at
    // program exit.
    return new LayerListWindow;
  }();
  return *window;
}

}  // namespace

void BM_LayerListFillAndFirstPage(benchmark::State& state) {
  LayerListWindow& w = layerList();
  for (auto _ : state) {
    w.list.setDatabase(drawing(), true);
    // Paints at once. An ordinary invalidation would wait for a message loop, which this benchmark
    // does not run.
    w.list.RedrawWindow();
    benchmark::DoNotOptimize(w.list.GetItemCount());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetLabel("peer BM_KitLayerWalkOpening");
}
BENCHMARK(BM_LayerListFillAndFirstPage)->Unit(benchmark::kMillisecond);

void BM_KitLayerWalkOpening(benchmark::State& state) {
  OdDbSymbolTablePtr table = drawing()->getLayerTableId().safeOpenObject();
  for (auto _ : state) {
    int n = 0;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbSymbolTableRecordPtr record = it->getRecord();
      // Adding up the lengths makes each opened record be read: LAYER0 adds 6 and LAYER9999 adds
      // 9.
      n += record->getName().getLength();
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_KitLayerWalkOpening)->Unit(benchmark::kMillisecond);

void BM_LayerListSortByName(benchmark::State& state) {
  LayerListWindow& w = layerList();
  w.list.setDatabase(drawing(), true);
  // A click on the first column's header, made by hand and passed straight to the handler. The
  // handler gets the address of hdr, the first member, from which it can reach iSubItem, so the
  // whole NMLISTVIEW must be there and not a bare NMHDR.
  NMLISTVIEW click{};
  click.hdr.hwndFrom = w.list.m_hWnd;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = 0;
  for (auto _ : state) benchmark::DoNotOptimize(w.list.onColumnClick(&click.hdr));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetLabel("peer BM_KitLayerWalkOpening");
}
BENCHMARK(BM_LayerListSortByName)->Unit(benchmark::kMillisecond);

namespace {

// kThumbnail is used for the list's thumbnails and for the peer's canvas alike, so both sides draw
// at the same pixel size.
constexpr int kBlocks = 1000, kThumbnail = 72;

// 1,000 blocks of four lines each, of sizes that differ.
OdDbDatabase* blockDrawing() {
  static OdDbDatabasePtr db = [] {
    drawing();  // the kit started
    OdDbDatabasePtr made = OdDbDatabase::create();
    OdDbBlockTablePtr blocks = made->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kBlocks; ++i) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(OdString().format(u"PART%d", i));
      blocks->add(block);
      // Sizes go from 1 to 17 and repeat: block 16 is 17 wide, block 17 is 1 wide again. The
      // height is half the width.
      const double size = 1.0 + i % 17;
      const OdGePoint3d corners[4] = {{0, 0, 0}, {size, 0, 0}, {size, size / 2, 0}, {0, size / 2, 0}};
      for (int k = 0; k < 4; ++k) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(corners[k]);
        // The remainder closes the outline: the fourth line, k = 3, runs from corner 3 back to
        // corner 0.
        line->setEndPoint(corners[(k + 1) % 4]);
        block->appendOdDbEntity(line);
      }
    }
    return made;
  }();
  return db.get();
}

struct BlockListWindow {
  COrvaExplorerModel model{nullptr, nullptr, nullptr};
  CWnd owner;
  OEXP_CBlockListCtrl list;
  BlockListWindow() {
    layerList();  // the registry of its own
    owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 1200, 600, nullptr, nullptr);
    // The model and the thumbnail size are set before Create, so they are in place for whatever
    // the list does while its window is being made.
    list.context.model = &model;
    list.m_thumbnailWidth = list.m_thumbnailHeight = kThumbnail;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS, CRect(0, 0, 1200, 600), &owner, 1001);
  }
};

}  // namespace

void BM_BlockListThumbnails1000(benchmark::State& state) {
  static BlockListWindow* w = new BlockListWindow;
  OdDbDatabase* db = blockDrawing();
  for (auto _ : state) {
    w->list.recreateImageList();
    w->list.setDatabase(db, true);
    // The rows are filled by direct calls, because the owner window is never shown and no paint
    // would ask for them.
    for (int row = 0, n = w->list.GetItemCount(); row < n; ++row) w->list.updateRecordRow(row, RecordIdOfRow(&w->list, row));
    benchmark::DoNotOptimize(w->list.m_thumbnails.GetImageCount());
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
  state.SetLabel("peer BM_PreviewRendererDraws1000Blocks");
}
BENCHMARK(BM_BlockListThumbnails1000)->Unit(benchmark::kMillisecond);

void BM_PreviewRendererDraws1000Blocks(benchmark::State& state) {
  OdDbDatabase* db = blockDrawing();
  // Layout blocks are left out, so the peer draws the 1,000 PART blocks that kBlocks counts.
  OdDbObjectIdArray ids;
  for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject())->newIterator(); !it->done();
       it->step())
    if (!OdDbBlockTableRecordPtr(it->getRecord())->isLayout()) ids.append(it->getRecordId());
  IOrvaDrxSupportInternal* renderer = getOrvaDrxSupportInternalInterface(nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(memory, kThumbnail, kThumbnail);
  SelectObject(memory, canvas);
  const double from[2] = {0, 0}, to[2] = {kThumbnail, kThumbnail};
  for (auto _ : state) {
    for (const OdDbObjectId& id : ids) {
      OdDbBlockTableRecordPtr block = id.safeOpenObject();
      benchmark::DoNotOptimize(renderer->drawBlockPreview(memory, from, to, block.get(), 0));
    }
  }
  // The DC goes first: the canvas is still selected into it, and GDI does not delete a bitmap that
  // a DC holds.
  DeleteDC(memory);
  DeleteObject(canvas);
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_PreviewRendererDraws1000Blocks)->Unit(benchmark::kMillisecond);

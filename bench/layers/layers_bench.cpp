// Reading a colour book of 10,000 colours (100 pages of 100) from its file, header and pages, against the
// XML library parsing the same file into its tree (BM_ParseBookXml), which the reading does once and then
// walks. Saving a layer state of a drawing of 10,000 layers and restoring it whole
// (BM_SaveRestoreLayerState), against taking the same properties of every layer and setting them again
// through the kit directly (BM_SetLayerPropertiesDirectly). The figures are the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ColorBooks.h"
#include "DbLayerTransparency.h"
#include "DbSymbolTable.h"
#include "LayerStateStore.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "bench_host.h"
#include "OrvaXML.h"
#include "win/path.h"

namespace {

// Together these give 100 * 100 = 10,000 colour entries; the count check and the items-per-second
// figures of both book benchmarks use the same product, so the sizes can change here alone.
constexpr int kPages = 100;
constexpr int kColorsPerPage = 100;

// The static initialiser writes the book on the first call, and later calls return the same path,
// so both book benchmarks read one file. The process id in the name keeps concurrent runs from
// overwriting each other's book.
const std::string& bookFile() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / ("bench_colorbook_" + std::to_string(getpid()) + ".acb");
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<colorBook>\r\n<bookName>Bench</bookName>";
    const auto rgb = [&](int r, int g, int b) {
      out << "\r\n<RGB8>\r\n<red>" << r << "</red>\r\n<green>" << g << "</green>\r\n<blue>" << b << "</blue></RGB8>";
    };
    for (int p = 0; p < kPages; ++p) {
      out << "\r\n<colorPage>\r\n<pageColor>";
      rgb(p, p, p);
      out << "</pageColor>";
      for (int c = 0; c < kColorsPerPage; ++c) {
        out << "\r\n<colorEntry>\r\n<colorName>Colour " << p << "-" << c << "</colorName>";
        // Red and green stay below 100 by the loop bounds; the mask keeps blue within a byte: c =
        // 40 gives 280 & 255 = 24.
        rgb(c, p, (c * 7) & 255);
        out << "</colorEntry>";
      }
      out << "</colorPage>";
    }
    out << "</colorBook>\r\n";
    // The exit handler must be a plain function, so its lambda cannot capture the local path; a
    // static is reachable without capture. It is constructed before the handler is registered,
    // hence destroyed only after the handler has run.
    static const std::filesystem::path made = file;
    std::atexit([] {
      // With an error code the removal reports failure without throwing, since an exception
      // leaving an exit handler would terminate the program.
      std::error_code ec;
      std::filesystem::remove(made, ec);
    });
    return file.string();
  }();
  return path;
}

void BM_ReadColorBook(benchmark::State& state) {
  const CString path(win::windowsPath(bookFile()));
  for (auto _ : state) {
    // A new book in each pass makes the file be read again. The expected count covers the entries
    // alone, not the 100 page colours.
    CFileColorBook book(1, path);
    if (!book.LoadContent() || book.GetCount() != kPages * kColorsPerPage) state.SkipWithError("book not read");
    benchmark::DoNotOptimize(book.pages.data());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kColorsPerPage);
  state.SetLabel("peer BM_ParseBookXml");
}
BENCHMARK(BM_ReadColorBook)->Unit(benchmark::kMillisecond);

void BM_ParseBookXml(benchmark::State& state) {
  const OrvaXMLString path(win::windowsPath(bookFile()));
  for (auto _ : state) {
    // The tree is built and destroyed inside the timed loop, so its teardown is part of the peer's
    // figure.
    XMLDocument doc(0);
    doc.setFile(path, true, true);
    benchmark::DoNotOptimize(doc.rootNode().nChild());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kColorsPerPage);
}
BENCHMARK(BM_ParseBookXml)->Unit(benchmark::kMillisecond);

constexpr int kLayers = 10000;

// The host's drawing with 10,000 layers of varied properties.
OdDbDatabase* layerDrawing() {
  // Built on the first call and shared by both layer benchmarks, which therefore work on the same
  // layers. Callers get a plain pointer to the current document's database and must not delete it.
  static OdDbDatabase* db = [] {
    orvabench::startHostOnce(ORVA_BIN_DIR, {});
    OdDbDatabase* d = curDoc()->database();
    OdDbLayerTablePtr table = d->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kLayers; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString(win::utf8ToUtf16("L" + std::to_string(i)).c_str()));
      // Colour indices cycle through 1 to 255: i = 254 gives 255, and i = 255 starts again at 1.
      layer->setColorIndex(OdInt16(1 + i % 255));
      layer->setIsOff(i % 3 == 0);
      layer->setIsLocked(i % 5 == 0);
      layer->setLinetypeObjectId(d->getLinetypeContinuousId());
      table->add(layer);
      // The value runs from 255 down to 166 and repeats every 90 layers.
      oddbSetLayerTransparency(*layer, OdCmTransparency(OdUInt8(255 - i % 90)));
    }
    return d;
  }();
  return db;
}

void BM_SaveRestoreLayerState(benchmark::State& state) {
  // Fetched before the loop, so starting the host and making the layers is not timed.
  OdDbDatabase* db = layerDrawing();
  for (auto _ : state) {
    SaveLayerState(db, u"Bench", OdDbObjectId::kNull);
    LayerStateEntryArray entries;
    ReadLayerStateEntries(db, u"Bench", entries);
    // The extra entry is layer 0, which the drawing has besides the 10,000 added ones.
    if (entries.size() != kLayers + 1) state.SkipWithError("state not read");
    RestoreLayerState(db, entries, kLsAll, OdDbObjectId::kNull);
  }
  state.SetItemsProcessed(state.iterations() * kLayers);
  state.SetLabel("peer BM_SetLayerPropertiesDirectly");
}
BENCHMARK(BM_SaveRestoreLayerState)->Unit(benchmark::kMillisecond);

void BM_SetLayerPropertiesDirectly(benchmark::State& state) {
  OdDbDatabase* db = layerDrawing();
  struct Properties {
    OdDbObjectId id, linetype;
    bool off, frozen, locked, plottable, newViewports;
    OdCmColor color;
    OdDb::LineWeight weight;
    OdString style;
    OdUInt32 transparency;
  };
  // Declared outside the loop and only cleared in each pass, so the reserved capacity is reused
  // and later passes do not pay for allocating it.
  std::vector<Properties> taken;
  taken.reserve(kLayers + 1);
  for (auto _ : state) {
    taken.clear();
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecord());
      // The values are matched to the members of Properties by position. Several neighbours are
      // bool, so a swapped pair would still compile and set the wrong property.
      taken.push_back({layer->objectId(), layer->linetypeObjectId(), layer->isOff(), layer->isFrozen(), layer->isLocked(),
                       layer->isPlottable(), layer->VPDFLT(), layer->color(), layer->lineWeight(), layer->plotStyleName(),
                       oddbLayerTransparencyValue(*layer)});
    }
    // The table, opened for reading, is let go before the second phase opens the layers for write
    // by their ids.
    table.release();
    for (const Properties& p : taken) {
      OdDbLayerTableRecordPtr layer = p.id.safeOpenObject(OdDb::kForWrite);
      layer->setIsOff(p.off);
      layer->setIsFrozen(p.frozen);
      layer->setIsLocked(p.locked);
      layer->setIsPlottable(p.plottable);
      layer->setVPDFLT(p.newViewports);
      layer->setColor(p.color);
      layer->setLinetypeObjectId(p.linetype);
      layer->setLineWeight(p.weight);
      layer->setPlotStyleName(p.style);
      oddbSetLayerTransparency(*layer, oddbTransparencyOf(p.transparency));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(BM_SetLayerPropertiesDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

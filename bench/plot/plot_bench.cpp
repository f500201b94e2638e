// A drawing of 100,000 lines plotted to the spooler's PDF printer (BM_PlotToPdfPrinter: the picture of the
// space, layout mapping, the drawing calls into the printer context and the page painted into the PDF)
// against PNGOUT writing the same drawing's picture as PDF (BM_PngoutPdf); the plot is to stay within 1.5
// times PNGOUT. A PNG page written by the PNG printer (BM_PngPrinterPage, a blank A4 page at 300 dots per
// inch) against libpng writing the same white rows at the default zlib level (BM_LibpngRows); time and
// size within 5 %. Each peer runs first; its follower prints x_peer, its own processor time per iteration
// over the peer's (processor time, so that other work on the machine does not tilt it). Run on the
// optimized build.
#include <benchmark/benchmark.h>
#include <png.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "OvPicture.h"
#include "OvPlPageRender.h"
#include "print/winspool.h"
#include "ui/hooks.h"
#include "win/path.h"

namespace {

constexpr int kLines = 100000;

OdDbDatabase* drawing() {
  static OdDbDatabasePtr db = [] {
    OdDbDatabasePtr d = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
    for (int i = 0; i < kLines; ++i) {
      double x = next() * 1000, y = next() * 600;
      OdDbLinePtr l = OdDbLine::createObject();
      l->setDatabaseDefaults(d);
      l->setStartPoint(OdGePoint3d(x, y, 0));
      l->setEndPoint(OdGePoint3d(x + next() * 40 - 20, y + next() * 40 - 20, 0));
      ms->appendOdDbEntity(l);
    }
    return d;
  }();
  return db.get();
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Processor seconds per iteration of the peers run so far.
std::map<std::string, double>& peerSeconds() {
  static std::map<std::string, double> m;
  return m;
}

void notePeer(benchmark::State& state, const char* name, double seconds) {
  if (state.iterations() > 0) peerSeconds()[name] = seconds / static_cast<double>(state.iterations());
}

void reportRatio(benchmark::State& state, const char* peer, double seconds) {
  auto it = peerSeconds().find(peer);
  if (it != peerSeconds().end() && it->second > 0 && state.iterations() > 0)
    state.counters["x_peer"] = seconds / static_cast<double>(state.iterations()) / it->second;
  state.SetLabel(std::string("peer ") + peer);
}

std::string scratch(const char* name) { return "/tmp/orva-plot-bench-" + std::to_string(::getpid()) + name; }

void printers() {
  winspool::Printer pdf;
  pdf.name = u"Pdf", pdf.port = u"FILE:", pdf.output = u"pdf", pdf.dpi = 300;
  pdf.papers.push_back(winspool::Paper{8, u"A3", 2970, 4200});
  pdf.defaultOrientation = DMORIENT_LANDSCAPE;
  winspool::Printer png = pdf;
  png.name = u"Png", png.output = u"png";
  png.papers = {winspool::Paper{9, u"A4", 2100, 2970}};
  png.defaultOrientation = DMORIENT_PORTRAIT;
  winspool::setPrinters({pdf, png});
}

// Extents, fitted and centred.
class Settings : public OdDbPlotSettings {
public:
  Settings() {
    m_ps.type = kExtents;
    m_ps.scaleType = kScaleToFit;
    m_ps.flags |= kPlotCentered;
  }
};

bool printPage(const char16_t* printer, const std::string& path,
               const ovhost::PictureScene* scene, const OdDbPlotSettings* settings) {
  HDC dc = CreateDCW(u"WINSPOOL", printer, nullptr, nullptr);
  if (!dc) return false;
  std::u16string file = win::windowsPath(path);
  DOCINFOW doc{sizeof(DOCINFOW), u"Bench", file.c_str(), nullptr, 0};
  bool ok = StartDocW(dc, &doc) > 0 && StartPage(dc) > 0;
  if (ok && scene) {
    OvPlPlotArea area;
    area.hasExtents = scene->hasExtents;
    area.minX = scene->minX, area.minY = scene->minY, area.maxX = scene->maxX, area.maxY = scene->maxY;
    OvPlPageMapping m;
    ok = ovplMapLayout(*settings, OvPlPageDevice::of(dc), area, false, 25, m);
    if (ok) ovplDrawPicture(dc, *scene, m, GetDeviceCaps(dc, LOGPIXELSX));
  }
  ok = ok && EndPage(dc) > 0 && EndDoc(dc) > 0;
  DeleteDC(dc);
  return ok;
}

void BM_PngoutPdf(benchmark::State& state) {
  OdDbDatabase* db = drawing();
  const std::string path = scratch("-pngout.pdf");
  std::string error;
  const double start = cpuSeconds();
  for (auto _ : state) {
    ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0xFFFFFF);
    if (!ovhost::paintPicture(scene, path, 1191, 842, error)) state.SkipWithError(error.c_str());
  }
  notePeer(state, "BM_PngoutPdf", cpuSeconds() - start);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  ::unlink(path.c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PngoutPdf)->Unit(benchmark::kMillisecond);

void BM_PlotToPdfPrinter(benchmark::State& state) {
  printers();
  OdDbDatabase* db = drawing();
  Settings settings;
  const std::string path = scratch(".pdf");
  const double start = cpuSeconds();
  for (auto _ : state) {
    ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0xFFFFFF);
    if (!printPage(u"Pdf", path, &scene, &settings)) state.SkipWithError("the plot failed");
  }
  const double seconds = cpuSeconds() - start;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  ::unlink(path.c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
  reportRatio(state, "BM_PngoutPdf", seconds);
}
BENCHMARK(BM_PlotToPdfPrinter)->Unit(benchmark::kMillisecond);

// The same page's rows (A4 at 300 dots per inch, white, 24-bit) written by libpng itself.
void BM_LibpngRows(benchmark::State& state) {
  const int w = 2480, h = 3508;
  std::vector<png_byte> row(static_cast<size_t>(w) * 3, 0xFF);
  const std::string path = scratch("-libpng.png");
  const double start = cpuSeconds();
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
  }
  notePeer(state, "BM_LibpngRows", cpuSeconds() - start);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  ::unlink(path.c_str());
}
BENCHMARK(BM_LibpngRows)->Unit(benchmark::kMillisecond);

void BM_PngPrinterPage(benchmark::State& state) {
  printers();
  const std::string path = scratch(".png");
  const double start = cpuSeconds();
  for (auto _ : state)
    if (!printPage(u"Png", path, nullptr, nullptr)) state.SkipWithError("the page failed");
  const double seconds = cpuSeconds() - start;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  ::unlink(path.c_str());
  reportRatio(state, "BM_LibpngRows", seconds);
}
BENCHMARK(BM_PngPrinterPage)->Unit(benchmark::kMillisecond);

}  // namespace

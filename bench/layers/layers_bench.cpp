// Reading a colour book of 10,000 colours (100 pages of 100) from its file, header and pages, against the
// XML library parsing the same file into its tree (BM_ParseBookXml), which the reading does once and then
// walks. The figure is the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ColorBooks.h"
#include "OrvaXML.h"
#include "win/path.h"

namespace {

constexpr int kPages = 100;
constexpr int kColorsPerPage = 100;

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
        rgb(c, p, (c * 7) & 255);
        out << "</colorEntry>";
      }
      out << "</colorPage>";
    }
    out << "</colorBook>\r\n";
    static const std::filesystem::path made = file;
    std::atexit([] {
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
    XMLDocument doc(0);
    doc.setFile(path, true, true);
    benchmark::DoNotOptimize(doc.rootNode().nChild());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kColorsPerPage);
}
BENCHMARK(BM_ParseBookXml)->Unit(benchmark::kMillisecond);

}  // namespace

// The shell's thumbnail of a drawing file of 100,000 lines at 256 x 256 (CreateThumbnail: the file read,
// its model space painted into a DIB section), against what a user does for the same picture: open the
// drawing and PNGOUT it at that size (BM_OpenAndPngout). The thumbnail is to stay within 1.2 times it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbLine.h"
#include "OvPicture.h"
#include "OvThumbnail.h"
#include "ui/gdi.h"
#include "win/text.h"

namespace {

constexpr int kLines = 100000;
constexpr int kSide = 256;

std::string base() { return "/tmp/orva-thumbnail-bench-" + std::to_string(::getpid()); }

// The drawing file, written once: short lines scattered over 1000 x 600 units by a fixed sequence.
const std::string& drawingFile() {
  static const std::string path = [] {
    OdDbDatabasePtr d = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
    for (int i = 0; i < kLines; ++i) {
      const double x = next() * 1000, y = next() * 600;
      OdDbLinePtr l = OdDbLine::createObject();
      l->setDatabaseDefaults(d);
      l->setStartPoint(OdGePoint3d(x, y, 0));
      l->setEndPoint(OdGePoint3d(x + next() * 40 - 20, y + next() * 40 - 20, 0));
      ms->appendOdDbEntity(l);
    }
    ms.release();
    const std::string p = base() + ".dwg";
    odDbWriteFile(d, OdString(win::utf8ToUtf16(p)));
    return p;
  }();
  static const struct Removal {
    ~Removal() { ::unlink(path.c_str()); }
  } removal;
  return path;
}

void BM_OpenAndPngout(benchmark::State& state) {
  const OdString path(win::utf8ToUtf16(drawingFile()));
  const std::string png = base() + ".png";
  std::string error;
  for (auto _ : state) {
    OdDbDatabasePtr db = odDbReadFile(path);
    ovhost::PictureScene scene = ovhost::collectPicture(db.get(), db->getModelSpaceId(), 0);
    if (!ovhost::paintPicture(scene, png, kSide, kSide, error)) state.SkipWithError(error.c_str());
  }
  ::unlink(png.c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_OpenAndPngout)->Unit(benchmark::kMillisecond);

void BM_Thumbnail(benchmark::State& state) {
  const std::u16string path = win::utf8ToUtf16(drawingFile());
  for (auto _ : state) {
    HBITMAP bitmap = CreateThumbnail(SIZE{kSide, kSide}, path.c_str());
    if (!bitmap) state.SkipWithError("no thumbnail");
    DeleteObject(bitmap);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetLabel("peer BM_OpenAndPngout");
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

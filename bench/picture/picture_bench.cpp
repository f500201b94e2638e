// A picture of a drawing of 100,000 lines at 1600 x 1000 pixels, against cairo drawing the same lines
// directly (BM_CairoLines: one stroke a line, as the picture strokes them). BM_CollectPicture is the
// picture's own cost before painting: the traversal of the space, each entity's world draw into the kit's
// recorder and the gathering of what it drew; it is to stay within twice BM_CairoLines. BM_PaintPicture
// paints the gathered scene and writes the PNG; BM_Pngout is the whole command's work.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "OvPicture.h"

namespace {

constexpr int kLines = 100000;
constexpr int kWidth = 1600, kHeight = 1000;

// Short lines scattered over 1000 x 600 units by a fixed sequence.
struct Segment {
  double x1, y1, x2, y2;
};
const std::vector<Segment>& segments() {
  static std::vector<Segment> s = [] {
    std::vector<Segment> out;
    uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
    for (int i = 0; i < kLines; ++i) {
      double x = next() * 1000, y = next() * 600;
      out.push_back({x, y, x + next() * 40 - 20, y + next() * 40 - 20});
    }
    return out;
  }();
  return s;
}

OdDbDatabase* drawing() {
  static OdDbDatabasePtr db = [] {
    OdDbDatabasePtr d = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (const Segment& s : segments()) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setDatabaseDefaults(d);
      l->setStartPoint(OdGePoint3d(s.x1, s.y1, 0));
      l->setEndPoint(OdGePoint3d(s.x2, s.y2, 0));
      ms->appendOdDbEntity(l);
    }
    return d;
  }();
  return db.get();
}

void BM_CairoLines(benchmark::State& state) {
  const auto& segs = segments();
  const double scale = 1.5;
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Segment& s : segs) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, s.x1 * scale, kHeight - s.y1 * scale);
      cairo_line_to(cr, s.x2 * scale, kHeight - s.y2 * scale);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CairoLines)->Unit(benchmark::kMillisecond);

void BM_CollectPicture(benchmark::State& state) {
  OdDbDatabase* db = drawing();
  for (auto _ : state) {
    ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
    benchmark::DoNotOptimize(scene.primitives.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CollectPicture)->Unit(benchmark::kMillisecond);

std::string picturePath() { return "/tmp/orva-picture-bench-" + std::to_string(::getpid()) + ".png"; }

void BM_PaintPicture(benchmark::State& state) {
  OdDbDatabase* db = drawing();
  ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
  std::string error;
  for (auto _ : state)
    if (!ovhost::paintPicture(scene, picturePath(), kWidth, kHeight, error)) state.SkipWithError(error.c_str());
  ::unlink(picturePath().c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PaintPicture)->Unit(benchmark::kMillisecond);

void BM_Pngout(benchmark::State& state) {
  OdDbDatabase* db = drawing();
  std::string error;
  for (auto _ : state) {
    ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
    if (!ovhost::paintPicture(scene, picturePath(), kWidth, kHeight, error)) state.SkipWithError(error.c_str());
  }
  ::unlink(picturePath().c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Pngout)->Unit(benchmark::kMillisecond);

}  // namespace

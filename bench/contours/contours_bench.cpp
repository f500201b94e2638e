// Bars laid over a 60 m x 30 m slab with 20 rectangular holes at 100 mm spacing, against the kit's own
// intersections of the same scan lines with the same contours: the layout (classifying every hit,
// sorting, pairing, turning the contours into the working frame and back) should cost at most three
// times those intersections.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <string>

#include "BarContourLayout.h"
#include "BarGeometry.h"
#include "BarPolylines.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "OvEd.h"
#include "OvHost.h"
#include "win/text.h"

namespace {

struct Slab {
  OdDbObjectIdArray contours;
  Slab() {
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx")};
    ovhost::start(o);
    // The program links the module, which lets go of the base plug-in only when the process ends.
    dlopen((std::string(ORVA_BIN_DIR) + "/PvReoBase.orx").c_str(), RTLD_NOW | RTLD_NODELETE);
    add(0, 0, 60000, 30000);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) add(4000 + i * 11000.0, 3000 + j * 7000.0, 4000 + i * 11000.0 + 2500,
                                      3000 + j * 7000.0 + 2500);
  }
  void add(double x0, double y0, double x1, double y1) {
    OdGePoint3dArray corners;
    corners.append(OdGePoint3d(x0, y0, 0));
    corners.append(OdGePoint3d(x1, y0, 0));
    corners.append(OdGePoint3d(x1, y1, 0));
    corners.append(OdGePoint3d(x0, y1, 0));
    OdDbPolylinePtr polyline;
    MakePolylineFromPoints(corners, nullptr, OdGeVector3d::kZAxis, polyline);
    polyline->setClosed(true);
    OdDbBlockTableRecordPtr space = curDoc()->database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    contours.append(space->appendOdDbEntity(polyline.get()));
  }
};

Slab& slab() {
  static Slab s;
  return s;
}

void BM_LayBarsInContours(benchmark::State& state) {
  Slab& s = slab();
  size_t bars = 0;
  for (auto _ : state) {
    double edge = 50, spacing = 100, count = 0, second = 0, total = 0;
    OdGePoint3dArray ends;
    OdDbObjectIdArray previews;
    LayBarsInContours(edge, 25, spacing, count, 0.0, 0, s.contours, ends, second, total, previews, OdDbObjectId(),
                      0, 0);
    bars = ends.length() / 2;
  }
  state.counters["bars"] = double(bars);
}
BENCHMARK(BM_LayBarsInContours)->Unit(benchmark::kMillisecond);

// The kit alone: the same rows (every 100 from 50 above the bottom) against every contour.
void BM_KitScanLineIntersections(benchmark::State& state) {
  Slab& s = slab();
  size_t hits = 0;
  for (auto _ : state) {
    std::vector<OdDbEntityPtr> contours;
    for (const OdDbObjectId& id : s.contours) contours.push_back(OdDbEntity::cast(id.openObject(OdDb::kForWrite)));
    hits = 0;
    for (double y = 50; y <= 29950 + 1e-9; y += 100) {
      OdDbLinePtr scan = CreateLine(OdGePoint3d(-1, y, 0), OdGePoint3d(60001, y, 0));
      const OdGePlane flat(scan->startPoint(), OdGeVector3d::kZAxis);
      for (const OdDbEntityPtr& c : contours) {
        OdGePoint3dArray points;
        c->intersectWith(scan.get(), OdDb::kOnBothOperands, flat, points);
        hits += points.length();
      }
    }
  }
  state.counters["hits"] = double(hits);
}
BENCHMARK(BM_KitScanLineIntersections)->Unit(benchmark::kMillisecond);

}  // namespace

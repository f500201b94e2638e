// A cursor sample while a document's monitor asks for the entities under the pick box (as the bar
// information window does), over drawings of 25,000 and 100,000 lines of the same density: the sample
// should cost about the same in both (the figure: the time at 100,000 over the time at 25,000, at most
// 1.5), where a walk of the layout (BM_LayoutWalk) grows with the drawing. A crossing window of a few
// lines' size (BM_CrossingPick, as the description commands pick) also tests what each line there draws:
// it too should stay near flat, far from the walk's four times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_end.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbLine.h"
#include "Ge/GeExtents3d.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxObjectImpl.h"
#include "sds.h"

namespace {

// Lines 10 long, one every 20 x 20.
constexpr double kPitch = 20;

class PickedCount : public OvEdInputPointMonitor {
public:
  size_t picked = 0;
  OdResult onInputPoint(bool, int32_t, const OdGePoint3d&, const OdDbObjectIdArray& entities) override {
    picked += entities.size();
    return eOk;
  }
};

struct Drawing {
  OdDbDatabase* db = nullptr;
  int lines = 0;
  OdSmartPtr<PickedCount> monitor;
};

Drawing& drawing() {
  static Drawing d = [] {
    ovhost::Options o;
    o.nologo = true;
    ovhost::start(o);
    orvabench::atEndOfRun([] { ovhost::stop(); });
    Drawing made;
    made.db = curDoc()->database();
    made.monitor = OdRxObjectImpl<PickedCount>::createObject();
    curDoc()->inputPointManager()->addPointMonitor(made.monitor.get());
    curDoc()->inputPointManager()->turnOnForcedPick();
    return made;
  }();
  return d;
}

// The lines fill rows of kColumns from the origin: a drawing of more lines covers more rows at the same
// density.
constexpr int kColumns = 317;
double rowsOf(int lines) { return std::ceil(double(lines) / kColumns); }

// The drawing grown to `lines` lines (it only grows).
void growTo(int lines) {
  Drawing& d = drawing();
  if (d.lines >= lines) return;
  OdDbBlockTableRecordPtr space = d.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = d.lines; i < lines; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    const double x = (i % kColumns) * kPitch, y = (i / kColumns) * kPitch;
    line->setStartPoint(OdGePoint3d(x, y, 0));
    line->setEndPoint(OdGePoint3d(x + 10, y, 0));
    space->appendOdDbEntity(line.get());
  }
  d.lines = lines;
}

void sampleAt(double x, double y) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f,%.3f\n", x, y);
  std::u16string answer(buffer, buffer + std::char_traits<char>::length(buffer));
  ovhost::scriptAppend(answer, u"bench");
  sds_point point;
  sds_getpoint(nullptr, u"", point);
}

void BM_CursorSample(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  growTo(lines);
  const double width = kColumns * kPitch, height = rowsOf(lines) * kPitch;
  uint64_t k = 1;
  sampleAt(5, 0);  // the index is made by the first sample after the drawing changed
  const size_t before = drawing().monitor->picked;
  for (auto _ : state) {
    k = k * 6364136223846793005ull + 1442695040888963407ull;
    const double x = double((k >> 20) % 100000) / 100000 * width, y = double((k >> 40) % 100000) / 100000 * height;
    sampleAt(x, y);
  }
  // The entities under the pick box at a sample: about the same at every size.
  state.counters["picked"] =
      benchmark::Counter(double(drawing().monitor->picked - before), benchmark::Counter::kAvgIterations);
}

// A crossing window 30 x 30 at random places: it meets about four lines and touches the extents of more.
void BM_CrossingPick(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  growTo(lines);
  const double width = kColumns * kPitch, height = rowsOf(lines) * kPitch;
  uint64_t k = 7;
  size_t taken = 0, picks = 0;
  for (auto _ : state) {
    k = k * 6364136223846793005ull + 1442695040888963407ull;
    const double x = double((k >> 20) % 100000) / 100000 * width, y = double((k >> 40) % 100000) / 100000 * height;
    sds_point low = {x, y, 0}, high = {x + 30, y + 30, 0};
    sds_name set;
    if (sds_ssget(u"_C", low, high, nullptr, set) == RTNORM) {
      int64_t n = 0;
      sds_sslength(set, &n);
      taken += size_t(n);
      sds_ssfree(set);
    }
    ++picks;
  }
  state.counters["taken"] = benchmark::Counter(picks ? double(taken) / double(picks) : 0.0);
}

void BM_LayoutWalk(benchmark::State& state) {
  growTo(static_cast<int>(state.range(0)));
  OdDbBlockTableRecordPtr space = drawing().db->getModelSpaceId().safeOpenObject();
  for (auto _ : state) {
    size_t n = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = it->objectId().openObject();
      OdGeExtents3d extents;
      if (!entity.isNull() && entity->getGeomExtents(extents) == eOk) ++n;
    }
    benchmark::DoNotOptimize(n);
  }
}
// The same samples without the forced pick: what a sample costs besides the pick box.
void BM_SampleWithoutPick(benchmark::State& state) {
  growTo(static_cast<int>(state.range(0)));
  curDoc()->inputPointManager()->turnOffForcedPick();
  for (auto _ : state) sampleAt(5, 0);
  curDoc()->inputPointManager()->turnOnForcedPick();
}

// The drawing only grows: each size's runs before the next size's.
BENCHMARK(BM_LayoutWalk)->Arg(25000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorSample)->Arg(25000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossingPick)->Arg(25000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleWithoutPick)->Arg(25000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutWalk)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorSample)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossingPick)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleWithoutPick)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

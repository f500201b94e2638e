// A COPY drag over n bars, each with its description: at every drag frame the display draws the n
// descriptions, each asking whether it hides while bars without descriptions are dragged. Lines stand
// for the bars (what is asked of them is only their class). The time is that of one frame's draws; the
// figure is the time at 4n against n: linear growth gives 4, the bound is 4.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "GiRecorder.h"
#include "HostScript.h"
#include "OvEd.h"
#include "RxObjectImpl.h"
#include "TZDataIteming.h"
#include "YlShBarDescription.h"
#include "bench_host.h"
#include "win/text.h"

namespace {

constexpr int kMostBars = 4000;
constexpr int kFrames = 8;

struct Scene {
  OdDbDatabase* db = nullptr;
  std::vector<std::string> handles;  // the bars' handles, "#h "
  std::vector<YlShBarDescriptionPtr> descriptions;
};

Scene& scene() {
  static Scene s = [] {
    Scene made;
    made.db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx", "/PvReoDescription.orx"});
    const TZDataItemingBar settings;
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kMostBars; ++i) {
      const OdGePoint3d at(500.0 * (i % 100), 500.0 * (i / 100), 0);
      OdDbLinePtr bar = OdDbLine::createObject();
      bar->setStartPoint(at);
      bar->setEndPoint(at + OdGeVector3d(400, 0, 0));
      const OdDbObjectId id = space->appendOdDbEntity(bar.get());
      made.handles.push_back("#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()) + " ");
      YlShBarDescriptionPtr d(new YlShBarDescription(at + OdGeVector3d(200, 100, 0), at + OdGeVector3d(200, 0, 0), 1,
                                                     OdDbObjectId(), u"&N&P&S&D1", u"&B&P&S&D1"),
                              kOdRxObjAttach);
      d->setupDescription(settings);
      made.descriptions.push_back(d);
    }
    return made;
  }();
  return s;
}

// Draws the first `count` descriptions at each drag frame, as the display would, and times it.
class FrameDraws : public OvEdInputPointMonitor {
public:
  size_t count = 0;
  double seconds = 0;
  int frames = 0;
  OdResult monitorInputPoint(bool&, char16_t*&, const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&,
                             bool isDragging) override {
    if (!isDragging) return eOk;
    const auto start = std::chrono::steady_clock::now();
    OdGiRecorder recorder;
    for (size_t i = 0; i < count; ++i) recorder.draw(scene().descriptions[i].get());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(recorder.records().size());
    ++frames;
    return eOk;
  }
};

void BM_CopyDragFrame(benchmark::State& state) {
  Scene& s = scene();
  const size_t n = static_cast<size_t>(state.range(0));
  auto monitor = OdRxObjectImpl<FrameDraws>::createObject();
  monitor->count = n;
  ovedAddInputPointMonitor(monitor.get());
  std::string script = "COPY\n";
  for (size_t i = 0; i < n; ++i) script += s.handles[i];
  script += "\n\n0,0\n";
  for (int f = 1; f <= kFrames; ++f) script += "drag " + std::to_string(f) + "," + std::to_string(f) + "\n";
  // Esc ends the copy before anything is copied: the drawing stays the same for the next round.
  script += "<ESC>\n";
  for (auto _ : state) {
    monitor->seconds = 0;
    monitor->frames = 0;
    ovhost::scriptClear();
    ovhost::scriptAppend(win::utf8ToUtf16(script));
    ovhost::runCommands();
    if (monitor->frames != kFrames) {
      state.SkipWithError("the drag frames were not drawn");
      break;
    }
    state.SetIterationTime(monitor->seconds / monitor->frames);
  }
  ovedRemoveInputPointMonitor(monitor.get());
  state.counters["bars"] = static_cast<double>(n);
}
BENCHMARK(BM_CopyDragFrame)->Arg(kMostBars / 4)->Arg(kMostBars)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

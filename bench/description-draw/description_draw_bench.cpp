// Drawing 10,000 bar descriptions of rows into the kit's recorder (each laid out anew: its masks
// evaluated, its texts measured) against drawing, for each, the kit entities it shows: a circle, its
// inner and outer texts and its leader. The figure is the ratio of BM_DrawDescriptions to
// BM_DrawKitEquivalents; the descriptions should cost at most 8 times their equivalents.
#include <benchmark/benchmark.h>

#include <vector>

#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbText.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "TZDataIteming.h"
#include "YlShBarDescription.h"

namespace {

constexpr int kDescriptions = 10000;

struct Scene {
  OdDbDatabasePtr db;
  std::vector<YlShBarDescriptionPtr> descriptions;
  std::vector<OdDbEntityPtr> equivalents;
};

Scene& scene() {
  static Scene s = [] {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoDescription.orx"), false).detach();
    Scene made;
    made.db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(made.db.get());
    // The description settings as a drawing starts with them (there is no document here to hold any).
    const TZDataItemingBar settings;
    for (int i = 0; i < kDescriptions; ++i) {
      const OdGePoint3d at(10.0 * (i % 100), 10.0 * (i / 100), 0);
      YlShBarDescriptionPtr d(new YlShBarDescription(at, at + OdGeVector3d(3, -4, 0), 1, OdDbObjectId(),
                                                     u"&N&P&S&D1 á &A1 mm", u"&B&P&S&D1"),
                              kOdRxObjAttach);
      d->setupDescription(settings);
      made.descriptions.push_back(d);
      // What the description shows, as plain entities.
      OdGiRecorder recorder;
      recorder.draw(d.get());
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenter(at);
      circle->setRadius(d->getRadius());
      made.equivalents.push_back(circle);
      for (const OdGiRecord& r : recorder.records()) {
        if (r.kind == OdGiRecord::kText) {
          OdDbTextPtr text = OdDbText::createObject();
          text->setPosition(r.points[0]);
          text->setTextString(r.text);
          text->setHeight(r.hasStyle ? r.style.textSize() : r.height);
          made.equivalents.push_back(text);
        } else if (r.kind == OdGiRecord::kPolyline) {
          for (size_t k = 1; k < r.points.size(); ++k) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(r.points[k - 1]);
            line->setEndPoint(r.points[k]);
            made.equivalents.push_back(line);
          }
        }
      }
    }
    return made;
  }();
  return s;
}

void BM_DrawDescriptions(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (const YlShBarDescriptionPtr& d : s.descriptions) recorder.draw(d.get());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kDescriptions);
}
BENCHMARK(BM_DrawDescriptions)->Unit(benchmark::kMillisecond);

void BM_DrawKitEquivalents(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    OdGiRecorder recorder;
    for (const OdDbEntityPtr& e : s.equivalents) recorder.draw(e.get());
    benchmark::DoNotOptimize(recorder.records().size());
  }
  state.SetItemsProcessed(state.iterations() * kDescriptions);
}
BENCHMARK(BM_DrawKitEquivalents)->Unit(benchmark::kMillisecond);

}  // namespace

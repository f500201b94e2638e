// The base of every yard ring of a drawing asked once, as a table or a description update does after U:
// 2,000 marks and 100 base definitions in the bar dictionary, 1,000 yard rings listed by the bases (ten
// each). A ring's record files no base, so it finds the base listing it by walking the bar dictionary,
// once per ring until some base may list a yard it did not. BM_WalkBarDictionary opens every entry once,
// what one such search costs; BM_AskEveryRing asks each ring after such a change, BM_AskEveryRingAgain
// asks them again with nothing changed (each ring keeps its answer).
#include <benchmark/benchmark.h>

#include <vector>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarVertex.h"
#include "YlRcBarYardDefinition.h"
#include "bench_bar_classes.h"

namespace {

constexpr int kMarks = 2000;
constexpr int kBases = 100;
constexpr int kRingsPerBase = 10;

struct Scene {
  OdDbDatabasePtr db;
  OdDbObjectId bars, spare;
  std::vector<OdDbObjectId> rings, bases;
};

OdDbDictionaryPtr dictionary(OdDbDatabase* db, const OdChar* name) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr found = OdDbDictionary::cast(named->getAt(OdString(name), OdDb::kForWrite));
  if (!found.isNull()) return found;
  found = OdDbDictionary::createObject();
  named->setAt(OdString(name), found);
  return found;
}

OdString number(int n) {
  const std::string text = std::to_string(n);
  return OdString(std::u16string(text.begin(), text.end()).c_str());
}

Scene& scene() {
  static Scene s = [] {
    orvabench::startFormworkBars();
    YlRcBarYardDefinition::rxInit();
    YlRcBarYardDefinitionRing::rxInit();
    YlRcBarBaseDefinition::rxInit();
    Scene made;
    made.db = OdDbDatabase::create();
    OdDbDatabase* db = made.db.get();
    OdDbDictionaryPtr bars = dictionary(db, YlRcBarDefinition::m_barDefDictName);
    OdDbDictionaryPtr yards = dictionary(db, YlRcBarDefinition::m_barYardDefDictName);
    made.bars = bars->objectId();
    for (int m = 1; m <= kMarks; ++m) {
      YlRcBarVertexArray v;
      v.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
      v.append(new YlRcBarVertex(OdGePoint3d(1.0 + m, 0, 0), OdGeVector3d(), 0.0, false));
      YlRcBarDefinitionPtr mark(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                      OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                      0.0, 0.0, 0.0, number(m).c_str(), 0, -1, true, -1, 0, u"M",
                                                      -1, -1),
                                kOdRxObjAttach);
      bars->setAt(number(m), mark);
    }
    int yardMark = 0;
    for (int b = 0; b < kBases; ++b) {
      YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
      base->barDiameter = 0.01;
      made.bases.push_back(bars->setAt(number(kMarks + 1 + b), base));
      for (int r = 0; r < kRingsPerBase; ++r) {
        YlRcBarYardDefinitionRingPtr ring(
            new YlRcBarYardDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 6.283185307179586, 0, 0, nullptr,
                                          nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, number(++yardMark).c_str(), 0, -1,
                                          false, -1, 0, u"YR", -1, -1),
            kOdRxObjAttach);
        made.rings.push_back(yards->setAt(number(yardMark), ring));
        base->addYardDef(ring.get(), 1);
      }
    }
    // A base outside the dictionary whose list takes an id in each round: some base may list a yard it
    // did not, so every ring asks again.
    YlRcBarBaseDefinitionPtr spare = YlRcBarBaseDefinition::createObject();
    made.spare = db->addOdDbObject(spare.get());
    return made;
  }();
  return s;
}

void askEvery(benchmark::State& state, bool changed) {
  Scene& s = scene();
  for (auto _ : state) {
    if (changed) {
      state.PauseTiming();
      YlRcBarBaseDefinition::cast(s.spare.safeOpenObject(OdDb::kForWrite))->appendYardDefId(OdDbObjectId());
      state.ResumeTiming();
    }
    size_t found = 0;
    for (const OdDbObjectId& id : s.rings)
      if (!YlRcBarYardDefinition::cast(id.safeOpenObject())->resolvedBaseId().isNull()) ++found;
    if (found != s.rings.size()) state.SkipWithError("a ring found no base");
  }
  state.counters["rings"] = static_cast<double>(s.rings.size());
}

void BM_AskEveryRing(benchmark::State& state) { askEvery(state, true); }
void BM_AskEveryRingAgain(benchmark::State& state) { askEvery(state, false); }

void BM_WalkBarDictionary(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    OdDbDictionaryPtr bars = s.bars.safeOpenObject();
    size_t bases = 0;
    for (OdDbDictionaryIteratorPtr it = bars->newIterator(); !it->done(); it->next()) {
      OdDbObjectPtr object = it->objectId().openObject();
      if (YlRcBarBaseDefinition::cast(object).get()) ++bases;
    }
    benchmark::DoNotOptimize(bases);
  }
}

}  // namespace

BENCHMARK(BM_WalkBarDictionary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AskEveryRing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AskEveryRingAgain)->Unit(benchmark::kMicrosecond);

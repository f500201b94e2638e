// The formwork benchmarks' drawing: 100,000 entities in model space, every hundredth an element (named
// W1..W1000, its count its position + 1), the rest lines; and the peer they measure against, one walk
// of model space with each entity opened for read and asked for its class.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "YlRcFormwork.h"
#include "bench_host.h"

namespace orvabench {

constexpr int kFormworkEntities = 100000, kFormworks = 1000;

struct FormworkDrawing {
  FormworkDrawing() {
    OdDbDatabase* db = startHostWithBarModules(ORVA_BIN_DIR);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kFormworkEntities; ++i) {
      if (i % (kFormworkEntities / kFormworks) == 0) {
        const std::string name = "W" + std::to_string(i / (kFormworkEntities / kFormworks) + 1);
        YlRcFormworkPtr f(new YlRcFormwork(0.3, std::u16string(name.begin(), name.end()).c_str()), kOdRxObjAttach);
        f->setCount(i + 1);
        const OdDbObjectId id = space->appendOdDbEntity(f.get());
        if (first.isNull()) first = id;
      } else {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(i, 1, 0));
        space->appendOdDbEntity(line.get());
      }
    }
    modelSpace = db->getModelSpaceId();
  }
  static FormworkDrawing& instance() {
    static FormworkDrawing d;
    return d;
  }
  OdDbObjectId modelSpace, first;
};

// The number of elements, by one walk of model space.
inline int WalkModelSpaceForFormworks(const OdDbObjectId& space) {
  int formworks = 0;
  OdDbBlockTableRecordPtr ms = space.safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (!object.isNull() && object->isKindOf(YlRcFormwork::desc())) ++formworks;
  }
  return formworks;
}

// The peer: one walk per iteration (registered by each program as BM_ModelSpaceWalk).
inline void BM_ModelSpaceWalk(benchmark::State& state) {
  const OdDbObjectId space = FormworkDrawing::instance().modelSpace;
  for (auto _ : state) benchmark::DoNotOptimize(WalkModelSpaceForFormworks(space));
  state.SetItemsProcessed(state.iterations() * kFormworkEntities);
}

}  // namespace orvabench

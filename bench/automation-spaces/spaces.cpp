// Walking model space through the automation server: For Each (IEnumVARIANT, a wrapper per entity)
// against the kit's own iterator, and Item(0..n-1). Both must stay linear: the per-entity cost at
// 100,000 lines within 1.5x of that at 10,000.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "AutoApp.h"
#include "AutoEntities.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "OdaKit.h"
#include "OrvaAuto.h"
#include "OvApp.h"

using namespace ORVA_AUTOMATION;

namespace {

// Member order matters here: the destructor releases the space first, then the members go in
// reverse order, doc before db, so the document does not outlive the database it was made over.
struct Drawing {
  explicit Drawing(int lines) {
    db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < lines; ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(OdGePoint3d(i, 0, 0));
      l->setEndPoint(OdGePoint3d(i, 1, 0));
      ms->appendOdDbEntity(l.get());
    }
    doc = std::make_unique<COrvaDoc>(db.get());
    CAutoMSpace::create(&space);
    // Held for the life of the Drawing and given back by the Release in the destructor.
    space->AddRef();
    space->setDocument(doc.get());
  }
  ~Drawing() { space->Release(); }
  OdDbDatabasePtr db;
  std::unique_ptr<COrvaDoc> doc;
  ATL::CComObject<CAutoMSpace>* space = nullptr;
};

// Keeps one Drawing per line count, built on first request and shared by every benchmark that asks
// for that count, so none of them may add or erase entities. Callers fetch it ahead of the timed
// loop, which leaves start-up and filling out of the figures.
Drawing& drawing(int lines) {
  static bool started = [] {
    odInitialize(nullptr);
    IOrvaApplication* app = CreateOrvaAutoApplication();
    static_cast<CAutoApp*>(app)->Init(orvaApp());
    orvaApp()->m_pAutoApp = app;
    return true;
  }();
  (void)started;
  static std::map<int, std::unique_ptr<Drawing>> drawings;
  auto& d = drawings[lines];
  if (!d) d = std::make_unique<Drawing>(lines);
  return *d;
}

void BM_ForEachThroughEnumerator(benchmark::State& state) {
  Drawing& d = drawing(int(state.range(0)));
  for (auto _ : state) {
    IUnknown* unk = nullptr;
    // A walk uses its enumerator up, so each iteration asks for a new one. QueryInterface takes
    // its own reference, which is why unk can go before e is used.
    d.space->get__NewEnum(&unk);
    IEnumVARIANT* e = nullptr;
    unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e));
    unk->Release();
    VARIANT v;
    ULONG fetched = 0;
    int64_t n = 0;
    // The first result other than S_OK ends the walk. Clearing v drops the wrapper's reference
    // before the next fetch.
    while (e->Next(1, &v, &fetched) == S_OK) {
      ++n;
      VariantClear(&v);
    }
    e->Release();
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ForEachThroughEnumerator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ItemByPosition(benchmark::State& state) {
  Drawing& d = drawing(int(state.range(0)));
  for (auto _ : state) {
    // If Item walked from the start on each call, 10,000 calls would take about 50 million steps
    // and 100,000 about 5 billion, so the time per item would grow tenfold between the two sizes.
    for (int32_t i = 0; i < int32_t(state.range(0)); ++i) {
      IDispatch* item = nullptr;
      d.space->Item(i, &item);
      item->Release();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ItemByPosition)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peer: the kit's iterator over the same record, opening each entity for read.
void BM_KitIterator(benchmark::State& state) {
  Drawing& d = drawing(int(state.range(0)));
  for (auto _ : state) {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(d.db->getModelSpaceId().safeOpenObject());
    int64_t n = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      n += e ? 1 : 0;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KitIterator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peer of Item: the kit's iterator opening each entity for write, as Item does.
void BM_KitIteratorForWrite(benchmark::State& state) {
  Drawing& d = drawing(int(state.range(0)));
  for (auto _ : state) {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(d.db->getModelSpaceId().safeOpenObject());
    int64_t n = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      // Opened through the id in write mode; the pointer lets go of the entity at the end of each
      // pass.
      OdDbObjectPtr e = it->objectId().safeOpenObject(OdDb::kForWrite);
      n += e ? 1 : 0;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KitIteratorForWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace


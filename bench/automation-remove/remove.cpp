// A selection set's RemoveItems of all its n items, against the peer of the same wrappers added with
// AddItems. Removing takes one pass over the items whatever n is: at 4x the items, at most 4.5x the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../bench_automation.h"
#include "AutoApp.h"
#include "AutoEntities.h"
#include "AutoSelection.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "OdaKit.h"
#include "OrvaAuto.h"
#include "OvApp.h"

using namespace ORVA_AUTOMATION;

namespace {

// A drawing of n lines, a wrapper of each and the array of them as a client passes it.
struct Items {
  explicit Items(int64_t n) {
    db = OdDbDatabase::create();
    doc = std::make_unique<COrvaDoc>(db.get());
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    SAFEARRAYBOUND bound{ULONG(n), 0};
    array = SafeArrayCreate(VT_DISPATCH, 1, &bound);
    for (int32_t i = 0; i < n; ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setEndPoint(OdGePoint3d(i + 1.0, 0, 0));
      ms->appendOdDbEntity(l);
      OdDbObjectPtr object = l;
      IDispatch* wrapper = nullptr;
      CreateAutoObject(doc.get(), nullptr, object, &wrapper);
      SafeArrayPutElement(array, &i, wrapper);
      wrapper->Release();
    }
    all.vt = VT_ARRAY | VT_DISPATCH;
    all.parray = array;
  }
  ~Items() {
    VariantClear(&all);
    doc.reset();
    db.release();
  }
  // A new set of the document holding every item.
  ATL::CComObject<CAutoSelectionSet>* filledSet() {
    ATL::CComObject<CAutoSelectionSet>* set = nullptr;
    ATL::CComObject<CAutoSelectionSet>::CreateInstance(&set);
    set->AddRef();
    set->setDocument(doc.get());
    set->setName(u"BENCH");
    set->AddItems(all);
    return set;
  }
  OdDbDatabasePtr db;
  std::unique_ptr<COrvaDoc> doc;
  SAFEARRAY* array = nullptr;
  VARIANT all{};
};

void BM_RemoveAllItems(benchmark::State& state) {
  startAutomation();
  Items items(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ATL::CComObject<CAutoSelectionSet>* set = items.filledSet();
    state.ResumeTiming();
    set->RemoveItems(items.all);
    state.PauseTiming();
    int32_t left = -1;
    set->get_Count(&left);
    if (left != 0) state.SkipWithError("items left in the set");
    set->Release();
    state.ResumeTiming();
  }
  state.SetLabel("peer BM_AddAllItems");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoveAllItems)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The peer: the same wrappers put into an empty set.
void BM_AddAllItems(benchmark::State& state) {
  startAutomation();
  Items items(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ATL::CComObject<CAutoSelectionSet>* set = nullptr;
    ATL::CComObject<CAutoSelectionSet>::CreateInstance(&set);
    set->AddRef();
    set->setDocument(items.doc.get());
    state.ResumeTiming();
    set->AddItems(items.all);
    state.PauseTiming();
    set->Release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddAllItems)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

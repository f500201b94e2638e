// Lines made by a late-bound client: ModelSpace.AddLine through IDispatch::Invoke (the two points made
// once, the name resolved once) against the same lines appended through the kit directly. The ratio is
// what a script pays per entity; the cost per line at 100,000 must stay within 1.3x of that at 10,000
// (no step linear in the drawing per line).
#include <benchmark/benchmark.h>

#include <memory>

#include "../bench_automation.h"
#include "AutoApp.h"
#include "AutoEntities.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "OdaKit.h"
#include "OrvaAuto.h"
#include "OvApp.h"

using namespace ORVA_AUTOMATION;

namespace {

// A new empty drawing with its document and model-space container.
struct Drawing {
  Drawing() {
    db = OdDbDatabase::create();
    doc = std::make_unique<COrvaDoc>(db.get());
    CAutoMSpace::create(&space);
    space->AddRef();
    space->setDocument(doc.get());
  }
  ~Drawing() {
    space->Release();
    doc.reset();
    db.release();
  }
  OdDbDatabasePtr db;
  std::unique_ptr<COrvaDoc> doc;
  ATL::CComObject<CAutoMSpace>* space = nullptr;
};

void BM_AddLineThroughInvoke(benchmark::State& state) {
  startAutomation();
  IOrvaApplication* app = nullptr;
  autoGetApplication(&app);
  IOrvaLibrary* lib = nullptr;
  app->get_Library(&lib);
  IOrvaPoint *from = nullptr, *to = nullptr;
  lib->CreatePoint(0, 0, 0, &from);
  lib->CreatePoint(10, 5, 0, &to);
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<Drawing>();
    IDispatch* space = nullptr;
    d->space->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&space));
    LPOLESTR name = const_cast<LPOLESTR>(u"AddLine");
    DISPID id = 0;
    space->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
    VARIANT args[2];
    args[0].vt = VT_DISPATCH, args[0].pdispVal = to;  // arguments go last first
    args[1].vt = VT_DISPATCH, args[1].pdispVal = from;
    DISPPARAMS params{args, nullptr, 2, 0};
    state.ResumeTiming();
    for (int64_t i = 0; i < state.range(0); ++i) {
      VARIANT result;
      VariantInit(&result);
      space->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
      VariantClear(&result);
    }
    state.PauseTiming();
    space->Release();
    d.reset();
    state.ResumeTiming();
  }
  from->Release();
  to->Release();
  lib->Release();
  app->Release();
  state.SetLabel("peer BM_KitAppendLines");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddLineThroughInvoke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peer: the same lines made and appended through the kit, the document marked as AddLine marks it.
void BM_KitAppendLines(benchmark::State& state) {
  startAutomation();
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<Drawing>();
    state.ResumeTiming();
    for (int64_t i = 0; i < state.range(0); ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(OdGePoint3d(0, 0, 0));
      l->setEndPoint(OdGePoint3d(10, 5, 0));
      OdDbBlockTableRecordPtr ms = d->db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      ms->appendOdDbEntity(l);
      d->doc->SetModifiedFlag(true);
    }
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KitAppendLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

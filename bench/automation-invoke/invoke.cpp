// A property get through IDispatch::Invoke (names resolved once, arguments converted from the type
// library, the vtable slot called by its invoker) against the same get called on the vtable: the
// ratio is the price a late-bound client pays per call.
#include <benchmark/benchmark.h>

#include "AutoValues.h"
#include "OrvaAuto.h"

using namespace ORVA_AUTOMATION;

namespace {

struct Fixture {
  Fixture() {
    app = CreateOrvaAutoApplication();
    app->get_Library(&lib);
    lib->CreatePoint(1, 2, 3, &point);
    LPOLESTR name = const_cast<LPOLESTR>(u"x");
    point->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
  }
  ~Fixture() {
    point->Release();
    lib->Release();
    app->Release();
  }
  IOrvaApplication* app = nullptr;
  IOrvaLibrary* lib = nullptr;
  IOrvaPoint* point = nullptr;
  DISPID id = 0;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_GetThroughInvoke(benchmark::State& state) {
  Fixture& f = fixture();
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  for (auto _ : state) {
    VARIANT r;
    VariantInit(&r);
    f.point->Invoke(f.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr);
    benchmark::DoNotOptimize(r.dblVal);
  }
}
BENCHMARK(BM_GetThroughInvoke);

void BM_GetThroughVtable(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    double x = 0;
    f.point->get_x(&x);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_GetThroughVtable);

}  // namespace

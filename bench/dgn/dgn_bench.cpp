// The DGN export of a drawing of 100,000 entities (25,000 each of lines, arcs, circles and four-vertex
// polylines with one arc segment), through OrvaDgnExport.orx as the host drives it, with the v7 design
// file written; against the kit's DXF export of the same drawing into a file. The figure is the ratio of
// BM_DgnExport to its peer BM_KitDxfExport.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../bench_drawing.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbFile.h"
#include "DgDatabase.h"
#include "DgV7File.h"
#include "OdaKit.h"
#include "OrvaDgnExport.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"

namespace {

constexpr int kEach = 25000;

struct Setup {
  Setup() {
    // The export module finds the DGN kit's modules beside itself, as in the host's folder.
    std::string path = std::string(ORVA_BIN_DIR) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ::setenv("PATH", path.c_str(), 1);
    odInitialize(nullptr);
    module = odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/OrvaDgnExport.orx"), false);
    db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < kEach; ++i) {
      const double x = i * 0.5;
      orvabench::appendLine(db, ms, x);
      orvabench::appendPolyline(db, ms, x);
      OdDbArcPtr arc = OdDbArc::createObject();
      arc->setDatabaseDefaults(db);
      arc->setCenter(OdGePoint3d(x, 40, 0));
      arc->setRadius(0.2);
      arc->setEndAngle(2.0);
      ms->appendOdDbEntity(arc);
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setDatabaseDefaults(db);
      circle->setCenter(OdGePoint3d(x, 50, 0));
      circle->setRadius(0.2);
      ms->appendOdDbEntity(circle);
    }
  }
  OdRxModulePtr module;
  OdDbDatabasePtr db;
};

Setup& setup() {
  static Setup s;
  return s;
}

std::string scratch(const char* extension) {
  return "/tmp/orva_bench_dgn_" + std::to_string(::getpid()) + extension;
}

void BM_DgnExport(benchmark::State& state) {
  Setup& s = setup();
  auto* module = dynamic_cast<OV_DGN_EXPORT::IDgnExportModule*>(s.module.get());
  if (!module) {
    state.SkipWithError("OrvaDgnExport.orx did not load");
    return;
  }
  OdDgHostAppServicesPtr services = OdRxObjectImpl<OdDgHostAppServices>::createObject();
  services->setQuiet(true);
  const std::string file = scratch(".dgn");
  std::size_t elements = 0;
  for (auto _ : state) {
    OV_DGN_EXPORT::OrvaDgnExportPtr exporter = module->create();
    OdRxDictionaryPtr props = exporter->properties();
    props->putAt(u"DwgDatabase", s.db.get());
    props->putAt(u"DgnServices", services.get());
    exporter->exportDatabase();
    OdDgDatabasePtr dgn = OdDgDatabase::cast(props->getAt(u"DgnDatabase").get());
    odDgWriteV7File(dgn.get(), OdString(file.c_str()));
    elements = OdDgModel::cast(dgn->getDefaultModelId().openObject().get())->elementIds().size();
  }
  std::remove(file.c_str());
  state.counters["elements"] = static_cast<double>(elements);
  state.SetItemsProcessed(state.iterations() * 4 * kEach);
  state.SetLabel("peer BM_KitDxfExport");
}
BENCHMARK(BM_DgnExport)->Unit(benchmark::kMillisecond);

void BM_KitDxfExport(benchmark::State& state) {
  Setup& s = setup();
  const std::string file = scratch(".dxf");
  for (auto _ : state) odDbWriteFile(s.db.get(), OdString(file.c_str()), OdDb::kDxf);
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations() * 4 * kEach);
}
BENCHMARK(BM_KitDxfExport)->Unit(benchmark::kMillisecond);

}  // namespace

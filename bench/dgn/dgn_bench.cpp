// The DGN export of a drawing of 100,000 entities (12,500 each of lines, arcs, circles, four-vertex
// polylines with one arc segment, texts, two-line multiline texts, inserts of a block with an attribute and
// solid hatches of a rectangle), through OrvaDgnExport.orx as the host drives it, with the v7 design file
// written; against the kit's DXF export of the same drawing into a file. The figure is the ratio of
// BM_DgnExport to its peer BM_KitDxfExport.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../bench_drawing.h"
#include "DbArc.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbHatch.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "Ge/GeLineSeg2d.h"
#include "DbFile.h"
#include "DgDatabase.h"
#include "DgV7File.h"
#include "OdaKit.h"
#include "OrvaDgnExport.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"

namespace {

// The loop in Setup appends one entity of each kind per pass, 12,500 passes in all. A kind added
// there needs this count raised too, because both benchmarks report kKinds * kEach as their items:
// 8 * 12,500 = 100,000.
constexpr int kKinds = 8;
constexpr int kEach = 100000 / kKinds;

// Loads the export module and builds the drawing that both benchmarks read. The kit is initialized
// before the module is loaded and before the first object is created.
struct Setup {
  Setup() {
    // The export module finds the DGN kit's modules beside itself, as in the host's folder.
    std::string path = std::string(ORVA_BIN_DIR) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ::setenv("PATH", path.c_str(), 1);
    odInitialize(nullptr);
    // The result is not tested here. If it is null, the drawing is still built, so the DXF
    // benchmark can run while BM_DgnExport reports the error.
    module = odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/OrvaDgnExport.orx"), false);
    db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The block the inserts show: a line and an attribute definition.
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::createObject();
    door->setName(u"DOOR");
    const OdDbObjectId doorId = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite).get())->add(door);
    OdDbLinePtr doorLine = OdDbLine::createObject();
    doorLine->setDatabaseDefaults(db);
    doorLine->setEndPoint(OdGePoint3d(1, 0, 0));
    door->appendOdDbEntity(doorLine);
    OdDbAttributeDefinitionPtr number = OdDbAttributeDefinition::createObject();
    number->setDatabaseDefaults(db);
    number->setTag(u"NUMBER");
    door->appendOdDbEntity(number);
    for (int i = 0; i < kEach; ++i) {
      // Neighbours stand 0.5 apart, from x = 0 to 12,499 * 0.5 = 6249.5. The arcs, circles and
      // hatches are at most 0.4 wide, so they do not touch.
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

      OdDbTextPtr text = OdDbText::createObject();
      text->setDatabaseDefaults(db);
      text->setPosition(OdGePoint3d(x, 60, 0));
      text->setHeight(0.2);
      text->setTextString(u"W12");
      ms->appendOdDbEntity(text);
      OdDbMTextPtr mtext = OdDbMText::createObject();
      mtext->setDatabaseDefaults(db);
      mtext->setLocation(OdGePoint3d(x, 70, 0));
      mtext->setTextHeight(0.2);
      // The doubled backslash puts \P into the contents, the multiline text's paragraph break,
      // which gives the two lines.
      mtext->setContents(u"first\\Psecond");
      ms->appendOdDbEntity(mtext);
      OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
      insert->setDatabaseDefaults(db);
      insert->setBlockTableRecord(doorId);
      insert->setPosition(OdGePoint3d(x, 80, 0));
      ms->appendOdDbEntity(insert);
      // An insert gets no attribute from the block's definition by itself, so one is made here
      // with the same tag. It belongs to the insert and is not counted among the 100,000.
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setDatabaseDefaults(db);
      attribute->setTag(u"NUMBER");
      attribute->setTextString(u"D1");
      attribute->setPosition(OdGePoint3d(x, 80.5, 0));
      insert->appendAttribute(attribute);
      OdDbHatchPtr hatch = OdDbHatch::createObject();
      hatch->setDatabaseDefaults(db);
      EdgeArray edges;
      const OdGePoint2d c[4] = {OdGePoint2d(x, 90), OdGePoint2d(x + 0.4, 90), OdGePoint2d(x + 0.4, 90.4), OdGePoint2d(x, 90.4)};
      // The modulo closes the rectangle: for k = 3 the edge runs from c[3] back to c[0].
      for (int k = 0; k < 4; ++k) edges.append(new OdGeLineSeg2d(c[k], c[(k + 1) % 4]));
      hatch->appendLoop(OdDbHatch::kExternal, edges);
      ms->appendOdDbEntity(hatch);
    }
  }
  // Declared before db, so that the drawing is released first and the module after it.
  OdRxModulePtr module;
  OdDbDatabasePtr db;
};

// Built on the first call and kept, since the library may run a benchmark function several times
// to settle its iteration count. Both callers ask for it ahead of their timed loop.
Setup& setup() {
  static Setup s;
  return s;
}

// The process id keeps two runs at the same time from writing to one file.
std::string scratch(const char* extension) {
  return "/tmp/orva_bench_dgn_" + std::to_string(::getpid()) + extension;
}

void BM_DgnExport(benchmark::State& state) {
  Setup& s = setup();
  // The cast gives null both for a module that was not loaded and for one without this interface.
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
    // A new exporter for each pass. The source drawing and the services have to be in its
    // properties before exportDatabase, and the finished DGN database is fetched from them
    // afterwards. Releasing both at the end of the pass is timed as well.
    OV_DGN_EXPORT::OrvaDgnExportPtr exporter = module->create();
    OdRxDictionaryPtr props = exporter->properties();
    props->putAt(u"DwgDatabase", s.db.get());
    props->putAt(u"DgnServices", services.get());
    exporter->exportDatabase();
    OdDgDatabasePtr dgn = OdDgDatabase::cast(props->getAt(u"DgnDatabase").get());
    odDgWriteV7File(dgn.get(), OdString(file.c_str()));
    // Keeps the last pass's element count, shown as a counter beside the time.
    elements = OdDgModel::cast(dgn->getDefaultModelId().openObject().get())->elementIds().size();
  }
  std::remove(file.c_str());
  state.counters["elements"] = static_cast<double>(elements);
  state.SetItemsProcessed(state.iterations() * kKinds * kEach);
  state.SetLabel("peer BM_KitDxfExport");
}
BENCHMARK(BM_DgnExport)->Unit(benchmark::kMillisecond);

void BM_KitDxfExport(benchmark::State& state) {
  Setup& s = setup();
  const std::string file = scratch(".dxf");
  // Writes to disk like the DGN side, so both times include the file output.
  for (auto _ : state) odDbWriteFile(s.db.get(), OdString(file.c_str()), OdDb::kDxf);
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations() * kKinds * kEach);
}
BENCHMARK(BM_KitDxfExport)->Unit(benchmark::kMillisecond);

}  // namespace

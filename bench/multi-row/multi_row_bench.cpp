// One rebuild of a multiple row: a 500-bar row climbing through a band 1 m wide, folded into 20 pieces,
// each a row of varying bars under its own mark, against making the same 20 rows directly from the same
// pieces. The folding (limit lines, crossings, splits, coloured copies) should cost at most twice the
// direct rows.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "BarPolylines.h"
#include "../bench_host.h"
#include "DbBlockTableRecord.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "TZBarRowInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "formwork_element.h"
#include "win/text.h"

namespace {

constexpr int kBars = 500;
constexpr double kRise = 19500, kRun = 45000;  // the row climbs into the 20th width of the band
constexpr double kBand = 1000;

struct Host {
  FormworkElement* element = nullptr;
  OdDbObjectId definition;
  OdDbDatabase* db = nullptr;
  Host() {
    orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    db = curDoc()->database();
    element = new FormworkElement(db);
    element->remember(-1, -1, -1, 2);
    SetActualFormwork(element->id);
    YlRcBarVertexArray shape;
    shape.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    shape.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&shape, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01,
                                                 0.01, 0.01, u"3", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                           kOdRxObjAttach);
    d->setNrItemSimple(u"3");
    d->solveBar(true, false);
    YlRcBarItems(db).mergeDef(d.get(), definition);
  }
  OdDbObjectId row() const {
    YlRcBarRowReferencePtr r = YlRcBarRowReference::createObject();
    r->setBarDefinitionId(definition, false);
    r->setAngleInsert(-1.0);
    OdGePoint3dArray points;
    points.append(OdGePoint3d(0, 0, 0));
    points.append(OdGePoint3d(kRun, kRise, 0));
    OdGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(0.0);
    r->createPoly(points, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    r->appendDist(kBars - 1, OdGeVector3d(kRun, kRise, 0).length() / kBars);
    r->setFormworkCutId(element->cuts[2]);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(r);
  }
};

Host& host() {
  static Host h;
  return h;
}

OdDbPolyline* line(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdGePoint3dArray points;
  points.append(a);
  points.append(b);
  OdDbPolylinePtr made;
  MakePolylineFromPoints(points, nullptr, OdGeVector3d::kZAxis, made);
  return made.detach();
}

// A row command as the multiple-row dialog finds it after a laying: the row, its path and the band.
void prepare(TZBarRowInsert& command, OdDbObjectId row) {
  command.resultRowId = row;
  command.layingCutNormal = OdGeVector3d::kZAxis;
  command.tempPolylines[0] = line(OdGePoint3d(0, 0, 0), OdGePoint3d(kRun, kRise, 0));
  command.tempPolylines[6] = line(OdGePoint3d(-5000, 500, 0), OdGePoint3d(kRun + 5000, 500, 0));
  command.cutLineStart = OdGePoint3d(0, 0, 0);
  command.cutLineEnd = OdGePoint3d(0, 500, 0);
  command.multiRow.minOffset = 0;
  command.multiRow.maxOffset = kBand;
  command.barStates.append(0);
}

void BM_RebuildFoldingTheRow(benchmark::State& state) {
  Host& h = host();
  size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TZBarRowInsert command;
    prepare(command, h.row());
    state.ResumeTiming();
    command.buildMultiRows();
    pieces = command.foldedRowIds.size();
  }
  state.counters["rows"] = pieces;
  if (pieces != 20) state.SkipWithError("the fold did not give 20 rows");
}
BENCHMARK(BM_RebuildFoldingTheRow)->Unit(benchmark::kMillisecond);

void BM_RowsMadeFromThePieces(benchmark::State& state) {
  Host& h = host();
  // The pieces of one fold, made once.
  TZBarRowInsert folded;
  prepare(folded, h.row());
  folded.buildMultiRows();
  size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TZBarRowInsert command;
    prepare(command, h.row());
    OdDbObjectId id = command.resultRowId;
    state.ResumeTiming();
    for (unsigned i = 0; i < folded.tempSegments.size() && !id.isNull(); ++i)
      command.makeVarRowFromPiece(id, OdDbPolyline::cast(folded.tempSegments[i]).get(), static_cast<int32_t>(i),
                                  i + 1 < folded.tempSegments.size());
    rows = command.foldedRowIds.size();
  }
  state.counters["rows"] = rows;
  state.counters["pieces"] = folded.tempSegments.size();
  if (rows != 20) state.SkipWithError("the pieces did not give 20 rows");
}
BENCHMARK(BM_RowsMadeFromThePieces)->Unit(benchmark::kMillisecond);

}  // namespace

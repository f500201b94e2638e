// A row of about 1,000 bars laid along a path of 100 gently turning segments: making the row follow a
// solved laying record (applyRowSetting: each bar's line from its laid position, its crossing with the
// row's path, the distances along the path, the row's groups) against the kit's own intersections of
// the same lines with the same path. The row setting should cost at most five times the intersections.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../bench_host.h"
#include "CKladeniData.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "TZBarInsert.h"
#include "TzBarRowPoly.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"

namespace {

constexpr int kSegments = 100;
constexpr double kSegment = 200.0, kTurn = 0.004, kSpacing = 20.0;

struct Laying {
  TZBarInsert command;
  CKladeniData out;
  OdDbPolylinePtr rowPath;        // the row's path through the preview copy
  OdArray<OdDbLinePtr> lines;     // each laid position's bar line, as the row setting draws it
  bool ready = false;

  Laying() {
    OdDbDatabase* db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    FormworkElement* element = new FormworkElement(db);

    // A straight bar one metre long across the path's start.
    YlRcBarVertexArray vertices;
    vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
    vertices.append(new YlRcBarVertex(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0));
    YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                   OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01,
                                                   u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x",
                                                   -1.0, -1.0),
                             kOdRxObjAttach);
    const OdDbObjectId definition = db->addOdDbObject(bar.get());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    auto copy = [&](const OdGePoint3d& at) {
      YlRcBarReferencePtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                 OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                                 YlRcCoverArray({0.0, 0.0}), 1.0),
                            kOdRxObjAttach);
      return space->appendOdDbEntity(r.get());
    };
    command.previewReferenceIds.append(copy(OdGePoint3d(0, 50, 0)));
    command.rowPreviewIds.append(copy(OdGePoint3d(100, 0, 0)));
    space.release();
    command.cutId = element->cuts[2];
    command.cutNormal = command.layingCutNormal = OdGeVector3d::kZAxis;
    command.layingCutPlane.set(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
    command.rowStartPoint = OdGePoint3d::kOrigin;

    // 100 segments up the Y axis, each turned a little further to the left.
    command.layingPath = OdDbPolyline::createObject();
    OdGePoint2d p(0, 0);
    for (int i = 0; i <= kSegments; ++i) {
      command.layingPath->addVertexAt(i, p);
      const double heading = kTurn * i;
      p += OdGeVector2d(-std::sin(heading), std::cos(heading)) * kSegment;
    }
    CKladeniData in;
    in.layingKind = 2;
    in.distanceKind = 1;
    in.cenDistance = kSpacing;
    if (command.solveRowSetting(in, out) != 1) return;
    if (command.createRows(out, 0, 2, false, command.placedReferenceIds) != 5100) return;

    // The peer's lines and path, made as the row setting makes them.
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command.placedReferenceIds[0].openObject(OdDb::kForWrite));
    OdGeVector3d offset;
    if (row.isNull() || command.curveRowPath(out, *row, command.rowPreviewIds[0], rowPath, offset, true) != 0) return;
    row.release();
    OdArray<OdGeVector3d> directions;
    TzBarRowPoly poly(command.axisPath.get());
    if (poly.getBarDirections(command.laidPositions, command.laidSpacings, directions) != 0) return;
    for (unsigned int i = 0; i < command.laidPositions.length() && i < directions.length(); ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(command.laidPositions[i]);
      line->setEndPoint(command.laidPositions[i] + directions[i]);
      lines.append(line);
    }
    ready = true;
  }
};

// Kept to the end of the process: the command's work data goes with the host's drawing.
Laying& laying() {
  static Laying* l = new Laying;
  return *l;
}

void BM_RowSetting(benchmark::State& state) {
  Laying& l = laying();
  if (!l.ready) {
    state.SkipWithError("the laying could not be made");
    return;
  }
  for (auto _ : state)
    if (l.command.applyRowSetting(l.out) != 1) state.SkipWithError("the row did not follow");
  state.counters["bars"] = static_cast<double>(l.command.laidPositions.length());
  state.counters["segments"] = kSegments;
  state.SetLabel("peer BM_KitIntersections");
}
BENCHMARK(BM_RowSetting)->Unit(benchmark::kMillisecond);

void BM_KitIntersections(benchmark::State& state) {
  Laying& l = laying();
  if (!l.ready) {
    state.SkipWithError("the laying could not be made");
    return;
  }
  const OdGePlane plane(l.command.rowStartPoint, l.command.layingCutNormal);
  for (auto _ : state) {
    size_t found = 0;
    for (const OdDbLinePtr& line : l.lines) {
      OdGePoint3dArray points;
      l.rowPath->intersectWith(line.get(), OdDb::kOnBothOperands, plane, points);
      found += points.size();
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["lines"] = static_cast<double>(l.lines.length());
}
BENCHMARK(BM_KitIntersections)->Unit(benchmark::kMillisecond);

}  // namespace

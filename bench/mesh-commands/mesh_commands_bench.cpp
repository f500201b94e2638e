// AI_SPHERE of 256 x 255 sections (256 rows of 256 vertices: 65,536) run in the host, prompts and all,
// against the least a program can do for the same mesh: the same positions (computed beforehand) each
// appended as a vertex with the database defaults to a kit polygon mesh, added to model space in one
// transaction. What the pair shows is the command's own cost: the row-by-row turning, the UCS to world
// and back of every vertex, the progress meter, the view bracket. The drawing is thrown away after every
// iteration so that both start from an empty one.
//
// AI_REVOLVE of 1,001 selected lines (the meter runs above 1,000) about the X axis with SURFTAB1 and
// SURFTAB2 32: 1,001 meshes of 32 x 33 vertices (1,057,056) in one transaction, against the same
// vertices appended to 1,001 kit meshes directly in one transaction. The pair shows the command's own
// cost: the selection, the sampling of every curve, the turning of every point, the meter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolygonMesh.h"
#include "HostScript.h"
#include "bench_host.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHost.h"
#include "win/text.h"

namespace {
constexpr int kRows = 256, kColumns = 256;

void startHost() { orvabench::startHostOnce(ORVA_BIN_DIR, {"/MeshCommands.orx"}); }

// The drawing of the iteration before goes.
OdDbDatabase* freshDrawing() {
  ovhost::scriptClear();
  ovhost::runCommand(u"CLOSE");
  ovhost::runCommand(u"NEW");
  return curDoc()->database();
}

size_t vertexCount(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  size_t n = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (OdDbPolygonMeshPtr m = OdDbPolygonMesh::cast(it->objectId().safeOpenObject()); !m.isNull())
      n += m->positions().size();
  return n;
}

void BM_AiSphereCommand(benchmark::State& state) {
  startHost();
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = freshDrawing();
    state.ResumeTiming();
    ovhost::scriptAppend(u"0,0\n10\n256\n255\n");
    ovhost::runCommand(u"AI_SPHERE");
    state.PauseTiming();
    const bool built = vertexCount(db) == size_t(kRows) * kColumns;
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("the sphere was not built");
      break;
    }
  }
  state.SetLabel("peer BM_DirectPolygonMesh");
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_AiSphereCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DirectPolygonMesh(benchmark::State& state) {
  startHost();
  // The sphere's positions, computed once outside the measurement.
  std::vector<OdGePoint3d> points;
  points.reserve(size_t(kRows) * kColumns);
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      const double a = 2 * M_PI * i / kRows, b = M_PI * j / (kColumns - 1);
      points.emplace_back(-10 * std::sin(b) * std::cos(a), -10 * std::sin(b) * std::sin(a), 10 * std::cos(b));
    }
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = freshDrawing();
    state.ResumeTiming();
    db->startTransaction();
    OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
    mesh->setDatabaseDefaults(db);
    mesh->makeMClosed();
    mesh->setMSize(kRows);
    mesh->setNSize(kColumns);
    for (const OdGePoint3d& p : points) {
      OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
      v->setDatabaseDefaults(db);
      v->setPosition(p);
      mesh->appendVertex(v.get());
    }
    ovCommitToDB(mesh.get(), db);
    db->endTransaction();
    mesh.release();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_DirectPolygonMesh)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kLines = 1001, kTab = 32;

// A fresh drawing with the lines to revolve, side by side along X, each from y 1 to y 2.
OdDbDatabase* drawingOfLines() {
  OdDbDatabase* db = freshDrawing();
  ovedSetVar(u"SURFTAB1", kTab, db);
  ovedSetVar(u"SURFTAB2", kTab, db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int k = 0; k < kLines; ++k) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setStartPoint(OdGePoint3d(k, 1, 0));
    line->setEndPoint(OdGePoint3d(k, 2, 0));
    space->appendOdDbEntity(line.get());
  }
  return db;
}

void BM_AiRevolveCommand(benchmark::State& state) {
  startHost();
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = drawingOfLines();
    state.ResumeTiming();
    ovhost::scriptAppend(u"ALL\n\nXaxis\n\n");
    ovhost::runCommand(u"AI_REVOLVE");
    state.PauseTiming();
    const bool built = vertexCount(db) == size_t(kLines) * kTab * (kTab + 1);
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("the meshes were not built");
      break;
    }
  }
  state.SetLabel("peer BM_DirectRevolvedMeshes");
  state.SetItemsProcessed(state.iterations() * kLines * kTab * (kTab + 1));
}
BENCHMARK(BM_AiRevolveCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DirectRevolvedMeshes(benchmark::State& state) {
  startHost();
  // Every mesh's positions, computed once outside the measurement: row i the line turned by i / 32 of a
  // turn about the X axis.
  std::vector<OdGePoint3d> points;
  points.reserve(size_t(kLines) * kTab * (kTab + 1));
  for (int k = 0; k < kLines; ++k)
    for (int i = 0; i < kTab; ++i)
      for (int j = 0; j <= kTab; ++j) {
        const double a = 2 * M_PI * i / kTab, y = 1.0 + double(j) / kTab;
        points.emplace_back(k, y * std::cos(a), y * std::sin(a));
      }
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = drawingOfLines();
    state.ResumeTiming();
    db->startTransaction();
    size_t at = 0;
    for (int k = 0; k < kLines; ++k) {
      OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
      mesh->setDatabaseDefaults(db);
      mesh->makeMClosed();
      mesh->setMSize(kTab);
      mesh->setNSize(kTab + 1);
      for (int v = 0; v < kTab * (kTab + 1); ++v) {
        OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::createObject();
        vertex->setDatabaseDefaults(db);
        vertex->setPosition(points[at++]);
        mesh->appendVertex(vertex.get());
      }
      ovCommitToDB(mesh.get(), db);
    }
    db->endTransaction();
  }
  state.SetItemsProcessed(state.iterations() * kLines * kTab * (kTab + 1));
}
BENCHMARK(BM_DirectRevolvedMeshes)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

// Commands over many rebar objects of cut views, each at two sizes 4x apart: the time is to grow linearly
// (4x the objects at most about 4.5x the time), where an object that read a whole list or selection made
// it grow with the square.
// - BM_EraseBarCuts: ERASE of n bar cuts of one view (the change record notes each cut, its bar and view).
// - BM_RelinkBars: n bars listed in an open formwork cut one by one, as relinking a mark onto an equal
//   definition does, then the cut closed (each listed bar told once).
// - BM_MoveBarCuts: MOVE of n bar cuts without their view; BM_RotateViews: ROTATE of n views (an element
//   each); BM_CopyElements: COPY of n elements with their cuts, bars and views.
// - BM_CopyViewsByViews / BM_CopyViewsByDrawing: COPY of k views in a drawing of n other entities, k grown
//   at n = 10,000 and n grown at k = 100: linear in k + n (each copied view walked model space for its name).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "HostScript.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_host.h"
#include "definition_env.h"
#include "row_env.h"
#include "win/text.h"

namespace {

OdDbDatabase* host() {
  static OdDbDatabase* db = [] {
    OdDbDatabase* made = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx"});
    return made;
  }();
  return db;
}

struct Element {
  OdDbObjectId formwork, cut, view;
  std::vector<OdDbObjectId> references;
};

// A new drawing of its own for each run: what earlier runs left (erased objects, names taken) is not in it.
// Null, with the run marked failed, when none opens.
OdDbDatabase* fresh(benchmark::State& state) {
  host();
  OdDbDatabase* db = orvabench::newDrawing();
  if (!db) state.SkipWithError("no new drawing");
  return db;
}

// An element at x with its plan cut, `bars` standing bars listed by the cut and a view of the cut showing
// them (its bar cuts made), placed away from the element.
Element element(OdDbDatabase* db, const OdDbObjectId& definition, double x, int bars, bool listAtOnce = true) {
  Element e;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  e.formwork = space->appendOdDbEntity(YlRcFormwork::createObject().get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setFormworkId(e.formwork);
  cut->setCoordSystem(OdGePoint3d(x, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  e.cut = space->appendOdDbEntity(cut.get());
  cut.release();
  YlRcFormwork::cast(e.formwork.openObject(OdDb::kForWrite))->appendFormworkCut(e.cut, false);
  for (int i = 0; i < bars; ++i)
    e.references.push_back(space->appendOdDbEntity(
        new YlRcBarReference(OdGePoint3d(x + i, 0, 0.5), -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                             -OdGeVector3d::kYAxis, e.cut, definition, YlRcCoverArray(), 1.0)));
  if (listAtOnce) {
    YlRcFormworkCutPtr listed = e.cut.openObject(OdDb::kForWrite);
    OdArray<OdDbObjectId> ids;
    for (const OdDbObjectId& id : e.references) ids.append(id);
    listed->appendBarReference(ids);
  }
  YlRcCutViewPtr view(new YlRcCutView(e.formwork, e.cut), kOdRxObjAttach);
  e.view = space->appendOdDbEntity(view.get());
  view->setCut(OdGePlane(OdGePoint3d(x, 0, 0), OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true);
  view.release();
  YlRcFormwork::cast(e.formwork.openObject(OdDb::kForWrite))->appendCutView(e.view);
  return e;
}

OdDbObjectId definitionOf(OdDbDatabase* db) {
  static OdDbDatabase* madeIn = nullptr;
  static OdDbObjectId definition;
  if (madeIn != db || definition.isErased()) definition = addStraightBar(db), madeIn = db;
  return definition;
}

std::u16string handles(const std::vector<OdDbObjectId>& ids) {
  std::u16string line;
  for (const OdDbObjectId& id : ids) line += u"#" + std::u16string(id.getHandle().ascii().c_str()) + u" ";
  return line;
}

// ORVA_CUT_EDITS_PERF_CTL names the control fifo of `perf record -D -1 --control=fifo:...`: the profile then
// holds the timed commands alone, not the scenes' making.
void perfControl(const char* what) {
  static const char* fifo = std::getenv("ORVA_CUT_EDITS_PERF_CTL");
  if (fifo && *fifo) std::ofstream(fifo) << what << '\n';
}

// A host command over the objects, its answers after the selection queued first; the scene made untimed.
template <class Make>
void command(benchmark::State& state, const std::u16string& name, const std::u16string& after, Make make) {
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = fresh(state);
    if (!db) break;
    const std::vector<OdDbObjectId> picked = make(db, static_cast<int>(state.range(0)));
    ovhost::scriptClear();
    ovhost::scriptAppend(handles(picked) + u"\n\n" + after);
    // The scene's undo group is settled here, not at the command's start: the time is the command's own.
    db->startUndoRecord();
    state.ResumeTiming();
    perfControl("enable");
    const bool ran = ovhost::runCommand(name);
    perfControl("disable");
    if (!ran) state.SkipWithError("the command failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<OdDbObjectId> barCutsOfOneView(OdDbDatabase* db, int n) {
  const Element e = element(db, definitionOf(db), 0, n);
  OdArray<OdDbObjectId> cuts;
  YlRcCutView::cast(e.view.openObject())->getBarCutsId(cuts);
  return std::vector<OdDbObjectId>(cuts.begin(), cuts.end());
}

void BM_EraseBarCuts(benchmark::State& state) { command(state, u"ERASE", u"", barCutsOfOneView); }
BENCHMARK(BM_EraseBarCuts)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1000)->Arg(4000);

void BM_MoveBarCuts(benchmark::State& state) { command(state, u"MOVE", u"0,0\n10,5\n", barCutsOfOneView); }
BENCHMARK(BM_MoveBarCuts)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(500)->Arg(2000);

// n elements of one bar each; what the command takes of them.
template <bool Views>
std::vector<OdDbObjectId> elements(OdDbDatabase* db, int n) {
  std::vector<OdDbObjectId> picked;
  const OdDbObjectId definition = definitionOf(db);
  for (int i = 0; i < n; ++i) {
    const Element e = element(db, definition, 3000.0 * i, 1);
    picked.push_back(e.view);
    if (Views) continue;
    for (const OdDbObjectId& id : {e.formwork, e.cut, e.references[0]}) picked.push_back(id);
    OdArray<OdDbObjectId> cuts;
    YlRcCutView::cast(e.view.openObject())->getBarCutsId(cuts);
    for (const OdDbObjectId& id : cuts) picked.push_back(id);
  }
  return picked;
}

void BM_RotateViews(benchmark::State& state) { command(state, u"ROTATE", u"0,0\n30\n", elements<true>); }
BENCHMARK(BM_RotateViews)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(250)->Arg(1000);

void BM_CopyElements(benchmark::State& state) { command(state, u"COPY", u"0,0\n0,5000\n", elements<false>); }
BENCHMARK(BM_CopyElements)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(250)->Arg(1000);

// k views of one element each among n lines.
std::vector<OdDbObjectId> viewsAmongLines(OdDbDatabase* db, int k, int n) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(i, -5000, 0));
    line->setEndPoint(OdGePoint3d(i, -5100, 0));
    space->appendOdDbEntity(line.get());
  }
  space.release();
  return elements<true>(db, k);
}

void BM_CopyViewsByViews(benchmark::State& state) {
  command(state, u"COPY", u"0,0\n0,5000\n", [](OdDbDatabase* db, int k) { return viewsAmongLines(db, k, 10000); });
}
BENCHMARK(BM_CopyViewsByViews)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(100)->Arg(400);

void BM_CopyViewsByDrawing(benchmark::State& state) {
  command(state, u"COPY", u"0,0\n0,5000\n", [](OdDbDatabase* db, int n) { return viewsAmongLines(db, 100, n); });
}
BENCHMARK(BM_CopyViewsByDrawing)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(40000);

// The bars listed in the cut one by one while it stays open, then the cut closed: each told once.
void BM_RelinkBars(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = fresh(state);
    if (!db) break;
    const Element e = element(db, definitionOf(db), 0, static_cast<int>(state.range(0)), false);
    state.ResumeTiming();
    {
      YlRcFormworkCutPtr cut = e.cut.openObject(OdDb::kForWrite);
      for (const OdDbObjectId& id : e.references) cut->appendBarReference(id);
    }
    state.PauseTiming();
    if (YlRcFormworkCut::cast(e.cut.openObject())->lengthReference() != e.references.size())
      state.SkipWithError("a bar was not listed");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RelinkBars)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(5000)->Arg(20000);

}  // namespace

// Removing k marks at once, as the item manager's window removes the marks selected in its list (one
// command through the host), where every mark has ten bars listed by one formwork cut of n bars; against
// the host's ERASE of as many lines as bars go (10 k) in a drawing of n lines. A mark's removal that went
// through the whole cut would cost k x n. Each run is a new drawing, so the command also makes the bar
// plug-in's index of the drawing and reads the cut's list once (a drawing's first erase): that part grows
// with n, once per command, the rest with the bars that go.
// - BM_RemoveMarksOfOneCut/k/n: the removal; BM_RemoveMarksOfOneCutIndexed/k/n: the same in a drawing whose
//   index is made already; BM_EraseLines/k/n: the peer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "ItemManagerExports.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "bench_host.h"
#include "bench_marks.h"

namespace {

constexpr int kBarsPerMark = 10;

void host() {
  static const bool started = [] {
    orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoItemManager.orx"});
    return true;
  }();
  (void)started;
}

// A new drawing for each run: nothing an earlier run erased or undid is in it.
OdDbDatabase* fresh(benchmark::State& state) {
  host();
  OdDbDatabase* db = orvabench::newDrawing();
  if (!db) state.SkipWithError("no new drawing");
  return db;
}

// An element with one cut listing n bars, ten of each of the marks 1 to n / 10; mark 1's definition.
OdDbObjectId marksOfOneCut(OdDbDatabase* db, int n) {
  OdDbDictionaryPtr dict = orvabench::barDictionary(db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId formwork = space->appendOdDbEntity(YlRcFormwork::createObject().get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(u"A-A");
  cut->setFormworkId(formwork);
  OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendFormworkCut(cutId, false);
  OdArray<OdDbObjectId> bars;
  OdDbObjectId first;
  for (int m = 1; m <= n / kBarsPerMark; ++m) {
    const OdDbObjectId definition =
        orvabench::storeMark(db, dict.get(), m, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)}, cutId);
    if (m == 1) first = definition;
    for (int b = 0; b < kBarsPerMark; ++b) {
      // Closed once appended, as a placing leaves it.
      YlRcBarReferencePtr bar(new YlRcBarReference(OdGePoint3d(b, m, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                   OdGeVector3d::kZAxis, cutId, definition, YlRcCoverArray(), 1.0),
                              kOdRxObjAttach);
      bars.append(space->appendOdDbEntity(bar.get()));
    }
  }
  cut->appendBarReference(bars);
  return first;
}

// k marks (100, 1,000) of a cut of n bars (10,000, 100,000), single runs.
void sizes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  for (int k : {100, 1000})
    for (int n : {10000, 100000}) b->Args({k, n});
}

std::vector<int32_t> g_marks;

void removeMarks(OdEdCommandContext*) { RemoveBars(g_marks.data(), static_cast<uint32_t>(g_marks.size())); }

// Marks 1 to k of the cut removed in one command, as the window's Delete over the selected marks; with
// `indexed`, the drawing's index made and the cut's list read before (earlier questions of the session
// asked for mark 1's bars).
void removeMarksOfOneCut(benchmark::State& state, bool indexed) {
  const int k = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = fresh(state);
    if (!db) break;
    const OdDbObjectId first = marksOfOneCut(db, n);
    if (indexed) {
      // The list is read for the index at its second question.
      OdArray<OdDbObjectId> bars;
      for (int i = 0; i < 2; ++i) YlRcBarDefinition::cast(first.openObject(OdDb::kForWrite))->getRefIdArray(bars);
    }
    g_marks.clear();
    for (int m = 1; m <= k; ++m) g_marks.push_back(m);
    odedRegCmds()->addCommand(u"MARK_ERASE_BENCH", u"BenchRemoveMarks", u"BenchRemoveMarks", 0, &removeMarks);
    db->startUndoRecord();
    state.ResumeTiming();
    const bool ran = ovhost::runCommand(u"BenchRemoveMarks");
    state.PauseTiming();
    odedRegCmds()->removeGroup(u"MARK_ERASE_BENCH");
    const bool othersStay = k * kBarsPerMark >= n || YlRcBarItems(db).isItem(k + 1);
    if (!ran || !othersStay || YlRcBarItems(db).isItem(1) || YlRcBarItems(db).isItem(k))
      state.SkipWithError("the marks were not removed");
    state.ResumeTiming();
  }
  state.SetLabel("peer BM_EraseLines");
}

void BM_RemoveMarksOfOneCut(benchmark::State& state) { removeMarksOfOneCut(state, false); }
BENCHMARK(BM_RemoveMarksOfOneCut)->Apply(sizes);

void BM_RemoveMarksOfOneCutIndexed(benchmark::State& state) { removeMarksOfOneCut(state, true); }
BENCHMARK(BM_RemoveMarksOfOneCutIndexed)->Apply(sizes);

std::u16string handles(const std::vector<OdDbObjectId>& ids) {
  std::u16string line;
  for (const OdDbObjectId& id : ids) line += u"#" + std::u16string(id.getHandle().ascii().c_str()) + u" ";
  return line;
}

// ERASE of 10 k of n lines, picked by handle as typed.
void BM_EraseLines(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabase* db = fresh(state);
    if (!db) break;
    std::vector<OdDbObjectId> picked;
    {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      for (int i = 0; i < n; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, 0, 0));
        line->setEndPoint(OdGePoint3d(i, 1, 0));
        const OdDbObjectId id = space->appendOdDbEntity(line.get());
        if (i < kBarsPerMark * k) picked.push_back(id);
      }
    }
    ovhost::scriptClear();
    ovhost::scriptAppend(handles(picked) + u"\n\n");
    db->startUndoRecord();
    state.ResumeTiming();
    const bool ran = ovhost::runCommand(u"ERASE");
    if (!ran || !picked.back().isErased()) state.SkipWithError("the lines were not erased");
  }
}
BENCHMARK(BM_EraseLines)->Apply(sizes);

}  // namespace

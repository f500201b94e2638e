// The cut view plug-in's reactors on a drawing of 10,000 bars shown in one view. BM_MoveWithReactors moves
// 1,000 of them as a MOVE does, with the plug-in noting each change and the command's end updating the
// view, against BM_MoveWithoutReactors, the same moves with nothing listening: the ratio is what the
// plug-in's following of a command costs. BM_CopyView copies the view with its 10,000 bar cuts (the
// plug-in completing the copy) against BM_CopyLines, the kit's copy of 10,000 lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../bench_host.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "HostScript.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewReactors.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "row_env.h"
#include "win/text.h"

namespace {

constexpr int kBars = 10000;
constexpr int kMoved = 1000;

struct Scene {
  OdDbDatabase* db = nullptr;
  OdDbObjectId element, cut, view;
  std::vector<OdDbObjectId> references, lines;
};

Scene& scene() {
  static Scene s = [] {
    Scene made;
    made.db = orvabench::startHostWithBarModules(ORVA_BIN_DIR);
    orvabench::loadKitModules(ORVA_BIN_DIR, {"/PvReoCutView.orx"});
    PvReoLoadDwg();
    OdDbBlockTableRecordPtr space = made.db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    made.element = space->appendOdDbEntity(YlRcFormwork::createObject().get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(made.element);
    cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    made.cut = space->appendOdDbEntity(cut.get());
    YlRcFormwork::cast(made.element.openObject(OdDb::kForWrite))->appendFormworkCut(made.cut, false);
    const OdDbObjectId definition = addStraightBar(made.db);
    for (int i = 0; i < kBars; ++i)
      made.references.push_back(space->appendOdDbEntity(
          new YlRcBarReference(OdGePoint3d(i, 0, 0.5), -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                               -OdGeVector3d::kYAxis, made.cut, definition, YlRcCoverArray(), 1.0)));
    {
      YlRcFormworkCutPtr listed = made.cut.openObject(OdDb::kForWrite);
      for (const OdDbObjectId& id : made.references) listed->appendBarReference(id);
    }
    YlRcCutViewPtr view(new YlRcCutView(made.element, made.cut), kOdRxObjAttach);
    made.view = space->appendOdDbEntity(view.get());
    view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true);
    YlRcFormwork::cast(made.element.openObject(OdDb::kForWrite))->appendCutView(made.view);
    for (int i = 0; i < kBars; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 5000, 0));
      line->setEndPoint(OdGePoint3d(i, 5100, 0));
      made.lines.push_back(space->appendOdDbEntity(line.get()));
    }
    return made;
  }();
  return s;
}

// Moves the first kMoved bars there and back.
void moveBars(const Scene& s, double dx) {
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(dx, 0, 0));
  for (int i = 0; i < kMoved; ++i) {
    PvReoDbObjectPointer<YlRcBarReference> reference(s.references[i], OdDb::kForWrite);
    if (reference.openStatus() == eOk) reference.object()->transformBy(shift);
  }
}

void BM_MoveWithReactors(benchmark::State& state) {
  Scene& s = scene();
  PvReoLoadDwg();
  YlRcCutViewEditorReactor* editor = CutViewEditorReactor();
  double dx = 1.0;
  for (auto _ : state) {
    editor->commandWillStart(u"MOVE");
    moveBars(s, dx);
    editor->commandEnded(u"MOVE");
    dx = -dx;
  }
  state.SetItemsProcessed(state.iterations() * kMoved);
}
BENCHMARK(BM_MoveWithReactors)->Unit(benchmark::kMillisecond);

void BM_MoveWithoutReactors(benchmark::State& state) {
  Scene& s = scene();
  PvReoUnloadDwg();
  double dx = 1.0;
  for (auto _ : state) {
    moveBars(s, dx);
    dx = -dx;
  }
  PvReoLoadDwg();
  state.SetItemsProcessed(state.iterations() * kMoved);
}
BENCHMARK(BM_MoveWithoutReactors)->Unit(benchmark::kMillisecond);


// The objects picked by their handles, as a selection's answer.
std::u16string picks(const OdDbObjectIdArray& ids) {
  std::u16string line;
  for (const OdDbObjectId& id : ids) line += u"#" + std::u16string(id.getHandle().ascii().c_str());
  return line + u"\n\n";
}

// The host's COPY of the objects to one side, as a user runs it: one undo step, the plug-ins hearing the
// command start and end. U takes each copy back outside the timing.
void copyAndTakeBack(benchmark::State& state, const Scene& s, const OdDbObjectIdArray& ids) {
  const std::u16string answers = picks(ids) + u"0,0\n0,-20000\n";
  // What the scene's making left unsettled is settled as the next command would.
  s.db->startUndoRecord();
  // A failed step leaves the loop: a U after a failed COPY would take back the scene's making instead.
  for (auto _ : state) {
    if (!orvabench::runAnswered(u"COPY", answers)) {
      state.SkipWithError(("COPY failed: " + win::utf16ToUtf8(ovhost::lastFailure())).c_str());
      break;
    }
    state.PauseTiming();
    if (!orvabench::runAnswered(u"U", u"")) {
      state.SkipWithError("U failed");
      break;
    }
    state.ResumeTiming();
  }
}

void BM_CopyView(benchmark::State& state) {
  Scene& s = scene();
  OdDbObjectIdArray ids;
  ids.append(s.view);
  copyAndTakeBack(state, s, ids);
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_CopyView)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyLines(benchmark::State& state) {
  Scene& s = scene();
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : s.lines) ids.append(id);
  copyAndTakeBack(state, s, ids);
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_CopyLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

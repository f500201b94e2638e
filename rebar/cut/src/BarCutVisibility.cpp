// The bar cut visibility command: bar cuts of one mark in one view picked, then hidden, shown or drawn
// otherwise from the modeless dialog of the dialog library through the four callbacks, each step undone
// down to the newest selection.
#include <cstdint>

#include "BarCutVisibility.h"
#include "CutViewCommands.h"
#include "CutViewDialogLibrary.h"
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "sds.h"

namespace {

// Points to the record local to BarCutModif_cmd and is null outside that command, so each callback
// tests it before doing anything.
BarCutVisibilityData* g_record = nullptr;
void (*g_updateDialog)() = nullptr;

void updateDialog() {
  if (g_updateDialog) g_updateDialog();
}

// The newest selection step, -1 without one.
int currentSelection(const BarCutVisibilityData& record) {
  // Searches from the back, so a later pick hides the earlier selections and the steps made on
  // them from undo.
  for (int i = static_cast<int>(record.steps.size()) - 1; i >= 0; --i)
    if (record.steps[i].kind == BarCutVisibilityStep::kSelection) return i;
  return -1;
}

// The entities of the newest selection step, turned back from names into ids. A name that no
// longer gives an id drops out, so the result can be shorter than the step or empty.
OdArray<OdDbObjectId> selectedIds(const BarCutVisibilityData& record) {
  OdArray<OdDbObjectId> ids;
  const int at = currentSelection(record);
  if (at < 0) return ids;
  for (const BarCutVisibilityEntry& entry : record.steps[at].entries) {
    OdDbObjectId id;
    if (ovdbGetObjectId(id, entry.name) == eOk && !id.isNull()) ids.append(id);
  }
  return ids;
}

bool stepAboveSelection(const BarCutVisibilityData& record) {
  // With the steps selection, visibility, drawing this is 2 > 0, so there is something to undo;
  // after two undos it is 0 > 0 and the selection itself stays. An empty list gives -1 > -1,
  // false.
  return static_cast<int>(record.steps.size()) - 1 > currentSelection(record);
}

// Entries hold the entity's name rather than its id; selectedIds and the undo convert it back.
BarCutVisibilityEntry entryOf(const OdDbObjectId& id) {
  BarCutVisibilityEntry entry;
  ovdbGetSdsName(entry.name, id);
  return entry;
}

// An entry of the bar cut with its drawing parameters as they are.
BarCutVisibilityEntry withParams(const OdDbObjectId& id, const YlRcBarCut* cut) {
  BarCutVisibilityEntry entry = entryOf(id);
  Mobrel::TzDrawCutType type;
  Mobrel::TzDrawCutDiameter diameter;
  Mobrel::TzDrawCutChoice choice, choice2;
  cut->getDrawingParams(type, diameter, choice, choice2, entry.barDrawFlag);
  entry.barDrawType = type, entry.barDrawDiameter = diameter, entry.barDrawChoice1 = choice,
  entry.barDrawChoice2 = choice2;
  return entry;
}

// The dialog's parameters from the selection: the first bar cut's, then those of every one drawn as type 0.
void refreshDialog() {
  // Only reads the cuts and writes what it finds into the shared record, which the dialog is then
  // told to show.
  if (!g_record) return;
  bool first = true;
  for (const OdDbObjectId& id : selectedIds(*g_record)) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    const BarCutVisibilityEntry now = withParams(id, cut.object());
    // Later cuts of another type are skipped, and the last one of type 0 wins: types 3, 0, 5 leave
    // the parameters of the second cut, types 3, 5 those of the first.
    if (!first && now.barDrawType != 0) continue;
    first = false;
    g_record->barDrawType = now.barDrawType;
    g_record->barDrawDiameter = now.barDrawDiameter;
    g_record->barDrawChoice1 = now.barDrawChoice1;
    g_record->barDrawChoice2 = now.barDrawChoice2;
    g_record->barDrawFlag = now.barDrawFlag;
  }
  g_record->undoAvailable = stepAboveSelection(*g_record);
  updateDialog();
}

constexpr int32_t kCancelled = 353;

// One pick of a bar cut and more of its mark in its view: 0 with a selection step pushed, 353 cancelled.
int32_t pickPass() {
  OdDbObjectId picked;
  {
    sds_name implied = {};
    if (sds_ssget(u"_I", nullptr, nullptr, nullptr, implied) == RTNORM) {
      int64_t length = 0;
      sds_sslength(implied, &length);
      sds_name e = {};
      // A preselection counts only when it holds exactly one entity; otherwise the user is asked
      // below. Whether that entity is a bar cut shows only when it is opened.
      if (length == 1 && sds_ssname(implied, 0, e) == RTNORM) ovdbGetObjectId(picked, e);
      sds_ssfree(implied);
    }
    // Clears the preselection, so that it is not taken again by the next pass.
    sds_sssetfirst(nullptr, nullptr);
  }
  OdDbObjectId view;
  OdInt32 mark = 0;
  for (;;) {
    if (picked.isNull()) {
      sds_name e = {};
      sds_point at = {};
      const int32_t rc = sds_entsel((OdString(u"\n") + YlRcCutView::getStringDBConcrete(6270)).c_str(), e, at);
      if (rc == RTCAN) {
        ovPrintf(u"\n");
        return kCancelled;
      }
      // A pick that hits nothing asks again; only a cancel leaves the loop. The id is reset
      // because the prompt appears only while it is null.
      if (rc != RTNORM || ovdbGetObjectId(picked, e) != eOk) {
        picked = OdDbObjectId();
        continue;
      }
    }
    g_record->state = 2;
    updateDialog();
    PvReoDbObjectPointer<YlRcBarCut> cut(picked, OdDb::kForWrite);
    // An entity that does not open as a bar cut is dropped and the prompt comes back.
    if (cut.openStatus() != eOk) {
      picked = OdDbObjectId();
      continue;
    }
    cut.object()->highlight();
    view = cut.object()->getCutViewId();
    mark = cut.object()->getNrItem();
    OdString line;
    line.format(YlRcCutView::getStringDBConcrete(5515), OdString().format(u"%d", mark).c_str());
    ovPrintf(u"%s", line.c_str());
    // Only a cut with a positive mark can lead a selection, since the others are matched by mark.
    // Any other loses its highlight and the user picks again.
    if (mark > 0) break;
    cut.object()->unhighlight();
    picked = OdDbObjectId();
  }
  sds_initget(0, nullptr);
  sds_name more = {};
  const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, nullptr, more);
  {
    // The loop's pointer is gone by now, so the cut is not held open while the user selects; it is
    // opened afresh here. This comes before the cancel test so that a cancelled selection leaves
    // no highlight behind.
    PvReoDbObjectPointer<YlRcBarCut> cut(picked, OdDb::kForWrite);
    if (cut.openStatus() == eOk) cut.object()->unhighlight();
  }
  if (rc == RTCAN) return kCancelled;
  BarCutVisibilityStep step;
  OdArray<OdDbObjectId> taken;
  if (rc == RTNORM) {
    int64_t length = 0;
    sds_sslength(more, &length);
    for (int64_t i = 0; i < length; ++i) {
      sds_name e = {};
      OdDbObjectId id;
      if (sds_ssname(more, i, e) != RTNORM || ovdbGetObjectId(id, e) != eOk || taken.contains(id)) continue;
      PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
      // The user may select anything; only bar cuts of the picked cut's view and mark are kept.
      if (cut.openStatus() != eOk || cut.object()->getCutViewId() != view || cut.object()->getNrItem() != mark) continue;
      taken.append(id);
    }
    sds_ssfree(more);
  }
  // The picked cut always belongs to the selection, so a selection ended without any entity still
  // gives a step with one entry.
  if (!taken.contains(picked)) taken.append(picked);
  for (const OdDbObjectId& id : taken) step.entries.append(entryOf(id));
  // From here on this step is the current selection, and undo stops at it.
  g_record->steps.append(step);
  g_record->state = 0;
  refreshDialog();
  return 0;
}

using VisibilityInCutDlgFn = int32_t (*)(BarCutVisibilityData*);
using NoArgumentFn = void (*)();

}  // namespace

extern "C" PVREOCUTVIEW_API void BarCutModif_cmd() {
  const cutview::DialogLibrary library;
  if (!library.loaded()) return;
  BarCutVisibilityData record;
  g_record = &record;
  g_updateDialog = nullptr;
  NoArgumentFn endDialog = nullptr;
  sds_getmainhwnd(reinterpret_cast<void**>(&record.mainWindow));
  record.viewWindow = static_cast<HWND>(sds_getviewhwnd());
  // Picks repeat until one is cancelled. The dialog is bound and shown after the first pass only;
  // being modeless, it stays open while the following passes wait for input, and its callbacks
  // work on the newest selection meanwhile.
  for (bool first = true; pickPass() == 0; first = false) {
    if (!first) continue;
    auto show = library.bind<VisibilityInCutDlgFn>("VisibilityInCutDlg");
    if (!show) break;
    // Until this is bound the pointer is null, so the updates during the first pass do nothing.
    g_updateDialog = library.bind<NoArgumentFn>("UpdateVisDlg");
    if (!g_updateDialog) break;
    endDialog = library.bind<NoArgumentFn>("EndCutDlg");
    if (!endDialog) break;
    if (show(&record) != 1) {
      ovPrintf(u"\nDialog failed!");
      break;
    }
  }
  // Null when the loop ended before the function was bound. Once it is bound the dialog is ended
  // on every way out, also after a failed show, and before the record it was given goes out of
  // scope.
  if (endDialog) endDialog();
  g_updateDialog = nullptr;
  g_record = nullptr;
}

extern "C" PVREOCUTVIEW_API void SetVisibility(uint8_t show, uint8_t wholeView) {
  if (!g_record) return;
  const OdArray<OdDbObjectId> selected = selectedIds(*g_record);
  if (selected.isEmpty()) return;
  OdArray<OdDbObjectId> targets;
  if (!wholeView) {
    targets = selected;
  } else {
    // The view is that of the first selected cut that can be opened with its view and finds cuts
    // listed there. In a view with cuts A, B and C and A selected, showing takes all three, while
    // hiding takes B and C and leaves the selection visible.
    for (const OdDbObjectId& id : selected) {
      PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      PvReoDbObjectPointer<YlRcCutView> view(cut.object()->getCutViewId(), OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      OdArray<OdDbObjectId> all;
      view.object()->getBarCutsId(all);
      if (all.isEmpty()) continue;
      for (const OdDbObjectId& other : all)
        if (other.isValid() && (show || !selected.contains(other))) targets.append(other);
      break;
    }
  }
  BarCutVisibilityStep step;
  step.kind = BarCutVisibilityStep::kVisibility;
  for (const OdDbObjectId& id : targets) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForWrite);
    if (cut.openStatus() != eOk) continue;
    BarCutVisibilityEntry entry = entryOf(id);
    // The visibility is noted before it is changed, cut by cut, as the undo gives each its own
    // value back. A cut that does not open is neither changed nor noted.
    entry.visible = cut.object()->getDrawingVisibility();
    step.entries.append(entry);
    cut.object()->setDrawingVisibility(show != 0);
  }
  g_record->steps.append(step);
  g_record->undoAvailable = true;
  updateDialog();
}

extern "C" PVREOCUTVIEW_API void SetVisibilityUse() {
  if (!g_record) return;
  const OdArray<OdDbObjectId> selected = selectedIds(*g_record);
  if (selected.isEmpty()) return;
  BarCutVisibilityStep step;
  step.kind = BarCutVisibilityStep::kDrawing;
  for (const OdDbObjectId& id : selected) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForWrite);
    if (cut.openStatus() != eOk) continue;
    // Notes the cut's own parameters before the record's, as they stand at this moment, replace
    // them.
    step.entries.append(withParams(id, cut.object()));
    cut.object()->setDrawingParams(g_record->barDrawType, g_record->barDrawDiameter, g_record->barDrawChoice1,
                                   g_record->barDrawChoice2, g_record->barDrawFlag);
  }
  g_record->steps.append(step);
  g_record->undoAvailable = true;
  updateDialog();
}

extern "C" PVREOCUTVIEW_API void SetVisibilityUndo() {
  if (!g_record || currentSelection(*g_record) < 0 || !stepAboveSelection(*g_record)) return;
  // Undoes one step per call, newest first. That order matters when several steps touched the same
  // cut: each step holds the values from just before it.
  const BarCutVisibilityStep step = g_record->steps.last();
  for (const BarCutVisibilityEntry& entry : step.entries) {
    OdDbObjectId id;
    if (ovdbGetObjectId(id, entry.name) != eOk) continue;
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForWrite);
    if (cut.openStatus() != eOk) continue;
    if (step.kind == BarCutVisibilityStep::kDrawing)
      cut.object()->setDrawingParams(entry.barDrawType, entry.barDrawDiameter, entry.barDrawChoice1,
                                     entry.barDrawChoice2, entry.barDrawFlag);
    else
      cut.object()->setDrawingVisibility(entry.visible);
  }
  // The step goes even when some of its cuts could not be opened, so the next call reaches the
  // step before it.
  g_record->steps.removeLast();
  g_record->undoAvailable = stepAboveSelection(*g_record);
  updateDialog();
}

extern "C" PVREOCUTVIEW_API int32_t SetVisibilityExit() {
  // Sends an Escape to the command line: the prompt waiting in pickPass is cancelled, the loop in
  // BarCutModif_cmd ends, and the command itself closes the dialog and clears the shared pointers.
  SendStringToExecute(nullptr, u"\x1b", 0, 0);
  return 0;
}

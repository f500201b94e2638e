// The one road of every bar edit: the selection checked, the record filled, the dialog step of the mode run
// and its answer applied to whole marks or to the selected bars; and the property sheet of whole marks that
// the item manager opens.
#include <set>

#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcKeywordArray.h"
#include "YlRcBarCut.h"
#include "sds.h"
#include "win/text.h"

namespace {

// "cmdecho" off for the length of an edit, its value back on every way out.
class CommandEchoOff {
public:
  CommandEchoOff() {
    sds_resbuf value{};
    if (sds_getvar(u"cmdecho", &value) == RTNORM && value.restype == RTSHORT) m_value = value.resval.rint;
    set(0);
  }
  ~CommandEchoOff() { set(m_value); }
  CommandEchoOff(const CommandEchoOff&) = delete;
  CommandEchoOff& operator=(const CommandEchoOff&) = delete;

private:
  static void set(int16_t v) {
    sds_resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = v;
    sds_setvar(u"cmdecho", &value);
  }
  int16_t m_value = 1;
};

// The saved definition copy goes when the edit ends, whichever way.
struct SavedDefinitionGuard {
  ~SavedDefinitionGuard() { DiscardSavedDefinition(); }
};

// The row as it was before the sheet: its offsets, spacings and definitions per bar put back.
void restoreRow(const OdDbObjectId& id, const BarEditWork& work) {
  OdDbObjectId rowId = id;
  {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) return;
    if (const YlRcBarRowCut* cut = YlRcBarRowCut::cast(object).get()) rowId = cut->getRefId();
  }
  PvReoDbObjectPointer<YlRcBarRowReference> row(rowId, OdDb::kForWrite);
  if (row.openStatus() != eOk) return;
  YlRcBarRowReference* r = row.object();
  r->releaseDist();
  r->setLength(work.rowStartOffset, work.rowEndOffset);
  for (double distance : work.rowDistances) r->appendDist(1.0, distance);
  r->setIndDefArray(work.definitionIndices);
  r->barCutChange(nullptr, false);
}

int32_t selectedCount(const OdArray<OdDbObjectId>& selection) {
  int32_t n = 0;
  for (const OdDbObjectId& id : selection) n += id.isNull() ? 0 : 1;
  return n;
}

OdDbObjectId firstSelected(const OdArray<OdDbObjectId>& selection) {
  for (const OdDbObjectId& id : selection)
    if (!id.isNull()) return id;
  return OdDbObjectId();
}

// The marks in use, to tell afterwards which ones an edit made.
std::set<int32_t> marksInUse() {
  std::set<int32_t> marks;
  const YlRcBarItems items;
  int32_t last = 0;
  if (items.getLastItem(last) != 0) return marks;
  for (int32_t mark = 1; mark <= last; ++mark)
    if (items.isItem(mark)) marks.insert(mark);
  return marks;
}

// The mark of a selected bar or of the bar of a selected cut; 0 when it cannot be read.
int32_t markOf(const OdDbObjectId& id) {
  OdDbObjectId definitionId;
  {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return 0;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
      definitionId = cut->getDefId();
    else if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
      definitionId = reference->getBarDefinitionId();
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  return definition.openStatus() == eOk ? definition.object()->getNrItemInt() : 0;
}

// A segment step moves a bar it changes alone onto a mark of its own while it runs; the whole-mark edit that
// follows makes no mark, so the new one is announced here as a made mark is everywhere else.
void announceMadeMarks(const OdArray<OdDbObjectId>& bars, const std::set<int32_t>& before) {
  std::set<int32_t> told;
  for (const OdDbObjectId& id : bars) {
    const int32_t mark = markOf(id);
    if (mark <= 0 || before.count(mark) || !told.insert(mark).second) continue;
    OdString text;
    GetTextById(text, 5324);
    sds_printf(u"%s", (u"\n" + win::format(text.c_str(), mark) + u"\n").c_str());
  }
}

}  // namespace

bool EditBars(const OdArray<OdDbObjectId>& selection, int32_t mode, bool rowOption, int32_t segmentIndex,
              void* ownerWindow, bool fromItemManager) {
  if (!CheckLockedElements(selection, mode)) return false;
  EditModuleState& state = EditState();
  DiscardSavedDefinition();
  state.addedAtStart = state.addedAtEnd = 0;
  CommandEchoOff echo;
  SavedDefinitionGuard savedGoes;

  BarEditParams params;
  BarEditWork work;
  FillEditParams(selection, mode, params, work, rowOption);
  if (ownerWindow) params.parentWindow = ownerWindow;
  params.fromItemManager = fromItemManager ? 1 : 0;
  work.untouched = params;
  const OdDbObjectId first = firstSelected(selection);
  if (!work.definitionSelected && !ReadBarGeometry(work.verticesBefore, work, first, true)) return false;

  const std::set<int32_t> marksBefore = marksInUse();
  int32_t result = kEditLeft;
  try {
    result = RunEditDialog(params, mode, segmentIndex);
  } catch (...) {
    result = kEditLeft;
  }
  if (result == kEditNothing) return false;
  // Only the two accept answers apply: a sheet that failed (-1, e.g. without its steel table) or ended
  // with any other code applied nothing, and what its steps changed live goes back as for a sheet left.
  if (result != kEditSelectedBars && result != kEditWholeMark) {
    if (selectedCount(selection) == 1 && params.keepRowSpacing) restoreRow(first, work);
    if (state.savedDefinition) {
      OdDbObjectId restored = work.definitionId;
      if (RestoreSavedDefinition(restored)) {
        work.definitionId = restored;
        RestorePlacement(first, work);
      }
    }
    return false;
  }
  if (!work.definitionSelected && !ReadBarGeometry(work.verticesAfter, work, first, false)) return false;
  MarkChanges(params, work);
  if ((result == kEditSelectedBars || result == kEditWholeMark) && params.definitionName[0] &&
      std::u16string_view(params.definitionName) != std::u16string_view(work.untouched.definitionName))
    SetDefinitionNames(params.definitionName, selection);
  if (result == kEditSelectedBars) {
    OdArray<OdDbObjectId> partial, whole;
    SplitSelectionByMark(selection, partial, whole);
    if (!partial.isEmpty()) ChangeSelectedRefItems(params, work, partial);
    if (!whole.isEmpty()) {
      ChangeRefItems(params, work, whole);
      announceMadeMarks(whole, marksBefore);
    }
  } else if (result == kEditWholeMark) {
    ChangeRefItems(params, work, selection);
    if (state.savedDefinition) MoveReferencesToDefinition(first, work, params.itemNumber, nullptr, nullptr);
  }
  if (state.addedAtStart > 0 || state.addedAtEnd > 0) UpdateEndCovers(params.itemNumber);
  return true;
}

bool EditBarReference(const OdArray<OdDbObjectId>& selection) { return EditBars(selection, 0, false, -1, nullptr, false); }
bool EditBarReferences(const OdArray<OdDbObjectId>& selection) { return EditBars(selection, 0, false, -1, nullptr, false); }
bool EditRowReference(const OdArray<OdDbObjectId>& selection) { return EditBars(selection, 0, true, -1, nullptr, false); }
bool EditRowReferences(const OdArray<OdDbObjectId>& selection) { return EditBars(selection, 0, false, -1, nullptr, false); }
bool EditCutSelection(const OdArray<OdDbObjectId>& selection, bool rowOption) {
  return EditBars(selection, 0, rowOption, -1, nullptr, false);
}
bool EditBarCut(const OdArray<OdDbObjectId>& selection) { return EditCutSelection(selection, false); }
bool EditBarCuts(const OdArray<OdDbObjectId>& selection) { return EditCutSelection(selection, false); }
bool EditRowCut(const OdArray<OdDbObjectId>& selection) { return EditCutSelection(selection, true); }
bool EditRowCuts(const OdArray<OdDbObjectId>& selection) { return EditCutSelection(selection, false); }

extern "C" {

// The property sheet of whole marks, given by their numbers; 1 when one of them exists (the edit ran).
PVREOEDIT_API int32_t ChangeProperties(void* ownerWindow, const uint32_t* marks, int32_t count) {
  // Nothing is read of an array that is not there or of a count below zero.
  if (!marks || count <= 0) return 0;
  OdArray<OdDbObjectId> definitions;
  for (int32_t i = 0; i < count; ++i) {
    OdDbObjectId id;
    if (GetBarDefinitionIdByName(win::format(u"%u", marks[i]).c_str(), id) == 0 && !id.isNull()) definitions.append(id);
  }
  if (definitions.isEmpty()) return 0;
  EditBars(definitions, 0, false, -1, ownerWindow, true);
  return 1;
}

}  // extern "C"

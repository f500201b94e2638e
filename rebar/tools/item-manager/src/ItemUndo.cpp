// Replaying the newest record of the item manager's undo stack.
#include "ItemUndo.h"

#include <algorithm>

#include "DbHostAppServices.h"

#include "ItemManagerInternal.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"

// Turns finished operations back by applying their opposite through the same functions that made
// them. push stamps a record with the working drawing, and UndoRecord searches from the newest end
// for one with that stamp, so one stack serves several drawings. replay picks the reversal by
// kind(), and the record is deleted and removed only after replay returns true. SetDefinitionMark,
// SetDefinitionVisibility and ApplyShapeName push no records themselves, so replaying does not
// grow the stack.
void CUndoArray::push(CUndo* record) {
  record->database = oddbHostAppServices()->workingDatabase();
  append(record);
}

void CUndoArray::forget(const OdDbDatabase* database) {
  // Walks from the end, since removeAt(i) moves later entries down and a forward walk would step
  // over the one after each removal.
  for (int i = static_cast<int>(length()) - 1; i >= 0; --i)
    if (at(i)->database == database) {
      delete at(i);
      removeAt(i);
    }
}

void PushChangeNumbers(const std::vector<OdDbObjectId>& ids, const std::vector<int32_t>& oldMarks) {
  if (ids.empty()) return;
  auto* record = new CChangeNumbersUndo;
  record->ids = ids;
  record->oldMarks = oldMarks;
  ItemState().undo.push(record);
}

void SetDefinitionVisibility(const OdDbObjectId& id, bool visible) {
  const OdDb::Visibility v = visible ? OdDb::kVisible : OdDb::kInvisible;
  std::vector<OdDbObjectId> members;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
    if (definition.openStatus() != eOk) return;
    // The yard ids are copied out so that the base's open can end with this scope before the yards
    // are opened for write below.
    if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition.object()).get())
      for (const YlRcDefToYard& yard : base->getMembers()) members.push_back(yard.yardId);
    definition.object()->set2DVisibility(v);
  }
  for (const OdDbObjectId& member : members) {
    PvReoDbObjectPointer<YlRcBarDefinition> yard(member, OdDb::kForWrite);
    if (yard.openStatus() == eOk) yard.object()->set2DVisibility(v);
  }
}

namespace {

bool replay(CUndo* record) {
  switch (record->kind()) {
    case 1: {
      auto* names = static_cast<CShapeNameUndo*>(record);
      for (size_t i = 0; i < names->ids.size(); ++i) {
        PvReoDbObjectPointer<YlRcBarDefinition> definition(names->ids[i], OdDb::kForWrite);
        if (definition.openStatus() != eOk) continue;
        // Only the part before the first ';' goes back: with the old name "B", a definition now
        // called "A;3,4" becomes "B;3,4", so mark numbers changed since then stay.
        ApplyShapeName(definition.object(), i < names->oldNames.size() ? names->oldNames[i].c_str() : u"");
      }
      return true;
    }
    case 2: {
      auto* visibility = static_cast<CVisibilityUndo*>(record);
      for (const OdDbObjectId& id : visibility->ids) {
        SetDefinitionVisibility(id, !visibility->visible);
        PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
        if (definition.openStatus() == eOk) definition.object()->assertWriteEnabled();
      }
      // The annotations the change hid or showed come back with their bars.
      SetAnnotationVisibility(visibility->ids, !visibility->visible);
      RefreshDrawingView();
      return true;
    }
    case 3: {
      auto* numbers = static_cast<CChangeNumbersUndo*>(record);
      // Lives until this case returns, so the descriptions are regenerated once, after the last
      // mark is back.
      RenumberBatch batch;
      // Newest first, so each old mark is free again when it is needed. If 6 became 7 and then 5
      // became 6, the second goes back to 5 before the first takes 6; in the other order two
      // definitions would hold 6.
      for (size_t k = numbers->ids.size(); k-- > 0;)
        if (k < numbers->oldMarks.size()) SetDefinitionMark(numbers->ids[k], numbers->oldMarks[k]);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool UndoRecord(bool* more) {
  try {
    CUndoArray& undo = ItemState().undo;
    if (undo.isEmpty()) {
      if (more) *more = false;
      return false;
    }
    // The newest record of the working drawing: another drawing's records stay for it (replayed here they
    // would renumber this one).
    const OdDbDatabase* here = oddbHostAppServices()->workingDatabase();
    int at = static_cast<int>(undo.length()) - 1;
    while (at >= 0 && undo[at]->database != here) --at;
    if (at < 0) {
      if (more) *more = false;
      return false;
    }
    const bool result = replay(undo[at]);
    if (result) {
      delete undo[at];
      undo.removeAt(at);
    }
    if (more) *more = std::any_of(undo.begin(), undo.end(), [&](const CUndo* r) { return r->database == here; });
    RefreshDrawingView();
    return result;
  } catch (...) {
    if (more) *more = !ItemState().undo.isEmpty();
    return false;
  }
}

// Replaying the newest record of the item manager's undo stack.
#include "ItemUndo.h"

#include "ItemManagerInternal.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"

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
      RenumberBatch batch;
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
    const bool result = replay(undo.last());
    if (result) {
      delete undo.last();
      undo.pop();
    }
    if (more) *more = !undo.isEmpty();
    RefreshDrawingView();
    return result;
  } catch (...) {
    if (more) *more = !ItemState().undo.isEmpty();
    return false;
  }
}

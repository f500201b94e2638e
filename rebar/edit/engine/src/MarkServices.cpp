// Mark services of the edit engine: the next free mark, renaming and withdrawing marks and redrawing
// descriptions through the item manager, and moving the bars of a definition to another. The other plug-ins
// are bound by file name for the length of one call.
#include "BarsInNoCut.h"
#include "EditEngine.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "ProcAddress.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int32_t kErrorIcon = 16;

// One call of an export: a missing module shows 5068, a missing export `missingText` (0: nothing); either
// answers the fallback.
template <class Fn, class R, class Call>
R CallExport(const char16_t* file, const char* name, int32_t missingText, bool quietModule, R fallback,
             Call call) {
  HMODULE module = LoadLibraryW(file);
  if (!module) {
    if (!quietModule) ShowMessageById(5068, kErrorIcon);
    return fallback;
  }
  R result = fallback;
  if (Fn fn = GetProcAs<Fn>(module, name))
    result = call(fn);
  else if (missingText)
    ShowMessageById(missingText, kErrorIcon);
  FreeLibrary(module);
  return result;
}

void CallDescriptionSwitch(const char* name) {
  using Fn = void (*)();
  CallExport<Fn>(u"PvReoDescription.orx", name, 0, true, 0, [](Fn fn) {
    fn();
    return 0;
  });
}

}  // namespace

int32_t FirstFreeItemNumber() {
  using Fn = bool (*)(int32_t*);
  HMODULE module = LoadLibraryW(u"PvReoBar.orx");
  if (!module) {
    ShowMessageById(5068, kErrorIcon);
    return 1000;
  }
  int32_t mark = 0;
  int32_t result = 1002;
  if (Fn fn = GetProcAs<Fn>(module, "FirstFreeItem")) result = fn(&mark) ? mark : 1003;
  FreeLibrary(module);
  return result;
}

bool RenameItemNumber(const OdDbObjectId& definitionId, int32_t target, int32_t current, int32_t pending,
                      bool keepWhenNoPending) {
  if (target == pending) return false;
  if (pending == -1 && keepWhenNoPending) return false;
  HMODULE module = LoadLibraryW(u"PvReoItemManager.orx");
  if (!module) ShowMessageById(5068, kErrorIcon);
  using Fn = bool (*)(int32_t, int32_t, int32_t);
  bool renamed = false;
  if (Fn rename = module ? GetProcAs<Fn>(module, "RenameItemEx") : nullptr) {
    if (target < 0)
      renamed = rename(pending, current, 0);
    else if (pending == -1)
      renamed = rename(current, target, 0);
    else
      renamed = rename(pending, target, 0);
  }
  if (module) FreeLibrary(module);
  if (renamed) return true;
  // A rename refused, or not to be had without the item manager, leaves the pending mark on the
  // definition: it gets its current mark back.
  if (pending == -1) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return false;
  // Only a mark actually written back counts: a failed write leaves the definition with a mark the
  // item manager refused.
  return definition.object()->setNrItem(win::format(u"%d", current).c_str(), false) == 0;
}

void EraseItemNumber(int32_t mark) {
  using Fn = void (*)(int32_t);
  CallExport<Fn>(u"PvReoItemManager.orx", "EraseItem", 5024, false, 0, [&](Fn fn) {
    fn(mark);
    return 0;
  });
}

bool RedrawDefinitionDescriptions(const OdDbObjectId& definitionId) {
  using Fn = bool (*)(OdDbStub*);
  return CallExport<Fn>(u"PvReoItemManager.orx", "RedrawDescriptions", 5024, false, false,
                        [&](Fn fn) { return fn(static_cast<OdDbStub*>(definitionId)); });
}

void SuspendDescriptionRemoving() { CallDescriptionSwitch("SuspendRemoving"); }
void ResumeDescriptionRemoving() { CallDescriptionSwitch("ResumeRemoving"); }

bool CollectDefinitionReferences(OdArray<OdDbObjectId>& references, const OdDbObjectId& definitionId) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  CollectReferencesFromFormworkCuts(references, definition.object());
  // And those in no cut, which the mark's erase would take along when the mark is left behind.
  BarsInNoCut(definitionId, references);
  return true;
}

// The bars of a definition are found through the formwork cuts it lies in, never by a walk of the drawing.
int32_t CollectReferencesFromFormworkCuts(OdArray<OdDbObjectId>& references, YlRcBarDefinition* definition) {
  OdArray<OdDbObjectId> formworkCuts;
  definition->getFormworkCut(&formworkCuts);
  const OdDbObjectId self = definition->objectId();
  for (const OdDbObjectId& cutId : formworkCuts) {
    if (cutId.isNull()) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> listed;
    cut.object()->getReferenceIdArray(listed);
    for (const OdDbObjectId& id : listed) {
      if (id.isNull()) continue;
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
      if (reference.openStatus() != eOk) continue;  // erased, or not a bar
      if (reference.object()->getBarDefinitionId() == self) references.append(id);
    }
  }
  return 1;
}

bool RelinkReferences(const OdDbObjectId& oldDefinitionId, const OdDbObjectId& newDefinitionId,
                      const OdGeMatrix3d* oldBaseMatrix, const OdGeMatrix3d* newBaseMatrix,
                      const OdGeMatrix3d* transform) {
  OdArray<OdDbObjectId> references;
  if (!CollectDefinitionReferences(references, oldDefinitionId)) return false;
  SuspendDescriptionRemoving();
  for (const OdDbObjectId& id : references) {
    if (oldBaseMatrix)
      RelinkReference(id, oldBaseMatrix, newBaseMatrix, transform, &newDefinitionId);
    else
      SetReferenceDefinition(id, newDefinitionId);
  }
  ResumeDescriptionRemoving();
  return true;
}

bool RelinkReference(const OdDbObjectId& referenceId, const OdGeMatrix3d* oldBaseMatrix,
                     const OdGeMatrix3d* /*newBaseMatrix*/, const OdGeMatrix3d* transform,
                     const OdDbObjectId* newDefinitionId) {
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForWrite);
  if (reference.openStatus() != eOk) return false;
  if (newDefinitionId) reference.object()->setBarDefinitionId(*newDefinitionId, false);
  // The bar keeps its place in the drawing although its definition's base frame changed.
  if (oldBaseMatrix) reference.object()->alignRefByMatrix(*oldBaseMatrix, nullptr, transform);
  return true;
}

int32_t SetReferenceDefinition(const OdDbObjectId& referenceId, const OdDbObjectId& newDefinitionId) {
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForWrite);
  if (reference.openStatus() != eOk) return 0;
  reference.object()->setBarDefinitionId(newDefinitionId, false);
  reference.object()->barCutChange(nullptr, false);  // its bar cuts follow
  return 1;
}

// Removing marks with their bars, handing marks to the edit plug-in's property sheet, and the edit plug-in's
// word that a mark is gone.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BarModelSpace.h"
#include "BarsInNoCut.h"
#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "ItemManagerExports.h"
#include "ItemManagerInternal.h"
#include "ModelSpaceIterator.h"
#include "OdError.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "win/module.h"

namespace {

using Strings = std::vector<std::u16string>;

bool listed(const Strings& names, const std::u16string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What one removal needs of the drawing, gathered once for all its marks: the formworks of model space
// with their names, and whether the window's element filter limits the removal.
struct RemovalScope {
  bool elementFilter = false;
  Strings filterElements;
  std::vector<std::pair<OdDbObjectId, std::u16string>> formworks;
};

RemovalScope scopeOfRemoval() {
  RemovalScope scope;
  const ItemFilterState& filter = ItemState().filter;
  scope.elementFilter = FilterOn() && filter.elementFilterActive;
  if (!scope.elementFilter) return scope;
  scope.filterElements = filter.elements;
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    if (it.getObjectId(id, false) != 0) return scope;
    // A formwork open for write elsewhere is read as it stands.
    YlRcFormworkPtr formwork = YlRcFormwork::cast(id.openObject(OdDb::kForNotify));
    if (formwork.isNull()) continue;
    const std::u16string name = formwork->getName() ? formwork->getName() : u"";
    scope.formworks.emplace_back(id, name);
  }
  return scope;
}

// Whether the filter lists every element that holds bars of the definition (the formworks of its formwork
// cuts). Only then may the whole mark go: its bars in elements the filter leaves out are not the user's
// to remove through the filtered window, even when the mark happens to lie in every element.
bool liesInListedElements(const OdDbObjectId& definitionId, const RemovalScope& scope) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  OdArray<OdDbObjectId> cuts;
  definition.object()->getFormworkCut(&cuts);
  Strings holding;
  for (const OdDbObjectId& cutId : cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    PvReoDbObjectPointer<YlRcFormwork> formwork(cut.object()->getFormworkId(), OdDb::kForRead);
    if (formwork.openStatus() == eOk) holding.push_back(formwork.object()->getName() ? formwork.object()->getName() : u"");
  }
  for (const std::u16string& name : holding)
    if (!listed(scope.filterElements, name)) return false;
  return true;
}

bool onLockedLayer(const OdDbEntity* entity) {
  PvReoDbObjectPointer<OdDbLayerTableRecord> layer(entity->layerId(), OdDb::kForRead);
  return layer.openStatus() == eOk && layer.object()->isLocked();
}

// The mark's bars in the listed elements, those on locked layers left where they are; the definition stays.
void removeBarsInElements(const OdDbObjectId& definition, const RemovalScope& scope) {
  OdArray<OdDbObjectId> references;
  for (const auto& formwork : scope.formworks) {
    if (!listed(scope.filterElements, formwork.second)) continue;
    YlRcFormworkPtr open = YlRcFormwork::cast(formwork.first.openObject(OdDb::kForNotify));
    if (open.isNull()) continue;
    OdArray<OdDbObjectId> own;
    ElementBars(open.get(), own);
    references.append(own);
  }
  for (const OdDbObjectId& id : references) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    if (reference.openStatus() != eOk || reference.object()->getBarDefinitionId() != definition) continue;
    if (onLockedLayer(reference.object())) continue;
    reference.object()->upgradeOpen();
    reference.object()->erase();
  }
}

}  // namespace

bool HasBarsOnLockedLayer(YlRcBarDefinition* definition) {
  // The bars no cut lists too: the mark's erase takes them along as well.
  OdArray<OdDbObjectId> references;
  if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition).get()) {
    for (const YlRcDefToYard& member : base->getMembers()) {
      PvReoDbObjectPointer<YlRcBarDefinition> yard(member.yardId, OdDb::kForRead);
      if (yard.openStatus() != eOk) continue;
      yard.object()->getRefIdArray(references);
      BarsNoListHolds(yard.object(), references);
    }
  } else {
    definition->getRefIdArray(references);
    BarsNoListHolds(definition, references);
  }
  for (const OdDbObjectId& id : references) {
    PvReoDbObjectPointer<OdDbEntity> reference(id, OdDb::kForRead);
    if (reference.openStatus() == eOk && onLockedLayer(reference.object())) return true;
  }
  return false;
}

namespace {

// The mark with its bars; with the window's element filter on and the mark lying beyond the listed
// elements, only its bars in the listed ones. Every yard definition of a base is opened before anything is
// erased: one that cannot be opened leaves the whole mark as it is rather than yards without their base.
bool removeMarkBars(int32_t mark, const RemovalScope& scope) {
  const OdDbObjectId definitionId = DefinitionOfMark(mark);
  if (definitionId.isNull()) return false;
  if (scope.elementFilter && !liesInListedElements(definitionId, scope)) {
    removeBarsInElements(definitionId, scope);
    return true;
  }
  // Read until the mark goes: a refused removal leaves the definition unwritten and tells nobody of it.
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(definition.object()).get();
  if (HasBarsOnLockedLayer(definition.object())) return false;
  std::vector<YlRcBarDefinitionPtr> yards;
  if (base) {
    for (const YlRcDefToYard& member : base->getMembers()) {
      // An erased yard has nothing left to keep whole. A listed object that is no yard still refuses:
      // the base's erase would take it along.
      if (member.yardId.isNull() || member.yardId.isErased()) continue;
      YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(member.yardId.openObject(OdDb::kForWrite));
      if (yard.isNull()) return false;
      yards.push_back(yard);
    }
  }
  try {
    definition.object()->upgradeOpen();
  } catch (const OdError&) {
    return false;  // open elsewhere in a way that keeps it as it is
  }
  // Only now that the mark goes: lists out of step (an odd file) are brought in step with its erase.
  if (base) base->checkBarBaseDef(nullptr);
  definition.object()->removeBar(true);
  // Erasing a base takes its yards along; one it left is removed on its own.
  for (const YlRcBarDefinitionPtr& yard : yards)
    if (!yard->isErased()) yard->removeBar(false);
  return true;
}

}  // namespace

bool RemoveMarkBars(int32_t mark) { return removeMarkBars(mark, scopeOfRemoval()); }

bool RemoveBars(const int32_t* marks, uint32_t count) {
  bool removed = false;
  try {
    const RemovalScope scope = scopeOfRemoval();
    for (uint32_t i = 0; marks && i < count; ++i) removed = removeMarkBars(marks[i], scope) || removed;
    RefreshDrawingView();
  } catch (...) {
    ShowMessageText(u"Exception in RemoveBars", 16);
  }
  // The bar tables count the bars; outside a command (the window) no command end updates them, also after
  // a removal that failed half way.
  try {
    if (removed) CallUpdateTablesContents();
  } catch (...) {
  }
  return true;
}

int32_t ChangeProperties(void* owner, const int32_t* marks, int32_t count) {
  HMODULE edit = nullptr;
  try {
    // Loaded through the kit first, so that the module is initialised before its export runs.
    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
      try {
        linker->loadModule(OdString(u"PvReoEdit.orx"), true);
      } catch (const OdError&) {
      }
    }
    edit = LoadLibraryW(u"PvReoEdit.orx");
    if (!edit) {
      ShowMessageById(5068, 16);
      return 0;
    }
    using ChangePropertiesFn = int32_t (*)(void*, const int32_t*, int32_t);
    auto change = reinterpret_cast<ChangePropertiesFn>(GetProcAddress(edit, "ChangeProperties"));
    if (!change) {
      ShowMessageById(5024, 16);
      FreeLibrary(edit);
      return 0;
    }
    const int32_t result = change(owner, marks, count);
    FreeLibrary(edit);
    return result;
  } catch (...) {
    if (edit) FreeLibrary(edit);
    return 0;
  }
}

// The window's export answers nothing, so the answer is whether the window could be told.
int32_t EraseItem(int32_t mark) {
  try {
    if (!ItemState().dbReactorDatabase) return 1;
    RemoveBarFromDlgFn remove = WindowFn<RemoveBarFromDlgFn>("RemoveBarFromDlg");
    if (!remove) return 0;
    FlushWindowRows();
    remove(mark);
    return 1;
  } catch (...) {
    return 0;
  }
}

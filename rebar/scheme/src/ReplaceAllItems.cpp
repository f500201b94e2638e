// Replacing every placed bar of one mark by another mark: the replace-all dialog of the scheme dialog library
// asks, and on OK the bar references of the old definition in model space are re-pointed at the new one.
#include "ReplaceAllItems.h"

#include <string>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "CallFunctions.h"
#include "LoadTextById.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "Ge/GeMatrix3d.h"
#include "DbHostAppServices.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "SchemeTables.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr char16_t kDialogLibrary[] = u"PvReoBarSummary.dll";
constexpr int32_t kTextLibraryMissing = 5640;
constexpr int32_t kTextFunctionMissing = 5930;

// The text, then the library's name, in an error box.
void showMissing(int32_t textId) {
  char16_t text[300] = {};
  LoadTextById(textId, text, 300);
  CallMsgBox((std::u16string(text) + kDialogLibrary).c_str(), 16);
}

// Inverses of base and placement matrices: a singular one (a broken drawing) must not throw.
OdGeMatrix3d inverseOf(const OdGeMatrix3d& m) {
  OdGeMatrix3d out;
  return SafeInverse(out, m, OdGeTol(1e-10));
}

// The mark and base matrix of a definition; false when it does not open or has no mark.
bool markAndBase(const OdDbObjectId& id, std::u16string& mark, OdGeMatrix3d& base) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
  if (def.openStatus() != eOk) return false;
  const OdChar* nr = def.object()->getNrItem();
  if (!nr || !nr[0]) return false;
  mark = nr;
  base = def.object()->getBaseMatrix();
  return true;
}

typedef int32_t (*ReplaceAllDialog)(HWND, const char16_t*, const char16_t*, OdGeMatrix3d*);

}  // namespace

int32_t CollectReferencesOfDefinition(const OdDbObjectId& definition, OdArray<OdDbObjectId>& references) {
  // The old mark's bars lie in its own drawing, which need not be the working one.
  const int status = WalkModelSpace(definition.database(), [&](const OdDbEntity& entity) {
    const YlRcBarReference* bar = YlRcBarReference::cast(&entity).get();
    if (bar && bar->getBarDefinitionId() == definition) references.append(bar->objectId());
    return true;
  });
  return status == 0 ? 0 : 24;
}

void RelayReferences(const OdArray<OdDbObjectId>& references, const OdGeMatrix3d& transform,
                     const OdDbObjectId& newDefinition, const OdDbObjectId& oldDefinition) {
  const double binding = GetBindingDistance();
  for (const OdDbObjectId& id : references) {
    PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk || bar.object()->getBarDefinitionId() != oldDefinition) continue;
    if (YlRcBarRowReference* row = YlRcBarRowReference::cast(bar.object()).get()) {
      // A row keeps its bars in place through its own definition change.
      if (row->changeDefAndForm(newDefinition, transform) == 0) row->corrInsPoint();
    } else {
      OdGeMatrix3d before, after;
      bar.object()->getMatrix(0, before);
      bar.object()->setBarDefinitionId(newDefinition, false);
      bar.object()->getMatrix(0, after);
      bar.object()->transformBy(before * transform * inverseOf(after));
    }
    // The new mark's bar meets the formwork anew: its covers are measured again.
    bar.object()->createBinding(binding);
  }
  { PvReoDbObjectPointer<YlRcBarDefinition> def(newDefinition, OdDb::kForWrite); }
  OdArray<OdDbObjectId> schemes;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(oldDefinition, OdDb::kForWrite);
    if (def.openStatus() == eOk && def.object()->getBarSummary()) schemes = *def.object()->getBarSummary();
  }
  // The schemes of the old mark learn how its bars moved.
  int32_t code = 1;
  OdGeMatrix3d moved = transform;
  OdArray<void*> data;
  data.append(&code);
  data.append(&moved);
  for (const OdDbObjectId& id : schemes) {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForWrite);
    if (scheme.openStatus() == eOk) scheme.object()->notifyChange(nullptr, &data);
  }
}

extern "C" PVREOBARSUMMARY_API int32_t replaceAllItems(const OdDbObjectId* newDefinition,
                                                      const OdDbObjectId* oldDefinition) {
  // Called by name from another plug-in: nothing may be thrown across it.
  try {
    if (!newDefinition || !oldDefinition) return -1;
    std::u16string oldMark, newMark;
    OdGeMatrix3d oldBase, newBase;
    if (!markAndBase(*oldDefinition, oldMark, oldBase) || !markAndBase(*newDefinition, newMark, newBase)) return -1;
    HMODULE library = LoadLibraryW(kDialogLibrary);
    if (!library) {
      showMissing(kTextLibraryMissing);
      return -1;
    }
    int32_t result = -1;
    OdGeMatrix3d relay;  // the dialog's choice, identity until it answers
    if (ReplaceAllDialog dialog = GetProcAs<ReplaceAllDialog>(library, "showDlgReplaceAll")) {
      void* window = nullptr;
      sds_getmainhwnd(&window);
      result = dialog(static_cast<HWND>(window), oldMark.c_str(), newMark.c_str(), &relay);
    } else {
      showMissing(kTextFunctionMissing);
    }
    FreeLibrary(library);
    if (result == 1) {
      OdArray<OdDbObjectId> references;
      CollectReferencesOfDefinition(*oldDefinition, references);
      RelayReferences(references, inverseOf(oldBase) * relay * newBase, *newDefinition, *oldDefinition);
    }
    return result;
  } catch (...) {
    return -1;
  }
}

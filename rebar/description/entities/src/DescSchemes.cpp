// Bar schemes hung on the cuts of a new description. The schemes are drawn by the scheme plug-in,
// reached by name: without it no scheme is made and the description stays as it is.
#include "DescSchemes.h"
#include "ClassByName.h"

#include "DroopScheme2Cut.h"
#include "PvReoBarMessages.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlShBarDescription.h"
#include "win/module.h"

namespace {

bool isExactlyNamed(const OdDbObject* object, const char16_t* name) {
  return object && object->isA()->name() == OdString(name);
}

}  // namespace

// The class is checked by name before the static_cast, which checks nothing itself. A null id, an
// object that does not open or one of another class gives false and leaves ids as they were.
bool ReadDescribedObjects(const OdDbObjectId* descriptionId, OdDbObjectIdArray& ids, bool flag) {
  OdDbObjectPtr object;
  if (!descriptionId || descriptionId->openObject(object, OdDb::kForRead) != eOk) return false;
  if (!IsKindOfNamed(object.get(), u"YlShBarDescription")) return false;
  static_cast<const YlShBarDescription*>(object.get())->getDescObjects(ids, flag);
  return true;
}

// Sorts the cuts into usable and returns 1, or 0 once a straight bar among them cannot carry a
// scheme. The 0 sticks while the loop goes on, so usable may be filled although the caller then
// draws nothing. Objects that are no bar cuts, or whose definition does not open, leave the result
// alone.
int SelectSchemeCuts(const OdDbObjectIdArray& ids, OdDbObjectIdArray& usable) {
  int result = 1;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk || !IsKindOfNamed(object.get(), u"YlRcBarCut")) continue;
    const YlRcBarCut* cut = static_cast<const YlRcBarCut*>(object.get());
    OdDbObjectPtr definitionObject;
    if (cut->getDefId().openObject(definitionObject, OdDb::kForRead) != eOk) continue;
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(definitionObject);
    if (definition.isNull()) continue;
    YlRcBarVertexArray vertices;
    definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    const bool straight = vertices.size() == 2;
    if (IsKindOfNamed(object.get(), u"YlRcBarRowCut")) {
      const YlRcBarRowCut* row = static_cast<const YlRcBarRowCut*>(object.get());
      OdArray<const OdGeMatrix3d*> placements;
      row->getTransMatrixArray(placements);
      bool endOn = false;
      // One placement that brings the X axis of a straight bar onto world Z rules out the whole
      // row; null placements are skipped.
      for (const OdGeMatrix3d* placement : placements) {
        if (!placement) continue;
        OdGeVector3d x = OdGeVector3d::kXAxis;
        x.transformBy(row->getCutMatrix() * *placement);
        if (straight && x.isParallelTo(OdGeVector3d::kZAxis)) {
          endOn = true;
          break;
        }
      }
      if (endOn) result = 0;
      else usable.append(id);
      continue;
    }
    OdGeVector3d z = OdGeVector3d::kZAxis, x = OdGeVector3d::kXAxis;
    z.transformBy(cut->getTransMatrix());
    x.transformBy(cut->getTransMatrix());
    // The bar's Z axis must end up along world Z or square to it. A straight bar with Z square and
    // X along world Z gives 0, and so does a straight one tilted 45 degrees; a bent bar at that
    // tilt is only left out.
    if (z.isParallelTo(OdGeVector3d::kZAxis) ||
        (z.isPerpendicularTo(OdGeVector3d::kZAxis) && (!straight || !x.isParallelTo(OdGeVector3d::kZAxis))))
      usable.append(id);
    else if (straight)
      result = 0;
  }
  return result;
}

OdRxModulePtr StartSchemeModule() {
  OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary"), true);
  if (module.isNull()) module = odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), true);
  return module;
}

bool HangSchemesOnDescription(const OdDbObjectId* descriptionId, const void* schemeParams) {
  OdDbObjectIdArray described, usable;
  if (!ReadDescribedObjects(descriptionId, described, false)) return false;
  // A 0 counts as done, not as a failure: the description just gets no schemes.
  if (SelectSchemeCuts(described, usable) == 0) return true;
  const OdRxModulePtr module = StartSchemeModule();
  // GetProcAddress needs a handle to the library. The FreeLibrary calls below give back just this
  // load.
  HMODULE library = LoadLibraryW(u"PvReoBarSummary.orx");
  if (!library) {
    ShowMessageById(5068, 0);
    return false;
  }
  auto droop = reinterpret_cast<DroopScheme2CutFn>(GetProcAddress(library, "droopScheme2Cut"));
  if (!droop) {
    FreeLibrary(library);
    return false;
  }
  for (const OdDbObjectId& cut : usable) {
    OdDbObjectId scheme;
    droop(&cut, &OdGePoint3d::kOrigin, &OdGePoint3d::kOrigin, 0, static_cast<const SchemeCutParam*>(schemeParams),
          descriptionId, &scheme);
    // Opened anew for every scheme, after droop has returned, so the description is not held open
    // for writing here while droop works with its id.
    OdDbObjectPtr object;
    if (descriptionId->openObject(object, OdDb::kForWrite) != eOk) continue;
    static_cast<YlShBarDescription*>(object.get())->appendSchemeId(scheme);
  }
  FreeLibrary(library);
  return true;
}

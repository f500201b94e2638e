// Hanging a scheme at a bar of a cut: what the row dimensions and descriptions ask by name.
#include "DroopScheme2Cut.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "YlRcBarCut.h"
#include "YlRcBarSummaryCut.h"

namespace {

bool isKindOfNamed(const OdDbObject* object, const char16_t* name) {
  if (!object || odrxClassDictionary().isNull()) return false;
  OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(name))).get();
  return cls && object->isKindOf(cls);
}

// The placement of the scheme's bar in the drawing: a row cut's bar `bar`, or its first placed one.
OdGeMatrix3d barPlacement(const YlRcBarCut* cut, int32_t& bar) {
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get();
  if (!row) return cut->getTransMatrix();
  OdArray<const OdGeMatrix3d*> placements;
  row->getTransMatrixArray(placements);
  if (bar < 0 || static_cast<unsigned>(bar) >= placements.length() || !placements[static_cast<unsigned>(bar)]) {
    for (unsigned i = 0; i < placements.length(); ++i)
      if (placements[i]) return row->getCutMatrix() * *placements[i];
    return row->getTransMatrix();
  }
  return row->getCutMatrix() * *placements[static_cast<unsigned>(bar)];
}

}  // namespace

namespace {

void droop(const OdDbObjectId* cutId, const OdGePoint3d* first, const OdGePoint3d* second, int32_t bar,
           const SchemeCutParam* params, const OdDbObjectId* owner, OdDbObjectId* scheme) {
  *scheme = OdDbObjectId();
  OdDbObjectPtr object;
  if (cutId->openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut || !cut->database()) return;
  const OdDbObjectId definitionId = cut->getDefId();
  OdDbObjectPtr definition;
  if (definitionId.openObject(definition, OdDb::kForRead) != eOk) return;
  // Rings, spatial bars and base definitions have no flat scheme at a cut.
  if (isKindOfNamed(definition, u"YlRcBarDefinitionRing") || isKindOfNamed(definition, u"YlRcBarDefinitionSpatial") ||
      isKindOfNamed(definition, u"YlRcBarBaseDefinition"))
    return;
  definition = OdDbObjectPtr();
  const OdGeMatrix3d placing = barPlacement(cut, bar);
  OdSmartPtr<YlRcBarSummaryCut> made(new YlRcBarSummaryCut(params, definitionId, placing), kOdRxObjAttach);
  made->appendRfrId(cut->getRefId());
  if (owner) made->setDescId(*owner);
  made->setBarCutId(*cutId);
  made->setRowCt(bar);
  made->setDimPoints(first ? *first : OdGePoint3d::kOrigin, second ? *second : OdGePoint3d::kOrigin);
  made->setDatabaseDefaults(cut->database());
  if (!cut->layerId().isNull()) made->setLayer(cut->layerId());
  made->setColorIndex(256);
  OdDbBlockTableRecordPtr space;
  {
    OdDbObjectPtr spaceObject;
    if (cut->database()->getModelSpaceId().openObject(spaceObject, OdDb::kForWrite) != eOk) return;
    space = OdDbBlockTableRecord::cast(spaceObject);
  }
  if (space.isNull()) return;
  *scheme = space->appendOdDbEntity(made.get());
}

}  // namespace

extern "C" void droopScheme2Cut(const OdDbObjectId* cutId, const OdGePoint3d* first, const OdGePoint3d* second,
                                int32_t bar, const SchemeCutParam* params, const OdDbObjectId* owner,
                                OdDbObjectId* scheme) {
  if (!cutId || !scheme || scheme->isValid()) return;
  // Nothing crosses the module boundary but the id.
  try {
    droop(cutId, first, second, bar, params, owner, scheme);
  } catch (const OdError&) {
    *scheme = OdDbObjectId();
  }
}

// Hanging a scheme at a bar of a cut: what the row dimensions and descriptions ask by name.
#include "DroopScheme2Cut.h"
#include "ClassByName.h"

#include "DbDatabase.h"
#include "DrawingHelpers.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "SchemeTables.h"
#include "YlRcBarCut.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarSummaryCut.h"

namespace {

// The placing of a scheme at the cut's bar: an upright cut laid down into plan, then made flat (no Z in the
// axes or the translation).
void layDown(OdGeMatrix3d& m) {
  OdGePoint3d p;
  OdGeVector3d r;
  LayUprightDown(m, p, r);
  const double k = m.scale();
  m(0, 2) = m(1, 2) = m(2, 0) = m(2, 1) = 0.0;
  m(2, 2) = k;
  m(2, 3) = 0.0;
}

void droop(const OdDbObjectId* cutId, const OdGePoint3d* first, const OdGePoint3d* second, int32_t bar,
           const SchemeCutParam* params, const OdDbObjectId* owner, OdDbObjectId* scheme) {
  OdDbObjectPtr object;
  if (cutId->openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut || !cut->database()) return;
  const OdDbObjectId definitionId = cut->getDefId();
  OdGeMatrix3d placing = CutBarPlacement(cut, bar);
  {
    OdDbObjectPtr definition;
    if (definitionId.openObject(definition, OdDb::kForRead) != eOk) return;
    // Rings, spatial bars and base definitions have no flat scheme at a cut.
    if (IsKindOfNamed(definition, u"YlRcBarDefinitionRing") ||
        IsKindOfNamed(definition, u"YlRcBarDefinitionSpatial") || IsKindOfNamed(definition, u"YlRcBarBaseDefinition"))
      return;
  }
  OdDbObjectId style;
  if (FindTextStyleOrStandard(params ? params->segmentTextStyle : nullptr, &style) != 0) return;
  layDown(placing);
  OdSmartPtr<YlRcBarSummaryCut> made(new YlRcBarSummaryCut(params, definitionId, placing), kOdRxObjAttach);
  made->appendRfrId(cut->getRefId());
  if (owner) made->setDescId(*owner);
  made->setBarCutId(*cutId);
  made->setRowCt(bar);
  made->setDimPoints(first ? *first : OdGePoint3d::kOrigin, second ? *second : OdGePoint3d::kOrigin);
  made->setDatabaseDefaults(cut->database());
  if (!cut->layerId().isNull()) made->setLayer(cut->layerId(), true);
  made->setColorIndex(256, true);
  made->setTStyle(style);
  OdDbObjectId id;
  if (AppendEntityToSpace(made.get(), id, nullptr, 0) != 0) return;
  *scheme = id;
  // A scheme its definition does not know goes again, without taking its description and cut along; the
  // callers take a valid id for success, so the id goes too.
  if (made->appendToDefinition(true) != eOk) {
    made->setDontEraseOther(true);
    made->erase(true);
    made->setDontEraseOther(false);
    scheme->setNull();
  }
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
  }
}

extern "C" int32_t getSchemeCutParam(const OdDbObjectId* schemeId, SchemeCutParam* params) {
  if (!schemeId) return eInvalidInput;
  PvReoDbObjectPointer<YlRcBarSummaryCut> scheme(*schemeId, OdDb::kForRead);
  if (scheme.openStatus() != eOk) return scheme.openStatus();
  if (params) scheme.object()->getCutParam(params);
  return eOk;
}

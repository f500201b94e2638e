// Hanging a scheme at a bar of a cut: what the row dimensions and descriptions ask by name.
#include "DroopScheme2Cut.h"
#include "ClassByName.h"

#include "DbDatabase.h"
#include "DrawingHelpers.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "SchemeTables.h"
#include "YlRcBarCut.h"
#include "YlRcBarSummaryCut.h"

namespace {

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

// An upright cut (its Z lying in the drawing plane) is turned into plan about its horizontal direction
// through its origin: by +90 degrees when that direction points between 95 and 275 degrees, else by -90.
// Then the placing is made flat: no Z in the axes, none in the translation.
void layDown(OdGeMatrix3d& m) {
  OdGeVector3d z = OdGeVector3d::kZAxis;
  z.transformBy(m);
  if (z.isPerpendicularTo(OdGeVector3d::kZAxis)) {
    const OdGeVector3d s = -z.crossProduct(OdGeVector3d::kZAxis);
    if (!s.isZeroLength()) {
      OdGePoint3d o = OdGePoint3d::kOrigin;
      o.transformBy(m);
      o.z = 0.0;
      const double a = OdGeVector3d::kXAxis.angleTo(s, OdGeVector3d::kZAxis);
      const double turn = a > 1.658062789395 && a < 4.799655442984793 ? 1.5707963267948966 : -1.5707963267948966;
      m = OdGeMatrix3d::rotation(turn, s, o) * m;
    }
  }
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
  OdGeMatrix3d placing = barPlacement(cut, bar);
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
  // A scheme its definition does not know goes again, without taking its description and cut along.
  if (made->appendToDefinition(true) != eOk) {
    made->setDontEraseOther(true);
    made->erase(true);
    made->setDontEraseOther(false);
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

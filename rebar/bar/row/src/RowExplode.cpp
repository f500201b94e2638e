// The explode of a row into single bars or into one row per spacing group, appended through its cut.
#include "DbPolyline.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormworkCut.h"
#include "BarUnits.h"
#include "ProcAddress.h"
#include "win/module.h"

namespace {

// The row cut's descriptions and dimensions to its single cuts, through the description plug-in when it is
// there (without it no description of the row can be open in the drawing either).
void passDescriptions(const OdDbObjectId& rowCut, const OdArray<OdDbObjectId>& singles) {
  using PassRowCutDescriptionsFunction = uint8_t (*)(OdDbObjectId rowCut, const OdDbObjectId* pieces, int32_t count);
  HMODULE library = LoadLibraryW(u"PvReoDescription.orx");
  if (!library) return;
  if (auto pass = GetProcAs<PassRowCutDescriptionsFunction>(library, "PassRowCutDescriptions"))
    pass(rowCut, singles.asArrayPtr(), static_cast<int32_t>(singles.size()));
  FreeLibrary(library);
}

// The row's bar cuts split for the pieces: each cut's list, padded with nulls to one entry per bar, laid one
// after another; piece k takes cut l's entry at l x bars + k. Cuts that do not open are passed over.
void splitBarCuts(const OdArray<OdDbObjectId>& rowCuts, const OdArray<int>& counts, unsigned bars,
                  const OdArray<OdDbObjectId>& pieces) {
  OdArray<OdDbObjectId> laid;
  for (const OdDbObjectId& cutId : rowCuts) {
    OdArray<OdDbObjectId> split;
    {
      PvReoDbObjectPointer<YlRcBarRowCut> cut(cutId, OdDb::kForWrite);
      if (cut.openStatus() != eOk) continue;
      cut.object()->explode(split, counts);
    }
    split.resize(bars, OdDbObjectId::kNull);
    // Single cuts take over what described the row cut, which goes with the row.
    if (counts.isEmpty()) passDescriptions(cutId, split);
    laid.append(split);
  }
  for (unsigned k = 0; k < pieces.size(); ++k) {
    OdSmartPtr<YlRcBarReference> piece = YlRcBarReference::cast(pieces[k].openObject(OdDb::kForWrite).get());
    if (piece.isNull()) continue;
    for (unsigned at = k; at < laid.size(); at += bars)
      if (!laid[at].isNull()) piece->appendBarCutId(laid[at]);
    piece->adaptBarCutFromRef(OdDbObjectId::kNull);
  }
}

// The pieces appended so far are taken out of the cut and erased again.
void dropPieces(YlRcFormworkCut* cut, const OdArray<OdDbObjectId>& ids) {
  for (const OdDbObjectId& id : ids) {
    cut->removeBarReference(id);
    OdDbObjectPtr piece = id.openObject(OdDb::kForWrite);
    if (!piece.isNull()) piece->erase(true);
  }
}

}  // namespace

OdResult YlRcBarRowReference::subExplode(OdRxObjectPtrArray&) const {
  OdGePoint3d centre;
  OdGeMatrix3d base;
  bool freeLength = false;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
    freeLength = def.object()->isFreeLengthItem();
    centre = getCenterDefBar(def.object());
    base = def.object()->getBaseMatrix();
  }
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  const Orva::ErrorStatus st = createInsArray(points, directions, false);
  if (st != 0) return static_cast<OdResult>(st);
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return static_cast<OdResult>(cut.openStatus());
  if (points.isEmpty()) return eOk;

  // A row without groups has no pair to take: it goes bar by bar, as a row of equal spaces does; so does a
  // free-length row, each of whose bars gets a definition of its own.
  const bool singleBars = freeLength || lengthVarDist() == 0 ||
                          getRowType(TZBarRow::eRowSpacing) == TZBarRow::eRowSpacingEqual;
  // 0 continues after the drawing's last mark; newBarDef leaves -1 after each success, so the count goes on.
  int mark = static_cast<int>(firstNumber);
  OdArray<int> counts;
  const YlRcCoverArray noCovering;
  OdArray<OdDbObjectId> ids;
  // Every piece is in the drawing before the row leaves its cut; a failed append takes them out again.
  auto append = [&](OdDbEntity* piece) -> Orva::ErrorStatus {
    piece->setPropertiesFrom(this, true);
    OdDbObjectId id;
    const Orva::ErrorStatus appended = cut.object()->appendBarReference(piece, id);
    if (appended != 0 || id.isNull()) {
      dropPieces(cut.object(), ids);
      return appended != 0 ? appended : static_cast<Orva::ErrorStatus>(eInvalidInput);
    }
    ids.append(id);
    return 0;
  };
  auto pieceAt = [&](unsigned k, OdGePoint3d& point, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) {
    OdGeVector3d offset;
    const bool hasOffset = barOffset(static_cast<int32_t>(k), offset);
    OdGeMatrix3d frame;
    frameAt(points[k], directions[k], centre, hasOffset ? &offset : nullptr, false, frame, &point, &x, &y, &z);
  };

  if (singleBars) {
    for (unsigned k = 0; k < points.size(); ++k) {
      OdGePoint3d point;
      OdGeVector3d x, y, z;
      pieceAt(k, point, x, y, z);
      OdSmartPtr<YlRcBarReference> piece(
          new YlRcBarReference(*this, point, covering ? *covering : noCovering), kOdRxObjAttach);
      piece->emptyBarCutIdArr();
      piece->setCoordSystem(x, y, z, true);
      if (freeLength) {
        int c1 = 1, c2 = -1, c3 = -1;
        OdDbObjectId definition;
        OdGeMatrix3d align;
        OdGeVector3d shift;
        const Orva::ErrorStatus made = const_cast<YlRcBarRowReference*>(this)->newBarDef(
            mark, static_cast<unsigned short>(k), definition, &c1, &c2, &c3, align, shift, piece.get());
        if (made == 353) continue;  // the user declined this bar's mark: the bar is left out
        if (made != 0) {
          dropPieces(cut.object(), ids);
          return static_cast<OdResult>(made);
        }
        OdGeMatrix3d turn;
        turn.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
        piece->setInsPoint(point + (shift * UnitScaleFactor(true)).transformBy(turn));
        piece->setBarDefinitionId(definition, false);
        piece->alignRefByMatrix(base, nullptr, &align);
        ++mark;
      }
      const Orva::ErrorStatus appended = append(piece.get());
      if (appended != 0) return static_cast<OdResult>(appended);
    }
  } else {
    if (poly.isNull()) return static_cast<OdResult>(9);
    OdDbPolylinePtr rest = OdDbPolyline::cast(poly->clone().get());
    if (rest.isNull()) return static_cast<OdResult>(9);
    unsigned first = 0;
    double firstOffset = prvOds;
    const uint32_t groups = lengthVarDist();
    for (uint32_t g = 0; g < groups && first < points.size(); ++g) {
      const double spaces = (*distArray)[2 * g];
      const double spacing = (*distArray)[2 * g + 1];
      const bool last = g + 1 == groups;
      // The first piece holds its spaces and one bar more; the later ones start one space on.
      const double pieceSpaces = g == 0 ? spaces : spaces - 1.0;
      const double lastOffset = last ? posOds : (*distArray)[2 * g + 3] / 2.0;
      OdGePoint3d point;
      OdGeVector3d x, y, z;
      pieceAt(first, point, x, y, z);
      OdSmartPtr<YlRcBarRowReference> piece(new YlRcBarRowReference(*this, true, 1.0), kOdRxObjAttach);
      piece->emptyBarCutIdArr();  // the row's cuts are split for the pieces below
      piece->insPoint = point;
      if (last) {
        piece->poly = rest;
      } else {
        const Orva::ErrorStatus cutStatus =
            piece->createPolyFromTo(rest, firstOffset + pieceSpaces * spacing + lastOffset);
        if (cutStatus != 0) {
          dropPieces(cut.object(), ids);
          return static_cast<OdResult>(cutStatus);
        }
      }
      piece->releaseDist();
      piece->appendDist(pieceSpaces, spacing);
      piece->setLength(firstOffset, lastOffset);
      const Orva::ErrorStatus appended = append(piece.get());
      if (appended != 0) return static_cast<OdResult>(appended);
      first += static_cast<unsigned>(pieceSpaces) + 1;
      counts.append(static_cast<int>(pieceSpaces) + 1);
      firstOffset = lastOffset;
    }
  }

  // Only now does the row leave its cut; when it cannot, the pieces go and the row stays as it was.
  const Orva::ErrorStatus removed = cut.object()->removeBarReference(objectId());
  if (removed != 0) {
    dropPieces(cut.object(), ids);
    return static_cast<OdResult>(removed);
  }
  splitBarCuts(getBarCutArray(), counts, points.size(), ids);
  forBarSchema(ids);
  return eOk;
}

Orva::ErrorStatus YlRcBarRowReference::forBarSchema(const OdArray<OdDbObjectId>& newIds) const {
  OdArray<OdDbObjectId> schemes;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() != eOk) return static_cast<Orva::ErrorStatus>(def.openStatus());
    if (const OdArray<OdDbObjectId>* listed = def.object()->getBarSummary()) schemes = *listed;
  }
  for (const OdDbObjectId& id : schemes) {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForWrite);
    if (scheme.openStatus() == eOk) scheme.object()->rowExploded(objectId(), newIds);
  }
  return 0;
}

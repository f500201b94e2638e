// The explode of a row into single bars or into one row per spacing group, appended through its cut.
#include "DbPolyline.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"

namespace {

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
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
    if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
    // Each bar of a free-length row needs a mark of its own, which the explode cannot make yet.
    if (def.object()->isFreeLengthItem()) return eNotImplementedYet;
    centre = getCenterDefBar(def.object());
  }
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  const Orva::ErrorStatus st = createInsArray(points, directions, false);
  if (st != 0) return static_cast<OdResult>(st);
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return static_cast<OdResult>(cut.openStatus());
  if (points.isEmpty()) return eOk;

  // A row without groups has no pair to take: it goes bar by bar, as a row of equal spaces does.
  const bool singleBars = lengthVarDist() == 0 || getRowType(TZBarRow::eRowSpacing) == TZBarRow::eRowSpacingEqual;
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
      firstOffset = lastOffset;
    }
  }

  // Only now does the row leave its cut; when it cannot, the pieces go and the row stays as it was.
  const Orva::ErrorStatus removed = cut.object()->removeBarReference(objectId());
  if (removed != 0) {
    dropPieces(cut.object(), ids);
    return static_cast<OdResult>(removed);
  }
  return eOk;
}

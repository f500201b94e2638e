// The rows of a laying along a line: one row per preview reference with the solved distances, appended to
// the element cut, or the rows of the previous laying extended; taking the last laying's rows back.
#include <memory>

#include "CKladeniData.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"

namespace {

constexpr int kFailed = -5001;
constexpr int kNormal = 5100;

// The row's length as its distances give it: both edge distances and every space.
double laidLength(const YlRcBarRowReference& row) {
  double length = row.prvOds + row.posOds;
  if (row.distArray)
    for (unsigned int i = 0; i + 1 < row.distArray->size(); i += 2) length += (*row.distArray)[i] * (*row.distArray)[i + 1];
  return length;
}

}  // namespace

int TZBarInsert::createRows(const CKladeniData& out, int16_t sign, int32_t kind, bool continuing,
                            OdDbObjectIdArray& rows) {
  layingMode = kind;
  const unsigned int previews = previewReferenceIds.length();
  for (unsigned int i = 0; i < previews; ++i) {
    YlRcBarRowReferencePtr row;
    std::unique_ptr<PvReoDbObjectPointer<YlRcBarRowReference>> previous;
    if (continuing) {
      if (rows.length() < previews) return kFailed;
      previous.reset(new PvReoDbObjectPointer<YlRcBarRowReference>(rows[rows.length() - previews + i], OdDb::kForWrite));
      if (previous->openStatus() != eOk) return kFailed;
      row = previous->object();
    } else {
      // A preview that does not open gives no row: the laying fails as for a row that cannot be made.
      PvReoDbObjectPointer<YlRcBarReference> preview(previewReferenceIds[i], OdDb::kForRead);
      if (preview.openStatus() != eOk) return kFailed;
      PvReoDbObjectPointer<YlRcBarDefinition> definition(preview.object()->getBarDefinitionId(), OdDb::kForWrite);
      // The mark of a row shows in 2D, as one laid bar by bar does.
      if (definition.openStatus() == eOk) definition.object()->set2DVisibility(OdDb::kVisible);
      row = YlRcBarRowReferencePtr(
          new YlRcBarRowReference(*preview.object(), out, sign, OdDbSoftPointerId(cutId), 0), kOdRxObjAttach);
      row->set3D2DVisibility(OdDb::kVisible, true);
    }
    OdGeVector3d along;
    if (kind == 2) {
      // A new row that cannot follow the path was never in the drawing; a continued one stays as it was.
      if (curveRowDistances(out, *row, i) != 1) return kFailed;
    } else if (kind == 1) {
      straightRowPath(*row, previewReferenceIds[i], continuing);
      CKladeniData copy = out;
      AppendLaidDistances(*row, copy, continuing);
      along = (rowEndPoint - secondPoint).transformBy(pickedViewToCut);
      if (continuing && !along.isZeroLength()) {
        // The row keeps only the distances its path holds: the path reaches the extended row first.
        along.normalize();
        row->modifyPoly(along * laidLength(*row));
      }
      row->setLength();
    } else {
      return kFailed;
    }
    if (continuing) {
      if (!along.isZeroLength()) row->modifyPoly(along * row->getLength());
      if (barPicked) {
        row->recordGraphicsModified();
        row->barCutChange(nullptr, false);
      }
      OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
      ovedUpdateDisplay();
      continue;
    }
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() != eOk) {
      ovPrintf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(cut.openStatus()));
      return kFailed;  // the new row was never in the drawing
    }
    OdDbObjectId id;
    const Orva::ErrorStatus status = cut.object()->appendBarReference(row.get(), id);
    if (status != 0 || id.isNull() || id.isErased()) {
      // Refused: the row goes with its pointer unless the drawing holds it; no id of it is kept.
      ovPrintf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(status));
      return kFailed;
    }
    row->barCutChange(nullptr, false);
    rows.append(id);
  }
  return kNormal;
}

void TZBarInsert::straightRowPath(YlRcBarRowReference& row, OdDbObjectId previewId, bool continuing) {
  if (continuing) return;
  const OdGePoint3d s = OdGePoint3d(secondPoint).transformBy(pickedViewToCut);
  const OdGePoint3d e = OdGePoint3d(rowEndPoint).transformBy(pickedViewToCut);
  const OdGeVector3d along = e - s;
  OdGePoint3dArray points;
  PvReoDbObjectPointer<YlRcBarReference> preview(previewId, OdDb::kForRead);
  if (preview.openStatus() == eOk) {
    const OdGePlane plane(s, cutNormal.isZeroLength() ? OdGeVector3d::kZAxis : cutNormal);
    OdGePoint3d q = preview.object()->getInsPoint(0);
    if (!along.isZeroLength()) {
      try {
        q = q.project(plane, along);
      } catch (const OdError&) {
        // along lies in the plane: the insertion point stays
      }
    }
    OdGeMatrix3d member;
    preview.object()->getMatrix(0, member);
    row.setInsPoint(q);
    OdGeExtents3d extents;
    OdGeVector3d centre;
    if (row.getGeomExtentsDef(extents) == 0 && extents.isValidExtents()) {
      const OdGePoint3d middle = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
      centre = OdGeVector3d(middle.x, middle.y, 0.0).transformBy(member);
    }
    points.append(q + centre);
    points.append(q + along + centre);
  } else {
    points.append(s);
    points.append(e);
  }
  const OdArray<double> bulges({0.0, 0.0});
  OdGeVector3d direction = points[1] - points[0];
  if (!direction.isZeroLength()) direction.normalize();
  row.createPoly(points, bulges, direction, layingCutNormal);
}

void TZBarInsert::refreshRows(const OdDbObjectIdArray& rows) {
  if (!barPicked) return;
  for (const OdDbObjectId& id : rows) {
    PvReoDbObjectPointer<YlRcBarRowReference> row(id, OdDb::kForWrite);
    if (row.openStatus() != eOk) continue;
    row.object()->recordGraphicsModified();
    row.object()->barCutChange(nullptr, false);
  }
  OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
  ovedUpdateDisplay();
}

void TZBarInsert::takeBackRows() {
  const unsigned int previews = previewReferenceIds.length();
  const unsigned int n = previews < placedReferenceIds.length() ? previews : placedReferenceIds.length();
  for (unsigned int i = 0; i < n; ++i) {
    const OdDbObjectId id = placedReferenceIds[placedReferenceIds.length() - 1];
    PvReoDbObjectPointer<YlRcBarRowReference> row(id, OdDb::kForWrite);
    if (row.openStatus() == eOk) row.object()->erase(true);
    placedReferenceIds.removeLast();
  }
}

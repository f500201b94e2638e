#include "RowCutBarPoint.h"

#include "Ge/GeMatrix3d.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarVertex.h"

namespace {

double toDrawing(double stored) {
  UnitsAndInputs units;
  units.rozmerProNacteni(&stored, nullptr, -1, 0);
  return stored;
}

OdResult openForRead(const OdDbObjectId& id, OdDbObjectPtr& object) {
  OdResult status = id.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
  return status;
}

// The corner in the shape's own coordinates; the origin when the definition gives no vertex.
OdGePoint3d shapeCorner(const YlRcBarRowCut& row, bool alongX) {
  OdDbObjectPtr holder;
  if (openForRead(row.getDefId(), holder) != eOk) return OdGePoint3d::kOrigin;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(holder).get();
  if (!definition) return OdGePoint3d::kOrigin;
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  OdGePoint3d corner;
  for (int i = 0; i < vertices.length(); ++i) {
    const OdGePoint3d& stored = vertices[i]->axisPoint;
    const OdGePoint3d p(toDrawing(stored.x), toDrawing(stored.y), toDrawing(stored.z));
    if (i == 0 || (alongX ? p.y < corner.y : p.x < corner.x)) corner = p;
  }
  return corner;
}

}  // namespace

OdGePoint3d GetRowCutBarPoint(const YlRcBarRowCut* row, OdInt32 bar) {
  if (!row) return OdGePoint3d::kOrigin;
  const OdGeMatrix3d cut = row->getCutMatrix();
  OdArray<const OdGeMatrix3d*> placements;
  row->getTransMatrixArray(placements);
  bool alongX = false;
  for (const OdGeMatrix3d* placement : placements)
    if (placement) {
      alongX = ((cut * *placement) * OdGeVector3d::kXAxis).isParallelTo(OdGeVector3d::kXAxis, OdGeTol(1e-5));
      break;
    }
  const bool placed = bar >= 0 && static_cast<unsigned>(bar) < placements.length() && placements[bar];
  const OdGeMatrix3d at = placed ? cut * *placements[bar] : cut;
  return at * shapeCorner(*row, alongX);
}

OdGePoint3d GetRowCutBarPointById(const OdDbObjectId& rowCutId, OdInt32 bar) {
  if (!rowCutId.isValid()) return OdGePoint3d::kOrigin;
  OdDbObjectPtr holder;
  if (openForRead(rowCutId, holder) != eOk) return OdGePoint3d::kOrigin;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
  return row ? GetRowCutBarPoint(row, bar) : OdGePoint3d::kOrigin;
}

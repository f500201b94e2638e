#include "TZBarRowInsert.h"

#include "BarModelSpace.h"
#include "Db3dPolyline.h"
#include "DbPolyline.h"

TZBarRowInsert* currentRowInsert = nullptr;

TZMultiRowData::TZMultiRowData() : rowDistance(0.2), maxOffset(0.0), minOffset(0.3), diameter(0.0) {
  firstText[0] = 0;
  secondText[0] = 0;
}

TZBarRowInsert::TZBarRowInsert()
    : xAxis(OdGeVector3d::kXAxis), yAxis(OdGeVector3d::kYAxis), zAxis(OdGeVector3d::kZAxis) {}

TZBarRowInsert::~TZBarRowInsert() {
  eraseTempEntities(tempSegments);
  for (OdDbObjectId& id : previewIds) {
    EraseObjectById(id, true);
    id = OdDbObjectId();
  }
  EraseObjectById(tempLayerId, true);
  EraseObjects(tempIds, true);
  // The working polylines were never in the drawing: each slot holds the one reference to its polyline.
  for (OdDbPolyline*& polyline : tempPolylines) {
    if (polyline) polyline->release();
    polyline = nullptr;
  }
}

void TZBarRowInsert::eraseTempEntities(OdArray<OdDbEntity*>& entities) {
  for (unsigned i = 0; i < entities.size(); ++i) {
    OdDbEntity* entity = entities[i];
    if (!entity) continue;
    // Each slot holds one reference; an entity in the drawing is erased there before it is let go.
    if (OdDbPolyline::cast(entity).get() || OdDb3dPolyline::cast(entity).get()) {
      const OdDbObjectId id = entity->objectId();
      if (!id.isNull()) EraseObjectById(id, true);
    }
    entity->release();
    entities[i] = nullptr;
  }
}

extern "C" {
void VarLengthRowBar() {}
void VarLengthRowPlines() {}
void MultiRowsPlines() {}
}

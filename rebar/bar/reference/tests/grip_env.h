// Placed bars for the grip, snap, grip-edit and stretch tests: definitions filed in the scratch drawing,
// references in its model space (so that they have ids), placed by the world frame.
#pragma once

#include <vector>

#include "DbBlockTableRecord.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "definition_env.h"

inline OdGePoint3d P(double x, double y, double z = 0) { return OdGePoint3d(x, y, z); }
OdIntArray ints(std::initializer_list<int> values);
bool samePlaced(const std::vector<OdGePoint3d>& got, const std::vector<OdGePoint3d>& want, double tol = 1e-6);

// Points in drawing units (the definitions store metres: 1 drawing unit = 1 mm).
std::vector<OdGePoint3d> asPoints(const OdGePoint3dArray& points);
bool samePoints(const OdGePoint3dArray& got, const std::vector<OdGePoint3d>& want, double tol = 1e-6);

// A spatial definition of the shape type with the vertices (metres).
YlRcBarDefinitionSpatialPtr makeSpatial(const std::vector<V>& points, TypeShapeId type);
// The definition filed under its mark and a reference to it in model space at the origin with the world
// axes; the reference stays open for write through the returned pointer.
struct PlacedBar {
  OdDbObjectId definitionId;
  YlRcBarReferencePtr ref;
};
PlacedBar placeBar(OdDbDatabase* db, YlRcBarDefinition* definition, int mark,
                   const OdGePoint3d& at = OdGePoint3d::kOrigin);
// The definition's vertex points (drawing units, definition frame) read through the reference's id.
std::vector<OdGePoint3d> definitionPoints(OdDbObjectId definitionId);
// The points of a definition placed by the reference: what the drawing shows.
std::vector<OdGePoint3d> placedPoints(const YlRcBarReference* reference);

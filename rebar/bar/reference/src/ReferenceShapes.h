// What the grip, snap, grip-edit and stretch sources of the bar reference share: the view tests and the
// spatial shapes' grip tables.
#pragma once

#include <functional>

#include "YlRcBarReference.h"

namespace barref {

// A view of a spatial shape: along segment a, normal to segments a and b, or across the bar's normal.
enum class ViewKind { along, normal, side };

// The middle one of three points sampled on the arc through the three (the middle point itself when
// they lie on a line).
OdGePoint3d ArcMiddle(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end);
bool ViewMatches(const YlRcBarReference& reference, const YlRcBarDefinition* definition, const OdGeMatrix3d& matrix,
                 const OdGeVector3d& view, ViewKind kind, int a, int b);
// The row of the shape's view table that the view matches first; -1 for none (or another shape type).
int MatchSpatialView(const YlRcBarReference& reference, const YlRcBarDefinition* definition, TypeShapeId type,
                     const OdGeMatrix3d& matrix, const OdGeVector3d& view);
// The vertex count of a spatial shape type; 0 for another type.
int SpatialVertexCount(TypeShapeId type);
uint16_t SpatialGripCount(const YlRcBarReference& reference, const YlRcBarDefinition* definition, TypeShapeId type,
                          const OdGeMatrix3d& matrix, const OdGeVector3d& view);
Orva::ErrorStatus SpatialGrips(const YlRcBarReference& reference, const YlRcBarDefinition* definition,
                               TypeShapeId type, const OdGeMatrix3d& matrix, const OdGeVector3d& view,
                               const YlRcBarVertexArray& grips, OdGePoint3dArray& points);
// Rings, springs and the spatial shapes (centre grip included): true with their status; false for others.
bool ShapeGripPoints(const YlRcBarReference& reference, const YlRcBarDefinition* definition,
                     const OdGeMatrix3d& matrix, const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                     OdGePoint3dArray& points, Orva::ErrorStatus& status);

// What the grip and stretch points start from, with the definition opened once (erased ones too): rings,
// springs and spatial shapes add their grip points; other bars hand `ordinary` the definition's own grip
// vertices (storage units), the matrix that scales and places them and the unit factor. 5 without grip
// vertices.
using OrdinaryGrips =
    std::function<void(const YlRcBarVertexArray& grips, const OdGeMatrix3d& placed, double factor)>;
Orva::ErrorStatus ShapeGripFrame(const YlRcBarReference& reference, OdGeMatrix3d& matrix, OdGePoint3dArray& points,
                                 const OrdinaryGrips& ordinary);

// u with its part along a removed (u when a is zero).
OdGeVector3d Across(const OdGeVector3d& u, const OdGeVector3d& a);
// The crossing of the line through p along dp with the line through q along dq.
bool CrossLines(const OdGePoint3d& p, const OdGeVector3d& dp, const OdGePoint3d& q, const OdGeVector3d& dq,
                OdGePoint3d& out);
bool HoldsGrip(const OdIntArray& grips, int value);

}  // namespace barref

#include <memory>

#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"

// The state of one edit of a placed bar's definition (grip edit or stretch).
struct YlRcBarReference::VertexEdit {
  OdGeVector3d offset;                // as the host passed it
  OdGeMatrix3d matrix, inverse;       // placement and its inverse
  OdGeVector3d local, world;          // the offset in the definition's frame without its Z, and back
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarDefinition>> definition;  // open for write
  OdDbObjectId oldId;
  OdString oldMark;
  bool yard = false;                  // the mark is a yard: its number is counted apart from plain marks
  bool shared = false;                // the change goes to a new mark
  bool others = false;                // the drawing holds other bars of the mark: it stays for them
  OdArray<OdDbObjectId> references;   // the references the definition's formwork cuts list
  OdGePoint3d insertion;              // the working insertion point
  bool row = false;

  YlRcBarReference* owner = nullptr;  // whose tempDefinition points at the open definition meanwhile

  YlRcBarDefinition* def() const { return definition ? definition->object() : nullptr; }
  void release(YlRcBarReference& reference) {
    reference.tempDefinition = nullptr;
    definition.reset();
  }
  // An edit left by an error or a throw (geometry past the doubles' range) closes the definition: the
  // bar must not keep drawing, and at its end release, through a pointer to it.
  ~VertexEdit() {
    if (owner && definition && owner->tempDefinition == definition->object()) owner->tempDefinition = nullptr;
  }
};

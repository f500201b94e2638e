// What the drawing operations share: one edge drawn as a kit primitive, and a body drawn in its
// placement (its transform pushed on the geometry and detached from the body while it draws).
#pragma once

#include "MdInternal.h"

class OdGiGeometry;

namespace md {

// Draws one kernel edge; false only when drawing it threw. An edge without a kit curve draws nothing.
bool drawEdgeCurve(EDGE* edge, OdGiGeometry& geometry);

// The u and v counts of isolines asked of the kernel for a face of that kind, from the caller's counts;
// false for a planar face, which has none.
bool isolineCounts(FACE* face, int32_t n, int32_t m, int& nu, int& nv);

// Shaded drawing: the visibility of each side of the polygons of a face list (counts and 0-based node
// indices): 0 for a side that another polygon runs the other way (a diagonal between facets), else 1.
std::vector<OdUInt8> facetEdgeVisibility(const OdInt32* faceList, int polygons, int sides);
void copyFacetEdgeVisibility(const std::vector<OdUInt8>& visibility, OdUInt8* out);

// The body's transform as a kit matrix, the identity when it has none.
bool bodyTransformMatrix(BODY* body, OdGeMatrix3d& m);

// Pushes the body's transform as the model transform and detaches it from the body; pops it and gives
// it back on every way out. A body without a transform, or with the identity unless evenIdentity,
// pushes nothing.
class PlacementPush {
public:
  PlacementPush(BODY* body, OdGiGeometry& geometry, bool evenIdentity);
  ~PlacementPush();
  PlacementPush(const PlacementPush&) = delete;
  PlacementPush& operator=(const PlacementPush&) = delete;
  bool pushed() const { return m_pushed; }

private:
  BODY* m_body;
  OdGiGeometry& m_geometry;
  bool m_pushed = false;
  TRANSFORM* m_transform = nullptr;
};

}  // namespace md

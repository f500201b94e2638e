// The geometry of one row cut, kept while a row dimension asks for the positions of its bars over and
// over: the cut matrix, the bar placements, the vertices of the bar's definition and the vertex that
// stands lowest across the row. One instance serves the module; the row dimension empties it whenever it
// closes, so the cache never outlives one open-close cycle of a dimension.
#pragma once

#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "PvReoDescriptionApi.h"
#include "YlRcBarVertex.h"

class YlRcBarRowCut;

class PVREODESCRIPTION_API RowCutCache {
public:
  static RowCutCache& instance();

  // Empty again: no cut, no definition, no vertices or placements, identity cut matrix, nothing known.
  void reset();
  // Keys the cache to `cutId`, emptying it first when it held another cut; false for a null id.
  bool select(const OdDbObjectId& cutId);
  // The cut matrix after placement i; the identity for a bar beyond the placements or not in the cut.
  OdGeMatrix3d barMatrix(int i) const;
  // The lowest vertex of the shape carried to bar i of `cut` (selected first).
  OdGePoint3d firstPointOfBar(const YlRcBarRowCut* cut, int i);
  // The same for the cut of `cutId`, opened when needed; the origin for a null id.
  OdGePoint3d firstPointOfBarById(const OdDbObjectId& cutId, int i);
  // The cut's bar definition, read from it once; null when the id is null or the cut does not open.
  OdDbObjectId definitionId(const OdDbObjectId& cutId);

  const OdDbObjectId& cutId() const { return m_cutId; }

private:
  void loadPlacements(const YlRcBarRowCut* cut);
  void loadExtremes(const YlRcBarRowCut* cut);

  OdDbObjectId m_cutId, m_defId;
  YlRcBarVertexArray m_vertices;
  // Copies of the cut's placements: a pointer into the cut would not survive the cut's next change.
  std::vector<OdGeMatrix3d> m_transforms;
  std::vector<bool> m_present;
  bool m_placementsLoaded = false;
  OdGeMatrix3d m_cutMatrix;
  bool m_alongX = false, m_orientationKnown = false, m_extremesKnown = false;
  OdGePoint3d m_minPoint;
};

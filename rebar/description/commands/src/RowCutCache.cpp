/*
 * Holds the bar matrices and the lowest shape vertex of the one row cut asked last, so that
 * repeated questions need no reopening of the database objects. Each point query first calls
 * select, which drops the stored values when the cut id differs, then loads what is still missing,
 * and finally multiplies the lowest vertex by the bar's matrix. select compares ids alone, so new
 * geometry of the same cut is seen after reset. The instance is shared, so a query for another cut
 * replaces the values.
 */
#include "RowCutCache.h"

#include "DbObject.h"
#include "DescTextHelpers.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"

namespace {

// Read access, also while the object is open for write elsewhere (the cut telling its dimensions is).
OdResult openForRead(const OdDbObjectId& id, OdDbObjectPtr& object) {
  OdResult status = id.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
  return status;
}

}  // namespace

RowCutCache& RowCutCache::instance() {
  static RowCutCache cache;
  return cache;
}

void RowCutCache::reset() {
  m_cutId = OdDbObjectId();
  m_defId = OdDbObjectId();
  m_vertices.clear();
  m_transforms.clear();
  m_present.clear();
  m_placementsLoaded = false;
  m_cutMatrix = OdGeMatrix3d();
  m_alongX = m_orientationKnown = m_extremesKnown = false;
  m_minPoint = OdGePoint3d::kOrigin;
}

bool RowCutCache::select(const OdDbObjectId& cutId) {
  if (cutId.isNull()) return false;
  if (m_cutId != cutId) {
    reset();
    m_cutId = cutId;
  }
  return true;
}

// A bar index out of range or without a placement gets the identity, so the callers return the
// shape's own point unmoved. Otherwise the bar's placement acts first and the cut matrix second.
OdGeMatrix3d RowCutCache::barMatrix(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_transforms.size() || !m_present[static_cast<size_t>(i)])
    return OdGeMatrix3d();
  return m_cutMatrix * m_transforms[static_cast<size_t>(i)];
}

void RowCutCache::loadPlacements(const YlRcBarRowCut* cut) {
  OdDbObjectPtr holder;
  // holder keeps the cut open while the raw pointer is used. When opening fails,
  // m_placementsLoaded stays false and the next query tries again.
  if (!cut && openForRead(m_cutId, holder) == eOk) cut = YlRcBarRowCut::cast(holder).get();
  if (!cut) return;
  OdArray<const OdGeMatrix3d*> placements;
  cut->getTransMatrixArray(placements);
  m_transforms.assign(placements.length(), OdGeMatrix3d());
  m_present.assign(placements.length(), false);
  for (unsigned k = 0; k < placements.length(); ++k)
    if (placements[k]) {
      m_transforms[k] = *placements[k];
      m_present[k] = true;
    }
  m_cutMatrix = cut->getCutMatrix();
  m_placementsLoaded = true;
}

void RowCutCache::loadExtremes(const YlRcBarRowCut* cut) {
  if (m_vertices.length() == 0) {
    const OdDbObjectId definition = cut ? cut->getDefId() : definitionId(m_cutId);
    OdDbObjectPtr holder;
    if (!definition.isNull() && openForRead(definition, holder) == eOk)
      if (YlRcBarDefinition* bar = YlRcBarDefinition::cast(holder).get())
        bar->getVertices(m_vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  if (!m_orientationKnown) {
    if (!m_placementsLoaded) loadPlacements(cut);
    for (size_t k = 0; k < m_transforms.size(); ++k) {
      if (!m_present[k]) continue;
      // The first bar with a placement decides for the whole row; either direction along X counts
      // as parallel.
      const OdGeVector3d x = m_cutMatrix * m_transforms[k] * OdGeVector3d::kXAxis;
      m_alongX = x.isParallelTo(OdGeVector3d::kXAxis, OdGeTol(1e-5, 1e-5));
      m_orientationKnown = true;
      break;
    }
  }
  // Lowest across the row: the smallest y for bars laid along X, else the smallest x. A shape without
  // vertices has the origin.
  m_minPoint = OdGePoint3d::kOrigin;
  UnitsAndInputs& units = BoundUnits();
  for (int k = 0; k < m_vertices.length(); ++k) {
    const OdGePoint3d& stored = m_vertices[k]->axisPoint;
    double xyz[3] = {stored.x, stored.y, stored.z};
    units.ConvertPointFromStorage(xyz);
    const OdGePoint3d p(xyz[0], xyz[1], xyz[2]);
    // With vertices (0,5), (10,2), (20,2) bars along X give (10,2), because the strict comparison
    // keeps the first of equals; otherwise (0,5) wins by its x.
    if (k == 0 || (m_alongX ? p.y < m_minPoint.y : p.x < m_minPoint.x)) m_minPoint = p;
  }
  m_extremesKnown = true;
}

OdGePoint3d RowCutCache::firstPointOfBar(const YlRcBarRowCut* cut, int i) {
  if (!cut || !select(cut->objectId())) return OdGePoint3d::kOrigin;
  if (!m_extremesKnown) loadExtremes(cut);
  if (!m_placementsLoaded) loadPlacements(cut);
  return barMatrix(i) * m_minPoint;
}

OdGePoint3d RowCutCache::firstPointOfBarById(const OdDbObjectId& cutId, int i) {
  if (!select(cutId)) return OdGePoint3d::kOrigin;
  if (!m_extremesKnown) loadExtremes(nullptr);
  if (!m_placementsLoaded) loadPlacements(nullptr);
  return barMatrix(i) * m_minPoint;
}

OdDbObjectId RowCutCache::definitionId(const OdDbObjectId& cutId) {
  if (!select(cutId)) return OdDbObjectId();
  // A null definition isn't remembered as an answer, so it is looked up again next time.
  if (m_defId.isNull()) {
    OdDbObjectPtr holder;
    if (openForRead(m_cutId, holder) == eOk)
      if (const YlRcBarCut* cut = YlRcBarCut::cast(holder).get()) m_defId = cut->getDefId();
  }
  return m_defId;
}

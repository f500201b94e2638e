/*
 * Collects the drawing parameters that a bar's cuts have in the views of its formwork, and offers
 * two separate tests on cut geometry. The collection goes from the bar to its formwork, then to
 * the views and their cuts; ids are copied out first, so each owner is closed before what it lists
 * is opened.
 */
#include "BarCutSupport.h"

#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcEntity.h"

RowCutExplodeStyles* rowCutExplodeStyles = nullptr;

void collectCutViewsOfBar(const OdDbObject* reference, OdArray<OdDbObjectId>& viewIds, OdArray<int>& diameters,
                          OdArray<int>& choices, OdArray<int>& choices2, OdArray<int>& types) {
  const YlRcEntity* bar = reference ? YlRcEntity::cast(reference).get() : nullptr;
  if (!bar) return;
  const OdDbObjectId referenceId = reference->objectId();
  OdDbObjectId formworkId;
  bar->getFormworkId(formworkId);
  OdArray<OdDbObjectId> views;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
    if (formwork.openStatus() != eOk) return;
    formwork.object()->getCutViews(views);
  }
  for (const OdDbObjectId& viewId : views) {
    OdArray<OdDbObjectId> cuts;
    {
      PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      view.object()->getBarCutsId(cuts);
    }
    for (const OdDbObjectId& cutId : cuts) {
      PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      // The first cut of the bar found in a view speaks for that view: two cuts with diameters 12
      // and 16 leave one entry, 12. A view already in the array on entry is passed over too. The
      // appends below keep the five arrays in step, index by index.
      if (cut.object()->getRefId() != referenceId || viewIds.contains(viewId)) continue;
      OdInt32 type = 0, diameter = 0, choice = 0, choice2 = 0;
      cut.object()->getDrawingParams(type, diameter, choice, choice2);
      viewIds.append(viewId);
      diameters.append(diameter);
      choices.append(choice);
      choices2.append(choice2);
      types.append(type);
    }
  }
}

// Compares position by position, so the same flags in another order differ; two empty arrays are
// equal.
bool hasSameCutFlags(const YlRcBarVertexArray& first, const YlRcBarVertexArray& second) {
  if (first.length() != second.length()) return false;
  for (int i = 0; i < first.length(); ++i)
    if (first.getAt(i)->freeSegment != second.getAt(i)->freeSegment) return false;
  return true;
}

bool isSegmentPerpendicular(const OdGePlanarEnt& plane, const OdGeLinearEnt3d& segment, const OdGeTol& tol) {
  OdGePoint3d start, end;
  // A line or ray without both ends answers false.
  if (!segment.hasStartPoint(start) || !segment.hasEndPoint(end)) return false;
  // A piece too short to have a direction of its own is never square to anything.
  if (start.distanceTo(end) < 0.001) return false;
  return plane.isPerpendicularTo(segment, tol);
}

// The row cut drawn bar by bar through the single cuts of its bars, and exploded: under EXPLODE its row
// goes into single bars, whose cuts keep the row cut's style in each view; otherwise into plain entities.
#include "BarCutEditing.h"
#include "BarCutDefinition.h"
#include "BarCutSupport.h"
#include "ExplodeTraits.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcDraw.h"

bool YlRcBarRowCut::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  YlRcDraw draw(worldDraw);
  draw.setSaveAsFlag(false);
  const_cast<YlRcBarRowCut*>(this)->makeDraw(&draw);
  return true;
}

void YlRcBarRowCut::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  YlRcDraw draw(viewportDraw);
  const_cast<YlRcBarRowCut*>(this)->makeDraw(&draw);
}

void YlRcBarRowCut::saveAs(OdGiWorldDraw* worldDraw, int) const {
  YlRcDraw draw(worldDraw);
  const_cast<YlRcBarRowCut*>(this)->makeDraw(&draw);
}

void YlRcBarRowCut::makeDraw(YlRcDraw* draw) {
  drawnPoints.clear();
  drawnKinds.clear();
  if (!drawReady) return;
  const unsigned n = m_matrices.length();
  if (n == 0) return;
  // A shorter list goes on as its last state says. It is filled up only in a cut open for write, which the
  // undo records: filled up by a read, it would stay so after the undo.
  if (isWriteEnabled() && !m_visibility.isEmpty() && m_visibility.length() < n) {
    const OdInt32 last = m_visibility.last();
    while (m_visibility.length() < n) m_visibility.append(last);
  }
  auto shown = [this](unsigned k) {
    if (k >= m_inCut.length() || !m_inCut[k]) return false;
    if (m_visibility.isEmpty()) return true;
    return (k < m_visibility.length() ? m_visibility[k] : m_visibility.last()) != 0;
  };
  // A copy being dragged shows its ends only: its first and last bars (the first alone when the bars are
  // not seen across).
  const bool resident = database() != nullptr;
  unsigned first = 0, last = 0;
  if (ovedIsDragging() && !resident) {
    while (first < n && !shown(first)) ++first;
    if (first == n) first = 0;
    for (unsigned k = n; k-- > first + 1;)
      if (shown(k)) {
        last = k;
        break;
      }
    if (!perpendicular) last = first;
  }
  OdDbObjectId current;
  {
    PvReoDbObjectPointer<YlRcBarRowReference> row(refId, OdDb::kForRead);
    if (row.openStatus() != eOk) return;
    current = BarCutDefinition::inForce(defId, *row.object());
  }
  // The bars are drawn with the row's definition as it is now.
  const BarCutDefinition::Lent drawnWith(defId, current, isWriteEnabled());
  PvReoDbObjectPointer<YlRcBarDefinition> definition(defId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return;
  const bool dragging = draw->isDragging();
  const bool kept = refreshKeptCuts();
  YlRcBarCutPtr previous;
  for (unsigned k = 0; k < n; ++k) {
    if (!shown(k)) continue;
    if (!resident && dragging && k != first && k != last) continue;
    YlRcBarCutPtr single = singleBarCut(k, kept);
    if (single.isNull()) continue;
    single->drawDiameter = drawDiameter;
    if (m_pendingTransform) single->pointTransformBy(*m_pendingTransform);
    single->setDrawingVisibility(drawingVisibility);
    // Bars seen one behind the other are drawn once.
    if (!previous.isNull() && previous->vertices && single->vertices &&
        previous->vertices->isEqualTo(*single->vertices) && hasSameCutFlags(*previous->vertices, *single->vertices))
      continue;
    single->makeDraw(draw, perpendicular ? static_cast<int>(k + 1) : -1);
    drawnPoints.append(single->drawnPoints);
    drawnKinds.append(single->drawnKinds);
    previous = single;
  }
}

OdResult YlRcBarRowCut::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  if (BarCutEditing::RunningCommand() != u"EXPLODE") {
    YlRcDraw draw(&entitySet);
    TakeEntityTraits(draw.subEntityTraits(), *this);
    const_cast<YlRcBarRowCut*>(this)->makeDraw(&draw);
    return eOk;
  }
  PvReoDbObjectPointer<YlRcBarRowReference> row(refId, OdDb::kForWrite);
  if (row.openStatus() != eOk) return static_cast<OdResult>(111);
  // The views that make cuts of the new bars while the row explodes draw them as this cut was drawn there.
  RowCutExplodeStyles styles;
  collectCutViewsOfBar(row.object(), styles.viewIds, styles.diameters, styles.choices, styles.choices2,
                       styles.types);
  rowCutExplodeStyles = &styles;
  OdRxObjectPtrArray pieces;
  const OdResult exploded = row.object()->explode(pieces);
  rowCutExplodeStyles = nullptr;
  if (exploded != eOk) return static_cast<OdResult>(4);
  row.object()->erase(true);
  return eOk;
}

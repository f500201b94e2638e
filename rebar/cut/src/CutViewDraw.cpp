// What a cut view draws itself: the frame around its content on a layer that shows and does not plot,
// or, while it is placed and has no frame yet, the unplaced 2D images of its formwork cuts.
#include <algorithm>

#include "BarCutEditing.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "Ge/GeExtents3d.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "LayerLocks.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcDraw.h"
#include "YlRcFormworkCut2d.h"

namespace {
const char16_t kRangeLayer[] = u"CUTVIEWLIMITS";
// Set by a transform that moved the frame of a view in a drawing, until the next transform of a view.
bool g_frameMoved = false;
}  // namespace

bool YlRcCutView::frameMoved() { return g_frameMoved; }
void YlRcCutView::setFrameMoved(bool moved) { g_frameMoved = moved; }

OdDbObjectId YlRcCutView::getRangeLayer() {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return OdDbObjectId();
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
  if (layers.isNull()) return OdDbObjectId();
  const OdDbObjectId existing = layers->getAt(kRangeLayer);
  if (!existing.isNull()) return existing;
  OdDbLayerTableRecordPtr layer = NewLayerRecord(db, kRangeLayer);
  layer->setIsFrozen(false);
  layer->setIsOff(false);
  layer->setVPDFLT(false);
  layer->setIsLocked(false);
  layer->setIsPlottable(false);
  layer->setColorIndex(1);
  return layers->add(layer.get());
}

OdResult YlRcCutView::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  OdGeExtents3d box;
  auto add = [&](const OdDbObjectId& id) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
    OdGeExtents3d own;
    if (entity.openStatus() == eOk && entity.object()->getGeomExtents(own) == eOk && own.isValidExtents())
      box.addExt(own);
  };
  for (const OdDbObjectId& id : m_formworkCut2dIds) add(id);
  if (m_barCutIds)
    for (const OdDbObjectId& id : *m_barCutIds) add(id);
  add(m_titleTextId);
  add(m_scaleLabelId);
  if (!box.isValidExtents()) box.set(m_origin, m_origin);
  extents = box;
  return eOk;
}

namespace {
// The frame around the extents, a tenth of their larger side away from them.
OdGePoint3dArray frameAround(const OdGeExtents3d& box) {
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  const double d = std::max(hi.x - lo.x, hi.y - lo.y) / 10.0;
  OdGePoint3dArray corners;
  corners.setPhysicalLength(4);
  corners.setGrowLength(8);
  corners.append(OdGePoint3d(lo.x - d, lo.y - d, 0.0));
  corners.append(OdGePoint3d(hi.x + d, lo.y - d, 0.0));
  corners.append(OdGePoint3d(hi.x + d, hi.y + d, 0.0));
  corners.append(OdGePoint3d(lo.x - d, hi.y + d, 0.0));
  return corners;
}

bool sameCorners(const OdGePoint3dArray& a, const OdGePoint3dArray& b) {
  if (a.length() != b.length()) return false;
  for (unsigned i = 0; i < a.length(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

// The commands under which a view is dragged: its frame goes with it instead of following its content.
bool draggingCommand(const std::u16string& command) {
  return command == u"COPY" || command == u"GRIP_STRETCH" || command == u"MOVE";
}
}  // namespace

bool YlRcCutView::framed() const {
  // A view filed without a frame holds four origins until a command frames it.
  return m_corners && !m_corners->isEmpty() &&
         !std::all_of(m_corners->begin(), m_corners->end(), [](const OdGePoint3d& p) { return p == OdGePoint3d::kOrigin; });
}

OdGePoint3dArray YlRcCutView::contentFrame() const {
  OdGeExtents3d box;
  getGeomExtents(box);
  return frameAround(box);
}

void YlRcCutView::setExtentsToArray() {
  assertWriteEnabled();
  const OdGePoint3dArray corners = contentFrame();
  delete m_corners;
  m_corners = new OdGePoint3dArray(corners);
}

OdGePoint3dArray YlRcCutView::shownFrame() const {
  const std::u16string command = BarCutEditing::RunningCommand();
  const bool dragged = m_dragging || draggingCommand(command);
  // Dragged without corners (being placed), it shows its unplaced images.
  const bool none = !m_corners || m_corners->isEmpty();
  if (none && dragged) return OdGePoint3dArray();
  const bool hasBars = m_barCutIds && !m_barCutIds->isEmpty();
  const bool follows = !dragged && (!frameMoved() || hasBars || command == u"YLRCMAKECUTVIEW");
  return follows || !framed() ? contentFrame() : *m_corners;
}

OdGePoint3dArray YlRcCutView::askedFrame() const {
  return m_corners && !m_corners->isEmpty() ? shownFrame() : OdGePoint3dArray();
}

void YlRcCutView::renewFrame() {
  // As shownFrame decides: a view being placed keeps its frame, and so does one whose frame a transform moved
  // while it shows no bar cuts. One without a frame of its own (not placed, or filed without: four origins)
  // shows its content's at every draw and has none to renew.
  if (objectId().isNull() || m_dragging || !framed()) return;
  if (frameMoved() && !(m_barCutIds && !m_barCutIds->isEmpty())) return;
  const OdGePoint3dArray corners = contentFrame();
  if (sameCorners(*m_corners, corners)) return;
  if (!isWriteEnabled()) upgradeOpen();
  assertWriteEnabled();
  delete m_corners;
  m_corners = new OdGePoint3dArray(corners);
}

void YlRcCutView::makeDraw(YlRcDraw* draw) const {
  // The draw writes no frame: the step that changes what the view shows frames it (renewFrame). A save's
  // picture is the frame the screen shows: one filed without a frame (four origins) or a stale one would
  // otherwise be pictured where the view is not.
  const OdGePoint3dArray corners = shownFrame();
  if (corners.isEmpty()) {
    for (void* image : m_cut2dScratch) draw->draw(static_cast<OdDbEntity*>(image));
  } else {
    OdGePoint3d frame[5];
    for (unsigned i = 0; i < 4; ++i) frame[i] = corners[i % corners.size()];
    frame[4] = frame[0];
    draw->polyline(5, frame, nullptr, -1);
  }
}

void YlRcCutView::labelOwnerMark() const {
  // A view filed without a name (the oldest records) leaves its mark's label: it may be all the name there is.
  if (!m_ownerMarkId.isValid() || !getCutName()) return;
  PvReoDbObjectPointer<YlRcCutViewMark> mark(m_ownerMarkId, OdDb::kForRead);
  if (mark.openStatus() != eOk || OdString(mark.object()->getText()) == m_cutName) return;
  mark.object()->upgradeOpen();
  mark.object()->setText(m_cutName.c_str());
}

void YlRcCutView::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  YlRcDraw draw(viewportDraw);
  makeDraw(&draw);
}

void YlRcCutView::saveAs(OdGiWorldDraw* worldDraw, int) const {
  YlRcDraw draw(worldDraw);
  draw.setSaveAsFlag(true);
  makeDraw(&draw);
}

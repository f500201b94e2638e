/*
 * Shows a 3D cut as a scaled flat picture placed in a frame of its own. The object keeps ids of
 * the cut and of its view, an origin with three axes, and the scale as the length of a vector; the
 * shapes are working copies, rebuilt from the cut when a placed image is drawn or measured. Edits
 * run the other way: grip moves and property changes on a placed image go to the 3D cut, while
 * moves and erasures are passed to the view. An image without an object id instead works on the
 * shapes it holds.
 */
#include "YlRcFormworkCut2d.h"

#include <cmath>

#include "BarGeometry.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "FormworkClone.h"
#include "FormworkCommand.h"
#include "FormworkCutView.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "GiWorldDraw.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "ShapeCommon.h"
#include "ShapeList.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcFormworkCut2d, YlRcEntity, DBOBJECT_CONSTR, 31, 1, 125, u"YLRCFORMWORKCUT2D",
                        u"YlRcFormworkCut2d | Description: MOBREL+ RC")

namespace {

// Written ahead of the class version; dwgInFields reads this value only to step past it, and it is
// the version that decides whether a record is accepted.
constexpr OdInt32 kCut2dLevel = 31;
constexpr OdInt32 kCut2dVersion = 1;
// Handed on as the mode argument of YlRcFormworkCut::movePointsAt, to tell a grip move from a
// stretch.
enum PointMode { kGrips = 0, kStretch = 1 };

// The 2D cuts whose stretch reached their 3D cut in the running stretch, for all drawings.
OdArray<OdDbObjectId>& stretched() {
  // One list for the whole process. An id left in it makes subMoveStretchPointsAt ignore that
  // image, so it has to be emptied between stretches, through clearStretched or by the stretch of
  // an image without an id.
  static OdArray<OdDbObjectId> ids;
  return ids;
}

// Maps a point to the one with the same coordinates in the other frame: fromOrigin + 2 * fromX
// lands on toOrigin + 2 * toX.
OdGeMatrix3d frameToFrame(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromX, const OdGeVector3d& fromY,
                          const OdGeVector3d& fromZ, const OdGePoint3d& toOrigin, const OdGeVector3d& toX,
                          const OdGeVector3d& toY, const OdGeVector3d& toZ) {
  OdGeMatrix3d m;
  m.setToAlignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY, toZ);
  return m;
}

// A vector of zero length has no direction to normalize and is left as it is.
void makeUnit(OdGeVector3d& v) {
  if (!v.isZeroLength()) v.normalize();
}

// Compares the exact class, so a class derived from one of these does not count as plain and
// subExplode copies it whole. The test on c passes over a class that has no descriptor.
bool isPlainShape(const YlShEntity* shape) {
  for (OdRxClass* c : {YlShArc::desc(), YlShCircle::desc(), YlShEllipse::desc(), YlShLine::desc(), YlShPoint::desc(),
                       YlShPolyline::desc()})
    if (c && shape->isA() == c) return true;
  return false;
}

// A new instance of the shape's class filled with the shape's whole record.
OdDbEntityPtr recordCopy(const YlShEntity* shape) {
  OdDbEntityPtr copy = OdDbEntity::cast(shape->isA()->create());
  if (copy.isNull()) return copy;
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(shape->database());
  shape->dwgOutFields(filer.get());
  // Writing leaves the position at the end of the record; without going back to the start the copy
  // would have nothing to read.
  filer->seek(0, OdDb::kSeekFromStart);
  // A copy that was filled only in part is dropped, and the caller gets null.
  if (copy->dwgInFields(filer.get()) != eOk) copy.release();
  return copy;
}

}  // namespace

YlRcFormworkCut2d::YlRcFormworkCut2d() = default;

// The scale is held as a vector so that it follows transformations: 0.02 is kept as (0.02, 0, 0),
// and getScale returns its length, 0.02.
YlRcFormworkCut2d::YlRcFormworkCut2d(OdDbObjectId cut3d, double scale)
    : m_formworkCutId(cut3d), m_scaleVector(scale, 0, 0) {}

YlRcFormworkCut2d::~YlRcFormworkCut2d() { destroyObjArray(); }

// Const because the drawing and measuring methods, const themselves, have to replace the picture.
// An error raised while one shape is erased is swallowed, and removeLast stands outside the try,
// so the loop still gets to the end and the array is left empty.
void YlRcFormworkCut2d::destroyObjArray() const {
  while (!m_shapes.isEmpty()) {
    if (!m_shapes.last().isNull()) {
      try {
        m_shapes.last()->erase(true);
      } catch (const OdError&) {
      }
    }
    m_shapes.removeLast();
  }
}

void YlRcFormworkCut2d::destroy() const { destroyObjArray(); }

// The pointers are borrowed from m_shapes and hold only until the picture is next rebuilt or
// destroyed. Null entries are kept, so a position in the list is the same position in m_shapes.
OdArray<void*> YlRcFormworkCut2d::imageList() const {
  OdArray<void*> list;
  for (const YlShEntityPtr& shape : m_shapes) list.append(shape.get());
  return list;
}

Orva::ErrorStatus YlRcFormworkCut2d::make2dCuts(const OdArray<OdDbObjectId>& cuts, const OdGePoint3dArray& points,
                                                const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                                                double scale, OdArray<OdDbEntity*>& made) {
  // Cuts and points are paired by index; lists of different length are refused before any image is
  // created.
  if (cuts.size() != points.size()) return static_cast<Orva::ErrorStatus>(eInvalidInput);
  for (unsigned i = 0; i < cuts.size(); ++i) {
    YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::createObject();
    image->set3dCut(cuts[i]);
    image->setScale(scale);
    image->setCoordSys(points[i], x, y, z);
    // detach gives the reference up to the caller, who from then on owns the image. The images are
    // not in a database yet and have no view id.
    made.append(image.detach());
  }
  return 0;
}

// ---- links and small accessors

void YlRcFormworkCut2d::notifyChange(const OdDbObject*, const OdArray<void*>*) { assertWriteEnabled(); }

void YlRcFormworkCut2d::notifyErase(const OdDbObject* erased, bool erasing) {
  // Only a cut view takes the image with it; the erasure of any other object is ignored. The flag
  // is passed on as it came, so un-erasing the view brings the image back too.
  if (!erased || !YlRcCutView::desc() || !erased->isKindOf(YlRcCutView::desc())) return;
  if (!isWriteEnabled()) upgradeOpen();
  erase(erasing);
}

void YlRcFormworkCut2d::getFormworkId(OdDbObjectId& id) const {
  // Cleared first, so a cut that cannot be opened gives a null id and not whatever the caller had
  // in the variable.
  id = OdDbObjectId();
  PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutId, OdDb::kForRead);
  if (cut.openStatus() == eOk) id = cut.object()->getFormworkId();
}

OdDbObjectId YlRcFormworkCut2d::formworkId() const {
  OdDbObjectId id;
  getFormworkId(id);
  return id;
}

// Appends to the caller's list without clearing it, and adds the id even when it is null.
void YlRcFormworkCut2d::getCutViewId(OdArray<OdDbObjectId>& ids) const { ids.append(m_cutViewId); }
OdDbObjectId YlRcFormworkCut2d::getCutViewId() const { return m_cutViewId; }
void YlRcFormworkCut2d::setCutViewId(OdDbObjectId id) { m_cutViewId = id; }
void YlRcFormworkCut2d::set3dCut(OdDbObjectId id) { m_formworkCutId = id; }
OdDbObjectId YlRcFormworkCut2d::get3dCut() const { return m_formworkCutId; }

void YlRcFormworkCut2d::setScale(const double& scale) {
  assertWriteEnabled();
  // Keeps the direction and replaces the length: (0.02, 0, 0) set to 0.05 becomes (1, 0, 0) and
  // then (0.05, 0, 0). Without the unit step the new scale would multiply the old one.
  makeUnit(m_scaleVector);
  m_scaleVector *= scale;
}

double YlRcFormworkCut2d::getScale() const { return m_scaleVector.length(); }

// The axes are stored as given, with no check or normalizing; setUcs makes its own unit copies for
// that reason.
void YlRcFormworkCut2d::setCoordSys(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                                    const OdGeVector3d& z) {
  m_origin = origin;
  m_xAxis = x;
  m_yAxis = y;
  m_zAxis = z;
}

void YlRcFormworkCut2d::getCoordSys(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const {
  origin = m_origin;
  x = m_xAxis;
  y = m_yAxis;
  z = m_zAxis;
}

void YlRcFormworkCut2d::setToXYPlane() {
  assertWriteEnabled();
  // Only the origin drops to z = 0; the axes keep their directions, so a tilted image stays
  // tilted.
  m_origin.z = 0.0;
}

YlShEntity* YlRcFormworkCut2d::getYlShEntity(unsigned index) const {
  assertReadEnabled();
  // Outside the picture there is no shape: nothing is raised into the caller.
  return index < m_shapes.size() ? m_shapes[index].get() : nullptr;
}

void YlRcFormworkCut2d::clearStretched() { stretched().clear(); }

// ---- the picture

void YlRcFormworkCut2d::makeObjectArray(const OdDbObjectId& cut3d, const OdGePoint3d& origin, const OdGeVector3d& x,
                                        const OdGeVector3d& y, const OdGeVector3d& z, double scale) const {
  const OdGeMatrix3d s = OdGeMatrix3d::scaling(scale);
  // Emptied before the cut is opened, so an image whose cut is erased or cannot be opened shows
  // nothing instead of an outdated picture.
  destroyObjArray();
  const OdGeMatrix3d a = frameToFrame(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                      OdGeVector3d::kZAxis, origin, x, y, z);
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cut3d, OdDb::kForRead);
  if (cut.openStatus() != eOk) return;
  OdGePoint3d o;
  OdGeVector3d cx, cy, cz;
  cut.object()->getCoordSystem(o, cx, cy, cz);
  const OdGeMatrix3d b =
      frameToFrame(o, cx, cy, cz, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  // A point of the 3D cut: into the cut's own frame, scaled about its origin, placed in this frame.
  const OdGeMatrix3d m = a * s * b;
  for (uint32_t j = 0; j < cut.object()->length(); ++j) {
    const YlShEntity* original = (*cut.object())[j];
    YlShEntityPtr copy = original ? CopyShape(original, cut.object()->database()) : YlShEntityPtr();
    // A shape that cannot be copied leaves no gap, so from there on the indexes in m_shapes run
    // behind those in the cut.
    if (copy.isNull()) continue;
    copy->transformBy(m);
    // The traits are set again from the original after the transformation. A null linetype or a
    // linetype scale of zero or less is not passed on, and the copy keeps what it has.
    if (!original->linetypeId().isNull()) copy->setLinetype(original->linetypeId(), true);
    if (original->linetypeScale() > 0.0) copy->setLinetypeScale(original->linetypeScale(), true);
    copy->setLineWeight(original->lineWeight(), true);
    copy->setColorIndex(original->colorIndex(), true);
    m_shapes.append(copy);
  }
}

bool YlRcFormworkCut2d::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  // Returning false asks the drawing system to call the viewport draw, where the picture is
  // normally made. Only when graphics are saved for a proxy are the shapes written here.
  if (!worldDraw || worldDraw->regenType() != kOdGiSaveWorldDrawForProxy) return false;
  saveAs(worldDraw, 0);
  return true;
}

void YlRcFormworkCut2d::subViewportDraw(OdGiViewportDraw* draw) const {
  assertReadEnabled();
  // An image not yet in a drawing shows the shapes it holds, which grips may have moved directly;
  // rebuilding from the cut would lose those moves. With no shapes it is built like a placed one.
  if (objectId().isNull() && !m_shapes.isEmpty()) return viewportDraw(draw);
  viewportDraw(draw, m_formworkCutId, m_origin, m_xAxis, m_yAxis, m_zAxis, getScale(), m_drawContext);
}

void YlRcFormworkCut2d::viewportDraw(OdGiViewportDraw* draw) const { DrawShapes(draw, m_shapes, nullptr); }

void YlRcFormworkCut2d::viewportDraw(OdGiViewportDraw* draw, const OdDbObjectId& cut3d, const OdGePoint3d& origin,
                                     const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z, double scale,
                                     TZViewportDraw& context) const {
  makeObjectArray(cut3d, origin, x, y, z, scale);
  // This context is the one shapeOfMarker and the object snaps ask later, so a marker is
  // understood in terms of the picture drawn here.
  DrawShapes(draw, m_shapes, &context);
}

OdResult YlRcFormworkCut2d::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  // Measured from the cut as it stands, as it draws: the picture left by the last draw may be older than
  // the cut (an undo restores the cut before the picture is drawn again, and a cut view framing itself
  // around its pictures would measure the old one).
  if (!objectId().isNull() || m_shapes.isEmpty())
    makeObjectArray(m_formworkCutId, m_origin, m_xAxis, m_yAxis, m_zAxis, getScale());
  for (const YlShEntityPtr& shape : m_shapes) {
    OdGeExtents3d own;
    if (!shape.isNull() && shape->getGeomExtents(own) == eOk) extents.addExt(own);
  }
  // Extents that nothing was added to have their minimum above their maximum. Adding the origin
  // then gives the caller a valid box of one point, for instance when the cut cannot be opened.
  if (extents.minPoint().x > extents.maxPoint().x) extents.addPoint(m_origin);
  return eOk;
}

void YlRcFormworkCut2d::saveAs(OdGiWorldDraw* worldDraw, int saveType) const {
  assertReadEnabled();
  // What the screen shows: the cut's shapes placed in this frame, each in its own traits (a picture being
  // placed, not yet in a drawing, keeps the shapes it was given).
  if (!objectId().isNull() || m_shapes.isEmpty())
    makeObjectArray(m_formworkCutId, m_origin, m_xAxis, m_yAxis, m_zAxis, getScale());
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  for (const YlShEntityPtr& shape : m_shapes) {
    if (shape.isNull()) continue;
    // Color 0 is ByBlock and 256 is ByLayer: a ByBlock shape is drawn in its layer's color instead
    // of taking one from whatever contains the image.
    traits.setColor(shape->grColorIndex() == 0 ? 256 : shape->grColorIndex());
    traits.setLayer(shape->grLayer());
    traits.setLineType(shape->grLinetype());
    traits.setLineTypeScale(shape->grLinetypeScale());
    traits.setLineWeight(shape->grLineWeight());
    // A shape that returns false from worldDraw has left its drawing to the viewport stage, which
    // does not come here, so it is asked to save its graphics instead.
    if (!shape->worldDraw(worldDraw)) shape->saveAs(worldDraw, saveType);
  }
}

void YlRcFormworkCut2d::subList() const {
  assertReadEnabled();
  ovPrintf(u"\n----------------------------- YlRcFormworkCut2d -----------------------------");
  OdDbEntity::subList();
  PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutId, OdDb::kForRead);
  if (cut.openStatus() == eOk) cut.object()->list();
}

OdResult YlRcFormworkCut2d::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  for (const YlShEntityPtr& shape : m_shapes) {
    if (shape.isNull()) continue;
    OdRxObjectPtrArray pieces;
    // The plain shapes break up through their own explode; a shape of any other class goes into
    // the result whole, as a copy of its record, and keeps its class.
    if (isPlainShape(shape.get())) {
      shape->explode(pieces);
    } else {
      OdDbEntityPtr copy = recordCopy(shape.get());
      if (!copy.isNull()) pieces.append(copy);
    }
    for (const OdRxObjectPtr& piece : pieces) {
      OdDbEntityPtr entity = OdDbEntity::cast(piece);
      if (entity.isNull()) continue;
      // Pieces may inherit invisibility from their shape; without this the exploded result could
      // hold entities the user cannot see.
      entity->setVisibility(OdDb::kVisible, true);
      entitySet.append(piece);
    }
  }
  return eOk;
}

// ---- picks

const YlShEntity* YlRcFormworkCut2d::shapeOfMarker(OdGsMarker marker, int32_t& own) const {
  // A marker holds two things: which shape was hit, and the marker within that shape. The second
  // is returned through own even when the index falls outside m_shapes and the result is null.
  own = m_drawContext.traits().shapeMarkerAt(marker);
  const int32_t index = m_drawContext.traits().subEntityIndexAt(marker);
  return index >= 0 && index < static_cast<int32_t>(m_shapes.size()) ? m_shapes[index].get() : nullptr;
}

OdResult YlRcFormworkCut2d::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                              const OdGePoint3d& last, const OdGeMatrix3d& view,
                                              OdGePoint3dArray& points, OdIntArray& geomIds) const {
  assertReadEnabled();
  if (marker <= 0 || m_shapes.isEmpty()) return eOk;
  const int32_t index = m_drawContext.traits().subEntityIndexAt(marker);
  // The index comes from the last draw while the picture may have been rebuilt since, so it is
  // checked against the current array before use.
  if (index < 0 || index >= static_cast<int32_t>(m_shapes.size()) || m_shapes[index].isNull()) return eOk;
  m_shapes[index]->getOsnapPoints(mode, index, pick, last, view, points, geomIds);
  return eOk;
}

OdResult YlRcFormworkCut2d::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType,
                                             const OdGePlane& projPlane, OdGePoint3dArray& points,
                                             OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const {
  assertReadEnabled();
  int32_t mineOwn = 0, theirsOwn = 0;
  const YlShEntity* mine = shapeOfMarker(thisGsMarker, mineOwn);
  // Against another entity, no marker on this side means every shape is tried, and a marker limits
  // the search to the shape it names. A marker that names no shape gives no points.
  if (other != this) {
    if (thisGsMarker <= 0) {
      for (const YlShEntityPtr& shape : m_shapes)
        if (!shape.isNull()) shape->intersectWith(other, intType, projPlane, points, 0, 0);
    } else if (mine) {
      // The other side's marker belongs to the other entity and is passed on unchanged.
      mine->intersectWith(other, intType, projPlane, points, 0, otherGsMarker);
    }
    return eOk;
  }
  const YlShEntity* theirs = shapeOfMarker(otherGsMarker, theirsOwn);
  // Within one image both picks must name a shape. Each shape then gets its own marker, since the
  // image's markers mean nothing to a single shape.
  if (thisGsMarker > 0 && otherGsMarker > 0 && mine && theirs)
    mine->intersectWith(theirs, intType, projPlane, points, mineOwn, theirsOwn);
  return eOk;
}

OdResult YlRcFormworkCut2d::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType,
                                             OdGePoint3dArray& points, OdGsMarker thisGsMarker,
                                             OdGsMarker otherGsMarker) const {
  assertReadEnabled();
  int32_t mineOwn = 0, theirsOwn = 0;
  const YlShEntity* mine = shapeOfMarker(thisGsMarker, mineOwn);
  if (other != this) {
    if (thisGsMarker <= 0) {
      for (const YlShEntityPtr& shape : m_shapes)
        if (!shape.isNull()) shape->intersectWith(other, intType, points, 0, 0);
    } else if (mine) {
      mine->intersectWith(other, intType, points, 0, otherGsMarker);
    }
    return eOk;
  }
  // As in the overload with a plane, two picks on the same image are resolved to shapes first, but
  // the pair goes to IntersectShapes.
  const YlShEntity* theirs = shapeOfMarker(otherGsMarker, theirsOwn);
  if (thisGsMarker > 0 && otherGsMarker > 0 && mine && theirs)
    IntersectShapes(mine, theirs, intType, points, mineOwn, theirsOwn);
  return eOk;
}

// ---- grips and stretch

OdResult YlRcFormworkCut2d::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  // The move methods receive only flat grip indexes and pass the same m_gripCounts along with
  // them, so the counts must belong to the points last handed out. Grips and stretch points share
  // this one member.
  return YlRcFormworkCut::getGripPoints(points, imageList(), m_gripCounts);
}

OdResult YlRcFormworkCut2d::subGetStretchPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  return YlRcFormworkCut::getStretchPoints(points, imageList(), m_gripCounts);
}

OdResult YlRcFormworkCut2d::moveImagePoints(const OdIntArray& indices, const OdGeVector3d& offset, int mode) {
  const double scale = getScale();
  // A picture of no size maps no offset back onto the cut.
  if (!(scale > 0.0) || !std::isfinite(scale)) return eOk;
  // The offset is measured on the picture and the cut is at full size: at scale 0.02 a drag of 1
  // moves the cut by 1 / 0.02 = 50. The frame goes along because the offset is still in drawing
  // directions.
  const OdGeVector3d model(offset.x / scale, offset.y / scale, offset.z / scale);
  return YlRcFormworkCut::movePointsAt(indices, model, m_origin, m_xAxis, m_yAxis, m_zAxis, m_formworkCutId,
                                       m_gripCounts, mode);
}

OdResult YlRcFormworkCut2d::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  // Without an id the image's own shapes are moved. They are already at picture size, so the
  // offset is not divided by the scale.
  if (objectId().isNull()) return YlRcFormworkCut::movePointsAt(indices, offset, imageList(), m_gripCounts, kGrips);
  return moveImagePoints(indices, offset, kGrips);
}

OdResult YlRcFormworkCut2d::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  // Whole elements selected move by themselves.
  if (YlRcFormwork::isSelectWholeModel()) return eOk;
  if (objectId().isNull()) {
    stretched().clear();
    return YlRcFormworkCut::movePointsAt(indices, offset, imageList(), m_gripCounts, kStretch);
  }
  // One stretch may call this more than once for the same image. Only the first call reaches the
  // cut; a second offset of 5 at scale 0.5 would move it by 20 instead of 10.
  if (stretched().contains(objectId())) return eOk;
  stretched().append(objectId());
  return moveImagePoints(indices, offset, kStretch);
}

// ---- moving, erasing, copying

OdResult YlRcFormworkCut2d::subTransformBy(const OdGeMatrix3d& xform) {
  // Its axes, made unit one by one, would no longer be perpendicular: the image is refused as its cut is.
  if (!KeepsShapes(xform)) return eNotApplicable;
  // Outside a command (the automation's calls) only a set gripped now moves the view by itself: the
  // previous set is whatever an earlier command left, and the image would leave its view behind.
  PickfirstOrPreviousSelection selected;
  if (ActiveCommandNames().isEmpty()) selected.keepPickfirstOnly();
  assertWriteEnabled();
  // The shapes stand at the old place. Dropping them makes the next draw or measurement rebuild
  // them in the new frame, for an image without an id as well, since its array is now empty.
  destroyObjArray();
  m_origin.transformBy(xform);
  for (OdGeVector3d* axis : {&m_xAxis, &m_yAxis, &m_zAxis}) {
    axis->transformBy(xform);
    // The axes carry direction only. A scaling in xform is taken off them here and is kept by
    // m_scaleVector alone.
    makeUnit(*axis);
  }
  // Doubling the image turns (0.02, 0, 0) into a vector of length 0.04, so getScale follows; a
  // rotation changes the direction and leaves the scale alone. A translation has no effect on a
  // vector.
  m_scaleVector.transformBy(xform);
  if (objectId().isNull()) return eOk;
  // The view moves by itself when selected; a fresh copy's first move is its own; moving together with
  // the view already, the move is not passed on again.
  if (selected.contains(m_cutViewId) || m_freshClone || m_movingItsView) {
    // The mark covers one move only: from the next one on, the copy moves its view like any other
    // image.
    m_freshClone = false;
    return eOk;
  }
  PvReoDbObjectPointer<OdDbEntity> view(m_cutViewId, OdDb::kForWrite);
  if (view.openStatus() != eOk) return eOk;
  // Moving the view can lead back into this method for the same image. The flag makes that inner
  // call stop before it would move the view again.
  m_movingItsView = true;
  view.object()->transformBy(xform);
  m_movingItsView = false;
  return eOk;
}

OdResult YlRcFormworkCut2d::subErase(bool erasing) {
  // A fresh copy is not the view's yet; an undo restores the view's list with the view.
  if (!m_freshClone && !isUndoing()) {
    // The view is told before the base class changes the erased state, and un-erasing goes the
    // same way with erasing false. If the view cannot be opened the image is still erased.
    PvReoDbObjectPointer<YlTzEntity> view(m_cutViewId, OdDb::kForWrite);
    if (view.openStatus() == eOk && view.object()->numRefs() < 3) view.object()->notifyErase(this, erasing);
  }
  return OdDbEntity::subErase(erasing);
}

OdDbObjectPtr YlRcFormworkCut2d::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  const PickfirstOrPreviousSelection selected;
  // The image clones its view below, and the view's cloning may ask for the image again; an image
  // that already has a clone in the map returns null, which ends the circle and prevents
  // duplicates.
  if (HasValidClone(idMap, objectId())) return OdDbObjectPtr();
  YlRcFormworkCut2dPtr copy = YlRcFormworkCut2d::cast(isA()->create());
  if (copy.isNull()) return OdDbObjectPtr();
  // A deep-clone filer carries no picture.
  if (CloneRecordInto(this, copy.get(), owner, idMap, isPrimary, isPrimary).isNull()) return OdDbObjectPtr();
  // Until its first move the copy passes neither moves nor erasures to a view, so placing or
  // dropping it leaves the source's view alone.
  copy->m_freshClone = true;
  // A selected view is cloned by the command itself; only an unselected one has to be brought
  // along from here.
  if (!selected.contains(m_cutViewId)) {
    PvReoDbObjectPointer<OdDbEntity> view(m_cutViewId, OdDb::kForRead);
    if (view.openStatus() == eOk) view.object()->deepClone(idMap, owner, isPrimary);
  }
  return OdDbObjectPtr(copy.get());
}

// ---- properties: with the sub-entities, the 3D cut takes them too

template <class Change>
void YlRcFormworkCut2d::passTo3dCut(bool doSubents, Change change) {
  // The picture takes its color, linetype and lineweight from the cut's shapes, so a change meant
  // for the sub-entities has to be made there to show up at the next draw. A cut that cannot be
  // opened is passed over, and the image's own property is still set by the caller.
  if (!doSubents) return;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutId, OdDb::kForWrite);
  if (cut.openStatus() == eOk) change(cut.object());
}

void YlRcFormworkCut2d::setColor(const OdCmColor& color, bool doSubents) {
  passTo3dCut(doSubents, [&](YlRcFormworkCut* cut) { cut->setColor(color, true); });
  OdDbEntity::setColor(color, doSubents);
}

void YlRcFormworkCut2d::setColorIndex(OdUInt16 colorIndex, bool doSubents) {
  passTo3dCut(doSubents, [&](YlRcFormworkCut* cut) { cut->setColorIndex(colorIndex, true); });
  OdDbEntity::setColorIndex(colorIndex, doSubents);
}

void YlRcFormworkCut2d::setLayer(const OdDbObjectId& layerId, bool doSubents) {
  passTo3dCut(doSubents, [&](YlRcFormworkCut* cut) { cut->setLayer(layerId, true); });
  OdDbEntity::setLayer(layerId, doSubents);
}

void YlRcFormworkCut2d::setLayer(const OdString& layerName, bool doSubents) {
  passTo3dCut(doSubents, [&](YlRcFormworkCut* cut) { cut->setLayer(layerName, true); });
  OdDbEntity::setLayer(layerName, doSubents);
}

void YlRcFormworkCut2d::setLinetype(const OdDbObjectId& linetypeId, bool doSubents) {
  passTo3dCut(doSubents, [&](YlRcFormworkCut* cut) { cut->setLinetype(linetypeId, true); });
  OdDbEntity::setLinetype(linetypeId, doSubents);
}

void YlRcFormworkCut2d::setLinetype(const OdString& linetypeName, bool doSubents) {
  passTo3dCut(doSubents, [&](YlRcFormworkCut* cut) { cut->setLinetype(linetypeName, true); });
  OdDbEntity::setLinetype(linetypeName, doSubents);
}

void YlRcFormworkCut2d::setLinetypeScale(double scale, bool doSubents) {
  passTo3dCut(doSubents, [&](YlRcFormworkCut* cut) { cut->setLinetypeScale(scale, true); });
  OdDbEntity::setLinetypeScale(scale, doSubents);
}

// ---- UCS and view

void YlRcFormworkCut2d::setUcs() const {
  assertReadEnabled();
  // Works on copies because the method is const and the stored axes may not be unit vectors, which
  // a UCS needs.
  OdGeVector3d x = m_xAxis, y = m_yAxis, z = m_zAxis;
  makeUnit(x);
  makeUnit(y);
  makeUnit(z);
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(m_origin, x, y, z);
  ovedSetCurrentUCS(ucs);
}

void YlRcFormworkCut2d::setView(bool force) const {
  setUcs();
  // The UCS has been set by now in either case; only the change of view is skipped when the active
  // view already looks along the z axis.
  if (!force && ActiveViewLooksAlong(m_zAxis)) return;
  OdGeExtents3d extents;
  subGetGeomExtents(extents);
  LookAtFrame(m_origin, m_xAxis, m_yAxis, m_zAxis, extents, false);
}

// ---- records

void YlRcFormworkCut2d::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  // dwgInFields reads these values back in exactly this order, so a change here needs the same
  // change there and a new class version.
  filer->wrInt32(kCut2dLevel);
  filer->wrInt32(m_classVersion);
  // A soft pointer does not keep the cut from being purged, while the hard pointer to the view
  // below does protect it and is followed when objects are cloned to another drawing.
  filer->wrSoftPointerId(m_formworkCutId);
  filer->wrPoint3d(m_origin);
  filer->wrVector3d(m_xAxis);
  filer->wrVector3d(m_yAxis);
  filer->wrVector3d(m_zAxis);
  filer->wrVector3d(m_scaleVector);
  filer->wrHardPointerId(m_cutViewId);
  // Only an in-memory copy carries the picture with it.
  if (filer->filerType() != OdDb::kCopyFiler) return;
  filer->wrInt32(static_cast<OdInt32>(m_gripCounts.size()));
  for (OdInt32 n : m_gripCounts) filer->wrInt32(n);
  OdInt32 shapes = 0;
  // Null shapes are not written, so the count leaves them out: five entries with one null give the
  // count 4 and four blocks. Writing the array size would send the reader past the end.
  for (const YlShEntityPtr& shape : m_shapes) shapes += shape.isNull() ? 0 : 1;
  filer->wrInt32(shapes);
  for (const YlShEntityPtr& shape : m_shapes) {
    if (shape.isNull()) continue;
    // The class name goes first because the reader must create an object of that class before it
    // can read the block.
    filer->wrString(shape->isA()->name());
    shape->grDwgOutFields(filer);
  }
}

OdResult YlRcFormworkCut2d::dwgInFields(OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kIdXlateFiler) assertWriteEnabled();
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // Read whole, then kept: a record that breaks off leaves the 2D cut as it was.
  struct Fields {
    OdDbObjectId cut, view;
    OdGePoint3d origin;
    OdGeVector3d x, y, z, scale;
    OdArray<OdInt32> counts;
    OdArray<YlShEntityPtr> shapes;
  } read;
  const bool copy = filer->filerType() == OdDb::kCopyFiler;
  res = ylsh::guarded([&]() -> OdResult {
    filer->rdInt32();
    m_classVersion = filer->rdInt32();
    // A record from a newer version is not interpreted; this result makes the database keep the
    // object as a proxy.
    if (m_classVersion > kCut2dVersion) return eMakeMeProxy;
    read.cut = filer->rdSoftPointerId();
    read.origin = filer->rdPoint3d();
    read.x = filer->rdVector3d();
    read.y = filer->rdVector3d();
    read.z = filer->rdVector3d();
    read.scale = filer->rdVector3d();
    read.view = filer->rdHardPointerId();
    if (!copy) return eOk;
    const OdInt32 n = filer->rdInt32();
    // Each count takes 4 bytes, so 1000 counts need 4000 bytes still to come; a damaged number
    // fails here and not after a long loop. The widening comes before the multiplication, as 2^30
    // * 4 no longer fits in 32 bits.
    if (n < 0 || static_cast<OdUInt64>(n) * 4 > ylsh::remainingBytes(filer)) return eInvalidInput;
    for (OdInt32 i = 0; i < n; ++i) read.counts.append(filer->rdInt32());
    const OdInt32 m = filer->rdInt32();
    // A shape takes at least one byte, so more shapes than bytes left cannot be right. This is a
    // rough upper limit; a block that is cut short shows up in its own read.
    if (m < 0 || static_cast<OdUInt64>(m) > ylsh::remainingBytes(filer)) return eInvalidInput;
    OdRxDictionaryPtr classes = odrxClassDictionary();
    for (OdInt32 i = 0; i < m; ++i) {
      const OdString name = filer->rdString();
      OdRxClass* c = classes.isNull() ? nullptr : OdRxClass::cast(classes->getAt(name)).get();
      YlShEntityPtr shape = c ? YlShEntity::cast(c->create()) : YlShEntityPtr();
      // A block of an unknown class cannot be stepped over: the rest of the picture stays unread.
      if (shape.isNull()) break;
      const OdResult shapeRead = shape->grDwgInFields(filer);
      // Unlike an unknown class, which keeps the shapes read so far, a known shape that fails to
      // read rejects the whole record.
      if (shapeRead != eOk) return shapeRead;
      read.shapes.append(shape);
    }
    return eOk;
  });
  if (res != eOk) return res;
  m_formworkCutId = read.cut;
  m_origin = read.origin;
  m_xAxis = read.x;
  m_yAxis = read.y;
  m_zAxis = read.z;
  m_scaleVector = read.scale;
  m_cutViewId = read.view;
  // Other filers bring no picture; the present shapes stay until the next draw or measurement of a
  // placed image rebuilds them from the fields just set.
  if (!copy) return eOk;
  destroyObjArray();
  // An empty list in the record leaves the present grip counts in place.
  if (!read.counts.isEmpty()) m_gripCounts = read.counts;
  m_shapes = read.shapes;
  return eOk;
}

void YlRcFormworkCut2d::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dxfOutFields(filer);
}

// The entity's part is all that is written (layer, colour...): it is read back, the cut's own fields stay.
OdResult YlRcFormworkCut2d::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }

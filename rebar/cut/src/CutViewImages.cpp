// What a cut view takes along: erased, its texts, bar cuts, 2D formwork cuts, marks and own formwork cut go
// with it (and the bar cuts and 2D cuts come back with it); moved and copied, its 2D formwork cuts follow.
#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "BarCutEditing.h"
#include "BarGeometry.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "FormworkClone.h"
#include "LayerLocks.h"
#include "OdError.h"
#include "OvEdSelectionSet.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewReactors.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

bool commandIs(const char16_t* name) { return OdString(OutermostActiveCommand().c_str()).iCompare(OdString(name)) == 0; }

// Whether the pick-first or previous selection holds cut views only. Read once per change of the selection
// (ovedSelectionSerial): ROTATE or SCALE of many views asks it once per view.
bool OnlyCutViewsSelected() {
  static uint64_t serial = 0;
  static const OdDbDatabase* readIn = nullptr;
  static OdArray<OdDbObjectId>* others = new OdArray<OdDbObjectId>;
  const uint64_t now = ovedSelectionSerial();
  OdDbHostAppServices* services = oddbHostAppServices();
  const OdDbDatabase* database = services ? services->workingDatabase() : nullptr;
  if (now == 0 || now != serial || database != readIn) {
    readIn = database;
    OdDbObjectIdArray selected;
    GetPickfirstOrPreviousIds(selected);
    others->clear();
    for (const OdDbObjectId& id : selected) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) == eOk && !object.isNull() && !object->isKindOf(YlRcCutView::desc()))
        others->append(id);
    }
    // Reading the previous set makes it the previous set again: the serial after the reading is the key.
    serial = ovedSelectionSerial();
  }
  // An object that no longer opens (erased) no longer counts, as when the selection is read.
  for (const OdDbObjectId& id : static_cast<const OdArray<OdDbObjectId>&>(*others)) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) == eOk && !object.isNull() && !object->isKindOf(YlRcCutView::desc()))
      return false;
  }
  return true;
}

// Whether another live view of the formwork pictures the cut: a copy of a section view shows the section its
// source laid, which then outlives the source.
bool PicturedByAnotherView(const OdDbObjectId& formworkId, const OdDbObjectId& self, const OdDbObjectId& cutId) {
  OdArray<OdDbObjectId> views;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
    if (formwork.openStatus() != eOk) return false;
    formwork.object()->getCutViews(views);
  }
  for (const OdDbObjectId& id : views) {
    if (id == self) continue;
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
    if (view.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> images;
    view.object()->getFormworkCuts2d(images);
    for (const OdDbObjectId& i : images) {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(i, OdDb::kForRead);
      if (image.openStatus() == eOk && image.object()->get3dCut() == cutId) return true;
    }
  }
  return false;
}

// Commands that transform each picked object once: a description they take along with one view is not
// taken again by another of the views it describes.
bool movesEachOnce(const std::u16string& command) {
  return command == u"MOVE" || command == u"ROTATE" || command == u"SCALE" || command == u"MIRROR";
}

// Where the descriptions ask whether their text lies in the views they go with.
bool asksPlaces(const std::u16string& command) { return movesEachOnce(command); }

// The view's frame; while it has none (none, or four origins until a command frames it) the box its frame would
// take around its content, a tenth of its size added around.
CutViewMotion::Place placeOf(const YlRcCutView& view) {
  CutViewMotion::Place place;
  const OdGePoint3dArray corners = view.getCorners();
  if (corners.length() >= 3 &&
      std::any_of(corners.begin(), corners.end(), [&](const OdGePoint3d& p) { return !p.isEqualTo(corners[0]); })) {
    place.frame = corners;
    return place;
  }
  OdGeExtents3d box;
  if (view.getGeomExtents(box) != eOk || !box.isValidExtents()) return place;
  const OdGeVector3d size = box.maxPoint() - box.minPoint();
  const double margin = std::max(size.x, size.y) / 10.0;
  place.box.set(box.minPoint() - OdGeVector3d(margin, margin, 0.0), box.maxPoint() + OdGeVector3d(margin, margin, 0.0));
  return place;
}

// The views moving while no command runs (the automation's calls), innermost last, each with its place before
// it moved: no selection names them, so the descriptions they take along learn here that they are carried.
struct CarriedNow {
  const OdDbStub* view;
  CutViewMotion::Place place;
};
std::vector<CarriedNow>& carriedNow() {
  static std::vector<CarriedNow> views;
  return views;
}
const CarriedNow* carriedNowOf(const OdDbObjectId& id) {
  for (const CarriedNow& carried : carriedNow())
    if (carried.view == id.stub()) return &carried;
  return nullptr;
}
// Notes the view, as it lies before it moves, for as long as it moves.
class CarryingNow {
public:
  explicit CarryingNow(const YlRcCutView& view) { carriedNow().push_back({view.objectId().stub(), placeOf(view)}); }
  ~CarryingNow() { carriedNow().pop_back(); }
  CarryingNow(const CarryingNow&) = delete;
  CarryingNow& operator=(const CarryingNow&) = delete;
};

}  // namespace

bool CutViewMotion::Place::holds(const OdGePoint3d& point) const {
  if (!frame.isEmpty()) {
    bool inside = false;  // even-odd crossings in the XY plane
    for (unsigned i = 0, j = frame.length() - 1; i < frame.length(); j = i++) {
      const OdGePoint3d& a = frame[i];
      const OdGePoint3d& b = frame[j];
      if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    return inside;
  }
  return box.isValidExtents() && point.x >= box.minPoint().x && point.x <= box.maxPoint().x &&
         point.y >= box.minPoint().y && point.y <= box.maxPoint().y;
}

// The view, kept open in `object`: for read, or for notify while the command has it open for write.
static const YlRcCutView* openedView(const OdDbObjectId& id, OdDbObjectPtr& object) {
  OdResult status = id.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
  return status == eOk ? YlRcCutView::cast(object).get() : nullptr;
}

bool CutViewHeldBeforeMotion(const OdDbObjectId& id, const OdGePoint3d& point) {
  if (const CarriedNow* carried = carriedNowOf(id)) return carried->place.holds(point);
  // The view's own drawing's record: automation moves views of drawings that are not current.
  YlRcDocData* data = DocDataOfDatabase(id.database());
  if (data) {
    const auto kept = data->viewMotion.places.find(id.stub());
    if (kept != data->viewMotion.places.end()) return kept->second.holds(point);
  }
  // Not moved yet in this command: as it lies now.
  OdDbObjectPtr object;
  const YlRcCutView* view = openedView(id, object);
  if (!view) return false;
  const CutViewMotion::Place place = placeOf(*view);
  const bool holds = place.holds(point);
  if (data) data->viewMotion.places.emplace(id.stub(), place);
  return holds;
}

bool CutViewCarriedBy(const OdDbObjectId& id, const PickfirstOrPreviousSelection& selection) {
  if (id.isNull()) return false;
  if (carriedNowOf(id) || selection.contains(id)) return true;
  OdDbObjectPtr object;
  const YlRcCutView* view = openedView(id, object);
  if (!view) return false;
  OdArray<OdDbObjectId> images;
  view->getFormworkCuts2d(images);
  return std::any_of(images.begin(), images.end(), [&](const OdDbObjectId& image) { return selection.contains(image); });
}

void YlRcCutView::appendCutCuts2d(OdDbObjectId id) {
  assertWriteEnabled();
  m_formworkCut2dIds.append(id);
}

OdResult YlRcCutView::subErase(bool erasing) {
  const OdResult result = OdDbEntity::subErase(erasing);
  // An undo brings back each object of the view by itself.
  if (result != eOk || isUndoing() || CutViewUndoRedoRunning()) return result;
  // The section laid for the view goes with it. Its id is not filed: a view read from a file finds it as the
  // formwork's temporary cut one of its images pictures, which only the view that laid it shows. Found
  // before the images are told, as they erase themselves.
  OdDbObjectId ownCut = m_tempFormworkCutId;
  if (ownCut.isNull() && erasing) {
    for (const OdDbObjectId& id : m_formworkCut2dIds) {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForRead);
      if (image.openStatus() != eOk) continue;
      PvReoDbObjectPointer<YlRcFormworkCut> cut(image.object()->get3dCut(), OdDb::kForRead);
      if (cut.openStatus() == eOk && cut.object()->isTempCut()) {
        ownCut = cut.object()->objectId();
        break;
      }
    }
    if (ownCut.isNull()) ownCut = m_ownCutOfErasedImage;
  }
  // The content may lie on locked layers: they are locked again afterwards.
  OdDbObjectIdArray unlocked;
  UnlockLayers(OdDbObjectId(), &unlocked);
  const std::u16string command = BarCutEditing::RunningCommand();
  // Brought back, the view gives back what its erase took along, and only that: a text or mark erased
  // before by itself stays erased.
  const OdArray<OdDbObjectId> takenAlong = m_erasedAlong;
  m_erasedAlong.clear();
  auto takeAlong = [&](const OdDbObjectId& id) {
    if (erasing) m_erasedAlong.append(id);
  };
  // The explode of the whole drawing into plain entities keeps the texts.
  if (command != u"YLRCDRAWINGEXPLODE" && erasing && !m_titleTextId.isNull()) {
    OdDbObjectId element;
    getDrawElement(nullptr, 0, element);
    for (const OdDbObjectId& id : {m_titleTextId, m_scaleLabelId, element}) {
      PvReoDbObjectPointer<OdDbEntity> text(id, OdDb::kForWrite);
      if (text.openStatus() != eOk) continue;
      text.object()->erase(true);
      takeAlong(id);
    }
  }
  if (m_barCutIds) {
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
      PvReoDbObjectPointer<YlTzEntity> bar(id, OdDb::kForWrite, true);
      if (bar.openStatus() == eOk) bar.object()->notifyErase(this, erasing);
    }
  }
  if (erasing && command == u"EXPLODE") {
    // The outlines stay in the drawing as plain entities; the 2D cuts are not told.
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(m_formworkCut2dIds)) {
      PvReoDbObjectPointer<OdDbEntity> image(id, OdDb::kForWrite);
      if (image.openStatus() != eOk) continue;
      OdRxObjectPtrArray pieces;
      if (image.object()->explode(pieces) != eOk) continue;
      for (const OdRxObjectPtr& piece : pieces) {
        OdDbEntityPtr entity = OdDbEntity::cast(piece);
        OdDbObjectId added;
        if (!entity.isNull()) AppendEntityToSpace(entity.get(), added, u"*Model_Space", 1);
      }
    }
  } else {
    const OdArray<OdDbObjectId> images = m_formworkCut2dIds;
    for (unsigned i = images.size(); i-- > 0;) {
      PvReoDbObjectPointer<YlTzEntity> image(images[i], OdDb::kForWrite, true);
      if (image.openStatus() == eOk) image.object()->notifyErase(this, erasing);
    }
  }
  OdArray<OdDbObjectId> marks = m_cutLineIds;
  if (!m_ownerMarkId.isNull()) marks.append(m_ownerMarkId);
  for (const OdDbObjectId& id : marks) {
    const bool back = !erasing && takenAlong.contains(id);
    PvReoDbObjectPointer<YlRcCutViewMark> mark(id, OdDb::kForWrite, back);
    if (mark.openStatus() != eOk || mark.object()->isErased() != back) continue;
    mark.object()->pushEraseCheck();
    mark.object()->erase(erasing);
    mark.object()->popEraseCheck();
    takeAlong(id);
  }
  if (!m_formworkId.isNull()) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForWrite);
    if (formwork.openStatus() == eOk) formwork.object()->notifyErase(this, erasing);
  }
  if (!erasing && ownCut.isNull()) {
    for (const OdDbObjectId& id : takenAlong)
      if (PvReoDbObjectPointer<YlRcFormworkCut>(id, OdDb::kForRead, true).openStatus() == eOk) ownCut = id;
  }
  if (!ownCut.isNull() && !(erasing && PicturedByAnotherView(m_formworkId, objectId(), ownCut))) {
    const bool back = !erasing && takenAlong.contains(ownCut);
    PvReoDbObjectPointer<YlRcFormworkCut> cut(ownCut, OdDb::kForWrite, back);
    if (cut.openStatus() == eOk && cut.object()->isErased() == back) {
      cut.object()->erase(erasing);
      takeAlong(ownCut);
    }
  }
  // The rest it took along are its texts.
  for (const OdDbObjectId& id : erasing ? OdArray<OdDbObjectId>() : takenAlong) {
    PvReoDbObjectPointer<OdDbEntity> text(id, OdDb::kForWrite, true);
    if (text.openStatus() == eOk && text.object()->isErased()) text.object()->erase(false);
  }
  LockLayers(unlocked);
  return result;
}

OdResult YlRcCutView::subTransformBy(const OdGeMatrix3d& xform) {
  // The view's frame, its pictures and its bar cuts cannot take an unequal scaling or a shear.
  if (!KeepsShapes(xform)) return eNotApplicable;
  // A copy whose formwork was copied with it takes its cut along once.
  if (m_transCutPlanes) {
    m_cutPlane.transformBy(xform);
    m_depthPlane.transformBy(xform);
    m_depthView.transformBy(xform);
    keepPlanesAsRead();
  }
  m_transCutPlanes = false;
  OdGeMatrix3d m = xform;
  m(2, 3) = 0.0;
  return transformBy(m, false, false);
}

OdResult YlRcCutView::transformBy(const OdGeMatrix3d& m, bool includeSelf, bool keepOrigin) {
  assertWriteEnabled();
  setFrameMoved(false);
  // Moved alone, or with the selection: asked id by id, never copied.
  PickfirstOrPreviousSelection selection;
  const OdDbObjectId self = objectId();
  auto isMoved = [&](const OdDbObjectId& id) { return includeSelf ? id == self : selection.contains(id); };
  const bool inDrawing = !objectId().isNull();
  const std::u16string command = m_cloned ? std::u16string() : BarCutEditing::RunningCommand();
  // Outside a command the view itself tells the descriptions it takes along that it carries them.
  std::optional<CarryingNow> carrying;
  if (!m_cloned && command.empty() && inDrawing) carrying.emplace(*this);
  if (!keepOrigin) m_origin.transformBy(m);
  // The scale factor takes a scaling; the axes and the insert vector only turn, or the view's content would
  // be scaled twice over when it is placed by them.
  const double scale = m.scale();
  auto turned = [&](OdGeVector3d& v) {
    v.transformBy(m);
    if (scale > 0.0) v /= scale;
  };
  for (OdGeVector3d& axis : m_axes) turned(axis);
  m_scaleFactor *= scale;
  // Moved while no command runs (the automation's Move), the view goes with the objects gripped now only:
  // the previous set is whatever an earlier command left, and its cuts and descriptions would stay behind.
  // Gripped with them, its caller moves the gripped objects one by one; not gripped itself, it is moved alone
  // and a gripped cut or description moves with it.
  if (!m_cloned && command.empty()) {
    selection.keepPickfirstOnly();
    if (!selection.contains(self)) selection.clear();
  }
  YlRcDocData* record = movesEachOnce(command) && inDrawing ? DocDataOfDatabase(database()) : nullptr;
  // Taken before anything of the view moves.
  if (record && asksPlaces(command) && !record->viewMotion.places.count(objectId().stub()))
    record->viewMotion.places.emplace(objectId().stub(), placeOf(*this));
  // A view filed without a frame has none to move: it shows the frame of its content, which moves.
  if (framed()) {
    for (OdGePoint3d& corner : *m_corners) corner.transformBy(m);
    if (inDrawing) setFrameMoved(true);
  }
  if (m_cloned) {
    // A copy's first move: the copies of its content are placed by the command itself, the insert vector
    // turned as for any move.
    m_cloned = false;
    turned(m_insertVec);
    return eOk;
  }
  const bool hasBars = m_barCutIds && !m_barCutIds->isEmpty() && inDrawing;
  // A bar cut moved with its view takes no scaling itself: the view, scaled, draws it afresh at its new
  // scale and place, as it draws a cut it has just made.
  const bool scaled = std::fabs(scale - 1.0) > 1e-8;
  OdArray<OdDbObjectId> toPlace;
  if (hasBars) {
    // A description shared by several bar cuts moves once, and once in the command however many of the
    // views it describes move.
    std::unordered_set<const OdDbStub*> own;
    std::unordered_set<const OdDbStub*>& moved = record ? record->viewMotion.descriptions : own;
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
      PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
      if (bar.openStatus() != eOk) continue;
      if (const OdArray<OdDbObjectId>* descriptions = bar.object()->getDescIdArr()) {
        for (const OdDbObjectId& d : OdArray<OdDbObjectId>(*descriptions)) {
          if (isMoved(d) || !moved.insert(d.stub()).second) continue;
          PvReoDbObjectPointer<OdDbEntity> description(d, OdDb::kForWrite);
          if (description.openStatus() == eOk) description.object()->transformBy(m);
        }
      }
      if (command == u"MOVE" || command == u"GRIP_STRETCH" || !isMoved(id)) {
        // The bar cut's own move may open the view.
        downgradeOpen();
        bool withView = false;
        if (bar.object()->transformBy(m, true, false, withView) != eOk && scaled) toPlace.append(id);
        bar.object()->downgradeOpen();
        upgradeOpen();
      }
    }
  }
  if (inDrawing) {
    OdArray<OdDbObjectId> done;
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(m_formworkCut2dIds)) {
      if (isMoved(id) || done.contains(id)) continue;
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForWrite);
      if (image.openStatus() != eOk || image.object()->isMovingItsView()) continue;
      // Moved by its view, the 2D cut does not move the view again.
      image.object()->setMovingItsView(true);
      image.object()->transformBy(m);
      image.object()->setMovingItsView(false);
      done.append(id);
    }
  }
  if (!m_titleTextId.isNull() && inDrawing) {
    OdDbObjectId element;
    getDrawElement(nullptr, 0, element);
    for (const OdDbObjectId& id : {m_titleTextId, m_scaleLabelId, element}) {
      if (id.isNull() || isMoved(id)) continue;
      PvReoDbObjectPointer<OdDbEntity> text(id, OdDb::kForWrite);
      if (text.openStatus() == eOk) text.object()->transformBy(m);
    }
  }
  // The cut lines drawn in the view go with it; the views made from them keep their cuts.
  if (inDrawing) {
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(m_cutLineIds)) {
      if (isMoved(id)) continue;
      PvReoDbObjectPointer<YlRcCutViewMark> mark(id, OdDb::kForWrite);
      if (mark.openStatus() == eOk) mark.object()->transformBy(m, false);
    }
  }
  // Without bar cuts the insert vector still turns: the cuts and images the view places later go by it.
  if (!hasBars) {
    turned(m_insertVec);
    return eOk;
  }
  // The descriptions and dimensions of the bars hear of the move, unless the command copies.
  bool notify = !isMoved(self);
  const bool copying = command == u"COPY" || command == u"MIRROR" || command == u"ARRAY" || command == u"YLRCCOPYALL";
  // With more than views selected the command moves what it selected itself; the rest still hears of it.
  // A selected bar cut tells nobody while its view moves, so its dimensions hear it from the view alone.
  bool leaveSelected = false;
  if (!notify) {
    notify = true;
    // Whether only views move with it; moved alone it is one itself, and a copy or a move does not ask.
    if (!includeSelf && !copying && command != u"MOVE") leaveSelected = !OnlyCutViewsSelected();
  }
  if (copying) notify = false;
  if (command == u"MOVE") notify = true;
  turned(m_insertVec);
  for (const OdDbObjectId& id : toPlace) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() == eOk) placeInView(bar.object(), nullptr);
  }
  if (!notify) return eOk;
  OdGeMatrix3d motion = m;
  OdArray<void*> data;
  data.append(&motion);
  OdArray<OdDbObjectId> told;
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    if (bar.openStatus() != eOk) continue;
    if (const OdArray<OdDbObjectId>* descriptions = bar.object()->getDescIdArr())
      for (const OdDbObjectId& d : OdArray<OdDbObjectId>(*descriptions)) {
        // Scaled, the cuts tell no description: a selected one the command moved before them follows them here.
        // Without the motion: the view or the command moved each one with its leaders' offsets already.
        if (leaveSelected && isMoved(d) && !scaled) continue;
        PvReoDbObjectPointer<YlTzEntity> description(d, OdDb::kForWrite);
        if (description.openStatus() == eOk) description.object()->notifyChange(bar.object(), nullptr);
      }
    if (const OdArray<OdDbObjectId>* dimensions = bar.object()->getDimIdArr())
      for (const OdDbObjectId& d : OdArray<OdDbObjectId>(*dimensions)) {
        if (told.contains(d) || (leaveSelected && isMoved(d))) continue;
        PvReoDbObjectPointer<YlTzEntity> dimension(d, OdDb::kForWrite);
        if (dimension.openStatus() != eOk) continue;
        dimension.object()->notifyChange(bar.object(), &data);
        told.append(d);
      }
  }
  return eOk;
}

OdResult YlRcCutView::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  const OdGePoint3dArray corners = askedFrame();
  if (corners.size() >= 3) points.append(corners[0] + (corners[2] - corners[0]) / 2.0);
  return eOk;
}

OdResult YlRcCutView::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (!indices.contains(0)) return eOk;
  return transformBy(OdGeMatrix3d::translation(offset), true, false);
}

OdDbObjectPtr YlRcCutView::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  const bool wholeView = commandIs(u"YLRCCOPYALL");
  const PickfirstOrPreviousSelection moved;
  if (HasValidClone(idMap, objectId())) return OdDbObjectPtr();
  YlRcCutViewPtr copy = YlRcCutView::cast(isA()->create());
  if (copy.isNull()) return OdDbObjectPtr();
  copy->m_cloned = true;
  const OdDbObjectId copyId = CloneRecordInto(this, copy.get(), owner, idMap, isPrimary, isPrimary);
  if (copyId.isNull()) return OdDbObjectPtr();
  // Copies of the content, listed by the copy as the mapping names them.
  // The list is handed each copy's id and the copy when it was made just now and is still open.
  auto copyEach = [&](const OdArray<OdDbObjectId>& sources, auto list) {
    for (const OdDbObjectId& id : sources) {
      OdDbObjectPtr source;
      if (id.openObject(source, OdDb::kForRead) != eOk || source.isNull()) continue;
      const OdDbObjectPtr made = source->deepClone(idMap, owner, true);
      OdDbIdPair pair(id);
      if (idMap.compute(pair) && !pair.value().isNull())
        list(pair.value(), !made.isNull() && made->objectId() == pair.value() ? made.get() : nullptr);
    }
  };
  if (!wholeView) {
    const OdArray<OdDbObjectId> bars = m_barCutIds ? *m_barCutIds : OdArray<OdDbObjectId>();
    if (copy->m_barCutIds) copy->m_barCutIds->clear();
    copyEach(bars, [&](const OdDbObjectId& made, OdDbObject* open) {
      copy->appendBarCutId(made);
      // Flagged while the new copy is still open: opening it again would cost it an undo image.
      if (YlRcBarCut* cut = YlRcBarCut::cast(open).get(); cut && cut->isWriteEnabled()) {
        cut->setIsCutViewCloned(1);
        return;
      }
      PvReoDbObjectPointer<YlRcBarCut> bar(made, OdDb::kForWrite);
      if (bar.openStatus() == eOk) bar.object()->setIsCutViewCloned(1);
    });
  }
  copy->m_formworkCut2dIds.clear();
  copyEach(m_formworkCut2dIds,
           [&](const OdDbObjectId& made, OdDbObject*) { copy->m_formworkCut2dIds.append(made); });
  // The element lists the copy only in its own space: a copy put into a block (BLOCK) is no view of it, and
  // listed it would be told of the element's bars at the command's end (an erased bar erasing its cut there).
  if (!wholeView && !moved.contains(m_formworkId)) {
    OdDbObjectId space;
    {
      PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForRead);
      if (formwork.openStatus() == eOk) space = formwork.object()->ownerId();
    }
    if (owner && !space.isNull() && space == owner->objectId()) {
      PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForWrite);
      if (formwork.openStatus() == eOk) formwork.object()->appendCutView(copyId);
    }
  }
  return OdDbObjectPtr(copy.get());
}

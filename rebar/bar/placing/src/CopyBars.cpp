// Copying the bars shown in one cut view into another: each picked bar cut's reference copied, moved
// from the source element cut to the target one and registered there; other picked objects follow the
// 2D alignment of the two views.
#include "BarCommandState.h"
#include "BarGeometry.h"
#include "BarInsertCommon.h"
#include "BarModelSpace.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"

namespace {

constexpr int kPickAgain = 353;
constexpr int kDeclined = 5;
constexpr int kLockedLayer = 95;

// The view frame a copy works in: the 2D frame of the view, the element's directions it shows along its
// x and y, its cut plane and depth, and the inverse of its element cut matrix.
struct ViewFrame {
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  OdGeVector3d planeX, planeY;
  OdGeVector3d depth;
  OdDbObjectIdArray formCuts;
  OdGeMatrix3d toElement;
  OdGePlane plane;
};

void readFrame(const YlRcCutView& view, ViewFrame& frame, bool projectOrigin) {
  view.getCoordSystem(frame.origin, frame.x, frame.y, frame.z);
  frame.plane = view.getCutPlane();
  frame.depth = view.getCutDepthView();
  if (!frame.depth.isZeroLength()) frame.depth.normalize();
  view.getFormCuts(frame.formCuts);
  OdGeMatrix3d cutMatrix;
  const bool matrixMade = !frame.formCuts.isEmpty() && view.makeCutMatrix(frame.formCuts[0], cutMatrix, projectOrigin);
  SafeInverse(frame.toElement, cutMatrix, OdGeTol(1e-10));
  // The in-plane directions come from the cut matrix, made of the formwork cut's frame, which carries a
  // turn of the element or of the view about the normal; the cut plane, filed as its point and normal,
  // does not. A view without a cut matrix or a frame keeps the plane's.
  OdGePoint3d planeOrigin;
  frame.plane.getCoordSystem(planeOrigin, frame.planeX, frame.planeY);
  if (!matrixMade) return;
  OdGeVector3d shownX = OdGeVector3d(frame.x).transformBy(frame.toElement),
               shownY = OdGeVector3d(frame.y).transformBy(frame.toElement);
  if (shownX.isZeroLength() || shownY.isZeroLength() || shownX.isParallelTo(shownY)) return;
  frame.planeX = shownX.normalize();
  frame.planeY = shownY.normalize();
}

// A view of no depth (a depth grip dragged onto the cut line, or a file that says so) gives no frame to
// move bars from or into: the move would not invert, or would flatten each copy's normal to zero.
bool hasDepth(const ViewFrame& frame) {
  if (!frame.depth.isZeroLength()) return true;
  ovPrintf(u"-> Failed: YlRcCutView::getCutDepthView(%s).\n", orvaErrorStatusText(eDegenerateGeometry));
  return false;
}

// The entity prompt of the command: SHORTCUTMENU off for the pick. RTNORM with the entity open for read;
// 353 for Enter, 5 for anything else without a pick, or the conversion's or open's error.
int pickEntity(const OdString& prompt, OdDbObjectId& id, OdDbEntityPtr& entity) {
  for (;;) {
    int16_t menu = 0;
    GetSysVarValue(u"SHORTCUTMENU", RTSHORT, &menu);
    const int16_t off = 0;
    SetSysVarValue(u"SHORTCUTMENU", RTSHORT, &off);
    sds_initget(0, u" ");
    sds_name name{};
    sds_point at{};
    int status = sds_entsel(prompt.c_str(), name, at);
    int error = 0;
    if (status == RTERROR && GetSysVarValue(u"ERRNO", RTSHORT, &error) == 0 && error == 52) status = RTNONE;
    SetSysVarValue(u"SHORTCUTMENU", RTSHORT, &menu);
    if (status == RTERROR) continue;
    if (status == RTNONE) return kPickAgain;
    if (status != RTNORM) return kDeclined;
    const OdResult converted = ovdbGetObjectId(id, name);
    if (converted != eOk) return converted;
    PvReoDbObjectPointer<OdDbEntity> open(id, OdDb::kForRead);
    if (open.openStatus() != eOk) return open.openStatus();
    entity = open.object();
    return RTNORM;
  }
}

// The first cut view of a rebar entity; null when it is none or lies in no view.
OdDbObjectId firstViewOf(const OdDbEntity* entity) {
  const YlRcEntity* rebar = YlRcEntity::cast(entity).get();
  if (!rebar) return OdDbObjectId();
  OdDbObjectIdArray views;
  rebar->getCutViewId(views);
  return views.isEmpty() ? OdDbObjectId() : views[0];
}

// Offers the 2D images one by one until one is taken: true with its element cut.
bool offerImages(const OdDbObjectIdArray& images, OdDbObjectId& elementCut) {
  OdString keywords, keep;
  GetTextById(keywords, 51);
  GetTextById(keep, 5291);
  const OdString question = barinsert::Prompt(5257);
  for (const OdDbObjectId& imageId : images) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(imageId, OdDb::kForRead);
    if (image.openStatus() != eOk) continue;
    const OdDbObjectId cut3d = image.object()->get3dCut();
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cut3d, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      image.object()->highlight();
      ovPrintf(u"\n-> %s", cut.object()->getName() ? cut.object()->getName() : u"");
    }
    sds_initget(0, keywords.c_str());
    char16_t answer[200] = {};
    const int status = sds_getkword(question.c_str(), answer, 200);
    bool taken = status == RTNONE;
    if (status == RTNORM) {
      char16_t typed[100] = {};
      sds_getinput(typed, 100);
      taken = OdString(typed).iCompare(keep) == 0;
    }
    image.object()->unhighlight();
    if (status != RTNONE && status != RTNORM) return false;
    if (taken) {
      elementCut = cut3d;
      return true;
    }
  }
  return false;
}

}  // namespace

void TZBarInsert::copyBars() {
  if (!insertDllHandle || !barDllHandle || !setViewDllHandle) return;
  if (CallGetActualFormwork().isNull()) {
    CallMsgBoxById(5550, 16);
    return;
  }
  copyBarsToView();
}

int TZBarInsert::copyBarsToView() {
  // 1. The selection of bar cuts.
  OdString text;
  GetTextById(text, 5608);
  ovPrintf(u"%s", (OdString(u"\n") + text).c_str());
  sds_resbuf* filter = sds_buildlist(0, u"YLRCBARCUT,YLRCBARROWCUT,YLRCBARCUTRING", 0);
  sds_name set{};
  const int selected = sds_ssget(nullptr, nullptr, nullptr, filter, set);
  sds_relrb(filter);
  if (selected == RTCAN) {
    sds_ssfree(set);
    return kDeclined;
  }
  OdDbObjectIdArray ids;
  GetPickfirstOrPreviousIds(ids);
  sds_ssfree(set);

  // 2. Bar cuts and their views, and the other objects.
  OdDbObjectIdArray cuts, views, others;
  OdArray<OdDbObjectId> cutViews;
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
    if (entity.openStatus() != eOk) continue;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(entity.object()).get()) {
      cuts.append(id);
      cutViews.append(cut->getCutViewId());
      const OdDbObjectId view = cut->getCutViewId();
      if (view.isValid()) {
        views.remove(view);
        views.append(view);
      }
    } else {
      others.append(id);
    }
  }
  if (views.isEmpty()) return 0;

  // 4. One source view.
  OdDbObjectId sourceView = views[0];
  if (views.size() > 1) {
    GetTextById(text, 6643);
    ovPrintf(u"%s", (OdString(u"\n") + text).c_str());
    const OdString prompt = barinsert::Prompt(6644);
    for (;;) {
      OdDbObjectId id;
      OdDbEntityPtr entity;
      const int picked = pickEntity(prompt, id, entity);
      if (picked != RTNORM) return picked;
      const OdDbObjectId view = firstViewOf(entity.get());
      if (view.isValid() && views.contains(view)) {
        sourceView = view;
        break;
      }
    }
  }

  // 5. The source frame.
  ViewFrame source;
  {
    PvReoDbObjectPointer<YlRcCutView> view(sourceView, OdDb::kForRead);
    if (view.openStatus() != eOk) return view.openStatus();
    readFrame(*view.object(), source, true);
  }
  if (!hasDepth(source)) return static_cast<int>(eDegenerateGeometry);

  // 6. The two points.
  sds_point base{}, destination{};
  sds_initget(1, nullptr);
  if (sds_getpoint(nullptr, barinsert::Prompt(6645).c_str(), base) != RTNORM) return kPickAgain;
  sds_initget(1, nullptr);
  if (sds_getpoint(nullptr, barinsert::Prompt(6646).c_str(), destination) != RTNORM) return kPickAgain;
  const OdGePoint3d basePick(base[0], base[1], base[2]), destinationPick(destination[0], destination[1], destination[2]);

  // 7. The target view and its element cut.
  OdGeMatrix3d barMove, viewMove;
  OdDbObjectId targetCut;
  const OdString targetPrompt = barinsert::Prompt(6647);
  while (targetCut.isNull()) {
    OdDbObjectId id;
    OdDbEntityPtr entity;
    const int picked = pickEntity(targetPrompt, id, entity);
    if (picked != RTNORM) return picked;
    const OdDbObjectId targetView = firstViewOf(entity.get());
    entity.release();
    if (targetView.isNull()) {
      CallMsgBoxById(5409, 48);
      continue;
    }
    if (targetView == sourceView) continue;
    ViewFrame target;
    OdDbObjectIdArray images;
    {
      PvReoDbObjectPointer<YlRcCutView> view(targetView, OdDb::kForRead);
      if (view.openStatus() != eOk) return view.openStatus();
      view.object()->getFormworkCuts2d(images);
      readFrame(*view.object(), target, false);
    }
    if (!hasDepth(target)) return static_cast<int>(eDegenerateGeometry);
    viewMove.setToAlignCoordSys(basePick, source.x, source.y, source.z, destinationPick, target.x, target.y,
                                target.z);
    const OdGePoint3d from = OdGePoint3d(basePick).transformBy(source.toElement);
    const OdGePoint3d to = OdGePoint3d(destinationPick).transformBy(target.toElement).orthoProject(target.plane);
    barMove.setToAlignCoordSys(from, source.planeX, source.planeY, source.depth, to, target.planeX, target.planeY,
                               target.depth);
    if (images.isEmpty()) {
      CallMsgBoxById(5409, 48);
      continue;
    }
    if (images.size() == 1) {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(images[0], OdDb::kForRead);
      if (image.openStatus() != eOk) continue;
      targetCut = image.object()->get3dCut();
      continue;
    }
    offerImages(images, targetCut);
  }

  // 8. The target element cut for write, its layer unlocked when it is locked.
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbObjectId unlockedLayer;
  int32_t wasLocked = 0;
  int copied = 0;
  {
    OdSmartPtr<YlRcFormworkCut> cut;
    int status = eOk;
    try {
      cut = YlRcFormworkCut::cast(targetCut.safeOpenObject(OdDb::kForWrite));
    } catch (const OdError& e) {
      status = e.code();
    }
    if (status == kLockedLayer) {
      cut = YlRcFormworkCut::cast(targetCut.openObject(OdDb::kForRead));
      if (!cut.isNull()) {
        unlockedLayer = cut->layerId();
        CallCheckLockLayer(db, unlockedLayer, 1, wasLocked);
        try {
          cut->upgradeOpen();
        } catch (const OdError&) {
          cut.release();
        }
      }
    }
    // 9. The copies.
    if (!cut.isNull() && cut->isWriteEnabled()) {
      for (unsigned int i = 0; i < cuts.size(); ++i) {
        if (cutViews[i] != sourceView) continue;
        OdDbObjectId referenceId;
        {
          PvReoDbObjectPointer<YlRcBarCut> barCut(cuts[i], OdDb::kForRead);
          if (barCut.openStatus() != eOk) continue;
          referenceId = barCut.object()->getRefId();
        }
        PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
        if (reference.openStatus() != eOk) continue;
        OdDbObjectId newId;
        if (copyBarIntoCut(*reference.object(), barMove, *cut, newId) != eOk) continue;
        {
          PvReoDbObjectPointer<YlRcBarReference> stored(newId, OdDb::kForWrite);
          if (stored.openStatus() == eOk) stored.object()->adaptBarCutFromRef(OdDbObjectId());
        }
        // The views tell existing bar cuts only: a copy the target cut's views catch comes from its change.
        TellViewsOfNewBar(newId);
        ++copied;
      }
    }
  }
  // 10. The layer locked again when it was unlocked here.
  CallCheckLockLayer(db, unlockedLayer, 0, wasLocked);

  // 11. The other objects, moved by the views' alignment.
  for (const OdDbObjectId& id : others) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
    if (entity.openStatus() != eOk) continue;
    OdDbEntityPtr clone = OdDbEntity::cast(entity.object()->clone());
    if (clone.isNull()) continue;
    clone->transformBy(viewMove);
    // A bar among them is a plain copy too: placed by the views' alignment, it lies in no element cut.
    // Naming its source's cut, which does not list it, it would join that cut at its unerase or a
    // rebinding, and its COPY would be registered there.
    if (YlRcBarReference* bar = YlRcBarReference::cast(clone).get()) bar->setFormworkCutId(OdDbObjectId::kNull);
    OdDbObjectId cloneId;
    if (AppendEntityToSpace(clone.get(), cloneId, u"*Model_Space", 1) != 0 && clone->objectId().isValid())
      clone->erase();
  }
  (void)copied;
  return 0;
}

int TZBarInsert::copyBarIntoCut(const YlRcBarReference& bar, const OdGeMatrix3d& move, YlRcFormworkCut& cut,
                                OdDbObjectId& copyId) {
  copyId = OdDbObjectId();
  OdSmartPtr<YlRcBarReference> copy;
  if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(&bar).get())
    copy.attach(new YlRcBarRowReference(*row, true, 1.0));
  else
    copy.attach(new YlRcBarReference(bar, 1.0));
  // A copy the move was refused for would lie on its source, a bar counted twice in place.
  const OdResult moved = copy->transformBy(move);
  if (moved != eOk) {
    ovPrintf(u"-> Failed: YlRcBarReference::transformBy(%s).\n", orvaErrorStatusText(moved));
    return moved;
  }
  copy->setFormworkCutId(cut.objectId());
  copy->appendFwCut(bar.getBarDefinitionId(), cut.objectId());
  OdDbObjectId newId;
  const int appended = cut.appendBarReference(copy.get(), newId);
  if (appended != eOk || newId.isNull()) {
    ovPrintf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(appended));
    // A copy the cut appended and then gave up is the cut's to remove; only one never stored is erased
    // here, which the smart pointer does on release.
    return appended != eOk ? appended : static_cast<int>(eNullObjectId);
  }
  copy.release();
  copyId = newId;
  return eOk;
}

extern "C" void CopyBars_cmd() {
  g_currentBarInsert = new TZBarInsert;
  g_currentBarInsert->copyBars();
  delete g_currentBarInsert;
  g_currentBarInsert = nullptr;
}
